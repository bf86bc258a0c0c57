// The back-office shell: what every side-bar item and menu entry opens (once),
// the load step with the tip of the day and Quickview, closing windows and the
// shell, the designer's height, the tools, help and sending a message.

#include "backoffice/screens.h"
#include "backoffice/service/entries.h"
#include "backoffice/service/terminalmessage.h"
#include "backoffice/shellwindows.h"
#include "backoffice/xbo_frmmain.h"
#include "common/checkbuilder.h"
#include "common/fixtures.h"
#include "common/widgets/controls.h"
#include "common/widgets/messages.h"
#include "printing/printers.h"
#include "quickviewchecks.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBox>

#include <QtWidgets/QPlainTextEdit>

#include <gtest/gtest.h>

#include <memory>

using namespace tamzo;
using namespace tamzo::backoffice;
using tamzo::test::control;

namespace {

class Shell : public test::ScreenTest {
protected:
    // The base SetUp runs first because stopped(), config and context() come from it. Printing is
    // made before registerBuiltScreens, which takes it by reference. The message log is cleared
    // last, so each test counts only the messages it causes itself.
    void SetUp() override
    {
        ScreenTest::SetUp();
        // When the base fixture stops, shell and printing stay null. That is why every test
        // returns on stopped() before it touches them.
        if (stopped()) return;
        // The spool folder is a QTemporaryDir member, so it exists for the whole test and is
        // removed when the fixture is destroyed, after TearDown.
        printing = std::make_unique<printing::Printing>(config, spool.path(), false);
        shell = std::make_unique<xBO_frmMain>(context());
        // Every built screen is registered on this shell with a reference to *printing, so the
        // order in TearDown matters.
        registerBuiltScreens(*shell, context(), *printing);
        test::messages().clear();
    }
    void TearDown() override
    {
        // The shell is destroyed before the Printing its screens were registered with, the reverse
        // of the order SetUp builds them in.
        shell.reset();
        printing.reset();
    }

    // The child windows open, by object name.
    QStringList open() const { return open(*shell); }
    // Names are listed in subWindowList order, which is creation order, so tests can compare whole
    // lists such as tips before Quickview. A frame with no widget adds nothing.
    static QStringList open(const xBO_frmMain& window)
    {
        QStringList names;
        for (QMdiSubWindow* frame : window.mdiArea()->subWindowList())
            if (frame->widget()) names << frame->widget()->objectName();
        return names;
    }
    // Zero-length wait plus processEvents lets queued slots and deferred closes run, so open() and
    // tipStatus() see windows that have just closed.
    void settle() { QTest::qWait(0), QCoreApplication::processEvents(); }
    // Deleting every row before the insert leaves exactly one TIP_STATUS row. An ASSERT failure
    // here returns only from this helper, not from the calling test.
    void setTipStatus(bool on)
    {
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TIP_STATUS")).ok());
        ASSERT_TRUE(db().insert(QStringLiteral("TIP_STATUS"), {{QStringLiteral("TIP_STATUS"), on}}).ok());
    }
    // Reads the first row of TIP_STATUS and dereferences it at once, so a row must already exist,
    // as setTipStatus or the shell makes one.
    bool tipStatus()
    {
        return db().queryRow(QStringLiteral("SELECT TIP_STATUS FROM TIP_STATUS"))->yesNo(u"TIP_STATUS");
    }

