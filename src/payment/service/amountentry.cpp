/*
 * Turns typed keys into register-style amount text and converts amounts between local and Canadian
 * dollars with integer arithmetic. amountKey strips the field back to its bare digits, appends the
 * key and passes them to formatDigits. The field's text, not any stored state, carries the amount
 * and its sign from one key to the next. fieldAmount, wholeDollars, nextDollar and addBill serve
 * the bill and shortcut buttons. The Canadian conversions form a 128-bit product and round once,
 * to the cent, through roundedQuotient.
 */
#include "payment/service/amountentry.h"

#include <algorithm>

#include <QtCore/QRegularExpression>

#include <cmath>
#include <cstdlib>

namespace tamzo::payment {

namespace amountentry_detail {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The field's text for its digits: two implied decimals, the whole part
// grouped by threes.
QString formatDigits(const QString& digits, bool negative, AmountStyle style)
{
    const QString prefix = style == AmountStyle::Register ? QStringLiteral("$") : QString();
    // With no digits only the prefix comes back, so a sign typed into an empty field is not kept.
    if (digits.isEmpty()) return prefix;
    const QString sign = negative ? QStringLiteral("-") : QString();
    if (digits.size() == 1) return prefix + sign + QStringLiteral("0.0") + digits;
    if (digits.size() == 2) return prefix + sign + QStringLiteral("0.") + digits;
    const QString whole = digits.left(digits.size() - 2);
    QString grouped;
    // Commas go in from the right. For the whole part "1234" a comma goes before index 1, where
    // three digits remain, so the digits "123456" show as "$1,234.56".
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += QLatin1Char(',');
        grouped += whole[i];
    }
    return prefix + sign + grouped + QLatin1Char('.') + digits.right(2);
}

}  // namespace amountentry_detail

AmountKey amountKey(const QString& field, QChar key, AmountStyle style, int maxWholeDigits)
{
    using namespace amountentry_detail;
    const QChar k = key.toUpper();
    // Control keys, backspace among them, leave the text untouched and are flagged so the widget
    // handles them itself.
    if (k.unicode() < 27) return {true, field};
    const bool digit = isAsciiDigit(k);
    const bool sign = style == AmountStyle::Register && (k == QLatin1Char('-') || k == QLatin1Char('+'));
    if (!digit && !sign) return {false, field};

    // "-" turns the sign on, "+" turns it off, and a digit keeps whatever sign the field already
    // shows.
    const bool negative = style == AmountStyle::Register && k != QLatin1Char('+') &&
                          (field.contains(QLatin1Char('-')) || k == QLatin1Char('-'));
    QString digits;
    for (const QChar c : field)
        if (isAsciiDigit(c)) digits += c;
    // Every non-digit ("$", ",", ".", "-") was dropped above. Stripping leading zeros turns "0.05"
    // into "5", so a further "0" gives "50", shown as 0.50.
    qsizetype zeros = 0;
    while (zeros < digits.size() && digits[zeros] == QLatin1Char('0')) ++zeros;
    digits.remove(0, zeros);
    // With maxWholeDigits 4 at most six digits fit, so "1,234.56" refuses another digit and is
    // returned as it was. The clamp keeps at least three digits even for 0 and bounds large
    // limits.
    if (digit && digits.size() + 1 > std::clamp(maxWholeDigits, 1, kMaxAmountWholeDigitsLimit) + 2)
        return {false, field, true};  // cents count as two digits
    if (digit) digits += k;
    return {false, formatDigits(digits, negative, style)};
}

QString amountDigit(const QString& field, int digit, AmountStyle style, int maxWholeDigits)
{
    // An out-of-range digit leaves the field as it was. So does a refused digit, since only the
    // text is returned and tooLong is dropped.
    if (digit < 0 || digit > 9) return field;
    return amountKey(field, QChar(u'0' + digit), style, maxWholeDigits).text;
}

Money fieldAmount(const QString& field)
{
    // Text that does not parse reads as a default-constructed Money.
    return Money::parse(field).value_or(Money());
}

Money wholeDollars(Money amount)
{
    // Integer division truncates toward zero, so 23.50 gives 23.00 and -23.50 gives -23.00.
    return Money::fromRaw(amount.raw() / Money::kScale * Money::kScale);
}

Money nextDollar(Money balance)
{
    // 25.00 and 25.40 both give 26.00, so the result is always above the balance.
    return wholeDollars(balance) + Money::fromUnits(1);
}

BillOutcome addBill(Money field, Money bill, Money balance)
{
    const Money sum = field + bill;
    // For a balance of 25.00 and a field of 5.50, a $10 bill gives 15.50 and waits. A $20 bill
    // instead reaches 25.50, which drops to 25.00 and enters.
    if (balance > sum) return {sum, false};
    return {wholeDollars(sum), true};
}

