/*
 * Paints the seating chart's table pictures and the program's logo with QPainter, and writes them
 * into an images folder. tablePictures holds a fixed list of named sizes with their drawing
 * functions. drawTablePicture finds one by name and paints it on an opaque ground, and
 * writePictures saves every one as a BMP under ROOMS, then both logos as PNG. The drawing helpers
 * share the palette constants and drawPiece, which lays a shifted shadow under each filled,
 * outlined shape. drawLogo needs a QGuiApplication for its text and returns a null image without
 * one, so writePictures then fails; imagesFolder locates the folder from an environment variable
 * or fixed candidates.
 */
#include "resources/pictures.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QtGlobal>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace tamzo::resources {

namespace {

// ---------------------------------------------------------------------------
// Palette. Table pictures are opaque (BMP has no alpha): a light neutral
// ground that blends with the seating chart's floor, wood-brown tops, dark
// charcoal seats, and a soft shadow that lifts every piece off the floor.

const QColor kGround(0xEF, 0xED, 0xE8);
// The shadow is translucent, so it darkens whatever lies under it; on the RGB32 table pictures the
// result is still opaque, because that format keeps no alpha.
const QColor kShadow(0x00, 0x00, 0x00, 0x38);

const QColor kWood(0xA8, 0x68, 0x2E);
const QColor kWoodLight(0xC4, 0x89, 0x4D);
const QColor kWoodEdge(0x5E, 0x36, 0x16);

const QColor kSeat(0x4B, 0x52, 0x5C);
const QColor kSeatBack(0x2A, 0x2E, 0x34);
const QColor kSeatEdge(0x16, 0x19, 0x1D);

const QColor kBooth(0x7A, 0x2E, 0x35);
const QColor kBoothBack(0x4E, 0x1B, 0x21);
const QColor kBoothEdge(0x2C, 0x0D, 0x11);

const QColor kPot(0xB8, 0x62, 0x37);
const QColor kPotRim(0x86, 0x40, 0x20);
const QColor kSoil(0x4E, 0x34, 0x22);
const QColor kLeafDark(0x2F, 0x74, 0x35);
const QColor kLeaf(0x45, 0x9A, 0x48);
const QColor kLeafLight(0x6C, 0xBE, 0x5E);

const QColor kStone(0x9A, 0xA0, 0xA6);
const QColor kStoneLight(0xC9, 0xCD, 0xD1);
const QColor kStoneDark(0x6A, 0x70, 0x76);
const QColor kStoneFace(0xB2, 0xB7, 0xBC);
const QColor kStoneEdge(0x4A, 0x4F, 0x55);

const QColor kLogoBlueTop(0x1F, 0x3B, 0x6B);
const QColor kLogoBlueBottom(0x12, 0x25, 0x47);
const QColor kLogoOrange(0xF2, 0x8C, 0x28);
const QColor kLogoCutlery(0xF6, 0xF3, 0xEE);

// Shadows fall down and to the right, as if lit from the top left; drawPillar scales this offset
// by 1.4 and drawBarStool reuses it for the foot ring.
constexpr QPointF kShadowOffset(1.3, 1.8);

// Fills a path with a soft drop shadow underneath and a crisp outline.
void drawPiece(QPainter& p, const QPainterPath& path, const QBrush& fill, const QColor& edge, qreal edgeWidth = 1.4)
{
    // The shadow goes first with no pen, so the fill painted over it leaves only its shifted edge
    // visible.
    p.setPen(Qt::NoPen);
    p.setBrush(kShadow);
    p.drawPath(path.translated(kShadowOffset));
    p.setBrush(fill);
    p.setPen(QPen(edge, edgeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

QPainterPath roundedRect(const QRectF& r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QPainterPath circle(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// A chair seen from above, centred at `centre`. `angle` turns it so that its
// front faces the table: 0 means the table lies below the chair, 90 to its
// left, 180 above, 270 to its right.
void drawChair(QPainter& p, QPointF centre, qreal angle)
{
    constexpr qreal w = 17.0;    // seat width
    constexpr qreal d = 13.0;    // seat depth
    constexpr qreal back = 5.0;  // backrest thickness
    // save and restore keep the translate and rotate local, so later pieces are drawn in canvas
    // coordinates again.
    p.save();
    p.translate(centre);
    p.rotate(angle);
    drawPiece(p, roundedRect(QRectF(-w / 2, -d / 2, w, d), 3.5), kSeat, kSeatEdge);
    // The backrest lies on the -y side and overlaps the seat by one pixel: with d = 13 and back =
    // 5 it spans y from -10.5 to -5.5, and it is one pixel wider on each side.
    drawPiece(p, roundedRect(QRectF(-w / 2 - 1.0, -d / 2 - back + 1.0, w + 2.0, back), 2.0), kSeatBack, kSeatEdge);
    // A lighter cushion line gives the seat a little depth.
    p.setPen(QPen(kSeat.lighter(135), 1.2));
    p.setBrush(Qt::NoBrush);
    // The cushion line sits near the +y edge, which is the front that faces the table; here y =
    // 3.5.
    p.drawLine(QPointF(-w / 2 + 3.5, d / 2 - 3.0), QPointF(w / 2 - 3.5, d / 2 - 3.0));
    p.restore();
}

// A wooden top: warm fill with a faint lighter bevel just inside the edge.
void drawTableTop(QPainter& p, const QPainterPath& outline, const QPainterPath& bevel)
{
    drawPiece(p, outline, kWood, kWoodEdge, 1.6);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kWoodLight, 1.4));
    p.drawPath(bevel);
}

void drawRoundTable(QPainter& p, QPointF centre, qreal radius, const std::vector<qreal>& chairAngles)
{
    // Chair centres sit 4.5 pixels outside the rim, so each seat tucks partly under the top drawn
    // afterwards.
    const qreal chairDistance = radius + 4.5;
    for (qreal a : chairAngles) {
        const qreal rad = qDegreesToRadians(a);
        // (sin a, -cos a) points straight up for a = 0 and turns clockwise, which matches
        // drawChair's meaning of angle; for Round2 (radius 16, centre 32) the chairs land at x =
        // 11.5 and 52.5.
        drawChair(p, centre + QPointF(std::sin(rad), -std::cos(rad)) * chairDistance, a);
    }
    // The top is painted after the chairs so it covers their inner edges; the bevel is a circle
    // 3.5 pixels inside the rim.
    drawTableTop(p, circle(centre, radius), circle(centre, radius - 3.5));
}

void drawRectTable(QPainter& p, const QRectF& top, int chairsPerLongSide, bool chairsOnEnds,
                   bool chairsOnLongSides = true)
{
    constexpr qreal tuck = 4.5;  // distance from table edge to chair centre
    if (chairsOnLongSides) {
        // Each long side is cut into equal slots with a chair in the middle of each: Rect6's
        // 74-pixel top gives a step near 24.67 and chairs at about x = 23.3, 48 and 72.7.
        const qreal step = top.width() / chairsPerLongSide;
        for (int i = 0; i < chairsPerLongSide; ++i) {
            const qreal x = top.left() + step * (i + 0.5);
            // The chair above the table gets angle 0 and the one below gets 180, so both face the
            // top.
            drawChair(p, QPointF(x, top.top() - tuck), 0);
            drawChair(p, QPointF(x, top.bottom() + tuck), 180);
        }
    }
    if (chairsOnEnds) {
        // The left chair is turned 270 because the table lies to its right; the right chair is
        // turned 90.
        drawChair(p, QPointF(top.left() - tuck, top.center().y()), 270);
        drawChair(p, QPointF(top.right() + tuck, top.center().y()), 90);
    }
    drawTableTop(p, roundedRect(top, 3.0), roundedRect(top.adjusted(3.5, 3.5, -3.5, -3.5), 1.5));
}

// A booth: a table between two upholstered benches with high backs, one
// cushion per guest on each bench.
void drawBooth(QPainter& p, QSizeF canvas, int seatsPerBench)
{
    const qreal margin = 4.0;
    const qreal benchLength = canvas.width() - 2 * margin;
    const qreal backDepth = 7.0;
    const qreal seatDepth = 12.0;
    // On a 64-pixel canvas each bench is 19 deep: the upper one spans y 3 to 22 and the lower one
    // 42 to 61.
    const qreal benchDepth = backDepth + seatDepth;

    auto bench = [&](qreal top, bool backOnTop) {
        const QRectF whole(margin, top, benchLength, benchDepth);
        const QRectF backRect = backOnTop ? QRectF(whole.left(), whole.top(), whole.width(), backDepth)
                                          : QRectF(whole.left(), whole.bottom() - backDepth, whole.width(), backDepth);
        const qreal seatTop = backOnTop ? whole.top() + backDepth - 1.0 : whole.top();
        drawPiece(p, roundedRect(whole, 3.5), kBoothBack, kBoothEdge);
        // The cushions share the bench length minus two pixels at each end; for Booth4, (56 - 4) /
        // 2 = 26, and each cushion is 24.4 wide with 0.8-pixel gaps.
        const qreal step = (benchLength - 4.0) / seatsPerBench;
        for (int i = 0; i < seatsPerBench; ++i) {
            const QRectF cushion(whole.left() + 2.0 + step * i + 0.8, seatTop + (backOnTop ? 0.0 : 1.5), step - 1.6,
                                 seatDepth - 0.5);
            p.setPen(QPen(kBoothEdge, 1.1));
            p.setBrush(kBooth);
            p.drawRoundedRect(cushion, 3.0, 3.0);
            p.setPen(QPen(kBooth.lighter(140), 1.1));
            // The highlight runs along the cushion side that faces the table.
            const qreal y = backOnTop ? cushion.bottom() - 2.8 : cushion.top() + 2.8;
            p.drawLine(QPointF(cushion.left() + 3.5, y), QPointF(cushion.right() - 3.5, y));
        }
        // Tufting seam along the back.
        p.setPen(QPen(kBoothEdge, 1.0));
        const qreal seamY = backRect.center().y() + (backOnTop ? -0.5 : 0.5);
        p.drawLine(QPointF(backRect.left() + 4.0, seamY), QPointF(backRect.right() - 4.0, seamY));
    };

    bench(margin - 1.0, true);
    bench(canvas.height() - margin + 1.0 - benchDepth, false);

    // The table fills the gap between the benches, one pixel clear of each: on 64x64 it spans y 23
    // to 41 and x 9 to 55.
    const qreal tableTop = margin - 1.0 + benchDepth + 1.0;
    const qreal tableBottom = canvas.height() - margin + 1.0 - benchDepth - 1.0;
    const QRectF top(margin + 5.0, tableTop, benchLength - 10.0, tableBottom - tableTop);
    drawTableTop(p, roundedRect(top, 3.0), roundedRect(top.adjusted(3.5, 3.5, -3.5, -3.5), 1.5));
}

void drawBarStool(QPainter& p, QSizeF canvas)
{
    const QPointF c(canvas.width() / 2, canvas.height() / 2);
    // Foot ring and the four struts that hold it, seen past the seat.
    p.setPen(QPen(kShadow, 3.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c + kShadowOffset, 22.0, 22.0);
    p.setPen(QPen(kStoneDark, 3.0));
    p.drawEllipse(c, 22.0, 22.0);
    p.setPen(QPen(kStoneDark, 3.5, Qt::SolidLine, Qt::RoundCap));
    // The struts run from radius 14 to 21, and the seat of radius 16 drawn next hides their inner
    // ends, so only the part near the ring shows.
    for (int i = 0; i < 4; ++i) {
        const qreal rad = qDegreesToRadians(45.0 + 90.0 * i);
        const QPointF dir(std::cos(rad), std::sin(rad));
        p.drawLine(c + dir * 14.0, c + dir * 21.0);
    }
    drawPiece(p, circle(c, 16.0), kSeatBack, kSeatEdge, 1.6);
    // The gradient centre is moved four pixels up and left, so the cushion looks lit from the top
    // left like the pillar.
    QRadialGradient cushion(c - QPointF(4.0, 4.0), 15.0);
    cushion.setColorAt(0.0, kSeat.lighter(125));
    cushion.setColorAt(1.0, kSeat);
    p.setPen(QPen(kSeatEdge, 1.0));
    p.setBrush(cushion);
    p.drawEllipse(c, 12.5, 12.5);
    p.setPen(Qt::NoPen);
    p.setBrush(kSeatBack);
    p.drawEllipse(c, 2.0, 2.0);
}

QPainterPath leaf(QPointF base, qreal angle, qreal length, qreal width)
{
    const qreal rad = qDegreesToRadians(angle);
    const QPointF dir(std::cos(rad), std::sin(rad));
    // side is dir turned a quarter turn; the two curves bulge along +side and -side, making a leaf
    // symmetric about its midrib.
    const QPointF side(-dir.y(), dir.x());
    const QPointF tip = base + dir * length;
    QPainterPath path(base);
    // Angles are in degrees with y pointing down, so larger angles turn clockwise on screen.
    path.cubicTo(base + dir * (length * 0.3) + side * width, base + dir * (length * 0.75) + side * (width * 0.7), tip);
    path.cubicTo(base + dir * (length * 0.75) - side * (width * 0.7), base + dir * (length * 0.3) - side * width, base);
    return path;
}

void drawPlant(QPainter& p, QSizeF canvas)
{
    const QPointF c(canvas.width() / 2, canvas.height() / 2);
    drawPiece(p, circle(c, 19.0), kPot, kPotRim, 1.6);
    p.setPen(QPen(kPotRim, 1.2));
    p.setBrush(kSoil);
    p.drawEllipse(c, 15.0, 15.0);

    auto drawLeaves = [&](int count, qreal startAngle, qreal length, qreal width, const QColor& colour) {
        for (int i = 0; i < count; ++i) {
            // The leaves are spread evenly: seven per layer sit about 51.4 degrees apart, and
            // 360.0 keeps the division in floating point.
            const qreal angle = startAngle + 360.0 * i / count;
            const QPainterPath shape = leaf(c, angle, length, width);
            p.setPen(Qt::NoPen);
            p.setBrush(kShadow);
            p.drawPath(shape.translated(kShadowOffset));
            p.setBrush(colour);
            p.setPen(QPen(colour.darker(150), 1.0));
            p.drawPath(shape);
            const qreal rad = qDegreesToRadians(angle);
            p.setPen(QPen(colour.lighter(135), 1.0, Qt::SolidLine, Qt::RoundCap));
            // The midrib runs from a quarter to 85 percent of the leaf's length.
            p.drawLine(c + QPointF(std::cos(rad), std::sin(rad)) * (length * 0.25),
                       c + QPointF(std::cos(rad), std::sin(rad)) * (length * 0.85));
        }
    };
    // The layers go from longest to shortest so the shorter leaves lie on top; their start angles
    // (-80, -54, -20) differ, which staggers them between the leaves below.
    drawLeaves(7, -80.0, 29.0, 8.0, kLeafDark);
    drawLeaves(7, -54.0, 23.0, 7.0, kLeaf);
    drawLeaves(5, -20.0, 13.0, 5.0, kLeafLight);
}

void drawPillar(QPainter& p, QSizeF canvas)
{
    const qreal side = 40.0;
    const QRectF outer(canvas.width() / 2 - side / 2, canvas.height() / 2 - side / 2, side, side);
    const qreal bevel = 6.0;
    // A 40-pixel square with a 28-pixel face inside it; the 6-pixel band between them forms the
    // four bevel faces.
    const QRectF inner = outer.adjusted(bevel, bevel, -bevel, -bevel);

    p.setPen(Qt::NoPen);
    p.setBrush(kShadow);
    // The pillar's shadow is shifted 1.4 times as far as the others, (1.82, 2.52), so the pillar
    // looks taller.
    p.drawRect(outer.translated(kShadowOffset * 1.4));

    auto quad = [&](QPointF a, QPointF b, QPointF c, QPointF d, const QColor& colour) {
        QPainterPath path(a);
        path.lineTo(b);
        path.lineTo(c);
        path.lineTo(d);
        path.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPath(path);
    };
    // Light from the top left: lit top and left faces, shaded bottom and right.
    quad(outer.topLeft(), outer.topRight(), inner.topRight(), inner.topLeft(), kStoneLight);
    quad(outer.topLeft(), inner.topLeft(), inner.bottomLeft(), outer.bottomLeft(), kStoneLight.darker(108));
    quad(outer.bottomLeft(), inner.bottomLeft(), inner.bottomRight(), outer.bottomRight(), kStoneDark);
    quad(outer.topRight(), outer.bottomRight(), inner.bottomRight(), inner.topRight(), kStone.darker(115));
    p.setBrush(kStoneFace);
    p.setPen(QPen(kStoneDark, 1.0));
    p.drawRect(inner);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kStoneEdge, 1.6));
    // The outer outline goes last so it sits over the edges of all four faces.
    p.drawRect(outer);
}

// One picture: its name as used for lookup and the file name, its pixel size, and the function
// that paints it given that size as floating-point values.
struct TablePicture {
    const char* name;
    QSize size;
    std::function<void(QPainter&, QSizeF)> draw;
};

// A function-local static, so the list is built once, on the first call; its order sets the order
// of tablePictureNames and of the files written.
const std::array<TablePicture, 11>& tablePictures()
{
    static const std::array<TablePicture, 11> pictures{{
        {"Round2",
         {64, 64},
         [](QPainter& p, QSizeF s) {
             // Chairs at 90 and 270 sit to the right and left of the table.
             drawRoundTable(p, {s.width() / 2, s.height() / 2}, 16.0, {90, 270});
         }},
        {"Round4",
         {64, 64},
         [](QPainter& p, QSizeF s) {
             drawRoundTable(p, {s.width() / 2, s.height() / 2}, 15.0, {0, 90, 180, 270});
         }},
        {"Square2",
         {64, 64},
         [](QPainter& p, QSizeF s) {
             // Square2 has no chairs on its long sides and one at each end; the count of 1 is not
             // used for placement because of the last argument.
             drawRectTable(p, QRectF(s.width() / 2 - 15, s.height() / 2 - 15, 30, 30), 1, true, false);
         }},
        {"Square4",
         {64, 64},
         [](QPainter& p, QSizeF s) {
             drawRectTable(p, QRectF(s.width() / 2 - 14, s.height() / 2 - 14, 28, 28), 1, true);
         }},
        {"Rect6",
         {96, 64},
         [](QPainter& p, QSizeF s) {
             drawRectTable(p, QRectF(11, s.height() / 2 - 14, s.width() - 22, 28), 3, false);
         }},
        {"Rect8",
         {128, 64},
         [](QPainter& p, QSizeF s) {
             // Both long tables keep an 11-pixel margin at each end; on a 128-pixel canvas the top
             // is 106 wide, so each chair slot is 26.5.
             drawRectTable(p, QRectF(11, s.height() / 2 - 14, s.width() - 22, 28), 4, false);
         }},
        {"Booth4", {64, 64}, [](QPainter& p, QSizeF s) { drawBooth(p, s, 2); }},
        {"Booth6", {96, 64}, [](QPainter& p, QSizeF s) { drawBooth(p, s, 3); }},
        {"BarStool", {64, 64}, drawBarStool},
        {"Plant", {64, 64}, drawPlant},
        {"Pillar", {64, 64}, drawPillar},
    }};
    return pictures;
}

// ---------------------------------------------------------------------------
// Logo: a dark-blue badge with an orange plate between a white fork and
// knife, the wordmark, and on the large one the tag line.

// Draws the plate and cutlery centred on `centre`, `height` pixels tall.
void drawPlateMark(QPainter& p, QPointF centre, qreal height)
{
    p.save();
    p.translate(centre);
    // The mark is laid out in a 100-unit box around the origin: the cutlery spans y -44 to 44 and
    // the plate has a radius of 31; the small logo's mark, 34.56 pixels high, scales by 0.3456.
    p.scale(height / 100.0, height / 100.0);

    // Plate: orange rim, blue well, fine inner ring.
    p.setPen(Qt::NoPen);
    p.setBrush(kLogoOrange);
    p.drawEllipse(QPointF(0, 0), 31.0, 31.0);
    p.setBrush(kLogoBlueBottom);
    p.drawEllipse(QPointF(0, 0), 21.0, 21.0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kLogoOrange, 2.5));
    p.drawEllipse(QPointF(0, 0), 15.0, 15.0);

    p.setPen(Qt::NoPen);
    p.setBrush(kLogoCutlery);
    // Fork: three tines on a rounded head, then the handle.
    const qreal fx = -42.0;
    // Three tines 5 units apart, each 3.2 wide, run from y -44 to -22, and the fork head starting
    // at -24 overlaps them.
    for (int i = -1; i <= 1; ++i) p.drawRoundedRect(QRectF(fx + i * 5.0 - 1.6, -44.0, 3.2, 22.0), 1.6, 1.6);
    QPainterPath head;
    head.moveTo(fx - 7.4, -24.0);
    head.lineTo(fx + 7.4, -24.0);
    head.cubicTo(fx + 7.4, -14.0, fx + 3.5, -10.0, fx + 2.6, -6.0);
    head.lineTo(fx - 2.6, -6.0);
    // The head narrows from 14.8 units wide at y -24 to 5.2 at -6, where the handle, which starts
    // at -8, takes over.
    head.cubicTo(fx - 3.5, -10.0, fx - 7.4, -14.0, fx - 7.4, -24.0);
    p.drawPath(head);
    p.drawRoundedRect(QRectF(fx - 2.8, -8.0, 5.6, 52.0), 2.8, 2.8);

    // Knife: a blade rounded on its cutting side, then the handle.
    const qreal kx = 41.0;
    QPainterPath blade;
    blade.moveTo(kx - 2.8, 0.0);
    blade.lineTo(kx - 2.8, -44.0);
    // The blade swells toward +x before returning to kx + 5 at y 0, and the handle from y -2
    // overlaps it.
    blade.cubicTo(kx + 6.5, -38.0, kx + 7.0, -16.0, kx + 5.0, 0.0);
    blade.closeSubpath();
    p.drawPath(blade);
    p.drawRoundedRect(QRectF(kx - 2.8, -2.0, 6.6, 46.0), 3.0, 3.0);
    p.restore();
}

QFont logoFont(qreal pixelSize, bool bold)
{
    QFont font;
    // The first installed family of the list is used, and the style hint picks a sans-serif when
    // neither is.
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(qRound(pixelSize));
    font.setBold(bold);
    return font;
}

// The largest pixel size at which `text` fits in `width` (at most `maxSize`).
QFont fittedFont(const QString& text, qreal maxSize, qreal width, bool bold, qreal letterSpacing = 0.0)
{
    // Sizes are tried from maxSize down in one-pixel steps; letter spacing grows with the size,
    // e.g. 0.04 at 30 pixels gives 1.2 pixels.
    for (qreal size = maxSize; size > 6.0; size -= 1.0) {
        QFont font = logoFont(size, bold);
        if (letterSpacing != 0.0) font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing * size);
        if (QFontMetricsF(font).horizontalAdvance(text) <= width) return font;
    }
    // If no size above 6 fits, 6 pixels is used whatever the width.
    return logoFont(6.0, bold);
}

}  // namespace

