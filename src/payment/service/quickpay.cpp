/*
 * Maps the six quick-pay buttons to their tenders and closes the check through
 * settleAndOpenDrawer, with a log action naming the tender and the drawer opened only for cash.
 */
#include "payment/service/quickpay.h"

namespace tamzo::payment {

QString quickPayTender(int button)
{
    const std::vector<QString>& tenders = quickPayTenders();
    // An index outside the list gives an empty tender instead of an out-of-range read.
    if (button < 0 || button >= static_cast<int>(tenders.size())) return {};
    return tenders[static_cast<size_t>(button)];
}

bool quickPayOpensDrawer(const QString& transactionType)
{
    return transactionType == kTenderCash;
}

QString quickPayAction(const QString& transactionType)
{
    // Cash keeps the plain cash-out action; any other code is embedded as it stands.
    return transactionType == kTenderCash ? kCashOutAction
                                          : QStringLiteral("CASH OUT - %1 TRANSACTION").arg(transactionType);
}

SettleOutcome takeQuickPayment(AppContext& context, printing::Printing& printing, qint64 checkId,
                               const QString& transactionType, Money balanceDue, Money tendered,
                               const orders::CheckStamp& expectedStamp, const QString& token)
{
    return settleAndOpenDrawer(
        context, printing,
        {checkId, transactionType, balanceDue, tendered, quickPayAction(transactionType), expectedStamp, token},
        quickPayOpensDrawer(transactionType));
}

}  // namespace tamzo::payment
