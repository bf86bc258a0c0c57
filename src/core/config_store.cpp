#include "core/config_store.h"
#include "core/metatypes.h"

// File form, one file per root ("HKLM.ini") and one per application for the
// per-user settings ("user-RIZevevozu.ini"), UTF-8 (or Latin-1, see below):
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
// A file is UTF-8 when its bytes are valid UTF-8, else Latin-1 when it holds
// no control bytes but tab, CR and LF; any other file (UTF-16, binary) is
// refused and reported on standard error, never taken as empty. A write
// changes the bytes of the lines it sets and nothing else: every other line
// keeps its bytes, its CR and the file's text form (a Latin-1 file stays
// Latin-1; a character it cannot hold is written as \uXXXX).
//
// Each file is parsed once per process and kept, keyed by its path, as long as
// its identity (inode, size, modification time to the nanosecond) stays the
// same: a change by another program, or an atomic replace, is read at the next
// look-up. Writes hold "<file>.lock" (QLockFile), read the file afresh, change
// it and replace it in one step (QSaveFile), so two programs writing at once
// lose neither value; the file is readable by its owner alone (see
// fileaccess.h for a shared group).

#include "core/fileaccess.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QLockFile>
#include <QtCore/QMutex>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QStringList>
#include <QtCore/QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace tamzo {

// Helpers live in a namespace of this file alone: the library is built as a unity
// build, where every anonymous namespace of a batch is one and the same.
namespace config_detail {

constexpr int kLockTimeoutMs = 5000;

bool isKnownRoot(const QString& root)
{
    static const QStringList roots = {QStringLiteral("HKLM"), QStringLiteral("HKCU"), QStringLiteral("HKU"),
                                      QStringLiteral("HKDD"), QStringLiteral("HKCC"), QStringLiteral("HKCR")};
    return roots.contains(root, Qt::CaseSensitive);
}

// "S" or "B" in either case as the upper-case letter; empty when not a type.
QChar typeLetter(const QString& type)
{
    if (type.size() != 1) return {};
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
    while (begin < end && isBlank(text.at(begin))) ++begin;
    while (end > begin && isBlank(text.at(end - 1))) --end;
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
    while (leading < text.size() && text.at(leading) == u' ') ++leading;
    qsizetype trailingFrom = text.size();
    while (trailingFrom > leading && text.at(trailingFrom - 1) == u' ') --trailingFrom;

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
        } else if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0x2028 || u == 0x2029 ||
                   (c.isHighSurrogate() && !(i + 1 < text.size() && text.at(i + 1).isLowSurrogate())) ||
                   (c.isLowSurrogate() && !(i > 0 && text.at(i - 1).isHighSurrogate()))) {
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
        case u'n':
            out += u'\n';
            ++i;
            break;
        case u'r':
            out += u'\r';
            ++i;
            break;
        case u't':
            out += u'\t';
            ++i;
            break;
        case u's':
            out += u' ';
            ++i;
            break;
        case u'\\':
        case u'=':
        case u'[':
        case u';':
        case u'#':
            out += next;
            ++i;
            break;
        case u'u': {
            bool ok = i + 6 <= text.size();
            for (qsizetype k = i + 2; ok && k < i + 6; ++k) ok = isHexDigit(text.at(k));
            if (ok) {
                const ushort code = text.mid(i + 2, 4).toUShort(nullptr, 16);
                out += QChar(code);
                i += 5;
            } else {
                out += c;  // not an escape after all: a backslash typed by hand
            }
            break;
        }
        default: out += c; break;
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

// A line's bytes as the file has them; a line made by a write has none yet.
struct FileLine {
    QByteArray bytes;     // without the LF, with a CR when the file has one
    bool kept = false;    // bytes hold the line
    bool cr = false;      // a line made here ends in CR LF
    bool newline = true;  // false for a last line without LF
};

struct Line {
    QString raw;  // the line's text (decoded, without CR)
    FileLine file;
    bool isEntry = false;  // the fields below are set
    QString name;          // unescaped
    QChar type;            // upper case
    QString payload;       // as in the file, still escaped
};

struct Section {
    bool hasHeader = false;  // the first section holds the lines before any header
    QString path;
    QString headerRaw;
    FileLine headerFile;
    std::vector<Line> lines;
};

enum class TextForm { utf8, latin1, refused };

struct Document {
    std::vector<Section> sections;
    TextForm form = TextForm::utf8;
    bool crlf = false;  // the first line ends in CR LF: lines made here do too
};

// UTF-8 when valid; else Latin-1 when free of control bytes but tab, CR and
// LF; else refused. NUL bytes (binary data, UTF-16) are refused either way.
TextForm textFormOf(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.contains('\0')) return TextForm::refused;
    if (QUtf8StringView(bytes).isValidUtf8()) return TextForm::utf8;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7f) return TextForm::refused;
    }
    return TextForm::latin1;
}

