/*
 * Builds the restore window and runs restoreBackup on the chosen file. Every change of folder goes
 * through setFolder: the folder box, activating a folder in the list and the constructor all call
 * it, and it clears the selection and refills both lists. selectFile records the full path that
 * restore passes on. While restore runs, busy_ makes reject ignore Escape, and each percentage
 * reported is logged in progressSeen_.
 */
#include "backup/frmrestore.h"

#include "backup/dialogparts.h"
#include "backup/service/backup.h"
#include "backup/service/restore.h"
#include "ui/widgets.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace tamzo::backup {

frmRestoreDatabase::frmRestoreDatabase(AppContext& context, QWidget* parent) : QDialog(parent), context_(context)
{
    setObjectName(QStringLiteral("xBO_frmRestoreDatabase"));
    setWindowTitle(QStringLiteral("Restore Database ...."));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dialogHeading(QStringLiteral("Select Backed Up File and Click on  Restore Button"), this));

    txtFolder = new QLineEdit(this);
    txtFolder->setObjectName(QStringLiteral("txtFolder"));
    layout->addWidget(txtFolder);
    auto* lists = new QHBoxLayout;
    Dir1 = new QListWidget(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    lists->addWidget(Dir1);
    lists->addWidget(File1);
    layout->addLayout(lists, 1);

    layout->addWidget(new QLabel(QStringLiteral("Selected Back Up File Path"), this));
    lblSelectedFile = new QLabel(this);
    lblSelectedFile->setObjectName(QStringLiteral("lblSelectedFile"));
    lblSelectedFile->setFrameShape(QFrame::Panel);
    lblSelectedFile->setFrameShadow(QFrame::Sunken);
    layout->addWidget(lblSelectedFile);

    lblProgress = new QLabel(this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setVisible(false);
    layout->addWidget(lblProgress);
    ProgressBar1 = dialogProgress(QStringLiteral("ProgressBar1"), this);
    layout->addWidget(ProgressBar1);
    cmdRestore = dialogCommand(QStringLiteral("cmdRestore"), QStringLiteral("&Restore DB"), this);
    layout->addWidget(cmdRestore);

    connect(txtFolder, &QLineEdit::returnPressed, this, [this] { setFolder(txtFolder->text()); });
    connect(Dir1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { setFolder(QDir(folder_).absoluteFilePath(item->text())); });
    connect(File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { selectFile(item->text()); });
    connect(cmdRestore, &QPushButton::clicked, this, [this] { restore(); });

    // Opens on the folder of the last backup, else the home folder.
    const QString last = storedBackupPath(context_.config());
    // Falls back to the home folder when nothing is stored, the stored path is not a folder, or
    // setFolder refuses it; a refusal still shows its notice first.
    if (last.isEmpty() || !QFileInfo(last).isDir() || !setFolder(last)) setFolder(QDir::homePath());
    move(0, 0);
    resize(520, 420);
}

bool frmRestoreDatabase::setFolder(const QString& folder)
{
    const QDir dir(folder);
    // A missing or unreadable folder keeps the previous folder_ and puts it back in the box, so
    // the box still matches the lists.
    if (!dir.exists() || !QFileInfo(dir.absolutePath()).isReadable()) {
        ui::showMessage(this, QStringLiteral("Folder Can not be Accessed ..."),
                        QStringLiteral("Drive not Accessed ..."), ui::MessageIcon::Information);
        txtFolder->setText(folder_);
        return false;
    }
    folder_ = QDir::cleanPath(dir.absolutePath());
    selected_.clear();
    lblSelectedFile->clear();
    txtFolder->setText(folder_);
    Dir1->clear();
    // The root has no parent, so ".." is only offered below it.
    if (!dir.isRoot()) Dir1->addItem(QStringLiteral(".."));
    Dir1->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    File1->clear();
    // Lists files only, sorted by name regardless of case, so "a.BAK" comes before "B.BAK".
    File1->addItems(dir.entryList({QStringLiteral("*.BAK")}, QDir::Files, QDir::Name | QDir::IgnoreCase));
    return true;
}

void frmRestoreDatabase::selectFile(const QString& fileName)
{
    const auto found = File1->findItems(fileName, Qt::MatchExactly);
    // A name that is not in the list leaves the earlier selection untouched.
    if (found.isEmpty()) return;
    File1->setCurrentItem(found.front());
    // The full path, e.g. folder "/backups" and file "x.BAK" give "/backups/x.BAK".
    selected_ = QDir(folder_).filePath(fileName);
    lblSelectedFile->setText(selected_);
}

bool frmRestoreDatabase::restore()
{
    if (selected_.isEmpty()) {
        ui::showMessage(this, QStringLiteral("Select Backup File Path and then Click Restore Button..."),
                        QStringLiteral("Select Path ..."), ui::MessageIcon::Information);
        return false;
    }
    busy_ = true;
    // Cleared at the start of each attempt, so progressSeen covers only the latest restore.
    progressSeen_.clear();
    cmdRestore->setEnabled(false);
    lblProgress->setText(QStringLiteral("Uncompressing Database"));
    lblProgress->setVisible(true);
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    const RestoreResult r = restoreBackup(context_.database(), selected_, [this](int percent) {
        progressSeen_.push_back(percent);
        lblProgress->setText(QStringLiteral("Uncompressing Database"));
        ProgressBar1->setValue(percent);
        // At 100 percent the label names the next step; any later call below 100 resets it to the
        // decoding text first.
        if (percent >= 100) lblProgress->setText(QStringLiteral("Restoring Uncompressed File ..."));
        QCoreApplication::processEvents();
    });
    // The bar is reset whatever the outcome.
    ProgressBar1->setValue(0);
    // Cleared before the outcome is handled, so Escape can close the window again after either
    // result.
    busy_ = false;
    cmdRestore->setEnabled(true);
    if (!r.ok) {
        ProgressBar1->setVisible(false);
        lblProgress->setVisible(false);
        ui::showMessage(this, QStringLiteral("The database was not restored:\r") + r.error,
                        QStringLiteral("Restore Database ...."), ui::MessageIcon::Warning);
        return false;
    }
    close();
    return true;
}

void frmRestoreDatabase::reject()
{
    // Escape can arrive through processEvents during a restore; returning here keeps the window
    // from closing while the restore is still running.
    if (busy_) return;
    QDialog::reject();
}

}  // namespace tamzo::backup
