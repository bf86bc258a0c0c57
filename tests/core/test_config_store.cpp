/*
 * Tests the settings store's read and write rules against a fresh folder per test. HKLM values go
 * to HKLM.ini under bracketed key sections, each value carrying a type letter before its text (S:
 * for text, B: for a two-byte truth value). Keys and names compare without regard to case. A
 * missing, mistyped or refused value comes back as the caller's default together with a status.
 * User settings go to a separate file per application, and the fixture's helpers read or write a
 * file's raw text to check or feed the store.
 */
#include "core/config_store.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <thread>

using tamzo::ConfigStore;
namespace status = tamzo::setting_status;

namespace {

// A key used as scratch space by most tests; in HKLM.ini it becomes the section header in
// brackets.
const QString kDrawers = QStringLiteral("Software\\KELDO\\TAMZOPOS\\POS\\EQUIP\\CASH DRAWERS");
const QString kHklm = QStringLiteral("HKLM");

class ConfigStoreTest : public testing::Test {
protected:
    QTemporaryDir dir;
    ConfigStore store{dir.path()};

    QString fileText(const QString& name) const
    {
        QFile file(QDir(dir.path()).filePath(name));
        // Decodes the file as UTF-8; an unreadable file gives an empty text, so contains checks
        // fail instead of passing by accident.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    void writeFile(const QString& name, const QString& text) const
    {
        QFile file(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Writes raw UTF-8 over the whole file, to feed the store hand-made contents.
        file.write(text.toUtf8());
    }
};

}  // namespace

TEST_F(ConfigStoreTest, NeverWrittenValueReadsTheCallersDefault)
{
    // No file at all, then a file and key holding only another value.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // The first pass has no file at all. The second has a file whose section holds only
        // HOUR_06 from the first pass's write, so the section exists but HOUR_05 does not.
        const auto r =
            store.read_setting(kHklm, kDrawers, QStringLiteral("HOUR_05"), QStringLiteral("S"), QStringLiteral("0"));
        EXPECT_EQ(r.status, status::notFound);
        // The caller's default is the value, with notFound as the status, not an empty text.
        EXPECT_EQ(r.value, QVariant(QStringLiteral("0")));
        EXPECT_EQ(store.readText(kDrawers, QStringLiteral("OPEN_CODE_A_CODES"), QStringLiteral("1")), u"1");
        ASSERT_EQ(store.writeText(kDrawers, QStringLiteral("HOUR_06"), QStringLiteral("1")), status::ok);
    }
}

// Every text comes back exactly, under every kind of name, and writing one
// value leaves the others as they were.
TEST_F(ConfigStoreTest, TextsAndNamesRoundTripExactly)
{
    // Each name and text touches something the file format itself uses: "=", brackets, ";" and
    // "#", blanks a parser could trim, line ends, backslash escapes, control and lone surrogate
    // characters, an empty name, and a text that looks like a stored truth value.
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("DB PATH"), QString()},  // empty reads as empty, not as the default
        {QStringLiteral("BACKUP PATH"), QStringLiteral("\\\\server\\pos\\")},
        {QStringLiteral("a=b"), QStringLiteral("x=y==")},
        {QStringLiteral("  padded name  "), QStringLiteral("  leading and trailing  ")},
        {QStringLiteral("blanks"), QStringLiteral("   ")},
        {QStringLiteral("[not a section]"), QStringLiteral("[x]")},
        {QStringLiteral(";not a comment"), QStringLiteral("; still text")},
        {QStringLiteral("#hash"), QStringLiteral("#")},
        {QStringLiteral("lines"), QStringLiteral("one\ntwo\r\nthree\r")},
        {QStringLiteral("escapes"), QStringLiteral("\\n is not a newline, \\s not a blank, \\u0041 not A\\")},
        {QStringLiteral("controls"),
         QStringLiteral("tab\there") + QChar(0) + QChar(0x1b) + QChar(0x2028) + QChar(0xd800)},
        {QStringLiteral("ünïcode €"), QStringLiteral("Café ½ ¯ º 🍕")},
        {QString(), QStringLiteral("the unnamed value")},
        {QStringLiteral("back\\slash\\"), QStringLiteral("S:B:FFFF")},
    };
    // All values are written before any is read, so a later write that disturbed an earlier value
    // would be caught.
    for (const auto& [name, text] : cases)
        ASSERT_EQ(store.write_setting(kHklm, kDrawers, name, QStringLiteral("S"), text), status::ok)
            << qPrintable(name);
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(qPrintable(name));
        const auto r = store.read_setting(kHklm, kDrawers, name, QStringLiteral("S"), QStringLiteral("DEFAULT"));
        EXPECT_EQ(r.status, status::ok);
        // Every value comes back as a QString, even text that looks like a number or a truth
        // value.
        EXPECT_EQ(r.value.typeId(), QMetaType::QString);
        EXPECT_EQ(r.value.toString(), text);
    }
}

