/*
 * Builds the reprint screen from two parts: a check picker whose pages come from listReprintChecks
 * for the signed-in user, and a hidden details panel for one check. Touching a row, asking for its
 * details or typing a number all read the check with readReprintDetails and fill the panel through
 * showDetails. The print button takes the check id back from the panel's first fact row, so it
 * prints whatever check showDetails last filled in. The picker must exist before any filter is
 * chosen, which the constructor's call order ensures.
 */
#include "receipts/frmprintreceipt.h"

#include "receipts/service/guestcheckprint.h"
#include "ui/skins.h"

#include <QtGui/QCloseEvent>

namespace tamzo::receipts {

frmPrintReceipt::frmPrintReceipt(AppContext& context, printing::Printing& printing, QWidget* parent)
    : ui::Screen(parent, u"frmPrintReceipt", u"Select A Guest Check To Print"), context_(context), printing_(printing)
{
    buildList();
    buildDetails();
    // The first page is loaded only after both parts are built; picSelectCheck stays null until
    // buildList has run.
    picSelectCheck->chooseFilter(0);
}

void frmPrintReceipt::buildList()
{
    ui::CheckPickerConfig c;
    c.style = ui::CheckPickerConfig::Style::NumberPad;
    c.title = QStringLiteral("Select A Guest Check To Print");
    c.titleName = QStringLiteral("lblHeading");
    // Captions are copied by index, so filterCaptions must have at least as many slots as
    // reprintFilters() has entries.
    for (size_t i = 0; i < reprintFilters().size(); ++i) c.filterCaptions[i] = reprintFilters()[i].caption;
    c.rowPoints = 11;
    c.alignedCaptions = false;
    c.second = {
        .caption = QStringLiteral("SELECT"), .description = {}, .points = 11, .skin = QStringLiteral("START_GREEN_2")};
    c.fieldAccessibleName = QStringLiteral("Check number");
    c.fieldPoints = 24;
    c.rule = {6, QString(), true};
    c.searchCaption = QStringLiteral("SEARCH");
    c.searchPoints = 10;
    c.cancelCaption = QStringLiteral("EXIT");
    // The picker calls this for each page it shows; context_.current_user_id is read at that
    // moment, not when the screen was built.
    c.list = [this](int filter, int page) {
        return ui::CheckPickerPage::of(listReprintChecks(context_.database(), filter, page, context_.current_user_id));
    };
    picSelectCheck = new ui::CheckPicker(std::move(c), this);
    // Choosing a row and asking for its details do the same thing: both open the details panel.
    connect(picSelectCheck, &ui::CheckPicker::checkChosen, this, &frmPrintReceipt::rowTouched);
    connect(picSelectCheck, &ui::CheckPicker::detailsRequested, this, &frmPrintReceipt::rowTouched);
    connect(picSelectCheck, &ui::CheckPicker::checkEntered, this, &frmPrintReceipt::search);
    // An empty entry shows the not-found notice without reading the database.
    connect(picSelectCheck, &ui::CheckPicker::emptyEntered, picSelectCheck, &ui::CheckPicker::showNotFound);
    connect(picSelectCheck, &ui::CheckPicker::cancelled, this, &QWidget::close);
}

void frmPrintReceipt::buildDetails()
{
    picCheckDetails = ui::makePanel(this, QStringLiteral("picCheckDetails"), QRect(8, 8, 540, 584), ui::palette::panel);
    picCheckDetails->hide();
    ui::makeLabel(picCheckDetails, QStringLiteral("lblCheckDetailsHeading"), QStringLiteral("Guest Check Details"),
                  QRect(16, 8, 508, 34), 18, true, Qt::AlignLeft | Qt::AlignVCenter);
    facts = ui::makeFactRows(picCheckDetails,
                             {{"Check ID:", "lblCheckID"},
                              {"Table:", "lblTable"},
                              {"Guests:", "lblGuests"},
                              {"Order Type:", "lblOrderType"},
                              {"Server:", "lblServerName"},
                              {"Entered On:", "lblDate"}},
                             {.columns = {{16, 90, 138}, {248, 92, 184}},
                              .top = 48,
                              .height = 26,
                              .step = 28,
                              .captionColour = ui::palette::caption,
                              .valueBold = true});
    lines = ui::makeCheckLines(
        picCheckDetails,
        {.list = QStringLiteral("guestcheck"),
         .accessibleName = QStringLiteral("Guest check"),
         .totals = {QStringLiteral("picTotals"),
                    {QStringLiteral("lblSubtotal"), QStringLiteral("lblTax"), QStringLiteral("lblTotal")},
                    {}}},
        {.list = QRect(16, 138, 508, 262),
         .nameTwips = 5600,
         .priceTwips = 1900,
         .totals = {.panel = QRect(16, 406, 508, 96), .tops = {4, 30, 58}}});

    ui::TouchButton* back =
        ui::makeButton(picCheckDetails, QStringLiteral("btnExitCheckDetails"), QStringLiteral("BACK"),
                       QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(16, 508, 180, 68), 15);
    ui::TouchButton* print =
        ui::makeButton(picCheckDetails, QStringLiteral("btnPrintSlip"), QStringLiteral("PRINT GUEST CHECK"),
                       QStringLiteral("START_GREEN_2"), QStringLiteral("START_2_DOWN"), QRect(208, 508, 316, 68), 16);
    // BACK only hides the panel and clears the typed number; the list keeps its filter and page.
    connect(back, &QAbstractButton::clicked, this, [this] {
        picCheckDetails->hide();
        picSelectCheck->clearField();
    });
    connect(print, &QAbstractButton::clicked, this, &frmPrintReceipt::printSlip);
}

// ---- details -------------------------------------------------------------------------

void frmPrintReceipt::rowTouched(qint64 checkId)
{
    // A touched row that cannot be read gives a warning box, while a typed number that is not
    // found uses the picker's notice.
    const std::optional<ReprintDetails> details = readReprintDetails(context_.database(), checkId);
    if (!details) {
        ui::showWarning(this, QStringLiteral("This guest check does not appear in the database!"));
        return;
    }
    showDetails(*details);
}

void frmPrintReceipt::search(qint64 checkId)
{
    // The previous check's lines are cleared first, so a number that is not found leaves no stale
    // lines in the panel.
    lines.list->clear();
    const std::optional<ReprintDetails> details = readReprintDetails(context_.database(), checkId);
    if (!details) {
        picSelectCheck->showNotFound();
        return;
    }
    showDetails(*details);
}

void frmPrintReceipt::showDetails(const ReprintDetails& details)
{
    // With updates off, the panel repaints once after every field is set instead of once per
    // field.
    setUpdatesEnabled(false);
    facts.show({QString::number(details.checkId), details.table, details.guests, details.orderType, details.serverName,
                orders::checkDateText(details.date)});
    lines.totals.show(details.subtotal, details.tax, details.total());
    lines.list->clear();
    for (const auto& [name, price] : details.lines)
        lines.list->addLine({name, price > Money() ? price.toText() : QString()});
    picCheckDetails->showOver();
    setUpdatesEnabled(true);
}

void frmPrintReceipt::printSlip()
{
    bool ok = false;
    // If the label does not hold a number, for example before any check was shown, ok stays false
    // and nothing is printed.
    const qint64 checkId = facts[0]->text().toLongLong(&ok);  // the check id shown
    if (ok) print_guest_check(context_.database(), printing_, checkId);
    // The screen closes after every press, whether or not the check printed.
    close();
}

}  // namespace tamzo::receipts
