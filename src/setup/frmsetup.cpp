/*
 * Builds the initial setup window, which edits a terminal's settings held in its own ConfigStore
 * across four tabs. The tabs cover the database role and engine, the general terminal values, and
 * the shared drawer hours and drawer codes groups, with the codes group's enable rule off. The
 * constructor builds every tab before connecting signals, because the connects need controls the
 * tab builders create, and then calls loadSettings. loadSettings reads a TerminalSettings, fills
 * every control, then runs showRole and showEngine so the visible panel and the enabled fields
 * match the loaded values. saveSettings builds a fresh TerminalSettings from the controls, writes
 * it once and reloads on success.
 */
#include "setup/frmsetup.h"

#include "core/terminal_settings.h"
#include "printing/drawer.h"
#include "setup/drawergroups.h"
#include "ui/forms.h"
#include "ui/skins.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QIntValidator>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace tamzo::setup {

namespace frmsetup_detail {

// The engine names written to dbEngine. The list shows "SQLite" and "PostgreSQL", and saveSettings
// maps position 1 to the PostgreSQL name and any other position to the SQLite one.
constexpr QStringView kEngineSqlite = u"SQLITE";
constexpr QStringView kEnginePostgres = u"POSTGRESQL";

constexpr QStringView kSavedText = u"Registry Update Successful. Please restart Tamzo POS to use the new settings.";
constexpr QStringView kSavedTitle = u"Tamzo POS Update Status";
constexpr QStringView kSaveErrorText = u"An error has occurred. Please check the values and try again.";
constexpr QStringView kSaveErrorTitle = u"Tamzo POS Registry Update Error";

// Shown in place of a stored database password, which never comes back on screen.
constexpr QStringView kPasswordStored = u"\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF (stored)";
// Placeholder for an absent or empty stored password. Either placeholder shows only while the
// field is empty.
constexpr QStringView kPasswordNone = u"(none)";

// Links the label to its control for keyboard focus and gives the control an accessible name from
// the caption without its trailing colon, so "Host:" gives "Host".
QLabel* makeCaption(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    buddy->setAccessibleName(text.endsWith(u':') ? text.chopped(1) : text);
    return label;
}

QLineEdit* makeField(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setMinimumHeight(kControlHeight);
    return field;
}

// For an editable list, NoInsert keeps typed text out of the entries. currentText still returns
// what was typed, which is how a terminal name that is not on the list gets saved.
QComboBox* makeList(const QString& name, const QStringList& entries, bool editable, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(editable);
    if (editable) list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems(entries);
    list->setMinimumHeight(kControlHeight);
    return list;
}

// Selects the entry whose text is value; a value that is not an entry selects
// the fallback entry.
void selectText(QComboBox* list, const QString& value, const QString& fallback)
{
    // The fallback must itself be an entry, or findText gives -1 and the list is left with no
    // selection. The callers pass "0" and "1", both of which are entries in their lists.
    const int index = list->findText(value);
    list->setCurrentIndex(index >= 0 ? index : list->findText(fallback));
}

QString defaultFolderChooser(QWidget* parent, const QString& prompt, const QString& start)
{
    // The dialog starts at start when that names an existing folder and at the file system root
    // otherwise. A cancelled dialog returns an empty string.
    return QFileDialog::getExistingDirectory(parent, prompt, QFileInfo(start).isDir() ? start : QDir::rootPath(),
                                             QFileDialog::ShowDirsOnly);
}

}  // namespace frmsetup_detail

