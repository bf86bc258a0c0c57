#include "orders/openchecklist.h"

#include "ui/design.h"
#include "ui/skins.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace tamzo::orders {

namespace openchecklist_detail {

const QColor kScrim(0x0b, 0x12, 0x1c, 0xb4);
const QColor kMuted(0xb8, 0xc4, 0xd2);
const QColor kCaptionGrey(0x55, 0x55, 0x55);

using ui::setTextColour;

inline ui::Panel* panel(QWidget* parent, const QString& name, const QRect& rect, const QColor& fill)
{
    return ui::makePanel(parent, name, rect, fill);
}

// The caption button of a listed check: the two lines of its caption drawn
// left-aligned, the first (check number and time) bold, the second (amounts)
// in the fixed-pitch face, each at the largest size that fits. The caption
// itself stays as given, carriage return included.
class CheckCaptionButton : public ui::TouchButton {
public:
    using ui::TouchButton::TouchButton;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        const bool pushed = isDown();
        ui::paintSkin(painter, QRectF(rect()), pushed ? pressedSkin() : normalSkin(), false);

        const double s = ui::scaleOf(this);
        const int marginX = std::max(6, static_cast<int>(14 * s));
        const int marginY = std::max(3, static_cast<int>(6 * s));
        QRect content = rect().adjusted(marginX, marginY, -marginX, -marginY - 2);
        if (pushed) content.translate(0, 1);

        const QStringList lines = shownCaption().split(QLatin1Char('\r'));
        const QString first = lines.value(0);
        const QString second = lines.value(1).trimmed();

        QFont top = font();
        top.setBold(true);
        QFont bottom(ui::monoFamily());
        bottom.setStyleHint(QFont::Monospace);
        bottom.setBold(false);
        const double start = font().pointSizeF() > 0 ? font().pointSizeF() : 12;
        double size = start;
        for (; size > start * 0.6; size -= 0.5) {
            top.setPointSizeF(size);
            bottom.setPointSizeF(size * 0.92);
            if (QFontMetrics(top).horizontalAdvance(first) <= content.width()
                && QFontMetrics(bottom).horizontalAdvance(second) <= content.width())
                break;
        }
        painter.setPen(pushed ? touchedTextColor() : textColor());
        const QRect upper(content.left(), content.top(), content.width(), content.height() / 2);
        const QRect lower(content.left(), content.top() + content.height() / 2, content.width(), content.height() / 2);
        painter.setFont(top);
        painter.drawText(upper, Qt::AlignLeft | Qt::AlignVCenter, first);
        painter.setFont(bottom);
        QColor amounts = pushed ? touchedTextColor() : textColor();
        amounts.setAlphaF(0.85);
        painter.setPen(amounts);
        painter.drawText(lower, Qt::AlignLeft | Qt::AlignVCenter, second);
    }
};

}  // namespace openchecklist_detail

OpenCheckList::OpenCheckList(AppContext& context, QWidget* parent) : ui::Panel(parent), context_(context)
{
    setObjectName(QStringLiteral("picMenuEdit"));
    setFill(ui::palette::background);
    ui::place(this, 0, 0, ui::kDesignWidth, ui::kDesignHeight);

    buildList();
    buildKeypad();
    buildDetails();
    buildNotFound();

    // The screen starts with the first filter pressed, on page 1.
    {
        const QSignalBlocker block(btnQuery[0]);
        btnQuery[0]->setChecked(true);
    }
    hide();
}

// ---- building ------------------------------------------------------------------

