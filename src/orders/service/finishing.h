#pragma once
// "FINISH ORDER" as a service: the order type's surcharge, writing a new check
// (master row, log row and line rows in one transaction, the check number
// taken from the insert itself), rewriting a recalled check without losing
// another terminal's work, and the order-type cycle of the order screen.

#include "core/db/database.h"
#include "core/money.h"
#include "orders/service/guestcheck.h"
#include "orders/service/menu.h"
#include "orders/service/openchecks.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace tamzo::orders {

// The surcharge line of an order type (ORDER_TYPES): a fixed amount, or a
// fraction of the subtotal with the percentage in the text ("DELIVERY",
// "CATERING (10%)"), taxed at the type's own rate and routed "DELIVERY".
// Nothing when the type has no row or the amount is not above 0. A "DELIVERY"
// order's customerCharge (the customer's delivery charge), when above 0, is
// the amount instead, at the type's rate (none without a row).
std::optional<LineRequest> surchargeLine(db::Database& db, const QString& orderType, Money subtotal,
                                         std::optional<Money> customerCharge = std::nullopt);

// A fraction (held to the ten-thousandth) as a percentage without trailing
// zeros: 0.1 gives "10", 0.075 gives "7.5".
QString percentText(Money fraction);

// What is stored of the order besides its lines.
struct CheckHeader {
    qint64 userId = 0;
    qint64 customerId = 1;
    int guests = 0;
    QString orderType;
    QString table;
    QString terminalId;  // this terminal (AppContext::current_terminal_id)
    bool takeOut = false;
    QString takeOutName;
    QString takeOutPhone;
    QString barTabName;  // a bar tab's customer; written when not empty
    QDateTime now;
    // The order's token (GuestCheck::orderToken): written with the check in
    // the same transaction; empty: a token of its own for this one write.
    QString token;
};

// The header of the order on the screen.
CheckHeader headerOf(const GuestCheck& check, qint64 userId, const QString& terminalId, const QDateTime& now);

struct StoredCheckOutcome {
    enum class Kind {
        Stored,   // written; checkId is its number
        Changed,  // a recalled check changed on another terminal since it was read: nothing written
        Missing,  // a recalled check that is no longer in the database: nothing written
        Closed,   // a recalled check that has been settled: nothing written
        Voided,   // a recalled check voided since it was read: nothing written
        Failed,   // the database refused: nothing written (message says why)
        Unknown   // the answer to COMMIT was lost and the database could not be asked
                  // afterwards whether the token is stored: it may or may not be
    };
    Kind kind = Kind::Failed;
    qint64 checkId = 0;
    QDateTime stamp;  // LAST_UPDATE as written
    QString message;
    bool foundByToken = false;  // Stored: written before (an answer lost), found by its token
    bool ok() const { return kind == Kind::Stored; }
};

// A new check: the master row (open, TRANSACTION_TYPE " "), the operations
// log row "NEW_GUEST_CHECK", one line row per guest check line and the
// header's token, all or nothing. The number comes from the insert, so two
// terminals finishing for the same user at once each get their own. When the
// answer to COMMIT is lost, or the write fails, the token is looked for: a
// check stored with it (this write, or an earlier one of the same order) is
// the outcome, never a second check.
StoredCheckOutcome storeNewCheck(db::Database& db, const CheckHeader& header, const CheckLines& lines);

// Rewrites recalled check checkId: the master row's date, user, customer,
// totals, guests and LAST_UPDATE, all its line rows again (each with
// CHECK_TIME = now) and the log row, all or nothing. expectedStamp is the
// check's stamp as it was recalled (StoredCheck::stamp): when anything of the
// check changed since (another terminal finished it again, settled, voided
// or split it), the rewrite is refused (Changed) and nothing is touched. A
// settled check is never rewritten (Closed), a check voided since it was read
// neither (Voided); CLOSED, the tender columns and TIME_CLOSED are never
// written. The header's token is written too, and looked for first: a
// rewrite whose answer was lost and which is tried again is found, not
// written twice.
StoredCheckOutcome rewriteRecalledCheck(db::Database& db, qint64 checkId, const CheckStamp& expectedStamp,
                                        const CheckHeader& header, const CheckLines& lines);

// The lines of a recalled check that changed on another terminal: the stored
// lines as they are now, then this terminal's new (not stored) lines, whose
// bound items follow the shift of the stored lines they come after.
std::vector<GuestCheckLine> mergeAfterChange(const CheckLines& onScreen, std::vector<GuestCheckLine> storedNow);

// btnChangeOrderType: the next enabled ORDER_TYPES row after the current type
// (table order), the first after the last or an unknown type; nothing when no
// type is enabled.
std::optional<QString> nextOrderType(db::Database& db, const QString& current);

}  // namespace tamzo::orders
