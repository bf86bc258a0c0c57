#include "payment/frmsettle.h"

#include "payment/service/amountentry.h"
#include "payment/service/voids.h"
#include "receipts/service/guestcheckprint.h"
#include "receipts/service/reprint.h"
#include "ui/skins.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>

#include <algorithm>

namespace tamzo::payment {

namespace frmsettle_detail {

const QColor kScrim(0x0b, 0x12, 0x1c, 0xb4);
const QColor kMuted(0xb8, 0xc4, 0xd2);
const QColor kCaptionGrey(0x55, 0x5b, 0x66);
const QColor kDark(0x12, 0x1a, 0x24);
const QColor kChangeGreen(0x1e, 0x7b, 0x34);
const QColor kCanadianRed(0xfb, 0xe9, 0xe7);

using ui::setTextColour;

using ui::makePanel;

ui::Label* label(QWidget* parent, const QString& name, const QString& text, const QRect& rect, double points, bool bold,
                 Qt::Alignment align, const QColor& colour)
{
    ui::Label* l = ui::makeLabel(parent, name, text, rect, points, bold, align);
    setTextColour(l, colour);
    return l;
}

// An amount in the fixed-pitch face, right-aligned.
ui::Label* amount(QWidget* parent, const QString& name, const QRect& rect, double points, const QColor& colour, bool bold = true)
{
    ui::Label* a = ui::Label::amount(parent);
    a->setObjectName(name);
    QFont f = a->font();
    f.setBold(bold);
    a->setFont(f);
    setTextColour(a, colour);
    ui::place(a, rect, points);
    return a;
}

// A caption on the left of a row, its amount or text on the right.
ui::Label* infoRow(QWidget* parent, const QString& name, const QString& caption, int y, int width, bool isAmount)
{
    label(parent, name + QStringLiteral("Caption"), caption, QRect(14, y, 130, 30), 11, true, Qt::AlignLeft | Qt::AlignVCenter,
          kCaptionGrey);
    if (isAmount) return amount(parent, name, QRect(144, y, width - 158, 30), 13, ui::palette::text);
    return label(parent, name, QString(), QRect(144, y, width - 158, 30), 13, true, Qt::AlignRight | Qt::AlignVCenter,
                 ui::palette::text);
}

// The caption button of a listed check: its two lines drawn left-aligned,
// the check number and time bold, the amounts in the fixed-pitch face.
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
        QRect content = rect().adjusted(std::max(6, static_cast<int>(14 * s)), std::max(3, static_cast<int>(6 * s)),
                                        -std::max(6, static_cast<int>(14 * s)), -std::max(3, static_cast<int>(6 * s)) - 2);
        if (pushed) content.translate(0, 1);
        QString text = shownCaption();
        text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
        const QStringList lines = text.split(QLatin1Char('\r'));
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
            if (QFontMetrics(top).horizontalAdvance(first) <= content.width()
                && QFontMetrics(bottom).horizontalAdvance(second) <= content.width())
                break;
        }
        painter.setPen(textColor());
        painter.setFont(top);
        painter.drawText(QRect(content.left(), content.top(), content.width(), content.height() / 2), Qt::AlignLeft | Qt::AlignVCenter,
                         first);
        painter.setFont(bottom);
        painter.drawText(QRect(content.left(), content.top() + content.height() / 2, content.width(), content.height() / 2),
                         Qt::AlignLeft | Qt::AlignVCenter, second);
    }
};

}  // namespace frmsettle_detail

namespace sd = frmsettle_detail;

frmSettle::frmSettle(AppContext& context, printing::Printing& printing, QWidget* parent)
    : ui::Screen(parent), context_(context), printing_(printing), tender_(kTenderCash)
{
    setObjectName(QStringLiteral("frmSettle"));
    setWindowTitle(QStringLiteral("Select A Guest Check To Settle"));
    if (parent) setWindowFlags(Qt::Window);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(30000);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        stopCountdown();
        close();
    });
    connect(Timer2, &QTimer::timeout, this, [this] { lblTimer->setText(QString::number(std::max(0, lblTimer->text().toInt() - 1))); });

    buildList();
    buildPad();
    buildDetails();
    buildPayment();
    buildComplete();
    buildNotFound();

    // Opening: tender "CASH", page 1, all open checks.
    filterTouched(0);
}

// ---- building --------------------------------------------------------------------------

