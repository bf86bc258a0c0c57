/*
 * Makes the open-check picker of the order screen and adds a details card over it. The toolkit
 * picker is configured with names, captions and a list function that reads the open checks of a
 * filter and page for the current user. Its signals for a chosen row and a typed number go to
 * recallRequested(), and an empty entry goes to the not-found notice. A details button fills the
 * card from readCheckDetails() and remembers the check, so the card's Accept recalls that same
 * check.
 */
#include "orders/openchecklist.h"

#include "orders/menulook.h"
#include "ui/design.h"
#include "ui/skins.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace tamzo::orders {

namespace openchecklist_detail {

ui::CheckPickerConfig pickerConfig(AppContext& context)
{
    ui::CheckPickerConfig c;
    c.objectName = QStringLiteral("picMenuEdit");
    c.title = QStringLiteral("Select A Guest Check To Edit");
    c.titleName = QStringLiteral("lblMenuEditTitle");
    c.filterHeadingName = QStringLiteral("lblFilterHeading");
    for (int i = 0; i < kCheckFilterCount; ++i)
        c.filterCaptions[static_cast<size_t>(i)] = checkFilters()[static_cast<size_t>(i)].caption;
    c.noChecksText = QStringLiteral("No open guest checks to show");
    c.fieldName = QStringLiteral("txtMenuEditcheckID");
    c.rule = {6, QString(), true};
    c.digitPrefix = QStringLiteral("btnMenuEditNumber");
    c.clearName = QStringLiteral("btnMenuEditClear");
    c.noticeTitle = QStringLiteral("Invalid Check ID");
    // The function captures context by reference, so the context has to outlive the picker; it
    // turns a filter button index into its filter text and lists that page for the current user.
    c.list = [&context](int filter, int page) {
        return ui::CheckPickerPage::of(
            orders::get_all_checks(context.database(), filterOfButton(filter), page, context.current_user_id));
    };
    return c;
}

}  // namespace openchecklist_detail

OpenCheckList::OpenCheckList(AppContext& context, QWidget* parent)
    : ui::CheckPicker(openchecklist_detail::pickerConfig(context), parent), context_(context)
{
    // The details card is built before the connections, so a details request always finds it in
    // place.
    buildDetails();
    // A row's button and Go on the keypad both end in requestRecall(), so both empty the field
    // after the signal.
    connect(this, &ui::CheckPicker::checkChosen, this, &OpenCheckList::requestRecall);
    connect(this, &ui::CheckPicker::detailsRequested, this, &OpenCheckList::showCheckDetails);
    connect(this, &ui::CheckPicker::checkEntered, this, &OpenCheckList::requestRecall);
    // An empty field gets the notice here, without asking the order screen.
    connect(this, &ui::CheckPicker::emptyEntered, this, &OpenCheckList::showNotFound);
    hide();
}

// ---- building ------------------------------------------------------------------

