/*
 * Builds and drives the split screen. A check picker chooses an open check, and loadCheck
 * validates it and puts its lines on a SplitBoard, which the four slip columns show with move
 * buttons between them. Each change to the board, such as a move or a new slip count, goes through
 * board_ and is then redrawn by recompute. recompute rebuilds each slip's list, colours and
 * totals, then calls showSlipCount to show or hide columns and lay out the move buttons. PRINT
 * SLIPS sends the board's slips to storeSplit with the token made when the check was loaded. It
 * prints each new check on success; otherwise it reloads the check, leaves the board or keeps it,
 * depending on the outcome.
 */
#include "payment/frmsplit.h"

#include "orders/service/checktokens.h"

#include "core/logs.h"
#include "payment/checklists.h"
#include "payment/service/voids.h"
#include "receipts/service/guestcheckprint.h"
#include "ui/skins.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QCloseEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace tamzo::payment {

namespace frmsplit_detail {

// Column of slip n on the board.
constexpr int kSlipTop = 64;
constexpr int kSlipWidth = 190;
constexpr int kSlipHeight = 456;
// Columns are 190 wide with an 8 gap, so each starts 198 after the one before: slip 1 at 8, slip 2
// at 206, slip 3 at 404 and slip 4 at 602, which ends at 792.
constexpr int slipLeft(int slip)
{
    return 8 + (slip - 1) * 198;
}
// The move buttons' row inside a slip's column.
constexpr int kMoveTop = 368;
constexpr int kMoveHeight = 82;
constexpr int kMoveLeft = 4;
// kMoveWidth is the inner width that all of a column's visible move buttons share; showSlipCount
// divides it among however many are shown.
constexpr int kMoveWidth = 182;

using ui::setTextColour;

// Makes a money label with the given weight and colour, placed at the rect and font size given. It
// starts with the text of a default Money() until recompute writes the slip's real totals into it.
ui::Label* amount(QWidget* parent, const QString& name, const QRect& rect, double points, bool bold,
                  const QColor& colour)
{
    ui::Label* a = ui::Label::amount(parent);
    a->setObjectName(name);
    QFont f = a->font();
    f.setBold(bold);
    a->setFont(f);
    setTextColour(a, colour);
    ui::place(a, rect, points);
    a->setText(Money().toText());
    return a;
}

QString ordinal(int slip)
{
    static const char* const names[] = {"first", "second", "third", "fourth"};
    // The slip is clamped into 1..4 before indexing, so an out-of-range slip reads as "first" or
    // "fourth" instead of indexing outside the four names.
    return QString::fromLatin1(names[std::clamp(slip, 1, 4) - 1]);
}

}  // namespace frmsplit_detail

// The board is built first, so the picker and the details panel are later siblings and stack above
// it. Then filter 0 is chosen, and the "2" button is pressed, which goes through slipCountTouched
// to set two slips and lay out the columns.
frmSplit::frmSplit(AppContext& context, printing::Printing& printing, QWidget* parent)
    : ui::Screen(parent, u"frmSplit", u"Select A Guest Check To Split"), context_(context), printing_(printing)
{
    buildBoard();
    buildList();
    buildDetails();

    picSelectCheck->chooseFilter(0);
    btnTwoChecks->press();
}

ui::GuestCheckList* frmSplit::slipList(int slip) const
{
    // Maps slip 1..4 to its list at index slip − 1; any other number gives null instead of
    // indexing outside the array.
    if (slip < 1 || slip > kMaxSlips) return nullptr;
    return slipLists[static_cast<size_t>(slip - 1)];
}

ui::TouchButton* frmSplit::moveButton(int from, int to) const
{
    // Both ends must be in 1..4. A button from a slip to itself is never made, so the diagonal
    // gives null even for valid numbers.
    if (from < 1 || from > kMaxSlips || to < 1 || to > kMaxSlips) return nullptr;
    return move[static_cast<size_t>(from - 1)][static_cast<size_t>(to - 1)];
}

// ---- building --------------------------------------------------------------------

