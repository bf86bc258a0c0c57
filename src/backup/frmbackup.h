#pragma once
// The back-office window "Back up Database ...": the folder box (Text2) starts
// at the folder of the last backup; "..." chooses a folder; "Create Backup"
// copies the live database into it as POS.DBX, with a compressed .BAK beside
// it for the restore window, remembers the folder and says where the copy went.
//
//     auto* w = new backup::frmBackUp(context, this);
//     w->setAttribute(Qt::WA_DeleteOnClose);
//     w->show();

#include "core/context.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

namespace tamzo::backup {

class frmBackUp : public QDialog {
    Q_OBJECT
public:
    explicit frmBackUp(AppContext& context, QWidget* parent = nullptr);

    // "Create Backup"; true when the copy was made.
    bool createBackup();

private:
    QLineEdit* Text2 = nullptr;           // the folder box
    QPushButton* cmdBrowse = nullptr;     // "..."
    QPushButton* cmdBackup = nullptr;     // "Create Backup"
    QProgressBar* progressBar = nullptr;  // shown while the .BAK is written

    void chooseFolder();
    AppContext& context_;
};

}  // namespace tamzo::backup
