#pragma once
// A finger on a window, for screen tests: a press and its release go to
// whatever widget is under that point at the moment (as on a touch screen),
// and a clock for the touch guard that the test moves by hand.

#include "ui/touchguard.h"

#include <QtCore/QPoint>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

namespace tamzo::test {

// The clock the touch guard reads while this object lives; advance() moves it.
class TouchClock {
public:
    TouchClock()
    {
        ui::touchguard::setClockForTests([this] { return now_; });
    }
    ~TouchClock()
    {
        ui::touchguard::setClockForTests([] {
            static qint64 later = 2'000'000'000;
            return later += 1000;
        });
    }
    TouchClock(const TouchClock&) = delete;
    TouchClock& operator=(const TouchClock&) = delete;
    void advance(qint64 ms) { now_ += ms; }

private:
    qint64 now_ = 1'000'000;
};

// Presses and lifts a finger at a point of the window (window coordinates).
inline void tapAt(QWidget& window, QPoint at)
{
    if (QWidget* under = window.childAt(at)) QTest::mousePress(under, Qt::LeftButton, {}, under->mapFrom(&window, at));
    if (QWidget* under = window.childAt(at))
        QTest::mouseRelease(under, Qt::LeftButton, {}, under->mapFrom(&window, at));
}

// The centre of a widget in its window's coordinates.
inline QPoint centreIn(const QWidget& window, const QWidget& widget)
{
    return widget.mapTo(&window, widget.rect().center());
}

}  // namespace tamzo::test
