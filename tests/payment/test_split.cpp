// Splitting a check: the board's move rules (an item travels with its attached
// lines, an attached line alone does not move), the slip-count refusals, slip
// totals, the split's pad, and storing the slips: every line keeps its values
// on its new check with its bound item renumbered, the totals add up to the
// source's, the source check and its lines go, all in one transaction that a
// failure, a change on another terminal, a settled or a voided check leave
// untouched.

#include "common/checkbuilder.h"
#include "common/fixtures.h"
#include "common/text.h"
#include "payment/service/split.h"
#include "payment/service/voids.h"

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::payment;

namespace {

using tamzo::test::s;
Money cents(std::int64_t c)
{
    return Money::fromCents(c);
}
// These user ids are the ones staff() inserts. kServer has the SERVER job, without the manager
// screen, and kManager has the MANAGER job, with it.
constexpr qint64 kServer = 20002;
constexpr qint64 kManager = 30003;

// Builds one board line. A line is attached when bound is set, and bound holds the source position
// of its item. The defaults give a zero price, a zero tax and no bound item.
SplitLine line(const char* text, std::int64_t priceCents = 0, std::int64_t taxCents = 0,
               std::optional<qint64> bound = {})
{
    SplitLine l;
    l.text = s(text);
    l.price = cents(priceCents);
    l.tax = cents(taxCents);
    l.boundItem = bound;
    return l;
}

// Reduces a slip to its line texts, in slip order, so each slip's contents can be compared with a
// single QStringList equality.
QStringList texts(const std::vector<SplitLine>& lines)
{
    QStringList out;
    for (const SplitLine& l : lines) out << l.text;
    return out;
}

// Burger with two modifiers, a soda, fries with one, and a discount.
std::vector<SplitLine> sampleLines()
{
    // Positions are 1-based in source order, so the bound values 1 and 5 name the Burger and the
    // Fries. Without these positions renumberBoundItems would have nothing to map the bound items
    // through.
    std::vector<SplitLine> lines = {
        line("Burger", 995, 82), line(" - Cheddar", 100, 8, 1), line(" - Bacon", 150, 12, 1), line("Soda", 250, 21),
        line("Fries", 399, 33),  line(" - Ketchup", 0, 0, 5),   line("Discount", -200, -17)};
    for (size_t i = 0; i < lines.size(); ++i) lines[i].sourcePosition = static_cast<int>(i) + 1;
    return lines;
}

// Selections are 0-based indexes on a slip. A move of an item also takes the attached lines that
// follow it, while a move of an attached line on its own is refused. In the cases table, slip1 and
// target are the expected contents after the move.
TEST(SplitBoard, AnItemMovesWithItsAttachedLinesAndAnAttachedLineAloneDoesNot)
{
    const struct {
        const char* what;
        int slips;
        int select;  // on slip 1, -1 for none
        int from, to;
        bool moves;
        QStringList slip1, target;
    } cases[] = {
        {"item with two modifiers",
         2,
         0,
         1,
         2,
         true,
         {s("Soda"), s("Fries"), s(" - Ketchup"), s("Discount")},
         {s("Burger"), s(" - Cheddar"), s(" - Bacon")}},
        {"item with one modifier",
         4,
         4,
         1,
         4,
         true,
         {s("Burger"), s(" - Cheddar"), s(" - Bacon"), s("Soda"), s("Discount")},
         {s("Fries"), s(" - Ketchup")}},
        {"last line",
         3,
         6,
         1,
         3,
         true,
         {s("Burger"), s(" - Cheddar"), s(" - Bacon"), s("Soda"), s("Fries"), s(" - Ketchup")},
         {s("Discount")}},
        {"a modifier alone", 2, 1, 1, 2, false, texts(sampleLines()), {}},
        {"another modifier alone", 2, 5, 1, 2, false, texts(sampleLines()), {}},
        {"nothing selected", 2, -1, 1, 2, false, texts(sampleLines()), {}},
        {"to a slip not in use", 2, 0, 1, 3, false, texts(sampleLines()), {}},
        {"onto itself", 2, 0, 1, 1, false, texts(sampleLines()), texts(sampleLines())},
    };
    // Each case gets a fresh board, so one case's move cannot affect the next. Here the slip count
    // is set before loading, while the sequence below loads first; both orders are used.
    for (const auto& c : cases) {
        SplitBoard board;
        // A count of 2 to 4 is accepted here; the next test shows that 1 and 5 are refused.
        ASSERT_TRUE(board.setSlipCount(c.slips));
        board.load(sampleLines());
        // A select of -1 leaves nothing selected, and move then returns false.
        board.select(1, c.select);
        // A refused move returns false and leaves every slip as it was. For that reason slip1 in
        // those cases equals texts(sampleLines()).
        EXPECT_EQ(board.move(c.from, c.to), c.moves) << c.what;
        EXPECT_EQ(texts(board.slip(1)), c.slip1) << c.what;
        EXPECT_EQ(texts(board.slip(c.to)), c.target) << c.what;
        if (c.moves) {
            EXPECT_EQ(board.selected(c.from), -1) << c.what;
            EXPECT_EQ(board.selected(c.to), 0) << c.what;  // the moved item, ready to go back
        }
    }

    // Moves append at the end of the target, in order, and work between any
    // two slips in use.
    SplitBoard board;
    // With 3 slips in use, slip 4 is out of use, and that fact is used at the end of this test.
    board.load(sampleLines());
    board.setSlipCount(3);
    board.select(1, 3);  // Soda
    ASSERT_TRUE(board.move(1, 2));
    // After the Soda has gone, index 0 of slip 1 is still the Burger. The move appends the Burger
    // and its two modifiers after the Soda on slip 2.
    board.select(1, 0);  // Burger
    ASSERT_TRUE(board.move(1, 2));
    EXPECT_EQ(texts(board.slip(2)), (QStringList{s("Soda"), s("Burger"), s(" - Cheddar"), s(" - Bacon")}));
    // On slip 2, index 1 is the Burger, since the Soda is at 0. Moving it to slip 3 takes its
    // modifiers along and leaves only the Soda behind.
    board.select(2, 1);
    ASSERT_TRUE(board.move(2, 3));
    EXPECT_EQ(texts(board.slip(3)), (QStringList{s("Burger"), s(" - Cheddar"), s(" - Bacon")}));
    EXPECT_EQ(texts(board.slip(2)), (QStringList{s("Soda")}));
    // One line of the board is selected at a time.
    EXPECT_EQ(board.selected(3), 0);
    // Selecting on slip 2 clears slip 3's selection, so the next move from slip 3 has nothing to
    // move.
    board.select(2, 0);
    EXPECT_EQ(board.selected(3), -1);
    EXPECT_FALSE(board.move(3, 1));
    // An empty slip moves nothing.
    board.select(4, 0);
    EXPECT_FALSE(board.move(4, 1));
}

// The fields read as follows. from is the starting count, the two flags say whether slip 3 and
// slip 4 hold lines, to is the requested count, and taken is the expected result. A refusal keeps
// the old count.
TEST(SplitBoard, FewerSlipsAreRefusedWhileASlipGoingOutOfUseHoldsLines)
{
    const struct {
        int from;
        bool linesOnSlip3, linesOnSlip4;
        int to;
        bool taken;
    } cases[] = {
        {2, false, false, 4, true},  {2, false, false, 3, true}, {4, false, false, 2, true},
        {4, false, false, 3, true},  {4, true, false, 2, false}, {4, true, false, 3, true},
        {4, false, true, 3, false},  {4, false, true, 2, false}, {3, true, false, 2, false},
        {3, true, false, 4, true},   {4, true, true, 4, true},   {2, false, false, 1, false},
        {2, false, false, 5, false},
    };
    for (const auto& c : cases) {
        SplitBoard board;
        board.load(sampleLines());
        ASSERT_TRUE(board.setSlipCount(4));
        // Each move takes the current first item of slip 1. When both flags are set, the Burger
        // and its modifiers go to slip 3 and the Soda goes to slip 4.
        for (const auto& [wanted, slip] : {std::pair{c.linesOnSlip3, 3}, std::pair{c.linesOnSlip4, 4}}) {
            if (!wanted) continue;
            board.select(1, 0);
            ASSERT_TRUE(board.move(1, slip));
        }
        // Every case starts at 4 slips so that lines can be put on slips 3 and 4. The count is
        // then lowered to from, which succeeds because every from here leaves only empty slips out
        // of use.
        if (c.from != 4) {
            ASSERT_TRUE(board.setSlipCount(c.from));
        }
        // Examples from the table: going from 4 to 2 is refused when slip 3 holds lines but
        // accepted when it is empty; going from 4 to 4 is accepted even with lines on both slips;
        // going from 3 to 4 is always accepted.
        EXPECT_EQ(board.setSlipCount(c.to), c.taken) << c.from << " -> " << c.to;
        EXPECT_EQ(board.slipCount(), c.taken ? c.to : c.from) << c.from << " -> " << c.to;
    }
}

// Slip 1 ends with Soda, Fries, Ketchup and Discount in that order, so index 2 is the Ketchup and
// index 3 is the Discount.
TEST(SplitBoard, SlipTotalsAreTheSumsOfTheirLinesDiscountsIncluded)
{
    SplitBoard board;
    board.load(sampleLines());
    board.setSlipCount(3);
    board.select(1, 0);
    board.move(1, 2);  // the burger and its modifiers
    board.select(1, 2);
    EXPECT_FALSE(board.move(1, 3));  // the ketchup alone stays
    board.select(1, 3);
    ASSERT_TRUE(board.move(1, 3));  // the discount
    // Traced sums: slip 1 holds 250+399+0 = 649 with tax 21+33+0 = 54, and slip 2 holds
    // 995+100+150 = 1245 with tax 82+8+12 = 102. Slip 4 is out of use and totals to zero.
    const struct {
        int slip;
        Money subtotal, tax;
    } cases[] = {{1, cents(649), cents(54)}, {2, cents(1245), cents(102)}, {3, cents(-200), cents(-17)}, {4, {}, {}}};
    // Both accumulators start at a default Money, which is the same value the expected zero totals
    // of slip 4 use.
    Money subtotal, tax;
    for (const auto& c : cases) {
        EXPECT_EQ(board.totals(c.slip).subtotal, c.subtotal) << c.slip;
        EXPECT_EQ(board.totals(c.slip).tax, c.tax) << c.slip;
        EXPECT_EQ(board.totals(c.slip).total(), c.subtotal + c.tax) << c.slip;
        subtotal += c.subtotal;
        tax += c.tax;
    }
    // The slips together must give back the whole sample: 649+1245-200 = 1694 and 54+102-17 = 139.
    EXPECT_EQ(subtotal, cents(1694));
    EXPECT_EQ(tax, cents(139));
    // The board shows a discount's price; an empty price for a zero one.
    EXPECT_EQ(board.slip(3).front().priceText(), s("-$2.00"));
    EXPECT_TRUE(sampleLines()[5].priceText().isEmpty());
}

// The bound values expected here are 1-based positions on the new slip, not source positions.
TEST(SplitBoard, BoundItemsPointAtTheItemOnItsNewSlip)
{
    // Source positions: 1 Burger, 2 " - Cheddar"(1), 3 " - Bacon"(1), 4 Soda,
    // 5 Fries, 6 " - Ketchup"(5), 7 Discount; a stale bound item (9) as a
    // removal on the order screen leaves, and a non-attached line bound to
    // another line.
    std::vector<SplitLine> slip = sampleLines();
    // The ketchup's 9 names no source position, yet each case expects it bound to the fries' new
    // position: 5, then 2, then 1.
    slip[5].boundItem = 9;
    // The discount is bound to the Soda (position 4) but is not an attached line. It follows the
    // Soda to the Soda's new position, even when it comes first, and loses its bound item when the
    // Soda is absent.
    slip[6].boundItem = 4;
    const struct {
        std::vector<int> order;  // source positions on the slip, in slip order
        std::vector<std::optional<qint64>> bound;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6, 7}, {{}, 1, 1, {}, {}, 5, 4}},
        {{4, 5, 6, 1, 2, 3}, {{}, {}, 2, {}, 4, 4}},
        {{5, 6, 7}, {{}, 1, std::nullopt}},  // the discount's line went to another slip
        {{7, 4}, {2, {}}},
    };
    // Each case copies the lines of the given source positions into a slip, renumbers them, and
    // compares only the bound items.
    for (const auto& c : cases) {
        std::vector<SplitLine> lines;
        for (int p : c.order) lines.push_back(slip[static_cast<size_t>(p - 1)]);
        const std::vector<SplitLine> renumbered = renumberBoundItems(lines);
        ASSERT_EQ(renumbered.size(), c.bound.size());
        for (size_t i = 0; i < renumbered.size(); ++i)
            EXPECT_EQ(renumbered[i].boundItem, c.bound[i]) << "line " << i << " of " << c.order.size();
    }
}