QStringList tablePictureNames()
{
    QStringList names;
    for (const auto& picture : tablePictures()) names << QString::fromLatin1(picture.name);
    return names;
}

QImage drawTablePicture(const QString& name)
{
    for (const auto& picture : tablePictures()) {
        // The match ignores case, so "round4" finds Round4; an unknown name falls through to a
        // null image.
        if (name.compare(QLatin1String(picture.name), Qt::CaseInsensitive) != 0) continue;
        QImage image(picture.size, QImage::Format_RGB32);
        // The ground is filled before painting, so the translucent shadows blend with it.
        image.fill(kGround);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        picture.draw(p, QSizeF(picture.size));
        // Painting is ended before the image is returned, which releases it from the painter.
        p.end();
        return image;
    }
    return {};
}

QImage drawLogo(bool large)
{
    // Text needs the font database, which only a QGuiApplication provides.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return {};

    // Both logos have the same 10:3 shape.
    const QSize size = large ? QSize(400, 120) : QSize(160, 48);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);

    const qreal h = size.height();
    // The half-pixel inset keeps the antialiased rim inside the image.
    const QRectF badge = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient ground(badge.topLeft(), badge.bottomLeft());
    ground.setColorAt(0.0, kLogoBlueTop);
    ground.setColorAt(1.0, kLogoBlueBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawRoundedRect(badge, h * 0.14, h * 0.14);
    // A thin orange rule along the bottom edge ties the mark to the wordmark.
    p.save();
    // The clip makes the orange strip follow the badge's rounded bottom corners; the strip is 4.5
    // percent of the height, 5.4 pixels on the large logo.
    p.setClipPath(roundedRect(badge, h * 0.14));
    p.setBrush(kLogoOrange);
    p.drawRect(QRectF(0, h - h * 0.045, size.width(), h * 0.045));
    p.restore();

    const qreal markHeight = h * 0.72;
    // For the large logo (h = 120) the mark is 86.4 pixels high and centred at (57.6, 57.6).
    const QPointF markCentre(h * 0.48, h * 0.48);
    drawPlateMark(p, markCentre, markHeight);

    const qreal textLeft = markCentre.x() + markHeight * 0.5 + h * 0.16;
    // Text starts past the mark plus a gap and keeps a right margin: the large logo gets x = 120
    // with 263.2 pixels of width, the small one x = 48 with 105.28.
    const qreal textWidth = size.width() - textLeft - h * 0.14;
    const QString word = QStringLiteral("TAMZO");
    const QFont wordFont = fittedFont(word, large ? h * 0.56 : h * 0.62, textWidth, true, 0.04);
    const QFontMetricsF wordMetrics(wordFont);
    p.setFont(wordFont);
    p.setPen(Qt::white);

    if (large) {
        const QString tag = QStringLiteral("Restaurant Point of Sale");
        // The tag line may not be wider than the wordmark drawn above it, and it is at most 0.15h,
        // 18 pixels.
        const QFont tagFont = fittedFont(tag, h * 0.15, wordMetrics.horizontalAdvance(word), false);
        const QFontMetricsF tagMetrics(tagFont);
        const qreal gap = h * 0.08;
        const qreal block = wordMetrics.capHeight() + gap + tagMetrics.capHeight();
        // The word and tag cap heights plus the gap are centred in the area above the orange
        // strip, and the word's baseline sits one cap height below the top of that block.
        const qreal wordBaseline = (h - h * 0.045) / 2 - block / 2 + wordMetrics.capHeight();
        p.drawText(QPointF(textLeft, wordBaseline), word);
        p.setFont(tagFont);
        p.setPen(kLogoOrange);
        p.drawText(QPointF(textLeft + 1.0, wordBaseline + gap + tagMetrics.capHeight()), tag);
    } else {
        // Without a tag, the word's cap height is centred vertically above the strip.
        const qreal wordBaseline = (h - h * 0.045) / 2 + wordMetrics.capHeight() / 2;
        p.drawText(QPointF(textLeft, wordBaseline), word);
    }
    p.end();
    return image;
}