// chooseFolder_ starts as the directory dialog wrapper; browseForFolder calls it only through this
// member.
frmSetup::frmSetup(ConfigStore config, bool backOffice, QWidget* parent)
    : QWidget(parent), config_(std::move(config)), chooseFolder_(frmsetup_detail::defaultFolderChooser)
{
    namespace d = frmsetup_detail;
    // backOffice chooses only the object name and the title; the tabs and controls are the same
    // either way.
    ui::setUpFormWindow(this, backOffice ? QStringLiteral("xBO_frmInitialSetup") : QStringLiteral("frmSetup"),
                        backOffice ? QStringLiteral("Tamzo Setup") : QStringLiteral("Tamzo POS Setup "));

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 10, 12, 12);
    page->setSpacing(8);

    QLabel* lblIntro = ui::formText(
        QStringLiteral("This utility will configure the initial startup options for Tamzo POS. Many additional "
                       "settings are located in Tamzo POS Back Office."),
        this, QStringLiteral("lblIntro"));
    page->addWidget(lblIntro);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(buildDatabaseTab(), QStringLiteral("Database"));
    SSTab1->addTab(buildGeneralTab(), QStringLiteral("General"));
    // Created without a parent; adding it to the note tab's layout makes it a child of that tab.
    drawerHours = new DrawerHoursGroup;
    SSTab1->addTab(
        buildNoteTab(QStringLiteral("tabDrawerHours"),
                     QStringLiteral("For terminals with two cash drawers, select the cash drawer that should "
                                    "open during the specified time interval (0 = Drawer A; 1 = Drawer B)."),
                     QStringLiteral("lblHoursText"), drawerHours),
        QStringLiteral("Drawer Hours"));
    // false means the count lists here grey no code boxes, so all sixteen boxes stay editable
    // whatever count is chosen.
    drawerCodes = new DrawerCodesGroup(false);
    SSTab1->addTab(
        buildNoteTab(QStringLiteral("tabDrawerCodes"),
                     QStringLiteral("Enter the cash drawer codes supplied by the printer manufacturer in decimal "
                                    "format. After saving the changes, test the codes by clicking the button(s). "
                                    "Consult the help file if you don't know your codes."),
                     QStringLiteral("lblCodesText"), drawerCodes),
        QStringLiteral("Drawer Codes"));
    page->addWidget(SSTab1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    ui::TouchButton* btnMapDrive =
        ui::formButton(QStringLiteral("btnMapDrive"), QStringLiteral("Map Drive"), this, QSize(150, 52));
    ui::TouchButton* btnSave =
        ui::formButton(QStringLiteral("btnSave"), QStringLiteral("Save Settings"), this, QSize(150, 52));
    ui::TouchButton* btnExit = ui::formButton(QStringLiteral("btnExit"), QStringLiteral("Exit"), this, QSize(150, 52));
    buttons->addWidget(btnMapDrive);
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnExit);
    page->addLayout(buttons);

    connect(btnSave, &QAbstractButton::clicked, this, &frmSetup::saveSettings);
    connect(btnMapDrive, &QAbstractButton::clicked, this, &frmSetup::showMapDriveHelp);
    connect(btnExit, &QAbstractButton::clicked, this, &QWidget::close);
    // These connects must follow the tab builders, because btnOpenFolder, Option1, cboDbEngine and
    // txtPgPassword are created there.
    connect(btnOpenFolder, &QAbstractButton::clicked, this, &frmSetup::browseForFolder);
    // Only the Server option is connected. The two options are exclusive in one button group, so
    // this one toggles whenever either option is chosen.
    connect(Option1[0], &QAbstractButton::toggled, this, &frmSetup::showRole);
    connect(cboDbEngine, &QComboBox::currentIndexChanged, this, &frmSetup::showEngine);
    // textEdited fires only for user edits, not for setText or clear, so loadSettings emptying the
    // field does not mark the password as changed.
    connect(txtPgPassword, &QLineEdit::textEdited, this, [this] { passwordEdited_ = true; });

    // Opening: the terminal list and both count lists are filled as the
    // controls are built; the "Database" tab comes first.
    SSTab1->setCurrentIndex(0);
    loadSettings();
}

frmSetup::~frmSetup() = default;

