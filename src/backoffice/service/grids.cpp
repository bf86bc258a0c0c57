/*
 * Builds the grid sources over single tables, checks values typed into the settings grid, refuses
 * deletion of the default customers, empties the operations log and lays a grid out as fixed-width
 * text for printing. Each source function returns a new GridSource naming a table and its key
 * column. Only the no-sale source adds a WHERE clause, whose one bound parameter is the action
 * text from noSaleAction. preferenceRefusal picks its rule from the column name, ignoring case,
 * and parses typed text through numberOf. gridDocument prints exactly the lines gridLines makes,
 * so the printout and the text lines never differ.
 */
#include "backoffice/service/grids.h"

#include <QtCore/QLocale>
#include <QtCore/QTime>

#include <algorithm>
#include <array>

namespace tamzo::backoffice {

namespace {

// Every literal passed here is ASCII, and fromLatin1 turns each byte into one character.
QString gs(const char* text)
{
    return QString::fromLatin1(text);
}

// True when the column equals any of the names, ignoring case, so "SHIFTS" matches "shifts"; an
// empty list gives false.
bool isOneOf(const QString& column, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const char* n) { return column.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; });
}

// A number typed in the grid: plain decimal notation, with a point or the
// locale's own separator.
std::optional<double> numberOf(const QVariant& value)
{
    // An invalid or null variant is no number, so an emptied cell fails every numeric rule below.
    if (!value.isValid() || value.isNull()) return std::nullopt;
    // A numeric variant, as an editor may hand over, is converted directly without any text
    // parsing.
    const int id = value.metaType().id();
    if (id == QMetaType::Double || id == QMetaType::Float || id == QMetaType::Int || id == QMetaType::LongLong ||
        id == QMetaType::UInt || id == QMetaType::ULongLong)
        return value.toDouble();
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) return std::nullopt;
    bool ok = false;
    // The C locale is tried first, so "0.0825" parses even where the user's locale writes a comma.
    // Only when that fails does the default locale get its turn, which is how "0,0825" is read
    // under a comma locale.
    double d = QLocale::c().toDouble(text, &ok);
    if (!ok) d = QLocale().toDouble(text, &ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

}  // namespace

GridSource zOutSource()
{
    return {gs("Z_OUT"), gs("Z_OUT_ID")};
}

QString noSaleAction(bool refusedAttempts)
{
    return refusedAttempts ? gs("NO SALE - BAD") : gs("NO SALE");
}

GridSource noSaleSource(bool refusedAttempts)
{
    // The one placeholder takes the one parameter. Because the match is exact, the "NO SALE" view
    // never picks up "NO SALE - BAD" rows, and the reverse holds as well.
    return {gs("OPERATIONS"), gs("OPERATION_ID"), gs("Action = ?"), {noSaleAction(refusedAttempts)}};
}

GridSource operationsSource()
{
    return {gs("OPERATIONS"), gs("OPERATION_ID")};
}

GridSource errorLogSource()
{
    return {gs("ERRORS_LOG"), gs("ERROR_LOG_ID")};
}

GridSource customersSource()
{
    return {gs("CUSTOMERS"), gs("CUSTOMER_ID")};
}

GridSource invalidLoginsSource()
{
    return {gs("INVALID_LOGINS"), gs("ID")};
}

GridSource preferencesSource()
{
    return {gs("PREFERENCES"), gs("ID")};
}

std::optional<QString> customerDeleteRefusal(qint64 customerId)
{
    // Keys 1 to 3 are refused with their own messages; any other id may be deleted, including 0
    // and negative ids.
    switch (customerId) {
    case 1: return gs("You cannot delete the default DINE IN customer");
    case 2: return gs("You cannot delete the default take-Out customer");
    case 3: return gs("You cannot delete the default delivery customer");
    default: return std::nullopt;
    }
}

const QStringList& customerCardColumns()
{
    // Built on the first call; the returned reference stays valid for the rest of the program.
    static const QStringList columns{gs("CC_NUMBER"), gs("CC_EXPIRES"), gs("CC_CODE")};
    return columns;
}

