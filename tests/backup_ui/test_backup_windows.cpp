// The backup and restore windows: the folder box and its messages, the .BAK
// list, the progress the restore shows, a refused backup reported with the
// window left open, a good one restored; and pictures of both windows.

#include "backup/frmbackup.h"
#include "backup/frmrestore.h"
#include "backup/service/backup.h"
#include "backup/service/codec.h"
#include "common/fixtures.h"
#include "common/testdb.h"
#include "common/text.h"
#include "common/widgets/controls.h"
#include "common/widgets/messages.h"
#include "core/context.h"
#include "ui/widgets.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::backup;

namespace {

using tamzo::test::s;

// Each test gets its own configuration folder, output folder and SQLite database, with the
// database reached only through an AppContext.
class BackupWindows : public ::testing::Test {
protected:
    QTemporaryDir configDir;
    QTemporaryDir out;
    std::unique_ptr<test::TestDatabase> holder;
    std::unique_ptr<AppContext> context;

    void SetUp() override
    {
        // Message boxes are answered yes and their record is emptied before each test, so every
        // test counts only its own messages.
        test::messages().setAnswer(true);
        test::messages().clear();
        holder = test::makeTestDatabase(db::Engine::SQLite);
        ASSERT_TRUE(holder);
        // Closing the holder's connection leaves the context's as the only one. A restore is
        // refused while another connection holds the database.
        holder->db().close();  // the program's own connection is the context's
        context = std::make_unique<AppContext>(holder->info(), ConfigStore(configDir.path()));
        // Every test starts with FIRST as the only marker.
        mark("FIRST");
    }
    void TearDown() override
    {
        // context is set only if SetUp got that far, so it is checked before its connection is
        // closed.
        if (context) context->database().close();
    }
    void mark(const char* reason)
    {
        ASSERT_TRUE(context->database().exec(s("INSERT INTO VOID_REASONS (VOID_REASON) VALUES (?)"), {s(reason)}).ok());
    }
    QStringList reasons()
    {
        QStringList out;
        for (const db::Row& r :
             context->database().query(s("SELECT VOID_REASON FROM VOID_REASONS ORDER BY VOID_REASON")).rows)
            out << r.text(u"VOID_REASON");
        return out;
    }
    // The ASSERT here ends only this helper, not the calling test.
    static void write(const QString& path, const QByteArray& data)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
};

}  // namespace

TEST_F(BackupWindows, BackupAsksForAFolderThenCopiesAndRemembersIt)
{
    frmBackUp window(*context);
    EXPECT_EQ(window.windowTitle(), s("Back up Database ..."));
    EXPECT_TRUE(test::control<QLineEdit>(window, "Text2")->text().isEmpty());
    // With the folder box empty, createBackup returns false and shows exactly one prompt.
    EXPECT_FALSE(window.createBackup());
    ASSERT_EQ(test::messages().messages().size(), 1u);
    EXPECT_EQ(test::messages().messages()[0].text, s("Select Backup File Path and then Click Create Backup Button..."));
    EXPECT_EQ(test::messages().messages()[0].title, s("Select Backup Path ..."));

    test::messages().clear();
    const QString folder = out.filePath(s("nightly"));
    // The folder is given with a trailing "/". After the backup, both the box and the stored path
    // show it without one.
    test::control<QLineEdit>(window, "Text2")->setText(folder + s("/"));
    test::control<QPushButton>(window, "cmdBackup")->click();
    ASSERT_EQ(test::messages().messages().size(), 1u);
    EXPECT_EQ(test::messages().messages()[0].text, s("DB Backup Successful. File Saved to: ") + folder + s("/POS.DBX"));
    EXPECT_EQ(test::messages().messages()[0].title, s("Tamzo Database Backup Status"));
    EXPECT_EQ(test::messages().messages()[0].icon, ui::MessageIcon::Information);
    EXPECT_EQ(test::control<QLineEdit>(window, "Text2")->text(), folder);
    EXPECT_EQ(storedBackupPath(context->config()), folder);
    // The click must also leave exactly one .BAK in the folder.
    EXPECT_EQ(QDir(folder).entryList({s("*.BAK")}, QDir::Files).size(), 1);

    // The next window opens on the remembered folder.
    frmBackUp next(*context);
    EXPECT_EQ(test::control<QLineEdit>(next, "Text2")->text(), folder);
}

