/*
 * Builds the pieces shared by guest-check detail panels. makeCheckLines creates the list, its page
 * keys when named, and the totals block under it. cardLinesLook derives a stacked layout of keys
 * and totals from the list's rectangle alone. makeFactLabels lays caption and value label pairs
 * into a grid, row by row across the configured columns, and hands back the value labels for the
 * caller to fill.
 */
#include "ui/checkdetails.h"

#include "ui/design.h"

namespace tamzo::ui {

CheckLines makeCheckLines(QWidget* parent, const CheckLinesNames& names, const CheckLinesLook& look)
{
    CheckLines out;
    out.list = new GuestCheckList(parent);
    out.list->setObjectName(names.list);
    out.list->setAccessibleName(names.accessibleName);
    // The list's font size comes from look.points.
    place(out.list, look.list, look.points);
    out.list->setVisibleColumnWidthsTwips(look.nameTwips, look.priceTwips);
    // Page keys are made only when an up-key name is given. Otherwise out.keys keeps its default.
    if (!names.upKey.isEmpty())
        out.keys = makePageKeys(parent, out.list, names.upKey, names.downKey, names.keysWhat, look.upKey, look.downKey);
    out.totals = makeCheckTotals(parent, names.totals, look.totals);
    return out;
}

CheckLinesLook cardLinesLook(const QRect& list, double nameTwips, double priceTwips, int captionWidth)
{
    constexpr int gap = 6, keyHeight = 48, totalsHeight = 112;
    // Two keys share the width minus one gap. For example, width 300 gives (300 - 6) / 2 = 147.
    // The down key then starts at left + 153, which leaves exactly the 6-pixel gap.
    const int keyWidth = (list.width() - gap) / 2;
    // QRect::bottom() is top + height - 1, so the +1 gives the first row under the list and the +4
    // is the gap. For example, top 100 and height 200 give keysTop 304 and totalsTop 304 + 48 + 6
    // = 358.
    const int keysTop = list.bottom() + 1 + 4;
    const int totalsTop = keysTop + keyHeight + gap;
    CheckLinesLook look{.list = list,
                        .points = 12,
                        .nameTwips = nameTwips,
                        .priceTwips = priceTwips,
                        .upKey = QRect(list.left(), keysTop, keyWidth, keyHeight),
                        .downKey = QRect(list.right() + 1 - keyWidth, keysTop, keyWidth, keyHeight),
                        .totals = {}};
    CheckTotalsLook& totals = look.totals;
    totals.panel = QRect(list.left(), totalsTop, list.width(), totalsHeight);
    totals.captionWidth = captionWidth;
    totals.amountLeft = captionWidth + 10;
    // captionLeft is not set here, so it keeps CheckTotalsLook's default. For example, width 300
    // and captionWidth 120 give amountLeft 130 and amountWidth 170 - captionLeft.
    totals.amountWidth = list.width() - totals.amountLeft - totals.captionLeft;
    totals.tops = {6, 34, 68};
    totals.totalHeight = 38;
    totals.points = 13;
    totals.totalPoints = 18;
    totals.ruleTop = 64;
    totals.zeroAtStart = true;
    return look;
}

void makeFactLabels(QWidget* parent, std::span<const Fact> facts, const FactRowsLook& look, std::span<Label*> values)
{
    const Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    const std::size_t columns = look.columns.size();
    // Needs at least one column, and one value slot per fact so every values[i] is written.
    Q_ASSERT(columns > 0 && values.size() == facts.size());
    for (std::size_t i = 0; i < facts.size(); ++i) {
        // Facts fill row by row. With two columns, fact 3 goes to column 1 of row 1, at look.top +
        // look.step.
        const FactColumn& column = look.columns[i % columns];
        const int top = look.top + static_cast<int>(i / columns) * look.step;
        const QString name = QString::fromUtf8(facts[i].name);
        // The caption's object name is the value's name with "Caption" appended.
        makeLabel(parent, name + QStringLiteral("Caption"), QString::fromUtf8(facts[i].caption),
                  QRect(column.left, top, column.captionWidth, look.height), look.captionPoints, look.captionBold,
                  align, look.captionColour);
        const QRect valueRect(column.left + column.captionWidth + column.gap, top, column.valueWidth, look.height);
        // Without valueColour the colour argument is left out, so the value label keeps the
        // parent's text colour.
        values[i] = look.valueColour
                        ? makeLabel(parent, name, QString(), valueRect, look.valuePoints, look.valueBold, align,
                                    *look.valueColour)
                        : makeLabel(parent, name, QString(), valueRect, look.valuePoints, look.valueBold, align);
    }
}

}  // namespace tamzo::ui
