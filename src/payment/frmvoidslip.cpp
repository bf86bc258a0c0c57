#include "payment/frmvoidslip.h"

#include "core/logs.h"
#include "ui/skins.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace tamzo::payment {

namespace frmvoidslip_detail {

const QColor kScrim(0x0b, 0x12, 0x1c, 0xc8);
const QColor kMuted(0xb8, 0xc4, 0xd2);
const QColor kCaptionGrey(0x55, 0x5b, 0x66);
const QColor kDark(0x12, 0x1a, 0x24);

using ui::setTextColour;

inline ui::Panel* panel(QWidget* parent, const QString& name, const QRect& rect, const QColor& fill)
{
    return ui::makePanel(parent, name, rect, fill);
}

ui::Label* label(QWidget* parent, const QString& name, const QString& text, const QRect& rect, double points, bool bold,
                 const QColor& colour, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    ui::Label* l = ui::makeLabel(parent, name, text, rect, points, bold, align);
    setTextColour(l, colour);
    return l;
}

// A listed check: its number and time bold on the first line, the amounts in
// the fixed-pitch face on the second, each as large as fits.
class CheckCaptionButton : public ui::TouchButton {
public:
    using ui::TouchButton::TouchButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        const bool pushed = isDown();
        ui::paintSkin(painter, QRectF(rect()), pushed ? pressedSkin() : normalSkin(), false);
        const double s = ui::scaleOf(this);
        QRect content = rect().adjusted(std::max(6, int(14 * s)), std::max(3, int(6 * s)), -std::max(6, int(14 * s)),
                                        -std::max(3, int(6 * s)) - 2);
        if (pushed) content.translate(0, 1);
        const QStringList lines = caption().split(QLatin1Char('\r'));
        const QString first = lines.value(0);
        const QString second = lines.value(1).trimmed();
        QFont top = font();
        top.setBold(true);
        QFont bottom(ui::monoFamily());
        bottom.setStyleHint(QFont::Monospace);
        const double start = font().pointSizeF() > 0 ? font().pointSizeF() : 12;
        for (double size = start; size > start * 0.6; size -= 0.5) {
            top.setPointSizeF(size);
            bottom.setPointSizeF(size * 0.92);
            if (QFontMetrics(top).horizontalAdvance(first) <= content.width() &&
                QFontMetrics(bottom).horizontalAdvance(second) <= content.width())
                break;
        }
        painter.setPen(pushed ? touchedTextColor() : textColor());
        const int half = content.height() / 2;
        painter.setFont(top);
        painter.drawText(QRect(content.left(), content.top(), content.width(), half), Qt::AlignLeft | Qt::AlignVCenter, first);
        painter.setFont(bottom);
        painter.drawText(QRect(content.left(), content.top() + half, content.width(), half), Qt::AlignLeft | Qt::AlignVCenter,
                         second);
    }
};

}  // namespace frmvoidslip_detail

frmVoidSlip::frmVoidSlip(AppContext& context, printing::Printing& printing, QWidget* parent)
    : ui::Screen(parent), context_(context), printing_(printing)
{
    setObjectName(QStringLiteral("frmVoidSlip"));
    setWindowTitle(QStringLiteral("Select A Guest Check To Void"));
    QPalette p = palette();
    p.setColor(QPalette::Window, ui::palette::background);
    setPalette(p);
    setAutoFillBackground(true);

    buildList();
    buildPad();
    buildDetails();
    buildKeyboard();
    buildConfirm();
    buildNotFound();

    const QStringList reasons = readVoidReasons(context_.database());
    for (const QString& reason : reasons) cboVoidReason->addItem(reason);
    if (cboVoidReason->count() > 0) cboVoidReason->setCurrentRow(0);

    filterTouched(0);
}

void frmVoidSlip::showModal()
{
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    showScreen();
}

// ---- building --------------------------------------------------------------------

