// ESC/POS bytes of print documents and of a stored logo, checked against the
// commands of the printer maker's manual.

#include "printing/render.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

using namespace tamzo::printing;

namespace {

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values) out.append(static_cast<char>(v));
    return out;
}

const QByteArray kStart = bytes({0x1B, 0x40, 0x1B, 0x74, 0x10});  // ESC @, ESC t 16
const QByteArray kEnd = bytes({0x1B, 0x64, 0x04});                // ESC d 4

PrintDocument lineAt(double points, const QString& fontName = QStringLiteral("Courier New"))
{
    PrintDocument document;
    document.setFontName(fontName);
    document.setFontSize(points);
    document.printLine(QStringLiteral("X"));
    return document;
}

TEST(EscPos, SmallDocumentGivesTheManualsCommands)
{
    PrintDocument document;
    document.setFont({QStringLiteral("Courier New"), 10, false});
    document.printLine(QStringLiteral("ABC"));
    document.setFontSize(12);
    document.setBold(true);
    document.printLine(QStringLiteral("º ½ ¼ ¯"));
    document.setFont({QStringLiteral("Code 39"), 14, true});
    document.printLine(QStringLiteral("    *42*"));
    document.setFont({QStringLiteral("Courier New"), 10, false});
    document.printStoredLogo();
    document.printLine();

    QByteArray expected = kStart;
    expected += "ABC\n";                                      // 10 points normal: the state after ESC @, no command
    expected += bytes({0x1D, 0x21, 0x01, 0x1B, 0x45, 0x01});  // GS ! double height, ESC E on
    expected += bytes({0xBA, ' ', 0xBD, ' ', 0xBC, ' ', 0xAF, 0x0A});         // WPC1252
    expected += bytes({0x1B, 0x61, 0x01, 0x1D, 0x68, 80, 0x1D, 0x48, 0x02});  // centre, height, HRI below
    expected += bytes({0x1D, 0x6B, 0x04, '4', '2', 0x00});                    // GS k Code 39
    expected += bytes({0x1B, 0x61, 0x00});                                    // left again
    expected += bytes({0x1D, 0x21, 0x00, 0x1B, 0x45, 0x00, 0x0A});            // logo's empty line at 10 normal
    expected += bytes({0x1C, 0x70, 0x01, 0x00});                              // FS p 1 0
    expected += "\n";                                                         // nothing changed: just LF
    expected += kEnd;
    EXPECT_EQ(renderEscPos(document).toHex(' '), expected.toHex(' '));
}

TEST(EscPos, PointSizesPickFontAndMagnification)
{
    struct Case {
        double points;
        const char* font;
        QByteArray commands;
    };
    const Case cases[] = {
        {8, "Courier New", bytes({0x1B, 0x4D, 0x01})},                            // Font B
        {9, "Courier New", bytes({0x1B, 0x4D, 0x01})},  {10, "Courier New", {}},  // Font A normal
        {12, "Courier New", bytes({0x1D, 0x21, 0x01})},                           // double height
        {14, "Arial", bytes({0x1D, 0x21, 0x01})},       {15, "Courier New", bytes({0x1D, 0x21, 0x01})},
        {18, "Courier New", bytes({0x1D, 0x21, 0x11})},  // double width and height
        {24, "Courier New", bytes({0x1D, 0x21, 0x22})},  // triple
    };
    for (const Case& c : cases)
        EXPECT_EQ(renderEscPos(lineAt(c.points, QString::fromLatin1(c.font))), kStart + c.commands + "X\n" + kEnd)
            << c.points;

    // Back from Font B at a larger size: both commands; a repeated size: none.
    PrintDocument document;
    document.setFontSize(9);
    document.printLine(QStringLiteral("a"));
    document.printLine(QStringLiteral("b"));
    document.setFontSize(18);
    document.printLine(QStringLiteral("c"));
    EXPECT_EQ(renderEscPos(document), kStart + bytes({0x1B, 0x4D, 0x01}) + "a\nb\n" +
                                          bytes({0x1B, 0x4D, 0x00, 0x1D, 0x21, 0x11}) + "c\n" + kEnd);
}

