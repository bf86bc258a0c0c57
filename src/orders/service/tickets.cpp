#include "orders/service/tickets.h"

#include "printing/layout.h"
#include "schema/schema.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

namespace tamzo::orders {

// Helpers in a namespace of their own: the library is built as one
// translation unit with its neighbours.
namespace tickets_detail {

constexpr QStringView kCourier = u"Courier New";

constexpr double kDeliveryBannerSize = 24;
constexpr double kTakeOutBannerSize = 18;
constexpr double kHeaderSize = 9;
constexpr double kItemSize = 12;
constexpr double kAttachedSize = 10;

// The routing columns of one row of MENU_ITEMS, PIZZA_SIZES or BAR_MENU.
constexpr QStringView kPrinterColumns = QStringView(
    u"PRINTER_A, PRINTER_B, PRINTER_C, PRINTER_D, PRINTER_E, PRINTER_F, PRINTER_G, PRINTER_H, PRINTER_I, PRINTER_J");

// The first row of a table with a given name, with its routing columns;
// found is false when there is none.
struct RoutingRow {
    bool found = false;
    db::Row row;
};

// The lookups the tickets of one order make, each made once however many
// printers ask: a line's routing row, the server's name and the printers'
// names. A lookup that fails is not kept, so the next one asks again.
class TicketLookups {
public:
    explicit TicketLookups(db::Database& db) : db_(db) {}

    // Whether line goes to remote printer printerId by its route class.
    bool routes(const GuestCheckLine& line, const QString& printerId)
    {
        const QString& routeClass = line.routeClass;
        if (routeClass == u"PIZZA") {
            // A pizza's size line carries the size's ID; a line without one
            // is found by the size's caption.
            bool numbered = false;
            const qint64 sizeId = line.itemId.toLongLong(&numbered);
            if (numbered) return routingColumn("PIZZA_SIZES", "ID", sizeId, printerId);
            return routingColumn("PIZZA_SIZES", "CAPTION", line.text, printerId);
        }
        if (routeClass == u"BAR") return barPrinters(line).contains(printerId);
        if (routeClass == u"MISC") return line.routePrinter == printerId;
        // Menu items, and surcharges (which have no menu row and so print nowhere).
        return routingColumn("MENU_ITEMS", "MENU_ITEM", line.text, printerId);
    }

    // First name, a space, the last name's initial and ".": "Zor Z.".
    QString serverName(qint64 userId)
    {
        if (const auto known = servers_.constFind(userId); known != servers_.constEnd()) return *known;
        const db::Result r =
            db_.query(QStringLiteral("SELECT FIRST_NAME, LAST_NAME FROM USERS WHERE USER_ID = ?"), {userId});
        if (!r.ok()) return {};
        QString name;
        if (!r.empty()) {
            const db::Row& row = r.rows.front();
            name = row.text(u"FIRST_NAME") + u' ' + row.text(u"LAST_NAME").left(1) + u'.';
        }
        servers_.insert(userId, name);
        return name;
    }

    QString printerName(const QString& printerId)
    {
        if (const auto known = printers_.constFind(printerId); known != printers_.constEnd()) return *known;
        const db::Result r =
            db_.query(QStringLiteral("SELECT PRINTER_NAME FROM PRINTER_SETTINGS WHERE PRINTER_ID = ?"), {printerId});
        if (!r.ok()) return {};
        const QString name = r.empty() ? QString() : r.rows.front().text(u"PRINTER_NAME");
        printers_.insert(printerId, name);
        return name;
    }

private:
    // Column printerId of the first row of table whose nameColumn is text;
    // false without a row or for a printer id that is no routing column.
    bool routingColumn(const char* table, const char* nameColumn, const QVariant& text, const QString& printerId)
    {
        if (!schema::isPrinterColumn(printerId)) return false;
        const RoutingRow* r = routingRow(table, nameColumn, text);
        return r && r->found && r->row.yesNo(printerId);
    }

