/*
 * The sign-in and start screen. A full-window login panel with a number pad sits over a grid of
 * sixteen start buttons. Enter passes the typed ID to signIn, and the outcome fills the welcome
 * header, shows or hides buttons by the user's rights, and then either reveals the buttons, offers
 * a clock-in or opens the time clock. A start button opens its screen (through opener_ when that
 * handles it, else a placeholder window) and signs out again by showing the login panel, before or
 * after the screen opens depending on the button. No Sale shows a drawer panel whose 15-second
 * countdown, or its Finished button, hides it.
 */
#include "signin/frmstart.h"

#include "backoffice/messagewindows.h"
#include "backoffice/startbuttons.h"
#include "orders/frmmenu.h"
#include "resources/pictures.h"
#include "signin/frmtimeclock.h"
#include "ui/skins.h"

#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <QtGui/QPixmap>

namespace tamzo::signin {

namespace frmstart_detail {

// Start buttons 5 to 16: caption, normal skin, design rectangle.
struct StartButtonDesign {
    // The button this design fills; its number minus one is its index in btnStartUp, so these
    // twelve entries take indexes 4 to 15 after the four order-type buttons.
    StartButton button;
    const char* caption;
    const char* skin;
    QRect rect;
};

// Four columns of 186 pixels; the order-type buttons fill the first column's
// top, the pairs share the slot at top 448.
constexpr int kCol[4] = {16, 212, 408, 604};
// Each pair is two 65-pixel buttons with a 7-pixel gap in one 137-pixel slot: Cash Out 448–513 and
// No Sale 520–585, the same span as Recall's 448+137. Logout spans two rows, 304+281=585.
const StartButtonDesign kStartButtonDesigns[] = {
    {StartButton::Recall, "Recall", "START_GREEN_2", QRect(kCol[0], 304, 186, 137)},
    {StartButton::Duplicate, "Duplicate", "START_PURPLE_2", QRect(kCol[0], 448, 186, 137)},
    {StartButton::TimeClock, "Time Clock", "START_GREEN_2", QRect(kCol[1], 160, 186, 137)},
    {StartButton::SplitCheck, "Split Check", "START_BLUE_2", QRect(kCol[1], 304, 186, 137)},
    {StartButton::CashOut, "Cash Out", "START_BLUE_4", QRect(kCol[1], 448, 186, 65)},
    {StartButton::NoSale, "No Sale", "START_BLUE_4", QRect(kCol[1], 520, 186, 65)},
    {StartButton::Messages, "Messages", "START_PURPLE_2", QRect(kCol[2], 160, 186, 137)},
    {StartButton::VoidSlip, "Void Slip", "START_MAROON_2", QRect(kCol[2], 304, 186, 137)},
    {StartButton::Manager, "Manager", "START_MAROON_4", QRect(kCol[2], 448, 186, 65)},
    {StartButton::BackOffice, "Back Office", "START_MAROON_4", QRect(kCol[2], 520, 186, 65)},
    {StartButton::Reservations, "Reservations", "START_PURPLE_2", QRect(kCol[3], 160, 186, 137)},
    {StartButton::Logout, "Logout", "START_MAROON_1", QRect(kCol[3], 304, 186, 281)},
};

// Buttons that sign out before opening their screen (the others after it).
bool signsOutFirst(StartButton b)
{
    // Read by startButtonPressed. For these buttons it shows the login panel before opening their
    // screen, and for every other button it does so afterwards. Logout opens nothing, so for it
    // this is the whole sign-out.
    switch (b) {
    case StartButton::Manager:
    case StartButton::SplitCheck:
    case StartButton::VoidSlip:
    case StartButton::CashOut:
    case StartButton::TimeClock:
    case StartButton::NoSale:
    case StartButton::Duplicate:
    case StartButton::Logout: return true;
    default: return false;
    }
}

// The order-type buttons as designed: four to the column.
const char* const kOrderCaptions[4] = {"Regular", "Quick Serve", "Delivery", "Bar"};

// An orange outline drawn over a pair slot. Mouse events pass through it, so once it is raised
// above the buttons, presses still reach them. The stylesheet is keyed to the object name, so the
// border applies to this frame alone.
QFrame* frame(QWidget* parent, const char* name, const QRect& rect)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::NoFrame);
    f->setStyleSheet(
        QStringLiteral("QFrame#%1 { border: 2px solid #f08a24; border-radius: 10px; background: transparent; }")
            .arg(QString::fromLatin1(name)));
    f->setAttribute(Qt::WA_TransparentForMouseEvents);
    ui::place(f, rect);
    return f;
}

