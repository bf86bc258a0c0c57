/*
 * Implements the program's two list widgets. GuestCheckList is a fixed-width QTreeWidget of check
 * lines whose meaning lies in their text colour, kept in the first column's UserRole. GridEditor
 * is a QTableView over GridModel, which wraps a schema::TableModel: it reads a bound table, view
 * or query, converts each edit to the column's declared type and writes it at once, with an
 * optional pending row that is inserted only when committed. GridGroups, an optional proxy, lays
 * the rows out under collapsible headings, and GridDelegate supplies editors for value lists,
 * passwords, dates and check boxes.
 */
#include "ui/lists.h"
#include "core/metatypes.h"
#include "core/passwords.h"

#include "schema/schema.h"
#include "schema/tablemodel.h"
#include "ui/skins.h"
#include "ui/widgets.h"

#include <QtCore/QAbstractProxyModel>
#include <QtCore/QLocale>
#include <QtCore/QScopedValueRollback>
#include <QtCore/QSet>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScroller>
#include <QtWidgets/QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tamzo::ui {

namespace lists_detail {

// Rounds halves away from zero: 1440 twips (an inch) gives 96 pixels, 22 twips gives 1.
int twipsToPixels(double twips)
{
    return static_cast<int>(std::lround(twips / 15.0));
}

// New, and any value outside the switch's cases, falls through to black.
QColor lineColour(GuestCheckList::LineColor color)
{
    switch (color) {
    case GuestCheckList::LineColor::Stored: return palette::stored;
    case GuestCheckList::LineColor::Highlighted: return palette::highlighted;
    case GuestCheckList::LineColor::New: break;
    }
    return QColor(Qt::black);
}

// The guest check marks its lines by colour alone: a selected line is painted
// exactly as an unselected one, and no focus frame is drawn.
class PlainSelectionDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Clears selection, focus and hover from the option before painting, so the style draws every
    // row alike.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    }
};

// The forms the grid shows dates and times in; the date and time editors use the same ones.
constexpr QStringView kDateTimeFormat = u"M/d/yyyy h:mm AP";
constexpr QStringView kDateFormat = u"M/d/yyyy";
constexpr QStringView kTimeFormat = u"h:mm AP";
// Shown in place of any stored password, whatever its length, so the length is never revealed.
constexpr QStringView kPasswordSet = u"\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF";

// Date and time text a manager may type into a cell, the fullest forms first.
const QStringList& dateTimeInputFormats()
{
    // Tried in order by parseWithFormats and the first that gives a valid value wins, so text with
    // seconds matches the first form and text without them the second.
    static const QStringList formats = {
        QStringLiteral("M/d/yyyy h:mm:ss AP"), QStringLiteral("M/d/yyyy h:mm AP"),
        QStringLiteral("M/d/yyyy H:mm:ss"),    QStringLiteral("M/d/yyyy H:mm"),
        QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm"),
        QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
    };
    return formats;
}
const QStringList& dateInputFormats()
{
    static const QStringList formats = {QStringLiteral("M/d/yyyy"), QStringLiteral("M/d/yy"),
                                        QStringLiteral("yyyy-MM-dd")};
    return formats;
}
const QStringList& timeInputFormats()
{
    static const QStringList formats = {QStringLiteral("h:mm:ss AP"), QStringLiteral("h:mm AP"), QStringLiteral("h AP"),
                                        QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")};
    return formats;
}

// Null, invalid and whitespace-only text count as blank; a number 0 or false does not.
bool isBlank(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return true;
    return v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty();
}

// A number typed by hand: plain "12.5", or in the terminal's own form.
std::optional<double> parseNumber(const QString& text)
{
    // The C locale is tried first, so "12.5" reads the same on every terminal; the terminal's text
    // locale is asked only when that fails.
    bool ok = false;
    double d = QLocale::c().toDouble(text, &ok);
    if (!ok) d = Money::textLocale().toDouble(text, &ok);
    // Infinities and NaN are refused as well as text that is no number.
    if (!ok || !std::isfinite(d)) return std::nullopt;
    return d;
}

std::optional<qint64> parseInteger(const QVariant& in)
{
    const int id = in.metaType().id();
    // A floating value is taken only when whole and within ±9e15, where a double still holds every
    // integer exactly: 3.0 gives 3, 3.5 gives nullopt.
    if (id == QMetaType::Double || id == QMetaType::Float) {
        const double d = in.toDouble();
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15) return std::nullopt;
        return static_cast<qint64>(d);
    }
    // A bool maps to 1 or 0.
    if (id == QMetaType::Bool) return in.toBool() ? 1 : 0;
    bool ok = false;
    // Text is trimmed, then read in the C locale and, failing that, in the terminal's text locale.
    const QString text = in.toString().trimmed();
    qint64 n = QLocale::c().toLongLong(text, &ok);
    if (!ok) n = Money::textLocale().toLongLong(text, &ok);
    if (!ok) return std::nullopt;
    return n;
}

// Spellings are compared case-insensitively after trimming; any nonzero number and "-1" are true,
// and empty text is false, so an invalid value also reads as no. Anything unrecognised gives
// nullopt.
std::optional<bool> parseYesNo(const QVariant& in)
{
    const int id = in.metaType().id();
    if (id == QMetaType::Bool) return in.toBool();
    if (isNumericType(id)) return in.toDouble() != 0;
    const QString s = in.toString().trimmed().toLower();
    if (s == u"true" || s == u"yes" || s == u"y" || s == u"t" || s == u"1" || s == u"-1" || s == u"on") return true;
    if (s == u"false" || s == u"no" || s == u"n" || s == u"f" || s == u"0" || s == u"off" || s.isEmpty()) return false;
    return std::nullopt;
}

std::optional<Money> parseMoney(const QVariant& in)
{
    // Money passes through unchanged; numbers go through Money::fromDouble; text is tried with
    // Money::parse first and then Money::fromDecimal, whose result is returned as it is.
    if (in.metaType() == QMetaType::fromType<Money>()) return in.value<Money>();
    if (isNumericType(in.metaType().id())) return Money::fromDouble(in.toDouble());
    const QString text = in.toString().trimmed();
    if (auto m = Money::parse(text)) return m;
    return Money::fromDecimal(text);
}

// T is QDateTime, QDate or QTime; a default-constructed, invalid T means no format matched.
template <typename T>
T parseWithFormats(const QString& text, const QStringList& formats)
{
    for (const QString& f : formats) {
        const T v = T::fromString(text, f);
        if (v.isValid()) return v;
    }
    return T();
}

}  // namespace lists_detail

// ---------------------------------------------------------------------------
// GuestCheckList

GuestCheckList::GuestCheckList(QWidget* parent) : QTreeWidget(parent)
{
    // Eleven columns hold one line's data; the captions are used only as names, since the header
    // is hidden.
    setColumnCount(ColumnCount);
    setHeaderLabels({QStringLiteral("ITEM_NAME"), QStringLiteral("ITEM_PRICE"), QStringLiteral("ITEM_TAX"),
                     QStringLiteral("ITEM_TYPE"), QStringLiteral("ITEM_ID"), QStringLiteral("BOUND_ITEM"),
                     QStringLiteral("TAKE_OUT"), QStringLiteral("TAX_RATE"), QStringLiteral("8"), QStringLiteral("9"),
                     QStringLiteral("10")});
    setHeaderHidden(true);
    // Only ITEM_NAME and ITEM_PRICE are shown; the hidden columns still carry the line's values
    // for value().
    for (int c = ITEM_TAX; c < ColumnCount; ++c) setColumnHidden(c, true);
    header()->setStretchLastSection(false);
    // Sections are fixed, so widths come only from setVisibleColumnWidthsTwips.
    header()->setSectionResizeMode(QHeaderView::Fixed);

    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // The list is for showing only; lines change through addLine and setLine.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Together with the palette below and hover off, the delegate keeps a selected or touched line
    // looking like any other.
    setItemDelegate(new lists_detail::PlainSelectionDelegate(this));
    setMouseTracking(false);
    viewport()->setAttribute(Qt::WA_Hover, false);

    // The price font in addLine copies this point size, so both columns match.
    QFont f(sansFamily());
    f.setPointSize(11);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    // Lines carry their meaning in their text colour; a selected line looks like any other.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        // Highlight colours equal the base and text colours, for the active and inactive states
        // alike.
        p.setColor(group, QPalette::Highlight, Qt::white);
        p.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    setPalette(p);
}

// Widths arrive in twips and are rounded to pixels: 3000 twips gives 200.
void GuestCheckList::setVisibleColumnWidthsTwips(double nameTwips, double priceTwips)
{
    setColumnWidth(ITEM_NAME, lists_detail::twipsToPixels(nameTwips));
    setColumnWidth(ITEM_PRICE, lists_detail::twipsToPixels(priceTwips));
}