    // The printers a drink goes to: the PRINTER_x columns set on its BAR_MENU
    // row. A special goes where the drinks of its category go (any of them).
    QSet<QString> barPrinters(const GuestCheckLine& line)
    {
        bool numeric = false;
        const qint64 id = line.itemId.toLongLong(&numeric);
        if (!numeric) return {};
        const bool special = line.itemType.compare(u"BAR_SPECIAL", Qt::CaseInsensitive) == 0;
        const QString key = (special ? QStringLiteral("S") : QStringLiteral("D")) + QString::number(id);
        if (const auto known = barPrinters_.constFind(key); known != barPrinters_.constEnd()) return *known;
        const QString sql = special ? QStringLiteral(
                                          "SELECT %1 FROM BAR_MENU WHERE BAR_CATEGORY = (SELECT BAR_CATEGORY FROM "
                                          "BAR_SPECIALS WHERE ID = ?)")
                                    : QStringLiteral("SELECT %1 FROM BAR_MENU WHERE ID = ?");
        const db::Result r = db_.query(sql.arg(kPrinterColumns.toString()), {id});
        if (!r.ok()) return {};
        QSet<QString> printers;
        for (const db::Row& row : r.rows)
            for (char p = 'A'; p <= 'J'; ++p) {
                const QString column = QStringLiteral("PRINTER_") + QLatin1Char(p);
                if (row.yesNo(column)) printers.insert(column);
            }
        barPrinters_.insert(key, printers);
        return printers;
    }

    // nullptr when the lookup failed.
    const RoutingRow* routingRow(const char* table, const char* nameColumn, const QVariant& text)
    {
        const QString key = QLatin1String(table) + u'\n' + QLatin1String(nameColumn) + u'\n' + text.toString();
        if (const auto known = rows_.constFind(key); known != rows_.constEnd()) return &*known;
        // Menu items and pizza sizes: the first row of that name.
        const QString order = QStringLiteral(" ORDER BY ID ASC");
        const db::Result r =
            db_.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?%4 LIMIT 1")
                          .arg(kPrinterColumns.toString(), QLatin1String(table), QLatin1String(nameColumn), order),
                      {text});
        if (!r.ok()) return nullptr;
        RoutingRow row;
        row.found = !r.empty();
        if (row.found) row.row = r.rows.front();
        return &*rows_.insert(key, row);
    }

    db::Database& db_;
    QHash<QString, RoutingRow> rows_;
    QHash<QString, QSet<QString>> barPrinters_;
    QHash<qint64, QString> servers_;
    QHash<QString, QString> printers_;
};

void setFont(printing::PrintDocument& doc, double size)
{
    doc.setFontName(kCourier.toString());
    doc.setBold(true);
    doc.setFontSize(size);
}

// The remote header: banner, server and table, printer and check, the rules.
void printHeader(printing::PrintDocument& doc, const TicketOrder& order, const QString& server, const QString& printer)
{
    doc.printLine();
    if (order.orderType.toUpper() == u"DELIVERY") {
        setFont(doc, kDeliveryBannerSize);
        doc.printLine(QStringLiteral("   DELIVERY"));
        doc.printLine(QStringLiteral("  "));
    } else if (order.takeOutPressed) {
        setFont(doc, kTakeOutBannerSize);
        doc.printLine(QStringLiteral("  TAKE OUT ORDER"));
        doc.printLine(QStringLiteral("  "));
    }
    setFont(doc, kHeaderSize);
    doc.printLine(
        expand_line_remote_header(QStringLiteral("Server: ") + server, QStringLiteral("Table: ") + order.table));
    doc.printLine(
        expand_line_remote_header(QStringLiteral("RPrint: ") + printer, QStringLiteral("CkID: ") + order.checkIdText));
    doc.printLine(center_line_remote_header(QString(40, u'_')));
    doc.printLine(center_line_remote_header(QString(40, QChar(0x00AF))));
    doc.printLine(QStringLiteral(" "));
}

}  // namespace tickets_detail

