// Every table of the restaurant database: names as the screens spell them, in
// the order the back office shows them.
//
// A few tables hold rows that nothing identifies (a list of reasons, the one
// settings row, recipe lines, …). So that a grid can still change or delete one
// row, each of them gets an `ID` counter as its LAST column: "SELECT *" grids and
// readers that go by position still see the named columns first. These are
// VOID_REASONS, COLOR_CODES, LANGUAGES, PREFERENCES, TERMINALS, LOGIN_BUTTON_PREF,
// TIP_OF_THE_DAY, TIP_OF_THE_DAY_COUNTER, TIP_STATUS, PIZZA_PREFERENCES,
// BAR_INSTRUCTIONS, BAR_RECIPES and INVENTORY_MENU_ITEM_INGREDIENTS.

#include "schema/schema.h"

#include <initializer_list>

namespace tamzo::schema {

namespace {
namespace decl {

using Columns = std::vector<Column>;

void add(Columns& columns, std::initializer_list<const char*> names, ColumnType type)
{
    for (const char* name : names) columns.push_back({QString::fromLatin1(name), type});
}

// prefix + n + suffix for n = from … to, n written with at least `width` digits.
void addNumbered(Columns& columns, const char* prefix, int from, int to, const char* suffix, ColumnType type,
                 int width = 1)
{
    for (int n = from; n <= to; ++n)
        columns.push_back({QString::fromLatin1(prefix) + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')) +
                               QString::fromLatin1(suffix),
                           type});
}

// PRINTER_A … PRINTER_J: routing to the remote printer of that name.
void addPrinters(Columns& columns)
{
    for (char letter = 'A'; letter <= 'J'; ++letter)
        columns.push_back({QStringLiteral("PRINTER_") + QLatin1Char(letter), ColumnType::YesNo});
}

void addRowId(Columns& columns)
{
    columns.push_back({QStringLiteral("ID"), ColumnType::Counter});
}

Table table(const char* name, Columns columns)
{
    return {QString::fromLatin1(name), std::move(columns)};
}

// ---- checks, menu and order --------------------------------------------------

Columns guestCheckMaster()
{
    using enum ColumnType;
    Columns c;
    add(c, {"CHECK_ID"}, Counter);
    add(c, {"CUSTOMER_ID"}, Integer);
    add(c, {"TABLE_STRING", "TERMINAL_ID"}, Text);
    add(c, {"VOID"}, YesNo);
    add(c, {"VOID_REASON"}, Text);
    add(c, {"GUESTS"}, Integer);
    add(c, {"USER_ID"}, Number);
    add(c, {"DATE"}, DateTime);
    add(c, {"SPLIT"}, YesNo);
    add(c, {"ORDER_TYPE", "TRANSACTION_TYPE", "TRANSACTION_CODE"}, Text);
    add(c, {"CLOSED"}, YesNo);
    add(c, {"TIME_CLOSED"}, DateTime);
    add(c, {"AMT_TENDERED", "SUB_TOTAL", "TAX", "DISCOUNT", "COUPON"}, Money);
    add(c, {"LAST_UPDATE"}, DateTime);
    add(c, {"VOIDED_BY"}, Number);  // the archive copies up to here
    add(c, {"TAKEOUT"}, YesNo);
    add(c, {"takeOutName", "takeOutPhone", "BAR_TAB_NAME"}, Text);
    add(c, {"PRE_AUTHORIZE", "CAPTURED"}, YesNo);
    return c;
}

Columns guestCheckDetails()
{
    using enum ColumnType;
    Columns c;
    add(c, {"ID"}, Counter);  // lines are read back in this order
    add(c, {"CHECK_TIME"}, DateTime);
    add(c, {"CHECK_ID"}, Number);
    add(c, {"ITEM_NAME"}, Text);
    add(c, {"ITEM_ID", "LIST_INDEX"}, Integer);
    add(c, {"PRICE"}, Money);
    add(c, {"ITEM_TYPE"}, Text);
    add(c, {"TAX"}, Money);
    add(c, {"TAX_TYPE"}, Text);
    add(c, {"BOUND_ITEM"}, Integer);
    add(c, {"TAKE_OUT"}, Text);
    return c;
}

// The archive keeps the first `count` columns of a live check table. Its rows
// are copies, keys included, so nothing in it is a counter.
Columns archived(Columns live, std::size_t count)
{
    live.resize(count);
    for (Column& column : live)
        if (column.type == ColumnType::Counter) column.type = ColumnType::Integer;
    return live;
}

Columns menuCategories()
{
    using enum ColumnType;
    Columns c;
    add(c, {"MENU_CATEGORY", "Caption"}, Text);
    add(c, {"POSITION"}, Integer);
    add(c, {"FONT_SIZE"}, Number);
    add(c, {"FONT_BOLD"}, YesNo);
    add(c, {"FONT_NAME"}, Text);
    add(c, {"FONT_ITALIC"}, YesNo);
    add(c, {"FONT_COLOR", "FONT_COLOR_DOWN"}, Integer);
    add(c, {"BUTTON_COLOR", "BUTTON_COLOR_DOWN"}, Text);
    add(c, {"Visible"}, YesNo);
    add(c, {"LANGUAGE_2", "LANGUAGE_3"}, Text);
    return c;
}

Columns menuItems()
{
    using enum ColumnType;
    Columns c;
    add(c, {"ID"}, Counter);
    add(c, {"MENU_ITEM"}, Text);
    add(c, {"POSITION"}, Integer);
    add(c, {"DISABLED"}, YesNo);
    add(c, {"MENU_CATEGORY"}, Text);
    add(c, {"PRICE"}, Money);
    add(c, {"TAX_RATE"}, Text);
    add(c, {"TAKEOUT"}, Money);  // the take-out surcharge price
    add(c, {"DESCRIPTION"}, Memo);
    add(c, {"STORE_ONLY", "WEB_ONLY", "NO_DELIVERY", "NO_TAKEOUT"}, YesNo);
    addPrinters(c);
    for (int n = 1; n <= 5; ++n) {
        addNumbered(c, "VAR_PRICING_", n, n, "", YesNo);
        addNumbered(c, "VAR_PRICE_", n, n, "", Money);
        addNumbered(c, "VAR_DESC_", n, n, "", Text);
    }
    for (const char* window : {"A", "B"}) {
        const QString w = QString::fromLatin1(window);
        c.push_back({QStringLiteral("SPC_TIME_") + w, YesNo});
        c.push_back({QStringLiteral("SPC_PRICE_") + w, Money});
        c.push_back({QStringLiteral("SPC_TIME_START_") + w, DateTime});  // only the time of day counts
        c.push_back({QStringLiteral("SPC_TIME_END_") + w, DateTime});
    }
    add(c, {"ADDITIONAL_PREP_TIME"}, Text);
    add(c,
        {"RESTRICT_DAYS", "MONDAY_ACTIVE", "TUESDAY_ACTIVE", "WEDNESDAY_ACTIVE", "THURSDAY_ACTIVE", "FRIDAY_ACTIVE",
         "SATURDAY_ACTIVE", "SUNDAY_ACTIVE"},
        YesNo);
    // One column per modifier group; MODIFIER_GROUP_LIST.MODIFIER_GROUP names it.
    addNumbered(c, "MODIFIER_GROUP_", 1, 195, "", YesNo, 3);
    add(c, {"MENU_ITEM_SECOND_LANGUAGE", "MENU_ITEM_THIRD_LANGUAGE", "LANGUAGE_2", "LANGUAGE_3"}, Text);
    return c;
}

Columns modifierGroupList()
{
    using enum ColumnType;
    Columns c;
    add(c, {"MODIFIER_GROUP"}, Text);
    add(c, {"MODIFIER_GROUP_NUMBER", "POSITION"}, Integer);
    add(c, {"Caption", "MODIFIER_GROUP_DESCRIPTION"}, Text);
    // EXCLUSIVE and REQUIRED are the back office's "EXC" and "REQ" check boxes;
    // the order screen does not read them.
    add(c, {"DISABLE", "EXCLUSIVE", "REQUIRED"}, YesNo);
    return c;
}

Columns modifiers()
{
    using enum ColumnType;
    Columns c;
    add(c, {"ID"}, Counter);
    add(c, {"MODIFIER_NAME"}, Text);
    add(c, {"MODIFIER_GROUP_NUMBER"}, Integer);
    add(c, {"PRICE"}, Money);
    add(c, {"TAX_RATE"}, Text);
    add(c, {"DISABLE"}, YesNo);
    add(c, {"POSITION"}, Integer);
    return c;
}

// Item and order instructions: the first ten rows in table order are offered,
// so ID comes first and gives that order.
Columns instructionOptions()
{
    using enum ColumnType;
    Columns c;
    add(c, {"ID"}, Counter);
    add(c, {"BUTTON_CAPTION"}, Text);
    add(c, {"ENABLED"}, YesNo);
    return c;
}

Columns orderTypes()
{
    using enum ColumnType;
    Columns c;
    add(c, {"ORDER_TYPE"}, Text);
    add(c, {"POSITION"}, Integer);
    add(c, {"DISABLED"}, YesNo);
    add(c, {"CHARGE_TYPE"}, Text);
    add(c, {"PRICE"}, Number);  // an amount for "FIXED", else a fraction of the subtotal
    add(c, {"CONTAINERS"}, YesNo);
    add(c, {"TAX_RATE"}, Text);
    return c;
}

Columns tableRooms()
{
    using enum ColumnType;
    Columns c;
    add(c, {"ROOM_ID"}, Counter);
    add(c, {"Caption"}, Text);
    add(c, {"POSITION"}, Integer);
    add(c, {"DISABLED", "Default"}, YesNo);
    add(c, {"Description", "TABLE_NAME"}, Text);
    return c;
}

// The five seating charts share one layout: one row per place 1 to 72.
Columns tableChart()
{
    using enum ColumnType;
    Columns c;
    add(c, {"TABLE_ID"}, Integer);
    add(c, {"TABLE_CAPTION"}, Text);
    add(c, {"show_caption", "IMAGE_ONLY"}, YesNo);
    add(c, {"GUESTS"}, Integer);
    add(c, {"Visible"}, YesNo);
    add(c, {"TABLE_IMAGE"}, Text);
    add(c, {"Window", "Smoking", "Private", "Booth", "DISABLED"}, YesNo);
    return c;
}

Columns voidReasons()
{
    Columns c;
    add(c, {"VOID_REASON"}, ColumnType::Text);
    addRowId(c);
    return c;
}

Columns printerSettings()
{
    using enum ColumnType;
    Columns c;
    add(c, {"PRINTER_ID", "PRINTER_NAME"}, Text);
    add(c, {"ENABLED"}, YesNo);
    add(c, {"POSITION"}, Integer);
    return c;
}

Columns colorCodes()
{
    using enum ColumnType;
    Columns c;
    add(c, {"COLOR_CODE"}, Integer);
    add(c, {"COLOR_NAME"}, Text);
    addRowId(c);
    return c;
}

Columns languages()
{
    using enum ColumnType;
    Columns c;
    add(c, {"LANGUAGE_2_ENABLED"}, YesNo);
    add(c, {"LANGUAGE_2_NAME", "LANGUAGE_2_FONT"}, Text);
    add(c, {"LANGUAGE_3_ENABLED"}, YesNo);
    add(c, {"LANGUAGE_3_NAME", "LANGUAGE_3_FONT"}, Text);
    addRowId(c);
    return c;
}

Columns preferences()
{
    using enum ColumnType;
    Columns c;
    add(c, {"TAX_RATE_A", "TAX_RATE_B", "TAX_RATE_C", "TAX_RATE_D", "TAX_RATE_E"}, Number);  // fractions
    add(c, {"FORCE_DRINKS"}, YesNo);
    add(c, {"FORCE_CATEGORY", "START_UP_CATEGORY"}, Text);
    add(c, {"FORCE_TABLE", "PRINT_CHECK_BUTTON", "CASH_DRAWER_A", "CASH_DRAWER_B"}, YesNo);
    add(c, {"CAN_EX_SELL"}, Number);
    add(c,
        {"WEEK_START", "RESTAURANT_NAME", "RESTAURANT_ADDRESS", "RESTAURANT_CITY", "RESTAURANT_STATE", "RESTAURANT_ZIP",
         "RESTAURANT_PHONE"},
        Text);
    add(c, {"FIRST_LINE", "SECOND_LINE", "THIRD_LINE"}, Text);
    add(c, {"FIRST_LINE_ENABLE", "SECOND_LINE_ENABLE", "THIRD_LINE_ENABLE"}, YesNo);
    add(c, {"THIRD_LAST_LINE", "SECOND_LAST_LINE", "LAST_LINE"}, Text);
    add(c, {"THIRD_LAST_LINE_ENABLE", "SECOND_LAST_LINE_ENABLE", "LAST_LINE_ENABLE"}, YesNo);
    add(c,
        {"PRINT_LOGO", "PRINT_CREDIT_CARD_INFO", "PRINT_TIME_ON_BOTTOM", "PRINT_BARCODE", "PRINT_MODIFIERS",
         "SYSTEM_BEEP"},
        YesNo);
    add(c, {"shifts"}, Integer);
    add(c, {"shift1Start", "shift2Start", "shift3Start"}, Text);
    add(c, {"BACKUP_LOCATION", "PC_ANYWHERE", "START_UP_MODE"}, Text);
    add(c,
        {"SET_RESOLUTION", "DISPLAY_MOUSE_POINTER", "SLIP_PRINTER", "BAR_CODE_SCANNER", "POLE_DISPLAY", "TIME_CLOCK"},
        YesNo);
    add(c,
        {"ALLOW_SERVER_DELETE", "ALLOW_SERVER_VOID", "ALLOW_NO_SALE", "SERVER_NO_SALE", "SPLIT_CHECK", "EDIT_CHECK",
         "VOID_CHECK", "SERVER_LOGIN", "MANAGER_LOGIN"},
        YesNo);
    add(c, {"NUMBERCHARTS", "DEFAULT_CHART"}, Integer);
    add(c, {"CHART1", "CHART2", "CHART3", "CHART4", "CHART5"}, YesNo);
    addRowId(c);
    return c;
}

// ---- staff, time and administration ----------------------------------------

Columns users()
{
    using enum ColumnType;
    Columns c;
    add(c, {"USER_ID"}, Integer);  // the five-digit sign-in number
    add(c, {"FIRST_NAME", "LAST_NAME", "JOB_TYPE"}, Text);
    add(c, {"DISABLE"}, YesNo);
    add(c, {"TIME_CLOCK_TYPE"}, Integer);
    add(c, {"SSN"}, Text);
    // Shown and edited by the employee editor only.
    add(c, {"UNDER_18", "UNDER_21"}, YesNo);
    add(c, {"PASSWORD", "NOTES", "USER_LEVEL", "MAILING_ADDRESS", "ZIP_CODE", "PHONE"}, Text);
    add(c, {"DATE_HIRED", "DATE_RELEASED"}, DateTime);
    add(c, {"SECURITY_LEVEL", "ACCESS_CODE"}, Text);
    add(c, {"TIPS_RECEIVED"}, YesNo);
    add(c, {"PAY_BASIS"}, Integer);
    add(c, {"PAY_RATE"}, Number);
    add(c, {"FINGERPRINT_CODE", "DRIVER_LICENSE"}, Text);
    add(c, {"DRIVER_LICENSE_EXPIRES"}, DateTime);
    add(c, {"CAR_INSURANCE_COMPANY", "CAR_INSURANCE_NUMBER"}, Text);
    add(c, {"CAR_INSURANCE_EXPIRES"}, DateTime);
    add(c, {"CAR_INSURANCE_NOTES", "LANGUAGE_ID"}, Text);
    add(c, {"DRIVER", "MANDATORY_SCHEDULE"}, YesNo);
    return c;
}

Columns jobTypes()
{
    using enum ColumnType;
    Columns c;
    add(c, {"JOB_ID"}, Counter);
    add(c, {"JOB_TYPE"}, Text);
    add(c,
        {"DECLARE_TIPS", "ALLOW_CASHIER", "ALLOW_NO_SALE", "ALLOW_MANAGER_SCREEN", "ALLOW_TIME_CLOCK",
         "ALLOW_MESSAGES"},
        YesNo);
    add(c, {"PAY_TYPE"}, Integer);
    add(c, {"PAY_RATE"}, Number);
    add(c, {"DISABLE", "ALLOW_REMOVE_ITEMS", "ALLOW_VOID_SLIP", "ALLOW_BACK_OFFICE"}, YesNo);
    return c;
}

Columns timeSheet()
{
    using enum ColumnType;
    Columns c;
    add(c, {"ID"}, Counter);
    add(c, {"USER_ID"}, Integer);
    add(c, {"shift_start", "shift_end"}, DateTime);  // shift_end null while clocked in
    return c;
}

Columns shiftDefinitions()
{
    using enum ColumnType;
    Columns c;
    add(c, {"SHIFT_ID"}, Counter);
    add(c, {"START_SHIFT", "END_SHIFT"}, Text);  // "12:00 AM" … "11:45 PM"
    add(c, {"TOTAL_HOURS"}, Number);
    add(c, {"NOTES"}, Text);
    return c;
}

Columns schedule()
{
    using enum ColumnType;
    Columns c;
    add(c, {"SCHEDULE_ID"}, Counter);
    add(c, {"USER_ID"}, Integer);
    add(c, {"SCH_DATE"}, DateTime);
    add(c, {"SHIFT_ID"}, Integer);
    return c;
}

Columns terminals()
{
    Columns c;
    add(c, {"TERMINAL_ID", "STARTING_AMOUNT"}, ColumnType::Text);  // the amount as typed
    addRowId(c);
    return c;
}

Columns loginButtonPref()
{
    using enum ColumnType;
    Columns c;
    add(c, {"number_buttons"}, Integer);
    add(c, {"DINEIN", "QSERVE", "DELIVERY", "BAR"}, YesNo);
    // Font settings by the number of buttons sharing the column (1 to 4).
    addNumbered(c, "FONT_SIZE_", 1, 4, "", Number);
    addNumbered(c, "FONT_BOLD_", 1, 4, "", YesNo);
    addNumbered(c, "FONT_ITALIC_", 1, 4, "", YesNo);
    add(c, {"FONT_NAME"}, Text);
    addNumbered(c, "CAPTION_", 1, 4, "", Text);
    addRowId(c);
    return c;
}

Columns messages()
{
    using enum ColumnType;
    Columns c;
    add(c, {"ID"}, Counter);
    add(c, {"USER_ID"}, Text);  // the recipient, as text
    add(c, {"SENDER"}, Integer);
    add(c, {"SUBJECT"}, Text);
    add(c, {"message"}, Memo);
    add(c, {"Date"}, DateTime);
    add(c, {"Read"}, YesNo);
    return c;
}

Columns operations()
{
    using enum ColumnType;
    Columns c;
    add(c, {"OPERATION_ID"}, Counter);
    add(c, {"USER_ID"}, Integer);
    add(c, {"check_id", "Action"}, Text);
    add(c, {"TIME_DATE"}, DateTime);
    return c;
}

Columns errorsLog()
{
    using enum ColumnType;
    Columns c;
    add(c, {"ERROR_LOG_ID"}, Counter);
    add(c, {"Date"}, DateTime);
    add(c, {"USER_ID"}, Integer);
    add(c, {"ERROR_ID", "error_description"}, Text);
    add(c, {"error_details", "error_extra"}, Memo);
    return c;
}

Columns tipOfTheDay()
{
    using enum ColumnType;
    Columns c;
    add(c, {"TIP_NO"}, Integer);
    add(c, {"TIPS"}, Memo);
    addRowId(c);
    return c;
}

Columns tipOfTheDayCounter()
{
    Columns c;
    add(c, {"TIP_NUMBER"}, ColumnType::Integer);  // the tip shown last
    addRowId(c);
    return c;
}

Columns tipStatus()
{
    Columns c;
    add(c, {"TIP_STATUS"}, ColumnType::YesNo);
    addRowId(c);
    return c;
}

// ---- pizza ----------------------------------------------------------------

Columns pizzaSizes()
{
    using enum ColumnType;
    Columns c;
    add(c, {"ID"}, Counter);
    // SIZE_IDENTIFIER is "PIZZA_SIZE_1" … "PIZZA_SIZE_9", a column of PIZZA_STYLES.
    add(c, {"PIZZA_SIZE", "SIZE_IDENTIFIER", "CAPTION", "IMAGE_NUMBER"}, Text);
    add(c, {"POSITION"}, Integer);
    add(c, {"ENABLED"}, YesNo);
    addPrinters(c);
    return c;
}

Columns pizzaStyles()
{
    using enum ColumnType;
    Columns c;
    add(c, {"ID"}, Counter);
    add(c, {"PIZZA_OPTION", "TAX_RATE", "STYLE_IDENTIFIER"}, Text);
    add(c, {"ENABLED"}, YesNo);
    add(c, {"POSITION"}, Integer);
    addNumbered(c, "PIZZA_SIZE_", 1, 9, "", YesNo);
    addNumbered(c, "PRICE_PIZZA_SIZE_", 1, 9, "", Money);
    return c;
}

Columns pizzaModifiers()
{
    using enum ColumnType;
    Columns c;
    add(c, {"ID"}, Counter);
    add(c, {"PIZZA_MODIFIER"}, Text);
    add(c, {"POSITION"}, Integer);
    add(c, {"ENABLED"}, YesNo);
    add(c, {"TAX_RATE"}, Text);
    // Stored by kind; the editor groups each size's three columns together.
    addNumbered(c, "PIZZA_TYPE_", 1, 9, "_ENABLED", YesNo);
    addNumbered(c, "PIZZA_TYPE_", 1, 9, "_DEFAULT", YesNo);
    addNumbered(c, "PRICE_PIZZA_SIZE_", 1, 9, "", Money);  // whole-pizza price
    add(c, {"ALLOW_SPLIT"}, YesNo);
    return c;
}

Columns pizzaPreparation()
{
    using enum ColumnType;
    Columns c;
    add(c, {"POSITION"}, Integer);
    add(c, {"CAPTION"}, Text);
    add(c, {"PRICE"}, Money);
    add(c, {"ENABLED"}, YesNo);
    add(c, {"ID"}, Counter);
    return c;
}

Columns pizzaPreferences()
{
    Columns c;
    add(c, {"MODIFIER_HALF", "MODIFIER_QUARTER"}, ColumnType::Number);  // shares of a topping's price
    addRowId(c);
    return c;
}

// ---- bar ------------------------------------------------------------------

Columns barCategories()
{
    using enum ColumnType;
    Columns c;
    add(c, {"POSITION"}, Integer);
    add(c, {"BAR_CATEGORY"}, Text);
    add(c, {"ENABLED", "SHOW_DOUBLE"}, YesNo);
    add(c, {"CAPTION"}, Text);
    add(c, {"ID"}, Counter);
    return c;
}

Columns barMenu()
{
    using enum ColumnType;
    Columns c;
    add(c, {"ID"}, Counter);
    add(c, {"MENU_ITEM"}, Text);
    add(c, {"DISABLE"}, YesNo);
    add(c, {"POSITION"}, Integer);
    add(c, {"BAR_CATEGORY"}, Text);
    add(c, {"PRICE", "DOUBLE_PRICE", "TRIPLE_PRICE"}, Money);
    add(c, {"TAX_RATE"}, Text);
    addPrinters(c);
    return c;
}

Columns barItemModifiers()
{
    using enum ColumnType;
    Columns c;
    add(c, {"ID"}, Counter);
    add(c, {"BAR_MODIFIER"}, Text);
    add(c, {"POSITION"}, Integer);
    add(c, {"DISABLE"}, YesNo);
    add(c, {"PRICE"}, Money);
    add(c, {"TAX_RATE"}, Text);
    add(c, {"SHOW_ALL"}, YesNo);
    addNumbered(c, "CATEGORY_", 1, 5, "", Text);  // bar category names, or empty
    return c;
}

Columns barInstructions()
{
    using enum ColumnType;
    Columns c;
    add(c, {"BUTTON_NUMBER"}, Integer);
    add(c, {"BAR_INSTRUCTION"}, Text);
    add(c, {"DISABLED"}, YesNo);
    addRowId(c);
    return c;
}

Columns barSpecials()
{
    using enum ColumnType;
    Columns c;
    add(c, {"ID"}, Counter);
    add(c, {"SPECIAL_ID"}, Integer);  // order of the special buttons
    add(c, {"SPECIAL_CAPTION"}, Text);
    add(c, {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"}, YesNo);
    add(c, {"TIME_ON", "TIME_OFF"}, DateTime);  // times of day
    add(c, {"PRICE"}, Money);
    add(c, {"TAX_RATE", "BAR_CATEGORY"}, Text);
    return c;
}

Columns barRecipes()
{
    using enum ColumnType;
    Columns c;
    add(c, {"DRINK_NAME"}, Text);
    add(c, {"DRINK_INGREDIENTS", "BAR_RECIPE"}, Memo);
    addRowId(c);
    return c;
}

// ---- customers, reservations, drawer resets ----------------------------------

Columns customers()
{
    using enum ColumnType;
    Columns c;
    // Rows 1, 2 and 3 are the default dine-in, take-out and delivery customers
    // and stand for no real customer.
    add(c, {"CUSTOMER_ID"}, Counter);
    add(c,
        {"NAME", "NICK_NAME", "PHONE", "PHONE_2", "ADDRESS_STREET", "ADDRESS_CROSS_STREET", "ADDRESS_CITY",
         "ADDRESS_STATE", "ADDRESS_ZIP", "ROUTE", "NOTES", "TRANSACTION_TYPE", "CC_NUMBER", "CC_EXPIRES", "CC_CODE"},
        Text);
    add(c, {"DELIVERY_CHARGE"}, Money);
    return c;
}

Columns reservations()
{
    using enum ColumnType;
    Columns c;
    add(c, {"AutoID"}, Counter);
    add(c, {"ReserveDate", "ReserveTime"}, DateTime);
    add(c, {"PartyName", "Occasion"}, Text);
    add(c, {"Adults", "Children", "HighChairs", "WheelChairs"}, Integer);
    add(c, {"Smoking", "Window", "Booth", "Privacy"}, YesNo);
    add(c, {"Notes", "TableId"}, Text);
    add(c, {"ReservationCancelled"}, YesNo);
    add(c, {"Phone"}, Text);
    add(c, {"CHECK_IN"}, YesNo);
    add(c, {"CHECK_IN_TIME"}, DateTime);
    // Listed by the reservation screen; nothing writes them.
    add(c, {"TableIDAssigned", "CreditCardNumber", "WhoPays"}, Text);
    add(c, {"PartyCheckInDate"}, DateTime);
    return c;
}

Columns zOut()
{
    using enum ColumnType;
    Columns c;
    add(c, {"Z_OUT_ID"}, Counter);  // the log's "Position"
    add(c, {"Z_DATE"}, DateTime);
    // The totals are kept as the text the drawer report showed.
    add(c, {"TERMINAL_ID", "Z_SUBTOTAL", "Z_TAX", "Z_CHECK_COUNT"}, Text);
    add(c, {"USER_ID"}, Integer);
    return c;
}

// ---- inventory and accounting ----------------------------------------------

Columns inventoryItems()
{
    using enum ColumnType;
    Columns c;
    add(c, {"INVENTORY_ITEM_ID"}, Counter);
    add(c, {"INVENTORY_ITEM", "UNIT_NAME", "PACKAGE_BARCODE", "ITEM_BARCODE"}, Text);
    add(c, {"ITEMS_PER_PACKAGE"}, Number);
    add(c, {"INVENTORY_GROUP_ID", "LOCATION_ID", "VENDOR_ID"}, Integer);  // 0 when none
    add(c, {"REORDER_LEVEL"}, Number);
    add(c, {"Description"}, Text);
    add(c, {"Quantity"}, Number);
    add(c, {"UNIT_COST"}, Money);  // cost of one package
    add(c, {"LAST_UPDATE"}, DateTime);
    add(c, {"DISABLE"}, YesNo);
    return c;
}

Columns inventoryGroups()
{
    using enum ColumnType;
    Columns c;
    add(c, {"INVENTORY_GROUP_ID"}, Counter);
    add(c, {"INVENTORY_GROUP"}, Text);
    add(c, {"DISABLE"}, YesNo);
    return c;
}

Columns inventoryVendors()
{
    using enum ColumnType;
    Columns c;
    add(c, {"VENDOR_ID"}, Integer);
    add(c, {"VENDOR_NAME"}, Text);
    return c;
}

Columns inventoryLocations()
{
    using enum ColumnType;
    Columns c;
    add(c, {"LOCATION_ID"}, Integer);
    add(c, {"INVENTORY_LOCATION"}, Text);
    return c;
}

Columns inventoryMenuItemIngredients()
{
    using enum ColumnType;
    Columns c;
    // MENU_TYPE says which table MENU_ITEM_ID is in: 0 MENU_ITEMS, 1 MODIFIERS,
    // 2 BAR_MENU, 3 BAR_ITEM_MODIFIERS.
    add(c, {"INVENTORY_ITEM_ID", "MENU_ITEM_ID", "MENU_TYPE"}, Integer);
    add(c, {"UNITS_USED"}, Number);
    addRowId(c);
    return c;
}

// Every refused sign-in: when, on which terminal, and the ID that was typed
// (the back office's "Invalid User Logins" list). Added in schema version 2.
Columns invalidLogins()
{
    using enum ColumnType;
    Columns c;
    add(c, {"ID"}, Counter);
    add(c, {"LOGIN_DATE"}, DateTime);
    add(c, {"TERMINAL_ID", "USER_ID_TYPED"}, Text);
    return c;
}

// One row per write a terminal may have to look for after a lost answer:
// the random token it wrote with a new check (an order, a split slip) or a
// settlement, and the check. TOKEN is unique: a write carried out twice
// fails the second time.
// The sold lines of the archived checks summed by day, line type, name, item
// and tax rate: written with each drawer reset, so the reports of a long
// period do not read every archived line.
Columns salesSummary()
{
    using enum ColumnType;
    Columns c;
    add(c, {"ID"}, Counter);
    add(c, {"SALE_DAY"}, DateTime);
    add(c, {"ITEM_TYPE", "ITEM_NAME"}, Text);
    add(c, {"LIST_INDEX"}, Integer);
    add(c, {"TAX_TYPE"}, Text);
    add(c, {"LINE_COUNT"}, Integer);
    add(c, {"PRICE", "TAX"}, Money);
    return c;
}

Columns checkTokens()
{
    using enum ColumnType;
    Columns c;
    add(c, {"TOKEN"}, Text);
    add(c, {"CHECK_ID"}, Integer);
    return c;
}

// One row per attempt to pay a check by card through the card service: which
// check, terminal and user, when it started and ended, the request's code,
// invoice, reference, amount and tax, the card's type and last four digits,
// how it stands (STATE: PENDING, APPROVED, DECLINED, UNKNOWN, NOT_SENT) and the
// reply's four elements; a manager's word on an attempt of unknown outcome.
// Never the card's number, track, expiry or CVV. Added in schema version 6.
Columns cardTransactions()
{
    using enum ColumnType;
    Columns c;
    add(c, {"CARD_TRANSACTION_ID"}, Counter);
    add(c, {"CHECK_ID"}, Integer);
    add(c, {"TERMINAL_ID"}, Text);
    add(c, {"USER_ID"}, Integer);
    add(c, {"STARTED", "FINISHED"}, DateTime);
    add(c, {"TRAN_CODE", "INVOICE", "REF_NO"}, Text);
    add(c, {"AMOUNT", "TAX"}, Money);
    add(c, {"CARD_TYPE", "LAST_FOUR", "STATE", "CMD_STATUS", "TEXT_RESPONSE", "AUTH_CODE", "ACQ_REF_DATA"}, Text);
    add(c, {"RESOLVED_BY"}, Integer);
    add(c, {"RESOLVED_TIME"}, DateTime);
    return c;
}

Columns quickbooksDefinitions()
{
    using enum ColumnType;
    Columns c;
    // Shown by position: the hidden key, the accounting item, our item, Active.
    add(c, {"ID"}, Counter);
    add(c, {"QUICKBOOKS_ITEM", "TAMZO_ITEM"}, Text);
    add(c, {"ACTIVE"}, YesNo);
    return c;
}

std::vector<Table> buildTables()
{
    std::vector<Table> t;
    t.push_back(table("GUEST_CHECK_MASTER", guestCheckMaster()));
    t.push_back(table("GUEST_CHECK_DETAILS", guestCheckDetails()));
    t.push_back(table("MENU_CATEGORIES", menuCategories()));
    t.push_back(table("MENU_ITEMS", menuItems()));
    t.push_back(table("MODIFIER_GROUP_LIST", modifierGroupList()));
    t.push_back(table("MODIFIERS", modifiers()));
    t.push_back(table("ITEM_OPTIONS", instructionOptions()));
    t.push_back(table("ORDER_OPTIONS", instructionOptions()));
    t.push_back(table("ORDER_TYPES", orderTypes()));
    t.push_back(table("TABLE_ROOMS", tableRooms()));
    for (char letter = 'A'; letter <= 'E'; ++letter)
        t.push_back({QStringLiteral("TABLE_CHART_") + QLatin1Char(letter), tableChart()});
    t.push_back(table("VOID_REASONS", voidReasons()));
    t.push_back(table("PRINTER_SETTINGS", printerSettings()));
    t.push_back(table("COLOR_CODES", colorCodes()));
    t.push_back(table("LANGUAGES", languages()));
    t.push_back(table("PREFERENCES", preferences()));

    t.push_back(table("USERS", users()));
    t.push_back(table("JOB_TYPES", jobTypes()));
    t.push_back(table("TIME_SHEET", timeSheet()));
    t.push_back(table("SHIFT_DEFINITIONS", shiftDefinitions()));
    t.push_back(table("SCHEDULE", schedule()));
    t.push_back(table("TERMINALS", terminals()));
    t.push_back(table("LOGIN_BUTTON_PREF", loginButtonPref()));
    t.push_back(table("MESSAGES", messages()));
    t.push_back(table("OPERATIONS", operations()));
    t.push_back(table("ERRORS_LOG", errorsLog()));
    t.push_back(table("TIP_OF_THE_DAY", tipOfTheDay()));
    t.push_back(table("TIP_OF_THE_DAY_COUNTER", tipOfTheDayCounter()));
    t.push_back(table("TIP_STATUS", tipStatus()));

    t.push_back(table("PIZZA_SIZES", pizzaSizes()));
    t.push_back(table("PIZZA_STYLES", pizzaStyles()));
    t.push_back(table("PIZZA_MODIFIERS", pizzaModifiers()));
    t.push_back(table("PIZZA_PREPARATION", pizzaPreparation()));
    t.push_back(table("PIZZA_PREFERENCES", pizzaPreferences()));
    t.push_back(table("BAR_CATEGORIES", barCategories()));
    t.push_back(table("BAR_MENU", barMenu()));
    t.push_back(table("BAR_ITEM_MODIFIERS", barItemModifiers()));
    t.push_back(table("BAR_INSTRUCTIONS", barInstructions()));
    t.push_back(table("BAR_SPECIALS", barSpecials()));
    t.push_back(table("BAR_RECIPES", barRecipes()));
    t.push_back(table("CUSTOMERS", customers()));
    t.push_back(table("RESERVATIONS", reservations()));
    t.push_back(table("Z_OUT", zOut()));
    t.push_back(table("GUEST_CHECK_MASTER_CLOSED", archived(guestCheckMaster(), 22)));
    t.push_back(table("GUEST_CHECK_DETAILS_CLOSED", archived(guestCheckDetails(), 12)));

    t.push_back(table("INVENTORY_ITEMS", inventoryItems()));
    t.push_back(table("INVENTORY_GROUPS", inventoryGroups()));
    t.push_back(table("INVENTORY_VENDORS", inventoryVendors()));
    t.push_back(table("INVENTORY_LOCATIONS", inventoryLocations()));
    t.push_back(table("INVENTORY_MENU_ITEM_INGREDIENTS", inventoryMenuItemIngredients()));
    t.push_back(table("QUICKBOOKS_DEFINITIONS", quickbooksDefinitions()));
    t.push_back(table("INVALID_LOGINS", invalidLogins()));
    t.push_back(table("CHECK_TOKENS", checkTokens()));
    t.push_back(table("SALES_SUMMARY_CLOSED", salesSummary()));
    t.push_back(table("CARD_TRANSACTIONS", cardTransactions()));
    return t;
}

// True when `name` is `prefix` followed by exactly one character of `lastChars`
// (any case).
bool isPrefixAndLetter(QStringView name, QLatin1StringView prefix, QLatin1StringView lastChars)
{
    if (name.size() != prefix.size() + 1 || !name.startsWith(prefix, Qt::CaseInsensitive)) return false;
    return lastChars.contains(name.back(), Qt::CaseInsensitive);
}

// True when `name` is `prefix` followed by exactly `digits` ASCII digits whose
// value lies in [low, high].
bool isPrefixAndNumber(QStringView name, QLatin1StringView prefix, int digits, int low, int high)
{
    if (name.size() != prefix.size() + digits || !name.startsWith(prefix, Qt::CaseInsensitive)) return false;
    int value = 0;
    for (QChar ch : name.sliced(prefix.size())) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
        value = value * 10 + (ch.unicode() - u'0');
    }
    return value >= low && value <= high;
}

}  // namespace decl
}  // namespace

const Column* Table::column(QStringView wanted) const
{
    for (const Column& c : columns)
        if (QStringView(c.name).compare(wanted, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

QString Table::counterColumn() const
{
    for (const Column& c : columns)
        if (c.type == ColumnType::Counter) return c.name;
    return {};
}

const std::vector<Table>& tables()
{
    static const std::vector<Table> all = decl::buildTables();
    return all;
}

const Table* findTable(QStringView name)
{
    for (const Table& t : tables())
        if (QStringView(t.name).compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

bool isTaxRateColumn(QStringView name)
{
    return decl::isPrefixAndLetter(name, QLatin1StringView("TAX_RATE_"), QLatin1StringView("ABCDE"));
}

bool isPrinterColumn(QStringView name)
{
    return decl::isPrefixAndLetter(name, QLatin1StringView("PRINTER_"), QLatin1StringView("ABCDEFGHIJ"));
}

bool isPizzaSizeColumn(QStringView name)
{
    return decl::isPrefixAndNumber(name, QLatin1StringView("PIZZA_SIZE_"), 1, 1, 9);
}

bool isChartTable(QStringView name)
{
    return decl::isPrefixAndLetter(name, QLatin1StringView("TABLE_CHART_"), QLatin1StringView("ABCDE"));
}

bool isModifierGroupColumn(QStringView name)
{
    return decl::isPrefixAndNumber(name, QLatin1StringView("MODIFIER_GROUP_"), 3, 1, 195);
}

}  // namespace tamzo::schema
