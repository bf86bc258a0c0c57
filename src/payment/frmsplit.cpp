#include "payment/frmsplit.h"

#include "core/logs.h"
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

const QColor kScrim(0x0b, 0x12, 0x1c, 0xc8);
const QColor kMuted(0xb8, 0xc4, 0xd2);
const QColor kCaptionGrey(0x55, 0x5b, 0x66);
const QColor kDark(0x12, 0x1a, 0x24);
const QColor kUnusedSlip(0x2a, 0x37, 0x48);

// Column of slip n on the board.
constexpr int kSlipTop = 64;
constexpr int kSlipWidth = 190;
constexpr int kSlipHeight = 456;
constexpr int slipLeft(int slip) { return 8 + (slip - 1) * 198; }
// The move buttons' row inside a slip's column.
constexpr int kMoveTop = 368;
constexpr int kMoveHeight = 82;
constexpr int kMoveLeft = 4;
constexpr int kMoveWidth = 182;

using ui::setTextColour;

inline ui::Panel* panel(QWidget* parent, const QString& name, const QRect& rect, const QColor& fill)
{
    return ui::makePanel(parent, name, rect, fill);
}

ui::Label* label(QWidget* parent, const QString& name, const QString& text, const QRect& rect, double points, bool bold,
                 const QColor& colour, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    ui::Label* l = ui::makeLabel(parent, name, text, rect, points, bold, align);
    setTextColour(l, colour);
    return l;
}

ui::Label* amount(QWidget* parent, const QString& name, const QRect& rect, double points, bool bold, const QColor& colour)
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

// A listed check: its number and time bold on the first line, the amounts in
// the fixed-pitch face on the second, each as large as fits.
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
        QRect content = rect().adjusted(std::max(6, int(14 * s)), std::max(3, int(6 * s)), -std::max(6, int(14 * s)),
                                        -std::max(3, int(6 * s)) - 2);
        if (pushed) content.translate(0, 1);
        const QStringList lines = caption().split(QLatin1Char('\r'));
        const QString first = lines.value(0);
        const QString second = lines.value(1).trimmed();
        QFont top = font();
        top.setBold(true);
        QFont bottom(ui::monoFamily());
        bottom.setStyleHint(QFont::Monospace);
        const double start = font().pointSizeF() > 0 ? font().pointSizeF() : 12;
        for (double size = start; size > start * 0.6; size -= 0.5) {
            top.setPointSizeF(size);
            bottom.setPointSizeF(size * 0.92);
            if (QFontMetrics(top).horizontalAdvance(first) <= content.width() &&
                QFontMetrics(bottom).horizontalAdvance(second) <= content.width())
                break;
        }
        painter.setPen(pushed ? touchedTextColor() : textColor());
        const int half = content.height() / 2;
        painter.setFont(top);
        painter.drawText(QRect(content.left(), content.top(), content.width(), half), Qt::AlignLeft | Qt::AlignVCenter, first);
        painter.setFont(bottom);
        painter.drawText(QRect(content.left(), content.top() + half, content.width(), half), Qt::AlignLeft | Qt::AlignVCenter,
                         second);
    }
};

QString ordinal(int slip)
{
    static const char* const names[] = {"first", "second", "third", "fourth"};
    return QString::fromLatin1(names[std::clamp(slip, 1, 4) - 1]);
}

}  // namespace frmsplit_detail

frmSplit::frmSplit(AppContext& context, printing::Printing& printing, QWidget* parent)
    : ui::Screen(parent), context_(context), printing_(printing)
{
    setObjectName(QStringLiteral("frmSplit"));
    setWindowTitle(QStringLiteral("Select A Guest Check To Split"));
    QPalette p = palette();
    p.setColor(QPalette::Window, ui::palette::background);
    setPalette(p);
    setAutoFillBackground(true);

    buildBoard();
    buildList();
    buildPad();
    buildDetails();
    buildNotFound();

    filterTouched(0);
    btnTwoChecks->press();
}

ui::GuestCheckList* frmSplit::slipList(int slip) const
{
    switch (slip) {
    case 1: return guestcheck;
    case 2: return guestcheck2;
    case 3: return guestcheck3;
    case 4: return guestCheck4;
    default: return nullptr;
    }
}

ui::TouchButton* frmSplit::moveButton(int from, int to) const
{
    if (from < 1 || from > kMaxSlips || to < 1 || to > kMaxSlips) return nullptr;
    return move[static_cast<size_t>(from - 1)][static_cast<size_t>(to - 1)];
}

// ---- building --------------------------------------------------------------------