void frmSettle::buildList()
{
    picSelectCheck = sd::makePanel(this, QStringLiteral("picSelectCheck"), QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight),
                                  ui::palette::background);
    sd::label(picSelectCheck, QStringLiteral("lblSelectCheckTitle"), QStringLiteral("Select A Guest Check To Settle"),
             QRect(16, 4, 530, 36), 19, true, Qt::AlignLeft | Qt::AlignVCenter, Qt::white);
    sd::label(picSelectCheck, QStringLiteral("lblFilter"), QStringLiteral("Filter Guest Checks By:"), QRect(16, 40, 300, 22), 11, false,
             Qt::AlignLeft | Qt::AlignVCenter, sd::kMuted);

    const auto& filters = orders::checkFilters();
    for (int i = 0; i < orders::kCheckFilterCount; ++i) {
        ui::TouchButton* b = ui::makeButton(picSelectCheck, QStringLiteral("btnQuery_%1").arg(i), filters[static_cast<size_t>(i)].caption,
                                            QStringLiteral("START_BLUE_2"), QStringLiteral("START_2_DOWN"), QRect(16 + i * 76, 64, 72, 52),
                                            10);
        b->setToggle(true);
        b->setTag(filters[static_cast<size_t>(i)].filterText);
        btnQuery[static_cast<size_t>(i)] = b;
        connect(b, &QAbstractButton::clicked, this, [this, i] { filterTouched(i); });
    }

    for (int r = 0; r < orders::kChecksAPage; ++r) {
        const int y = 124 + r * 78;
        auto* pay = new sd::CheckCaptionButton(QString(), picSelectCheck);
        pay->setObjectName(QStringLiteral("btnOrderDetails_%1").arg(r + 1));
        pay->setSkins(QStringLiteral("CATEGORY_BUTTON_WHITE"), QStringLiteral("CATEGORY_BUTTON_GRAY_LIGHT"));
        pay->setTextColors(ui::palette::text, ui::palette::text);
        pay->setFocusPolicy(Qt::NoFocus);
        ui::place(pay, QRect(16, y, 440, 72), 12);
        ui::TouchButton* details = ui::makeButton(picSelectCheck, QStringLiteral("btnRecallOrder_%1").arg(r + 1), QStringLiteral("DETAILS"),
                                                  QStringLiteral("START_BLUE_2"), QStringLiteral("START_2_DOWN"), QRect(462, y, 82, 72), 11);
        details->setAccessibleDescriptionName(QStringLiteral("Details of the guest check in row %1").arg(r + 1));
        pay->hide();
        details->hide();
        btnOrderDetails[static_cast<size_t>(r)] = pay;
        btnRecallOrder[static_cast<size_t>(r)] = details;
        connect(pay, &QAbstractButton::clicked, this, [this, pay] { payForCheck(pay->tag().toLongLong()); });
        connect(details, &QAbstractButton::clicked, this, [this, details] { showDetails(details->tag().toLongLong()); });
    }
    lblNoChecks = sd::label(picSelectCheck, QStringLiteral("lblNoChecks"), QStringLiteral("No open guest checks to settle"),
                           QRect(16, 124, 528, 72), 15, false, Qt::AlignCenter, sd::kMuted);
    lblNoChecks->hide();

    btnOpenChecksBack = ui::makeButton(picSelectCheck, QStringLiteral("btnOpenChecksBack"), QStringLiteral("\u25C0  BACK"),
                                       QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(16, 520, 130, 70), 13);
    btnOpenChecksBack->setAccessibleDescriptionName(QStringLiteral("Previous page of guest checks"));
    lblOpenChecksPage = sd::label(picSelectCheck, QStringLiteral("lblOpenChecksPage"), QStringLiteral("Page 1 Of 1"),
                                 QRect(150, 520, 260, 70), 14, true, Qt::AlignCenter, Qt::white);
    btnOpenChecksForward = ui::makeButton(picSelectCheck, QStringLiteral("btnOpenChecksForward"), QStringLiteral("NEXT  \u25B6"),
                                          QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(414, 520, 130, 70), 13);
    btnOpenChecksForward->setAccessibleDescriptionName(QStringLiteral("Next page of guest checks"));
    btnOpenChecksBack->hide();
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

void frmSettle::buildPad()
{
    ui::Panel* pad = sd::makePanel(picSelectCheck, QStringLiteral("picCheckIdPad"), QRect(556, 8, 236, 584), sd::kDark);
    sd::label(pad, QStringLiteral("lblCheckNumber"), QStringLiteral("Check Number:"), QRect(12, 8, 212, 26), 12, true,
             Qt::AlignLeft | Qt::AlignVCenter, sd::kMuted);
    txtCheckID_LOGIN = ui::makeKeypadField(pad, QStringLiteral("txtCheckID_LOGIN"), QStringLiteral("Check number"),
                                   QRect(12, 36, 212, 56), 24, QColor(0x3a, 0x4a, 0x5e), 6);

    padCheckID = new ui::NumberPad(QStringLiteral("btnNumber"), QStringLiteral("btnBackspace"), QStringLiteral("btnSearch"), pad);
    padCheckID->setObjectName(QStringLiteral("padCheckID"));
    padCheckID->enter()->setCaption(QStringLiteral("GO"));
    padCheckID->back()->setAccessibleDescriptionName(QStringLiteral("Backspace"));
    ui::place(padCheckID, 12, 104, 212, 316);
    connect(padCheckID, &ui::NumberPad::digitPressed, this,
            [this](int digit) { txtCheckID_LOGIN->setText(receipts::reprintField::appendDigit(txtCheckID_LOGIN->text(), digit)); });
    connect(padCheckID, &ui::NumberPad::backPressed, this, [this] {
        QString text = txtCheckID_LOGIN->text();
        text.chop(1);
        txtCheckID_LOGIN->setText(text);
    });
    connect(padCheckID, &ui::NumberPad::enterPressed, this, [this] {
        const QString text = txtCheckID_LOGIN->text();
        if (text.isEmpty()) return;
        payForCheck(text.toLongLong());
    });

    btnClear = ui::makeButton(pad, QStringLiteral("btnClear"), QStringLiteral("CLEAR"), QStringLiteral("KEY"), QStringLiteral("KEY"),
                              QRect(12, 428, 212, 60), 14);
    connect(btnClear, &QAbstractButton::clicked, txtCheckID_LOGIN, &QLineEdit::clear);
    btnUnload = ui::makeButton(pad, QStringLiteral("btnUnload"), QStringLiteral("CANCEL"), QStringLiteral("CATEGORY_BUTTON_MAROON"),
                               QStringLiteral("CATEGORY_BUTTON_RED"), QRect(12, 500, 212, 72), 16);
    connect(btnUnload, &QAbstractButton::clicked, this, &QWidget::close);
}