// ---- storing ---------------------------------------------------------------------

class Split : public tamzo::test::EngineTest {
protected:
    // Inserts two job types and two users who share a name. The server name "Maria L." that
    // readSplitSource returns is checked against these rows.
    static void staff(db::Database& db)
    {
        for (const auto& [job, manager] : {std::pair{"SERVER", false}, std::pair{"MANAGER", true}})
            ASSERT_TRUE(
                db.insert(s("JOB_TYPES"), {{s("JOB_TYPE"), s(job)}, {s("ALLOW_MANAGER_SCREEN"), manager}}).ok());
        for (const auto& [id, job] : {std::pair{kServer, "SERVER"}, std::pair{kManager, "MANAGER"}})
            ASSERT_TRUE(db.insert(s("USERS"), {{s("USER_ID"), id},
                                               {s("FIRST_NAME"), s("Maria")},
                                               {s("LAST_NAME"), s("Lopez")},
                                               {s("JOB_TYPE"), s(job)}})
                            .ok());
    }
    // One stored detail line. The optional fields are left out of the insert when unset, so the
    // columns for item id, list index and bound item stay NULL.
    struct StoredLine {
        const char* name;
        std::int64_t price, tax;
        const char* type;
        std::optional<qint64> itemId, listIndex, bound;
        const char* taxType;
    };
    // A stored dine-in check of the sample lines, as the order screen writes them.
    static qint64 addSourceCheck(db::Database& db)
    {
        // The check is stored at TERMINAL02 with table 14 and 3 guests. Its totals, 1694 and 139,
        // are the sums of the lines below, so a split has exact figures to add up to.
        test::CheckBuilder check(db);
        check.orderType(s("DINE IN"))
            .server(double(kServer))
            .customer(1)
            .table(s("14"))
            .guests(3)
            .terminal(s("TERMINAL02"));
        check.tender(s(" "))
            .at(QDateTime(QDate(2026, 5, 2), QTime(19, 30, 0)))
            .totals(QVariant::fromValue(cents(1694)), QVariant::fromValue(cents(139)));
        // The ketchup has an empty type, an empty tax type and no ids. The bound items 1 on the
        // modifiers are source positions, and the Burger stays first on its new check, so those
        // values survive the split unchanged.
        const StoredLine lines[] = {
            {"Burger", 995, 82, "REGULAR", {}, 31, {}, "TAX_RATE_B"},
            {" - Cheddar", 100, 8, "MODIFIER", {}, 501, 1, "TAX_RATE_B"},
            {" - Bacon", 150, 12, "MODIFIER", 77, 502, 1, "TAX_RATE_B"},
            {"Soda", 250, 21, "REGULAR", {}, 40, {}, "TAX_RATE_B"},
            {"Fries", 399, 33, "REGULAR", {}, 41, {}, "TAX_RATE_B"},
            {" - Ketchup", 0, 0, "", {}, {}, {}, ""},
            {"Discount", -200, -17, "MISC", {}, 0, {}, "TAX_RATE_B"},
        };
        for (const StoredLine& l : lines) {
            db::Fields f = {{s("ITEM_NAME"), s(l.name)},
                            {s("PRICE"), QVariant::fromValue(cents(l.price))},
                            {s("TAX"), QVariant::fromValue(cents(l.tax))},
                            {s("ITEM_TYPE"), s(l.type)},
                            {s("TAX_TYPE"), s(l.taxType)}};
            // Only fields that are present are added, which leaves the other columns NULL for the
            // storing tests to read back as nullopt.
            if (l.itemId) f.emplace_back(s("ITEM_ID"), *l.itemId);
            if (l.listIndex) f.emplace_back(s("LIST_INDEX"), *l.listIndex);
            if (l.bound) f.emplace_back(s("BOUND_ITEM"), *l.bound);
            check.line(f);
        }
        return check.store();
    }
    // The three slips of the sample: [Soda], [Burger + 2 modifiers, Discount],
    // [Fries + Ketchup].
    static SplitRequest threeSlips(const SplitSource& source, qint64 user = kServer)
    {
        // The move results are not checked here; the board tests above already cover these moves.
        SplitBoard board;
        board.load(source.lines);
        board.setSlipCount(3);
        board.select(1, 0);
        board.move(1, 2);  // Burger
        board.select(1, 1);
        board.move(1, 3);  // Fries
        board.select(1, 1);
        board.move(1, 2);  // Discount
        // After each move, index 1 of slip 1 is the next item. Slip 1 goes from Soda, Fries,
        // Ketchup, Discount to Soda, Discount and then to Soda alone.
        SplitRequest r;
        r.sourceCheckId = source.checkId;
        // The stamp read with the source check is the expectation storeSplit compares against. A
        // change made elsewhere after the read makes the split come back as Changed.
        r.expectedStamp = source.stamp;
        r.userId = user;
        r.orderType = source.orderType;
        r.table = source.table;
        r.guests = source.guests;
        // The terminal and the time differ from the source's, which lets the test show that the
        // new checks take the request's terminal.
        r.terminalId = s("TERMINAL05");
        r.now = QDateTime(QDate(2026, 5, 2), QTime(20, 15, 30));
        // slipsToStore is what storeSplit writes: one new check for each slip that holds lines.
        r.slips = board.slipsToStore();
        return r;
    }
    // Every row of the check tables and the log, to show that nothing changed.
    static QStringList snapshot(db::Database& db)
    {
        // Each row becomes its column values joined by '|', in a fixed row order. A "--" line
        // closes each table, so a row moving from one table to another still changes the result.
        QStringList out;
        for (const char* sql :
             {"SELECT * FROM GUEST_CHECK_MASTER ORDER BY CHECK_ID", "SELECT * FROM GUEST_CHECK_DETAILS ORDER BY ID",
              "SELECT * FROM OPERATIONS ORDER BY 1"}) {
            const db::Result r = db.query(s(sql));
            EXPECT_TRUE(r.ok());
            for (const db::Row& row : r.rows) {
                QStringList values;
                for (const QString& c : r.columns) values << row.value(c).toString();
                out << values.join(u'|');
            }
            out << s("--");
        }
        return out;
    }
    static int countOf(db::Database& db, const char* sql, const db::Params& params = {})
    {
        const db::Result r = db.query(s(sql), params);
        // Returns -1 on a failed query or an empty result, so an error cannot pass as a count of
        // 0.
        return r.ok() && !r.empty() ? static_cast<int>(r.first()->integer(u"N")) : -1;
    }
};

