// A double tap never reaches what appears under the finger: the second tap of
// FINISH ORDER in quick serve does not pay on quick pay, and the second tap of
// the open-price window's "Add Item" does not finish the order beneath it.

#include "common/fixtures.h"
#include "common/widgets/named.h"
#include "common/widgets/touch.h"
#include "orders/frmmenu.h"
#include "orders/frmmisc.h"
#include "payment/frmquickpay.h"
#include "payment/service/settlement.h"
#include "printing/printers.h"
#include "schema/schema.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace tamzo;

namespace {

// The order screen's btnCategoryButton_1 … _15 and btn_menu_item_1 … _20.
constexpr int kCategoryButtons = 15;
// The highest numbers the tests below look up among the order screen's numbered buttons.
constexpr int kItemButtons = 20;

class DoubleTap : public test::ScreenTest {
protected:
    QTemporaryDir spoolDir;

    void SetUp() override
    {
        ScreenTest::SetUp();
        // Without the base setup there is no database to load.
        if (stopped()) return;
        ASSERT_TRUE(db().transaction([](db::Database& d) { return schema::loadDemo(d).ok; }).ok);
        config.writeText(printing::kPrintersKey.toString(), QStringLiteral("slipPrinter"), QStringLiteral("spool"));
        context().current_user_id = 10001;
    }