QString decoded(const QByteArray& bytes, TextForm form)
{
    return form == TextForm::latin1 ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
}

// A line made here in the file's text form. Latin-1 cannot hold every
// character: the others are written as escapes, which the entries' text form
// reads back as the same character.
QByteArray encoded(const QString& text, TextForm form)
{
    if (form != TextForm::latin1) return text.toUtf8();
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() <= 0xff)
            out += static_cast<char>(c.unicode());
        else
            out += "\\u" + QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    }
    return out;
}

Line parsedLine(const QString& raw)
{
    Line line;
    line.raw = raw;
    const QString text = trimBlanks(raw);
    if (text.isEmpty() || text.startsWith(u';') || text.startsWith(u'#')) return line;
    const qsizetype sep = separatorAt(text);
    if (sep < 0) return line;
    const QString value = trimBlanks(QStringView(text).mid(sep + 1));
    if (value.size() < 2 || value.at(1) != u':') return line;
    line.isEntry = true;
    line.name = unescaped(trimBlanks(QStringView(text).left(sep)));
    line.type = value.at(0).toUpper();
    line.payload = trimBlanks(QStringView(value).mid(2));
    return line;
}

// The bytes of a file whose text form is not refused.
Document parsedDocument(const QByteArray& bytes, TextForm form)
{
    Document doc;
    doc.form = form;
    doc.sections.emplace_back();
    const QList<QByteArray> pieces = bytes.split('\n');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const bool last = i == pieces.size() - 1;
        if (last && pieces.at(i).isEmpty()) break;  // the end of the last line
        FileLine file;
        file.bytes = pieces.at(i);
        file.kept = true;
        file.cr = file.bytes.endsWith('\r');
        file.newline = !last;
        if (i == 0) doc.crlf = file.cr;
        QByteArray content = file.bytes;
        if (file.cr) content.chop(1);
        if (i == 0 && form == TextForm::utf8 && content.startsWith("\xEF\xBB\xBF")) content.remove(0, 3);
        const QString raw = decoded(content, form);
        const QString trimmed = trimBlanks(raw);
        if (trimmed.size() >= 2 && trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            Section section;
            section.hasHeader = true;
            section.path = trimmed.mid(1, trimmed.size() - 2);
            section.headerRaw = raw;
            section.headerFile = file;
            doc.sections.push_back(std::move(section));
            continue;
        }
        Line line = parsedLine(raw);
        line.file = file;
        doc.sections.back().lines.push_back(std::move(line));
    }
    return doc;
}

Document parsedDocument(const QString& text)
{
    return parsedDocument(text.toUtf8(), TextForm::utf8);
}

QByteArray serialized(const Document& doc)
{
    QByteArray out;
    bool pendingNewline = false;  // the line before wants its LF when another follows
    auto put = [&](const QString& raw, const FileLine& file) {
        if (pendingNewline) out += '\n';
        if (file.kept) {
            out += file.bytes;
        } else {
            out += encoded(raw, doc.form);
            if (file.cr || doc.crlf) out += '\r';
        }
        if (file.newline || !file.kept) {
            out += '\n';
            pendingNewline = false;
        } else {
            pendingNewline = true;
        }
    };
    for (const Section& section : doc.sections) {
        if (section.hasHeader) put(section.headerRaw, section.headerFile);
        for (const Line& line : section.lines) put(line.raw, line.file);
    }
    return out;
}