void frmSplit::buildBoard()
{
    namespace d = frmsplit_detail;
    d::label(this, QStringLiteral("lblSplitTitle"), QStringLiteral("Split Guest Check"), QRect(12, 2, 380, 34), 20, true, Qt::white);
    d::label(this, QStringLiteral("lblSplitHint"), QStringLiteral("Touch an item, then an arrow to move it to another slip"),
             QRect(12, 36, 390, 22), 10, false, d::kMuted);
    ui::Label* count = d::label(this, QStringLiteral("lblNumberOfSlips"), QStringLiteral("Number Of Slips"), QRect(400, 6, 170, 52),
                                13, true, d::kMuted, Qt::AlignRight | Qt::AlignVCenter);
    count->setWordWrap(true);
    const struct {
        ui::TouchButton** button;
        const char* name;
        int slips;
    } counts[] = {{&btnTwoChecks, "btnTwoChecks", 2}, {&btnThreeChecks, "btnThreeChecks", 3}, {&btnFourChecks, "btnFourChecks", 4}};
    for (const auto& c : counts) {
        ui::TouchButton* b = ui::makeButton(this, QString::fromLatin1(c.name), QString::number(c.slips),
                                            QStringLiteral("CATEGORY_BUTTON_GRAY_MEDIUM"), QStringLiteral("CATEGORY_BUTTON_ORANGE"),
                                            QRect(578 + (c.slips - 2) * 72, 6, 66, 52), 20);
        b->setToggle(true);
        b->setAccessibleDescriptionName(QStringLiteral("%1 slips").arg(c.slips));
        const int slips = c.slips;
        connect(b, &QAbstractButton::clicked, this, [this, slips] { slipCountTouched(slips); });
        *c.button = b;
    }

    for (int slip = 1; slip <= kMaxSlips; ++slip) buildSlip(slip);

    btnCancel = ui::makeButton(this, QStringLiteral("btnCancel"), QStringLiteral("CANCEL"), QStringLiteral("CATEGORY_BUTTON_MAROON"),
                               QStringLiteral("CATEGORY_BUTTON_RED"), QRect(8, 528, 170, 64), 18);
    connect(btnCancel, &QAbstractButton::clicked, this, &QWidget::close);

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
        d::label(this, QString::fromLatin1(i.name) + QStringLiteral("Caption"), QString::fromLatin1(i.caption),
                 QRect(i.x, i.y, 100, 30), 11, false, d::kMuted);
        *i.value = d::label(this, QString::fromLatin1(i.name), QString(), QRect(i.x + 100, i.y, 96, 30), 14, true, Qt::white);
    }
    lblCheckID = d::label(this, QStringLiteral("lblCheckID"), QString(), QRect(0, 0, 10, 10), 8, false, Qt::white);
    lblCheckID->hide();

    makeCheckButton = ui::makeButton(this, QStringLiteral("makeCheckButton"), QStringLiteral("PRINT SLIPS"),
                                     QStringLiteral("START_GREEN_2"), QStringLiteral("START_2_DOWN"), QRect(590, 528, 202, 64), 19);
    makeCheckButton->setEnabled(false);
    connect(makeCheckButton, &QAbstractButton::clicked, this, &frmSplit::printSlips);
}

