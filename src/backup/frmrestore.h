#pragma once
// The back-office window "Restore Database ....": a folder list and the
// folder's "*.BAK" files; clicking a file selects it; "&Restore DB" decodes it
// with the progress bar running and, when it is a sound database of this
// system, puts it in place of the live database and closes the window. A
// backup that cannot be used is reported and nothing is replaced. Escape
// closes the window, except while a restore is under way.
//
//     auto* w = new backup::frmRestoreDatabase(context, this);
//     w->setAttribute(Qt::WA_DeleteOnClose);
//     w->show();

#include "core/context.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include <vector>

namespace tamzo::backup {

class frmRestoreDatabase : public QDialog {
    Q_OBJECT
public:
    explicit frmRestoreDatabase(AppContext& context, QWidget* parent = nullptr);

    // Moves the lists to a folder; false (and the notice) when it cannot be read.
    bool setFolder(const QString& folder);
    QString currentFolder() const { return folder_; }
    // Selects a file of the list by name, as clicking it does.
    void selectFile(const QString& fileName);
    QString selectedFile() const { return selected_; }

    // "&Restore DB"; true when the database was replaced.
    bool restore();
    // Every percentage the progress bar was given during the last restore.
    const std::vector<int>& progressSeen() const { return progressSeen_; }

protected:
    void reject() override;

private:
    QLineEdit* txtFolder = nullptr;     // the current folder (type one and press Enter)
    QListWidget* Dir1 = nullptr;        // ".." and the folders in it
    QListWidget* File1 = nullptr;       // its *.BAK files
    QLabel* lblSelectedFile = nullptr;  // the chosen file
    QLabel* lblProgress = nullptr;      // "Uncompressing Database" / "Restoring Uncompressed File ..."
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* cmdRestore = nullptr;  // "&Restore DB"

    AppContext& context_;
    QString folder_;
    QString selected_;
    bool busy_ = false;
    std::vector<int> progressSeen_;
};

}  // namespace tamzo::backup