void OpenCheckList::buildList()
{
    using openchecklist_detail::setTextColour;
    ui::Label* title = ui::makeLabel(this, QStringLiteral("lblMenuEditTitle"), QStringLiteral("Select A Guest Check To Edit"),
                                     QRect(16, 6, 560, 40), 20, true, Qt::AlignLeft | Qt::AlignVCenter);
    setTextColour(title, Qt::white);

    ui::Label* heading = ui::makeLabel(this, QStringLiteral("lblFilterHeading"), QStringLiteral("Filter Guest Checks By:"),
                                       QRect(16, 48, 300, 24), 12, true, Qt::AlignLeft | Qt::AlignVCenter);
    setTextColour(heading, openchecklist_detail::kMuted);

    filterGroup_ = new QButtonGroup(this);
    filterGroup_->setExclusive(true);
    const auto& filters = checkFilters();
    for (int i = 0; i < kCheckFilterCount; ++i) {
        ui::TouchButton* b = ui::makeButton(this, QStringLiteral("btnQuery_%1").arg(i), filters[static_cast<size_t>(i)].caption,
                                            QStringLiteral("CATEGORY_BUTTON_GRAY_MEDIUM"), QStringLiteral("CATEGORY_BUTTON_ORANGE"),
                                            QRect(16 + i * 110, 74, 104, 56), 12);
        b->setToggle(true);
        b->setTag(filters[static_cast<size_t>(i)].filterText);
        filterGroup_->addButton(b, i);
        btnQuery[static_cast<size_t>(i)] = b;
        connect(b, &QAbstractButton::clicked, this, [this, i] { filterTouched(i); });
    }

    // Five checks a page: the caption recalls the check, "Details" shows it.
    for (int slot = 0; slot < kChecksAPage; ++slot) {
        const int top = 142 + slot * 76;
        auto* caption = new openchecklist_detail::CheckCaptionButton(QString(), this);
        caption->setObjectName(QStringLiteral("btnOrderDetails_%1").arg(slot + 1));
        caption->setSkins(QStringLiteral("CATEGORY_BUTTON_WHITE"), QStringLiteral("CATEGORY_BUTTON_GRAY_LIGHT"));
        caption->setTextColors(ui::palette::text, ui::palette::text);
        ui::place(caption, QRect(16, top, 440, 70), 13);
        caption->hide();
        btnOrderDetails[static_cast<size_t>(slot)] = caption;
        connect(caption, &QAbstractButton::clicked, this, [this, slot] { captionTouched(slot); });

        ui::TouchButton* details = ui::makeButton(this, QStringLiteral("btnRecallOrder_%1").arg(slot + 1), QStringLiteral("Details"),
                                                  QStringLiteral("START_BLUE_2"), QStringLiteral("START_2_DOWN"),
                                                  QRect(462, top, 92, 70), 13);
        details->setAccessibleDescriptionName(QStringLiteral("Details of the guest check in row %1").arg(slot + 1));
        details->hide();
        btnRecallOrder[static_cast<size_t>(slot)] = details;
        connect(details, &QAbstractButton::clicked, this, [this, slot] { detailsTouched(slot); });
    }
    lblNoChecks = ui::makeLabel(this, QStringLiteral("lblNoChecks"), QStringLiteral("No open guest checks to show"),
                                QRect(16, 142, 538, 70), 15, false, Qt::AlignCenter);
    setTextColour(lblNoChecks, openchecklist_detail::kMuted);
    lblNoChecks->hide();

    btnOpenChecksBack = ui::makeButton(this, QStringLiteral("btnOpenChecksBack"), QStringLiteral("\u25C0"), QStringLiteral("KEY"),
                                       QStringLiteral("KEY"), QRect(16, 526, 110, 64), 20);
    btnOpenChecksBack->setAccessibleDescriptionName(QStringLiteral("Previous page of guest checks"));
    btnOpenChecksBack->hide();
    lblOpenChecksPage = ui::makeLabel(this, QStringLiteral("lblOpenChecksPage"), QStringLiteral("Page 1 Of 1"),
                                      QRect(132, 526, 306, 64), 16, true, Qt::AlignCenter);
    setTextColour(lblOpenChecksPage, Qt::white);
    btnOpenChecksForward = ui::makeButton(this, QStringLiteral("btnOpenChecksForward"), QStringLiteral("\u25B6"),
                                          QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(444, 526, 110, 64), 20);
    btnOpenChecksForward->setAccessibleDescriptionName(QStringLiteral("Next page of guest checks"));
    btnOpenChecksForward->hide();
    connect(btnOpenChecksBack, &QAbstractButton::clicked, this, &OpenCheckList::backTouched);
    connect(btnOpenChecksForward, &QAbstractButton::clicked, this, &OpenCheckList::forwardTouched);
}

