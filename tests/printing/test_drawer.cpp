// The cash drawer's opening bytes by the hour's drawer and its codes, and the
// restaurant-wide switch that keeps every drawer shut.

#include "printing/drawer.h"
#include "printing/printers.h"

#include "common/testdb.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::printing;

namespace {

// Checks how drawerOpeningBytes builds the bytes that open a cash drawer from the cash-drawer
// config entries, and when open_cash_drawer turns them into a spooled job. The fixture writes
// entries into a ConfigStore kept in a temporary folder. set writes one key under the cash-drawers
// key, and codes writes the numbered OPEN_CODE entries for one drawer letter. Each expected value
// is the fixed lead followed by as many code bytes as the count entry allows, built from ints by
// bytes. The last two tests add a SQLite test database whose PREFERENCES row switches drawers on,
// and they look for .bin files in a printer's spool folder.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values) out.append(static_cast<char>(v));
    return out;
}

// ESC = 1 (printer selected), ESC ! 0 (standard print mode).
const QByteArray kLead = bytes({0x1B, 0x3D, 0x01, 0x1B, 0x21, 0x00});

// gtest builds a new fixture for each test, so every test starts from an empty temporary folder
// and config entries never carry over between tests.
class DrawerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ConfigStore config{dir.path()};

    void set(const QString& name, const QString& value) { config.writeText(kCashDrawersKey.toString(), name, value); }
    // Codes are numbered from 1. For example, codes(u'A', {"27", "112"}) writes OPEN_CODE_A_1 = 27
    // and OPEN_CODE_A_2 = 112. Stored codes beyond the count entry stay in config but are not
    // sent.
    void codes(QChar drawer, const QStringList& values)
    {
        for (int i = 0; i < values.size(); ++i)
            set(QStringLiteral("OPEN_CODE_%1_%2").arg(drawer).arg(i + 1), values[i]);
    }
};

