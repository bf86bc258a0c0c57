// The open-check list and reading a stored check back: the seven filters, the
// pages of five, the captions, the check-number keypad's field, recall's
// reading of a check with its lines, the details panel's values and the change
// stamp, on both engines.

#include "common/checkbuilder.h"
#include "common/fixtures.h"
#include "common/text.h"
#include "orders/service/openchecks.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tamzo;
using namespace tamzo::orders;

namespace {

using tamzo::test::s;
// money() takes raw Money units, where 10000 raw units make one dollar (123450 is $12.345 and 4125
// is 0.4125); cents() takes whole cents.
QVariant money(std::int64_t raw)
{
    return QVariant::fromValue(Money::fromRaw(raw));
}
QVariant cents(std::int64_t c)
{
    return QVariant::fromValue(Money::fromCents(c));
}

// Collects the check ids of a page in row order, so a page can be compared directly with an
// expected vector.
std::vector<qint64> ids(const OpenCheckPage& page)
{
    std::vector<qint64> out;
    for (const OpenCheckRow& row : page.rows) out.push_back(row.checkId);
    return out;
}

// ---- without a database ------------------------------------------------------------

TEST(CheckFilters, ButtonsCaptionsAndFilterTexts)
{
    // Row i holds button i's caption and its filter text; the loop checks that filterOfButton and
    // buttonOfFilter map each way for all seven buttons.
    const char* expected[][2] = {{"All Orders", "ALL_CHECKS"}, {"Dine-In", "DINE IN"},   {"Drive Thru", "DRIVE-THRU"},
                                 {"Bar Tab", "BAR TAB"},       {"Delivery", "DELIVERY"}, {"Quick Serve", "QUICK SERVE"},
                                 {"MY ORDERS", "MY-ORDERS"}};
    for (int i = 0; i < kCheckFilterCount; ++i) {
        EXPECT_EQ(checkFilters()[static_cast<size_t>(i)].caption, s(expected[i][0])) << i;
        EXPECT_EQ(filterOfButton(i), s(expected[i][1])) << i;
        EXPECT_EQ(buttonOfFilter(s(expected[i][1])), i) << i;
    }
    // Buttons outside 0..6 give a null string, and buttonOfFilter matches case exactly, so "dine
    // in" and an unknown type both give -1.
    EXPECT_EQ(filterOfButton(7), QString());
    EXPECT_EQ(filterOfButton(-1), QString());
    EXPECT_EQ(buttonOfFilter(s("dine in")), -1);
    EXPECT_EQ(buttonOfFilter(s("TAKE OUT")), -1);
}

TEST(CheckCaption, TwoLinesWithTheTotalOfTheExactAmounts)
{
    // 12.345 + 1.0185 = 13.3635: the total is the sum rounded, not the sum of
    // the rounded amounts ($13.37).
    EXPECT_EQ(openCheckCaption(57, QDateTime(QDate(2024, 3, 14), QTime(18, 5, 12)), Money::fromRaw(123450),
                               Money::fromRaw(10185)),
              s("Order ID: 57 -- Entered On: 3/14/2024 6:05:12 PM\r Subtotal: $12.35 + Tax: $1.02  =   Total: $13.36"));
    // A default Money() tax prints as $0.00, thousands get a comma, and a time just after midnight
    // prints on the 12-hour clock as 12:00:09 AM.
    EXPECT_EQ(
        openCheckCaption(123456, QDateTime(QDate(2023, 12, 1), QTime(0, 0, 9)), Money::fromCents(123450), Money()),
        s("Order ID: 123456 -- Entered On: 12/1/2023 12:00:09 AM\r Subtotal: $1,234.50 + Tax: $0.00  =   Total: "
          "$1,234.50"));
}

TEST(StoredCheckNames, ServerAndGeneralCustomer)
{
    // The server is the first name plus the last initial and a period; only customer ids 1, 2 and
    // 3 map to "General Customer", and any other id yields no name.
    EXPECT_EQ(serverNameOf(s("Maria"), s("Lopez")), s("Maria L."));
    for (qint64 id : {1, 2, 3}) EXPECT_EQ(generalCustomerName(id), s("General Customer")) << id;
    for (qint64 id : {0, 4, 17}) EXPECT_EQ(generalCustomerName(id), std::nullopt) << id;
}

// ---- on both engines -----------------------------------------------------------------

class OpenChecksDb : public tamzo::test::EngineTest {
protected:
    // Adds the minimal USERS row that stored checks are joined with for their server name.
    static void addUser(db::Database& db, qint64 id, const char* first, const char* last)
    {
        ASSERT_TRUE(
            db.insert(s("USERS"), {{s("USER_ID"), id}, {s("FIRST_NAME"), s(first)}, {s("LAST_NAME"), s(last)}}).ok());
    }