void frmSplit::buildSlip(int slip)
{
    namespace d = frmsplit_detail;
    const size_t k = static_cast<size_t>(slip - 1);
    ui::Panel* column = d::panel(this, QStringLiteral("picSlip%1").arg(slip),
                                 QRect(d::slipLeft(slip), d::kSlipTop, d::kSlipWidth, d::kSlipHeight), ui::palette::panel);
    picSlip[k] = column;
    ui::makeLabel(column, QStringLiteral("lblSlip%1").arg(slip), QStringLiteral("Slip %1").arg(slip), QRect(8, 2, 174, 30), 15, true,
                  Qt::AlignLeft | Qt::AlignVCenter);

    auto* list = new ui::GuestCheckList(column);
    list->setObjectName(slip == 1   ? QStringLiteral("guestcheck")
                        : slip == 4 ? QStringLiteral("guestCheck4")
                                    : QStringLiteral("guestcheck%1").arg(slip));
    list->setAccessibleName(QStringLiteral("Slip %1").arg(slip));
    ui::place(list, QRect(4, 34, 182, 236), 11);
    // Rows tall enough to touch one item among many.
    list->setStyleSheet(QStringLiteral("QTreeView::item { padding: 4px 0; }"));
    list->setVisibleColumnWidthsTwips(1770, 900);
    switch (slip) {
    case 1: guestcheck = list; break;
    case 2: guestcheck2 = list; break;
    case 3: guestcheck3 = list; break;
    default: guestCheck4 = list; break;
    }
    connect(list, &QTreeWidget::itemPressed, this, [this, slip] { lineTouched(slip); });
    connect(list, &QTreeWidget::currentItemChanged, this, [this, slip] { lineTouched(slip); });

    ui::Panel* totals = d::panel(column, QStringLiteral("picSlipTotals%1").arg(slip), QRect(4, 274, 182, 88), d::kDark);
    d::label(totals, QStringLiteral("lblSubtotalCaption%1").arg(slip), QStringLiteral("Subtotal:"), QRect(6, 4, 86, 22), 10, false,
             d::kMuted);
    lblSubtotal[k] = d::amount(totals, QStringLiteral("lblSubtotal%1").arg(slip), QRect(88, 4, 88, 22), 11, false, Qt::white);
    d::label(totals, QStringLiteral("lblTaxCaption%1").arg(slip), QStringLiteral("Tax:"), QRect(6, 26, 86, 22), 10, false, d::kMuted);
    lblTax[k] = d::amount(totals, QStringLiteral("lblTax%1").arg(slip), QRect(88, 26, 88, 22), 11, false, Qt::white);
    d::label(totals, QStringLiteral("lblTotalCaption%1").arg(slip), QStringLiteral("Dine-In Total:"), QRect(6, 52, 86, 30), 10, true,
             Qt::white);
    lblTotal[k] = d::amount(totals, QStringLiteral("lblTotal%1").arg(slip), QRect(84, 52, 92, 30), 13, true, Qt::white);

    for (int to = 1; to <= kMaxSlips; ++to) {
        if (to == slip) continue;
        const QString caption = to < slip ? QStringLiteral("\u25C0 %1").arg(to) : QStringLiteral("%1 \u25B6").arg(to);
        ui::TouchButton* b = ui::makeButton(column, QStringLiteral("move%1_%2").arg(slip).arg(to), caption,
                                            QStringLiteral("START_BLUE_2"), QStringLiteral("START_2_DOWN"),
                                            QRect(d::kMoveLeft, d::kMoveTop, 56, d::kMoveHeight), 18);
        b->setAccessibleDescriptionName(QStringLiteral("Move the selected item from slip %1 to slip %2").arg(slip).arg(to));
        connect(b, &QAbstractButton::clicked, this, [this, slip, to] { moveTouched(slip, to); });
        move[k][static_cast<size_t>(to - 1)] = b;
    }

    lblSlipUnused[k] = d::label(column, QStringLiteral("lblSlipUnused%1").arg(slip),
                                QStringLiteral("Touch %1 above to use a %2 slip").arg(slip).arg(d::ordinal(slip)),
                                QRect(12, 120, 166, 150), 14, true, d::kMuted, Qt::AlignCenter);
    lblSlipUnused[k]->setWordWrap(true);
    lblSlipUnused[k]->hide();
}

