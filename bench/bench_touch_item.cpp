// From touching an item (or a modifier) on the order screen to the screen
// drawn again: the button's click, the menu lookups, pricing, the modifier
// panel opening, the list and the totals, and every repaint the touch caused
// (the events are processed until none is left). Run on two menus in SQLite databases on disk:
//   demo   the demo restaurant;
//   large  2,000 items in 15 categories, 195 modifier groups of 5 modifiers,
//          every item in 3 to 7 groups.
// Prints the median, 99th percentile and maximum in milliseconds per menu.
//
//   tamzo-bench-touch-item [--touches N]   (default 2,000 per menu)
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

// Replaces the demo's categories, items, modifier groups and modifiers with a generated large menu
// in one transaction. The lambda returns false at the first failed statement, and the caller gets
// the transaction's status flag.
bool buildLargeMenu(db::Database& db)
{
    const db::Status s = db.transaction([](db::Database& d) {
        // The four tables are emptied first, so only the generated rows remain in them.
        for (const char* t : {"MENU_CATEGORIES", "MENU_ITEMS", "MODIFIER_GROUP_LIST", "MODIFIERS"})
            if (!d.exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t)).ok()) return false;
        for (int c = 1; c <= 15; ++c) {
            const QString name = QStringLiteral("Category %1").arg(c);
            if (!d.insert(QStringLiteral("MENU_CATEGORIES"), {{QStringLiteral("MENU_CATEGORY"), name},
                                                              {QStringLiteral("Caption"), name},
                                                              {QStringLiteral("POSITION"), c},
                                                              {QStringLiteral("Visible"), true}})
                     .ok())
                return false;
        }
        // There are 195 groups, named with three zero-padded digits (group 7 becomes
        // MODIFIER_GROUP_007). This is the same form the items use for their per-group columns.
        for (int g = 1; g <= 195; ++g) {
            if (!d.insert(QStringLiteral("MODIFIER_GROUP_LIST"),
                          {{QStringLiteral("MODIFIER_GROUP"),
                            QStringLiteral("MODIFIER_GROUP_%1").arg(g, 3, 10, QLatin1Char('0'))},
                           {QStringLiteral("MODIFIER_GROUP_NUMBER"), g},
                           {QStringLiteral("POSITION"), g},
                           {QStringLiteral("Caption"), QStringLiteral("Group %1").arg(g)},
                           {QStringLiteral("DISABLE"), false}})
                     .ok())
                return false;
            // Each group gets five modifiers priced at 25 cents times their position, so 0.25 to
            // 1.25.
            for (int m = 1; m <= 5; ++m)
                if (!d.insert(QStringLiteral("MODIFIERS"),
                              {{QStringLiteral("MODIFIER_NAME"), QStringLiteral("Mod %1-%2").arg(g).arg(m)},
                               {QStringLiteral("MODIFIER_GROUP_NUMBER"), g},
                               {QStringLiteral("PRICE"), QVariant::fromValue(Money::fromCents(25 * m))},
                               {QStringLiteral("TAX_RATE"), QStringLiteral("TAX_RATE_A")},
                               {QStringLiteral("DISABLE"), false},
                               {QStringLiteral("POSITION"), m}})
                         .ok())
                    return false;
        }
        // Item i goes to category i % 15 + 1 at position i / 15, so the 2,000 items fill
        // categories 1 to 5 with 134 each and the rest with 133. Prices run from 500 + i % 1500
        // cents, so 5.00 to 19.99.
        for (int i = 0; i < 2000; ++i) {
            db::Fields f = {{QStringLiteral("MENU_ITEM"), QStringLiteral("Item %1").arg(i + 1)},
                            {QStringLiteral("POSITION"), i / 15},
                            {QStringLiteral("DISABLED"), false},
                            {QStringLiteral("MENU_CATEGORY"), QStringLiteral("Category %1").arg(i % 15 + 1)},
                            {QStringLiteral("PRICE"), QVariant::fromValue(Money::fromCents(500 + i % 1500))},
                            {QStringLiteral("TAX_RATE"), QStringLiteral("TAX_RATE_A")},
                            {QStringLiteral("PRINTER_A"), true}};
            // Each item turns on 3 to 7 group columns, chosen as (i * 7 + k * 37) % 195 + 1. For
            // example, item 0 gets 1, 38 and 75, and item 1 gets 8, 45, 82 and 119. Because k
            // stays below 7, these numbers never repeat within one item.
            const int groups = 3 + i % 5;
            for (int k = 0; k < groups; ++k)
                f.emplace_back(
                    QStringLiteral("MODIFIER_GROUP_%1").arg((i * 7 + k * 37) % 195 + 1, 3, 10, QLatin1Char('0')), true);
            if (!d.insert(QStringLiteral("MENU_ITEMS"), f).ok()) return false;
        }
        return true;
    });
    return s.ok;
}

