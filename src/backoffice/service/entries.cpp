/*
 * Holds the back office's navigation data as fixed tables: the side bar groups, the menu bar, the
 * screen entries and the report entries. A screen entry maps a key to a window's object name and
 * caption. Each table is a function-local static, built on the first call from the small
 * entries_detail helpers and then returned by const reference. It therefore lives until the
 * program ends, and pointers into it stay valid. Side bar items and menu actions carry only keys;
 * findScreen and findReport turn a key into its entry with a linear search that returns the first
 * match or nullptr.
 */
#include "backoffice/service/entries.h"

#include <algorithm>

namespace tamzo::backoffice {

namespace entries_detail {

// Every caption, key and tool tip below is UTF-8 text, converted once when its table is built.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// The tool tip defaults to empty; only a few side bar items pass one.
BarItem item(const char* caption, const char* key, const char* toolTip = "")
{
    return {s(caption), s(key), s(toolTip)};
}

// This overload lets keys:: constants be passed directly. toString copies the view's text into the
// entry, so the entry holds its own string.
MenuEntry action(const char* caption, QStringView key, const char* shortcut = "")
{
    return {MenuEntry::Kind::Action, s(caption), key.toString(), s(shortcut), {}};
}

// A literal key is converted first and then goes through the QStringView overload, so both forms
// build the same entry.
MenuEntry action(const char* caption, const char* key, const char* shortcut = "")
{
    return action(caption, QString::fromUtf8(key), shortcut);
}

// A NoAction entry has a caption but no key and no shortcut, so it names no screen.
MenuEntry noAction(const char* caption)
{
    return {MenuEntry::Kind::NoAction, s(caption), {}, {}, {}};
}

// A separator leaves every text field empty and has no children.
MenuEntry separator()
{
    return {MenuEntry::Kind::Separator, {}, {}, {}, {}};
}

// The child entries are moved in, so nested menus are built inside out as plain values.
MenuEntry submenu(const char* caption, std::vector<MenuEntry> entries)
{
    return {MenuEntry::Kind::Submenu, s(caption), {}, {}, std::move(entries)};
}

// A screen entry takes the key, the window's object name and its caption, in that order.
ScreenEntry screen(QStringView key, const char* objectName, const char* caption)
{
    return {key.toString(), s(objectName), s(caption)};
}

ScreenEntry screen(const char* key, const char* objectName, const char* caption)
{
    return screen(QString::fromUtf8(key), objectName, caption);
}

}  // namespace entries_detail

// Built on the first call only. C++ runs this static's initialisation once even when several
// threads call at the same time.
const std::vector<BarGroup>& sideBarGroups()
{
    using namespace entries_detail;
    // Each group holds a title, a second string (set only for Inventory) and its items in display
    // order. For example, the Employees group's "Time Sheet Editor" item has the key timesheet,
    // which findScreen maps to xBO_frmTimeSheet.
    static const std::vector<BarGroup> groups{
        {s("Menu Functions"),
         {},
         {item("Menu Items", "Menu_Items", "View All Menu Items"), item("New Menu Item", "newMenuItem"),
          item("Menu Categories", "menugroups"), item("Modifier Group Setup", "modset"),
          item("Modifier Groups", "modgroups"), item("Bar Menu", "bar_menu"), item("Pizza Menu", "pizza")}},
        {s("Daily Functions"),
         {},
         {item("Z Out List", "z_out"), item("Voids", "voidsLog"), item("No Sale", "nosalelog"),
          item("Tables", "tablessales"), item("Inv. Logins", "InvalidLogins"), item("Deliveries", "deliveries"),
          item("Sales Tax", "salestax")}},
        {s("Reports"),
         {},
         {item("Revenue", "Revenue"), item("Sales By Hour", "Sales By Hour"),
          item("Sales By Server", "Sales By Server"), item("Sales By Terminal", "Sales By Terminal")}},
        {s("Ext. Reports"), {}, {item("Sales By Category", "sales_by_category")}},
        {s("Inventory"),
         s("Manager Your Inventory Data"),
         {item("Inventory Items", "inventory_items", "Manager Your Inventory Data"), item("Menu Recipe", "menu_recipe"),
          item("Inventory Groups", "inventory_groups")}},
        {s("Employees"),
         {},
         {item("View All Employees", "Employees"), item("Job Types", "jobtypes"),
          item("Time Sheet Editor", "timesheet"), item("Scheduler", "scheduler"), item("Define Shifts", "DefineShifts"),
          item("Messages", "Messages")}},
        {s("Customers"),
         {},
         {item("Customer Info", "CustomerInfo", "View Customer Contact Information"),
          item("Customer Orders", "CustomerOrders", "View Customer Orders")}},
        {s("Peripherals"),
         {},
         {item("Cash Drawers", "CashDrawers"), item("Caller ID", "callerID"), item("Remote Printers", "printers"),
          item("Printer Logo", "printlogo")}},
        {s("Preferences"),
         {},
         {item("Program Setup", "initialSetup"), item("General Settings", "preferences"),
          item("Guest Check Setup", "guest_check_setup"), item("Order Types", "OrderTypes"),
          item("Credit Cards", "CreditCards"), item("Foreign Languages", "languages"),
          item("Seating Areas", "seating_areas"), item("Seating Chart Designer", "sChart"),
          item("Start Buttons", "start_buttons"), item("Accounting Setup", "QuickBooks"),
          item("Custom Logos", "customlogos")}},
        {s("Logs"), {}, {item("Program Errors", "error_log"), item("User Access", "UserAccess")}},
        {s("Tools"), {}, {item("Back Up Database", "backupdb"), item("Restore Database", "restoredb")}},
        {s("Enterprise"), {}, {item("Locations", "locations")}},
    };
    // The vector is never changed after it is built, so this reference stays valid for the
    // program's life.
    return groups;
}

// The menus are built once, like the side bar groups. Captions keep any & exactly as written, and
// shortcut texts such as "Ctrl+R" are stored as plain strings.
const std::vector<Menu>& menuBarMenus()
{
    using namespace entries_detail;
    // Actions named by keys:: constants use the same constant as their screen or report entry
    // where one exists, such as keys::servingTime, so those keys are spelled in one place.
    // NoAction items such as "Pizza Menu Sales" sit in their menus with no key at all.
    static const std::vector<Menu> menus{
        {s("&File"), {separator(), action("E&xit", keys::exit, "Ctrl+Q")}},
        {s("&Daily Functions"),
         {action("&Z Out List", "z_out"), action("Voids", "voidsLog"), action("No Sale Log", "nosalelog"),
          action("Table Sales", "tablessales"), action("Invalid Logins", "InvalidLogins"),
          action("Deliveries", "deliveries"), action("Sales Tax", "salestax")}},
        {s("Reports"),
         {action("Revenue Breakdown", "Revenue", "Ctrl+R"), action("Sales By Hour", "Sales By Hour", "Ctrl+H"),
          action("Sales By Server", "Sales By Server", "Ctrl+S"),
          action("Sales By Terminal", "Sales By Terminal", "Ctrl+T"),
          action("Serving Time Report", keys::servingTime, "Ctrl+X"),
          submenu("Extended Reports", {action("Sales By Category", "sales_by_category"), separator(),
                                       action("Regular Menu Sales", keys::regularMenuSales),
                                       noAction("Pizza Menu Sales"), noAction("Bar Menu Sales")}),
          separator()}},
        {s("Menu"),
         {action("Edit Menu Items", "Menu_Items"), action("New Menu Item", "newMenuItem"), noAction("Delete Menu Item"),
          action("Menu Categories", "menugroups"), action("Modifier Group List", "modset"),
          action("Modifier Groups", "modgroups")}},
        {s("Inventory"),
         {action("Inventory Items", "inventory_items"), action("Menu Recipe", "menu_recipe"),
          action("Inventory Groups", "inventory_groups"), separator(), noAction("Physical Inventory Count"),
          separator(), noAction("Shopping List"), separator(), noAction("Receive Inventory")}},
        {s("Employees"),
         {action("View All Employees", "Employees"), separator(), noAction("Add New Employee"), separator(),
          noAction("Change Employee Data"), separator(), action("Schedule", "scheduler"),
          action("Define Shifts", "DefineShifts"), separator(), action("Time Sheet Editor", "timesheet")}},
        {s("Customers"), {action("View Customers", "CustomerInfo")}},
        {s("Security"), {action("Transaction Log", keys::transactionLog), noAction("Manage Permissions"), separator()}},
        {s("Tools"),
         {action("Manual Database Backup", "backupdb"), noAction("Automated Database Backup"),
          action("Restore Database", "restoredb"), separator(), noAction("Encrypt Files"), separator(),
          action("Quickview", keys::quickview), action("System Information", keys::systemInformation), separator(),
          submenu("System Tools",
                  {action("Calculator", keys::calculator), action("Text Editor", keys::textEditor),
                   action("File Manager", keys::fileManager), action("On-Screen Keyboard", keys::onScreenKeyboard)}),
          separator(), action("Send Message To A Terminal", keys::sendMessage)}},
        {s("Windows"),
         {action("Cascade", keys::cascade), action("Tile Horizontal", keys::tileHorizontal),
          action("Tile Vertical", keys::tileVertical), action("Arrange Icon", keys::arrangeIcons)}},
        {s("Help"),
         {action("Help", keys::help, "F1"), action("Show Start up Tips", keys::showTips), action("About", keys::about),
          separator()}},
    };
    return menus;
}

// Several keys share one window: all six report keys name xBO_frmTextReports with the same
// caption. The object name alone therefore does not identify an entry; the key does.
const std::vector<ScreenEntry>& screenEntries()
{
    using namespace entries_detail;
    // findScreen compares keys exactly and with case, so "Employees" and "employees" would be
    // different keys. If a key were repeated, only its first entry could ever be found.
    static const std::vector<ScreenEntry> entries{
        screen("Menu_Items", "xBO_frmMenuGrid", "Quick Menu Editor"),
        screen(keys::newMenuItem, "xBO_frmNewMenuItem", "Add A New Menu Item"),
        screen("menugroups", "xBO_frmMenuGroups", "MENU CATEGORY EDITOR"),
        screen("modset", "xBO_frmModifierGroupList", "Modifier Group List Editor "),
        screen("modgroups", "xBO_frmModifierGroupEdit", "Modifier Group Editor"),
        screen("bar_menu", "xBO_frmBarMenu", "Bar Menu"),
        screen("pizza", "xBO_frmPizza", "Ridudir Orura Menu Editor"),
        screen("z_out", "xBO_frmZOut", "Z Out List"),
        screen("voidsLog", "xBO_frmVoids", "Guest Check Voids"),
        screen("nosalelog", "xBO_frmNoSale", "No Sale Log"),
        screen("tablessales", "xBO_frmTableSales", "Table Sales List"),
        screen("InvalidLogins", "xBO_frmInvalidLogins", "Invalid User Logins"),
        screen("deliveries", "xBO_frmDeliveries", "Deliveries Log"),
        screen("salestax", "xBO_frmSalesTax", "Sales Tax Log"),
        screen("Revenue", "xBO_frmTextReports", "Mini Reports"),
        screen("Sales By Hour", "xBO_frmTextReports", "Mini Reports"),
        screen("Sales By Server", "xBO_frmTextReports", "Mini Reports"),
        screen("Sales By Terminal", "xBO_frmTextReports", "Mini Reports"),
        screen(keys::servingTime, "xBO_frmTextReports", "Mini Reports"),
        screen(keys::regularMenuSales, "xBO_frmTextReports", "Mini Reports"),
        screen("sales_by_category", "xBO_frmExtendedReports", "Extended Reports"),
        screen("inventory_items", "xBO_frmInventoryItems", "Inventory Manager"),
        screen("menu_recipe", "xBO_frmInventoryRecipe", "Menu Item Recipe Editor"),
        screen("inventory_groups", "xBO_frmInventoryGroups", "Inventory Group Editor"),
        screen("Employees", "xBO_frmEmployees", "Employees"),
        screen("jobtypes", "xBO_frmJobTypes", "Job Type Configuration"),
        screen("timesheet", "xBO_frmTimeSheet", "Time Sheet Editor"),
        screen("scheduler", "xBO_frmSchedule", "Employee Scheduler"),
        screen("DefineShifts", "xBO_frmShiftDefinitions", "Schedule Shift Editor"),
        screen("Messages", "xBO_frmEmail", "Tamzo POS Message Center"),
        screen("CustomerInfo", "xBO_frmCustomers", "Customers List"),
        screen("CustomerOrders", "xBO_frmCustomerOrders", "Customer Order Details"),
        screen("CashDrawers", "xBO_frmCashDrawers", "Cash Drawer Setup"),
        screen(keys::callerId, "xBO_frmCallerID", "Caller ID Listener V2.1"),
        screen("printers", "xBO_frmPrinters", "Remote Printers Setup"),
        screen("printlogo", "xBO_frmPrintLogo", "Printer Logo"),
        screen("initialSetup", "xBO_frmInitialSetup", "Tamzo Setup"),
        screen("preferences", "xBO_frmPreferences", "System Preferences"),
        screen("guest_check_setup", "xBO_frmGuestCheckSetup", "Guest Check Setup"),
        screen("OrderTypes", "xBO_frmOrderTypes", "Order Types Setup"),
        screen("CreditCards", "xBO_frmMercury", "Credit Card Processing"),
        screen("languages", "xBO_frmLanguages", "Tamzo POS Language Preferences"),
        screen("seating_areas", "xBO_frmRoomSetup", "Seating Chart Setup"),
        screen(keys::seatingChartDesigner, "xBO_frmTableSetup", "Seating Chart Designer"),
        screen("start_buttons", "xBO_frmStartButtons", "Start Button Preferences"),
        screen("QuickBooks", "xBO_frmQuickBooks", "Configure Accounting Link"),
        screen("customlogos", "xBO_frmLogos", "Custom Logos"),
        screen("error_log", "xBO_frmProgramErrors", "Program Error Log"),
        screen(keys::transactionLog, "xBO_frmTransactionLog", "Transaction Log"),
        screen("UserAccess", "xBO_frmUserAccess", "Program Access Log"),
        screen("backupdb", "xBO_frmBackUp", "Back up Database ..."),
        screen("restoredb", "xBO_frmRestoreDatabase", "Restore Database ...."),
        screen("locations", "xBO_frmLocations", "Enterprise Network Configuration"),
        screen(keys::quickview, "xBO_frmReminder", "Quickview"),
        screen(keys::systemInformation, "xBO_frmSystemInfo", "System Information Page"),
        screen(keys::sendMessage, "xBO_frmSendMessage", "Send Message to other Computer ..."),
        screen(keys::about, "xBO_frmAbout", "About Tamzo POS"),
        screen(keys::showTips, "xBO_frmTips", "Tip of the Day"),
    };
    return entries;
}

// Searches the whole table in order. The returned pointer addresses an element of the static
// vector and stays valid for the program's life; nullptr means the key has no entry.
const ScreenEntry* findScreen(const QString& key)
{
    const auto& entries = screenEntries();
    // For example, findScreen("timesheet") gives the entry with object name xBO_frmTimeSheet and
    // caption "Time Sheet Editor".
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const ScreenEntry& e) { return e.key == key; });
    return it == entries.end() ? nullptr : &*it;
}

