// The text transcript and the PDF page of a printout. The PDF checks read the
// page back with poppler's tools (pdftotext, pdftoppm) when they are installed.
// Set TAMZO_SAMPLE_PDF to a file name to keep the sample guest check's PDF.

#include "printing/render.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace tamzo::printing;

namespace {

const QString kCourier = QStringLiteral("Courier New");

QByteArray pdfOf(const PrintDocument& document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QString error;
    EXPECT_TRUE(renderPdf(document, &buffer, &error)) << error.toStdString();
    return bytes;
}

// A guest check much like the real one: logo, bold 10 pt Courier columns, the
// rules, the total in 14 pt Arial, the check number as a Code 39 bar code.
PrintDocument sampleGuestCheck()
{
    PrintDocument d(QStringLiteral("Guest check"));
    d.printStoredLogo();
    d.setFont({kCourier, 10, true});
    d.printLine(QStringLiteral("             TAMZO GRILL"));
    d.printLine(QStringLiteral("         12 Harbour Street"));
    d.printLine(QStringLiteral(" "));
    d.printLine(QStringLiteral("  Table: 12              DINE IN "));
    d.printLine(QStringLiteral("  Server: Jane D.       2 Guests "));
    d.printLine(QStringLiteral("  ¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯"));
    d.printLine();
    d.printLine(QStringLiteral("  Cheeseburger              9.95 "));
    d.printLine(QStringLiteral("   - No Onions"));
    d.printLine(QStringLiteral("  ½ Rack Ribs              14.50 "));
    d.printLine(QStringLiteral("  ¼ lb Fries                3.25 "));
    d.printLine(QStringLiteral("  Iced Tea 12º              2.00 "));
    d.printLine();
    d.printLine(QStringLiteral("        Subtotal:   $29.70"));
    d.printLine(QStringLiteral("             Tax:   $ 2.38"));
    d.printLine(QStringLiteral("  ______________________________"));
    d.printLine(QStringLiteral("  ¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯"));
    d.setFont({QStringLiteral("Arial"), 14, true});
    d.printLine(QStringLiteral("      Pay This Amount: $32.08"));
    d.setFont({kCourier, 10, true});
    d.printLine(QStringLiteral("  ______________________________"));
    d.printLine(QStringLiteral("  ¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯"));
    d.printLine(QStringLiteral("     IF PAYING BY CREDIT CARD"));
    d.printLine(QStringLiteral("    Please Enter Tip:  ______"));
    d.printLine(QStringLiteral("     Total To Charge:  ______"));
    d.printLine();
    d.setFont({QStringLiteral("Code 39"), 14, true});
    d.printLine(QStringLiteral("    *1234*"));
    d.setFont({QStringLiteral("COURIER NEW"), 8, false});
    d.printLine(QStringLiteral("            GUEST CHECK# 1234"));
    d.printLine();
    d.setFontSize(10);
    d.printLine(QStringLiteral("     Thank you for dining with us"));
    d.printLine(QStringLiteral(" "));
    return d;
}

bool requireTool(const QString& name)
{
    if (!QStandardPaths::findExecutable(name).isEmpty()) return true;
    if (qEnvironmentVariableIsSet("CI")) ADD_FAILURE() << name.toStdString() << " (poppler-utils) is missing";
    return false;
}

// Runs a tool on a PDF written to a temporary file; the tool's output file is
// `outName` in the same folder (stdout when empty).
QByteArray runOnPdf(const QByteArray& pdf, const QString& tool, QStringList args, const QString& outName = {})
{
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("page.pdf"));
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) return {};
    file.close();
    args << input << (outName.isEmpty() ? QStringLiteral("-") : dir.filePath(QStringLiteral("out")));
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << ": " << process.readAllStandardError().toStdString();
        return {};
    }
    if (outName.isEmpty()) return process.readAllStandardOutput();
    QFile result(dir.filePath(outName));
    return result.open(QIODevice::ReadOnly) ? result.readAll() : QByteArray();
}

// The page size in points from the PDF's MediaBox.
QSizeF mediaBox(const QByteArray& pdf)
{
    static const QRegularExpression box(QStringLiteral(R"(/MediaBox\s*\[\s*0\s+0\s+([\d.]+)\s+([\d.]+)\s*\])"));
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(pdf));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

TEST(Transcript, LinesAndControlFunctionsOnePerLine)
{
    PrintDocument d;
    d.printStoredLogo();
    d.setFont({kCourier, 10, true});
    d.printLine(QStringLiteral("  Table: 12              DINE IN "));
    d.setFont({QStringLiteral("Code 39"), 14, true});
    d.printLine(QStringLiteral("    *57*"));
    d.printLine();
    d.printControl(Control::Drawer1);
    d.printControl(Control::Drawer2);
    d.printControl(Control::PartialCut);
    d.printControl(Control::FullCut);
    d.printLine(QStringLiteral("¯¯¯ ½ ¼ º"));
    EXPECT_EQ(renderTranscript(d), QStringLiteral("\n[STORED LOGO]\n"
                                                  "  Table: 12              DINE IN \n"
                                                  "    *57*\n"
                                                  "\n"
                                                  "[DRAWER 1]\n[DRAWER 2]\n[PARTIAL CUT]\n[FULL CUT]\n"
                                                  "¯¯¯ ½ ¼ º\n"));
    EXPECT_EQ(renderTranscript(PrintDocument()), QString());
}

