#pragma once
// The check picker of the settlement, void and split screens: the open checks
// that are not voided, under the seven filters of the open-check list.

#include "core/context.h"
#include "ui/checkpicker.h"

namespace tamzo::payment {

// The filters' captions and the listing; the screen adds its texts and names.
ui::CheckPickerConfig unvoidedChecksPicker(AppContext& context);

}  // namespace tamzo::payment
