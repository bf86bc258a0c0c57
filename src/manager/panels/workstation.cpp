/*
 * Builds the "Workstation Setup" grid and the "System Memory Usage" panel, and reads memory
 * figures from /proc. Setup buttons either log an operations entry and show a message, or emit a
 * signal for the screen to act on, or clear the sales history after a backup. The memory panel
 * fills its seven read-only fields from /proc/meminfo and /proc/self/status once when opened, then
 * on each 500 ms tick until Close stops the timer.
 */
#include "manager/panels/workstation.h"

#include "backup/service/backup.h"
#include "core/db/location.h"
#include "core/logs.h"
#include "manager/service/managerdata.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QLineEdit>

#include <map>

namespace tamzo::manager {

namespace memorypanel_detail {

// Bytes of a /proc/meminfo line ("MemTotal:  16318480 kB").
std::map<QString, qint64> memInfo()
{
    // Each line is squeezed to single spaces and split. "MemTotal: 16318480 kB" gives key MemTotal
    // and 16318480 × 1024 = 16710123520. A line without a kB unit keeps its bare count, and blank
    // lines (fewer than two parts) are skipped. An unreadable file gives an empty map.
    std::map<QString, qint64> values;
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly)) return values;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2) continue;
        qint64 v = parts[1].toLongLong();
        if (parts.size() > 2 && parts[2] == "kB") v *= 1024;
        values[QString::fromLatin1(parts[0]).remove(u':')] = v;
    }
    return values;
}

qint64 ownVirtualSize()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmSize:")) return line.simplified().split(' ').value(1).toLongLong() * 1024;
    return 0;
}

}  // namespace memorypanel_detail

// ---- workstation ---------------------------------------------------------------------------------

WorkstationPanel::WorkstationPanel(AppContext& context, QWidget* screen)
    : ManagerPanel(screen, s("picWorkstationOptions"), kPanelArea, s("Workstation Setup")), context_(context)
{
    ManagerPanel* p = this;
    struct Item {
        const char* name;
        const char* caption;
        const char* logged;  // the operations log entry, if any
    };
    const Item items[] = {
        {"btnMemoryUsage", "Memory Usage", nullptr},
        {"btnDataSources", "Data Sources", "Configure ODBC Data Sources"},
        {"btnDisplaySetup", "Display", "View Display Setup"},
        {"btnTouchScreen", "Touch Screen", "Touch Setup"},
        {"btnNetworkDrive", "Network Drive", "Map Network Drive"},
        {"btnTerminalSettings", "Terminal Settings", nullptr},
        {"btnClearDatabase", "Clear Database", nullptr},
        {"btnPrinterLogo", "Printer Logo", nullptr},
        {"btnMousePointer", "Mouse Pointer", nullptr},
    };
    int i = 0;
    for (const Item& item : items) {
        // Three buttons per row, at column i % 3 and row i / 3, so the fifth item (i = 4, Network
        // Drive) sits at x 240, y 150.
        ui::TouchButton* b =
            button(p, s(item.name), s(item.caption), QRect(40 + (i % 3) * 200, 60 + (i / 3) * 90, 180, 70), 12);
        ++i;
        const QString name = s(item.name);
        // An item with a log entry gets only the log-and-message handler; the name checks below
        // apply only to items without one.
        if (item.logged) {
            const QString logged = s(item.logged);
            connect(b, &QAbstractButton::clicked, this, [this, logged] {
                log_operation(context_, logged, QString());
                ui::showMessage(window(),
                                s("This terminal's system settings hold this setting; there is no panel for it here."),
                                s("Workstation Setup"), ui::MessageIcon::Information);
            });
        } else if (name == u"btnMemoryUsage") {
            connect(b, &QAbstractButton::clicked, this, &WorkstationPanel::memoryUsageRequested);
        } else if (name == u"btnTerminalSettings") {
            connect(b, &QAbstractButton::clicked, this, [this] { emit showPanelRequested(s("picRegistry")); });
        } else if (name == u"btnClearDatabase") {
            connect(b, &QAbstractButton::clicked, this, &WorkstationPanel::clearDatabase);
        }
    }
    connect(button(p, s("btnpicWorkstationOptionsCancel"), s("Cancel"), QRect(480, 470, 174, 60), 12),
            &QAbstractButton::clicked, p, &QWidget::hide);
}