void frmSettle::buildDetails()
{
    picCheckDetails = sd::makePanel(picSelectCheck, QStringLiteral("picCheckDetails"), QRect(8, 8, 540, 584), ui::palette::panel);
    picCheckDetails->hide();
    ui::makeLabel(picCheckDetails, QStringLiteral("lblCheckDetailsHeading"), QStringLiteral("Guest Check Details"), QRect(16, 8, 508, 34),
                  18, true, Qt::AlignLeft | Qt::AlignVCenter);
    auto field = [this](const QString& name, const QString& caption, int x, int y) {
        sd::label(picCheckDetails, name + QStringLiteral("Caption"), caption, QRect(x, y, 96, 26), 11, false,
                 Qt::AlignLeft | Qt::AlignVCenter, sd::kCaptionGrey);
        return sd::label(picCheckDetails, name, QString(), QRect(x + 96, y, 150, 26), 11, true, Qt::AlignLeft | Qt::AlignVCenter,
                        ui::palette::text);
    };
    lblDetailsCheckID = field(QStringLiteral("lblDetailsCheckID"), QStringLiteral("Check ID:"), 16, 48);
    lblDetailsOrderType = field(QStringLiteral("lblDetailsOrderType"), QStringLiteral("Order Type:"), 270, 48);
    lblTable = field(QStringLiteral("lblTable"), QStringLiteral("Table:"), 16, 76);
    lblGuests = field(QStringLiteral("lblGuests"), QStringLiteral("Guests:"), 270, 76);

    guestcheck = new ui::GuestCheckList(picCheckDetails);
    guestcheck->setObjectName(QStringLiteral("guestcheck"));
    guestcheck->setAccessibleName(QStringLiteral("Guest check"));
    ui::place(guestcheck, 16, 110, 508, 290, 12);
    guestcheck->setVisibleColumnWidthsTwips(5600, 1900);

    ui::Panel* totals = sd::makePanel(picCheckDetails, QStringLiteral("picDetailsTotals"), QRect(16, 406, 508, 96), sd::kDark);
    const struct {
        const char* caption;
        ui::Label** target;
        const char* name;
        int top;
        bool total;
    } rows[] = {{"SUBTOTAL", &lblSubtotal, "lblSubtotal", 4, false},
                {"TAX", &lblTax, "lblTax", 30, false},
                {"TOTAL", &lblTotal, "lblTotal", 58, true}};
    for (const auto& r : rows) {
        sd::label(totals, QString::fromLatin1(r.name) + QStringLiteral("Caption"), QString::fromLatin1(r.caption),
                 QRect(12, r.top, 200, r.total ? 34 : 26), r.total ? 16 : 12, r.total, Qt::AlignLeft | Qt::AlignVCenter,
                 r.total ? QColor(Qt::white) : sd::kMuted);
        *r.target = sd::amount(totals, QString::fromLatin1(r.name), QRect(220, r.top, 276, r.total ? 34 : 26), r.total ? 16 : 12,
                              Qt::white, r.total);
    }

    btnExitCheckDetails = ui::makeButton(picCheckDetails, QStringLiteral("btnExitCheckDetails"), QStringLiteral("CANCEL"),
                                         QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(16, 508, 180, 68), 15);
    btnRecallOrderAccept = ui::makeButton(picCheckDetails, QStringLiteral("btnRecallOrderAccept"), QStringLiteral("SETTLE"),
                                          QStringLiteral("START_GREEN_2"), QStringLiteral("START_2_DOWN"), QRect(208, 508, 316, 68), 17);
    connect(btnExitCheckDetails, &QAbstractButton::clicked, picCheckDetails, &QWidget::hide);
    connect(btnRecallOrderAccept, &QAbstractButton::clicked, this, [this] { payForCheck(detailsCheckId_); });
}

void frmSettle::buildPayment()
{
    picCashOut = sd::makePanel(this, QStringLiteral("picCashOut"), QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight),
                              ui::palette::background);
    picCashOut->hide();
    sd::label(picCashOut, QStringLiteral("lblCashOutTitle"), QStringLiteral("Guest Check Payment"), QRect(16, 4, 500, 42), 19, true,
             Qt::AlignLeft | Qt::AlignVCenter, Qt::white);

    ui::Panel* info = sd::makePanel(picCashOut, QStringLiteral("picCheckInfo"), QRect(8, 52, 292, 392), ui::palette::panel);
    lblCheckID = sd::infoRow(info, QStringLiteral("lblCheckID"), QStringLiteral("CHECK ID:"), 10, 292, false);
    lblOrderType = sd::infoRow(info, QStringLiteral("lblOrderType"), QStringLiteral("ORDER TYPE:"), 44, 292, false);
    lblServerName = sd::infoRow(info, QStringLiteral("lblServerName"), QStringLiteral("SERVER NAME:"), 78, 292, false);
    lblGratuity = sd::infoRow(info, QStringLiteral("lblGratuity"), QStringLiteral("GRATUITY:"), 122, 292, true);
    lblTotalSales = sd::infoRow(info, QStringLiteral("lblTotalSales"), QStringLiteral("TOTAL SALES:"), 156, 292, true);
    lblTotalDue = sd::infoRow(info, QStringLiteral("lblTotalDue"), QStringLiteral("TOTAL DUE:"), 190, 292, true);
    lblTotalReceived = sd::infoRow(info, QStringLiteral("lblTotalReceived"), QStringLiteral("TOTAL RECEIVED:"), 224, 292, true);
    ui::Panel* due = sd::makePanel(info, QStringLiteral("picBalanceDue"), QRect(12, 266, 268, 114), sd::kDark);
    sd::label(due, QStringLiteral("lblBalanceDueCaption"), QStringLiteral("BALANCE DUE"), QRect(12, 8, 244, 26), 13, true,
             Qt::AlignLeft | Qt::AlignVCenter, sd::kMuted);
    lblBalanceDue = sd::amount(due, QStringLiteral("lblBalanceDue"), QRect(8, 40, 248, 62), 30, QColor(0xff, 0xd2, 0x7a));

    lblSettledNotice = sd::label(picCashOut, QStringLiteral("lblSettledNotice"), QString(), QRect(8, 452, 292, 140), 12, true,
                                Qt::AlignCenter, Qt::white);
    lblSettledNotice->setWordWrap(true);
    lblSettledNotice->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 8px; padding: 8px; }")
                                        .arg(ui::palette::danger.name()));
    lblSettledNotice->hide();

    picCanadianCurrency = sd::makePanel(picCashOut, QStringLiteral("picCanadianCurrency"), QRect(8, 452, 292, 140), sd::kCanadianRed);
    picCanadianCurrency->hide();
    sd::label(picCanadianCurrency, QStringLiteral("lblCanadianCurrencyTitle"), QStringLiteral("CANADIAN CURRENCY"),
             QRect(12, 6, 268, 30), 14, true, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::danger);
    lblCanadianExchangeRate = sd::label(picCanadianCurrency, QStringLiteral("lblCanadianExchangeRate"), QString(), QRect(12, 36, 268, 24),
                                       11, false, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::text);
    sd::label(picCanadianCurrency, QStringLiteral("lblBalanceDueCanadianCaption"), QStringLiteral("BALANCE DUE"), QRect(12, 64, 268, 24),
             11, true, Qt::AlignLeft | Qt::AlignVCenter, sd::kCaptionGrey);
    lblBalanceDueCanadian = sd::amount(picCanadianCurrency, QStringLiteral("lblBalanceDueCanadian"), QRect(12, 88, 268, 44), 24,
                                      ui::palette::danger);

    buildTenders(picCashOut);
    buildAmountEntry(picCashOut);
}