bool writePictures(const QString& imagesFolder, QString* error)
{
    // fail writes the message only when a place for it was given, and returns false so each check
    // can end in return fail(...).
    auto fail = [error](const QString& message) {
        if (error) *error = message;
        return false;
    };
    const QDir root(imagesFolder);
    // mkpath also creates the images folder itself and succeeds when the folders already exist.
    if (!QDir().mkpath(root.filePath(QStringLiteral("ROOMS"))))
        return fail(QStringLiteral("Cannot create the folder %1").arg(root.filePath(QStringLiteral("ROOMS"))));

    for (const QString& name : tablePictureNames()) {
        const QString path = root.filePath(QStringLiteral("ROOMS/") + name + QStringLiteral(".bmp"));
        // Each picture becomes ROOMS/<name>.bmp; the first failing write stops the run, and files
        // already written stay.
        if (!drawTablePicture(name).save(path, "BMP")) return fail(QStringLiteral("Cannot write %1").arg(path));
    }
    for (const bool large : {true, false}) {
        const QImage logo = drawLogo(large);
        // A null logo here means drawLogo found no QGuiApplication.
        if (logo.isNull()) return fail(QStringLiteral("The logos are drawn with fonts, which need a QGuiApplication"));
        const QString path = root.filePath(large ? QStringLiteral("LOGO_LARGE.png") : QStringLiteral("LOGO_SMALL.png"));
        if (!logo.save(path, "PNG")) return fail(QStringLiteral("Cannot write %1").arg(path));
    }
    return true;
}

QString imagesFolder()
{
    // A non-empty TAMZO_IMAGES wins outright, even when no such folder exists.
    const QString fromEnvironment = qEnvironmentVariable("TAMZO_IMAGES");
    if (!fromEnvironment.isEmpty()) return fromEnvironment;

    QStringList candidates;
    // Paths next to the executable are tried only when an application object exists to report its
    // folder.
    if (QCoreApplication::instance() != nullptr) {
        const QDir appDir(QCoreApplication::applicationDirPath());
        candidates << appDir.filePath(QStringLiteral("../share/tamzo/IMAGES"))
                   << appDir.filePath(QStringLiteral("../../share/tamzo/IMAGES"));
    }
    candidates << QStringLiteral("/usr/local/share/tamzo/IMAGES") << QStringLiteral("/usr/share/tamzo/IMAGES");
    for (const QString& candidate : candidates) {
        // The first existing folder wins, with ".." resolved in the returned path; the result is
        // empty when none exists.
        if (QFileInfo(candidate).isDir()) return QDir::cleanPath(candidate);
    }
    return {};
}

}  // namespace tamzo::resources