void frmVoidSlip::buildList()
{
    namespace d = frmvoidslip_detail;
    picSelectCheck = d::panel(this, QStringLiteral("picSelectCheck"), QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight),
                              ui::palette::background);
    d::label(picSelectCheck, QStringLiteral("lblSelectCheck"), QStringLiteral("Select A Guest Check To Void"), QRect(16, 6, 540, 40),
             20, true, Qt::white);
    d::label(picSelectCheck, QStringLiteral("lblFilter"), QStringLiteral("Filter Guest Checks By:"), QRect(16, 48, 300, 24), 12, true,
             d::kMuted);

    const auto& filters = orders::checkFilters();
    for (int i = 0; i < orders::kCheckFilterCount; ++i) {
        ui::TouchButton* b = ui::makeButton(picSelectCheck, QStringLiteral("btnQuery_%1").arg(i),
                                            filters[static_cast<size_t>(i)].caption, QStringLiteral("CATEGORY_BUTTON_GRAY_MEDIUM"),
                                            QStringLiteral("CATEGORY_BUTTON_ORANGE"), QRect(16 + i * 110, 74, 104, 56), 12);
        b->setToggle(true);
        b->setTag(filters[static_cast<size_t>(i)].filterText);
        btnQuery[static_cast<size_t>(i)] = b;
        connect(b, &QAbstractButton::clicked, this, [this, i] { filterTouched(i); });
    }

    for (int slot = 0; slot < orders::kChecksAPage; ++slot) {
        const int top = 142 + slot * 76;
        auto* caption = new d::CheckCaptionButton(QString(), picSelectCheck);
        caption->setObjectName(QStringLiteral("btnOrderDetails_%1").arg(slot + 1));
        caption->setSkins(QStringLiteral("CATEGORY_BUTTON_WHITE"), QStringLiteral("CATEGORY_BUTTON_GRAY_LIGHT"));
        caption->setTextColors(ui::palette::text, ui::palette::text);
        caption->setFocusPolicy(Qt::NoFocus);
        ui::place(caption, QRect(16, top, 440, 70), 13);
        caption->hide();
        btnOrderDetails[static_cast<size_t>(slot)] = caption;
        connect(caption, &QAbstractButton::clicked, this, [this, caption] { showCheck(caption->tag().toLongLong()); });

        ui::TouchButton* select = ui::makeButton(picSelectCheck, QStringLiteral("btnRecallOrder_%1").arg(slot + 1),
                                                 QStringLiteral("Select"), QStringLiteral("START_BLUE_2"),
                                                 QStringLiteral("START_2_DOWN"), QRect(462, top, 92, 70), 14);
        select->setAccessibleDescriptionName(QStringLiteral("Select the guest check in row %1").arg(slot + 1));
        select->hide();
        btnRecallOrder[static_cast<size_t>(slot)] = select;
        connect(select, &QAbstractButton::clicked, this, [this, select] { showCheck(select->tag().toLongLong()); });
    }
    lblNoChecks = d::label(picSelectCheck, QStringLiteral("lblNoChecks"), QStringLiteral("No open guest checks to void"),
                           QRect(16, 142, 538, 70), 15, false, d::kMuted, Qt::AlignCenter);
    lblNoChecks->hide();

    btnOpenChecksBack = ui::makeButton(picSelectCheck, QStringLiteral("btnOpenChecksBack"), QStringLiteral("\u25C0"),
                                       QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(16, 526, 110, 64), 20);
    btnOpenChecksBack->setAccessibleDescriptionName(QStringLiteral("Previous page of guest checks"));
    btnOpenChecksBack->hide();
    lblOpenChecksPage = d::label(picSelectCheck, QStringLiteral("lblOpenChecksPage"), QStringLiteral("Page 1 Of 1"),
                                 QRect(132, 526, 306, 64), 16, true, Qt::white, Qt::AlignCenter);
    btnOpenChecksForward = ui::makeButton(picSelectCheck, QStringLiteral("btnOpenChecksForward"), QStringLiteral("\u25B6"),
                                          QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(444, 526, 110, 64), 20);
    btnOpenChecksForward->setAccessibleDescriptionName(QStringLiteral("Next page of guest checks"));
    btnOpenChecksForward->hide();
    connect(btnOpenChecksBack, &QAbstractButton::clicked, this, [this] {
        page_ = orders::pageBack(page_);
        listChecks();
    });
    connect(btnOpenChecksForward, &QAbstractButton::clicked, this, [this] {
        page_ = orders::pageForward(page_, pageCount_);
        btnOpenChecksBack->show();
        listChecks();
    });
}

