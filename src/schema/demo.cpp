// The demo restaurant, "Tamzo Demo Diner": a diner with a dining room and a
// patio, a bar, a pizza oven, take-out and delivery. Everything a newcomer needs
// to sign in and take an order at once, and enough of every kind of row that
// each screen has something to show.
//
// Sign-in IDs (typed on the sign-in screen's number pad):
//
//   10001  Maria Lopez  MANAGER    every right: Cash Out, No Sale, Void Slip, Remove Items,
//                                  Manager screen, Back Office, time clock, messages
//   20002  Sam Carter   SERVER     orders, time clock and messages; offered to clock in
//   20003  Ana Silva    SERVER     as Sam; signing in opens the time clock
//   30003  Bea Nolan    BARTENDER  a server's rights plus Cash Out and No Sale; offered to clock in
//   40004  Cal Hughes   CASHIER    Cash Out, No Sale, time clock, messages
//   20009  Old Timer    SERVER     disabled: refused at sign-in
//
// A fresh restaurant: no checks, time sheets, schedules, messages or log rows.

#include "schema/schema.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <QtCore/QTime>

#include <cstring>
#include <initializer_list>

namespace tamzo::schema {

namespace {
namespace demodata {

// Converts a C string to a QVariant holding its UTF-8 decoding. A null pointer gives an empty
// QVariant, so optional fields left as nullptr in the tables below reach the row as a null value
// rather than an empty string. UTF-8 matters for captions such as the Kids category's Spanish name
// with ñ.
QVariant text(const char* value)
{
    return value ? QVariant(QString::fromUtf8(value)) : QVariant();
}
// Wraps a whole number of cents in a Money value inside a QVariant, e.g. money(1195) is the
// Buffalo Wings price of 11.95. Every price, cost and charge column goes through here. Zero is
// passed through as it is, so beers get zero double and triple prices rather than null ones.
QVariant money(qint64 cents)
{
    return QVariant::fromValue(Money::fromCents(cents));
}
// Parses a YYYY-MM-DD string with Qt's ISO format. A malformed string yields an invalid QDate
// rather than stopping the load.
QVariant day(const char* iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// One column of a row to insert.
struct Col {
    // Column names written as literals are converted from Latin-1. The value converts implicitly,
    // which is why rows can be written as {"DISABLE", false} or {"POSITION", 3} with bare bool,
    // int, double or QTime values.
    Col(const char* n, QVariant v) : name(QString::fromLatin1(n)), value(std::move(v)) {}
    // Takes names already built at run time, such as groupColumn(6) or numberColumn("CAPTION_",
    // 2), without converting them again.
    Col(QString n, QVariant v) : name(std::move(n)), value(std::move(v)) {}
    QString name;
    QVariant value;
};
using Row = std::vector<Col>;

// Appends one character to a prefix: letterColumn("PRINTER_", 'C') gives PRINTER_C and
// letterColumn("SPC_TIME_", 'B') gives SPC_TIME_B. It also builds the placeholder names of unused
// printers and the TABLE_CHART_ names of rooms.
QString letterColumn(const char* prefix, char letter)
{
    return QString::fromLatin1(prefix) + QLatin1Char(letter);
}
// Joins the prefix, the decimal number and an optional suffix with no padding.
// numberColumn("PIZZA_TYPE_", 2, "_ENABLED") is PIZZA_TYPE_2_ENABLED, and
// numberColumn("FONT_SIZE_", 4) is FONT_SIZE_4.
QString numberColumn(const char* prefix, int n, const char* suffix = "")
{
    return QString::fromLatin1(prefix) + QString::number(n) + QString::fromLatin1(suffix);
}

// The MENU_ITEMS column that says whether group n applies: MODIFIER_GROUP_001 …
QString groupColumn(int n)
{
    // Pads to three digits with zeros, so 7 becomes MODIFIER_GROUP_007 and 10 becomes
    // MODIFIER_GROUP_010. The same string is also written as the MODIFIER_GROUP value of that
    // group's MODIFIER_GROUP_LIST row.
    return QStringLiteral("MODIFIER_GROUP_%1").arg(n, 3, 10, QLatin1Char('0'));
}

// PRINTER_x = true for every letter in `letters`.
void addPrinters(Row& row, const char* letters)
{
    // Walks the string one character at a time. A null or empty string adds nothing, so an item
    // with no printer letters, such as every beverage, gets no PRINTER_ columns at all. "AB" would
    // add PRINTER_A and PRINTER_B.
    for (const char* p = letters; p && *p; ++p) row.push_back({letterColumn("PRINTER_", *p), true});
}

// Writes the rows; after the first failure nothing more is written and the
// failure, naming its table, is kept.
class Loader {
public:
    // Keeps only a reference, so the database must outlive the loader; in loadDemo the loader
    // lives inside the transaction callback.
    explicit Loader(db::Database& database) : db_(database) {}

    // Inserts one row into the named table and returns the key that the insert reports for
    // keyColumn; callers hand that key to remember() so later tables can refer to the row. Once a
    // failure is recorded, every later call returns 0 without touching the database. This lets the
    // section functions run to their end without checking any result.
    qint64 add(const char* table, const Row& row, const char* keyColumn = nullptr)
    {
        if (!status_.ok) return 0;
        // Copies the Col list into db::Fields in the same order. Reserving first avoids regrowing
        // for wide rows such as MENU_ITEMS.
        db::Fields fields;
        fields.reserve(row.size());
        for (const Col& c : row) fields.emplace_back(c.name, c.value);
        const db::InsertResult r =
            db_.insert(QString::fromLatin1(table), fields, keyColumn ? QString::fromLatin1(keyColumn) : QString());
        // Only the first failure is kept, because once status_ is not ok the early return stops
        // every later insert. The message names the table, e.g. "demo restaurant: MENU_ITEMS: "
        // followed by the database's own text.
        if (!r.ok())
            status_ = db::Status::failure(
                QStringLiteral("demo restaurant: %1: %2").arg(QString::fromLatin1(table), r.status.message));
        return r.key;
    }

    const db::Status& status() const { return status_; }

    // Keys of rows later rows refer to, by table and name.
    QHash<QString, qint64> keys;
    // Looks up a key stored by remember() under "table/name", e.g. "INVENTORY_GROUPS/Meat". A pair
    // that was never remembered yields 0, QHash's default, so a misspelt name reaches the row as
    // key 0 rather than as an error.
    qint64 key(const char* table, const char* name) const
    {
        return keys.value(QString::fromLatin1(table) + u'/' + QString::fromUtf8(name));
    }
    // Stores a key under the same "table/name" form. The table prefix keeps apart names that exist
    // in two tables, e.g. Coleslaw is both a Sides item and a group 6 modifier. Storing a name
    // twice in one table replaces the earlier key.
    void remember(const char* table, const char* name, qint64 key)
    {
        keys.insert(QString::fromLatin1(table) + u'/' + QString::fromUtf8(name), key);
    }

private:
    db::Database& db_;
    // add() checks status_.ok before every insert, so the default-constructed status must read as
    // ok for anything to be written.
    db::Status status_;
};

// ---- staff ------------------------------------------------------------------

void staff(Loader& l)
{
    // One row per job, with its rights and pay. The job names here are the JOB_TYPE values that
    // the USERS rows point at, so renaming a job means renaming it in users as well.
    struct Job {
        const char* name;
        bool declareTips, cashier, noSale, manager, timeClock, messages, removeItems, voidSlip, backOffice;
        int payType;  // 1 hourly, 2 salaried
        // Read together with payType: 58000 for the salaried manager, and 14.20 to 15.50 for the
        // hourly jobs.
        double payRate;
    };
    // Each initializer follows Job's field order: declareTips, cashier, noSale, manager,
    // timeClock, messages, removeItems, voidSlip, backOffice, then pay type and rate. A swapped
    // bool silently moves a right to another column.
    const Job jobs[] = {
        {"MANAGER", true, true, true, true, true, true, true, true, true, 2, 58000},
        {"SERVER", true, false, false, false, true, true, false, false, false, 1, 14.20},
        {"BARTENDER", true, true, true, false, true, true, false, false, false, 1, 15.00},
        {"CASHIER", false, true, true, false, true, true, false, false, false, 1, 15.50},
    };
    // Every job is written enabled; DISABLE is fixed at false whatever the job.
    for (const Job& j : jobs)
        l.add("JOB_TYPES", {{"JOB_TYPE", text(j.name)},
                            {"DECLARE_TIPS", j.declareTips},
                            {"ALLOW_CASHIER", j.cashier},
                            {"ALLOW_NO_SALE", j.noSale},
                            {"ALLOW_MANAGER_SCREEN", j.manager},
                            {"ALLOW_TIME_CLOCK", j.timeClock},
                            {"ALLOW_MESSAGES", j.messages},
                            {"PAY_TYPE", j.payType},
                            {"PAY_RATE", j.payRate},
                            {"DISABLE", false},
                            {"ALLOW_REMOVE_ITEMS", j.removeItems},
                            {"ALLOW_VOID_SLIP", j.voidSlip},
                            {"ALLOW_BACK_OFFICE", j.backOffice}});

    // One employee. clockType goes unchanged into TIME_CLOCK_TYPE, and released stays nullptr for
    // anyone still employed.
    struct User {
        int id;
        const char *first, *last, *job;
        int clockType;
        bool disabled, under21, driver;
        const char* ssn;
        // Uses the same numbering as the job's pay type, so the manager's 58000 is written with
        // basis 2.
        int payBasis;  // 1 hourly, 2 annual
        double payRate;
        const char *phone, *address, *zip, *hired, *released;
    };
    // USER_ID is the number typed at sign-in, and each must be unique. The job string must match a
    // JOB_TYPE written above.
    const User users[] = {
        {10001, "Maria", "Lopez", "MANAGER", 0, false, false, false, "123-45-6701", 2, 58000, "(503) 555-0111",
         "18 Alder Street, Portland OR", "97205", "2016-04-11", nullptr},
        {20002, "Sam", "Carter", "SERVER", 1, false, false, true, "123-45-6702", 1, 14.20, "(503) 555-0112",
         "2230 SE Division Street, Portland OR", "97202", "2019-06-03", nullptr},
        {20003, "Ana", "Silva", "SERVER", 2, false, true, false, "123-45-6703", 1, 14.20, "(503) 555-0113",
         "77 N Russell Street, Portland OR", "97227", "2023-05-22", nullptr},
        {30003, "Bea", "Nolan", "BARTENDER", 1, false, false, false, "123-45-6704", 1, 15.00, "(971) 555-0114",
         "940 NW Flanders Street, Portland OR", "97209", "2020-09-14", nullptr},
        {40004, "Cal", "Hughes", "CASHIER", 0, false, false, false, "123-45-6705", 1, 15.50, "(503) 555-0115",
         "5110 NE Sandy Boulevard, Portland OR", "97213", "2022-01-10", nullptr},
        {20009, "Old", "Timer", "SERVER", 0, true, false, false, "123-45-6709", 1, 12.00, "(503) 555-0119",
         "3 Lone Fir Road, Portland OR", "97214", "2009-03-02", "2021-12-31"},
    };
    for (const User& u : users) {
        // Several columns are derived rather than listed. UNDER_18 is false for everyone.
        // TIPS_RECEIVED is true for every job except CASHIER. MANDATORY_SCHEDULE is the opposite
        // of disabled. DATE_RELEASED is null unless a release date is given, so only the disabled
        // server gets one.
        Row row = {{"USER_ID", u.id},
                   {"FIRST_NAME", text(u.first)},
                   {"LAST_NAME", text(u.last)},
                   {"JOB_TYPE", text(u.job)},
                   {"DISABLE", u.disabled},
                   {"TIME_CLOCK_TYPE", u.clockType},
                   {"SSN", text(u.ssn)},
                   {"UNDER_18", false},
                   {"UNDER_21", u.under21},
                   {"MAILING_ADDRESS", text(u.address)},
                   {"ZIP_CODE", text(u.zip)},
                   {"PHONE", text(u.phone)},
                   {"DATE_HIRED", day(u.hired)},
                   {"DATE_RELEASED", u.released ? day(u.released) : QVariant()},
                   {"TIPS_RECEIVED", std::strcmp(u.job, "CASHIER") != 0},
                   {"PAY_BASIS", u.payBasis},
                   {"PAY_RATE", u.payRate},
                   {"DRIVER", u.driver},
                   {"MANDATORY_SCHEDULE", !u.disabled}};
        // Licence and insurance columns are appended only for users marked as drivers, with the
        // same fixed values each time. Non-drivers leave these columns out of the row entirely.
        if (u.driver) {
            row.push_back({"DRIVER_LICENSE", text("OR-D1234567")});
            row.push_back({"DRIVER_LICENSE_EXPIRES", day("2028-06-30")});
            row.push_back({"CAR_INSURANCE_COMPANY", text("Harbor Mutual")});
            row.push_back({"CAR_INSURANCE_NUMBER", text("HM-554-2210")});
            row.push_back({"CAR_INSURANCE_EXPIRES", day("2026-11-30")});
        }
        // Users are inserted without a key column, so nothing is remembered for them.
        l.add("USERS", row);
    }

    // TOTAL_HOURS is stated, not computed from the two times: 6:00 AM to 2:00 PM is written as 8
    // by hand, so editing a time means editing the hours too.
    struct Shift {
        const char *start, *end;
        double hours;
        const char* notes;
    };
    const Shift shifts[] = {
        {"6:00 AM", "2:00 PM", 8, "Breakfast and lunch"},
        {"11:00 AM", "3:00 PM", 4, "Lunch rush"},
        {"2:00 PM", "10:00 PM", 8, "Dinner"},
        {"5:00 PM", "11:00 PM", 6, "Evening and bar"},
    };
    // Start and end times are stored as display text such as "6:00 AM", not as QTime values.
    for (const Shift& s : shifts)
        l.add("SHIFT_DEFINITIONS", {{"START_SHIFT", text(s.start)},
                                    {"END_SHIFT", text(s.end)},
                                    {"TOTAL_HOURS", s.hours},
                                    {"NOTES", text(s.notes)}});

    // Two terminals, each with its starting amount stored as the text "$150.00" rather than
    // through money().
    for (const char* terminal : {"TERMINAL01", "TERMINAL02"})
        l.add("TERMINALS", {{"TERMINAL_ID", text(terminal)}, {"STARTING_AMOUNT", text("$150.00")}});

    // The length of this array sets how many TIP_OF_THE_DAY rows exist, so adding a tip needs no
    // other change.
    const char* tips[] = {
        "Every order starts with a fresh sign-in: type your five-digit ID and touch the arrow.",
        // One tip is written over two lines, not two tips missing a comma.
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
        "Menu categories, items and modifier groups are edited under Menu Setup; the order screen sees changes at "
        "once.",
        "Use the Start Button editor to choose which order-type buttons the sign-in screen shows.",
        "A disabled employee keeps their history but can no longer sign in.",
        "Back up the database every night from the manager screen, and keep one copy off the premises.",
        "Run the Z-Out at the end of each day: it prints the drawer report and archives the settled checks.",
    };
    int n = 0;
    // TIP_NO counts up from 1 in array order, so the six tips are numbered 1 to 6.
    for (const char* tip : tips) l.add("TIP_OF_THE_DAY", {{"TIP_NO", ++n}, {"TIPS", text(tip)}});
    // A single-row table whose counter starts at 0; TIP_STATUS below is another single row, set to
    // true.
    l.add("TIP_OF_THE_DAY_COUNTER", {{"TIP_NUMBER", 0}});
    l.add("TIP_STATUS", {{"TIP_STATUS", true}});
}

// ---- restaurant-wide settings ------------------------------------------------

void settings(Loader& l)
{
    // PREFERENCES is one wide row. These values come first, the two loops below append the on and
    // off flags, and only then is the row inserted. Tax rates are fractions, e.g. 0.0825 for
    // TAX_RATE_A, and menu rows refer to a rate by its column name. FORCE_CATEGORY and
    // START_UP_CATEGORY name categories that menu() writes.
    Row prefs = {{"TAX_RATE_A", 0.0825},
                 {"TAX_RATE_B", 0.06},
                 {"TAX_RATE_C", 0.0},
                 {"TAX_RATE_D", 0.10},
                 {"TAX_RATE_E", 0.0475},
                 {"FORCE_CATEGORY", text("Beverages")},
                 {"START_UP_CATEGORY", text("Appetizers")},
                 {"CAN_EX_SELL", 1.35},
                 {"WEEK_START", text("Mon")},
                 {"RESTAURANT_NAME", text("Tamzo Demo Diner")},
                 {"RESTAURANT_ADDRESS", text("120 Harbor Street")},
                 {"RESTAURANT_CITY", text("Portland")},
                 {"RESTAURANT_STATE", text("OR")},
                 {"RESTAURANT_ZIP", text("97201")},
                 {"RESTAURANT_PHONE", text("(503) 555-0142")},
                 {"FIRST_LINE", text("Welcome to Tamzo Demo Diner")},
                 {"SECOND_LINE", text("120 Harbor Street, Portland")},
                 {"THIRD_LINE", text("(503) 555-0142")},
                 {"THIRD_LAST_LINE", text("Thank you!")},
                 {"SECOND_LAST_LINE", text("Please come again")},
                 {"LAST_LINE", text("www.example.com")},
                 {"shifts", 3},
                 {"shift1Start", text("6:00 AM")},
                 {"shift2Start", text("2:00 PM")},
                 {"shift3Start", text("10:00 PM")},
                 {"NUMBERCHARTS", 2},
                 {"DEFAULT_CHART", 1}};
    // Each name listed here becomes a true column in the preferences row.
    for (const char* yes : {"PRINT_CHECK_BUTTON",
                            "CASH_DRAWER_A",
                            "FIRST_LINE_ENABLE",
                            "SECOND_LINE_ENABLE",
                            "THIRD_LINE_ENABLE",
                            "THIRD_LAST_LINE_ENABLE",
                            "SECOND_LAST_LINE_ENABLE",
                            "PRINT_CREDIT_CARD_INFO",
                            "PRINT_TIME_ON_BOTTOM",
                            "PRINT_BARCODE",
                            "PRINT_MODIFIERS",
                            "DISPLAY_MOUSE_POINTER",
                            "TIME_CLOCK",
                            "ALLOW_NO_SALE",
                            "SPLIT_CHECK",
                            "EDIT_CHECK",
                            "VOID_CHECK",
                            "SERVER_LOGIN",
                            "MANAGER_LOGIN",
                            "CHART1",
                            "CHART2"})
        prefs.push_back({yes, true});
    // Each name here becomes a false column. This includes CHART3 to CHART5, so only CHART1 and
    // CHART2 are on, matching NUMBERCHARTS 2.
    for (const char* no : {"FORCE_DRINKS", "FORCE_TABLE", "CASH_DRAWER_B", "LAST_LINE_ENABLE", "PRINT_LOGO",
                           "SYSTEM_BEEP", "SET_RESOLUTION", "SLIP_PRINTER", "BAR_CODE_SCANNER", "POLE_DISPLAY",
                           "ALLOW_SERVER_DELETE", "ALLOW_SERVER_VOID", "SERVER_NO_SALE", "CHART3", "CHART4", "CHART5"})
        prefs.push_back({no, false});
    l.add("PREFERENCES", prefs);

    // number_buttons is 4 and all four order-type flags are on. The loop below adds four numbered
    // sets of font and caption columns to match.
    Row buttons = {{"number_buttons", 4}, {"DINEIN", true}, {"QSERVE", true},
                   {"DELIVERY", true},    {"BAR", true},    {"FONT_NAME", text("Liberation Sans")}};
    const int fontSizes[] = {20, 18, 16, 14};  // by the number of buttons sharing the column
    const char* captions[] = {"Dine In", "Quick Serve", "Delivery", "Bar"};
    // For button i, from 1 to 4, writes FONT_SIZE_i, FONT_BOLD_i, FONT_ITALIC_i and CAPTION_i. The
    // arrays are read at i - 1, so button 1 gets size 20 and "Dine In", and button 4 gets 14 and
    // "Bar".
    for (int i = 1; i <= 4; ++i) {
        buttons.push_back({numberColumn("FONT_SIZE_", i), fontSizes[i - 1]});
        buttons.push_back({numberColumn("FONT_BOLD_", i), true});
        buttons.push_back({numberColumn("FONT_ITALIC_", i), false});
        buttons.push_back({numberColumn("CAPTION_", i), text(captions[i - 1])});
    }
    l.add("LOGIN_BUTTON_PREF", buttons);

    // Language 2 is on and named Spanish, matching the captions that menu() writes into each
    // category's LANGUAGE_2 column. Language 3 is set up but switched off.
    l.add("LANGUAGES", {{"LANGUAGE_2_ENABLED", true},
                        {"LANGUAGE_2_NAME", text("Spanish")},
                        {"LANGUAGE_2_FONT", text("Liberation Sans")},
                        {"LANGUAGE_3_ENABLED", false},
                        {"LANGUAGE_3_NAME", text("French")},
                        {"LANGUAGE_3_FONT", text("Liberation Sans")}});

    // Kitchen and bar printers, in PRINTER_ID order.
    const char* printers[] = {"Kitchen", "Cold Line", "Bar", "Pizza Oven"};
    // Ten rows, PRINTER_A to PRINTER_J, are always written. Only the first four are enabled and
    // named from the array; the rest get names like "Printer E". The letters that addPrinters
    // writes refer to these rows: A is Kitchen, B Cold Line, C Bar and D Pizza Oven.
    for (char letter = 'A'; letter <= 'J'; ++letter) {
        // i is the zero-based index, 0 for A through 9 for J. It also gives POSITION as i + 1.
        const int i = letter - 'A';
        const bool used = i < 4;
        const QString name = used ? QString::fromLatin1(printers[i]) : letterColumn("Printer ", letter);
        l.add("PRINTER_SETTINGS", {{"PRINTER_ID", letterColumn("PRINTER_", letter)},
                                   {"PRINTER_NAME", name},
                                   {"ENABLED", used},
                                   {"POSITION", i + 1}});
    }

    // Each reason carries only its text; no position or key is written.
    for (const char* reason : {"Customer Complaint", "Wrong Order", "Walked Out", "Manager Comp", "Training"})
        l.add("VOID_REASONS", {{"VOID_REASON", text(reason)}});

    // CHARGE_TYPE says how PRICE is read. CONTAINERS is true for take-out, drive-thru, delivery
    // and catering.
    struct OrderType {
        const char* name;
        bool disabled, containers;
        const char* charge;
        double price;  // an amount for FIXED, else a fraction of the subtotal
    };
    // With PERCENTAGE, 0.10 on a 40.00 catering subtotal comes to 4.00. With FIXED, TAKE-OUT adds
    // 0.50 and DELIVERY 3.00. PARTY is written disabled.
    const OrderType orderTypes[] = {
        {"DINE IN", false, false, "FIXED", 0},         {"TAKE-OUT", false, true, "FIXED", 0.50},
        {"DRIVE-THRU", false, true, "FIXED", 0},       {"DELIVERY", false, true, "FIXED", 3.00},
        {"CATERING", false, true, "PERCENTAGE", 0.10}, {"PARTY", true, false, "PERCENTAGE", 0.18},
    };
    // POSITION counts up from 1 in array order, so DINE IN is 1 and PARTY is 6. Every order type
    // gets TAX_RATE_A by name.
    int position = 0;
    for (const OrderType& o : orderTypes)
        l.add("ORDER_TYPES", {{"ORDER_TYPE", text(o.name)},
                              {"POSITION", ++position},
                              {"DISABLED", o.disabled},
                              {"CHARGE_TYPE", text(o.charge)},
                              {"PRICE", o.price},
                              {"CONTAINERS", o.containers},
                              {"TAX_RATE", text("TAX_RATE_A")}});
}

// ---- menu -------------------------------------------------------------------

// Text colours are RGB numbers; these read the same in either byte order.
constexpr int kBlack = 0x000000;
constexpr int kWhite = 0xFFFFFF;
// The two greys are used only as down-state text colours: gray for Kids and silver for Beverages.
constexpr int kGray = 0x808080;
constexpr int kSilver = 0xC0C0C0;

// Categories are addressed by their place in kCategories: Item::category is 1 for Appetizers
// through 9 for Kids, and menu() writes POSITION in the same order. Inserting a category in the
// middle therefore means renumbering the items after it.
struct Category {
    const char* name;
    const char* spanish;
    // ORANGE becomes CATEGORY_BUTTON_ORANGE in BUTTON_COLOR; skinDown is treated the same way for
    // BUTTON_COLOR_DOWN.
    const char* skin;  // CATEGORY_BUTTON_ + this
    const char* skinDown;
    int font, fontDown;
    bool designedFont;     // FONT_NAME left empty: the button keeps its own font
    // One or more printer letters, copied to each item of the category through addPrinters. The
    // empty string for Beverages gives its items no printer columns.
    const char* printers;  // routing letters of its items
    // Stored by column name. Every category uses TAX_RATE_A except Beverages, which uses
    // TAX_RATE_B.
    const char* taxRate;
    // Becomes each item's TAKEOUT charge: 25 gives 0.25, 50 gives 0.50, and Sides and Beverages
    // get 0.
    int takeOutCents;
};
const Category kCategories[] = {
    {"Appetizers", "Aperitivos", "ORANGE", "ORANGE_LIGHT", kBlack, kBlack, false, "A", "TAX_RATE_A", 25},
    {"Salads", "Ensaladas", "GREEN", "GREEN_LIGHT", kWhite, kBlack, false, "B", "TAX_RATE_A", 25},
    {"Burgers", "Hamburguesas", "RED", "PINK", kWhite, kBlack, false, "A", "TAX_RATE_A", 50},
    {"Entrees", "Platos Fuertes", "MAROON", "GRAY_MEDIUM", kWhite, kBlack, false, "A", "TAX_RATE_A", 50},
    {"Seafood", "Mariscos", "PURPLE", "PURPLE_LIGHT", kWhite, kBlack, false, "A", "TAX_RATE_A", 50},
    {"Sides", "Guarniciones", "YELLOW", "YELLOW_LIGHT", kBlack, kBlack, false, "A", "TAX_RATE_A", 0},
    {"Desserts", "Postres", "PINK", "WHITE", kBlack, kBlack, false, "B", "TAX_RATE_A", 25},
    {"Beverages", "Bebidas", "BLACK", "GRAY", kWhite, kSilver, false, "", "TAX_RATE_B", 0},
    {"Kids", "Niños", "GRAY_LIGHT", "WHITE", kBlack, kGray, true, "A", "TAX_RATE_A", 25},
};

struct Item {
    int category;  // POSITION of its category
    const char* name;
    int cents;
    // Group numbers separated by spaces, e.g. "1 2 6". An empty string means no group columns are
    // written for the item.
    const char* groups = "";         // modifier group numbers that apply
    // nullptr falls back to the category's letters. "B" sends Coleslaw and Side Salad to Cold Line
    // instead of Kitchen.
    const char* printers = nullptr;  // routing, when not the category's
    // A disabled item is still written, with DISABLED true; only Holiday Turkey Dinner sets this.
    bool disabled = false;
};
// Order within a category sets each item's POSITION, counting up from 1: Appetizers run from
// Buffalo Wings at 1 to Chips and Salsa at 8.
const Item kItems[] = {
    {1, "Buffalo Wings", 1195},
    {1, "Mozzarella Sticks", 895},
    {1, "Loaded Nachos", 1095},
    {1, "Onion Rings", 750},
    {1, "Spinach Artichoke Dip", 995},
    {1, "Fried Calamari", 1250},
    {1, "Potato Skins", 850},
    {1, "Chips and Salsa", 595},
    {2, "Caesar Salad", 950, "7 8"},
    {2, "House Salad", 750, "7 8"},
    {2, "Chef's Salad", 1195, "7 8"},
    {2, "Cobb Salad", 1295, "7 8"},
    {2, "Greek Salad", 1050, "7 8"},
    {3, "Classic Burger", 1295, "1 2 6"},
    {3, "Cheeseburger", 1395, "1 2 6"},
    {3, "Bacon Burger", 1495, "1 2 6"},
    {3, "Mushroom Swiss Burger", 1450, "1 6"},
    {3, "Veggie Burger", 1250, "3 6"},
    // Seven enabled groups (two pages of the modifier panel) and one disabled group.
    {3, "Build Your Burger", 1195, "1 2 3 4 5 6 8 9"},
    {4, "Ribeye Steak", 2695, "1 6"},
    {4, "Grilled Chicken", 1795, "6"},
    {4, "BBQ Ribs", 2295, "6"},
    {4, "Chicken Parmesan", 1850},
    {4, "Pasta Primavera", 1595},
    {4, "Meatloaf Dinner", 1650, "6"},
    {4, "Holiday Turkey Dinner", 1895, "6", nullptr, true},
    {5, "Fish & Chips", 1595},
    {5, "Grilled Salmon", 2195, "6"},
    {5, "Shrimp Scampi", 1995},
    {5, "Fish Tacos", 1395},
    {5, "Clam Chowder", 895},
    {6, "French Fries", 395},
    {6, "Sweet Potato Fries", 450},
    {6, "Coleslaw", 325, "", "B"},
    {6, "Mashed Potatoes", 395},
    {6, "Steamed Vegetables", 395},
    {6, "Side Salad", 450, "7", "B"},
    {6, "Garlic Bread", 350},
    {6, "Baked Potato", 425},
    {7, "Chocolate Cake", 750},
    {7, "New York Cheesecake", 795},
    {7, "Apple Pie", 650},
    {7, "Ice Cream Sundae", 695},
    {7, "Brownie Sundae", 725},
    // More than twenty, so the category pages.
    {8, "Coke", 295},
    {8, "Diet Coke", 295},
    {8, "Sprite", 295},
    {8, "Root Beer", 295},
    {8, "Ginger Ale", 295},
    {8, "Lemonade", 325},
    {8, "Pink Lemonade", 325},
    {8, "Iced Tea", 295},
    {8, "Sweet Tea", 295},
    {8, "Arnold Palmer", 325},
    {8, "Hot Tea", 250},
    {8, "Coffee", 250},
    {8, "Decaf Coffee", 250},
    {8, "Espresso", 300},
    {8, "Cappuccino", 425},
    {8, "Latte", 450},
    {8, "Hot Chocolate", 350},
    {8, "Orange Juice", 350},
    {8, "Apple Juice", 325},
    {8, "Cranberry Juice", 325},
    {8, "Milk", 250},
    {8, "Chocolate Milk", 295},
    {8, "Bottled Water", 200},
    {8, "Sparkling Water", 300},
    {8, "Club Soda", 200},
    {8, "Shirley Temple", 350},
    {9, "Kids Burger", 695, "2"},
    {9, "Kids Chicken Tenders", 695},
    {9, "Kids Mac and Cheese", 595},
    {9, "Kids Grilled Cheese", 550},
    {9, "Kids Spaghetti", 595},
};

// Time-of-day prices; only the time counts.
struct SpecialPrice {
    const char* item;
    // Selects the SPC_ column set, A or B, so one item can hold two time windows at once.
    char window;  // 'A' or 'B'
    int cents;
    // Only the time of day is used: from and to go into SPC_TIME_START_ and SPC_TIME_END_ of the
    // chosen window.
    QTime from, to;
};

struct ModifierGroup {
    int number;
    // Independent of number: Dressing, group 7, is placed 8th, and Extras, group 8, is placed 7th.
    int position;  // order in the modifier panel
    const char *caption, *description;
    // Written as DISABLE, EXCLUSIVE and REQUIRED. Meat Temperature and Sides Choice are the only
    // groups with both exclusive and required set.
    bool disabled, exclusive, required;
};
// Group numbers run from 1 to 10; items list them in Item::groups and modifiers name them in
// Modifier::group. Group 9 is disabled as a group while its modifiers are enabled. Group 10 is
// enabled while both of its modifiers are disabled.
const ModifierGroup kGroups[] = {
    {1, 1, "Meat Temperature", "How the meat is cooked", false, true, true},
    {2, 2, "Cheese", "Cheese on burgers and sandwiches", false, false, false},
    {3, 3, "Bun", "Bun or wrap", false, true, false},
    {4, 4, "Toppings", "Free burger toppings", false, false, false},
    {5, 5, "Sauces", "Sauces and spreads", false, false, false},
    {6, 6, "Sides Choice", "Side served with the plate", false, true, true},
    {7, 8, "Dressing", "Salad dressings", false, true, false},
    {8, 7, "Extras", "Paid additions", false, false, false},
    {9, 9, "Seasonal Toppings", "Off the menu until next summer", true, false, false},
    {10, 10, "Steak Butters", "Every butter sold out", false, false, false},
};

struct Modifier {
    int group;
    const char* name;
    int cents;
    // Disabled modifiers are still written; Provolone and both steak butters set this.
    bool disabled = false;
};
// Within each group, the order here sets POSITION from 1: Rare 1 to Well Done 5, and American 1 to
// Blue Cheese 6.
const Modifier kModifiers[] = {
    {1, "Rare", 0},
    {1, "Medium Rare", 0},
    {1, "Medium", 0},
    {1, "Medium Well", 0},
    {1, "Well Done", 0},
    {2, "American", 75},
    {2, "Cheddar", 75},
    {2, "Swiss", 75},
    {2, "Provolone", 75, true},
    {2, "Pepper Jack", 75},
    {2, "Blue Cheese", 100},
    {3, "Brioche Bun", 0},
    {3, "Sesame Bun", 0},
    {3, "Pretzel Bun", 50},
    {3, "Gluten Free Bun", 150},
    {3, "Lettuce Wrap", 0},
    {4, "Lettuce", 0},
    {4, "Tomato", 0},
    {4, "Onion", 0},
    {4, "Pickles", 0},
    {4, "Jalapenos", 0},
    {5, "Ketchup", 0},
    {5, "Mustard", 0},
    {5, "Mayo", 0},
    {5, "BBQ Sauce", 0},
    {5, "Chipotle Aioli", 50},
    {6, "Fries", 0},
    {6, "Sweet Potato Fries", 100},
    {6, "Side Salad", 0},
    {6, "Coleslaw", 0},
    {6, "Onion Rings", 150},
    {7, "Ranch", 0},
    {7, "Blue Cheese Dressing", 0},
    {7, "Caesar", 0},
    {7, "Italian", 0},
    {7, "Balsamic Vinaigrette", 0},
    {8, "Add Bacon", 150},
    {8, "Add Avocado", 175},
    {8, "Add Fried Egg", 125},
    {8, "Extra Patty", 350},
    {8, "Add Grilled Chicken", 400},
    {9, "Truffle Oil", 200},
    {9, "Fig Jam", 100},
    {10, "Garlic Butter", 150, true},
    {10, "Herb Butter", 150, true},
};

// Writes colours, categories, modifier groups, modifiers, items, and item and order options, in
// that order. Modifiers and items are inserted with key column ID and remembered by name.
// inventory() looks those keys up later, so menu() must run before it.
void menu(Loader& l)
{
    struct Colour {
        int code;
        const char* name;
    };
    // A braced list of Colour values, one COLOR_CODES row each, using the same constants the
    // categories use for their font colours.
    for (const Colour& c :
         {Colour{kBlack, "Black"}, Colour{kWhite, "White"}, Colour{kGray, "Gray"}, Colour{kSilver, "Silver"}})
        l.add("COLOR_CODES", {{"COLOR_CODE", c.code}, {"COLOR_NAME", text(c.name)}});

    // POSITION follows the order of kCategories from 1, matching the category numbers used in
    // kItems.
    int position = 0;
    // Caption repeats the category name. FONT_NAME is null for a category with designedFont, which
    // only Kids has, and the named font for the others.
    for (const Category& c : kCategories)
        l.add("MENU_CATEGORIES",
              {{"MENU_CATEGORY", text(c.name)},
               {"Caption", text(c.name)},
               {"POSITION", ++position},
               {"FONT_SIZE", 12},
               {"FONT_BOLD", true},
               {"FONT_NAME", c.designedFont ? QVariant() : text("Liberation Sans")},
               {"FONT_ITALIC", false},
               {"FONT_COLOR", c.font},
               {"FONT_COLOR_DOWN", c.fontDown},
               {"BUTTON_COLOR", QVariant(QString(QStringLiteral("CATEGORY_BUTTON_") + QString::fromLatin1(c.skin)))},
               {"BUTTON_COLOR_DOWN",
                QVariant(QString(QStringLiteral("CATEGORY_BUTTON_") + QString::fromLatin1(c.skinDown)))},
               {"Visible", true},
               {"LANGUAGE_2", text(c.spanish)}});

    // MODIFIER_GROUP gets the padded column name, e.g. MODIFIER_GROUP_001, next to the plain
    // number.
    for (const ModifierGroup& g : kGroups)
        l.add("MODIFIER_GROUP_LIST", {{"MODIFIER_GROUP", groupColumn(g.number)},
                                      {"MODIFIER_GROUP_NUMBER", g.number},
                                      {"POSITION", g.position},
                                      {"Caption", text(g.caption)},
                                      {"MODIFIER_GROUP_DESCRIPTION", text(g.description)},
                                      {"DISABLE", g.disabled},
                                      {"EXCLUSIVE", g.exclusive},
                                      {"REQUIRED", g.required}});
    // operator[] starts an unseen group at 0, so the pre-increment gives the first modifier of
    // each group position 1.
    QHash<int, int> modifierPositions;
    for (const Modifier& m : kModifiers) {
        const qint64 id = l.add("MODIFIERS",
                                {{"MODIFIER_NAME", text(m.name)},
                                 {"MODIFIER_GROUP_NUMBER", m.group},
                                 {"PRICE", money(m.cents)},
                                 {"TAX_RATE", text("TAX_RATE_A")},
                                 {"DISABLE", m.disabled},
                                 {"POSITION", ++modifierPositions[m.group]}},
                                "ID");
        // Remembered under the modifier's name. The names in kModifiers are distinct, so no key is
        // overwritten; this lets inventory() find Add Bacon and Extra Patty.
        l.remember("MODIFIERS", m.name, id);
    }

    // Four time-window prices, matched to items by name below. Three use window A, and Loaded
    // Nachos uses window B.
    const SpecialPrice specials[] = {
        {"Buffalo Wings", 'A', 795, QTime(15, 0), QTime(18, 0)},    // happy hour
        {"Fish Tacos", 'A', 1095, QTime(11, 0), QTime(14, 0)},      // lunch
        {"Loaded Nachos", 'B', 695, QTime(21, 0), QTime(23, 30)},   // late night
        {"Pasta Primavera", 'A', 1195, QTime(22, 0), QTime(2, 0)},  // crosses midnight, so it never applies
    };
    // Every item is written active on all seven days, with RESTRICT_DAYS false.
    const char* weekdays[] = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY", "SUNDAY"};
    // Counts the same way as modifierPositions, but keyed by category number.
    QHash<int, int> itemPositions;
    for (const Item& it : kItems) {
        // Category numbers are one-based, so 1 reads kCategories[0], Appetizers. Every item's
        // number must lie between 1 and 9.
        const Category& c = kCategories[it.category - 1];
        // Price, tax rate and take-out charge come from the item and its category.
        // ADDITIONAL_PREP_TIME is the text "0", not a number.
        Row row = {{"MENU_ITEM", text(it.name)},
                   {"POSITION", ++itemPositions[it.category]},
                   {"DISABLED", it.disabled},
                   {"MENU_CATEGORY", text(c.name)},
                   {"PRICE", money(it.cents)},
                   {"TAX_RATE", text(c.taxRate)},
                   {"TAKEOUT", money(c.takeOutCents)},
                   {"STORE_ONLY", false},
                   {"WEB_ONLY", false},
                   {"NO_DELIVERY", false},
                   {"NO_TAKEOUT", false},
                   {"ADDITIONAL_PREP_TIME", text("0")},
                   {"RESTRICT_DAYS", false}};
        // The item's own letters win when they are set; otherwise the category's letters apply. So
        // Coleslaw gets PRINTER_B and French Fries gets PRINTER_A.
        addPrinters(row, it.printers ? it.printers : c.printers);
        for (const char* weekday : weekdays)
            row.push_back({QString::fromLatin1(weekday) + QStringLiteral("_ACTIVE"), true});
        // Splits the group list on spaces, drops empty pieces, and writes a true column for each
        // group: "1 2 6" gives MODIFIER_GROUP_001, _002 and _006. Groups not listed get no column
        // at all.
        for (const QString& group : QString::fromLatin1(it.groups).split(u' ', Qt::SkipEmptyParts))
            row.push_back({groupColumn(group.toInt()), true});
        // Checks every special against every item by name. Buffalo Wings matches the first and
        // gains SPC_TIME_A, SPC_PRICE_A 7.95, SPC_TIME_START_A 15:00 and SPC_TIME_END_A 18:00.
        for (const SpecialPrice& s : specials) {
            if (std::strcmp(s.item, it.name) != 0) continue;
            row.push_back({letterColumn("SPC_TIME_", s.window), true});
            row.push_back({letterColumn("SPC_PRICE_", s.window), money(s.cents)});
            row.push_back({letterColumn("SPC_TIME_START_", s.window), s.from});
            row.push_back({letterColumn("SPC_TIME_END_", s.window), s.to});
        }
        // Inserts with key column ID and remembers the returned key under the item name, so the
        // row must be complete before this line.
        l.remember("MENU_ITEMS", it.name, l.add("MENU_ITEMS", row, "ID"));
    }

    // Twelve item instructions, so the panel's ten buttons leave two out.
    struct Option {
        // Only the caption and the enabled flag are written; disabled options are still inserted.
        const char* caption;
        bool enabled;
    };
    const Option itemOptions[] = {
        {"No Onions", true},   {"Extra Crispy", true},  {"On The Side", true}, {"Allergy Alert", true},
        {"No Salt", true},     {"Kids Portion", false}, {"Light Ice", true},   {"Cut In Half", true},
        {"Gluten Free", true}, {"Extra Hot", true},     {"No Cheese", true},   {"Well Done", true},
    };
    for (const Option& o : itemOptions)
        l.add("ITEM_OPTIONS", {{"BUTTON_CAPTION", text(o.caption)}, {"ENABLED", o.enabled}});
    // Nine order options, one of them disabled, written the same way as the item options.
    const Option orderOptions[] = {
        {"Rush", true},
        {"Birthday", true},
        {"VIP", true},
        {"Hold For Later", true},
        {"Anniversary", true},
        {"Allergy At Table", true},
        {"Separate Checks", true},
        {"Serve Together", true},
        {"Catering Pickup", false},
    };
    for (const Option& o : orderOptions)
        l.add("ORDER_OPTIONS", {{"BUTTON_CAPTION", text(o.caption)}, {"ENABLED", o.enabled}});
}

// ---- rooms and seating charts -----------------------------------------------

struct Place {
    int id;               // 1 … 72
    const char* caption;  // none: a decoration that cannot be chosen
    // Written to TABLE_IMAGE for tables and decorations alike.
    const char* image;
    // These defaults suit decorations: no guests and no attributes.
    int guests = 0;
    // Letters are found with strchr, so their order does not matter: "WB" sets both Window and
    // Booth.
    const char* attributes = "";  // W window, S smoking, P private, B booth
};

// Writes three rooms, then five chart tables, TABLE_CHART_A to TABLE_CHART_E, each with exactly 72
// rows. Room i points at chart letter i. The last two charts have no room and no places.
void rooms(Loader& l)
{
    struct Room {
        const char *caption, *description;
        bool disabled, isDefault;
    };
    // Main Dining is the only default room; the Lounge is written disabled.
    const Room roomRows[] = {
        {"Main Dining", "Indoor dining room", false, true},
        {"Patio", "Covered patio, open May to October", false, false},
        {"Lounge", "Bar lounge, opens for private parties", true, false},
    };
    // Zero-based: position 0 gives POSITION 1 and TABLE_CHART_A, and position 2 gives POSITION 3
    // and TABLE_CHART_C.
    int position = 0;
    for (const Room& r : roomRows) {
        l.add("TABLE_ROOMS", {{"Caption", text(r.caption)},
                              {"POSITION", position + 1},
                              {"DISABLED", r.disabled},
                              {"Default", r.isDefault},
                              {"Description", text(r.description)},
                              {"TABLE_NAME", letterColumn("TABLE_CHART_", char('A' + position))}});
        ++position;
    }

    // Indexes 0 to 2 match the rooms above. A place's id must lie between 1 and 72 to be written,
    // and an id listed twice in one chart keeps only the later place.
    const std::vector<Place> charts[5] = {
        {
            // Main Dining: booths along the windows, tables in the middle, the big tables at the back.
            {1, "1", "Booth4", 4, "WB"},  {3, "2", "Booth4", 4, "WB"}, {5, "3", "Booth6", 6, "WB"},
            {7, "4", "Booth6", 6, "WB"},  {9, "5", "Booth4", 4, "WB"}, {11, "6", "Booth4", 4, "WB"},
            {12, nullptr, "Plant"},       {25, "7", "Round2", 2},      {27, "8", "Round4", 4},
            {29, "9", "Round4", 4},       {30, nullptr, "Pillar"},     {31, "10", "Square4", 4},
            {33, "11", "Square4", 4},     {35, "12", "Round2", 2},     {37, nullptr, "Plant"},
            {42, nullptr, "Pillar"},      {49, "13", "Square2", 2},    {51, "14", "Square2", 2},
            {53, "15", "Rect6", 6},       {55, "16", "Rect6", 6},      {57, "17", "Rect8", 8},
            {59, "18", "Square4", 4},     {61, nullptr, "Plant"},      {62, "19", "Rect8", 8, "P"},
            {65, "20", "Round4", 4, "P"}, {72, nullptr, "Plant"},
        },
        {
            // Patio.
            {2, "P1", "Round2", 2, "S"},
            {4, "P2", "Round2", 2, "S"},
            {6, "P3", "Round4", 4, "S"},
            {8, "P4", "Round4", 4},
            {10, nullptr, "Plant"},
            {26, "P5", "Square4", 4},
            {28, "P6", "Square4", 4},
            {32, "P7", "Rect6", 6},
            {34, nullptr, "Plant"},
            {50, "P8", "Round4", 4},
            {52, "P9", "Round4", 4},
            {56, "P10", "Rect8", 8, "P"},
        },
        {
            // Lounge: bar stools and two low tables.
            {13, "L1", "BarStool", 1},
            {14, "L2", "BarStool", 1},
            {15, "L3", "BarStool", 1},
            {16, "L4", "BarStool", 1},
            {17, "L5", "BarStool", 1},
            {18, "L6", "BarStool", 1},
            {39, "L7", "Round2", 2},
            {41, "L8", "Round2", 2},
            {44, nullptr, "Pillar"},
        },
        {},
        {},
    };
    // Must stay in the same order as charts, since both arrays are indexed by c.
    const char* chartTables[5] = {"TABLE_CHART_A", "TABLE_CHART_B", "TABLE_CHART_C", "TABLE_CHART_D", "TABLE_CHART_E"};
    for (int c = 0; c < 5; ++c) {
        // Every id from 1 to 72 gets a row, used or not. An id with no place is written invisible,
        // with a null caption and image and zero guests.
        for (int id = 1; id <= 72; ++id) {
            // A linear search for each id over at most 26 places.
            const Place* place = nullptr;
            for (const Place& p : charts[c])
                if (p.id == id) place = &p;
            // Unused places have no caption, so no check's table text ever finds them.
            const bool isTable = place && place->caption;
            // An unused id searches the empty string, so all four attribute flags come out false.
            const char* attrs = place ? place->attributes : "";
            // A decoration such as a Plant is visible and IMAGE_ONLY, with no caption shown; a
            // table shows its caption. In Main Dining, id 12 is a Plant, and id 1 is booth "1" for
            // 4 guests with Window and Booth set.
            l.add(chartTables[c], {{"TABLE_ID", id},
                                   {"TABLE_CAPTION", place ? text(place->caption) : QVariant()},
                                   {"show_caption", isTable},
                                   {"IMAGE_ONLY", place && !place->caption},
                                   {"GUESTS", place ? place->guests : 0},
                                   {"Visible", place != nullptr},
                                   {"TABLE_IMAGE", place ? text(place->image) : QVariant()},
                                   {"Window", std::strchr(attrs, 'W') != nullptr},
                                   {"Smoking", std::strchr(attrs, 'S') != nullptr},
                                   {"Private", std::strchr(attrs, 'P') != nullptr},
                                   {"Booth", std::strchr(attrs, 'B') != nullptr},
                                   {"DISABLED", false}});
        }
    }
}

// ---- pizza ------------------------------------------------------------------

void pizza(Loader& l)
{
    struct Size {
        const char *button, *caption, *image;
    };
    const Size sizes[] = {
        {"Small 10\"", "SMALL 10\"", "1"},
        {"Medium 12\"", "MEDIUM 12\"", "1"},
        {"Large 14\"", "LARGE 14\"", "1"},
        {"Sheet", "SHEET PIZZA", "2"},
    };
    // n is reused as the one-based counter by each loop in this function and reset before each
    // one.
    int n = 0;
    for (const Size& s : sizes) {
        ++n;
        // SIZE_IDENTIFIER is PIZZA_SIZE_1 to PIZZA_SIZE_4, the same names each style row uses for
        // its availability columns.
        Row row = {{"PIZZA_SIZE", text(s.button)},
                   {"SIZE_IDENTIFIER", QVariant(numberColumn("PIZZA_SIZE_", n))},
                   {"CAPTION", text(s.caption)},
                   {"IMAGE_NUMBER", text(s.image)},
                   {"POSITION", n},
                   {"ENABLED", true}};
        // Every size routes to printer D, Pizza Oven.
        addPrinters(row, "D");
        l.add("PIZZA_SIZES", row);
    }

    struct Style {
        const char *name, *identifier;
        bool enabled;
        int cents[4];
    };  // by size; 0: not in that size
    // Prices are given per size: Deep Dish has no Small, and Gluten Free comes only in Small.
    // Cauliflower Crust is written disabled.
    const Style styles[] = {
        {"Hand Tossed", "HAND_TOSSED", true, {1095, 1395, 1695, 2495}},
        {"Thin Crust", "THIN", true, {1095, 1395, 1695, 0}},
        {"Deep Dish", "DEEP_DISH", true, {0, 1595, 1895, 2795}},
        {"Gluten Free", "GLUTEN_FREE", true, {1395, 0, 0, 0}},
        {"Cauliflower Crust", "CAULIFLOWER", false, {1495, 0, 0, 0}},
    };
    n = 0;
    for (const Style& s : styles) {
        Row row = {{"PIZZA_OPTION", text(s.name)},
                   {"TAX_RATE", text("TAX_RATE_A")},
                   {"STYLE_IDENTIFIER", text(s.identifier)},
                   {"ENABLED", s.enabled},
                   {"POSITION", ++n}};
        // For size n, PIZZA_SIZE_n is true only when the price is positive, and PRICE_PIZZA_SIZE_n
        // is written only then. Thin Crust gets PIZZA_SIZE_4 false and no PRICE_PIZZA_SIZE_4.
        for (int size = 1; size <= 4; ++size) {
            row.push_back({numberColumn("PIZZA_SIZE_", size), s.cents[size - 1] > 0});
            if (s.cents[size - 1] > 0)
                row.push_back({numberColumn("PRICE_PIZZA_SIZE_", size), money(s.cents[size - 1])});
        }
        l.add("PIZZA_STYLES", row);
    }

    struct Topping {
        const char* name;
        bool meat, enabled;
    };
    // meat picks the price table. Anchovies count as meat but are disabled.
    const Topping toppings[] = {
        {"Pepperoni", true, true},  {"Italian Sausage", true, true}, {"Bacon", true, true},
        {"Ham", true, true},        {"Mushrooms", false, true},      {"Green Peppers", false, true},
        {"Onions", false, true},    {"Black Olives", false, true},   {"Pineapple", false, true},
        {"Jalapenos", false, true}, {"Spinach", false, true},        {"Extra Cheese", false, true},
        {"Anchovies", true, false},
    };
    // Topping prices by size, in cents. A meat topping on size 3, Large, costs 2.50, and a
    // vegetable one costs 2.00.
    const int meatCents[] = {150, 200, 250, 350};
    const int veggieCents[] = {100, 150, 200, 300};
    n = 0;
    for (const Topping& t : toppings) {
        Row row = {{"PIZZA_MODIFIER", text(t.name)},
                   {"POSITION", ++n},
                   {"ENABLED", t.enabled},
                   {"TAX_RATE", text("TAX_RATE_A")}};
        // For every size, each topping gets _ENABLED true and _DEFAULT false, so no topping starts
        // selected.
        for (int size = 1; size <= 4; ++size) {
            row.push_back({numberColumn("PIZZA_TYPE_", size, "_ENABLED"), true});
            row.push_back({numberColumn("PIZZA_TYPE_", size, "_DEFAULT"), false});
            row.push_back(
                {numberColumn("PRICE_PIZZA_SIZE_", size), money((t.meat ? meatCents : veggieCents)[size - 1])});
        }
        // Every topping allows splitting.
        row.push_back({"ALLOW_SPLIT", true});
        l.add("PIZZA_MODIFIERS", row);
    }

    struct Prep {
        const char* caption;
        int cents;
        bool enabled;
    };
    // Uncut is the only disabled preparation. Preparations priced at zero are still written, as
    // Money 0.
    const Prep preps[] = {
        {"Well Done", 0, true},      {"Light Sauce", 0, true},  {"Extra Sauce", 50, true},
        {"Cut In Squares", 0, true}, {"Light Cheese", 0, true}, {"Garlic Butter Crust", 75, true},
        {"Side Of Ranch", 60, true}, {"Uncut", 0, false},
    };
    n = 0;
    for (const Prep& p : preps)
        l.add("PIZZA_PREPARATION",
              {{"POSITION", ++n}, {"CAPTION", text(p.caption)}, {"PRICE", money(p.cents)}, {"ENABLED", p.enabled}});

    l.add("PIZZA_PREFERENCES", {{"MODIFIER_HALF", 0.5}, {"MODIFIER_QUARTER", 0.25}});
}

// ---- bar --------------------------------------------------------------------

void bar(Loader& l)
{
    // SHOW_DOUBLE is true only for Cocktails and Spirits; prompt becomes the CAPTION.
    struct BarCategory {
        const char* name;
        bool doubles;
        const char* prompt;
    };
    // POSITION runs from 1 to 5 in this order, and Drink::category refers to that number.
    const BarCategory categories[] = {
        {"Beer", false, "Select A Beer"},           {"Wine", false, "Select A Wine"},
        {"Cocktails", true, "Select A Cocktail"},   {"Spirits", true, "Select A Spirit"},
        {"Non-Alcoholic", false, "Select A Drink"},
    };
    int n = 0;
    for (const BarCategory& c : categories)
        l.add("BAR_CATEGORIES", {{"POSITION", ++n},
                                 {"BAR_CATEGORY", text(c.name)},
                                 {"ENABLED", true},
                                 {"SHOW_DOUBLE", c.doubles},
                                 {"CAPTION", text(c.prompt)}});

    struct Drink {
        int category;
        const char* name;
        int cents, doubleCents, tripleCents;
    };  // category: its POSITION
    // Only Cocktails and Spirits have double and triple prices; the other drinks carry 0 in both.
    const Drink drinks[] = {
        {1, "Draft IPA", 650, 0, 0},
        {1, "Draft Lager", 550, 0, 0},
        {1, "Pilsner", 550, 0, 0},
        {1, "Stout", 650, 0, 0},
        {1, "Amber Ale", 600, 0, 0},
        {1, "Hefeweizen", 600, 0, 0},
        {1, "Light Beer", 450, 0, 0},
        {1, "Hard Cider", 650, 0, 0},
        {2, "House Red", 700, 0, 0},
        {2, "House White", 700, 0, 0},
        {2, "Cabernet Sauvignon", 1100, 0, 0},
        {2, "Pinot Noir", 1200, 0, 0},
        {2, "Chardonnay", 1000, 0, 0},
        {2, "Sauvignon Blanc", 950, 0, 0},
        {2, "Prosecco", 900, 0, 0},
        {2, "Rose", 900, 0, 0},
        {3, "Margarita", 950, 1400, 1850},
        {3, "Mojito", 1000, 1450, 1900},
        {3, "Old Fashioned", 1100, 1600, 2100},
        {3, "Manhattan", 1100, 1600, 2100},
        {3, "Martini", 1100, 1600, 2100},
        {3, "Cosmopolitan", 1000, 1450, 1900},
        {3, "Moscow Mule", 950, 1400, 1850},
        {3, "Long Island Iced Tea", 1150, 1700, 2250},
        {3, "Bloody Mary", 950, 1400, 1850},
        {3, "Whiskey Sour", 950, 1400, 1850},
        // Sixteen spirits: more than one page of drink buttons.
        {4, "Well Vodka", 550, 900, 1250},
        {4, "Premium Vodka", 850, 1400, 1950},
        {4, "Well Gin", 550, 900, 1250},
        {4, "Premium Gin", 850, 1400, 1950},
        {4, "Well Rum", 550, 900, 1250},
        {4, "Spiced Rum", 700, 1150, 1600},
        {4, "Silver Tequila", 750, 1250, 1750},
        {4, "Reposado Tequila", 950, 1600, 2250},
        {4, "Bourbon", 900, 1500, 2100},
        {4, "Rye Whiskey", 900, 1500, 2100},
        {4, "Blended Scotch", 850, 1400, 1950},
        {4, "Single Malt Scotch", 1400, 2500, 3600},
        {4, "Irish Whiskey", 850, 1400, 1950},
        {4, "Brandy", 850, 1400, 1950},
        {4, "Amaretto", 700, 1150, 1600},
        {4, "Coffee Liqueur", 700, 1150, 1600},
        {5, "Virgin Mojito", 550, 0, 0},
        {5, "Virgin Mary", 550, 0, 0},
        {5, "Non-Alcoholic Beer", 500, 0, 0},
        {5, "Ginger Beer", 450, 0, 0},
        {5, "Sparkling Cider", 450, 0, 0},
    };
    // A counter per category, so each bar category numbers its drinks from 1.
    QHash<int, int> positions;
    for (const Drink& d : drinks) {
        // BAR_CATEGORY is looked up by the drink's category number minus one, so 4 gives Spirits.
        // Every drink uses TAX_RATE_B.
        Row row = {{"MENU_ITEM", text(d.name)},
                   {"DISABLE", false},
                   {"POSITION", ++positions[d.category]},
                   {"BAR_CATEGORY", text(categories[d.category - 1].name)},
                   {"PRICE", money(d.cents)},
                   {"DOUBLE_PRICE", money(d.doubleCents)},
                   {"TRIPLE_PRICE", money(d.tripleCents)},
                   {"TAX_RATE", text("TAX_RATE_B")}};
        // Every drink routes to printer C, Bar.
        addPrinters(row, "C");
        l.add("BAR_MENU", row);
    }

    struct BarModifier {
        const char* name;
        int cents;
        bool all;
        // Up to five category names. Entries left out of the initializer are nullptr and become
        // null CATEGORY_ columns.
        const char* categories[5];
    };
    // The three modifiers with all set list no categories; the others name one or two categories.
    const BarModifier modifiers[] = {
        {"Lime", 0, true, {}},
        {"Lemon", 0, true, {}},
        {"Water Back", 0, true, {}},
        {"Olive", 0, false, {"Cocktails", "Spirits"}},
        {"Cherry", 0, false, {"Cocktails"}},
        {"Salt Rim", 0, false, {"Cocktails"}},
        {"Sugar Rim", 0, false, {"Cocktails"}},
        {"Extra Shot", 300, false, {"Cocktails"}},
        {"Soda", 0, false, {"Spirits"}},
        {"Tonic", 50, false, {"Spirits"}},
        {"Coke", 50, false, {"Spirits"}},
        {"Ginger Ale", 50, false, {"Spirits"}},
        {"Cranberry", 50, false, {"Spirits", "Cocktails"}},
        {"Orange Juice", 75, false, {"Spirits"}},
        {"Frosted Mug", 0, false, {"Beer"}},
        {"Ice Cubes", 0, false, {"Wine"}},
    };
    n = 0;
    for (const BarModifier& m : modifiers) {
        Row row = {{"BAR_MODIFIER", text(m.name)},   {"POSITION", ++n},  {"DISABLE", false}, {"PRICE", money(m.cents)},
                   {"TAX_RATE", text("TAX_RATE_B")}, {"SHOW_ALL", m.all}};
        // Always writes CATEGORY_1 to CATEGORY_5: Olive gives Cocktails, Spirits and three nulls.
        for (int i = 0; i < 5; ++i) row.push_back({numberColumn("CATEGORY_", i + 1), text(m.categories[i])});
        l.add("BAR_ITEM_MODIFIERS", row);
    }

    n = 0;
    // BUTTON_NUMBER runs from 1 to 5 in list order.
    for (const char* word : {"Neat", "On The Rocks", "Up", "Extra", "Light"})
        l.add("BAR_INSTRUCTIONS", {{"BUTTON_NUMBER", ++n}, {"BAR_INSTRUCTION", text(word)}, {"DISABLED", false}});

    struct BarSpecial {
        const char *caption, *days;
        QTime on, off;
        int cents;
        const char* category;
    };  // days: Sun…Sat
    // Each days string is seven '0' or '1' characters starting on Sunday. "1000001" sets SUNDAY
    // and SATURDAY, and "0100000" sets only MONDAY.
    const BarSpecial specials[] = {
        {"Happy Hour Well Drink", "1111111", QTime(16, 0), QTime(18, 0), 400, "Spirits"},
        {"Happy Hour Draft", "1111111", QTime(16, 0), QTime(18, 0), 350, "Beer"},
        {"Weekend Brunch Mimosa", "1000001", QTime(10, 0), QTime(14, 0), 500, "Wine"},
        {"Margarita Monday", "0100000", QTime(17, 0), QTime(22, 0), 600, "Cocktails"},
    };
    // Sunday comes first here, unlike the Monday-first list in menu(); the index must line up with
    // the days strings.
    const char* dayColumns[] = {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};
    n = 0;
    for (const BarSpecial& s : specials) {
        Row row = {{"SPECIAL_ID", ++n},
                   {"SPECIAL_CAPTION", text(s.caption)},
                   {"TIME_ON", s.on},
                   {"TIME_OFF", s.off},
                   {"PRICE", money(s.cents)},
                   {"TAX_RATE", text("TAX_RATE_B")},
                   {"BAR_CATEGORY", text(s.category)}};
        // Any character other than '1' counts as off.
        for (int d = 0; d < 7; ++d) row.push_back({dayColumns[d], s.days[d] == '1'});
        l.add("BAR_SPECIALS", row);
    }

    struct Recipe {
        const char *name, *ingredients, *method;
    };
    // Ingredients are given one per line, joined with \n, and stored as a single text value.
    const Recipe recipes[] = {
        {"Margarita", "2 oz silver tequila\n1 oz triple sec\n1 oz lime juice\nSalt",
         "Salt the rim. Shake with ice, strain over ice."},
        {"Mojito", "2 oz white rum\n8 mint leaves\n3/4 oz simple syrup\n1 oz lime juice\nSoda",
         "Muddle mint, syrup and lime. Add rum and crushed ice, top with soda."},
        {"Old Fashioned", "2 oz bourbon\n1 sugar cube\n2 dashes bitters\nOrange peel",
         "Muddle sugar and bitters, add bourbon and one large cube, stir, express the peel."},
        {"Moscow Mule", "2 oz vodka\n1/2 oz lime juice\n4 oz ginger beer",
         "Build over ice in a copper mug. Lime wedge."},
        {"Bloody Mary", "1 1/2 oz vodka\n4 oz tomato juice\n1/2 oz lemon juice\nHot sauce, Worcestershire, celery salt",
         "Roll between two shakers with ice, strain into a pint glass. Celery stalk."},
    };
    for (const Recipe& r : recipes)
        l.add(
            "BAR_RECIPES",
            {{"DRINK_NAME", text(r.name)}, {"DRINK_INGREDIENTS", text(r.ingredients)}, {"BAR_RECIPE", text(r.method)}});
}

// ---- customers --------------------------------------------------------------

void customers(Loader& l)
{
    // Every field except the delivery charge is an optional pointer; nullptr becomes a null column
    // through text().
    struct Customer {
        const char *name, *nick, *phone, *street, *cross, *zip, *route, *notes;
        int deliveryCents;
    };
    // Rows 1 to 3 stand for no real customer.
    const Customer rows[] = {
        {"DINE IN", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0},
        {"TAKE-OUT", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0},
        {"DELIVERY", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0},
        {"John Parker", "Johnny", "5035550101", "415 NW 11th Avenue", "NW Glisan Street", "97209", "1",
         "Ring the bell twice", 250},
        {"Linda Chen", nullptr, "5035550102", "2025 SE Hawthorne Boulevard", "SE 20th Avenue", "97214", "2",
         "Allergic to peanuts", 250},
        {"Marcus Reed", "Marc", "9715550103", "1130 N Mississippi Avenue", "N Failing Street", "97227", "3", nullptr,
         300},
        {"Emily Watson", nullptr, "5035550104", "633 SW Salmon Street Apt 4B", "SW 6th Avenue", "97205", "1",
         "Leave at the front desk", 250},
        {"Diego Ramirez", nullptr, "5035550105", "4410 NE Fremont Street", "NE 44th Avenue", "97213", "2", nullptr,
         350},
    };
    // CUSTOMER_ID is assigned from 1 upward in array order, so the three placeholder rows take ids
    // 1 to 3.
    int id = 0;
    for (const Customer& c : rows) {
        // A customer counts as real when a phone number is given. Only real customers get a city
        // and state, so the placeholders are written with every address field null.
        const bool real = c.phone != nullptr;
        // DELIVERY_CHARGE is written for every row: 0.00 for placeholders and 2.50 to 3.50 for
        // real customers.
        l.add("CUSTOMERS", {{"CUSTOMER_ID", ++id},
                            {"NAME", text(c.name)},
                            {"NICK_NAME", text(c.nick)},
                            {"PHONE", text(c.phone)},
                            {"ADDRESS_STREET", text(c.street)},
                            {"ADDRESS_CROSS_STREET", text(c.cross)},
                            {"ADDRESS_CITY", real ? text("Portland") : QVariant()},
                            {"ADDRESS_STATE", real ? text("OR") : QVariant()},
                            {"ADDRESS_ZIP", text(c.zip)},
                            {"ROUTE", text(c.route)},
                            {"NOTES", text(c.notes)},
                            {"DELIVERY_CHARGE", money(c.deliveryCents)}});
    }
}

// ---- inventory and accounting -------------------------------------------------

void inventory(Loader& l)
{
    // Each group is inserted with key column INVENTORY_GROUP_ID and remembered by name, so the
    // stock rows below can fill INVENTORY_GROUP_ID from it.
    for (const char* group : {"Meat", "Produce", "Dairy", "Bakery", "Dry Goods", "Beverages"})
        l.remember(
            "INVENTORY_GROUPS", group,
            l.add("INVENTORY_GROUPS", {{"INVENTORY_GROUP", text(group)}, {"DISABLE", false}}, "INVENTORY_GROUP_ID"));
    // Vendors get explicit ids 1 to 3 in list order, and Stock::vendor refers to these numbers.
    int n = 0;
    for (const char* vendor : {"Harbor Foods Supply", "Cascade Produce Co.", "Rose City Beverage"})
        l.add("INVENTORY_VENDORS", {{"VENDOR_ID", ++n}, {"VENDOR_NAME", text(vendor)}});
    // Locations likewise get ids 1 to 4, so Stock::location 2 is the second location listed, the
    // freezer.
    n = 0;
    for (const char* location : {"Walk-In Cooler", "Freezer", "Dry Storage", "Bar"})
        l.add("INVENTORY_LOCATIONS", {{"LOCATION_ID", ++n}, {"INVENTORY_LOCATION", text(location)}});

    // location and vendor are the explicit ids above. group is a name resolved through the
    // loader's keys. A nullptr barcode leaves its column null.
    struct Stock {
        const char *name, *unit;
        double perPackage;
        const char* group;
        int location, vendor;
        double reorder, quantity;
        // The price of a whole package in cents, written to UNIT_COST as Money.
        int packageCents;
        const char* barcode;
    };
    const Stock stock[] = {
        {"Beef Patty 1/3 lb", "Patty", 40, "Meat", 2, 1, 2, 6, 5800, "0041220011001"},
        {"Bacon", "Slice", 300, "Meat", 1, 1, 1, 2, 4500, "0041220011002"},
        {"Brioche Bun", "Bun", 12, "Bakery", 3, 1, 4, 10, 650, "0041220011003"},
        {"American Cheese", "Slice", 160, "Dairy", 1, 1, 1, 3, 2400, "0041220011004"},
        {"Romaine Lettuce", "Head", 24, "Produce", 1, 2, 1, 2, 3200, nullptr},
        {"Tomato", "Each", 60, "Produce", 1, 2, 1, 2, 2800, nullptr},
        {"Yellow Onion", "Each", 50, "Produce", 3, 2, 1, 1, 2200, nullptr},
        {"Frozen French Fries", "Lb", 30, "Produce", 2, 1, 2, 4, 3900, "0041220011008"},
        {"Fryer Oil", "Jug", 1, "Dry Goods", 3, 1, 2, 3, 3600, nullptr},
        {"Cola Syrup", "Gallon", 5, "Beverages", 4, 3, 1, 2, 8500, "0049000012345"},
    };
    // One timestamp, written as LAST_UPDATE on every stock row.
    const QDateTime counted(QDate(2024, 1, 2), QTime(9, 0));
    // Items are remembered by name with key column INVENTORY_ITEM_ID, for the recipe rows below.
    for (const Stock& s : stock)
        l.remember("INVENTORY_ITEMS", s.name,
                   l.add("INVENTORY_ITEMS",
                         {{"INVENTORY_ITEM", text(s.name)},
                          {"UNIT_NAME", text(s.unit)},
                          {"PACKAGE_BARCODE", text(s.barcode)},
                          {"ITEMS_PER_PACKAGE", s.perPackage},
                          {"INVENTORY_GROUP_ID", l.key("INVENTORY_GROUPS", s.group)},
                          {"LOCATION_ID", s.location},
                          {"VENDOR_ID", s.vendor},
                          {"REORDER_LEVEL", s.reorder},
                          {"Quantity", s.quantity},
                          {"UNIT_COST", money(s.packageCents)},
                          {"LAST_UPDATE", counted},
                          {"DISABLE", false}},
                         "INVENTORY_ITEM_ID"));

    // Recipes: what one sale uses, in the stock item's unit.
    struct Use {
        // table picks which remembered keys item is looked up in. stockItem must match an
        // inventory item's name exactly.
        const char *table, *item, *stockItem;
        double units;
    };  // table: MENU_ITEMS or MODIFIERS
    // A Cheeseburger uses 2 slices of American Cheese, and a Coke uses 0.0125 of a gallon of Cola
    // Syrup.
    const Use uses[] = {
        {"MENU_ITEMS", "Classic Burger", "Beef Patty 1/3 lb", 1},
        {"MENU_ITEMS", "Classic Burger", "Brioche Bun", 1},
        {"MENU_ITEMS", "Classic Burger", "Romaine Lettuce", 0.05},
        {"MENU_ITEMS", "Classic Burger", "Tomato", 0.25},
        {"MENU_ITEMS", "Classic Burger", "Yellow Onion", 0.1},
        {"MENU_ITEMS", "Cheeseburger", "Beef Patty 1/3 lb", 1},
        {"MENU_ITEMS", "Cheeseburger", "Brioche Bun", 1},
        {"MENU_ITEMS", "Cheeseburger", "American Cheese", 2},
        {"MENU_ITEMS", "French Fries", "Frozen French Fries", 0.5},
        {"MENU_ITEMS", "Coke", "Cola Syrup", 0.0125},
        {"MODIFIERS", "Add Bacon", "Bacon", 3},
        {"MODIFIERS", "Extra Patty", "Beef Patty 1/3 lb", 1},
    };
    // MENU_TYPE is 1 for a modifier and 0 for a menu item. Both ids come from keys remembered
    // earlier, so a name that is not found gives 0.
    for (const Use& u : uses)
        l.add("INVENTORY_MENU_ITEM_INGREDIENTS", {{"INVENTORY_ITEM_ID", l.key("INVENTORY_ITEMS", u.stockItem)},
                                                  {"MENU_ITEM_ID", l.key(u.table, u.item)},
                                                  {"MENU_TYPE", std::strcmp(u.table, "MODIFIERS") == 0 ? 1 : 0},
                                                  {"UNITS_USED", u.units}});

    struct Account {
        const char *accounting, *ours;
        bool active;
    };
    // Each row maps an accounting item name to one of the restaurant's own names; Catering Income
    // is written inactive.
    const Account accounts[] = {
        {"Food Sales", "Food", true},          {"Beverage Sales", "Beverages", true},  {"Bar Sales", "Bar", true},
        {"Delivery Income", "DELIVERY", true}, {"Catering Income", "CATERING", false},
    };
    for (const Account& a : accounts)
        l.add("QUICKBOOKS_DEFINITIONS",
              {{"QUICKBOOKS_ITEM", text(a.accounting)}, {"TAMZO_ITEM", text(a.ours)}, {"ACTIVE", a.active}});
}

}  // namespace demodata
}  // namespace

// Runs the eight section loaders in a fixed order inside one database.transaction call. It reports
// either the first row failure or the transaction's own status.
db::Status loadDemo(db::Database& database)
{
    // Joins the caller's transaction, or makes the load all-or-nothing by itself.
    db::Status result;
    // The callback returns false when any row failed, and true otherwise.
    const db::Status tx = database.transaction([&](db::Database& d) {
        demodata::Loader l(d);
        // Order matters where keys are shared: menu() must come before inventory(), which reads
        // the keys of menu items and modifiers. Inventory groups and items are both remembered and
        // used within inventory() itself.
        demodata::staff(l);
        demodata::settings(l);
        demodata::menu(l);
        demodata::rooms(l);
        demodata::pizza(l);
        demodata::bar(l);
        demodata::customers(l);
        demodata::inventory(l);
        // Copied out of the callback so it is still available after transaction returns.
        result = l.status();
        return result.ok;
    });
    // A row failure takes precedence, since its message names the table. When every row went in,
    // tx is returned, so a failure of the transaction itself still reaches the caller.
    return result.ok ? tx : result;
}

}  // namespace tamzo::schema