void frmSettle::buildTenders(ui::Panel* host)
{
    picPaymentButtons = sd::makePanel(host, QStringLiteral("picPaymentButtons"), QRect(308, 52, 484, 540), ui::palette::panel);
    ui::makeLabel(picPaymentButtons, QStringLiteral("lblPaymentMethodTitle"), QStringLiteral("Select The Payment Method"),
                  QRect(14, 8, 456, 36), 16, true, Qt::AlignLeft | Qt::AlignVCenter);
    const struct {
        ui::TouchButton** target;
        const char* name;
        const char* caption;
        const char* skin;
        QString tender;
    } tenders[] = {
        {&btnPaymentMethodCash, "btnPaymentMethodCash", "CASH", "START_GREEN_2", kTenderCash},
        {&btnPaymentMethodCheck, "btnPaymentMethodCheck", "BANK CHECK", "START_BLUE_2", kTenderBankCheck},
        {&btnPaymentMethodGift, "btnPaymentMethodGift", "GIFT\nCERTIFICATE", "START_PURPLE_2", kTenderGiftCertificate},
        {&btnPaymentMethodHouse, "btnPaymentMethodHouse", "HOUSE\nACCOUNT", "START_YELLOW_2", kTenderHouseAccount},
        {&btnPaymentMethodDebit, "btnPaymentMethodDebit", "ATM / DEBIT", "START_BLUE_2", kTenderDebit},
        {&btnPaymentMethodComp, "btnPaymentMethodComp", "COMP", "CATEGORY_BUTTON_ORANGE", kTenderComp},
        {&btnPaymentMethodCanadian, "btnPaymentMethodCanadian", "CANADIAN\nCURRENCY", "START_MAROON_2", kTenderCanadian},
    };
    int slot = 0;
    for (const auto& t : tenders) {
        const QRect rect(14 + (slot % 2) * 232, 52 + (slot / 2) * 120, 224, 110);
        ui::TouchButton* b = ui::makeButton(picPaymentButtons, QString::fromLatin1(t.name), QString::fromLatin1(t.caption),
                                            QString::fromLatin1(t.skin), QStringLiteral("START_2_DOWN"), rect, 17);
        b->setTag(t.tender);
        *t.target = b;
        const QString tender = t.tender;
        connect(b, &QAbstractButton::clicked, this, [this, tender] { tenderTouched(tender); });
        ++slot;
    }
    btnPaymentMethodStartOver = ui::makeButton(picPaymentButtons, QStringLiteral("btnPaymentMethodStartOver"), QStringLiteral("START OVER"),
                                               QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(14 + 232, 52 + 3 * 120, 224, 110), 16);
    connect(btnPaymentMethodStartOver, &QAbstractButton::clicked, this, [this] {
        picCashOut->hide();
        showList();
    });

    // A check a card service authorized already: settled there, not here.
    picFinalizeCC = sd::makePanel(picPaymentButtons, QStringLiteral("picFinalizeCC"), QRect(0, 0, 484, 540), ui::palette::panel);
    picFinalizeCC->hide();
    ui::makeLabel(picFinalizeCC, QStringLiteral("lblFinalizeCCTitle"), QStringLiteral("Finalize CC Transaction"), QRect(14, 8, 456, 40), 18,
                  true, Qt::AlignLeft | Qt::AlignVCenter);
    ui::Label* text = ui::makeLabel(picFinalizeCC, QStringLiteral("lblFinalizeCCText"),
                                    QStringLiteral("This guest check has already been authorized. Click the button to finalize the "
                                                   "transaction."),
                                    QRect(14, 56, 456, 80), 13, false, Qt::AlignLeft | Qt::AlignTop);
    text->setWordWrap(true);
    sd::label(picFinalizeCC, QStringLiteral("lblCheckIDCCCaption"), QStringLiteral("CHECK ID:"), QRect(14, 150, 140, 30), 12, true,
             Qt::AlignLeft | Qt::AlignVCenter, sd::kCaptionGrey);
    lblCheckIDCC = sd::label(picFinalizeCC, QStringLiteral("lblCheckIDCC"), QString(), QRect(154, 150, 300, 30), 13, true,
                            Qt::AlignLeft | Qt::AlignVCenter, ui::palette::text);
    sd::label(picFinalizeCC, QStringLiteral("lblServerCaption"), QStringLiteral("SERVER:"), QRect(14, 184, 140, 30), 12, true,
             Qt::AlignLeft | Qt::AlignVCenter, sd::kCaptionGrey);
    lblServer = sd::label(picFinalizeCC, QStringLiteral("lblServer"), QString(), QRect(154, 184, 300, 30), 13, true,
                         Qt::AlignLeft | Qt::AlignVCenter, ui::palette::text);
    btnFinalizeCancel = ui::makeButton(picFinalizeCC, QStringLiteral("btnFinalizeCancel"), QStringLiteral("CANCEL"),
                                       QStringLiteral("CATEGORY_BUTTON_MAROON"), QStringLiteral("CATEGORY_BUTTON_RED"),
                                       QRect(14, 452, 456, 76), 17);
    connect(btnFinalizeCancel, &QAbstractButton::clicked, this, [this] {
        picCashOut->hide();
        showList();
    });
}

