#pragma once
// What the "System Information Page" shows: the memory figures read from
// /proc/meminfo and the operating system's distribution, kernel release and
// build.

#include <QtCore/QString>

#include <optional>

namespace tamzo::backoffice {

// Whole megabytes (kB / 1024, rounded); none where meminfo lacks the value.
struct MemoryFigures {
    std::optional<qint64> totalPhysical;      // MemTotal
    std::optional<qint64> availablePhysical;  // MemAvailable
    std::optional<qint64> totalVirtual;       // MemTotal + SwapTotal
    std::optional<qint64> availableVirtual;   // MemAvailable + SwapFree
    std::optional<qint64> totalPage;          // SwapTotal
    std::optional<qint64> availablePage;      // SwapFree
};
// Reads the text of /proc/meminfo ("MemTotal:  8052236 kB" lines).
MemoryFigures parseMemInfo(const QString& text);
// A figure as shown: "7863 MB", or "Unknown".
QString megabytesText(const std::optional<qint64>& megabytes);

struct SystemFigures {
    MemoryFigures memory;
    QString platform;  // the distribution's name ("Debian GNU/Linux 12 (bookworm)")
    QString version;   // the kernel release ("6.1.0-18-amd64")
    QString build;     // the kernel's build ("#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1")
};
// This machine's figures; a file that cannot be read leaves its values unknown.
SystemFigures readSystemFigures();

}  // namespace tamzo::backoffice