TEST(Pdf, OneReceiptPageAsTallAsThePrintout)
{
    PrintDocument shortOne;
    shortOne.printLine(QStringLiteral("TOTAL"));
    PrintDocument longOne;
    for (int i = 0; i < 200; ++i) longOne.printLine(QStringLiteral("Line %1").arg(i));

    for (const QByteArray& pdf : {pdfOf(shortOne), pdfOf(longOne), pdfOf(PrintDocument())}) {
        EXPECT_TRUE(pdf.startsWith("%PDF-"));
        EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
        EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1);
    }
    const QSizeF small = mediaBox(pdfOf(shortOne));
    const QSizeF tall = mediaBox(pdfOf(longOne));
    EXPECT_NEAR(small.width(), 80 / 25.4 * 72, 0.5);  // an 80 mm roll
    EXPECT_NEAR(tall.width(), 80 / 25.4 * 72, 0.5);
    // 200 lines of 10 pt Courier (11.3 pt apart) and the margins.
    EXPECT_GT(tall.height(), 200 * 11);
    EXPECT_LT(tall.height(), 200 * 12 + 60);
    EXPECT_LT(small.height(), tall.height() / 5);
}

// A picture (a report's chart) fills the printable width in every back end:
// the PDF page grows by its height, the transcript names it, ESC/POS sends it
// as a raster image of the roll's 576 dots, dark pixels as dots.
TEST(Picture, DrawnAcrossThePrintableWidth)
{
    QImage chart(200, 100, QImage::Format_RGB32);
    chart.fill(Qt::white);
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 100; ++y) chart.setPixel(x, y, qRgb(0x2f, 0x6f, 0xb8));
    PrintDocument text;
    for (int i = 0; i < 60; ++i) text.printLine(QStringLiteral("Line %1").arg(i));
    PrintDocument withChart = text;
    withChart.printPicture(chart);
    withChart.printPicture(QImage());  // nothing to draw: left out
    ASSERT_EQ(withChart.ops().size(), 61U);

    EXPECT_TRUE(renderTranscript(withChart).endsWith(QStringLiteral("Line 59\n[picture 200 x 100]\n")));
    // 72 mm wide, so about 36 mm high.
    EXPECT_NEAR(mediaBox(pdfOf(withChart)).height() - mediaBox(pdfOf(text)).height(), 36 / 25.4 * 72, 12);

    const QByteArray bytes = renderEscPos(withChart);
    const qsizetype at = bytes.indexOf(QByteArray("\x1dv0\x00", 4));
    ASSERT_GE(at, 0);
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes.at(at + 4 + i)); };
    EXPECT_EQ(byte(0) | (byte(1) << 8), 72);   // 576 dots in bytes
    EXPECT_EQ(byte(2) | (byte(3) << 8), 288);  // rows in proportion
    // The left half is dark, the right half white.
    EXPECT_EQ(byte(4), 0xFF);
    EXPECT_EQ(byte(4 + 71), 0x00);
}

TEST(Pdf, NamedFontsBecomeTheirLiberationTwins)
{
    PrintDocument d;
    d.setFont({QStringLiteral("courier new"), 10, false});
    d.printLine(QStringLiteral("plain"));
    d.setFont({kCourier, 10, true});
    d.printLine(QStringLiteral("bold"));
    d.setFont({QStringLiteral("Arial"), 14, true});
    d.printLine(QStringLiteral("Pay This Amount"));
    d.setFont({QStringLiteral("No Such Font"), 10, false});
    d.printLine(QStringLiteral("fallback"));
    const QByteArray pdf = pdfOf(d);
    static const QRegularExpression baseFont(QStringLiteral(R"(/BaseFont\s*/(?:[A-Z]{6}\+)?([\w-]+))"));
    QStringList fonts;
    for (const QRegularExpressionMatch& m : baseFont.globalMatch(QString::fromLatin1(pdf))) fonts << m.captured(1);
    fonts.removeDuplicates();
    fonts.sort();
    EXPECT_EQ(fonts, QStringList({QStringLiteral("LiberationMono"), QStringLiteral("LiberationMono-Bold"),
                                  QStringLiteral("LiberationSans-Bold")}));
}

// The words pdftotext finds on the page, with their left and right edges in points.
struct Word {
    QString text;
    double left = 0;
    double right = 0;
};