    // By default a Master is an open dine-in check for user 20002 at table 12 on TERMINAL03, with
    // 2 guests and $10.00 + $0.83; each test overrides only the fields it needs through designated
    // initializers.
    struct Master {
        const char* orderType = "DINE IN";
        qint64 userId = 20002;
        bool closed = false;
        std::int64_t subtotalCents = 1000;
        std::int64_t taxCents = 83;
        qint64 customerId = 1;
        QVariant table = QString::fromUtf8("12");
        QVariant terminal = QString::fromUtf8("TERMINAL03");
        int guests = 2;
        QDateTime date{QDate(2024, 3, 14), QTime(18, 5, 12)};
    };
    // Stores the master row through CheckBuilder and returns the new check id, which the tests use
    // for expected lists and for attaching lines.
    static qint64 addCheck(db::Database& db, const Master& m)
    {
        return test::CheckBuilder(db)
            .customer(m.customerId)
            .table(m.table)
            .terminal(m.terminal)
            .guests(m.guests)
            .server(m.userId)
            .at(m.date)
            .orderType(s(m.orderType))
            .tender(s(" "))
            .closed(m.closed)
            .totals(cents(m.subtotalCents), cents(m.taxCents))
            .store();
    }
    // Prepends CHECK_ID to the given columns and inserts into GUEST_CHECK_DETAILS, returning the
    // generated ID; lines therefore get ids in insertion order, which recall's line order follows.
    static void addLine(db::Database& db, qint64 checkId, const db::Fields& fields)
    {
        db::Fields all = {{s("CHECK_ID"), checkId}};
        all.insert(all.end(), fields.begin(), fields.end());
        const db::InsertResult r = db.insert(s("GUEST_CHECK_DETAILS"), all, s("ID"));
        EXPECT_TRUE(r.ok()) << r.status.message.toStdString();
    }
};

// Eight checks: two closed, and one REGULAR that no type filter matches, so ALL_CHECKS sees six
// open checks while MY-ORDERS picks by server instead of by order type.
TEST_P(OpenChecksDb, EachFilterListsItsOpenChecksOnly)
{
    auto& db = this->db();
    addUser(db, 20002, "Sam", "Carter");
    addUser(db, 30003, "Bea", "Nolan");
    const qint64 dineIn = addCheck(db, {.orderType = "DINE IN"});
    const qint64 drive = addCheck(db, {.orderType = "DRIVE-THRU", .userId = 30003});
    addCheck(db, {.orderType = "DINE IN", .closed = true});
    const qint64 bar = addCheck(db, {.orderType = "BAR TAB", .userId = 30003});
    const qint64 delivery = addCheck(db, {.orderType = "DELIVERY"});
    const qint64 quick = addCheck(db, {.orderType = "QUICK SERVE", .userId = 30003});
    addCheck(db, {.orderType = "QUICK SERVE", .userId = 30003, .closed = true});
    const qint64 regular = addCheck(db, {.orderType = "REGULAR"});

    const struct {
        const char* filter;
        qint64 user;
        std::vector<qint64> expected;
    } cases[] = {
        {"ALL_CHECKS", 20002, {dineIn, drive, bar, delivery, quick}},  // first page of six
        {"DINE IN", 20002, {dineIn}},
        {"DRIVE-THRU", 20002, {drive}},
        {"BAR TAB", 20002, {bar}},
        {"DELIVERY", 20002, {delivery}},
        {"QUICK SERVE", 20002, {quick}},
        {"MY-ORDERS", 20002, {dineIn, delivery, regular}},
        {"MY-ORDERS", 30003, {drive, bar, quick}},
        {"MY-ORDERS", 40004, {}},
        {"TAKE OUT", 20002, {}},
    };
    for (const auto& c : cases) {
        const OpenCheckPage page = get_all_checks(db, s(c.filter), 1, c.user);
        EXPECT_EQ(ids(page), c.expected) << c.filter << " for " << c.user;
        EXPECT_EQ(page.knownFilter, std::string(c.filter) != "TAKE OUT") << c.filter;
        // In these cases forward paging is offered exactly when the page has rows, and an empty
        // list is still labelled as one page.
        EXPECT_EQ(page.showForward, !c.expected.empty()) << c.filter;
        if (c.expected.empty()) {
            EXPECT_EQ(page.pageLabel, s("Page 1 Of 1")) << c.filter;
        }
    }
    // Six open checks at five per page make two pages, and page 2 holds only the REGULAR check
    // created last.
    const OpenCheckPage all = get_all_checks(db, s("ALL_CHECKS"), 1, 20002);
    EXPECT_EQ(all.checkCount, 6);
    EXPECT_EQ(all.pageLabel, s("Page 1 Of 2"));
    EXPECT_EQ(ids(get_all_checks(db, s("ALL_CHECKS"), 2, 20002)), std::vector<qint64>{regular});
}

TEST_P(OpenChecksDb, ElevenChecksMakeThreePages)
{
    auto& db = this->db();
    addUser(db, 20002, "Sam", "Carter");
    std::vector<qint64> made;
    // Subtotals run $1.00 to $11.00 in creation order, so eleven checks split five, five and one
    // over three pages.
    for (int i = 0; i < 11; ++i) made.push_back(addCheck(db, {.subtotalCents = 100 * (i + 1)}));

    const OpenCheckPage first = get_all_checks(db, s("ALL_CHECKS"), 1, 20002);
    EXPECT_EQ(first.pageCount, 3);
    EXPECT_EQ(first.pageLabel, s("Page 1 Of 3"));
    EXPECT_EQ(ids(first), std::vector<qint64>(made.begin(), made.begin() + 5));

    // Page 3 holds one row; a page beyond the last shows the last, one below
    // the first shows the first.
    const OpenCheckPage third = get_all_checks(db, s("ALL_CHECKS"), 3, 20002);
    EXPECT_EQ(third.pageLabel, s("Page 3 Of 3"));
    EXPECT_EQ(ids(third), std::vector<qint64>{made[10]});
    // The last check's subtotal is 100 × 11 = 1100 cents, or $11.00, which with the default $0.83
    // tax totals $11.83.
    EXPECT_EQ(third.rows.front().caption,
              s("Order ID: %1 -- Entered On: 3/14/2024 6:05:12 PM\r Subtotal: $11.00 + Tax: $0.83  =   Total: $11.83")
                  .arg(made[10]));
    // Page 4 is clamped to the last page, 3, and page 0 to the first, page 1.
    EXPECT_EQ(ids(get_all_checks(db, s("ALL_CHECKS"), 4, 20002)), std::vector<qint64>{made[10]});
    EXPECT_EQ(ids(get_all_checks(db, s("ALL_CHECKS"), 0, 20002)), ids(first));

    // Checks settled while page 3 was remembered: the list shows the last
    // page there is instead of an empty "Page 3 Of 2".
    ASSERT_TRUE(db.exec(s("UPDATE GUEST_CHECK_MASTER SET CLOSED = TRUE WHERE CHECK_ID <= ?"), {made[2]}).ok());
    // Closing made[0..2] leaves eight open checks, or two pages; the requested page 3 is clamped
    // to 2, after made[3..7] fill page 1.
    const OpenCheckPage after = get_all_checks(db, s("ALL_CHECKS"), 3, 20002);
    EXPECT_EQ(after.page, 2);
    EXPECT_EQ(after.pageLabel, s("Page 2 Of 2"));
    EXPECT_EQ(ids(after), (std::vector<qint64>{made[8], made[9], made[10]}));
}

TEST_P(OpenChecksDb, RecallReadsTheMasterRowWithItsServerAndTheLinesInIdOrder)
{
    auto& db = this->db();
    addUser(db, 20002, "Sam", "Carter");
    // The check is closed on purpose: recall reads it even though the open-check list would skip
    // it.
    const qint64 id = addCheck(db, {.orderType = "DELIVERY",
                                    .closed = true,
                                    .subtotalCents = 1450,
                                    .taxCents = 120,
                                    .customerId = 7,
                                    .guests = 3});
    // Three lines: a regular item, a modifier whose BOUND_ITEM is 1, and a take-out line whose raw
    // tax 4125 is a fraction of a cent.
    addLine(db, id,
            {{s("ITEM_NAME"), s("Cheeseburger")},
             {s("PRICE"), cents(950)},
             {s("TAX"), cents(78)},
             {s("ITEM_TYPE"), s("REGULAR")},
             {s("LIST_INDEX"), 14},
             {s("TAX_TYPE"), s("TAX_RATE_A")}});
    addLine(db, id,
            {{s("ITEM_NAME"), s(" - No Onions")},
             {s("PRICE"), cents(0)},
             {s("TAX"), money(0)},
             {s("ITEM_TYPE"), s("MODIFIER")},
             {s("LIST_INDEX"), 301},
             {s("BOUND_ITEM"), 1},
             {s("TAX_TYPE"), s("TAX_RATE_A")}});
    addLine(db, id,
            {{s("ITEM_NAME"), s("      ***Take-Out")},
             {s("PRICE"), cents(500)},
             {s("TAX"), money(4125)},
             {s("TAKE_OUT"), s("Y")},
             {s("TAX_TYPE"), s("TAX_RATE_B")}});

    // Every master column is compared, including the server name built from the USERS row joined
    // by user id.
    const std::optional<StoredCheck> check = readStoredCheck(db, id);
    ASSERT_TRUE(check) << "a closed check is recalled too";
    EXPECT_EQ(check->checkId, id);
    EXPECT_EQ(check->date, QDateTime(QDate(2024, 3, 14), QTime(18, 5, 12)));
    EXPECT_EQ(check->customerId, 7);
    EXPECT_EQ(check->serverName(), s("Sam C."));
    EXPECT_EQ(check->terminalId, s("TERMINAL03"));
    EXPECT_EQ(check->guests, 3);
    EXPECT_EQ(check->table, s("12"));
    EXPECT_EQ(check->subtotal, Money::fromCents(1450));
    EXPECT_EQ(check->tax, Money::fromCents(120));
    EXPECT_EQ(check->orderType, s("DELIVERY"));
    // The stamp read with the check is later compared with readCheckStamp in the stamp test.
    EXPECT_FALSE(check->stamp.isEmpty());

    // Every column of every line; a zero price shows as "$0.00", the tax as
    // stored (a fraction of a cent stays), route columns empty.
    const QStringList expected[] = {
        {s("Cheeseburger"), s("$9.50"), s("$0.78"), s("REGULAR"), s("14"), QString(), QString(), s("TAX_RATE_A"),
         QString(), QString(), QString()},
        {s(" - No Onions"), s("$0.00"), s("$0.00"), s("MODIFIER"), s("301"), s("1"), QString(), s("TAX_RATE_A"),
         QString(), QString(), QString()},
        {s("      ***Take-Out"), s("$5.00"), s("0.4125"), QString(), QString(), QString(), s("Y"), s("TAX_RATE_B"),
         QString(), QString(), QString()},
    };
    // Whole-cent taxes print as dollars ("$0.78"), while the fractional tax 4125 prints as the
    // bare "0.4125".
    ASSERT_EQ(check->lines.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(check->lines[i].columns(), expected[i]) << i;
        // Every recalled line is coloured Stored, whatever its item type.
        EXPECT_EQ(check->lines[i].color, LineColor::Stored) << i;
    }

    // An id that matches no master row yields an empty optional instead of a check.
    EXPECT_FALSE(readStoredCheck(db, id + 100)) << "a check that does not exist";
}

TEST_P(OpenChecksDb, AbsentTableAndTerminalAndAGoneServer)
{
    auto& db = this->db();
    addUser(db, 20002, "Sam", "Carter");
    // An empty QVariant stores NULL for table and terminal; user 99999 has no USERS row, which
    // makes the second check an orphan.
    const qint64 id = addCheck(db, {.table = QVariant(), .terminal = QVariant()});
    const qint64 orphan = addCheck(db, {.userId = 99999});

    const std::optional<StoredCheck> check = readStoredCheck(db, id);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->table, std::nullopt);
    EXPECT_EQ(check->terminalId, std::nullopt);
    EXPECT_TRUE(check->lines.empty());
    // The check is read joined with its server: without the user it is not found.
    EXPECT_FALSE(readStoredCheck(db, orphan));
}