// The toolkit's label, wrapping its text.
ui::Label* label(QWidget* parent, const char* name, const QString& text, const QRect& rect, double points,
                 bool bold = false, Qt::Alignment align = Qt::AlignCenter)
{
    ui::Label* l = ui::makeLabel(parent, QString::fromLatin1(name), text, rect, points, bold, align);
    l->setWordWrap(true);
    return l;
}

// A big skinned button of the sign-in card's notices.
ui::TouchButton* cardButton(QWidget* parent, const char* name, const QString& caption, const char* skin,
                            const QRect& rect, double points)
{
    // Every card button uses START_2_DOWN as its pressed skin, whatever its normal skin.
    auto* b = new ui::TouchButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setSkins(QString::fromLatin1(skin), QStringLiteral("START_2_DOWN"));
    ui::place(b, rect, points);
    return b;
}

}  // namespace frmstart_detail

frmStart::frmStart(AppContext& context, printing::Printing& printing, orders::frmMenu* orderScreen, QWidget* parent)
    : ui::Screen(parent, u"frmStart", u"TAMZO"), context_(context), printing_(printing), orderScreen_(orderScreen)
{
    buildStartButtons();
    buildLoginPanel();

    // lblTimer must already exist, and buildLoginPanel creates it, so this line has to stay after
    // that call. The 15 matches the label's starting text.
    timer = new ui::Countdown(15, lblTimer, this);
    timer->setObjectName(QStringLiteral("timer"));
    connect(timer, &ui::Countdown::finished, this, &frmStart::endNoSale);

    // Loading the screen: logos, pressed skins, the order-type buttons, an empty ID.
    loadLogos();
    for (int i = startButtonNumber(StartButton::BackOffice); i <= kStartButtons; ++i)
        startButton(i)->setPressedSkin(QStringLiteral("START_4_DOWN"));
    // With no stored preference the order-type buttons keep their designed places.
    layoutOrderTypeButtons();
    lblUserID->clear();

    // Tickets that wait for a printer are seen, not silent.
    auto* printersWaiting = new ui::StatusMark([this] { return printing_.waitingSummary(); }, 3000, this);
    printersWaiting->setObjectName(QStringLiteral("lblPrintersWaiting"));
    ui::place(printersWaiting, QRect(8, 566, 254, 30), 10);
    printersWaiting->refresh();
}

