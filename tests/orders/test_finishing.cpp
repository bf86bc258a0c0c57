// Finishing an order: the order type's surcharge, the rows of a new check
// written all or nothing, rewriting a recalled check without losing another
// terminal's lines, and two terminals (two processes) finishing at once.

#include "common/fixtures.h"
#include "core/context.h"
#include "orders/service/checktokens.h"
#include "orders/service/finishing.h"
#include "orders/service/finishorder.h"
#include "schema/schema.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <set>

using namespace tamzo;
using namespace tamzo::orders;

namespace {

Money cents(std::int64_t c)
{
    // Shorthand so the case tables below can give amounts in whole cents, e.g. cents(995) for the
    // burger's price.
    return Money::fromCents(c);
}

void exec(db::Database& db, const QString& sql, const db::Params& params = {})
{
    // ASSERT_TRUE inside a void helper returns only from this helper, not from the calling test;
    // the test goes on after a failed statement, with the failure recorded and the database error
    // printed.
    ASSERT_TRUE(db.exec(sql, params).ok()) << db.lastError().toStdString();
}

void setTaxRates(db::Database& db)
{
    // PREFERENCES is emptied first so exactly one row holds the rates. Every order type added
    // below is taxed at TAX_RATE_A, 0.08, which is what the surcharge taxes come from: a $2.50
    // delivery charge gives 250 × 0.08 = 20 cents of tax.
    exec(db, QStringLiteral("DELETE FROM PREFERENCES"));
    ASSERT_TRUE(db.insert(QStringLiteral("PREFERENCES"),
                          {{QStringLiteral("TAX_RATE_A"), 0.08}, {QStringLiteral("TAX_RATE_B"), 0.0825}})
                    .ok());
}

void addOrderType(db::Database& db, const QString& name, const QString& chargeType, double price, int position = 1,
                  bool disabled = false)
{
    // POSITION orders the types for nextOrderType, and a DISABLED type is skipped by it.
    // CHARGE_TYPE decides how PRICE is read: FIXED is an amount in dollars (2.50) and PERCENT a
    // fraction of the subtotal (0.1 for 10%).
    ASSERT_TRUE(db.insert(QStringLiteral("ORDER_TYPES"), {{QStringLiteral("ORDER_TYPE"), name},
                                                          {QStringLiteral("POSITION"), position},
                                                          {QStringLiteral("DISABLED"), disabled},
                                                          {QStringLiteral("CHARGE_TYPE"), chargeType},
                                                          {QStringLiteral("PRICE"), price},
                                                          {QStringLiteral("TAX_RATE"), QStringLiteral("TAX_RATE_A")}})
                    .ok());
}

// An order of a burger with a modifier, a zero-price instruction and a soda.
GuestCheck sampleOrder(const QString& tag = {})
{
    // Four lines in all: Burger 995 + Bacon 150 + the instruction 0 + Soda 250 make a subtotal of
    // 1395, and 82 + 12 + 21 make a tax of 115, the totals NewCheckRowsAsStored expects. The tag
    // is appended only to the burger's text, so a worker process can mark its own checks.
    GuestCheck check;
    // The type is given in mixed case here, but the master row stores "DINE IN", as
    // NewCheckRowsAsStored expects.
    check.startNewOrder(QStringLiteral("Dine In"));
    check.table = QStringLiteral("12");
    check.guests = 2;
    check.add_guest_check_line(
        QStringLiteral("REGULAR"), QStringLiteral("Burger") + tag, cents(995), cents(82),
        {.itemType = QStringLiteral("REGULAR"), .itemId = 31, .taxRate = QStringLiteral("TAX_RATE_B")});
    // boundItem 1 ties the modifier to the first line, the burger. The stored BOUND_ITEM is 1, as
    // the later tests expect, so the number counts lines from one.
    check.add_guest_check_line(QStringLiteral("REGULAR"), QStringLiteral(" - Bacon"), cents(150), cents(12),
                               {.itemType = QStringLiteral("MODIFIER"),
                                .itemId = 501,
                                .boundItem = 1,
                                .taxRate = QStringLiteral("TAX_RATE_B")});
    // A line with only a text is stored with a zero price and a NULL LIST_INDEX, as
    // NewCheckRowsAsStored checks.
    GuestCheckLine instruction;
    instruction.text = QStringLiteral(" - No Onions");
    check.appendLine(instruction);
    check.add_guest_check_line(
        QStringLiteral("REGULAR"), QStringLiteral("Soda"), cents(250), cents(21),
        {.itemType = QStringLiteral("REGULAR"), .itemId = 40, .taxRate = QStringLiteral("TAX_RATE_B")});
    return check;
}

CheckHeader header(const GuestCheck& check, qint64 user = 20002, const QDateTime& now = QDateTime::currentDateTime())
{
    // Each header comes from the same terminal, TERMINAL03. The default time is evaluated afresh
    // on each call, so tests that need two headers to share a moment pass `now` themselves.
    return headerOf(check, user, QStringLiteral("TERMINAL03"), now);
}

int count(db::Database& db, const QString& sql, const db::Params& params = {})
{
    // sql is "SELECT COUNT(*) AS N FROM ..."
    const db::Result r = db.query(sql, params);
    // A failed or empty query yields -1 rather than 0, so a broken count query can never pass for
    // an expected count of zero.
    return r.ok() && !r.empty() ? static_cast<int>(r.first()->integer(u"N")) : -1;
}

QStringList lineTexts(db::Database& db, qint64 checkId)
{
    // ORDER BY ID returns the rows in the order they were inserted, which is the order the tests
    // compare against.
    QStringList out;
    for (const db::Row& row :
         db.query(QStringLiteral("SELECT ITEM_NAME FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ? ORDER BY ID"), {checkId})
             .rows)
        out << row.text(u"ITEM_NAME");
    return out;
}

// The lines of a stored check as a recall loads them (all stored).
std::vector<GuestCheckLine> storedLinesOf(db::Database& db, qint64 checkId)
{
    // Every line is marked Stored, so GuestCheck and mergeAfterChange treat it as already in the
    // database rather than as a new line to write. LIST_INDEX and BOUND_ITEM are read as text,
    // matching the string form of the line fields.
    std::vector<GuestCheckLine> out;
    for (const db::Row& row :
         db.query(QStringLiteral("SELECT * FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ? ORDER BY ID"), {checkId}).rows) {
        GuestCheckLine l;
        l.text = row.text(u"ITEM_NAME");
        l.price = row.money(u"PRICE");
        l.tax = row.money(u"TAX");
        l.itemType = row.text(u"ITEM_TYPE");
        l.itemId = row.text(u"LIST_INDEX");
        l.boundItem = row.text(u"BOUND_ITEM");
        l.taxRate = row.text(u"TAX_TYPE");
        l.color = LineColor::Stored;
        out.push_back(l);
    }
    return out;
}

GuestCheck recalled(db::Database& db, qint64 checkId)
{
    // Rebuilds a check the way a recall does: only the detail rows and the check number are
    // loaded. The guest count is set to 2 directly rather than read from the master row.
    GuestCheck check;
    check.startChoosingCheck();
    check.loadStoredLines(storedLinesOf(db, checkId));
    check.setCheckId(checkId);
    check.guests = 2;
    return check;
}

}  // namespace