void frmSettle::buildAmountEntry(ui::Panel* host)
{
    picEnterCashAmount = sd::makePanel(host, QStringLiteral("picEnterCashAmount"), QRect(308, 52, 484, 540), ui::palette::panel);
    picEnterCashAmount->hide();
    ui::makeLabel(picEnterCashAmount, QStringLiteral("lblAmountTenderedTitle"), QStringLiteral("Amount Tendered"), QRect(14, 6, 220, 30),
                  15, true, Qt::AlignLeft | Qt::AlignVCenter);
    lblTenderName = sd::label(picEnterCashAmount, QStringLiteral("lblTenderName"), QString(), QRect(234, 6, 236, 30), 13, true,
                             Qt::AlignRight | Qt::AlignVCenter, ui::palette::highlighted);
    txtAmountTendered = ui::makeAmountField(picEnterCashAmount, QStringLiteral("txtAmountTendered"), QRect(12, 38, 460, 62), 28);
    txtAmountTendered->setText(QStringLiteral("0.00"));
    txtAmountTendered->installEventFilter(this);

    // 7 8 9 / 4 5 6 / 1 2 3 / $0.00 0 Clear on the left; the bills, exact
    // change and the next dollar on the right.
    auto key = [](int row, int column) { return QRect(12 + column * 78, 108 + row * 68, 72, 62); };
    for (int digit = 0; digit <= 9; ++digit) {
        const QRect rect = digit == 0 ? key(3, 1) : key(2 - (digit - 1) / 3, (digit - 1) % 3);
        ui::TouchButton* b = ui::makeButton(picEnterCashAmount, QStringLiteral("btnEnterCashNumberPad_%1").arg(digit), QString::number(digit),
                                            QStringLiteral("KEY"), QStringLiteral("KEY"), rect, 22);
        b->setTag(digit);
        btnEnterCashNumberPad[static_cast<size_t>(digit)] = b;
        connect(b, &QAbstractButton::clicked, this, [this, digit] { typeKey(QChar(u'0' + digit)); });
    }
    ctPush12 = ui::makeButton(picEnterCashAmount, QStringLiteral("ctPush12"), QStringLiteral("$0.00"), QStringLiteral("KEY"),
                              QStringLiteral("KEY"), key(3, 0), 13);
    ctPush12->setAccessibleDescriptionName(QStringLiteral("Amount to zero"));
    connect(ctPush12, &QAbstractButton::clicked, this, [this] { setField(Money().toText()); });
    btnEnterCashClear = ui::makeButton(picEnterCashAmount, QStringLiteral("btnEnterCashClear"), QStringLiteral("Clear"),
                                       QStringLiteral("CATEGORY_BUTTON_YELLOW"), QStringLiteral("CATEGORY_BUTTON_ORANGE"), key(3, 2), 14);
    connect(btnEnterCashClear, &QAbstractButton::clicked, this, [this] { setField(QString()); });

    for (size_t i = 0; i < kSettlementBills.size(); ++i) {
        const int dollars = kSettlementBills[i];
        const QRect rect(252 + static_cast<int>(i % 3) * 76, 108 + static_cast<int>(i / 3) * 68, 68, 62);
        ui::TouchButton* b = ui::makeButton(picEnterCashAmount, QStringLiteral("btnBill_%1").arg(dollars), QStringLiteral("$%1").arg(dollars),
                                            QStringLiteral("CATEGORY_BUTTON_GREEN_LIGHT"), QStringLiteral("CATEGORY_BUTTON_GREEN"), rect, 16);
        b->setTag(dollars);
        btnBill[i] = b;
        connect(b, &QAbstractButton::clicked, this, [this, dollars] { billTouched(dollars); });
    }
    btnExactChange = ui::makeButton(picEnterCashAmount, QStringLiteral("btnExactChange"), QStringLiteral("EXACT CHANGE"),
                                    QStringLiteral("START_BLUE_2"), QStringLiteral("START_2_DOWN"), QRect(252, 244, 220, 62), 15);
    btnNextDollar = ui::makeButton(picEnterCashAmount, QStringLiteral("btnNextDollar"), QStringLiteral("Next $ Amount"),
                                   QStringLiteral("START_BLUE_2"), QStringLiteral("START_2_DOWN"), QRect(252, 312, 220, 62), 15);
    const auto enterWith = [this](Money amount) {
        setField(amount.toText());
        enterPayment();
    };
    connect(btnExactChange, &QAbstractButton::clicked, this,
            [this, enterWith] { enterWith(balanceInTender(tender_, balance_, rate_)); });
    connect(btnNextDollar, &QAbstractButton::clicked, this,
            [this, enterWith] { enterWith(nextDollar(balanceInTender(tender_, balance_, rate_))); });

    btnEnterCash = ui::makeButton(picEnterCashAmount, QStringLiteral("btnEnterCash"), QStringLiteral("ENTER  \u25B6"),
                                  QStringLiteral("KEY_ACTION"), QString(), QRect(12, 384, 460, 66), 20);
    btnEnterCash->setTextColors(Qt::white, Qt::white);
    connect(btnEnterCash, &QAbstractButton::clicked, this, &frmSettle::enterPayment);

    btnChangePaymentMethod = ui::makeButton(picEnterCashAmount, QStringLiteral("btnChangePaymentMethod"),
                                            QStringLiteral("CHANGE PAYMENT METHOD"), QStringLiteral("KEY"), QStringLiteral("KEY"),
                                            QRect(12, 460, 290, 68), 13);
    connect(btnChangePaymentMethod, &QAbstractButton::clicked, this, &frmSettle::changePaymentMethod);
    btnCancelTransaction = ui::makeButton(picEnterCashAmount, QStringLiteral("btnCancelTransaction"), QStringLiteral("CANCEL"),
                                          QStringLiteral("CATEGORY_BUTTON_MAROON"), QStringLiteral("CATEGORY_BUTTON_RED"),
                                          QRect(310, 460, 162, 68), 16);
    connect(btnCancelTransaction, &QAbstractButton::clicked, this, &QWidget::close);
}

