#include "core/money.h"

#include <QtCore/QMutex>
#include <QtCore/QMutexLocker>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace tamzo {

// Helpers live in a namespace of this file alone: the library is built as a unity
// build, where every anonymous namespace of a batch is one and the same.
namespace money_detail {

__extension__ typedef __int128 Wide;  // wide enough for an amount times a nine-decimal factor

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Decimal magnitudes past this are refused while reading; far beyond anything
// an int64 amount or a nine-decimal factor can hold, far below the __int128 limit.
constexpr Wide kReadLimit = static_cast<Wide>(1000000000000000000LL) * 1000000000000000000LL;  // 1e36

constexpr Wide tenTo(int n)
{
    Wide v = 1;
    for (int i = 0; i < n; ++i) v *= 10;
    return v;
}

std::int64_t saturate(Wide v)
{
    if (v > kMax) return kMax;
    if (v < kMin) return kMin;
    return static_cast<std::int64_t>(v);
}

// q = v / d rounded half away from zero (d > 0).
Wide divideRounded(Wide v, Wide d)
{
    Wide q = v / d;
    const Wide r = v % d;
    if (r >= 0 ? 2 * r >= d : -2 * r >= d) q += v < 0 ? -1 : 1;
    return q;
}

// Plain ASCII decimal text ("-12.345", "+.5", "7.") as a count of
// 10^-decimals, digits past that place rounded half away from zero.
std::optional<Wide> scaledDecimal(std::string_view s, int decimals)
{
    bool negative = false;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    Wide acc = 0;
    int digits = 0;
    int fractionDigits = 0;
    bool seenPoint = false;
    bool roundUp = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '.') {
            if (seenPoint) return std::nullopt;
            seenPoint = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        ++digits;
        if (seenPoint) {
            if (fractionDigits == decimals) {
                // The first digit past the kept places decides: five or more is
                // at least half a unit, which rounds away from zero.
                roundUp = c >= '5';
                ++fractionDigits;
                continue;
            }
            if (fractionDigits > decimals) continue;
            ++fractionDigits;
        }
        acc = acc * 10 + (c - '0');
        if (acc > kReadLimit) return std::nullopt;
    }
    if (digits == 0) return std::nullopt;
    const int kept = fractionDigits > decimals ? decimals : fractionDigits;
    acc *= tenTo(decimals - kept);
    if (acc > kReadLimit) return std::nullopt;
    if (roundUp) acc += 1;
    return negative ? -acc : acc;
}

// The shortest decimal text that reads back as the same double: the figure a
// person typed or a column held, 0.0825 rather than 0.08250000000000000389.
std::string shortestDecimal(double value)
{
    char buffer[1200];  // fixed notation of the smallest subnormal fits
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return {};
    return std::string(buffer, result.ptr);
}

std::optional<std::int64_t> toInt64(std::optional<Wide> v)
{
    if (!v || *v > kMax || *v < kMin) return std::nullopt;
    return static_cast<std::int64_t>(*v);
}

// "1234", "5" with four (or two) decimals, no sign, ASCII digits.
QString plainDigits(Wide magnitude, int decimals)
{
    const Wide scale = tenTo(decimals);
    const Wide whole = magnitude / scale;
    const Wide fraction = magnitude % scale;
    QString text = QString::number(static_cast<qulonglong>(whole));
    if (decimals > 0) {
        text += QLatin1Char('.');
        text += QString::number(static_cast<qulonglong>(fraction)).rightJustified(decimals, QLatin1Char('0'));
    }
    return text;
}

QString plain(std::int64_t raw, int decimals)
{
    const Wide magnitude = raw < 0 ? -static_cast<Wide>(raw) : static_cast<Wide>(raw);
    const Wide scaled = decimals == 4 ? magnitude : divideRounded(magnitude, tenTo(4 - decimals));
    QString text = plainDigits(scaled, decimals);
    if (raw < 0 && scaled != 0) text.prepend(QLatin1Char('-'));
    return text;
}

QMutex& localeMutex()
{
    static QMutex mutex;
    return mutex;
}