TEST_P(Split, ThreeSlipsBecomeThreeChecksAndTheSourceGoesWithItsLines)
{
    auto& db = this->db();
    staff(db);
    const qint64 source = addSourceCheck(db);
    const std::optional<SplitSource> read = readSplitSource(db, source);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->serverName, s("Maria L."));
    EXPECT_EQ(read->terminalId, s("TERMINAL02"));
    ASSERT_EQ(read->lines.size(), 7u);
    EXPECT_EQ(read->lines[6].price, cents(-200));
    // An open check that is not voided is not refused for a plain server.
    EXPECT_EQ(refusalFor(db, *read, kServer), SplitRefusal::None);

    // The split is stored by the manager, while the source belongs to the server. This makes it
    // visible that new checks take the splitting user.
    const SplitOutcome out = storeSplit(db, threeSlips(*read, kManager));
    ASSERT_TRUE(out.ok()) << out.message.toStdString();
    ASSERT_EQ(out.newChecks.size(), 3u);

    // The source check and its lines are gone.
    EXPECT_EQ(countOf(db, "SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?", {source}), 0);
    EXPECT_EQ(countOf(db, "SELECT COUNT(*) AS N FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ?", {source}), 0);

    // The new checks: open checks of the splitting user, the slips' totals,
    // which add up to the source's to the cent.
    const struct {
        Money subtotal, tax;
        QStringList lines;
    } expected[] = {
        {cents(250), cents(21), {s("Soda")}},
        {cents(1045), cents(85), {s("Burger"), s(" - Cheddar"), s(" - Bacon"), s("Discount")}},
        {cents(399), cents(33), {s("Fries"), s(" - Ketchup")}},
    };
    Money subtotal, tax;
    for (size_t i = 0; i < 3; ++i) {
        const db::Result m = db.query(s("SELECT * FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {out.newChecks[i]});
        ASSERT_EQ(m.size(), 1);
        const db::Row& row = *m.first();
        EXPECT_EQ(row.money(u"SUB_TOTAL"), expected[i].subtotal) << i;
        EXPECT_EQ(row.money(u"TAX"), expected[i].tax) << i;
        // This is the splitting user's id, not the source check's server.
        EXPECT_EQ(row.integer(u"USER_ID"), kManager);
        EXPECT_FALSE(row.yesNo(u"CLOSED"));
        EXPECT_FALSE(row.yesNo(u"VOID"));
        EXPECT_EQ(row.text(u"ORDER_TYPE"), s("DINE IN"));
        EXPECT_EQ(row.text(u"TABLE_STRING"), s("14"));
        EXPECT_EQ(row.integer(u"GUESTS"), 3);
        EXPECT_EQ(row.text(u"TERMINAL_ID"), s("TERMINAL05"));
        EXPECT_EQ(row.text(u"TRANSACTION_TYPE"), s(" "));
        subtotal += row.money(u"SUB_TOTAL");
        tax += row.money(u"TAX");
        const db::Result lines =
            db.query(s("SELECT ITEM_NAME FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ? ORDER BY ID"), {out.newChecks[i]});
        QStringList names;
        for (const db::Row& l : lines.rows) names << l.text(u"ITEM_NAME");
        EXPECT_EQ(names, expected[i].lines) << i;
    }
    EXPECT_EQ(subtotal, cents(1694));
    EXPECT_EQ(tax, cents(139));
    // The formatted total must match the source's formatted total as well as the sums in cents.
    EXPECT_EQ((subtotal + tax).toText(), (read->subtotal + read->tax).toText());

    // Each line keeps its values; bound items point at the item on its new check.
    const db::Result burger =
        db.query(s("SELECT * FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ? ORDER BY ID"), {out.newChecks[1]});
    // The Burger check holds the Burger, its two modifiers and the Discount, in that order by ID.
    ASSERT_EQ(burger.size(), 4);
    const struct {
        const char* name;
        std::int64_t price, tax;
        const char* type;
        std::optional<qint64> itemId, listIndex, bound;
        const char* taxType;
    } kept[] = {
        {"Burger", 995, 82, "REGULAR", {}, 31, {}, "TAX_RATE_B"},
        {" - Cheddar", 100, 8, "MODIFIER", {}, 501, 1, "TAX_RATE_B"},
        {" - Bacon", 150, 12, "MODIFIER", 77, 502, 1, "TAX_RATE_B"},
        {"Discount", -200, -17, "MISC", {}, 0, {}, "TAX_RATE_B"},
    };
    // Reads a nullable integer column, so that a NULL ITEM_ID, LIST_INDEX or BOUND_ITEM compares
    // equal to the nullopt in kept.
    const auto optional = [](const db::Row& row, QStringView c) -> std::optional<qint64> {
        if (row.isNull(c)) return std::nullopt;
        return row.integer(c);
    };
    for (size_t i = 0; i < 4; ++i) {
        const db::Row& row = burger.rows[i];
        EXPECT_EQ(row.text(u"ITEM_NAME"), s(kept[i].name));
        EXPECT_EQ(row.money(u"PRICE"), cents(kept[i].price)) << kept[i].name;
        EXPECT_EQ(row.money(u"TAX"), cents(kept[i].tax)) << kept[i].name;
        EXPECT_EQ(row.text(u"ITEM_TYPE"), s(kept[i].type)) << kept[i].name;
        EXPECT_EQ(optional(row, u"ITEM_ID"), kept[i].itemId) << kept[i].name;
        EXPECT_EQ(optional(row, u"LIST_INDEX"), kept[i].listIndex) << kept[i].name;
        // The modifiers stay bound to 1 because the Burger is the first line on their new check.
        // The discount was stored without a bound item and keeps none.
        EXPECT_EQ(optional(row, u"BOUND_ITEM"), kept[i].bound) << kept[i].name;
        EXPECT_EQ(row.text(u"TAX_TYPE"), s(kept[i].taxType)) << kept[i].name;
    }
    const db::Result fries =
        db.query(s("SELECT BOUND_ITEM FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ? ORDER BY ID"), {out.newChecks[2]});
    // The Fries check holds the Fries and the Ketchup, in that order.
    ASSERT_EQ(fries.size(), 2);
    EXPECT_TRUE(fries.rows[1].isNull(u"BOUND_ITEM"));  // the ketchup had none

    // The log: per new check "NEW_GUEST_CHECK" with its number and
    // "SPLIT_GUEST_CHECK" naming the source, by the user who split.
    const db::Result log = db.query(s("SELECT USER_ID, Action, check_id FROM OPERATIONS ORDER BY 1"));
    // The log has two rows for each of the three new checks, in the order the checks were stored.
    ASSERT_EQ(log.size(), 6);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(log.rows[2 * i].text(u"Action"), s("NEW_GUEST_CHECK"));
        EXPECT_EQ(log.rows[2 * i].text(u"check_id"), QString::number(out.newChecks[i]));
        EXPECT_EQ(log.rows[2 * i + 1].text(u"Action"), s("SPLIT_GUEST_CHECK"));
        EXPECT_EQ(log.rows[2 * i + 1].text(u"check_id"), QString::number(source));
        EXPECT_EQ(log.rows[2 * i].integer(u"USER_ID"), kManager);
    }
}

