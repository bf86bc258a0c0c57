#pragma once
// Golden files: a test's expected text kept beside it. With TAMZO_UPDATE_GOLDEN
// set the text the test made replaces the file first (look at the diff before
// committing it).

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace tamzo::test {

// The stored text of `folder`/`name` (a failure when it cannot be read).
QByteArray golden(const QString& folder, const QString& name, const QString& actual);
// Line by line, so a failure names the first lines that differ.
void expectSameLines(const QString& actual, const QByteArray& expected);

}  // namespace tamzo::test