void OpenCheckList::buildKeypad()
{
    using openchecklist_detail::setTextColour;
    ui::Panel* pad = openchecklist_detail::panel(this, QStringLiteral("picCheckIdPad"), QRect(570, 142, 218, 448),
                                                 QColor(0x12, 0x1a, 0x24));
    ui::Label* heading = ui::makeLabel(pad, QStringLiteral("lblCheckIdHeading"), QStringLiteral("Guest Check ID"),
                                       QRect(8, 4, 202, 28), 13, true, Qt::AlignCenter);
    setTextColour(heading, Qt::white);

    txtMenuEditcheckID = ui::makeKeypadField(pad, QStringLiteral("txtMenuEditcheckID"), QStringLiteral("Guest Check ID"), QRect(8, 34, 202, 50), 22,
                                   QColor(0xf0, 0x8a, 0x24), 4);

    // 1 2 3 / 4 5 6 / 7 8 9 / Clear 0 back, then Go.
    constexpr int kKeyW = 64, kKeyH = 64, kGap = 5, kLeft = 8, kTop = 92;
    auto keyRect = [&](int row, int column) {
        return QRect(kLeft + column * (kKeyW + kGap), kTop + row * (kKeyH + kGap), kKeyW, kKeyH);
    };
    for (int d = 0; d <= 9; ++d) {
        const int row = d == 0 ? 3 : (d - 1) / 3;
        const int column = d == 0 ? 1 : (d - 1) % 3;
        ui::TouchButton* key = ui::makeButton(pad, QStringLiteral("btnMenuEditNumber_%1").arg(d), QString::number(d),
                                              QStringLiteral("KEY"), QStringLiteral("KEY"), keyRect(row, column), 20);
        key->setTag(d);
        btnMenuEditNumber[static_cast<size_t>(d)] = key;
        connect(key, &QAbstractButton::clicked, this, [this, d] { digitTouched(d); });
    }
    btnMenuEditClear = ui::makeButton(pad, QStringLiteral("btnMenuEditClear"), QStringLiteral("Clear"),
                                      QStringLiteral("CATEGORY_BUTTON_YELLOW"), QStringLiteral("CATEGORY_BUTTON_ORANGE"),
                                      keyRect(3, 0), 13);
    btnBackspace = ui::makeButton(pad, QStringLiteral("btnBackspace"), QStringLiteral("\u25C4"), QStringLiteral("KEY"),
                                  QStringLiteral("KEY"), keyRect(3, 2), 20);
    btnBackspace->setAccessibleDescriptionName(QStringLiteral("Backspace"));
    btnSearch = ui::makeButton(pad, QStringLiteral("btnSearch"), QStringLiteral("Go"), QStringLiteral("START_GREEN_2"),
                               QStringLiteral("START_2_DOWN"), QRect(kLeft, kTop + 4 * (kKeyH + kGap) + 4, 202, 68), 20);
    connect(btnMenuEditClear, &QAbstractButton::clicked, txtMenuEditcheckID, &QLineEdit::clear);
    connect(btnBackspace, &QAbstractButton::clicked, this,
            [this] { txtMenuEditcheckID->setText(checkIdField::backspace(txtMenuEditcheckID->text())); });
    connect(btnSearch, &QAbstractButton::clicked, this, &OpenCheckList::goTouched);

    // Cancel stands apart from Go, at the top right.
    btnUnload = ui::makeButton(this, QStringLiteral("btnUnload"), QStringLiteral("Cancel"), QStringLiteral("CATEGORY_BUTTON_MAROON"),
                               QStringLiteral("CATEGORY_BUTTON_RED"), QRect(628, 8, 160, 58), 17);
    connect(btnUnload, &QAbstractButton::clicked, this, &OpenCheckList::cancelled);
}

