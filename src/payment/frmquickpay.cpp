#include "payment/frmquickpay.h"

#include "payment/service/amountentry.h"
#include "receipts/service/guestcheckprint.h"
#include "ui/skins.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>

namespace tamzo::payment {

namespace frmquickpay_detail {

const QColor kMuted(0xb8, 0xc4, 0xd2);
const QColor kCaptionGrey(0x55, 0x5b, 0x66);
const QColor kDark(0x12, 0x1a, 0x24);
const QColor kChangeGreen(0x1e, 0x7b, 0x34);

using ui::setTextColour;

using ui::makePanel;

ui::Label* label(QWidget* parent, const QString& name, const QString& text, const QRect& rect, double points, bool bold,
                 Qt::Alignment align, const QColor& colour)
{
    ui::Label* l = ui::makeLabel(parent, name, text, rect, points, bold, align);
    setTextColour(l, colour);
    return l;
}

ui::Label* amount(QWidget* parent, const QString& name, const QRect& rect, double points, const QColor& colour)
{
    ui::Label* a = ui::Label::amount(parent);
    a->setObjectName(name);
    QFont f = a->font();
    f.setBold(true);
    a->setFont(f);
    setTextColour(a, colour);
    ui::place(a, rect, points);
    return a;
}

// The payment buttons show a picture of the card or of a bank note, no caption.
enum class Picture { Cash, Visa, Amex, MasterCard, Discover, Debit };

class PaymentButton : public ui::TouchButton {
public:
    PaymentButton(Picture picture, QWidget* parent) : ui::TouchButton(QString(), parent), picture_(picture) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        if (!isEnabled()) p.setOpacity(0.4);
        const bool pushed = isDown();
        ui::paintSkin(p, QRectF(rect()), QStringLiteral("CATEGORY_BUTTON_WHITE"), pushed);
        // The card: 1.586 : 1, as large as the button allows.
        const QRectF area = QRectF(rect()).adjusted(width() * 0.08, height() * 0.1, -width() * 0.08, -height() * 0.14);
        double w = area.width();
        double h = w / 1.586;
        if (h > area.height()) {
            h = area.height();
            w = h * 1.586;
        }
        QRectF card(0, 0, w, h);
        card.moveCenter(area.center() + QPointF(0, pushed ? 1 : 0));
        paintCard(p, card);
    }

private:
    static QFont face(double pixels, bool bold = true, bool italic = false)
    {
        QFont f(ui::sansFamily());
        f.setPixelSize(std::max(6, static_cast<int>(pixels)));
        f.setBold(bold);
        f.setItalic(italic);
        return f;
    }