TEST_P(OpenChecksDb, DetailsShowTheCheckAndTotalsFromItsLines)
{
    auto& db = this->db();
    addUser(db, 20002, "Sam", "Carter");
    // Customer ids 1 to 4 cover the three general customers and one other; the fourth check also
    // has NULL table and terminal and 5 guests.
    const qint64 ids[] = {addCheck(db, {.customerId = 1}), addCheck(db, {.customerId = 2}),
                          addCheck(db, {.customerId = 3}),
                          addCheck(db, {.customerId = 4, .table = QVariant(), .terminal = QVariant(), .guests = 5})};
    for (qint64 id : ids) {
        addLine(db, id, {{s("ITEM_NAME"), s("Soda")}, {s("PRICE"), cents(100)}, {s("TAX"), cents(8)}});
        addLine(db, id, {{s("ITEM_NAME"), s("Soda")}, {s("PRICE"), cents(100)}, {s("TAX"), cents(8)}});
        // The lemon line has NULL price and tax, so it adds nothing to the panel's totals.
        addLine(db, id, {{s("ITEM_NAME"), s(" - Lemon")}, {s("PRICE"), QVariant()}, {s("TAX"), QVariant()}});
    }

    const CheckDetails first = readCheckDetails(db, ids[0]);
    ASSERT_TRUE(first.found);
    EXPECT_EQ(first.checkIdText, QString::number(ids[0]));
    EXPECT_EQ(first.serverName, s("Sam C."));
    EXPECT_EQ(first.guestsText, s("2"));
    EXPECT_EQ(first.table, s("12"));
    EXPECT_EQ(first.orderType, s("DINE IN"));
    EXPECT_EQ(first.location, s("TERMINAL03"));
    EXPECT_EQ(first.discount, s("$0.00"));
    ASSERT_EQ(first.lines.size(), 3u);
    EXPECT_EQ(first.lines[2].column(ITEM_PRICE), QString()) << "a null price shows nothing";
    // The master row says $10.00 + $0.83; the panel adds up its lines.
    EXPECT_EQ(first.totals.subtotalText(), s("$2.00"));
    EXPECT_EQ(first.totals.taxText(), s("$0.16"));
    EXPECT_EQ(first.totals.totalText(), s("$2.16"));

    for (int i = 0; i < 4; ++i) {
        const CheckDetails d = readCheckDetails(db, ids[i]);
        EXPECT_EQ(d.customerId, i + 1);
        // value_or("kept") separates ids 1 to 3, which get "General Customer", from id 4, which
        // has no general name.
        EXPECT_EQ(generalCustomerName(d.customerId).value_or(s("kept")), i < 3 ? s("General Customer") : s("kept"))
            << i;
    }
    const CheckDetails fourth = readCheckDetails(db, ids[3]);
    // Unlike the StoredCheck's empty optionals, the details panel shows NULL table and terminal as
    // empty strings.
    EXPECT_EQ(fourth.table, QString());
    EXPECT_EQ(fourth.location, QString());
    EXPECT_EQ(fourth.guests, 5);

    // The master row gone (archived by a drawer reset), its lines still there.
    ASSERT_TRUE(db.exec(s("DELETE FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {ids[0]}).ok());
    // With no master row, found is false and the master's texts stay empty, yet the lines are
    // still read from GUEST_CHECK_DETAILS.
    const CheckDetails gone = readCheckDetails(db, ids[0]);
    EXPECT_FALSE(gone.found);
    EXPECT_EQ(gone.lines.size(), 3u);
    EXPECT_EQ(gone.checkIdText, QString());
    EXPECT_EQ(gone.serverName, QString());
}

TEST_P(OpenChecksDb, TheStampChangesWithAnyWriteToTheCheckOnly)
{
    auto& db = this->db();
    addUser(db, 20002, "Sam", "Carter");
    const qint64 id = addCheck(db, {});
    const qint64 other = addCheck(db, {});
    addLine(db, id, {{s("ITEM_NAME"), s("Soda")}, {s("PRICE"), cents(100)}, {s("TAX"), cents(8)}});

    const CheckStamp read = readStoredCheck(db, id)->stamp;
    EXPECT_EQ(readCheckStamp(db, id), read) << "the writer recomputes the same stamp";
    // Inside the writer's transaction, the row locked on PostgreSQL.
    CheckStamp locked;
    ASSERT_TRUE(db.transaction([&](db::Database& d) {
                      // The third argument asks for the locked read; returning true from the
                      // lambda lets the transaction finish successfully.
                      locked = readCheckStamp(d, id, true);
                      return true;
                  }).ok);
    EXPECT_EQ(locked, read);
    // Two checks created with identical values still get different stamps, so a stamp is tied to
    // its own check.
    EXPECT_NE(readCheckStamp(db, other), read);

    // Writes that change nothing of this check leave its stamp alone.
    ASSERT_TRUE(db.exec(s("UPDATE GUEST_CHECK_MASTER SET GUESTS = 9 WHERE CHECK_ID = ?"), {other}).ok());
    EXPECT_EQ(readCheckStamp(db, id), read) << "another check changed";
    ASSERT_TRUE(db.exec(s("UPDATE GUEST_CHECK_MASTER SET GUESTS = 2 WHERE CHECK_ID = ?"), {id}).ok());
    // Writing GUESTS = 2, the value it already holds, counts as no change.
    EXPECT_EQ(readCheckStamp(db, id), read) << "the same value written again";

    // Each of these is a change another terminal could make after the recall.
    const struct {
        const char* what;
        std::function<bool(db::Database&)> write;
    } changes[] = {
        {"settled",
         [&](db::Database& d) {
             return d.exec(s("UPDATE GUEST_CHECK_MASTER SET CLOSED = TRUE WHERE CHECK_ID = ?"), {id}).ok();
         }},
        {"rewritten the same second",
         [&](db::Database& d) {
             return d
                 .exec(s("UPDATE GUEST_CHECK_MASTER SET CLOSED = FALSE, SUB_TOTAL = ? WHERE CHECK_ID = ?"),
                       {cents(1200), id})
                 .ok();
         }},
        {"a line added",
         [&](db::Database& d) {
             addLine(d, id, {{s("ITEM_NAME"), s("Fries")}, {s("PRICE"), cents(300)}});
             return true;
         }},
        {"the lines deleted and added again alike",
         [&](db::Database& d) {
             if (!d.exec(s("DELETE FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ?"), {id}).ok()) return false;
             addLine(d, id, {{s("ITEM_NAME"), s("Soda")}, {s("PRICE"), cents(100)}, {s("TAX"), cents(8)}});
             addLine(d, id, {{s("ITEM_NAME"), s("Fries")}, {s("PRICE"), cents(300)}});
             return true;
         }},
        {"voided",
         [&](db::Database& d) {
             return d.exec(s("UPDATE GUEST_CHECK_MASTER SET VOID = TRUE WHERE CHECK_ID = ?"), {id}).ok();
         }},
    };
    // Each write is compared with the stamp just before it, so every kind of change is tested on
    // its own, and recall and readCheckStamp must agree after each.
    CheckStamp before = read;
    for (const auto& c : changes) {
        ASSERT_TRUE(c.write(db)) << c.what;
        const CheckStamp now = readCheckStamp(db, id);
        EXPECT_NE(now, before) << c.what;
        EXPECT_EQ(readStoredCheck(db, id)->stamp, now) << c.what;
        before = now;
    }

    ASSERT_TRUE(db.exec(s("DELETE FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {id}).ok());
    // Once the master row is deleted, the stamp is empty.
    EXPECT_TRUE(readCheckStamp(db, id).isEmpty()) << "a check that is gone";
}

// Every OpenChecksDb test runs once for each engine in kEngines, with the run named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, OpenChecksDb, tamzo::test::kEngines, tamzo::test::engineName);

}  // namespace
