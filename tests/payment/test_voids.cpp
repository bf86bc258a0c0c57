// Voiding a check: the void list (open checks not yet voided, under each
// filter), the reasons and which one a void records, what a void writes (and
// leaves alone), and the manager override that settling or splitting a voided
// check needs.

#include "common/checkbuilder.h"
#include "common/fixtures.h"
#include "common/text.h"
#include "payment/service/voids.h"

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::payment;

namespace {

using tamzo::test::s;
// Checks are served by kServer unless a test passes kManager, which is what splits them under the
// MY-ORDERS filter.
constexpr qint64 kServer = 20002;
constexpr qint64 kManager = 30003;

// The helpers insert rows straight into the tables the void service reads, and each TEST_P runs
// once for every engine in the instantiation at the end.
class Voids : public tamzo::test::EngineTest {
protected:
    // Both jobs get the same ALLOW_VOID_SLIP, so SERVER and MANAGER differ only in
    // ALLOW_MANAGER_SCREEN, the flag that decides who may handle a voided check. A failed insert
    // aborts only this helper, since gtest's ASSERT returns from the void function it is in, not
    // from the test.
    static void addJob(db::Database& db, const char* job, bool managerScreen)
    {
        ASSERT_TRUE(db.insert(s("JOB_TYPES"), {{s("JOB_TYPE"), s(job)},
                                               {s("ALLOW_MANAGER_SCREEN"), managerScreen},
                                               {s("ALLOW_VOID_SLIP"), true}})
                        .ok());
    }
    static void addUser(db::Database& db, qint64 id, const char* job)
    {
        ASSERT_TRUE(db.insert(s("USERS"), {{s("USER_ID"), id},
                                           {s("FIRST_NAME"), s("Pat")},
                                           {s("LAST_NAME"), s("Doe")},
                                           {s("JOB_TYPE"), s(job)}})
                        .ok());
    }
    // Two staff: kServer, whose job lacks the manager screen, and kManager, whose job has it.
    static void staff(db::Database& db)
    {
        addJob(db, "SERVER", false);
        addJob(db, "MANAGER", true);
        addUser(db, kServer, "SERVER");
        addUser(db, kManager, "MANAGER");
    }
    // Every check shares table, guests, time and totals of 1250 and 103 cents, so tests vary only
    // order type, server, closed and voided; the returned id is what the expectations compare.
    static qint64 addCheck(db::Database& db, const char* orderType, qint64 user = kServer, bool closed = false,
                           bool voided = false)
    {
        return test::CheckBuilder(db)
            .orderType(s(orderType))
            .server(double(user))
            .closed(closed)
            .voided(voided)
            .table(s("7"))
            .guests(2)
            .at(QDateTime(QDate(2026, 5, 2), QTime(19, 30, 0)))
            .totals(QVariant::fromValue(Money::fromCents(1250)), QVariant::fromValue(Money::fromCents(103)))
            .store();
    }
    // Adds one detail line with a Money price; a price of zero is how the modifier line in the
    // void test ends up with no price text.
    static void addLine(db::Database& db, qint64 check, const char* name, std::int64_t cents)
    {
        ASSERT_TRUE(db.insert(s("GUEST_CHECK_DETAILS"), {{s("CHECK_ID"), check},
                                                         {s("ITEM_NAME"), s(name)},
                                                         {s("PRICE"), QVariant::fromValue(Money::fromCents(cents))}})
                        .ok());
    }
    // Every check the list shows for a filter, page after page.
    static std::vector<qint64> listed(db::Database& db, const char* filter, qint64 user = kServer)
    {
        std::vector<qint64> out;
        // Asked for a page past the end, the list answers with its last page, so a page number
        // other than the one asked for means every page has been read; ten pages bound the loop.
        for (int page = 1; page <= 10; ++page) {
            const orders::OpenCheckPage p = listUnvoidedOpenChecks(db, s(filter), page, user);
            if (p.page != page) break;
            for (const auto& row : p.rows) out.push_back(row.checkId);
        }
        return out;
    }
    // The master row as text, every column, to show what a void leaves alone.
    static QStringList masterRow(db::Database& db, qint64 check)
    {
        const db::Result r = db.query(s("SELECT * FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {check});
        QStringList out;
        if (!r.ok() || r.empty()) return out;
        // Column names are upper-cased so the NAME=value entries compare the same whatever case
        // the engine reports them in.
        for (const QString& c : r.columns) out << c.toUpper() + u'=' + r.first()->value(c).toString();
        return out;
    }
};

TEST_P(Voids, TheListOffersOpenChecksNotYetVoidedUnderEachFilter)
{
    auto& db = this->db();
    staff(db);
    const qint64 dine = addCheck(db, "DINE IN");
    // voidedDine and closedDine are stored only to be left out: neither may appear under any
    // filter.
    const qint64 voidedDine = addCheck(db, "DINE IN", kServer, false, true);
    const qint64 closedDine = addCheck(db, "DINE IN", kServer, true);
    const qint64 drive = addCheck(db, "DRIVE-THRU", kManager);
    const qint64 bar = addCheck(db, "BAR TAB");
    const qint64 delivery = addCheck(db, "DELIVERY", kManager);
    const qint64 quick = addCheck(db, "QUICK SERVE");
    const qint64 takeOut = addCheck(db, "TAKE-OUT", kManager);
    (void)voidedDine;
    (void)closedDine;

    // Each filter with the ids expected, in the order the list returns them, which for this data
    // is the order of insertion.
    const struct {
        const char* filter;
        std::vector<qint64> checks;
    } cases[] = {
        {"ALL_CHECKS", {dine, drive, bar, delivery, quick, takeOut}},
        {"DINE IN", {dine}},
        {"DRIVE-THRU", {drive}},
        {"BAR TAB", {bar}},
        {"DELIVERY", {delivery}},
        {"QUICK SERVE", {quick}},
        {"MY-ORDERS", {dine, bar, quick}},
        {"NO SUCH FILTER", {}},
    };
    // MY-ORDERS keeps only kServer's checks dine, bar and quick, drops the three made with
    // kManager, and an unknown filter lists nothing.
    for (const auto& c : cases) EXPECT_EQ(listed(db, c.filter), c.checks) << c.filter;

    // Voiding a check takes it off the list; it stays open.
    ASSERT_TRUE(voidCheck(db, bar, s("Walked out"), kServer).ok());
    EXPECT_EQ(listed(db, "ALL_CHECKS"), (std::vector<qint64>{dine, drive, delivery, quick, takeOut}));
    EXPECT_TRUE(listed(db, "BAR TAB").empty());

    // Six checks make two pages; the forward button is for more than five.
    const orders::OpenCheckPage first = listUnvoidedOpenChecks(db, s("ALL_CHECKS"), 1, kServer);
    // With bar voided five checks remain, which fit on one page, so there is no forward button.
    EXPECT_EQ(first.pageLabel, s("Page 1 Of 1"));
    EXPECT_FALSE(first.showForward);
    addCheck(db, "DINE IN");
    // Asking for page 9 of two pages returns page 2, the same behaviour listed() relies on to
    // stop.
    const orders::OpenCheckPage two = listUnvoidedOpenChecks(db, s("ALL_CHECKS"), 9, kServer);
    EXPECT_EQ(two.pageLabel, s("Page 2 Of 2"));
    // showForward is true on the last page itself, so it follows the number of checks rather than
    // whether a later page exists.
    EXPECT_TRUE(two.showForward);
    // The total is 12.50 + 1.03 = 13.53 from addCheck's stored cents, and the time is addCheck's
    // 19:30 shown in 12-hour form.
    EXPECT_EQ(first.rows.front().caption,
              s("Order ID: %1 -- Entered On: 5/2/2026 7:30:00 PM\r Subtotal: $12.50 + Tax: $1.03  =   Total: $13.53")
                  .arg(dine));
}

TEST_P(Voids, ReasonsComeInTableOrderAndATypedReasonWins)
{
    auto& db = this->db();
    // No reasons are on file before the inserts, which is the situation the third case below
    // covers.
    EXPECT_TRUE(readVoidReasons(db).isEmpty());
    for (const char* reason : {"Customer left", "Wrong order", "Manager's call"})
        ASSERT_TRUE(db.insert(s("VOID_REASONS"), {{s("VOID_REASON"), s(reason)}}).ok());
    // Reasons come back in insertion order, not sorted: "Manager's call" stays last.
    EXPECT_EQ(readVoidReasons(db), (QStringList{s("Customer left"), s("Wrong order"), s("Manager's call")}));

    const struct {
        const char* typed;
        const char* chosen;
        const char* recorded;
    } cases[] = {
        {"Spilled on guest", "Customer left", "Spilled on guest"},
        {"", "Wrong order", "Wrong order"},
        {"", "", ""},  // no reasons on file and nothing typed
        {"Dog ate it", "", "Dog ate it"},
    };
    // A non-empty typed reason wins over the chosen one; with nothing typed the chosen reason is
    // recorded, and with neither the recorded reason is empty.
    for (const auto& c : cases)
        EXPECT_EQ(voidReasonOf(s(c.typed), s(c.chosen)), s(c.recorded)) << c.typed << "|" << c.chosen;
}

TEST_P(Voids, AVoidRecordsReasonAndVoiderAndNothingElse)
{
    auto& db = this->db();
    staff(db);
    const qint64 check = addCheck(db, "DINE IN");
    addLine(db, check, "Steak", 2400);
    // A zero-priced modifier line, so the details hold one priced and one unpriced line.
    addLine(db, check, " - Medium", 0);
    const qint64 closed = addCheck(db, "QUICK SERVE", kServer, true);

    const std::optional<VoidCheckDetails> shown = readVoidCheck(db, check);
    ASSERT_TRUE(shown);
    // The subtotal is the master's 1250 cents, not the 2400 of the detail lines, so readVoidCheck
    // takes its totals from the master row.
    EXPECT_EQ(shown->subtotal, Money::fromCents(1250));
    // A 12.50 subtotal plus 1.03 tax gives $13.53.
    EXPECT_EQ(shown->total().toText(), s("$13.53"));
    ASSERT_EQ(shown->lines.size(), 2u);
    EXPECT_EQ(shown->lines[0].priceText, s("$24.00"));
    // A line priced at zero shows an empty price text rather than "$0.00".
    EXPECT_TRUE(shown->lines[1].priceText.isEmpty());

    // Snapshots of the master row and of every detail row, taken before the void so they can be
    // compared with what follows it.
    const QStringList before = masterRow(db, check);
    const db::Result linesBefore = db.query(s("SELECT * FROM GUEST_CHECK_DETAILS ORDER BY ID"));
    const VoidOutcome voided = voidCheck(db, check, s("Wrong table"), kManager);
    ASSERT_TRUE(voided.ok()) << voided.message.toStdString();
    QStringList after = masterRow(db, check);
    ASSERT_EQ(after.size(), before.size());
    // masterRow keeps column order, so index i names the same column in both lists; every column
    // except the three void columns must read the same.
    for (int i = 0; i < after.size(); ++i) {
        const QString column = after[i].section(u'=', 0, 0);
        if (column == s("VOID") || column == s("VOID_REASON") || column == s("VOIDED_BY")) continue;
        EXPECT_EQ(after[i], before[i]);
    }
    const db::Row row =
        *db.query(s("SELECT VOID, VOID_REASON, VOIDED_BY, CLOSED FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {check})
             .first();
    EXPECT_TRUE(row.yesNo(u"VOID"));
    EXPECT_EQ(row.text(u"VOID_REASON"), s("Wrong table"));
    EXPECT_EQ(row.integer(u"VOIDED_BY"), kManager);
    // A void does not close the check.
    EXPECT_FALSE(row.yesNo(u"CLOSED"));
    // No detail line is added or removed by the void.
    EXPECT_EQ(db.query(s("SELECT * FROM GUEST_CHECK_DETAILS ORDER BY ID")).size(), linesBefore.size());

    // Voided again (typed on the pad): the new reason and voider replace the old.
    ASSERT_TRUE(voidCheck(db, check, s("Comped by owner"), kServer).ok());
    const std::optional<VoidCheckDetails> again = readVoidCheck(db, check);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->voided);
    EXPECT_EQ(again->voidReason, s("Comped by owner"));
    // A settled check can be voided too; a check that is gone is reported.
    EXPECT_TRUE(voidCheck(db, closed, QString(), kServer).ok());
    // An empty reason is accepted, and the settled check then reads as voided.
    EXPECT_TRUE(isVoided(db, closed));
    // An unknown check id gives the Missing kind rather than success, and readVoidCheck returns no
    // details for it.
    EXPECT_EQ(voidCheck(db, 999999, s("x"), kServer).kind, VoidOutcome::Kind::Missing);
    EXPECT_FALSE(readVoidCheck(db, 999999));
}

TEST_P(Voids, OnlyTheManagerOverrideHandlesAVoidedCheck)
{
    auto& db = this->db();
    staff(db);
    // A user whose job has no JOB_TYPES row, to show an unknown job is not treated as a manager.
    addUser(db, 40004, "NO SUCH JOB");
    const qint64 open = addCheck(db, "DINE IN");
    const qint64 voided = addCheck(db, "DINE IN", kServer, false, true);
    const struct {
        qint64 check;
        qint64 user;
        bool mayHandle;
    } cases[] = {
        {open, kServer, true},    {open, kManager, true}, {open, 40004, true},    {voided, kServer, false},
        {voided, kManager, true}, {voided, 40004, false}, {voided, 55555, false},  // nobody on file
        {999999, kServer, true},  // missing: reported by the caller as missing
    };
    // An open check may be handled by any user, even one with an unknown job; a voided check only
    // by a user whose job has ALLOW_MANAGER_SCREEN; a missing check answers true and is left to
    // the caller.
    for (const auto& c : cases)
        EXPECT_EQ(mayHandleCheck(db, c.check, c.user), c.mayHandle) << c.check << " by " << c.user;
    EXPECT_TRUE(isVoided(db, voided));
    EXPECT_FALSE(isVoided(db, open));
    // mayHandleVoidedCheck asks only about the user, so kManager passes and kServer fails with no
    // check named.
    EXPECT_TRUE(mayHandleVoidedCheck(db, kManager));
    EXPECT_FALSE(mayHandleVoidedCheck(db, kServer));
}

// Runs every TEST_P above once per engine in kEngines, naming each run with engineName.
INSTANTIATE_TEST_SUITE_P(Engines, Voids, tamzo::test::kEngines, tamzo::test::engineName);

}  // namespace