    void paintCard(QPainter& p, const QRectF& c) const
    {
        const double r = c.height() * 0.09;
        QPainterPath shape;
        shape.addRoundedRect(c, r, r);
        auto fill = [&](const QColor& top, const QColor& bottom) {
            QLinearGradient g(c.topLeft(), c.bottomRight());
            g.setColorAt(0, top);
            g.setColorAt(1, bottom);
            p.fillPath(shape, g);
        };
        auto chip = [&] {
            const QRectF chipRect(c.left() + c.width() * 0.1, c.top() + c.height() * 0.32, c.width() * 0.15, c.height() * 0.22);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xe8, 0xc5, 0x6a));
            p.drawRoundedRect(chipRect, 3, 3);
        };
        const double h = c.height();
        switch (picture_) {
        case Picture::Cash: {
            p.fillPath(shape, QColor(0x5f, 0xa8, 0x62));
            p.setPen(QPen(QColor(0xe4, 0xf2, 0xe0), std::max(1.5, h * 0.03)));
            p.drawRoundedRect(c.adjusted(h * 0.07, h * 0.07, -h * 0.07, -h * 0.07), r * 0.6, r * 0.6);
            const QRectF medal(c.center().x() - h * 0.28, c.center().y() - h * 0.28, h * 0.56, h * 0.56);
            p.setBrush(QColor(0xe4, 0xf2, 0xe0));
            p.setPen(Qt::NoPen);
            p.drawEllipse(medal);
            p.setPen(QColor(0x2f, 0x6b, 0x32));
            p.setFont(face(h * 0.42));
            p.drawText(medal, Qt::AlignCenter, QStringLiteral("$"));
            p.setPen(QColor(0xf4, 0xfa, 0xf1));
            p.setFont(face(h * 0.15));
            p.drawText(QRectF(c.left() + h * 0.1, c.top() + h * 0.08, c.width() * 0.3, h * 0.2), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("CASH"));
            break;
        }
        case Picture::Visa:
            fill(QColor(0x1a, 0x1f, 0x71), QColor(0x2c, 0x3d, 0xb0));
            p.fillRect(QRectF(c.left(), c.bottom() - h * 0.18, c.width(), h * 0.08), QColor(0xf7, 0xb6, 0x00));
            chip();
            p.setPen(Qt::white);
            p.setFont(face(h * 0.3, true, true));
            p.drawText(c.adjusted(0, 0, -h * 0.12, -h * 0.22), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("VISA"));
            break;
        case Picture::Amex: {
            fill(QColor(0x2e, 0x77, 0xbb), QColor(0x6c, 0xb2, 0xe6));
            const QRectF box(c.center().x() - c.width() * 0.32, c.center().y() - h * 0.22, c.width() * 0.64, h * 0.44);
            p.setPen(QPen(Qt::white, std::max(1.5, h * 0.025)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(box);
            p.setPen(Qt::white);
            p.setFont(face(h * 0.13));
            p.drawText(box, Qt::AlignCenter, QStringLiteral("AMERICAN\nEXPRESS"));
            break;
        }
        case Picture::MasterCard: {
            fill(QColor(0x22, 0x22, 0x28), QColor(0x48, 0x48, 0x52));
            const double d = h * 0.46;
            const QPointF mid(c.center().x(), c.center().y() - h * 0.06);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xeb, 0x00, 0x1b));
            p.drawEllipse(QRectF(mid.x() - d * 0.8, mid.y() - d / 2, d, d));
            p.setBrush(QColor(0xf7, 0x9e, 0x1b, 0xe0));
            p.drawEllipse(QRectF(mid.x() - d * 0.2, mid.y() - d / 2, d, d));
            p.setPen(Qt::white);
            p.setFont(face(h * 0.12));
            p.drawText(QRectF(c.left(), c.bottom() - h * 0.26, c.width(), h * 0.2), Qt::AlignCenter, QStringLiteral("MasterCard"));
            break;
        }
        case Picture::Discover: {
            fill(QColor(0xf4, 0xf4, 0xf2), QColor(0xd9, 0xd9, 0xd5));
            p.fillRect(QRectF(c.left(), c.bottom() - h * 0.28, c.width(), h * 0.12), QColor(0xf2, 0x7c, 0x21));
            // "DISC", an orange disc for the "O", "VER".
            p.setFont(face(h * 0.2));
            const QFontMetricsF m(p.font());
            const double cap = m.capHeight();
            const double gap = cap * 0.12;
            const double left = m.horizontalAdvance(QStringLiteral("DISC"));
            const double right = m.horizontalAdvance(QStringLiteral("VER"));
            const double total = left + gap + cap + gap + right;
            const double x = c.center().x() - total / 2;
            const double baseline = c.top() + h * 0.48;
            p.setPen(QColor(0x23, 0x1f, 0x20));
            p.drawText(QPointF(x, baseline), QStringLiteral("DISC"));
            p.drawText(QPointF(x + left + gap + cap + gap, baseline), QStringLiteral("VER"));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xf2, 0x7c, 0x21));
            p.drawEllipse(QRectF(x + left + gap, baseline - cap, cap, cap));
            break;
        }
        case Picture::Debit:
            fill(QColor(0x00, 0x79, 0x6b), QColor(0x26, 0xa6, 0x9a));
            chip();
            p.setPen(Qt::white);
            p.setFont(face(h * 0.2));
            p.drawText(c.adjusted(h * 0.1, 0, -h * 0.1, -h * 0.14), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("DEBIT"));
            p.setFont(face(h * 0.1, false));
            p.drawText(c.adjusted(h * 0.1, h * 0.1, -h * 0.1, 0), Qt::AlignRight | Qt::AlignTop, QStringLiteral("ATM"));
            break;
        }
    }

    Picture picture_;
};

}  // namespace frmquickpay_detail

namespace qd = frmquickpay_detail;

