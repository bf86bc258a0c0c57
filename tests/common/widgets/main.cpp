// The screen tests' entry point: a QApplication on the offscreen platform, and
// a recorder installed on it, so message boxes are recorded instead of shown.
#include "common/widgets/messages.h"
#include "ui/touchguard.h"

#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace tamzo::test {

ui::MessageRecorder& messages()
{
    auto* recorder = dynamic_cast<ui::MessageRecorder*>(ui::installedMessageSink(QCoreApplication::instance()));
    if (!recorder) std::abort();  // only main() below installs it
    return *recorder;
}

ShownMessages::ShownMessages() : installed_(ui::installedMessageSink(QCoreApplication::instance()))
{
    ui::installMessageSink(QCoreApplication::instance(), nullptr);
}

ShownMessages::~ShownMessages()
{
    ui::installMessageSink(QCoreApplication::instance(), installed_);
}

}  // namespace tamzo::test

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tamzo::ui::MessageRecorder messages;
    tamzo::ui::installMessageSink(&app, &messages);
    // Tests touch far faster than a person: every look at the touch guard's
    // clock is a second later, so no touch falls in a guard time unless a test
    // runs the clock itself.
    tamzo::ui::touchguard::setClockForTests([] {
        static qint64 now = 0;
        return now += 1000;
    });
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    tamzo::ui::installMessageSink(&app, nullptr);
    return result;
}