QWidget* frmSetup::buildDatabaseTab()
{
    namespace d = frmsetup_detail;
    auto* tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("tabDatabase"));
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);

    column->addWidget(
        ui::formText(QStringLiteral("Is this location a server or a terminal? There can only be one server on the "
                                    "system. Every other terminal must be configured with the server location."),
                     tab, QStringLiteral("lblRole")));
    auto* roles = new QHBoxLayout;
    roles->setSpacing(40);
    // The group makes the two options exclusive and gives them ids 0 and 1, which match their
    // slots in Option1.
    auto* group = new QButtonGroup(tab);
    const QString roleNames[2] = {QStringLiteral("Server"), QStringLiteral("Terminal")};
    for (int i = 0; i < 2; ++i) {
        auto* option = new QRadioButton(roleNames[i], tab);
        option->setObjectName(QStringLiteral("Option1_%1").arg(i));
        option->setMinimumHeight(kControlHeight);
        option->setStyleSheet(
            QStringLiteral("QRadioButton { spacing: 10px; } QRadioButton::indicator { width: 24px; height: 24px; }"));
        group->addButton(option, i);
        roles->addWidget(option);
        Option1[static_cast<size_t>(i)] = option;
    }
    roles->addStretch(1);
    column->addLayout(roles);

    // The server's text and the server path panel share one place.
    rolePlace_ = new QStackedLayout;
    QStackedLayout* place = rolePlace_;
    lblServerRole =
        ui::formText(QStringLiteral("This location is configured as a server. You must map a network drive to this "
                                    "location from every other terminal. Select \"Terminal\" if you wish to use a "
                                    "database that is served from another terminal."),
                     tab, QStringLiteral("lblServerRole"));
    lblServerRole->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblServerRole->setContentsMargins(0, 8, 0, 0);
    place->addWidget(lblServerRole);

    Picture1 = new ui::Panel(tab);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto* panel = new QVBoxLayout(Picture1);
    panel->setContentsMargins(12, 8, 12, 8);
    panel->setSpacing(4);
    QLabel* heading =
        ui::formText(QStringLiteral("Select Tamzo POS Server Location"), Picture1, QStringLiteral("lblServerHeading"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    panel->addWidget(heading);
    panel->addWidget(
        ui::formText(QStringLiteral("Please select the path to the Tamzo POS Server on the network. Note that you must "
                                    "share the Tamzo POS folder on the remote terminal and subsequently map a network "
                                    "drive to that folder."),
                     Picture1, QStringLiteral("lblServerPath")));
    auto* pathRow = new QHBoxLayout;
    pathRow->setSpacing(8);
    txtServerPath = d::makeField(QStringLiteral("txtServerPath"), Picture1);
    txtServerPath->setAccessibleName(QStringLiteral("Tamzo POS Server Location"));
    btnOpenFolder =
        ui::formButton(QStringLiteral("btnOpenFolder"), QStringLiteral("Browse\u2026"), Picture1, QSize(150, 52));
    btnOpenFolder->setMinimumSize(120, kControlHeight);
    pathRow->addWidget(txtServerPath, 1);
    pathRow->addWidget(btnOpenFolder);
    panel->addLayout(pathRow);
    panel->addWidget(
        ui::formText(QStringLiteral("Note: You must select he path to the program directory on the remote server. For "
                                    "example: \"Z:\\Program Files\\Tamzo POS\""),
                     Picture1, QStringLiteral("lblServerNote")));
    place->addWidget(Picture1);
    // The stacked layout shows one page at a time, so a role change swaps the text and the panel
    // within the same space.
    column->addLayout(place);

    fraPostgres = new QGroupBox(QStringLiteral("PostgreSQL server"), tab);
    fraPostgres->setObjectName(QStringLiteral("fraPostgres"));
    QFont groupTitle = fraPostgres->font();
    groupTitle.setBold(true);
    fraPostgres->setFont(groupTitle);
    auto* grid = new QGridLayout(fraPostgres);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->setContentsMargins(10, 6, 10, 8);
    cboDbEngine = d::makeList(QStringLiteral("cboDbEngine"), {QStringLiteral("SQLite"), QStringLiteral("PostgreSQL")},
                              false, fraPostgres);
    txtPgHost = d::makeField(QStringLiteral("txtPgHost"), fraPostgres);
    txtPgPort = d::makeField(QStringLiteral("txtPgPort"), fraPostgres);
    // Typing is limited to whole numbers from 1 to 65535. Text put in by setText during loading is
    // not checked by the validator.
    txtPgPort->setValidator(new QIntValidator(1, 65535, txtPgPort));
    txtPgDatabase = d::makeField(QStringLiteral("txtPgDatabase"), fraPostgres);
    txtPgUser = d::makeField(QStringLiteral("txtPgUser"), fraPostgres);
    txtPgPassword = d::makeField(QStringLiteral("txtPgPassword"), fraPostgres);
    // Password echo hides the characters, and the hints ask on-screen keyboards not to show or
    // predict them.
    txtPgPassword->setEchoMode(QLineEdit::Password);
    txtPgPassword->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);

    // Captions and controls laid out as two rows of three caption-control pairs.
    const std::pair<QString, QWidget*> cells[2][3] = {
        {{QStringLiteral("Engine:"), cboDbEngine},
         {QStringLiteral("Host:"), txtPgHost},
         {QStringLiteral("Port:"), txtPgPort}},
        {{QStringLiteral("Database:"), txtPgDatabase},
         {QStringLiteral("User:"), txtPgUser},
         {QStringLiteral("Password:"), txtPgPassword}},
    };
    QFont plain = fraPostgres->font();
    plain.setBold(false);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            const auto& [caption, control] = cells[r][c];
            QLabel* label = d::makeCaption(caption, control, fraPostgres);
            label->setFont(plain);
            control->setFont(plain);
            // Pair c takes columns c * 2 and c * 2 + 1, so Port, at c = 2, takes columns 4 and 5.
            // Only the control columns 1, 3 and 5 stretch.
            grid->addWidget(label, r, c * 2);
            grid->addWidget(control, r, c * 2 + 1);
            grid->setColumnStretch(c * 2 + 1, 1);
        }
    }
    column->addWidget(fraPostgres);
    column->addStretch(1);
    return tab;
}