TEST(Surcharge, PercentText)
{
    // value() is taken at once because every text given here is a valid decimal.
    const auto fraction = [](const char16_t* text) { return Money::fromDecimal(QStringView(text)).value(); };
    // The fraction is scaled by 100 and trailing zeros are dropped. So 0.1 gives "10", not "10.0",
    // and 0.075 gives "7.5". This is the text placed inside a percent surcharge's name, as in
    // "PARTY (7.5%)".
    EXPECT_EQ(percentText(fraction(u"0.1")), QStringLiteral("10"));
    EXPECT_EQ(percentText(fraction(u"0.075")), QStringLiteral("7.5"));
    EXPECT_EQ(percentText(fraction(u"0.15")), QStringLiteral("15"));
    EXPECT_EQ(percentText(fraction(u"0.0825")), QStringLiteral("8.25"));
    EXPECT_EQ(percentText(fraction(u"1.25")), QStringLiteral("125"));
}

// The suite is parameterized by database engine at the INSTANTIATE_TEST_SUITE_P line at the end,
// so every TEST_P runs once per engine in kEngines.
class Finishing : public tamzo::test::EngineTest {};

TEST_P(Finishing, SurchargeLines)
{
    auto& db = this->db();
    // The worked numbers in the table, all taxed at 8%: a FIXED 2.50 gives 250 whatever the
    // subtotal; 10% of 2000 gives 200, taxed 16; 7.5% of 2000 gives 150, taxed 12.
    setTaxRates(db);
    addOrderType(db, QStringLiteral("DELIVERY"), QStringLiteral("FIXED"), 2.50);
    addOrderType(db, QStringLiteral("CATERING"), QStringLiteral("PERCENT"), 0.1, 2);
    addOrderType(db, QStringLiteral("PARTY"), QStringLiteral("PERCENT"), 0.075, 3);

    // customer: the customer's own delivery charge (none: no customer on file).
    const struct {
        const char* type;
        Money subtotal;
        const char* text;  // nullptr: no line
        Money price;
        Money tax;
        std::optional<Money> customer = std::nullopt;
    } cases[] = {
        {"DELIVERY", cents(1000), "DELIVERY", cents(250), cents(20)},
        {"CATERING", cents(2000), "CATERING (10%)", cents(200), cents(16)},
        {"PARTY", cents(2000), "PARTY (7.5%)", cents(150), cents(12)},
        {"CATERING", Money(), nullptr, {}, {}},
        {"DINE IN", cents(2000), nullptr, {}, {}},
        // A delivery carries the customer's charge when it is above $0.00, at the type's rate.
        {"DELIVERY", cents(1000), "DELIVERY", cents(400), cents(32), cents(400)},
        {"Delivery", cents(1000), "DELIVERY", cents(399), cents(32), Money::fromRaw(39875)},
        {"DELIVERY", cents(1000), "DELIVERY", cents(250), cents(20), Money()},
        {"CATERING", cents(2000), "CATERING (10%)", cents(200), cents(16), cents(400)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const std::optional<LineRequest> line = surchargeLine(db, QString::fromLatin1(c.type), c.subtotal, c.customer);
        // A null text in the table means no line is expected for that case.
        if (!c.text) {
            EXPECT_FALSE(line);
            continue;
        }
        ASSERT_TRUE(line);
        EXPECT_EQ(line->text, QString::fromLatin1(c.text));
        EXPECT_EQ(line->price, c.price);
        EXPECT_EQ(line->tax, c.tax);
        // Whatever the type, a surcharge line is routed as DELIVERY and taxed at the type's
        // TAX_RATE_A. The line's own tax rate from the table does not matter here.
        EXPECT_EQ(line->kind, QStringLiteral("SURCHARGE"));
        EXPECT_EQ(line->columns.itemType, QStringLiteral("SURCHARGE"));
        EXPECT_EQ(line->columns.routeClass, QStringLiteral("DELIVERY"));
        EXPECT_EQ(line->columns.taxRate, QStringLiteral("TAX_RATE_A"));
    }
}

TEST_P(Finishing, NewCheckRowsAsStored)
{
    auto& db = this->db();
    const GuestCheck order = sampleOrder();
    // Storing a new check writes one master row, one detail row per line and one OPERATIONS row.
    // The outcome carries the new CHECK_ID.
    const StoredCheckOutcome out = storeNewCheck(db, header(order), order.lines());
    ASSERT_TRUE(out.ok()) << out.message.toStdString();
    ASSERT_GT(out.checkId, 0);

    const db::Result master =
        db.query(QStringLiteral("SELECT * FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {out.checkId});
    ASSERT_EQ(master.size(), 1);
    const db::Row& m = *master.first();
    EXPECT_EQ(m.integer(u"USER_ID"), 20002);
    // CUSTOMER_ID is 1 because the sample order sets no customer.
    EXPECT_EQ(m.integer(u"CUSTOMER_ID"), 1);
    EXPECT_EQ(m.money(u"SUB_TOTAL"), cents(1395));
    EXPECT_EQ(m.money(u"TAX"), cents(115));
    EXPECT_EQ(m.integer(u"GUESTS"), 2);
    // An unsettled check is stored with a single space as its transaction type. SettledOrVoided
    // later sets it to 'CASH'.
    EXPECT_EQ(m.text(u"TRANSACTION_TYPE"), QStringLiteral(" "));
    EXPECT_EQ(m.text(u"ORDER_TYPE"), QStringLiteral("DINE IN"));
    EXPECT_EQ(m.text(u"TABLE_STRING"), QStringLiteral("12"));
    EXPECT_EQ(m.text(u"TERMINAL_ID"), QStringLiteral("TERMINAL03"));
    EXPECT_FALSE(m.yesNo(u"CLOSED", true));
    EXPECT_FALSE(m.yesNo(u"TAKEOUT", false));

    const db::Result lines =
        db.query(QStringLiteral("SELECT * FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ? ORDER BY ID"), {out.checkId});
    // All four lines are stored, the zero-price instruction included. So rows[1] is the modifier
    // and rows[2] the instruction.
    ASSERT_EQ(lines.size(), 4);
    const db::Row& mod = lines.rows[1];
    EXPECT_EQ(mod.text(u"ITEM_NAME"), QStringLiteral(" - Bacon"));
    EXPECT_EQ(mod.money(u"PRICE"), cents(150));
    EXPECT_EQ(mod.money(u"TAX"), cents(12));
    EXPECT_EQ(mod.text(u"ITEM_TYPE"), QStringLiteral("MODIFIER"));
    EXPECT_EQ(mod.integer(u"LIST_INDEX"), 501);
    EXPECT_EQ(mod.integer(u"BOUND_ITEM"), 1);
    EXPECT_EQ(mod.text(u"TAX_TYPE"), QStringLiteral("TAX_RATE_B"));
    const db::Row& instruction = lines.rows[2];
    EXPECT_EQ(instruction.money(u"PRICE"), Money());
    EXPECT_TRUE(instruction.isNull(u"LIST_INDEX"));
    // A newly stored check leaves CHECK_TIME empty on every line. After a rewrite,
    // RecalledCheckRewritten expects none empty.
    for (const db::Row& r : lines.rows) EXPECT_TRUE(r.isNull(u"CHECK_TIME"));

    // OPERATIONS.check_id is compared as text here, so the id is bound as a string.
    EXPECT_EQ(
        count(db,
              QStringLiteral("SELECT COUNT(*) AS N FROM OPERATIONS WHERE Action = 'NEW_GUEST_CHECK' AND check_id = ? "
                             "AND USER_ID = 20002"),
              {QString::number(out.checkId)}),
        1);

    // The next check of the same user gets a number of its own.
    const StoredCheckOutcome second = storeNewCheck(db, header(order), order.lines());
    ASSERT_TRUE(second.ok());
    EXPECT_GT(second.checkId, out.checkId);
}

TEST_P(Finishing, NewCheckIsAllOrNothing)
{
    auto& db = this->db();
    // The line rows cannot be written: the master row must not stay behind.
    exec(db, QStringLiteral("ALTER TABLE GUEST_CHECK_DETAILS RENAME TO GUEST_CHECK_DETAILS_AWAY"));
    const GuestCheck order = sampleOrder();
    const StoredCheckOutcome out = storeNewCheck(db, header(order), order.lines());
    EXPECT_EQ(out.kind, StoredCheckOutcome::Kind::Failed);
    EXPECT_FALSE(out.message.isEmpty());
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER")), 0);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) AS N FROM OPERATIONS")), 0);
}

