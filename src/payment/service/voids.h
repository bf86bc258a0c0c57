#pragma once
// Voiding a whole open check, and what a void means to the other payment
// screens: the void screen's list (open checks not yet voided), its reasons,
// the check it shows, and the void itself (VOID, VOID_REASON and who voided
// it). A voided check stays open with its lines and totals, but only a user
// whose job type has the manager-screen right may settle or split it (the
// "manager override" the void screen's confirmation speaks of): the
// settlement and split screens leave voided checks out of their lists and ask
// mayHandleCheck() before they take one typed on the pad.

#include "core/db/database.h"
#include "core/money.h"
#include "orders/service/openchecks.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

namespace tamzo::payment {

// ---- voided checks and the manager override -------------------------------------

// True when the check exists and its VOID is set.
bool isVoided(db::Database& db, qint64 checkId);

// JOB_TYPES.ALLOW_MANAGER_SCREEN of the user's job type: the right to settle
// or split a voided check. False when the user or the job type is not found.
bool mayHandleVoidedCheck(db::Database& db, qint64 userId);

// Whether the user may settle or split this check: always unless it is
// voided, and then only with the manager-screen right. A check that does not
// exist is not refused here (the caller reports it as missing).
bool mayHandleCheck(db::Database& db, qint64 checkId, qint64 userId);

// What a screen says when it refuses a voided check.
inline const QString kVoidedCheckRefused = QStringLiteral(
    "This guest check has been voided. Further actions on this guest check are not permissable without a manager "
    "override.");

// The open checks of a filter text that are not voided (CLOSED and VOID
// false), a page of five as the open-check lists show them; the forward
// button shows when there is more than one page ("ALL_CHECKS",
// "DINE IN", "DRIVE-THRU", "BAR TAB", "DELIVERY", "QUICK SERVE", "MY-ORDERS"
// for userId). The void, split and settlement lists.
orders::OpenCheckPage listUnvoidedOpenChecks(db::Database& db, const QString& filterText, int currentPage,
                                             qint64 userId);

// ---- the void screen ----------------------------------------------------------------

// VOID_REASON of every VOID_REASONS row, in table order.
QStringList readVoidReasons(db::Database& db);

// The reason a void records: the typed text when there is any, otherwise the
// reason chosen in the list (empty when the list is empty).
QString voidReasonOf(const QString& typed, const QString& chosen);

// The check the void screen's details show (open, closed or already voided).
struct VoidCheckLine {
    QString text;       // ITEM_NAME
    QString priceText;  // PRICE as money when above 0, else empty
};
struct VoidCheckDetails {
    qint64 checkId = 0;
    Money subtotal;  // SUB_TOTAL
    Money tax;       // TAX
    bool closed = false;
    bool voided = false;
    QString voidReason;                // the reason of an earlier void
    std::vector<VoidCheckLine> lines;  // in line order
    Money total() const { return subtotal + tax; }
};
// nullopt when there is no GUEST_CHECK_MASTER row for the check.
std::optional<VoidCheckDetails> readVoidCheck(db::Database& db, qint64 checkId);

struct VoidOutcome {
    enum class Kind {
        Voided,   // VOID, VOID_REASON and VOIDED_BY written
        Missing,  // the check is no longer in the database: nothing written
        Failed    // the database refused: nothing written (message says why)
    };
    Kind kind = Kind::Failed;
    QString message;
    bool ok() const { return kind == Kind::Voided; }
};

// Marks the check void with the reason and the user who voided it. Nothing
// else of the check changes; an already voided check gets the new reason and
// user.
VoidOutcome voidCheck(db::Database& db, qint64 checkId, const QString& reason, qint64 userId);

}  // namespace tamzo::payment
