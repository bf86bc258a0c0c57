#pragma once
// The terminal setup window: whether this machine is the server or a
// terminal, where the server's program folder is (or which PostgreSQL server
// holds the database), the terminal name, the restaurant name, the default
// seating chart, the number of cash drawers, which drawer opens at which hour
// and the codes that open each drawer. It talks to the configuration store
// only. The TamzoSetup program shows it on its own; the back office shows the
// same window as "Tamzo Setup".

#include "core/config_store.h"

#include <QtWidgets/QWidget>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedLayout;
class QTabWidget;
class QGroupBox;

namespace tamzo::ui {
class Panel;
class TouchButton;
}  // namespace tamzo::ui

namespace tamzo::setup {

class DrawerCodesGroup;
class DrawerHoursGroup;

class frmSetup : public QWidget {
    Q_OBJECT
public:
    // backOffice: shown from the back office (caption "Tamzo Setup") rather
    // than as the setup program's own window.
    explicit frmSetup(ConfigStore config, bool backOffice = false, QWidget* parent = nullptr);
    ~frmSetup() override;

    // Shows the stored values (defaults for those that cannot be read).
    void loadSettings();
    // Writes every value in one write (TerminalSettings): when it fails
    // nothing is changed and a message says so, else says the settings are
    // stored and shows them again.
    void saveSettings();

    // The folder chooser behind btnOpenFolder: (parent, prompt, starting
    // folder) → the chosen folder, empty when cancelled. Tests put their own.
    using FolderChooser = std::function<QString(QWidget*, const QString&, const QString&)>;
    void setFolderChooser(FolderChooser chooser) { chooseFolder_ = std::move(chooser); }

    // Saves a picture of each tab as <dir>/setup_<n>_<tab>.png.
    void saveScreenshots(const QString& dir);

private:
    // "Database"
    std::array<QRadioButton*, 2> Option1{};  // 0 "Server", 1 "Terminal"

    // "Drawer Hours" and "Drawer Codes"
    DrawerHoursGroup* drawerHours = nullptr;
    DrawerCodesGroup* drawerCodes = nullptr;

    QTabWidget* SSTab1 = nullptr;
    QLabel* lblServerRole = nullptr;  // shown while "Server" is chosen
    ui::Panel* Picture1 = nullptr;    // the server path, while "Terminal" is chosen
    QLineEdit* txtServerPath = nullptr;
    ui::TouchButton* btnOpenFolder = nullptr;
    QGroupBox* fraPostgres = nullptr;
    QComboBox* cboDbEngine = nullptr;
    QLineEdit* txtPgHost = nullptr;
    QLineEdit* txtPgPort = nullptr;
    QLineEdit* txtPgDatabase = nullptr;
    QLineEdit* txtPgUser = nullptr;
    QLineEdit* txtPgPassword = nullptr;

    // "General"
    QLineEdit* txtRestaurantName = nullptr;
    QComboBox* cboTerminalName = nullptr;
    QComboBox* cboDefaultSeatingChart = nullptr;
    QComboBox* cboNumberDrawers = nullptr;

    QWidget* buildDatabaseTab();
    QWidget* buildGeneralTab();
    // A tab of a note over one group of fields.
    QWidget* buildNoteTab(const QString& name, const QString& note, const QString& noteName, QWidget* body);
    void showRole();
    void showEngine();
    void browseForFolder();
    void showMapDriveHelp();

    ConfigStore config_;
    QStackedLayout* rolePlace_ = nullptr;
    FolderChooser chooseFolder_;
    bool passwordEdited_ = false;
};

}  // namespace tamzo::setup