namespace amountentry_detail {

// A raw amount times a rate in millionths can exceed 64 bits.
__extension__ typedef __int128 Wide;  // an amount times a six-decimal rate

// numerator / denominator rounded half away from zero (denominator > 0).
std::int64_t roundedQuotient(Wide numerator, Wide denominator)
{
    const bool negative = numerator < 0;
    const Wide n = negative ? -numerator : numerator;
    // Adding half the denominator before dividing rounds halves up, so 7/2 gives (14 + 2) / 4 = 4.
    // Because the sign is handled apart, negatives round away from zero the same way.
    const Wide q = (2 * n + denominator) / (2 * denominator);
    return static_cast<std::int64_t>(negative ? -q : q);
}

// Raw Money units per cent, so both conversions come out in whole cents.
constexpr std::int64_t kRawPerCent = Money::kScale / 100;

}  // namespace amountentry_detail

std::optional<CanadianRate> CanadianRate::fromDecimal(QStringView text)
{
    const QString t = text.trimmed().toString();
    // Only unsigned digits with an optional point match. "1." and "1.32" pass; "-1", ".5" and
    // "1e3" fail.
    static const QRegularExpression form(QStringLiteral("^([0-9]+)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = form.match(t);
    if (!m.hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 whole = m.captured(1).toLongLong(&ok);
    // The cap keeps whole * kScale inside 64 bits.
    if (!ok || whole > 1'000'000'000) return std::nullopt;
    QString decimals = m.captured(2);
    bool roundUp = false;
    // Only the seventh decimal decides the rounding: "1.0000005" gives 1,000,001 millionths,
    // "1.00000049" gives 1,000,000.
    if (decimals.size() > 6) {
        roundUp = decimals.at(6) >= u'5';
        decimals.truncate(6);
    }
    // "0.7519" pads to "751900", which is 751,900 millionths.
    decimals = decimals.leftJustified(6, u'0');
    const qint64 fraction = decimals.toLongLong();
    return fromMillionths(whole * kScale + fraction + (roundUp ? 1 : 0));
}

std::optional<CanadianRate> CanadianRate::fromStoredNumber(double stored)
{
    // llround rounds half away from zero. Negative and zero rates pass here; readExchangeRate
    // rejects them with isPositive.
    if (!std::isfinite(stored) || std::fabs(stored) > 1e9) return std::nullopt;
    return fromMillionths(static_cast<std::int64_t>(std::llround(stored * static_cast<double>(kScale))));
}

QString CanadianRate::toText() const
{
    const std::int64_t whole = millionths_ / kScale;
    const std::int64_t fraction = std::llabs(millionths_ % kScale);
    // For -500,000 millionths, whole is 0, which prints without a sign, so "-" is added to show
    // "-0.5". Other negatives carry the sign in whole.
    QString text = (millionths_ < 0 && whole == 0 ? QStringLiteral("-") : QString()) + QString::number(whole);
    if (fraction == 0) return text;
    // The fraction of 1,320,000 pads to "320000" and trims to "32", giving "1.32".
    QString digits = QStringLiteral("%1").arg(fraction, 6, 10, QLatin1Char('0'));
    while (digits.endsWith(u'0')) digits.chop(1);
    return text + u'.' + digits;
}

CanadianRate readExchangeRate(db::Database& db)
{
    const db::Result r = db.query(QStringLiteral("SELECT CAN_EX_SELL FROM PREFERENCES"));
    const db::Row* row = r.first();
    // A missing row, a null, an out-of-range value or one at or below zero all fall back to the
    // default rate of 1.
    if (!row || row->isNull(u"CAN_EX_SELL")) return {};
    const std::optional<CanadianRate> rate = CanadianRate::fromStoredNumber(row->number(u"CAN_EX_SELL", 1.0));
    return rate && rate->isPositive() ? *rate : CanadianRate();
}

QString exchangeRateText(CanadianRate rate)
{
    return QStringLiteral("Exchange Rate: ") + rate.toText();
}

Money toCanadian(Money local, CanadianRate rate)
{
    using namespace amountentry_detail;
    const Wide product = static_cast<Wide>(local.raw()) * rate.millionths();
    // raw × millionths ÷ (1,000,000 × raw per cent) gives cents. $10.00 at 1,320,000 gives 1,320
    // cents, $13.20, whatever Money's scale is.
    return Money::fromCents(roundedQuotient(product, static_cast<Wide>(CanadianRate::kScale) * kRawPerCent));
}

Money fromCanadian(Money canadian, CanadianRate rate)
{
    using namespace amountentry_detail;
    // roundedQuotient needs a positive denominator, so a zero or negative rate returns the amount
    // unchanged.
    if (!rate.isPositive()) return canadian;
    const Wide scaled = static_cast<Wide>(canadian.raw()) * CanadianRate::kScale;
    // $6.80 at 1.32 is 680 ÷ 1.32 = 515.15 cents, rounded to 515, which is $5.15.
    return Money::fromCents(roundedQuotient(scaled, static_cast<Wide>(rate.millionths()) * kRawPerCent));
}

CanadianChange canadianChange(Money tenderedCanadian, Money balanceCanadian, CanadianRate rate)
{
    // Negative when the tender falls short. 20.00 tendered against 13.20 gives 6.80 Canadian and
    // $5.15 local.
    const Money canadian = tenderedCanadian - balanceCanadian;
    return {canadian, fromCanadian(canadian, rate)};
}

}  // namespace tamzo::payment