frmQuickPay::frmQuickPay(AppContext& context, printing::Printing& printing, QWidget* parent)
    : ui::Screen(parent), context_(context), printing_(printing)
{
    setObjectName(QStringLiteral("frmQuickPay"));
    setWindowTitle(QStringLiteral("Quick Pay"));
    if (parent) setWindowFlags(Qt::Window);

    buildCashOut();
    buildPaymentButtons();
    buildAmountEntry();
    buildComplete();
    startFresh();
}

std::array<ui::TouchButton*, kQuickPayButtons> frmQuickPay::paymentButtons() const
{
    return {btnPaymentMethodCash,       btnPaymentMethodVisa,     btnPaymentMethodAmex,
            btnPaymentMethodMasterCard, btnPaymentMethodDiscover, btnPaymentMethodDebit};
}

// ---- building --------------------------------------------------------------------------

void frmQuickPay::buildCashOut()
{
    picCashOut = qd::makePanel(this, QStringLiteral("picCashOut"), QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight), ui::palette::background);
    qd::label(picCashOut, QStringLiteral("lblQuickPayTitle"), QStringLiteral("Quick Pay"), QRect(16, 4, 500, 42), 20, true,
             Qt::AlignLeft | Qt::AlignVCenter, Qt::white);

    ui::Panel* info = qd::makePanel(picCashOut, QStringLiteral("picCheckInfo"), QRect(8, 52, 292, 380), ui::palette::panel);
    auto row = [info](const QString& name, const QString& caption, int y, bool isAmount) {
        qd::label(info, name + QStringLiteral("Caption"), caption, QRect(14, y, 130, 30), 11, true, Qt::AlignLeft | Qt::AlignVCenter,
                 qd::kCaptionGrey);
        if (isAmount) return qd::amount(info, name, QRect(144, y, 134, 30), 13, ui::palette::text);
        return qd::label(info, name, QString(), QRect(144, y, 134, 30), 13, true, Qt::AlignRight | Qt::AlignVCenter, ui::palette::text);
    };
    lblCheckID = row(QStringLiteral("lblCheckID"), QStringLiteral("CHECK ID:"), 12, false);
    lblOrderType = row(QStringLiteral("lblOrderType"), QStringLiteral("ORDER TYPE:"), 48, false);
    lblServerName = row(QStringLiteral("lblServerName"), QStringLiteral("SERVER NAME:"), 84, false);
    lblTotalDue = row(QStringLiteral("lblTotalDue"), QStringLiteral("TOTAL DUE:"), 130, true);
    ui::Panel* due = qd::makePanel(info, QStringLiteral("picBalanceDue"), QRect(12, 176, 268, 120), qd::kDark);
    qd::label(due, QStringLiteral("lblBalanceDueCaption"), QStringLiteral("BALANCE DUE"), QRect(12, 8, 244, 26), 13, true,
             Qt::AlignLeft | Qt::AlignVCenter, qd::kMuted);
    lblBalanceDue = qd::amount(due, QStringLiteral("lblBalanceDue"), QRect(8, 42, 248, 64), 30, QColor(0xff, 0xd2, 0x7a));
    lblNotice = qd::label(info, QStringLiteral("lblNotice"), QString(), QRect(12, 304, 268, 68), 11, true, Qt::AlignCenter, Qt::white);
    lblNotice->setWordWrap(true);
    lblNotice->setStyleSheet(QStringLiteral("QLabel { background: %1; border-radius: 6px; padding: 4px; }").arg(ui::palette::danger.name()));

    btnChangePaymentMethod = ui::makeButton(picCashOut, QStringLiteral("btnChangePaymentMethod"), QStringLiteral("Change"),
                                            QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(8, 442, 292, 68), 16);
    btnChangePaymentMethod->setAccessibleDescriptionName(QStringLiteral("Change payment method"));
    connect(btnChangePaymentMethod, &QAbstractButton::clicked, this, &frmQuickPay::changeTouched);
    btnCancelTransaction = ui::makeButton(picCashOut, QStringLiteral("btnCancelTransaction"), QStringLiteral("Pay Later"),
                                          QStringLiteral("CATEGORY_BUTTON_MAROON"), QStringLiteral("CATEGORY_BUTTON_RED"),
                                          QRect(8, 518, 292, 74), 18);
    connect(btnCancelTransaction, &QAbstractButton::clicked, this, &QWidget::close);
}

