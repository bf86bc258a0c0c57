/*
 * Builds the backup window and drives a backup through backupNow, which copies the database into
 * the chosen folder, writes the compressed file and stores the folder. The folder box is filled
 * from the stored path when the window is built, changed by the folder picker, and read once for
 * each click of Create Backup. The progress callback moves the bar and handles pending events, so
 * the window repaints while the work runs on this thread.
 */
#include "backup/frmbackup.h"

#include "backup/dialogparts.h"
#include "backup/service/backup.h"
#include "ui/widgets.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace tamzo::backup {

frmBackUp::frmBackUp(AppContext& context, QWidget* parent) : QDialog(parent), context_(context)
{
    setObjectName(QStringLiteral("xBO_frmBackUp"));
    setWindowTitle(QStringLiteral("Back up Database ..."));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dialogHeading(QStringLiteral("Select Path Where to Store Backup"), this));
    layout->addWidget(new QLabel(QStringLiteral("Select Path and Click on Create Backup."), this));

    auto* row = new QHBoxLayout;
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    // Empty when no backup folder has been stored yet, in which case the placeholder shows.
    Text2->setText(storedBackupPath(context_.config()));
    Text2->setPlaceholderText(QStringLiteral("/"));
    // Stretch factor 1 gives the box the row's spare width while "..." keeps its own size.
    row->addWidget(Text2, 1);
    cmdBrowse = new QPushButton(QStringLiteral("..."), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    row->addWidget(cmdBrowse);
    layout->addLayout(row);

    progressBar = dialogProgress(QStringLiteral("progressBar"), this);
    layout->addWidget(progressBar);
    cmdBackup = dialogCommand(QStringLiteral("cmdBackup"), QStringLiteral("Create Backup"), this);
    layout->addWidget(cmdBackup);

    auto* advice = new QLabel(QStringLiteral("Best Practice: If you haven't already done so, map a network drive to a "
                                             "different terminal on which to store the backup in case the local hard "
                                             "drive malfunctions."),
                              this);
    advice->setWordWrap(true);
    layout->addWidget(advice);

    connect(cmdBrowse, &QPushButton::clicked, this, &frmBackUp::chooseFolder);
    connect(cmdBackup, &QPushButton::clicked, this, [this] { createBackup(); });
    resize(480, 260);
}

void frmBackUp::chooseFolder()
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Select Database Backup Folder ..."), Text2->text());
    // A cancelled picker returns an empty string, which leaves the folder already in the box as it
    // was.
    if (!folder.isEmpty()) Text2->setText(folder);
}

bool frmBackUp::createBackup()
{
    // Only the trimmed text is used, so a box holding nothing but spaces counts as empty and no
    // backup is tried.
    const QString folder = Text2->text().trimmed();
    if (folder.isEmpty()) {
        ui::showMessage(this, QStringLiteral("Select Backup File Path and then Click Create Backup Button..."),
                        QStringLiteral("Select Backup Path ..."), ui::MessageIcon::Information);
        return false;
    }
    progressBar->setValue(0);
    progressBar->setVisible(true);
    const BackupResult r = backupNow(context_, folder, [this](int percent) {
        progressBar->setValue(percent);
        // Handles pending events so each new value is painted while a long encode runs on this
        // thread.
        QCoreApplication::processEvents();
    });
    progressBar->setVisible(false);
    // Shows the folder without its trailing separator, matching what backupNow stored as BACKUP
    // PATH; this happens on failure as well.
    Text2->setText(withoutTrailingSeparator(folder));
    if (!r.ok) {
        ui::showMessage(this, QStringLiteral("The backup was not made:\r") + r.error,
                        QStringLiteral("Tamzo Database Backup Status"), ui::MessageIcon::Warning);
        return false;
    }
    ui::showMessage(this, QStringLiteral("DB Backup Successful. File Saved to: ") + r.plainFile,
                    QStringLiteral("Tamzo Database Backup Status"), ui::MessageIcon::Information);
    return true;
}

}  // namespace tamzo::backup