TEST_F(ConfigStoreTest, TruthValuesAreTwoBytes)
{
    const QString flag = QStringLiteral("FLAG");
    // A lowercase b is accepted for writing. true, false, the text "1" and 0 are each turned into
    // a truth value with toBool and stored as FFFF or 0000.
    for (const QVariant& written : {QVariant(true), QVariant(false), QVariant(QStringLiteral("1")), QVariant(0)}) {
        SCOPED_TRACE(qPrintable(written.toString()));
        ASSERT_EQ(store.write_setting(kHklm, kDrawers, flag, QStringLiteral("b"), written), status::ok);
        const auto r = store.read_setting(kHklm, kDrawers, flag, QStringLiteral("B"), QStringLiteral("DEFAULT"));
        EXPECT_EQ(r.status, status::ok);
        EXPECT_EQ(r.value, QVariant(written.toBool()));
        EXPECT_TRUE(fileText(QStringLiteral("HKLM.ini")).contains(written.toBool() ? u"FLAG=B:FFFF" : u"FLAG=B:0000"));
    }

    // Stored forms written by hand: any non-zero byte is true; anything but two bytes is the default.
    const QList<std::pair<QString, QVariant>> stored = {
        {QStringLiteral("0100"), true},
        {QStringLiteral("00ff"), true},
        {QStringLiteral("0000"), false},
        {QStringLiteral("FF"), QStringLiteral("DEFAULT")},
        {QStringLiteral("FFFFFF"), QStringLiteral("DEFAULT")},
        {QString(), QStringLiteral("DEFAULT")},
        {QStringLiteral("FFZZ"), QStringLiteral("DEFAULT")},
    };
    // The stored form is four hex digits. 0100 and 00ff each have a non-zero byte and read as
    // true, while FF, FFFFFF, an empty form and FFZZ, which is not hex, read as the default text.
    for (const auto& [form, expected] : stored) {
        SCOPED_TRACE(qPrintable(form));
        writeFile(QStringLiteral("HKLM.ini"), u"[" + kDrawers + u"]\nFLAG=B:" + form + u"\n");
        const auto r = store.read_setting(kHklm, kDrawers, flag, QStringLiteral("B"), QStringLiteral("DEFAULT"));
        EXPECT_EQ(r.value, expected);
        // The status is ok exactly when the expected value is a bool.
        EXPECT_EQ(r.status == status::ok, expected.typeId() == QMetaType::Bool);
    }
}

