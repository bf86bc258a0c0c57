#pragma once
// Signing in: finding the employee by the five-digit ID, the rights of their
// job type, the time clock behaviour, the layout of the order-type start
// buttons, and the record of refused sign-ins.

#include "core/context.h"

namespace tamzo::printing {
class Printing;
}

#include <QtCore/QString>

#include <array>
#include <optional>

namespace tamzo::signin {

struct SignedInUser {
    qint64 userId = 0;
    QString firstName;
    QString lastName;
    int timeClockType = 0;  // 0 nothing, 1 offer to clock in, 2 open the time clock
};

// The employee whose USER_ID the five characters typed name (leading zeros
// allowed), when not disabled. Anything but five digits finds nobody.
std::optional<SignedInUser> findUser(db::Database& db, const QString& typed);

// The rights of the employee's job type; nullopt when the job type has no row
// (then no right-dependent button changes).
struct Rights {
    QString jobType;
    bool cashier = false;
    bool noSale = false;
    bool voidSlip = false;
    bool timeClock = false;
    bool messages = false;
    bool managerScreen = false;
    bool backOffice = false;
    bool removeItems = false;
};
std::optional<Rights> rightsOf(db::Database& db, qint64 userId);

// PREFERENCES.RESTAURANT_NAME of the first row; empty without a row.
QString restaurantName(db::Database& db);

// PREFERENCES.CASH_DRAWER_A of the first row; false without a row.
bool cashDrawersInUse(db::Database& db);

// The employee has a TIME_SHEET row with a start and no end.
bool isClockedIn(db::Database& db, qint64 userId);

// "First L." of a user (empty when there is no such user).
QString get_user_name(db::Database& db, qint64 userId);

// Records a refused sign-in: now, this terminal, the ID as typed.
void recordInvalidLogin(AppContext& context, const QString& typed);

// --- Signing in and no sale ---------------------------------------------------

// What "ENTER" with the typed ID did.
struct SignInOutcome {
    enum class Kind {
        Incomplete,  // not five characters: nothing happens
        Refused,     // no such enabled user: the refusal is recorded
        SignedIn     // the context's current user is this user; the sign-in is logged
    };
    // What follows a sign-in: the start buttons, the offer to clock in, or
    // the time clock itself (the user's TIME_CLOCK_TYPE, unless clocked in).
    // Any other time clock type leaves the sign-in panel up (Stay).
    enum class Next { StartButtons, OfferClockIn, OpenTimeClock, Stay };
    Kind kind = Kind::Incomplete;
    SignedInUser user;
    std::optional<Rights> rights;  // nullopt: the job type has no row, no right-dependent button changes
    bool cashOut = false;          // the Cash Out button: the cashier right and the restaurant's drawers in use
    Next next = Next::StartButtons;
};
// Checks the typed ID and signs the user in: current_user_id, the
// "<JOB TYPE> LOGIN" operations row, whether to offer the time clock.
SignInOutcome signIn(AppContext& context, const QString& typed);

// "No Sale" for the context's current user: with the no-sale right the cash
// drawer due now opens and "NO SALE" is logged (true); without it only
// "NO SALE - BAD" is logged (false).
bool noSale(AppContext& context, printing::Printing& printing);

// --- The order-type start buttons (dine-in, quick serve, delivery, bar) ------

// The one LOGIN_BUTTON_PREF row.
struct LoginButtonPref {
    int number_buttons = 0;
    std::array<bool, 4> shown{};  // DINEIN, QSERVE, DELIVERY, BAR
    std::array<double, 4> fontSize{};
    std::array<bool, 4> fontBold{};
    std::array<bool, 4> fontItalic{};
    QString fontName;
    std::array<QString, 4> captions;
};
std::optional<LoginButtonPref> readLoginButtonPref(db::Database& db);

// Where each of the four buttons goes. keepDesigned: the button keeps its
// designed size, font and visibility (only the caption applies), as for a
// count outside 1 to 4 or the third button of a two-button column.
struct StartButtonPlacement {
    bool keepDesigned = true;
    bool visible = true;
    int left = 16;
    int top = 0;  // -1: the designed top
    int width = 186;
    int height = 0;
    QString caption;
    QString fontName;
    double fontSize = 0;
    bool bold = false;
    bool italic = false;
    QString skin;
    QString pressedSkin;
};
// The layout of the four order-type buttons for a LOGIN_BUTTON_PREF row; the
// start-button editor shows its preview with the same routine.
std::array<StartButtonPlacement, 4> layoutOrderTypeButtons(const LoginButtonPref& pref);

// The two right-dependent pairs sharing one slot at top 448 (Cash Out / No
// Sale, Manager / Back Office).
struct PairPlacement {
    bool frameVisible = false;
    int firstTop = 448, firstHeight = 137;
    int secondTop = 448, secondHeight = 137;
    QString skin;         // START_BLUE_2 / _4 or START_MAROON_2 / _4
    QString pressedSkin;  // START_2_DOWN / START_4_DOWN
};
PairPlacement layoutPair(bool firstShown, bool secondShown, const QString& colour);

// --- Start-up values -------------------------------------------------------

// TOUCH SCREEN ID as the terminal name: "TERMINAL" and a numeric ending, else
// "TERMINAL01".
QString terminalName(const QString& configured);

}  // namespace tamzo::signin
