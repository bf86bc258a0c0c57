// The touch guard: the second tap of a double tap never reaches what a
// closing panel uncovers, and a press and its release must land on the same
// visible button; amount labels that shrink instead of cutting figures.
#include "ui/design.h"
#include "ui/touchbutton.h"
#include "ui/touchguard.h"
#include "ui/widgets.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tamzo::ui;

namespace {

// A finger on the window: press and release go to whatever is under it.
void tapAt(QWidget& window, QPoint at)
{
    QWidget* under = window.childAt(at);
    ASSERT_NE(under, nullptr);
    QTest::mousePress(under, Qt::LeftButton, {}, under->mapFrom(&window, at));
    under = window.childAt(at);
    ASSERT_NE(under, nullptr);
    QTest::mouseRelease(under, Qt::LeftButton, {}, under->mapFrom(&window, at));
}

class TouchGuardTest : public ::testing::Test {
protected:
    qint64 clock = 1000;
    Screen screen;
    TouchButton* finish = nullptr;
    Panel* modifiers = nullptr;
    TouchButton* done = nullptr;
    TouchButton* other = nullptr;  // beside the panel, seen all along

    void SetUp() override
    {
        touchguard::setClockForTests([this] { return clock; });
        screen.resize(kDesignWidth, kDesignHeight);
        finish = new TouchButton(QStringLiteral("FINISH ORDER"), &screen);
        finish->setGeometry(100, 100, 200, 80);
        other = new TouchButton(QStringLiteral("CANCEL ORDER"), &screen);
        other->setGeometry(500, 100, 200, 80);
        modifiers = new Panel(&screen);
        modifiers->setGeometry(50, 50, 300, 200);
        done = new TouchButton(QStringLiteral("DONE"), modifiers);
        done->setGeometry(50, 50, 200, 80);  // right over FINISH ORDER
        QObject::connect(done, &TouchButton::clicked, modifiers, &Panel::hide);
        screen.show();
        modifiers->showOver();
        clock += 5000;  // long after the screen came up
    }
    void TearDown() override
    {
        // Back to the test program's clock (a second passes at every look).
        touchguard::setClockForTests([] {
            static qint64 later = 1'000'000'000;
            return later += 1000;
        });
    }
};

TEST_F(TouchGuardTest, TheSecondTapOfADoubleTapLandsOnNothingNew)
{
    QSignalSpy finished(finish, &TouchButton::clicked);
    QSignalSpy cancelled(other, &TouchButton::clicked);
    const QPoint finger(150, 130);
    tapAt(screen, finger);  // DONE: the panel closes
    EXPECT_FALSE(modifiers->isVisible());
    clock += 100;
    tapAt(screen, finger);  // FINISH ORDER is under the finger now: not taken
    EXPECT_EQ(finished.count(), 0);
    tapAt(screen, QPoint(550, 130));  // a button seen all along still works
    EXPECT_EQ(cancelled.count(), 1);

    clock += kTouchGuardMs;  // a deliberate touch a moment later
    tapAt(screen, finger);
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(TouchGuardTest, PressAndReleaseMustLandOnTheSameVisibleButton)
{
    QSignalSpy cancelled(other, &TouchButton::clicked);
    // Pressed, then lifted off the button: nothing.
    QTest::mousePress(other, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(other, Qt::LeftButton, {}, QPoint(-40, 10));
    EXPECT_EQ(cancelled.count(), 0);
    // Pressed, then a panel covers it before the finger lifts: nothing.
    auto* cover = new Panel(&screen);
    cover->setGeometry(480, 80, 260, 140);
    cover->hide();
    QTest::mousePress(other, Qt::LeftButton, {}, QPoint(10, 10));
    cover->showOver();
    QTest::mouseRelease(other, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(cancelled.count(), 0);
    EXPECT_FALSE(other->isDown());
    // Pressing from code is not a touch: it always runs the handler.
    other->press();
    EXPECT_EQ(cancelled.count(), 1);
}

}  // namespace

namespace {

TEST(AmountLabel, ShrinksToShowTheWholeFigureAndNeverCutsIt)
{
    QWidget window;
    Label* amount = Label::amount(&window);
    QFont f = amount->font();
    f.setPointSizeF(18);
    amount->setFont(f);
    amount->setGeometry(0, 0, 150, 40);
    window.show();

    amount->setText(QStringLiteral("$12.50"));
    EXPECT_EQ(amount->shownFont().pointSizeF(), 18);  // fits as it is
    EXPECT_EQ(amount->shownText(), QStringLiteral("$12.50"));

    amount->setText(QStringLiteral("$1,082,499,999.99"));
    EXPECT_LT(amount->shownFont().pointSizeF(), 18);
    EXPECT_EQ(amount->shownText(), QStringLiteral("$1,082,499,999.99"));
    EXPECT_LE(QFontMetrics(amount->shownFont()).horizontalAdvance(amount->text()), amount->contentsRect().width());

    amount->setText(QStringLiteral("$922,337,203,685,477.58 $922,337,203,685,477.58"));
    EXPECT_EQ(amount->shownText(), QStringLiteral("###"));  // never a cut figure
    EXPECT_GE(amount->shownFont().pointSizeF(), Label::kMinAmountPoints);
}

}  // namespace
