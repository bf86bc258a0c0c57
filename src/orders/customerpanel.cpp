/*
 * Runs the customer panel of a phone or carry-out order: ten fields, a box of six history figures,
 * a phone pad with caller-ID line keys, a charge pad, and a picker of earlier orders with a card
 * for one order's lines. A phone number typed on the pad or taken from a line key reaches
 * txtPhone, phoneEnter copies it into txtInfo[0], and that field's textChanged runs lookup, which
 * fills the other fields and customerId_ from the database and refreshes the history.
 * saveAndContinue writes the fields back through saveCustomer and emits continued with
 * customerId_, which is 1 whenever no customer was found. The previous-orders picker and card are
 * built on first use and parented to screen_.
 */
#include "orders/customerpanel.h"

#include "orders/frmkeyboard.h"
#include "orders/menulook.h"
#include "orders/service/misc.h"
#include "orders/service/openchecks.h"
#include "ui/checkdetails.h"
#include "ui/checkpicker.h"
#include "ui/design.h"
#include "ui/skins.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QSignalBlocker>

namespace tamzo::orders {

namespace customerpanel_detail {

// One row of kFields; row i is shown in txtInfo[i] and read by field(i + 1).
struct FieldRow {
    const char* caption;
    const char* keyName;  // the key beside the field
    const char* keyCaption;
    const char* prompt;  // the keyboard's prompt; none for the pads
};

// Positions matter: lookup, saveAndContinue and the time stamp index txtInfo by them (0 phone, 1
// surcharge, 8 notes), and openKeyboard reads the prompt of field n at n - 1; the pad rows with no
// prompt never reach openKeyboard.
const FieldRow kFields[kCustomerFields] = {
    {"CUSTOMER PHONE NUMBER:", "kbPhone", "PHONE PAD", nullptr},
    {"SURCHARGE", "btnKB_Charge", "AMOUNT", nullptr},
    {"NAME:", "btnKB_Name", "KEYBOARD", "Please Enter The Customer's Full Name"},
    {"ADDRESS:", "btnKB_Address", "KEYBOARD", "Please Enter The Customer's Address"},
    {"CROSS ST:", "btnKB_CrossStreet", "KEYBOARD", "Please Enter The Customer's Cross Street"},
    {"CITY:", "btnKB_City", "KEYBOARD", "Please Enter The Customer's City"},
    {"STATE:", "btnKB_State", "KEYBOARD", "Please Enter The Customer's State"},
    {"POSTAL:", "btnKB_Zip", "KEYBOARD", "Please Enter The Customer's Postal Code"},
    {"NOTES:", "btnKB_Notes", "KEYBOARD", "Please Enter Any Additional Notes"},
    // The route is typed under the notes' prompt.
    {"ROUTE:", "btnKBRoute", "KEYBOARD", "Please Enter Any Additional Notes"},
};

struct HistoryRow {
    const char* caption;
    const char* name;
};
// Six history labels; showHistory fills them in this order from the history's texts().
const HistoryRow kHistory[6] = {
    {"TOTAL SPENT:", "lblTotalSpent"},        {"TOTAL ORDERS:", "lblTotalOrders"},
    {"CUSTOMER SINCE:", "lblCustomerSince"},  {"LAST ORDER AMT:", "lblLastOrderAmount"},
    {"LAST ORDER DATE:", "lblLastOrderDate"}, {"AVG ORDER:", "lblAverageOrder"},
};

// The last ten digits of a number as the unit sent it ("1-503-555-0101").
QString lastTenDigits(const QString& number)
{
    // Keys longer than ten characters keep only the rightmost ten; shorter ones come back whole,
    // so an empty line caption gives an empty string.
    const QString digits = phoneKey(number);
    return digits.size() > 10 ? digits.right(10) : digits;
}

}  // namespace customerpanel_detail

// One of the customer's previous orders: its lines and totals over the list.
class CustomerOrdersCard : public ui::Panel {
public:
    // A scrim over the whole design area with the card in its middle, hidden until showOrder.
    explicit CustomerOrdersCard(QWidget* parent) : ui::Panel(parent)
    {
        setObjectName(QStringLiteral("picPreviousOrderLines"));
        setFill(ui::palette::scrim);
        ui::place(this, 0, 0, ui::kDesignWidth, ui::kDesignHeight);
        ui::Panel* card =
            ui::makePanel(this, QStringLiteral("picPreviousOrderCard"), QRect(130, 20, 540, 560), ui::palette::panel);
        title_ = ui::makeLabel(card, QStringLiteral("lblPreviousOrderTitle"), QString(), QRect(16, 8, 508, 34), 17,
                               true, Qt::AlignCenter);
        subtitle_ = ui::makeLabel(card, QStringLiteral("lblPreviousOrderType"), QString(), QRect(16, 42, 508, 22), 11,
                                  false, Qt::AlignCenter, ui::palette::caption);
        lines_ = ui::makeCheckLines(card,
                                    {.list = QStringLiteral("lvPreviousOrder"),
                                     .accessibleName = QStringLiteral("Lines of the previous order"),
                                     .upKey = QStringLiteral("btnPreviousOrderUp"),
                                     .downKey = QStringLiteral("btnPreviousOrderDown"),
                                     .totals = {QStringLiteral("picPreviousOrderTotals"),
                                                {QStringLiteral("lblPreviousSubtotal"),
                                                 QStringLiteral("lblPreviousTax"), QStringLiteral("lblPreviousTotal")},
                                                QStringLiteral("linePreviousOrderTotals")}},
                                    ui::cardLinesLook(QRect(16, 72, 508, 236), 5600, 1600, 200));
        ui::TouchButton* close = ui::makeButton(card, QStringLiteral("btnClosePreviousOrder"), QStringLiteral("Close"),
                                                QStringLiteral("CATEGORY_BUTTON_MAROON"),
                                                QStringLiteral("CATEGORY_BUTTON_RED"), QRect(192, 484, 156, 64), 17);
        // Close only hides the card; the same card is filled again for the next order.
        connect(close, &QAbstractButton::clicked, this, &QWidget::hide);
        hide();
    }