void frmSplit::buildBoard()
{
    namespace d = frmsplit_detail;
    ui::makeLabel(this, QStringLiteral("lblSplitTitle"), QStringLiteral("Split Guest Check"), QRect(12, 2, 380, 34), 20,
                  true, Qt::AlignLeft | Qt::AlignVCenter, Qt::white);
    ui::makeLabel(this, QStringLiteral("lblSplitHint"),
                  QStringLiteral("Touch an item, then an arrow to move it to another slip"), QRect(12, 36, 390, 22), 10,
                  false, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::muted);
    ui::Label* count =
        ui::makeLabel(this, QStringLiteral("lblNumberOfSlips"), QStringLiteral("Number Of Slips"),
                      QRect(400, 6, 170, 52), 13, true, Qt::AlignRight | Qt::AlignVCenter, ui::palette::muted);
    count->setWordWrap(true);
    // Each entry names the member that receives its button and the count it selects. The x
    // position steps 72 per count, so "2" sits at 578, "3" at 650 and "4" at 722.
    const struct {
        ui::TouchButton** button;
        const char* name;
        int slips;
    } counts[] = {{&btnTwoChecks, "btnTwoChecks", 2},
                  {&btnThreeChecks, "btnThreeChecks", 3},
                  {&btnFourChecks, "btnFourChecks", 4}};
    for (const auto& c : counts) {
        ui::TouchButton* b = ui::makeButton(
            this, QString::fromLatin1(c.name), QString::number(c.slips), QStringLiteral("CATEGORY_BUTTON_GRAY_MEDIUM"),
            QStringLiteral("CATEGORY_BUTTON_ORANGE"), QRect(578 + (c.slips - 2) * 72, 6, 66, 52), 20);
        // These are toggles, but showSlipCount sets which one is checked from the board's count. A
        // count the board refuses therefore still shows the count in effect.
        b->setToggle(true);
        b->setAccessibleDescriptionName(QStringLiteral("%1 slips").arg(c.slips));
        const int slips = c.slips;
        connect(b, &QAbstractButton::clicked, this, [this, slips] { slipCountTouched(slips); });
        *c.button = b;
    }

    // All four columns are built whatever the count; showSlipCount later hides the ones that are
    // not in use.
    for (int slip = 1; slip <= kMaxSlips; ++slip) buildSlip(slip);

    ui::TouchButton* cancel = ui::makeButton(this, QStringLiteral("btnCancel"), QStringLiteral("CANCEL"),
                                             QStringLiteral("CATEGORY_BUTTON_MAROON"),
                                             QStringLiteral("CATEGORY_BUTTON_RED"), QRect(8, 528, 170, 64), 18);
    connect(cancel, &QAbstractButton::clicked, this, &QWidget::close);

    // Each entry gives a muted caption 100 wide and, right after it, the value label, stored
    // through its member pointer. loadCheck fills these values.
    const struct {
        const char* caption;
        ui::Label** value;
        const char* name;
        int x, y;
    } info[] = {{"Original Slip#", &lblOriginalCheckID, "lblOriginalCheckID", 190, 530},
                {"Order Type", &lblOrderType, "lblOrderType", 384, 530},
                {"Table", &lblTable, "lblTable", 190, 562},
                {"Guests", &lblGuests, "lblGuests", 384, 562}};
    for (const auto& i : info) {
        ui::makeLabel(this, QString::fromLatin1(i.name) + QStringLiteral("Caption"), QString::fromLatin1(i.caption),
                      QRect(i.x, i.y, 100, 30), 11, false, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::muted);
        *i.value = ui::makeLabel(this, QString::fromLatin1(i.name), QString(), QRect(i.x + 100, i.y, 96, 30), 14, true,
                                 Qt::AlignLeft | Qt::AlignVCenter, Qt::white);
    }
    // A small hidden label holding the check in hand: loadCheck sets it to the loaded id, and
    // printSlips sets it to each new check's id as that check prints.
    lblCheckID = ui::makeLabel(this, QStringLiteral("lblCheckID"), QString(), QRect(0, 0, 10, 10), 8, false,
                               Qt::AlignLeft | Qt::AlignVCenter, Qt::white);
    lblCheckID->hide();

    makeCheckButton =
        ui::makeButton(this, QStringLiteral("makeCheckButton"), QStringLiteral("PRINT SLIPS"),
                       QStringLiteral("START_GREEN_2"), QStringLiteral("START_2_DOWN"), QRect(590, 528, 202, 64), 19);
    // Disabled until loadCheck puts a check on the board; leaveBoard in printSlips disables it
    // again.
    makeCheckButton->setEnabled(false);
    connect(makeCheckButton, &QAbstractButton::clicked, this, &frmSplit::printSlips);
}