TEST_P(Finishing, RecalledCheckRewritten)
{
    auto& db = this->db();
    GuestCheck order = sampleOrder();
    // Set only on the first store. The recalled copy below does not set it, yet TAKEOUT is still
    // expected true afterwards, so a rewrite keeps the stored value.
    order.take_out_order = true;
    const StoredCheckOutcome first = storeNewCheck(db, header(order), order.lines());
    ASSERT_TRUE(first.ok());

    GuestCheck again = recalled(db, first.checkId);
    again.add_guest_check_line(QStringLiteral("REGULAR"), QStringLiteral("Pie"), cents(500), cents(41),
                               {.itemType = QStringLiteral("REGULAR"), .itemId = 77});
    again.order_customer_id = 5;
    const QDateTime later = QDateTime::currentDateTime().addSecs(60);
    // Another type on the screen does not change the stored one.
    again.orderType = QStringLiteral("BAR TAB");
    // The stamp is read just before the rewrite, so it is current and the rewrite is accepted. The
    // new header brings user 30003 and a time a minute later.
    const StoredCheckOutcome out = rewriteRecalledCheck(db, first.checkId, readCheckStamp(db, first.checkId),
                                                        header(again, 30003, later), again.lines());
    ASSERT_TRUE(out.ok()) << out.message.toStdString();
    // The four stored lines stay in place and only Pie is added after them. After the rewrite
    // every line has a CHECK_TIME, the original four included.
    EXPECT_EQ(lineTexts(db, first.checkId),
              (QStringList{QStringLiteral("Burger"), QStringLiteral(" - Bacon"), QStringLiteral(" - No Onions"),
                           QStringLiteral("Soda"), QStringLiteral("Pie")}));
    EXPECT_EQ(
        count(db,
              QStringLiteral("SELECT COUNT(*) AS N FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ? AND CHECK_TIME IS NULL"),
              {first.checkId}),
        0);
    const db::Row m =
        *db.query(QStringLiteral("SELECT * FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {first.checkId}).first();
    // The user and customer follow the new header, and the subtotal is 1395 + 500 = 1895.
    // ORDER_TYPE, TERMINAL_ID and TAKEOUT stay as first stored, so the screen's "BAR TAB" is not
    // written.
    EXPECT_EQ(m.integer(u"USER_ID"), 30003);
    EXPECT_EQ(m.integer(u"CUSTOMER_ID"), 5);
    EXPECT_EQ(m.money(u"SUB_TOTAL"), cents(1895));
    EXPECT_EQ(m.text(u"ORDER_TYPE"), QStringLiteral("DINE IN"));
    EXPECT_EQ(m.text(u"TERMINAL_ID"), QStringLiteral("TERMINAL03"));
    EXPECT_TRUE(m.yesNo(u"TAKEOUT", false));
    // One operation for the first store and one for the rewrite. There is still a single master
    // row, so a rewrite updates the check in place.
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) AS N FROM OPERATIONS WHERE check_id = ?"),
                    {QString::number(first.checkId)}),
              2);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER")), 1);
}

