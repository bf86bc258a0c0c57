#pragma once
// A button whose caption is several lines ("\n" or "\r" between them), drawn
// left-aligned on its skin: the first line bold, the others in the
// fixed-pitch face and a little lighter, all at the largest size (down to 60 %
// of the button's font) at which every line fits. The rows of the check lists
// and the bar's open tabs.

#include "ui/touchbutton.h"

namespace tamzo::ui {

class LinesButton : public TouchButton {
public:
    using TouchButton::TouchButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tamzo::ui
