// A printout as one PDF page of an 80 mm receipt roll, as tall as the printout.
//
// The receipt printers print with their own device fonts; on the page the fonts
// the printouts name are stood in for by their metric twins (Courier New by
// Liberation Mono, Arial by Liberation Sans), so that lines laid out by character
// count keep their columns. The "Code 39" bar-code font is drawn as bars.

#include "printing/render.h"

#include <QtCore/QIODevice>
#include <QtCore/QMarginsF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtGui/QPen>

#include <algorithm>
#include <vector>

namespace tamzo::printing {

namespace {
namespace pdf_page {

// Page geometry, in millimetres: the roll is 80 mm wide and its printable
// band 72 mm, as on an 80 mm thermal printer. 34 characters of 10 pt Courier
// (6 pt each, 204 pt = 71.97 mm) just fill the band.
constexpr double kPaperWidth = 80;
constexpr double kSideMargin = 4;
constexpr double kPrintableWidth = kPaperWidth - 2 * kSideMargin;
constexpr double kTopMargin = 5;
constexpr double kBottomMargin = 8;  // room to tear off
constexpr double kMinPaperHeight = 60;
// Units of the page's coordinates per inch: ten per point, so that the fonts'
// pixel sizes are whole numbers at every point size printouts use and glyph
// advances are the fonts' own (at 300 dpi 10 pt would be rounded to 42 pixels,
// 0.8 % wider, and 34 characters would no longer fit).
constexpr int kResolution = 720;

double mm(double millimetres)
{
    return millimetres * kResolution / 25.4;
}

constexpr QStringView kMono = u"Liberation Mono";
constexpr QStringView kSans = u"Liberation Sans";

bool isCode39Font(const QString& name)
{
    const QString n = name.simplified();
    return n.compare(QLatin1String("Code 39"), Qt::CaseInsensitive) == 0 ||
           n.compare(QLatin1String("Code39"), Qt::CaseInsensitive) == 0;
}

QString familyFor(const QString& name)
{
    const QString n = name.simplified();
    if (n.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0) return kMono.toString();
    if (n.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0) return kSans.toString();
    if (n.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    if (!n.isEmpty() && QFontDatabase::hasFamily(n)) return n;
    return kMono.toString();  // printouts are laid out for a fixed-pitch font
}

QFont makeFont(const QString& family, double points, bool bold, bool italic = false)
{
    QFont font(family);
    font.setPointSizeF(points > 0 ? points : 10);
    font.setBold(bold);
    font.setItalic(italic);
    // Design advances, not hinted ones, so that columns line up exactly.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont textFont(const Font& font)
{
    return makeFont(familyFor(font.name), font.size, font.bold);
}

QFont noteFont()
{
    return makeFont(kSans.toString(), 7, false, true);
}

QFont barCodeCaptionFont()
{
    return makeFont(kMono.toString(), 7, false);
}

// --- Code 39 ----------------------------------------------------------------
// Each character is five bars and four spaces, bar first; '1' marks a wide
// element, '0' a narrow one. "*" is the start and stop character.
struct Code39Symbol {
    char character;
    const char* elements;
};

constexpr Code39Symbol kCode39[] = {
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"}, {'4', "000110001"},
    {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"}, {'8', "100100100"}, {'9', "001100100"},
    {'A', "100001001"}, {'B', "001001001"}, {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"},
    {'F', "001011000"}, {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"}, {'O', "100010010"},
    {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"}, {'S', "001000110"}, {'T', "000010110"},
    {'U', "110000001"}, {'V', "011000001"}, {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"},
    {'Z', "011010000"}, {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'*', "010010100"},
    {'$', "010101000"}, {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"},
};

const char* code39Elements(QChar c)
{
    for (const Code39Symbol& symbol : kCode39)
        if (c == QLatin1Char(symbol.character)) return symbol.elements;
    return nullptr;
}

constexpr double kWideRatio = 2.5;

// The characters a line in the bar-code font encodes, start and stop included:
// the text between the first and the last "*" (blanks around the code print
// nothing). Small letters are read as capitals; characters Code 39 lacks are
// left out.
QString code39Symbols(const QString& line)
{
    const QString text = line.trimmed();
    if (text.isEmpty()) return {};
    const qsizetype first = text.indexOf(u'*');
    const qsizetype last = text.lastIndexOf(u'*');
    QString data = first >= 0 && last > first ? text.mid(first + 1, last - first - 1) : text;
    data.remove(u'*');
    QString symbols = QStringLiteral("*");
    const QString upper = data.toUpper();
    for (const QChar c : upper)
        if (code39Elements(c)) symbols += c;
    symbols += u'*';
    return symbols;
}

// Width of a code in narrow-element units, with one narrow gap between characters.
double code39Modules(const QString& symbols)
{
    double modules = 0;
    for (const QChar c : symbols)
        for (const char* e = code39Elements(c); *e; ++e) modules += *e == '1' ? kWideRatio : 1;
    return modules + std::max<qsizetype>(0, symbols.size() - 1);
}

// Sizes of a code for a font of the given size: at 14 points a 0.3 mm narrow
// element and 12 mm tall bars.
double code39Narrow(double points)
{
    return mm(0.3) * (points > 0 ? points : 14) / 14;
}
double code39BarHeight(double points)
{
    return mm(12) * (points > 0 ? points : 14) / 14;
}
constexpr double kCodePadding = 1.5;  // mm above the bars and below the caption
constexpr double kCaptionGap = 0.8;   // mm between the bars and the caption

// --- Layout -------------------------------------------------------------------

struct Block {
    const PrintDocument::Op* op;
    double height;  // device units
};

QString noteText(Control control)
{
    switch (control) {
    case Control::StoredLogo: return QStringLiteral("[stored logo]");
    case Control::Drawer1: return QStringLiteral("[drawer 1]");
    case Control::Drawer2: return QStringLiteral("[drawer 2]");
    case Control::FullCut: return QStringLiteral("[full cut]");
    case Control::PartialCut: return QStringLiteral("[partial cut]");
    }
    return QStringLiteral("[control %1]").arg(QChar::fromLatin1(static_cast<char>(control)));
}

double blockHeight(const PrintDocument::Op& op, QPaintDevice* device)
{
    // A picture fills the printable width, its height in proportion.
    if (op.kind == PrintDocument::Kind::Picture)
        return mm(kPrintableWidth) * op.picture.height() / std::max(1, op.picture.width()) + mm(1.5);
    if (op.kind == PrintDocument::Kind::Control) return QFontMetricsF(noteFont(), device).lineSpacing() + mm(1.5);
    if (isCode39Font(op.font.name)) {
        if (code39Symbols(op.text).isEmpty())  // a blank line in the bar-code font
            return QFontMetricsF(makeFont(kMono.toString(), op.font.size, false), device).lineSpacing();
        return code39BarHeight(op.font.size) + mm(kCaptionGap) +
               QFontMetricsF(barCodeCaptionFont(), device).lineSpacing() + 2 * mm(kCodePadding);
    }
    return QFontMetricsF(textFont(op.font), device).lineSpacing();
}

// --- Drawing ------------------------------------------------------------------

// Text at the left of the printable band, pressed together (never cut) when a
// line is wider than the band.
void drawTextLine(QPainter& painter, const PrintDocument::Op& op, double top, double sideMargin)
{
    if (op.text.isEmpty()) return;
    const QFont font = textFont(op.font);
    const QFontMetricsF metrics(font, painter.device());
    QString visible = op.text;
    while (!visible.isEmpty() && visible.back().isSpace()) visible.chop(1);
    if (visible.isEmpty()) return;
    const double width = metrics.horizontalAdvance(visible);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const double left = mm(sideMargin);
    const double band = mm(kPaperWidth - 2 * sideMargin);
    const double baseline = top + metrics.ascent();
    if (width <= band) {
        painter.drawText(QPointF(left, baseline), visible);
        return;
    }
    painter.save();
    painter.translate(left, baseline);
    painter.scale(band / width, 1);
    painter.drawText(QPointF(0, 0), visible);
    painter.restore();
}

void drawCode39(QPainter& painter, const PrintDocument::Op& op, double top)
{
    const QString symbols = code39Symbols(op.text);
    if (symbols.isEmpty()) return;
    const double band = mm(kPrintableWidth);
    const double modules = code39Modules(symbols);
    const double narrow = std::min(code39Narrow(op.font.size), band / modules);
    const double barHeight = code39BarHeight(op.font.size);
    const double barTop = top + mm(kCodePadding);
    double x = mm(kSideMargin) + (band - modules * narrow) / 2;
    for (const QChar c : symbols) {
        const char* elements = code39Elements(c);
        for (int i = 0; elements[i]; ++i) {
            const double width = (elements[i] == '1' ? kWideRatio : 1) * narrow;
            if (i % 2 == 0) painter.fillRect(QRectF(x, barTop, width, barHeight), Qt::black);
            x += width;
        }
        x += narrow;  // the gap between characters
    }

    const QFont caption = barCodeCaptionFont();
    const QFontMetricsF metrics(caption, painter.device());
    painter.setFont(caption);
    painter.setPen(Qt::black);
    const double captionWidth = metrics.horizontalAdvance(symbols);
    painter.drawText(
        QPointF(mm(kSideMargin) + (band - captionWidth) / 2, barTop + barHeight + mm(kCaptionGap) + metrics.ascent()),
        symbols);
}

// A control function leaves a note; a cut is also shown as a dashed line.
void drawNote(QPainter& painter, const PrintDocument::Op& op, double top, double height)
{
    const QFont font = noteFont();
    const QFontMetricsF metrics(font, painter.device());
    const QString text = noteText(op.control);
    const double width = metrics.horizontalAdvance(text);
    const double left = mm(kSideMargin);
    const double band = mm(kPrintableWidth);
    const double textLeft = left + (band - width) / 2;
    const QColor grey(0x70, 0x70, 0x70);
    if (op.control == Control::FullCut || op.control == Control::PartialCut) {
        QPen pen(grey, mm(0.2), op.control == Control::FullCut ? Qt::DashLine : Qt::DotLine);
        painter.setPen(pen);
        const double y = top + height / 2;
        const double gap = mm(1.5);
        painter.drawLine(QPointF(0, y), QPointF(textLeft - gap, y));
        painter.drawLine(QPointF(textLeft + width + gap, y), QPointF(mm(kPaperWidth), y));
    }
    painter.setFont(font);
    painter.setPen(grey);
    painter.drawText(QPointF(textLeft, top + (height - metrics.height()) / 2 + metrics.ascent()), text);
}

bool fail(QString* error, const QString& message)
{
    if (error) *error = message;
    return false;
}

}  // namespace pdf_page
}  // namespace

bool renderPdf(const PrintDocument& document, QIODevice* out, QString* error)
{
    using namespace pdf_page;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return fail(error, QStringLiteral("rendering a PDF needs a running QGuiApplication"));
    if (!out) return fail(error, QStringLiteral("no output device for the PDF"));
    if (!out->isOpen() && !out->open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("cannot open the PDF output: %1").arg(out->errorString()));
    if (!out->isWritable()) return fail(error, QStringLiteral("the PDF output is not writable"));

    QPdfWriter writer(out);
    writer.setResolution(kResolution);
    writer.setTitle(document.name());
    writer.setCreator(QStringLiteral("TAMZO"));

    std::vector<Block> blocks;
    blocks.reserve(document.ops().size());
    double contentHeight = 0;
    for (const PrintDocument::Op& op : document.ops()) {
        blocks.push_back({&op, blockHeight(op, &writer)});
        contentHeight += blocks.back().height;
    }
    const double paperHeight =
        std::max(kMinPaperHeight, kTopMargin + contentHeight * 25.4 / kResolution + kBottomMargin);
    const QPageSize pageSize(QSizeF(kPaperWidth, paperHeight), QPageSize::Millimeter,
                             QStringLiteral("Receipt roll 80 mm"), QPageSize::ExactMatch);
    if (!writer.setPageLayout(
            QPageLayout(pageSize, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter)))
        return fail(error, QStringLiteral("cannot set up the PDF page"));

    QPainter painter;
    if (!painter.begin(&writer)) return fail(error, QStringLiteral("cannot start the PDF"));
    painter.setRenderHint(QPainter::TextAntialiasing);
    double top = mm(kTopMargin);
    // A document's own side margins (twips) replace the roll's for its text.
    const double sideMargin = document.sideMarginsTwips()
                                  ? std::clamp(*document.sideMarginsTwips() * 25.4 / 1440, 0.0, kPaperWidth / 4)
                                  : kSideMargin;
    for (const Block& block : blocks) {
        const PrintDocument::Op& op = *block.op;
        if (op.kind == PrintDocument::Kind::Picture)
            painter.drawImage(QRectF(mm(kSideMargin), top, mm(kPrintableWidth), block.height - mm(1.5)), op.picture);
        else if (op.kind == PrintDocument::Kind::Control)
            drawNote(painter, op, top, block.height);
        else if (isCode39Font(op.font.name))
            drawCode39(painter, op, top);
        else
            drawTextLine(painter, op, top, sideMargin);
        top += block.height;
    }
    if (!painter.end()) return fail(error, QStringLiteral("cannot finish the PDF"));
    return true;
}

}  // namespace tamzo::printing