void frmSettle::buildComplete()
{
    picTransactionComplete = sd::makePanel(this, QStringLiteral("picTransactionComplete"), QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight),
                                          ui::palette::background);
    picTransactionComplete->hide();
    sd::label(picTransactionComplete, QStringLiteral("lblCompleteTitle"), QStringLiteral("Transaction Complete"), QRect(16, 4, 500, 42),
             20, true, Qt::AlignLeft | Qt::AlignVCenter, Qt::white);

    ui::Panel* change = sd::makePanel(picTransactionComplete, QStringLiteral("picChangeDue"), QRect(8, 52, 520, 250), ui::palette::panel);
    ui::makeLabel(change, QStringLiteral("lblChangeCaption"), QStringLiteral("Change Due"), QRect(20, 14, 480, 40), 20, true,
                  Qt::AlignLeft | Qt::AlignVCenter);
    lblChange = sd::amount(change, QStringLiteral("lblChange"), QRect(20, 70, 480, 140), 56, sd::kChangeGreen);

    ui::Panel* figures = sd::makePanel(picTransactionComplete, QStringLiteral("picCompleteFigures"), QRect(8, 310, 520, 134), sd::kDark);
    sd::label(figures, QStringLiteral("lblTotalDue_CompleteCaption"), QStringLiteral("Total Due:"), QRect(20, 14, 220, 48), 17, true,
             Qt::AlignLeft | Qt::AlignVCenter, sd::kMuted);
    lblTotalDue_Complete = sd::amount(figures, QStringLiteral("lblTotalDue_Complete"), QRect(240, 14, 260, 48), 20, Qt::white);
    sd::label(figures, QStringLiteral("lblAmountTendered_CompleteCaption"), QStringLiteral("Amt Tendered:"), QRect(20, 72, 220, 48), 17,
             true, Qt::AlignLeft | Qt::AlignVCenter, sd::kMuted);
    lblAmountTendered_Complete = sd::amount(figures, QStringLiteral("lblAmountTendered_Complete"), QRect(240, 72, 260, 48), 20, Qt::white);

    ui::Panel* countdown = sd::makePanel(picTransactionComplete, QStringLiteral("picCountdown"), QRect(536, 52, 256, 150), sd::kDark);
    lblTimer = sd::label(countdown, QStringLiteral("lblTimer"), QStringLiteral("30"), QRect(8, 8, 240, 92), 48, true, Qt::AlignCenter,
                        QColor(0xff, 0xd2, 0x7a));
    sd::label(countdown, QStringLiteral("lblTimerCaption"), QStringLiteral("Seconds To Exit"), QRect(8, 100, 240, 38), 14, false,
             Qt::AlignCenter, sd::kMuted);

    picPaidWith = sd::makePanel(picTransactionComplete, QStringLiteral("picPaidWith"), QRect(536, 210, 256, 234), sd::kDark);
    sd::label(picPaidWith, QStringLiteral("lblPaidWithCaption"), QStringLiteral("PAID BY"), QRect(12, 12, 232, 28), 13, true,
             Qt::AlignLeft | Qt::AlignVCenter, sd::kMuted);
    lblPaidWith = sd::label(picPaidWith, QStringLiteral("lblPaidWith"), QString(), QRect(12, 44, 232, 120), 22, true,
                           Qt::AlignLeft | Qt::AlignTop, Qt::white);
    lblPaidWith->setWordWrap(true);

    picCanadianChange = sd::makePanel(picTransactionComplete, QStringLiteral("picCanadianChange"), QRect(536, 210, 256, 234), sd::kCanadianRed);
    picCanadianChange->hide();
    ui::Label* title = sd::label(picCanadianChange, QStringLiteral("lblCanadianChangeTitle"), QStringLiteral("CANADIAN CURRENCY TRANSACTION"),
                                QRect(10, 6, 236, 44), 12, true, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::danger);
    title->setWordWrap(true);
    lblCanadianExchangeRate2 = sd::label(picCanadianChange, QStringLiteral("lblCanadianExchangeRate2"), QString(), QRect(10, 50, 236, 22), 11,
                                        false, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::text);
    sd::label(picCanadianChange, QStringLiteral("lblCanadianChangeDueCaption"), QStringLiteral("CHANGE DUE"), QRect(10, 74, 236, 22), 11,
             true, Qt::AlignLeft | Qt::AlignVCenter, sd::kCaptionGrey);
    sd::label(picCanadianChange, QStringLiteral("lblChangeDue_USCaption"), QStringLiteral("U.S. Currency"), QRect(10, 98, 236, 18), 10,
             false, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::text);
    lblChangeDue_US = sd::amount(picCanadianChange, QStringLiteral("lblChangeDue_US"), QRect(10, 114, 236, 28), 16, ui::palette::text);
    sd::label(picCanadianChange, QStringLiteral("lblChangeDue_CanadianCaption"), QStringLiteral("Canadian Currency"), QRect(10, 144, 236, 18),
             10, false, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::text);
    lblChangeDue_Canadian =
        sd::amount(picCanadianChange, QStringLiteral("lblChangeDue_Canadian"), QRect(10, 160, 236, 28), 16, ui::palette::danger);
    ui::Label* note = sd::label(picCanadianChange, QStringLiteral("lblCanadianChangeNote"),
                               QStringLiteral("THIS IS THE CHANGE DUE ONLY WHEN GIVING CHANGE IN CANADIAN CURRENCY"),
                               QRect(10, 190, 236, 40), 8, true, Qt::AlignLeft | Qt::AlignVCenter, sd::kCaptionGrey);
    note->setWordWrap(true);

    btnFinished = ui::makeButton(picTransactionComplete, QStringLiteral("btnFinished"), QStringLiteral("FINISHED"),
                                 QStringLiteral("START_GREEN_2"), QStringLiteral("START_2_DOWN"), QRect(8, 456, 250, 136), 22);
    btnNext = ui::makeButton(picTransactionComplete, QStringLiteral("btnNext"), QStringLiteral("SETTLE ANOTHER\nGUEST CHECK"),
                             QStringLiteral("START_BLUE_2"), QStringLiteral("START_2_DOWN"), QRect(266, 456, 262, 136), 17);
    btnPrintReceipt = ui::makeButton(picTransactionComplete, QStringLiteral("btnPrintReceipt"), QStringLiteral("PRINT RECEIPT"),
                                     QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(536, 456, 256, 64), 15);
    btnFrequentDiner = ui::makeButton(picTransactionComplete, QStringLiteral("btnFrequentDiner"), QStringLiteral("FREQUENT DINER TRACK"),
                                      QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(536, 528, 256, 64), 13);
    connect(btnFinished, &QAbstractButton::clicked, this, [this] {
        lblTimer->setText(QStringLiteral("1"));
        stopCountdown();
        close();
    });
    connect(btnNext, &QAbstractButton::clicked, this, &frmSettle::settleAnother);
    connect(btnPrintReceipt, &QAbstractButton::clicked, this, [this] {
        receipts::print_guest_check(context_.database(), printing_, btnPrintReceipt->tag().toLongLong());
    });
    connect(btnFrequentDiner, &QAbstractButton::clicked, this, [this] {
        stopCountdown();
        lblTimer->setText(QStringLiteral("30"));
    });
}