void frmSplit::buildList()
{
    namespace d = frmsplit_detail;
    picSelectCheck = d::panel(this, QStringLiteral("picSelectCheck"), QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight),
                              ui::palette::background);
    d::label(picSelectCheck, QStringLiteral("lblSelectCheck"), QStringLiteral("Select A Guest Check To Split"),
             QRect(16, 6, 560, 40), 20, true, Qt::white);
    d::label(picSelectCheck, QStringLiteral("lblFilter"), QStringLiteral("Filter Guest Checks By:"), QRect(16, 48, 300, 24), 12, true,
             d::kMuted);

    const auto& filters = orders::checkFilters();
    for (int i = 0; i < orders::kCheckFilterCount; ++i) {
        ui::TouchButton* b = ui::makeButton(picSelectCheck, QStringLiteral("btnQuery_%1").arg(i),
                                            filters[static_cast<size_t>(i)].caption, QStringLiteral("CATEGORY_BUTTON_GRAY_MEDIUM"),
                                            QStringLiteral("CATEGORY_BUTTON_ORANGE"), QRect(16 + i * 110, 74, 104, 56), 12);
        b->setToggle(true);
        b->setTag(filters[static_cast<size_t>(i)].filterText);
        btnQuery[static_cast<size_t>(i)] = b;
        connect(b, &QAbstractButton::clicked, this, [this, i] { filterTouched(i); });
    }

    for (int slot = 0; slot < orders::kChecksAPage; ++slot) {
        const int top = 142 + slot * 76;
        auto* caption = new d::CheckCaptionButton(QString(), picSelectCheck);
        caption->setObjectName(QStringLiteral("btnOrderDetails_%1").arg(slot + 1));
        caption->setSkins(QStringLiteral("CATEGORY_BUTTON_WHITE"), QStringLiteral("CATEGORY_BUTTON_GRAY_LIGHT"));
        caption->setTextColors(ui::palette::text, ui::palette::text);
        caption->setFocusPolicy(Qt::NoFocus);
        ui::place(caption, QRect(16, top, 440, 70), 13);
        caption->hide();
        btnOrderDetails[static_cast<size_t>(slot)] = caption;
        connect(caption, &QAbstractButton::clicked, this, [this, caption] { rowTouched(caption->tag().toLongLong(), false); });

        ui::TouchButton* details = ui::makeButton(picSelectCheck, QStringLiteral("btnRecallOrder_%1").arg(slot + 1),
                                                  QStringLiteral("Details"), QStringLiteral("START_BLUE_2"),
                                                  QStringLiteral("START_2_DOWN"), QRect(462, top, 92, 70), 14);
        details->setAccessibleDescriptionName(QStringLiteral("Details of the guest check in row %1").arg(slot + 1));
        details->hide();
        btnRecallOrder[static_cast<size_t>(slot)] = details;
        connect(details, &QAbstractButton::clicked, this, [this, details] { rowTouched(details->tag().toLongLong(), true); });
    }
    lblNoChecks = d::label(picSelectCheck, QStringLiteral("lblNoChecks"), QStringLiteral("No open guest checks to split"),
                           QRect(16, 142, 538, 70), 15, false, d::kMuted, Qt::AlignCenter);
    lblNoChecks->hide();

    btnOpenChecksBack = ui::makeButton(picSelectCheck, QStringLiteral("btnOpenChecksBack"), QStringLiteral("\u25C0"),
                                       QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(16, 526, 110, 64), 20);
    btnOpenChecksBack->setAccessibleDescriptionName(QStringLiteral("Previous page of guest checks"));
    btnOpenChecksBack->hide();
    lblOpenChecksPage = d::label(picSelectCheck, QStringLiteral("lblOpenChecksPage"), QStringLiteral("Page 1 Of 1"),
                                 QRect(132, 526, 306, 64), 16, true, Qt::white, Qt::AlignCenter);
    btnOpenChecksForward = ui::makeButton(picSelectCheck, QStringLiteral("btnOpenChecksForward"), QStringLiteral("\u25B6"),
                                          QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(444, 526, 110, 64), 20);
    btnOpenChecksForward->setAccessibleDescriptionName(QStringLiteral("Next page of guest checks"));
    btnOpenChecksForward->hide();
    connect(btnOpenChecksBack, &QAbstractButton::clicked, this, [this] {
        page_ = orders::pageBack(page_);
        listChecks();
    });
    connect(btnOpenChecksForward, &QAbstractButton::clicked, this, [this] {
        page_ = orders::pageForward(page_, pageCount_);
        btnOpenChecksBack->show();
        listChecks();
    });
}