void frmQuickPay::buildPaymentButtons()
{
    picPaymentButtons = qd::makePanel(picCashOut, QStringLiteral("picPaymentButtons"), QRect(308, 52, 484, 540), ui::palette::panel);
    ui::makeLabel(picPaymentButtons, QStringLiteral("lblPaymentMethodTitle"), QStringLiteral("Payment Method"), QRect(14, 8, 456, 36), 16,
                  true, Qt::AlignLeft | Qt::AlignVCenter);
    const struct {
        ui::TouchButton** target;
        const char* name;
        qd::Picture picture;
        const char* accessible;
    } buttons[] = {
        {&btnPaymentMethodCash, "btnPaymentMethodCash", qd::Picture::Cash, "Cash"},
        {&btnPaymentMethodVisa, "btnPaymentMethodVisa", qd::Picture::Visa, "Visa"},
        {&btnPaymentMethodAmex, "btnPaymentMethodAmex", qd::Picture::Amex, "American Express"},
        {&btnPaymentMethodMasterCard, "btnPaymentMethodMasterCard", qd::Picture::MasterCard, "MasterCard"},
        {&btnPaymentMethodDiscover, "btnPaymentMethodDiscover", qd::Picture::Discover, "Discover"},
        {&btnPaymentMethodDebit, "btnPaymentMethodDebit", qd::Picture::Debit, "ATM / Debit"},
    };
    int index = 0;
    for (const auto& b : buttons) {
        auto* button = new qd::PaymentButton(b.picture, picPaymentButtons);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setAccessibleDescriptionName(QString::fromLatin1(b.accessible));
        button->setFocusPolicy(Qt::NoFocus);
        button->setTag(quickPayTender(index));
        ui::place(button, QRect(14 + (index % 2) * 232, 52 + (index / 2) * 160, 224, 150));
        *b.target = button;
        connect(button, &QAbstractButton::clicked, this, [this, index] { paymentTouched(index); });
        ++index;
    }
}

void frmQuickPay::buildAmountEntry()
{
    picEnterCashAmount = qd::makePanel(picCashOut, QStringLiteral("picEnterCashAmount"), QRect(308, 52, 484, 540), ui::palette::panel);
    ui::makeLabel(picEnterCashAmount, QStringLiteral("lblAmountTenderedTitle"), QStringLiteral("Amount Tendered"), QRect(14, 6, 220, 30),
                  15, true, Qt::AlignLeft | Qt::AlignVCenter);
    lblTenderName = qd::label(picEnterCashAmount, QStringLiteral("lblTenderName"), QString(), QRect(234, 6, 236, 30), 13, true,
                             Qt::AlignRight | Qt::AlignVCenter, ui::palette::highlighted);

    txtAmountTendered = ui::makeAmountField(picEnterCashAmount, QStringLiteral("txtAmountTendered"), QRect(12, 38, 460, 62), 28);
    txtAmountTendered->installEventFilter(this);

    // 7 8 9 / 4 5 6 / 1 2 3 / $0.00 0 Clear; the bills, Exact and the next
    // dollar on the right; Enter across the foot.
    auto key = [](int row, int column) { return QRect(12 + column * 78, 108 + row * 80, 72, 74); };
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

    for (size_t i = 0; i < kQuickPayBills.size(); ++i) {
        const int dollars = kQuickPayBills[i];
        ui::TouchButton* b = ui::makeButton(picEnterCashAmount, QStringLiteral("btnBill_%1").arg(dollars), QStringLiteral("$%1").arg(dollars),
                                            QStringLiteral("CATEGORY_BUTTON_GREEN_LIGHT"), QStringLiteral("CATEGORY_BUTTON_GREEN"),
                                            QRect(252 + static_cast<int>(i) * 76, 108, 68, 74), 17);
        b->setTag(dollars);
        btnBill[i] = b;
        connect(b, &QAbstractButton::clicked, this, [this, dollars] { billTouched(dollars); });
    }
    btnExactChange = ui::makeButton(picEnterCashAmount, QStringLiteral("btnExactChange"), QStringLiteral("Exact"),
                                    QStringLiteral("START_BLUE_2"), QStringLiteral("START_2_DOWN"), QRect(252, 188, 220, 114), 18);
    btnNextDollar = ui::makeButton(picEnterCashAmount, QStringLiteral("btnNextDollar"), QStringLiteral("Next $ Amount"),
                                   QStringLiteral("START_BLUE_2"), QStringLiteral("START_2_DOWN"), QRect(252, 308, 220, 114), 16);
    connect(btnExactChange, &QAbstractButton::clicked, this, [this] {
        setField(balance_.toText());
        enterPayment();
    });
    connect(btnNextDollar, &QAbstractButton::clicked, this, [this] {
        setField(nextDollar(balance_).toText());
        enterPayment();
    });
    btnEnterCash = ui::makeButton(picEnterCashAmount, QStringLiteral("btnEnterCash"), QStringLiteral("ENTER  \u25B6"),
                                  QStringLiteral("KEY_ACTION"), QString(), QRect(12, 434, 460, 94), 22);
    btnEnterCash->setTextColors(Qt::white, Qt::white);
    connect(btnEnterCash, &QAbstractButton::clicked, this, &frmQuickPay::enterPayment);
}