    QTemporaryDir spool;
    std::unique_ptr<printing::Printing> printing;
    std::unique_ptr<xBO_frmMain> shell;
};

// What each entry opens: key, window, caption.
struct Opens {
    // The key passed to openEntry, and the key the side bar and the menu entries use.
    const char* key;
    const char* window;
    // Compared exactly with windowTitle, so trailing spaces or dots, as in "Modifier Group List
    // Editor ", are part of the expectation.
    const char* caption;
};
// Six report keys share xBO_frmTextReports, so after the first of them the rest return that same
// window rather than a new one.
const Opens kOpens[] = {
    {"Menu_Items", "xBO_frmMenuGrid", "Quick Menu Editor"},
    {"newMenuItem", "xBO_frmNewMenuItem", "Add A New Menu Item"},
    {"menugroups", "xBO_frmMenuGroups", "MENU CATEGORY EDITOR"},
    {"modset", "xBO_frmModifierGroupList", "Modifier Group List Editor "},
    {"modgroups", "xBO_frmModifierGroupEdit", "Modifier Group Editor"},
    {"bar_menu", "xBO_frmBarMenu", "Bar Menu"},
    {"pizza", "xBO_frmPizza", "Ridudir Orura Menu Editor"},
    {"z_out", "xBO_frmZOut", "Z Out List"},
    {"voidsLog", "xBO_frmVoids", "Guest Check Voids"},
    {"nosalelog", "xBO_frmNoSale", "No Sale Log"},
    {"tablessales", "xBO_frmTableSales", "Table Sales List"},
    {"InvalidLogins", "xBO_frmInvalidLogins", "Invalid User Logins"},
    {"deliveries", "xBO_frmDeliveries", "Deliveries Log"},
    {"salestax", "xBO_frmSalesTax", "Sales Tax Log"},
    {"Revenue", "xBO_frmTextReports", "Mini Reports"},
    {"Sales By Hour", "xBO_frmTextReports", "Mini Reports"},
    {"Sales By Server", "xBO_frmTextReports", "Mini Reports"},
    {"Sales By Terminal", "xBO_frmTextReports", "Mini Reports"},
    {"ServingTime", "xBO_frmTextReports", "Mini Reports"},
    {"RegularMenuSales", "xBO_frmTextReports", "Mini Reports"},
    {"sales_by_category", "xBO_frmExtendedReports", "Extended Reports"},
    {"inventory_items", "xBO_frmInventoryItems", "Inventory Manager"},
    {"menu_recipe", "xBO_frmInventoryRecipe", "Menu Item Recipe Editor"},
    {"inventory_groups", "xBO_frmInventoryGroups", "Inventory Group Editor"},
    {"Employees", "xBO_frmEmployees", "Employees"},
    {"jobtypes", "xBO_frmJobTypes", "Job Type Configuration"},
    {"timesheet", "xBO_frmTimeSheet", "Time Sheet Editor"},
    {"scheduler", "xBO_frmSchedule", "Employee Scheduler"},
    {"DefineShifts", "xBO_frmShiftDefinitions", "Schedule Shift Editor"},
    {"Messages", "xBO_frmEmail", "Tamzo POS Message Center"},
    {"CustomerInfo", "xBO_frmCustomers", "Customers List"},
    {"CustomerOrders", "xBO_frmCustomerOrders", "Customer Order Details"},
    {"CashDrawers", "xBO_frmCashDrawers", "Cash Drawer Setup"},
    {"printers", "xBO_frmPrinters", "Remote Printers Setup"},
    {"printlogo", "xBO_frmPrintLogo", "Printer Logo"},
    {"initialSetup", "xBO_frmInitialSetup", "Tamzo Setup"},
    {"preferences", "xBO_frmPreferences", "System Preferences"},
    {"guest_check_setup", "xBO_frmGuestCheckSetup", "Guest Check Setup"},
    {"OrderTypes", "xBO_frmOrderTypes", "Order Types Setup"},
    {"CreditCards", "xBO_frmMercury", "Credit Card Processing"},
    {"languages", "xBO_frmLanguages", "Tamzo POS Language Preferences"},
    {"seating_areas", "xBO_frmRoomSetup", "Seating Chart Setup"},
    {"sChart", "xBO_frmTableSetup", "Seating Chart Designer"},
    {"start_buttons", "xBO_frmStartButtons", "Start Button Preferences"},
    {"QuickBooks", "xBO_frmQuickBooks", "Configure Accounting Link"},
    {"customlogos", "xBO_frmLogos", "Custom Logos"},
    {"error_log", "xBO_frmProgramErrors", "Program Error Log"},
    {"TransactionLog", "xBO_frmTransactionLog", "Transaction Log"},
    {"UserAccess", "xBO_frmUserAccess", "Program Access Log"},
    {"backupdb", "xBO_frmBackUp", "Back up Database ..."},
    {"restoredb", "xBO_frmRestoreDatabase", "Restore Database ...."},
    {"locations", "xBO_frmLocations", "Enterprise Network Configuration"},
    {"Quickview", "xBO_frmReminder", "Quickview"},
    {"SystemInformation", "xBO_frmSystemInfo", "System Information Page"},
    {"SendMessage", "xBO_frmSendMessage", "Send Message to other Computer ..."},
    {"About", "xBO_frmAbout", "About Tamzo POS"},
    {"ShowTips", "xBO_frmTips", "Tip of the Day"},
};
// The windows built here and elsewhere; every other entry is a placeholder.
const QSet<QString> kBuilt{"xBO_frmCashDrawers",
                           "xBO_frmEmployees",
                           "xBO_frmJobTypes",
                           "xBO_frmInitialSetup",
                           "xBO_frmGuestCheckSetup",
                           "xBO_frmMercury",
                           "xBO_frmBackUp",
                           "xBO_frmRestoreDatabase",
                           "xBO_frmReminder",
                           "xBO_frmSystemInfo",
                           "xBO_frmSendMessage",
                           "xBO_frmAbout",
                           "xBO_frmTips",
                           "xBO_frmTextReports",
                           "xBO_frmExtendedReports",
                           "xBO_frmVoids",
                           "xBO_frmTableSales",
                           "xBO_frmDeliveries",
                           "xBO_frmSalesTax",
                           "xBO_frmZOut",
                           "xBO_frmNoSale",
                           "xBO_frmProgramErrors",
                           "xBO_frmTransactionLog",
                           "xBO_frmUserAccess",
                           "xBO_frmInvalidLogins",
                           "xBO_frmCustomers",
                           "xBO_frmPreferences",
                           "xBO_frmShiftDefinitions",
                           "xBO_frmSchedule",
                           "xBO_frmTimeSheet",
                           "xBO_frmEmail",
                           "xBO_frmStartButtons"};
// Keys that act without a window of their own.
const QSet<QString> kActions{"Exit",       "Cascade",    "TileHorizontal", "TileVertical",     "ArrangeIcons",
                             "Calculator", "TextEditor", "FileManager",    "OnScreenKeyboard", "Help",
                             "callerID"};

// For each entry, the test opens it and checks its name, title and placeholder flag. It then
// brings About to the front and opens the entry again. That second open must return the same
// widget, make it current and add no frame. Along the way it builds the set of keys that the side
// bar and menu checks use.
TEST_P(Shell, EveryEntryOpensItsWindowOnceAndRaisesItAfterwards)
{
    if (stopped()) return;
    // Action keys start the known set: they open no window of their own, yet side-bar items and
    // menu entries may still use them.
    QSet<QString> known(kActions);
    for (const Opens& o : kOpens) {
        const QString key = QString::fromUtf8(o.key);
        known.insert(key);
        QWidget* window = shell->openEntry(key);
        ASSERT_NE(window, nullptr) << o.key;
        EXPECT_EQ(window->objectName().toStdString(), o.window) << o.key;
        EXPECT_EQ(window->windowTitle().toStdString(), o.caption) << o.key;
        // A window is a placeholder exactly when its object name is not in kBuilt.
        EXPECT_EQ(window->property("placeholder").toBool(), !kBuilt.contains(window->objectName())) << o.key;
        // About is put in front so that reopening the entry must really raise it. For the About
        // key itself, the window is already current, so the checks still hold.
        shell->openEntry(QStringLiteral("About"));
        // Frames are counted with About already open, so the reopen below must not add one.
        const qsizetype frames = shell->mdiArea()->subWindowList().size();
        EXPECT_EQ(shell->openEntry(key), window) << o.key << " opened again";
        EXPECT_EQ(shell->mdiArea()->currentSubWindow()->widget(), window) << o.key << " not raised";
        EXPECT_EQ(shell->mdiArea()->subWindowList().size(), frames) << o.key;
    }
    // The report window shows the report it was opened for, under its heading.
    shell->openEntry(QStringLiteral("Sales By Hour"));
    QWidget* reports = shell->child(QStringLiteral("xBO_frmTextReports"));
    // The heading is compared exactly, four trailing spaces included. It changes to the hourly
    // report on the window opened earlier for "Revenue", because both keys share it.
    EXPECT_EQ(control<QLabel>(*reports, "lblCaption")->text(), QStringLiteral("Hourly Sales Report    "));
    EXPECT_TRUE(
        control<QPlainTextEdit>(*reports, "Text1")->toPlainText().contains(QStringLiteral("TOTAL ORDER COUNT")));

    // Every side-bar item and menu entry has a key the shell knows.
    for (const BarGroup& g : sideBarGroups())
        for (const BarItem& item : g.items) EXPECT_TRUE(known.contains(item.key)) << item.key.toStdString();
    int entries = 0;
    // findChildren searches recursively, so actions inside every submenu are reached. mid(4)
    // strips the "mnu_" prefix: "mnu_Exit" gives the key "Exit".
    for (QAction* a : shell->menuBar()->findChildren<QAction*>()) {
        if (!a->objectName().startsWith(u"mnu_")) continue;
        ++entries;
        EXPECT_TRUE(known.contains(a->objectName().mid(4))) << a->objectName().toStdString();
    }
    // Counts only entries named with the "mnu_" prefix. The disabled, unnamed entries checked in
    // the next test are not among them.
    EXPECT_EQ(entries, 45);
}

// Both report keys are registered to one factory. The window made for the first key must be reused
// for the second, with the shown callback told each time.
TEST_P(Shell, ARegisteredScreenIsMadeOnceAndToldEachTimeItsKeyBringsItUp)
{
    if (stopped()) return;
    int made = 0;
    QStringList told;
    for (const char* key : {"Revenue", "Sales By Hour"}) {
        const QString k = QString::fromLatin1(key);
        shell->registerScreen(
            k,
            [&made] {
                ++made;
                return new QLabel;
            },
            [&told, k](QWidget* window) { told << window->objectName() + u':' + k; });
    }
    QWidget* first = shell->openEntry(QStringLiteral("Revenue"));
    // The second key maps to the same window name, which already exists, so the factory is not
    // called again.
    EXPECT_EQ(shell->openEntry(QStringLiteral("Sales By Hour")), first);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(told, (QStringList{QStringLiteral("xBO_frmTextReports:Revenue"),
                                 QStringLiteral("xBO_frmTextReports:Sales By Hour")}));
    // A factory that cannot make its window opens nothing.
    shell->registerScreen(QStringLiteral("z_out"), [] { return nullptr; });
    EXPECT_EQ(shell->openEntry(QStringLiteral("z_out")), nullptr);
    EXPECT_EQ(open(), QStringList{QStringLiteral("xBO_frmTextReports")});
}

TEST_P(Shell, SideBarAndMenusAsLaidOut)
{
    if (stopped()) return;
    QStringList menus;
    // Top-level menus in menu-bar order; "&" marks each mnemonic and stays in the text.
    for (QAction* a : shell->menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus.join(u'|'), QStringLiteral("&File|&Daily Functions|Reports|Menu|Inventory|Employees|Customers|"
                                               "Security|Tools|Windows|Help"));
    // Entries without an action are shown disabled; shortcuts as given.
    QStringList disabled;
    // Keeps leaf entries that have no object name and are disabled. Entries with a key carry an
    // "mnu_" name, so these are the ones with nothing to do. The list is sorted so the search
    // order doesn't matter.
    for (QAction* a : shell->menuBar()->findChildren<QAction*>())
        if (!a->isSeparator() && !a->menu() && a->objectName().isEmpty() && !a->isEnabled()) disabled << a->text();
    disabled.sort();
    EXPECT_EQ(disabled.join(u'|'),
              QStringLiteral("Add New Employee|Automated Database Backup|Bar Menu Sales|Change Employee Data|"
                             "Delete Menu Item|Encrypt Files|Manage Permissions|Physical Inventory Count|"
                             "Pizza Menu Sales|Receive Inventory|Shopping List"));
    // Each shortcut is looked up through the key's action and compared in QKeySequence's portable
    // text, such as "Ctrl+Q".
    for (const auto& [key, keys] : {std::pair{"Exit", "Ctrl+Q"},
                                    {"Revenue", "Ctrl+R"},
                                    {"Sales By Hour", "Ctrl+H"},
                                    {"Sales By Server", "Ctrl+S"},
                                    {"Sales By Terminal", "Ctrl+T"},
                                    {"ServingTime", "Ctrl+X"},
                                    {"Help", "F1"}})
        EXPECT_EQ(shell->action(QString::fromLatin1(key))->shortcut().toString(), QString::fromLatin1(keys)) << key;

    // The bar is found by object name. ASSERT rather than EXPECT, because the item lookup below
    // dereferences it.
    auto* bar = control<QWidget>(*shell, "button_bar");
    ASSERT_TRUE(bar);
    QStringList groups;
    // Captions are read from sideBarGroups(), the same list the first test walks. Twelve groups
    // are expected, in this order.
    for (const BarGroup& g : sideBarGroups()) groups << g.caption;
    EXPECT_EQ(groups.join(u'|'), QStringLiteral("Menu Functions|Daily Functions|Reports|Ext. Reports|Inventory|"
                                                "Employees|Customers|Peripherals|Preferences|Logs|Tools|Enterprise"));
    // A touch on an item opens its screen: here the guest check setup itself.
    QAbstractButton* item = control<QAbstractButton>(*bar, "bar_guest_check_setup");
    ASSERT_TRUE(item);
    // One click must leave exactly one window open, the one for that item's key.
    item->click();
    EXPECT_EQ(open(), QStringList{QStringLiteral("xBO_frmGuestCheckSetup")});
}

TEST_P(Shell, OpeningShowsTheTipWhenTipsAreOnAndAlwaysQuickview)
{
    if (stopped()) return;
    // Two tips plus a counter of 2, the last tip number, so the tip shown at start-up must wrap
    // round to tip 1.
    for (const int n : {1, 2})
        ASSERT_TRUE(
            db().insert(QStringLiteral("TIP_OF_THE_DAY"),
                        {{QStringLiteral("TIP_NO"), n}, {QStringLiteral("TIPS"), QStringLiteral("tip %1").arg(n)}})
                .ok());
    ASSERT_TRUE(db().insert(QStringLiteral("TIP_OF_THE_DAY_COUNTER"), {{QStringLiteral("TIP_NUMBER"), 2}}).ok());
    setTipStatus(false);
    // With tips off, opening the shell opens only Quickview.
    shell->openShell();
    EXPECT_EQ(open(), QStringList{QStringLiteral("xBO_frmReminder")});

    setTipStatus(true);
    // A second shell on the same context starts with no windows, whereas the fixture's shell
    // already holds the Quickview opened above. It is a local, so it is destroyed at the end of
    // the test, before TearDown.
    xBO_frmMain second(context());
    second.openShell();
    // The tips frame is made before Quickview, so it comes first in creation order.
    EXPECT_EQ(open(second), (QStringList{QStringLiteral("xBO_frmTips"), QStringLiteral("xBO_frmReminder")}));
    auto* tips = qobject_cast<xBO_frmTips*>(second.child(QStringLiteral("xBO_frmTips")));
    ASSERT_TRUE(tips);
    // The counter is at 2 and there is no tip 3, so tip 1 shows and becomes the stored counter.
    EXPECT_EQ(tips->tipText(), QStringLiteral("tip 1")) << "after the last tip comes the first";
    // Centred beside the side bar, 300 twips from the top.
    const QWidget* frame = tips->parentWidget();
    // 300 twips at the 15 twips per pixel given by the designer test's 800-pixel, 12000-twip
    // screen is 20 pixels.
    EXPECT_EQ(frame->y(), 20);
    // Takes the frame's centre inside the MDI area, adds half the side bar's width, and expects
    // half the shell's width. Two pixels are allowed for the integer halvings.
    EXPECT_NEAR(frame->x() + frame->width() / 2 + control<QWidget>(second, "button_bar")->width() / 2,
                second.width() / 2, 2);
    // The counter is now 1, so Next shows tip 2.
    control<QPushButton>(*tips, "cmdNext")->click();
    EXPECT_EQ(tips->tipText(), QStringLiteral("tip 2"));
    // Ticking the box and closing turns the tips off.
    control<QCheckBox>(*tips, "chkDontShow")->setChecked(true);
    // Escape closes it.
    second.show();
    QApplication::setActiveWindow(&second);
    control<QPushButton>(*tips, "cmdNext")->setFocus();
    // Escape on the focused button closes the tips window. Because the box is ticked, closing
    // stores the status as off.
    QTest::keyClick(control<QPushButton>(*tips, "cmdNext"), Qt::Key_Escape);
    // Lets the close finish before the status and the frame list are read.
    settle();
    EXPECT_FALSE(tipStatus());
    EXPECT_EQ(open(second), QStringList{QStringLiteral("xBO_frmReminder")});

    // "Show Start up Tips" turns them on, and closing its frame without
    // ticking keeps them on.
    QWidget* shown = second.openEntry(QStringLiteral("ShowTips"));
    // Opening "ShowTips" both opens the window and stores the status as on.
    ASSERT_TRUE(shown);
    EXPECT_TRUE(tipStatus());
    // Switching the status off behind the open window proves that closing, not only opening,
    // writes it back.
    setTipStatus(false);
    // Closed through its MDI frame, as the frame's own close button would, not through the tips
    // window's buttons.
    qobject_cast<QMdiSubWindow*>(shown->parentWidget())->close();
    settle();
    EXPECT_TRUE(tipStatus()) << "closed without ticking: on again";
}

TEST_P(Shell, QuickviewShowsTheChecksAndRefreshes)
{
    if (stopped()) return;
    QWidget* quickview = shell->openEntry(QStringLiteral("Quickview"));
    ASSERT_TRUE(quickview);
    // Reads a Quickview label's text by object name. quickview is captured by reference and
    // outlives every call.
    const auto value = [&](const char* name) { return control<QLabel>(*quickview, name)->text(); };
    // The fixture database has no checks yet, so the counts are zero and the totals are $0.00.
    EXPECT_EQ(value("lblOpenSlips"), QStringLiteral("0"));
    EXPECT_EQ(value("lblOpenSlipsTotal"), QStringLiteral("$0.00"));
    EXPECT_TRUE(value("lblDate").startsWith(QStringLiteral("Current as of ")));
    EXPECT_EQ(quickview->parentWidget()->pos(), QPoint(167, 167));
    // Checks stored after Quickview opened stay unseen until Refresh reads the database again.
    test::storeQuickviewChecks(db(), "TERMINAL01");
    control<QPushButton>(*quickview, "cmdRefresh")->click();
    // Order: open slips, open total, cash in drawer, total slips, active terminals. The shell-data
    // test, whose fixture call adds a third argument, expects two terminals instead of one.
    EXPECT_EQ(QStringList({value("lblOpenSlips"), value("lblOpenSlipsTotal"), value("lblCashInDrawer"),
                           value("lblTotalSlips"), value("lblActiveTerminals")})
                  .join(u','),
              QStringLiteral("3,$32.40,$5.40,4,1"));
}

TEST_P(Shell, ExitClosesTheCurrentWindowThenTheShell)
{
    if (stopped()) return;
    shell->show();
    // Counts emissions of the shell's closed signal, which must stay at zero until the shell
    // itself goes.
    QSignalSpy closed(shell.get(), &xBO_frmMain::closed);
    QWidget* setup = shell->openEntry(QStringLiteral("guest_check_setup"));
    shell->openEntry(QStringLiteral("About"));
    EXPECT_EQ(open(), (QStringList{QStringLiteral("xBO_frmGuestCheckSetup"), QStringLiteral("xBO_frmAbout")}));
    // With two windows open, Exit closes only the current one, About, which was opened last.
    shell->action(QStringLiteral("Exit"))->trigger();
    settle();
    EXPECT_EQ(open(), QStringList{QStringLiteral("xBO_frmGuestCheckSetup")});
    // A window that closes itself takes its frame with it.
    control<QAbstractButton>(*setup, "btnExit")->click();
    settle();
    EXPECT_TRUE(open().isEmpty());
    // Exit with windows open never closes the shell: it is still shown and closed has not fired.
    EXPECT_TRUE(shell->isVisible());
    EXPECT_EQ(closed.size(), 0);
    // With no child left, Exit closes the shell itself. Visibility and the signal are checked
    // right away, without settling.
    shell->action(QStringLiteral("Exit"))->trigger();
    EXPECT_FALSE(shell->isVisible());
    EXPECT_EQ(closed.size(), 1);
}

TEST_P(Shell, ClosingTheShellClosesEveryScreen)
{
    if (stopped()) return;
    // Tips on makes openShell open the tips window and Quickview; backupdb adds a third window,
    // and all three must go with the shell.
    setTipStatus(true);
    shell->openShell();
    shell->openEntry(QStringLiteral("backupdb"));
    shell->close();
    settle();
    EXPECT_TRUE(open().isEmpty());
    // The tips window stores the unticked box as it closes with the shell, so the status stays on.
    EXPECT_TRUE(tipStatus()) << "the tip window stored its box as it closed";
}

TEST_P(Shell, TheDesignerSetsTheShellsHeightForTheScreen)
{
    if (stopped()) return;
    // The offscreen screen is 800 pixels (12000 twips) high: the shell takes
    // 9400 twips (a 600-pixel screen's 8900 is the service's own test).
    ASSERT_EQ(shell->screen()->geometry().height(), 800);
    // The shell is first made 400 high, so 627 can only come from opening the designer.
    shell->resize(700, 400);
    shell->openEntry(QStringLiteral("sChart"));
    // 9400 twips at 15 twips per pixel is about 626.7, expected here as 627.
    EXPECT_EQ(shell->height(), 627);
    EXPECT_EQ(open(), QStringList{QStringLiteral("xBO_frmTableSetup")});
}

TEST_P(Shell, ToolsAreOfferedWhenFoundAndStartedWithTheirArguments)
{
    if (stopped()) return;
    std::vector<ToolCommand> started;
    // The starter records each command instead of launching anything, and returns true as if the
    // start succeeded.
    shell->setToolStarter([&](const ToolCommand& c) {
        started.push_back(c);
        return true;
    });
    // Only the calculator is found. Each tool action's enabled state below follows what this
    // finder reports.
    shell->setToolFinder([](DesktopTool tool) -> std::optional<ToolCommand> {
        if (tool == DesktopTool::Calculator)
            return ToolCommand{QStringLiteral("Calc"), QStringLiteral("/usr/bin/calc"), {QStringLiteral("-x")}};
        return std::nullopt;
    });
    EXPECT_TRUE(shell->action(QStringLiteral("Calculator"))->isEnabled());
    for (const char* missing : {"TextEditor", "FileManager", "OnScreenKeyboard"})
        EXPECT_FALSE(shell->action(QString::fromLatin1(missing))->isEnabled()) << missing;
    shell->action(QStringLiteral("Calculator"))->trigger();
    // Triggering passes the command the finder returned to the starter exactly once.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, QStringLiteral("/usr/bin/calc"));
    EXPECT_EQ(started[0].arguments, QStringList{QStringLiteral("-x")});

    // "About": "&System Info..." says so when the desktop has no monitor.
    QWidget* about = shell->openEntry(QStringLiteral("About"));
    // The desktop has no system-information program, so the button shows one message. The test's
    // message log captures it instead of a box.
    control<QPushButton>(*about, "cmdSysInfo")->click();
    ASSERT_EQ(test::messages().messages().size(), 1u);
    EXPECT_EQ(test::messages().messages()[0].text, QStringLiteral("System Information Is Unavailable At This Time"));
}

// Receives the URLs the help opens.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every URL handed to the handler, in the order opened.
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls the handler by the method name "open" through the meta-object, hence
    // the slot, Q_OBJECT and the moc include at the end.
    void open(const QUrl& url) { urls << url; }
};