TEST_P(Split, NothingMovedStoresOneCheckWithEveryLine)
{
    auto& db = this->db();
    staff(db);
    const qint64 source = addSourceCheck(db);
    const std::optional<SplitSource> read = readSplitSource(db, source);
    ASSERT_TRUE(read);
    // The request's source, stamp and user come from threeSlips. Its slips are then replaced by
    // those of an untouched board, which has every line on slip 1.
    SplitRequest request = threeSlips(*read);
    SplitBoard board;
    board.load(read->lines);
    request.slips = board.slipsToStore();
    const SplitOutcome out = storeSplit(db, request);
    ASSERT_TRUE(out.ok()) << out.message.toStdString();
    ASSERT_EQ(out.newChecks.size(), 1u);
    // All 7 source lines land on the single new check.
    EXPECT_EQ(countOf(db, "SELECT COUNT(*) AS N FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ?", {out.newChecks[0]}), 7);
    // The only remaining master row is the new check, which shows that the source was deleted here
    // too.
    EXPECT_EQ(countOf(db, "SELECT COUNT(*) AS N FROM GUEST_CHECK_MASTER"), 1);

    // An empty board writes nothing.
    request.slips.clear();
    // Nothing is returned before anything is written.
    EXPECT_EQ(storeSplit(db, request).kind, SplitOutcome::Kind::Nothing);
}