// Texts beyond ColumnCount are dropped and missing ones stay empty. The price is right-aligned in
// the fixed-pitch face so amounts line up; returns the row the line got.
int GuestCheckList::addLine(const QStringList& values, LineColor color)
{
    auto* item = new QTreeWidgetItem();
    for (int c = 0; c < ColumnCount && c < values.size(); ++c) item->setText(c, values[c]);
    item->setTextAlignment(ITEM_PRICE, Qt::AlignRight | Qt::AlignVCenter);
    QFont mono(monoFamily());
    mono.setPointSize(font().pointSize());
    item->setFont(ITEM_PRICE, mono);
    addTopLevelItem(item);
    // The item was appended, so its row is the last.
    const int row = topLevelItemCount() - 1;
    setLineColor(row, color);
    return row;
}

// A row at or past the end appends a line instead, so lines can be filled in order; a negative row
// finds no item and does nothing.
void GuestCheckList::setLine(int row, const QStringList& values, LineColor color)
{
    if (row >= topLevelItemCount()) {
        addLine(values, color);
        return;
    }
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item) return;
    // Only texts and a colour that differ are set, which spares repaints when a check is redrawn
    // unchanged; columns missing from values are cleared.
    for (int c = 0; c < ColumnCount; ++c) {
        const QString text = c < values.size() ? values[c] : QString();
        if (item->text(c) != text) item->setText(c, text);
    }
    if (lineColor(row) != color) setLineColor(row, color);
}

void GuestCheckList::truncateLines(int count)
{
    while (topLevelItemCount() > std::max(count, 0)) delete takeTopLevelItem(topLevelItemCount() - 1);
}

// The colour is kept as an int in ITEM_NAME's UserRole, where lineColor reads it back, and painted
// on every column.
void GuestCheckList::setLineColor(int row, LineColor color)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item) return;
    item->setData(ITEM_NAME, Qt::UserRole, static_cast<int>(color));
    const QBrush brush(lists_detail::lineColour(color));
    for (int c = 0; c < ColumnCount; ++c) item->setForeground(c, brush);
}

void GuestCheckList::setLineBold(int row, bool bold)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item) return;
    // Only the two shown columns change.
    for (int c = ITEM_NAME; c <= ITEM_PRICE; ++c) {
        // A column without its own font starts from the list's font; the price's fixed-pitch font
        // set by addLine is kept and only its weight changes.
        QFont f = item->data(c, Qt::FontRole).isValid() ? item->font(c) : font();
        if (f.bold() == bold) continue;
        f.setBold(bold);
        item->setFont(c, f);
    }
}

// A row that does not exist reads as New.
GuestCheckList::LineColor GuestCheckList::lineColor(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    if (!item) return LineColor::New;
    return static_cast<LineColor>(item->data(ITEM_NAME, Qt::UserRole).toInt());
}

// Empty text for a row that does not exist.
QString GuestCheckList::value(int row, Column column) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

void GuestCheckList::showLine(int row)
{
    if (QTreeWidgetItem* item = topLevelItem(row)) scrollToItem(item);
}

// ---------------------------------------------------------------------------
// GridModel: the rows of one table or query, each edit written at once.

class GridModel : public QAbstractTableModel {
public:
    using Kind = GridColumn::Kind;

    // What the model knows of one result column. declared is set only when the bound table
    // declares the column, and isEditable requires it.
    struct ColumnInfo {
        QString name;                                // the declared name, or the query's
        std::optional<schema::ColumnType> declared;  // a bound table's declaration
        Kind inferred = Kind::Text;                  // the kind the data itself suggests
    };

    GridModel(db::Database& database, QObject* parent) : QAbstractTableModel(parent), data_(database) {}

    // Set by GridEditor: onError hears every failure, onRowWritten every stored edit or insert
    // with the grid row.
    std::function<void(const QString&)> onError;
    std::function<void(int)> onRowWritten;

    // --- binding -----------------------------------------------------------

    bool bindTable(const QString& table, const QString& key, const QString& where, const db::Params& params,
                   const QString& orderBy)
    {
        // Each bind resets the model around the read so views drop their old rows and any typed
        // pending values; columns are re-read even after a failed bind, and the result passes
        // through succeed or fail so lastError always belongs to the latest call.
        beginResetModel();
        pending_.clear();
        const bool ok = data_.bindTable(table, key, where, params, orderBy);
        readColumns();
        endResetModel();
        return ok ? succeed() : fail(data_.lastError());
    }

    bool bindView(const QString& view, const QString& table, const QString& key, const QString& where,
                  const db::Params& params, const QString& orderBy)
    {
        beginResetModel();
        pending_.clear();
        // As bindTable; readColumns also uses the view's own declarations for columns the table
        // lacks.
        const bool ok = data_.bindView(view, table, key, where, params, orderBy);
        readColumns();
        endResetModel();
        return ok ? succeed() : fail(data_.lastError());
    }

    bool bindQuery(const QString& sql, const db::Params& params)
    {
        beginResetModel();
        pending_.clear();
        // Whether the rows can be edited depends on data_.table(), which isEditable and
        // hasPendingRow check.
        const bool ok = data_.bindQuery(sql, params);
        readColumns();
        endResetModel();
        return ok ? succeed() : fail(data_.lastError());
    }

    // Reads the same binding again; anything typed into the pending row is dropped.
    bool reload()
    {
        beginResetModel();
        pending_.clear();
        const bool ok = data_.reload();
        readColumns();
        endResetModel();
        return ok ? succeed() : fail(data_.lastError());
    }

    // Columns are cleared directly rather than re-read, leaving a model with no columns.
    void unbind()
    {
        beginResetModel();
        pending_.clear();
        data_.unbind();
        columns_.clear();
        endResetModel();
    }

    // --- column settings ---------------------------------------------------

    void setSettings(const std::vector<GridColumn>& settings)
    {
        // Settings are merged by lower-case name: a later setting for a column replaces an earlier
        // one, and settings for columns not bound yet wait for the next bind.
        for (const GridColumn& s : settings) settings_.insert(s.column.toLower(), s);
        if (!columns_.empty()) {
            // Captions and the look of cells may change, so every header and cell repaints.
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
            if (!data_.rows().empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        }
    }

    // Looks up by the column's lower-case name, as setSettings stores it; the pointer holds only
    // until settings_ changes.
    const GridColumn* setting(int column) const
    {
        if (column < 0 || column >= columnCount()) return nullptr;
        const auto it = settings_.constFind(columns_[static_cast<size_t>(column)].name.toLower());
        return it == settings_.cend() ? nullptr : &*it;
    }

    // How the column is shown: the kind set for it, or the one its data suggests.
    Kind displayKind(int column) const
    {
        // A group's heading row spans the columns and asks for none of its own.
        if (column < 0 || column >= static_cast<int>(columns_.size())) return Kind::ReadOnly;
        // A set kind of Auto or ReadOnly keeps the inferred look, Text keeps it except that a
        // yes/no column becomes a text box, and any other kind replaces it, so a Number column may
        // show as a ValueList.
        const Kind inferred = columns_[static_cast<size_t>(column)].inferred;
        const GridColumn* s = setting(column);
        if (!s) return inferred;
        switch (s->kind) {
        case Kind::Auto:
        case Kind::ReadOnly: return inferred;
        case Kind::Text:  // a text box: the declared type still decides the look
            return inferred == Kind::CheckBox ? Kind::Text : inferred;
        default: return s->kind;
        }
    }

    bool isEditable(int column) const
    {
        // Editing needs a bound table, a column the table declares that is not a Counter, and no
        // ReadOnly setting; a view-only or query column never qualifies.
        if (!data_.table() || column < 0 || column >= columnCount()) return false;
        const ColumnInfo& c = columns_[static_cast<size_t>(column)];
        if (!c.declared || *c.declared == schema::ColumnType::Counter) return false;
        const GridColumn* s = setting(column);
        return !(s && s->kind == Kind::ReadOnly);
    }

    int columnOf(const QString& name) const
    {
        // Case-insensitive; the first match wins, -1 when absent.
        for (size_t i = 0; i < columns_.size(); ++i)
            if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
        return -1;
    }

    // --- reading -----------------------------------------------------------

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // The pending row, when there is one, is one extra row after the stored ones: four stored
        // rows give five.
        return parent.isValid() ? 0 : data_.rowCount() + (hasPendingRow() ? 1 : 0);
    }
    int storedRows() const { return data_.rowCount(); }

    // --- the pending new row -------------------------------------------------