void OpenCheckList::buildDetails()
{
    using openchecklist_detail::setTextColour;
    picCheckDetails = openchecklist_detail::panel(this, QStringLiteral("picCheckDetails"),
                                                  QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight), openchecklist_detail::kScrim);
    picCheckDetails->hide();
    ui::Panel* card = openchecklist_detail::panel(picCheckDetails, QStringLiteral("picCheckDetailsCard"), QRect(50, 20, 700, 560),
                                                  ui::palette::panel);
    ui::makeLabel(card, QStringLiteral("lblCheckDetailsTitle"), QStringLiteral("Guest Check Details"), QRect(16, 8, 668, 42), 20,
                  true, Qt::AlignCenter);

    // The lines with their totals on the left.
    guestcheck_edit = new ui::GuestCheckList(card);
    guestcheck_edit->setObjectName(QStringLiteral("guestcheck_edit"));
    guestcheck_edit->setAccessibleName(QStringLiteral("Lines of the guest check"));
    ui::place(guestcheck_edit, QRect(16, 56, 330, 318), 12);
    guestcheck_edit->setVisibleColumnWidthsTwips(3330, 1500);
    btnCheckDetailsUp = ui::makeButton(card, QStringLiteral("btnCheckDetailsUp"), QStringLiteral("\u25B2"), QStringLiteral("KEY"),
                                       QStringLiteral("KEY"), QRect(16, 378, 162, 48), 16);
    btnCheckDetailsUp->setAccessibleDescriptionName(QStringLiteral("Earlier lines of the guest check"));
    btnCheckDetailsDown = ui::makeButton(card, QStringLiteral("btnCheckDetailsDown"), QStringLiteral("\u25BC"),
                                         QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(184, 378, 162, 48), 16);
    btnCheckDetailsDown->setAccessibleDescriptionName(QStringLiteral("Later lines of the guest check"));
    connect(btnCheckDetailsUp, &QAbstractButton::clicked, this, [this] { scrollDetails(-1); });
    connect(btnCheckDetailsDown, &QAbstractButton::clicked, this, [this] { scrollDetails(1); });

    ui::Panel* totals = openchecklist_detail::panel(card, QStringLiteral("picCheckDetailsTotals"), QRect(16, 432, 330, 112),
                                                    QColor(0x12, 0x1a, 0x24));
    const struct {
        const char* caption;
        ui::Label** amount;
        const char* name;
        int top;
        double points;
    } sums[] = {{"SUBTOTAL", &lblSubtotal_Edit, "lblSubtotal_Edit", 6, 13},
                {"TAX", &lblTax_Edit, "lblTax_Edit", 34, 13},
                {"TOTAL", &lbltotal_Edit, "lbltotal_Edit", 68, 18}};
    for (const auto& r : sums) {
        const bool total = r.points > 13;
        ui::Label* caption = ui::makeLabel(totals, QStringLiteral("%1Caption").arg(QString::fromLatin1(r.name)),
                                           QString::fromLatin1(r.caption), QRect(12, r.top, 120, total ? 38 : 26), r.points, total,
                                           Qt::AlignLeft | Qt::AlignVCenter);
        setTextColour(caption, total ? QColor(Qt::white) : openchecklist_detail::kMuted);
        ui::Label* amount = ui::Label::amount(totals);
        amount->setObjectName(QString::fromLatin1(r.name));
        QFont f = amount->font();
        f.setBold(total);
        amount->setFont(f);
        setTextColour(amount, Qt::white);
        ui::place(amount, QRect(130, r.top, 188, total ? 38 : 26), r.points);
        amount->setText(Money().toText());
        *r.amount = amount;
    }
    auto* rule = new QFrame(totals);
    rule->setObjectName(QStringLiteral("lineCheckDetailsTotals"));
    rule->setStyleSheet(QStringLiteral("background: #3a4a5e;"));
    ui::place(rule, 12, 64, 306, 1);

    // The check's values on the right.
    const struct {
        const char* caption;
        ui::Label** value;
        const char* name;
    } rows[] = {{"CHECK ID:", &lblCheckID_Recall, "lblCheckID_Recall"},
                {"SERVER:", &lblServerName_Recall, "lblServerName_Recall"},
                {"GUESTS:", &lblGuests_Recall, "lblGuests_Recall"},
                {"TABLE:", &lblOrderTable_Recall, "lblOrderTable_Recall"},
                {"ORDER TYPE:", &lblOrderType_Recall, "lblOrderType_Recall"},
                {"LOCATION:", &lblLocation_Recall, "lblLocation_Recall"},
                {"DISCOUNT:", &lblDiscount_Recall, "lblDiscount_Recall"}};
    int top = 60;
    for (const auto& r : rows) {
        ui::Label* caption = ui::makeLabel(card, QStringLiteral("%1Caption").arg(QString::fromLatin1(r.name)),
                                           QString::fromLatin1(r.caption), QRect(364, top, 130, 40), 12, true,
                                           Qt::AlignLeft | Qt::AlignVCenter);
        setTextColour(caption, openchecklist_detail::kCaptionGrey);
        *r.value = ui::makeLabel(card, QString::fromLatin1(r.name), QString(), QRect(494, top, 192, 40), 15, false,
                                 Qt::AlignLeft | Qt::AlignVCenter);
        top += 46;
    }

    btnAcceptOrder = ui::makeButton(card, QStringLiteral("btnAcceptOrder"), QStringLiteral("Accept"),
                                    QStringLiteral("START_GREEN_2"), QStringLiteral("START_2_DOWN"), QRect(364, 462, 156, 80), 19);
    btnExitCheckDetails = ui::makeButton(card, QStringLiteral("btnExitCheckDetails"), QStringLiteral("Cancel"),
                                         QStringLiteral("CATEGORY_BUTTON_MAROON"), QStringLiteral("CATEGORY_BUTTON_RED"),
                                         QRect(530, 462, 156, 80), 19);
    connect(btnAcceptOrder, &QAbstractButton::clicked, this, &OpenCheckList::acceptTouched);
    connect(btnExitCheckDetails, &QAbstractButton::clicked, picCheckDetails, &QWidget::hide);
}

