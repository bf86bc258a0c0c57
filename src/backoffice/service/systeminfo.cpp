/*
 * Gathers the figures the system information page shows: memory from /proc/meminfo, the
 * distribution name and kernel release from QSysInfo, and the kernel build text from uname.
 * parseMemInfo keeps only the lines whose value is a non-negative number followed by kB. It then
 * derives each figure from one or two of those entries, and a figure whose entries are missing
 * stays empty, which megabytesText shows as Unknown.
 */
#include "backoffice/service/systeminfo.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QSysInfo>

#include <sys/utsname.h>

namespace tamzo::backoffice {

MemoryFigures parseMemInfo(const QString& text)
{
    QHash<QString, qint64> kb;
    for (const QString& line : text.split(u'\n')) {
        const qsizetype colon = line.indexOf(u':');
        // Skips lines with no colon or with nothing before it.
        if (colon <= 0) continue;
        const QStringList value = line.mid(colon + 1).simplified().split(u' ');
        bool ok = false;
        const qint64 n = value.value(0).toLongLong(&ok);
        // Values are in kB; a value with another unit (or none) is not memory.
        if (ok && n >= 0 && value.value(1) == u"kB") kb.insert(line.left(colon).trimmed(), n);
    }
    // Rounds to the nearest megabyte: 1536 kB gives (1536 + 512) / 1024 = 2, 1535 kB gives 1.
    const auto mb = [](qint64 k) { return (k + 512) / 1024; };
    const auto one = [&](const char* name) -> std::optional<qint64> {
        const auto it = kb.constFind(QString::fromLatin1(name));
        if (it == kb.cend()) return std::nullopt;
        return mb(*it);
    };
    const auto two = [&](const char* a, const char* b) -> std::optional<qint64> {
        const auto x = kb.constFind(QString::fromLatin1(a));
        const auto y = kb.constFind(QString::fromLatin1(b));
        if (x == kb.cend() || y == kb.cend()) return std::nullopt;
        // Sums in kB before rounding, so 1535 kB plus 1535 kB gives 3 MB, not 1 + 1.
        return mb(*x + *y);
    };
    MemoryFigures m;
    m.totalPhysical = one("MemTotal");
    m.availablePhysical = one("MemAvailable");
    m.totalVirtual = two("MemTotal", "SwapTotal");
    m.availableVirtual = two("MemAvailable", "SwapFree");
    m.totalPage = one("SwapTotal");
    m.availablePage = one("SwapFree");
    return m;
}

QString megabytesText(const std::optional<qint64>& megabytes)
{
    return megabytes ? QString::number(*megabytes) + QStringLiteral(" MB") : QStringLiteral("Unknown");
}

SystemFigures readSystemFigures()
{
    SystemFigures f;
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    // An unreadable meminfo leaves every memory figure empty.
    if (meminfo.open(QIODevice::ReadOnly)) f.memory = parseMemInfo(QString::fromLatin1(meminfo.readAll()));
    f.platform = QSysInfo::prettyProductName();
    f.version = QSysInfo::kernelVersion();
    utsname names{};
    // If uname fails, build stays empty.
    if (uname(&names) == 0) f.build = QString::fromLocal8Bit(names.version);
    return f;
}

}  // namespace tamzo::backoffice
