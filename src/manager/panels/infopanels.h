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

// A panel that only tells something and closes: "Language Packs" (none are
// installed), "Multimedia" (the module is not installed) and "Terminal
// Settings" (where this terminal's settings are changed).
struct Notice {
    const char* name;  // the panel's object name
    QRect rect;        // design rectangle on the screen
    const char* title;
    const char* textName;  // the note's object name
    const char* text;
    QRect textRect;  // in the panel
    double points;
    bool bold;
    const char* closeName;  // the close button's object name
    const char* closeCaption;
    QRect closeRect;  // in the panel
};
class NoticePanel : public ManagerPanel {
    Q_OBJECT
public:
    NoticePanel(const Notice& notice, QWidget* screen);

    static const Notice kLanguages;
    static const Notice kMultimedia;
    static const Notice kRegistry;
};

}  // namespace tamzo::manager