bool sameKey(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

const Line* findEntry(const Document& doc, const QString& section, const QString& name)
{
    for (const Section& s : doc.sections) {
        if (!s.hasHeader || !sameKey(s.path, section)) continue;
        for (const Line& line : s.lines) {
            if (line.isEntry && sameKey(line.name, name)) return &line;
        }
    }
    return nullptr;
}

bool hasSection(const Document& doc, const QString& section)
{
    for (const Section& s : doc.sections) {
        if (s.hasHeader && sameKey(s.path, section)) return true;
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
        if (!s.hasHeader || !sameKey(s.path, section)) continue;
        for (auto it = s.lines.begin(); it != s.lines.end();) {
            if (it->isEntry && sameKey(it->name, name)) {
                if (!placed) {
                    const bool cr = it->file.cr;
                    *it = entry;
                    it->file.cr = cr;
                    placed = true;
                } else {
                    it = s.lines.erase(it);  // a duplicate typed by hand
                    continue;
                }
            }
            ++it;
        }
    }
    if (placed) return;
    for (Section& s : doc.sections) {
        if (s.hasHeader && sameKey(s.path, section)) {
            // After the section's last entry, before the blank lines that part it from the next.
            auto at = s.lines.end();
            while (at != s.lines.begin() && trimBlanks(std::prev(at)->raw).isEmpty()) --at;
            s.lines.insert(at, entry);
            return;
        }
    }
    Section& last = doc.sections.back();
    // A blank line before the new section, unless the last one ends in one.
    if (last.lines.empty() ? last.hasHeader : !trimBlanks(last.lines.back().raw).isEmpty())
        last.lines.push_back(Line{});
    Section added;
    added.hasHeader = true;
    added.path = section;
    added.headerRaw = u'[' + section + u']';
    added.lines.push_back(std::move(entry));
    doc.sections.push_back(std::move(added));
}

enum class FileRead { ok, missing, failed, refused };

// What tells one version of a file from another without reading it: an atomic
// replace gives a new inode, a change in place a new size or modification time.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
    qint64 changedSeconds = 0;
    long changedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const struct stat& st)
{
    return {st.st_dev,          st.st_ino,         st.st_size,        st.st_mtim.tv_sec,
            st.st_mtim.tv_nsec, st.st_ctim.tv_sec, st.st_ctim.tv_nsec};
}

std::atomic<quint64> fileReads{0};

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

void reportProblem(const QString& text)
{
    std::fprintf(stderr, "tamzo: %s\n", qPrintable(text));
}

QString refusedText(const QString& path)
{
    return QStringLiteral(
               "the configuration file %1 is neither UTF-8 nor Latin-1 text (UTF-16 or binary data?); "
               "its settings are not read and it is not written")
        .arg(QDir::toNativeSeparators(path));
}

// Reads and parses a file; identity is that of the version read.
FileRead loadFile(const QString& path, Document& doc, FileIdentity& identity, QString* problem)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return FileRead::missing;
        *problem = QStringLiteral("cannot read the configuration file %1: %2")
                       .arg(QDir::toNativeSeparators(path), errnoText());
        return FileRead::failed;
    }
    struct stat st {};
    QByteArray bytes;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        identity = identityOf(st);
        bytes.reserve(static_cast<qsizetype>(st.st_size));
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ok = false;
            if (n <= 0) break;
            bytes.append(buffer, n);
        }
    }
    if (!ok)
        *problem = QStringLiteral("cannot read the configuration file %1: %2")
                       .arg(QDir::toNativeSeparators(path), errnoText());
    ::close(fd);
    fileReads.fetch_add(1, std::memory_order_relaxed);
    if (!ok) return FileRead::failed;
    const TextForm form = textFormOf(bytes);
    if (form == TextForm::refused) {
        *problem = refusedText(path);
        return FileRead::refused;
    }
    doc = parsedDocument(bytes, form);
    return FileRead::ok;
}

// One parsed version of a file, shared by every reader of this process.
struct Snapshot {
    FileRead state = FileRead::missing;
    FileIdentity identity;
    Document doc;
};

struct SnapshotCache {
    QMutex mutex;
    QHash<QString, std::shared_ptr<const Snapshot>> files;
};

SnapshotCache& snapshotCache()
{
    static SnapshotCache cache;
    return cache;
}

