/*
 * Writes and reads the CHECK_TOKENS rows that tell a terminal whether its own write landed.
 * newCheckToken makes a token, recordCheckToken stores it inside the write's transaction, and
 * findCheckToken looks it up later. A write that adds several checks records slipToken(token, n)
 * for each one and reads them back together with findSlipTokens.
 */
#include "orders/service/checktokens.h"

#include <QtCore/QUuid>

#include <algorithm>

namespace tamzo::orders {

QString newCheckToken()
{
    // Id128 gives the bare 32 hex digits, with no braces or hyphens.
    return QUuid::createUuid().toString(QUuid::Id128);
}

bool recordCheckToken(db::Database& db, const QString& token, qint64 checkId, QString* error)
{
    const db::InsertResult r = db.insert(QStringLiteral("CHECK_TOKENS"),
                                         {{QStringLiteral("TOKEN"), token}, {QStringLiteral("CHECK_ID"), checkId}});
    // A null error pointer only skips copying the message; the result is returned either way.
    if (!r.ok() && error) *error = r.status.message;
    return r.ok();
}

TokenLookup findCheckToken(db::Database& db, const QString& token)
{
    TokenLookup out;
    const db::Result r = db.query(QStringLiteral("SELECT CHECK_ID FROM CHECK_TOKENS WHERE TOKEN = ?"), {token});
    // A failed query leaves answered false, so the caller cannot read a missing row as proof the
    // write did not happen.
    if (!r.ok()) return out;
    out.answered = true;
    if (const db::Row* row = r.first()) out.checkId = row->integer(u"CHECK_ID");
    return out;
}

QString slipToken(const QString& token, int slip)
{
    return token + u'/' + QString::number(slip);
}

SlipLookup findSlipTokens(db::Database& db, const QString& token)
{
    SlipLookup out;
    const db::Result r = db.query(QStringLiteral("SELECT TOKEN, CHECK_ID FROM CHECK_TOKENS WHERE TOKEN LIKE ?"),
                                  {QVariant(token + QStringLiteral("/%"))});
    if (!r.ok()) return out;
    out.answered = true;
    std::vector<std::pair<int, qint64>> found;
    for (const db::Row& row : r.rows)
        found.emplace_back(row.text(u"TOKEN").section(u'/', 1).toInt(), row.integer(u"CHECK_ID"));
    std::sort(found.begin(), found.end());
    for (const auto& [slip, id] : found) out.checkIds.push_back(id);
    return out;
}

}  // namespace tamzo::orders