    bool hasPendingRow() const { return pendingAllowed_ && data_.table() != nullptr; }
    // The pending row always has index storedRows().
    bool isPending(int row) const { return hasPendingRow() && row == data_.rowCount(); }
    bool hasPendingValues() const { return hasPendingRow() && !pending_.isEmpty(); }

    void setPendingAllowed(bool allowed)
    {
        // Adding or removing the extra row changes the row count, so the model resets and anything
        // typed is dropped.
        if (allowed == pendingAllowed_) return;
        beginResetModel();
        pendingAllowed_ = allowed;
        pending_.clear();
        endResetModel();
    }
    bool pendingAllowed() const { return pendingAllowed_; }

    void discardPending()
    {
        // Nothing typed means nothing to repaint; otherwise the typed values go and the row
        // repaints empty.
        if (!hasPendingRow() || pending_.isEmpty()) return;
        pending_.clear();
        const int row = data_.rowCount();
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }

    // Inserts what was typed into the pending row; nothing typed: nothing to do.
    bool commitPending()
    {
        // Only columns that were typed into are sent, in column order; a failed insert keeps the
        // typed values for another try.
        if (!hasPendingValues()) return true;
        db::Fields fields;
        for (int c = 0; c < columnCount(); ++c)
            if (pending_.contains(c)) fields.emplace_back(columns_[static_cast<size_t>(c)].name, pending_.value(c));
        int row = -1;
        if (!addRow(fields, &row)) return false;
        // addRow has already appended the new row before the pending one, so this empties the
        // pending row at its new index.
        discardPending();
        return true;
    }

    // --- the screen's settings ------------------------------------------------

    void setRule(schema::RowRule rule) { data_.setRule(std::move(rule)); }
    void setWriteFailureText(const QString& text) { writeFailureText_ = text; }
    void setHighlight(std::function<bool(int)> rule, const QColor& background, bool bold)
    {
        // The rule is asked with each stored row's index whenever cells paint; every cell repaints
        // at once so a new rule shows immediately.
        highlight_ = std::move(rule);
        highlightBackground_ = background;
        highlightBold_ = bold;
        if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    schema::TableModel::Failure lastFailure() const { return lastFailure_; }
    const QString& lastDetail() const { return lastDetail_; }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(columns_.size());
    }

    QVariant keyOf(int row) const { return data_.keyOf(row); }

    // The stored value in its own type: Money, bool, QDateTime, integer, number, text.
    QVariant typedValue(int row, int column) const
    {
        // Out-of-range cells and nulls give an invalid QVariant; the pending row returns what was
        // typed, already converted.
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
        if (isPending(row)) return pending_.value(column);
        const db::Row& r = data_.rows()[static_cast<size_t>(row)];
        const ColumnInfo& c = columns_[static_cast<size_t>(column)];
        if (r.isNull(c.name)) return {};
        // An undeclared column returns the raw value by position; declared ones go through the
        // row's typed readers by name.
        if (!c.declared) return r.value(column);
        switch (*c.declared) {
        case schema::ColumnType::Counter:
        case schema::ColumnType::Integer: return r.integer(c.name);
        case schema::ColumnType::Number: return r.number(c.name);
        case schema::ColumnType::Money: return QVariant::fromValue(r.money(c.name));
        case schema::ColumnType::YesNo: return r.yesNo(c.name);
        case schema::ColumnType::DateTime: return r.dateTime(c.name);
        case schema::ColumnType::Text:
        case schema::ColumnType::Memo: break;
        }
        return r.text(c.name);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
        const int column = index.column();
        const Kind kind = displayKind(column);
        // The pending row is answered by pendingData; stored rows follow the display kind for each
        // role.
        if (isPending(index.row())) return pendingData(column, kind, role);
        switch (role) {
        case Qt::DisplayRole:
            // A check-box column shows no text, only the state from CheckStateRole.
            return kind == Kind::CheckBox ? QVariant() : QVariant(displayText(index.row(), column, kind));
        case Qt::EditRole: return editValue(index.row(), column, kind);
        case Qt::CheckStateRole:
            if (kind != Kind::CheckBox) return {};
            return static_cast<int>(checked(index.row(), column) ? Qt::Checked : Qt::Unchecked);
        case Qt::TextAlignmentRole:
            // Numbers and money align right so their digits line up; check boxes centre.
            if (kind == Kind::Money || kind == Kind::Number) return int(Qt::AlignRight | Qt::AlignVCenter);
            if (kind == Kind::CheckBox) return int(Qt::AlignCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::FontRole: {
            // A font is returned only for money, in the fixed-pitch face, or for bold highlighted
            // rows; otherwise the view's font applies.
            const bool bold = highlighted(index.row()) && highlightBold_;
            if (kind != Kind::Money && !bold) return {};
            QFont f(kind == Kind::Money ? monoFamily() : sansFamily());
            f.setPointSize(11);
            f.setBold(bold);
            return f;
        }
        case Qt::BackgroundRole:
            if (highlighted(index.row())) return QBrush(highlightBackground_);
            return {};
        default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Vertical headers number rows from 1; horizontal captions come from the setting, falling
        // back to the column's name.
        if (orientation != Qt::Horizontal) return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
        if (section < 0 || section >= columnCount()) return {};
        const GridColumn* s = setting(section);
        if (role == Qt::DisplayRole)
            return s && !s->caption.isEmpty() ? s->caption : columns_[static_cast<size_t>(section)].name;
        if (role == Qt::ToolTipRole && s && !s->toolTip.isEmpty()) return s->toolTip;
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // A check box becomes user-checkable instead of editable, so the delegate toggles it
        // without opening an editor.
        if (isEditable(index.column()))
            f |= displayKind(index.column()) == Kind::CheckBox ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
        return f;
    }

    // --- writing -----------------------------------------------------------

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return false;
        // Only an edit or a check state is written; other roles are refused without a report.
        if (role != Qt::EditRole && role != Qt::CheckStateRole) return false;
        const int row = index.row();
        const int column = index.column();
        const ColumnInfo& c = columns_[static_cast<size_t>(column)];
        if (!isEditable(column)) {
            // A refused cell repaints through failCell so the edit shown in it reverts.
            return failCell(index, data_.table() ? QStringLiteral("The column %1 cannot be changed here").arg(c.name)
                                                 : QStringLiteral("This list cannot be changed"));
        }
        QVariant input = value;
        // A check state arrives as an int; Qt::Checked becomes true before conversion.
        if (role == Qt::CheckStateRole) input = value.toInt() == Qt::Checked;
        std::optional<QVariant> stored;
        if (displayKind(column) == Kind::Password) {
            // Only its hash is ever kept; nothing typed leaves the password as it is.
            const QString typed = input.toString();
            if (typed.isEmpty()) {
                emit dataChanged(index, index);
                return true;
            }
            // An empty hash is taken as the hash having failed.
            const QString hash = passwords::hash(typed);
            if (hash.isEmpty()) return failCell(index, QStringLiteral("The password could not be stored"));
            stored = QVariant(hash);
        } else {
            QString why;
            stored = toStored(column, input, &why);
            if (!stored) {
                const GridColumn* s = setting(column);
                // The column's own refusal text, when set, replaces the reason toStored gave.
                return failCell(index, s && !s->refusal.isEmpty() ? s->refusal : why);
            }
        }
        // Typed into the pending row: kept in memory only and written by commitPending.
        if (isPending(row)) {
            pending_.insert(column, *stored);
            emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
            clearFailure();
            return true;
        }

        // A stored row is written at once through the table model.
        if (!data_.update(row, c.name, *stored)) {
            emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));  // as stored
            return failWrite();
        }
        emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
        clearFailure();
        // Reached only after a stored write succeeded.
        if (onRowWritten) onRowWritten(row);
        return true;
    }

    bool addRow(const db::Fields& initial, int* newRow)
    {
        // An Unknown failure may still have written the row, so the model reloads while keeping
        // the failure; a row written but not readable back by its key reloads the whole table and
        // is taken to be the last; otherwise the returned row is appended in place.
        const schema::TableModel::Inserted added = data_.insert(initial);
        if (!added.ok) {
            const bool unknown = data_.lastFailure() == schema::TableModel::Failure::Unknown;
            failWrite();
            if (unknown) reloadKeepingFailure();  // the row may be there: show what is
            return false;
        }
        if (!added.row) {
            // Written, but not readable back by its key: show the table afresh.
            reload();
            *newRow = data_.rowCount() - 1;
        } else {
            // The new row goes right after the stored rows, where the pending row sat, and views
            // see a plain insert.
            const int row = data_.rowCount();
            beginInsertRows({}, row, row);
            data_.append(*added.row);
            endInsertRows();
            *newRow = row;
        }
        clearFailure();
        if (onRowWritten) onRowWritten(*newRow);
        return true;
    }

    bool deleteRow(int row)
    {
        // Deleting the pending row only drops what was typed; a stored row leaves the model only
        // after the database removed it.
        if (isPending(row)) {
            discardPending();
            return true;
        }
        if (!data_.remove(row)) {
            const bool unknown = data_.lastFailure() == schema::TableModel::Failure::Unknown;
            failWrite();
            if (unknown) reloadKeepingFailure();
            return false;
        }
        beginRemoveRows({}, row, row);
        data_.drop(row);
        endRemoveRows();
        clearFailure();
        return true;
    }

    const QString& lastError() const { return lastError_; }

    // Records message, kind and detail for lastError, lastFailure and lastDetail, calls onError,
    // and returns false so callers can return it directly.
    bool fail(const QString& message, schema::TableModel::Failure kind = schema::TableModel::Failure::Refused,
              const QString& detail = {})
    {
        lastError_ = message;
        lastFailure_ = kind;
        lastDetail_ = detail;
        if (onError) onError(message);
        return false;
    }

