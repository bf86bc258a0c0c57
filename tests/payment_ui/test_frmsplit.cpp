// The split screen: a check split into three slips through the move buttons,
// each slip stored and its guest check printed, the totals adding up to the
// source's; the slip-count buttons; the list, its pad and the details; the
// refusals of a settled or voided check; a check changed on another terminal
// while on the board; cancelling; and pictures of every panel.

#include "common/checkbuilder.h"
#include "common/fixtures.h"
#include "common/testdb.h"
#include "common/text.h"
#include "common/widgets/checkpicker.h"
#include "common/widgets/messages.h"
#include "core/context.h"
#include "payment/frmsplit.h"
#include "payment/service/voids.h"
#include "printing/printers.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::payment;

namespace {

namespace picker = tamzo::test::picker;
using tamzo::test::s;
Money cents(std::int64_t c)
{
    return Money::fromCents(c);
}
constexpr qint64 kServer = 20002;
constexpr qint64 kManager = 30003;

class SplitScreen : public tamzo::test::ScreenTest {
protected:
    QTemporaryDir spool;

    void SetUp() override
    {
        ScreenTest::SetUp();
        if (stopped()) return;
        test::messages().setAnswer(true);
        test::messages().clear();
        config.writeText(printing::kPrintersKey.toString(), s("slipPrinter"), s("spool"));
        context().current_terminal_id = s("TERMINAL04");
        context().current_user_id = kServer;
    }
    static void staff(db::Database& db)
    {
        for (const auto& [job, manager] : {std::pair{"SERVER", false}, std::pair{"MANAGER", true}})
            ASSERT_TRUE(
                db.insert(s("JOB_TYPES"), {{s("JOB_TYPE"), s(job)}, {s("ALLOW_MANAGER_SCREEN"), manager}}).ok());
        for (const auto& [id, first, job] :
             {std::tuple{kServer, "Maria", "SERVER"}, std::tuple{kManager, "Sam", "MANAGER"}})
            ASSERT_TRUE(db.insert(s("USERS"), {{s("USER_ID"), id},
                                               {s("FIRST_NAME"), s(first)},
                                               {s("LAST_NAME"), s("Lopez")},
                                               {s("JOB_TYPE"), s(job)}})
                            .ok());
    }
    // Lines: Burger (+ Cheddar, + Bacon), Soda, Fries (+ Ketchup), Caesar
    // Salad, Happy Hour discount.
    static qint64 addCheck(db::Database& db, const char* orderType = "DINE IN", bool closed = false,
                           bool voided = false)
    {
        test::CheckBuilder check(db);
        check.orderType(s(orderType))
            .server(double(kServer))
            .customer(1)
            .closed(closed)
            .voided(voided)
            .table(s("14"))
            .guests(3);
        check.terminal(s("TERMINAL02"))
            .at(QDateTime(QDate(2026, 5, 2), QTime(19, 30, 0)))
            .totals(QVariant::fromValue(cents(2543)), QVariant::fromValue(cents(209)));
        const struct {
            const char* name;
            std::int64_t price, tax;
            std::optional<qint64> bound;
        } lines[] = {{"Classic Burger", 995, 82, {}}, {" - Cheddar", 100, 8, 1},     {" - Bacon", 150, 12, 1},
                     {"Soda", 250, 21, {}},           {"French Fries", 399, 33, {}}, {" - Ketchup", 0, 0, 5},
                     {"Caesar Salad", 849, 70, {}},   {"Happy Hour", -200, -17, {}}};
        for (const auto& l : lines) {
            db::Fields f = {{s("ITEM_NAME"), s(l.name)},
                            {s("PRICE"), QVariant::fromValue(cents(l.price))},
                            {s("TAX"), QVariant::fromValue(cents(l.tax))}};
            if (l.bound) f.emplace_back(s("BOUND_ITEM"), *l.bound);
            check.line(f);
        }
        return check.store();
    }
    // Slip `slip`'s list, a figure of its totals, and the button that moves
    // the selected item from slip `from` to slip `to`.
    static ui::GuestCheckList* slipList(const frmSplit& screen, int slip)
    {
        const char* names[] = {"guestcheck", "guestcheck2", "guestcheck3", "guestCheck4"};
        return test::control<ui::GuestCheckList>(screen, names[slip - 1]);
    }
    static QString slipFigure(const frmSplit& screen, const char* figure, int slip)
    {
        return test::text(screen, QByteArray(figure).append(QByteArray::number(slip)).constData());
    }
    static ui::TouchButton* moveButton(const frmSplit& screen, int from, int to)
    {
        return test::button(
            screen,
            QByteArray("move").append(QByteArray::number(from)).append('_').append(QByteArray::number(to)).constData());
    }
    static void touchLine(frmSplit& screen, int slip, const QString& text)
    {
        ui::GuestCheckList* list = slipList(screen, slip);
        for (int i = 0; i < list->lineCount(); ++i)
            if (list->value(i, ui::GuestCheckList::ITEM_NAME) == text) {
                list->setCurrentItem(list->topLevelItem(i));
                return;
            }
        ADD_FAILURE() << "no line " << text.toStdString() << " on slip " << slip;
    }
    static QStringList slipTexts(frmSplit& screen, int slip)
    {
        QStringList out;
        ui::GuestCheckList* list = slipList(screen, slip);
        for (int i = 0; i < list->lineCount(); ++i) out << list->value(i, ui::GuestCheckList::ITEM_NAME);
        return out;
    }
    static void typeNumber(frmSplit& screen, const QString& digits)
    {
        for (const QChar c : digits) picker::digit(screen, c.digitValue())->click();
    }
    static QStringList spooled(const printing::Printing& printing)
    {
        const QDir folder(printing.folderOf(s("slipPrinter")));
        QStringList texts;
        for (const QString& name : folder.entryList({s("*.txt")}, QDir::Files, QDir::Name)) {
            QFile f(folder.filePath(name));
            if (f.open(QIODevice::ReadOnly)) texts << QString::fromUtf8(f.readAll());
        }
        return texts;
    }
};

TEST_P(SplitScreen, ACheckSplitIntoThreePrintedSlipsThatAddUpToIt)
{
    auto& db = this->db();
    auto& context = this->context();
    printing::Printing printing(config, spool.path(), false);
    staff(db);
    const qint64 source = addCheck(db);
    auto* screen = new frmSplit(context, printing);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    QSignalSpy closed(screen, &frmSplit::closed);
    QSignalSpy printed(screen, &frmSplit::slipsPrinted);
    screen->show();
    ASSERT_TRUE(test::control<ui::CheckPicker>(*screen, "picSelectCheck")->isVisible());
    EXPECT_TRUE(test::button(*screen, "btnTwoChecks")->isChecked());

    picker::row(*screen, 1)->click();
    ASSERT_FALSE(test::control<ui::CheckPicker>(*screen, "picSelectCheck")->isVisible());
    EXPECT_EQ(screen->sourceCheckId(), source);
    EXPECT_EQ(test::text(*screen, "lblOriginalCheckID"), QString::number(source));
    EXPECT_EQ(test::text(*screen, "lblOrderType"), s("DINE IN"));
    EXPECT_EQ(test::text(*screen, "lblTable"), s("14"));
    EXPECT_EQ(test::text(*screen, "lblGuests"), s("3"));
    EXPECT_EQ(test::control<ui::GuestCheckList>(*screen, "guestcheck")->lineCount(), 8);
    EXPECT_EQ(test::control<ui::GuestCheckList>(*screen, "guestcheck")->value(7, ui::GuestCheckList::ITEM_PRICE),
              s("-$2.00"));
    EXPECT_EQ(slipFigure(*screen, "lblTotal", 1), s("$27.52"));

    test::button(*screen, "btnThreeChecks")->click();
    touchLine(*screen, 1, s("Classic Burger"));
    moveButton(*screen, 1, 2)->click();
    touchLine(*screen, 1, s(" - Ketchup"));  // a modifier alone stays
    moveButton(*screen, 1, 3)->click();
    touchLine(*screen, 1, s("French Fries"));
    moveButton(*screen, 1, 3)->click();
    touchLine(*screen, 1, s("Happy Hour"));
    moveButton(*screen, 1, 2)->click();
    EXPECT_EQ(slipTexts(*screen, 1), (QStringList{s("Soda"), s("Caesar Salad")}));
    EXPECT_EQ(slipTexts(*screen, 2),
              (QStringList{s("Classic Burger"), s(" - Cheddar"), s(" - Bacon"), s("Happy Hour")}));
    EXPECT_EQ(slipTexts(*screen, 3), (QStringList{s("French Fries"), s(" - Ketchup")}));
    const struct {
        const char* subtotal;
        const char* tax;
        const char* total;
    } shown[] = {{"$10.99", "$0.91", "$11.90"}, {"$10.45", "$0.85", "$11.30"}, {"$3.99", "$0.33", "$4.32"}};
    for (int slip = 1; slip <= 3; ++slip) {
        const auto& figures = shown[slip - 1];
        EXPECT_EQ(slipFigure(*screen, "lblSubtotal", slip), s(figures.subtotal)) << slip;
        EXPECT_EQ(slipFigure(*screen, "lblTax", slip), s(figures.tax)) << slip;
        EXPECT_EQ(slipFigure(*screen, "lblTotal", slip), s(figures.total)) << slip;
    }

    test::button(*screen, "makeCheckButton")->click();
    ASSERT_EQ(closed.count(), 1) << (test::messages().messages().empty()
                                         ? std::string()
                                         : test::messages().messages()[0].text.toStdString());
    ASSERT_EQ(printed.count(), 1);
    const auto newChecks = printed.at(0).at(0).value<std::vector<qint64>>();
    ASSERT_EQ(newChecks.size(), 3u);
    EXPECT_EQ(context.current_check_id, newChecks.back());
    EXPECT_TRUE(db.query(s("SELECT CHECK_ID FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {source}).empty());
    EXPECT_TRUE(db.query(s("SELECT ID FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ?"), {source}).empty());

    // Each slip's guest check printed, with its own number and amount; the
    // three amounts add up to the source check's total to the cent.
    const QStringList printouts = spooled(printing);
    ASSERT_EQ(printouts.size(), 3);
    Money sum;
    for (size_t k = 0; k < 3; ++k) {
        const db::Row row = *db.query(s("SELECT * FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"), {newChecks[k]}).first();
        EXPECT_EQ((row.money(u"SUB_TOTAL") + row.money(u"TAX")).toText(), s(shown[k].total));
        EXPECT_EQ(row.text(u"TERMINAL_ID"), s("TERMINAL04"));
        EXPECT_EQ(row.integer(u"USER_ID"), kServer);
        sum += row.money(u"SUB_TOTAL") + row.money(u"TAX");
        const QString& text = printouts[static_cast<int>(k)];
        EXPECT_TRUE(text.contains(s("GUEST CHECK# %1").arg(newChecks[k]))) << text.toStdString();
        EXPECT_TRUE(text.contains(s("Pay This Amount: %1").arg(s(shown[k].total)))) << text.toStdString();
    }
    EXPECT_EQ(sum, cents(2543 + 209));
}

TEST_P(SplitScreen, SlipCountButtonsShowTheSlipsAndRefuseToHideLines)
{
    auto& db = this->db();
    auto& context = this->context();
    printing::Printing printing(config, spool.path(), false);
    staff(db);
    addCheck(db);
    frmSplit screen(context, printing);
    screen.show();
    picker::row(screen, 1)->click();

    const auto expectSlips = [&](int count, const char* when) {
        EXPECT_EQ(screen.board().slipCount(), count) << when;
        EXPECT_EQ(test::button(screen, "btnTwoChecks")->isChecked(), count == 2) << when;
        EXPECT_EQ(test::button(screen, "btnThreeChecks")->isChecked(), count == 3) << when;
        EXPECT_EQ(test::button(screen, "btnFourChecks")->isChecked(), count == 4) << when;
        for (int slip = 1; slip <= kMaxSlips; ++slip) {
            EXPECT_EQ(slipList(screen, slip)->isVisible(), slip <= count) << when << " slip " << slip;
            EXPECT_EQ(slipList(screen, slip)->isEnabled(), slip <= count) << when << " slip " << slip;
            for (int to = 1; to <= kMaxSlips; ++to) {
                if (to != slip) {
                    EXPECT_EQ(moveButton(screen, slip, to)->isVisible(), slip <= count && to <= count)
                        << when << " move" << slip << "_" << to;
                }
            }
        }
    };
    expectSlips(2, "opened");
    test::button(screen, "btnFourChecks")->click();
    expectSlips(4, "4");
    touchLine(screen, 1, s("Soda"));
    moveButton(screen, 1, 3)->click();
    test::button(screen, "btnTwoChecks")->click();
    expectSlips(4, "2 with a line on slip 3");
    test::button(screen, "btnThreeChecks")->click();
    expectSlips(3, "3 with a line on slip 3");
    touchLine(screen, 3, s("Soda"));
    moveButton(screen, 3, 2)->click();
    test::button(screen, "btnTwoChecks")->click();
    expectSlips(2, "2 once slip 3 is empty");
    EXPECT_EQ(slipTexts(screen, 2), QStringList{s("Soda")});
}

TEST_P(SplitScreen, TheListItsPadAndTheDetails)
{
    auto& db = this->db();
    auto& context = this->context();
    printing::Printing printing(config, spool.path(), false);
    staff(db);
    const qint64 open = addCheck(db, "BAR TAB");
    const qint64 settled = addCheck(db, "BAR TAB", true);
    const qint64 voided = addCheck(db, "BAR TAB", false, true);

    frmSplit screen(context, printing);
    screen.show();
    EXPECT_EQ(picker::listed(screen), std::vector<qint64>{open});  // neither the settled nor the voided check

    // Seven digits, then the prompt, then a new number.
    typeNumber(screen, s("12345678"));
    EXPECT_EQ(picker::field(screen)->text(), s("Check ID"));
    typeNumber(screen, s("9"));
    EXPECT_EQ(picker::field(screen)->text(), s("9"));
    test::button(screen, "btnClearSlipNumber")->click();

    // The details of a row: the check is on the board under them.
    picker::second(screen, 1)->click();
    ASSERT_TRUE(test::panel(screen, "picCheckDetails")->isVisible());
    EXPECT_EQ(test::text(screen, "lblDetailsCheckID"), QString::number(open));
    EXPECT_EQ(test::text(screen, "lblServerName"), s("Maria L."));
    EXPECT_EQ(test::text(screen, "lblLocation"), s("TERMINAL02"));
    EXPECT_EQ(test::text(screen, "lblCustomerID"), s("1"));
    EXPECT_EQ(test::text(screen, "lblDetailsTotal"), s("$27.52"));
    EXPECT_EQ(test::text(screen, "lblGratuity"), s("$0.00"));
    EXPECT_EQ(test::control<ui::GuestCheckList>(screen, "guestcheck_details")->lineCount(), 8);
    test::button(screen, "btnExitCheckDetails")->click();
    EXPECT_TRUE(test::control<ui::CheckPicker>(screen, "picSelectCheck")->isVisible());
    picker::second(screen, 1)->click();
    test::button(screen, "btnRecallOrderAccept")->click();
    EXPECT_FALSE(test::control<ui::CheckPicker>(screen, "picSelectCheck")->isVisible());
    EXPECT_EQ(test::control<ui::GuestCheckList>(screen, "guestcheck")->lineCount(), 8);

    // Typed on the pad: a number that is no check, a settled check, a voided
    // one (refused to a server, taken by a manager).
    test::control<ui::CheckPicker>(screen, "picSelectCheck")->showOver();
    typeNumber(screen, s("999999"));
    test::button(screen, "btnSearch")->click();
    EXPECT_TRUE(picker::notice(screen)->isVisible());
    test::button(screen, "btnTryAgain")->click();
    EXPECT_FALSE(picker::notice(screen)->isVisible());
    EXPECT_TRUE(test::control<ui::CheckPicker>(screen, "picSelectCheck")->isVisible());

    const struct {
        qint64 check;
        qint64 user;
        bool loaded;
        QString message;
    } cases[] = {
        {settled, kManager, false, s("Check %1 has already been settled, so it cannot be split.").arg(settled)},
        {voided, kServer, false, kVoidedCheckRefused},
        {voided, kManager, true, QString()},
    };
    for (const auto& c : cases) {
        test::messages().clear();
        context.current_user_id = c.user;
        typeNumber(screen, QString::number(c.check));
        test::button(screen, "btnSearch")->click();
        EXPECT_EQ(screen.sourceCheckId(), c.loaded ? c.check : open) << c.check;
        EXPECT_EQ(test::control<ui::CheckPicker>(screen, "picSelectCheck")->isVisible(), !c.loaded) << c.check;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(test::messages().messages().empty());
        } else {
            ASSERT_EQ(test::messages().messages().size(), 1u);
            EXPECT_EQ(test::messages().messages()[0].text, c.message);
        }
    }

    // "Go" on an empty field shows the board as it is.
    test::control<ui::CheckPicker>(screen, "picSelectCheck")->showOver();
    test::button(screen, "btnSearch")->click();
    EXPECT_FALSE(test::control<ui::CheckPicker>(screen, "picSelectCheck")->isVisible());
}

TEST_P(SplitScreen, ACheckChangedWhileOnTheBoardIsNotSplitOver)
{
    auto& db = this->db();
    auto& context = this->context();
    printing::Printing printing(config, spool.path(), false);
    staff(db);
    const qint64 source = addCheck(db);
    frmSplit screen(context, printing);
    QSignalSpy closed(&screen, &frmSplit::closed);
    screen.show();
    picker::row(screen, 1)->click();
    touchLine(screen, 1, s("Soda"));
    moveButton(screen, 1, 2)->click();

    // Another terminal adds a dessert meanwhile.
    ASSERT_TRUE(
        testDatabase()
            .connectAgain()
            ->exec(s("INSERT INTO GUEST_CHECK_DETAILS (CHECK_ID, ITEM_NAME, PRICE) VALUES (?, 'Cheesecake', ?)"),
                   {source, QVariant::fromValue(cents(650))})
            .ok());
    test::button(screen, "makeCheckButton")->click();
    EXPECT_EQ(closed.count(), 0);
    ASSERT_EQ(test::messages().messages().size(), 1u);
    EXPECT_TRUE(test::messages().messages()[0].text.contains(s("changed on another terminal")));
    EXPECT_EQ(db.query(s("SELECT CHECK_ID FROM GUEST_CHECK_MASTER")).size(), 1);
    EXPECT_TRUE(spooled(printing).isEmpty());
    // The board shows the check as it is now, every line on slip 1.
    EXPECT_EQ(test::control<ui::GuestCheckList>(screen, "guestcheck")->lineCount(), 9);
    EXPECT_EQ(test::control<ui::GuestCheckList>(screen, "guestcheck2")->lineCount(), 0);
    EXPECT_TRUE(test::button(screen, "makeCheckButton")->isVisible());

    touchLine(screen, 1, s("Cheesecake"));
    moveButton(screen, 1, 2)->click();
    test::button(screen, "makeCheckButton")->click();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(spooled(printing).size(), 2);
}

TEST_P(SplitScreen, CancelWritesNothing)
{
    auto& db = this->db();
    auto& context = this->context();
    printing::Printing printing(config, spool.path(), false);
    staff(db);
    addCheck(db);
    for (const bool fromList : {true, false}) {
        frmSplit screen(context, printing);
        QSignalSpy closed(&screen, &frmSplit::closed);
        screen.show();
        if (fromList) {
            test::button(screen, "btnUnload")->click();
        } else {
            picker::row(screen, 1)->click();
            touchLine(screen, 1, s("Soda"));
            moveButton(screen, 1, 2)->click();
            test::button(screen, "btnCancel")->click();
        }
        EXPECT_EQ(closed.count(), 1);
    }
    EXPECT_EQ(db.query(s("SELECT CHECK_ID FROM GUEST_CHECK_MASTER")).size(), 1);
    EXPECT_EQ(db.query(s("SELECT ID FROM GUEST_CHECK_DETAILS")).size(), 8);
    EXPECT_TRUE(db.query(s("SELECT * FROM OPERATIONS")).empty());
}

TEST_P(SplitScreen, Screenshots)
{
    const QString folder = test::screenshotFolder();
    ASSERT_FALSE(folder.isEmpty());
    auto& db = this->db();
    auto& context = this->context();
    printing::Printing printing(config, spool.path(), false);
    staff(db);
    QDir().mkpath(folder);
    for (const char* type : {"DINE IN", "DINE IN", "BAR TAB", "DELIVERY", "QUICK SERVE", "DRIVE-THRU"})
        addCheck(db, type);
    frmSplit screen(context, printing);
    screen.resize(800, 600);
    screen.show();
    const auto save = [&](const char* name) { EXPECT_TRUE(screen.grab().save(QDir(folder).filePath(s(name)))); };
    save("frmSplit_list.png");
    picker::second(screen, 1)->click();
    save("frmSplit_details.png");
    test::button(screen, "btnRecallOrderAccept")->click();
    save("frmSplit_board_two.png");
    test::button(screen, "btnThreeChecks")->click();
    touchLine(screen, 1, s("Classic Burger"));
    moveButton(screen, 1, 2)->click();
    touchLine(screen, 1, s("French Fries"));
    moveButton(screen, 1, 3)->click();
    touchLine(screen, 1, s("Happy Hour"));
    moveButton(screen, 1, 2)->click();
    touchLine(screen, 1, s("Caesar Salad"));
    save("frmSplit_board_three.png");
    test::button(screen, "btnFourChecks")->click();
    moveButton(screen, 1, 4)->click();
    save("frmSplit_board_four.png");
    test::control<ui::CheckPicker>(screen, "picSelectCheck")->showOver();
    typeNumber(screen, s("777777"));
    test::button(screen, "btnSearch")->click();
    save("frmSplit_notfound.png");
}

INSTANTIATE_TEST_SUITE_P(Engines, SplitScreen, tamzo::test::kSQLiteOnly, tamzo::test::engineName);

}  // namespace
