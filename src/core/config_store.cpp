#include "core/config_store.h"

// File form, one file per root ("HKLM.ini") and one per application for the
// per-user settings ("user-RIZevevozu.ini"), UTF-8:
//
//   [Software\KELDO\TAMZOPOS\POS\DB]
//   DB ROLE=S:1
//   DB PATH=S:\\\\server\\pos\\   (the text \\server\pos\)
//   SOME FLAG=B:FFFF
//
// A section header is the key path as written by whoever created it; key paths
// and value names are compared without regard to case. An entry is
// "name=T:payload" where T is the type letter: S text, B truth value (the stored
// bytes in hex), N number (per-user settings only). Names and texts are
// escaped so every text comes back exactly:
//   \\ backslash   \n \r \t   \s a blank at either end   \= an equals sign in a name
//   \[ \; \# at the start of a name   \uXXXX any other control character
// Blanks and tabs around names, "=" and payloads are not part of them, so the
// file may be tidied by hand. Lines that are not entries (comments starting with
// ";" or "#", anything unreadable) are kept as they are when the file is
// rewritten.
//
// Reads take the file as it is now; writes hold "<file>.lock" (QLockFile),
// read the file afresh, change it and replace it in one step (QSaveFile), so
// two programs writing at once lose neither value.

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QLockFile>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QStringList>
#include <QtCore/QThread>

#include <functional>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

namespace tamzo {

// Helpers live in a namespace of this file alone: the library is built as a unity
// build, where every anonymous namespace of a batch is one and the same.
namespace config_detail {

constexpr int kLockTimeoutMs = 5000;

bool isKnownRoot(const QString& root)
{
    static const QStringList roots = {QStringLiteral("HKLM"), QStringLiteral("HKCU"), QStringLiteral("HKU"), QStringLiteral("HKDD"), QStringLiteral("HKCC"), QStringLiteral("HKCR")};
    return roots.contains(root, Qt::CaseSensitive);
}

// "S" or "B" in either case as the upper-case letter; empty when not a type.
QChar typeLetter(const QString& type)
{
    if (type.size() != 1)
        return {};
    const QChar letter = type.at(0).toUpper();
    return letter == u'S' || letter == u'B' ? letter : QChar();
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin).toString();
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool isLineSafe(const QString& text)
{
    return !text.contains(u'\n') && !text.contains(u'\r');
}

QString escaped(const QString& text, bool isName)
{
    qsizetype leading = 0;
    while (leading < text.size() && text.at(leading) == u' ')
        ++leading;
    qsizetype trailingFrom = text.size();
    while (trailingFrom > leading && text.at(trailingFrom - 1) == u' ')
        --trailingFrom;

    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u == u'\\') {
            out += u"\\\\";
        } else if (u == u'\n') {
            out += u"\\n";
        } else if (u == u'\r') {
            out += u"\\r";
        } else if (u == u'\t') {
            out += u"\\t";
        } else if (u == u' ' && (i < leading || i >= trailingFrom)) {
            out += u"\\s";
        } else if (isName && u == u'=') {
            out += u"\\=";
        } else if (isName && i == 0 && (u == u'[' || u == u';' || u == u'#')) {
            out += u'\\';
            out += c;
        } else if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0x2028 || u == 0x2029
                   || (c.isHighSurrogate() && !(i + 1 < text.size() && text.at(i + 1).isLowSurrogate()))
                   || (c.isLowSurrogate() && !(i > 0 && text.at(i - 1).isHighSurrogate()))) {
            out += u"\\u" + QString::number(u, 16).rightJustified(4, u'0').toUpper();
        } else {
            out += c;
        }
    }
    return out;
}

QString unescaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(i + 1);
        switch (next.unicode()) {
        case u'n': out += u'\n'; ++i; break;
        case u'r': out += u'\r'; ++i; break;
        case u't': out += u'\t'; ++i; break;
        case u's': out += u' '; ++i; break;
        case u'\\': case u'=': case u'[': case u';': case u'#':
            out += next;
            ++i;
            break;
        case u'u': {
            bool ok = i + 6 <= text.size();
            for (qsizetype k = i + 2; ok && k < i + 6; ++k)
                ok = isHexDigit(text.at(k));
            if (ok) {
                const ushort code = text.mid(i + 2, 4).toUShort(nullptr, 16);
                out += QChar(code);
                i += 5;
            } else {
                out += c;  // not an escape after all: a backslash typed by hand
            }
            break;
        }
        default:
            out += c;
            break;
        }
    }
    return out;
}

