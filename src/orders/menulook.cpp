/*
 * Builders shared by the order screen's panels, each creating a widget under its parent, naming
 * it, skinning it and placing it at a design rectangle through ui::place. Several build on one
 * another: arrowKey on button, bang on label, overlay on panel. drawCheckLines and showStoredLines
 * fill guest-check lists and their totals, and makeButtonGrid lays out hidden, numbered buttons
 * row by row and hands their clicks on as indexes from 0.
 */
#include "orders/menulook.h"

#include <QtCore/QSignalBlocker>

namespace tamzo::orders::menulook {

ui::TouchButton* button(QWidget* parent, const QString& name, const QString& caption, const QRect& rect, double points,
                        const char* skin, const char* pressed, const QColor& text)
{
    // The button gets its parent at once, so the parent's widget tree owns it and deletes it with
    // itself.
    auto* b = new ui::TouchButton(caption, parent);
    b->setObjectName(name);
    b->setSkins(QString::fromLatin1(skin), QString::fromLatin1(pressed));
    // One colour for both states, so the text does not change colour while pressed.
    b->setTextColors(text, text);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    ui::place(b, rect, points);
    return b;
}

ui::Label* label(QWidget* parent, const QString& name, const QString& text, const QRect& rect, double points, bool bold,
                 Qt::Alignment align)
{
    return ui::makeLabel(parent, name, text, rect, points, bold, align);
}

ui::Panel* panel(QWidget* parent, const QString& name, const QRect& rect, const QColor& fill)
{
    return ui::makePanel(parent, name, rect, fill);
}

ui::Panel* overlay(QWidget* parent, const QString& name)
{
    // Unlike makeOverlay, this creates a new panel; both cover the whole design area with the
    // scrim and start hidden.
    ui::Panel* p = panel(parent, name, QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight), ui::palette::scrim);
    p->hide();
    return p;
}

void makeOverlay(ui::Panel* target, const QString& name)
{
    target->setObjectName(name);
    target->setFill(ui::palette::scrim);
    ui::place(target, QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight));
    target->hide();
}

QString captionOf(const QString& name)
{
    QString c = name;
    // Each single & becomes &&, which Qt shows as one literal & instead of taking it as a shortcut
    // mark: "Fish & Chips" becomes "Fish && Chips".
    return c.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

ui::TouchButton* arrowKey(QWidget* parent, const QString& name, bool up, const QRect& rect, double points,
                          const QString& description)
{
    ui::TouchButton* key = button(parent, name, up ? QStringLiteral("\u25B2") : QStringLiteral("\u25BC"), rect, points,
                                  "KEY", "KEY", ui::palette::text);
    key->setAccessibleDescriptionName(description);
    return key;
}

ui::Label* bang(QWidget* parent, const QString& name, const QRect& rect, const QColor& circle)
{
    ui::Label* l = label(parent, name, QStringLiteral("!"), rect, 26, true, Qt::AlignCenter);
    // A radius of half the width rounds a square rectangle into a circle: 60 wide gives 30px.
    l->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: %2px; }")
                         .arg(circle.name())
                         .arg(rect.width() / 2));
    return l;
}

ui::CheckTotalsLook columnTotalsLook(int top)
{
    // Captions start at 10 and amounts at 100 inside the 252-wide panel; the three rows start at
    // 6, 34 and 66, and the rule at 62 falls between the second row and the third.
    return {.panel = QRect(6, top, 252, 110),
            .captionLeft = 10,
            .captionWidth = 100,
            .amountLeft = 100,
            .amountWidth = 142,
            .tops = {6, 34, 66},
            .totalHeight = 38,
            .totalPoints = 17,
            .ruleTop = 62};
}

void makeFullScreen(ui::Panel* target, const QString& name)
{
    target->setObjectName(name);
    target->setFill(ui::palette::background);
    // Unlike makeOverlay, the panel is filled with the background colour and left visible.
    ui::place(target, 0, 0, ui::kDesignWidth, ui::kDesignHeight);
}

void drawCheckLines(ui::GuestCheckList* list, const CheckLines& lines, const ui::CheckTotals& totals)
{
    // Signals of the list are blocked until the function returns, so the list's handlers see none
    // of the item and selection changes made here.
    const QSignalBlocker block(list);
    // Lines past the new count are dropped first, then each index from 0 is set.
    list->truncateLines(lines.count());
    for (int i = 0; i < lines.count(); ++i)
        list->setLine(i, lines.at(i).columns(), static_cast<ui::GuestCheckList::LineColor>(lines.at(i).color));
    const int row = lines.highlighted();
    // A highlight of -1 or one past the list's lines clears the selection instead of selecting a
    // row.
    if (row >= 0 && row < list->lineCount()) {
        list->setCurrentItem(list->topLevelItem(row));
        list->showLine(row);
    } else {
        list->clearSelection();
    }
    totals.show(lines.totals().subtotal, lines.totals().tax, lines.totals().total);
}

void showStoredLines(const ui::CheckLines& card, const std::vector<GuestCheckLine>& lines, const CheckTotals& totals)
{
    card.list->clear();
    for (const GuestCheckLine& line : lines) card.list->addLine(line.columns());
    card.totals.show(totals.subtotal, totals.tax, totals.total);
    card.list->scrollToTop();
}

ui::GuestCheckList* checkColumnList(QWidget* parent, const QString& name, const QString& accessibleName,
                                    const QRect& rect, double points, std::array<double, 2> columnTwips,
                                    std::function<void(int)> touched)
{
    auto* list = new ui::GuestCheckList(parent);
    list->setObjectName(name);
    list->setAccessibleName(accessibleName);
    ui::place(list, rect, points);
    list->setVisibleColumnWidthsTwips(columnTwips[0], columnTwips[1]);
    // With no touched function, clicks on the list are not connected at all.
    if (touched)
        QObject::connect(list, &QTreeWidget::itemClicked, list,
                         [list, touched](QTreeWidgetItem* item, int) { touched(list->indexOfTopLevelItem(item)); });
    return list;
}

void makeButtonGrid(QWidget* parent, const QString& prefix, const ButtonGrid& grid, std::span<ui::TouchButton*> out,
                    const std::function<void(int)>& touched)
{
    const QByteArray colour(grid.colour ? grid.colour : "");
    const QByteArray skin = grid.colour ? "CATEGORY_BUTTON_" + colour + "_LIGHT" : QByteArray("CATEGORY_BUTTON_WHITE");
    const QByteArray pressed = grid.colour ? "CATEGORY_BUTTON_" + colour : QByteArray("CATEGORY_BUTTON_GRAY_LIGHT");
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        // Row-by-row placement: with 3 columns, index 7 is column 1 of row 2, so it sits one
        // step.x right of first and two step.y down.
        const QPoint at(grid.first.left() + (i % grid.columns) * grid.step.x(),
                        grid.first.top() + (i / grid.columns) * grid.step.y());
        ui::TouchButton* b =
            button(parent, QStringLiteral("%1_%2").arg(prefix).arg(i + 1), QString(), QRect(at, grid.first.size()),
                   grid.points, skin.constData(), pressed.constData(), ui::palette::text);
        b->hide();
        out[static_cast<size_t>(i)] = b;
        // The connection's context is parent, so it ends when the parent is destroyed; i is
        // captured by value so each button reports its own index.
        QObject::connect(b, &QAbstractButton::clicked, parent, [touched, i] { touched(i); });
    }
}

}  // namespace tamzo::orders::menulook