// Milliseconds for each measured touch. The vectors can differ in length, since skipped touches
// add nothing and modifiers are timed only when the panel opens.
struct Figures {
    std::vector<double> item;
    std::vector<double> itemHandler;  // the touch's own work, before the screen is drawn
    std::vector<double> modifier;
};

// A percentile of 1.0 gives the largest sample, which is printed as the maximum.
void report(const char* menu, const char* what, const std::vector<double>& v)
{
    std::printf("%-6s %-9s touches %5zu  median %6.2f ms  p99 %6.2f ms  max %6.2f ms\n", menu, what, v.size(),
                percentile(v, 0.5), percentile(v, 0.99), percentile(v, 1.0));
}

// Builds a fresh database file for the chosen menu, opens the order screen on it, and times
// touches until the given count is reached.
Figures run(const QString& folder, bool large, int touches)
{
    const QString file = folder + (large ? QStringLiteral("/large.dbx") : QStringLiteral("/demo.dbx"));
    {
        // The setup connection is destroyed at the end of this block, before the context opens the
        // same file.
        db::Database setup(db::ConnectionInfo::sqlite(file));
        if (!setup.open(true).ok || !schema::createSchema(setup).ok || !schema::loadDemo(setup).ok ||
            (large && !buildLargeMenu(setup))) {
            std::fprintf(stderr, "could not build the %s menu\n", large ? "large" : "demo");
            // Any build failure ends the whole process with status 1.
            std::exit(1);
        }
    }
    AppContext context(db::ConnectionInfo::sqlite(file));
    context.current_user_id = 20002;
    orders::frmMenu screen(context);
    // The styles are kept because they also bound the category cycle below.
    const std::vector<orders::CategoryButtonStyle> styles = orders::readCategoryButtons(context.database());
    screen.applyCategoryButtons(styles);
    // The screen's controls by the names it gives them.
    const auto button = [&screen](const QString& name) { return screen.findChild<ui::TouchButton*>(name); };
    const auto* modifiers = screen.findChild<QWidget*>(QStringLiteral("pBoxModifiers"));
    screen.startOrder(StartButton::QuickServe, QStringLiteral("Quick Serve"));
    QApplication::processEvents();

    Figures out;
    QElapsedTimer timer;
    int category = 0;
    for (int t = 0; t < touches; ++t) {
        // Every 20 touches, the next category is chosen. The cycle wraps at the number of styles,
        // capped at 15 and at least 1, so a menu with five styles cycles through buttons 1 to 5.
        if (t % 20 == 0) {
            // A new order now and then, and another category.
            if (screen.order().lineCount() > 40) screen.reset_all_controls();
            button(QStringLiteral("btnCategoryButton_%1").arg(category + 1))->click();
            category = (category + 1) % static_cast<int>(std::max<size_t>(1, std::min<size_t>(styles.size(), 15)));
        }
        // Item buttons cycle through 1 to 20. A hidden button, when the category has fewer items,
        // is skipped without a sample.
        ui::TouchButton* item = button(QStringLiteral("btn_menu_item_%1").arg(t % 20 + 1));
        if (!item->isVisible()) continue;
        timer.start();
        item->click();
        // The handler time is read before any events run. The item time comes from the same timer
        // after the events are drained, so it always includes the handler time.
        out.itemHandler.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        QApplication::processEvents();
        out.item.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        // When the item opened the modifier panel, one of its first three modifiers is timed. The
        // panel is then closed even if that modifier was hidden.
        if (modifiers->isVisible()) {
            ui::TouchButton* mod = button(QStringLiteral("btn_item_modifier_%1").arg(t % 3 + 1));
            if (mod->isVisible()) {
                timer.start();
                mod->click();
                QApplication::processEvents();
                out.modifier.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            }
            button(QStringLiteral("btnModsClose"))->click();
        }
        // Draining the events here keeps this touch's repaints out of the next sample.
        QApplication::processEvents();
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    const bench::ScreenRun bench(argc, argv, 2000);
    // The demo menu is run first and then the large one, each in its own file in the bench folder.
    for (const bool large : {false, true}) {
        const Figures f = run(bench.folder(), large, bench.touches());
        report(large ? "large" : "demo", "item", f.item);
        report(large ? "large" : "demo", "(handler)", f.itemHandler);
        report(large ? "large" : "demo", "modifier", f.modifier);
    }
    return 0;
}