QLocale& storedLocale()
{
    static QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// The ten digits starting at `from` written as the ten starting at `to`.
QString mapDigits(QString text, char16_t from, char16_t to)
{
    for (QChar& c : text) {
        if (c.unicode() >= from && c.unicode() <= from + 9) c = QChar(char16_t(to + (c.unicode() - from)));
    }
    return text;
}

// The locale's own zero digit (Arabic-Indic and the like), or u'0'.
char16_t zeroOf(const QLocale& locale)
{
    const QString zero = locale.zeroDigit();
    return zero.size() == 1 ? zero.at(0).unicode() : u'0';
}

// Digits in the locale's own digit characters.
QString localDigits(QString ascii, const QLocale& locale)
{
    return mapDigits(std::move(ascii), u'0', zeroOf(locale));
}

QString asciiDigits(QString text, const QLocale& locale)
{
    return mapDigits(std::move(text), zeroOf(locale), u'0');
}

QString withoutFormatCharacters(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.category() != QChar::Other_Format) out += c;
    }
    return out;
}

bool removeOnce(QString& text, const QString& part)
{
    if (part.isEmpty()) return false;
    const qsizetype at = text.indexOf(part);
    if (at < 0) return false;
    text.remove(at, part.size());
    if (text.indexOf(part) >= 0) text = QString();  // a second symbol or sign: not money text
    return true;
}

}  // namespace money_detail

std::optional<Money> Money::fromDecimal(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() > 0x7f) return std::nullopt;
    }
    const std::string ascii = text.toLatin1().toStdString();
    const auto raw = money_detail::toInt64(money_detail::scaledDecimal(ascii, 4));
    if (!raw) return std::nullopt;
    return fromRaw(*raw);
}

std::optional<Money> Money::fromDouble(double value)
{
    if (!std::isfinite(value)) return std::nullopt;
    const auto raw = money_detail::toInt64(money_detail::scaledDecimal(money_detail::shortestDecimal(value), 4));
    if (!raw) return std::nullopt;
    return fromRaw(*raw);
}

Money Money::roundedToCent() const
{
    return fromRaw(money_detail::saturate(money_detail::divideRounded(raw_, 100) * 100));
}

std::int64_t Money::cents() const
{
    return static_cast<std::int64_t>(money_detail::divideRounded(raw_, 100));
}

Money Money::multipliedBy(double factor) const
{
    using money_detail::Wide;
    if (std::isnan(factor) || raw_ == 0 || factor == 0.0) return {};
    const bool negative = (raw_ < 0) != (factor < 0);
    std::optional<Wide> nano;  // the factor in billionths
    if (std::isfinite(factor)) nano = money_detail::scaledDecimal(money_detail::shortestDecimal(factor), 9);
    const Wide rawMagnitude = raw_ < 0 ? -static_cast<Wide>(raw_) : static_cast<Wide>(raw_);
    if (!nano || (*nano < 0 ? -*nano : *nano) > std::numeric_limits<Wide>::max() / rawMagnitude)
        return fromRaw(negative ? money_detail::kMin : money_detail::kMax);
    const Wide product = static_cast<Wide>(raw_) * *nano;
    return fromRaw(money_detail::saturate(money_detail::divideRounded(product, money_detail::tenTo(9))));
}

QString Money::toPlain2() const
{
    return money_detail::plain(raw_, 2);
}

QString Money::toPlain4() const
{
    return money_detail::plain(raw_, 4);
}

QString Money::toText() const
{
    return toText(textLocale());
}