TicketOrder ticketOrderOf(const GuestCheck& check, bool takeOutPressed, qint64 userId, const QDateTime& printedAt)
{
    return {check.orderType, check.table, check.checkIdText(), takeOutPressed, userId, printedAt};
}

QString expand_line_remote_header(const QString& left, const QString& right)
{
    return printing::expand_line(left, right, printing::LineWidth::RemoteHeader);
}

QString center_line_remote_header(const QString& text)
{
    return printing::center_line(text, printing::LineWidth::RemoteHeader);
}

QString generalDateTimeText(const QDateTime& at, const QLocale& locale)
{
    // The locale's short date, with the whole year.
    QString date = locale.dateFormat(QLocale::ShortFormat);
    if (!date.contains(QLatin1String("yyyy"))) date.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    // The locale's short time, with seconds.
    QString time = locale.timeFormat(QLocale::ShortFormat);
    if (!time.contains(u's')) time.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
    QString text = locale.toString(at.date(), date) + u' ' + locale.toString(at.time(), time);
    // Some locales put narrow or no-break spaces before "AM"/"PM"; the
    // printer's code page has a plain one.
    text.replace(QChar(0x202F), u' ').replace(QChar(0x00A0), u' ');
    return text;
}

bool routesToPrinter(db::Database& db, const GuestCheckLine& line, const QString& printerId)
{
    tickets_detail::TicketLookups lookups(db);
    return lookups.routes(line, printerId);
}

namespace tickets_detail {

std::optional<printing::PrintDocument> ticketFor(TicketLookups& lookups, const CheckLines& lines,
                                                 const TicketOrder& order, const QString& printerId)
{
    printing::PrintDocument doc(QStringLiteral("Kitchen Ticket"));
    bool started = false;
    for (int j = 0; j < lines.count(); ++j) {
        const GuestCheckLine& line = lines.at(j);
        if (line.color == LineColor::Stored || line.isAttached()) continue;
        if (!lookups.routes(line, printerId)) continue;
        if (!started) {
            printHeader(doc, order, lookups.serverName(order.userId), lookups.printerName(printerId));
            started = true;
        }
        doc.setFontSize(kItemSize);
        doc.printLine(QStringLiteral("º") + line.text);
        // Its attached lines, whatever their colour.
        for (int k = j + 1; k < lines.count() && lines.at(k).isAttached(); ++k) {
            doc.setFontSize(kAttachedSize);
            doc.printLine(u' ' + lines.at(k).text);
        }
        doc.printLine(QStringLiteral(" "));
    }
    if (!started) return std::nullopt;

    doc.setFontSize(kHeaderSize);
    doc.printLine(QStringLiteral(" "));
    doc.printLine(printing::center_line(generalDateTimeText(order.printedAt)));
    return doc;
}

// PRINTER_ID of every enabled remote printer, in POSITION order.
QStringList enabledPrinters(db::Database& db)
{
    QStringList ids;
    const db::Result printers = db.query(
        QStringLiteral("SELECT PRINTER_ID, ENABLED FROM PRINTER_SETTINGS ORDER BY POSITION ASC, PRINTER_ID ASC"));
    if (!printers.ok()) return ids;
    for (const db::Row& row : printers.rows)
        if (row.yesNo(u"ENABLED")) ids << row.text(u"PRINTER_ID");
    return ids;
}

}  // namespace tickets_detail

std::optional<printing::PrintDocument> kitchenTicket(db::Database& db, const CheckLines& lines,
                                                     const TicketOrder& order, const QString& printerId)
{
    tickets_detail::TicketLookups lookups(db);
    return tickets_detail::ticketFor(lookups, lines, order, printerId);
}