void frmVoidSlip::buildPad()
{
    namespace d = frmvoidslip_detail;
    btnUnload = ui::makeButton(picSelectCheck, QStringLiteral("btnUnload"), QStringLiteral("Cancel"),
                               QStringLiteral("CATEGORY_BUTTON_MAROON"), QStringLiteral("CATEGORY_BUTTON_RED"),
                               QRect(628, 8, 160, 58), 17);
    connect(btnUnload, &QAbstractButton::clicked, this, &QWidget::close);

    ui::Panel* pad = d::panel(picSelectCheck, QStringLiteral("picCheckIdPad"), QRect(570, 142, 218, 448), d::kDark);
    d::label(pad, QStringLiteral("lblCheckIdHeading"), QStringLiteral("Guest Check ID"), QRect(8, 4, 202, 28), 13, true, Qt::white,
             Qt::AlignCenter);
    txtCheckID_LOGIN = ui::makeKeypadField(pad, QStringLiteral("txtCheckID_LOGIN"), QStringLiteral("Guest Check ID"), QRect(8, 34, 202, 50), 22,
                                   QColor(0xf0, 0x8a, 0x24), 4);

    constexpr int kKeyW = 64, kKeyH = 64, kGap = 5, kLeft = 8, kTop = 92;
    const auto keyRect = [&](int row, int column) {
        return QRect(kLeft + column * (kKeyW + kGap), kTop + row * (kKeyH + kGap), kKeyW, kKeyH);
    };
    for (int digit = 0; digit <= 9; ++digit) {
        const int row = digit == 0 ? 3 : (digit - 1) / 3;
        const int column = digit == 0 ? 1 : (digit - 1) % 3;
        ui::TouchButton* key = ui::makeButton(pad, QStringLiteral("btnNumber_%1").arg(digit), QString::number(digit),
                                              QStringLiteral("KEY"), QStringLiteral("KEY"), keyRect(row, column), 20);
        btnNumber[static_cast<size_t>(digit)] = key;
        connect(key, &QAbstractButton::clicked, this,
                [this, digit] { txtCheckID_LOGIN->setText(voidCheckField::appendDigit(txtCheckID_LOGIN->text(), digit)); });
    }
    btnClearSlipNumber = ui::makeButton(pad, QStringLiteral("btnClearSlipNumber"), QStringLiteral("Clear"),
                                        QStringLiteral("CATEGORY_BUTTON_YELLOW"), QStringLiteral("CATEGORY_BUTTON_ORANGE"),
                                        keyRect(3, 0), 13);
    btnBackspace = ui::makeButton(pad, QStringLiteral("btnBackspace"), QStringLiteral("\u25C4"), QStringLiteral("KEY"),
                                  QStringLiteral("KEY"), keyRect(3, 2), 20);
    btnBackspace->setAccessibleDescriptionName(QStringLiteral("Backspace"));
    btnSearch = ui::makeButton(pad, QStringLiteral("btnSearch"), QStringLiteral("Go"), QStringLiteral("START_GREEN_2"),
                               QStringLiteral("START_2_DOWN"), QRect(kLeft, kTop + 4 * (kKeyH + kGap) + 4, 202, 68), 20);
    connect(btnClearSlipNumber, &QAbstractButton::clicked, txtCheckID_LOGIN, &QLineEdit::clear);
    connect(btnBackspace, &QAbstractButton::clicked, this,
            [this] { txtCheckID_LOGIN->setText(voidCheckField::backspace(txtCheckID_LOGIN->text())); });
    connect(btnSearch, &QAbstractButton::clicked, this, &frmVoidSlip::goTouched);
}

