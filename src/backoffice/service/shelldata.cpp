/*
 * Reads and writes the back-office shell's own small tables, and works out the Quickview totals
 * and the height of the designer's shell. TIP_STATUS and TIP_OF_THE_DAY_COUNTER are each used as a
 * single-row table: the lowest-ID row is the one read and updated, and a row is inserted when
 * there is none. nextTip reads the tips, picks one and stores its number in one transaction, so
 * the counter follows the tip last returned.
 */
#include "backoffice/service/shelldata.h"

namespace tamzo::backoffice {

std::optional<bool> readTipStatus(db::Database& db)
{
    // Only the lowest-ID row counts; an empty table gives nullopt, just as a failed read does.
    const auto row = db.queryRow(QStringLiteral("SELECT TIP_STATUS FROM TIP_STATUS ORDER BY ID"));
    if (!row) return std::nullopt;
    return row->yesNo(u"TIP_STATUS");
}

bool writeTipStatus(db::Database& db, bool show)
{
    const auto status = db.transaction([show](db::Database& t) {
        const auto row = t.queryRow(QStringLiteral("SELECT ID FROM TIP_STATUS ORDER BY ID"));
        if (!row) return t.insert(QStringLiteral("TIP_STATUS"), {{QStringLiteral("TIP_STATUS"), show}}).ok();
        return t.exec(QStringLiteral("UPDATE TIP_STATUS SET TIP_STATUS = ? WHERE ID = ?"), {show, row->integer(u"ID")})
            .ok();
    });
    return status.ok;
}

std::optional<Tip> nextTip(db::Database& db)
{
    std::optional<Tip> shown;
    const auto status = db.transaction([&shown](db::Database& t) {
        const db::Result tips = t.query(QStringLiteral("SELECT TIP_NO, TIPS FROM TIP_OF_THE_DAY ORDER BY ID"));
        if (!tips.ok() || tips.empty()) return false;
        const auto counter =
            t.queryRow(QStringLiteral("SELECT ID, TIP_NUMBER FROM TIP_OF_THE_DAY_COUNTER ORDER BY ID"));
        // A missing counter row counts as 0, so the first call looks for TIP_NO 1. With TIP_NUMBER
        // 3, wanted is 4: a row whose TIP_NO is 4 is shown and 4 is stored. With no such row, the
        // lowest-ID tip is shown as number 1 and 1 is stored, which starts the cycle again.
        const qint64 wanted = (counter ? counter->integer(u"TIP_NUMBER") : 0) + 1;
        Tip tip{1, tips.rows.front().text(u"TIPS")};
        for (const db::Row& row : tips.rows) {
            if (!row.isNull(u"TIP_NO") && row.integer(u"TIP_NO") == wanted) {
                tip = {static_cast<int>(wanted), row.text(u"TIPS")};
                break;
            }
        }
        const bool stored =
            counter
                ? t.exec(QStringLiteral("UPDATE TIP_OF_THE_DAY_COUNTER SET TIP_NUMBER = ? WHERE ID = ?"),
                         {tip.number, counter->integer(u"ID")})
                      .ok()
                : t.insert(QStringLiteral("TIP_OF_THE_DAY_COUNTER"), {{QStringLiteral("TIP_NUMBER"), tip.number}}).ok();
        shown = tip;
        return stored;
    });
    // A tip whose number could not be stored is still shown: the next one
    // then starts from the same place again.
    (void)status;
    return shown;
}

std::optional<Quickview> readQuickview(db::Database& db)
{
    const auto row = db.queryRow(QStringLiteral(
        "SELECT COUNT(DISTINCT TERMINAL_ID) AS TERMINALS, COUNT(*) AS SLIPS,"
        " SUM(CASE WHEN CLOSED = FALSE THEN 1 ELSE 0 END) AS OPEN_SLIPS,"
        " CAST(SUM(CASE WHEN CLOSED = FALSE THEN COALESCE(SUB_TOTAL, 0) + COALESCE(TAX, 0) ELSE 0 END) AS BIGINT)"
        " AS OPEN_TOTAL,"
        " CAST(SUM(CASE WHEN CLOSED = FALSE THEN 0 ELSE COALESCE(SUB_TOTAL, 0) + COALESCE(TAX, 0) END) AS BIGINT)"
        " AS CLOSED_TOTAL"
        " FROM GUEST_CHECK_MASTER"));
    if (!row) return std::nullopt;
    Quickview q;
    q.activeTerminals = row->integer(u"TERMINALS");
    q.totalSlips = row->integer(u"SLIPS");
    q.openSlips = row->integer(u"OPEN_SLIPS");
    q.openTotal = row->money(u"OPEN_TOTAL");
    q.cashInDrawer = row->money(u"CLOSED_TOTAL");
    return q;
}

int designerShellHeightTwips(int screenHeightPixels)
{
    constexpr int kTallest = 9400;
    const int screenTwips = screenHeightPixels * 15;
    // 768 px is 11520 twips, so the result is the cap of 9400. 600 px is 9000 twips, less 100
    // gives 8900. 626 px gives 9290, which is below the cap.
    return screenTwips > kTallest ? kTallest : screenTwips - 100;
}

}  // namespace tamzo::backoffice