void OpenCheckList::buildDetails()
{
    // The details panel is a child of the picker covering the whole design area with the scrim, so
    // it can only be seen while the picker is shown.
    picCheckDetails = ui::makePanel(this, QStringLiteral("picCheckDetails"),
                                    QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight), ui::palette::scrim);
    picCheckDetails->hide();
    ui::Panel* card = ui::makePanel(picCheckDetails, QStringLiteral("picCheckDetailsCard"), QRect(50, 20, 700, 560),
                                    ui::palette::panel);
    ui::makeLabel(card, QStringLiteral("lblCheckDetailsTitle"), QStringLiteral("Guest Check Details"),
                  QRect(16, 8, 668, 42), 20, true, Qt::AlignCenter);

    // The lines with their totals on the left.
    lines = ui::makeCheckLines(card,
                               {.list = QStringLiteral("guestcheck_edit"),
                                .accessibleName = QStringLiteral("Lines of the guest check"),
                                .upKey = QStringLiteral("btnCheckDetailsUp"),
                                .downKey = QStringLiteral("btnCheckDetailsDown"),
                                .totals = {QStringLiteral("picCheckDetailsTotals"),
                                           {QStringLiteral("lblSubtotal_Edit"), QStringLiteral("lblTax_Edit"),
                                            QStringLiteral("lbltotal_Edit")},
                                           QStringLiteral("lineCheckDetailsTotals")}},
                               ui::cardLinesLook(QRect(16, 56, 330, 318), 3330, 1500, 120));

    // The check's values on the right.
    facts = ui::makeFactRows(card,
                             {{"CHECK ID:", "lblCheckID_Recall"},
                              {"SERVER:", "lblServerName_Recall"},
                              {"GUESTS:", "lblGuests_Recall"},
                              {"TABLE:", "lblOrderTable_Recall"},
                              {"ORDER TYPE:", "lblOrderType_Recall"},
                              {"LOCATION:", "lblLocation_Recall"},
                              {"DISCOUNT:", "lblDiscount_Recall"}},
                             {.columns = {{364, 130, 192}},
                              .top = 60,
                              .height = 40,
                              .step = 46,
                              .captionPoints = 12,
                              .captionBold = true,
                              .captionColour = ui::palette::captionNeutral,
                              .valuePoints = 15});

    ui::TouchButton* btnAcceptOrder =
        ui::makeButton(card, QStringLiteral("btnAcceptOrder"), QStringLiteral("Accept"),
                       QStringLiteral("START_GREEN_2"), QStringLiteral("START_2_DOWN"), QRect(364, 462, 156, 80), 19);
    ui::TouchButton* btnExitCheckDetails = ui::makeButton(
        card, QStringLiteral("btnExitCheckDetails"), QStringLiteral("Cancel"), QStringLiteral("CATEGORY_BUTTON_MAROON"),
        QStringLiteral("CATEGORY_BUTTON_RED"), QRect(530, 462, 156, 80), 19);
    connect(btnAcceptOrder, &QAbstractButton::clicked, this, &OpenCheckList::acceptTouched);
    // Cancel hides only the details; the list underneath stays as it was.
    connect(btnExitCheckDetails, &QAbstractButton::clicked, picCheckDetails, &QWidget::hide);
}

// ---- the list ------------------------------------------------------------------

void OpenCheckList::get_all_checks(const QString& filterText)
{
    // The page is the one the picker remembers and the filter is the text given; the filter
    // buttons' choice is left alone.
    showPage(ui::CheckPickerPage::of(
        orders::get_all_checks(context_.database(), filterText, currentPage(), context_.current_user_id)));
}

void OpenCheckList::requestRecall(qint64 checkId)
{
    // The field is cleared only after the signal, so a handler run directly from it can still read
    // checkIdText().
    emit recallRequested(checkId);
    clearField();
}

void OpenCheckList::showKeypadField()
{
    txtCheckID->show();
}

void OpenCheckList::hideOverlays()
{
    picCheckDetails->hide();
    picDoesntExist->hide();
}

// ---- the details ---------------------------------------------------------------

void OpenCheckList::showCheckDetails(qint64 checkId)
{
    // Kept for Accept, which recalls this check after the card is put away.
    detailsCheckId_ = checkId;
    const CheckDetails details = readCheckDetails(context_.database(), checkId);

    menulook::showStoredLines(lines, details.lines, details.totals);

    // A check that is gone shows no values of the check shown before it.
    facts.show({details.checkIdText, details.serverName, details.guestsText, details.table, details.orderType,
                details.location, details.discount});

    // A check that no longer exists gets a warning, and detailsShown() is not emitted for it.
    if (!details.found)
        ui::showWarning(this, kCheckVanishedMessage);
    else
        emit detailsShown(checkId, details.guests, details.customerId);

    // The card is a child of the picker, so a hidden picker is shown first, then the card over it.
    if (isHidden()) showOver();
    picCheckDetails->showOver();
    lines.list->scrollToTop();
}

void OpenCheckList::acceptTouched()
{
    // The card goes away before recallRequested() is emitted, and requestRecall() then empties the
    // field.
    picCheckDetails->hide();
    requestRecall(detailsCheckId_);
}

}  // namespace tamzo::orders
