// The pizza builder on the order screen, on the demo restaurant in an SQLite
// database on disk:
//   topping      from touching a topping to its line drawn on the slip with
//                the totals (the lookups, pricing, and every repaint the touch
//                caused: events are processed until none is left);
//   add-to-order "Add To Order" of a fifteen-line slip until the check is
//                drawn with its totals.
// Prints the median, 99th percentile and maximum in milliseconds.
//
//   tamzo-bench-pizza-builder [--touches N]   (default 2,000 toppings, N / 10 orders)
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
    std::printf("%-13s runs %5zu  median %6.2f ms  p99 %6.2f ms  max %6.2f ms\n", what, v.size(), percentile(v, 0.5),
                percentile(v, 0.99), percentile(v, 1.0));
}

}  // namespace

int main(int argc, char** argv)
{
    const bench::ScreenRun bench(argc, argv, 2000);
    const int touches = bench.touches();
    bench::OrderScreenRun run(bench.demoDatabase(), 20002, StartButton::QuickServe, QStringLiteral("Quick Serve"));
    orders::frmMenu& screen = run.screen();
    const auto button = [&run](const QString& name) { return run.button(name); };

    // A large hand-tossed pizza: size 3, the first style.
    const auto startPizza = [&] {
        button(QStringLiteral("btnPizzaMenu"))->click();
        button(QStringLiteral("btnPizzaType_3"))->click();
        button(QStringLiteral("btnPizzaStyle_1"))->click();
        QApplication::processEvents();
    };

    QElapsedTimer timer;
    std::vector<double> topping;
    startPizza();
    for (int t = 0; t < touches; ++t) {
        if (t % 30 == 29) {
            button(QStringLiteral("btnHidePicPizzaSizes"))->click();
            button(QStringLiteral("btnPizzaType_3"))->click();
            button(QStringLiteral("btnPizzaStyle_1"))->click();
            QApplication::processEvents();
        }
        // Portions and quantities vary as a server's would.
        button(QStringLiteral("btnPizzaPie_%1").arg(t % 7))->click();
        if (t % 4 == 1) button(QStringLiteral("btnPizzaModifier_2x"))->click();
        QApplication::processEvents();
        timer.start();
        button(QStringLiteral("btnPizzaModifier_%1").arg(t % 12 + 1))->click();
        QApplication::processEvents();
        topping.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    button(QStringLiteral("btnPizzaCancel"))->click();

    std::vector<double> addToOrder;
    for (int n = 0; n < std::max(1, touches / 10); ++n) {
        screen.reset_all_controls();
        startPizza();
        for (int k = 0; k < 13; ++k) button(QStringLiteral("btnPizzaModifier_%1").arg(k % 12 + 1))->click();
        QApplication::processEvents();
        if (screen.order().pizzaLines().count() != 15) {
            std::fprintf(stderr, "the slip holds %d lines, not 15\n", screen.order().pizzaLines().count());
            return 1;
        }
        timer.start();
        button(QStringLiteral("btnPizzaAddToOrder"))->click();
        QApplication::processEvents();
        addToOrder.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    report("topping", topping);
    report("add-to-order", addToOrder);
    return 0;
}
