// Signing in: the order-type button layouts, the pairs of right buttons, the
// pad rules, rights, refused sign-ins, the no-sale countdown.

#include "backoffice/messagewindows.h"
#include "backoffice/service/staffmail.h"
#include "common/fixtures.h"
#include "common/widgets/controls.h"
#include "core/context.h"
#include "printing/printers.h"
#include "schema/schema.h"
#include "signin/frmstart.h"
#include "signin/service/signin.h"
#include "signin/startup.h"
#include "ui/design.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QTreeWidget>

#include "common/widgets/touch.h"

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::signin;

namespace {

// Each row gives a button count, which of the four buttons are shown, the expected top of each,
// and the one height every button gets. The visible buttons fill the slots in order, so with four
// slots and button 1 hidden, buttons 0, 2 and 3 take tops 8, 80 and 152. Slots step by height plus
// a gap: 8 + 65 + 7 = 80 for four, 8 + 137 + 7 = 152 for two.
TEST(OrderTypeButtons, EachCountLaysOutItsColumn)
{
    struct Case {
        int n;
        // Copied into pref.shown, so a false here is what makes the layout report the button
        // hidden.
        std::array<bool, 4> shown;
        // A -1 is compared with p.top as it stands, so in the two-button case with all four shown
        // the layout must report -1 for button 2 while buttons 1 and 3 both sit at 152.
        std::array<int, 4> tops;  // -2: hidden, -1: designed place
        // Expected for every button of the case, hidden ones included, since the height follows
        // the count alone: 281 for one, 137 for two, 91 for three, 65 for four.
        int height;
    };
    const Case cases[] = {
        {1, {true, true, true, true}, {8, 8, 8, 8}, 281},       {2, {true, true, true, true}, {8, 152, -1, 152}, 137},
        {2, {true, false, false, true}, {8, -2, -2, 152}, 137}, {3, {true, true, true, true}, {8, 103, 198, 198}, 91},
        {4, {true, true, true, true}, {8, 80, 152, 224}, 65},   {4, {true, false, true, true}, {8, -2, 80, 152}, 65},
        {3, {false, true, false, true}, {-2, 8, -2, 103}, 91},
    };
    // Each case builds a fresh pref, so nothing from an earlier case carries into the next layout.
    for (const Case& c : cases) {
        LoginButtonPref pref;
        pref.number_buttons = c.n;
        pref.shown = c.shown;
        pref.fontName = QStringLiteral("Liberation Sans");
        // Indexed by count minus one, so two buttons must come out at 18 and four at 14.
        pref.fontSize = {20, 18, 16, 14};
        pref.captions = {QStringLiteral("Dine In"), QStringLiteral("Quick"), QStringLiteral("Delivery"),
                         QStringLiteral("Bar")};
        const auto placed = layoutOrderTypeButtons(pref);
        // All four placements are checked, hidden ones too: caption, width, height, font size and
        // both skins don't depend on visibility.
        for (size_t i = 0; i < 4; ++i) {
            const auto& p = placed[i];
            EXPECT_FALSE(p.keepDesigned);
            EXPECT_EQ(p.caption, pref.captions[i]);
            // One button is one pixel wider than any other count, 187 against 186.
            EXPECT_EQ(p.width, c.n == 1 ? 187 : 186);
            EXPECT_EQ(p.height, c.height);
            EXPECT_EQ(p.fontSize, pref.fontSize[static_cast<size_t>(c.n - 1)]);
            // The skin names carry the count, so the art for two buttons is START_YELLOW_2 and
            // START_2_DOWN.
            EXPECT_EQ(p.skin, QStringLiteral("START_YELLOW_%1").arg(c.n));
            EXPECT_EQ(p.pressedSkin, QStringLiteral("START_%1_DOWN").arg(c.n));
            // A hidden button's top is not checked at all, only that it is not visible.
            if (c.tops[i] == -2) {
                EXPECT_FALSE(p.visible) << "n=" << c.n << " button " << i;
            } else {
                EXPECT_TRUE(p.visible) << "n=" << c.n << " button " << i;
                EXPECT_EQ(p.top, c.tops[i]) << "n=" << c.n << " button " << i;
            }
        }
    }
    // Any other count: the buttons keep their design, only the captions change.
    LoginButtonPref other;
    // Five lies outside the counts the table covers, so the layout is expected to leave every
    // placement at its designed place.
    other.number_buttons = 5;
    other.captions = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    for (const auto& p : layoutOrderTypeButtons(other)) {
        EXPECT_TRUE(p.keepDesigned);
        // Only non-emptiness is checked, so this doesn't pin which caption lands on which button.
        EXPECT_FALSE(p.caption.isEmpty());
    }
}

// The arguments are first shown, second shown and the colour that ends up in the skin name. The
// numbers follow the order-type column: one button alone at height 137 with suffix 2, two buttons
// at 65 with suffix 4 and a step of 72.
TEST(RightPairs, OneOrBothShareTheSlot)
{
    PairPlacement none = layoutPair(false, false, QStringLiteral("BLUE"));
    // With neither button shown, the frame around the pair is hidden too.
    EXPECT_FALSE(none.frameVisible);
    PairPlacement one = layoutPair(false, true, QStringLiteral("BLUE"));
    EXPECT_TRUE(one.frameVisible);
    // The lone second button takes the first slot's top, 448, and the full 137 height, not the
    // lower half.
    EXPECT_EQ(one.secondTop, 448);
    EXPECT_EQ(one.secondHeight, 137);
    EXPECT_EQ(one.skin, QStringLiteral("START_BLUE_2"));
    EXPECT_EQ(one.pressedSkin, QStringLiteral("START_2_DOWN"));
    PairPlacement both = layoutPair(true, true, QStringLiteral("MAROON"));
    EXPECT_EQ(both.firstTop, 448);
    // 448 + 65 + 7 = 520, the same step as the four-button column.
    EXPECT_EQ(both.secondTop, 520);
    EXPECT_EQ(both.firstHeight, 65);
    EXPECT_EQ(both.skin, QStringLiteral("START_MAROON_4"));
    EXPECT_EQ(both.pressedSkin, QStringLiteral("START_4_DOWN"));
}

// Only "TERMINAL" in capitals followed by two decimal digits is kept. A letter among the digits,
// lower case, another name or an empty string all fall back to TERMINAL01.
TEST(StartUpValues, TerminalNamesAndMessages)
{
    const std::pair<const char*, const char*> names[] = {
        {"TERMINAL07", "TERMINAL07"}, {"TERMINAL20", "TERMINAL20"}, {"TERMINAL0A", "TERMINAL01"},
        {"OFFICE PC", "TERMINAL01"},  {"terminal07", "TERMINAL01"}, {"", "TERMINAL01"},
    };
    for (const auto& [in, out] : names)
        EXPECT_EQ(terminalName(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;

    // Lines are separated by carriage returns, not newlines.
    EXPECT_EQ(
        serverDatabaseMissingText(),
        QStringLiteral(
            "Your server database is not available.\rPlease contact support for assistance.\rPOS will now exit."));
    const QStringList lines = terminalDatabaseMissingText().split(u'\r');
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[2], QString(67, u'-'));
    EXPECT_EQ(lines[3], QStringLiteral("     Additional Info: This terminal cannot find the server."));
    EXPECT_EQ(lines[8], QStringLiteral("                      Tamzo POS will now exit."));
}

// Each test gets a database with the demo data loaded and a temporary folder that the Printing
// object spools its print files into.
class SignIn : public test::ScreenTest {
protected:
    QTemporaryDir spoolDir;

    void SetUp() override
    {
        ScreenTest::SetUp();
        // When the base setup reports stopped(), the demo load is skipped rather than run against
        // it.
        if (stopped()) return;
        // Both results must be ok: the loader's own ok decides the transaction, and the
        // transaction's ok is what gets checked.
        EXPECT_TRUE(db().transaction([](db::Database& d) { return schema::loadDemo(d).ok; }).ok);
    }

    // Each character is pressed on the pad button named btnNumber_ followed by that character, so
    // only digits that have a button can be typed this way.
    static void type(frmStart& screen, const QString& digits)
    {
        for (const QChar c : digits)
            test::control<ui::TouchButton>(screen, QStringLiteral("btnNumber_%1").arg(c).toLatin1().constData())
                ->click();
    }

    // Start button n (btnStartUp_n).
    static ui::TouchButton* startButton(const frmStart& screen, int n)
    {
        // Start buttons are found by name alone, so a test can reach one even while it is hidden
        // and check isHidden() on it.
        return test::control<ui::TouchButton>(screen, QStringLiteral("btnStartUp_%1").arg(n).toLatin1().constData());
    }

    // Returns the number of rows the query yields, not the value of a COUNT(*), so callers select
    // whole rows.
    static int count(db::Database& db, const QString& sql, const db::Params& params = {})
    {
        return db.query(sql, params).size();
    }
};

TEST_P(SignIn, ThePadTakesFiveDigitsAndEnterNeedsAllFive)
{
    auto& context = this->context();
    printing::Printing printing(config, spoolDir.path(), false);
    frmStart screen(context, printing);
    type(screen, QStringLiteral("12345"));
    EXPECT_EQ(test::control<QLineEdit>(screen, "lblUserID")->text(), QStringLiteral("12345"));
    // The field holds at most five digits, so the sixth press empties it rather than being
    // ignored.
    type(screen, QStringLiteral("6"));  // a sixth digit clears the field
    EXPECT_EQ(test::control<QLineEdit>(screen, "lblUserID")->text(), QString());
    test::control<ui::TouchButton>(screen, "btnClear")->click();  // back on an empty field does nothing
    EXPECT_EQ(test::control<QLineEdit>(screen, "lblUserID")->text(), QString());
    type(screen, QStringLiteral("1234"));
    test::control<ui::TouchButton>(screen, "btnEnter")->click();  // four digits: nothing happens
    // Enter leaves the four typed digits in place, so the pad needs exactly five before it tries a
    // sign-in.
    EXPECT_EQ(test::control<QLineEdit>(screen, "lblUserID")->text(), QStringLiteral("1234"));
    // No refusal panel either, which shows that no lookup was attempted.
    EXPECT_TRUE(test::control<ui::Panel>(screen, "picInvalidID")->isHidden());
    test::control<ui::TouchButton>(screen, "btnClear")->click();
    // btnClear removes the last digit, so 1234 becomes 123.
    EXPECT_EQ(test::control<QLineEdit>(screen, "lblUserID")->text(), QStringLiteral("123"));
}

TEST_P(SignIn, ADisabledOrUnknownIdIsRefusedAndRecorded)
{
    auto& context = this->context();
    // The refused attempts are recorded against this terminal, which is checked in the log rows
    // below.
    context.current_terminal_id = QStringLiteral("TERMINAL03");
    printing::Printing printing(config, spoolDir.path(), false);
    frmStart screen(context, printing);
    // Both ids go through the same path: the refusal panel is shown, the user is not signed in and
    // the field is cleared for the next try.
    for (const char* id : {"20009", "99999"}) {
        type(screen, QString::fromLatin1(id));
        test::control<ui::TouchButton>(screen, "btnEnter")->click();
        EXPECT_FALSE(test::control<ui::Panel>(screen, "picInvalidID")->isHidden()) << id;
        EXPECT_FALSE(screen.signedIn());
        EXPECT_EQ(test::control<QLineEdit>(screen, "lblUserID")->text(), QString());
        // The panel is dismissed before the next id is typed, so every id starts from the hidden
        // state.
        test::control<ui::TouchButton>(screen, "btnHidePicInvalidID")->click();
        EXPECT_TRUE(test::control<ui::Panel>(screen, "picInvalidID")->isHidden());
    }
    // Ordered by ID so that row 0 is the first attempt. Every refusal adds a row, two in all.
    const auto rows = db().query(QStringLiteral("SELECT * FROM INVALID_LOGINS ORDER BY ID"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.rows[0].text(u"USER_ID_TYPED"), QStringLiteral("20009"));
    EXPECT_EQ(rows.rows[0].text(u"TERMINAL_ID"), QStringLiteral("TERMINAL03"));
    EXPECT_TRUE(rows.rows[0].dateTime(u"LOGIN_DATE").isValid());
    // A refused id leaves the context without a user.
    EXPECT_EQ(context.current_user_id, 0);
}

TEST_P(SignIn, RightsShowTheirButtonsInPairsAndTheSignInIsLogged)
{
    auto& db = this->db();
    auto& context = this->context();
    printing::Printing printing(config, spoolDir.path(), false);
    frmStart screen(context, printing);

    // The manager: every right, both pairs at half height.
    type(screen, QStringLiteral("10001"));
    test::control<ui::TouchButton>(screen, "btnEnter")->click();
    ASSERT_TRUE(screen.signedIn());
    EXPECT_EQ(context.current_user_id, 10001);
    EXPECT_EQ(test::control<ui::Label>(screen, "lblWelcome")->text(), QStringLiteral("Welcome Maria Lopez!"));
    EXPECT_TRUE(test::control<ui::Label>(screen, "lblClockedInSince")
                    ->text()
                    .startsWith(QStringLiteral("You have been logged in since ")));
    // With every right, the start buttons 5, 6, 8, 9 and 12 are all shown.
    for (int i : {5, 6, 8, 9, 12}) EXPECT_FALSE(startButton(screen, i)->isHidden()) << i;
    EXPECT_FALSE(test::control<QFrame>(screen, "Shape2")->isHidden());
    // The expected rect reuses the button's own left edge, so only top, width and height are
    // checked: 448, 186 and 65, the upper half of the slot.
    EXPECT_EQ(ui::designRect(startButton(screen, 9)),
              QRect(ui::designRect(startButton(screen, 9)).left(), 448, 186, 65));
    EXPECT_EQ(ui::designRect(startButton(screen, 12)).top(), 520);
    // Buttons 12 and 5 are each the lower half at 520, with buttons 9 and 6 above them.
    EXPECT_EQ(ui::designRect(startButton(screen, 5)).top(), 520);
    // The skin is the four-suffix one, the same that layoutPair gives when both buttons of a pair
    // are shown.
    EXPECT_EQ(startButton(screen, 6)->normalSkin(), QStringLiteral("START_MAROON_4"));
    // A manager's sign-in is logged once as MANAGER LOGIN under that user's id.
    EXPECT_EQ(count(db, QStringLiteral("SELECT * FROM OPERATIONS WHERE Action = 'MANAGER LOGIN' AND USER_ID = 10001")),
              1);

    // Logout signs out.
    startButton(screen, 16)->click();
    EXPECT_FALSE(screen.signedIn());

    // A cashier without the cashier right: No Sale alone, full height; no
    // manager pair at all.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE JOB_TYPES SET ALLOW_CASHIER = FALSE WHERE JOB_TYPE = 'CASHIER'")).ok());
    type(screen, QStringLiteral("40004"));
    test::control<ui::TouchButton>(screen, "btnEnter")->click();
    ASSERT_TRUE(screen.signedIn());
    EXPECT_TRUE(startButton(screen, 9)->isHidden());
    EXPECT_FALSE(startButton(screen, 12)->isHidden());
    // No Sale alone moves up to 448 and takes the full 137 height with the two-suffix skin,
    // matching layoutPair with only its second button shown.
    EXPECT_EQ(ui::designRect(startButton(screen, 12)).top(), 448);
    EXPECT_EQ(ui::designRect(startButton(screen, 12)).height(), 137);
    EXPECT_EQ(startButton(screen, 12)->normalSkin(), QStringLiteral("START_BLUE_2"));
    // With the whole second pair gone, its frame is hidden as well.
    EXPECT_TRUE(test::control<QFrame>(screen, "Shape2")->isHidden());
    EXPECT_TRUE(startButton(screen, 5)->isHidden());
    startButton(screen, 16)->click();

    // With the restaurant's drawers off, Cash Out stays hidden even with the right.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE PREFERENCES SET CASH_DRAWER_A = FALSE")).ok());
    type(screen, QStringLiteral("10001"));
    test::control<ui::TouchButton>(screen, "btnEnter")->click();
    EXPECT_TRUE(startButton(screen, 9)->isHidden());
}

TEST_P(SignIn, MessagesOpensTheSignedInUsersMessageCenter)
{
    // Other engines are skipped, because the behaviour under test is the screen's and not the
    // database's.
    if (GetParam() != db::Engine::SQLite) GTEST_SKIP() << "a screen's touch: one engine is enough";
    // The message is sent by user 10001 to all users, so it reaches the user who signs in next.
    ASSERT_TRUE(backoffice::sendMessage(db(), 10001, backoffice::kAllUsers.toString(), QStringLiteral("Staff meeting"),
                                        QStringLiteral("Friday at 3"), QDate::currentDate())
                    .sent());
    printing::Printing printing(config, spoolDir.path(), false);
    frmStart screen(context(), printing);
    // Sam (20002) skips the offer to clock in.
    type(screen, QStringLiteral("20002"));
    test::control<ui::TouchButton>(screen, "btnEnter")->click();
    // This user is offered to clock in first, and the sign-in only completes once the offer is
    // answered.
    test::control<ui::TouchButton>(screen, "btnClockInSkip")->click();
    ASSERT_TRUE(screen.signedIn());
    ASSERT_FALSE(startButton(screen, 11)->isHidden());
    // Button 11 ends the signed-in state and opens the message center as a child of the start
    // screen.
    startButton(screen, 11)->click();
    EXPECT_FALSE(screen.signedIn());
    auto* center = screen.findChild<backoffice::frmMailCenter*>(QStringLiteral("frmMailCenter"));
    ASSERT_NE(center, nullptr);
    // The message center takes the place of any placeholder child.
    EXPECT_EQ(screen.findChild<QWidget*>(QStringLiteral("frmPlaceholder")), nullptr);
    ASSERT_EQ(center->messageList()->topLevelItemCount(), 1);
    // Column 2 shows the sender as first name plus last initial, and column 3 shows the subject.
    EXPECT_EQ(center->messageList()->topLevelItem(0)->text(2), QStringLiteral("Maria L."));
    EXPECT_EQ(center->messageList()->topLevelItem(0)->text(3), QStringLiteral("Staff meeting"));
    EXPECT_EQ(center->countsLine()->text(), QStringLiteral("You have 1 new messages & 0 saved messages."));
    // The child window is closed before the screen goes out of scope.
    center->close();
}

TEST_P(SignIn, ADoubleTapOnEnterSignsInAndNotStraightOut)
{
    if (GetParam() != db::Engine::SQLite) GTEST_SKIP() << "a screen's touch: one engine is enough";
    auto& context = this->context();
    printing::Printing printing(config, spoolDir.path(), false);
    frmStart screen(context, printing);
    // The screen is sized to the design size and shown, so that screen coordinates land on the
    // designed controls.
    screen.resize(ui::kDesignWidth, ui::kDesignHeight);
    screen.show();
    // The test clock sets the time between taps, so the second tap falls inside the double-tap
    // window.
    test::TouchClock clock;

    type(screen, QStringLiteral("10001"));
    // Both taps land on the same point where Enter was.
    const QPoint finger = test::centreIn(screen, *test::control<ui::TouchButton>(screen, "btnEnter"));
    test::tapAt(screen, finger);
    ASSERT_TRUE(screen.signedIn());
    clock.advance(100);  // the second tap of a double tap
    test::tapAt(screen, finger);
    // Whatever control sits under the finger after the sign-in, the repeated tap must not sign the
    // user out.
    EXPECT_TRUE(screen.signedIn());
}

TEST_P(SignIn, TheClockInPromptOnlyForThoseNotClockedIn)
{
    auto& context = this->context();
    printing::Printing printing(config, spoolDir.path(), false);
    frmStart screen(context, printing);
    // Sam (type 1) is offered to clock in; skipping shows the start buttons.
    type(screen, QStringLiteral("20002"));
    test::control<ui::TouchButton>(screen, "btnEnter")->click();
    // Until the prompt is answered, the user is not counted as signed in.
    EXPECT_FALSE(test::control<ui::Panel>(screen, "picClockIn")->isHidden());
    EXPECT_FALSE(screen.signedIn());
    test::control<ui::TouchButton>(screen, "btnClockInSkip")->click();
    EXPECT_TRUE(screen.signedIn());
    // Sign out before the second attempt, so the pad is back on screen.
    startButton(screen, 16)->click();
    // Already clocked in: straight to the start buttons.
    ASSERT_TRUE(
        db().insert(QStringLiteral("TIME_SHEET"),
                    {{QStringLiteral("USER_ID"), 20002}, {QStringLiteral("shift_start"), QDateTime::currentDateTime()}})
            .ok());
    type(screen, QStringLiteral("20002"));
    test::control<ui::TouchButton>(screen, "btnEnter")->click();
    EXPECT_TRUE(screen.signedIn());
    EXPECT_TRUE(test::control<ui::Panel>(screen, "picClockIn")->isHidden());
}

TEST_P(SignIn, NoSaleOpensTheDrawerAndTheCountdownEndsByItself)
{
    auto& db = this->db();
    auto& context = this->context();
    printing::Printing printing(config, spoolDir.path(), false);
    frmStart screen(context, printing);
    // The countdown runs on a manual clock, so the test steps it second by second with no real
    // waiting.
    auto* clock = new ui::ManualClock;
    test::control<ui::Countdown>(screen, "timer")->setClock(clock);

    type(screen, QStringLiteral("10001"));
    test::control<ui::TouchButton>(screen, "btnEnter")->click();
    // No Sale signs the user out and shows the drawer panel.
    startButton(screen, 12)->click();
    EXPECT_FALSE(screen.signedIn());
    EXPECT_FALSE(test::control<ui::Panel>(screen, "picNoSale")->isHidden());
    EXPECT_EQ(test::control<ui::Label>(screen, "lblNoSaleLine2")->text(), QStringLiteral("CASH DRAWER OPEN"));
    EXPECT_EQ(count(db, QStringLiteral("SELECT * FROM OPERATIONS WHERE Action = 'NO SALE'")), 1);
    const QDir spool(printing.folderOf(printing.currentPrinter()));
    EXPECT_EQ(spool.entryList({QStringLiteral("*.bin")}).size(), 1);  // the drawer code went to the printer
    // The countdown starts at 15: one second leaves 14 on the label.
    clock->advance(1);
    EXPECT_EQ(test::control<ui::Label>(screen, "lblTimer")->text(), QStringLiteral("14"));  // counting down
    clock->advance(13);
    EXPECT_FALSE(test::control<ui::Panel>(screen, "picNoSale")->isHidden());
    // The panel closes on the fifteenth second, and the label resets to 15 for the next run.
    clock->advance(1);
    EXPECT_TRUE(test::control<ui::Panel>(screen, "picNoSale")->isHidden());
    EXPECT_EQ(test::control<ui::Label>(screen, "lblTimer")->text(), QStringLiteral("15"));

    // Someone without the right: refused and logged under that user.
    type(screen, QStringLiteral("40004"));
    test::control<ui::TouchButton>(screen, "btnEnter")->click();
    // The right is removed after the sign-in, so the refusal shows that the right is checked again
    // when the button is pressed.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE JOB_TYPES SET ALLOW_NO_SALE = FALSE WHERE JOB_TYPE = 'CASHIER'")).ok());
    startButton(screen, 12)->click();
    EXPECT_EQ(test::control<ui::Label>(screen, "lblNoSaleLine1")->text(), QStringLiteral("UNAUTHORIZED"));
    EXPECT_EQ(test::control<ui::Label>(screen, "lblNoSaleLine2")->text(), QStringLiteral("Login Attempt Recorded"));
    // The refused attempt is logged as NO SALE - BAD under the user who pressed it.
    EXPECT_EQ(count(db, QStringLiteral("SELECT * FROM OPERATIONS WHERE Action = 'NO SALE - BAD' AND USER_ID = 40004")),
              1);
    EXPECT_EQ(spool.entryList({QStringLiteral("*.bin")}).size(), 1);   // no second drawer opening
    test::control<ui::TouchButton>(screen, "btnHideNoSale")->click();  // Finished ends it early
    EXPECT_TRUE(test::control<ui::Panel>(screen, "picNoSale")->isHidden());
    // Closing early also stops the timer, not only the panel.
    EXPECT_FALSE(test::control<ui::Countdown>(screen, "timer")->isRunning());
}

TEST_P(SignIn, TheSignInServiceSaysWhatFollows)
{
    auto& db = this->db();
    auto& context = this->context();
    // Cal's time clock type is one the screen has no panel for.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE USERS SET TIME_CLOCK_TYPE = 5 WHERE USER_ID = 40004")).ok());
    const struct {
        const char* typed;
        SignInOutcome::Kind kind;
        SignInOutcome::Next next;
        qint64 user;
    } cases[] = {
        {"1000", SignInOutcome::Kind::Incomplete, SignInOutcome::Next::StartButtons, 0},
        {"99999", SignInOutcome::Kind::Refused, SignInOutcome::Next::StartButtons, 0},
        {"10001", SignInOutcome::Kind::SignedIn, SignInOutcome::Next::StartButtons, 10001},
        {"20002", SignInOutcome::Kind::SignedIn, SignInOutcome::Next::OfferClockIn, 20002},
        {"20003", SignInOutcome::Kind::SignedIn, SignInOutcome::Next::OpenTimeClock, 20003},
        {"40004", SignInOutcome::Kind::SignedIn, SignInOutcome::Next::Stay, 40004},
    };
    for (const auto& c : cases) {
        // Reset before each case, so a case that doesn't sign in can be told apart from an earlier
        // success.
        context.current_user_id = 0;
        // The service is called directly, with no screen: it takes the typed text and sets the
        // context's user itself.
        const SignInOutcome out = signIn(context, QString::fromLatin1(c.typed));
        EXPECT_EQ(out.kind, c.kind) << c.typed;
        EXPECT_EQ(context.current_user_id, c.user) << c.typed;
        // Next is only compared for sign-ins that succeeded, since no next step is expected
        // otherwise.
        if (out.kind == SignInOutcome::Kind::SignedIn) {
            EXPECT_EQ(out.next, c.next) << c.typed;
        }
    }
    // Only the unknown five-digit id is recorded. The four-digit entry is Incomplete and never
    // reaches the lookup.
    EXPECT_EQ(count(db, QStringLiteral("SELECT * FROM INVALID_LOGINS")), 1);
    // Each of the four successful sign-ins writes one action ending in " LOGIN", whatever the
    // user's rights.
    EXPECT_EQ(count(db, QStringLiteral("SELECT * FROM OPERATIONS WHERE Action LIKE '% LOGIN'")), 4);
}

// Every SignIn test runs once for each engine in test::kEngines.
INSTANTIATE_TEST_SUITE_P(Engines, SignIn, test::kEngines, test::engineName);

// No demo data is loaded here, so the user inserted by the test is the only one present.
class SignInIds : public test::EngineTest {};

// The employee editor keeps "00042" as 42: the pad's five digits find it.
TEST_P(SignInIds, AnIdBelowTenThousandSignsInWithItsLeadingZeros)
{
    if (stopped()) return;
    ASSERT_TRUE(db().insert(QStringLiteral("USERS"), {{QStringLiteral("USER_ID"), 42},
                                                      {QStringLiteral("FIRST_NAME"), QStringLiteral("Jo")},
                                                      {QStringLiteral("LAST_NAME"), QStringLiteral("Doe")}})
                    .ok());
    // The pad always gives five digits, so the id 42 is found by its zero-padded form.
    const auto found = findUser(db(), QStringLiteral("00042"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->userId, 42);
    // Neither the unpadded form nor a neighbouring padded id matches.
    EXPECT_FALSE(findUser(db(), QStringLiteral("42")));
    EXPECT_FALSE(findUser(db(), QStringLiteral("00043")));
}

INSTANTIATE_TEST_SUITE_P(Engines, SignInIds, test::kEngines, test::engineName);

}  // namespace
