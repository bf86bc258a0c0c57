/*
 * Builds fixed-width text lines. Centring cuts the text to the enum's own width and pads it in
 * front. Two-sided lines fill expandedLength, which is one less than the Receipt and Report
 * widths.
 */
#include "printing/layout.h"

namespace tamzo::printing {

namespace {

// (a / 2) with a half going to the even neighbour: 33 / 2 = 16.5 → 16, 31 / 2 → 16.
qsizetype halfToEven(qsizetype a)
{
    const qsizetype q = a / 2;
    if (a % 2 == 0) return q;
    // For an odd value, the halved quotient is rounded to the even neighbour: 35 gives 17, which
    // is odd, so the result is 18.
    return q % 2 == 0 ? q : q + 1;
}

}  // namespace

int expandedLength(LineWidth width)
{
    switch (width) {
    case LineWidth::Receipt: return 33;
    case LineWidth::RemoteHeader: return 35;
    case LineWidth::Report: return 39;
    }
    // This is reached only for a value outside the three named widths.
    return 33;
}

QString center_line(const QString& text, LineWidth width)
{
    const qsizetype w = static_cast<qsizetype>(width);
    // Cutting first keeps the padding from going negative. With Receipt, a 10-character text
    // leaves 24 columns, so 12 spaces go in front.
    const QString t = text.size() > w ? text.left(w) : text;
    return QString(halfToEven(w - t.size()), u' ') + t;
}

QString expand_line(const QString& left, const QString& right, LineWidth width)
{
    // With Receipt, "Total" and "12.50" give 33 − 10 = 23 spaces, so the line is 33 characters
    // long.
    const qsizetype n = expandedLength(width) - (left.size() + right.size());
    if (n >= 1) return left + QString(n, u' ') + right;
    return left + right;
}

RestaurantAddress RestaurantAddress::of(const db::Row& p)
{
    return {p.text(u"RESTAURANT_NAME"),  p.text(u"RESTAURANT_ADDRESS"), p.text(u"RESTAURANT_CITY"),
            p.text(u"RESTAURANT_STATE"), p.text(u"RESTAURANT_ZIP"),     p.text(u"RESTAURANT_PHONE")};
}

QStringList restaurantLines(const RestaurantAddress& r, LineWidth width)
{
    // The city line is built even when its parts are empty, so it can be just ", " plus a space,
    // centred.
    return {center_line(r.name, width), center_line(r.address, width),
            center_line(r.city + QStringLiteral(", ") + r.state + QStringLiteral(" ") + r.zip, width),
            center_line(r.phone, width)};
}

}  // namespace tamzo::printing