void frmQuickPay::buildComplete()
{
    picTransactionComplete = qd::makePanel(this, QStringLiteral("picTransactionComplete"), QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight),
                                          ui::palette::background);
    qd::label(picTransactionComplete, QStringLiteral("lblCompleteTitle"), QStringLiteral("Transaction Complete"), QRect(16, 4, 500, 42), 20,
             true, Qt::AlignLeft | Qt::AlignVCenter, Qt::white);
    ui::Panel* change = qd::makePanel(picTransactionComplete, QStringLiteral("picChangeDue"), QRect(8, 52, 784, 250), ui::palette::panel);
    ui::makeLabel(change, QStringLiteral("lblChangeCaption"), QStringLiteral("Change Due"), QRect(20, 14, 400, 40), 20, true,
                  Qt::AlignLeft | Qt::AlignVCenter);
    lblPaidWith = qd::label(change, QStringLiteral("lblPaidWith"), QString(), QRect(420, 14, 344, 40), 15, true,
                           Qt::AlignRight | Qt::AlignVCenter, ui::palette::highlighted);
    lblChange = qd::amount(change, QStringLiteral("lblChange"), QRect(20, 70, 744, 150), 60, qd::kChangeGreen);

    ui::Panel* figures = qd::makePanel(picTransactionComplete, QStringLiteral("picCompleteFigures"), QRect(8, 310, 784, 134), qd::kDark);
    qd::label(figures, QStringLiteral("lblTotalDue_CompleteCaption"), QStringLiteral("Total Due:"), QRect(20, 14, 300, 48), 17, true,
             Qt::AlignLeft | Qt::AlignVCenter, qd::kMuted);
    lblTotalDue_Complete = qd::amount(figures, QStringLiteral("lblTotalDue_Complete"), QRect(420, 14, 344, 48), 20, Qt::white);
    qd::label(figures, QStringLiteral("lblAmountTendered_CompleteCaption"), QStringLiteral("Amt Tendered:"), QRect(20, 72, 300, 48), 17,
             true, Qt::AlignLeft | Qt::AlignVCenter, qd::kMuted);
    lblAmountTendered_Complete = qd::amount(figures, QStringLiteral("lblAmountTendered_Complete"), QRect(420, 72, 344, 48), 20, Qt::white);

    btnFinished = ui::makeButton(picTransactionComplete, QStringLiteral("btnFinished"), QStringLiteral("FINISHED"),
                                 QStringLiteral("START_GREEN_2"), QStringLiteral("START_2_DOWN"), QRect(8, 456, 384, 136), 24);
    btnPrintReceipt = ui::makeButton(picTransactionComplete, QStringLiteral("btnPrintReceipt"), QStringLiteral("PRINT RECEIPT"),
                                     QStringLiteral("START_BLUE_2"), QStringLiteral("START_2_DOWN"), QRect(400, 456, 392, 64), 17);
    btnFrequentDiner = ui::makeButton(picTransactionComplete, QStringLiteral("btnFrequentDiner"), QStringLiteral("FREQUENT DINER TRACK"),
                                      QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(400, 528, 392, 64), 14);
    connect(btnFinished, &QAbstractButton::clicked, this, &QWidget::close);
    connect(btnPrintReceipt, &QAbstractButton::clicked, this, [this] {
        receipts::print_guest_check(context_.database(), printing_, btnPrintReceipt->tag().toLongLong());
    });
    // Frequent diners are not tracked at quick pay: the button does nothing.
}

