/*
 * Implements the sign-in service as free functions over the database and the application context.
 * signIn checks the typed ID with findUser and records refusals. On success it sets the current
 * user, reads the job-type rights with rightsOf and decides what follows from the user's
 * time-clock type and open shift. noSale checks the no-sale right again before opening the drawer.
 * readLoginButtonPref, layoutOrderTypeButtons and layoutPair turn preferences and rights into
 * button geometry and skins.
 */
#include "signin/service/signin.h"

#include "core/logs.h"
#include "printing/drawer.h"

#include <QtCore/QDateTime>

namespace tamzo::signin {

std::optional<SignedInUser> findUser(db::Database& db, const QString& typed)
{
    // The ID must be exactly five ASCII digits. With leading zeros the value is parsed as a
    // number, so "00042" looks up USER_ID 42.
    if (typed.size() != 5) return std::nullopt;
    for (const QChar c : typed)
        if (c < u'0' || c > u'9') return std::nullopt;
    const std::optional<db::Row> row =
        db.queryRow(QStringLiteral("SELECT * FROM USERS WHERE DISABLE = FALSE AND USER_ID = ?"), {typed.toLongLong()});
    if (!row) return std::nullopt;
    SignedInUser user;
    user.userId = row->integer(u"USER_ID");
    user.firstName = row->text(u"FIRST_NAME");
    user.lastName = row->text(u"LAST_NAME");
    // A missing TIME_CLOCK_TYPE counts as 0, which means no time-clock step after sign-in.
    user.timeClockType = static_cast<int>(row->integer(u"TIME_CLOCK_TYPE", 0));
    return user;
}

namespace {

// The yes/no columns of a job type and the rights they give.
constexpr std::pair<const char16_t*, bool Rights::*> kRightColumns[] = {
    {u"ALLOW_CASHIER", &Rights::cashier},        {u"ALLOW_NO_SALE", &Rights::noSale},
    {u"ALLOW_VOID_SLIP", &Rights::voidSlip},     {u"ALLOW_TIME_CLOCK", &Rights::timeClock},
    {u"ALLOW_MESSAGES", &Rights::messages},      {u"ALLOW_MANAGER_SCREEN", &Rights::managerScreen},
    {u"ALLOW_BACK_OFFICE", &Rights::backOffice}, {u"ALLOW_REMOVE_ITEMS", &Rights::removeItems},
};

}  // namespace

std::optional<Rights> rightsOf(db::Database& db, qint64 userId)
{
    // Each column is named in the statement as it is read (AS), so that both
    // engines answer with the same names.
    QString sql = QStringLiteral("SELECT J.JOB_TYPE AS JOB_TYPE");
    // For ALLOW_CASHIER, each pass appends ", J.ALLOW_CASHIER AS ALLOW_CASHIER", and likewise for
    // every entry of kRightColumns.
    for (const auto& [column, right] : kRightColumns) sql += QStringLiteral(", J.%1 AS %1").arg(QStringView(column));
    sql += QStringLiteral(" FROM USERS U INNER JOIN JOB_TYPES J ON J.JOB_TYPE = U.JOB_TYPE WHERE U.USER_ID = ?");
    const std::optional<db::Row> row = db.queryRow(sql, {userId});
    // No row means either an unknown user or a job type with no JOB_TYPES row, because the inner
    // join drops the user row in that case.
    if (!row) return std::nullopt;
    Rights rights;
    rights.jobType = row->text(u"JOB_TYPE");
    // Each pointer-to-member sets the Rights flag paired with its column in kRightColumns.
    for (const auto& [column, right] : kRightColumns) rights.*right = row->yesNo(QStringView(column));
    return rights;
}

QString restaurantName(db::Database& db)
{
    const db::Result r = db.query(QStringLiteral("SELECT RESTAURANT_NAME FROM PREFERENCES"));
    return r.ok() && !r.empty() ? r.rows.front().text(u"RESTAURANT_NAME") : QString();
}

bool cashDrawersInUse(db::Database& db)
{
    const db::Result r = db.query(QStringLiteral("SELECT CASH_DRAWER_A FROM PREFERENCES"));
    return r.ok() && !r.empty() && r.rows.front().yesNo(u"CASH_DRAWER_A");
}

bool isClockedIn(db::Database& db, qint64 userId)
{
    const db::Result r = db.query(
        QStringLiteral("SELECT ID FROM TIME_SHEET WHERE USER_ID = ? AND shift_start IS NOT NULL AND shift_end IS NULL"),
        {userId});
    return r.ok() && !r.empty();
}

QString get_user_name(db::Database& db, qint64 userId)
{
    const db::Result r =
        db.query(QStringLiteral("SELECT FIRST_NAME, LAST_NAME FROM USERS WHERE USER_ID = ?"), {userId});
    if (!r.ok() || r.empty()) return {};
    const db::Row& row = r.rows.front();
    // The result is the first name and the initial of the last name, as in "ANN L.".
    return row.text(u"FIRST_NAME") + u' ' + row.text(u"LAST_NAME").left(1) + u'.';
}

void recordInvalidLogin(AppContext& context, const QString& typed)
{
    context.database().insert(QStringLiteral("INVALID_LOGINS"),
                              {{QStringLiteral("LOGIN_DATE"), QDateTime::currentDateTime()},
                               {QStringLiteral("TERMINAL_ID"), context.current_terminal_id},
                               {QStringLiteral("USER_ID_TYPED"), typed}});
}

SignInOutcome signIn(AppContext& context, const QString& typed)
{
    SignInOutcome out;
    // Anything but five characters returns the Incomplete outcome and records nothing; a
    // five-character non-numeric entry reaches findUser and is recorded as refused.
    if (typed.size() != 5) return out;
    db::Database& db = context.database();
    const std::optional<SignedInUser> user = findUser(db, typed);
    if (!user) {
        recordInvalidLogin(context, typed);
        out.kind = SignInOutcome::Kind::Refused;
        return out;
    }
    out.kind = SignInOutcome::Kind::SignedIn;
    out.user = *user;
    // The current user is set before the rights are read, so later calls that use current_user_id,
    // such as noSale, act for this user.
    context.current_user_id = user->userId;
    out.rights = rightsOf(db, user->userId);
    // Cash Out needs a rights row, the cashier right and the drawers preference all together; any
    // one missing leaves it false.
    out.cashOut = out.rights && out.rights->cashier && cashDrawersInUse(db);
    log_operation(context, (out.rights ? out.rights->jobType : QString()) + QStringLiteral(" LOGIN"), QString());
    // An already clocked-in user keeps the default StartButtons. Otherwise type 1 offers to clock
    // in, type 2 opens the time clock, and any other non-zero type, for example 3, stays on the
    // sign-in panel.
    if (user->timeClockType != 0 && !isClockedIn(db, user->userId)) {
        if (user->timeClockType == 1)
            out.next = SignInOutcome::Next::OfferClockIn;
        else if (user->timeClockType == 2)
            out.next = SignInOutcome::Next::OpenTimeClock;
        else
            out.next = SignInOutcome::Next::Stay;
    }
    return out;
}

bool noSale(AppContext& context, printing::Printing& printing)
{
    const std::optional<Rights> rights = rightsOf(context.database(), context.current_user_id);
    // The right is read again from the database at the moment of the press, not taken from the
    // sign-in outcome.
    if (rights && rights->noSale) {
        printing::open_cash_drawer(context, printing);
        log_operation(context, QStringLiteral("NO SALE"), QString());
        return true;
    }
    log_operation(context, QStringLiteral("NO SALE - BAD"), QString());
    return false;
}

std::optional<LoginButtonPref> readLoginButtonPref(db::Database& db)
{
    const std::optional<db::Row> row = db.queryRow(QStringLiteral("SELECT * FROM LOGIN_BUTTON_PREF"));
    if (!row) return std::nullopt;
    LoginButtonPref p;
    p.number_buttons = static_cast<int>(row->integer(u"number_buttons", 0));
    const char16_t* flags[4] = {u"DINEIN", u"QSERVE", u"DELIVERY", u"BAR"};
    // Index i reads the column suffix i + 1, so the four arrays stay in the DINEIN, QSERVE,
    // DELIVERY, BAR order of flags.
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        p.shown[static_cast<size_t>(i)] = row->yesNo(QStringView(flags[i]));
        p.fontSize[static_cast<size_t>(i)] = row->number(QString(QStringLiteral("FONT_SIZE_") + n), 0);
        p.fontBold[static_cast<size_t>(i)] = row->yesNo(QString(QStringLiteral("FONT_BOLD_") + n));
        p.fontItalic[static_cast<size_t>(i)] = row->yesNo(QString(QStringLiteral("FONT_ITALIC_") + n));
        p.captions[static_cast<size_t>(i)] = row->text(QString(QStringLiteral("CAPTION_") + n));
    }
    p.fontName = row->text(u"FONT_NAME");
    return p;
}

