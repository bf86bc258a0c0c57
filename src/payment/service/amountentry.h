#pragma once
// The amount-tendered field of the payment screens. It works like a cash
// register: digits enter from the right with two implied decimals, so typing
// 1, 2, 5, 0 shows 0.01, 0.12, 1.25 and 12.50. The settlement screen's field
// carries a "$" and a sign ("-" makes the amount negative, "+" positive); the
// quick-pay field takes digits only and shows neither. Bill buttons add a
// bill and enter the payment once the balance is reached; "EXACT CHANGE" and
// "Next $ Amount" tender the balance or the next whole dollar above it. The
// Canadian tender shows the balance in Canadian dollars at the restaurant's
// selling rate. No widgets: the screens draw this.

#include "core/db/database.h"
#include "core/money.h"

#include <QtCore/QChar>
#include <QtCore/QString>

#include <array>
#include <cstdint>
#include <optional>

namespace tamzo::payment {

enum class AmountStyle {
    Register,  // settlement: "$", then "-" for a negative amount: "$-0.05", "$1,234.56"
    Digits,    // quick pay: digits only, no currency sign and no sign: "1,234.56"
};

// What one key typed into the field does.
struct AmountKey {
    bool passThrough = false;  // a control key (code below 27, backspace among them): the field handles it itself
    QString text;              // the field afterwards (unchanged when the key is dropped)
    bool tooLong = false;      // a digit refused: the field holds the most digits it takes
};

// A key typed into the field (a pad button sends its digit the same way).
// Register: "0" to "9", "-" and "+" are taken; Digits: "0" to "9" only; every
// other key is dropped. The digits are those of the field with leading zeros
// removed, then the key's; none leave "$" (Register) or an empty field. A
// digit that would make more than maxWholeDigits before the decimal point is
// refused (tooLong).
AmountKey amountKey(const QString& field, QChar key, AmountStyle style, int maxWholeDigits = kMaxAmountWholeDigits);
// A pad button: its digit typed as a key.
QString amountDigit(const QString& field, int digit, AmountStyle style, int maxWholeDigits = kMaxAmountWholeDigits);

// The field read as an amount: money text, typed text ("$-0.05", "1,234.56")
// or empty (0).
Money fieldAmount(const QString& field);
// The whole-dollar part of an amount (towards zero): 60.00 for 60.00, 23 for 23.50.
Money wholeDollars(Money amount);
// "Next $ Amount": the whole-dollar part of the balance plus one dollar (26.00 for 25.00).
Money nextDollar(Money balance);

// A bill button ("$20"): while the balance is more than the field plus the
// bill, the field becomes that sum and nothing else happens; otherwise the
// field becomes the whole-dollar part of the sum and the payment is entered.
struct BillOutcome {
    Money field;         // the field afterwards, shown as money text
    bool enter = false;  // enter the payment now
};
BillOutcome addBill(Money field, Money bill, Money balance);

// The bills of the two screens, in dollars.
inline constexpr std::array<int, 6> kSettlementBills = {1, 5, 10, 20, 50, 100};
inline constexpr std::array<int, 3> kQuickPayBills = {5, 10, 20};

// ---- Canadian currency --------------------------------------------------------

// Canadian dollars per local dollar as an exact fixed-point number: whole
// millionths (1.32 is 1,320,000). Conversions with it are exact and round to
// the cent once, half away from zero.
class CanadianRate {
public:
    static constexpr std::int64_t kScale = 1'000'000;

    constexpr CanadianRate() = default;  // 1
    static constexpr CanadianRate fromMillionths(std::int64_t millionths)
    {
        CanadianRate r;
        r.millionths_ = millionths;
        return r;
    }
    // "1.32", "1", "0.7519" (digits past the sixth decimal round half away
    // from zero). nullopt for anything else.
    static std::optional<CanadianRate> fromDecimal(QStringView text);
    // A stored number (PREFERENCES.CAN_EX_SELL is a number column), taken to
    // the millionth. nullopt when not finite or out of range.
    static std::optional<CanadianRate> fromStoredNumber(double stored);

    constexpr std::int64_t millionths() const { return millionths_; }
    constexpr bool isPositive() const { return millionths_ > 0; }
    // Without trailing zeros: "1.32", "1".
    QString toText() const;

    friend constexpr bool operator==(CanadianRate a, CanadianRate b) = default;

private:
    std::int64_t millionths_ = kScale;
};

// PREFERENCES.CAN_EX_SELL, Canadian dollars per local dollar: 1 when there is
// no row, the value is null, or it is not above 0.
CanadianRate readExchangeRate(db::Database& db);
// "Exchange Rate: 1.32".
QString exchangeRateText(CanadianRate rate);
// A local amount in Canadian dollars, rounded to the cent: $10.00 at 1.32 is $13.20.
Money toCanadian(Money local, CanadianRate rate);
// Canadian dollars back in local dollars, rounded to the cent: $6.80 at 1.32 is $5.15.
Money fromCanadian(Money canadian, CanadianRate rate);

// The change of a Canadian payment: what is due back in Canadian dollars
// (tendered − the balance in Canadian dollars) and the same in local dollars.
struct CanadianChange {
    Money canadian;
    Money local;
};
CanadianChange canadianChange(Money tenderedCanadian, Money balanceCanadian, CanadianRate rate);

}  // namespace tamzo::payment