TEST_F(ConfigStoreTest, AValueOfTheOtherTypeReadsAsTheDefault)
{
    const QString name = QStringLiteral("LOGO TYPE");
    // Stored as text S:1; asking for type B does not convert it but gives notFound and the
    // default.
    ASSERT_EQ(store.write_setting(kHklm, kDrawers, name, QStringLiteral("S"), QStringLiteral("1")), status::ok);
    auto r = store.read_setting(kHklm, kDrawers, name, QStringLiteral("B"), false);
    EXPECT_EQ(r.status, status::notFound);
    EXPECT_EQ(r.value, QVariant(false));

    // Writing the other type replaces the value rather than adding a second one.
    ASSERT_EQ(store.write_setting(kHklm, kDrawers, name, QStringLiteral("B"), true), status::ok);
    r = store.read_setting(kHklm, kDrawers, name, QStringLiteral("S"), QStringLiteral("0"));
    EXPECT_EQ(r.status, status::notFound);
    EXPECT_EQ(r.value, QVariant(QStringLiteral("0")));
    // Only one LOGO TYPE line is left after the rewrite with the other type.
    EXPECT_EQ(fileText(QStringLiteral("HKLM.ini")).count(u"LOGO TYPE="), 1);
}

TEST_F(ConfigStoreTest, EveryHourHasItsOwnValue)
{
    for (int h = 0; h < 24; ++h) {
        // Names are padded to two digits, HOUR_00 to HOUR_23. Hours divisible by 3 get "1" and the
        // rest "0", so 06 and 18 read "1" while 05 and 17 read "0".
        const QString name = QStringLiteral("HOUR_%1").arg(h, 2, 10, QLatin1Char('0'));
        ASSERT_EQ(store.writeText(kDrawers, name, QString::number(h % 3 == 0 ? 1 : 0)), status::ok);
    }
    EXPECT_EQ(store.readText(kDrawers, QStringLiteral("HOUR_05"), QStringLiteral("x")), u"0");
    EXPECT_EQ(store.readText(kDrawers, QStringLiteral("HOUR_17"), QStringLiteral("x")), u"0");
    EXPECT_EQ(store.readText(kDrawers, QStringLiteral("HOUR_06"), QStringLiteral("x")), u"1");
    EXPECT_EQ(store.readText(kDrawers, QStringLiteral("HOUR_18"), QStringLiteral("x")), u"1");
    // HOUR_5 is a different name from HOUR_05, so it reads as the default.
    EXPECT_EQ(store.readText(kDrawers, QStringLiteral("HOUR_5"), QStringLiteral("x")), u"x");
}

TEST_F(ConfigStoreTest, UnknownRootOrTypeFailsAndWritesNothing)
{
    // A folder that does not exist yet; the end of the test checks that no refused call created
    // it.
    const ConfigStore fresh(QDir(dir.path()).filePath(QStringLiteral("not-yet")));
    // Roots must match exactly, unlike keys: the long form, lowercase hklm and an empty root are
    // refused, and so are the type letters X, SZ and an empty one.
    const QList<std::pair<QString, QString>> bad = {
        {QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("S")},
        {QStringLiteral("hklm"), QStringLiteral("S")},
        {QString(), QStringLiteral("S")},
        {QStringLiteral("HKLM"), QStringLiteral("X")},
        {QStringLiteral("HKLM"), QStringLiteral("SZ")},
        {QStringLiteral("HKLM"), QString()},
    };
    for (const auto& [root, type] : bad) {
        SCOPED_TRACE(qPrintable(root + u'/' + type));
        EXPECT_EQ(fresh.write_setting(root, kDrawers, QStringLiteral("HOUR_05"), type, QStringLiteral("1")),
                  status::failed);
        const auto r = fresh.read_setting(root, kDrawers, QStringLiteral("HOUR_05"), type, QStringLiteral("0"));
        EXPECT_EQ(r.status, status::failed);
        EXPECT_EQ(r.value, QVariant(QStringLiteral("0")));
    }
    // A key containing a line break is refused.
    EXPECT_EQ(fresh.write_setting(kHklm, QStringLiteral("A\nB"), QStringLiteral("X"), QStringLiteral("S"),
                                  QStringLiteral("1")),
              status::failed);
    // None of the refused calls created the folder.
    EXPECT_FALSE(QDir(fresh.folder()).exists());

    // The six accepted roots each keep their own values.
    const QStringList roots = {QStringLiteral("HKLM"), QStringLiteral("HKCU"), QStringLiteral("HKU"),
                               QStringLiteral("HKDD"), QStringLiteral("HKCC"), QStringLiteral("HKCR")};
    // The type letter is accepted in lowercase here too, and the reads ask for "root" in
    // lowercase, which matches because names ignore case.
    for (const QString& root : roots)
        ASSERT_EQ(fresh.write_setting(root, kDrawers, QStringLiteral("ROOT"), QStringLiteral("s"), root), status::ok);
    for (const QString& root : roots)
        EXPECT_EQ(fresh.read_setting(root, kDrawers, QStringLiteral("root"), QStringLiteral("S"), {}).value, root);
}