void OpenCheckList::buildNotFound()
{
    picDoesntExist = openchecklist_detail::panel(this, QStringLiteral("picDoesntExist"),
                                                 QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight), openchecklist_detail::kScrim);
    picDoesntExist->hide();
    ui::Panel* card = openchecklist_detail::panel(picDoesntExist, QStringLiteral("picDoesntExistCard"), QRect(170, 140, 460, 320),
                                                  ui::palette::panel);
    ui::Label* bang = ui::makeLabel(card, QStringLiteral("lblDoesntExistBang"), QStringLiteral("!"), QRect(20, 20, 60, 60), 26, true);
    bang->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 30px; }").arg(ui::palette::danger.name()));
    ui::makeLabel(card, QStringLiteral("lblDoesntExistTitle"), QStringLiteral("Invalid Check ID"), QRect(96, 20, 344, 60), 20, true,
                  Qt::AlignLeft | Qt::AlignVCenter);
    ui::makeLabel(card, QStringLiteral("lblDoesntExist"), QStringLiteral("The Check ID Does Not Exist"), QRect(20, 96, 420, 34), 15,
                  true, Qt::AlignLeft | Qt::AlignVCenter);
    ui::Label* hint = ui::makeLabel(card, QStringLiteral("lblDoesntExistHint"),
                                    QStringLiteral("Please verify that the check number is correct and try again."),
                                    QRect(20, 132, 420, 70), 14, false, Qt::AlignLeft | Qt::AlignTop);
    hint->setWordWrap(true);
    btnTryAgain = ui::makeButton(card, QStringLiteral("btnTryAgain"), QStringLiteral("Try Again"), QStringLiteral("START_BLUE_2"),
                                 QStringLiteral("START_2_DOWN"), QRect(130, 218, 200, 76), 18);
    connect(btnTryAgain, &QAbstractButton::clicked, picDoesntExist, &QWidget::hide);
}

// ---- the list ------------------------------------------------------------------