void frmSplit::buildPad()
{
    namespace d = frmsplit_detail;
    btnUnload = ui::makeButton(picSelectCheck, QStringLiteral("btnUnload"), QStringLiteral("Cancel"),
                               QStringLiteral("CATEGORY_BUTTON_MAROON"), QStringLiteral("CATEGORY_BUTTON_RED"),
                               QRect(628, 8, 160, 58), 17);
    connect(btnUnload, &QAbstractButton::clicked, this, &QWidget::close);

    ui::Panel* pad = d::panel(picSelectCheck, QStringLiteral("picCheckIdPad"), QRect(570, 142, 218, 448), d::kDark);
    d::label(pad, QStringLiteral("lblCheckIdHeading"), QStringLiteral("Guest Check ID"), QRect(8, 4, 202, 28), 13, true, Qt::white,
             Qt::AlignCenter);
    txtCheckID_LOGIN = ui::makeKeypadField(pad, QStringLiteral("txtCheckID_LOGIN"), QStringLiteral("Guest Check ID"), QRect(8, 34, 202, 50), 20,
                                   QColor(0xf0, 0x8a, 0x24), 4);

    constexpr int kKeyW = 64, kKeyH = 64, kGap = 5, kLeft = 8, kTop = 92;
    const auto keyRect = [&](int row, int column) {
        return QRect(kLeft + column * (kKeyW + kGap), kTop + row * (kKeyH + kGap), kKeyW, kKeyH);
    };
    for (int digit = 0; digit <= 9; ++digit) {
        const int row = digit == 0 ? 3 : (digit - 1) / 3;
        const int column = digit == 0 ? 1 : (digit - 1) % 3;
        ui::TouchButton* key = ui::makeButton(pad, QStringLiteral("btnNumber_%1").arg(digit), QString::number(digit),
                                              QStringLiteral("KEY"), QStringLiteral("KEY"), keyRect(row, column), 20);
        btnNumber[static_cast<size_t>(digit)] = key;
        connect(key, &QAbstractButton::clicked, this,
                [this, digit] { txtCheckID_LOGIN->setText(splitCheckField::appendDigit(txtCheckID_LOGIN->text(), digit)); });
    }
    btnClearSlipNumber = ui::makeButton(pad, QStringLiteral("btnClearSlipNumber"), QStringLiteral("Clear"),
                                        QStringLiteral("CATEGORY_BUTTON_YELLOW"), QStringLiteral("CATEGORY_BUTTON_ORANGE"),
                                        keyRect(3, 0), 13);
    btnBackspace = ui::makeButton(pad, QStringLiteral("btnBackspace"), QStringLiteral("\u25C4"), QStringLiteral("KEY"),
                                  QStringLiteral("KEY"), keyRect(3, 2), 20);
    btnBackspace->setAccessibleDescriptionName(QStringLiteral("Backspace"));
    btnSearch = ui::makeButton(pad, QStringLiteral("btnSearch"), QStringLiteral("Go"), QStringLiteral("START_GREEN_2"),
                               QStringLiteral("START_2_DOWN"), QRect(kLeft, kTop + 4 * (kKeyH + kGap) + 4, 202, 68), 20);
    connect(btnClearSlipNumber, &QAbstractButton::clicked, txtCheckID_LOGIN, &QLineEdit::clear);
    connect(btnBackspace, &QAbstractButton::clicked, this,
            [this] { txtCheckID_LOGIN->setText(splitCheckField::backspace(txtCheckID_LOGIN->text())); });
    connect(btnSearch, &QAbstractButton::clicked, this, &frmSplit::goTouched);
}

void frmSplit::buildDetails()
{
    namespace d = frmsplit_detail;
    picCheckDetails = d::panel(this, QStringLiteral("picCheckDetails"), QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight), d::kScrim);
    picCheckDetails->hide();
    ui::Panel* card = d::panel(picCheckDetails, QStringLiteral("picCheckDetailsCard"), QRect(40, 20, 720, 560), ui::palette::panel);
    ui::makeLabel(card, QStringLiteral("lblCheckDetailsTitle"), QStringLiteral("Guest Check Details"), QRect(16, 8, 688, 42), 20,
                  true, Qt::AlignCenter);

    guestcheck_details = new ui::GuestCheckList(card);
    guestcheck_details->setObjectName(QStringLiteral("guestcheck_details"));
    guestcheck_details->setAccessibleName(QStringLiteral("Lines of the guest check"));
    ui::place(guestcheck_details, QRect(16, 56, 340, 318), 12);
    guestcheck_details->setVisibleColumnWidthsTwips(3450, 1500);
    ui::TouchButton* up = ui::makeButton(card, QStringLiteral("btnCheckDetailsUp"), QStringLiteral("\u25B2"), QStringLiteral("KEY"),
                                         QStringLiteral("KEY"), QRect(16, 378, 166, 48), 16);
    up->setAccessibleDescriptionName(QStringLiteral("Earlier lines of the guest check"));
    ui::TouchButton* down = ui::makeButton(card, QStringLiteral("btnCheckDetailsDown"), QStringLiteral("\u25BC"),
                                           QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(190, 378, 166, 48), 16);
    down->setAccessibleDescriptionName(QStringLiteral("Later lines of the guest check"));
    const auto scroll = [this](int direction) {
        QScrollBar* bar = guestcheck_details->verticalScrollBar();
        bar->setValue(bar->value() + direction * std::max(1, bar->pageStep() - 1));
    };
    connect(up, &QAbstractButton::clicked, this, [scroll] { scroll(-1); });
    connect(down, &QAbstractButton::clicked, this, [scroll] { scroll(1); });

    ui::Panel* totals = d::panel(card, QStringLiteral("picCheckDetailsTotals"), QRect(16, 432, 340, 112), d::kDark);
    d::label(totals, QStringLiteral("lblDetailsSubtotalCaption"), QStringLiteral("SUBTOTAL"), QRect(12, 6, 140, 26), 13, false,
             d::kMuted);
    lblDetailsSubtotal = d::amount(totals, QStringLiteral("lblDetailsSubtotal"), QRect(150, 6, 178, 26), 13, false, Qt::white);
    d::label(totals, QStringLiteral("lblDetailsTaxCaption"), QStringLiteral("TAX"), QRect(12, 34, 140, 26), 13, false, d::kMuted);
    lblDetailsTax = d::amount(totals, QStringLiteral("lblDetailsTax"), QRect(150, 34, 178, 26), 13, false, Qt::white);
    d::label(totals, QStringLiteral("lblDetailsTotalCaption"), QStringLiteral("TOTAL"), QRect(12, 68, 140, 38), 18, true, Qt::white);
    lblDetailsTotal = d::amount(totals, QStringLiteral("lblDetailsTotal"), QRect(150, 68, 178, 38), 18, true, Qt::white);

    const struct {
        const char* caption;
        ui::Label** value;
        const char* name;
    } rows[] = {{"CHECK ID:", &lblDetailsCheckID, "lblDetailsCheckID"},  {"ORDER TYPE:", &lblDetailsOrderType, "lblDetailsOrderType"},
                {"TABLE:", &lblDetailsTable, "lblDetailsTable"},          {"GUESTS:", &lblDetailsGuests, "lblDetailsGuests"},
                {"SERVER:", &lblServerName, "lblServerName"},            {"LOCATION:", &lblLocation, "lblLocation"},
                {"CUSTOMER ID:", &lblCustomerID, "lblCustomerID"},       {"GRATUITY:", &lblGratuity, "lblGratuity"}};
    int top = 58;
    for (const auto& r : rows) {
        d::label(card, QString::fromLatin1(r.name) + QStringLiteral("Caption"), QString::fromLatin1(r.caption), QRect(374, top, 140, 40),
                 12, true, d::kCaptionGrey);
        *r.value = ui::makeLabel(card, QString::fromLatin1(r.name), QString(), QRect(514, top, 190, 40), 15, false,
                                 Qt::AlignLeft | Qt::AlignVCenter);
        top += 46;
    }

    btnExitCheckDetails = ui::makeButton(card, QStringLiteral("btnExitCheckDetails"), QStringLiteral("Go Back"),
                                         QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(374, 462, 156, 82), 18);
    btnRecallOrderAccept = ui::makeButton(card, QStringLiteral("btnRecallOrderAccept"), QStringLiteral("Split"),
                                          QStringLiteral("START_GREEN_2"), QStringLiteral("START_2_DOWN"), QRect(540, 462, 164, 82), 22);
    connect(btnExitCheckDetails, &QAbstractButton::clicked, this, [this] {
        txtCheckID_LOGIN->clear();
        picCheckDetails->hide();
        picSelectCheck->showOver();
    });
    connect(btnRecallOrderAccept, &QAbstractButton::clicked, this, [this] {
        txtCheckID_LOGIN->clear();
        picCheckDetails->hide();
        showBoard();
    });
}

