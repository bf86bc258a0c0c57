// Opening the cash drawer due at this hour through the current printer.

#include "printing/drawer.h"

#include "printing/printers.h"

namespace tamzo::printing {

namespace {

// A setting's value as a whole number; anything else (empty, "abc", "1.5")
// counts as 0.
int drawerSettingNumber(const QString& value)
{
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    return ok ? n : 0;
}

}  // namespace

QByteArray drawerOpeningBytes(const ConfigStore& config, QTime now)
{
    const QString key = kCashDrawersKey.toString();

    // Select the printer, then standard print mode: no emphasis, no enlargement.
    QByteArray bytes("\x1B\x3D\x01\x1B\x21\x00", 6);

    const QString hour = QStringLiteral("HOUR_%1").arg(now.hour(), 2, 10, QLatin1Char('0'));
    const QChar drawer = drawerSettingNumber(config.readText(key, hour, QStringLiteral("0"))) != 0 ? u'B' : u'A';
    const QString prefix = QStringLiteral("OPEN_CODE_%1_").arg(drawer);

    const int count = drawerSettingNumber(config.readText(key, prefix + QStringLiteral("CODES"), QStringLiteral("1")));
    if (count < 1 || count > 8) return bytes;
    // A code outside 0 to 255 sends its low byte (256 sends 0, -1 sends 255).
    for (int i = 1; i <= count; ++i) {
        const int code = drawerSettingNumber(config.readText(key, prefix + QString::number(i), QStringLiteral("0")));
        bytes.append(static_cast<char>(code & 0xFF));
    }
    return bytes;
}

void open_cash_drawer(AppContext& context, Printing& printing)
{
    const db::Result result = context.database().query(QStringLiteral("SELECT CASH_DRAWER_A FROM PREFERENCES"));
    const db::Row* row = result.first();
    if (!row || !row->yesNo(u"CASH_DRAWER_A")) return;
    // The drawer hangs on the receipt printer: after kitchen tickets the
    // current printer may be a kitchen one, where the code would open nothing.
    printing.select_printer(QStringLiteral("slipPrinter"));
    printing.print_raw(drawerOpeningBytes(context.config(), QTime::currentTime()), QStringLiteral("Print"));
}

}  // namespace tamzo::printing