// The file as it is now: the kept parse when the file is still the version
// it came from, else the file read and parsed again. A file that cannot be
// read or is refused is reported once per version.
std::shared_ptr<const Snapshot> snapshotOf(const QString& path)
{
    SnapshotCache& cache = snapshotCache();
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT) {
        QMutexLocker lock(&cache.mutex);
        cache.files.remove(path);
        static const auto missing = std::make_shared<const Snapshot>();
        return missing;
    }
    const FileIdentity now = identityOf(st);
    QMutexLocker lock(&cache.mutex);
    if (const auto kept = cache.files.value(path); kept && kept->state != FileRead::missing && kept->identity == now)
        return kept;
    auto fresh = std::make_shared<Snapshot>();
    fresh->identity = now;
    QString problem;
    fresh->state = loadFile(path, fresh->doc, fresh->identity, &problem);
    if (!problem.isEmpty()) reportProblem(problem);
    if (cache.files.size() >= 256) cache.files.clear();
    if (fresh->state == FileRead::missing)
        cache.files.remove(path);
    else
        cache.files.insert(path, fresh);
    return fresh;
}

void forgetSnapshot(const QString& path)
{
    SnapshotCache& cache = snapshotCache();
    QMutexLocker lock(&cache.mutex);
    cache.files.remove(path);
}

// The shared group for a file of the folder: HKLM's own setting (the
// document being written when it is HKLM.ini).
QString sharedGroupFor(const QString& folder, const QString& fileName, const Document& doc);

bool acquire(QLockFile& lock)
{
    // QLockFile's own waiting sleeps ever longer between tries; two programs
    // saving a handful of values want a short, even pace instead.
    QDeadlineTimer deadline(kLockTimeoutMs);
    for (;;) {
        if (lock.tryLock(0)) return true;
        if (lock.error() != QLockFile::LockFailedError || deadline.hasExpired()) return false;
        QThread::msleep(5);
    }
}

// Read-modify-write of one file of the folder under its lock.
bool updateFile(const QString& folder, const QString& fileName, const std::function<void(Document&)>& change)
{
    const QString path = QDir(folder).filePath(fileName);
    if (!fileaccess::makeFolder(folder, sharedGroupFor(folder, fileName, Document{}))) return false;
    QLockFile lock(path + u".lock");
    if (!acquire(lock)) return false;
    // Under the lock: the file as it is now, never a kept parse. A file that
    // is refused or cannot be read is left alone: its settings are not lost
    // by writing one value over them.
    Document doc;
    FileIdentity identity;
    QString problem;
    const FileRead state = loadFile(path, doc, identity, &problem);
    if (state == FileRead::failed || state == FileRead::refused) {
        reportProblem(problem);
        return false;
    }
    if (state == FileRead::missing) doc = parsedDocument(QByteArray(), TextForm::utf8);
    change(doc);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QString why;
    if (!fileaccess::restrictDescriptor(file.handle(), sharedGroupFor(folder, fileName, doc), &why))
        reportProblem(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why));
    file.write(serialized(doc));
    const bool written = file.commit();
    forgetSnapshot(path);
    return written;
}

QString sharedGroupFor(const QString& folder, const QString& fileName, const Document& doc)
{
    const QString hklm = QStringLiteral("HKLM.ini");
    const QString section = fileaccess::kSecurityKey.toString();
    const QString name = fileaccess::kSharedGroupName.toString();
    const Line* entry = nullptr;
    std::shared_ptr<const Snapshot> snapshot;
    if (fileName == hklm) {
        entry = findEntry(doc, section, name);
    } else {
        snapshot = snapshotOf(QDir(folder).filePath(hklm));
        if (snapshot->state == FileRead::ok) entry = findEntry(snapshot->doc, section, name);
    }
    return entry && entry->type == u'S' ? unescaped(entry->payload).trimmed() : QString();
}

QString userFileName(const QString& application)
{
    QString name = application;
    for (QChar& c : name) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                           c == u'-' || c == u'_' || c == u'.';
        if (!plain) c = u'_';
    }
    return u"user-" + name + u".ini";
}

bool isNumber(const QVariant& value)
{
    return value.typeId() == QMetaType::Bool || isNumericType(value.typeId());
}

