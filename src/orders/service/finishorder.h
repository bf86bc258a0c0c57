#pragma once
// "FINISH ORDER" as one use case, for a new check and for a recalled one: the
// drink rule that may stop it, the order type's surcharge on a new check,
// storing or rewriting the check, and what the order screen is told
// afterwards (the check's number, or why nothing was written and what to show).
// No widgets: the screen disables itself, calls run() and shows the outcome.

#include "core/context.h"
#include "orders/service/bar.h"
#include "orders/service/finishing.h"
#include "orders/service/guestcheck.h"
#include "orders/service/menu.h"
#include "orders/service/openchecks.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace tamzo::orders {

// The drink rule at finishing: with FORCE_DRINKS on, an order that is not
// take-out needs at least one drink of the drink category for each guest.
// Quick serve is never held up by it.
bool drinksMissingAtFinish(const GuestCheck& check, const std::optional<MenuPreferences>& prefs);
// The same items at the same prices, in the same order (a stored check's lines
// against the order on the screen).
bool sameItems(const std::vector<GuestCheckLine>& stored, const std::vector<GuestCheckLine>& shown);

struct FinishOutcome {
    enum class Kind {
        Stored,           // written; checkId is its number
        DrinksNeeded,     // the drink rule stops finishing: nothing written, the check unchanged
        NothingToFinish,  // the check has no lines: nothing happens
        Changed,          // a recalled check changed on another terminal: loaded again with this terminal's new lines
        Missing,          // a recalled check that is no longer stored: nothing written
        Closed,           // a recalled check settled since (or a closed check recalled to view): nothing written
        Voided,           // a recalled check voided since it was recalled: nothing written
        Failed,           // the database refused: nothing written, the check as it was
        Unknown           // the answer was lost and the database cannot say yet whether the
                          // order is stored: the check as it was; finishing it again is safe
    };
    Kind kind = Kind::Failed;
    qint64 checkId = 0;
    bool recalled = false;    // a recalled check was (to be) rewritten
    bool quickServe = false;  // a quick-serve order: quick pay follows
    QString message;          // what the screen says when nothing was stored
    bool ok() const { return kind == Kind::Stored; }
};

class FinishOrder {
public:
    explicit FinishOrder(AppContext& context) : context_(context) {}

    // Finishes the order in check. recalledStamp is the recalled check's
    // stamp as it was read; it moves on when the check is loaded again after
    // another terminal changed it. prefs: the FORCE settings as last read.
    // A stored new check takes its number (check.setCheckId and the context's
    // current_check_id); on any failure the check is as it was before. The
    // order's token (check.orderToken, made on the first try) goes with every
    // try, so an order whose first try was stored though its answer was lost
    // is found, not stored again. A closed check recalled to view is refused.
    FinishOutcome run(GuestCheck& check, CheckStamp& recalledStamp, const std::optional<MenuPreferences>& prefs,
                      const QDateTime& now = QDateTime::currentDateTime());

    // The bar's FINISH: the slip stored at the table "Bar" with one guest for
    // each drink or special (modifier lines are not guests). The drink rule
    // and the order type's surcharge do not apply. A slip loaded from a stored
    // check (a reopened tab, a recalled check) rewrites that check under its
    // stamp, as run() does: never a second check holding the same lines.
    FinishOutcome runBar(GuestCheck& check, CheckStamp& recalledStamp,
                         const QDateTime& now = QDateTime::currentDateTime());

private:
    FinishOutcome finish(GuestCheck& check, CheckStamp& recalledStamp, const std::optional<MenuPreferences>& prefs,
                         const QDateTime& now, bool bar);
    FinishOutcome storeNew(GuestCheck& check, bool withSurcharge, const QDateTime& now, bool* foundEarlier);
    FinishOutcome rewriteRecalled(GuestCheck& check, CheckStamp& recalledStamp,
                                  const std::optional<MenuPreferences>& prefs, const QDateTime& now);

    AppContext& context_;
};

}  // namespace tamzo::orders