TEST_P(Shell, HelpOpensTheShareFoldersIndexOrSaysItIsMissing)
{
    if (stopped()) return;
    QTemporaryDir share;
    // The help index is looked for as help/index.html in the folder above the one TAMZO_IMAGES
    // names, as the file made below shows.
    QDir(share.path()).mkpath(QStringLiteral("IMAGES"));
    qputenv("TAMZO_IMAGES", QDir(share.path()).filePath(QStringLiteral("IMAGES")).toUtf8());
    UrlCatcher catcher;
    // File URLs go to the catcher, so opening help starts no browser.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");

    // There is no index yet, so Help shows one critical error and opens no URL.
    shell->action(QStringLiteral("Help"))->trigger();
    ASSERT_EQ(test::messages().messages().size(), 1u);
    EXPECT_EQ(test::messages().messages()[0].title, QStringLiteral("Address Book - Error"));
    EXPECT_EQ(test::messages().messages()[0].icon, ui::MessageIcon::Critical);
    EXPECT_TRUE(catcher.urls.isEmpty());

    QDir(share.path()).mkpath(QStringLiteral("help"));
    QFile index(QDir(share.path()).filePath(QStringLiteral("help/index.html")));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.close();
    shell->action(QStringLiteral("Help"))->trigger();
    // Once the index exists, a second press adds no error and opens it as a local-file URL.
    EXPECT_EQ(test::messages().messages().size(), 1u) << "no second error";
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(index.fileName())});

    // Both the URL handler and the environment variable are process-wide, so they are undone
    // before other tests run.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    qunsetenv("TAMZO_IMAGES");
}

