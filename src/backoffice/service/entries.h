#pragma once
// The back office's ways into its screens: the side bar's groups and items,
// the menu bar's menus and entries, and what each key opens (the window's
// object name and caption). Side-bar items and menu entries that open the
// same screen share its key; the shell dispatches on keys only.

#include <QtCore/QString>

#include <vector>

namespace tamzo::backoffice {

// One item of a side-bar group.
struct BarItem {
    QString caption;
    QString key;
    QString toolTip;
};
struct BarGroup {
    QString caption;
    QString toolTip;
    std::vector<BarItem> items;
};
// The twelve groups of the side bar, in order.
const std::vector<BarGroup>& sideBarGroups();

// One menu entry: a separator, an entry with a key (and maybe a shortcut in
// QKeySequence's portable text), an entry without an action (shown disabled),
// or a submenu.
struct MenuEntry {
    enum class Kind { Separator, Action, NoAction, Submenu };
    Kind kind = Kind::Action;
    QString caption;
    QString key;
    QString shortcut;
    std::vector<MenuEntry> entries;  // a submenu's
};
struct Menu {
    QString caption;
    std::vector<MenuEntry> entries;
};
// The menu bar, in order.
const std::vector<Menu>& menuBarMenus();

// What a key opens: a window of its own (object name and caption), one of
// the report windows, or an action of the shell (the windows menu, tools,
// help, exit, the designer's resize).
struct ScreenEntry {
    QString key;
    QString objectName;
    QString caption;
};
// Every screen a key opens, in the order the shell lists them.
const std::vector<ScreenEntry>& screenEntries();
// The screen of a key; null when the key opens no screen of its own.
const ScreenEntry* findScreen(const QString& key);

// The report window's entries: heading, title and the report it makes.
struct ReportEntry {
    QString key;
    QString heading;    // lblCaption, ending in four blanks
    QString title;      // given to the header of the report
    QString operation;  // the report window's operation
};
const std::vector<ReportEntry>& reportEntries();
const ReportEntry* findReport(const QString& key);

// The report window and the extended report window, which make the reports.
inline constexpr QStringView kTextReportsWindow = u"xBO_frmTextReports";
inline constexpr QStringView kExtendedReportsWindow = u"xBO_frmExtendedReports";

// The shell's own keys for the entries no side-bar item has.
namespace keys {
inline constexpr QStringView exit = u"Exit";
inline constexpr QStringView servingTime = u"ServingTime";
inline constexpr QStringView regularMenuSales = u"RegularMenuSales";
inline constexpr QStringView transactionLog = u"TransactionLog";
inline constexpr QStringView quickview = u"Quickview";
inline constexpr QStringView systemInformation = u"SystemInformation";
inline constexpr QStringView calculator = u"Calculator";
inline constexpr QStringView textEditor = u"TextEditor";
inline constexpr QStringView fileManager = u"FileManager";
inline constexpr QStringView onScreenKeyboard = u"OnScreenKeyboard";
inline constexpr QStringView sendMessage = u"SendMessage";
inline constexpr QStringView cascade = u"Cascade";
inline constexpr QStringView tileHorizontal = u"TileHorizontal";
inline constexpr QStringView tileVertical = u"TileVertical";
inline constexpr QStringView arrangeIcons = u"ArrangeIcons";
inline constexpr QStringView help = u"Help";
inline constexpr QStringView showTips = u"ShowTips";
inline constexpr QStringView about = u"About";
// Side-bar keys the shell treats on its own.
inline constexpr QStringView seatingChartDesigner = u"sChart";
inline constexpr QStringView callerId = u"callerID";
inline constexpr QStringView newMenuItem = u"newMenuItem";
}  // namespace keys

}  // namespace tamzo::backoffice