QWidget* frmSetup::buildGeneralTab()
{
    namespace d = frmsetup_detail;
    auto* tab = new QWidget(this);
    tab->setObjectName(QStringLiteral("tabGeneral"));
    auto* grid = new QGridLayout(tab);
    grid->setContentsMargins(12, 14, 12, 10);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);

    txtRestaurantName = d::makeField(QStringLiteral("txtRestaurantName"), tab);
    QStringList terminals;
    // Builds the entries TERMINAL01 to TERMINAL20, padded to two digits, then adds BackOffice, for
    // 21 in all. At most 11 show at once when the list is open.
    for (int n = 1; n <= 20; ++n) terminals << QStringLiteral("TERMINAL%1").arg(n, 2, 10, QLatin1Char('0'));
    terminals << QStringLiteral("BackOffice");
    cboTerminalName = d::makeList(QStringLiteral("cboTerminalName"), terminals, true, tab);
    cboTerminalName->setMaxVisibleItems(11);
    cboDefaultSeatingChart = d::makeList(
        QStringLiteral("cboDefaultSeatingChart"),
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")},
        false, tab);
    // Entries "0" to "2". loadSettings selects the stored text, and saveSettings stores the entry
    // text unchanged.
    cboNumberDrawers = d::makeList(QStringLiteral("cboNumberDrawers"),
                                   {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}, false, tab);

    grid->addWidget(d::makeCaption(QStringLiteral("Restaurant Name:"), txtRestaurantName, tab), 0, 0);
    // Captions go in column 0 and controls in column 1. The restaurant name and the advice text
    // span columns 1 and 2.
    grid->addWidget(txtRestaurantName, 0, 1, 1, 2);
    grid->addWidget(d::makeCaption(QStringLiteral("Terminal ID:"), cboTerminalName, tab), 1, 0);
    grid->addWidget(cboTerminalName, 1, 1);
    grid->addWidget(
        ui::formText(QStringLiteral("Select A Unique Terminal ID. This must be the same as the \"Computer Name\" "
                                    "specified during network setup. Consult the help file installation section for "
                                    "details. If this value is incorrect, the system will malfunction. However, this "
                                    "can be disregarded if your system only has one terminal. "),
                     tab, QStringLiteral("lblTerminalAdvice")),
        2, 1, 1, 2);
    grid->addWidget(d::makeCaption(QStringLiteral("Default Seating Chart:"), cboDefaultSeatingChart, tab), 3, 0);
    grid->addWidget(cboDefaultSeatingChart, 3, 1);
    grid->addWidget(d::makeCaption(QStringLiteral("Number Of Cash Drawers:"), cboNumberDrawers, tab), 4, 0);
    grid->addWidget(cboNumberDrawers, 4, 1);
    grid->setColumnMinimumWidth(1, 220);
    grid->setColumnStretch(2, 1);
    // The empty row 5 takes all spare height, which keeps rows 0 to 4 at the top of the tab.
    grid->setRowStretch(5, 1);
    return tab;
}