TEST_P(Shell, SendMessageChecksItsFieldsAndClearsTheMessageOnceSent)
{
    if (stopped()) return;
    MessageReceiver receiver;
    // Port 0 lets the system pick a free port. It is then written to the config under MESSAGE PORT
    // so the form sends to this receiver.
    ASSERT_TRUE(receiver.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    // writeText returns 0 on success.
    ASSERT_EQ(
        config.writeText(kBackOfficeKey.toString(), QStringLiteral("MESSAGE PORT"), QString::number(receiver.port())),
        0);
    std::optional<TerminalMessage> got;
    // got is filled when the receiver emits received. The lambda holds got by reference, and both
    // live until the test ends.
    QObject::connect(&receiver, &MessageReceiver::received, [&](const TerminalMessage& m) { got = m; });

    QWidget* window = shell->openEntry(QStringLiteral("SendMessage"));
    auto* form = qobject_cast<xBO_frmSendMessage*>(window);
    ASSERT_TRUE(form);
    auto* name = control<QLineEdit>(*window, "txtComputerName");
    auto* text = control<QLineEdit>(*window, "txtMessage");
    const auto last = [] { return test::messages().messages().back().text; };
    // An empty computer name stops the send with a prompt as the latest message.
    form->sendMessage();
    EXPECT_EQ(last(), QStringLiteral("Enter Computer name ..."));
    name->setText(QStringLiteral("127.0.0.1"));
    // Enter in the name moves on to the message.
    shell->show();
    QApplication::setActiveWindow(shell.get());
    name->setFocus();
    // Return in the name field moves focus to the message field rather than sending.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(text->hasFocus());
    form->sendMessage();
    EXPECT_EQ(last(), QStringLiteral("Enter your message ..."));
    text->setText(QStringLiteral("Please call the kitchen"));
    // The spy is made before the click so an early finished signal is not missed. Its first
    // argument tells success.
    QSignalSpy finished(form, &xBO_frmSendMessage::finished);
    control<QPushButton>(*window, "cmdSend")->click();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_EQ(last(), QStringLiteral("Your message sent to 127.0.0.1"));
    // After a successful send the message field is emptied.
    EXPECT_TRUE(text->text().isEmpty());
    // The message reaches the receiver asynchronously, so the test waits up to ten seconds for the
    // received signal.
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.has_value(); }, 10000));
    EXPECT_EQ(got->text, QStringLiteral("Please call the kitchen"));

    // A received message is shown as plain text under its title.
    showTerminalMessage(*got);
    // The received text is shown as sent, under a title starting "Message from ".
    EXPECT_EQ(test::messages().messages().back().text, QStringLiteral("Please call the kitchen"));
    EXPECT_TRUE(test::messages().messages().back().title.startsWith(QStringLiteral("Message from ")));
}

