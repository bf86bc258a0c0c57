#pragma once
// The manager screen's smaller panels: the database backup, the data source
// notice, the language packs, multimedia and the terminal settings notice.

#include "core/context.h"
#include "manager/panels/managerpanel.h"

class QLineEdit;

namespace tamzo::manager {

// "DATABASE BACKUP UTILITY": a backup of the database into a folder.
class BackupPanel : public ManagerPanel {
    Q_OBJECT
public:
    BackupPanel(AppContext& context, QWidget* screen);

private:
    AppContext& context_;
    QLineEdit* backupFolder_ = nullptr;
};

// "Data Sources": where this terminal finds the restaurant's database.
class DataSourcePanel : public ManagerPanel {
    Q_OBJECT
public:
    explicit DataSourcePanel(QWidget* screen);
};

// "Language Packs": none are installed.
class LanguagesPanel : public ManagerPanel {
    Q_OBJECT
public:
    explicit LanguagesPanel(QWidget* screen);
};

// "Multimedia": the module is not installed.
class MultimediaPanel : public ManagerPanel {
    Q_OBJECT
public:
    explicit MultimediaPanel(QWidget* screen);
};

// "Terminal Settings": where this terminal's settings are changed.
class RegistryPanel : public ManagerPanel {
    Q_OBJECT
public:
    explicit RegistryPanel(QWidget* screen);
};

}  // namespace tamzo::manager