// Position of the first "=" not preceded by an escaping backslash, or -1.
qsizetype separatorAt(QStringView line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == u'\\')
            ++i;
        else if (line.at(i) == u'=')
            return i;
    }
    return -1;
}

struct Line {
    QString raw;           // the line as in the file
    bool isEntry = false;  // the fields below are set
    QString name;          // unescaped
    QChar type;            // upper case
    QString payload;       // as in the file, still escaped
};

struct Section {
    bool hasHeader = false;  // the first section holds the lines before any header
    QString path;
    QString headerRaw;
    std::vector<Line> lines;
};

struct Document {
    std::vector<Section> sections;
};

Line parsedLine(const QString& raw)
{
    Line line;
    line.raw = raw;
    const QString text = trimBlanks(raw);
    if (text.isEmpty() || text.startsWith(u';') || text.startsWith(u'#'))
        return line;
    const qsizetype sep = separatorAt(text);
    if (sep < 0)
        return line;
    const QString value = trimBlanks(QStringView(text).mid(sep + 1));
    if (value.size() < 2 || value.at(1) != u':')
        return line;
    line.isEntry = true;
    line.name = unescaped(trimBlanks(QStringView(text).left(sep)));
    line.type = value.at(0).toUpper();
    line.payload = trimBlanks(QStringView(value).mid(2));
    return line;
}

Document parsedDocument(QString text)
{
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);
    Document doc;
    doc.sections.emplace_back();
    const QStringList rawLines = text.split(u'\n');
    for (qsizetype i = 0; i < rawLines.size(); ++i) {
        QString raw = rawLines.at(i);
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        if (i == rawLines.size() - 1 && raw.isEmpty())
            break;  // the end of the last line
        const QString trimmed = trimBlanks(raw);
        if (trimmed.size() >= 2 && trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            Section section;
            section.hasHeader = true;
            section.path = trimmed.mid(1, trimmed.size() - 2);
            section.headerRaw = raw;
            doc.sections.push_back(std::move(section));
            continue;
        }
        doc.sections.back().lines.push_back(parsedLine(raw));
    }
    return doc;
}

QByteArray serialized(const Document& doc)
{
    QString text;
    for (const Section& section : doc.sections) {
        if (section.hasHeader)
            text += section.headerRaw + u'\n';
        for (const Line& line : section.lines)
            text += line.raw + u'\n';
    }
    return text.toUtf8();
}

bool sameKey(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

const Line* findEntry(const Document& doc, const QString& section, const QString& name)
{
    for (const Section& s : doc.sections) {
        if (!s.hasHeader || !sameKey(s.path, section))
            continue;
        for (const Line& line : s.lines) {
            if (line.isEntry && sameKey(line.name, name))
                return &line;
        }
    }
    return nullptr;
}

bool hasSection(const Document& doc, const QString& section)
{
    for (const Section& s : doc.sections) {
        if (s.hasHeader && sameKey(s.path, section))
            return true;
    }
    return false;
}

// Sets the one entry of that name in that section (any earlier type replaced),
// adding the section and the entry as needed.
void setEntry(Document& doc, const QString& section, const QString& name, QChar type, const QString& payload)
{
    Line entry;
    entry.raw = escaped(name, true) + u'=' + type + u':' + payload;
    entry.isEntry = true;
    entry.name = name;
    entry.type = type;
    entry.payload = payload;

    bool placed = false;
    for (Section& s : doc.sections) {
        if (!s.hasHeader || !sameKey(s.path, section))
            continue;
        for (auto it = s.lines.begin(); it != s.lines.end();) {
            if (it->isEntry && sameKey(it->name, name)) {
                if (!placed) {
                    *it = entry;
                    placed = true;
                } else {
                    it = s.lines.erase(it);  // a duplicate typed by hand
                    continue;
                }
            }
            ++it;
        }
    }
    if (placed)
        return;
    for (Section& s : doc.sections) {
        if (s.hasHeader && sameKey(s.path, section)) {
            // After the section's last entry, before the blank lines that part it from the next.
            auto at = s.lines.end();
            while (at != s.lines.begin() && trimBlanks(std::prev(at)->raw).isEmpty())
                --at;
            s.lines.insert(at, entry);
            return;
        }
    }
    Section& last = doc.sections.back();
    if ((last.hasHeader || !last.lines.empty()) && !(last.lines.size() > 0 && trimBlanks(last.lines.back().raw).isEmpty()))
        last.lines.push_back(Line{});
    Section added;
    added.hasHeader = true;
    added.path = section;
    added.headerRaw = u'[' + section + u']';
    added.lines.push_back(std::move(entry));
    doc.sections.push_back(std::move(added));
}

enum class FileRead { ok, missing, failed };

FileRead readFile(const QString& path, QString& text)
{
    QFile file(path);
    if (!file.exists())
        return FileRead::missing;
    if (!file.open(QIODevice::ReadOnly))
        return FileRead::failed;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return FileRead::failed;
    text = QString::fromUtf8(bytes);
    return FileRead::ok;
}

bool acquire(QLockFile& lock)
{
    // QLockFile's own waiting sleeps ever longer between tries; two programs
    // saving a handful of values want a short, even pace instead.
    QDeadlineTimer deadline(kLockTimeoutMs);
    for (;;) {
        if (lock.tryLock(0))
            return true;
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
}

// Read-modify-write of one file of the folder under its lock.
bool updateFile(const QString& folder, const QString& fileName, const std::function<void(Document&)>& change)
{
    if (!QDir().mkpath(folder))
        return false;
    const QString path = QDir(folder).filePath(fileName);
    QLockFile lock(path + u".lock");
    if (!acquire(lock))
        return false;
    QString text;
    if (readFile(path, text) == FileRead::failed)
        return false;
    Document doc = parsedDocument(text);
    change(doc);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(serialized(doc));
    return file.commit();
}

QString userFileName(const QString& application)
{
    QString name = application;
    for (QChar& c : name) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
                           || c == u'-' || c == u'_' || c == u'.';
        if (!plain)
            c = u'_';
    }
    return u"user-" + name + u".ini";
}

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString numberText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
        return QString::number(value.toULongLong());
    default:
        return QString::number(value.toLongLong());
    }
}