void frmSplit::buildSlip(int slip)
{
    namespace d = frmsplit_detail;
    // k is the zero-based index into the per-slip arrays, so slip 1 uses element 0.
    const size_t k = static_cast<size_t>(slip - 1);
    ui::Panel* column =
        ui::makePanel(this, QStringLiteral("picSlip%1").arg(slip),
                      QRect(d::slipLeft(slip), d::kSlipTop, d::kSlipWidth, d::kSlipHeight), ui::palette::panel);
    picSlip[k] = column;
    ui::makeLabel(column, QStringLiteral("lblSlip%1").arg(slip), QStringLiteral("Slip %1").arg(slip),
                  QRect(8, 2, 174, 30), 15, true, Qt::AlignLeft | Qt::AlignVCenter);

    auto* list = new ui::GuestCheckList(column);
    // Object names differ in form by slip: "guestcheck" for slip 1, "guestcheck2" and
    // "guestcheck3", then "guestCheck4" with a capital C.
    list->setObjectName(slip == 1   ? QStringLiteral("guestcheck")
                        : slip == 4 ? QStringLiteral("guestCheck4")
                                    : QStringLiteral("guestcheck%1").arg(slip));
    list->setAccessibleName(QStringLiteral("Slip %1").arg(slip));
    ui::place(list, QRect(4, 34, 182, 236), 11);
    // Rows tall enough to touch one item among many.
    list->setStyleSheet(QStringLiteral("QTreeView::item { padding: 4px 0; }"));
    list->setVisibleColumnWidthsTwips(1770, 900);
    slipLists[k] = list;
    // A press reports a touch on a line that is already current, and currentItemChanged reports
    // any other change of current line. recompute and recolour block the list's signals while they
    // set the current item, so their own changes do not call back here.
    connect(list, &QTreeWidget::itemPressed, this, [this, slip] { lineTouched(slip); });
    connect(list, &QTreeWidget::currentItemChanged, this, [this, slip] { lineTouched(slip); });

    // showSlipCount hides this whole panel through lblSubtotal[k]'s parent, so the three amounts
    // must stay children of it.
    ui::Panel* totals = ui::makePanel(column, QStringLiteral("picSlipTotals%1").arg(slip), QRect(4, 274, 182, 88),
                                      ui::palette::panelDark);
    ui::makeLabel(totals, QStringLiteral("lblSubtotalCaption%1").arg(slip), QStringLiteral("Subtotal:"),
                  QRect(6, 4, 86, 22), 10, false, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::muted);
    lblSubtotal[k] =
        d::amount(totals, QStringLiteral("lblSubtotal%1").arg(slip), QRect(88, 4, 88, 22), 11, false, Qt::white);
    ui::makeLabel(totals, QStringLiteral("lblTaxCaption%1").arg(slip), QStringLiteral("Tax:"), QRect(6, 26, 86, 22), 10,
                  false, Qt::AlignLeft | Qt::AlignVCenter, ui::palette::muted);
    lblTax[k] = d::amount(totals, QStringLiteral("lblTax%1").arg(slip), QRect(88, 26, 88, 22), 11, false, Qt::white);
    ui::makeLabel(totals, QStringLiteral("lblTotalCaption%1").arg(slip), QStringLiteral("Dine-In Total:"),
                  QRect(6, 52, 86, 30), 10, true, Qt::AlignLeft | Qt::AlignVCenter, Qt::white);
    lblTotal[k] = d::amount(totals, QStringLiteral("lblTotal%1").arg(slip), QRect(84, 52, 92, 30), 13, true, Qt::white);

    // Each column gets three buttons, one to every other slip, with arrows pointing left to lower
    // slips and right to higher ones. For example, slip 3 gets "◀ 1", "◀ 2" and "4 ▶". The width
    // of 56 is only a start; showSlipCount lays out the visible ones again.
    for (int to = 1; to <= kMaxSlips; ++to) {
        if (to == slip) continue;
        const QString caption = to < slip ? QStringLiteral("\u25C0 %1").arg(to) : QStringLiteral("%1 \u25B6").arg(to);
        ui::TouchButton* b = ui::makeButton(column, QStringLiteral("move%1_%2").arg(slip).arg(to), caption,
                                            QStringLiteral("START_BLUE_2"), QStringLiteral("START_2_DOWN"),
                                            QRect(d::kMoveLeft, d::kMoveTop, 56, d::kMoveHeight), 18);
        b->setAccessibleDescriptionName(
            QStringLiteral("Move the selected item from slip %1 to slip %2").arg(slip).arg(to));
        connect(b, &QAbstractButton::clicked, this, [this, slip, to] { moveTouched(slip, to); });
        move[k][static_cast<size_t>(to - 1)] = b;
    }

    // For example, slip 3 reads "Touch 3 above to use a third slip". It stays hidden until
    // showSlipCount finds the slip out of use.
    lblSlipUnused[k] = ui::makeLabel(column, QStringLiteral("lblSlipUnused%1").arg(slip),
                                     QStringLiteral("Touch %1 above to use a %2 slip").arg(slip).arg(d::ordinal(slip)),
                                     QRect(12, 120, 166, 150), 14, true, Qt::AlignCenter, ui::palette::muted);
    lblSlipUnused[k]->setWordWrap(true);
    lblSlipUnused[k]->hide();
}