void WorkstationPanel::clearDatabase()
{
    log_operation(context_, s("Clear Database"), QString());
    if (!confirmDeletion(
            "Are You Sure You Want To Permanently Clear The Database? You will not be able to view past sales, "
            "run reports, etc. and once the database is deleted, IT CANNOT BE RECOVERED!"))
        return;
    // The sales history goes (live and archived checks with their lines, the
    // drawer resets, the operations log); menu, staff and settings stay. A
    // backup is made first, and without one nothing is cleared.
    QString folder = backup::storedBackupPath(context_.config());
    // An empty stored backup path falls back to BACKUP under the server folder.
    if (folder.isEmpty()) folder = QDir(db::serverFolder()).filePath(s("BACKUP"));
    const backup::BackupResult saved = backup::backupNow(context_, folder);
    // The backup comes first: when it fails, this returns before clearSalesHistory is reached and
    // shows the backup's error after the message.
    if (!saved.ok) {
        ui::showMessage(window(), s("The database was not cleared: no backup could be made first.\r") + saved.error,
                        s("Clear Database"), ui::MessageIcon::Critical);
        return;
    }
    // The current user is passed to clearSalesHistory; the returned Status tests true on success
    // and otherwise carries the message shown.
    const db::Status cleared = clearSalesHistory(context_.database(), context_.current_user_id);
    if (cleared)
        ui::showMessage(window(), s("Database Cleared!"), s("Clear Database"), ui::MessageIcon::Information);
    else
        ui::showMessage(window(), s("The database was not cleared.\r") + cleared.message, s("Clear Database"),
                        ui::MessageIcon::Critical);
}

// ---- memory --------------------------------------------------------------------------------------

MemoryPanel::MemoryPanel(QWidget* screen)
    : ManagerPanel(screen, s("picMemory"), QRect(170, 80, 600, 440), s("System Memory Usage"))
{
    ManagerPanel* p = this;
    // The timer is started only by open and stopped by Close or stopTimer.
    timer_.setInterval(500);
    connect(&timer_, &QTimer::timeout, this, &MemoryPanel::fillMemory);
    const char* captions[] = {"Memory in use (%)",
                              "Total Physical Memory (bytes)",
                              "Available Physical Memory (bytes)",
                              "Total Page File (bytes)",
                              "Available Page File (bytes)",
                              "Total User Virtual Address Space (bytes)",
                              "Address User Virtual Address Space (bytes)"};
    for (int i = 0; i < 7; ++i) {
        label(p, s("lblMemoryCaption_%1").arg(i), s(captions[i]), QRect(20, 50 + i * 42, 350, 34), 11, true);
        // Fields stack 42 px apart beside their captions; figures_ keeps them in caption order for
        // fillMemory.
        figures_[static_cast<size_t>(i)] = field(p, s("txtMemory_%1").arg(i), {}, QRect(380, 50 + i * 42, 200, 34), 11);
        figures_[static_cast<size_t>(i)]->setReadOnly(true);
    }
    connect(button(p, s("btnClose"), s("Close"), QRect(220, 360, 160, 60), 12), &QAbstractButton::clicked, this,
            [this, p] {
                // Stopping before hiding keeps fillMemory from running every 500 ms behind a
                // hidden panel.
                timer_.stop();
                p->hide();
            });
}

void MemoryPanel::open()
{
    showOver();
    // Filling right away keeps the fields from staying blank for the 500 ms before the timer's
    // first tick.
    fillMemory();
    timer_.start();
}

void MemoryPanel::fillMemory()
{
    std::map<QString, qint64> m = memorypanel_detail::memInfo();
    // Missing keys read as 0, because operator[] inserts a zero value.
    const qint64 total = m[s("MemTotal")], available = m[s("MemAvailable")];
    // The user part of a 64-bit address space: 128 TiB.
    const qint64 virtualTotal = qint64(1) << 47;
    // The first figure is an integer percentage of memory in use: a 16 GiB total with 4 GiB
    // available gives 12 × 100 / 16 = 75, and a zero total gives 0 instead of dividing by zero.
    // The last figure is 2^47 minus this process's VmSize, and the order matches the captions.
    const qint64 values[] = {total > 0 ? (total - available) * 100 / total : 0,
                             total,
                             available,
                             m[s("SwapTotal")],
                             m[s("SwapFree")],
                             virtualTotal,
                             virtualTotal - memorypanel_detail::ownVirtualSize()};
    // values and figures_ both hold seven entries, one per caption.
    for (size_t i = 0; i < figures_.size(); ++i) figures_[i]->setText(QString::number(values[i]));
}

}  // namespace tamzo::manager