private:
    // A write the table model did not make: its refusal as given, the
    // database's failure as the screen words it.
    bool failWrite()
    {
        using Failure = schema::TableModel::Failure;
        // A Database failure shows the screen's writeFailureText when set, keeping the database's
        // text as detail; an Unknown failure shows the database's text; any other kind is reported
        // as Refused with the table model's own text.
        const Failure kind = data_.lastFailure();
        const QString& text = data_.lastError();
        if (kind == Failure::Database || kind == Failure::Unknown)
            return fail(kind == Failure::Database && !writeFailureText_.isEmpty() ? writeFailureText_ : text, kind,
                        text);
        return fail(text, Failure::Refused);
    }

    void reloadKeepingFailure()
    {
        // reload() would clear the failure just recorded, or replace it with a read error, so this
        // reads again by hand and restores the three fields afterwards.
        const QString error = lastError_;
        const auto kind = lastFailure_;
        const QString detail = lastDetail_;
        beginResetModel();
        data_.reload();
        endResetModel();
        lastError_ = error;
        lastFailure_ = kind;
        lastDetail_ = detail;
    }

    // The pending row is never highlighted, and no rule means no highlighting.
    bool highlighted(int row) const { return highlight_ && !isPending(row) && highlight_(row); }

    QVariant pendingData(int column, Kind kind, int role) const
    {
        // As data(), but for typed values; a column not typed into shows empty.
        const QVariant v = pending_.value(column);
        switch (role) {
        case Qt::DisplayRole: return kind == Kind::CheckBox ? QVariant() : QVariant(pendingText(column, kind));
        case Qt::EditRole:
            switch (kind) {
            case Kind::CheckBox: return v.toBool();
            case Kind::DateTime:
            case Kind::Date:
            case Kind::Time: {
                QDateTime dt = asDateTime(v);
                if (!dt.isValid()) {
                    dt = QDateTime::currentDateTime();
                    // A date editor opening on an empty cell starts from now with seconds dropped:
                    // 14:07:33 becomes 14:07.
                    dt.setTime(QTime(dt.time().hour(), dt.time().minute()));
                }
                if (kind == Kind::Date) return dt.date();
                if (kind == Kind::Time) return dt.time();
                return dt;
            }
            case Kind::Password: return QString();
            default: return pendingText(column, kind);
            }
        case Qt::CheckStateRole:
            if (kind != Kind::CheckBox) return {};
            return static_cast<int>(v.toBool() ? Qt::Checked : Qt::Unchecked);
        case Qt::TextAlignmentRole:
            if (kind == Kind::Money || kind == Kind::Number) return int(Qt::AlignRight | Qt::AlignVCenter);
            if (kind == Kind::CheckBox) return int(Qt::AlignCenter);
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        // A fixed background marks the pending row apart from stored and highlighted rows.
        case Qt::BackgroundRole: return QBrush(QColor(255, 255, 230));  // the row still to be added
        default: return {};
        }
    }

    // A date is widened to midnight and a time to the fixed base day given here, so one QDateTime
    // can format any of the three; other types give an invalid QDateTime.
    static QDateTime asDateTime(const QVariant& v)
    {
        switch (v.metaType().id()) {
        case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
        case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), v.toTime());
        case QMetaType::QDateTime: return v.toDateTime();
        default: return {};
        }
    }

    // What the pending row shows of a value typed into it (already in the column's type).
    QString pendingText(int column, Kind kind) const
    {
        const QVariant v = pending_.value(column);
        if (!v.isValid() || v.isNull()) return {};
        const GridColumn* s = setting(column);
        switch (kind) {
        case Kind::Password: return lists_detail::kPasswordSet.toString();
        case Kind::Money:
            if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>().toText();
            // A double typed into a money column goes through Money::fromDouble; one it rejects
            // shows as a default Money.
            return Money::fromDouble(v.toDouble()).value_or(Money()).toText();
        case Kind::Number: {
            const int decimals = s ? s->decimals : -1;
            // Whole numbers print without a decimal point unless the setting fixes decimals; with
            // decimals 2, 2.5 shows "2.50"; otherwise up to 15 significant digits.
            if (isIntegerType(v.metaType().id()) && decimals < 0) return QString::number(v.toLongLong());
            return decimals >= 0 ? QString::number(v.toDouble(), 'f', decimals)
                                 : QString::number(v.toDouble(), 'g', 15);
        }
        case Kind::DateTime: return asDateTime(v).toString(lists_detail::kDateTimeFormat);
        case Kind::Date: return asDateTime(v).toString(lists_detail::kDateFormat);
        case Kind::Time: return asDateTime(v).toString(lists_detail::kTimeFormat);
        // Matches the stored value to the setting's values ignoring case and shows its text, or
        // the value itself when no text is given or none matches.
        case Kind::ValueList: {
            const QString stored = v.toString();
            if (s)
                for (qsizetype j = 0; j < s->values.size(); ++j)
                    if (s->values[j].compare(stored, Qt::CaseInsensitive) == 0)
                        return j < s->valueTexts.size() ? s->valueTexts[j] : s->values[j];
            return stored;
        }
        default: return v.toString();
        }
    }

    bool failCell(const QModelIndex& index, const QString& message)
    {
        // Repainting the cell makes the view show the stored value rather than the refused entry.
        emit dataChanged(index, index);  // the cell shows its stored value again
        return fail(message);
    }

    bool succeed()
    {
        clearFailure();
        return true;
    }

    void clearFailure()
    {
        lastError_.clear();
        lastDetail_.clear();
        lastFailure_ = schema::TableModel::Failure::None;
    }

    // The columns of what was read, with a bound table's declarations.
    void readColumns()
    {
        // Run after every read. A declared column takes the table's spelling of its name and its
        // kind from its type; an undeclared one is judged from the data, unless the bound view
        // declares it.
        columns_.clear();
        const schema::Table* table = data_.table();
        for (const QString& n : data_.columns()) {
            ColumnInfo info;
            info.name = n;
            if (table) {
                if (const schema::Column* c = table->column(n)) {
                    info.name = c->name;
                    info.declared = c->type;
                }
            }
            info.inferred = info.declared ? kindOfType(*info.declared) : inferKind(n);
            if (!info.declared && data_.view()) {  // a column of the view alone: shown by its declared type
                for (const schema::Column& c : data_.view()->columns)
                    if (c.name.compare(n, Qt::CaseInsensitive) == 0) {
                        info.name = c.name;
                        info.inferred = kindOfType(c.type);
                    }
            }
            columns_.push_back(std::move(info));
        }
    }

    static Kind kindOfType(schema::ColumnType type)
    {
        switch (type) {
        case schema::ColumnType::Counter:
        case schema::ColumnType::Integer:
        // Counters and integers show as numbers too; numberText prints them without decimals.
        case schema::ColumnType::Number: return Kind::Number;
        case schema::ColumnType::Money: return Kind::Money;
        case schema::ColumnType::YesNo: return Kind::CheckBox;
        case schema::ColumnType::DateTime: return Kind::DateTime;
        case schema::ColumnType::Text:
        case schema::ColumnType::Memo: break;
        }
        return Kind::Text;
    }

    // A query's column: judged by its first value that is not null.
    Kind inferKind(const QString& name) const
    {
        // A QDate or QDateTime shows as DateTime; a column that is null in every row is Text.
        for (const db::Row& r : data_.rows()) {
            const QVariant v = r.value(name);
            if (!v.isValid() || v.isNull()) continue;
            const int id = v.metaType().id();
            if (id == QMetaType::Bool) return Kind::CheckBox;
            if (id == QMetaType::QDateTime || id == QMetaType::QDate) return Kind::DateTime;
            if (isNumericType(id)) return Kind::Number;
            return Kind::Text;
        }
        return Kind::Text;
    }

    bool checked(int row, int column) const
    {
        // Reads the row's yes/no by column name; callers pass only stored rows.
        return data_.rows()[static_cast<size_t>(row)].yesNo(columns_[static_cast<size_t>(column)].name);
    }

    Money moneyOf(int row, int column) const
    {
        const db::Row& r = data_.rows()[static_cast<size_t>(row)];
        const ColumnInfo& c = columns_[static_cast<size_t>(column)];
        // Money columns (and undeclared ones) hold ten-thousandths; others are plain numbers.
        if (!c.declared || *c.declared == schema::ColumnType::Money) return r.money(c.name);
        // A Number or Integer column shown as money converts through fromDouble, falling back to a
        // default Money.
        return Money::fromDouble(r.number(c.name)).value_or(Money());
    }

    QString numberText(int row, int column) const
    {
        const db::Row& r = data_.rows()[static_cast<size_t>(row)];
        const ColumnInfo& c = columns_[static_cast<size_t>(column)];
        const QVariant v = r.value(c.name);
        const int id = v.metaType().id();
        const GridColumn* s = setting(column);
        const int decimals = s ? s->decimals : -1;
        // Money columns print in plain form with four decimals when the setting asks for 4, two
        // otherwise.
        if (c.declared == schema::ColumnType::Money) {
            const Money m = r.money(c.name);
            return decimals == 4 ? m.toPlain4() : m.toPlain2();
        }
        // Integer and Counter columns, or undeclared ones holding an integer type, print exactly
        // unless decimals are set.
        const bool integral =
            c.declared ? (*c.declared == schema::ColumnType::Integer || *c.declared == schema::ColumnType::Counter)
                       : isIntegerType(id);
        if (integral && decimals < 0) return QString::number(r.integer(c.name));
        const double d = r.number(c.name);
        if (decimals >= 0) return QString::number(d, 'f', decimals);
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3.
        return QString::number(d, 'g', 15);
    }

    QDateTime dateTimeOf(int row, int column) const
    {
        return data_.rows()[static_cast<size_t>(row)].dateTime(columns_[static_cast<size_t>(column)].name);
    }

    QString displayText(int row, int column, Kind kind) const
    {
        const db::Row& r = data_.rows()[static_cast<size_t>(row)];
        const QString& name = columns_[static_cast<size_t>(column)].name;
        // Null cells are empty whatever the kind.
        if (r.isNull(name)) return {};
        switch (kind) {
        // An empty stored password shows empty; any other shows the fixed mask.
        case Kind::Password: return r.text(name).isEmpty() ? QString() : lists_detail::kPasswordSet.toString();
        case Kind::Money: return moneyOf(row, column).toText();
        case Kind::Number: return numberText(row, column);
        case Kind::DateTime: return dateTimeOf(row, column).toString(lists_detail::kDateTimeFormat);
        case Kind::Date: return dateTimeOf(row, column).toString(lists_detail::kDateFormat);
        case Kind::Time: return dateTimeOf(row, column).toString(lists_detail::kTimeFormat);
        case Kind::ValueList: {
            const QString stored = r.text(name);
            const GridColumn* s = setting(column);
            if (s) {
                // An exact match is tried first, then one ignoring case; an unmatched value shows
                // as stored.
                const qsizetype i = s->values.indexOf(stored, 0);
                if (i >= 0) return i < s->valueTexts.size() ? s->valueTexts[i] : s->values[i];
                for (qsizetype j = 0; j < s->values.size(); ++j)  // stored numbers may read back as "5" or "5.0"
                    if (s->values[j].compare(stored, Qt::CaseInsensitive) == 0)
                        return j < s->valueTexts.size() ? s->valueTexts[j] : s->values[j];
            }
            return stored;
        }
        default: return r.text(name);
        }
    }

    // What an editor opens with: a bool for a check box, a date, time or date-time by kind, money
    // and numbers as their shown text, and an empty password.
    QVariant editValue(int row, int column, Kind kind) const
    {
        const db::Row& r = data_.rows()[static_cast<size_t>(row)];
        const QString& name = columns_[static_cast<size_t>(column)].name;
        switch (kind) {
        case Kind::CheckBox: return checked(row, column);
        case Kind::DateTime:
        case Kind::Date:
        case Kind::Time: {
            QDateTime dt = dateTimeOf(row, column);
            if (!dt.isValid()) {  // an empty cell starts from now, to the minute
                dt = QDateTime::currentDateTime();
                dt.setTime(QTime(dt.time().hour(), dt.time().minute()));
            }
            if (kind == Kind::Date) return dt.date();
            if (kind == Kind::Time) return dt.time();
            return dt;
        }
        case Kind::Money: return r.isNull(name) ? QString() : moneyOf(row, column).toText();
        case Kind::Number: return r.isNull(name) ? QString() : numberText(row, column);
        case Kind::Password: return QString();  // typed afresh, never shown
        default: return r.text(name);
        }
    }

    // The value to write for what was entered, in the column's declared type;
    // nullopt (and the reason) when the entry does not fit the column.
    std::optional<QVariant> toStored(int column, const QVariant& in, QString* why) const
    {
        using lists_detail::isBlank;
        // setData calls this only after isEditable, which requires a declared type, so c.declared
        // is set here.
        const ColumnInfo& c = columns_[static_cast<size_t>(column)];
        const Kind kind = displayKind(column);
        const QString shown = in.toString().trimmed();
        const schema::ColumnType type = *c.declared;
        switch (type) {
        case schema::ColumnType::YesNo: {
            // Blank text reads as no here, so a yes/no column is never set to null.
            const auto b = lists_detail::parseYesNo(in);
            if (!b) *why = QStringLiteral("\"%1\" is neither yes nor no").arg(shown);
            return b ? std::optional<QVariant>(*b) : std::nullopt;
        }
        case schema::ColumnType::Money: {
            // A blank entry clears the cell to null.
            if (isBlank(in)) return QVariant();
            const auto m = lists_detail::parseMoney(in);
            if (!m) *why = QStringLiteral("\"%1\" is not an amount of money").arg(shown);
            return m ? std::optional<QVariant>(QVariant::fromValue(*m)) : std::nullopt;
        }
        case schema::ColumnType::Number: {
            // A Number column shown as a check box stores 1.0 or 0.0.
            if (kind == Kind::CheckBox) return QVariant(in.toBool() ? 1.0 : 0.0);
            if (isBlank(in)) return QVariant();
            std::optional<double> d;
            // An editor's numeric value is used directly; a Number column shown as money takes
            // money text and divides its raw value by Money::kScale; other text goes through
            // parseNumber.
            if (isNumericType(in.metaType().id()))
                d = in.toDouble();
            else if (kind == Kind::Money) {
                if (const auto m = lists_detail::parseMoney(in)) d = static_cast<double>(m->raw()) / Money::kScale;
            } else
                d = lists_detail::parseNumber(shown);
            if (!d) *why = QStringLiteral("\"%1\" is not a number").arg(shown);
            return d ? std::optional<QVariant>(*d) : std::nullopt;
        }
        case schema::ColumnType::Integer:
        case schema::ColumnType::Counter: {
            // An Integer column shown as a check box stores 1 or 0.
            if (kind == Kind::CheckBox) return QVariant(qlonglong(in.toBool() ? 1 : 0));
            if (isBlank(in)) return QVariant();
            const auto n = lists_detail::parseInteger(in);
            if (!n) *why = QStringLiteral("\"%1\" is not a whole number").arg(shown);
            return n ? std::optional<QVariant>(qlonglong(*n)) : std::nullopt;
        }
        case schema::ColumnType::DateTime: {
            if (isBlank(in)) return QVariant();
            const int id = in.metaType().id();
            // Values from a date or time editor are stored as they come, if valid.
            if (id == QMetaType::QDateTime || id == QMetaType::QDate || id == QMetaType::QTime) {
                const bool valid = id == QMetaType::QDateTime ? in.toDateTime().isValid()
                                   : id == QMetaType::QDate   ? in.toDate().isValid()
                                                              : in.toTime().isValid();
                if (valid) return in;
            } else {
                using lists_detail::parseWithFormats;
                // A Date column skips the date-time forms and a Time column tries only times; a
                // DateTime column tries date-time, then date, then time, so a date alone is stored
                // as a QDate.
                if (kind != Kind::Time) {
                    if (kind != Kind::Date) {
                        const QDateTime dt = parseWithFormats<QDateTime>(shown, lists_detail::dateTimeInputFormats());
                        if (dt.isValid()) return QVariant(dt);
                    }
                    const QDate d = parseWithFormats<QDate>(shown, lists_detail::dateInputFormats());
                    if (d.isValid()) return QVariant(d);
                }
                const QTime t = parseWithFormats<QTime>(shown, lists_detail::timeInputFormats());
                if (t.isValid()) return QVariant(t);
            }
            *why = QStringLiteral("\"%1\" is not a date or time").arg(shown);
            return std::nullopt;
        }
        case schema::ColumnType::Text:
        case schema::ColumnType::Memo: break;
        }
        // Text and Memo: a check box stores the words True or False, a null becomes empty text
        // rather than null, and anything else its string form.
        if (kind == Kind::CheckBox) return QVariant(in.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
        if (!in.isValid() || in.isNull()) return QVariant(QString());
        return QVariant(in.toString());
    }

    schema::TableModel data_;  // the rows and every write; a query's rows are read-only
    std::vector<ColumnInfo> columns_;
    QHash<QString, GridColumn> settings_;  // by lower-case column name
    QString lastError_;
    schema::TableModel::Failure lastFailure_ = schema::TableModel::Failure::None;
    QString lastDetail_;
    QString writeFailureText_;
    bool pendingAllowed_ = false;
    QHash<int, QVariant> pending_;  // the pending row: column → value in the column's type
    // Asked with a stored row's index; empty means no row is highlighted.
    std::function<bool(int)> highlight_;
    QColor highlightBackground_;
    bool highlightBold_ = false;
};