std::array<StartButtonPlacement, 4> layoutOrderTypeButtons(const LoginButtonPref& pref)
{
    std::array<StartButtonPlacement, 4> out;
    for (size_t i = 0; i < 4; ++i) out[i].caption = pref.captions[i];
    const int n = pref.number_buttons;
    // For a count outside 1 to 4 each placement keeps keepDesigned set and only the caption
    // applies.
    if (n < 1 || n > 4) return out;  // designed size, font and visibility stay

    static const int height[5] = {0, 281, 137, 91, 65};
    // Top of slot k for each count; -1: the button keeps its designed place.
    static const int tops[5][4] = {{0, 0, 0, 0}, {8, 8, 8, 8}, {8, 152, -1, -1}, {8, 103, 198, 198}, {8, 80, 152, 224}};
    const size_t ni = static_cast<size_t>(n - 1);
    int k = 0;
    for (size_t i = 0; i < 4; ++i) {
        StartButtonPlacement& b = out[i];
        b.keepDesigned = false;
        b.left = 16;
        b.width = n == 1 ? 187 : 186;
        b.height = height[n];
        b.fontName = pref.fontName;
        // The font settings are chosen by the button count (index n - 1), not by the button, so
        // every button gets the same font.
        b.fontSize = pref.fontSize[ni];
        b.bold = pref.fontBold[ni];
        b.italic = pref.fontItalic[ni];
        b.skin = QStringLiteral("START_YELLOW_%1").arg(n);
        b.pressedSkin = QStringLiteral("START_%1_DOWN").arg(n);
        if (!pref.shown[i]) {
            b.visible = false;
            continue;
        }
        b.visible = true;
        // k counts only the buttons that are shown, so hidden buttons leave no gap. With n = 2 and
        // only DINEIN and BAR shown, they get tops 8 and 152.
        int top = tops[n][k];
        if (n == 2 && k >= 2) {
            // Two to a column: the bar button takes the second slot's place;
            // a third shown delivery button keeps its designed place.
            if (i == 3) top = 152;
        }
        b.top = top;  // -1: its designed place (size and font as set above)
        ++k;
    }
    return out;
}

