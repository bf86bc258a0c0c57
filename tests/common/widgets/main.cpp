// The screen tests' entry point: a QApplication on the offscreen platform, and
// message boxes recorded instead of shown.
#include "ui/touchguard.h"
#include "ui/widgets.h"

#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tamzo::ui::setMessagesAutoAnswer(true);
    // Tests touch far faster than a person: every look at the touch guard's
    // clock is a second later, so no touch falls in a guard time unless a test
    // runs the clock itself.
    tamzo::ui::touchguard::setClockForTests([] {
        static qint64 now = 0;
        return now += 1000;
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