std::optional<QString> preferenceRefusal(const QString& column, const QVariant& value)
{
    // The trimmed text is used only inside the messages; the rules parse the variant itself.
    const QString shown = value.toString().trimmed();
    if (isOneOf(column, {"TAX_RATE_A", "TAX_RATE_B", "TAX_RATE_C", "TAX_RATE_D", "TAX_RATE_E"})) {
        const std::optional<double> rate = numberOf(value);
        // The range test is written negated so that a NaN, which fails every comparison, is
        // refused as well. 0 passes and 1 is refused; 0.0825 passes for 8.25%.
        if (!rate || !(*rate >= 0 && *rate < 1))
            return QStringLiteral(
                       "\"%1\" is no tax rate. Enter the rate as a fraction from 0 up to 1: "
                       "0.0825 for 8.25%.")
                .arg(shown);
        return std::nullopt;
    }
    if (isOneOf(column, {"NUMBERCHARTS", "DEFAULT_CHART"})) {
        const std::optional<double> n = numberOf(value);
        // The round trip through int refuses fractions: 2.5 becomes 2, differs from 2.5 and is
        // refused, while 3.0 passes. The value must then also lie from 1 to 5.
        if (!n || *n != static_cast<double>(static_cast<int>(*n)) || *n < 1 || *n > 5)
            return QStringLiteral("\"%1\" is no seating chart. Enter a chart number from 1 to 5.").arg(shown);
        return std::nullopt;
    }
    if (isOneOf(column, {"shifts"})) {
        const std::optional<double> n = numberOf(value);
        // The comparison is numeric, so "2" and 2.0 both pass; 0 and 4 are refused.
        if (!n || (*n != 1 && *n != 2 && *n != 3))
            return QStringLiteral("\"%1\" is no number of shifts. Choose 1, 2 or 3.").arg(shown);
        return std::nullopt;
    }
    if (isOneOf(column, {"shift1Start", "shift2Start", "shift3Start"})) {
        // A valid QTime that arrives from a time editor is accepted without any parsing.
        if (value.metaType().id() == QMetaType::QTime && value.toTime().isValid()) return std::nullopt;
        static const std::array formats{"h:mm AP", "h:mmAP", "h:mm:ss AP", "h AP", "hAP", "H:mm", "H:mm:ss"};
        // Upper-casing lets "6:00 am" match the AP formats. The formats are tried in order and the
        // first one that parses wins: "6:00 pm" matches "h:mm AP", and "18:30" matches "H:mm".
        const QString upper = shown.toUpper();
        for (const char* f : formats)
            if (QTime::fromString(upper, QLatin1String(f)).isValid()) return std::nullopt;
        return QStringLiteral("\"%1\" is no time of day. Enter the shift's start as \"6:00 AM\" or \"18:00\".")
            .arg(shown);
    }
    // Any column without a rule above is always accepted.
    return std::nullopt;
}

bool deleteAllOperations(db::Database& database, QString* error)
{
    // The statement has no WHERE clause, so it clears the whole table at once.
    const db::ExecResult r = database.exec(gs("DELETE FROM OPERATIONS"));
    if (r.ok()) return true;
    // The error pointer may be null, and then only the false result reports the failure. A status
    // marked unknown gets wording of its own, because the rows may already be gone.
    if (error)
        *error = r.status.unknown
                     ? QStringLiteral("It is not known whether the log was deleted: %1").arg(r.status.message)
                     : r.status.message;
    return false;
}

QStringList gridLines(const QString& title, const QStringList& header, const std::vector<QStringList>& rows)
{
    // Each cell is simplified (inner whitespace runs become one space, the ends are trimmed) and
    // cut to 40 characters before it is measured. This keeps the widths equal to what is actually
    // printed.
    constexpr qsizetype kCellMax = 40;
    const auto cell = [](const QString& text) {
        QString t = text.simplified();
        return t.size() > kCellMax ? t.left(kCellMax) : t;
    };
    // The header alone fixes the number of columns: extra cells in a row are ignored, and missing
    // cells print as blanks.
    std::vector<qsizetype> widths(static_cast<size_t>(header.size()), 0);
    for (qsizetype c = 0; c < header.size(); ++c) widths[static_cast<size_t>(c)] = cell(header[c]).size();
    for (const QStringList& r : rows)
        for (qsizetype c = 0; c < header.size() && c < r.size(); ++c)
            widths[static_cast<size_t>(c)] = std::max(widths[static_cast<size_t>(c)], cell(r[c]).size());
    const auto line = [&](const QStringList& values) {
        QString out;
        for (qsizetype c = 0; c < header.size(); ++c) {
            if (c > 0) out += QStringLiteral("  ");
            out += cell(c < values.size() ? values[c] : QString()).leftJustified(widths[static_cast<size_t>(c)]);
        }
        while (out.endsWith(u' ')) out.chop(1);
        return out;
    };
    QStringList lines{title, QString(), line(header)};
    qsizetype total = 0;
    // The rule spans every width plus two spaces for each gap. Example: header {"Id","Name"} with
    // a row {"7","Ann Lee"} gives widths 2 and 7, so the rule is 2 + 7 + 2 = 11 dashes.
    for (size_t c = 0; c < widths.size(); ++c) total += widths[c] + (c > 0 ? 2 : 0);
    lines << QString(total, u'-');
    for (const QStringList& r : rows) lines << line(r);
    return lines;
}

printing::PrintDocument gridDocument(const QString& title, const QStringList& header,
                                     const std::vector<QStringList>& rows)
{
    printing::PrintDocument doc(title);
    // A monospaced font keeps the space-padded columns lined up on paper.
    doc.setFontName(QStringLiteral("COURIER NEW"));
    doc.setFontSize(8);
    for (const QString& l : gridLines(title, header, rows)) doc.printLine(l);
    return doc;
}

}  // namespace tamzo::backoffice
