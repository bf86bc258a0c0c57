// The reprint screen over open and settled checks: what each filter lists,
// pages of five, the check-number pad, the details of a check found by its
// row or by its number, the not-found notice, and printing the guest check.

#include "common/checkbuilder.h"
#include "common/fixtures.h"
#include "common/testdb.h"
#include "common/text.h"
#include "common/widgets/checkpicker.h"
#include "common/widgets/messages.h"
#include "core/context.h"
#include "printing/printers.h"
#include "receipts/frmprintreceipt.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::receipts;

namespace {

namespace picker = tamzo::test::picker;
using tamzo::test::s;
// The user the fixture logs in as before each test; filter 6 lists the checks whose server is this
// user.
constexpr qint64 kMe = 20002;
// A second server, so that filter 6 has checks it must leave out.
constexpr qint64 kOther = 30003;

// Each test builds its own users and checks in the engine's database and opens a fresh reprint
// screen over them. Jobs are printed into the spool folder.
class ReprintScreen : public tamzo::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // If the base setup stopped the test, the context is not touched.
        if (stopped()) return;
        context().current_user_id = kMe;
    }
    // A temporary folder that every Printing in these tests writes its job files into. The exit
    // test looks for job files here and expects none.
    QTemporaryDir spool;

    // Adds a user row; the details panel builds the server name from FIRST_NAME and LAST_NAME,
    // e.g. "Maria L.".
    static void addUser(db::Database& db, qint64 id, const char* first, const char* last)
    {
        ASSERT_TRUE(
            db.insert(s("USERS"), {{s("USER_ID"), id}, {s("FIRST_NAME"), s(first)}, {s("LAST_NAME"), s(last)}}).ok());
    }
    // Every check gets table 12, three guests and the same entry time, 3/14/2026 18:05:12. With
    // the default 1000 and 83 cents, a row caption reads $10.00 + $0.83 = $10.83.
    static qint64 addCheck(db::Database& db, const char* orderType, qint64 user, bool closed,
                           std::int64_t subtotalCents = 1000, std::int64_t taxCents = 83)
    {
        return test::CheckBuilder(db)
            .orderType(s(orderType))
            .server(double(user))
            .closed(closed)
            .table(s("12"))
            .guests(3)
            .at(QDateTime(QDate(2026, 3, 14), QTime(18, 5, 12)))
            .totals(QVariant::fromValue(Money::fromCents(subtotalCents)),
                    QVariant::fromValue(Money::fromCents(taxCents)))
            .store();
    }
    // Adds one line to a check's guest check; a line priced at 0 cents shows an empty price column
    // in the details.
    static void addLine(db::Database& db, qint64 check, const char* name, std::int64_t cents)
    {
        ASSERT_TRUE(db.insert(s("GUEST_CHECK_DETAILS"), {{s("CHECK_ID"), double(check)},
                                                         {s("ITEM_NAME"), s(name)},
                                                         {s("PRICE"), QVariant::fromValue(Money::fromCents(cents))}})
                        .ok());
    }

    // The checks the rows show, page after page, from the page shown on.
    static std::vector<qint64> listed(frmPrintReceipt& screen)
    {
        std::vector<qint64> out;
        // The guard caps the walk at 20 pages, so a Forward button that keeps changing the page
        // cannot loop forever.
        for (int guard = 0; guard < 20; ++guard) {
            for (int r = 1; r <= orders::kChecksAPage; ++r) {
                ui::TouchButton* row = picker::row(screen, r);
                if (!row->isHidden()) {
                    // Each shown row has a second button beside it that carries the same check id
                    // as its tag.
                    EXPECT_FALSE(picker::second(screen, r)->isHidden());
                    EXPECT_EQ(picker::second(screen, r)->tag(), row->tag());
                    out.push_back(row->tag().toLongLong());
                }
            }
            const int before = screen.currentPage();
            test::button(screen, "btnOpenChecksForward")->click();
            // Forward does nothing on the last page, so an unchanged page number ends the walk.
            if (screen.currentPage() == before) break;
        }
        return out;
    }
    static void type(frmPrintReceipt& screen, const char* digits)
    {
        // Each character is turned into the pad's digit index by subtracting '0', so only the
        // characters '0' to '9' belong in the string.
        for (const char* c = digits; *c; ++c) picker::digit(screen, *c - '0')->click();
    }
};

