// The configuration file on disk: kept parses, text forms, byte-exact writes
// and who may read it.
#include "core/config_store.h"
#include "core/fileaccess.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QTemporaryDir>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>
#include <vector>

using tamzo::ConfigStore;
namespace status = tamzo::setting_status;
namespace fileaccess = tamzo::fileaccess;

namespace {

// The key the tests write under; in the file it is the bracketed section header, as the
// hand-written contents below show.
const QString kKey = QStringLiteral("Software\\KELDO\\TAMZOPOS\\POS\\DB");
const QString kHklm = QStringLiteral("HKLM");

class ConfigFileTest : public testing::Test {
protected:
    QTemporaryDir dir;
    ConfigStore store{dir.path()};

    // Paths default to HKLM.ini in the store's folder, the file where the HKLM root's values land,
    // as the checked bytes show.
    QString path(const QString& name = QStringLiteral("HKLM.ini")) const { return QDir(dir.path()).filePath(name); }
    QByteArray bytes(const QString& name = QStringLiteral("HKLM.ini")) const
    {
        QFile file(path(name));
        // A missing or unreadable file gives empty bytes instead of failing the test.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Written in place: the same inode.
    void writeInPlace(const QByteArray& content, const QString& name = QStringLiteral("HKLM.ini")) const
    {
        QFile file(path(name));
        // Truncating and rewriting the open file keeps its inode, the kind of change the first
        // test sets against QSaveFile's replace.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        file.write(content);
    }
    unsigned mode(const QString& p) const
    {
        struct stat st {};
        // Keeps only the permission and special bits, so a result compares directly with 0600; a
        // failed stat gives 0.
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? static_cast<unsigned>(st.st_mode) & 07777u : 0u;
    }
    gid_t groupOf(const QString& p) const
    {
        struct stat st {};
        // A failed stat gives (gid_t)-1, so a missing file cannot match getgid().
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_gid : static_cast<gid_t>(-1);
    }
};

// A group this account may give its files to.
QString ownGroup()
{
    // The account's primary group; empty when the group database has no entry for it, which the
    // tests that need it assert against.
    const struct group* g = ::getgrgid(::getgid());
    return g ? QString::fromLocal8Bit(g->gr_name) : QString();
}

}  // namespace

// Reads of an unchanged file do not read it again; every kind of change is
// seen at the next read: another store object's write, a change in place of
// another size, an atomic replace by another program.
TEST_F(ConfigFileTest, ParsedOnceAndReadAgainWhenTheFileChanges)
{
    ASSERT_EQ(store.writeText(kKey, QStringLiteral("PG HOST"), QStringLiteral("alpha")), status::ok);
    EXPECT_EQ(store.readText(kKey, QStringLiteral("PG HOST")), u"alpha");
    // Counts whole-file reads from here on. Four threads with their own store objects, and 100
    // valueNames calls, must not raise the count, because the file has not changed since the write
    // above.
    const quint64 before = tamzo::configStoreFileReads();
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([this] {
            const ConfigStore own(dir.path());
            for (int i = 0; i < 100; ++i) EXPECT_EQ(own.readText(kKey, QStringLiteral("PG HOST")), u"alpha");
        });
    for (std::thread& t : readers) t.join();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(store.valueNames(kHklm, kKey), QStringList{QStringLiteral("PG HOST")});
    EXPECT_EQ(tamzo::configStoreFileReads(), before);

    // A write through a second store object must be seen by the first one at its next read.
    const ConfigStore other(dir.path());
    ASSERT_EQ(other.writeText(kKey, QStringLiteral("PG HOST"), QStringLiteral("bravo")), status::ok);
    EXPECT_EQ(store.readText(kKey, QStringLiteral("PG HOST")), u"bravo");

    // Rewrites the same inode with a value of another length than "bravo".
    writeInPlace("[Software\\KELDO\\TAMZOPOS\\POS\\DB]\nPG HOST=S:charlie-longer\n");
    EXPECT_EQ(store.readText(kKey, QStringLiteral("PG HOST")), u"charlie-longer");

    // QSaveFile writes a temporary file and renames it over the path, so the old file is replaced
    // rather than rewritten.
    QSaveFile replaced(path());
    ASSERT_TRUE(replaced.open(QIODevice::WriteOnly));
    replaced.write("[Software\\KELDO\\TAMZOPOS\\POS\\DB]\nPG HOST=S:deltaX-longer\n");  // the same size
    ASSERT_TRUE(replaced.commit());
    EXPECT_EQ(store.readText(kKey, QStringLiteral("PG HOST")), u"deltaX-longer");

    // Once the file is gone, the read reports notFound instead of the value read before.
    QFile::remove(path());
    EXPECT_EQ(store.read_setting(kHklm, kKey, QStringLiteral("PG HOST"), QStringLiteral("S"), {}).status,
              status::notFound);
}

// A write changes the line it sets; every other line keeps its bytes (its
// text form, its CR, a missing last LF), and what was read stays readable.
TEST_F(ConfigFileTest, AWriteKeepsEveryOtherLineByteForByte)
{
    // Each case gives the file's bytes before the write, the one value written, the exact bytes
    // expected after it, and a value from another line that is read back.
    struct Case {
        const char* what;
        QByteArray before;
        QString name;
        QString value;
        QByteArray after;
        QString readName;  // a value of the file read back after the write
        QString readValue;
    };
    const QList<Case> cases = {
        {"Latin-1 text stays Latin-1",
         "; caf\xe9 au lait\r\n[Software\\KELDO\\TAMZOPOS\\POS\\DB]\r\nNOTE=S:cr\xe8me br\xfbl\xe9\r\nPG "
         "HOST=S:old\r\n",
         QStringLiteral("PG HOST"), QStringLiteral("new"),
         "; caf\xe9 au lait\r\n[Software\\KELDO\\TAMZOPOS\\POS\\DB]\r\nNOTE=S:cr\xe8me br\xfbl\xe9\r\nPG "
         "HOST=S:new\r\n",
         QStringLiteral("NOTE"), QStringLiteral("crème brûlé")},
        {"a Latin-1 file is given characters it cannot hold as escapes",
         "[Software\\KELDO\\TAMZOPOS\\POS\\DB]\nNOTE=S:\xe9t\xe9\n", QStringLiteral("PG DATABASE"),
         QStringLiteral("Ω café"),
         "[Software\\KELDO\\TAMZOPOS\\POS\\DB]\nNOTE=S:\xe9t\xe9\nPG DATABASE=S:\\u03A9 caf\xe9\n",
         QStringLiteral("PG DATABASE"), QStringLiteral("Ω café")},
        {"UTF-8 text stays UTF-8, a missing last LF stays missing",
         "\xef\xbb\xbf[Software\\KELDO\\TAMZOPOS\\POS\\DB]\nPG HOST=S:x\n  NOTE  =  S:caf\xc3\xa9  ",
         QStringLiteral("PG HOST"), QStringLiteral("Ω"),
         "\xef\xbb\xbf[Software\\KELDO\\TAMZOPOS\\POS\\DB]\nPG HOST=S:\xce\xa9\n  NOTE  =  S:caf\xc3\xa9  ",
         QStringLiteral("NOTE"), QStringLiteral("café")},
        {"a value added after a last line without LF", "[Software\\KELDO\\TAMZOPOS\\POS\\DB]\nNOTE=S:a",
         QStringLiteral("PG PORT"), QStringLiteral("5432"),
         "[Software\\KELDO\\TAMZOPOS\\POS\\DB]\nNOTE=S:a\nPG PORT=S:5432\n", QStringLiteral("NOTE"),
         QStringLiteral("a")},
    };
    // Each case starts from its own bytes and removes the file at the end, so no case sees
    // another's result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeInPlace(c.before);
        ASSERT_EQ(store.writeText(kKey, c.name, c.value), status::ok);
        EXPECT_EQ(bytes(), c.after);
        // Both the written value and a value on an untouched line are read back, so a write that
        // spoiled the parsing of other lines shows here.
        EXPECT_EQ(store.readText(kKey, c.name), c.value);
        EXPECT_EQ(store.readText(kKey, c.readName), c.readValue);
        QFile::remove(path());
    }
}

