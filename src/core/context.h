#pragma once
// The program-wide values: who is signed in, which terminal this is, where the
// database lies. One object, built at start-up and handed to every service and
// screen, so a test can build a screen against its own database and user.

#include "core/config_store.h"
#include "core/db/database.h"

#include <QtCore/QString>

#include <memory>

namespace tamzo {

// The sign-in screen's start buttons by their number (btnStartUp_1 … _16):
// the four order types, then the screens and actions.
enum class StartButton : int {
    DineIn = 1,
    QuickServe = 2,
    Delivery = 3,
    Bar = 4,
    BackOffice = 5,
    Manager = 6,
    SplitCheck = 7,
    VoidSlip = 8,
    CashOut = 9,
    TimeClock = 10,
    Messages = 11,
    NoSale = 12,
    Duplicate = 13,
    Recall = 14,
    Reservations = 15,
    Logout = 16,
};
inline constexpr int kStartButtons = 16;
constexpr int startButtonNumber(StartButton b)
{
    return static_cast<int>(b);
}
constexpr bool isOrderTypeButton(StartButton b)
{
    return b >= StartButton::DineIn && b <= StartButton::Bar;
}

// What the order screen was opened for.
enum class MenuEditMode {
    None,           // not opened yet
    NewGuestCheck,  // a new order (an order-type start button)
    MenuEdit        // extending a recalled check (the Recall start button)
};

class AppContext {
public:
    AppContext(db::ConnectionInfo connection, ConfigStore config = ConfigStore());

    // USER_ID of the user who signed in last; 0 at start. Recorded as the doer
    // of every logged action, check and time-sheet row.
    qint64 current_user_id = 0;
    // This terminal's name, "TERMINAL01" … "TERMINAL20".
    QString current_terminal_id = QStringLiteral("TERMINAL01");
    // Set by the sign-in screen's start buttons.
    MenuEditMode menu_edit_mode = MenuEditMode::None;
    // CHECK_ID of the check this terminal wrote last.
    qint64 current_check_id = 0;
    // Card-payment service settings read at start-up.
    QString payment_merchant_id;
    QString payment_processor_list;
    // The most digits before the decimal point an amount field takes
    // ("MAX AMOUNT DIGITS" under the machine's POS key; 8 when unset).
    int max_amount_whole_digits = kMaxAmountWholeDigits;

    const db::ConnectionInfo& connection() const { return connection_; }
    // The connection every data operation of this program uses.
    db::Database& database() { return *database_; }
    const ConfigStore& config() const { return config_; }

private:
    db::ConnectionInfo connection_;
    std::unique_ptr<db::Database> database_;
    ConfigStore config_;
};

}  // namespace tamzo
