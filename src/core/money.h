#pragma once
// Exact money: a signed count of ten-thousandths of the currency unit, the same
// scale the stored data uses. No binary floating point ever holds an amount.
// Money text ("$1,234.50") is produced and read back only here.

#include <QtCore/QLocale>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace tamzo {

// Amount fields take at most this many digits before the decimal point (the
// terminal's "MAX AMOUNT DIGITS" setting may lower or raise it, up to 13).
inline constexpr int kMaxAmountWholeDigits = 8;
inline constexpr int kMaxAmountWholeDigitsLimit = 13;

class Money {
public:
    static constexpr std::int64_t kScale = 10000;  // ten-thousandths

    constexpr Money() = default;
    static constexpr Money fromRaw(std::int64_t tenThousandths)
    {
        Money m;
        m.raw_ = tenThousandths;
        return m;
    }
    static constexpr Money fromCents(std::int64_t cents) { return fromRaw(cents * 100); }
    static constexpr Money fromUnits(std::int64_t units) { return fromRaw(units * kScale); }

    // "12", "12.5", "-0.0825", "1234.56789" (digits past the fourth decimal round
    // half away from zero). No currency sign, no grouping. nullopt on anything else.
    static std::optional<Money> fromDecimal(QStringView text);

    // A double that came from outside (a number column, a typed factor). Rounded to
    // the nearest ten-thousandth, half away from zero. nullopt when not finite or
    // out of range.
    static std::optional<Money> fromDouble(double value);

    constexpr std::int64_t raw() const { return raw_; }
    constexpr bool isZero() const { return raw_ == 0; }
    constexpr bool isNegative() const { return raw_ < 0; }

    // Rounded to the cent, a half cent away from zero.
    Money roundedToCent() const;
    // Whole cents after rounding to the cent.
    std::int64_t cents() const;

    // This amount times a factor (a tax rate 0.0825, a portion multiplier .5, a
    // percentage surcharge 0.10), exact to the ten-thousandth: the factor is taken
    // to nine decimals, the product rounded half away from zero.
    Money multipliedBy(double factor) const;
    Money multipliedBy(std::int64_t n) const { return checkedTimes(n).value_or(saturated(raw_ < 0 ? -n : n)); }

    // Arithmetic that says when the result does not fit (nullopt) instead of
    // wrapping around. The operators below never wrap either: a result out of
    // range stops at the largest or smallest amount.
    std::optional<Money> checkedPlus(Money o) const
    {
        std::int64_t r = 0;
        if (__builtin_add_overflow(raw_, o.raw_, &r)) return std::nullopt;
        return fromRaw(r);
    }
    std::optional<Money> checkedMinus(Money o) const
    {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(raw_, o.raw_, &r)) return std::nullopt;
        return fromRaw(r);
    }
    std::optional<Money> checkedTimes(std::int64_t n) const
    {
        std::int64_t r = 0;
        if (__builtin_mul_overflow(raw_, n, &r)) return std::nullopt;
        return fromRaw(r);
    }
    static constexpr Money max() { return fromRaw(INT64_MAX); }
    static constexpr Money min() { return fromRaw(INT64_MIN); }

    // Plain decimal text with exactly two decimals after rounding to the cent:
    // "1234.50", "-0.05". No sign for zero.
    QString toPlain2() const;
    // Plain decimal text with four decimals: "1234.5000".
    QString toPlain4() const;

    // Money text in the terminal's currency format, rounded to the cent:
    // "$1,234.50"; a negative amount in the locale's negative form.
    QString toText() const;
    QString toText(const QLocale& locale) const;

    // Reads money text back: accepts the currency symbol, group separators, the
    // locale's decimal separator, a leading or trailing minus and parentheses for
    // negatives, surrounding blanks. Empty text or garbage gives nullopt.
    static std::optional<Money> parse(QStringView text);
    static std::optional<Money> parse(QStringView text, const QLocale& locale);

    // The locale whose currency format money text uses on this terminal
    // (default en_US: "$1,234.50", "-$2.00").
    static QLocale textLocale();
    static void setTextLocale(const QLocale& locale);

    constexpr Money operator-() const { return raw_ == INT64_MIN ? max() : fromRaw(-raw_); }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    friend Money operator+(Money a, Money b) { return a.checkedPlus(b).value_or(saturated(b.raw_)); }
    friend Money operator-(Money a, Money b) { return a.checkedMinus(b).value_or(saturated(-(b.raw_ / 2))); }
    friend constexpr bool operator==(Money a, Money b) = default;
    friend constexpr auto operator<=>(Money a, Money b) = default;  // NOLINT(modernize-use-nullptr)

private:
    // The end of the range an overflowing result ran past (by the sign of
    // what was added).
    static constexpr Money saturated(std::int64_t direction) { return direction < 0 ? min() : max(); }

    std::int64_t raw_ = 0;
};

}  // namespace tamzo

Q_DECLARE_METATYPE(tamzo::Money)
