// The open-check list panel: filters and paging through the buttons, the
// check-number keypad, the details of a check with its totals, the notice for a
// missing check, and the signals the order screen answers.

#include "common/checkbuilder.h"
#include "common/fixtures.h"
#include "common/testdb.h"
#include "common/text.h"
#include "common/widgets/controls.h"
#include "common/widgets/messages.h"
#include "core/context.h"
#include "orders/openchecklist.h"
#include "ui/design.h"
#include "ui/widgets.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <tuple>

using namespace tamzo;
using namespace tamzo::orders;

namespace {

using tamzo::test::s;
QVariant cents(std::int64_t c)
{
    return QVariant::fromValue(Money::fromCents(c));
}

// Each test gets a database with two users and is signed in as user 20002, whose checks the
// MY-ORDERS filter lists until a test switches the user.
class OpenCheckPanel : public tamzo::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // When the base setup has stopped the test, no users are added and the signed-in user is
        // left unset.
        if (stopped()) return;
        // The details panel builds the server name from these rows, so user 20002 appears as "Sam
        // C.".
        addUsers(db());
        context().current_user_id = 20002;
    }

    // Stores an open check with a fixed table, terminal, four guests and a fixed entry time, and
    // returns the new check id. Tax is a tenth of the subtotal by integer division, so 1000 cents
    // gives $10.00 + $1.00 and 1005 cents gives 100 cents of tax. The customer id defaults to 1;
    // detailsShown reports it as its third argument.
    static qint64 addCheck(db::Database& db, const char* orderType, qint64 userId, std::int64_t subtotalCents,
                           qint64 customerId = 1)
    {
        return test::CheckBuilder(db)
            .customer(customerId)
            .table(s("Patio 4"))
            .terminal(s("TERMINAL02"))
            .guests(4)
            .server(userId)
            .at(QDateTime(QDate(2024, 7, 4), QTime(12, 30, 0)))
            .orderType(s(orderType))
            .tender(s(" "))
            .totals(cents(subtotalCents), cents(subtotalCents / 10))
            .store();
    }
    // Adds one line to a check's details; the details panel sums its subtotal and tax from these
    // rows, not from the master row's totals.
    static void addLine(db::Database& db, qint64 checkId, const char* name, std::int64_t priceCents,
                        std::int64_t taxCents)
    {
        EXPECT_TRUE(db.insert(s("GUEST_CHECK_DETAILS"), {{s("CHECK_ID"), checkId},
                                                         {s("ITEM_NAME"), s(name)},
                                                         {s("PRICE"), cents(priceCents)},
                                                         {s("TAX"), cents(taxCents)}})
                        .ok());
    }
    static void addUsers(db::Database& db)
    {
        // Both users have a first and last name, which the details panel turns into a first name
        // and last initial.
        for (auto [id, first, last] : {std::tuple{20002, "Sam", "Carter"}, std::tuple{30003, "Bea", "Nolan"}})
            ASSERT_TRUE(
                db.insert(s("USERS"), {{s("USER_ID"), id}, {s("FIRST_NAME"), s(first)}, {s("LAST_NAME"), s(last)}})
                    .ok());
    }

    // The panel's controls by the names it gives them.
    template <class T = ui::TouchButton>
    static T* control(const OpenCheckList& list, const QString& name)
    {
        // The lookup takes a C string, so the name is converted to Latin-1 first.
        return test::control<T>(list, name.toLatin1().constData());
    }
    static ui::TouchButton* button(OpenCheckList& list, const QString& name) { return control(list, name); }
    static ui::Label* label(OpenCheckList& list, const char* name) { return control<ui::Label>(list, s(name)); }
    static void touch(OpenCheckList& list, const QString& name)
    {
        // A name that finds no button is skipped without clicking anything.
        if (ui::TouchButton* b = button(list, name)) b->click();
    }
    static void type(OpenCheckList& list, const QString& digits)
    {
        // Presses one keypad button for each character, so "57" presses btnMenuEditNumber_5 and
        // then btnMenuEditNumber_7.
        for (QChar d : digits) touch(list, s("btnMenuEditNumber_%1").arg(d));
    }
    // The checks the visible rows carry, both buttons of a row alike.
    static std::vector<qint64> rows(OpenCheckList& list)
    {
        std::vector<qint64> out;
        // Each row has a caption button and a recall button; both must be hidden or shown together
        // and carry the same check id as their tag.
        for (int i = 1; i <= ui::kPickerRowCount; ++i) {
            const ui::TouchButton* caption = button(list, s("btnOrderDetails_%1").arg(i));
            const ui::TouchButton* second = button(list, s("btnRecallOrder_%1").arg(i));
            EXPECT_EQ(caption->isHidden(), second->isHidden()) << i;
            if (caption->isHidden()) continue;
            EXPECT_EQ(caption->tag(), second->tag()) << i;
            out.push_back(caption->tag().toLongLong());
        }
        return out;
    }
};