// Checks are listed in the order they were added, and each filter keeps that order.
TEST_P(ReprintScreen, EachFilterListsItsChecksOpenAndSettled)
{
    auto& db = this->db();
    auto& context = this->context();
    printing::Printing printing(config, spool.path(), false);
    addUser(db, kMe, "Maria", "Lopez");
    addUser(db, kOther, "Sam", "Carter");
    const qint64 dine1 = addCheck(db, "DINE IN", kMe, false);
    const qint64 quick = addCheck(db, "QUICK SERVE", kOther, true);
    const qint64 dine2 = addCheck(db, "DINE IN", kOther, true);
    const qint64 bar = addCheck(db, "BAR TAB", kMe, true);
    const qint64 drive = addCheck(db, "DRIVE-THRU", kOther, false);
    const qint64 delivery = addCheck(db, "DELIVERY", kOther, false);
    const qint64 takeOut = addCheck(db, "TAKE-OUT", kMe, false);
    // This check is stored in lower case yet is listed under the DINE IN filter with the
    // upper-case checks.
    const qint64 dine3 = addCheck(db, "dine in", kOther, false);  // order types compare as the database compares text

    frmPrintReceipt screen(context, printing);
    // The screen opens on filter 0, which lists every check whatever its type or state.
    EXPECT_TRUE(picker::filter(screen, 0)->isChecked());
    EXPECT_EQ(screen.currentFilter(), 0);
    const struct {
        int filter;
        std::vector<qint64> checks;
    } cases[] = {
        {0, {dine1, quick, dine2, bar, drive, delivery, takeOut, dine3}},
        {1, {dine1, dine2, dine3}},
        {2, {drive}},
        {3, {bar}},
        {4, {delivery}},
        {5, {quick}},
        {6, {dine1, bar, takeOut}},
    };
    for (const auto& c : cases) {
        picker::filter(screen, c.filter)->click();
        // Exactly one filter button is pressed at a time, like a radio group.
        for (int i = 0; i < orders::kCheckFilterCount; ++i)
            EXPECT_EQ(picker::filter(screen, i)->isChecked(), i == c.filter) << c.filter;
        // Picking a filter always returns the list to page 1.
        EXPECT_EQ(screen.currentPage(), 1);
        EXPECT_EQ(listed(screen), c.checks) << "filter " << c.filter;
    }
    // Touching the pressed filter again keeps it pressed.
    picker::filter(screen, 6)->click();
    EXPECT_TRUE(picker::filter(screen, 6)->isChecked());

    // Another user's orders.
    context.current_user_id = kOther;
    // Only the new click rebuilds the list, and it picks up the user now in the context: kOther's
    // five checks.
    picker::filter(screen, 6)->click();
    EXPECT_EQ(listed(screen), (std::vector<qint64>{quick, dine2, drive, delivery, dine3}));

    picker::filter(screen, 0)->click();
    // The first row's caption, built from the defaults: 1000 cents of subtotal plus 83 cents of
    // tax make $10.83. The time 18:05:12 is shown as 6:05:12 PM.
    EXPECT_EQ(
        picker::row(screen, 1)->caption(),
        QString(
            s("Order ID: %1 -- Entered On: 3/14/2026 6:05:12 PM\n Subtotal: $10.00 + Tax: $0.83  =   Total: $10.83"))
            .arg(dine1));
}