QWidget* frmSetup::buildNoteTab(const QString& name, const QString& note, const QString& noteName, QWidget* body)
{
    // Puts body under a note text. Adding body to the layout reparents it into the tab, and the
    // closing stretch keeps both at the top.
    auto* tab = new QWidget(this);
    tab->setObjectName(name);
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(12);
    column->addWidget(ui::formText(note, tab, noteName));
    column->addWidget(body);
    column->addStretch(1);
    return tab;
}

void frmSetup::showRole()
{
    // The server path panel only while "Terminal" is chosen.
    if (Option1[0]->isChecked())
        rolePlace_->setCurrentWidget(lblServerRole);
    else
        rolePlace_->setCurrentWidget(Picture1);
}

void frmSetup::showEngine()
{
    // Position 1 is PostgreSQL. The five connection fields are enabled only for it, while the
    // engine list itself stays usable.
    const bool postgres = cboDbEngine->currentIndex() == 1;
    for (QWidget* field :
         {static_cast<QWidget*>(txtPgHost), static_cast<QWidget*>(txtPgPort), static_cast<QWidget*>(txtPgDatabase),
          static_cast<QWidget*>(txtPgUser), static_cast<QWidget*>(txtPgPassword)})
        field->setEnabled(postgres);
}

void frmSetup::loadSettings()
{
    namespace d = frmsetup_detail;
    // Reads the stored values afresh, so any unsaved edits on screen are replaced.
    const TerminalSettings t = TerminalSettings::read(config_);

    // A dbRole of "0" checks Server; any other value, including an empty one, checks Terminal.
    Option1[t.dbRole == u"0" ? 0 : 1]->setChecked(true);
    txtServerPath->setText(t.dbPath);
    // The list is editable, so a stored id that is not one of the entries still shows as text.
    cboTerminalName->setCurrentText(t.touchScreenId);
    txtRestaurantName->setText(t.restaurantName);
    drawerHours->load(t);
    drawerCodes->load(t);
    // A stored drawer count outside "0" to "2" shows "0", and a seating chart outside "1" to "5"
    // shows "1".
    d::selectText(cboNumberDrawers, t.numberDrawers, QStringLiteral("0"));
    d::selectText(cboDefaultSeatingChart, t.defaultSeatingChart, QStringLiteral("1"));

    // When the index does not actually change, no signal fires. That is why showEngine is also
    // called at the end.
    cboDbEngine->setCurrentIndex(t.usesPostgres() ? 1 : 0);
    txtPgHost->setText(t.pgHost);
    txtPgPort->setText(t.pgPort);
    txtPgDatabase->setText(t.pgDatabase);
    txtPgUser->setText(t.pgUser);
    // The password stays in the store: the field starts empty and is written
    // only when typed into.
    txtPgPassword->clear();
    // The placeholder shows only whether a password is stored; an absent or empty one shows
    // kPasswordNone.
    txtPgPassword->setPlaceholderText(
        (t.pgPassword.value_or(QString()).isEmpty() ? d::kPasswordNone : d::kPasswordStored).toString());
    // Reset after clear so the next save keeps the stored password unless the user types into the
    // field.
    passwordEdited_ = false;

    // Called directly because setChecked and setCurrentIndex emit nothing when the value is
    // already set, which would leave the panel or the fields out of step.
    showRole();
    showEngine();
}