    // The number of stored checks, or -1 when the query fails, so a failed query is not read as 0.
    static qint64 checks(db::Database& db)
    {
        const db::Result r = db.query(QStringLiteral("SELECT CHECK_ID FROM GUEST_CHECK_MASTER"));
        return r.ok() ? r.size() : -1;
    }
    // Opens the category, then clicks the first visible item whose caption matches the name; if
    // none matches, the test fails.
    static void touchItem(orders::frmMenu& screen, int category, const QString& name)
    {
        test::numbered(screen, "btnCategoryButton", category)->click();
        for (int i = 1; i <= kItemButtons; ++i)
            if (ui::TouchButton* b = test::numbered(screen, "btn_menu_item", i);
                !b->isHidden() && b->shownCaption() == name)
                return b->click();
        ADD_FAILURE() << "no item button " << name.toStdString();
    }
    // The button of `window` under a point of the screen, if any.
    static ui::TouchButton* buttonUnder(QWidget& window, QPoint global)
    {
        // childAt returns the deepest child at the point; if that child is not a TouchButton the
        // result is null, and the caller then skips its spy.
        return qobject_cast<ui::TouchButton*>(window.childAt(window.mapFromGlobal(global)));
    }
};

// Declares db, context, printing and screen in the test's scope. Fills at most 15 category buttons
// from the database, then shows the screen at its design size so that points can be mapped to the
// screen.
#define ORDER_SCREEN()                                                                    \
    db::Database& db = this->db();                                                        \
    AppContext& context = this->context();                                                \
    printing::Printing printing(config, spoolDir.path(), false);                          \
    orders::frmMenu screen(context);                                                      \
    const auto categories = orders::readCategoryButtons(db);                              \
    for (int i = 0; i < static_cast<int>(categories.size()) && i < kCategoryButtons; ++i) \
        orders::applyCategoryButton(test::numbered(screen, "btnCategoryButton", i + 1),   \
                                    categories[static_cast<size_t>(i)]);                  \
    screen.setPrinting(&printing);                                                        \
    screen.resize(ui::kDesignWidth, ui::kDesignHeight);                                   \
    screen.show()

TEST_P(DoubleTap, FinishOrderTwiceInQuickServeDoesNotPayOnQuickPay)
{
    ORDER_SCREEN();
    payment::frmQuickPay* pay = nullptr;
    // Quick pay opens as a child of the order screen; the pointer is kept so the test can reach
    // its buttons.
    screen.setQuickPay([&](qint64 checkId) {
        pay = new payment::frmQuickPay(context, printing, &screen);
        pay->load_check_data(checkId);
        pay->showModal();
    });
    screen.startOrder(StartButton::QuickServe, QStringLiteral("Quick Serve"));
    touchItem(screen, 8, QStringLiteral("Coke"));
    // The clock the touch widgets read for tap times. Advancing it by 1000 first places the finish
    // tap well after the last item was added.
    test::TouchClock clock;
    clock.advance(1000);  // the order was built a while ago

    ui::TouchButton* finish = test::button(screen, "btnFinishOrder");
    // One point on the screen, used for both taps.
    const QPoint global = finish->mapToGlobal(finish->rect().center());
    // The first tap stores the check and opens quick pay over the order screen.
    test::tapAt(screen, screen.mapFromGlobal(global));  // FINISH ORDER: stored, quick pay opens
    ASSERT_NE(pay, nullptr);
    ASSERT_TRUE(pay->isVisible());
    ASSERT_EQ(checks(db), 1);
    // The single check's id, used below to confirm it is still open.
    const qint64 id = db.query(QStringLiteral("SELECT CHECK_ID FROM GUEST_CHECK_MASTER")).first()->integer(u"CHECK_ID");
    // The quick pay button under the same point may be null; only a button there gets a spy.
    ui::TouchButton* under = buttonUnder(*pay, global);
    std::unique_ptr<QSignalSpy> touched(under ? new QSignalSpy(under, &ui::TouchButton::clicked) : nullptr);

    // Just 100 after the first tap on the same clock: the second tap of a double tap.
    clock.advance(100);  // the second tap of a double tap lands on quick pay
    test::tapAt(*pay, pay->mapFromGlobal(global));
    if (touched) {
        EXPECT_EQ(touched->count(), 0) << under->objectName().toStdString();
    }
    // The check stays open, and no second check appears.
    EXPECT_FALSE(payment::readPaymentCheck(db, id)->closed);
    EXPECT_EQ(checks(db), 1);
}

TEST_P(DoubleTap, AddItemTwiceDoesNotFinishTheOrderBeneath)
{
    ORDER_SCREEN();
    screen.startOrder(StartButton::QuickServe, QStringLiteral("Quick Serve"));
    test::button(screen, "btnMisc")->click();
    auto* misc = screen.findChild<orders::frmMisc*>();
    ASSERT_NE(misc, nullptr);
    // Presses each keyboard key whose tag is "X".
    for (int n = 0; n < orders::frmMisc::kKeyCount; ++n)
        if (ui::TouchButton* key = test::numbered(*misc, "btnKeyboard", n); key->tag().toString() == u"X") key->press();
    test::button(*misc, "btnContinue")->press();
    // Presses 5, 0, 0 on the number pad.
    for (int k : {5, 0, 0}) test::numbered(*misc, "btnNum", k)->press();
    test::TouchClock clock;
    clock.advance(1000);

    ui::TouchButton* addItem = test::button(*misc, "btnAddItem");
    const QPoint global = addItem->mapToGlobal(addItem->rect().center());
    // The first tap adds the item and closes the window.
    test::tapAt(*misc, misc->mapFromGlobal(global));  // "Add Item": the window closes
    ASSERT_EQ(test::control<ui::GuestCheckList>(screen, "guestcheck")->lineCount(), 1);
    // The order button under that point, if any, for example FINISH ORDER.
    ui::TouchButton* under = buttonUnder(screen, global);
    std::unique_ptr<QSignalSpy> touched(under ? new QSignalSpy(under, &ui::TouchButton::clicked) : nullptr);

    clock.advance(100);  // the second tap lands on the order screen
    test::tapAt(screen, screen.mapFromGlobal(global));
    if (touched) {
        EXPECT_EQ(touched->count(), 0) << under->objectName().toStdString();
    }
    // No check is stored, so the order was not finished, and the added line is still there.
    EXPECT_EQ(checks(db), 0);  // not finished
    EXPECT_EQ(test::control<ui::GuestCheckList>(screen, "guestcheck")->lineCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, DoubleTap, test::kSQLiteOnly, test::engineName);

}  // namespace