void frmSplit::buildList()
{
    // Starts from the shared settings for a picker of unvoided checks and overrides only this
    // screen's titles, texts and sizes.
    ui::CheckPickerConfig c = unvoidedChecksPicker(context_);
    c.title = QStringLiteral("Select A Guest Check To Split");
    c.second.points = 14;
    c.noChecksText = QStringLiteral("No open guest checks to split");
    c.fieldPoints = 20;
    // Seven digits; an eighth puts "Check ID" in the field, and the next digit starts over.
    c.rule = {7, QStringLiteral("Check ID"), false};
    c.noticeTitle = QStringLiteral("Invalid Check ID");
    c.scrim = ui::palette::scrimDeep;
    picSelectCheck = new ui::CheckPicker(std::move(c), this);
    // A row's own button only loads the check, while Details loads it and then shows the details
    // panel. Both go through rowTouched.
    connect(picSelectCheck, &ui::CheckPicker::checkChosen, this, [this](qint64 id) { rowTouched(id, false); });
    connect(picSelectCheck, &ui::CheckPicker::detailsRequested, this, [this](qint64 id) { rowTouched(id, true); });
    // The number typed on the pad goes straight to loadCheck. emptyEntered only hides the overlays
    // through showBoard and leaves whatever is already on the board.
    connect(picSelectCheck, &ui::CheckPicker::checkEntered, this, [this](qint64 id) { loadCheck(id); });
    connect(picSelectCheck, &ui::CheckPicker::emptyEntered, this, &frmSplit::showBoard);
    connect(picSelectCheck, &ui::CheckPicker::cancelled, this, &QWidget::close);
}

