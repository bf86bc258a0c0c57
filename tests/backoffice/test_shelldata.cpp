// The back-office shell's data on both engines: the tip of the day and its
// counter, whether tips show at start-up, and the Quickview figures.

#include "backoffice/service/shelldata.h"
#include "common/checkbuilder.h"
#include "common/fixtures.h"
#include "quickviewchecks.h"

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::backoffice;

namespace {

class ShellData : public test::EngineTest {
protected:
    // A failed insert ends only this helper through ASSERT, not the calling test.
    void addTips(std::initializer_list<int> numbers)
    {
        for (const int n : numbers)
            ASSERT_TRUE(
                db().insert(QStringLiteral("TIP_OF_THE_DAY"),
                            {{QStringLiteral("TIP_NO"), n}, {QStringLiteral("TIPS"), QStringLiteral("tip %1").arg(n)}})
                    .ok());
    }
    // Inserts without deleting, so callers clear the table first to keep one counter row.
    void setCounter(int n)
    {
        ASSERT_TRUE(db().insert(QStringLiteral("TIP_OF_THE_DAY_COUNTER"), {{QStringLiteral("TIP_NUMBER"), n}}).ok());
    }
    // Records a failure unless exactly one row exists, and returns -1 when there is none.
    qint64 counter()
    {
        const auto rows = db().query(QStringLiteral("SELECT TIP_NUMBER FROM TIP_OF_THE_DAY_COUNTER"));
        EXPECT_EQ(rows.size(), 1) << "one counter row";
        return rows.empty() ? -1 : rows.rows.front().integer(u"TIP_NUMBER");
    }
};

TEST_P(ShellData, TheNextTipFollowsTheCounterAndStartsAgainAfterTheLast)
{
    if (stopped()) return;
    addTips({1, 2, 4});
    struct Case {
        int counter;
        const char* shown;
        int stored;
    };
    // After 1 comes 2; 2 is followed by no tip 3, so the first row shows and
    // 1 is stored; the highest number (4) starts again at the first.
    for (const Case c : {Case{1, "tip 2", 2}, Case{2, "tip 1", 1}, Case{4, "tip 1", 1}, Case{0, "tip 1", 1}}) {
        // Each case starts from a single counter row holding its own value.
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TIP_OF_THE_DAY_COUNTER")).ok());
        setCounter(c.counter);
        const auto tip = nextTip(db());
        ASSERT_TRUE(tip) << "counter " << c.counter;
        EXPECT_EQ(tip->text.toStdString(), c.shown) << "counter " << c.counter;
        EXPECT_EQ(counter(), c.stored) << "counter " << c.counter;
    }
    // Pressed in turn they run through the tips and around.
    QStringList seen;
    // The last case left 1 stored. Presses give tip 2, then tip 1 since there is no tip 3, then
    // again; tip 4 is never reached.
    for (int i = 0; i < 4; ++i) seen << nextTip(db())->text;
    EXPECT_EQ(seen.join(u','), QStringLiteral("tip 2,tip 1,tip 2,tip 1"));
}

TEST_P(ShellData, WithoutACounterRowTheFirstTipShowsAndTheRowIsMade)
{
    if (stopped()) return;
    // No tip rows at all means nothing is returned.
    EXPECT_FALSE(nextTip(db())) << "no tips: nothing to show";
    addTips({1, 2});
    const auto tip = nextTip(db());
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->text, QStringLiteral("tip 1"));
    // Without a counter row the first tip shows and a row holding 1 is made, so the next press
    // gives tip 2.
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(nextTip(db())->text, QStringLiteral("tip 2"));
}

TEST_P(ShellData, TipStatusIsReadAndWrittenInItsOneRow)
{
    if (stopped()) return;
    // A missing row reads as false.
    EXPECT_FALSE(readTipStatus(db())) << "no row: the shell shows no tips";
    ASSERT_TRUE(writeTipStatus(db(), true));
    EXPECT_EQ(readTipStatus(db()), true);
    ASSERT_TRUE(writeTipStatus(db(), false));
    EXPECT_EQ(readTipStatus(db()), false);
    // Writing twice leaves one row, so a write updates the row rather than adding one.
    EXPECT_EQ(db().query(QStringLiteral("SELECT ID FROM TIP_STATUS")).size(), 1);
}

TEST_P(ShellData, QuickviewCountsOpenAndOtherChecks)
{
    if (stopped()) return;
    // An empty database still gives figures, all zero, not an empty result.
    const auto none = readQuickview(db());
    ASSERT_TRUE(none);
    EXPECT_EQ(none->totalSlips, 0);
    EXPECT_EQ(none->openTotal.toText(), QStringLiteral("$0.00"));
    EXPECT_EQ(none->cashInDrawer.toText(), QStringLiteral("$0.00"));

    test::storeQuickviewChecks(db(), "TERMINAL01", true);
    const auto q = readQuickview(db());
    ASSERT_TRUE(q);
    EXPECT_EQ(q->openSlips, 3);
    EXPECT_EQ(q->openTotal.toText(), QStringLiteral("$32.40"));
    EXPECT_EQ(q->cashInDrawer.toText(), QStringLiteral("$5.40"));
    EXPECT_EQ(q->totalSlips, 4);
    EXPECT_EQ(q->activeTerminals, 2);

    // A check whose CLOSED is null counts as closed; a null tax adds nothing.
    test::CheckBuilder(db())
        .terminal("TERMINAL03")
        .totals(QVariant::fromValue(Money::fromCents(200)), QVariant())
        .closed(true)
        .set(QStringLiteral("CLOSED"), QVariant())
        .store();
    // The extra check adds its 200 cents to cash in drawer ($5.40 to $7.40) but no open slip, and
    // TERMINAL03 makes three active terminals.
    const auto after = readQuickview(db());
    ASSERT_TRUE(after);
    EXPECT_EQ(after->openSlips, 3);
    EXPECT_EQ(after->cashInDrawer.toText(), QStringLiteral("$7.40"));
    EXPECT_EQ(after->activeTerminals, 3);
}

// Runs on every engine in kEngines.
INSTANTIATE_TEST_SUITE_P(Engines, ShellData, tamzo::test::kEngines, tamzo::test::engineName);

TEST(DesignerHeight, TallScreensGetTheFullHeightOthersTheirOwnLessOneHundredTwips)
{
    struct Case {
        int pixels;
        int twips;
    };
    // 600 px × 15 = 9000 less 100 gives 8900; 626 px gives 9390 less 100 = 9290. From 627 px up,
    // the height is 9400.
    for (const Case c : {Case{600, 8900}, Case{768, 9400}, Case{626, 9290}, Case{627, 9400}})
        EXPECT_EQ(designerShellHeightTwips(c.pixels), c.twips) << c.pixels << " px";
}

}  // namespace
