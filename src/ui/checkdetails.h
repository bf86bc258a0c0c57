#pragma once
// The parts of a "Guest Check Details" panel that several screens share: the
// check's lines (a guest-check list, the ▲ ▼ keys under it where it has them,
// the totals block) and a column of "CAPTION:" rows with the check's values
// (check id, server, guests, table, order type, …). The open-check details and
// the order information of the order screen, settlement, voids, split checks
// and the reprint screen build theirs here, each at its own size.

#include "ui/checktotals.h"
#include "ui/lists.h"
#include "ui/widgets.h"

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace tamzo::ui {

// ---- the lines and their totals ----------------------------------------------

struct CheckLinesNames {
    QString list{};  // the guest-check list's object name
    QString accessibleName{};
    QString upKey{};  // the page keys; none when empty
    QString downKey{};
    QString keysWhat = QStringLiteral("lines of the guest check");  // what the keys page through
    CheckTotalsNames totals{};
};

struct CheckLinesLook {
    QRect list{};  // the list's design rectangle in its parent
    double points = 12;
    double nameTwips = 0;  // the widths of the name and price columns
    double priceTwips = 0;
    QRect upKey{};  // the page keys' rectangles (with names only)
    QRect downKey{};
    CheckTotalsLook totals{};
};

struct CheckLines {
    GuestCheckList* list = nullptr;
    PageKeys keys{};  // both null without page keys
    CheckTotals totals{};
};

// The list, its page keys and the totals under it, made in that order.
CheckLines makeCheckLines(QWidget* parent, const CheckLinesNames& names, const CheckLinesLook& look);

// The lines of a "Guest Check Details" card: the list, under it its two page
// keys side by side, under them the totals block, all as wide as the list.
// captionWidth is the totals' caption column; the amounts take the rest.
CheckLinesLook cardLinesLook(const QRect& list, double nameTwips, double priceTwips, int captionWidth);

// ---- the caption and value rows ----------------------------------------------

// One row: its caption ("CHECK ID:") and the value label's object name; the
// caption is named after the value with "Caption" after it.
struct Fact {
    const char* caption;
    const char* name;
};

// Where a column of rows stands: its left edge, the caption's width, the
// value's width, and the space between caption and value.
struct FactColumn {
    int left = 0;
    int captionWidth = 0;
    int valueWidth = 0;
    int gap = 0;
};

struct FactRowsLook {
    std::vector<FactColumn> columns{};  // at least one; the rows fill them left to right, then down
    int top = 0;                        // the first row's top
    int height = 0;                     // a row's height
    int step = 0;                       // from one row's top to the next
    double captionPoints = 11;
    bool captionBold = false;
    QColor captionColour{};
    double valuePoints = 11;
    bool valueBold = false;
    std::optional<QColor> valueColour{};  // the parent's text colour when none
};

// The value labels of the rows, in the order of their facts.
template <std::size_t N>
struct FactRows {
    std::array<Label*, N> values{};

    Label* operator[](std::size_t i) const { return values[i]; }
    // Sets every value, in the order of the facts.
    void show(const std::array<QString, N>& texts) const
    {
        for (std::size_t i = 0; i < N; ++i) values[i]->setText(texts[i]);
    }
};

// Makes each fact's caption and then its value, both aligned left.
void makeFactLabels(QWidget* parent, std::span<const Fact> facts, const FactRowsLook& look, std::span<Label*> values);

template <std::size_t N>
FactRows<N> makeFactRows(QWidget* parent, const Fact (&facts)[N], const FactRowsLook& look)
{
    FactRows<N> rows;
    makeFactLabels(parent, facts, look, rows.values);
    return rows;
}

}  // namespace tamzo::ui