QVariant numberValue(const QString& text)
{
    bool ok = false;
    const qlonglong whole = text.toLongLong(&ok);
    if (ok) {
        if (whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())
            return QVariant(static_cast<int>(whole));
        return QVariant(whole);
    }
    const double real = text.toDouble(&ok);
    return ok ? QVariant(real) : QVariant();
}

}  // namespace config_detail

ConfigStore::ConfigStore() : folder_(defaultFolder()) {}

ConfigStore::ConfigStore(QString folder) : folder_(std::move(folder)) {}

SettingResult ConfigStore::read_setting(const QString& root, const QString& keyPath, const QString& valueName,
                                        const QString& type, const QVariant& defaultValue) const
{
    namespace cd = config_detail;
    SettingResult result{setting_status::failed, defaultValue};
    const QChar letter = cd::typeLetter(type);
    if (!cd::isKnownRoot(root) || letter.isNull())
        return result;

    QString text;
    switch (cd::readFile(QDir(folder_).filePath(root + u".ini"), text)) {
    case cd::FileRead::failed:
        return result;
    case cd::FileRead::missing:
        result.status = setting_status::notFound;
        return result;
    case cd::FileRead::ok:
        break;
    }
    const cd::Document doc = cd::parsedDocument(text);
    const cd::Line* entry = cd::findEntry(doc, keyPath, valueName);
    if (!entry || entry->type != letter) {
        result.status = setting_status::notFound;
        return result;
    }
    if (letter == u'S') {
        result.value = cd::unescaped(entry->payload);
        result.status = setting_status::ok;
        return result;
    }
    // A truth value is exactly two stored bytes; any other stored form is not one.
    const QByteArray hex = entry->payload.toLatin1();
    const QByteArray bytes = QByteArray::fromHex(hex);
    if (hex.size() != 4 || bytes.size() != 2 || bytes.toHex().compare(hex, Qt::CaseInsensitive) != 0)
        return result;
    result.value = bytes.at(0) != 0 || bytes.at(1) != 0;
    result.status = setting_status::ok;
    return result;
}

int ConfigStore::write_setting(const QString& root, const QString& keyPath, const QString& valueName,
                               const QString& type, const QVariant& value) const
{
    namespace cd = config_detail;
    const QChar letter = cd::typeLetter(type);
    if (!cd::isKnownRoot(root) || letter.isNull() || !cd::isLineSafe(keyPath))
        return setting_status::failed;
    const QString payload = letter == u'S' ? cd::escaped(value.toString(), false)
                                           : (value.toBool() ? QStringLiteral("FFFF") : QStringLiteral("0000"));
    const bool written = cd::updateFile(folder_, root + u".ini", [&](cd::Document& doc) {
        cd::setEntry(doc, keyPath, valueName, letter, payload);
    });
    return written ? setting_status::ok : setting_status::failed;
}

