#pragma once
// Splitting one open check into two, three or four new checks ("slips"):
// reading the check onto the board, the board itself (its slips, the slip
// count, moving an item with its attached lines from one slip to another, the
// slips' totals), the split's list, and storing the
// slips. Storing is all or nothing: the new checks with their lines and log
// rows are written and the source check with its lines removed in one
// transaction, and only while the check is still open, not voided (unless the
// user has the manager override) and unchanged since it was put on the board.

#include "core/context.h"
#include "core/db/database.h"
#include "core/money.h"
#include "orders/service/openchecks.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <array>
#include <optional>
#include <vector>

namespace tamzo::payment {

inline constexpr int kMaxSlips = 4;
inline constexpr int kMinSlips = 2;

// One line of the source check, as stored, and as it travels to its slip: a
// line keeps its text, price (a discount stays negative), tax, item type,
// item ids, tax rate and take-out mark on its new check; its bound item is
// renumbered to where its item stands there.
struct SplitLine {
    QString text;                     // ITEM_NAME
    Money price;                      // PRICE
    Money tax;                        // TAX
    QString itemType;                 // ITEM_TYPE
    std::optional<qint64> itemId;     // ITEM_ID
    std::optional<qint64> listIndex;  // LIST_INDEX: the id of what was ordered
    std::optional<qint64> boundItem;  // BOUND_ITEM: the item's position on the source check
    QString takeOut;                  // TAKE_OUT
    QString taxRate;                  // TAX_TYPE
    QDateTime checkTime;              // CHECK_TIME (invalid when null)
    int sourcePosition = 0;           // position (from 1) on the source check

    // A line whose text begins with a space belongs to the item above it.
    bool isAttached() const { return text.startsWith(QLatin1Char(' ')); }
    // The board's "Price" and hidden tax cells: money text, empty for 0.
    QString priceText() const;
    QString taxText() const;
};

// The check on the board: its master row, its server and its lines.
struct SplitSource {
    qint64 checkId = 0;
    QDateTime date;
    QString orderType;   // ORDER_TYPE
    QString table;       // TABLE_STRING
    int guests = 0;      // GUESTS
    QString serverName;  // "First L."
    QString terminalId;  // TERMINAL_ID (the details' location)
    qint64 customerId = 0;
    Money subtotal;  // SUB_TOTAL
    Money tax;       // TAX
    bool closed = false;
    bool voided = false;
    std::vector<SplitLine> lines;  // in line order
    // The check as it was read; a split is refused once it differs.
    orders::CheckStamp stamp;

    Money total() const { return subtotal + tax; }
};

// The check with its server (the master row joined with USERS) and its lines;
// nullopt when there is no such check or its server is not on file.
std::optional<SplitSource> readSplitSource(db::Database& db, qint64 checkId);

// Whether a check read onto the board may be split by the user.
enum class SplitRefusal {
    None,    // it may
    Closed,  // it has been settled
    Voided   // it is voided and the user lacks the manager override
};
SplitRefusal refusalFor(db::Database& db, const SplitSource& source, qint64 userId);

// The slip totals.
struct SlipTotals {
    Money subtotal;
    Money tax;
    Money total() const { return subtotal + tax; }
};

// The board: four slips, of which the first two, three or four are in use;
// the check's lines start on slip 1. Slips are numbered 1 to 4.
class SplitBoard {
public:
    SplitBoard() = default;

    // Every line of the check onto slip 1, the other slips emptied; the slip
    // count stays.
    void load(const std::vector<SplitLine>& lines);
    void clear();

    int slipCount() const { return slipCount_; }
    // "2", "3", "4": refused (false, nothing changes) when a slip that would
    // go out of use still holds lines; 4 is always taken.
    bool setSlipCount(int count);
    bool isInUse(int slip) const { return slip >= 1 && slip <= slipCount_; }

    const std::vector<SplitLine>& slip(int slip) const;
    int lineCount(int slip) const { return static_cast<int>(this->slip(slip).size()); }
    bool isEmpty() const;  // no line on any slip

