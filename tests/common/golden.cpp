/*
 * Finds a test's expected text on disk, first rewriting the file from the actual text when
 * TAMZO_UPDATE_GOLDEN is set, and compares two texts line by line.
 */
#include "common/golden.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace tamzo::test {

QByteArray golden(const QString& folder, const QString& name, const QString& actual)
{
    const QString path = QDir(folder).filePath(name);
    if (qEnvironmentVariableIsSet("TAMZO_UPDATE_GOLDEN")) {
        QFile out(path);
        if (out.open(QIODevice::WriteOnly)) out.write(actual.toUtf8());
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read golden file " << path.toStdString();
        return {};
    }
    return f.readAll();
}

void expectSameLines(const QString& actual, const QByteArray& expected)
{
    const QStringList a = actual.split(u'\n');
    const QStringList e = QString::fromUtf8(expected).split(u'\n');
    for (qsizetype i = 0; i < std::min(a.size(), e.size()); ++i) EXPECT_EQ(a[i], e[i]) << "line " << i + 1;
    EXPECT_EQ(a.size(), e.size()) << "line count";
}

}  // namespace tamzo::test