TEST(EscPos, ControlFunctionsAndCode39Fallbacks)
{
    const std::pair<Control, QByteArray> controls[] = {
        {Control::StoredLogo, bytes({0x1C, 0x70, 0x01, 0x00})},
        {Control::Drawer1, bytes({0x1B, 0x70, 0x00, 0x19, 0xFA})},
        {Control::Drawer2, bytes({0x1B, 0x70, 0x01, 0x19, 0xFA})},
        {Control::FullCut, bytes({0x1D, 0x56, 0x00})},
        {Control::PartialCut, bytes({0x1D, 0x56, 0x01})},
    };
    for (const auto& [control, command] : controls) {
        PrintDocument document;
        document.printControl(control);
        EXPECT_EQ(renderEscPos(document), kStart + command + kEnd) << char(control);
    }

    const QByteArray barcode = bytes({0x1B, 0x61, 0x01, 0x1D, 0x68, 80, 0x1D, 0x48, 0x02, 0x1D, 0x6B, 0x04});
    const QByteArray left = bytes({0x1B, 0x61, 0x00});
    const QByteArray fontB = bytes({0x1B, 0x4D, 0x01});  // 8 points, should the line print as text
    EXPECT_EQ(renderEscPos(lineAt(8, QStringLiteral("code 39"))), kStart + fontB + "X\n" + kEnd);  // no "*…*"
    PrintDocument mixed;
    mixed.setFont({QStringLiteral("CODE 39"), 8, false});
    mixed.printLine(QStringLiteral("  *ab-1*"));  // small letters print as capitals
    mixed.printLine(QStringLiteral("*a_b*"));     // "_" is no Code 39 character: text
    mixed.printLine(QStringLiteral("**"));        // no data: text
    EXPECT_EQ(renderEscPos(mixed), kStart + barcode + "AB-1" + bytes({0}) + left + fontB + "*a_b*\n**\n" + kEnd);
}

TEST(EscPos, ControlCharactersInTextPrintAsSpaces)
{
    PrintDocument document;
    document.printLine(
        QStringLiteral("a\x1B"
                       "d\tb€"));
    EXPECT_EQ(renderEscPos(document), kStart + "a d b" + bytes({0x80, 0x0A}) + kEnd);
}

TEST(StoredLogo, HeaderAndColumnMajorDots)
{
    QImage picture(100, 60, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(0, 0, qRgb(0, 0, 0));
    picture.setPixel(9, 17, qRgb(128, 128, 128));
    picture.setPixel(99, 59, qRgb(254, 255, 255));  // nearly white is still a dot
    picture.setPixel(50, 7, qRgb(255, 255, 254));

    const QByteArray out = storedLogoDefinition(picture);
    ASSERT_EQ(out.size(), 3 + 5 + 4 + 832);
    EXPECT_EQ(out.left(12), bytes({0x1D, 0x72, 0x01, 0x1B, 0x40, 0x1C, 0x71, 0x01, 13, 0, 8, 0}));

    const QByteArray data = out.mid(12);
    QByteArray expected(832, '\0');
    const int y = 8;                            // bytes per column
    expected[0] = char(0x80);                   // (0, 0): column 0, top byte, top bit
    expected[9 * y + 2] = char(0x40);           // (9, 17): third byte, second bit
    expected[99 * y + 7] = char(0x10);          // (99, 59): row 59 = byte 7, fourth bit from the top
    expected[50 * y + 0] = char(0x01);          // (50, 7): lowest bit of the top byte
    EXPECT_EQ(data.toHex(), expected.toHex());  // rows 60-63 and columns 100-103 stay 0
}

TEST(StoredLogo, TransparentIsWhiteAndLargeSizesSplitTheHeader)
{
    QImage picture(2050, 9, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    picture.setPixel(2049, 8, qRgba(0, 0, 0, 255));
    const QByteArray out = storedLogoDefinition(picture);
    // X = 257 = 0x0101, Y = 2.
    EXPECT_EQ(out.mid(8, 4), bytes({0x01, 0x01, 0x02, 0x00}));
    const QByteArray data = out.mid(12);
    ASSERT_EQ(data.size(), 257 * 2 * 8);
    EXPECT_EQ(data.count('\0'), data.size() - 1);
    EXPECT_EQ(data.at(2049 * 2 + 1), char(0x80));
}

}  // namespace