    // The selected line of a slip (its index), -1 for none. One line of the
    // board is selected at a time: selecting one unselects the others.
    int selected(int slip) const;
    void select(int slip, int index);  // out of range: none

    // Moves slip `from`'s selected item, with the attached lines under it, to
    // the end of slip `to` (both in use and different), and selects it there
    // (so the opposite button moves it back).
    // Nothing moves (false) when nothing is selected, the slip is empty, or
    // the selected line is an attached line.
    bool move(int from, int to);

    // The sums of a slip's prices and taxes, exact.
    SlipTotals totals(int slip) const;

    // The slips that hold lines, in slip order (storeSplit renumbers their
    // bound items).
    std::vector<std::vector<SplitLine>> slipsToStore() const;

private:
    std::array<std::vector<SplitLine>, kMaxSlips> slips_{};
    std::array<int, kMaxSlips> selected_{-1, -1, -1, -1};
    int slipCount_ = kMinSlips;
};

// The bound items of a slip's lines renumbered to the slip: an attached line
// points at the item it travels with; another line that had a bound item
// points at that line's new position when it is on the same slip, and at
// nothing otherwise.
std::vector<SplitLine> renumberBoundItems(std::vector<SplitLine> slip);

// What is written for a split.
struct SplitRequest {
    qint64 sourceCheckId = 0;
    orders::CheckStamp expectedStamp;  // SplitSource::stamp
    qint64 userId = 0;                 // the user splitting: the new checks' server
    QString orderType;
    QString table;
    int guests = 0;
    QString terminalId;  // this terminal (AppContext::current_terminal_id)
    QDateTime now;
    std::vector<std::vector<SplitLine>> slips;  // SplitBoard::slipsToStore()
    // The split's token (orders::newCheckToken), kept while the check is on
    // the board: each slip's check is recorded under orders::slipToken. Empty:
    // a token of its own for this one try.
    QString token;
};

// The request to split source on this terminal: the context's user and
// terminal, the source check's order type, table and guests.
SplitRequest splitRequestFor(const AppContext& context, const SplitSource& source,
                             std::vector<std::vector<SplitLine>> slips,
                             const QDateTime& now = QDateTime::currentDateTime());

struct SplitOutcome {
    enum class Kind {
        Split,        // written: newChecks are the new checks' numbers, in slip order
        Nothing,      // no slip holds a line: nothing written
        Changed,      // another terminal changed the check since it was read: nothing written
        Missing,      // the check is no longer in the database: nothing written
        Closed,       // the check has been settled: nothing written
        Voided,       // the check is voided and the user lacks the manager override: nothing written
        CardPending,  // a card payment of the check is under way or of unknown outcome: nothing written
        Failed,       // the database refused: nothing written (message says why)
        Unknown       // the answer to COMMIT was lost and the database could not be asked
                      // afterwards: it may or may not be stored
    };
    Kind kind = Kind::Failed;
    std::vector<qint64> newChecks;
    QString message;
    bool ok() const { return kind == Kind::Split; }
};

// Stores the split in one transaction: per slip a new open check (DATE now,
// the splitting user, GUESTS, the slip's SUB_TOTAL and TAX rounded to the
// cent, TRANSACTION_TYPE " ", ORDER_TYPE, TABLE_STRING, TERMINAL_ID), its log
// rows "NEW_GUEST_CHECK" (the new number) and "SPLIT_GUEST_CHECK" (the source
// check's number) and its lines, their bound items renumbered to the slip
// (renumberBoundItems) and its token; then the source check's lines and
// master row are deleted. Any refusal or failure leaves the database as it
// was. A split whose tokens are stored already (tried before, its answer
// lost) is found, not written again; when the answer to COMMIT is lost the
// tokens say whether it was stored.
SplitOutcome storeSplit(db::Database& db, const SplitRequest& request);

}  // namespace tamzo::payment