void OpenCheckList::get_all_checks(const QString& filterText)
{
    setUpdatesEnabled(false);
    const OpenCheckPage listing = orders::get_all_checks(context_.database(), filterText, page_, context_.current_user_id);
    page_ = listing.page;
    pageCount_ = listing.pageCount;
    lblOpenChecksPage->setText(listing.pageLabel);
    if (listing.showForward) btnOpenChecksForward->show();
    for (size_t slot = 0; slot < btnOrderDetails.size(); ++slot) {
        const bool shown = slot < listing.rows.size();
        if (shown) {
            const OpenCheckRow& row = listing.rows[slot];
            btnOrderDetails[slot]->setCaption(row.caption);
            btnOrderDetails[slot]->setTag(row.checkId);
            btnRecallOrder[slot]->setTag(row.checkId);
        }
        btnOrderDetails[slot]->setVisible(shown);
        btnRecallOrder[slot]->setVisible(shown);
    }
    lblNoChecks->setVisible(listing.rows.empty());
    setUpdatesEnabled(true);
}

void OpenCheckList::filterTouched(int index)
{
    btnQuery[static_cast<size_t>(index)]->setChecked(true);
    page_ = 1;
    filter_ = filterOfButton(index);
    get_all_checks(filter_);
}

void OpenCheckList::forwardTouched()
{
    page_ = pageForward(page_, pageCount_);
    btnOpenChecksBack->show();
    get_all_checks(filter_);
}

void OpenCheckList::backTouched()
{
    page_ = pageBack(page_);
    get_all_checks(filter_);
}

void OpenCheckList::captionTouched(int slot)
{
    requestRecall(btnOrderDetails[static_cast<size_t>(slot)]->tag().toLongLong());
}

void OpenCheckList::detailsTouched(int slot)
{
    showCheckDetails(btnRecallOrder[static_cast<size_t>(slot)]->tag().toLongLong());
}

void OpenCheckList::requestRecall(qint64 checkId)
{
    emit recallRequested(checkId);
    txtMenuEditcheckID->clear();
}

// ---- the keypad ----------------------------------------------------------------

void OpenCheckList::digitTouched(int digit)
{
    txtMenuEditcheckID->setText(checkIdField::appendDigit(txtMenuEditcheckID->text(), digit));
}

void OpenCheckList::goTouched()
{
    const std::optional<qint64> checkId = checkIdField::checkToRecall(txtMenuEditcheckID->text());
    if (!checkId) {
        showNotFound();
        return;
    }
    requestRecall(*checkId);
}

void OpenCheckList::showKeypadField()
{
    txtMenuEditcheckID->show();
}

void OpenCheckList::showNotFound()
{
    txtMenuEditcheckID->clear();
    if (isHidden()) showOver();
    picDoesntExist->showOver();
}

void OpenCheckList::hideOverlays()
{
    picCheckDetails->hide();
    picDoesntExist->hide();
}

// ---- the details ---------------------------------------------------------------

void OpenCheckList::showCheckDetails(qint64 checkId)
{
    detailsCheckId_ = checkId;
    const CheckDetails details = readCheckDetails(context_.database(), checkId);

    guestcheck_edit->clear();
    for (const GuestCheckLine& line : details.lines) guestcheck_edit->addLine(line.columns());
    lblSubtotal_Edit->setText(details.totals.subtotalText());
    lblTax_Edit->setText(details.totals.taxText());
    lbltotal_Edit->setText(details.totals.totalText());

    // A check that is gone shows no values of the check shown before it.
    lblCheckID_Recall->setText(details.checkIdText);
    lblServerName_Recall->setText(details.serverName);
    lblGuests_Recall->setText(details.guestsText);
    lblOrderTable_Recall->setText(details.table);
    lblOrderType_Recall->setText(details.orderType);
    lblLocation_Recall->setText(details.location);
    lblDiscount_Recall->setText(details.discount);

    if (!details.found)
        ui::showMessage(this, kCheckVanishedMessage, QStringLiteral("TAMZO"), ui::MessageIcon::Warning);
    else
        emit detailsShown(checkId, details.guests, details.customerId);

    if (isHidden()) showOver();
    picCheckDetails->showOver();
    guestcheck_edit->scrollToTop();
}

void OpenCheckList::acceptTouched()
{
    picCheckDetails->hide();
    requestRecall(detailsCheckId_);
}

void OpenCheckList::scrollDetails(int direction)
{
    QScrollBar* bar = guestcheck_edit->verticalScrollBar();
    const int step = std::max(1, bar->pageStep() - 1);
    bar->setValue(bar->value() + direction * step);
}

}  // namespace tamzo::orders