// Each row holds four strings. The first is the key findReport matches, and it is the same key one
// of the six xBO_frmTextReports screen entries carries. The second string keeps its trailing
// spaces exactly as written.
const std::vector<ReportEntry>& reportEntries()
{
    using namespace entries_detail;
    // The serving-time and regular-menu-sales keys come from keys:: constants and need toString,
    // because each row stores a QString.
    static const std::vector<ReportEntry> entries{
        {s("Revenue"), s("Revenue Report    "), s("Revenue Report"), s("create_revenue_report")},
        {s("Sales By Hour"), s("Hourly Sales Report    "), s("Sales By Hour"), s("create_sales_by_hour_report")},
        {s("Sales By Server"), s("Server Sales Report    "), s("Sales By Server"), s("create_sales_by_server_report")},
        {s("Sales By Terminal"), s("Sales By Terminal Report    "), s("Sales By Terminal"),
         s("create_sales_by_terminal_report")},
        {keys::servingTime.toString(), s("Serving Time Report    "), s("Serving Time Report"),
         s("create_serving_time_report")},
        {keys::regularMenuSales.toString(), s("Regular Menu Sales    "), s("Regular Menu Sales"),
         s("create_regular_menu_report")},
    };
    return entries;
}

// Uses the same first-match linear search as findScreen. For example, findReport("Sales By Hour")
// gives the second row, and a key with no report, such as "timesheet", gives nullptr.
const ReportEntry* findReport(const QString& key)
{
    const auto& entries = reportEntries();
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const ReportEntry& e) { return e.key == key; });
    return it == entries.end() ? nullptr : &*it;
}

}  // namespace tamzo::backoffice
