/*
 * Builds the amount-tendered panel: the field, a digit pad with "$0.00" and "Clear", one button
 * per configured bill, exact change, next dollar and Enter, plus "change payment method" and
 * "cancel" in the Register style. Digit buttons and keys typed into the field both go through
 * config_.typeKey, which turns the field's current text and one key into its new text, and
 * setField writes that text. The bill, exact, next-dollar, Enter, change-method and cancel buttons
 * only emit signals, and the screen holding the panel answers them. showFor names the tender and
 * focuses the field so typed keys reach eventFilter.
 */
#include "ui/amountentry.h"

#include "core/money.h"
#include "ui/design.h"
#include "ui/skins.h"

#include <QtGui/QKeyEvent>

namespace tamzo::ui {

AmountEntryPanel::AmountEntryPanel(AmountEntryConfig config, QWidget* parent)
    : Panel(parent), config_(std::move(config))
{
    // Every size and position below picks between the two layouts on this flag.
    const bool quick = config_.style == AmountEntryConfig::Style::Quick;
    setObjectName(QStringLiteral("picEnterCashAmount"));
    setFill(palette::panel);
    place(this, QRect(308, 52, 484, 540));
    // The panel stays hidden until showFor brings it up.
    hide();
    makeLabel(this, QStringLiteral("lblAmountTenderedTitle"), QStringLiteral("Amount Tendered"), QRect(14, 6, 220, 30),
              15, true, Qt::AlignLeft | Qt::AlignVCenter);
    lblTenderName = makeLabel(this, QStringLiteral("lblTenderName"), QString(), QRect(234, 6, 236, 30), 13, true,
                              Qt::AlignRight | Qt::AlignVCenter);
    setTextColour(lblTenderName, palette::highlighted);
    txtAmountTendered = makeAmountField(this, QStringLiteral("txtAmountTendered"), QRect(12, 38, 460, 62), 28);
    // Routes keys typed into the field through eventFilter, so the keyboard follows the same rule
    // as the pad.
    txtAmountTendered->installEventFilter(this);

    // 7 8 9 / 4 5 6 / 1 2 3 / $0.00 0 Clear on the left; the bills, exact
    // change and the next dollar on the right.
    const int keyStep = quick ? 80 : 68;
    const int keyHeight = quick ? 74 : 62;
    // Columns are 78 apart and rows keyStep apart. For example, Register key(3, 1) is at x = 12 +
    // 78 = 90, y = 108 + 3 * 68 = 312, size 72 by 62.
    const auto key = [&](int row, int column) { return QRect(12 + column * 78, 108 + row * keyStep, 72, keyHeight); };
    for (int digit = 0; digit <= 9; ++digit) {
        // Digit d from 1 to 9 goes to row 2 - (d-1)/3, so 7 lands in row 0, column 0 and 1 lands
        // in row 2, column 0. Zero sits under 2 in row 3, with $0.00 to its left and Clear to its
        // right.
        const QRect rect = digit == 0 ? key(3, 1) : key(2 - (digit - 1) / 3, (digit - 1) % 3);
        TouchButton* b = makeButton(this, QStringLiteral("btnEnterCashNumberPad_%1").arg(digit), QString::number(digit),
                                    QStringLiteral("KEY"), QStringLiteral("KEY"), rect, 22);
        b->setTag(digit);
        // The click goes through type() rather than editing the field directly, so typeKey decides
        // what a digit does.
        connect(b, &QAbstractButton::clicked, this, [this, digit] { type(QChar(u'0' + digit)); });
    }
    TouchButton* zero = makeButton(this, QStringLiteral("ctPush12"), QStringLiteral("$0.00"), QStringLiteral("KEY"),
                                   QStringLiteral("KEY"), key(3, 0), 13);
    zero->setAccessibleDescriptionName(QStringLiteral("Amount to zero"));
    // Writes a default Money's text straight into the field, bypassing typeKey.
    connect(zero, &QAbstractButton::clicked, this, [this] { setField(Money().toText()); });
    TouchButton* clear =
        makeButton(this, QStringLiteral("btnEnterCashClear"), QStringLiteral("Clear"),
                   QStringLiteral("CATEGORY_BUTTON_YELLOW"), QStringLiteral("CATEGORY_BUTTON_ORANGE"), key(3, 2), 14);
    // Clear empties the field, also bypassing typeKey.
    connect(clear, &QAbstractButton::clicked, this, [this] { setField(QString()); });

    for (size_t i = 0; i < config_.bills.size(); ++i) {
        const int dollars = config_.bills[i];
        // Quick puts every bill in one row at column i. Register wraps three to a row. For
        // example, bill index 4 in Register is column 1, row 1: x = 252 + 76 = 328, y = 108 + 68 =
        // 176.
        const int column = quick ? static_cast<int>(i) : static_cast<int>(i % 3);
        const int row = quick ? 0 : static_cast<int>(i / 3);
        TouchButton* b =
            makeButton(this, QStringLiteral("btnBill_%1").arg(dollars), QStringLiteral("$%1").arg(dollars),
                       QStringLiteral("CATEGORY_BUTTON_GREEN_LIGHT"), QStringLiteral("CATEGORY_BUTTON_GREEN"),
                       QRect(252 + column * 76, 108 + row * 68, 68, keyHeight), quick ? 17 : 16);
        b->setTag(dollars);
        // The panel only reports the bill. Whatever the field should show comes from the screen's
        // handler.
        connect(b, &QAbstractButton::clicked, this, [this, dollars] { emit billTouched(dollars); });
    }
    // In Quick the exact and next-dollar buttons are tall blocks stacked under the single bill
    // row. In Register they are 62 high under the two bill rows.
    TouchButton* exact = makeButton(this, QStringLiteral("btnExactChange"),
                                    quick ? QStringLiteral("Exact") : QStringLiteral("EXACT CHANGE"),
                                    QStringLiteral("START_BLUE_2"), QStringLiteral("START_2_DOWN"),
                                    quick ? QRect(252, 188, 220, 114) : QRect(252, 244, 220, 62), quick ? 18 : 15);
    TouchButton* nextDollar = makeButton(this, QStringLiteral("btnNextDollar"), QStringLiteral("Next $ Amount"),
                                         QStringLiteral("START_BLUE_2"), QStringLiteral("START_2_DOWN"),
                                         quick ? QRect(252, 308, 220, 114) : QRect(252, 312, 220, 62), quick ? 16 : 15);
    connect(exact, &QAbstractButton::clicked, this, &AmountEntryPanel::exactTouched);
    connect(nextDollar, &QAbstractButton::clicked, this, &AmountEntryPanel::nextDollarTouched);

    TouchButton* enter =
        makeButton(this, QStringLiteral("btnEnterCash"), QStringLiteral("ENTER  \u25B6"), QStringLiteral("KEY_ACTION"),
                   QString(), quick ? QRect(12, 434, 460, 94) : QRect(12, 384, 460, 66), quick ? 22 : 20);
    enter->setTextColors(Qt::white, Qt::white);
    connect(enter, &QAbstractButton::clicked, this, &AmountEntryPanel::enterTouched);
    // Quick stops here, so its panel has no change-method or cancel button and those signals never
    // fire.
    if (quick) return;

    TouchButton* changeMethod =
        makeButton(this, QStringLiteral("btnChangePaymentMethod"), QStringLiteral("CHANGE PAYMENT METHOD"),
                   QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(12, 460, 290, 68), 13);
    connect(changeMethod, &QAbstractButton::clicked, this, &AmountEntryPanel::changeMethodTouched);
    TouchButton* cancel = makeButton(this, QStringLiteral("btnCancelTransaction"), QStringLiteral("CANCEL"),
                                     QStringLiteral("CATEGORY_BUTTON_MAROON"), QStringLiteral("CATEGORY_BUTTON_RED"),
                                     QRect(310, 460, 162, 68), 16);
    connect(cancel, &QAbstractButton::clicked, this, &AmountEntryPanel::cancelTouched);
}

void AmountEntryPanel::setField(const QString& text)
{
    txtAmountTendered->setText(text);
    // Puts the cursor at the end so the next typed key lands after the existing text.
    txtAmountTendered->setCursorPosition(static_cast<int>(text.size()));
}

void AmountEntryPanel::showFor(const QString& tenderName)
{
    lblTenderName->setText(tenderName);
    showOver();
    // Focus is what lets typed keys reach the field and so the event filter.
    txtAmountTendered->setFocus();
}

void AmountEntryPanel::type(QChar key)
{
    // Without a typeKey rule the digit buttons do nothing.
    if (!config_.typeKey) return;
    // nullopt leaves the field as it was.
    if (const std::optional<QString> text = config_.typeKey(txtAmountTendered->text(), key)) setField(*text);
}

bool AmountEntryPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the field are handled here, and only when a rule exists. Everything else
    // goes to Panel.
    if (watched == txtAmountTendered && event->type() == QEvent::KeyPress && config_.typeKey) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Keys with no text, such as arrows or modifiers, are left to the line edit.
        if (text.isEmpty()) return false;
        // Only the first character of the key's text is given to the rule.
        const std::optional<QString> after = config_.typeKey(txtAmountTendered->text(), text.at(0));
        // nullopt hands the key back to the line edit, so its own backspace and editing still
        // work.
        if (!after) return false;
        setField(*after);
        // Consuming the event stops the line edit from inserting the character a second time on
        // top of setField's text.
        return true;
    }
    return Panel::eventFilter(watched, event);
}

}  // namespace tamzo::ui