// A file that is neither UTF-8 nor Latin-1 text is refused and named, never
// taken as empty, and a write leaves it as it is.
TEST_F(ConfigFileTest, AFileThatIsNotTextIsRefusedAndNamed)
{
    // A UTF-16LE byte-order mark, then the 10 code units of the text as 20 bytes, without the
    // terminating zero.
    const QByteArray utf16 =
        QByteArray("\xff\xfe") + QByteArray::fromRawData(reinterpret_cast<const char*>(u"[A]\nB=S:c\n"), 20);
    // The explicit length 16 keeps the zero byte and the bytes after it in the binary case. The
    // third case has a Latin-1-looking E9 but also the control bytes 01 and 02.
    const QList<std::pair<const char*, QByteArray>> cases = {
        {"UTF-16 with its byte-order mark", utf16},
        {"binary data", QByteArray("PG HOST=S:x\n\0\x01\x02\xff", 16)},
        {"control bytes that are not text", QByteArray("PG HOST=S:\xe9\x01\x02\n")},
    };
    for (const auto& [what, content] : cases) {
        SCOPED_TRACE(what);
        writeInPlace(content);
        // Stderr is captured so the message can be checked for the file's path.
        testing::internal::CaptureStderr();
        const auto r =
            store.read_setting(kHklm, kKey, QStringLiteral("PG HOST"), QStringLiteral("S"), QStringLiteral("dflt"));
        const QString readMessage = QString::fromStdString(testing::internal::GetCapturedStderr());
        EXPECT_EQ(r.status, status::failed);
        // A refused file still gives the caller's default as the value, together with the failed
        // status.
        EXPECT_EQ(r.value, QVariant(QStringLiteral("dflt")));
        EXPECT_TRUE(readMessage.contains(path())) << qPrintable(readMessage);

        testing::internal::CaptureStderr();
        EXPECT_EQ(store.writeText(kKey, QStringLiteral("PG HOST"), QStringLiteral("y")), status::failed);
        const QString writeMessage = QString::fromStdString(testing::internal::GetCapturedStderr());
        EXPECT_TRUE(writeMessage.contains(path())) << qPrintable(writeMessage);
        // The refused write must leave every byte of the file as it was.
        EXPECT_EQ(bytes(), content);
    }
}