TEST_F(ConfigStoreTest, KeysAndNamesCompareWithoutRegardToCase)
{
    const QString key = QStringLiteral("Software\\KELDO\\TAMZOPOS\\POS\\DB");
    ASSERT_EQ(store.writeText(key, QStringLiteral("DB Role"), QStringLiteral("0")), status::ok);
    // The uppercase key and lowercase name reach the same value and replace it, rather than adding
    // a second section or line.
    ASSERT_EQ(store.writeText(key.toUpper(), QStringLiteral("db role"), QStringLiteral("1")), status::ok);
    EXPECT_EQ(store.readText(key.toLower(), QStringLiteral("DB ROLE")), u"1");
    const QString text = fileText(QStringLiteral("HKLM.ini"));
    // One stored value and one section header show that nothing was duplicated.
    EXPECT_EQ(text.count(u"=S:"), 1) << qPrintable(text);
    EXPECT_EQ(text.count(u'['), 1) << qPrintable(text);
}

// The file may be tidied by hand: blanks around "=", comments, Windows line
// ends and a byte-order mark are understood, and a write keeps the comments.
TEST_F(ConfigStoreTest, ReadsAHandEditedFileAndKeepsItsComments)
{
    // A byte-order mark, CRLF ends, a lowercase section, blanks on both sides of "=" and after the
    // value, a lowercase type letter s, and ";" and "#" comment lines.
    writeFile(QStringLiteral("HKLM.ini"),
              QStringLiteral(
                  "\xef\xbb\xbf; set up by hand\r\n[software\\keldo\\tamzopos\\pos\\config]\r\n"
                  "  TOUCH SCREEN ID  =  s:TERMINAL07  \r\n# the name of the place\r\nRESTAURANT NAME=S:Joe's\r\n"));
    const QString config = QStringLiteral("Software\\KELDO\\TAMZOPOS\\POS\\CONFIG");
    // The blanks written by hand around the name and after the value are not part of what is read.
    EXPECT_EQ(store.readText(config, QStringLiteral("TOUCH SCREEN ID")), u"TERMINAL07");
    ASSERT_EQ(store.writeText(config, QStringLiteral("LOGO TYPE"), QStringLiteral("2")), status::ok);
    EXPECT_EQ(store.readText(config, QStringLiteral("RESTAURANT NAME")), u"Joe's");
    EXPECT_EQ(store.readText(config, QStringLiteral("LOGO TYPE")), u"2");
    const QString text = fileText(QStringLiteral("HKLM.ini"));
    EXPECT_TRUE(text.contains(u"; set up by hand"));
    EXPECT_TRUE(text.contains(u"# the name of the place"));
    // Names come in file order with their own spelling, the new LOGO TYPE last, even though the
    // key is asked for in lowercase.
    EXPECT_EQ(store.valueNames(QStringLiteral("HKLM"), config.toLower()),
              (QStringList{QStringLiteral("TOUCH SCREEN ID"), QStringLiteral("RESTAURANT NAME"),
                           QStringLiteral("LOGO TYPE")}));
    // A key that does not exist lists no names.
    EXPECT_TRUE(store.valueNames(QStringLiteral("HKLM"), QStringLiteral("Software\\NOWHERE")).isEmpty());
}