TEST(TerminalMessageBoxes, ShownWithoutWaitingAsPlainTextAndAtMostFiveAtOnce)
{
    const test::ShownMessages shown;
    // Collects the visible top-level message boxes, the only windows showTerminalMessage adds
    // here.
    const auto boxes = [] {
        QList<QMessageBox*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) found << box;
        return found;
    };
    TerminalMessage message;
    message.sender = QStringLiteral("OFFICE");
    message.address = QHostAddress(QStringLiteral("192.168.1.20"));
    // Markup in the text must appear as written, since the box uses plain-text format.
    message.text = QStringLiteral("<b>Fire</b> table 5");
    // The loop returns with the boxes still open, so showing a message does not wait for it to be
    // closed. Seven calls leave five boxes.
    for (int i = 0; i < 7; ++i) showTerminalMessage(message);
    const auto open = boxes();
    ASSERT_EQ(open.size(), 5);
    EXPECT_EQ(open[0]->windowTitle(), QStringLiteral("Message from OFFICE (192.168.1.20)"));
    EXPECT_EQ(open[0]->text(), QStringLiteral("<b>Fire</b> table 5"));
    EXPECT_EQ(open[0]->textFormat(), Qt::PlainText);
    for (QMessageBox* box : open) box->close();
    // Deferred deletes are sent so the closed boxes leave topLevelWidgets. The list is then empty,
    // so the two beyond the five were dropped, not queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(boxes().isEmpty());
    // The limit counts boxes open now, so one more message is shown again after all are closed.
    showTerminalMessage(message);
    EXPECT_EQ(boxes().size(), 1) << "room again once they are closed";
    boxes().front()->close();
    // Deletes the last box so no window is left for other tests.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_P(Shell, TheWindowsMenuTilesAndCascades)
{
    if (stopped()) return;
    shell->show();
    QWidget* a = shell->openEntry(QStringLiteral("About"));
    QWidget* b = shell->openEntry(QStringLiteral("SystemInformation"));
    const QWidget* fa = a->parentWidget();
    const QWidget* fb = b->parentWidget();
    // The viewport is the space the MDI area lays frames out in.
    const QRect space = shell->mdiArea()->viewport()->rect();
    // openEntry takes action keys as well as window keys.
    shell->openEntry(QStringLiteral("TileVertical"));
    // Vertical tiling puts the two frames side by side, each half the width and the full height;
    // horizontal tiling stacks them.
    EXPECT_EQ(fa->geometry(), QRect(0, 0, space.width() / 2, space.height()));
    EXPECT_EQ(fb->geometry(), QRect(space.width() / 2, 0, space.width() / 2, space.height()));
    shell->openEntry(QStringLiteral("TileHorizontal"));
    EXPECT_EQ(fa->geometry(), QRect(0, 0, space.width(), space.height() / 2));
    EXPECT_EQ(fb->geometry(), QRect(0, space.height() / 2, space.width(), space.height() / 2));
    shell->openEntry(QStringLiteral("Cascade"));
    // Cascading puts the later frame right of and below the earlier one.
    EXPECT_LT(fa->x(), fb->x());
    EXPECT_LT(fa->y(), fb->y());
}