TEST_P(ReprintScreen, ChecksArePagedFiveAtATime)
{
    auto& db = this->db();
    auto& context = this->context();
    printing::Printing printing(config, spool.path(), false);
    std::vector<qint64> checks;
    // Eleven checks: the first five are DELIVERY and the other six DINE IN, with every second one
    // closed, so the pages hold 5, 5 and 1 checks.
    for (int i = 0; i < 11; ++i) checks.push_back(addCheck(db, i < 5 ? "DELIVERY" : "DINE IN", kMe, i % 2 == 0));
    frmPrintReceipt screen(context, printing);
    const auto shown = [&] { return picker::listed(screen); };
    EXPECT_EQ(picker::pageLabel(screen), s("Page 1 Of 3"));
    EXPECT_EQ(shown(), std::vector<qint64>(checks.begin(), checks.begin() + 5));
    EXPECT_FALSE(test::button(screen, "btnOpenChecksForward")->isHidden());
    // On the first page Back is hidden and Forward is shown.
    EXPECT_TRUE(test::button(screen, "btnOpenChecksBack")->isHidden());

    test::button(screen, "btnOpenChecksForward")->click();
    EXPECT_EQ(picker::pageLabel(screen), s("Page 2 Of 3"));
    EXPECT_EQ(shown(), std::vector<qint64>(checks.begin() + 5, checks.begin() + 10));
    EXPECT_FALSE(test::button(screen, "btnOpenChecksBack")->isHidden());
    test::button(screen, "btnOpenChecksForward")->click();
    // A second Forward on page 3 leaves the page at 3.
    test::button(screen, "btnOpenChecksForward")->click();  // not beyond the last page
    EXPECT_EQ(picker::pageLabel(screen), s("Page 3 Of 3"));
    EXPECT_EQ(shown(), std::vector<qint64>{checks[10]});
    test::button(screen, "btnOpenChecksBack")->click();
    EXPECT_EQ(picker::pageLabel(screen), s("Page 2 Of 3"));
    test::button(screen, "btnOpenChecksBack")->click();
    test::button(screen, "btnOpenChecksBack")->click();  // not below the first
    EXPECT_EQ(screen.currentPage(), 1);

    // A filter starts at page 1 again; five checks make one page.
    test::button(screen, "btnOpenChecksForward")->click();
    // Filter 4 keeps the five DELIVERY checks, exactly one full page.
    picker::filter(screen, 4)->click();
    EXPECT_EQ(picker::pageLabel(screen), s("Page 1 Of 1"));
    EXPECT_EQ(shown().size(), 5u);
    // None: every row hidden.
    picker::filter(screen, 3)->click();
    EXPECT_EQ(picker::pageLabel(screen), s("Page 1 Of 1"));
    EXPECT_TRUE(shown().empty());
    for (int r = 1; r <= orders::kChecksAPage; ++r) EXPECT_TRUE(picker::second(screen, r)->isHidden()) << r;

    // The page count rounds up over pages of five and never drops below 1: 6 checks make 2 pages,
    // 11 make 3, and 0 make 1.
    for (const auto& [checkCount, pages] :
         std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {5, 1}, {6, 2}, {10, 2}, {11, 3}, {15, 3}})
        EXPECT_EQ(orders::checkPageCount(checkCount), pages) << checkCount;
}

// Seven digits are typed, but only the first six are kept.
TEST_P(ReprintScreen, TheCheckNumberPadTakesSixDigits)
{
    auto& context = this->context();
    printing::Printing printing(config, spool.path(), false);
    frmPrintReceipt screen(context, printing);
    QLineEdit* field = picker::field(screen);
    type(screen, "1234567");
    EXPECT_EQ(field->text(), s("123456"));
    test::button(screen, "btnBackspace")->click();
    EXPECT_EQ(field->text(), s("12345"));
    test::button(screen, "btnClearSlipNumber")->click();
    EXPECT_TRUE(field->text().isEmpty());
    // A field that reads as 0 keeps its text; Clear empties it.
    type(screen, "0");
    test::button(screen, "btnBackspace")->click();
    EXPECT_EQ(field->text(), s("0"));
    type(screen, "7");
    test::button(screen, "btnBackspace")->click();
    test::button(screen, "btnBackspace")->click();
    EXPECT_EQ(field->text(), s("0"));
}

