#include "payment/service/quickpay.h"

namespace tamzo::payment {

QString quickPayTender(int button)
{
    const std::vector<QString>& tenders = quickPayTenders();
    if (button < 0 || button >= static_cast<int>(tenders.size())) return {};
    return tenders[static_cast<size_t>(button)];
}

bool quickPayOpensDrawer(const QString& transactionType)
{
    return transactionType == kTenderCash;
}

SettleOutcome takeQuickPayment(AppContext& context, printing::Printing& printing, qint64 checkId, const QString& transactionType,
                               Money balanceDue, Money tendered)
{
    return settleAndOpenDrawer(context, printing, {checkId, transactionType, balanceDue, tendered},
                               quickPayOpensDrawer(transactionType));
}

}  // namespace tamzo::payment
