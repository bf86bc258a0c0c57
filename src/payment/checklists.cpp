/*
 * Builds the check-picker setup shared by screens that list open checks which are not voided. It
 * supplies one caption per open-check filter and a listing callback that asks the database for one
 * page of checks under the chosen filter for the current user.
 */
#include "payment/checklists.h"

#include "orders/service/openchecks.h"
#include "payment/service/voids.h"

namespace tamzo::payment {

ui::CheckPickerConfig unvoidedChecksPicker(AppContext& context)
{
    ui::CheckPickerConfig c;
    const auto& filters = orders::checkFilters();
    // One caption is copied for each filter, in filter order, so filter i in the picker is button
    // i.
    for (size_t i = 0; i < filters.size(); ++i) c.filterCaptions[i] = filters[i].caption;
    // Voided checks wait for a manager: they are not offered.
    c.list = [&context](int filter, int page) {
        // The callback holds context by reference, so the context must outlive the picker. The
        // current user is read at each listing, not when the picker is built.
        return ui::CheckPickerPage::of(
            listUnvoidedOpenChecks(context.database(), orders::filterOfButton(filter), page, context.current_user_id));
    };
    return c;
}

}  // namespace tamzo::payment