// ---- behaviour --------------------------------------------------------------------------

void frmQuickPay::startFresh()
{
    picTransactionComplete->hide();
    picEnterCashAmount->hide();
    picPaymentButtons->showOver();
    btnChangePaymentMethod->hide();
    setField(QStringLiteral("0.00"));
    lblNotice->hide();
    tender_.clear();
}

void frmQuickPay::load_check_data(qint64 checkId)
{
    startFresh();
    btnPrintReceipt->setTag(checkId);
    const std::optional<PaymentCheck> check = readPaymentCheck(context_.database(), checkId);
    if (!check) {
        checkId_ = 0;
        balance_ = Money();
        for (ui::Label* l : {lblCheckID, lblOrderType, lblServerName, lblTotalDue, lblBalanceDue}) l->clear();
        lblNotice->setText(kCheckMissingMessage);
        lblNotice->show();
        for (ui::TouchButton* b : paymentButtons()) b->setEnabled(false);
        return;
    }
    checkId_ = check->checkId;
    balance_ = check->total();
    lblCheckID->setText(QString::number(check->checkId));
    lblOrderType->setText(check->orderType);
    lblServerName->setText(check->serverName);
    lblTotalDue->setText(balance_.toText());
    lblBalanceDue->setText(balance_.toText());
    // A check settled meanwhile (on another terminal) is not paid twice.
    for (ui::TouchButton* b : paymentButtons()) b->setEnabled(!check->closed);
    lblNotice->setText(check->closed ? alreadySettledMessage(*check) : QString());
    lblNotice->setVisible(check->closed);
    picCashOut->show();
}

void frmQuickPay::showModal()
{
    setWindowFlags(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    showScreen();
}

void frmQuickPay::paymentTouched(int button)
{
    tender_ = quickPayTender(button);
    lblTenderName->setText(tenderName(tender_).toUpper());
    btnChangePaymentMethod->show();
    picPaymentButtons->hide();
    picEnterCashAmount->showOver();
    txtAmountTendered->setFocus();
}

void frmQuickPay::changeTouched()
{
    btnChangePaymentMethod->hide();
    setField(Money().toText());
    picEnterCashAmount->hide();
    picPaymentButtons->showOver();
}

void frmQuickPay::setField(const QString& text)
{
    txtAmountTendered->setText(text);
    txtAmountTendered->setCursorPosition(static_cast<int>(text.size()));
}

void frmQuickPay::typeKey(QChar key)
{
    const AmountKey r = amountKey(txtAmountTendered->text(), key, AmountStyle::Digits);
    if (!r.passThrough) setField(r.text);
}

bool frmQuickPay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtAmountTendered && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.isEmpty()) return false;
        const AmountKey r = amountKey(txtAmountTendered->text(), text.at(0), AmountStyle::Digits);
        if (r.passThrough) return false;
        setField(r.text);
        return true;
    }
    return ui::Screen::eventFilter(watched, event);
}

void frmQuickPay::billTouched(int dollars)
{
    const BillOutcome r = addBill(fieldAmount(txtAmountTendered->text()), Money::fromUnits(dollars), balance_);
    setField(r.field.toText());
    if (r.enter) enterPayment();
}

void frmQuickPay::enterPayment()
{
    if (checkId_ == 0 || tender_.isEmpty()) return;
    const SettleOutcome outcome =
        takeQuickPayment(context_, printing_, checkId_, tender_, balance_, fieldAmount(txtAmountTendered->text()));
    if (!outcome.ok()) {
        ui::showMessage(this, outcome.message, QStringLiteral("Quick Pay"), ui::MessageIcon::Warning);
        return;
    }
    setUpdatesEnabled(false);
    lblTotalDue_Complete->setText(balance_.toText());
    lblAmountTendered_Complete->setText(outcome.recorded.toText());
    lblChange->setText(outcome.change.toText());
    lblPaidWith->setText(QStringLiteral("Paid by ") + tenderName(tender_));
    picTransactionComplete->showOver();
    setUpdatesEnabled(true);
    emit paid(checkId_);
}

void frmQuickPay::closeEvent(QCloseEvent* event)
{
    ui::Screen::closeEvent(event);
    emit closed();
}

}  // namespace tamzo::payment