// Two writers at once, each with its own store object: neither loses a value.
TEST_F(ConfigStoreTest, ConcurrentWritersLoseNothing)
{
    constexpr int kWrites = 50;
    // Each thread uses its own store object on the same folder, and the two threads write
    // different names, 50 each.
    auto writer = [this](QString prefix) {
        const ConfigStore own(dir.path());
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(own.writeText(kDrawers, prefix + QString::number(i), QString::number(i)), status::ok);
    };
    std::thread a(writer, QStringLiteral("A_"));
    std::thread b(writer, QStringLiteral("B_"));
    a.join();
    b.join();
    // All 100 values must be present afterwards, read through the fixture's own store.
    for (const QString& prefix : {QStringLiteral("A_"), QStringLiteral("B_")}) {
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(store.readText(kDrawers, prefix + QString::number(i)), QString::number(i))
                << qPrintable(prefix) << i;
    }
}

TEST_F(ConfigStoreTest, UserSettingsKeepNumbersAsNumbers)
{
    const QString app = QStringLiteral("RIZevevozu");
    // Nothing has been saved yet, so the default comes back.
    EXPECT_EQ(store.get_user_setting(app, QStringLiteral("Settings"), QStringLiteral("broadcastPort"), 6699),
              QVariant(6699));

    ASSERT_TRUE(store.save_user_setting(app, QStringLiteral("Settings"), QStringLiteral("broadcastPort"), 7000));
    ASSERT_TRUE(store.save_user_setting(app, QStringLiteral("Settings"), QStringLiteral("logFile"),
                                        QStringLiteral("C:\\whozzcalling.log")));
    ASSERT_TRUE(store.save_user_setting(app, QStringLiteral("Settings"), QStringLiteral("logEnable"), true));
    ASSERT_TRUE(store.save_user_setting(app, QStringLiteral("Settings"), QStringLiteral("ratio"), 0.1));
    ASSERT_TRUE(
        store.save_user_setting(app, QStringLiteral("Settings"), QStringLiteral("digits"), QStringLiteral("6699")));

    // Section and name compare without regard to case here too; the port comes back as an int, not
    // as the text "7000".
    const QVariant port = store.get_user_setting(app, QStringLiteral("SETTINGS"), QStringLiteral("BROADCASTPORT"), 0);
    EXPECT_EQ(port.typeId(), QMetaType::Int);
    EXPECT_EQ(port.toInt(), 7000);
    EXPECT_EQ(store.get_user_setting(app, QStringLiteral("settings"), QStringLiteral("logfile"), {}),
              QVariant(QStringLiteral("C:\\whozzcalling.log")));
    EXPECT_EQ(store.get_user_setting(app, QStringLiteral("Settings"), QStringLiteral("logEnable"), 0), QVariant(1));
    EXPECT_EQ(store.get_user_setting(app, QStringLiteral("Settings"), QStringLiteral("ratio"), 0), QVariant(0.1));
    // A text made of digits stays text, so only values saved as numbers come back as numbers.
    EXPECT_EQ(store.get_user_setting(app, QStringLiteral("Settings"), QStringLiteral("digits"), 0).typeId(),
              QMetaType::QString);
    // Another section and another application are apart.
    EXPECT_EQ(store.get_user_setting(app, QStringLiteral("ClientSettings"), QStringLiteral("broadcastPort"), 6699),
              QVariant(6699));
    EXPECT_EQ(store.get_user_setting(QStringLiteral("Other"), QStringLiteral("Settings"),
                                     QStringLiteral("broadcastPort"), 6699),
              QVariant(6699));
    // User settings are kept in a file named user- followed by the application name and .ini, in
    // the store's folder.
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("user-RIZevevozu.ini"))));
}