void frmVoidSlip::buildDetails()
{
    namespace d = frmvoidslip_detail;
    picCheckDetails = d::panel(this, QStringLiteral("picCheckDetails"), QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight),
                               ui::palette::background);
    picCheckDetails->hide();

    // The check on the left.
    ui::Panel* card = d::panel(picCheckDetails, QStringLiteral("picCheckCard"), QRect(8, 8, 388, 584), ui::palette::panel);
    ui::makeLabel(card, QStringLiteral("lblCheckDetailsTitle"), QStringLiteral("Guest Check Details"), QRect(14, 6, 360, 36), 18, true,
                  Qt::AlignLeft | Qt::AlignVCenter);
    d::label(card, QStringLiteral("lblCheckIDCaption"), QStringLiteral("CHECK ID:"), QRect(14, 44, 90, 30), 12, true, d::kCaptionGrey);
    lblCheckID = ui::makeLabel(card, QStringLiteral("lblCheckID"), QString(), QRect(104, 44, 110, 30), 16, true,
                               Qt::AlignLeft | Qt::AlignVCenter);
    lblCheckStatus = ui::makeLabel(card, QStringLiteral("lblCheckStatus"), QString(), QRect(214, 44, 160, 30), 11, true,
                                   Qt::AlignRight | Qt::AlignVCenter);
    lblCheckStatus->setWordWrap(true);

    guestcheck = new ui::GuestCheckList(card);
    guestcheck->setObjectName(QStringLiteral("guestcheck"));
    guestcheck->setAccessibleName(QStringLiteral("Lines of the guest check"));
    ui::place(guestcheck, QRect(14, 80, 360, 300), 12);
    guestcheck->setVisibleColumnWidthsTwips(3900, 1450);
    btnLinesUp = ui::makeButton(card, QStringLiteral("btnLinesUp"), QStringLiteral("\u25B2"), QStringLiteral("KEY"),
                                QStringLiteral("KEY"), QRect(14, 386, 176, 48), 16);
    btnLinesUp->setAccessibleDescriptionName(QStringLiteral("Earlier lines of the guest check"));
    btnLinesDown = ui::makeButton(card, QStringLiteral("btnLinesDown"), QStringLiteral("\u25BC"), QStringLiteral("KEY"),
                                  QStringLiteral("KEY"), QRect(198, 386, 176, 48), 16);
    btnLinesDown->setAccessibleDescriptionName(QStringLiteral("Later lines of the guest check"));
    connect(btnLinesUp, &QAbstractButton::clicked, this, [this] { scrollBy(guestcheck, -1); });
    connect(btnLinesDown, &QAbstractButton::clicked, this, [this] { scrollBy(guestcheck, 1); });

    ui::Panel* totals = d::panel(card, QStringLiteral("picTotals"), QRect(14, 442, 360, 128), d::kDark);
    const struct {
        const char* caption;
        ui::Label** amount;
        const char* name;
        int top;
        bool total;
    } sums[] = {{"SUBTOTAL", &lblSubtotal, "lblSubtotal", 8, false},
                {"TAX", &lblTax, "lblTax", 38, false},
                {"TOTAL", &lblTotal, "lblTotal", 78, true}};
    for (const auto& r : sums) {
        d::label(totals, QString::fromLatin1(r.name) + QStringLiteral("Caption"), QString::fromLatin1(r.caption),
                 QRect(14, r.top, 140, r.total ? 40 : 28), r.total ? 18 : 13, r.total, r.total ? QColor(Qt::white) : d::kMuted);
        ui::Label* amount = ui::Label::amount(totals);
        amount->setObjectName(QString::fromLatin1(r.name));
        QFont f = amount->font();
        f.setBold(r.total);
        amount->setFont(f);
        d::setTextColour(amount, Qt::white);
        ui::place(amount, QRect(150, r.top, 196, r.total ? 40 : 28), r.total ? 18 : 13);
        amount->setText(Money().toText());
        *r.amount = amount;
    }
    auto* rule = new QFrame(totals);
    rule->setObjectName(QStringLiteral("lineTotals"));
    rule->setStyleSheet(QStringLiteral("background: #3a4a5e;"));
    ui::place(rule, 14, 72, 332, 1);

    // The reason on the right.
    d::label(picCheckDetails, QStringLiteral("lblSelectReason"), QStringLiteral("SELECT REASON BELOW"), QRect(408, 8, 384, 28), 13,
             true, d::kMuted);
    cboVoidReason = new QListWidget(picCheckDetails);
    cboVoidReason->setObjectName(QStringLiteral("cboVoidReason"));
    cboVoidReason->setAccessibleName(QStringLiteral("Void reasons"));
    cboVoidReason->setSelectionMode(QAbstractItemView::SingleSelection);
    cboVoidReason->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cboVoidReason->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cboVoidReason->setFocusPolicy(Qt::NoFocus);
    cboVoidReason->setUniformItemSizes(true);
    cboVoidReason->setStyleSheet(QStringLiteral(
        "QListWidget { background: #f4f1ea; color: #1a1a1a; border: 2px solid #3a4a5e; border-radius: 6px; outline: 0; }"
        "QListWidget::item { padding: 8px 10px; border-bottom: 1px solid #d8d2c4; }"
        "QListWidget::item:selected { background: #f08a24; color: white; }"));
    ui::place(cboVoidReason, QRect(408, 38, 318, 208), 14);
    btnReasonsUp = ui::makeButton(picCheckDetails, QStringLiteral("btnReasonsUp"), QStringLiteral("\u25B2"), QStringLiteral("KEY"),
                                  QStringLiteral("KEY"), QRect(732, 38, 60, 100), 16);
    btnReasonsUp->setAccessibleDescriptionName(QStringLiteral("Earlier void reasons"));
    btnReasonsDown = ui::makeButton(picCheckDetails, QStringLiteral("btnReasonsDown"), QStringLiteral("\u25BC"),
                                    QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(732, 146, 60, 100), 16);
    btnReasonsDown->setAccessibleDescriptionName(QStringLiteral("Later void reasons"));
    connect(btnReasonsUp, &QAbstractButton::clicked, this, [this] { scrollBy(cboVoidReason, -1); });
    connect(btnReasonsDown, &QAbstractButton::clicked, this, [this] { scrollBy(cboVoidReason, 1); });

    d::label(picCheckDetails, QStringLiteral("lblTypeReason"), QStringLiteral("OR TYPE REASON BELOW"), QRect(408, 256, 384, 28), 13,
             true, d::kMuted);
    txtVoid = new QLineEdit(picCheckDetails);
    txtVoid->setObjectName(QStringLiteral("txtVoid"));
    txtVoid->setAccessibleName(QStringLiteral("Typed void reason"));
    txtVoid->setMaxLength(255);
    txtVoid->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; color: #1a1a1a; border: 2px solid #f08a24; border-radius: 4px; padding: 0 8px; }"));
    ui::place(txtVoid, QRect(408, 286, 300, 56), 15);
    txtVoid->installEventFilter(this);
    btnClearReason = ui::makeButton(picCheckDetails, QStringLiteral("btnClearReason"), QStringLiteral("Clear"),
                                    QStringLiteral("CATEGORY_BUTTON_YELLOW"), QStringLiteral("CATEGORY_BUTTON_ORANGE"),
                                    QRect(714, 286, 78, 56), 13);
    connect(btnClearReason, &QAbstractButton::clicked, txtVoid, &QLineEdit::clear);
    btnTypeReason = ui::makeButton(picCheckDetails, QStringLiteral("btnTypeReason"), QStringLiteral("\u2328  TYPE A REASON"),
                                   QStringLiteral("START_BLUE_2"), QStringLiteral("START_2_DOWN"), QRect(408, 350, 384, 60), 15);
    btnTypeReason->setAccessibleDescriptionName(QStringLiteral("Type a reason"));
    connect(btnTypeReason, &QAbstractButton::clicked, this, &frmVoidSlip::openKeyboard);

    ui::Label* note = d::label(picCheckDetails, QStringLiteral("lblVoidNote"),
                               QStringLiteral("The whole check is voided. It keeps its items; only a manager can settle or "
                                              "split it afterwards."),
                               QRect(408, 418, 384, 70), 11, false, d::kMuted, Qt::AlignLeft | Qt::AlignTop);
    note->setWordWrap(true);

    btnExitCheckDetails = ui::makeButton(picCheckDetails, QStringLiteral("btnExitCheckDetails"), QStringLiteral("Go Back"),
                                         QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(408, 500, 150, 92), 18);
    connect(btnExitCheckDetails, &QAbstractButton::clicked, this, &frmVoidSlip::goBack);
    btnVoidSlip = ui::makeButton(picCheckDetails, QStringLiteral("btnVoidSlip"), QStringLiteral("Void"),
                                 QStringLiteral("CATEGORY_BUTTON_RED"), QStringLiteral("CATEGORY_BUTTON_MAROON"),
                                 QRect(566, 500, 226, 92), 24);
    connect(btnVoidSlip, &QAbstractButton::clicked, this, &frmVoidSlip::voidTouched);
}