// Every file the store writes, and a folder it makes, are its owner's alone;
// a shared group may read them.
TEST_F(ConfigFileTest, WrittenFilesAreTheOwnersAlone)
{
    // Two folder levels that do not exist yet, which the store must create on its first write.
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("made/here"));
    const ConfigStore fresh(folder);
    ASSERT_EQ(fresh.writeText(kKey, QStringLiteral("PG PASSWORD"), QStringLiteral("secret")), status::ok);
    ASSERT_TRUE(
        fresh.save_user_setting(QStringLiteral("RIZevevozu"), QStringLiteral("Settings"), QStringLiteral("port"), 1));
    EXPECT_EQ(mode(folder), 0700u);
    EXPECT_EQ(mode(QDir(folder).filePath(QStringLiteral("HKLM.ini"))), 0600u);
    EXPECT_EQ(mode(QDir(folder).filePath(QStringLiteral("user-RIZevevozu.ini"))), 0600u);

    // An existing file loosened by hand is tightened by the next write.
    ::chmod(QFile::encodeName(QDir(folder).filePath(QStringLiteral("HKLM.ini"))).constData(), 0644);
    // The next write must bring the hand-loosened 0644 back to 0600.
    ASSERT_EQ(fresh.writeText(kKey, QStringLiteral("PG USER"), QStringLiteral("tamzo")), status::ok);
    EXPECT_EQ(mode(QDir(folder).filePath(QStringLiteral("HKLM.ini"))), 0600u);

    const QString group = ownGroup();
    ASSERT_FALSE(group.isEmpty());
    // Naming a group under the security key lets that group read: HKLM.ini becomes 0640 at once,
    // and the user file becomes 0640 at its next write.
    ASSERT_EQ(fresh.writeText(fileaccess::kSecurityKey.toString(), fileaccess::kSharedGroupName.toString(), group),
              status::ok);
    EXPECT_EQ(mode(QDir(folder).filePath(QStringLiteral("HKLM.ini"))), 0640u);
    ASSERT_TRUE(
        fresh.save_user_setting(QStringLiteral("RIZevevozu"), QStringLiteral("Settings"), QStringLiteral("port"), 2));
    EXPECT_EQ(mode(QDir(folder).filePath(QStringLiteral("user-RIZevevozu.ini"))), 0640u);
    // ownGroup() is the group of getgid(), so a file given to the shared group must carry
    // getgid().
    EXPECT_EQ(groupOf(QDir(folder).filePath(QStringLiteral("user-RIZevevozu.ini"))), ::getgid());
}

