/*
 * Builds the backup panel, the data-source panel and the notice panels. The backup panel fills its
 * folder from the stored backup path and reports the outcome of backupNow in a message box. The
 * data-source panel only shows or hides an explanation. Each NoticePanel is built from one Notice
 * record: a title, a wrapped note and a button that hides it. None of these panels sends the
 * screen a signal; each close button hides its own panel.
 */
#include "manager/panels/infopanels.h"

#include "backup/service/backup.h"

#include <QtWidgets/QLineEdit>

namespace tamzo::manager {

BackupPanel::BackupPanel(AppContext& context, QWidget* screen)
    : ManagerPanel(screen, s("picDBBackup"), QRect(200, 120, 520, 300), s("DATABASE BACKUP UTILITY")), context_(context)
{
    ManagerPanel* p = this;
    label(p, s("lblBackupFolder"), s("Folder:"), QRect(20, 60, 100, 32), 12, true);
    // The field starts with the configured backup path; the user may change it before pressing
    // Backup Now.
    backupFolder_ = field(p, s("Dir1"), backup::storedBackupPath(context_.config()), QRect(120, 60, 380, 32), 11);
    connect(button(p, s("btnBackupNow"), s("Backup Now"), QRect(60, 200, 180, 60), 12), &QAbstractButton::clicked, this,
            [this] {
                // Each press backs up to the field's current text with surrounding spaces trimmed;
                // on failure, r.error follows the fixed message after a "\r".
                const backup::BackupResult r = backup::backupNow(context_, backupFolder_->text().trimmed());
                if (r.ok)
                    ui::showMessage(window(), s("Your database has been successfully backup up"),
                                    s("POS DB Backup Complete"), ui::MessageIcon::Information);
                else
                    ui::showMessage(window(), s("The database was not backed up.\r") + r.error, s("POS DB Backup"),
                                    ui::MessageIcon::Critical);
            });
    connect(button(p, s("btnHidePicDBBackup"), s("Close"), QRect(280, 200, 180, 60), 12), &QAbstractButton::clicked, p,
            &QWidget::hide);
}

DataSourcePanel::DataSourcePanel(QWidget* screen)
    : ManagerPanel(screen, s("picBackup"), QRect(200, 120, 520, 320), s("Data Sources"))
{
    ManagerPanel* p = this;
    label(p, s("lblDataSourceNote"), s("Set up where this terminal finds the restaurant's database."),
          QRect(20, 40, 480, 40), 11, false, Qt::AlignCenter)
        ->setWordWrap(true);
    ui::Label* message =
        label(p, s("lblDataSourceMessage"),
              s("This terminal is a server and contains a database. Use the data source utility to set up "
                "databases on non-server terminals only."),
              QRect(20, 90, 480, 80), 11, true, Qt::AlignCenter);
    // The note starts hidden and only the Server button shows it.
    message->setWordWrap(true);
    message->hide();
    connect(button(p, s("btnDataSourceServer"), s("Server"), QRect(20, 230, 150, 60)), &QAbstractButton::clicked,
            message, &QWidget::show);
    // One loop wires both Client and Close: each hides the note and then the panel, so the note is
    // hidden again the next time the panel opens. Close sits at x = 350 and Client at x = 185.
    for (const char* name : {"btnDataSourceClient", "btnHideSettings"}) {
        // name is a char pointer, so it is wrapped in QByteArray to compare the text; == on the
        // bare pointers would compare addresses.
        const bool close = QByteArray(name) == "btnHideSettings";
        connect(button(p, s(name), close ? s("Close") : s("Client"), QRect(close ? 350 : 185, 230, 150, 60)),
                &QAbstractButton::clicked, this, [message, p] {
                    message->hide();
                    p->hide();
                });
    }
}

// Fields in order: panel name, panel rectangle, title, note name, note text, note rectangle, point
// size, bold, button name, caption, button rectangle.
const Notice NoticePanel::kLanguages{"picLanguages",
                                     QRect(250, 120, 420, 320),
                                     "Language Packs",
                                     "lblNoLanguages",
                                     "No Language Packs Found!",
                                     QRect(20, 60, 380, 40),
                                     13,
                                     true,
                                     "btnHidePicLanguage",
                                     "Done",
                                     QRect(130, 240, 160, 60)};
const Notice NoticePanel::kMultimedia{"picMultimedia",
                                      QRect(250, 120, 420, 320),
                                      "Multimedia",
                                      "lblMultimediaNote",
                                      "The multimedia module is not installed or is misconfigured.",
                                      QRect(20, 60, 380, 80),
                                      13,
                                      true,
                                      "btnHideMultimedia",
                                      "Finished",
                                      QRect(130, 240, 160, 60)};
const Notice NoticePanel::kRegistry{
    "picRegistry",
    QRect(200, 120, 520, 320),
    "Terminal Settings",
    "lblRegistryNote",
    "This terminal's name, database and printers are kept in its configuration; the back office "
    "changes them.",
    QRect(20, 50, 480, 120),
    12,
    false,
    "btnHideRegistry",
    "Close",
    QRect(180, 240, 160, 60)};

NoticePanel::NoticePanel(const Notice& notice, QWidget* screen)
    : ManagerPanel(screen, s(notice.name), notice.rect, s(notice.title))
{
    // The note is centred and word-wrapped inside its rectangle; the point size and boldness come
    // from the record, while the button uses a fixed 12 points.
    label(this, s(notice.textName), s(notice.text), notice.textRect, notice.points, notice.bold, Qt::AlignCenter)
        ->setWordWrap(true);
    // The button only hides this panel; hidePanelsRequested is not emitted.
    connect(button(this, s(notice.closeName), s(notice.closeCaption), notice.closeRect, 12), &QAbstractButton::clicked,
            this, &QWidget::hide);
}

}  // namespace tamzo::manager
