// The screen tests' entry point: a QApplication on the offscreen platform, and
// message boxes recorded instead of shown.
#include "ui/widgets.h"

#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tamzo::ui::setMessagesAutoAnswer(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
