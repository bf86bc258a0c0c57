#pragma once
// Quick pay: the payment of a quick-serve order taken the moment it is
// stored. Six payment buttons (cash, four cards, debit) record what was
// tendered; the drawer opens for cash only. The check is closed as the
// settlement screen closes it (see settlement.h). No widgets: frmQuickPay
// draws this.

#include "payment/service/settlement.h"

namespace tamzo::payment {

inline constexpr int kQuickPayButtons = 6;

// The tender code of payment button `button` (0 Cash, 1 Visa, 2 Amex,
// 3 MasterCard, 4 Discover, 5 Debit); empty for any other index.
QString quickPayTender(int button);
// The drawer opens for cash only.
bool quickPayOpensDrawer(const QString& transactionType);
// The OPERATIONS row of a quick payment names its tender: "CASH OUT - CASH
// TRANSACTION" for cash, "CASH OUT - CC_VISA TRANSACTION" for a Visa card.
QString quickPayAction(const QString& transactionType);

// Takes the payment: closes the check with the button's tender (refused when
// short, already settled, voided, changed since expectedStamp was read, or
// missing) and opens the drawer for cash. token: the payment's token while the
// panel shows the check (see PaymentRequest).
SettleOutcome takeQuickPayment(AppContext& context, printing::Printing& printing, qint64 checkId,
                               const QString& transactionType, Money balanceDue, Money tendered,
                               const orders::CheckStamp& expectedStamp = {}, const QString& token = {});

}  // namespace tamzo::payment