void frmSplit::buildNotFound()
{
    namespace d = frmsplit_detail;
    picDoesntExist = d::panel(this, QStringLiteral("picDoesntExist"), QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight), d::kScrim);
    picDoesntExist->hide();
    ui::Panel* card = d::panel(picDoesntExist, QStringLiteral("picDoesntExistCard"), QRect(170, 140, 460, 320), ui::palette::panel);
    ui::Label* bang = ui::makeLabel(card, QStringLiteral("lblDoesntExistMark"), QStringLiteral("!"), QRect(20, 20, 60, 60), 26, true);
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
    connect(btnTryAgain, &QAbstractButton::clicked, this, [this] {
        picDoesntExist->hide();
        picSelectCheck->showOver();
    });
}

// ---- the list --------------------------------------------------------------------

void frmSplit::filterTouched(int filter)
{
    filter_ = filter;
    for (int i = 0; i < orders::kCheckFilterCount; ++i) btnQuery[static_cast<size_t>(i)]->setChecked(i == filter);
    page_ = 1;
    listChecks();
}

void frmSplit::listChecks()
{
    setUpdatesEnabled(false);
    const orders::OpenCheckPage listing =
        listUnvoidedOpenChecks(context_.database(), orders::filterOfButton(filter_), page_, context_.current_user_id);
    page_ = listing.page;
    pageCount_ = listing.pageCount;
    lblOpenChecksPage->setText(listing.pageLabel);
    if (listing.showForward) btnOpenChecksForward->show();
    for (size_t slot = 0; slot < btnOrderDetails.size(); ++slot) {
        const bool shown = slot < listing.rows.size();
        if (shown) {
            btnOrderDetails[slot]->setCaption(listing.rows[slot].caption);
            btnOrderDetails[slot]->setTag(listing.rows[slot].checkId);
            btnRecallOrder[slot]->setTag(listing.rows[slot].checkId);
        }
        btnOrderDetails[slot]->setVisible(shown);
        btnRecallOrder[slot]->setVisible(shown);
    }
    lblNoChecks->setVisible(listing.rows.empty());
    setUpdatesEnabled(true);
}