TEST_F(BackupWindows, RestoreListsBakFilesAndRestoresWithProgress)
{
    // The backup holds FIRST. Afterwards SECOND replaces it, so a good restore brings FIRST back.
    const BackupResult made = backupNow(*context, out.path());
    ASSERT_TRUE(made.ok) << made.error.toStdString();
    context->database().exec(s("DELETE FROM VOID_REASONS"));
    mark("SECOND");
    // damaged.bak begins like a coded backup, but its body is not one. notes.txt and the folder
    // "older" test what the two lists show.
    write(out.filePath(s("damaged.bak")), QByteArray("HE3\rnot really"));
    write(out.filePath(s("notes.txt")), "x");
    QDir(out.path()).mkdir(s("older"));

    frmRestoreDatabase window(*context);
    // The window opens on the folder that backupNow stored, in its cleaned form.
    EXPECT_EQ(window.currentFolder(), QDir::cleanPath(out.path()));
    QStringList files;
    for (int i = 0; i < test::control<QListWidget>(window, "File1")->count(); ++i)
        files << test::control<QListWidget>(window, "File1")->item(i)->text();
    // File1 lists both the lower-case .bak and the upper-case .BAK, and leaves out notes.txt.
    EXPECT_EQ(files, (QStringList{s("damaged.bak"), QFileInfo(made.compressedFile).fileName()}));
    EXPECT_TRUE(test::control<QListWidget>(window, "Dir1")->findItems(s("older"), Qt::MatchExactly).size() == 1);
    EXPECT_FALSE(test::control<QProgressBar>(window, "ProgressBar1")->isVisible());

    // Nothing chosen.
    EXPECT_FALSE(window.restore());
    ASSERT_EQ(test::messages().messages().size(), 1u);
    EXPECT_EQ(test::messages().messages()[0].text, s("Select Backup File Path and then Click Restore Button..."));
    EXPECT_EQ(test::messages().messages()[0].title, s("Select Path ..."));

    // A damaged backup: reported, nothing replaced, the window stays.
    test::messages().clear();
    // The window is shown first, so isVisible afterwards tells whether a restore closed it.
    window.show();
    window.selectFile(s("damaged.bak"));
    EXPECT_EQ(test::control<QLabel>(window, "lblSelectedFile")->text(), out.filePath(s("damaged.bak")));
    EXPECT_FALSE(window.restore());
    ASSERT_EQ(test::messages().messages().size(), 1u);
    EXPECT_EQ(test::messages().messages()[0].icon, ui::MessageIcon::Warning);
    EXPECT_EQ(reasons(), QStringList{s("SECOND")});
    EXPECT_TRUE(window.isVisible());

    // The good one.
    test::messages().clear();
    window.selectFile(QFileInfo(made.compressedFile).fileName());
    // A good restore shows no message and hides the window.
    EXPECT_TRUE(window.restore());
    EXPECT_TRUE(test::messages().messages().empty());
    ASSERT_FALSE(window.progressSeen().empty());
    EXPECT_EQ(window.progressSeen().back(), 100);
    // The progress values must never go down and must end at 100.
    EXPECT_TRUE(std::is_sorted(window.progressSeen().begin(), window.progressSeen().end()));
    EXPECT_EQ(test::control<QLabel>(window, "lblProgress")->text(), s("Restoring Uncompressed File ..."));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(reasons(), QStringList{s("FIRST")});
}

TEST_F(BackupWindows, RestoreFolderThatCannotBeOpened)
{
    frmRestoreDatabase window(*context);
    const QString before = window.currentFolder();
    // A folder that cannot be opened is refused with a message, and the current folder stays as it
    // was.
    EXPECT_FALSE(window.setFolder(out.filePath(s("no such folder"))));
    ASSERT_EQ(test::messages().messages().size(), 1u);
    EXPECT_EQ(test::messages().messages()[0].text, s("Folder Can not be Accessed ..."));
    EXPECT_EQ(test::messages().messages()[0].title, s("Drive not Accessed ..."));
    EXPECT_EQ(window.currentFolder(), before);
}

// Pictures for review (scripts/screenshots.sh).
TEST_F(BackupWindows, Screenshots)
{
    const QString shots = test::screenshotFolder();
    ASSERT_FALSE(shots.isEmpty());
    QDir().mkpath(shots);
    // A backup is made first, so File1 has an item 0 to select.
    ASSERT_TRUE(backupNow(*context, out.path()).ok);
    frmBackUp backupWindow(*context);
    backupWindow.show();
    EXPECT_TRUE(backupWindow.grab().save(shots + s("/backup_window.png")));
    frmRestoreDatabase restoreWindow(*context);
    restoreWindow.show();
    restoreWindow.selectFile(test::control<QListWidget>(restoreWindow, "File1")->item(0)->text());
    // The label and bar are set by hand so the picture shows a restore part-way, at 42.
    test::control<QLabel>(restoreWindow, "lblProgress")->setText(s("Uncompressing Database"));
    test::control<QLabel>(restoreWindow, "lblProgress")->setVisible(true);
    test::control<QProgressBar>(restoreWindow, "ProgressBar1")->setValue(42);
    test::control<QProgressBar>(restoreWindow, "ProgressBar1")->setVisible(true);
    EXPECT_TRUE(restoreWindow.grab().save(shots + s("/restore_window.png")));
}