void frmSplit::buildDetails()
{
    namespace d = frmsplit_detail;
    // A full-screen scrim holding the details card, hidden until rowTouched shows it for a check
    // that loaded.
    picCheckDetails = ui::makePanel(this, QStringLiteral("picCheckDetails"),
                                    QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight), ui::palette::scrimDeep);
    picCheckDetails->hide();
    ui::Panel* card = ui::makePanel(picCheckDetails, QStringLiteral("picCheckDetailsCard"), QRect(40, 20, 720, 560),
                                    ui::palette::panel);
    ui::makeLabel(card, QStringLiteral("lblCheckDetailsTitle"), QStringLiteral("Guest Check Details"),
                  QRect(16, 8, 688, 42), 20, true, Qt::AlignCenter);

    detailsLines = ui::makeCheckLines(card,
                                      {.list = QStringLiteral("guestcheck_details"),
                                       .accessibleName = QStringLiteral("Lines of the guest check"),
                                       .upKey = QStringLiteral("btnCheckDetailsUp"),
                                       .downKey = QStringLiteral("btnCheckDetailsDown"),
                                       .totals = {QStringLiteral("picCheckDetailsTotals"),
                                                  {QStringLiteral("lblDetailsSubtotal"),
                                                   QStringLiteral("lblDetailsTax"), QStringLiteral("lblDetailsTotal")},
                                                  {}}},
                                      ui::cardLinesLook(QRect(16, 56, 340, 318), 3450, 1500, 140));

    // loadCheck fills these eight rows by position, so the list of values it passes must keep this
    // order.
    detailsFacts = ui::makeFactRows(card,
                                    {{"CHECK ID:", "lblDetailsCheckID"},
                                     {"ORDER TYPE:", "lblDetailsOrderType"},
                                     {"TABLE:", "lblDetailsTable"},
                                     {"GUESTS:", "lblDetailsGuests"},
                                     {"SERVER:", "lblServerName"},
                                     {"LOCATION:", "lblLocation"},
                                     {"CUSTOMER ID:", "lblCustomerID"},
                                     {"GRATUITY:", "lblGratuity"}},
                                    {.columns = {{374, 140, 190}},
                                     .top = 58,
                                     .height = 40,
                                     .step = 46,
                                     .captionPoints = 12,
                                     .captionBold = true,
                                     .captionColour = ui::palette::caption,
                                     .valuePoints = 15});

    ui::TouchButton* goBack =
        ui::makeButton(card, QStringLiteral("btnExitCheckDetails"), QStringLiteral("Go Back"), QStringLiteral("KEY"),
                       QStringLiteral("KEY"), QRect(374, 462, 156, 82), 18);
    ui::TouchButton* split =
        ui::makeButton(card, QStringLiteral("btnRecallOrderAccept"), QStringLiteral("Split"),
                       QStringLiteral("START_GREEN_2"), QStringLiteral("START_2_DOWN"), QRect(540, 462, 164, 82), 22);
    // Go Back returns to the picker without unloading: the check already loaded stays on the board
    // underneath.
    connect(goBack, &QAbstractButton::clicked, this, [this] {
        picSelectCheck->clearField();
        picCheckDetails->hide();
        picSelectCheck->showOver();
    });
    // The check was already loaded by rowTouched before its details showed, so Split only hides
    // the overlays to reveal the board.
    connect(split, &QAbstractButton::clicked, this, [this] {
        picSelectCheck->clearField();
        picCheckDetails->hide();
        showBoard();
    });
}

// ---- the list --------------------------------------------------------------------

void frmSplit::rowTouched(qint64 checkId, bool withDetails)
{
    // A missing or refused check leaves the picker up, and details show only for a check that
    // loaded.
    if (!loadCheck(checkId)) return;
    if (withDetails) {
        // loadCheck ends with showBoard, which hides the picker, so the picker is shown again
        // first and the details over it. That way Go Back has a picker to return to.
        picSelectCheck->showOver();
        picCheckDetails->showOver();
    }
}

// ---- the board -------------------------------------------------------------------