    void showOrder(const CustomerOrder& order)
    {
        // The title carries the check number and its date, the subtitle the order type and whether
        // it was settled.
        title_->setText(QStringLiteral("Order %1 — %2").arg(order.checkId).arg(checkDateText(order.date)));
        subtitle_->setText(order.orderType +
                           (order.settled ? QStringLiteral(" · Settled") : QStringLiteral(" · Open")));
        showOver();
        menulook::showStoredLines(lines_, order.lines, order.totals);
    }

private:
    ui::Label* title_ = nullptr;
    ui::Label* subtitle_ = nullptr;
    ui::CheckLines lines_;
};

// The pads are built after the fields and both cover the whole panel; the panel stays hidden until
// startNew or showAgain.
CustomerPanel::CustomerPanel(AppContext& context, QWidget* screen, QWidget* parent)
    : ui::Panel(parent), context_(context), screen_(screen)
{
    setObjectName(QStringLiteral("picCustomerInfo"));
    setFill(ui::palette::panel);
    ui::place(this, 264, 4, 530, 592);
    buildFields();
    buildHistory();
    buildButtons();
    buildChargePad();
    buildPhonePad();
    hide();
}

// ---- building ------------------------------------------------------------------

void CustomerPanel::buildFields()
{
    using customerpanel_detail::kFields;
    ui::makeLabel(this, QStringLiteral("lblCustomerInfoTitle"), QStringLiteral("CUSTOMER INFORMATION"),
                  QRect(10, 6, 510, 28), 16, true, Qt::AlignCenter);
    for (int i = 0; i < kCustomerFields; ++i) {
        // Rows are 36 apart from 40 down: the tenth row (route, i = 9) starts at 364 and ends at
        // 394, above the history box at 404.
        const int top = 40 + i * 36;
        const customerpanel_detail::FieldRow& row = kFields[i];
        ui::Label* caption =
            ui::makeLabel(this, QStringLiteral("lblInfo_%1").arg(i + 1), QString::fromLatin1(row.caption),
                          QRect(4, top, 166, 30), 9, true, Qt::AlignRight | Qt::AlignVCenter, ui::palette::caption);
        caption->setWordWrap(true);
        QLineEdit* f =
            ui::makeTextField(this, QStringLiteral("txtInfo_%1").arg(i + 1),
                              QString::fromLatin1(row.caption).remove(u':').toLower(), QRect(176, top, 254, 30), 12);
        txtInfo[static_cast<size_t>(i)] = f;
        ui::TouchButton* key =
            ui::makeButton(this, QString::fromLatin1(row.keyName), QString::fromLatin1(row.keyCaption),
                           QStringLiteral("START_BLUE_2"), QStringLiteral("START_2_DOWN"), QRect(436, top, 86, 30), 8);
        // Key 0 opens the phone pad, key 1 the charge pad, every other key the keyboard for field
        // i + 1.
        if (i == 0)
            connect(key, &QAbstractButton::clicked, this, &CustomerPanel::showPhonePad);
        else if (i == 1)
            connect(key, &QAbstractButton::clicked, this, [this] {
                // The typed charge starts again from nothing each time and the box shows a zero
                // amount until a digit comes.
                chargeTyped_.clear();
                txtCharge->setText(Money().toText());
                picChargePad->showOver();
            });
        else
            connect(key, &QAbstractButton::clicked, this, [this, i] { openKeyboard(i + 1); });
    }
    // Every change of the phone looks the customer up.
    connect(txtInfo[0], &QLineEdit::textChanged, this, &CustomerPanel::lookup);
}

void CustomerPanel::buildHistory()
{
    using customerpanel_detail::kHistory;
    ui::Panel* box =
        ui::makePanel(this, QStringLiteral("picCustomerHistory"), QRect(10, 404, 512, 84), ui::palette::modifierGroup);
    for (int i = 0; i < 6; ++i) {
        // The first three figures go in a left column at 6, the last three at 260; rows sit at 4,
        // 30 and 56 in the box.
        const int left = i < 3 ? 6 : 260;
        const int top = 4 + (i % 3) * 26;
        ui::makeLabel(box, QString::fromLatin1(kHistory[i].name) + QStringLiteral("Caption"),
                      QString::fromLatin1(kHistory[i].caption), QRect(left, top, 124, 24), 9, true,
                      Qt::AlignRight | Qt::AlignVCenter, ui::palette::caption);
        history_[static_cast<size_t>(i)] =
            ui::makeLabel(box, QString::fromLatin1(kHistory[i].name), QString(), QRect(left + 128, top, 116, 24), 11,
                          true, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::text);
    }
}

void CustomerPanel::buildButtons()
{
    btnPreviousOrders =
        ui::makeButton(this, QStringLiteral("btnPreviousOrders"), QStringLiteral("PREVIOUS ORDERS"),
                       QStringLiteral("START_PURPLE_2"), QStringLiteral("START_2_DOWN"), QRect(10, 500, 96, 80), 10);
    ui::TouchButton* btnTimeStamp =
        ui::makeButton(this, QStringLiteral("btnTimeStamp"), QStringLiteral("TIME STAMP"),
                       QStringLiteral("START_BLUE_2"), QStringLiteral("START_2_DOWN"), QRect(112, 500, 96, 80), 11);
    ui::TouchButton* btnCarryOut = ui::makeButton(
        this, QStringLiteral("btnCarryOut"), QStringLiteral("CARRY OUT"), QStringLiteral("CATEGORY_BUTTON_YELLOW"),
        QStringLiteral("CATEGORY_BUTTON_ORANGE"), QRect(214, 500, 96, 80), 12);
    btnCarryOut->setTextColors(ui::palette::text, ui::palette::text);
    ui::TouchButton* btnCancelInfo = ui::makeButton(this, QStringLiteral("btnCancelInfo"), QStringLiteral("Cancel"),
                                                    QStringLiteral("CATEGORY_BUTTON_MAROON"),
                                                    QStringLiteral("CATEGORY_BUTTON_RED"), QRect(316, 500, 96, 80), 14);
    ui::TouchButton* btnContinue =
        ui::makeButton(this, QStringLiteral("btnContinueInfo"), QStringLiteral("Continue"),
                       QStringLiteral("START_GREEN_2"), QStringLiteral("START_2_DOWN"), QRect(418, 500, 104, 80), 15);
    // Stays off until showHistory finds a customer with at least one order.
    btnPreviousOrders->setEnabled(false);
    connect(btnPreviousOrders, &QAbstractButton::clicked, this, &CustomerPanel::openPreviousOrders);
    connect(btnTimeStamp, &QAbstractButton::clicked, this, [this] {
        // The notes are one line: the stamp goes after them with a separator.
        QLineEdit* notes = txtInfo[8];
        // A fixed English (United States) locale keeps the stamp's month, day and AM/PM form the
        // same on any machine.
        const QString stamp = QLocale(QLocale::English, QLocale::UnitedStates)
                                  .toString(QDateTime::currentDateTime(), QStringLiteral("M/d/yyyy h:mm AP"));
        // The separator is added only when the notes already hold text; the stamp ends with ": "
        // and the cursor is put at the end, ready for typing.
        const QString before = notes->text().isEmpty() ? QString() : notes->text() + QStringLiteral(" · ");
        notes->setText(before + stamp + QStringLiteral(": "));
        notes->setCursorPosition(static_cast<int>(notes->text().size()));
    });
    connect(btnCarryOut, &QAbstractButton::clicked, this, &CustomerPanel::carryOutTouched);
    // Cancel hides the panel without clearing the fields; startNew clears them for the next order.
    connect(btnCancelInfo, &QAbstractButton::clicked, this, [this] {
        hide();
        emit cancelled();
    });
    connect(btnContinue, &QAbstractButton::clicked, this, &CustomerPanel::saveAndContinue);
}

void CustomerPanel::buildPhonePad()
{
    picPhoneNumber =
        ui::makePanel(this, QStringLiteral("picPhoneNumber"), QRect(0, 0, 530, 592), ui::palette::panelDark);
    ui::makeLabel(picPhoneNumber, QStringLiteral("lblPhoneNumber"), QStringLiteral("Phone Number"),
                  QRect(10, 8, 300, 30), 18, true, Qt::AlignLeft | Qt::AlignVCenter, Qt::white);
    ui::makeLabel(picPhoneNumber, QStringLiteral("lblPhoneNote"),
                  QStringLiteral("Enter The Phone Number Starting With Area Code"), QRect(10, 40, 300, 20), 9, false,
                  Qt::AlignLeft | Qt::AlignVCenter, ui::palette::muted);
    txtPhone = ui::makeKeypadField(picPhoneNumber, QStringLiteral("txtPhone"), QStringLiteral("Phone number"),
                                   QRect(10, 64, 300, 50), 22, ui::palette::accent, 6);
    auto* pad = new ui::NumberPad(QStringLiteral("btnPhoneNumberPad"), QStringLiteral("btnBackSpacePhone"),
                                  QStringLiteral("btnPhoneEnter"), picPhoneNumber);
    ui::place(pad, 10, 124, 300, 340);
    connect(pad, &ui::NumberPad::digitPressed, this, &CustomerPanel::typePhoneDigit);
    // The back key removes one digit through phoneAfterBackspace, so the shown formatting of the
    // number is rebuilt each time.
    connect(pad, &ui::NumberPad::backPressed, this,
            [this] { txtPhone->setText(phoneAfterBackspace(txtPhone->text())); });
    connect(pad, &ui::NumberPad::enterPressed, this, &CustomerPanel::phoneEnter);
    ui::TouchButton* cancel = ui::makeButton(picPhoneNumber, QStringLiteral("btnCancelTakeOutOrder"),
                                             QStringLiteral("Cancel"), QStringLiteral("CATEGORY_BUTTON_MAROON"),
                                             QStringLiteral("CATEGORY_BUTTON_RED"), QRect(10, 474, 145, 64), 15);
    ui::TouchButton* close =
        ui::makeButton(picPhoneNumber, QStringLiteral("btnHidePhoneNumber"), QStringLiteral("Close"),
                       QStringLiteral("START_BLUE_2"), QStringLiteral("START_2_DOWN"), QRect(165, 474, 145, 64), 15);
    // Cancel on the phone pad gives up the take-out order; Close only hides the pad and leaves the
    // customer panel open.
    connect(cancel, &QAbstractButton::clicked, this, &CustomerPanel::takeOutCancelled);
    connect(close, &QAbstractButton::clicked, picPhoneNumber, &QWidget::hide);

    ui::makeLabel(picPhoneNumber, QStringLiteral("lblIncomingCalls"), QStringLiteral("INCOMING CALLS"),
                  QRect(326, 8, 196, 30), 14, true, Qt::AlignCenter, ui::palette::notice);
    ui::Label* note = ui::makeLabel(picPhoneNumber, QStringLiteral("lblSelectLine"),
                                    QStringLiteral("Select A Phone Line or Enter The Phone Number"),
                                    QRect(326, 40, 196, 38), 9, false, Qt::AlignCenter, ui::palette::muted);
    note->setWordWrap(true);
    // One key per caller-ID line, 62 apart from 84 down; each passes its 1-based line number.
    for (int i = 0; i < kCallerIdLines; ++i) {
        const int top = 84 + i * 62;
        ui::makeLabel(picPhoneNumber, QStringLiteral("lblLine_%1").arg(i + 1), QString::number(i + 1),
                      QRect(326, top, 24, 56), 14, true, Qt::AlignCenter, ui::palette::muted);
        ui::TouchButton* b = ui::makeButton(picPhoneNumber, QStringLiteral("btnCallerID_%1").arg(i + 1), QString(),
                                            QStringLiteral("CATEGORY_BUTTON_WHITE"),
                                            QStringLiteral("CATEGORY_BUTTON_GRAY_LIGHT"), QRect(352, top, 170, 56), 13);
        b->setTextColors(ui::palette::text, ui::palette::text);
        b->setAccessibleDescriptionName(QStringLiteral("The last call on line %1").arg(i + 1));
        btnCallerID[static_cast<size_t>(i)] = b;
        connect(b, &QAbstractButton::clicked, this, [this, i] { lineTouched(i + 1); });
    }
    picPhoneNumber->hide();
}

void CustomerPanel::buildChargePad()
{
    picChargePad = ui::makePanel(this, QStringLiteral("picChargePad"), QRect(0, 0, 530, 592), ui::palette::scrim);
    ui::Panel* card = ui::makePanel(picChargePad, QStringLiteral("picChargePadCard"), QRect(105, 40, 320, 510),
                                    ui::palette::panelDark);
    ui::makeLabel(card, QStringLiteral("lblChargePad"), QStringLiteral("Delivery Charge"), QRect(10, 8, 300, 30), 16,
                  true, Qt::AlignCenter, Qt::white);
    txtCharge = ui::makeKeypadField(card, QStringLiteral("txtCharge"), QStringLiteral("Delivery charge"),
                                    QRect(10, 44, 300, 50), 22, ui::palette::accent, 6);
    auto* pad = new ui::NumberPad(QStringLiteral("btnChargePad"), QStringLiteral("btnChargeClear"),
                                  QStringLiteral("btnChargeEnter"), card);
    ui::place(pad, 10, 104, 300, 320);
    connect(pad, &ui::NumberPad::digitPressed, this, [this](int digit) {
        // Each digit is added to the typed entry by cashRegisterEntry, and the box shows
        // miscAmountValue of that entry, not the raw digits.
        chargeTyped_ = cashRegisterEntry(chargeTyped_, digit);
        txtCharge->setText(miscAmountValue(chargeTyped_).toText());
    });
    connect(pad, &ui::NumberPad::backPressed, this, [this] {
        // The back key of this pad clears the whole entry, and the box returns to a zero amount.
        chargeTyped_ = cashRegisterEntry(chargeTyped_, kAmountKeyClear);
        txtCharge->setText(Money().toText());
    });
    connect(pad, &ui::NumberPad::enterPressed, this, [this] {
        // Only Enter writes the amount into the surcharge field; Cancel leaves that field as it
        // was.
        txtInfo[1]->setText(miscAmountValue(chargeTyped_).toText());
        picChargePad->hide();
    });
    ui::TouchButton* cancel = ui::makeButton(card, QStringLiteral("btnChargeCancel"), QStringLiteral("Cancel"),
                                             QStringLiteral("CATEGORY_BUTTON_MAROON"),
                                             QStringLiteral("CATEGORY_BUTTON_RED"), QRect(10, 434, 300, 64), 15);
    connect(cancel, &QAbstractButton::clicked, picChargePad, &QWidget::hide);
    picChargePad->hide();
}

// ---- showing -----------------------------------------------------------------

void CustomerPanel::startNew()
{
    {
        // Emptying the phone is no lookup.
        const QSignalBlocker block(txtInfo[0]);
        // The blocker is scoped to the clearing alone, so later changes to the phone look the
        // customer up again.
        for (QLineEdit* f : txtInfo) f->clear();
    }
    txtInfo[1]->setText(Money().toText());
    // Reset to 1, as lookup does for an unknown number, before the history is read, so the
    // previous figures do not stay on the panel.
    customerId_ = 1;
    showHistory();
    txtPhone->clear();
    picChargePad->hide();
    if (picPreviousOrders) picPreviousOrders->hide();
    if (picOrderLines) picOrderLines->hide();
    showOver();
    // The phone pad opens over the panel first, as a new order starts with the number.
    picPhoneNumber->showOver();
}

// Returns to a panel already filled in: both pads hidden, the fields kept.
void CustomerPanel::showAgain()
{
    picPhoneNumber->hide();
    picChargePad->hide();
    showOver();
}

void CustomerPanel::showPhonePad()
{
    // The pad starts from the stored phone, shown in phoneDisplay's form.
    txtPhone->setText(phoneDisplay(txtInfo[0]->text()));
    picPhoneNumber->showOver();
}

QString CustomerPanel::field(int n) const
{
    // n is 1-based; a number outside 1 … kCustomerFields gives an empty string.
    if (n < 1 || n > kCustomerFields) return {};
    return txtInfo[static_cast<size_t>(n - 1)]->text();
}

void CustomerPanel::setLineCall(int line, const QString& number)
{
    // Lines outside 1 … kCallerIdLines are ignored; a kept number is both remembered for
    // lineCaption and shown on its key.
    if (line < 1 || line > kCallerIdLines) return;
    lineNumbers_[static_cast<size_t>(line - 1)] = number;
    btnCallerID[static_cast<size_t>(line - 1)]->setCaption(number);
}

QString CustomerPanel::lineCaption(int line) const
{
    if (line < 1 || line > kCallerIdLines) return {};
    return lineNumbers_[static_cast<size_t>(line - 1)];
}

// ---- the phone -------------------------------------------------------------------

void CustomerPanel::typePhoneDigit(int digit)
{
    // A digit 0 … 9 becomes its character by adding it to '0'.
    txtPhone->setText(phoneAfterDigit(txtPhone->text(), QChar(u'0' + digit)));
}

void CustomerPanel::phoneEnter()
{
    picPhoneNumber->hide();
    // A differing number runs lookup through txtInfo[0]'s textChanged connection once it is set;
    // the equal case calls lookup directly instead.
    if (txtInfo[0]->text() == txtPhone->text())
        lookup();  // the same number again: looked up again all the same
    else
        txtInfo[0]->setText(txtPhone->text());
}

void CustomerPanel::lineTouched(int line)
{
    // A line with no call on it gives no digits and does nothing; otherwise the number is entered
    // as if typed on the pad.
    const QString digits = customerpanel_detail::lastTenDigits(lineCaption(line));
    if (digits.isEmpty()) return;
    txtPhone->setText(phoneDisplay(digits));
    phoneEnter();
}

void CustomerPanel::lookup()
{
    // An unknown number leaves every field as typed, for a new customer.
    const std::optional<Customer> found = findCustomer(context_.database(), txtInfo[0]->text());
    if (!found) {
        // An unknown number is nobody's yet: the order carries no earlier
        // caller, and the fields stay as typed for a new customer.
        customerId_ = 1;
        showHistory();
        return;
    }
    customerId_ = found->customerId;
    const Customer& c = *found;
    // These follow txtInfo[1] … txtInfo[9]: the delivery charge goes in the surcharge field and
    // the street in the ADDRESS field.
    const QString values[] = {
        c.deliveryCharge.toText(), c.name, c.street, c.crossStreet, c.city, c.state, c.zip, c.notes, c.route};
    for (int i = 0; i < 9; ++i) txtInfo[static_cast<size_t>(i + 1)]->setText(values[i]);
    showHistory();
}

void CustomerPanel::showHistory()
{
    const bool known = !isGeneralCustomer(customerId_);
    // History is read only for an id that is not the general customer; otherwise the labels go
    // blank.
    const std::optional<CustomerHistory> h =
        known ? readCustomerHistory(context_.database(), customerId_) : std::nullopt;
    const std::array<QString, 6> texts = h ? h->texts() : std::array<QString, 6>{};
    for (size_t i = 0; i < history_.size(); ++i) history_[i]->setText(texts[i]);
    // The previous-orders key needs a history with at least one order.
    btnPreviousOrders->setEnabled(h && h->orders > 0);
}

// ---- the keyboards ---------------------------------------------------------------

void CustomerPanel::openKeyboard(int n)
{
    // n is the 1-based field number, the same numbering as field(n); the keyboard is shown modally
    // over the screen.
    auto* keyboard =
        new frmKeyboard(this, n, QString::fromLatin1(customerpanel_detail::kFields[n - 1].prompt), screen_);
    keyboard->showModal();
}

// ---- continuing ------------------------------------------------------------------

void CustomerPanel::saveAndContinue()
{
    Customer fields;
    QString* const targets[] = {&fields.name,  &fields.street, &fields.crossStreet, &fields.city,
                                &fields.state, &fields.zip,    &fields.notes,       &fields.route};
    // Fields 3 … 10 are trimmed into the customer; the phone and the surcharge go as raw text, and
    // saveCustomer judges them (a bad charge comes back as BadCharge).
    for (int i = 0; i < 8; ++i) *targets[i] = txtInfo[static_cast<size_t>(i + 2)]->text().trimmed();
    const CustomerSave saved = saveCustomer(context_.database(), txtInfo[0]->text(), txtInfo[1]->text(), fields);
    switch (saved.kind) {
    case CustomerSave::Kind::Saved:
        customerId_ = saved.customerId;
        showHistory();
        break;
    // With no phone customerId_ keeps its value, so the order goes on with whatever lookup last
    // found.
    case CustomerSave::Kind::NoPhone: break;  // nothing to store; the order goes on without a customer
    case CustomerSave::Kind::BadCharge:
    // Any failure returns before hide, so continued is not emitted.
    case CustomerSave::Kind::Failed:
    case CustomerSave::Kind::Unknown:
        // The panel stays, with everything typed, to be tried again.
        ui::showWarning(screen_, saved.message);
        return;
    }
    hide();
    // continued carries the id found or saved, or 1 for none.
    emit continued(customerId_);
}

// ---- previous orders --------------------------------------------------------------

void CustomerPanel::openPreviousOrders()
{
    // Built once, on the first open; the picker and the card are children of screen_, so they
    // cover the whole screen rather than this panel.
    if (!picPreviousOrders) {
        ui::CheckPickerConfig c;
        c.objectName = QStringLiteral("picPreviousOrders");
        c.title = QStringLiteral("Previous Orders");
        c.titleName = QStringLiteral("lblPreviousOrdersTitle");
        c.filterHeadingName = QStringLiteral("lblPreviousOrdersFilter");
        for (int i = 0; i < kCustomerOrderFilters; ++i)
            c.filterCaptions[static_cast<size_t>(i)] = customerOrdersCaption(static_cast<CustomerOrders>(i));
        c.noChecksText = QStringLiteral("No orders to show");
        c.second = {QStringLiteral("Lines"), QStringLiteral("The lines of the order in row %1"), 13,
                    QStringLiteral("START_BLUE_2")};
        c.fieldName = QStringLiteral("txtPreviousOrderID");
        c.digitPrefix = QStringLiteral("btnPreviousOrderNumber");
        c.clearName = QStringLiteral("btnPreviousOrderClear");
        c.noticeTitle = QStringLiteral("Invalid Check ID");
        // customerId_ is read each time a page is asked for, so a later open for another customer
        // lists that customer's orders.
        c.list = [this](int filter, int page) {
            return ui::CheckPickerPage::of(readCustomerOrders(context_.database(), customerId_,
                                                              static_cast<CustomerOrders>(filter), page,
                                                              QDate::currentDate(), u'\n'));
        };
        picPreviousOrders = new ui::CheckPicker(c, screen_);
        picOrderLines = new CustomerOrdersCard(screen_);
        // One handler for choosing a row, its Lines key and a typed check number; an order that
        // readCustomerOrder does not return for this customer shows the picker's not-found notice
        // instead of the card.
        const auto showLines = [this](qint64 checkId) {
            const std::optional<CustomerOrder> order = readCustomerOrder(context_.database(), customerId_, checkId);
            if (!order) {
                picPreviousOrders->showNotFound();
                return;
            }
            picOrderLines->showOrder(*order);
        };
        connect(picPreviousOrders, &ui::CheckPicker::checkChosen, this, showLines);
        connect(picPreviousOrders, &ui::CheckPicker::detailsRequested, this, showLines);
        connect(picPreviousOrders, &ui::CheckPicker::checkEntered, this, showLines);
        connect(picPreviousOrders, &ui::CheckPicker::emptyEntered, picPreviousOrders, &ui::CheckPicker::showNotFound);
        connect(picPreviousOrders, &ui::CheckPicker::cancelled, picPreviousOrders, &QWidget::hide);
    }
    // Every open starts again at the first filter.
    picPreviousOrders->chooseFilter(0);
    picPreviousOrders->showOver();
}

}  // namespace tamzo::orders
