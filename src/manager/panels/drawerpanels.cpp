/*
 * Builds three panels for the cash drawer. DrawerReportPanel lays out the drawer figures, fills
 * them for this terminal from manager::refresh_drawer_totals, and either prints the X report or
 * resets the drawer (Z); after a successful reset it emits the new starting amount.
 * DrawerChangedPanel shows that amount and offers to change it. NewAmountPanel takes the amount
 * from an on-screen keypad, saves it with save_starting_amount and emits it as formatted money.
 * The screen connects these signals; no panel refers to another.
 */
#include "manager/panels/drawerpanels.h"

#include "manager/service/managerdata.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QLineEdit>

namespace tamzo::manager {

// ---- drawer report ----------------------------------------------------------------------

DrawerReportPanel::DrawerReportPanel(AppContext& context, printing::Printing& printing, QWidget* screen)
    : ManagerPanel(screen, s("resetCashDrawer"), kPanelArea, s("Drawer Report (X)")),
      context_(context),
      printing_(printing)
{
    ManagerPanel* p = this;
    // The title label under its base name is renamed so setZMode can find it as lblResetDrawer.
    findChild<ui::Label*>(s("resetCashDrawerTitle"))->setObjectName(s("lblResetDrawer"));
    label(p, s("lblTerminalOnly"), s("Totals For This Terminal Only"), QRect(10, 36, 644, 22), 11, false,
          Qt::AlignCenter);
    struct Figure {
        const char* name;
        const char* caption;
        int column, row;
    };
    // Column 0 lists the tenders and column 1 the totals and counts; row is the line within the
    // column.
    const Figure figures[] = {
        {"resetCash", "Cash Total:", 0, 0},
        {"resetCredit", "Credit & Debit:", 0, 1},
        {"resetGiftCertificates", "Gift Certificates:", 0, 2},
        {"resetChecks", "Bank Checks:", 0, 3},
        {"resetHouseAccount", "House Account:", 0, 4},
        {"resetComps", "Comps:", 0, 5},
        {"lblResetSubtotal", "SUBTOTAL:", 1, 0},
        {"lblResetTax", "TAX:", 1, 1},
        {"resetGrandTotal", "TOTAL:", 1, 2},
        {"resetOpenTotal", "Open Checks:", 1, 3},
        {"totalAllTerminals", "Gross Total:", 1, 4},
        {"lblClosedOrders", "Number of Closed Orders:", 1, 5},
        {"lblOpenOrders", "Number of Open Orders:", 1, 6},
    };
    for (const Figure& f : figures) {
        // For example, lblOpenOrders (column 1, row 6) puts its caption at (340, 286) and its
        // value at x = 536.
        const int x = 20 + f.column * 320, y = 70 + f.row * 36;
        label(p, s(f.name) + s("Caption"), s(f.caption), QRect(x, y, 190, 30), 11, true,
              Qt::AlignRight | Qt::AlignVCenter);
        // Names containing "Orders" are counts and start at "0"; all others are money and start at
        // "$0.00".
        const bool count = QByteArray(f.name).contains("Orders");
        // figures_ is keyed by the value label's object name; refresh_drawer_totals uses the same
        // keys.
        figures_[s(f.name)] = label(p, s(f.name), count ? s("0") : s("$0.00"), QRect(x + 196, y, 110, 30), 11, false,
                                    Qt::AlignRight | Qt::AlignVCenter);
    }
    label(p, s("lblResetExplanation"),
          s("Press the 'Reset Drawer' button to print a record of current revenue to the slip printer and move all "
            "closed "
            "guest checks to the archives database."),
          QRect(20, 330, 624, 60), 10, false, Qt::AlignCenter)
        ->setWordWrap(true);
    // This button and the next share one rectangle; setZMode makes exactly one of them visible.
    connect(button(p, s("cmdResetDrawer"), s("Reset Drawer"), QRect(120, 420, 200, 60), 12), &QAbstractButton::clicked,
            this, &DrawerReportPanel::resetDrawer);
    connect(button(p, s("cmdPrintReport"), s("Print Report"), QRect(120, 420, 200, 60), 12), &QAbstractButton::clicked,
            this, &DrawerReportPanel::printReport);
    connect(button(p, s("btnResetDrawerFinished"), s("Exit"), QRect(344, 420, 200, 60), 12), &QAbstractButton::clicked,
            p, &QWidget::hide);
}

void DrawerReportPanel::setZMode(bool zMode)
{
    findChild<ui::Label*>(s("lblResetDrawer"))->setText(zMode ? s("Drawer Report (Z)") : s("Drawer Report (X)"));
    findChild<QWidget*>(s("cmdResetDrawer"))->setVisible(zMode);
    findChild<QWidget*>(s("cmdPrintReport"))->setVisible(!zMode);
}

void DrawerReportPanel::refresh_drawer_totals()
{
    // Kept in totals_ because printReport and shownTotals use these figures.
    totals_ = manager::refresh_drawer_totals(context_.database(), context_.current_terminal_id);
    // The two order counts are not Money, so they are set separately below.
    const std::map<QString, Money> money = {
        {s("resetCash"), totals_.cash},
        {s("resetCredit"), totals_.credit},
        {s("resetGiftCertificates"), totals_.giftCertificates},
        {s("resetChecks"), totals_.bankChecks},
        {s("resetHouseAccount"), totals_.houseAccount},
        {s("resetComps"), totals_.comps},
        {s("lblResetSubtotal"), totals_.subtotal},
        {s("lblResetTax"), totals_.tax},
        {s("resetGrandTotal"), totals_.grandTotal},
        {s("resetOpenTotal"), totals_.openTotal},
        {s("totalAllTerminals"), totals_.grossTotal},
    };
    for (const auto& [name, value] : money) figures_[name]->setText(value.toText());
    figures_[s("lblClosedOrders")]->setText(QString::number(totals_.closedCount));
    figures_[s("lblOpenOrders")]->setText(QString::number(totals_.openCount));
}

void DrawerReportPanel::printReport()
{
    // Prints the totals from the last refresh under the X-out title; it does not read them again
    // first.
    print_drawer_report(context_.database(), printing_, context_.current_terminal_id, totals_, kXOutTitle.toString(),
                        QDateTime::currentDateTime());
}

void DrawerReportPanel::resetDrawer()
{
    // The totals are read again whether or not the reset worked, so the panel shows what the
    // database now holds.
    const DrawerReset r = reset_drawer(context_, printing_, QDateTime::currentDateTime());
    refresh_drawer_totals();
    if (!r.ok) {
        ui::showMessage(window(), s("The drawer was not reset; nothing was changed.\r") + r.error, s("Drawer Reset"),
                        ui::MessageIcon::Critical);
        return;
    }
    // Emitted only after a successful reset; the screen then shows the drawer-changed panel with
    // this amount.
    emit drawerReset(r.startingAmount.toText());
}

// ---- after the reset: the starting amount --------------------------------------------------

DrawerChangedPanel::DrawerChangedPanel(QWidget* screen)
    : ManagerPanel(screen, s("picDrawerChanged"), QRect(230, 150, 460, 300))
{
    ManagerPanel* p = this;
    label(p, s("lblDrawerChangedTitle"), s("Cash Drawer Reset"), QRect(10, 6, 440, 30), 15, true, Qt::AlignCenter);
    label(p, s("lblStartingAmount"), s("Starting Amount:"), QRect(20, 50, 180, 30), 12, true);
    // Read-only: the amount changes only through setStartingAmount.
    startingAmount_ = field(p, s("txtStartingAmount"), s("$1000.00"), QRect(210, 50, 200, 30), 12);
    startingAmount_->setReadOnly(true);
    label(p, s("lblStartingAmountNote"), s("If the amount you start with has changed, enter the amount below."),
          QRect(20, 90, 420, 50), 10, false, Qt::AlignCenter)
        ->setWordWrap(true);
    // The screen connects changeRequested to NewAmountPanel::open.
    connect(button(p, s("btnChangeStartingAmount"), s("CHANGE STARTING AMOUNT"), QRect(60, 150, 340, 55)),
            &QAbstractButton::clicked, this, &DrawerChangedPanel::changeRequested);
    connect(button(p, s("btnShiftChanged"), s("CONTINUE"), QRect(60, 220, 340, 55)), &QAbstractButton::clicked, p,
            &QWidget::hide);
}

void DrawerChangedPanel::setStartingAmount(const QString& text)
{
    startingAmount_->setText(text);
}

NewAmountPanel::NewAmountPanel(AppContext& context, QWidget* screen)
    : ManagerPanel(screen, s("picNewAmount"), QRect(270, 90, 380, 470)), context_(context)
{
    ManagerPanel* p = this;
    label(p, s("lblNewAmountTitle"), s("Enter The New Starting Amount"), QRect(10, 6, 360, 30), 13, true,
          Qt::AlignCenter);
    label(p, s("lblNewAmount"), s("New Starting Amount"), QRect(20, 40, 340, 24), 11);
    newAmount_ = field(p, s("txtNewStartingAmount"), {}, QRect(20, 66, 340, 36), 14);
    // Read-only, so only the keypad buttons change the text.
    newAmount_->setReadOnly(true);
    for (int i = 0; i <= 10; ++i) {
        // Keys 1–9 fill slots 0–8, three to a row, "." takes slot 9 and 0 takes slot 10; for
        // example, i = 5 → slot 4 → column 1, row 1 → (135, 177).
        const int slot = i == 0 ? 10 : (i == 10 ? 9 : i - 1);
        const QRect rect(20 + (slot % 3) * 115, 115 + (slot / 3) * 62, 108, 56);
        ui::TouchButton* key = ui::makeButton(p, s("btnAmtNum_%1").arg(i), i == 10 ? s(".") : QString::number(i),
                                              keySkin(), keySkin(), rect, 16);
        connect(key, &QAbstractButton::clicked, this,
                [this, i] { newAmount_->setText(newAmount_->text() + (i == 10 ? s(".") : QString::number(i))); });
    }
    // Backspace takes slot 11 (column 2, row 3), beside the 0 key.
    connect(button(p, s("btnAmtBack"), s("<-"), QRect(20 + 2 * 115, 115 + 3 * 62, 108, 56), 16),
            &QAbstractButton::clicked, this,
            [this] { newAmount_->setText(newAmount_->text().chopped(newAmount_->text().isEmpty() ? 0 : 1)); });
    connect(button(p, s("btnAmtClear"), s("Clear"), QRect(20, 370, 108, 56)), &QAbstractButton::clicked, newAmount_,
            &QLineEdit::clear);
    connect(button(p, s("btnNewStartingAmount"), s("Save"), QRect(135, 370, 108, 56)), &QAbstractButton::clicked, this,
            &NewAmountPanel::saveStartingAmount);
    connect(button(p, s("btnHideNewAmount"), s("Cancel"), QRect(250, 370, 108, 56)), &QAbstractButton::clicked, p,
            &QWidget::hide);
}

void NewAmountPanel::open()
{
    // Cleared on each opening, so an earlier entry never carries over.
    newAmount_->clear();
    showOver();
}

void NewAmountPanel::saveStartingAmount()
{
    const QString typed = newAmount_->text();
    // On failure the panel stays open with the typed text; no message is shown here.
    if (!save_starting_amount(context_.database(), context_.current_terminal_id, typed)) return;
    hide();
    // Text that Money::fromDecimal cannot parse is shown as a default Money.
    emit amountSaved(Money::fromDecimal(typed).value_or(Money()).toText());
}

}  // namespace tamzo::manager
