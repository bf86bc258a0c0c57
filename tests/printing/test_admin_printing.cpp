// tamzo-admin's printing commands on a fresh machine.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// exitCode stays -1 when the tool did not exit normally, so a crash never passes as exit 0.
struct Output {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Fresh config and home folders for each test make every run start like a new machine.
class AdminPrinting : public ::testing::Test {
protected:
    QTemporaryDir config;
    QTemporaryDir home;

    // Runs tamzo-admin with TAMZO_CONFIG_DIR and TAMZO_HOME set to the temporary folders, waits up
    // to a minute, and collects stdout as bytes and stderr as text.
    Output admin(const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAMZO_CONFIG_DIR"), config.path());
        env.insert(QStringLiteral("TAMZO_HOME"), home.path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(TAMZO_ADMIN_PATH), args);
        p.waitForFinished(60000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                QString::fromUtf8(p.readAllStandardError())};
    }

    // A missing tool skips quietly on a developer machine but is a failure when CI is set.
    static bool haveTool(const char* name, const char* package)
    {
        if (!QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty()) return true;
        if (qEnvironmentVariableIsSet("CI")) ADD_FAILURE() << name << " missing (" << package << ")";
        return false;
    }
};

TEST_F(AdminPrinting, TheTestPageLandsInTheSpoolAsAPdfWithEveryGlyph)
{
    // With no printers configured, the spool printer is listed and marked as the default.
    const Output listed = admin({QStringLiteral("printers")});
    EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.contains("TAMZO Spool")) << listed.out.toStdString();
    EXPECT_TRUE(listed.out.contains("(default)"));

    const Output printed = admin({QStringLiteral("print-test")});
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    // print-test must leave exactly one PDF in the spool printer's folder under home.
    const QDir spool(home.filePath(QStringLiteral("SPOOL/TAMZO Spool")));
    const QStringList pdfs = spool.entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(pdfs.size(), 1) << printed.out.toStdString();
    const QString pdf = spool.filePath(pdfs.first());

    // Checking the PDF's contents needs pdftotext and pdftoppm.
    if (!haveTool("pdftotext", "poppler-utils") || !haveTool("pdftoppm", "poppler-utils")) GTEST_SKIP();
    QProcess text;
    text.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(words.contains(QStringLiteral("TAMZO TEST PAGE"))) << words.toStdString();
    // These four Latin-1 glyphs must come back out of the PDF's text; a missing one is reported by
    // its code point.
    for (const char16_t glyph : {u'\u00AF', u'\u00BA', u'\u00BC', u'\u00BD'})
        EXPECT_TRUE(words.contains(QChar(glyph))) << "missing U+" << std::hex << static_cast<int>(glyph);

    // The page opens as a picture too.
    QProcess picture;
    // Rendered at 50 dpi; pdftoppm names the first page from the prefix given, so it writes
    // page-1.png.
    picture.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), pdf,
                                               home.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(picture.waitForFinished(30000));
    EXPECT_EQ(picture.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(home.filePath(QStringLiteral("page-1.png"))));
}

TEST_F(AdminPrinting, ScriptsRenderAsTextAndEscPosAndBadOnesAreRefused)
{
    const QString script = home.filePath(QStringLiteral("doc.txt"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Covers a comment line, a directive, @@ as an escaped @, and a control line.
    f.write("# a comment\n@bold on\nHELLO\n@@at sign\n@control A\n");
    f.close();

    const Output text = admin({QStringLiteral("render"), script});
    EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
    // The text render drops the comment and the directive, prints @@ as a single @, and shows the
    // control line as [DRAWER 1].
    EXPECT_EQ(text.out, QByteArray("HELLO\n@at sign\n[DRAWER 1]\n"));

    const Output bytes = admin({QStringLiteral("render"), script, QStringLiteral("--escpos")});
    EXPECT_EQ(bytes.exitCode, 0);
    EXPECT_TRUE(bytes.out.startsWith("\x1b\x40"));
    // Explicit lengths are needed because QByteArray built from a char pointer alone stops at the
    // first zero byte, and the second sequence contains one.
    EXPECT_TRUE(bytes.out.contains(QByteArray("\x1b\x45\x01HELLO\n", 9)));
    EXPECT_TRUE(bytes.out.contains(QByteArray("\x1b\x70\x00\x19\xfa", 5)));

    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is rewritten with a directive the renderer refuses.
    f.write("@size huge\n");
    f.close();
    const Output bad = admin({QStringLiteral("render"), script});
    EXPECT_EQ(bad.exitCode, 1);
    // A refused script exits with 1 and names the failing line; render with no file exits with 2.
    EXPECT_TRUE(bad.err.contains(QStringLiteral("line 1"))) << bad.err.toStdString();
    EXPECT_EQ(admin({QStringLiteral("render")}).exitCode, 2);
}

TEST_F(AdminPrinting, PrintAndDeliverNeverHangOnAPrinterThatDoesNotRead)
{
    // A FIFO whose reader never reads stands in for an off-line device printer.
    const QString fifo = home.filePath(QStringLiteral("lp0"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Opening the read end non-blocking lets the writer open the FIFO, yet nothing is ever drained
    // from it.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Points PRINTER_B at an ESC/POS device on the FIFO.
    ASSERT_EQ(admin({QStringLiteral("setting"), QStringLiteral("Software\\KELDO\\TAMZOPOS\\POS\\PRINTERS"),
                     QStringLiteral("PRINTER_B"), QStringLiteral("escpos ") + fifo})
                  .exitCode,
              0);
    QFile script(home.filePath(QStringLiteral("big.txt")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // 4000 lines of 65 bytes each make 260000 bytes, more than the pipe can hold, so the writer is
    // blocked before it finishes.
    for (int i = 0; i < 4000; ++i) script.write("LINE OF A VERY LONG KITCHEN TICKET THAT FILLS THE PRINTER'S PIPE\n");
    script.close();

    // With a 0.5-second timeout, the job is kept for later: exit 0 and a "waiting for PRINTER_B"
    // line.
    const Output printed = admin({QStringLiteral("print"), script.fileName(), QStringLiteral("PRINTER_B"),
                                  QStringLiteral("--timeout"), QStringLiteral("0.5")});
    // Kept for later, and said so; the command ends on its own.
    EXPECT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    EXPECT_TRUE(printed.out.startsWith("waiting for PRINTER_B")) << printed.out.toStdString();
    // deliver also gives up after the timeout, exiting with 1 and reporting the one job still
    // waiting.
    const Output delivered = admin({QStringLiteral("deliver"), QStringLiteral("--timeout"), QStringLiteral("0.5")});
    EXPECT_EQ(delivered.exitCode, 1) << delivered.err.toStdString();
    EXPECT_TRUE(delivered.out.contains("1 job(s) still waiting")) << delivered.out.toStdString();
    // A timeout that is not a number is refused with a non-zero exit.
    EXPECT_NE(admin({QStringLiteral("deliver"), QStringLiteral("--timeout"), QStringLiteral("soon")}).exitCode, 0);
    ::close(reader);
}

}  // namespace