TEST_P(Finishing, TwoTerminalsExtendingOneCheckLoseNothing)
{
    auto& db = this->db();
    const GuestCheck order = sampleOrder();
    const StoredCheckOutcome stored = storeNewCheck(db, header(order), order.lines());
    ASSERT_TRUE(stored.ok());
    const qint64 id = stored.checkId;
    // Terminal 2 works on its own connection.
    const std::unique_ptr<db::Database> terminal2 = testDatabase().connectAgain();
    db::Database& db2 = *terminal2;

    // Both terminals recall the check (same stamp); both add an item with a
    // modifier; both finish within the same second.
    GuestCheck t1 = recalled(db, id);
    GuestCheck t2 = recalled(db, id);
    // One stamp, read before either terminal finishes, is handed to both rewrites. It represents
    // two recalls of the same state.
    const CheckStamp stamp = readCheckStamp(db, id);
    t1.add_guest_check_line(QStringLiteral("REGULAR"), QStringLiteral("Fries"), cents(300), cents(25), {.itemId = 9});
    t2.add_guest_check_line(QStringLiteral("REGULAR"), QStringLiteral("Shake"), cents(400), cents(33), {.itemId = 10});
    t2.add_guest_check_line(QStringLiteral("REGULAR"), QStringLiteral(" - Chocolate"), {}, {},
                            {.itemType = QStringLiteral("MODIFIER"), .boundItem = t2.boundItemForModifier()});
    ASSERT_EQ(t2.line(5).boundItem, QStringLiteral("5"));
    const QDateTime now = QDateTime::currentDateTime();
    // Both headers carry the same `now`. Terminal 2 is therefore refused only because its stamp no
    // longer matches after terminal 1's rewrite, not by a later time.
    ASSERT_TRUE(rewriteRecalledCheck(db, id, stamp, header(t1, 20002, now), t1.lines()).ok());
    const StoredCheckOutcome refused = rewriteRecalledCheck(db2, id, stamp, header(t2, 20003, now), t2.lines());
    EXPECT_EQ(refused.kind, StoredCheckOutcome::Kind::Changed);
    // Five rows (four stored plus Fries) show the refused rewrite wrote none of Shake or
    // Chocolate.
    EXPECT_EQ(lineTexts(db, id).size(), 5) << "the refused rewrite touched nothing";

    // Terminal 2 loads the check again: terminal 1's Fries stored, its own
    // Shake still new, its modifier bound to the Shake's new place.
    GuestCheck merged;
    merged.startChoosingCheck();
    // The stored lines come first, in stored order, as read on terminal 2's connection. They are
    // followed by t2's new lines, with the modifier's bound item renumbered from 5 to 6 because
    // Fries now sits ahead of the Shake. loadLinesAsGiven keeps each line's colour as merged.
    merged.loadLinesAsGiven(mergeAfterChange(t2.lines(), storedLinesOf(db2, id)));
    ASSERT_EQ(merged.lineCount(), 7);
    EXPECT_EQ(merged.line(4).text, QStringLiteral("Fries"));
    EXPECT_EQ(merged.line(4).color, LineColor::Stored);
    EXPECT_EQ(merged.line(5).text, QStringLiteral("Shake"));
    EXPECT_EQ(merged.line(5).color, LineColor::New);
    EXPECT_EQ(merged.line(6).boundItem, QStringLiteral("6"));
    // A fresh stamp from db2 makes this second try current, so all seven lines are written.
    const StoredCheckOutcome second =
        rewriteRecalledCheck(db2, id, readCheckStamp(db2, id), header(merged, 20003, now), merged.lines());
    ASSERT_TRUE(second.ok()) << second.message.toStdString();
    EXPECT_EQ(lineTexts(db, id),
              (QStringList{QStringLiteral("Burger"), QStringLiteral(" - Bacon"), QStringLiteral(" - No Onions"),
                           QStringLiteral("Soda"), QStringLiteral("Fries"), QStringLiteral("Shake"),
                           QStringLiteral(" - Chocolate")}));

    // A check that is gone is reported as such.
    exec(db, QStringLiteral("DELETE FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {id});
    // With the master row deleted, the rewrite reports Missing rather than Changed, even though
    // the stamp was read after the deletion.
    EXPECT_EQ(rewriteRecalledCheck(db, id, readCheckStamp(db, id), header(merged), merged.lines()).kind,
              StoredCheckOutcome::Kind::Missing);
}

TEST_P(Finishing, OrderTypeCycle)
{
    auto& db = this->db();
    exec(db, QStringLiteral("DELETE FROM ORDER_TYPES"));
    // With no types on file there is no next type at all, only an empty result.
    EXPECT_FALSE(nextOrderType(db, QStringLiteral("DINE IN")));
    addOrderType(db, QStringLiteral("DINE IN"), QStringLiteral("FIXED"), 0, 1);
    addOrderType(db, QStringLiteral("CATERING"), QStringLiteral("FIXED"), 0, 2, true);
    addOrderType(db, QStringLiteral("TAKE-OUT"), QStringLiteral("FIXED"), 0, 3);
    addOrderType(db, QStringLiteral("DELIVERY"), QStringLiteral("FIXED"), 0, 4);
    // CATERING at position 2 is disabled and skipped. After the last type, DELIVERY, the cycle
    // wraps to the first by position.
    EXPECT_EQ(nextOrderType(db, QStringLiteral("DINE IN")), QStringLiteral("TAKE-OUT"));
    EXPECT_EQ(nextOrderType(db, QStringLiteral("TAKE-OUT")), QStringLiteral("DELIVERY"));
    EXPECT_EQ(nextOrderType(db, QStringLiteral("DELIVERY")), QStringLiteral("DINE IN"));
    // A name that is not on file starts the cycle at the first type.
    EXPECT_EQ(nextOrderType(db, QStringLiteral("QUICK SERVE")), QStringLiteral("DINE IN"));
}

// Two terminals are two processes: each stores twenty checks for the same
// user at the same moment, and each must get its own numbers and its own
// lines. The worker is this test program run again with a filter.
TEST_P(Finishing, TwoProcessesFinishingAtOnce)
{
    // Only a PostgreSQL server can be reached by two separate processes at once, so the other
    // engines skip this test.
    if (GetParam() != db::Engine::PostgreSQL) GTEST_SKIP() << "the processes meet on the shared server";
    auto& db = this->db();
    auto* holder = &testDatabase();
    const db::ConnectionInfo& info = holder->info();
    // A libpq-style key=value string passed to the workers through the environment. The password
    // pair is added only when there is one.
    const QString conninfo = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                                 .arg(info.host)
                                 .arg(info.port)
                                 .arg(info.database, info.user) +
                             (info.password.isEmpty() ? QString() : QStringLiteral(" password=") + info.password);
    // Both workers wait for the same moment, 1.5 s ahead, so their process start-up is over and
    // their stores overlap.
    const qint64 startAt = QDateTime::currentMSecsSinceEpoch() + 1500;
    std::vector<std::unique_ptr<QProcess>> workers;
    for (const char* tag : {"A", "B"}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAMZO_FINISH_WORKER_DB"), conninfo);
        env.insert(QStringLiteral("TAMZO_FINISH_WORKER_TAG"), QString::fromLatin1(tag));
        env.insert(QStringLiteral("TAMZO_FINISH_WORKER_START"), QString::number(startAt));
        p->setProcessEnvironment(env);
        // The worker is this same executable, filtered to FinishingWorker. Only that test reads
        // the three variables set above.
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=FinishingWorker.*")});
        workers.push_back(std::move(p));
    }
    for (auto& p : workers) {
        // Each worker gets a minute. A non-zero exit code means one of its twenty stores failed,
        // and its output is printed.
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardOutput().toStdString();
    }
    const db::Result checks = db.query(QStringLiteral("SELECT CHECK_ID FROM GUEST_CHECK_MASTER"));
    // Two workers × twenty checks gives 40 master rows.
    ASSERT_EQ(checks.size(), 40);
    std::set<qint64> ids;
    for (const db::Row& r : checks.rows) {
        const qint64 id = r.integer(u"CHECK_ID");
        ids.insert(id);
        const QStringList texts = lineTexts(db, id);
        ASSERT_EQ(texts.size(), 4) << "check " << id;
        // All four lines of a check come from the same terminal.
        const QString tag = texts.first().mid(QStringLiteral("Burger").size());
        EXPECT_EQ(texts.last(), QStringLiteral("Soda")) << "check " << id;
        EXPECT_TRUE(tag == u"A" || tag == u"B");
        // Each check has exactly one operation row, so no log entry went to the wrong check.
        EXPECT_EQ(
            count(db, QStringLiteral("SELECT COUNT(*) AS N FROM OPERATIONS WHERE check_id = ?"), {QString::number(id)}),
            1);
    }
    // Forty distinct ids: no number was handed to both processes.
    EXPECT_EQ(ids.size(), 40u);
}

TEST_P(Finishing, FinishOrderHoldsTheDrinkRuleAndLeavesAFailedCheckAsItWas)
{
    auto& db = this->db();
    setTaxRates(db);
    // DINE IN carries a fixed $2.00 surcharge, so a stored dine-in check gains one line. QUICK
    // SERVE has no row and gets none.
    addOrderType(db, QStringLiteral("DINE IN"), QStringLiteral("FIXED"), 2.00);
    QTemporaryDir configDir;
    // The context opens its own connection to the same test database, and keeps its configuration
    // in a temporary directory that is removed with the test.
    AppContext context(testDatabase().info(), ConfigStore(configDir.path()));
    context.current_user_id = 20002;
    context.menu_edit_mode = MenuEditMode::NewGuestCheck;
    MenuPreferences rule;
    rule.forceDrinks = true;
    rule.forceCategory = QStringLiteral("Beverages");

    // Two guests and one drink: only take-out and quick serve finish.
    const struct {
        const char* type;
        bool takeOut;
        int drinks;
        FinishOutcome::Kind expected;
    } cases[] = {{"Dine In", false, 1, FinishOutcome::Kind::DrinksNeeded},
                 {"Dine In", true, 1, FinishOutcome::Kind::Stored},
                 {"Quick Serve", false, 0, FinishOutcome::Kind::Stored},
                 {"Dine In", false, 2, FinishOutcome::Kind::Stored}};
    for (const auto& c : cases) {
        GuestCheck check = sampleOrder();
        check.orderType = QString::fromLatin1(c.type).toUpper();
        check.take_out_order = c.takeOut;
        check.drink_count = c.drinks;
        const int lines = check.lineCount();
        CheckStamp none;
        const FinishOutcome out = FinishOrder(context).run(check, none, rule);
        EXPECT_EQ(out.kind, c.expected) << c.type << " " << c.takeOut << " " << c.drinks;
        // On success the check and the context both carry the new number. On refusal the check
        // keeps its line count, so no surcharge line is left behind.
        if (out.ok()) {
            EXPECT_EQ(check.checkId(), out.checkId);
            EXPECT_EQ(context.current_check_id, out.checkId);
            // Dine-in carries the order type's surcharge; quick serve none.
            EXPECT_EQ(lineTexts(context.database(), out.checkId).size(),
                      lines + (check.orderType == u"QUICK SERVE" ? 0 : 1));
        } else {
            EXPECT_EQ(check.lineCount(), lines);
        }
    }
    // Three of the four cases stored a check.
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER")), 3);

    // The database refuses: no surcharge stays on the check, it is not
    // finishing, the failure is logged and the message says to try again.
    GuestCheck check = sampleOrder();
    check.orderType = QStringLiteral("DINE IN");
    check.drink_count = 2;
    // The table is renamed so that writing the lines fails. It is renamed back right after the
    // run, so the counts below can query it.
    exec(db, QStringLiteral("ALTER TABLE GUEST_CHECK_DETAILS RENAME TO GUEST_CHECK_DETAILS_AWAY"));
    AppContext fresh(testDatabase().info(), ConfigStore(configDir.path()));  // no statement prepared before the rename
    fresh.menu_edit_mode = context.menu_edit_mode;
    CheckStamp none;
    const FinishOutcome failed = FinishOrder(fresh).run(check, none, rule);
    exec(db, QStringLiteral("ALTER TABLE GUEST_CHECK_DETAILS_AWAY RENAME TO GUEST_CHECK_DETAILS"));
    EXPECT_EQ(failed.kind, FinishOutcome::Kind::Failed);
    // The message begins with this sentence and then a carriage return, followed by more text.
    EXPECT_TRUE(failed.message.startsWith(
        QStringLiteral("The order could not be stored, so nothing was sent to the kitchen.\r")));
    // Four lines means the surcharge added during the attempt was taken off again. finishing_order
    // is false and the check number still 0, so the check is left as it was.
    EXPECT_EQ(check.lineCount(), 4);
    EXPECT_FALSE(check.finishing_order);
    EXPECT_EQ(check.checkId(), 0);
    // One row in ERRORS_LOG records the failure. The master count is still 3, so nothing of the
    // failed check stayed in the database.
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) AS N FROM ERRORS_LOG")), 1);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER")), 3);
}