PairPlacement layoutPair(bool firstShown, bool secondShown, const QString& colour)
{
    PairPlacement p;
    // With neither button shown the defaults stay, and the frame is hidden.
    if (!firstShown && !secondShown) return p;
    p.frameVisible = true;
    // A single shown button fills the whole slot: top 448, height 137, skin "_2". Two shown
    // buttons split it: tops 448 and 520, height 65 each, skin "_4". For example, colour "BLUE"
    // gives START_BLUE_4.
    if (firstShown != secondShown) {
        p.firstTop = p.secondTop = 448;
        p.firstHeight = p.secondHeight = 137;
        p.skin = QStringLiteral("START_%1_2").arg(colour);
        p.pressedSkin = QStringLiteral("START_2_DOWN");
        return p;
    }
    p.firstTop = 448;
    p.secondTop = 520;
    p.firstHeight = p.secondHeight = 65;
    p.skin = QStringLiteral("START_%1_4").arg(colour);
    p.pressedSkin = QStringLiteral("START_4_DOWN");
    return p;
}

QString terminalName(const QString& configured)
{
    const QString fallback = QStringLiteral("TERMINAL01");
    // "TERMINAL07" is kept as it is, while "TERMINAL7" (nine characters) or "TERMINALAB" falls
    // back. Only the last two characters are checked for digits.
    if (!configured.startsWith(QStringLiteral("TERMINAL")) || configured.size() < 10) return fallback;
    const QString tail = configured.right(2);
    for (const QChar c : tail)
        if (c < u'0' || c > u'9') return fallback;
    return configured;
}

}  // namespace tamzo::signin