void frmSplit::rowTouched(qint64 checkId, bool withDetails)
{
    if (!loadCheck(checkId)) return;
    if (withDetails) {
        picSelectCheck->showOver();
        picCheckDetails->showOver();
    }
}

void frmSplit::goTouched()
{
    const std::optional<qint64> checkId = splitCheckField::checkId(txtCheckID_LOGIN->text());
    if (!checkId) {
        showBoard();
        return;
    }
    loadCheck(*checkId);
}

// ---- the board -------------------------------------------------------------------

bool frmSplit::loadCheck(qint64 checkId)
{
    db::Database& db = context_.database();
    std::optional<SplitSource> source = readSplitSource(db, checkId);
    if (!source) {
        picDoesntExist->showOver();
        txtCheckID_LOGIN->clear();
        recompute();
        return false;
    }
    switch (refusalFor(db, *source, context_.current_user_id)) {
    case SplitRefusal::Closed:
        txtCheckID_LOGIN->clear();
        ui::showMessage(this, QStringLiteral("Check %1 has already been settled, so it cannot be split.").arg(checkId),
                        QStringLiteral("TAMZO"), ui::MessageIcon::Warning);
        return false;
    case SplitRefusal::Voided:
        txtCheckID_LOGIN->clear();
        ui::showMessage(this, kVoidedCheckRefused, QStringLiteral("TAMZO"), ui::MessageIcon::Warning);
        return false;
    case SplitRefusal::None:
        break;
    }

    setUpdatesEnabled(false);
    source_ = std::move(source);
    board_.load(source_->lines);
    const QString id = QString::number(checkId);
    lblOriginalCheckID->setText(id);
    lblCheckID->setText(id);
    lblOrderType->setText(source_->orderType);
    lblTable->setText(source_->table);
    lblGuests->setText(QString::number(source_->guests));

    lblDetailsCheckID->setText(id);
    lblDetailsOrderType->setText(source_->orderType);
    lblDetailsTable->setText(source_->table);
    lblDetailsGuests->setText(QString::number(source_->guests));
    lblServerName->setText(source_->serverName);
    lblLocation->setText(source_->terminalId);
    lblCustomerID->setText(QString::number(source_->customerId));
    lblDetailsSubtotal->setText(source_->subtotal.toText());
    lblDetailsTax->setText(source_->tax.toText());
    lblDetailsTotal->setText(source_->total().toText());
    lblGratuity->setText(Money().toText());
    guestcheck_details->clear();
    for (const SplitLine& line : source_->lines) guestcheck_details->addLine({line.text, line.priceText(), line.taxText()});
    guestcheck_details->scrollToTop();

    txtCheckID_LOGIN->clear();
    makeCheckButton->setEnabled(true);
    makeCheckButton->show();
    recompute();
    showBoard();
    setUpdatesEnabled(true);
    return true;
}

void frmSplit::showBoard()
{
    picCheckDetails->hide();
    picDoesntExist->hide();
    picSelectCheck->hide();
}

void frmSplit::slipCountTouched(int count)
{
    board_.setSlipCount(count);  // refused while a slip going out of use holds lines
    showSlipCount();
}

void frmSplit::showSlipCount()
{
    namespace d = frmsplit_detail;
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
        picSlip[k]->setFill(inUse ? ui::palette::panel : d::kUnusedSlip);
        lblSlipUnused[k]->setVisible(!inUse);
        lblSubtotal[k]->parentWidget()->setVisible(inUse);
        picSlip[k]->findChild<ui::Label*>(QStringLiteral("lblSlip%1").arg(slip))->setVisible(inUse);

        // The buttons into the slips in use share the column's width.
        std::vector<ui::TouchButton*> shown;
        for (int to = 1; to <= kMaxSlips; ++to) {
            ui::TouchButton* b = moveButton(slip, to);
            if (!b) continue;
            const bool visible = inUse && board_.isInUse(to);
            b->setVisible(visible);
            if (visible) shown.push_back(b);
        }
        if (shown.empty()) continue;
        constexpr int kGap = 6;
        const int n = static_cast<int>(shown.size());
        const int width = (d::kMoveWidth - kGap * (n - 1)) / n;
        for (int i = 0; i < n; ++i)
            ui::setDesignRect(shown[static_cast<size_t>(i)], QRect(d::kMoveLeft + i * (width + kGap), d::kMoveTop, width, d::kMoveHeight));
    }
}

void frmSplit::moveTouched(int from, int to)
{
    board_.move(from, to);  // nothing moves for an attached line or no selection
    recompute();
}

