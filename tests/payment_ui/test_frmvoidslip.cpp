// The void screen: its list leaves voided and settled checks out, a check's
// details, voiding with a typed reason (which wins over the list) or with the
// reason chosen, the confirmation, the pad finding a settled or already voided
// check, a check that vanished meanwhile, and pictures of every panel.

#include "common/checkbuilder.h"
#include "common/fixtures.h"
#include "common/testdb.h"
#include "common/text.h"
#include "common/widgets/checkpicker.h"
#include "common/widgets/messages.h"
#include "core/context.h"
#include "payment/frmvoidslip.h"
#include "printing/printers.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::payment;

namespace {

namespace picker = tamzo::test::picker;
using tamzo::test::s;
// Stored as the current user in SetUp, so every void made by these tests should record this id in
// VOIDED_BY.
constexpr qint64 kManager = 30003;
// Default server for the checks addCheck stores; it differs from kManager, so a VOIDED_BY match
// cannot come from the check's own server.
constexpr qint64 kServer = 20002;

class VoidScreen : public tamzo::test::ScreenTest {
protected:
    // Spool folder handed to each printing::Printing, so anything printed lands in a folder that
    // is removed after the test.
    QTemporaryDir spool;

    void SetUp() override
    {
        ScreenTest::SetUp();
        // When the base fixture has stopped the test, the message and user settings below are
        // skipped.
        if (stopped()) return;
        // Message boxes answer yes, and the record is cleared so that later counts of messages see
        // only what this test caused.
        test::messages().setAnswer(true);
        test::messages().clear();
        context().current_user_id = kManager;
    }
    // Stores one GUEST_CHECK_MASTER row at table 9 for 2 guests with totals of 3145 and 259 cents,
    // and returns its CHECK_ID; closed and voided pick which list filters should leave it out.
    static qint64 addCheck(db::Database& db, const char* orderType, bool closed = false, bool voided = false,
                           qint64 user = kServer)
    {
        return test::CheckBuilder(db)
            .orderType(s(orderType))
            .server(double(user))
            .closed(closed)
            .voided(voided)
            .table(s("9"))
            .guests(2)
            .at(QDateTime(QDate(2026, 5, 2), QTime(19, 30, 0)))
            .totals(QVariant::fromValue(Money::fromCents(3145)), QVariant::fromValue(Money::fromCents(259)))
            .store();
    }
    // Returns void because gtest's ASSERT_* macros may only be used in functions returning void.
    static void addLine(db::Database& db, qint64 check, const char* name, std::int64_t cents)
    {
        ASSERT_TRUE(db.insert(s("GUEST_CHECK_DETAILS"), {{s("CHECK_ID"), check},
                                                         {s("ITEM_NAME"), s(name)},
                                                         {s("PRICE"), QVariant::fromValue(Money::fromCents(cents))}})
                        .ok());
    }
    // The order is relied on: row 0 is "Customer walked out", row 1 "Wrong order entered", row 2
    // "Kitchen error" and row 3 "Manager comp".
    static void addReasons(db::Database& db)
    {
        for (const char* reason : {"Customer walked out", "Wrong order entered", "Kitchen error", "Manager comp"})
            ASSERT_TRUE(db.insert(s("VOID_REASONS"), {{s("VOID_REASON"), s(reason)}}).ok());
    }
    static std::vector<qint64> listed(frmVoidSlip& screen) { return picker::listed(screen); }
    static void typeNumber(frmVoidSlip& screen, qint64 n) { picker::type(screen, QString::number(n)); }
    // Types through the on-screen keys one character at a time, the way a touch user would.
    static void typeReason(frmVoidSlip& screen, const QString& text)
    {
        auto* keyboard = test::control<ui::OnScreenKeyboard>(screen, "keyboard");
        ASSERT_NE(keyboard, nullptr);
        for (const QChar c : text) {
            // A space maps to key_SPACE and every other character to key_ plus its upper-case
            // form, so "Se" clicks key_S with caps on and then key_E with caps off.
            const QString name = c == u' ' ? s("key_SPACE") : s("key_") + c.toUpper();
            ui::TouchButton* key = keyboard->key(name);
            // The key name is printed, so a character with no key shows which one was missing.
            ASSERT_NE(key, nullptr) << name.toStdString();
            keyboard->setCaps(c.isUpper());
            key->click();
        }
    }
    struct VoidRow {
        bool voided;
        QString reason;
        qint64 voidedBy;
    };
    // A failed query or a missing row reads as {false, empty, 0}, so a vanished check counts as
    // not voided.
    static VoidRow voidRow(db::Database& db, qint64 check)
    {
        const db::Result r =
            db.query(s("SELECT VOID, VOID_REASON, VOIDED_BY FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {check});
        if (!r.ok() || r.empty()) return {false, {}, 0};
        return {r.first()->yesNo(u"VOID"), r.first()->text(u"VOID_REASON"), r.first()->integer(u"VOIDED_BY")};
    }
};

TEST_P(VoidScreen, ATypedReasonVoidsTheCheckAndTheConfirmationFollows)
{
    auto& db = this->db();
    auto& context = this->context();
    printing::Printing printing(config, spool.path(), false);
    addReasons(db);
    const qint64 open = addCheck(db, "DINE IN");
    addLine(db, open, "Ribeye Steak", 2895);
    addLine(db, open, " - Medium Rare", 0);
    addLine(db, open, "Iced Tea", 250);
    // The voided and the settled check exist only to prove that the list leaves them out; the
    // (void) casts keep their ids from raising unused-variable warnings.
    const qint64 voided = addCheck(db, "DINE IN", false, true);
    const qint64 settled = addCheck(db, "DINE IN", true);
    (void)voided;
    (void)settled;

    // Heap-allocated with WA_DeleteOnClose so that closing the screen frees it; the spy counts its
    // closed signal.
    auto* screen = new frmVoidSlip(context, printing);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    QSignalSpy closed(screen, &frmVoidSlip::closed);
    screen->show();
    // Of the three checks, only the open one is listed.
    EXPECT_EQ(listed(*screen), std::vector<qint64>{open});
    EXPECT_TRUE(picker::filter(*screen, 0)->isChecked());
    ASSERT_EQ(test::control<QListWidget>(*screen, "cboVoidReason")->count(), 4);
    // The list opens with its first reason already selected, which the typed reason must override
    // below.
    EXPECT_EQ(test::control<QListWidget>(*screen, "cboVoidReason")->currentItem()->text(), s("Customer walked out"));

    picker::row(*screen, 1)->click();
    ASSERT_TRUE(test::panel(*screen, "picCheckDetails")->isVisible());
    EXPECT_EQ(test::text(*screen, "lblCheckID"), QString::number(open));
    // From 3145 cents; the tax is 259 cents and the total their sum, 3404 cents, shown as $34.04.
    EXPECT_EQ(test::text(*screen, "lblSubtotal"), s("$31.45"));
    EXPECT_EQ(test::text(*screen, "lblTax"), s("$2.59"));
    EXPECT_EQ(test::text(*screen, "lblTotal"), s("$34.04"));
    // The three detail lines include the modifier line.
    ASSERT_EQ(test::control<ui::GuestCheckList>(*screen, "guestcheck")->lineCount(), 3);
    EXPECT_EQ(test::control<ui::GuestCheckList>(*screen, "guestcheck")->value(0, ui::GuestCheckList::ITEM_PRICE),
              s("$28.95"));
    // A zero-priced modifier line shows no price rather than $0.00.
    EXPECT_TRUE(
        test::control<ui::GuestCheckList>(*screen, "guestcheck")->value(1, ui::GuestCheckList::ITEM_PRICE).isEmpty());

    // Touching the reason box brings up the keyboard.
    test::button(*screen, "btnTypeReason")->click();
    ASSERT_TRUE(test::panel(*screen, "picKeyboard")->isVisible());
    typeReason(*screen, s("Sent back twice"));
    test::button(*screen, "btnKeyboardDone")->click();
    EXPECT_FALSE(test::panel(*screen, "picKeyboard")->isVisible());
    EXPECT_EQ(test::control<QLineEdit>(*screen, "txtVoid")->text(), s("Sent back twice"));

    // Voids with "Customer walked out" still selected in the list, so the recorded reason shows
    // which one wins.
    test::button(*screen, "btnVoidSlip")->click();
    const VoidRow row = voidRow(db, open);
    EXPECT_TRUE(row.voided);
    EXPECT_EQ(row.reason, s("Sent back twice"));  // the typed reason wins over the list
    EXPECT_EQ(row.voidedBy, kManager);
    ASSERT_TRUE(test::panel(*screen, "picConfirm")->isVisible());
    EXPECT_EQ(test::text(*screen, "lblConfirm"),
              s("The guest check has been voided. Further actions on this guest check are not "
                "permissable without a manager override."));
    // Once confirmed, the void and go-back buttons are hidden, so the same check cannot be voided
    // twice from this panel.
    EXPECT_FALSE(test::button(*screen, "btnVoidSlip")->isVisible());
    EXPECT_FALSE(test::button(*screen, "btnExitCheckDetails")->isVisible());
    // Voiding marks only the master row; all three detail lines remain.
    EXPECT_EQ(db.query(s("SELECT ID FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ?"), {open}).size(), 3);
    // Voiding writes no OPERATIONS row and raises no message box.
    EXPECT_EQ(db.query(s("SELECT * FROM OPERATIONS")).size(), 0);
    EXPECT_TRUE(test::messages().messages().empty());

    // Logging out emits closed exactly once.
    test::button(*screen, "btnLogoutScreen")->click();
    EXPECT_EQ(closed.count(), 1);
}

// Each case stores a fresh BAR TAB check, picks a reason row or leaves it, finds the check by
// number on the pad and voids it.
TEST_P(VoidScreen, TheChosenReasonOrNoneAndChecksTypedOnThePad)
{
    auto& db = this->db();
    auto& context = this->context();
    printing::Printing printing(config, spool.path(), false);
    const struct {
        const char* what;
        bool reasons;
        // The list row set before voiding; -1 keeps the selection the screen opened with, which is
        // row 0.
        int chosen;  // row of the reason list, -1: as opened
        bool closed, voided;
        const char* recorded;
    } cases[] = {
        {"an open check, the third reason", true, 2, false, false, "Kitchen error"},
        {"the first reason as opened", true, -1, false, false, "Customer walked out"},
        {"a settled check", true, 1, true, false, "Wrong order entered"},
        {"voided again: the reason is replaced", true, 3, false, true, "Manager comp"},
        {"no reasons on file, nothing typed", false, -1, false, false, ""},
    };
    for (const auto& c : cases) {
        // The reasons are cleared every round, so the list holds either exactly 4 reasons or none.
        ASSERT_TRUE(db.exec(s("DELETE FROM VOID_REASONS")).ok());
        if (c.reasons) addReasons(db);
        const qint64 check = addCheck(db, "BAR TAB", c.closed, c.voided);
        if (c.voided) {
            const auto oldReason = s("UPDATE GUEST_CHECK_MASTER SET VOID_REASON = 'Old' WHERE CHECK_ID = ?");
            ASSERT_TRUE(db.exec(oldReason, {check}).ok());
        }
        // A new screen for each case, so the selection and the panels never carry over.
        frmVoidSlip screen(context, printing);
        screen.show();
        EXPECT_EQ(test::control<QListWidget>(screen, "cboVoidReason")->count(), c.reasons ? 4 : 0) << c.what;
        if (c.chosen >= 0) test::control<QListWidget>(screen, "cboVoidReason")->setCurrentRow(c.chosen);
        // Settled and voided checks are missing from the list but are still found by typing their
        // number.
        typeNumber(screen, check);
        test::button(screen, "btnSearch")->click();
        ASSERT_TRUE(test::panel(screen, "picCheckDetails")->isVisible()) << c.what;
        EXPECT_EQ(screen.shownCheckId(), check);
        test::button(screen, "btnVoidSlip")->click();
        EXPECT_TRUE(test::panel(screen, "picConfirm")->isVisible()) << c.what;
        const VoidRow row = voidRow(db, check);
        EXPECT_TRUE(row.voided) << c.what;
        EXPECT_EQ(row.reason, s(c.recorded)) << c.what;
    }

    // A number that is no check; "Go" on an empty field does nothing.
    frmVoidSlip screen(context, printing);
    screen.show();
    // Go on an empty field opens nothing and shows no not-found notice.
    test::button(screen, "btnSearch")->click();
    EXPECT_FALSE(picker::notice(screen)->isVisible());
    EXPECT_FALSE(test::panel(screen, "picCheckDetails")->isVisible());
    // Seven digits are typed, but the field keeps only the first six.
    typeNumber(screen, 9999999);  // six digits at most
    EXPECT_EQ(picker::field(screen)->text(), s("999999"));
    // 999999 matches no check: the notice appears and the field is emptied for the next try.
    test::button(screen, "btnSearch")->click();
    EXPECT_TRUE(picker::notice(screen)->isVisible());
    EXPECT_TRUE(picker::field(screen)->text().isEmpty());
    test::button(screen, "btnTryAgain")->click();
    EXPECT_FALSE(picker::notice(screen)->isVisible());
}

TEST_P(VoidScreen, ACheckGoneMeanwhileIsReportedNotConfirmed)
{
    auto& db = this->db();
    auto& context = this->context();
    printing::Printing printing(config, spool.path(), false);
    const qint64 check = addCheck(db, "DELIVERY");
    frmVoidSlip screen(context, printing);
    screen.show();
    // Opens the details of the only check, the DELIVERY one.
    picker::second(screen, 1)->click();
    ASSERT_TRUE(test::panel(screen, "picCheckDetails")->isVisible());
    // The row is deleted through a second connection, behind the screen's back, between opening
    // the details and voiding.
    ASSERT_TRUE(
        testDatabase().connectAgain()->exec(s("DELETE FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {check}).ok());
    // The void finds no row: one message appears instead of a confirmation, the details close, and
    // the reloaded list is empty.
    test::button(screen, "btnVoidSlip")->click();
    EXPECT_FALSE(test::panel(screen, "picConfirm")->isVisible());
    ASSERT_EQ(test::messages().messages().size(), 1u);
    EXPECT_EQ(test::messages().messages()[0].text, s("This guest check does not appear in the database!"));
    EXPECT_FALSE(test::panel(screen, "picCheckDetails")->isVisible());
    EXPECT_TRUE(listed(screen).empty());

    // "Go Back" returns to the list; "Cancel" closes.
    addCheck(db, "DELIVERY");
    // Switching the filter reloads the list, so the check just added can be picked.
    picker::filter(screen, 4)->click();
    picker::row(screen, 1)->click();
    // Go Back closes the details and leaves the guest-check list with no lines.
    test::button(screen, "btnExitCheckDetails")->click();
    EXPECT_FALSE(test::panel(screen, "picCheckDetails")->isVisible());
    EXPECT_EQ(test::control<ui::GuestCheckList>(screen, "guestcheck")->lineCount(), 0);
    QSignalSpy closed(&screen, &frmVoidSlip::closed);
    // Cancel closes the screen, seen as one closed signal.
    test::button(screen, "btnUnload")->click();
    EXPECT_EQ(closed.count(), 1);
}

TEST_P(VoidScreen, Screenshots)
{
    // Pictures are saved only into a configured folder; an empty folder fails the test.
    const QString folder = test::screenshotFolder();
    ASSERT_FALSE(folder.isEmpty());
    auto& db = this->db();
    auto& context = this->context();
    printing::Printing printing(config, spool.path(), false);
    QDir().mkpath(folder);
    addReasons(db);
    // Two more reasons on top of the four make six in the list.
    for (const char* r : {"Duplicate order", "Test check"})
        ASSERT_TRUE(db.insert(s("VOID_REASONS"), {{s("VOID_REASON"), s(r)}}).ok());
    // Seven checks of mixed order types; only the first id is kept, and it gets the detail lines.
    const char* types[] = {"DINE IN", "BAR TAB", "DELIVERY", "QUICK SERVE", "DINE IN", "DRIVE-THRU", "DINE IN"};
    qint64 first = 0;
    for (const char* type : types) {
        const qint64 id = addCheck(db, type);
        if (!first) first = id;
    }
    // Six lines cover a priced item, zero-priced modifiers, a priced modifier, a zero-priced item
    // and a negative discount.
    for (const auto& [name, cents] : std::vector<std::pair<const char*, int>>{{"Ribeye Steak", 2895},
                                                                              {" - Medium Rare", 0},
                                                                              {" - Garlic Butter", 150},
                                                                              {"Caesar Salad", 0},
                                                                              {"Iced Tea", 250},
                                                                              {"Happy Hour Discount", -250}})
        addLine(db, first, name, cents);
    frmVoidSlip screen(context, printing);
    // A fixed 800 by 600 size for every picture.
    screen.resize(800, 600);
    screen.show();
    // Each panel is grabbed as a PNG named after it; a failed save fails the test.
    const auto save = [&](const char* name) { EXPECT_TRUE(screen.grab().save(QDir(folder).filePath(s(name)))); };
    save("frmVoidSlip_list.png");
    picker::row(screen, 1)->click();
    test::control<QListWidget>(screen, "cboVoidReason")->setCurrentRow(1);
    save("frmVoidSlip_details.png");
    test::button(screen, "btnTypeReason")->click();
    typeReason(screen, s("Guest changed mind"));
    save("frmVoidSlip_keyboard.png");
    test::button(screen, "btnKeyboardDone")->click();
    test::button(screen, "btnVoidSlip")->click();
    save("frmVoidSlip_confirm.png");
    // A second screen searches 424242, which none of the seven added checks is expected to match,
    // to capture the not-found notice.
    frmVoidSlip other(context, printing);
    other.resize(800, 600);
    other.show();
    typeNumber(other, 424242);
    test::button(other, "btnSearch")->click();
    EXPECT_TRUE(other.grab().save(QDir(folder).filePath(s("frmVoidSlip_notfound.png"))));
}

// Instantiated for the SQLite engine only, with each run named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, VoidScreen, tamzo::test::kSQLiteOnly, tamzo::test::engineName);

}  // namespace
