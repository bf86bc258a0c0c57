#pragma once
// The Quickview cases' checks: three open checks of $10.80 (on TERMINAL01,
// or the first there and the others on TERMINAL02) and one settled check of
// $5.40 on the terminal named.

#include "common/checkbuilder.h"
#include "core/money.h"

#include <QtCore/QVariant>

namespace tamzo::test {

inline void storeQuickviewChecks(db::Database& db, const char* settledTerminal, bool openOnTwoTerminals = false)
{
    for (int i = 0; i < 3; ++i)
        CheckBuilder(db)
            .terminal(openOnTwoTerminals && i > 0 ? "TERMINAL02" : "TERMINAL01")
            .totals(QVariant::fromValue(Money::fromCents(1000)), QVariant::fromValue(Money::fromCents(80)))
            .closed(false)
            .store();
    CheckBuilder(db)
        .terminal(settledTerminal)
        .totals(QVariant::fromValue(Money::fromCents(500)), QVariant::fromValue(Money::fromCents(40)))
        .closed(true)
        .store();
}

}  // namespace tamzo::test
