// Print documents as ESC/POS bytes for the 80 mm receipt printers (Epson TM
// family), and the bytes that store a picture as the printer's logo.

#include "printing/render.h"

namespace tamzo::printing {

// The helpers live in a namespace of their own: the library is built as one
// translation unit with its neighbours.
namespace escpos_detail {
namespace {

constexpr int ESC = 0x1B;
constexpr int GS = 0x1D;
constexpr int FS = 0x1C;
constexpr char LF = 0x0A;

void command(QByteArray& out, std::initializer_list<int> bytes)
{
    for (const int b : bytes) out.append(static_cast<char>(b));
}

// How a point size prints. Lines are laid out by character count (34 to 40
// characters at 8-10 points), so the small sizes must keep a whole line on the
// 72 mm print width: Font A gives 48 characters there, Font B 64.
//
//   points      font  GS ! n                      characters per line
//   below 9.5   B     0x00 normal                 64
//   9.5 - 11.5  A     0x00 normal                 48
//   11.5 - 17.5 A     0x01 double height          48
//   17.5 - 23.5 A     0x11 double width + height  24
//   23.5 and up A     0x22 triple width + height  16
//
// Every font name but "Code 39" ("Courier New", "Arial", …) prints in the
// printer's own fixed-pitch font of that size.
struct CharacterSize {
    bool fontB = false;
    int magnification = 0x00;
    friend bool operator==(const CharacterSize&, const CharacterSize&) = default;
};

CharacterSize characterSize(double points)
{
    if (points < 9.5) return {true, 0x00};
    if (points < 11.5) return {false, 0x00};
    if (points < 17.5) return {false, 0x01};
    if (points < 23.5) return {false, 0x11};
    return {false, 0x22};
}

// The data of a Code 39 line: the text between its first and last "*" in
// capitals, or empty when there is none or it holds a character Code 39 lacks.
QByteArray code39Data(const QString& text)
{
    const qsizetype first = text.indexOf(u'*');
    const qsizetype last = text.lastIndexOf(u'*');
    if (first < 0 || last <= first + 1) return {};
    const QString data = text.mid(first + 1, last - first - 1).toUpper();
    QByteArray out;
    for (const QChar c : data) {
        const char16_t u = c.unicode();
        const bool valid = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || u == u' ' || u == u'$' ||
                           u == u'%' || u == u'+' || u == u'-' || u == u'.' || u == u'/';
        if (!valid) return {};
        out.append(static_cast<char>(u));
    }
    return out;
}

// Text of a line: the code page's bytes, with control characters (which the
// printer would take as commands) printed as spaces.
QByteArray lineBytes(const QString& text)
{
    QByteArray bytes = toCodePage(text);
    for (char& b : bytes)
        if (static_cast<unsigned char>(b) < 0x20 || b == 0x7F) b = ' ';
    return bytes;
}

// The dots across a receipt roll: 72 mm at 203 dots an inch.
constexpr int kRasterWidth = 576;

// A picture as a raster image (GS v 0), scaled to the roll's width: rows from
// the top, eight dots a byte, the leftmost in the high bit; a dot wherever the
// picture is darker than light grey.
QByteArray rasterImage(const QImage& picture)
{
    const QImage image =
        picture.convertToFormat(QImage::Format_Grayscale8).scaledToWidth(kRasterWidth, Qt::SmoothTransformation);
    const int widthBytes = (image.width() + 7) / 8;
    const int height = std::min(image.height(), 0xFFFF);
    QByteArray out;
    command(out, {ESC, 'a', 1});  // centred
    command(out, {GS, 'v', '0', 0, widthBytes & 0xFF, widthBytes >> 8, height & 0xFF, height >> 8});
    QByteArray data(qsizetype(widthBytes) * height, '\0');
    for (int row = 0; row < height; ++row) {
        const uchar* line = image.constScanLine(row);
        for (int column = 0; column < image.width(); ++column)
            if (line[column] < 160)
                data[qsizetype(row) * widthBytes + column / 8] |= static_cast<char>(0x80 >> (column % 8));
    }
    out.append(data);
    command(out, {ESC, 'a', 0});
    return out;
}

}  // namespace
}  // namespace escpos_detail

QByteArray renderEscPos(const PrintDocument& document)
{
    using escpos_detail::CharacterSize;
    using escpos_detail::command, escpos_detail::ESC, escpos_detail::GS, escpos_detail::FS, escpos_detail::LF;
    QByteArray out;
    command(out, {ESC, '@'});      // initialise: Font A, normal size, no emphasis, left aligned
    command(out, {ESC, 't', 16});  // code page WPC1252

    // The printer's state after ESC @; a command goes out only when it changes.
    CharacterSize size;
    bool bold = false;

    for (const PrintDocument::Op& op : document.ops()) {
        if (op.kind == PrintDocument::Kind::Picture) {
            out.append(escpos_detail::rasterImage(op.picture));
            continue;
        }
        if (op.kind == PrintDocument::Kind::Control) {
            switch (op.control) {
            case Control::StoredLogo: command(out, {FS, 'p', 1, 0}); break;
            case Control::Drawer1: command(out, {ESC, 'p', 0, 25, 250}); break;
            case Control::Drawer2: command(out, {ESC, 'p', 1, 25, 250}); break;
            case Control::FullCut: command(out, {GS, 'V', 0}); break;
            case Control::PartialCut: command(out, {GS, 'V', 1}); break;
            }
            continue;
        }

        if (op.font.name.compare(u"Code 39", Qt::CaseInsensitive) == 0) {
            const QByteArray data = escpos_detail::code39Data(op.text);
            if (!data.isEmpty()) {
                // Centred, 80 dots high, the readable digits below the bars.
                command(out, {ESC, 'a', 1, GS, 'h', 80, GS, 'H', 2, GS, 'k', 4});
                out.append(data);
                command(out, {0, ESC, 'a', 0});
                continue;
            }
        }

        const CharacterSize wanted = escpos_detail::characterSize(op.font.size);
        if (wanted.fontB != size.fontB) command(out, {ESC, 'M', wanted.fontB ? 1 : 0});
        if (wanted.magnification != size.magnification) command(out, {GS, '!', wanted.magnification});
        size = wanted;
        if (op.font.bold != bold) command(out, {ESC, 'E', op.font.bold ? 1 : 0});
        bold = op.font.bold;

        out.append(escpos_detail::lineBytes(op.text));
        out.append(LF);
    }

    command(out, {ESC, 'd', 4});  // feed the last lines past the tear bar
    return out;
}

QByteArray storedLogoDefinition(const QImage& picture)
{
    using escpos_detail::command, escpos_detail::ESC, escpos_detail::GS, escpos_detail::FS;
    const int width = picture.width();
    const int height = picture.height();
    const int x = (width + 7) / 8;
    const int y = (height + 7) / 8;

    QByteArray out;
    command(out, {GS, 'r', 1});            // paper sensor status (the answer is not read)
    command(out, {ESC, '@', FS, 'q', 1});  // initialise; define one stored image
    command(out, {x & 0xFF, x >> 8, y & 0xFF, y >> 8});

    // Column by column from the left, each column y bytes from the top, the
    // top dot in the high bit. Any pixel but pure (or transparent) white is a dot.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    QByteArray data(qsizetype(x) * y * 8, '\0');
    for (int column = 0; column < width; ++column) {
        for (int row = 0; row < height; ++row) {
            const QRgb pixel = image.pixel(column, row);
            const bool white =
                qAlpha(pixel) == 0 || (qRed(pixel) == 255 && qGreen(pixel) == 255 && qBlue(pixel) == 255);
            if (white) continue;
            data[qsizetype(column) * y + row / 8] |= static_cast<char>(0x80 >> (row % 8));
        }
    }
    out.append(data);
    return out;
}

}  // namespace tamzo::printing