void frmSettle::buildNotFound()
{
    // A dimmed backdrop takes every touch while the notice is up.
    picDoesntExist = sd::makePanel(this, QStringLiteral("picDoesntExist"), QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight), sd::kScrim);
    picDoesntExist->hide();
    ui::Panel* card = sd::makePanel(picDoesntExist, QStringLiteral("picDoesntExistCard"), QRect(150, 160, 500, 280), ui::palette::panel);
    ui::makeLabel(card, QStringLiteral("lblInvalidCheckID"), QStringLiteral("Invalid Check ID"), QRect(20, 14, 460, 30), 13, true)
        ->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(ui::palette::danger.name()));
    ui::makeLabel(card, QStringLiteral("lblDoesntExist"), QStringLiteral("The Check ID Does Not Exist"), QRect(20, 54, 460, 44), 20, true);
    ui::Label* text = ui::makeLabel(card, QStringLiteral("lblDoesntExistText"),
                                    QStringLiteral("Please verify that the check number is correct and try again."),
                                    QRect(30, 104, 440, 60), 13);
    text->setWordWrap(true);
    btnTryAgain = ui::makeButton(card, QStringLiteral("btnTryAgain"), QStringLiteral("Try Again"), QStringLiteral("START_BLUE_2"),
                                 QStringLiteral("START_2_DOWN"), QRect(150, 188, 200, 72), 16);
    connect(btnTryAgain, &QAbstractButton::clicked, picDoesntExist, &QWidget::hide);
}

// ---- the list ---------------------------------------------------------------------------

void frmSettle::filterTouched(int filter)
{
    filter_ = filter;
    for (int i = 0; i < orders::kCheckFilterCount; ++i) btnQuery[static_cast<size_t>(i)]->setChecked(i == filter);
    page_ = 1;
    listChecks();
}

void frmSettle::listChecks()
{
    setUpdatesEnabled(false);
    for (int r = 0; r < orders::kChecksAPage; ++r) {
        btnOrderDetails[static_cast<size_t>(r)]->hide();
        btnRecallOrder[static_cast<size_t>(r)]->hide();
    }
    // Voided checks wait for a manager: they are not offered here.
    const orders::OpenCheckPage page =
        listUnvoidedOpenChecks(context_.database(), orders::filterOfButton(filter_), page_, context_.current_user_id);
    page_ = page.page;
    pageCount_ = page.pageCount;
    lblOpenChecksPage->setText(page.pageLabel);
    // Once there is more than one page the forward button stays.
    if (page.checkCount > orders::kChecksAPage) btnOpenChecksForward->show();
    lblNoChecks->setVisible(page.rows.empty());
    for (size_t r = 0; r < page.rows.size() && r < btnOrderDetails.size(); ++r) {
        btnOrderDetails[r]->setCaption(page.rows[r].caption);
        btnOrderDetails[r]->setTag(page.rows[r].checkId);
        btnRecallOrder[r]->setTag(page.rows[r].checkId);
        btnOrderDetails[r]->show();
        btnRecallOrder[r]->show();
    }
    setUpdatesEnabled(true);
}

void frmSettle::showList()
{
    picCheckDetails->hide();
    picSelectCheck->show();
    listChecks();
}

void frmSettle::showDetails(qint64 checkId)
{
    const std::optional<receipts::ReprintDetails> details = receipts::readReprintDetails(context_.database(), checkId);
    if (!details) {
        ui::showMessage(this, kCheckMissingMessage, QStringLiteral("TAMZO"), ui::MessageIcon::Warning);
        return;
    }
    detailsCheckId_ = checkId;
    setUpdatesEnabled(false);
    lblDetailsCheckID->setText(QString::number(details->checkId));
    lblDetailsOrderType->setText(details->orderType);
    lblTable->setText(details->table);
    lblGuests->setText(details->guests);
    lblSubtotal->setText(details->subtotal.toText());
    lblTax->setText(details->tax.toText());
    lblTotal->setText(details->total().toText());
    guestcheck->clear();
    for (const auto& [name, price] : details->lines) guestcheck->addLine({name, price > Money() ? price.toText() : QString()});
    picCheckDetails->showOver();
    setUpdatesEnabled(true);
}

// ---- payment ----------------------------------------------------------------------------

