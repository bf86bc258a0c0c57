#include "payment/service/amountentry.h"

namespace tamzo::payment {

namespace amountentry_detail {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The field's text for its digits: two implied decimals, the whole part
// grouped by threes.
QString formatDigits(const QString& digits, bool negative, AmountStyle style)
{
    const QString prefix = style == AmountStyle::Register ? QStringLiteral("$") : QString();
    if (digits.isEmpty()) return prefix;
    const QString sign = negative ? QStringLiteral("-") : QString();
    if (digits.size() == 1) return prefix + sign + QStringLiteral("0.0") + digits;
    if (digits.size() == 2) return prefix + sign + QStringLiteral("0.") + digits;
    const QString whole = digits.left(digits.size() - 2);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += QLatin1Char(',');
        grouped += whole[i];
    }
    return prefix + sign + grouped + QLatin1Char('.') + digits.right(2);
}

}  // namespace amountentry_detail

AmountKey amountKey(const QString& field, QChar key, AmountStyle style)
{
    using namespace amountentry_detail;
    const QChar k = key.toUpper();
    if (k.unicode() < 27) return {true, field};
    const bool digit = isAsciiDigit(k);
    const bool sign = style == AmountStyle::Register && (k == QLatin1Char('-') || k == QLatin1Char('+'));
    if (!digit && !sign) return {false, field};

    const bool negative = style == AmountStyle::Register && k != QLatin1Char('+')
                          && (field.contains(QLatin1Char('-')) || k == QLatin1Char('-'));
    QString digits;
    for (const QChar c : field)
        if (isAsciiDigit(c)) digits += c;
    qsizetype zeros = 0;
    while (zeros < digits.size() && digits[zeros] == QLatin1Char('0')) ++zeros;
    digits.remove(0, zeros);
    if (digit) digits += k;
    return {false, formatDigits(digits, negative, style)};
}

QString amountDigit(const QString& field, int digit, AmountStyle style)
{
    if (digit < 0 || digit > 9) return field;
    return amountKey(field, QChar(u'0' + digit), style).text;
}

Money fieldAmount(const QString& field)
{
    return Money::parse(field).value_or(Money());
}

Money wholeDollars(Money amount)
{
    return Money::fromRaw(amount.raw() / Money::kScale * Money::kScale);
}

Money nextDollar(Money balance)
{
    return wholeDollars(balance) + Money::fromUnits(1);
}

BillOutcome addBill(Money field, Money bill, Money balance)
{
    const Money sum = field + bill;
    if (balance > sum) return {sum, false};
    return {wholeDollars(sum), true};
}

double readExchangeRate(db::Database& db)
{
    const db::Result r = db.query(QStringLiteral("SELECT CAN_EX_SELL FROM PREFERENCES"));
    const db::Row* row = r.first();
    if (!row || row->isNull(u"CAN_EX_SELL")) return 1.0;
    const double rate = row->number(u"CAN_EX_SELL", 1.0);
    return rate > 0 ? rate : 1.0;
}

QString exchangeRateText(double rate)
{
    return QStringLiteral("Exchange Rate: ") + QString::number(rate, 'g', 12);
}

Money toCanadian(Money local, double rate)
{
    return local.multipliedBy(rate).roundedToCent();
}

Money fromCanadian(Money canadian, double rate)
{
    if (!(rate > 0)) return canadian;
    const double units = static_cast<double>(canadian.raw()) / rate / static_cast<double>(Money::kScale);
    return Money::fromDouble(units).value_or(Money()).roundedToCent();
}

CanadianChange canadianChange(Money tenderedCanadian, Money balanceCanadian, double rate)
{
    const Money canadian = tenderedCanadian - balanceCanadian;
    return {canadian, fromCanadian(canadian, rate)};
}

}  // namespace tamzo::payment