bool frmSplit::loadCheck(qint64 checkId)
{
    db::Database& db = context_.database();
    // An absent source means no such check. The not-found notice shows, and recompute redraws the
    // board, whose source_ and board_ are untouched.
    std::optional<SplitSource> source = readSplitSource(db, checkId);
    if (!source) {
        picSelectCheck->showNotFound();
        recompute();
        return false;
    }
    // Each refusal clears the typed number and warns before any member changes, so a check already
    // on the board stays there. The voided case is decided with the current user's id.
    switch (refusalFor(db, *source, context_.current_user_id)) {
    case SplitRefusal::Closed:
        picSelectCheck->clearField();
        ui::showWarning(this, QStringLiteral("Check %1 has already been settled, so it cannot be split.").arg(checkId));
        return false;
    case SplitRefusal::Voided:
        picSelectCheck->clearField();
        ui::showWarning(this, kVoidedCheckRefused);
        return false;
    case SplitRefusal::None: break;
    }

    // Updates stay off while many labels and lists change, so the screen repaints once when
    // setUpdatesEnabled(true) runs at the end.
    setUpdatesEnabled(false);
    source_ = std::move(source);
    // Every load gets a fresh token, and printSlips sends it with the request. A reload after a
    // Changed outcome therefore carries a new token.
    token_ = orders::newCheckToken();
    board_.load(source_->lines);
    const QString id = QString::number(checkId);
    lblOriginalCheckID->setText(id);
    lblCheckID->setText(id);
    lblOrderType->setText(source_->orderType);
    lblTable->setText(source_->table);
    lblGuests->setText(QString::number(source_->guests));

    // The location row shows the source's terminal id, and the gratuity row shows a default
    // Money() text.
    detailsFacts.show({id, source_->orderType, source_->table, QString::number(source_->guests), source_->serverName,
                       source_->terminalId, QString::number(source_->customerId), Money().toText()});
    detailsLines.totals.show(source_->subtotal, source_->tax, source_->total());
    detailsLines.list->clear();
    for (const SplitLine& line : source_->lines)
        detailsLines.list->addLine({line.text, line.priceText(), line.taxText()});
    detailsLines.list->scrollToTop();

    picSelectCheck->clearField();
    // Enabled and shown again here because printSlips hides it while storing and leaveBoard
    // disables it.
    makeCheckButton->setEnabled(true);
    makeCheckButton->show();
    // recompute rebuilds the slips from the new board before showBoard uncovers them.
    recompute();
    showBoard();
    setUpdatesEnabled(true);
    return true;
}

void frmSplit::showBoard()
{
    // Hides every overlay, including the picker's not-found notice, leaving only the board in
    // view.
    picCheckDetails->hide();
    picSelectCheck->hideNotFound();
    picSelectCheck->hide();
}

void frmSplit::slipCountTouched(int count)
{
    board_.setSlipCount(count);  // refused while a slip going out of use holds lines
    // The board is redrawn even when it refused the count, so the toggle buttons fall back to the
    // count that is actually in effect.
    showSlipCount();
}

void frmSplit::showSlipCount()
{
    namespace d = frmsplit_detail;
    // Each column's list, colour, title, totals panel and unused notice follow whether the board
    // has that slip in use.
    const int count = board_.slipCount();
    btnTwoChecks->setChecked(count == 2);
    btnThreeChecks->setChecked(count == 3);
    btnFourChecks->setChecked(count == 4);
    for (int slip = 1; slip <= kMaxSlips; ++slip) {
        const size_t k = static_cast<size_t>(slip - 1);
        const bool inUse = board_.isInUse(slip);
        ui::GuestCheckList* list = slipList(slip);
        list->setVisible(inUse);
        list->setEnabled(inUse);
        picSlip[k]->setFill(inUse ? ui::palette::panel : ui::palette::unusedSlip);
        lblSlipUnused[k]->setVisible(!inUse);
        lblSubtotal[k]->parentWidget()->setVisible(inUse);
        // The slip's title label is found by the object name buildSlip gave it.
        picSlip[k]->findChild<ui::Label*>(QStringLiteral("lblSlip%1").arg(slip))->setVisible(inUse);

        // The buttons into the slips in use share the column's width.
        std::vector<ui::TouchButton*> shown;
        for (int to = 1; to <= kMaxSlips; ++to) {
            ui::TouchButton* b = moveButton(slip, to);
            if (!b) continue;
            // A move button shows only when both its own slip and its target are in use.
            const bool visible = inUse && board_.isInUse(to);
            b->setVisible(visible);
            if (visible) shown.push_back(b);
        }
        // An unused column has no visible buttons, so it keeps its old button geometry.
        if (shown.empty()) continue;
        constexpr int kGap = 6;
        const int n = static_cast<int>(shown.size());
        // With four slips in use, each column shows three buttons of (182 − 12) / 3 = 56, at x 4,
        // 66 and 128. With three slips, two buttons of 88 sit at 4 and 98; with two slips, one
        // button fills all 182.
        const int width = (d::kMoveWidth - kGap * (n - 1)) / n;
        for (int i = 0; i < n; ++i)
            ui::setDesignRect(shown[static_cast<size_t>(i)],
                              QRect(d::kMoveLeft + i * (width + kGap), d::kMoveTop, width, d::kMoveHeight));
    }
}