void frmSettle::payForCheck(qint64 checkId)
{
    btnPrintReceipt->setTag(checkId);
    const std::optional<PaymentCheck> check = readPaymentCheck(context_.database(), checkId);
    if (!check) {
        picDoesntExist->showOver();
        txtCheckID_LOGIN->clear();
        return;
    }
    if (!mayHandleCheck(context_.database(), checkId, context_.current_user_id)) {
        txtCheckID_LOGIN->clear();
        ui::showMessage(this, kVoidedCheckRefused, QStringLiteral("TAMZO"), ui::MessageIcon::Warning);
        return;
    }
    setUpdatesEnabled(false);
    check_ = *check;
    balance_ = check->total();
    lblCheckID->setText(QString::number(check->checkId));
    lblOrderType->setText(check->orderType);
    lblServerName->setText(check->serverName);
    lblGratuity->setText(Money().toText());
    lblTotalSales->setText(balance_.toText());
    lblTotalDue->setText(balance_.toText());
    lblBalanceDue->setText(balance_.toText());
    lblTotalReceived->setText(Money().toText());

    picEnterCashAmount->hide();
    picCanadianCurrency->hide();
    picPaymentButtons->show();
    picFinalizeCC->setVisible(check->preAuthorize);
    lblCheckIDCC->setText(QString::number(check->checkId));
    lblServer->setText(check->serverName);

    // A settled check is shown as it is; its tenders stay shut.
    for (ui::TouchButton* b : {btnPaymentMethodCash, btnPaymentMethodCheck, btnPaymentMethodGift, btnPaymentMethodHouse,
                               btnPaymentMethodDebit, btnPaymentMethodComp, btnPaymentMethodCanadian})
        b->setEnabled(!check->closed);
    lblSettledNotice->setText(check->closed ? alreadySettledMessage(*check) : QString());
    lblSettledNotice->setVisible(check->closed);

    picCheckDetails->hide();
    picSelectCheck->hide();
    picCashOut->showOver();
    txtCheckID_LOGIN->clear();
    setUpdatesEnabled(true);
    if (check->closed)
        ui::showMessage(this, alreadySettledMessage(*check), QStringLiteral("Guest Check Payment"), ui::MessageIcon::Information);
}

void frmSettle::tenderTouched(const QString& tender)
{
    tender_ = tender;
    picPaymentButtons->hide();
    lblTenderName->setText(tenderName(tender).toUpper());
    if (tender == kTenderCanadian) {
        rate_ = readExchangeRate(context_.database());
        lblCanadianExchangeRate->setText(exchangeRateText(rate_));
        lblBalanceDueCanadian->setText(toCanadian(balance_, rate_).toText());
        picCanadianCurrency->showOver();
    } else {
        picCanadianCurrency->hide();
    }
    picEnterCashAmount->showOver();
    txtAmountTendered->setFocus();
}

void frmSettle::changePaymentMethod()
{
    picEnterCashAmount->hide();
    setField(Money().toText());
    picPaymentButtons->show();
    picCanadianCurrency->hide();
}

void frmSettle::setField(const QString& text)
{
    txtAmountTendered->setText(text);
    txtAmountTendered->setCursorPosition(static_cast<int>(text.size()));
}

void frmSettle::typeKey(QChar key)
{
    const AmountKey r = amountKey(txtAmountTendered->text(), key, AmountStyle::Register);
    if (!r.passThrough) setField(r.text);
}

bool frmSettle::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtAmountTendered && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.isEmpty()) return false;
        const AmountKey r = amountKey(txtAmountTendered->text(), text.at(0), AmountStyle::Register);
        if (r.passThrough) return false;
        setField(r.text);
        return true;
    }
    return ui::Screen::eventFilter(watched, event);
}

void frmSettle::billTouched(int dollars)
{
    const BillOutcome r =
        addBill(fieldAmount(txtAmountTendered->text()), Money::fromUnits(dollars), balanceInTender(tender_, balance_, rate_));
    setField(r.field.toText());
    if (r.enter) enterPayment();
}

void frmSettle::enterPayment()
{
    const bool canadian = tender_ == kTenderCanadian;
    const Money due = balanceInTender(tender_, balance_, rate_);
    const SettleOutcome outcome = settleAndOpenDrawer(
        context_, printing_, {check_.checkId, tender_, due, fieldAmount(txtAmountTendered->text())}, true);
    if (!outcome.ok()) {
        ui::showMessage(this, outcome.message, QStringLiteral("Guest Check Payment"), ui::MessageIcon::Warning);
        return;
    }

    setUpdatesEnabled(false);
    // The figures are in the tender's currency; the Canadian panel gives the
    // change in both.
    lblTotalDue_Complete->setText(due.toText());
    lblAmountTendered_Complete->setText(outcome.recorded.toText());
    lblChange->setText(outcome.change.toText());
    if (canadian) {
        const CanadianChange change = canadianChange(outcome.recorded, due, rate_);
        lblCanadianExchangeRate2->setText(exchangeRateText(rate_));
        lblChangeDue_Canadian->setText(change.canadian.toText());
        lblChangeDue_US->setText(change.local.toText());
    }
    picCanadianChange->setVisible(canadian);
    lblPaidWith->setText(tenderName(tender_));
    picPaidWith->setVisible(!canadian);

    picCashOut->hide();
    picTransactionComplete->showOver();
    setField(QStringLiteral("0.00"));
    lblTimer->setText(QStringLiteral("30"));
    Timer1->start();
    Timer2->start();
    setUpdatesEnabled(true);
    emit checkSettled(check_.checkId);
}

void frmSettle::stopCountdown()
{
    Timer1->stop();
    Timer2->stop();
}

void frmSettle::settleAnother()
{
    stopCountdown();
    lblTimer->setText(QStringLiteral("30"));
    picTransactionComplete->hide();
    picEnterCashAmount->hide();
    picPaymentButtons->show();
    picCanadianCurrency->hide();
    picCanadianChange->hide();
    page_ = 1;
    showList();
}

void frmSettle::closeEvent(QCloseEvent* event)
{
    stopCountdown();
    ui::Screen::closeEvent(event);
    emit closed();
}

}  // namespace tamzo::payment