std::vector<KitchenTicket> kitchenTickets(db::Database& db, const CheckLines& lines, const TicketOrder& order)
{
    // The lines' menu rows are read once for all the printers.
    tickets_detail::TicketLookups lookups(db);
    std::vector<KitchenTicket> tickets;
    for (const QString& printerId : tickets_detail::enabledPrinters(db))
        if (std::optional<printing::PrintDocument> doc = tickets_detail::ticketFor(lookups, lines, order, printerId))
            tickets.push_back({printerId, std::move(*doc)});
    return tickets;
}

std::vector<PrintedTicket> print_kitchen_tickets(db::Database& db, printing::Printing& printing,
                                                 const CheckLines& lines, const TicketOrder& order)
{
    tickets_detail::TicketLookups lookups(db);
    std::vector<PrintedTicket> printed;
    for (const QString& printerId : tickets_detail::enabledPrinters(db)) {
        // Every enabled printer is chosen in turn, whether or not it gets a
        // ticket: a ticket for a printer this machine does not have goes to
        // the one chosen last.
        printing.select_printer(printerId);
        if (std::optional<printing::PrintDocument> doc = tickets_detail::ticketFor(lookups, lines, order, printerId))
            printed.push_back({printerId, printing.print(*doc)});
    }
    return printed;
}

CheckLines unsentLinesOfStoredCheck(db::Database& db, qint64 checkId)
{
    CheckLines lines;
    const db::Result r =
        db.query(QStringLiteral("SELECT ITEM_NAME, PRICE, TAX, ITEM_TYPE, LIST_INDEX, BOUND_ITEM, TAKE_OUT, "
                                "TAX_TYPE FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = ? ORDER BY ID ASC"),
                 {checkId});
    if (!r.ok()) return lines;
    for (const db::Row& row : r.rows) {
        GuestCheckLine line;
        line.text = row.text(u"ITEM_NAME");
        const Money price = row.money(u"PRICE");
        if (!price.isZero()) line.price = price;
        line.tax = row.money(u"TAX");
        line.itemType = row.text(u"ITEM_TYPE");
        line.itemId = row.text(u"LIST_INDEX");
        line.boundItem = row.text(u"BOUND_ITEM");
        line.takeOut = row.text(u"TAKE_OUT");
        line.taxRate = row.text(u"TAX_TYPE");
        const QString type = line.itemType.toUpper();
        if (type == u"PIZZA_SIZE")
            line.routeClass = QStringLiteral("PIZZA");
        else if (type == u"BAR_MENU_ITEM" || type == u"BAR_SPECIAL")
            line.routeClass = QStringLiteral("BAR");
        else if (type == u"MISC")
            line.routeClass = QStringLiteral("MISC");
        else if (type == u"SURCHARGE")
            line.routeClass = QStringLiteral("DELIVERY");
        line.color = LineColor::New;
        lines.append(std::move(line));
    }
    return lines;
}

std::optional<TicketOrder> ticketOrderOfStoredCheck(db::Database& db, qint64 checkId, const QDateTime& printedAt)
{
    const std::optional<db::Row> row = db.queryRow(
        QStringLiteral(
            "SELECT CHECK_ID, ORDER_TYPE, TABLE_STRING, USER_ID, TAKEOUT FROM GUEST_CHECK_MASTER WHERE CHECK_ID = ?"),
        {checkId});
    if (!row) return std::nullopt;
    TicketOrder order;
    order.orderType = row->text(u"ORDER_TYPE");
    order.table = row->text(u"TABLE_STRING");
    order.checkIdText = QString::number(row->integer(u"CHECK_ID"));
    order.takeOutPressed = order.orderType.toUpper() == u"TAKE OUT" || row->yesNo(u"TAKEOUT");
    order.userId = static_cast<qint64>(row->number(u"USER_ID"));
    order.printedAt = printedAt;
    return order;
}

}  // namespace tamzo::orders