// ---------------------------------------------------------------------------
// GridGroups: the grid's rows under the headings of their groups.

class GridGroups : public QAbstractProxyModel {
public:
    // Follows the grid: a reset rebuilds the layout, inserted or removed rows and layout changes
    // re-lay it out, and a data change re-lays it out when a row's group moved, or else is passed
    // on per row as shown.
    GridGroups(GridModel* source, QObject* parent) : QAbstractProxyModel(parent), grid_(source)
    {
        QAbstractProxyModel::setSourceModel(source);
        connect(source, &QAbstractItemModel::modelReset, this, [this] {
            beginResetModel();
            build();
            endResetModel();
        });
        connect(source, &QAbstractItemModel::rowsInserted, this, [this] { relayout(); });
        connect(source, &QAbstractItemModel::rowsRemoved, this, [this] { relayout(); });
        connect(source, &QAbstractItemModel::layoutChanged, this, [this] { relayout(); });
        connect(source, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
        connect(source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                    if (!sameGroups()) {
                        relayout();
                        return;
                    }
                    // Each changed row is mapped alone, since neighbouring grid rows may sit far
                    // apart in the view or be hidden in a collapsed group.
                    for (int r = from.row(); r <= to.row(); ++r) {
                        const int shown = viewRowOf(r);
                        if (shown >= 0) emit dataChanged(index(shown, from.column()), index(shown, to.column()), roles);
                    }
                });
    }