// The check's totals are 1598 and 132 cents, so the details show $15.98, $1.32 and their sum,
// $17.30.
TEST_P(ReprintScreen, DetailsOfACheckByItsRowOrItsNumber)
{
    auto& db = this->db();
    auto& context = this->context();
    printing::Printing printing(config, spool.path(), false);
    addUser(db, kMe, "Maria", "Lopez");
    const qint64 check = addCheck(db, "DINE IN", kMe, true, 1598, 132);
    addLine(db, check, "Cheeseburger", 1099);
    addLine(db, check, " - No Onions", 0);
    addLine(db, check, "Iced Tea", 499);
    // No USERS row exists for server 99999, so this check has no server name to show.
    const qint64 orphan = addCheck(db, "QUICK SERVE", 99999, false);  // its server is no longer on file
    frmPrintReceipt screen(context, printing);
    // The screen is shown so that isVisible on the details panel says whether the panel is
    // actually up.
    screen.show();

    // Row 1 is the first check added, so its second button opens that check's details.
    picker::second(screen, 1)->click();
    ASSERT_TRUE(test::control<ui::Panel>(screen, "picCheckDetails")->isVisible());
    EXPECT_EQ(test::control<ui::Label>(screen, "lblCheckID")->text(), QString::number(check));
    EXPECT_EQ(test::control<ui::Label>(screen, "lblTable")->text(), s("12"));
    EXPECT_EQ(test::control<ui::Label>(screen, "lblGuests")->text(), s("3"));
    EXPECT_EQ(test::control<ui::Label>(screen, "lblOrderType")->text(), s("DINE IN"));
    EXPECT_EQ(test::control<ui::Label>(screen, "lblServerName")->text(), s("Maria L."));
    EXPECT_EQ(test::control<ui::Label>(screen, "lblSubtotal")->text(), s("$15.98"));
    EXPECT_EQ(test::control<ui::Label>(screen, "lblTax")->text(), s("$1.32"));
    EXPECT_EQ(test::control<ui::Label>(screen, "lblTotal")->text(), s("$17.30"));
    ASSERT_EQ(test::control<ui::GuestCheckList>(screen, "guestcheck")->lineCount(), 3);
    EXPECT_EQ(test::control<ui::GuestCheckList>(screen, "guestcheck")->value(0, ui::GuestCheckList::ITEM_PRICE),
              s("$10.99"));
    EXPECT_EQ(test::control<ui::GuestCheckList>(screen, "guestcheck")->value(1, ui::GuestCheckList::ITEM_NAME),
              s(" - No Onions"));
    EXPECT_TRUE(
        test::control<ui::GuestCheckList>(screen, "guestcheck")->value(1, ui::GuestCheckList::ITEM_PRICE).isEmpty());

    test::control<ui::TouchButton>(screen, "btnExitCheckDetails")->click();
    EXPECT_FALSE(test::control<ui::Panel>(screen, "picCheckDetails")->isVisible());

    // By number: the check whose server is gone is found too.
    type(screen, QString::number(orphan).toLatin1().constData());
    test::button(screen, "btnSearch")->click();
    ASSERT_TRUE(test::control<ui::Panel>(screen, "picCheckDetails")->isVisible());
    EXPECT_EQ(test::control<ui::Label>(screen, "lblCheckID")->text(), QString::number(orphan));
    EXPECT_EQ(test::control<ui::Label>(screen, "lblOrderType")->text(), s("QUICK SERVE"));
    EXPECT_TRUE(test::control<ui::Label>(screen, "lblServerName")->text().isEmpty());
    EXPECT_EQ(test::control<ui::GuestCheckList>(screen, "guestcheck")->lineCount(), 0);
    test::control<ui::TouchButton>(screen, "btnExitCheckDetails")->click();
    // Leaving the details also empties the check-number field.
    EXPECT_TRUE(picker::field(screen)->text().isEmpty());

    // A number that is no check, and an empty field.
    for (const char* digits : {"999999", ""}) {
        type(screen, digits);
        test::button(screen, "btnSearch")->click();
        EXPECT_TRUE(picker::notice(screen)->isVisible()) << digits;
        EXPECT_FALSE(test::control<ui::Panel>(screen, "picCheckDetails")->isVisible()) << digits;
        EXPECT_TRUE(picker::field(screen)->text().isEmpty()) << digits;
        test::button(screen, "btnTryAgain")->click();
        EXPECT_FALSE(picker::notice(screen)->isVisible()) << digits;
    }

    // A listed check removed since (a drawer reset archived it): the message, no details.
    test::messages().clear();
    // The row still shows the check, but its master row is gone, so clicking the row gives the
    // message and no details panel.
    ASSERT_TRUE(db.exec(s("DELETE FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {check}).ok());
    picker::row(screen, 1)->click();
    ASSERT_EQ(test::messages().messages().size(), 1u);
    EXPECT_EQ(test::messages().messages()[0].text, s("This guest check does not appear in the database!"));
    EXPECT_FALSE(test::control<ui::Panel>(screen, "picCheckDetails")->isVisible());
}

TEST_P(ReprintScreen, PrintingTheCheckShownPrintsItsGuestCheckAndCloses)
{
    auto& db = this->db();
    auto& context = this->context();
    printing::Printing printing(config, spool.path(), false);
    // The printers key is written before slip is constructed, and the test expects slip to report
    // slipPrinter as its current printer.
    config.writeText(printing::kPrintersKey.toString(), s("slipPrinter"), s("spool"));
    printing::Printing slip(config, spool.path(), false);
    addUser(db, kMe, "Maria", "Lopez");
    addCheck(db, "DINE IN", kMe, false);
    const qint64 check = addCheck(db, "BAR TAB", kMe, true, 700, 58);
    addLine(db, check, "House Red", 700);

    // The screen is made on the heap with delete-on-close, because printing closes it. The spy is
    // attached before show so that the close is counted.
    auto* screen = new frmPrintReceipt(context, slip);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    QSignalSpy closed(screen, &frmPrintReceipt::closed);
    screen->show();
    // Row 2 is the second check added, the BAR TAB check, because the list keeps the order in
    // which checks were added.
    picker::row(*screen, 2)->click();
    ASSERT_EQ(test::control<ui::Label>(*screen, "lblCheckID")->text(), QString::number(check));
    test::control<ui::TouchButton>(*screen, "btnPrintSlip")->click();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(slip.currentPrinter(), s("slipPrinter"));

    const QDir folder(slip.folderOf(s("slipPrinter")));
    // Exactly one text job is expected in slipPrinter's folder.
    const QStringList jobs = folder.entryList({s("*.txt")}, QDir::Files);
    ASSERT_EQ(jobs.size(), 1);
    QFile job(folder.filePath(jobs.front()));
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(job.readAll());
    EXPECT_TRUE(text.contains(s("GUEST CHECK# %1").arg(check))) << text.toStdString();
    EXPECT_TRUE(text.contains(s("House Red"))) << text.toStdString();
    // The amount to pay is 700 plus 58 cents, $7.58.
    EXPECT_TRUE(text.contains(s("Pay This Amount: $7.58"))) << text.toStdString();
}

TEST_P(ReprintScreen, ExitClosesWithoutPrinting)
{
    auto& db = this->db();
    auto& context = this->context();
    printing::Printing printing(config, spool.path(), false);
    addCheck(db, "DINE IN", kMe, false);
    frmPrintReceipt screen(context, printing);
    QSignalSpy closed(&screen, &frmPrintReceipt::closed);
    screen.show();
    // btnUnload closes the screen and emits closed once, but no job file of either kind appears
    // anywhere under the spool folder.
    test::button(screen, "btnUnload")->click();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(screen.isVisible());
    QDirIterator jobs(spool.path(), {s("*.txt"), s("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(jobs.hasNext());
}

// The suite runs only on the engines in kSQLiteOnly, and engineName names each instance.
INSTANTIATE_TEST_SUITE_P(Engines, ReprintScreen, tamzo::test::kSQLiteOnly, tamzo::test::engineName);

}  // namespace