TEST(ConfigStoreFolder, FollowsTheEnvironment)
{
    struct Saved {
        const char* name;
        bool set;
        QByteArray value;
    };
    // Both variables are saved first and restored at the end, because qputenv changes them for the
    // whole process.
    const Saved saved[] = {
        {"TAMZO_CONFIG_DIR", qEnvironmentVariableIsSet("TAMZO_CONFIG_DIR"), qgetenv("TAMZO_CONFIG_DIR")},
        {"XDG_CONFIG_HOME", qEnvironmentVariableIsSet("XDG_CONFIG_HOME"), qgetenv("XDG_CONFIG_HOME")},
    };
    struct Case {
        const char* own;
        const char* xdg;
        QString folder;
    };
    // A non-empty TAMZO_CONFIG_DIR is used as it is. Otherwise XDG_CONFIG_HOME with /tamzo
    // appended is used, but only when it is an absolute path. Otherwise the folder is
    // ~/.config/tamzo.
    const Case cases[] = {
        {"/srv/tamzo-config", "/x", QStringLiteral("/srv/tamzo-config")},
        {"", "/x", QStringLiteral("/x/tamzo")},
        {"", "", QDir::homePath() + u"/.config/tamzo"},
        {"", "relative", QDir::homePath() + u"/.config/tamzo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.own << " | " << c.xdg);
        qputenv("TAMZO_CONFIG_DIR", c.own);
        qputenv("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(ConfigStore::defaultFolder(), c.folder);
        // A store made without a folder uses the same default.
        EXPECT_EQ(ConfigStore().folder(), c.folder);
    }
    for (const Saved& s : saved) {
        if (s.set)
            qputenv(s.name, s.value);
        else
            qunsetenv(s.name);
    }
}

// A batch write is one replacement of the file: every value or none.
TEST_F(ConfigStoreTest, ABatchWritesEveryValueOrNone)
{
    using tamzo::SettingWrite;
    ASSERT_EQ(store.writeText(kDrawers, QStringLiteral("HOUR_01"), QStringLiteral("0")), status::ok);
    const std::vector<SettingWrite> good = {
        {kDrawers, QStringLiteral("HOUR_01"), QStringLiteral("S"), QStringLiteral("1")},
        {QStringLiteral("Software\\KELDO\\TAMZOPOS\\POS\\DB"), QStringLiteral("DB ROLE"), QStringLiteral("S"),
         QStringLiteral("0")},
        {kDrawers, QStringLiteral("FLAG"), QStringLiteral("B"), true}};
    // bad changes HOUR_01 to 9 and adds a write whose key has a line break. That one refused entry
    // keeps every entry of the batch, the valid ones too, out of the file.
    std::vector<SettingWrite> bad = good;
    bad[0].value = QStringLiteral("9");
    bad.push_back({QStringLiteral("A\nB"), QStringLiteral("X"), QStringLiteral("S"), QStringLiteral("1")});
    EXPECT_EQ(store.write_settings(kHklm, bad), status::failed);
    EXPECT_EQ(store.readText(kDrawers, QStringLiteral("HOUR_01")), u"0");
    EXPECT_EQ(store.readText(QStringLiteral("Software\\KELDO\\TAMZOPOS\\POS\\DB"), QStringLiteral("DB ROLE"),
                             QStringLiteral("-")),
              u"-");
    // A root that is not accepted refuses the whole batch as well.
    EXPECT_EQ(store.write_settings(QStringLiteral("HKEY"), good), status::failed);

    ASSERT_EQ(store.write_settings(kHklm, good), status::ok);
    EXPECT_EQ(store.readText(kDrawers, QStringLiteral("HOUR_01")), u"1");
    EXPECT_EQ(store.readText(QStringLiteral("Software\\KELDO\\TAMZOPOS\\POS\\DB"), QStringLiteral("DB ROLE")), u"0");
    EXPECT_EQ(store.read_setting(kHklm, kDrawers, QStringLiteral("FLAG"), QStringLiteral("B"), false).value,
              QVariant(true));
}
