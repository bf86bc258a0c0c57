/*
 * Holds one process-wide guard state. noteChange stamps the time of the first change in a burst
 * and records the TouchButtons exposed at their centres, leaving out those under a closing window
 * or the active modal widget. Within kTouchGuardMs of that stamp, acceptsPress accepts only
 * recorded buttons. Tests can replace the clock and reset the state.
 */
#include "ui/touchguard.h"

#include "ui/touchbutton.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <vector>

namespace tamzo::ui::touchguard {

namespace {

struct GuardState {
    std::function<qint64()> clock;
    QElapsedTimer monotonic;
    qint64 lastChange = -1;                        // no change yet
    // Guarded pointers: a button deleted since the snapshot becomes null and never matches.
    std::vector<QPointer<const QWidget>> exposed;  // the buttons visible before it
};

GuardState& state()
{
    // Created on first use, and its timer is started then.
    static GuardState s;
    if (!s.monotonic.isValid()) s.monotonic.start();
    return s;
}

qint64 now()
{
    GuardState& s = state();
    return s.clock ? s.clock() : s.monotonic.elapsed();
}

bool withinGuard(const GuardState& s, qint64 t)
{
    // A lastChange of -1 disables the guard. After a change at 1000, a press at 1349 is guarded
    // and one at 1350 is not.
    return s.lastChange >= 0 && t - s.lastChange < kTouchGuardMs;
}

}  // namespace

bool isExposedAt(const QWidget* button, QPoint localPos)
{
    if (!button || !button->isVisible()) return false;
    const QWidget* top = button->window();
    if (!top || !top->isVisible()) return false;
    // The deepest widget at that point in the window must be the button or one of its children. A
    // sibling covering it fails the test.
    const QWidget* hit = top->childAt(button->mapTo(top, localPos));
    return hit && (hit == button || button->isAncestorOf(hit));
}

void noteChange(const QWidget* closingWindow)
{
    if (!qApp) return;
    GuardState& s = state();
    const qint64 t = now();
    // Several changes of one touch (one panel hidden, the next shown) count
    // as one: what the person saw is what was there before the first.
    if (withinGuard(s, t)) return;
    s.lastChange = t;
    s.exposed.clear();
    // Windows in front of others: the one closing and a modal one.
    std::vector<const QWidget*> front;
    // The closing window covers other windows' buttons only while it is still visible.
    if (closingWindow && closingWindow->isVisible()) front.push_back(closingWindow);
    if (const QWidget* modal = QApplication::activeModalWidget()) front.push_back(modal);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        for (TouchButton* b : top->findChildren<TouchButton*>()) {
            if (!isExposedAt(b, b->rect().center())) continue;
            const QPoint global = b->mapToGlobal(b->rect().center());
            bool covered = false;
            // A front window covers a button when its frame contains the button's centre, but
            // never its own buttons.
            for (const QWidget* w : front) covered = covered || (w != top && w->frameGeometry().contains(global));
            if (!covered) s.exposed.emplace_back(b);
        }
    }
}

bool acceptsPress(const QWidget* button)
{
    GuardState& s = state();
    // Outside the guard time every press is taken.
    if (!withinGuard(s, now())) return true;
    for (const auto& b : s.exposed)
        if (b == button) return true;
    return false;
}

void setClockForTests(std::function<qint64()> clock)
{
    GuardState& s = state();
    s.clock = std::move(clock);
    // Forgets any earlier change so each test starts unguarded.
    s.lastChange = -1;
    s.exposed.clear();
}

}  // namespace tamzo::ui::touchguard
