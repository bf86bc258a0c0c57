/*
 * Turns keypad presses into a cash-register style amount text, reads that text back as money, and
 * adds an open-price item to a guest check. cashRegisterEntry feeds the amount text that
 * miscAmountValue and addMiscItem later parse. readRemotePrinters and readTaxRateA supply the
 * printer choice and the rate that addMiscItem and miscTaxNote use.
 */
#include "orders/service/misc.h"

#include "orders/service/menu.h"

namespace tamzo::orders {

namespace misc_detail {

// More digits than this are not taken: the amount stays readable on the
// screen and well inside what money holds (999,999,999.99).
constexpr int kMaxDigits = 11;  // the open-price window's own rule: 999,999,999.99

// "1234567" → "12,345.67"; at least three digits.
QString formatDigits(const QString& digits)
{
    // All but the last two digits are the units. Before each unit digit whose remaining count is a
    // multiple of three, a comma goes in: "12345" gets one before '3', giving "12,345".
    const QString units = digits.left(digits.size() - 2);
    QString grouped;
    for (int i = 0; i < units.size(); ++i) {
        if (i > 0 && (units.size() - i) % 3 == 0) grouped += QLatin1Char(',');
        grouped += units[i];
    }
    return grouped + QLatin1Char('.') + digits.right(2);
}

}  // namespace misc_detail

QString cashRegisterEntry(const QString& amount, int key)
{
    if (key == kAmountKeyClear) return {};
    // Key 10 (kAmountKeyNone) falls in this range, so it leaves the amount unchanged like any
    // other non-digit key.
    if (key < 0 || key > 9) return amount;

    // The digits after the leading zeros and points, then the new one.
    int start = 0;
    while (start < amount.size() && (amount[start] == u'0' || amount[start] == u'.')) ++start;
    // Commas and the decimal point are dropped here, so "1.23" becomes "123". The zero skip before
    // this means "0.00" yields no digits, and a further 0 gives "0" and then "0.00" again.
    QString digits;
    for (int i = start; i < amount.size(); ++i)
        if (amount[i].isDigit()) digits += amount[i];
    // The limit is checked before the new digit is added, so the eleventh digit is still taken and
    // the twelfth is refused with the amount unchanged.
    if (digits.size() >= misc_detail::kMaxDigits) return amount;
    digits += QChar(u'0' + key);

    // One or two digits are all cents: "5" gives "0.05" and "12" gives "0.12". formatDigits needs
    // at least three digits.
    if (digits.size() == 1) return QStringLiteral("0.0") + digits;
    if (digits.size() == 2) return QStringLiteral("0.") + digits;
    return misc_detail::formatDigits(digits);
}

Money miscAmountValue(const QString& amount)
{
    QString plain = amount;
    // Grouping commas are removed first because the parser is given plain decimal text, for
    // example "12,345.67" becomes "12345.67".
    plain.remove(QLatin1Char(','));
    if (plain.isEmpty() || plain == u".") return Money();
    // Text that does not parse counts as zero rather than failing.
    return Money::fromDecimal(plain).value_or(Money()).roundedToCent();
}

std::vector<RemotePrinter> readRemotePrinters(db::Database& db)
{
    std::vector<RemotePrinter> printers;
    const db::Result r = db.query(
        QStringLiteral("SELECT PRINTER_ID, PRINTER_NAME FROM PRINTER_SETTINGS WHERE ENABLED = ? ORDER BY PRINTER_ID"),
        {true});
    // A failed query gives an empty list, the same as having no enabled printers.
    if (!r.ok()) return printers;
    for (const db::Row& row : r.rows) {
        // Rows past the limit are ignored. Because of the ORDER BY, the ones kept are the lowest
        // PRINTER_IDs.
        if (static_cast<int>(printers.size()) == kMaxRemotePrinters) break;
        printers.push_back({row.text(u"PRINTER_ID"), row.text(u"PRINTER_NAME")});
    }
    return printers;
}

double readTaxRateA(db::Database& db)
{
    // Rate A is the first entry of the rates array.
    return readTaxRates(db).rates[0];
}

QString miscTaxNote(double rateA)
{
    // 100 × 0.0825 is 8.250000000000002 in binary: ten significant digits
    // show what was stored.
    return QStringLiteral("Note: This item will be taxed at TAX RATE A - %1% (as specified on the manager screen).")
        .arg(QString::number(100.0 * rateA, 'g', 10));
}

int addMiscItem(GuestCheck& check, const MiscItem& item, double rateA)
{
    QString text = item.text;
    // The indent is skipped on an empty check, because a modifier there has no item above it to
    // attach to.
    if (item.modifier && check.lineCount() > 0) text = QString(8, QLatin1Char(' ')) + text;
    const Money price = miscAmountValue(item.amount);
    LineColumns columns;
    columns.itemType = QStringLiteral("MISC");
    // Misc items have no menu row, so the item id is 0 and the route class is fixed to MISC.
    columns.itemId = 0;
    columns.taxRate = QStringLiteral("TAX_RATE_A");
    columns.routeClass = QStringLiteral("MISC");
    columns.routePrinter = item.routePrinter;
    const int index =
        check.add_guest_check_line(QStringLiteral("REGULAR"), text, price, lineTax(price, rateA), columns);

    if (check.take_out_order) {
        GuestCheckLine takeOut;
        takeOut.text = takeOutLineText();
        check.appendLine(std::move(takeOut));
    }
    // The take-out line is appended after the item, so the returned index is still the item's own
    // line.
    return index;
}

}  // namespace tamzo::orders