TEST_P(OpenCheckPanel, FiltersAndPagesThroughElevenChecks)
{
    auto& db = this->db();
    auto& context = this->context();
    ui::Screen screen;
    auto* listPtr = new OpenCheckList(context, &screen);
    OpenCheckList& list = *listPtr;
    list.showOver();
    std::vector<qint64> dineIn;
    // Eleven DINE IN checks for user 20002 with subtotals of 1000 to 1010 cents, and one BAR TAB
    // check for user 30003.
    for (int i = 0; i < 11; ++i) dineIn.push_back(addCheck(db, "DINE IN", 20002, 1000 + i));
    const qint64 bar = addCheck(db, "BAR TAB", 30003, 2500);

    // Before any filter is touched, the list has ALL_CHECKS and shows no forward button.
    EXPECT_TRUE(button(list, s("btnQuery_0"))->isChecked()) << "the first filter starts pressed";
    EXPECT_EQ(list.filter(), s("ALL_CHECKS"));
    EXPECT_TRUE(button(list, s("btnOpenChecksForward"))->isHidden());

    // DINE IN has eleven checks at five rows a page, so pages of 5, 5 and 1 make "Page 1 Of 3".
    touch(list, s("btnQuery_1"));
    EXPECT_TRUE(button(list, s("btnQuery_1"))->isChecked());
    EXPECT_FALSE(button(list, s("btnQuery_0"))->isChecked()) << "one filter pressed at a time";
    EXPECT_EQ(list.filter(), s("DINE IN"));
    EXPECT_EQ(label(list, "lblOpenChecksPage")->text(), s("Page 1 Of 3"));
    EXPECT_EQ(rows(list), std::vector<qint64>(dineIn.begin(), dineIn.begin() + 5));
    // The first check's 1000 cents gives a subtotal of $10.00, a tax of 1000/10 = 100 cents, and a
    // total of $11.00.
    EXPECT_EQ(button(list, s("btnOrderDetails_1"))->caption(),
              s("Order ID: %1 -- Entered On: 7/4/2024 12:30:00 PM\r Subtotal: $10.00 + Tax: $1.00  =   Total: $11.00")
                  .arg(dineIn[0]));
    EXPECT_FALSE(button(list, s("btnOpenChecksForward"))->isHidden());
    EXPECT_TRUE(button(list, s("btnOpenChecksBack"))->isHidden()) << "back appears once forward was touched";

    // Each step touches a button and then checks the page label and the rows. Back on page 1 and
    // forward on page 3 leave the page unchanged.
    const struct {
        const char* button;
        const char* label;
        std::vector<qint64> shown;
    } steps[] = {
        {"btnOpenChecksBack", "Page 1 Of 3", {dineIn[0], dineIn[1], dineIn[2], dineIn[3], dineIn[4]}},
        {"btnOpenChecksForward", "Page 2 Of 3", {dineIn[5], dineIn[6], dineIn[7], dineIn[8], dineIn[9]}},
        {"btnOpenChecksForward", "Page 3 Of 3", {dineIn[10]}},
        {"btnOpenChecksForward", "Page 3 Of 3", {dineIn[10]}},
        {"btnOpenChecksBack", "Page 2 Of 3", {dineIn[5], dineIn[6], dineIn[7], dineIn[8], dineIn[9]}},
        {"btnOpenChecksBack", "Page 1 Of 3", {dineIn[0], dineIn[1], dineIn[2], dineIn[3], dineIn[4]}},
        {"btnOpenChecksBack", "Page 1 Of 3", {dineIn[0], dineIn[1], dineIn[2], dineIn[3], dineIn[4]}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        // After the first step, back is still hidden, because touching it on page 1 does not show
        // it.
        if (i == 1) {
            EXPECT_TRUE(button(list, s("btnOpenChecksBack"))->isHidden());
        }
        touch(list, s(steps[i].button));
        EXPECT_EQ(label(list, "lblOpenChecksPage")->text(), s(steps[i].label)) << "step " << i;
        EXPECT_EQ(rows(list), steps[i].shown) << "step " << i;
    }
    // After all the steps, forward has been touched, so back stays visible.
    EXPECT_FALSE(button(list, s("btnOpenChecksBack"))->isHidden());

    // On page 2 a filter starts over at page 1; MY ORDERS lists the signed-in user's.
    touch(list, s("btnOpenChecksForward"));
    // A filter touched on page 2 starts at page 1; ALL_CHECKS has twelve checks, which makes pages
    // of 5, 5 and 2.
    touch(list, s("btnQuery_0"));
    EXPECT_EQ(list.currentPage(), 1);
    EXPECT_EQ(label(list, "lblOpenChecksPage")->text(), s("Page 1 Of 3"));
    // MY-ORDERS reads the signed-in user at the time of the touch, so switching to 30003 lists
    // only the BAR TAB check.
    context.current_user_id = 30003;
    touch(list, s("btnQuery_6"));
    EXPECT_EQ(list.filter(), s("MY-ORDERS"));
    EXPECT_EQ(rows(list), std::vector<qint64>{bar});
    EXPECT_EQ(label(list, "lblOpenChecksPage")->text(), s("Page 1 Of 1"));
    EXPECT_TRUE(label(list, "lblNoChecks")->isHidden());
    // No check has the DRIVE-THRU type, so the list is empty and the no-checks label appears.
    touch(list, s("btnQuery_2"));
    EXPECT_TRUE(rows(list).empty()) << "no drive-thru check";
    EXPECT_FALSE(label(list, "lblNoChecks")->isHidden());

    // The order screen lists with a filter of its choosing; the remembered one stays.
    list.get_all_checks(s("BAR TAB"));
    // get_all_checks lists by the filter it is given and leaves filter() at DRIVE-THRU.
    EXPECT_EQ(rows(list), std::vector<qint64>{bar});
    EXPECT_EQ(list.filter(), s("DRIVE-THRU"));
    list.get_all_checks(s("NOT A FILTER"));
    EXPECT_TRUE(rows(list).empty());
    // An unknown filter finds no rows and still shows one page, not zero.
    EXPECT_EQ(label(list, "lblOpenChecksPage")->text(), s("Page 1 Of 1"));
}

TEST_P(OpenCheckPanel, KeypadGoAndTheNotFoundNotice)
{
    auto& context = this->context();
    ui::Screen screen;
    auto* listPtr = new OpenCheckList(context, &screen);
    OpenCheckList& list = *listPtr;
    list.showOver();
    QSignalSpy recall(&list, &OpenCheckList::recallRequested);

    // The field takes at most six digits, so the seventh key press is ignored.
    type(list, s("1234567"));
    EXPECT_EQ(list.checkIdText(), s("123456")) << "a seventh digit is refused";
    touch(list, s("btnBackspace"));
    EXPECT_EQ(list.checkIdText(), s("12345"));
    touch(list, s("btnMenuEditClear"));
    EXPECT_EQ(list.checkIdText(), QString());
    // Backspace acts only when the field holds a number of 1 or more, so a lone "0" stays.
    type(list, s("0"));
    touch(list, s("btnBackspace"));
    EXPECT_EQ(list.checkIdText(), s("0")) << "backspace needs a number of 1 or more";
    touch(list, s("btnMenuEditClear"));

    // Go on an empty field: the notice at once, nothing to recall.
    touch(list, s("btnSearch"));
    EXPECT_FALSE(control<ui::Panel>(list, s("picDoesntExist"))->isHidden());
    EXPECT_EQ(recall.count(), 0);
    touch(list, s("btnTryAgain"));
    EXPECT_TRUE(control<ui::Panel>(list, s("picDoesntExist"))->isHidden());

    // Leading zeros fall away when the field is read as a number, so "0057" recalls check 57.
    type(list, s("0057"));
    touch(list, s("btnSearch"));
    ASSERT_EQ(recall.count(), 1);
    EXPECT_EQ(recall.at(0).at(0).toLongLong(), 57);
    EXPECT_EQ(list.checkIdText(), QString()) << "the field is emptied by a recall";

    // The order screen found no check 57.
    type(list, s("57"));
    list.hide();
    list.showNotFound();
    EXPECT_FALSE(list.isHidden());
    EXPECT_FALSE(control<ui::Panel>(list, s("picDoesntExist"))->isHidden());
    EXPECT_EQ(list.checkIdText(), QString());

    // The unload button emits cancelled once.
    QSignalSpy cancelled(&list, &OpenCheckList::cancelled);
    touch(list, s("btnUnload"));
    EXPECT_EQ(cancelled.count(), 1);
}

TEST_P(OpenCheckPanel, DetailsShowTheCheckAndAcceptRecallsIt)
{
    auto& db = this->db();
    auto& context = this->context();
    ui::Screen screen;
    auto* listPtr = new OpenCheckList(context, &screen);
    OpenCheckList& list = *listPtr;
    list.showOver();
    // The two checks get customers 2 and 8. Only the first has lines: three of them, one being a
    // modifier line.
    const qint64 general = addCheck(db, "DINE IN", 20002, 1000, 2);
    const qint64 named = addCheck(db, "DELIVERY", 30003, 2000, 8);
    addLine(db, general, "Burger", 950, 78);
    addLine(db, general, " - Extra Cheese", 100, 8);
    addLine(db, general, "Fries", 325, 27);
    QSignalSpy recall(&list, &OpenCheckList::recallRequested);
    QSignalSpy shown(&list, &OpenCheckList::detailsShown);
    // ALL_CHECKS lists the checks in the order they were added, so row 1 is the general check and
    // row 2 is the named one.
    touch(list, s("btnQuery_0"));

    // A recall button opens the details panel and does not recall the check.
    touch(list, s("btnRecallOrder_1"));
    ASSERT_FALSE(control<ui::Panel>(list, s("picCheckDetails"))->isHidden());
    EXPECT_EQ(label(list, "lblCheckID_Recall")->text(), QString::number(general));
    EXPECT_EQ(label(list, "lblServerName_Recall")->text(), s("Sam C."));
    EXPECT_EQ(label(list, "lblGuests_Recall")->text(), s("4"));
    EXPECT_EQ(label(list, "lblOrderTable_Recall")->text(), s("Patio 4"));
    EXPECT_EQ(label(list, "lblOrderType_Recall")->text(), s("DINE IN"));
    EXPECT_EQ(label(list, "lblLocation_Recall")->text(), s("TERMINAL02"));
    EXPECT_EQ(label(list, "lblDiscount_Recall")->text(), s("$0.00"));
    ASSERT_EQ(control<ui::GuestCheckList>(list, s("guestcheck_edit"))->lineCount(), 3);
    EXPECT_EQ(control<ui::GuestCheckList>(list, s("guestcheck_edit"))->value(1, ui::GuestCheckList::ITEM_NAME),
              s(" - Extra Cheese"));
    EXPECT_EQ(control<ui::GuestCheckList>(list, s("guestcheck_edit"))->value(2, ui::GuestCheckList::ITEM_PRICE),
              s("$3.25"));
    // From the lines, not the master row's $10.00 + $1.00.
    EXPECT_EQ(label(list, "lblSubtotal_Edit")->text(), s("$13.75"));
    EXPECT_EQ(label(list, "lblTax_Edit")->text(), s("$1.13"));
    EXPECT_EQ(label(list, "lbltotal_Edit")->text(), s("$14.88"));
    // detailsShown carries the check id, the guest count of 4 and the customer id of 2.
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(0).toLongLong(), general);
    EXPECT_EQ(shown.at(0).at(1).toInt(), 4);
    EXPECT_EQ(shown.at(0).at(2).toLongLong(), 2);

    // Closing the details panel emits no recall.
    touch(list, s("btnExitCheckDetails"));
    EXPECT_TRUE(control<ui::Panel>(list, s("picCheckDetails"))->isHidden());
    EXPECT_EQ(recall.count(), 0);

    touch(list, s("btnRecallOrder_2"));
    // A check without lines shows no lines and $0.00, even though its master row holds a $20.00
    // subtotal.
    EXPECT_EQ(control<ui::GuestCheckList>(list, s("guestcheck_edit"))->lineCount(), 0);
    EXPECT_EQ(label(list, "lbltotal_Edit")->text(), s("$0.00"));
    // Accept closes the panel and recalls the check that the panel shows.
    touch(list, s("btnAcceptOrder"));
    EXPECT_TRUE(control<ui::Panel>(list, s("picCheckDetails"))->isHidden());
    ASSERT_EQ(recall.count(), 1);
    EXPECT_EQ(recall.at(0).at(0).toLongLong(), named);

    // A caption button recalls its check directly.
    touch(list, s("btnOrderDetails_1"));
    ASSERT_EQ(recall.count(), 2);
    EXPECT_EQ(recall.at(1).at(0).toLongLong(), general);
}

