#pragma once
// The tokens by which a terminal finds its own write again. A write that adds
// or closes a check (an order finished, a split, a settlement) records a
// random token in CHECK_TOKENS in the same transaction. When the answer to
// its COMMIT is lost, the terminal asks whether the token is stored: stored,
// the write happened; not stored (and the server answered), it did not. The
// token is unique, so a write repeated with the same token never lands twice.

#include "core/db/database.h"

#include <QtCore/QString>

#include <optional>
#include <vector>

namespace tamzo::orders {

// A new random token (32 hex digits).
QString newCheckToken();

// Records token for checkId inside the caller's transaction.
bool recordCheckToken(db::Database& db, const QString& token, qint64 checkId, QString* error);

// Whether token is stored: answered is false when the database could not be
// asked (the outcome stays unknown); checkId is the check it was written with.
struct TokenLookup {
    bool answered = false;
    std::optional<qint64> checkId;
};
TokenLookup findCheckToken(db::Database& db, const QString& token);

// The tokens of a write that adds several checks (a split's slips): token
// "/1", "/2" … in order.
QString slipToken(const QString& token, int slip);
// The checks recorded under the slip tokens of token, in slip order; answered
// as above, checkIds empty when none is stored.
struct SlipLookup {
    bool answered = false;
    std::vector<qint64> checkIds;
};
SlipLookup findSlipTokens(db::Database& db, const QString& token);

}  // namespace tamzo::orders
