/*
 * Runs FINISH ORDER for the order screen and the bar. It checks that the order can be finished,
 * stores it as a new check or rewrites the recalled one through the finishing writers, and turns
 * each outcome into a FinishOutcome with its message. finish picks the path from the context's
 * menu edit mode and the check number, and gives the check an order token. The token is kept
 * through failed tries so that a retry finds an earlier write, and it is cleared only after
 * success. When a retried new order turns out to be stored already with other items, it is
 * rewritten as a recalled check. recalledStamp is updated in place whenever the check is loaded
 * again.
 */
#include "orders/service/finishorder.h"

#include "core/logs.h"
#include "orders/service/checktokens.h"
#include "orders/service/customers.h"

namespace tamzo::orders {

bool drinksMissingAtFinish(const GuestCheck& check, const std::optional<MenuPreferences>& prefs)
{
    // Quick serve and take-out orders never need drinks. Otherwise, drinks are needed only when
    // preferences are given, forceDrinks is set and there are fewer drinks than guests: for
    // example, 4 guests and 3 drinks.
    if (check.orderType == u"QUICK SERVE") return false;
    return !check.take_out_order && prefs && prefs->forceDrinks && check.drink_count < check.guests;
}

bool sameItems(const std::vector<GuestCheckLine>& stored, const std::vector<GuestCheckLine>& shown)
{
    // Lines are compared position by position on text and price to the cent only. A reordered,
    // added or removed line makes the lists differ, while tax and other columns are ignored.
    if (stored.size() != shown.size()) return false;
    for (size_t i = 0; i < stored.size(); ++i)
        if (stored[i].text != shown[i].text ||
            stored[i].priceOrZero().roundedToCent() != shown[i].priceOrZero().roundedToCent())
            return false;
    return true;
}

FinishOutcome FinishOrder::run(GuestCheck& check, CheckStamp& recalledStamp,
                               const std::optional<MenuPreferences>& prefs, const QDateTime& now)
{
    return finish(check, recalledStamp, prefs, now, false);
}

FinishOutcome FinishOrder::runBar(GuestCheck& check, CheckStamp& recalledStamp, const QDateTime& now)
{
    // An empty bar check keeps its table and guests, so finish reports NothingToFinish with the
    // check unchanged.
    if (!check.lines().isEmpty()) {
        check.table = kBarTable;
        check.guests = barGuestCount(check.lines());
    }
    return finish(check, recalledStamp, std::nullopt, now, true);
}

FinishOutcome FinishOrder::finish(GuestCheck& check, CheckStamp& recalledStamp,
                                  const std::optional<MenuPreferences>& prefs, const QDateTime& now, bool bar)
{
    const bool quickServe = !bar && check.orderType == u"QUICK SERVE";
    // A check is treated as recalled only in menu edit mode and only when it already has a number.
    const bool recalled = context_.menu_edit_mode == MenuEditMode::MenuEdit && check.checkId() > 0;
    FinishOutcome out;
    out.recalled = recalled;
    out.quickServe = quickServe;
    // The order of these checks decides the answer. Drinks are checked first (except at the bar),
    // then emptiness, then view-only, so an empty order that lacks drinks reports DrinksNeeded.
    if (!bar && drinksMissingAtFinish(check, prefs)) {
        out.kind = FinishOutcome::Kind::DrinksNeeded;
        return out;
    }
    if (check.lines().isEmpty()) {
        out.kind = FinishOutcome::Kind::NothingToFinish;
        return out;
    }
    if (check.viewOnly) {
        out.kind = FinishOutcome::Kind::Closed;
        out.checkId = check.checkId();
        out.message = QStringLiteral("Check %1 is closed. It can be viewed but not changed.").arg(check.checkId());
        return out;
    }
    // The token is made once per order and survives failed and unknown tries, which lets the
    // writers find an earlier write of the same order.
    if (check.orderToken.isEmpty()) check.orderToken = newCheckToken();
    bool foundEarlier = false;
    FinishOutcome done = recalled ? rewriteRecalled(check, recalledStamp, prefs, now)
                                  : storeNew(check, !bar && !quickServe, now, &foundEarlier);
    if (foundEarlier) {
        // An earlier try of this order was stored after all (its answer was
        // lost), as the order stood then. Items added or taken off on the
        // screen since are brought onto that check the way a recalled check
        // is rewritten; nothing of it has gone to the kitchen yet.
        db::Database& db = context_.database();
        const std::optional<StoredCheck> earlier = readStoredCheck(db, done.checkId);
        if (!earlier || !sameItems(earlier->lines, check.lines().lines())) {
            context_.menu_edit_mode = MenuEditMode::MenuEdit;
            if (earlier) recalledStamp = earlier->stamp;
            // A fresh token is needed because the old one is now recorded on that check.
            // rewriteRecalledCheck would find it and report Stored without writing the new items.
            check.orderToken = newCheckToken();
            done = rewriteRecalled(check, recalledStamp, prefs, now);
        }
    }
    // The token served its order; a later write is another one.
    if (done.ok()) check.orderToken.clear();
    // Reports whether the check was recalled when FINISH was touched, even after the switch to a
    // rewrite above.
    done.recalled = recalled;
    done.quickServe = quickServe;
    return done;
}

FinishOutcome FinishOrder::storeNew(GuestCheck& check, bool withSurcharge, const QDateTime& now, bool* foundEarlier)
{
    db::Database& db = context_.database();
    FinishOutcome out;
    // The order type's surcharge joins the check before it is stored; quick
    // serve and the bar have none.
    std::optional<int> surcharge;
    // addLine's result is kept so that the surcharge line can be taken off again if the store does
    // not succeed.
    if (withSurcharge)
        if (const std::optional<LineRequest> line = surchargeLine(db, check.orderType, check.totals().subtotal,
                                                                  customerDeliveryCharge(db, check.order_customer_id)))
            surcharge = addLine(check, *line);
    check.beginFinishing();
    CheckHeader header = headerOf(check, context_.current_user_id, context_.current_terminal_id, now);
    header.token = check.orderToken;
    const StoredCheckOutcome stored = storeNewCheck(db, header, check.lines());
    if (!stored.ok()) {
        // Nothing was written (or it is not known yet): the order stays as it
        // was, to be finished again.
        if (surcharge) check.removeLine(*surcharge);
        check.finishing_order = false;
        // An unknown outcome is logged under its own code and told apart from a refusal, because
        // the token still lets the next try find the check.
        if (stored.kind == StoredCheckOutcome::Kind::Unknown) {
            log_error(context_, QStringLiteral("FR_ME#0103"), QStringLiteral("The order's outcome is unknown"),
                      stored.message);
            out.kind = FinishOutcome::Kind::Unknown;
            out.message = QStringLiteral(
                "The connection to the database was lost while the order was being stored, so it is not "
                "known yet whether it was stored. Nothing was sent to the kitchen.\r"
                "It is still on the screen: touch FINISH ORDER again when the database answers. "
                "It will not be stored twice.");
            return out;
        }
        log_error(context_, QStringLiteral("FR_ME#0101"), QStringLiteral("The order could not be stored"),
                  stored.message);
        out.kind = FinishOutcome::Kind::Failed;
        out.message = QStringLiteral(
                          "The order could not be stored, so nothing was sent to the kitchen.\r"
                          "It is still on the screen: touch FINISH ORDER to try again.\r\r%1")
                          .arg(stored.message);
        return out;
    }
    check.setCheckId(stored.checkId);
    context_.current_check_id = stored.checkId;
    *foundEarlier = stored.foundByToken;
    out.kind = FinishOutcome::Kind::Stored;
    out.checkId = stored.checkId;
    return out;
}

FinishOutcome FinishOrder::rewriteRecalled(GuestCheck& check, CheckStamp& recalledStamp,
                                           const std::optional<MenuPreferences>& prefs, const QDateTime& now)
{
    db::Database& db = context_.database();
    FinishOutcome out;
    const qint64 checkId = check.checkId();
    out.checkId = checkId;
    check.beginFinishing();
    CheckHeader header = headerOf(check, context_.current_user_id, context_.current_terminal_id, now);
    header.token = check.orderToken;
    const StoredCheckOutcome stored = rewriteRecalledCheck(db, checkId, recalledStamp, header, check.lines());
    if (stored.ok()) {
        out.kind = FinishOutcome::Kind::Stored;
        return out;
    }
    // Every outcome past this point leaves the check unfinished, ready for another try.
    check.finishing_order = false;
    if (stored.kind == StoredCheckOutcome::Kind::Changed) {
        // Another terminal changed the check since it was recalled: load it
        // again as it is now, with this terminal's new lines still on it.
        if (const std::optional<StoredCheck> current = readStoredCheck(db, checkId)) {
            const QString forceCategory = prefs ? prefs->forceCategory : QString();
            check.loadLinesAsGiven(mergeAfterChange(check.lines(), current->lines), forcedDrinkTest(db, forceCategory));
            // The new stamp is what lets the next FINISH ORDER rewrite the reloaded check.
            recalledStamp = current->stamp;
            check.guests = current->guests;
        }
        out.kind = FinishOutcome::Kind::Changed;
        out.message = QStringLiteral(
                          "Check %1 was changed on another terminal after you recalled it.\r"
                          "It has been loaded again with the other terminal's items; your new items are still on it.\r"
                          "Check it and touch FINISH ORDER again.")
                          .arg(checkId);
    } else if (stored.kind == StoredCheckOutcome::Kind::Closed || stored.kind == StoredCheckOutcome::Kind::Voided) {
        const bool closed = stored.kind == StoredCheckOutcome::Kind::Closed;
        // Only a settled check becomes view-only, so finish refuses it with the Closed message
        // next time. A voided check stays editable on the screen.
        check.viewOnly = closed;
        out.kind = closed ? FinishOutcome::Kind::Closed : FinishOutcome::Kind::Voided;
        out.message = QStringLiteral(
                          "Check %1 was %2 after you recalled it, so it was not changed and nothing was sent to the "
                          "kitchen.")
                          .arg(checkId)
                          .arg(closed ? QStringLiteral("settled") : QStringLiteral("voided"));
    } else if (stored.kind == StoredCheckOutcome::Kind::Unknown) {
        log_error(context_, QStringLiteral("FR_ME#0103"), QStringLiteral("The recalled check's outcome is unknown"),
                  stored.message);
        out.kind = FinishOutcome::Kind::Unknown;
        out.message = QStringLiteral(
                          "The connection to the database was lost while check %1 was being stored, so it is not known "
                          "yet whether your changes were stored. Nothing was sent to the kitchen.\r"
                          "They are still on the screen: touch FINISH ORDER again when the database answers. "
                          "They will not be stored twice.")
                          .arg(checkId);
    } else if (stored.kind == StoredCheckOutcome::Kind::Missing) {
        out.kind = FinishOutcome::Kind::Missing;
        out.message = QStringLiteral(
                          "Check %1 is no longer in the database (it may have been voided or moved), so it was not "
                          "changed and nothing was sent to the kitchen.")
                          .arg(checkId);
    } else {
        log_error(context_, QStringLiteral("FR_ME#0102"), QStringLiteral("The recalled check could not be stored"),
                  stored.message);
        out.kind = FinishOutcome::Kind::Failed;
        out.message = QStringLiteral(
                          "Check %1 could not be stored, so nothing was sent to the kitchen.\r"
                          "It is still on the screen: touch FINISH ORDER to try again.\r\r%2")
                          .arg(checkId)
                          .arg(stored.message);
    }
    return out;
}

}  // namespace tamzo::orders
