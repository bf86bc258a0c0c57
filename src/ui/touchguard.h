#pragma once
// A double tap must never reach what a closing panel uncovers. Whenever a
// panel or a screen is shown or hidden, the buttons a person could see at that
// moment are noted; for a short guard time afterwards only those accept a
// press, so the second tap of a double tap lands on nothing when what lay
// under the finger is new. A press and its release must also land on the same
// button, still visible and not covered.

#include <QtCore/QPoint>

#include <functional>

class QWidget;

namespace tamzo::ui {

// How long after a panel or screen change new controls ignore presses.
inline constexpr int kTouchGuardMs = 350;

namespace touchguard {

// Called just before a panel or screen is shown, hidden or raised. A window
// that is about to close names itself: buttons of other windows that lie
// under it were not to be seen.
void noteChange(const QWidget* closingWindow = nullptr);
// Whether a press on this button is taken now.
bool acceptsPress(const QWidget* button);
// Whether the button shows at this point of its own (visible, not covered by
// another widget of its window).
bool isExposedAt(const QWidget* button, QPoint localPos);

// Tests: the clock the guard reads (milliseconds); an empty function restores
// the monotonic clock.
void setClockForTests(std::function<qint64()> clock);

}  // namespace touchguard
}  // namespace tamzo::ui
