/*
 * Finds a desktop tool in freedesktop desktop entries and starts it. findDesktopTool walks each
 * data folder's applications tree. desktopEntryGroup reads an entry's [Desktop Entry] keys through
 * unescapeValue. toolFromDesktopEntry checks the type, visibility and categories and splits the
 * Exec line with splitExecLine, and programExists then drops entries whose program or TryExec
 * cannot be found. The resulting ToolCommand goes to startDesktopTool. The only state that carries
 * across files is the set of seen ids inside findDesktopTool.
 */
#include "backoffice/service/desktoptools.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QProcess>
#include <QtCore/QSet>
#include <QtCore/QStandardPaths>

namespace tamzo::backoffice {

namespace desktoptools_detail {

// A string value's escapes: \s \n \t \r \\ (other backslashes stay for the
// Exec line's own quoting).
QString unescapeValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash that ends the value has no character after it and is copied like any other
        // character.
        if (c != u'\\' || i + 1 == value.size()) {
            out.append(c);
            continue;
        }
        // ++i consumes the escaped character, so the loop's own increment moves past the pair; for
        // example a\sb becomes "a b".
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's': out.append(u' '); break;
        case 'n': out.append(u'\n'); break;
        case 't': out.append(u'\t'); break;
        case 'r': out.append(u'\r'); break;
        case '\\': out.append(u'\\'); break;
        // An unknown escape keeps both characters, so \$ stays as the two characters \$ for
        // splitExecLine to read.
        default: out.append(u'\\').append(next); break;
        }
    }
    return out;
}

// The [Desktop Entry] group's keys (localised keys left out).
QHash<QString, QString> desktopEntryGroup(const QString& text)
{
    QHash<QString, QString> keys;
    bool inGroup = false;
    // Lines outside any group, or inside another group, are skipped. A later [Desktop Entry]
    // header turns collecting back on.
    for (const QString& raw : text.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            inGroup = line == u"[Desktop Entry]";
            continue;
        }
        if (!inGroup) continue;
        const qsizetype eq = line.indexOf(u'=');
        // eq <= 0 drops lines with no '=' (indexOf gives -1) and lines that start with '=' (an
        // empty key).
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        // Localised keys such as Name[de] are skipped, and the first occurrence of a key wins over
        // any repeat.
        if (key.contains(u'[') || keys.contains(key)) continue;
        keys.insert(key, unescapeValue(line.mid(eq + 1).trimmed()));
    }
    return keys;
}

QStringList listValue(const QString& value)
{
    QStringList items;
    // SkipEmptyParts drops the empty piece after a trailing ';', so "Utility;Calculator;" gives
    // Utility and Calculator.
    for (const QString& item : value.split(u';', Qt::SkipEmptyParts)) items << item.trimmed();
    return items;
}

bool isTrue(const QString& value)
{
    // Only the exact text true counts; True or 1 reads as false.
    return value.trimmed() == u"true";
}

bool programExists(const QString& program)
{
    // An absolute path must name an executable file. A bare name is searched for on PATH by
    // findExecutable.
    if (QDir::isAbsolutePath(program)) return QFileInfo(program).isExecutable();
    return !QStandardPaths::findExecutable(program).isEmpty();
}

}  // namespace desktoptools_detail

std::optional<QStringList> splitExecLine(const QString& exec)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool fieldCodeOnly = false;  // the word so far is a field code alone
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        // A quoted part is appended to the current word, so text touching the quotes joins it: a"b
        // c"d is the single word "ab cd".
        if (c == u'"') {
            // A quoted word: \" \` \$ \\ stand for the character.
            inWord = true;
            fieldCodeOnly = false;
            bool closed = false;
            for (++i; i < exec.size(); ++i) {
                const QChar q = exec.at(i);
                if (q == u'"') {
                    closed = true;
                    break;
                }
                if (q == u'\\' && i + 1 < exec.size() && QStringView(u"\"`$\\").contains(exec.at(i + 1))) {
                    word.append(exec.at(++i));
                    continue;
                }
                word.append(q);
            }
            // An opening quote with no closing one rejects the whole line.
            if (!closed) return std::nullopt;
            continue;
        }
        // Only space and tab separate words. A run of them adds no empty words, because inWord is
        // already false after the first one.
        if (c == u' ' || c == u'\t') {
            if (inWord && !fieldCodeOnly) words << word;
            word.clear();
            inWord = false;
            fieldCodeOnly = false;
            continue;
        }
        // A '%' at the very end of the line skips this branch and is kept as a literal character.
        if (c == u'%' && i + 1 < exec.size()) {
            const QChar code = exec.at(++i);
            if (code == u'%') {
                word.append(u'%');
                fieldCodeOnly = false;
            } else if (!inWord) {
                fieldCodeOnly = true;  // a field code standing alone is dropped with its word
            }
            inWord = true;
            continue;
        }
        word.append(c);
        inWord = true;
        fieldCodeOnly = false;
    }
    if (inWord && !fieldCodeOnly) words << word;
    // A leading empty quoted word, as in "" app, gives an empty program and is refused just like
    // an empty line.
    if (words.isEmpty() || words.front().isEmpty()) return std::nullopt;
    return words;
}