TEST_F(DrawerTest, SendsTheLeadThenTheCountedCodes)
{
    // Nothing configured: drawer A, one code, "0".
    EXPECT_EQ(drawerOpeningBytes(config, QTime(9, 0)), kLead + bytes({0}));

    set(QStringLiteral("OPEN_CODE_A_CODES"), QStringLiteral("5"));
    // Eight codes are stored, but the count of 5 takes only the first five: 27, 112, 0, 25 and
    // 250, which are the 0x1B 0x70 0x00 0x19 0xFA after the lead below.
    codes(u'A', {QStringLiteral("27"), QStringLiteral("112"), QStringLiteral("0"), QStringLiteral("25"),
                 QStringLiteral("250"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")});
    EXPECT_EQ(drawerOpeningBytes(config, QTime(9, 0)),
              bytes({0x1B, 0x3D, 0x01, 0x1B, 0x21, 0x00, 0x1B, 0x70, 0x00, 0x19, 0xFA}));

    const std::pair<const char*, QByteArray> counts[] = {
        {"3", bytes({27, 112, 0})},  // codes 4 to 8 stay out
        {"8", bytes({27, 112, 0, 25, 250, 7, 8, 9})},
        {" 2 ", bytes({27, 112})},
        {"9", {}},  // outside 1 to 8: only the lead
        {"0", {}},
        {"-1", {}},
        {"abc", {}},
    };
    // Each case overwrites the same count key while the eight codes stay stored. " 2 " shows that
    // spaces around the count are accepted.
    for (const auto& [count, tail] : counts) {
        set(QStringLiteral("OPEN_CODE_A_CODES"), QString::fromLatin1(count));
        EXPECT_EQ(drawerOpeningBytes(config, QTime(9, 0)), kLead + tail) << count;
    }
}

TEST_F(DrawerTest, CodesThatAreNotBytes)
{
    set(QStringLiteral("OPEN_CODE_A_CODES"), QStringLiteral("6"));
    // Not a number counts as 0; out of range keeps the low byte.
    codes(u'A', {QStringLiteral("abc"), QString(), QStringLiteral("256"), QStringLiteral("-1"), QStringLiteral("300"),
                 QStringLiteral(" 27 ")});
    // Traced: "abc" and the empty entry give 0, 256 keeps its low byte 0, -1 gives 0xFF, 300 gives
    // 44, and " 27 " is read as 27 despite its spaces.
    EXPECT_EQ(drawerOpeningBytes(config, QTime(9, 0)), kLead + bytes({0, 0, 0, 0xFF, 300 & 0xFF, 27}));
}

TEST_F(DrawerTest, TheHourChoosesTheDrawer)
{
    set(QStringLiteral("OPEN_CODE_A_CODES"), QStringLiteral("1"));
    set(QStringLiteral("OPEN_CODE_B_CODES"), QStringLiteral("2"));
    codes(u'A', {QStringLiteral("65")});
    codes(u'B', {QStringLiteral("66"), QStringLiteral("67")});
    const QByteArray a = kLead + bytes({65});
    const QByteArray b = kLead + bytes({66, 67});

    EXPECT_EQ(drawerOpeningBytes(config, QTime(14, 30)), a);  // HOUR_14 missing
    set(QStringLiteral("HOUR_05"), QStringLiteral("1"));
    set(QStringLiteral("HOUR_17"), QStringLiteral("0"));
    struct Case {
        const char* hour14;
        QTime now;
        QByteArray expected;
    };
    // Only the hour of now picks the HOUR_ key, so 14:59:59 still reads HOUR_14. At other hours a
    // case's HOUR_14 value is not read, and the result comes from that hour's own entry.
    const Case cases[] = {
        {"1", QTime(14, 30), b},   {"0", QTime(14, 30), a}, {"2", QTime(14, 59, 59), b},  // any number but 0
        {"abc", QTime(14, 30), a},                                                        // not a number: 0
        {"1", QTime(5, 10), b},                                                           // HOUR_05, two digits
        {"1", QTime(17, 0), a},  // HOUR_17, not HOUR_05 or HOUR_14
        {"1", QTime(15, 0), a},  // HOUR_15 missing
    };
    // Only HOUR_14 is rewritten per case; HOUR_05 = 1 and HOUR_17 = 0 stay as set above.
    for (const Case& c : cases) {
        set(QStringLiteral("HOUR_14"), QString::fromLatin1(c.hour14));
        EXPECT_EQ(drawerOpeningBytes(config, c.now), c.expected) << c.hour14 << " " << c.now.toString().toStdString();
    }
}

TEST_F(DrawerTest, OpensOnlyWhenTheRestaurantUsesCashDrawers)
{
    // open_cash_drawer reads the restaurant-wide switch through AppContext from the database, so
    // these tests need a database as well as the config.
    auto database = test::makeTestDatabase(db::Engine::SQLite);
    ASSERT_TRUE(database);
    QTemporaryDir spool;
    AppContext context(database->info(), config);
    Printing printing(config, spool.path(), false);
    // Jobs are looked for in the spool folder of the printer that is current when Printing is
    // built.
    const QDir folder(printing.folderOf(printing.currentPrinter()));
    set(QStringLiteral("OPEN_CODE_A_CODES"), QStringLiteral("2"));
    codes(u'A', {QStringLiteral("27"), QStringLiteral("112")});
    const auto jobs = [&] { return folder.entryList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name); };

    // With no PREFERENCES row, and again with CASH_DRAWER_A false, nothing is spooled even though
    // codes are configured.
    open_cash_drawer(context, printing);  // no PREFERENCES row
    EXPECT_TRUE(jobs().isEmpty());

    ASSERT_TRUE(database->db().insert(QStringLiteral("PREFERENCES"), {{QStringLiteral("CASH_DRAWER_A"), false}}).ok());
    open_cash_drawer(context, printing);
    EXPECT_TRUE(jobs().isEmpty());

    ASSERT_TRUE(database->db().exec(QStringLiteral("UPDATE PREFERENCES SET CASH_DRAWER_A = ?"), {true}).ok());
    open_cash_drawer(context, printing);
    // Once CASH_DRAWER_A is true, exactly one .bin job appears, holding the lead and the two
    // codes.
    ASSERT_EQ(jobs().size(), 1);
    QFile job(folder.filePath(jobs().front()));
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    EXPECT_EQ(job.readAll(), kLead + bytes({27, 112}));
}

// The drawer hangs on the receipt printer: the code goes there even when the
// last job went to a kitchen printer.
TEST_F(DrawerTest, OpensOnTheReceiptPrinter)
{
    auto database = test::makeTestDatabase(db::Engine::SQLite);
    ASSERT_TRUE(database);
    ASSERT_TRUE(database->db().insert(QStringLiteral("PREFERENCES"), {{QStringLiteral("CASH_DRAWER_A"), true}}).ok());
    // Both printers are mapped to "spool", so their jobs land as files that can be counted.
    for (const char* name : {"slipPrinter", "PRINTER_A"})
        config.writeText(kPrintersKey.toString(), QString::fromLatin1(name), QStringLiteral("spool"));
    QTemporaryDir spool;
    AppContext context(database->info(), config);
    Printing printing(config, spool.path(), false);
    set(QStringLiteral("OPEN_CODE_A_CODES"), QStringLiteral("2"));
    codes(u'A', {QStringLiteral("27"), QStringLiteral("112")});
    // PRINTER_A is made current before opening, yet the job must appear only in slipPrinter's
    // folder.
    printing.select_printer(QStringLiteral("PRINTER_A"));
    open_cash_drawer(context, printing);
    const auto jobs = [&](const char* printer) {
        return QDir(printing.folderOf(QString::fromLatin1(printer))).entryList({QStringLiteral("*.bin")}, QDir::Files);
    };
    EXPECT_EQ(jobs("slipPrinter").size(), 1);
    EXPECT_TRUE(jobs("PRINTER_A").isEmpty());
}

}  // namespace