void frmSplit::moveTouched(int from, int to)
{
    board_.move(from, to);  // nothing moves for an attached line or no selection
    // recompute rebuilds every slip, because a move changes both the source slip and the target
    // slip.
    recompute();
}

void frmSplit::lineTouched(int slip)
{
    // Reads the index from the list's current item, so it serves both signals. When no item is
    // current, the touch is ignored.
    ui::GuestCheckList* list = slipList(slip);
    QTreeWidgetItem* item = list->currentItem();
    if (!item) return;
    board_.select(slip, list->indexOfTopLevelItem(item));
    // recolour reads every slip's selection from the board, so all four slips are refreshed after
    // select, not only the one touched.
    for (int other = 1; other <= kMaxSlips; ++other) recolour(other);
}

void frmSplit::recolour(int slip)
{
    // The selected item and the lines attached to it show blue.
    ui::GuestCheckList* list = slipList(slip);
    const std::vector<SplitLine>& lines = board_.slip(slip);
    const int selected = board_.selected(slip);
    int groupEnd = selected;
    if (selected >= 0 && !lines[static_cast<size_t>(selected)].isAttached())
        while (groupEnd + 1 < static_cast<int>(lines.size()) && lines[static_cast<size_t>(groupEnd + 1)].isAttached())
            ++groupEnd;
    // The list's signals are blocked so that clearing the current item does not call lineTouched
    // and reselect the line.
    if (selected < 0 && list->currentItem()) {
        // A later touch of the same line selects it again.
        const QSignalBlocker block(list);
        list->setCurrentIndex(QModelIndex());
    }
    for (int i = 0; i < list->lineCount(); ++i) {
        const bool highlighted = selected >= 0 && i >= selected && i <= groupEnd;
        list->setLineColor(
            i, highlighted ? ui::GuestCheckList::LineColor::Highlighted : ui::GuestCheckList::LineColor::New);
    }
}

void frmSplit::recompute()
{
    // Every slip list is rebuilt from the board, including the lists of unused slips.
    setUpdatesEnabled(false);
    for (int slip = 1; slip <= kMaxSlips; ++slip) {
        const size_t k = static_cast<size_t>(slip - 1);
        ui::GuestCheckList* list = slipList(slip);
        // Blocking the list's signals keeps clear and setCurrentItem from calling lineTouched
        // while the board is being shown.
        const QSignalBlocker block(list);
        list->clear();
        const int selected = board_.selected(slip);
        for (const SplitLine& line : board_.slip(slip)) list->addLine({line.text, line.priceText(), line.taxText()});
        recolour(slip);
        // The board's selection is restored as the current item and scrolled into view, so a moved
        // group stays visible and touched on its new slip.
        if (selected >= 0) {
            list->setCurrentItem(list->topLevelItem(selected));
            list->showLine(selected);
        }
        const SlipTotals totals = board_.totals(slip);
        lblSubtotal[k]->setText(totals.subtotal.toText());
        lblTax[k]->setText(totals.tax.toText());
        lblTotal[k]->setText(totals.total().toText());
    }
    // showSlipCount runs last, so the visibility of columns and buttons matches the count after
    // the lists are filled.
    showSlipCount();
    setUpdatesEnabled(true);
}

// ---- PRINT SLIPS -------------------------------------------------------------------

