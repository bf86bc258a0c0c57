#pragma once
// Lists of the touch screens: the guest-check line list and the grid editor
// bound to a table or view.

#include "core/checkcolumns.h"
#include "core/db/database.h"
#include "schema/tablemodel.h"

#include <QtCore/QAbstractTableModel>
#include <QtGui/QColor>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeWidget>

#include <functional>

namespace tamzo::ui {

// The guest-check line list: eleven columns ITEM_NAME, ITEM_PRICE, ITEM_TAX,
// ITEM_TYPE, ITEM_ID, BOUND_ITEM, TAKE_OUT, TAX_RATE, "8" (route class),
// "9" (route printer) and "10"; only the first two are visible. Lines are
// black when new, red when stored; the highlighted line is blue. No scroll
// bars: the screens page through it with their own buttons.
class GuestCheckList : public QTreeWidget {
    Q_OBJECT
public:
    using Column = CheckColumn;
    using enum CheckColumn;
    enum class LineColor { New, Stored, Highlighted };

    explicit GuestCheckList(QWidget* parent = nullptr);
    // Widths of the two visible columns in twips (the others are 0 wide).
    void setVisibleColumnWidthsTwips(double nameTwips, double priceTwips);
    // Appends a line; values are the eleven columns (missing ones empty).
    int addLine(const QStringList& values, LineColor color = LineColor::New);
    void setLineColor(int row, LineColor color);
    // Draws the row's text bold (the pizza slip's size and style lines).
    void setLineBold(int row, bool bold);
    // Makes row `row` show these values and colour (changing only what
    // differs); a row past the end is appended.
    void setLine(int row, const QStringList& values, LineColor color);
    // Removes the rows from `count` on.
    void truncateLines(int count);
    LineColor lineColor(int row) const;
    QString value(int row, Column column) const;
    int lineCount() const { return topLevelItemCount(); }
    // Shows the row (scrolling without scroll bars).
    void showLine(int row);
};

// One column of a grid editor: the data column, its caption and help text,
// hidden or not, width in twips, and how it is edited.
struct GridColumn {
    // Password: shows only whether one is set, typed masked, stored as its
    // hash; an empty entry leaves it as it is.
    enum class Kind { Auto, Text, Number, Money, CheckBox, DateTime, Date, Time, ValueList, ReadOnly, Password };
    QString column{};
    QString caption{};
    QString toolTip{};
    bool hidden = false;
    double widthTwips = 0;
    Kind kind = Kind::Auto;    // Auto: from the table's declared column type
    QStringList values{};      // ValueList: the choices (shown and stored as given)
    QStringList valueTexts{};  // ValueList: the text shown for each value (empty: the value itself)
    int decimals = -1;         // numbers: shown with this many decimals (-1: as stored)
    QString refusal{};         // shown when an entry does not fit the column (empty: the grid's own reason)
};

// A group of a grid's rows: groups are shown in the order of their sort
// keys, each under a heading with its caption and its number of rows.
struct GridGroup {
    QString sortKey;
    QString caption;
};

// A grid bound to a table (editable: changes are written at once, rows added
// and deleted) or to any query (read-only). Column kinds come from the
// table's declaration: yes/no as check boxes, money as money text, date-times
// as dates. Every write passes the screen's rule (setRowRule) in its own
// transaction. A refused entry or write is reported through error(),
// lastError() and a message box (setShowsRefusals), never thrown; the cell
// shows its stored value again.
//
// With setNewRowAllowed, a pending new row waits below the rows: what is
// typed into it is kept (each cell checked against its column's type) and
// the row is inserted once, when the user leaves it. A refused row keeps what
// was typed so that it can be mended.
class GridModel;
class GridGroups;
class GridEditor : public QTableView {
    Q_OBJECT
public:
    explicit GridEditor(db::Database& database, QWidget* parent = nullptr);
    ~GridEditor() override;

    // SELECT * FROM table [WHERE where] [ORDER BY orderBy]; the rows are edited
    // by their key column (a counter or another unique column).
    bool bindTable(const QString& table, const QString& keyColumn, const QString& where = {},
                   const db::Params& params = {}, const QString& orderBy = {});
    // A saved query's rows, each edited in `table` by its key column (see
    // schema::TableModel::bindView): only the table's columns can be changed.
    bool bindView(const QString& view, const QString& table, const QString& keyColumn, const QString& where = {},
                  const db::Params& params = {}, const QString& orderBy = {});
    // Any statement, shown read-only.
    bool bindQuery(const QString& sql, const db::Params& params = {});
    bool reload();

    // Captions, tool tips, hidden columns, widths, kinds (by column name; the
    // columns not named keep their defaults).
    void setColumns(const std::vector<GridColumn>& columns);
    // Shows the named columns first, in this order (the others after them).
    void orderColumns(const QStringList& columns);
    // The model column of a data column (any case), or -1.
    int columnOf(const QString& column) const;

    // The rule every update, insert and delete passes (see schema::RowRule).
    void setRowRule(schema::RowRule rule);
    // A write the database refuses is reported with this text instead of the
    // database's own (which error() still carries as lastDetail()).
    void setWriteFailureText(const QString& text);
    // Refusals shown in a message box titled as the grid's window (on by
    // default); rows that cannot be read are told through error() only.
    void setShowsRefusals(bool shown) { showsRefusals_ = shown; }
    // Rows for which `rule` is true are drawn on `background`, bold when asked.
    void setRowHighlight(std::function<bool(int row)> rule, const QColor& background, bool bold);

    // Rows shown in groups (groupOf gives a stored row's group; an empty
    // function shows the rows without groups). A touch on a heading folds
    // its group up or opens it. The rows keep their numbers in every other
    // call; rowAt and viewRowOf translate to and from the rows shown.
    void setGrouping(std::function<GridGroup(int row)> groupOf);
    void setGroupCollapsed(const QString& sortKey, bool collapsed);
    // The row shown at view row `viewRow` (-1 for a heading), and back (-1 when folded away).
    int rowAt(int viewRow) const;
    int viewRowOf(int row) const;

    // The pending new row (see above); its index is rowCount().
    void setNewRowAllowed(bool allowed);
    bool newRowAllowed() const;
    bool hasPendingValues() const;
    // Inserts the pending row now (as when the user leaves it). True when it
    // was inserted or nothing was typed into it.
    bool commitPendingRow();
    void discardPendingRow();

    // Adds an empty row (the key from the database) and selects it.
    bool addRow(const db::Fields& initial = {});
    // Deletes a stored row (after the rule); the pending row is emptied.
    bool deleteRow(int row);
    // The stored rows (the pending row not counted).
    int rowCount() const;
    QVariant keyOf(int row) const;
    QVariant value(int row, const QString& column) const;
    bool setValue(int row, const QString& column, const QVariant& value);

    const QString& lastError() const;
    // What the last failure was: a refusal (type, rule), the database's, or an unknown outcome.
    schema::TableModel::Failure lastFailure() const;
    // The database's own text of the last failure (empty for refusals).
    const QString& lastDetail() const;

signals:
    void error(const QString& message);
    void rowChanged(int row);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void applyColumns();
    void report(const QString& message);
    void applySpans();
    QModelIndex toSource(const QModelIndex& index) const;
    GridModel* model_;
    GridGroups* groups_ = nullptr;
    bool showsRefusals_ = true;
};

}  // namespace tamzo::ui