TEST_P(OpenCheckPanel, ACheckGoneSinceListingIsReportedAndShowsNothingOfTheOneBefore)
{
    auto& db = this->db();
    auto& context = this->context();
    ui::Screen screen;
    auto* listPtr = new OpenCheckList(context, &screen);
    OpenCheckList& list = *listPtr;
    list.showOver();
    const qint64 first = addCheck(db, "DINE IN", 20002, 1000);
    const qint64 second = addCheck(db, "DINE IN", 20002, 1500);
    addLine(db, second, "Soup", 450, 37);
    touch(list, s("btnQuery_0"));
    // Opening and closing the first check's details fills the labels with its values before the
    // second check is deleted.
    touch(list, s("btnRecallOrder_1"));
    touch(list, s("btnExitCheckDetails"));
    // Only the master row is deleted; the Soup line stays in the details table.
    ASSERT_TRUE(db.exec(s("DELETE FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {second}).ok());

    QSignalSpy shown(&list, &OpenCheckList::detailsShown);
    QSignalSpy recall(&list, &OpenCheckList::recallRequested);
    test::messages().clear();
    // The rows are not listed again, so row 2 still carries the deleted check. Touching it gives
    // exactly one error message and still opens the panel, with empty labels and no detailsShown
    // signal.
    touch(list, s("btnRecallOrder_2"));
    ASSERT_EQ(test::messages().messages().size(), 1u);
    EXPECT_EQ(test::messages().messages().front().text,
              s("An Error Has Occurred. This check is no longer in the database!"));
    EXPECT_FALSE(control<ui::Panel>(list, s("picCheckDetails"))->isHidden()) << "the panel shows anyway";
    EXPECT_EQ(shown.count(), 0);
    EXPECT_EQ(label(list, "lblCheckID_Recall")->text(), QString()) << "not check " << first << "'s values";
    EXPECT_EQ(label(list, "lblServerName_Recall")->text(), QString());
    EXPECT_EQ(control<ui::GuestCheckList>(list, s("guestcheck_edit"))->lineCount(), 1) << "its lines are still there";
    // The remaining line still sets the totals: 450 + 37 = 487 gives $4.87.
    EXPECT_EQ(label(list, "lbltotal_Edit")->text(), s("$4.87"));

    // Accept asks for it; the order screen then answers with the notice.
    touch(list, s("btnAcceptOrder"));
    ASSERT_EQ(recall.count(), 1);
    EXPECT_EQ(recall.at(0).at(0).toLongLong(), second);
}

// The suite runs once for each engine in the SQLite-only list, with each run named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, OpenCheckPanel, tamzo::test::kSQLiteOnly, tamzo::test::engineName);

}  // namespace