// Start-up takes away what is more than the owner's (and a shared group's
// reading): folders with everything in them, a database file with its
// companions and the folder it lies in (not that folder's other files).
TEST_F(ConfigFileTest, StartUpTightensExistingFilesAndFolders)
{
    const QString config = QDir(dir.path()).filePath(QStringLiteral("config"));
    const QString spool = QDir(dir.path()).filePath(QStringLiteral("spool"));
    const QString data = QDir(dir.path()).filePath(QStringLiteral("data"));
    for (const QString& f : QStringList{config, spool + QStringLiteral("/PRINTER1/waiting"), data})
        ASSERT_TRUE(QDir().mkpath(f));
    const ConfigStore settings(config);
    // Makes a one-byte file and sets its exact mode with chmod.
    auto make = [&](const QString& p, unsigned m) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), m), 0);
    };
    // given is the mode set before start-up; ownerOnly and shared are the modes expected
    // afterwards, without and with a shared group.
    struct Entry {
        QString path;
        unsigned given;
        bool folder;
        unsigned ownerOnly;
        unsigned shared;
    };
    // Bits are only taken away: kept.pdf goes from 0444 to 0400 and never up to 0600. The data
    // folder, POS.DBX and its -wal companion are tightened because POS.DBX is the database passed
    // in, while other.txt beside them keeps 0644.
    const QList<Entry> entries = {
        {config + QStringLiteral("/HKLM.ini"), 0644, false, 0600, 0640},
        {config, 0755, true, 0700, 0750},
        {spool, 0777, true, 0700, 0750},
        {spool + QStringLiteral("/PRINTER1"), 0775, true, 0700, 0750},
        {spool + QStringLiteral("/PRINTER1/waiting/1.job"), 0666, false, 0600, 0640},
        {spool + QStringLiteral("/PRINTER1/kept.pdf"), 0444, false, 0400, 0440},  // never given more
        {data, 0755, true, 0700, 0750},
        {data + QStringLiteral("/POS.DBX"), 0644, false, 0600, 0640},
        {data + QStringLiteral("/POS.DBX-wal"), 0664, false, 0600, 0640},
        {data + QStringLiteral("/other.txt"), 0644, false, 0644, 0644},  // not the database's
    };
    const QString group = ownGroup();
    // One pass with no shared group and one with the account's own group; each pass first resets
    // every mode.
    for (const QString& shared : {QString(), group}) {
        SCOPED_TRACE(qPrintable(shared));
        for (const Entry& e : entries) {
            if (e.folder)
                ASSERT_EQ(::chmod(QFile::encodeName(e.path).constData(), e.given), 0);
            else
                make(e.path, e.given);
        }
        // The shared group is stored under the security key for start-up to read; an empty text
        // means there is none.
        ASSERT_EQ(
            settings.writeText(fileaccess::kSecurityKey.toString(), fileaccess::kSharedGroupName.toString(), shared),
            status::ok);
        ::chmod(QFile::encodeName(config + QStringLiteral("/HKLM.ini")).constData(), 0644);
        // HKLM.ini was loosened again after the write above had set its mode, so its expected mode
        // here comes from start-up itself. Start-up also makes the stored group program-wide, as
        // sharedGroup() shows.
        fileaccess::tightenAtStart(settings, {spool}, {data + QStringLiteral("/POS.DBX")});
        EXPECT_EQ(fileaccess::sharedGroup(), shared);
        for (const Entry& e : entries)
            EXPECT_EQ(mode(e.path), shared.isEmpty() ? e.ownerOnly : e.shared) << qPrintable(e.path);
        if (!shared.isEmpty()) {
            // With a shared group, a file inside the spool is also given that group.
            EXPECT_EQ(groupOf(spool + QStringLiteral("/PRINTER1/waiting/1.job")), ::getgid());
        }
    }
    // The shared group is program-wide state, so it is cleared for the checks and tests that
    // follow.
    fileaccess::setSharedGroup({});

    // A folder made for private files.
    const QString made = QDir(dir.path()).filePath(QStringLiteral("backups/2024"));
    // With an empty group argument the new folder is made owner-only, 0700.
    ASSERT_TRUE(fileaccess::makeFolder(made, {}));
    EXPECT_EQ(mode(made), 0700u);
}