    void setGroupOf(std::function<GridGroup(int)> groupOf)
    {
        beginResetModel();
        // The grouping function is asked once per stored row with its grid index.
        groupOf_ = std::move(groupOf);
        build();
        endResetModel();
    }

    void setCollapsed(const QString& sortKey, bool collapsed)
    {
        // Collapsed state is kept by sort key rather than group index, so it survives rebuilds
        // that renumber groups, and a key may be collapsed before any group has it; nothing
        // happens when the state already matches.
        if (collapsed == collapsed_.contains(sortKey)) return;
        if (collapsed)
            collapsed_.insert(sortKey);
        else
            collapsed_.remove(sortKey);
        relayout();
    }

    // The heading's group at a view row, or -1.
    int headingAt(int viewRow) const
    {
        if (viewRow < 0 || viewRow >= static_cast<int>(entries_.size())) return -1;
        const Entry& e = entries_[static_cast<size_t>(viewRow)];
        // Entries with source -1 are headings; their group index is returned.
        return e.source < 0 ? e.group : -1;
    }
    // group must be a valid index, as headingAt gives.
    void toggle(int group) { setCollapsed(groups_[static_cast<size_t>(group)].key.sortKey, !isCollapsed(group)); }

    int rowAt(int viewRow) const
    {
        // Gives -1 for a heading or a row outside the view.
        if (viewRow < 0 || viewRow >= static_cast<int>(entries_.size())) return -1;
        return entries_[static_cast<size_t>(viewRow)].source;
    }
    int viewRowOf(int row) const
    {
        // Gives -1 for a row hidden in a collapsed group or beyond the rows build saw.
        if (row < 0 || row >= static_cast<int>(viewOfSource_.size())) return -1;
        return viewOfSource_[static_cast<size_t>(row)];
    }

    QModelIndex mapToSource(const QModelIndex& proxy) const override
    {
        const int row = proxy.isValid() ? rowAt(proxy.row()) : -1;
        // A heading has no source index, so mapping it gives an invalid index.
        return row < 0 ? QModelIndex() : grid_->index(row, proxy.column());
    }
    QModelIndex mapFromSource(const QModelIndex& source) const override
    {
        const int shown = source.isValid() ? viewRowOf(source.row()) : -1;
        return shown < 0 ? QModelIndex() : index(shown, source.column());
    }
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override
    {
        if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) return {};
        return createIndex(row, column);
    }
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(entries_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : grid_->columnCount();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        return grid_->headerData(section, orientation, role);
    }

    QVariant data(const QModelIndex& proxy, int role) const override
    {
        // Rows are answered by the grid through the proxy; headings show in the first column only,
        // bold on grey, with an open or closed marker, the caption and the group's row count.
        const int group = proxy.isValid() ? headingAt(proxy.row()) : -1;
        if (group < 0) return QAbstractProxyModel::data(proxy, role);
        const Group& g = groups_[static_cast<size_t>(group)];
        switch (role) {
        case Qt::DisplayRole:
            if (proxy.column() != 0) return {};
            return QStringLiteral("%1 %2 (%3)")
                .arg(isCollapsed(group) ? QStringLiteral("\u25B8") : QStringLiteral("\u25BE"), g.key.caption)
                .arg(g.rows.size());
        case Qt::FontRole: {
            QFont f(sansFamily());
            f.setPointSize(11);
            f.setBold(true);
            return f;
        }
        case Qt::BackgroundRole: return QBrush(QColor(225, 225, 225));
        case Qt::TextAlignmentRole: return int(Qt::AlignLeft | Qt::AlignVCenter);
        default: return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex& proxy) const override
    {
        // Headings are only enabled, so they take the click that toggles them but cannot be
        // selected or edited.
        if (proxy.isValid() && headingAt(proxy.row()) >= 0) return Qt::ItemIsEnabled;
        return QAbstractProxyModel::flags(proxy);
    }
    bool setData(const QModelIndex& proxy, const QVariant& value, int role) override
    {
        const QModelIndex source = mapToSource(proxy);
        // A heading refuses edits; a row's edit goes to the grid unchanged.
        return source.isValid() && grid_->setData(source, value, role);
    }

private:
    // One view row: a heading when source is -1, a grid row otherwise; rows outside any group
    // carry group -1.
    struct Entry {
        int group;
        int source;  // -1: the group's heading
    };
    struct Group {
        GridGroup key;
        std::vector<int> rows;
    };

    bool isCollapsed(int group) const { return collapsed_.contains(groups_[static_cast<size_t>(group)].key.sortKey); }

    // Row-count changes report true here, as the insert and remove signals re-lay those out; false
    // when any row's group key differs from the one build recorded.
    bool sameGroups() const
    {
        const int stored = grid_->storedRows();
        if (!groupOf_ || stored != static_cast<int>(keyOfRow_.size())) return true;
        for (int r = 0; r < stored; ++r)
            if (groupOf_(r).sortKey != keyOfRow_[static_cast<size_t>(r)]) return false;
        return true;
    }

    // Groups are made in first-seen order and then stable-sorted by sort key, so rows keep grid
    // order within a group: keys B, A, B for rows 0–2 give heading A, row 1, heading B, rows 0 and
    // 2.
    void build()
    {
        groups_.clear();
        entries_.clear();
        keyOfRow_.clear();
        const int all = grid_->rowCount();
        // Sized for every grid row, the pending one included; rows hidden in collapsed groups stay
        // -1.
        viewOfSource_.assign(static_cast<size_t>(all), -1);
        const int stored = grid_->storedRows();
        if (groupOf_) {
            QHash<QString, size_t> byKey;
            for (int r = 0; r < stored; ++r) {
                const GridGroup key = groupOf_(r);
                keyOfRow_.push_back(key.sortKey);
                size_t group = 0;
                if (const auto it = byKey.constFind(key.sortKey); it != byKey.cend()) {
                    group = *it;
                } else {
                    group = groups_.size();
                    byKey.insert(key.sortKey, group);
                    groups_.push_back({key, {}});
                }
                groups_[group].rows.push_back(r);
            }
            std::stable_sort(groups_.begin(), groups_.end(),
                             [](const Group& a, const Group& b) { return a.key.sortKey < b.key.sortKey; });
        }
        for (size_t g = 0; g < groups_.size(); ++g) {
            entries_.push_back({static_cast<int>(g), -1});
            if (isCollapsed(static_cast<int>(g))) continue;
            for (const int r : groups_[g].rows) entries_.push_back({static_cast<int>(g), r});
        }
        // Without grouping every row is listed plainly; with it only the pending row follows the
        // groups.
        for (int r = groupOf_ ? stored : 0; r < all; ++r) entries_.push_back({-1, r});  // the pending row, or every row
        for (size_t e = 0; e < entries_.size(); ++e)
            if (entries_[e].source >= 0) viewOfSource_[static_cast<size_t>(entries_[e].source)] = static_cast<int>(e);
    }

    // The rows moved between groups or folded: the view keeps its current cell.
    void relayout()
    {
        // Persistent indexes (the current cell, selection, open editors) are mapped to the grid
        // before rebuilding and back after; one whose row is now hidden becomes invalid.
        emit layoutAboutToBeChanged();
        const QModelIndexList before = persistentIndexList();
        std::vector<QModelIndex> sources;
        sources.reserve(static_cast<size_t>(before.size()));
        for (const QModelIndex& i : before) sources.push_back(mapToSource(i));
        build();
        QModelIndexList after;
        for (const QModelIndex& source : sources) after << mapFromSource(source);
        changePersistentIndexList(before, after);
        emit layoutChanged();
    }

    GridModel* grid_;
    std::function<GridGroup(int)> groupOf_;
    QSet<QString> collapsed_;
    std::vector<Group> groups_;
    std::vector<Entry> entries_;
    std::vector<int> viewOfSource_;
    std::vector<QString> keyOfRow_;
};