std::vector<Word> wordsOf(const QByteArray& pdf)
{
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
    std::vector<Word> words;
    const QString html = QString::fromUtf8(runOnPdf(pdf, QStringLiteral("pdftotext"), {QStringLiteral("-bbox")}));
    for (const QRegularExpressionMatch& m : word.globalMatch(html))
        words.push_back({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    return words;
}

TEST(Pdf, TextReadsBackWithItsColumnsAndSymbols)
{
    if (!requireTool(QStringLiteral("pdftotext"))) GTEST_SKIP() << "pdftotext not installed";
    const QByteArray pdf = pdfOf(sampleGuestCheck());
    if (const QString keep = qEnvironmentVariable("TAMZO_SAMPLE_PDF"); !keep.isEmpty()) {
        QFile file(keep);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pdf);
    }
    const std::vector<Word> words = wordsOf(pdf);
    auto find = [&](const QString& text) {
        const auto it = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == text; });
        if (it != words.end()) return *it;
        ADD_FAILURE() << "no word " << text.toStdString();
        return Word{};
    };

    // Columns by character count: 10 pt Courier is 6 pt a character, the
    // printable band starts 4 mm in.
    const double column = 6.001;
    const double margin = 4 / 25.4 * 72;
    for (const char* first : {"Table:", "Server:", "Cheeseburger", "½", "¼", "Iced", "¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯"})
        EXPECT_NEAR(find(QString::fromUtf8(first)).left, margin + 2 * column, 0.05) << first;
    for (const char* last : {"IN", "Guests", "9.95", "14.50", "3.25", "2.00"})
        EXPECT_NEAR(find(QString::fromUtf8(last)).right, margin + 32 * column, 0.05) << last;
    EXPECT_NEAR(find(QStringLiteral("$29.70")).right, find(QStringLiteral("2.38")).right, 0.05);
    for (const char* word : {"12º", "[stored", "Pay", "$32.08", "*1234*", "CHECK#"}) find(QString::fromUtf8(word));
}

TEST(Pdf, OverlongLinesArePressedIntoThePrintableWidth)
{
    if (!requireTool(QStringLiteral("pdftotext"))) GTEST_SKIP() << "pdftotext not installed";
    PrintDocument d;
    d.setFont({kCourier, 12, true});
    const QString line = QStringLiteral("º A VERY LONG ITEM NAME THAT RUNS PAST THE ROLL END");
    d.printLine(line);
    const QString text = QString::fromUtf8(runOnPdf(pdfOf(d), QStringLiteral("pdftotext"), {}));
    EXPECT_TRUE(text.contains(line)) << text.toStdString();
}

// Widths of the dark runs along one pixel row.
std::vector<int> darkRuns(const QImage& image, int y)
{
    std::vector<int> runs;
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) < 128) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run > 0) runs.push_back(run);
    return runs;
}

TEST(Pdf, Code39LineIsDrawnAsBars)
{
    if (!requireTool(QStringLiteral("pdftoppm"))) GTEST_SKIP() << "pdftoppm not installed";
    PrintDocument d;
    d.setFont({QStringLiteral("Code 39"), 14, true});
    d.printLine(QStringLiteral("    *1234*"));
    const QImage page = QImage::fromData(
        runOnPdf(pdfOf(d), QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-singlefile")},
                 QStringLiteral("out.png")),
        "PNG");
    ASSERT_FALSE(page.isNull());
    // A row through the middle of the bars (5 mm margin, 1.5 mm padding, bars 12 mm).
    const std::vector<int> bars = darkRuns(page, int((5 + 1.5 + 6) / 25.4 * 300));
    // Six characters (start, 1, 2, 3, 4, stop) of five bars each.
    ASSERT_EQ(bars.size(), 30u);
    const int narrow = *std::min_element(bars.begin(), bars.end());
    auto wide = [&](int i) { return bars[i] > narrow * 1.8; };
    // "*" is bars narrow narrow wide wide narrow, at both ends; "1" is wide narrow narrow narrow wide.
    for (int start : {0, 25}) {
        EXPECT_FALSE(wide(start + 0));
        EXPECT_FALSE(wide(start + 1));
        EXPECT_TRUE(wide(start + 2));
        EXPECT_TRUE(wide(start + 3));
        EXPECT_FALSE(wide(start + 4));
    }
    EXPECT_TRUE(wide(5));
    EXPECT_FALSE(wide(6));
    EXPECT_FALSE(wide(7));
    EXPECT_FALSE(wide(8));
    EXPECT_TRUE(wide(9));
    // Blanks before the code move nothing: the code is centred on the roll.
    int first = 0;
    while (qGray(page.pixel(first, int((5 + 1.5 + 6) / 25.4 * 300))) >= 128) ++first;
    int last = page.width() - 1;
    while (qGray(page.pixel(last, int((5 + 1.5 + 6) / 25.4 * 300))) >= 128) --last;
    EXPECT_NEAR(first, page.width() - 1 - last, 3);
}

}  // namespace