void frmStart::buildStartButtons()
{
    using namespace frmstart_detail;
    auto* header = new ui::Panel(this);
    header->setObjectName(QStringLiteral("picWelcome"));
    header->setFill(ui::palette::header);
    // The header runs from the second column to the right edge: 778 − 212 + 12 = 578 pixels wide,
    // ending at x=790.
    ui::place(header, kCol[1], 8, 778 - kCol[1] + 12, 140);
    imgLogoSmall = new QLabel(header);
    imgLogoSmall->setObjectName(QStringLiteral("imgLogoSmall"));
    imgLogoSmall->setAccessibleName(QStringLiteral("Restaurant logo"));
    imgLogoSmall->setAlignment(Qt::AlignCenter);
    imgLogoSmall->setScaledContents(false);
    ui::place(imgLogoSmall, 12, 46, 160, 48);
    lblWelcome =
        label(header, "lblWelcome", QString(), QRect(184, 20, 386, 56), 20, true, Qt::AlignLeft | Qt::AlignVCenter);
    lblWelcome->setStyleSheet(QStringLiteral("color: white;"));
    lblClockedInSince = label(header, "lblClockedInSince", QString(), QRect(184, 80, 386, 40), 12, false,
                              Qt::AlignLeft | Qt::AlignVCenter);
    lblClockedInSince->setStyleSheet(QStringLiteral("color: #d9e2ec;"));

    // The outlines sit 4 pixels outside each pair slot (444 to 589 around 448 to 585). They are
    // created before the buttons and raised at the end so they are drawn on top.
    Shape4 = frame(this, "Shape4", QRect(kCol[1] - 4, 444, 194, 145));
    Shape2 = frame(this, "Shape2", QRect(kCol[2] - 4, 444, 194, 145));

    for (int i = 0; i < 4; ++i) {
        auto* b = new ui::TouchButton(QString::fromLatin1(kOrderCaptions[i]), this);
        // Order button i sits at top 8 + 72·i (8, 80, 152, 224) and the last ends at 289, above
        // Recall at 304. The designed rectangle is kept so later placements can start from it.
        designedOrderButtons_[static_cast<size_t>(i)] = QRect(16, 8 + 72 * i, 186, 65);
        ui::place(b, designedOrderButtons_[static_cast<size_t>(i)], 16);
        b->setSkins(QStringLiteral("START_YELLOW_4"), QStringLiteral("START_4_DOWN"));
        b->setTextColors(ui::palette::text, ui::palette::text);
        btnStartUp[static_cast<size_t>(i)] = b;
    }
    for (const StartButtonDesign& d : kStartButtonDesigns) {
        auto* b = new ui::TouchButton(QString::fromLatin1(d.caption), this);
        b->setSkins(QString::fromLatin1(d.skin), QStringLiteral("START_4_DOWN"));
        ui::place(b, d.rect, 16);
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        btnStartUp[static_cast<size_t>(startButtonNumber(d.button) - 1)] = b;
    }
    for (int i = 1; i <= kStartButtons; ++i) {
        ui::TouchButton* b = startButton(i);
        b->setObjectName(QStringLiteral("btnStartUp_%1").arg(i));
        // The cast treats button number i as the StartButton value, so the enum's values must
        // equal the button numbers 1 to kStartButtons.
        connect(b, &QAbstractButton::clicked, this, [this, i] { startButtonPressed(static_cast<StartButton>(i)); });
    }
    Shape4->raise();
    Shape2->raise();
}