QString numberText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong: return QString::number(value.toULongLong());
    default: return QString::number(value.toLongLong());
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
    if (!cd::isKnownRoot(root) || letter.isNull()) return result;

    const auto snapshot = cd::snapshotOf(QDir(folder_).filePath(root + u".ini"));
    switch (snapshot->state) {
    case cd::FileRead::failed:
    case cd::FileRead::refused: return result;
    case cd::FileRead::missing: result.status = setting_status::notFound; return result;
    case cd::FileRead::ok: break;
    }
    const cd::Document& doc = snapshot->doc;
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
    if (hex.size() != 4 || bytes.size() != 2 || bytes.toHex().compare(hex, Qt::CaseInsensitive) != 0) return result;
    result.value = bytes.at(0) != 0 || bytes.at(1) != 0;
    result.status = setting_status::ok;
    return result;
}

int ConfigStore::write_setting(const QString& root, const QString& keyPath, const QString& valueName,
                               const QString& type, const QVariant& value) const
{
    namespace cd = config_detail;
    const QChar letter = cd::typeLetter(type);
    if (!cd::isKnownRoot(root) || letter.isNull() || !cd::isLineSafe(keyPath)) return setting_status::failed;
    const QString payload = letter == u'S' ? cd::escaped(value.toString(), false)
                                           : (value.toBool() ? QStringLiteral("FFFF") : QStringLiteral("0000"));
    const bool written = cd::updateFile(
        folder_, root + u".ini", [&](cd::Document& doc) { cd::setEntry(doc, keyPath, valueName, letter, payload); });
    return written ? setting_status::ok : setting_status::failed;
}

int ConfigStore::write_settings(const QString& root, const std::vector<SettingWrite>& values) const
{
    namespace cd = config_detail;
    if (!cd::isKnownRoot(root)) return setting_status::failed;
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
        if (letter.isNull() || !cd::isLineSafe(v.keyPath)) return setting_status::failed;
        entries.push_back({v.keyPath, v.valueName, letter,
                           letter == u'S' ? cd::escaped(v.value.toString(), false)
                                          : (v.value.toBool() ? QStringLiteral("FFFF") : QStringLiteral("0000"))});
    }
    const bool written = cd::updateFile(folder_, root + u".ini", [&](cd::Document& doc) {
        for (const Entry& e : entries) cd::setEntry(doc, e.keyPath, e.valueName, e.letter, e.payload);
    });
    return written ? setting_status::ok : setting_status::failed;
}

QStringList ConfigStore::valueNames(const QString& root, const QString& keyPath) const
{
    namespace cd = config_detail;
    QStringList names;
    if (!cd::isKnownRoot(root)) return names;
    const auto snapshot = cd::snapshotOf(QDir(folder_).filePath(root + u".ini"));
    if (snapshot->state != cd::FileRead::ok) return names;
    const cd::Document& doc = snapshot->doc;
    for (const cd::Section& s : doc.sections) {
        if (!s.hasHeader || !cd::sameKey(s.path, keyPath)) continue;
        for (const cd::Line& line : s.lines)
            if (line.isEntry && !names.contains(line.name, Qt::CaseInsensitive)) names << line.name;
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
    if (application.isEmpty()) return defaultValue;
    const auto snapshot = cd::snapshotOf(QDir(folder_).filePath(cd::userFileName(application)));
    if (snapshot->state != cd::FileRead::ok) return defaultValue;
    const cd::Document& doc = snapshot->doc;
    const cd::Line* entry = cd::findEntry(doc, section, name);
    if (!entry) return defaultValue;
    if (entry->type == u'S') return cd::unescaped(entry->payload);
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
    if (application.isEmpty() || !cd::isLineSafe(section)) return false;
    const bool number = cd::isNumber(value);
    const QChar type = number ? u'N' : u'S';
    const QString payload = number ? cd::numberText(value) : cd::escaped(value.toString(), false);
    return cd::updateFile(folder_, cd::userFileName(application),
                          [&](cd::Document& doc) { cd::setEntry(doc, section, name, type, payload); });
}

quint64 configStoreFileReads()
{
    return config_detail::fileReads.load(std::memory_order_relaxed);
}

QString ConfigStore::defaultFolder()
{
    const QString own = qEnvironmentVariable("TAMZO_CONFIG_DIR");
    if (!own.isEmpty()) return own;
    // A relative XDG_CONFIG_HOME is invalid by the XDG rules and is ignored.
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return QDir(xdg).filePath(QStringLiteral("tamzo"));
    return QDir(QDir::homePath()).filePath(QStringLiteral(".config/tamzo"));
}

}  // namespace tamzo
