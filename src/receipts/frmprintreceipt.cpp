#include "receipts/frmprintreceipt.h"

#include "receipts/service/guestcheckprint.h"
#include "ui/checktotals.h"
#include "ui/skins.h"

#include <QtGui/QCloseEvent>

namespace tamzo::receipts {

namespace frmprintreceipt_detail {

using ui::setTextColour;

using ui::makePanel;

// A caption on the left, its value beside it.
ui::Label* field(QWidget* parent, const QString& name, const QString& caption, int x, int y, int captionWidth, int valueWidth)
{
    ui::Label* c = ui::makeLabel(parent, name + QStringLiteral("Caption"), caption, QRect(x, y, captionWidth, 26), 11, false,
                                 Qt::AlignLeft | Qt::AlignVCenter);
    setTextColour(c, ui::palette::caption);
    return ui::makeLabel(parent, name, QString(), QRect(x + captionWidth, y, valueWidth, 26), 11, true,
                         Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace frmprintreceipt_detail

frmPrintReceipt::frmPrintReceipt(AppContext& context, printing::Printing& printing, QWidget* parent)
    : ui::Screen(parent), context_(context), printing_(printing)
{
    setObjectName(QStringLiteral("frmPrintReceipt"));
    setWindowTitle(QStringLiteral("Select A Guest Check To Print"));

    buildList();
    buildDetails();
    picSelectCheck->chooseFilter(0);
}

void frmPrintReceipt::buildList()
{
    ui::CheckPickerConfig c;
    c.style = ui::CheckPickerConfig::Style::NumberPad;
    c.title = QStringLiteral("Select A Guest Check To Print");
    c.titleName = QStringLiteral("lblHeading");
    for (size_t i = 0; i < reprintFilters().size(); ++i) c.filterCaptions[i] = reprintFilters()[i].caption;
    c.rowPoints = 11;
    c.alignedCaptions = false;
    c.secondCaption = QStringLiteral("SELECT");
    c.secondSkin = QStringLiteral("START_GREEN_2");
    c.secondPoints = 11;
    c.fieldAccessibleName = QStringLiteral("Check number");
    c.fieldPoints = 24;
    c.rule = {6, QString(), true};
    c.searchCaption = QStringLiteral("SEARCH");
    c.searchPoints = 10;
    c.cancelCaption = QStringLiteral("EXIT");
    c.list = [this](int filter, int page) {
        return ui::CheckPickerPage::of(listReprintChecks(context_.database(), filter, page, context_.current_user_id));
    };
    picSelectCheck = new ui::CheckPicker(std::move(c), this);
    connect(picSelectCheck, &ui::CheckPicker::checkChosen, this, &frmPrintReceipt::rowTouched);
    connect(picSelectCheck, &ui::CheckPicker::detailsRequested, this, &frmPrintReceipt::rowTouched);
    connect(picSelectCheck, &ui::CheckPicker::checkEntered, this, &frmPrintReceipt::search);
    connect(picSelectCheck, &ui::CheckPicker::emptyEntered, picSelectCheck, &ui::CheckPicker::showNotFound);
    connect(picSelectCheck, &ui::CheckPicker::cancelled, this, &QWidget::close);
}

void frmPrintReceipt::buildDetails()
{
    namespace d = frmprintreceipt_detail;
    picCheckDetails = d::makePanel(this, QStringLiteral("picCheckDetails"), QRect(8, 8, 540, 584), ui::palette::panel);
    picCheckDetails->hide();
    ui::makeLabel(picCheckDetails, QStringLiteral("lblCheckDetailsHeading"), QStringLiteral("Guest Check Details"),
                  QRect(16, 8, 508, 34), 18, true, Qt::AlignLeft | Qt::AlignVCenter);
    lblCheckID = d::field(picCheckDetails, QStringLiteral("lblCheckID"), QStringLiteral("Check ID:"), 16, 48, 90, 138);
    lblTable = d::field(picCheckDetails, QStringLiteral("lblTable"), QStringLiteral("Table:"), 248, 48, 92, 184);
    lblGuests = d::field(picCheckDetails, QStringLiteral("lblGuests"), QStringLiteral("Guests:"), 16, 76, 90, 138);
    lblOrderType = d::field(picCheckDetails, QStringLiteral("lblOrderType"), QStringLiteral("Order Type:"), 248, 76, 92, 184);
    lblServerName = d::field(picCheckDetails, QStringLiteral("lblServerName"), QStringLiteral("Server:"), 16, 104, 90, 138);
    lblDate = d::field(picCheckDetails, QStringLiteral("lblDate"), QStringLiteral("Entered On:"), 248, 104, 92, 184);

    guestcheck = new ui::GuestCheckList(picCheckDetails);
    guestcheck->setObjectName(QStringLiteral("guestcheck"));
    guestcheck->setAccessibleName(QStringLiteral("Guest check"));
    ui::place(guestcheck, 16, 138, 508, 262, 12);
    guestcheck->setVisibleColumnWidthsTwips(5600, 1900);

    const ui::CheckTotals totals =
        ui::makeCheckTotals(picCheckDetails, {QStringLiteral("picTotals"), {QStringLiteral("lblSubtotal"), QStringLiteral("lblTax"), QStringLiteral("lblTotal")}, {}},
                            {.panel = QRect(16, 406, 508, 96), .tops = {4, 30, 58}});
    lblSubtotal = totals.subtotal;
    lblTax = totals.tax;
    lblTotal = totals.total;

    ui::TouchButton* back =
        ui::makeButton(picCheckDetails, QStringLiteral("btnExitCheckDetails"), QStringLiteral("BACK"),
                       QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(16, 508, 180, 68), 15);
    ui::TouchButton* print =
        ui::makeButton(picCheckDetails, QStringLiteral("btnPrintSlip"), QStringLiteral("PRINT GUEST CHECK"),
                       QStringLiteral("START_GREEN_2"), QStringLiteral("START_2_DOWN"), QRect(208, 508, 316, 68), 16);
    connect(back, &QAbstractButton::clicked, this, [this] {
        picCheckDetails->hide();
        picSelectCheck->clearField();
    });
    connect(print, &QAbstractButton::clicked, this, &frmPrintReceipt::printSlip);
}

// ---- details -------------------------------------------------------------------------

void frmPrintReceipt::rowTouched(qint64 checkId)
{
    const std::optional<ReprintDetails> details = readReprintDetails(context_.database(), checkId);
    if (!details) {
        ui::showMessage(this, QStringLiteral("This guest check does not appear in the database!"), QStringLiteral("TAMZO"),
                        ui::MessageIcon::Warning);
        return;
    }
    showDetails(*details);
}

void frmPrintReceipt::search(qint64 checkId)
{
    guestcheck->clear();
    const std::optional<ReprintDetails> details = readReprintDetails(context_.database(), checkId);
    if (!details) {
        picSelectCheck->showNotFound();
        return;
    }
    showDetails(*details);
}

void frmPrintReceipt::showDetails(const ReprintDetails& details)
{
    setUpdatesEnabled(false);
    lblCheckID->setText(QString::number(details.checkId));
    lblTable->setText(details.table);
    lblGuests->setText(details.guests);
    lblOrderType->setText(details.orderType);
    lblServerName->setText(details.serverName);
    lblDate->setText(reprintDateText(details.date));
    lblSubtotal->setText(details.subtotal.toText());
    lblTax->setText(details.tax.toText());
    lblTotal->setText(details.total().toText());
    guestcheck->clear();
    for (const auto& [name, price] : details.lines)
        guestcheck->addLine({name, price > Money() ? price.toText() : QString()});
    picCheckDetails->showOver();
    setUpdatesEnabled(true);
}

void frmPrintReceipt::printSlip()
{
    bool ok = false;
    const qint64 checkId = lblCheckID->text().toLongLong(&ok);
    if (ok) print_guest_check(context_.database(), printing_, checkId);
    close();
}

void frmPrintReceipt::closeEvent(QCloseEvent* event)
{
    ui::Screen::closeEvent(event);
    emit closed();
}

}  // namespace tamzo::receipts