void frmStart::buildLoginPanel()
{
    using namespace frmstart_detail;
    // The login panel covers the whole 800×600 screen. It is created after the start buttons, so
    // it stacks above them. Hiding it reveals the buttons and showOver brings it back.
    picLogin = new ui::Panel(this);
    picLogin->setObjectName(QStringLiteral("picLogin"));
    picLogin->setFill(ui::palette::background);
    ui::place(picLogin, 0, 0, 800, 600);

    imgLogo = new QLabel(picLogin);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setAccessibleName(QStringLiteral("Restaurant logo"));
    imgLogo->setAlignment(Qt::AlignCenter);
    ui::place(imgLogo, 24, 150, 400, 120);
    auto* name =
        label(picLogin, "lblRestaurantName", restaurantName(context_.database()), QRect(24, 90, 400, 44), 20, true);
    name->setStyleSheet(QStringLiteral("color: white;"));
    auto* hint =
        label(picLogin, "lblSignInHint", QStringLiteral("Enter your five-digit user ID"), QRect(24, 300, 400, 40), 16);
    hint->setStyleSheet(QStringLiteral("color: #d9e2ec;"));
    auto* clock =
        label(picLogin, "lblClock", QDateTime::currentDateTime().toString(QStringLiteral("dddd, MMMM d  h:mm AP")),
              QRect(24, 350, 400, 30), 12);
    clock->setStyleSheet(QStringLiteral("color: #8fa3b8;"));
    // The timer belongs to the clock label and is deleted with it. Updating every 20 s while only
    // minutes are shown means the clock can lag by up to 20 seconds.
    auto* tick = new QTimer(clock);
    connect(tick, &QTimer::timeout, clock, [clock] {
        clock->setText(QDateTime::currentDateTime().toString(QStringLiteral("dddd, MMMM d  h:mm AP")));
    });
    tick->start(20000);

    // Read-only and never focused, so only the number pad handlers (digit, back, enter) change the
    // ID.
    lblUserID = new QLineEdit(picLogin);
    lblUserID->setObjectName(QStringLiteral("lblUserID"));
    lblUserID->setAccessibleName(QStringLiteral("User ID"));
    lblUserID->setReadOnly(true);
    lblUserID->setFocusPolicy(Qt::NoFocus);
    lblUserID->setAlignment(Qt::AlignCenter);
    lblUserID->setEchoMode(QLineEdit::Normal);
    lblUserID->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; color: #1a1a1a; border: 2px solid #8fa3b8; border-radius: 8px;"
                       " font-family: '%1'; letter-spacing: 6px; }")
            .arg(ui::monoFamily()));
    ui::place(lblUserID, 470, 40, 300, 64, 28);

    auto* pad = new ui::NumberPad(QStringLiteral("btnNumber"), QStringLiteral("btnClear"), QStringLiteral("btnEnter"),
                                  picLogin);
    pad->setObjectName(QStringLiteral("padUserID"));
    ui::place(pad, 470, 120, 300, 440);
    pad->layoutKeys(300, 440);
    connect(pad, &ui::NumberPad::digitPressed, this, &frmStart::digit);
    connect(pad, &ui::NumberPad::backPressed, this, &frmStart::back);
    connect(pad, &ui::NumberPad::enterPressed, this, &frmStart::enter);

    // The three message panels over the sign-in panel.
    const QRect box(150, 140, 500, 320);
    picInvalidID = new ui::Panel(picLogin);
    picInvalidID->setObjectName(QStringLiteral("picInvalidID"));
    ui::place(picInvalidID, box);
    auto* bang = label(picInvalidID, "lblInvalidBang", QStringLiteral("!"), QRect(20, 20, 80, 100), 48, true);
    bang->setStyleSheet(QStringLiteral("color: #b31b1b;"));
    auto* invalid =
        label(picInvalidID, "lblInvalidUser", QStringLiteral("INVALID USER"), QRect(100, 24, 380, 50), 24, true);
    invalid->setStyleSheet(QStringLiteral("color: #b31b1b;"));
    label(picInvalidID, "lblInvalidTry", QStringLiteral("Check Your User ID & Try Again"), QRect(100, 80, 380, 40), 14);
    label(picInvalidID, "lblInvalidLogged", QStringLiteral("This Operation Has Been Logged"), QRect(100, 124, 380, 30),
          11);
    ui::TouchButton* btnHidePicInvalidID = cardButton(picInvalidID, "btnHidePicInvalidID", QStringLiteral("Try Again"),
                                                      "START_BLUE_2", QRect(150, 200, 200, 90), 18);
    connect(btnHidePicInvalidID, &QAbstractButton::clicked, picInvalidID, &QWidget::hide);
    picInvalidID->hide();

    picClockIn = new ui::Panel(picLogin);
    picClockIn->setObjectName(QStringLiteral("picClockIn"));
    ui::place(picClockIn, box);
    label(picClockIn, "lblClockInQuestion", QStringLiteral("Would You Like To Clock In?"), QRect(20, 40, 460, 80), 22,
          true);
    ui::TouchButton* btnClockInOK = cardButton(picClockIn, "btnClockInOK", QStringLiteral("Yes, Clock In"),
                                               "START_GREEN_2", QRect(30, 170, 210, 110), 18);
    ui::TouchButton* btnClockInSkip = cardButton(picClockIn, "btnClockInSkip", QStringLiteral("Skip"), "START_MAROON_2",
                                                 QRect(260, 170, 210, 110), 18);
    // After Yes the login panel stays up and a non-modal time clock opens. Skip hides the login
    // panel and so reveals the start buttons.
    connect(btnClockInOK, &QAbstractButton::clicked, this, [this] {
        picClockIn->hide();
        openTimeClock(false);
    });
    connect(btnClockInSkip, &QAbstractButton::clicked, this, [this] {
        picClockIn->hide();
        picLogin->hide();
    });
    picClockIn->hide();

    picNoSale = new ui::Panel(picLogin);
    picNoSale->setObjectName(QStringLiteral("picNoSale"));
    ui::place(picNoSale, box);
    label(picNoSale, "lblNoSaleTitle", QStringLiteral("Cash Drawer Open"), QRect(20, 14, 460, 40), 20, true);
    lblNoSaleLine1 =
        label(picNoSale, "lblNoSaleLine1", QStringLiteral("Please Close The Drawer"), QRect(20, 58, 460, 34), 16);
    lblNoSaleLine2 = label(picNoSale, "lblNoSaleLine2", QStringLiteral("Click Finished To Exit & Logout"),
                           QRect(20, 94, 460, 34), 14);
    lblTimer = label(picNoSale, "lblTimer", QStringLiteral("15"), QRect(40, 150, 120, 80), 40, true);
    lblTimer->setFont(QFont(ui::monoFamily(), lblTimer->font().pointSize(), QFont::Bold));
    label(picNoSale, "lblSecondsToExit", QStringLiteral("Seconds To Exit"), QRect(20, 230, 160, 30), 12);
    ui::TouchButton* btnHideNoSale = cardButton(picNoSale, "btnHideNoSale", QStringLiteral("Finished"), "START_GREEN_2",
                                                QRect(230, 160, 240, 110), 20);
    // Finished and the countdown's finished signal both end the No Sale the same way.
    connect(btnHideNoSale, &QAbstractButton::clicked, this, &frmStart::endNoSale);
    picNoSale->hide();
}