void frmVoidSlip::buildKeyboard()
{
    namespace d = frmvoidslip_detail;
    // Over the lower part of the details, below the typed reason.
    picKeyboard = d::panel(picCheckDetails, QStringLiteral("picKeyboard"), QRect(0, 350, ui::kDesignWidth, 250), d::kDark);
    picKeyboard->hide();
    keyboard = new ui::OnScreenKeyboard(picKeyboard);
    keyboard->setObjectName(QStringLiteral("keyboard"));
    keyboard->attach(txtVoid);
    keyboard->setCaps(false);
    ui::place(keyboard, QRect(8, 8, 680, 234));
    btnKeyboardDone = ui::makeButton(picKeyboard, QStringLiteral("btnKeyboardDone"), QStringLiteral("Done"),
                                     QStringLiteral("START_GREEN_2"), QStringLiteral("START_2_DOWN"), QRect(696, 8, 96, 234), 18);
    connect(btnKeyboardDone, &QAbstractButton::clicked, picKeyboard, &QWidget::hide);
    connect(keyboard, &ui::OnScreenKeyboard::enterPressed, picKeyboard, &QWidget::hide);
}

void frmVoidSlip::buildConfirm()
{
    namespace d = frmvoidslip_detail;
    picConfirm = d::panel(this, QStringLiteral("picConfirm"), QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight), d::kScrim);
    picConfirm->hide();
    ui::Panel* card = d::panel(picConfirm, QStringLiteral("picConfirmCard"), QRect(120, 110, 560, 380), ui::palette::panel);
    ui::Label* bang = ui::makeLabel(card, QStringLiteral("lblConfirmMark"), QStringLiteral("!"), QRect(240, 22, 80, 80), 34, true);
    bang->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 40px; }").arg(ui::palette::danger.name()));
    lblConfirm = ui::makeLabel(card, QStringLiteral("lblConfirm"),
                               QStringLiteral("The guest check has been voided. Further actions on this guest check are not "
                                              "permissable without a manager override."),
                               QRect(36, 116, 488, 130), 17, true);
    lblConfirm->setWordWrap(true);
    btnLogoutScreen = ui::makeButton(card, QStringLiteral("btnLogoutScreen"), QStringLiteral("FINISHED"),
                                     QStringLiteral("START_GREEN_2"), QStringLiteral("START_2_DOWN"), QRect(150, 272, 260, 84), 22);
    connect(btnLogoutScreen, &QAbstractButton::clicked, this, &QWidget::close);
}

