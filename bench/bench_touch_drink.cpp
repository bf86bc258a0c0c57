// From touching a drink (and then two of its garnishes) on the bar screen to
// the screen drawn again: the button's click, the bar menu lookups, pricing,
// the garnish and preparation buttons loaded, the slip and the totals, and
// every repaint the touch caused (the events are processed until none is
// left); "(handler)" is the drink touch's own work before the screen is
// drawn. Run on the demo restaurant in an SQLite database on disk. Prints the
// median, 99th percentile and maximum in milliseconds.
//
//   tamzo-bench-touch-drink [--touches N]   (default 2,000)
//
// Runs offscreen (QT_QPA_PLATFORM=offscreen unless set) with a fresh
// configuration in a temporary folder.
#include "bench/screenbench.h"
#include "core/context.h"
#include "orders/frmmenu.h"
#include "schema/schema.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tamzo;

namespace {

using bench::percentile;

void report(const char* what, const std::vector<double>& v)
{
    std::printf("demo   %-17s touches %5zu  median %6.2f ms  p99 %6.2f ms  max %6.2f ms\n", what, v.size(),
                percentile(v, 0.5), percentile(v, 0.99), percentile(v, 1.0));
}

}  // namespace

int main(int argc, char** argv)
{
    const bench::ScreenRun bench(argc, argv, 2000);
    const int touches = bench.touches();
    bench::OrderScreenRun run(bench.demoDatabase(), 30003, StartButton::Bar, QStringLiteral("Bar"));
    orders::frmMenu& screen = run.screen();
    const auto button = [&run](const QString& name) { return run.button(name); };

    std::vector<double> drink, drinkHandler, garnish, drinkWithGarnishes;
    QElapsedTimer timer;
    int category = 0;
    for (int t = 0; t < touches; ++t) {
        if (t % 14 == 0) {
            // A new slip now and then, and another category (the five of the demo).
            if (screen.order().lineCount() > 40) {
                screen.reset_all_controls();
                screen.startOrder(StartButton::Bar, QStringLiteral("Bar"));
            }
            button(QStringLiteral("btnBarAddToSlip"))->click();
            button(QStringLiteral("btn_bar_category_%1").arg(category + 1))->click();
            category = (category + 1) % 5;
            QApplication::processEvents();
        }
        ui::TouchButton* item = button(QStringLiteral("btn_bar_item_%1").arg(t % 14 + 1));
        if (!item->isVisible()) continue;
        timer.start();
        item->click();
        drinkHandler.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        QApplication::processEvents();
        const double first = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        drink.push_back(first);
        double all = first;
        for (int g = 0; g < 2; ++g) {
            ui::TouchButton* mod = button(QStringLiteral("btn_bar_item_mod_%1").arg((t + g) % 3 + 1));
            if (!mod->isVisible()) continue;
            timer.start();
            mod->click();
            QApplication::processEvents();
            const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            garnish.push_back(ms);
            all += ms;
        }
        drinkWithGarnishes.push_back(all);
    }
    report("drink", drink);
    report("(handler)", drinkHandler);
    report("garnish", garnish);
    report("drink + 2 garnish", drinkWithGarnishes);
    return 0;
}