int ConfigStore::write_settings(const QString& root, const std::vector<SettingWrite>& values) const
{
    namespace cd = config_detail;
    if (!cd::isKnownRoot(root))
        return setting_status::failed;
    struct Entry {
        QString keyPath;
        QString valueName;
        QChar letter;
        QString payload;
    };
    std::vector<Entry> entries;
    entries.reserve(values.size());
    for (const SettingWrite& v : values) {
        const QChar letter = cd::typeLetter(v.type);
        if (letter.isNull() || !cd::isLineSafe(v.keyPath))
            return setting_status::failed;
        entries.push_back({v.keyPath, v.valueName, letter,
                           letter == u'S' ? cd::escaped(v.value.toString(), false)
                                          : (v.value.toBool() ? QStringLiteral("FFFF") : QStringLiteral("0000"))});
    }
    const bool written = cd::updateFile(folder_, root + u".ini", [&](cd::Document& doc) {
        for (const Entry& e : entries)
            cd::setEntry(doc, e.keyPath, e.valueName, e.letter, e.payload);
    });
    return written ? setting_status::ok : setting_status::failed;
}

QStringList ConfigStore::valueNames(const QString& root, const QString& keyPath) const
{
    namespace cd = config_detail;
    QStringList names;
    QString text;
    if (!cd::isKnownRoot(root) || cd::readFile(QDir(folder_).filePath(root + u".ini"), text) != cd::FileRead::ok)
        return names;
    const cd::Document doc = cd::parsedDocument(text);
    for (const cd::Section& s : doc.sections) {
        if (!s.hasHeader || !cd::sameKey(s.path, keyPath))
            continue;
        for (const cd::Line& line : s.lines)
            if (line.isEntry && !names.contains(line.name, Qt::CaseInsensitive))
                names << line.name;
    }
    return names;
}

QString ConfigStore::readText(const QString& keyPath, const QString& valueName, const QString& defaultValue) const
{
    return read_setting(QStringLiteral("HKLM"), keyPath, valueName, QStringLiteral("S"), defaultValue).value.toString();
}

int ConfigStore::writeText(const QString& keyPath, const QString& valueName, const QString& value) const
{
    return write_setting(QStringLiteral("HKLM"), keyPath, valueName, QStringLiteral("S"), value);
}

QVariant ConfigStore::get_user_setting(const QString& application, const QString& section, const QString& name,
                                       const QVariant& defaultValue) const
{
    namespace cd = config_detail;
    if (application.isEmpty())
        return defaultValue;
    QString text;
    if (cd::readFile(QDir(folder_).filePath(cd::userFileName(application)), text) != cd::FileRead::ok)
        return defaultValue;
    const cd::Document doc = cd::parsedDocument(text);
    const cd::Line* entry = cd::findEntry(doc, section, name);
    if (!entry)
        return defaultValue;
    if (entry->type == u'S')
        return cd::unescaped(entry->payload);
    if (entry->type == u'N') {
        const QVariant number = cd::numberValue(entry->payload);
        return number.isValid() ? number : defaultValue;
    }
    return defaultValue;
}

bool ConfigStore::save_user_setting(const QString& application, const QString& section, const QString& name,
                                    const QVariant& value) const
{
    namespace cd = config_detail;
    if (application.isEmpty() || !cd::isLineSafe(section))
        return false;
    const bool number = cd::isNumber(value);
    const QChar type = number ? u'N' : u'S';
    const QString payload = number ? cd::numberText(value) : cd::escaped(value.toString(), false);
    return cd::updateFile(folder_, cd::userFileName(application), [&](cd::Document& doc) {
        cd::setEntry(doc, section, name, type, payload);
    });
}

QString ConfigStore::defaultFolder()
{
    const QString own = qEnvironmentVariable("TAMZO_CONFIG_DIR");
    if (!own.isEmpty())
        return own;
    // A relative XDG_CONFIG_HOME is invalid by the XDG rules and is ignored.
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir(xdg).filePath(QStringLiteral("tamzo"));
    return QDir(QDir::homePath()).filePath(QStringLiteral(".config/tamzo"));
}

}  // namespace tamzo