void frmStart::loadLogos()
{
    // LOGO TYPE "1" uses custom logo files, scaled into the 400×120 and 160×48 labels with the
    // aspect ratio kept. A path that is empty or missing leaves the built-in logo. "2" shows no
    // logos, and any other value keeps the built-in ones.
    const QString key = QStringLiteral("Software\\KELDO\\TAMZOPOS\\POS\\CONFIG");
    const QString type = context_.config().readText(key, QStringLiteral("LOGO TYPE"));
    // The built-in logos first: they stay unless a custom one replaces them.
    if (imgLogo->pixmap().isNull()) imgLogo->setPixmap(QPixmap::fromImage(resources::drawLogo(true)));
    if (imgLogoSmall->pixmap().isNull()) imgLogoSmall->setPixmap(QPixmap::fromImage(resources::drawLogo(false)));
    if (type == u"1") {
        const QString large = context_.config().readText(key, QStringLiteral("LOGO PATH LARGE"));
        const QString small = context_.config().readText(key, QStringLiteral("LOGO PATH SMALL"));
        if (!large.isEmpty() && QFileInfo::exists(large))
            imgLogo->setPixmap(QPixmap(large).scaled(400, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        if (!small.isEmpty() && QFileInfo::exists(small))
            imgLogoSmall->setPixmap(QPixmap(small).scaled(160, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else if (type == u"2") {
        imgLogo->clear();
        imgLogoSmall->clear();
    }
}

void frmStart::layoutOrderTypeButtons()
{
    const auto pref = readLoginButtonPref(context_.database());
    if (!pref) return;
    const auto placements = signin::layoutOrderTypeButtons(*pref);
    // Each of the four placements is applied against that button's designed rectangle, not its
    // current one.
    for (size_t i = 0; i < 4; ++i)
        backoffice::applyOrderTypePlacement(btnStartUp[i], placements[i], designedOrderButtons_[i]);
}

void frmStart::digit(int d)
{
    // Once five digits are shown, the next press empties the field and drops that digit. "12345"
    // then 6 gives "", so a sixth digit is never appended.
    if (lblUserID->text().size() > 4)
        lblUserID->clear();
    else
        lblUserID->setText(lblUserID->text() + QString::number(d));
}

void frmStart::back()
{
    QString t = lblUserID->text();
    // Back on an empty field leaves it empty.
    if (!t.isEmpty()) t.chop(1);
    lblUserID->setText(t);
}

void frmStart::enter()
{
    const SignInOutcome out = signIn(context_, lblUserID->text());
    // An incomplete ID keeps the typed digits so the user can go on typing. A refused ID shows the
    // invalid-user card and clears the field.
    if (out.kind == SignInOutcome::Kind::Incomplete) return;
    if (out.kind == SignInOutcome::Kind::Refused) {
        picInvalidID->showOver();
        lblUserID->clear();
        return;
    }
    const SignedInUser& user = out.user;
    lblWelcome->setText(QStringLiteral("Welcome ") + user.firstName + u' ' + user.lastName + u'!');
    lblClockedInSince->setText(QStringLiteral("You have been logged in since ") +
                               QTime::currentTime().toString(QStringLiteral("h:mm AP")));
    // Rights are applied before userSignedIn is emitted, so the buttons are already set when
    // listeners run.
    applyRights(out);
    lblUserID->clear();
    emit userSignedIn(user.userId);

    switch (out.next) {
    case SignInOutcome::Next::StartButtons: picLogin->hide(); break;
    case SignInOutcome::Next::OfferClockIn: picClockIn->showOver(); break;
    case SignInOutcome::Next::OpenTimeClock: openTimeClock(true); break;
    case SignInOutcome::Next::Stay: break;
    }
}

void frmStart::applyRights(const SignInOutcome& signedIn)
{
    // Only when the outcome carries rights are the buttons changed. Otherwise they keep the state
    // of the previous sign-in, though the pairs are still arranged. Cash Out follows
    // signedIn.cashOut rather than a right, and Time Clock and Messages are disabled rather than
    // hidden.
    if (const std::optional<Rights>& rights = signedIn.rights) {
        startButton(StartButton::CashOut)->setVisible(signedIn.cashOut);
        startButton(StartButton::NoSale)->setVisible(rights->noSale);
        startButton(StartButton::VoidSlip)->setVisible(rights->voidSlip);
        startButton(StartButton::TimeClock)->setEnabled(rights->timeClock);
        startButton(StartButton::Messages)->setEnabled(rights->messages);
        startButton(StartButton::Manager)->setVisible(rights->managerScreen);
        startButton(StartButton::BackOffice)->setVisible(rights->backOffice);
    }
    // The two pairs share their slot.
    const auto arrange = [](QFrame* frame, ui::TouchButton* first, ui::TouchButton* second, const QString& colour) {
        const PairPlacement p = layoutPair(!first->isHidden(), !second->isHidden(), colour);
        frame->setVisible(p.frameVisible);
        // When layoutPair hides the outline, the buttons keep their current rectangles and skins.
        // Otherwise both take the first button's left edge and width with the tops, heights and
        // skins from the placement.
        if (!p.frameVisible) return;
        const QRect a = ui::designRect(first);
        ui::setDesignRect(first, QRect(a.left(), p.firstTop, a.width(), p.firstHeight));
        ui::setDesignRect(second, QRect(a.left(), p.secondTop, a.width(), p.secondHeight));
        first->setSkins(p.skin, p.pressedSkin);
        second->setSkins(p.skin, p.pressedSkin);
    };
    arrange(Shape4, startButton(StartButton::CashOut), startButton(StartButton::NoSale), QStringLiteral("BLUE"));
    arrange(Shape2, startButton(StartButton::Manager), startButton(StartButton::BackOffice), QStringLiteral("MAROON"));
}

void frmStart::signOut()
{
    // Signing out only covers the start buttons with the login panel again. Labels and button
    // rights stay until the next sign-in replaces them.
    picLogin->showOver();
}

void frmStart::startButtonPressed(StartButton button)
{
    const bool signOutFirst = frmstart_detail::signsOutFirst(button);
    if (signOutFirst) signOut();
    // Order-type buttons start a new guest check and Recall opens the menu in edit mode. Either
    // way, if opener_ is unset or returns false, a placeholder window opens instead.
    if (isOrderTypeButton(button)) {
        context_.menu_edit_mode = MenuEditMode::NewGuestCheck;
        if (!opener_ || !opener_(button)) openPlaceholder(button);
    } else {
        switch (button) {
        case StartButton::Recall:
            context_.menu_edit_mode = MenuEditMode::MenuEdit;
            if (!opener_ || !opener_(button)) openPlaceholder(button);
            break;
        case StartButton::TimeClock: openTimeClock(true); break;
        case StartButton::Messages: openMessages(); break;
        case StartButton::NoSale: noSale(); break;
        case StartButton::Logout: break;
        default:
            if (!opener_ || !opener_(button)) openPlaceholder(button);
            break;
        }
    }
    if (!signOutFirst) signOut();
}

void frmStart::noSale()
{
    // The no-sale panel is a child of the login panel, so the login panel is shown first for it to
    // be seen. Its two lines then report whether signin::noSale succeeded.
    picLogin->showOver();
    picNoSale->showOver();
    if (signin::noSale(context_, printing_)) {
        lblNoSaleLine1->setText(QStringLiteral("Please Close The Drawer"));
        lblNoSaleLine2->setText(QStringLiteral("CASH DRAWER OPEN"));
    } else {
        lblNoSaleLine1->setText(QStringLiteral("UNAUTHORIZED"));
        lblNoSaleLine2->setText(QStringLiteral("Login Attempt Recorded"));
    }
    bring_up_timer();
}

void frmStart::bring_up_timer()
{
    // The countdown runs on the screen's own clock; the screen stays
    // responsive and "Finished" ends it early.
    timer->start();
}

void frmStart::endNoSale()
{
    // The countdown is reset before the panel hides, so the next No Sale starts again from 15.
    timer->reset();
    picNoSale->hide();
}

void frmStart::openTimeClock(bool modal)
{
    // The window is deleted when closed. The Window flag makes it a separate top-level window even
    // with a parent, and modal blocks input to this screen's window until it closes.
    auto* clock = new frmTimeClock(context_, printing_, this);
    clock->setAttribute(Qt::WA_DeleteOnClose);
    clock->setWindowFlag(Qt::Window);
    if (modal) clock->setWindowModality(Qt::WindowModal);
    clock->showScreen();
}

void frmStart::openMessages()
{
    // The message centre opens as its own window, deleted on close, and is not modal.
    auto* messages = new backoffice::frmMailCenter(context_, this);
    messages->setAttribute(Qt::WA_DeleteOnClose);
    messages->setWindowFlag(Qt::Window);
    messages->showScreen();
}

void frmStart::openPlaceholder(StartButton button)
{
    using namespace frmstart_detail;
    // The button's shown caption becomes both the window title and the card's heading.
    const QString caption = startButton(button)->shownCaption();
    auto* screen = new ui::Screen(this);
    screen->setObjectName(QStringLiteral("frmPlaceholder"));
    screen->setWindowFlag(Qt::Window);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->setWindowTitle(caption);
    auto* card = new ui::Panel(screen);
    ui::place(card, 150, 150, 500, 300);
    label(card, "lblPlaceholderTitle", caption, QRect(20, 24, 460, 50), 24, true);
    label(card, "lblPlaceholderText", QStringLiteral("This screen is not part of this version of TAMZO yet."),
          QRect(20, 90, 460, 70), 15);
    auto* close = new ui::TouchButton(QStringLiteral("Close"), card);
    close->setObjectName(QStringLiteral("btnClosePlaceholder"));
    close->setSkins(QStringLiteral("START_BLUE_2"), QStringLiteral("START_2_DOWN"));
    ui::place(close, 150, 190, 200, 80, 18);
    connect(close, &QAbstractButton::clicked, screen, &QWidget::close);
    screen->showScreen();
}

}  // namespace tamzo::signin