namespace lists_detail {

// Editors of the grid: drop-down lists, date and time boxes, and check boxes
// that a touch anywhere in the cell turns on or off.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(GridModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        using Kind = GridColumn::Kind;
        const Kind kind = model_->displayKind(index.column());
        // Each item shows the value's text and carries the stored value as data, which
        // setModelData writes.
        if (kind == Kind::ValueList) {
            auto* combo = new QComboBox(parent);
            if (const GridColumn* s = model_->setting(index.column())) {
                for (qsizetype i = 0; i < s->values.size(); ++i)
                    combo->addItem(i < s->valueTexts.size() ? s->valueTexts[i] : s->values[i], s->values[i]);
            }
            combo->setMaxVisibleItems(12);
            // A choice touched in the list is written at once, as on a touch screen nothing else confirms it.
            auto* self = const_cast<GridDelegate*>(this);
            // createEditor is const, so the delegate is cast to emit its own signals.
            QObject::connect(combo, &QComboBox::activated, self, [self, combo] {
                emit self->commitData(combo);
                emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
            });
            return combo;
        }
        if (kind == Kind::Password) {
            // A masked line edit: the typed text reaches setData, which stores only its hash.
            auto* line = new QLineEdit(parent);
            line->setEchoMode(QLineEdit::Password);
            line->setFrame(false);
            return line;
        }
        if (kind == Kind::DateTime || kind == Kind::Date || kind == Kind::Time) {
            auto* edit = new QDateTimeEdit(parent);
            // The editor's form matches the one the cell shows; only dates and date-times get a
            // calendar.
            edit->setDisplayFormat((kind == Kind::Date   ? kDateFormat
                                    : kind == Kind::Time ? kTimeFormat
                                                         : kDateTimeFormat)
                                       .toString());
            edit->setCalendarPopup(kind != Kind::Time);
            return edit;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const QString stored = index.data(Qt::EditRole).toString();
            // A case-insensitive match follows the exact one; with neither, the combo selects
            // nothing.
            int i = combo->findData(stored);
            if (i < 0) i = combo->findData(stored, Qt::UserRole, Qt::MatchFixedString);
            combo->setCurrentIndex(i);
            return;
        }
        if (auto* edit = qobject_cast<QDateTimeEdit*>(editor)) {
            const QVariant v = index.data(Qt::EditRole);
            // The edit value's type picks which part to set, as editValue and pendingData give a
            // date, time or date-time by kind.
            if (v.metaType().id() == QMetaType::QDate)
                edit->setDate(v.toDate());
            else if (v.metaType().id() == QMetaType::QTime)
                edit->setTime(v.toTime());
            else
                edit->setDateTime(v.toDateTime());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        using Kind = GridColumn::Kind;
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // Nothing selected writes nothing.
            if (combo->currentIndex() >= 0) model->setData(index, combo->currentData(), Qt::EditRole);
            return;
        }
        if (auto* edit = qobject_cast<QDateTimeEdit*>(editor)) {
            const Kind kind = model_->displayKind(index.column());
            // Only the part the column's kind shows is written.
            const QVariant v = kind == Kind::Date   ? QVariant(edit->date())
                               : kind == Kind::Time ? QVariant(edit->time())
                                                    : QVariant(edit->dateTime());
            model->setData(index, v, Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Other kinds paint normally; a check-box cell paints its background without the small
        // indicator or text, then one large indicator centred in it.
        if (model_->displayKind(index.column()) != GridColumn::Kind::CheckBox) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The cell's background, then one large box in its middle.
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const bool on = opt.checkState == Qt::Checked;
        opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        opt.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        QStyleOptionViewItem box(opt);
        // The box follows the row height within 12 to 22 pixels: a 40-pixel row gives 22, a
        // 20-pixel row gives 12.
        const int side = std::max(12, std::min(22, opt.rect.height() - 10));
        box.rect = QRect(opt.rect.center().x() - side / 2, opt.rect.center().y() - side / 2, side, side);
        // Focus and selection are dropped so the box looks the same on the current row.
        box.state = (opt.state & ~(QStyle::State_HasFocus | QStyle::State_Selected)) |
                    (on ? QStyle::State_On : QStyle::State_Off);
        // A column that cannot be checked draws the box greyed.
        if (!(index.flags() & Qt::ItemIsUserCheckable)) box.state &= ~QStyle::State_Enabled;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
    }

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        // Only an editable check-box cell is handled here; a left release inside the cell, Space
        // or Select toggles it.
        if (model_->displayKind(index.column()) != GridColumn::Kind::CheckBox ||
            !(index.flags() & Qt::ItemIsUserCheckable))
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        bool toggle = false;
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            const auto* me = static_cast<QMouseEvent*>(event);
            toggle = me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint());
            break;
        }
        case QEvent::MouseButtonDblClick: return true;  // the second touch of a double tap toggles on its release
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            toggle = key == Qt::Key_Space || key == Qt::Key_Select;
            break;
        }
        default: break;
        }
        // Other events, including the press, are left unhandled so the view still selects the
        // cell.
        if (!toggle) return false;
        const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // Writes through CheckStateRole, which setData turns into true or false.
        model->setData(index, static_cast<int>(on ? Qt::Unchecked : Qt::Checked), Qt::CheckStateRole);
        return true;
    }

private:
    GridModel* model_;
};

}  // namespace lists_detail

// ---------------------------------------------------------------------------
// GridEditor

GridEditor::GridEditor(db::Database& database, QWidget* parent)
    : QTableView(parent), model_(new GridModel(database, this))
{
    // The model's failures reach report; rows written emit rowChanged with the grid row.
    model_->onError = [this](const QString& message) { report(message); };
    model_->onRowWritten = [this](int row) { emit rowChanged(row); };
    setModel(model_);
    setItemDelegate(new lists_detail::GridDelegate(model_, this));

    QFont f(sansFamily());
    f.setPointSize(11);
    setFont(f);
    QFont headerFont(f);
    headerFont.setBold(true);
    horizontalHeader()->setFont(headerFont);
    horizontalHeader()->setMinimumHeight(36);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(36);
    verticalHeader()->setDefaultSectionSize(40);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is fixed, which is what this precision relies on.
    verticalHeader()->setResizeContentsPrecision(40);  // column widths judged by the first rows

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts on a double tap, a tap on the selected cell, the platform's edit key or any
    // typed key.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setMouseTracking(false);
    viewport()->setAttribute(Qt::WA_Hover, false);
    // Dragging a finger scrolls the view by kinetic scrolling.
    QScroller::grabGesture(viewport(), QScroller::TouchGesture);

    // The selected row looks the same whether or not the grid has focus.
    QPalette p = palette();
    p.setColor(QPalette::Highlight, palette::highlighted);
    p.setColor(QPalette::HighlightedText, palette::textOnDark);
    p.setColor(QPalette::Inactive, QPalette::Highlight, palette::highlighted);
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, palette::textOnDark);
    setPalette(p);
}

