// The printing tests' entry point: rendering PDFs needs fonts, so a
// QGuiApplication (on the offscreen platform) exists for the whole run.
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
