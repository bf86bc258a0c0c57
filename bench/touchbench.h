#pragma once
// What the screen benchmarks share: the touch count from the command line, a
// fresh demo restaurant in a SQLite file, and the figures of a series of
// timings (median, 99th percentile, maximum).

#include "core/db/database.h"
#include "schema/schema.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tamzo::bench {

// The value p (0 … 1) of the timings, by the nearest rank.
inline double percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

// "median … ms  p99 … ms  max … ms" of the timings.
inline void printFigures(const std::vector<double>& v)
{
    std::printf("median %6.2f ms  p99 %6.2f ms  max %6.2f ms\n", percentile(v, 0.5), percentile(v, 0.99),
                percentile(v, 1.0));
}

// Offscreen unless QT_QPA_PLATFORM says otherwise, with this run's own
// configuration folder under `folder`; before the application object is made.
inline void prepareOffscreen(const QTemporaryDir& folder)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TAMZO_CONFIG_DIR", folder.filePath(QStringLiteral("config")).toLocal8Bit());
}

// --touches N, at least 1; `fallback` without it.
inline int touchesArgument(int argc, char** argv, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--touches") == 0) return std::max(1, QByteArray(argv[i + 1]).toInt());
    return fallback;
}

// A new SQLite file with the schema and the demo restaurant; false (and a
// line on standard error) when it cannot be made.
inline bool makeDemoDatabase(const QString& file)
{
    db::Database setup(db::ConnectionInfo::sqlite(file));
    if (setup.open(true).ok && schema::createSchema(setup).ok && schema::loadDemo(setup).ok) return true;
    std::fprintf(stderr, "could not build the demo restaurant in %s\n", qPrintable(file));
    return false;
}

}  // namespace tamzo::bench