GridEditor::~GridEditor() = default;

void GridEditor::report(const QString& message)
{
    emit error(message);
    // error() is always emitted; a message box follows only while showsRefusals_ holds, which the
    // bind and reload calls turn off.
    if (!showsRefusals_) return;
    // Titled as the screen the grid lies in (the nearest titled parent, not the shell around it).
    QString title = QStringLiteral("TAMZO");
    // A window without a title is passed over for the nearest parent that has one.
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (!w->windowTitle().isEmpty()) {
            title = w->windowTitle();
            break;
        }
    showMessage(this, message, title, MessageIcon::Warning);
}

void GridEditor::setRowRule(schema::RowRule rule)
{
    model_->setRule(std::move(rule));
}

void GridEditor::setWriteFailureText(const QString& text)
{
    model_->setWriteFailureText(text);
}

void GridEditor::setRowHighlight(std::function<bool(int row)> rule, const QColor& background, bool bold)
{
    model_->setHighlight(std::move(rule), background, bold);
}

void GridEditor::setNewRowAllowed(bool allowed)
{
    model_->setPendingAllowed(allowed);
    // The model reset, so widths and hidden columns are applied again.
    applyColumns();
}

bool GridEditor::newRowAllowed() const
{
    return model_->pendingAllowed();
}

bool GridEditor::hasPendingValues() const
{
    return model_->hasPendingValues();
}

bool GridEditor::commitPendingRow()
{
    // An editor still open hands its text over first (editors are the viewport's own children).
    if (state() == QAbstractItemView::EditingState) {
        // The first visible direct child of the viewport is taken as the open editor.
        for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!editor->isVisible()) continue;
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
            break;
        }
    }
    // Nothing typed commits nothing and succeeds.
    return model_->commitPending();
}

void GridEditor::discardPendingRow()
{
    model_->discardPending();
}

void GridEditor::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);  // an open editor hands its text over first
    const QModelIndex from = toSource(previous);
    // Leaving the pending row for another row inserts it; moving within the row does not.
    if (from.isValid() && model_->isPending(from.row()) && toSource(current).row() != from.row())
        model_->commitPending();
}

QModelIndex GridEditor::toSource(const QModelIndex& index) const
{
    // Indexes of the grouped proxy map to the grid; grid indexes pass unchanged.
    if (!groups_ || index.model() != groups_) return index;
    return groups_->mapToSource(index);
}

void GridEditor::setGrouping(std::function<GridGroup(int row)> groupOf)
{
    // An empty function brings back the plain grid; the proxy, once made, is kept for later
    // grouping.
    if (!groupOf) {
        if (groups_ && model() == groups_) {
            clearSpans();
            setModel(model_);
        }
        return;
    }
    // The proxy and its signal connections, the heading click included, are made once.
    if (!groups_) {
        groups_ = new GridGroups(model_, this);
        connect(groups_, &QAbstractItemModel::layoutChanged, this, &GridEditor::applySpans);
        connect(groups_, &QAbstractItemModel::modelReset, this, &GridEditor::applySpans);
        connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
            if (model() != groups_) return;
            if (const int group = groups_->headingAt(index.row()); group >= 0) groups_->toggle(group);
        });
    }
    groups_->setGroupOf(std::move(groupOf));
    // Switching the model starts the header afresh, so applyColumns and applySpans run after.
    if (model() != groups_) setModel(groups_);
    applyColumns();
    applySpans();
}

void GridEditor::setGroupCollapsed(const QString& sortKey, bool collapsed)
{
    if (groups_) groups_->setCollapsed(sortKey, collapsed);
}

int GridEditor::rowAt(int viewRow) const
{
    // Without grouping in use, view rows are grid rows.
    return groups_ && model() == groups_ ? groups_->rowAt(viewRow) : viewRow;
}

int GridEditor::viewRowOf(int row) const
{
    return groups_ && model() == groups_ ? groups_->viewRowOf(row) : row;
}

void GridEditor::applySpans()
{
    // Each heading spans every column so its caption is not cut at the first one; spans are redone
    // on every layout change or reset since headings move.
    if (!groups_ || model() != groups_) return;
    clearSpans();
    const int columns = groups_->columnCount();
    for (int r = 0; r < groups_->rowCount(); ++r)
        if (groups_->headingAt(r) >= 0 && columns > 1) setSpan(r, 0, 1, columns);
}

schema::TableModel::Failure GridEditor::lastFailure() const
{
    return model_->lastFailure();
}

const QString& GridEditor::lastDetail() const
{
    return model_->lastDetail();
}

void GridEditor::applyColumns()
{
    // Visibility and widths come from the settings; a column without a set width is sized to its
    // contents plus 12 pixels within 60 to 320, so 400 pixels of content gives 320.
    for (int c = 0; c < model_->columnCount(); ++c) {
        const GridColumn* s = model_->setting(c);
        setColumnHidden(c, s && s->hidden);
        if (s && s->widthTwips > 0) {
            setColumnWidth(c, lists_detail::twipsToPixels(s->widthTwips));
        } else {
            // Wide enough for the caption and the first rows, within reason.
            resizeColumnToContents(c);
            setColumnWidth(c, std::clamp(columnWidth(c) + 12, 60, 320));
        }
    }
}

bool GridEditor::bindTable(const QString& table, const QString& keyColumn, const QString& where,
                           const db::Params& params, const QString& orderBy)
{
    const QScopedValueRollback quiet(showsRefusals_, false);  // reading is told through error() only
    const bool ok = model_->bindTable(table, keyColumn, where, params, orderBy);
    // Widths and hidden columns follow the new columns.
    applyColumns();
    return ok;
}

bool GridEditor::bindView(const QString& view, const QString& table, const QString& keyColumn, const QString& where,
                          const db::Params& params, const QString& orderBy)
{
    const QScopedValueRollback quiet(showsRefusals_, false);  // reading is told through error() only
    const bool ok = model_->bindView(view, table, keyColumn, where, params, orderBy);
    applyColumns();
    return ok;
}

bool GridEditor::bindQuery(const QString& sql, const db::Params& params)
{
    const QScopedValueRollback quiet(showsRefusals_, false);  // reading is told through error() only
    const bool ok = model_->bindQuery(sql, params);
    applyColumns();
    return ok;
}

bool GridEditor::reload()
{
    const QScopedValueRollback quiet(showsRefusals_, false);  // reading is told through error() only
    const bool ok = model_->reload();
    applyColumns();
    return ok;
}

void GridEditor::setColumns(const std::vector<GridColumn>& columns)
{
    model_->setSettings(columns);
    applyColumns();
}

void GridEditor::orderColumns(const QStringList& columns)
{
    QHeaderView* header = horizontalHeader();
    int visual = 0;
    for (const QString& name : columns) {
        const int logical = model_->columnOf(name);
        if (logical < 0) continue;
        header->moveSection(header->visualIndex(logical), visual++);
    }
}

int GridEditor::columnOf(const QString& column) const
{
    return model_->columnOf(column);
}

// After an insert the new row is selected and scrolled into view at its view row when grouped,
// unless it lies in a collapsed group.
bool GridEditor::addRow(const db::Fields& initial)
{
    int row = -1;
    if (!model_->addRow(initial, &row)) return false;
    if (const int shown = viewRowOf(row); row >= 0 && shown >= 0) {
        selectRow(shown);
        scrollTo(model()->index(shown, 0));
    }
    return true;
}

bool GridEditor::deleteRow(int row)
{
    // Takes a grid row; the pending row only loses what was typed.
    return model_->deleteRow(row);
}

int GridEditor::rowCount() const
{
    // Counts stored rows only, never the pending row.
    return model_->storedRows();
}

QVariant GridEditor::keyOf(int row) const
{
    return model_->keyOf(row);
}

QVariant GridEditor::value(int row, const QString& column) const
{
    // An unknown column gives -1, for which typedValue returns an invalid QVariant.
    return model_->typedValue(row, model_->columnOf(column));
}

bool GridEditor::setValue(int row, const QString& column, const QVariant& value)
{
    // Runs the same conversion and write as a cell edit; the pending row may be set too, since the
    // model's row count includes it.
    const int c = model_->columnOf(column);
    if (c < 0 || row < 0 || row >= model_->rowCount())
        return model_->fail(QStringLiteral("There is no cell %1 in row %2").arg(column).arg(row + 1));
    return model_->setData(model_->index(row, c), value, Qt::EditRole);
}

const QString& GridEditor::lastError() const
{
    return model_->lastError();
}

}  // namespace tamzo::ui