void frmVoidSlip::buildNotFound()
{
    namespace d = frmvoidslip_detail;
    picDoesntExist = d::panel(this, QStringLiteral("picDoesntExist"), QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight), d::kScrim);
    picDoesntExist->hide();
    ui::Panel* card = d::panel(picDoesntExist, QStringLiteral("picDoesntExistCard"), QRect(170, 150, 460, 300), ui::palette::panel);
    ui::Label* bang = ui::makeLabel(card, QStringLiteral("lblDoesntExistMark"), QStringLiteral("!"), QRect(20, 20, 60, 60), 26, true);
    bang->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 30px; }").arg(ui::palette::danger.name()));
    ui::makeLabel(card, QStringLiteral("lblDoesntExist"), QStringLiteral("The Check ID Does Not Exist"), QRect(96, 20, 344, 60), 18,
                  true, Qt::AlignLeft | Qt::AlignVCenter);
    ui::Label* hint = ui::makeLabel(card, QStringLiteral("lblDoesntExistHint"),
                                    QStringLiteral("Please verify that the check number is correct and try again."),
                                    QRect(20, 100, 420, 70), 14, false, Qt::AlignLeft | Qt::AlignTop);
    hint->setWordWrap(true);
    btnTryAgain = ui::makeButton(card, QStringLiteral("btnTryAgain"), QStringLiteral("Try Again"), QStringLiteral("START_BLUE_2"),
                                 QStringLiteral("START_2_DOWN"), QRect(130, 196, 200, 80), 18);
    connect(btnTryAgain, &QAbstractButton::clicked, this, [this] {
        txtCheckID_LOGIN->clear();
        picDoesntExist->hide();
    });
}

// ---- the list --------------------------------------------------------------------

void frmVoidSlip::filterTouched(int filter)
{
    filter_ = filter;
    for (int i = 0; i < orders::kCheckFilterCount; ++i) btnQuery[static_cast<size_t>(i)]->setChecked(i == filter);
    page_ = 1;
    listChecks();
}

