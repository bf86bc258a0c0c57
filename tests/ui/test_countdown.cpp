// The countdown: it lowers its label once a tick, finishes once at 0, and can
// be stopped, reset and given another clock while it runs.
#include "ui/countdown.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace tamzo::ui;

namespace {

TEST(Countdown, CountsDownTicksAndFinishesOnceAtZero)
{
    Label label;
    Countdown countdown(3, &label);
    EXPECT_EQ(label.text(), QStringLiteral("3"));
    QSignalSpy finished(&countdown, &Countdown::finished);
    auto* clock = new ManualClock;
    countdown.setClock(clock);

    clock->advance(2);
    EXPECT_EQ(label.text(), QStringLiteral("3")) << "no ticks before it starts";
    countdown.start();
    EXPECT_TRUE(countdown.isRunning());
    clock->advance(2);
    EXPECT_EQ(label.text(), QStringLiteral("1"));
    EXPECT_EQ(finished.count(), 0);
    clock->advance(5);
    EXPECT_EQ(label.text(), QStringLiteral("0"));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(countdown.isRunning());

    // Stopped it keeps its number; reset shows the full count; start begins again.
    countdown.start();
    clock->advance(1);
    countdown.stop();
    clock->advance(1);
    EXPECT_EQ(label.text(), QStringLiteral("2"));
    countdown.reset();
    EXPECT_EQ(label.text(), QStringLiteral("3"));
    EXPECT_EQ(finished.count(), 1);

    // A clock given while running takes over the ticking.
    countdown.start();
    auto* other = new ManualClock;
    countdown.setClock(other);
    EXPECT_TRUE(countdown.isRunning());
    other->advance(3);
    EXPECT_EQ(finished.count(), 2);
}

}  // namespace