void frmSplit::lineTouched(int slip)
{
    ui::GuestCheckList* list = slipList(slip);
    QTreeWidgetItem* item = list->currentItem();
    if (!item) return;
    board_.select(slip, list->indexOfTopLevelItem(item));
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
        while (groupEnd + 1 < static_cast<int>(lines.size()) && lines[static_cast<size_t>(groupEnd + 1)].isAttached()) ++groupEnd;
    if (selected < 0 && list->currentItem()) {
        // A later touch of the same line selects it again.
        const QSignalBlocker block(list);
        list->setCurrentIndex(QModelIndex());
    }
    for (int i = 0; i < list->lineCount(); ++i) {
        const bool highlighted = selected >= 0 && i >= selected && i <= groupEnd;
        list->setLineColor(i, highlighted ? ui::GuestCheckList::LineColor::Highlighted : ui::GuestCheckList::LineColor::New);
    }
}

void frmSplit::recompute()
{
    setUpdatesEnabled(false);
    for (int slip = 1; slip <= kMaxSlips; ++slip) {
        const size_t k = static_cast<size_t>(slip - 1);
        ui::GuestCheckList* list = slipList(slip);
        const QSignalBlocker block(list);
        list->clear();
        const int selected = board_.selected(slip);
        for (const SplitLine& line : board_.slip(slip)) list->addLine({line.text, line.priceText(), line.taxText()});
        recolour(slip);
        if (selected >= 0) {
            list->setCurrentItem(list->topLevelItem(selected));
            list->showLine(selected);
        }
        const SlipTotals totals = board_.totals(slip);
        lblSubtotal[k]->setText(totals.subtotal.toText());
        lblTax[k]->setText(totals.tax.toText());
        lblTotal[k]->setText(totals.total().toText());
    }
    showSlipCount();
    setUpdatesEnabled(true);
}

// ---- PRINT SLIPS -------------------------------------------------------------------

void frmSplit::printSlips()
{
    if (!source_) return;
    makeCheckButton->hide();
    setUpdatesEnabled(false);
    db::Database& db = context_.database();
    const SplitRequest request = splitRequestFor(context_, *source_, board_.slipsToStore());
    const SplitOutcome outcome = storeSplit(db, request);
    setUpdatesEnabled(true);

    if (outcome.ok()) {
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
    const auto leaveBoard = [this] {
        source_.reset();
        board_.clear();
        makeCheckButton->setEnabled(false);
        recompute();
        listChecks();
        picSelectCheck->showOver();
    };
    switch (outcome.kind) {
    case SplitOutcome::Kind::Changed:
        ui::showMessage(this,
                        QStringLiteral("Check %1 was changed on another terminal while it was on the board, so it was not split.\r"
                                       "It has been loaded again as it is now: move its items and touch PRINT SLIPS again.")
                            .arg(checkId),
                        QStringLiteral("TAMZO"), ui::MessageIcon::Warning);
        if (!loadCheck(checkId)) leaveBoard();
        return;
    case SplitOutcome::Kind::Missing:
        ui::showMessage(this,
                        QStringLiteral("Check %1 is no longer in the database (it may have been split or archived on another "
                                       "terminal), so nothing was written.")
                            .arg(checkId),
                        QStringLiteral("TAMZO"), ui::MessageIcon::Warning);
        leaveBoard();
        return;
    case SplitOutcome::Kind::Closed:
        ui::showMessage(this, QStringLiteral("Check %1 has already been settled, so it cannot be split.").arg(checkId),
                        QStringLiteral("TAMZO"), ui::MessageIcon::Warning);
        leaveBoard();
        return;
    case SplitOutcome::Kind::Voided:
        ui::showMessage(this, kVoidedCheckRefused, QStringLiteral("TAMZO"), ui::MessageIcon::Warning);
        leaveBoard();
        return;
    case SplitOutcome::Kind::Nothing:
        return;
    case SplitOutcome::Kind::Failed:
    case SplitOutcome::Kind::Split:
        break;
    }
    log_error(context_, QStringLiteral("FR_SP#0101"), QStringLiteral("The split slips could not be stored"), outcome.message);
    ui::showMessage(this,
                    QStringLiteral("The slips could not be stored, so nothing was changed: check %1 is as it was.\r"
                                   "Touch PRINT SLIPS to try again.\r\r%2")
                        .arg(checkId)
                        .arg(outcome.message),
                    QStringLiteral("TAMZO"), ui::MessageIcon::Warning);
}

void frmSplit::closeEvent(QCloseEvent* event)
{
    ui::Screen::closeEvent(event);
    emit closed();
}

}  // namespace tamzo::payment