void frmSetup::saveSettings()
{
    namespace d = frmsetup_detail;
    // Starts from a default-built object, so every value meant to persist is set here. The
    // password is the one field set only after an edit.
    TerminalSettings t;
    t.dbPath = txtServerPath->text();
    t.dbRole = Option1[0]->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
    drawerHours->store(t);
    drawerCodes->store(t);
    t.numberDrawers = cboNumberDrawers->currentText();
    t.defaultSeatingChart = cboDefaultSeatingChart->currentText();
    t.touchScreenId = cboTerminalName->currentText();
    t.restaurantName = txtRestaurantName->text();
    // Maps list position 1 to "POSTGRESQL" and position 0 to "SQLITE".
    t.dbEngine = cboDbEngine->currentIndex() == 1 ? d::kEnginePostgres.toString() : d::kEngineSqlite.toString();
    t.pgHost = txtPgHost->text();
    t.pgPort = txtPgPort->text();
    t.pgDatabase = txtPgDatabase->text();
    t.pgUser = txtPgUser->text();
    if (passwordEdited_) t.pgPassword = txtPgPassword->text();  // else the stored one stays

    // Every value in one write: a failed save changes nothing.
    if (!t.write(config_)) {
        ui::showMessage(this, d::kSaveErrorText.toString(), d::kSaveErrorTitle.toString(), ui::MessageIcon::Critical);
        return;
    }
    ui::showMessage(this, d::kSavedText.toString(), d::kSavedTitle.toString(), ui::MessageIcon::Information);
    // Reloading after a successful write shows the values as stored and resets both the password
    // field and passwordEdited_. On failure the method has already returned, leaving the screen as
    // typed.
    loadSettings();
}

void frmSetup::browseForFolder()
{
    // chooseFolder_ receives the field's current text as its starting point; the default chooser
    // falls back to the root when that is not an existing folder.
    QString chosen = chooseFolder_(this, QStringLiteral("Select the Application Path"), txtServerPath->text());
    const qsizetype nul = chosen.indexOf(QChar(0));
    // Keeps only the text before the first NUL character, if there is one: "abc" followed by a NUL
    // and "def" becomes "abc".
    if (nul >= 0) chosen.truncate(nul);
    // Cancelling the chooser leaves the field empty.
    txtServerPath->setText(chosen);
}

void frmSetup::showMapDriveHelp()
{
    // There are no drive letters to map here: the server's shared folder is
    // mounted by the system, and this window only stores where it is mounted.
    const QString text =
        QStringList{
            QStringLiteral(
                "There are no drive letters here: the server's shared Tamzo POS folder is mounted as a folder."),
            QStringLiteral(
                "1. On the server, share the Tamzo POS folder (the one with the DATA folder), e.g. with Samba."),
            QStringLiteral("2. Add a line to /etc/fstab on this terminal, e.g.:"),
            QStringLiteral("//server/tamzo /mnt/tamzo cifs guest,_netdev 0 0"),
            QStringLiteral("3. Run 'sudo mount -a'; it is mounted again at every start."),
            QStringLiteral("4. Select /mnt/tamzo as the server location and save the settings."),
            QStringLiteral("With several terminals, a PostgreSQL server is the safer choice."),
        }
            .join(u'\n');
    ui::showMessage(this, text, QStringLiteral("How To Map A Network Drive"), ui::MessageIcon::Information);
}

void frmSetup::saveScreenshots(const QString& dir)
{
    // File names indexed by tab position; the loop stops after four tabs even if more exist.
    static const char* const kNames[] = {"database", "general", "drawer_hours", "drawer_codes"};
    QDir().mkpath(dir);
    if (!isVisible()) show();
    // The current tab is remembered and restored afterwards, so taking the pictures leaves the
    // window on the tab the user had open.
    const int current = SSTab1->currentIndex();
    for (int i = 0; i < SSTab1->count() && i < 4; ++i) {
        SSTab1->setCurrentIndex(i);
        QCoreApplication::processEvents();
        // processEvents lets the newly selected tab lay out and paint before grab. The third tab
        // (i = 2) is saved as setup_3_drawer_hours.png.
        grab().save(QDir(dir).filePath(QStringLiteral("setup_%1_%2.png").arg(i + 1).arg(QLatin1String(kNames[i]))));
    }
    SSTab1->setCurrentIndex(current);
}

}  // namespace tamzo::setup