TEST_P(Finishing, FinishOrderOnARecalledCheckChangedElsewhereOrGone)
{
    auto& db = this->db();
    QTemporaryDir configDir;
    AppContext context(testDatabase().info(), ConfigStore(configDir.path()));
    context.menu_edit_mode = MenuEditMode::MenuEdit;
    // A recalled check is read with its server.
    ASSERT_TRUE(db.insert(QStringLiteral("USERS"), {{QStringLiteral("USER_ID"), 20002},
                                                    {QStringLiteral("FIRST_NAME"), QStringLiteral("Sam")},
                                                    {QStringLiteral("LAST_NAME"), QStringLiteral("Carter")}})
                    .ok());
    const GuestCheck order = sampleOrder();
    const StoredCheckOutcome stored = storeNewCheck(db, header(order), order.lines());
    ASSERT_TRUE(stored.ok());
    const qint64 id = stored.checkId;

    GuestCheck mine = recalled(db, id);
    // The stamp is read before the other terminal writes, so it goes stale once the other
    // terminal's rewrite succeeds.
    CheckStamp stamp = readCheckStamp(db, id);
    mine.add_guest_check_line(QStringLiteral("REGULAR"), QStringLiteral("Shake"), cents(400), cents(33),
                              {.itemId = 10});
    // Another terminal adds Fries and seats a third guest first.
    GuestCheck other = recalled(db, id);
    other.guests = 3;
    other.add_guest_check_line(QStringLiteral("REGULAR"), QStringLiteral("Fries"), cents(300), cents(25),
                               {.itemId = 9});
    ASSERT_TRUE(rewriteRecalledCheck(db, id, stamp, header(other), other.lines()).ok());

    // run takes the stamp by reference. On Changed it reloads the check from the database into
    // `mine` and refreshes `stamp`, as the checks that follow show.
    const FinishOutcome changed = FinishOrder(context).run(mine, stamp, std::nullopt);
    EXPECT_EQ(changed.kind, FinishOutcome::Kind::Changed);
    EXPECT_TRUE(changed.recalled);
    EXPECT_TRUE(changed.message.startsWith(
        QStringLiteral("Check %1 was changed on another terminal after you recalled it.\r").arg(id)));
    // Six lines: the four stored, then the other terminal's Fries, then this terminal's Shake
    // after them. The guest count 3 also comes from the other terminal's rewrite.
    EXPECT_EQ(mine.lineCount(), 6);
    EXPECT_EQ(mine.line(4).text, QStringLiteral("Fries"));
    EXPECT_EQ(mine.line(5).text, QStringLiteral("Shake"));
    EXPECT_EQ(mine.guests, 3);
    EXPECT_FALSE(mine.finishing_order);
    // The refreshed stamp equals the one now in the database, so finishing again with it is
    // accepted.
    EXPECT_EQ(stamp, readCheckStamp(db, id));

    // Finishing again stores both terminals' items.
    const FinishOutcome again = FinishOrder(context).run(mine, stamp, std::nullopt);
    ASSERT_TRUE(again.ok()) << again.message.toStdString();
    EXPECT_EQ(again.checkId, id);
    EXPECT_EQ(lineTexts(db, id).size(), 6);

    // Gone meanwhile: nothing written, and the screen is told so.
    exec(db, QStringLiteral("DELETE FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {id});
    // The check's master row is gone, so run reports Missing and writes nothing. The message
    // begins with the check number.
    const FinishOutcome missing = FinishOrder(context).run(mine, stamp, std::nullopt);
    EXPECT_EQ(missing.kind, FinishOutcome::Kind::Missing);
    EXPECT_TRUE(missing.message.startsWith(QStringLiteral("Check %1 is no longer in the database").arg(id)));
}

// A recalled check settled or voided on another terminal before it is
// finished again is left as it is: no line, no total, and never CLOSED, the
// tender or TIME_CLOSED. A settled check is not rewritten even with its
// current stamp.
TEST_P(Finishing, ARecalledCheckSettledOrVoidedSinceIsNeverRewritten)
{
    auto& db = this->db();
    struct Case {
        const char* what;
        const char* change;
        StoredCheckOutcome::Kind refused;
    };
    // The first placeholder in each statement receives `true`, setting CLOSED or VOID, and the
    // second the check id.
    const Case cases[] = {
        {"settled",
         "UPDATE GUEST_CHECK_MASTER SET CLOSED = ?, TRANSACTION_TYPE = 'CASH', AMT_TENDERED = 100000, "
         "TIME_CLOSED = DATE WHERE CHECK_ID = ?",
         StoredCheckOutcome::Kind::Closed},
        {"voided", "UPDATE GUEST_CHECK_MASTER SET VOID = ? WHERE CHECK_ID = ?", StoredCheckOutcome::Kind::Voided},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GuestCheck order = sampleOrder();
        const StoredCheckOutcome stored = storeNewCheck(db, header(order), order.lines());
        ASSERT_TRUE(stored.ok());
        const qint64 id = stored.checkId;
        GuestCheck mine = recalled(db, id);
        const CheckStamp stamp = readCheckStamp(db, id);
        mine.add_guest_check_line(QStringLiteral("REGULAR"), QStringLiteral("Pie"), cents(500), cents(41),
                                  {.itemId = 77});
        // The check is changed behind the recall, after the stamp was read and the Pie added.
        exec(db, QString::fromUtf8(c.change), {true, id});
        const db::Row before =
            *db.query(QStringLiteral("SELECT * FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {id}).first();

        // The stale stamp is refused as Closed or Voided rather than as Changed. A settled check
        // is also refused with a freshly read stamp, so its state is checked whatever the stamp.
        EXPECT_EQ(rewriteRecalledCheck(db, id, stamp, header(mine), mine.lines()).kind, c.refused);
        if (c.refused == StoredCheckOutcome::Kind::Closed) {
            EXPECT_EQ(rewriteRecalledCheck(db, id, readCheckStamp(db, id), header(mine), mine.lines()).kind, c.refused);
        }
        const db::Row after =
            *db.query(QStringLiteral("SELECT * FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {id}).first();
        // None of these master columns may change, LAST_UPDATE included, and there are still four
        // detail rows, so the refusal writes nothing at all.
        for (const char16_t* column :
             {u"CLOSED", u"TRANSACTION_TYPE", u"AMT_TENDERED", u"TIME_CLOSED", u"SUB_TOTAL", u"LAST_UPDATE"})
            EXPECT_EQ(after.value(column), before.value(column)) << QString::fromUtf16(column).toStdString();
        EXPECT_EQ(lineTexts(db, id).size(), 4);
    }
}

// A closed check recalled for viewing: FINISH ORDER refuses it and writes
// nothing.
TEST_P(Finishing, FinishOrderRefusesAClosedCheckRecalledToView)
{
    auto& db = this->db();
    QTemporaryDir configDir;
    AppContext context(testDatabase().info(), ConfigStore(configDir.path()));
    context.menu_edit_mode = MenuEditMode::MenuEdit;
    ASSERT_TRUE(db.insert(QStringLiteral("USERS"), {{QStringLiteral("USER_ID"), 20002},
                                                    {QStringLiteral("FIRST_NAME"), QStringLiteral("Sam")},
                                                    {QStringLiteral("LAST_NAME"), QStringLiteral("Carter")}})
                    .ok());
    const GuestCheck order = sampleOrder();
    const StoredCheckOutcome stored = storeNewCheck(db, header(order), order.lines());
    ASSERT_TRUE(stored.ok());
    // The check is closed after storing, so the recall below finds it closed and it can only be
    // viewed.
    exec(db, QStringLiteral("UPDATE GUEST_CHECK_MASTER SET CLOSED = ?, TRANSACTION_TYPE = 'CASH' WHERE CHECK_ID = ?"),
         {true, stored.checkId});
    const std::optional<StoredCheck> read = readStoredCheck(db, stored.checkId);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->closed);

    GuestCheck shown = recalled(db, stored.checkId);
    shown.viewOnly = read->closed;
    shown.add_guest_check_line(QStringLiteral("REGULAR"), QStringLiteral("Pie"), cents(500), cents(41), {.itemId = 77});
    CheckStamp stamp = read->stamp;
    // viewOnly comes from the stored CLOSED flag. Even with the stamp just read and a Pie added,
    // run refuses with Closed and the exact message shown.
    const FinishOutcome out = FinishOrder(context).run(shown, stamp, std::nullopt);
    EXPECT_EQ(out.kind, FinishOutcome::Kind::Closed);
    EXPECT_EQ(out.message, QStringLiteral("Check %1 is closed. It can be viewed but not changed.").arg(stored.checkId));
    // An unchanged stamp in the database shows the refusal wrote nothing.
    EXPECT_EQ(readCheckStamp(db, stored.checkId), stamp);
}

// An order finished again with its token after its first try was stored is
// found, not stored a second time; a token is unique in the table.
TEST_P(Finishing, AnOrderFinishedAgainWithItsTokenIsStoredOnce)
{
    auto& db = this->db();
    const GuestCheck order = sampleOrder();
    CheckHeader h = header(order);
    // With a token in the header, storing the same order a second time returns the check already
    // stored under it.
    h.token = newCheckToken();
    const StoredCheckOutcome first = storeNewCheck(db, h, order.lines());
    ASSERT_TRUE(first.ok());
    EXPECT_FALSE(first.foundByToken);
    // The second store reports foundByToken and the same number. It adds no master row and no
    // lines: one master and four details remain.
    const StoredCheckOutcome again = storeNewCheck(db, h, order.lines());
    ASSERT_TRUE(again.ok()) << again.message.toStdString();
    EXPECT_TRUE(again.foundByToken);
    EXPECT_EQ(again.checkId, first.checkId);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER")), 1);
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) AS N FROM GUEST_CHECK_DETAILS")), 4);
    // CHECK_TOKENS refuses a second row with the same token, even for another check number.
    EXPECT_FALSE(db.insert(QStringLiteral("CHECK_TOKENS"),
                           {{QStringLiteral("TOKEN"), h.token}, {QStringLiteral("CHECK_ID"), 99}})
                     .ok());

    // A rewrite tried again with its token is found too.
    GuestCheck more = recalled(db, first.checkId);
    more.add_guest_check_line(QStringLiteral("REGULAR"), QStringLiteral("Pie"), cents(500), cents(41), {.itemId = 77});
    CheckHeader r = header(more);
    r.token = newCheckToken();
    const CheckStamp stamp = readCheckStamp(db, first.checkId);
    ASSERT_TRUE(rewriteRecalledCheck(db, first.checkId, stamp, r, more.lines()).ok());
    // The second rewrite reuses a stamp that the first rewrite made stale. It is still reported
    // Stored, found by its token rather than refused as Changed, and the Pie is stored once: five
    // lines, not six.
    const StoredCheckOutcome rewrittenAgain = rewriteRecalledCheck(db, first.checkId, stamp, r, more.lines());
    EXPECT_EQ(rewrittenAgain.kind, StoredCheckOutcome::Kind::Stored);
    EXPECT_TRUE(rewrittenAgain.foundByToken);
    EXPECT_EQ(lineTexts(db, first.checkId).size(), 5);
}

// An order whose try was stored though its answer was lost, finished again
// from the screen: as it was, it is found; with an item added since, the
// stored check gets the item too. Either way it is the only check stored.
TEST_P(Finishing, AnOrderStoredUnseenIsFoundAndBroughtUpToTheScreen)
{
    auto& db = this->db();
    QTemporaryDir configDir;
    AppContext context(testDatabase().info(), ConfigStore(configDir.path()));
    context.current_user_id = 20002;
    context.current_terminal_id = QStringLiteral("TERMINAL03");
    ASSERT_TRUE(db.insert(QStringLiteral("USERS"), {{QStringLiteral("USER_ID"), 20002},
                                                    {QStringLiteral("FIRST_NAME"), QStringLiteral("Sam")},
                                                    {QStringLiteral("LAST_NAME"), QStringLiteral("Carter")}})
                    .ok());
    for (const bool added : {false, true}) {
        SCOPED_TRACE(added ? "an item added since" : "as it was");
        // The "+" tag is used only when an item is added, so the burger text differs from the
        // as-it-was pass.
        GuestCheck order = sampleOrder(added ? QStringLiteral("+") : QString());
        CheckHeader h = header(order);
        h.token = newCheckToken();
        // This stores the check while the screen never learns its number. The screen's order only
        // keeps the token the store used.
        const StoredCheckOutcome unseen = storeNewCheck(db, h, order.lines());
        ASSERT_TRUE(unseen.ok());
        order.orderToken = h.token;
        if (added)
            order.add_guest_check_line(QStringLiteral("REGULAR"), QStringLiteral("Pie"), cents(500), cents(41),
                                       {.itemId = 77});
        context.menu_edit_mode = MenuEditMode::NewGuestCheck;
        // An empty stamp, as for a new check. The token is what leads run to the stored check.
        CheckStamp stamp;
        const FinishOutcome done = FinishOrder(context).run(order, stamp, std::nullopt);
        ASSERT_TRUE(done.ok()) << done.message.toStdString();
        EXPECT_EQ(done.checkId, unseen.checkId);
        // Found as it was: still four lines. With Pie added since: the stored check gains it,
        // giving five.
        EXPECT_EQ(lineTexts(db, unseen.checkId).size(), added ? 5 : 4);
        // Exactly one master row holds the screen's subtotal, rounded to the cent as it is stored:
        // 1395 in the first pass and 1895 with the Pie. So the stored totals follow the screen.
        EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER WHERE SUB_TOTAL = ?"),
                        {QVariant::fromValue(order.totals().subtotal.roundedToCent())}),
                  1);
    }
    // Each pass leaves one check, so two in all; no second check was stored for either order.
    EXPECT_EQ(count(db, QStringLiteral("SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER")), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, Finishing, tamzo::test::kEngines, tamzo::test::engineName);

// The worker of TwoProcessesFinishingAtOnce; does nothing in a normal run.
TEST(FinishingWorker, StoreTwentyChecks)
{
    // In a normal run the variable is unset and the test skips. Only TwoProcessesFinishingAtOnce
    // sets it for the processes it starts.
    const QString conninfo = qEnvironmentVariable("TAMZO_FINISH_WORKER_DB");
    if (conninfo.isEmpty()) GTEST_SKIP() << "run by TwoProcessesFinishingAtOnce";
    const std::optional<db::ConnectionInfo> info = db::ConnectionInfo::fromConninfo(conninfo);
    ASSERT_TRUE(info);
    db::Database db(*info);
    ASSERT_TRUE(db.open().ok);
    const GuestCheck order = sampleOrder(qEnvironmentVariable("TAMZO_FINISH_WORKER_TAG"));
    const qint64 startAt = qEnvironmentVariable("TAMZO_FINISH_WORKER_START").toLongLong();
    while (QDateTime::currentMSecsSinceEpoch() < startAt) QThread::msleep(5);
    for (int i = 0; i < 20; ++i) {
        // Each store uses a fresh header without a token, so every pass must make a new check. A
        // failed store ends the worker with a failure, which the parent sees as a non-zero exit
        // code.
        const StoredCheckOutcome out = storeNewCheck(db, header(order), order.lines());
        ASSERT_TRUE(out.ok()) << out.message.toStdString();
    }
}