void frmVoidSlip::listChecks()
{
    setUpdatesEnabled(false);
    const orders::OpenCheckPage listing =
        listUnvoidedOpenChecks(context_.database(), orders::filterOfButton(filter_), page_, context_.current_user_id);
    page_ = listing.page;
    pageCount_ = listing.pageCount;
    lblOpenChecksPage->setText(listing.pageLabel);
    if (listing.showForward) btnOpenChecksForward->show();
    for (size_t slot = 0; slot < btnOrderDetails.size(); ++slot) {
        const bool shown = slot < listing.rows.size();
        if (shown) {
            btnOrderDetails[slot]->setCaption(listing.rows[slot].caption);
            btnOrderDetails[slot]->setTag(listing.rows[slot].checkId);
            btnRecallOrder[slot]->setTag(listing.rows[slot].checkId);
        }
        btnOrderDetails[slot]->setVisible(shown);
        btnRecallOrder[slot]->setVisible(shown);
    }
    lblNoChecks->setVisible(listing.rows.empty());
    setUpdatesEnabled(true);
}

void frmVoidSlip::goTouched()
{
    if (const std::optional<qint64> checkId = voidCheckField::checkId(txtCheckID_LOGIN->text())) showCheck(*checkId);
}

// ---- the details -----------------------------------------------------------------

void frmVoidSlip::showCheck(qint64 checkId)
{
    guestcheck->clear();
    const std::optional<VoidCheckDetails> details = readVoidCheck(context_.database(), checkId);
    if (!details) {
        picDoesntExist->showOver();
        txtCheckID_LOGIN->clear();
        return;
    }
    setUpdatesEnabled(false);
    shownCheck_ = checkId;
    lblCheckID->setText(QString::number(checkId));
    if (details->voided)
        lblCheckStatus->setText(QStringLiteral("VOIDED: ") + details->voidReason);
    else
        lblCheckStatus->setText(details->closed ? QStringLiteral("SETTLED") : QStringLiteral("OPEN"));
    frmvoidslip_detail::setTextColour(lblCheckStatus, details->voided || details->closed ? ui::palette::danger : ui::palette::ok);
    lblSubtotal->setText(details->subtotal.toText());
    lblTax->setText(details->tax.toText());
    lblTotal->setText(details->total().toText());
    for (const VoidCheckLine& line : details->lines) guestcheck->addLine({line.text, line.priceText});
    guestcheck->scrollToTop();
    picKeyboard->hide();
    btnVoidSlip->show();
    btnExitCheckDetails->show();
    picCheckDetails->showOver();
    setUpdatesEnabled(true);
}

void frmVoidSlip::goBack()
{
    guestcheck->clear();
    picKeyboard->hide();
    picCheckDetails->hide();
    shownCheck_ = 0;
    picSelectCheck->showOver();
}

void frmVoidSlip::voidTouched()
{
    const QListWidgetItem* chosen = cboVoidReason->currentItem();
    const QString reason = voidReasonOf(txtVoid->text(), chosen ? chosen->text() : QString());
    const VoidOutcome outcome = voidCheck(context_.database(), shownCheck_, reason, context_.current_user_id);
    switch (outcome.kind) {
    case VoidOutcome::Kind::Voided:
        picKeyboard->hide();
        btnVoidSlip->hide();
        btnExitCheckDetails->hide();
        picConfirm->showOver();
        return;
    case VoidOutcome::Kind::Missing:
        ui::showMessage(this, QStringLiteral("This guest check does not appear in the database!"), QStringLiteral("TAMZO"),
                        ui::MessageIcon::Warning);
        goBack();
        listChecks();
        return;
    case VoidOutcome::Kind::Failed:
        log_error(context_, QStringLiteral("FR_VS#0101"), QStringLiteral("The guest check could not be voided"), outcome.message);
        ui::showMessage(this,
                        QStringLiteral("Check %1 could not be voided; nothing was changed.\r\r%2").arg(shownCheck_).arg(outcome.message),
                        QStringLiteral("TAMZO"), ui::MessageIcon::Warning);
        return;
    }
}

void frmVoidSlip::openKeyboard()
{
    picKeyboard->showOver();
    txtVoid->setFocus();
}

void frmVoidSlip::scrollBy(QAbstractItemView* view, int direction)
{
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(bar->value() + direction * std::max(1, bar->pageStep() - 1));
}

bool frmVoidSlip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtVoid && event->type() == QEvent::MouseButtonPress) openKeyboard();
    return ui::Screen::eventFilter(watched, event);
}

void frmVoidSlip::closeEvent(QCloseEvent* event)
{
    ui::Screen::closeEvent(event);
    emit closed();
}

}  // namespace tamzo::payment