TEST_P(Split, AFailureAfterTheFirstSlipLeavesTheDatabaseAsItWas)
{
    auto& db = this->db();
    staff(db);
    const qint64 source = addSourceCheck(db);
    const std::optional<SplitSource> read = readSplitSource(db, source);
    ASSERT_TRUE(read);
    // The third slip's first line cannot be written.
    if (db.engine() == db::Engine::SQLite) {
        ASSERT_TRUE(
            db.exec(s("CREATE TRIGGER refuse_fries BEFORE INSERT ON GUEST_CHECK_DETAILS WHEN NEW.ITEM_NAME = 'Fries' "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"))
                .ok());
    } else {
        ASSERT_TRUE(
            db.exec(s("CREATE FUNCTION refuse_fries() RETURNS trigger AS $$ BEGIN IF NEW.item_name = 'Fries' THEN "
                      "RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"))
                .ok());
        ASSERT_TRUE(db.exec(s("CREATE TRIGGER refuse_fries BEFORE INSERT ON GUEST_CHECK_DETAILS FOR EACH ROW "
                              "EXECUTE FUNCTION refuse_fries()"))
                        .ok());
    }
    // The snapshot is taken after the trigger exists, so it holds only check and log rows for the
    // comparison.
    const QStringList before = snapshot(db);
    // The Fries opens slip 3, so slips 1 and 2 are written before the insert fails.
    const SplitOutcome out = storeSplit(db, threeSlips(*read));
    EXPECT_EQ(out.kind, SplitOutcome::Kind::Failed);
    EXPECT_FALSE(out.message.isEmpty());
    EXPECT_TRUE(out.newChecks.empty());
    // All tables match the snapshot, so the rows written for slips 1 and 2 were rolled back along
    // with the rest.
    EXPECT_EQ(snapshot(db), before);
    // The source check's stamp is unchanged as well.
    EXPECT_EQ(orders::readCheckStamp(db, source), read->stamp);
}

TEST_P(Split, AChangedSettledMissingOrVoidedCheckIsNotSplit)
{
    auto& db = this->db();
    staff(db);
    // change runs on a second connection after the read, while before runs on this connection
    // before the read. outcome is what storeSplit returns, and refusal is what refusalFor gives
    // for the user.
    const struct {
        const char* what;
        const char* change;  // done on another terminal after the check was read; empty: none
        const char* before;  // done before the check was read
        qint64 user;
        SplitOutcome::Kind outcome;
        SplitRefusal refusal;
    } cases[] = {
        {"a line added meanwhile", "INSERT INTO GUEST_CHECK_DETAILS (CHECK_ID, ITEM_NAME) VALUES (?, 'Pie')", "",
         kServer, SplitOutcome::Kind::Changed, SplitRefusal::None},
        {"settled meanwhile", "UPDATE GUEST_CHECK_MASTER SET CLOSED = TRUE WHERE CHECK_ID = ?", "", kServer,
         SplitOutcome::Kind::Changed, SplitRefusal::None},
        {"split or archived meanwhile", "DELETE FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?", "", kServer,
         SplitOutcome::Kind::Missing, SplitRefusal::None},
        {"settled before", "", "UPDATE GUEST_CHECK_MASTER SET CLOSED = TRUE WHERE CHECK_ID = ?", kManager,
         SplitOutcome::Kind::Closed, SplitRefusal::Closed},
        {"voided, a server", "", "UPDATE GUEST_CHECK_MASTER SET VOID = TRUE WHERE CHECK_ID = ?", kServer,
         SplitOutcome::Kind::Voided, SplitRefusal::Voided},
        {"voided, a manager", "", "UPDATE GUEST_CHECK_MASTER SET VOID = TRUE WHERE CHECK_ID = ?", kManager,
         SplitOutcome::Kind::Split, SplitRefusal::None},
    };
    // Every case adds its own source check to the same database, so earlier cases' checks remain
    // in place.
    for (const auto& c : cases) {
        const qint64 source = addSourceCheck(db);
        // An empty string skips this step.
        if (*c.before) {
            ASSERT_TRUE(db.exec(s(c.before), {source}).ok());
        }
        const std::optional<SplitSource> read = readSplitSource(db, source);
        ASSERT_TRUE(read) << c.what;
        // A settled check is refused for the manager too. A voided check is refused only for the
        // server, whose job lacks the manager screen.
        EXPECT_EQ(refusalFor(db, *read, c.user), c.refusal) << c.what;
        if (*c.change) {
            // The change is made on a separate connection, as another terminal would make it. The
            // stored stamp then differs from read->stamp.
            const auto other = testDatabase().connectAgain();
            ASSERT_TRUE(other->exec(s(c.change), {source}).ok()) << c.what;
        }
        const QStringList before = snapshot(db);
        const SplitOutcome out = storeSplit(db, threeSlips(*read, c.user));
        EXPECT_EQ(out.kind, c.outcome) << c.what << ": " << out.message.toStdString();
        // Each refused split must leave every table exactly as it was. Only the manager's split of
        // a voided check goes through.
        if (c.outcome != SplitOutcome::Kind::Split) {
            EXPECT_EQ(snapshot(db), before) << c.what;
        }
    }
}

// Every TEST_P in Split runs once for each engine in kEngines, with engineName naming each run.
INSTANTIATE_TEST_SUITE_P(Engines, Split, tamzo::test::kEngines, tamzo::test::engineName);

}  // namespace
