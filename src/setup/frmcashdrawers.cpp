/*
 * Builds the back office window that edits only the cash drawer part of the terminal settings. Its
 * one tab holds the codes group, with its enable rule on, above the hours group, each under its
 * own instruction text, and a row below holds the Test, Save and Close buttons. The constructor
 * ends with loadSettings, which reads the settings from the context's config and hands the same
 * object to both groups. Save builds a fresh settings object from the two groups and writes it.
 * Test opens a drawer through the printing module without reading the controls.
 */
#include "setup/frmcashdrawers.h"

#include "printing/drawer.h"
#include "printing/printers.h"
#include "setup/drawergroups.h"
#include "ui/forms.h"
#include "ui/skins.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace tamzo::setup {

xBO_frmCashDrawers::xBO_frmCashDrawers(AppContext& context, printing::Printing& printing, QWidget* parent)
    : QWidget(parent), context_(context), printing_(printing)
{
    ui::setUpFormWindow(this, QStringLiteral("xBO_frmCashDrawers"), QStringLiteral("Cash Drawer Setup"));

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(8, 6, 8, 6);
    page->setSpacing(6);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto* tab = new QWidget(SSTab1);
    tab->setObjectName(QStringLiteral("tabCashDrawers"));
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(10, 6, 10, 6);
    column->setSpacing(4);
    QLabel* lblCodesText = ui::formText(
        QStringLiteral("Enter the cash drawer codes supplied by the printer manufacturer in decimal format. After "
                       "saving the changes, test the codes by clicking the button(s). Consult the help file if "
                       "you don't know your codes."),
        tab, QStringLiteral("lblCodesText"));
    column->addWidget(lblCodesText);
    // true turns on the rule that greys each drawer's code boxes past its chosen count; the
    // initial setup window passes false.
    drawerCodes = new DrawerCodesGroup(true, tab);
    column->addWidget(drawerCodes);
    QLabel* lblHoursText = ui::formText(
        QStringLiteral("For terminals with two cash drawers, select the cash drawer that should open during the "
                       "specified time interval (0 = Drawer A; 1 = Drawer B)."),
        tab, QStringLiteral("lblHoursText"));
    column->addWidget(lblHoursText);
    drawerHours = new DrawerHoursGroup(tab);
    column->addWidget(drawerHours);
    column->addStretch(1);
    SSTab1->addTab(tab, QStringLiteral("Cash Drawers"));
    page->addWidget(SSTab1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    QLabel* lblTestText = ui::formText(
        QStringLiteral("Click the Test button to open the drawer that is configured to open during this time period."),
        this, QStringLiteral("lblTestText"));
    ui::TouchButton* btnTestDrawer =
        ui::formButton(QStringLiteral("btnTestDrawer"), QStringLiteral("Test Drawer"), this, QSize(140, 48));
    ui::TouchButton* btnSaveChanges =
        ui::formButton(QStringLiteral("btnSaveChanges"), QStringLiteral("Save Changes"), this, QSize(140, 48));
    ui::TouchButton* btnClose =
        ui::formButton(QStringLiteral("btnClose"), QStringLiteral("Close"), this, QSize(140, 48));
    // The label takes all the stretch, so the three buttons keep their fixed 140 by 48 size at the
    // right.
    buttons->addWidget(lblTestText, 1);
    buttons->addWidget(btnTestDrawer);
    buttons->addSpacing(20);
    buttons->addWidget(btnSaveChanges);
    buttons->addWidget(btnClose);
    page->addLayout(buttons);

    connect(btnSaveChanges, &QAbstractButton::clicked, this, &xBO_frmCashDrawers::saveSettings);
    connect(btnClose, &QAbstractButton::clicked, this, &QWidget::close);
    connect(btnTestDrawer, &QAbstractButton::clicked, this, &xBO_frmCashDrawers::testDrawer);

    // Called last, once both groups exist, because their load methods use the lists and boxes
    // those groups hold.
    loadSettings();
}

void xBO_frmCashDrawers::loadSettings()
{
    // The settings are read afresh on every call, so calling this again drops any unsaved edits on
    // screen.
    const TerminalSettings settings = TerminalSettings::read(context_.config());
    drawerHours->load(settings);
    drawerCodes->load(settings);
}

void xBO_frmCashDrawers::saveSettings()
{
    // The hours and codes in one write: a failed save changes nothing.
    TerminalSettings settings;
    drawerHours->store(settings);
    drawerCodes->store(settings);
    if (!settings.write(context_.config(), TerminalSettings::DrawerCodesHours)) {
        ui::showMessage(
            this,
            QStringLiteral("The Cash Drawer Settings Have Not Been Updated!\nPlease Check The Settings & Try Again"),
            QStringLiteral("Tamzo POS Registry Update Error"), ui::MessageIcon::Critical);
        // On failure the controls keep what was typed, so the user can correct the values and save
        // again.
        return;
    }
    ui::showMessage(this, QStringLiteral("The Cash Drawer Settings Have Been Updated Successfully"),
                    QStringLiteral("Tamzo POS Registry Updated"), ui::MessageIcon::Information);
}

void xBO_frmCashDrawers::testDrawer()
{
    printing::open_cash_drawer(context_, printing_);
}

void xBO_frmCashDrawers::saveScreenshots(const QString& dir)
{
    // mkpath creates dir and any missing parents. The window is shown if hidden, and pending
    // events are processed so that grab captures a laid-out, painted window.
    QDir().mkpath(dir);
    if (!isVisible()) show();
    QCoreApplication::processEvents();
    grab().save(QDir(dir).filePath(QStringLiteral("cash_drawer_setup.png")));
}

}  // namespace tamzo::setup