TEST_P(Shell, CallerIdOpensTheProgramsOneWindow)
{
    if (stopped()) return;
    int opened = 0;
    // The opener replaces whatever the shell would start for caller ID and just counts calls.
    shell->setCallerIdOpener([&] { ++opened; });
    shell->openEntry(QStringLiteral("callerID"));
    shell->openEntry(QStringLiteral("callerID"));
    // Each press calls the opener again, and the MDI area stays empty.
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(open().isEmpty()) << "not a child of the shell";
}

TEST_P(Shell, Screenshots)
{
    if (stopped()) return;
    const QString folder = test::screenshotFolder();
    // Screenshots are taken only when a folder is set; otherwise the test does nothing.
    if (folder.isEmpty()) return;
    for (const int n : {1, 2})
        ASSERT_TRUE(db().insert(QStringLiteral("TIP_OF_THE_DAY"),
                                {{QStringLiteral("TIP_NO"), n},
                                 {QStringLiteral("TIPS"),
                                  n == 1 ? QStringLiteral("The side bar's groups open with a click on their caption; "
                                                          "every item opens its screen inside this window.")
                                         : QStringLiteral("Ctrl+Q closes the window in front.")}})
                        .ok());
    setTipStatus(true);
    test::storeQuickviewChecks(db(), "TERMINAL02");
    // A fixed size keeps the screenshots the same from run to run.
    shell->resize(1024, 740);
    shell->openShell();
    settle();
    EXPECT_TRUE(shell->grab().save(QDir(folder).filePath(QStringLiteral("backoffice_shell.png"))));
    // Each window's frame is saved under its object name, such as backoffice_xBO_frmAbout.png.
    for (const char* key : {"About", "SystemInformation", "SendMessage", "Employees"}) {
        QWidget* w = shell->openEntry(QString::fromLatin1(key));
        settle();
        EXPECT_TRUE(w->parentWidget()->grab().save(
            QDir(folder).filePath(QStringLiteral("backoffice_%1.png").arg(w->objectName()))));
    }
    shell->openEntry(QStringLiteral("Cascade"));
    // Index 8 is the ninth caption in the order checked by SideBarAndMenusAsLaidOut.
    control<QToolBox>(*shell, "button_bar")->setCurrentIndex(8);  // Preferences
    settle();
    EXPECT_TRUE(shell->grab().save(QDir(folder).filePath(QStringLiteral("backoffice_cascade.png"))));
}

// The shell suite runs on the SQLite engine only; engineName names each instance.
INSTANTIATE_TEST_SUITE_P(Engines, Shell, tamzo::test::kSQLiteOnly, tamzo::test::engineName);

}  // namespace

#include "test_shell.moc"