void frmSplit::printSlips()
{
    // Without a check on the board there is nothing to store.
    if (!source_) return;
    // Hidden while storing so it cannot be touched twice. It is shown again below on every outcome
    // that keeps the screen open.
    makeCheckButton->hide();
    setUpdatesEnabled(false);
    db::Database& db = context_.database();
    // The board gives only the slips to store, and the request carries the token made when this
    // check was loaded.
    SplitRequest request = splitRequestFor(context_, *source_, board_.slipsToStore());
    request.token = token_;
    const SplitOutcome outcome = storeSplit(db, request);
    setUpdatesEnabled(true);

    if (outcome.ok()) {
        // Prints in the order storeSplit returned, setting current_check_id to each new check in
        // turn, so after the loop it holds the last one.
        for (const qint64 checkId : outcome.newChecks) {
            lblCheckID->setText(QString::number(checkId));
            context_.current_check_id = checkId;
            receipts::print_guest_check(db, printing_, checkId);
        }
        emit slipsPrinted(outcome.newChecks);
        close();
        return;
    }

    makeCheckButton->show();
    const qint64 checkId = source_->checkId;
    // Empties the board and returns to a refreshed picker. It is used for outcomes where this
    // check can no longer be split from here.
    const auto leaveBoard = [this] {
        source_.reset();
        board_.clear();
        makeCheckButton->setEnabled(false);
        recompute();
        picSelectCheck->refresh();
        picSelectCheck->showOver();
    };
    switch (outcome.kind) {
    case SplitOutcome::Kind::Changed:
        ui::showWarning(
            this,
            QStringLiteral("Check %1 was changed on another terminal while it was on the board, so it was not split.\r"
                           "It has been loaded again as it is now: move its items and touch PRINT SLIPS again.")
                .arg(checkId));
        // Reloads the check as it now reads, with a new token. If the check no longer loads
        // because it is gone, settled or refused, the screen falls back to leaving the board.
        if (!loadCheck(checkId)) leaveBoard();
        return;
    case SplitOutcome::Kind::Missing:
        ui::showWarning(
            this, QStringLiteral("Check %1 is no longer in the database (it may have been split or archived on another "
                                 "terminal), so nothing was written.")
                      .arg(checkId));
        leaveBoard();
        return;
    case SplitOutcome::Kind::Closed:
        ui::showWarning(this, QStringLiteral("Check %1 has already been settled, so it cannot be split.").arg(checkId));
        leaveBoard();
        return;
    case SplitOutcome::Kind::Voided:
        ui::showWarning(this, kVoidedCheckRefused);
        leaveBoard();
        return;
    case SplitOutcome::Kind::CardPending:
        ui::showWarning(this, outcome.message);
        leaveBoard();
        return;
    // Leaves the board and screen as they were, with no message.
    case SplitOutcome::Kind::Nothing: return;
    case SplitOutcome::Kind::Unknown:
        log_error(context_, QStringLiteral("FR_SP#0102"), QStringLiteral("The split's outcome is unknown"),
                  outcome.message);
        // The board stays as it is: PRINT SLIPS again finds the split if it
        // was stored.
        ui::showWarning(
            this, QStringLiteral("The connection to the database was lost while the slips were being stored, so it "
                                 "is not known yet whether check %1 was split.\r"
                                 "Touch PRINT SLIPS again when the database answers: it will not be split twice.")
                      .arg(checkId));
        return;
    // Failed and Split leave the switch for the general failure below, which keeps the board
    // loaded so PRINT SLIPS can be touched again.
    case SplitOutcome::Kind::Failed:
    case SplitOutcome::Kind::Split: break;
    }
    log_error(context_, QStringLiteral("FR_SP#0101"), QStringLiteral("The split slips could not be stored"),
              outcome.message);
    ui::showWarning(this,
                    QStringLiteral("The slips could not be stored, so nothing was changed: check %1 is as it was.\r"
                                   "Touch PRINT SLIPS to try again.\r\r%2")
                        .arg(checkId)
                        .arg(outcome.message));
}

}  // namespace tamzo::payment