QString Money::toText(const QLocale& locale) const
{
    const std::int64_t c = cents();
    const std::uint64_t magnitude = c < 0 ? 0 - static_cast<std::uint64_t>(c) : static_cast<std::uint64_t>(c);
    const bool negative = c < 0;

    // The digits come from the exact integer: the whole part through the
    // locale's own grouping, the two decimals padded by hand.
    const QString whole = locale.toString(static_cast<qulonglong>(magnitude / 100));
    const QString decimals =
        money_detail::localDigits(QString::number(magnitude % 100).rightJustified(2, QLatin1Char('0')), locale);
    const QString number = whole + locale.decimalPoint() + decimals;

    // The locale's layout (symbol before or after, spacing, sign) is taken from
    // how it writes one unit, with our digits put in place of the "1.00".
    const QString one = locale.toString(1.0, 'f', 2);
    const QString positive = locale.toCurrencyString(1.0, QString(), 2);
    QString layout = positive;
    if (negative) {
        layout = locale.toCurrencyString(-1.0, QString(), 2);
        // Some locales' currency form is the bookkeeping one, "($1.00)"; on a
        // check and a report a minus reads better, so those get the plain form
        // with the locale's minus in front, "-$1.00".
        if (layout.startsWith(QLatin1Char('(')) && layout.endsWith(QLatin1Char(')')))
            layout = locale.negativeSign() + positive;
    }
    const qsizetype at = layout.indexOf(one);
    if (at < 0) return (negative ? locale.negativeSign() : QString()) + locale.currencySymbol() + number;
    layout.replace(at, one.size(), number);
    return layout;
}

std::optional<Money> Money::parse(QStringView text)
{
    return parse(text, textLocale());
}

std::optional<Money> Money::parse(QStringView input, const QLocale& locale)
{
    // Direction marks and other invisible format characters some locales put
    // around the symbol or the sign carry no meaning here, in the text nor in
    // the locale's own symbol and sign.
    QString text = money_detail::withoutFormatCharacters(input.toString()).trimmed();

    bool negative = false;
    if (text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')'))) {
        negative = true;
        text = text.mid(1, text.size() - 2).trimmed();
    }

    // At most one currency symbol, before or after the number.
    if (!money_detail::removeOnce(
            text, money_detail::withoutFormatCharacters(locale.currencySymbol(QLocale::CurrencySymbol))))
        money_detail::removeOnce(text, locale.currencySymbol(QLocale::CurrencyIsoCode));
    text = text.trimmed();

    // At most one sign, leading or trailing (also between symbol and digits).
    const QString minus = money_detail::withoutFormatCharacters(locale.negativeSign());
    const QStringList signs = {minus, QStringLiteral("-"), QString(QChar(0x2212))};
    for (const QString& sign : signs) {
        if (sign.isEmpty()) continue;
        if (text.startsWith(sign)) {
            text = text.mid(sign.size()).trimmed();
        } else if (text.endsWith(sign)) {
            text.chop(sign.size());
            text = text.trimmed();
        } else {
            continue;
        }
        if (negative) return std::nullopt;
        negative = true;
        break;
    }
    if (!negative && text.startsWith(QLatin1Char('+'))) text = text.mid(1).trimmed();

    // What is left is digits, group separators between digits of the whole
    // part, and one decimal point.
    text = money_detail::asciiDigits(text, locale);
    const QString point = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(text.size()) + 1);
    if (negative) ascii += '-';
    bool seenPoint = false;
    bool lastWasDigit = false;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ascii += static_cast<char>(c.unicode());
            lastWasDigit = true;
            ++i;
        } else if (!point.isEmpty() && QStringView(text).mid(i).startsWith(point)) {
            if (seenPoint) return std::nullopt;
            seenPoint = true;
            ascii += '.';
            lastWasDigit = false;
            i += point.size();
        } else if (!group.isEmpty() && QStringView(text).mid(i).startsWith(group)) {
            i += group.size();
            const bool digitFollows =
                i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9');
            if (seenPoint || !lastWasDigit || !digitFollows) return std::nullopt;
            lastWasDigit = false;
        } else {
            return std::nullopt;
        }
    }
    const auto raw = money_detail::toInt64(money_detail::scaledDecimal(ascii, 4));
    if (!raw) return std::nullopt;
    return fromRaw(*raw);
}

QLocale Money::textLocale()
{
    QMutexLocker lock(&money_detail::localeMutex());
    return money_detail::storedLocale();
}

void Money::setTextLocale(const QLocale& locale)
{
    QMutexLocker lock(&money_detail::localeMutex());
    money_detail::storedLocale() = locale;
}

}  // namespace tamzo