std::optional<ToolCommand> toolFromDesktopEntry(const QString& text, DesktopTool tool)
{
    using namespace desktoptools_detail;
    const QHash<QString, QString> keys = desktopEntryGroup(text);
    // Entries that are not applications, and hidden ones, give none before any category is
    // checked.
    if (keys.value(QStringLiteral("Type")) != u"Application") return std::nullopt;
    if (isTrue(keys.value(QStringLiteral("Hidden")))) return std::nullopt;
    const QStringList categories = listValue(keys.value(QStringLiteral("Categories")));
    bool fits = false;
    switch (tool) {
    case DesktopTool::Calculator: fits = categories.contains(QStringLiteral("Calculator")); break;
    case DesktopTool::TextEditor: fits = categories.contains(QStringLiteral("TextEditor")); break;
    case DesktopTool::FileManager: fits = categories.contains(QStringLiteral("FileManager")); break;
    // Name, GenericName and Keywords are joined with spaces and searched case-insensitively, so
    // Keywords=Keyboard; matches.
    case DesktopTool::OnScreenKeyboard: {
        const QString words = keys.value(QStringLiteral("Name")) + u' ' + keys.value(QStringLiteral("GenericName")) +
                              u' ' + keys.value(QStringLiteral("Keywords"));
        fits = categories.contains(QStringLiteral("Accessibility")) &&
               words.contains(QStringLiteral("keyboard"), Qt::CaseInsensitive);
        break;
    }
    case DesktopTool::SystemInformation:
        fits = categories.contains(QStringLiteral("System")) && categories.contains(QStringLiteral("Monitor"));
        break;
    }
    if (!fits) return std::nullopt;
    // The program is the first Exec word and the rest are its arguments, with field codes already
    // removed.
    const auto words = splitExecLine(keys.value(QStringLiteral("Exec")));
    if (!words) return std::nullopt;
    ToolCommand command;
    command.name = keys.value(QStringLiteral("Name"));
    command.program = words->front();
    command.arguments = words->mid(1);
    return command;
}

QStringList xdgDataFolders()
{
    QStringList folders;
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    folders << (home.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : home);
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty()) dirs = QStringLiteral("/usr/local/share:/usr/share");
    // Empty parts from doubled or trailing colons are dropped, so "/usr/share::" gives one folder.
    folders << dirs.split(u':', Qt::SkipEmptyParts);
    return folders;
}

std::optional<ToolCommand> findDesktopTool(DesktopTool tool, const QStringList& dataFolders)
{
    using namespace desktoptools_detail;
    // seen is shared across all folders and filled before the entry is checked. An id met earlier
    // therefore hides later files with that id even when the earlier entry did not fit the tool or
    // could not be read.
    QSet<QString> seen;
    for (const QString& folder : dataFolders) {
        const QDir applications(QDir(folder).filePath(QStringLiteral("applications")));
        if (!applications.exists()) continue;
        QStringList files;
        QDirIterator it(applications.path(), {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) files << it.next();
        // Sorting gives a fixed order within a folder, since the directory iterator's order is not
        // defined.
        files.sort();
        for (const QString& path : files) {
            // The entry's id: its path under applications/, "/" as "-".
            const QString id = applications.relativeFilePath(path).replace(u'/', u'-');
            if (seen.contains(id)) continue;
            seen.insert(id);
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) continue;
            // Only the first 64 KiB are read; a longer file is parsed from that part alone.
            const QString text = QString::fromUtf8(file.read(64 * 1024));
            const auto command = toolFromDesktopEntry(text, tool);
            if (!command || !programExists(command->program)) continue;
            // The group is parsed again here to read TryExec, which toolFromDesktopEntry does not
            // return.
            const QString tryExec = desktopEntryGroup(text).value(QStringLiteral("TryExec"));
            if (!tryExec.isEmpty() && !programExists(tryExec)) continue;
            return command;
        }
    }
    return std::nullopt;
}

bool startDesktopTool(const ToolCommand& command)
{
    // The child runs independently of this process. The result reports only whether it could be
    // started, not how it ends.
    return QProcess::startDetached(command.program, command.arguments);
}

}  // namespace tamzo::backoffice
