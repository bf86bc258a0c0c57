#include "receipts/frmprintreceipt.h"

#include "receipts/service/guestcheckprint.h"
#include "ui/skins.h"

#include <QtGui/QCloseEvent>

namespace tamzo::receipts {

namespace frmprintreceipt_detail {

const QColor kMuted(0xb8, 0xc4, 0xd2);
const QColor kScrim(0x0b, 0x12, 0x1c, 0xb4);

using ui::setTextColour;

using ui::makePanel;

// A caption on the left, its value beside it.
ui::Label* field(QWidget* parent, const QString& name, const QString& caption, int x, int y, int captionWidth, int valueWidth)
{
    ui::Label* c = ui::makeLabel(parent, name + QStringLiteral("Caption"), caption, QRect(x, y, captionWidth, 26), 11, false,
                                 Qt::AlignLeft | Qt::AlignVCenter);
    setTextColour(c, QColor(0x55, 0x5b, 0x66));
    return ui::makeLabel(parent, name, QString(), QRect(x + captionWidth, y, valueWidth, 26), 11, true,
                         Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace frmprintreceipt_detail

frmPrintReceipt::frmPrintReceipt(AppContext& context, printing::Printing& printing, QWidget* parent)
    : ui::Screen(parent), context_(context), printing_(printing)
{
    setObjectName(QStringLiteral("frmPrintReceipt"));
    setWindowTitle(QStringLiteral("Select A Guest Check To Print"));
    QPalette p = palette();
    p.setColor(QPalette::Window, ui::palette::background);
    setPalette(p);
    setAutoFillBackground(true);

    buildList();
    buildPad();
    buildDetails();
    buildNotFound();
    filterTouched(0);
}

void frmPrintReceipt::buildList()
{
    namespace d = frmprintreceipt_detail;
    lblHeading = ui::makeLabel(this, QStringLiteral("lblHeading"), QStringLiteral("Select A Guest Check To Print"),
                               QRect(16, 4, 530, 36), 19, true, Qt::AlignLeft | Qt::AlignVCenter);
    d::setTextColour(lblHeading, Qt::white);
    lblFilter = ui::makeLabel(this, QStringLiteral("lblFilter"), QStringLiteral("Filter Guest Checks By:"), QRect(16, 40, 300, 22), 11,
                              false, Qt::AlignLeft | Qt::AlignVCenter);
    d::setTextColour(lblFilter, d::kMuted);

    for (int i = 0; i < kReprintFilterCount; ++i) {
        ui::TouchButton* b =
            ui::makeButton(this, QStringLiteral("btnQuery_%1").arg(i), reprintFilters()[static_cast<size_t>(i)].caption,
                           QStringLiteral("START_BLUE_2"), QStringLiteral("START_2_DOWN"), QRect(16 + i * 76, 64, 72, 52), 10);
        b->setToggle(true);
        btnQuery[static_cast<size_t>(i)] = b;
        connect(b, &QAbstractButton::clicked, this, [this, i] { filterTouched(i); });
    }

    for (int r = 1; r <= kReprintChecksAPage; ++r) {
        const int y = 124 + (r - 1) * 78;
        ui::TouchButton* details = ui::makeButton(this, QStringLiteral("btnOrderDetails_%1").arg(r), QString(),
                                                  QStringLiteral("CATEGORY_BUTTON_WHITE"), QStringLiteral("CATEGORY_BUTTON_GRAY_LIGHT"),
                                                  QRect(16, y, 440, 72), 11);
        ui::TouchButton* recall = ui::makeButton(this, QStringLiteral("btnRecallOrder_%1").arg(r), QStringLiteral("SELECT"),
                                                 QStringLiteral("START_GREEN_2"), QStringLiteral("START_2_DOWN"),
                                                 QRect(462, y, 82, 72), 11);
        details->hide();
        recall->hide();
        btnOrderDetails[static_cast<size_t>(r - 1)] = details;
        btnRecallOrder[static_cast<size_t>(r - 1)] = recall;
        connect(details, &QAbstractButton::clicked, this, [this, r] { rowTouched(r); });
        connect(recall, &QAbstractButton::clicked, this, [this, r] { rowTouched(r); });
    }

    btnOpenChecksBack = ui::makeButton(this, QStringLiteral("btnOpenChecksBack"), QStringLiteral("\u25C0  BACK"), QStringLiteral("KEY"),
                                       QStringLiteral("KEY"), QRect(16, 520, 130, 70), 13);
    btnOpenChecksBack->setAccessibleDescriptionName(QStringLiteral("Previous page of checks"));
    lblOpenChecksPage = ui::makeLabel(this, QStringLiteral("lblOpenChecksPage"), QStringLiteral("Page 1 Of 1"),
                                      QRect(150, 520, 260, 70), 14, true, Qt::AlignCenter);
    d::setTextColour(lblOpenChecksPage, Qt::white);
    btnOpenChecksForward = ui::makeButton(this, QStringLiteral("btnOpenChecksForward"), QStringLiteral("NEXT  \u25B6"),
                                          QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(414, 520, 130, 70), 13);
    btnOpenChecksForward->setAccessibleDescriptionName(QStringLiteral("Next page of checks"));
    btnOpenChecksBack->hide();
    btnOpenChecksForward->hide();
    connect(btnOpenChecksBack, &QAbstractButton::clicked, this, [this] {
        page_ = std::max(1, page_ - 1);
        listChecks();
    });
    connect(btnOpenChecksForward, &QAbstractButton::clicked, this, [this] {
        page_ = std::max(1, std::min(page_ + 1, pageCount_));
        btnOpenChecksBack->show();
        listChecks();
    });
}

void frmPrintReceipt::buildPad()
{
    namespace d = frmprintreceipt_detail;
    picCheckIdPad = d::makePanel(this, QStringLiteral("picCheckIdPad"), QRect(556, 8, 236, 584), QColor(0x12, 0x1a, 0x24));
    ui::Label* caption = ui::makeLabel(picCheckIdPad, QStringLiteral("lblCheckNumber"), QStringLiteral("Check Number:"),
                                       QRect(12, 8, 212, 26), 12, true, Qt::AlignLeft | Qt::AlignVCenter);
    d::setTextColour(caption, d::kMuted);
    txtCheckID_LOGIN = ui::makeKeypadField(picCheckIdPad, QStringLiteral("txtCheckID_LOGIN"), QStringLiteral("Check number"),
                                   QRect(12, 36, 212, 56), 24, QColor(0x3a, 0x4a, 0x5e), 6);

    padCheckID = new ui::NumberPad(QStringLiteral("btnNumber"), QStringLiteral("btnBackspace"), QStringLiteral("btnSearch"),
                                   picCheckIdPad);
    padCheckID->setObjectName(QStringLiteral("padCheckID"));
    padCheckID->enter()->setCaption(QStringLiteral("SEARCH"));
    ui::place(padCheckID, 12, 104, 212, 316);
    ui::setDesignFontSize(padCheckID->enter(), 10);
    connect(padCheckID, &ui::NumberPad::digitPressed, this,
            [this](int digit) { txtCheckID_LOGIN->setText(reprintField::appendDigit(txtCheckID_LOGIN->text(), digit)); });
    connect(padCheckID, &ui::NumberPad::backPressed, this,
            [this] { txtCheckID_LOGIN->setText(reprintField::backspace(txtCheckID_LOGIN->text())); });
    connect(padCheckID, &ui::NumberPad::enterPressed, this, &frmPrintReceipt::search);

    btnClearSlipNumber = ui::makeButton(picCheckIdPad, QStringLiteral("btnClearSlipNumber"), QStringLiteral("CLEAR"),
                                        QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(12, 428, 212, 60), 14);
    connect(btnClearSlipNumber, &QAbstractButton::clicked, txtCheckID_LOGIN, &QLineEdit::clear);
    btnUnload = ui::makeButton(picCheckIdPad, QStringLiteral("btnUnload"), QStringLiteral("EXIT"), QStringLiteral("CATEGORY_BUTTON_MAROON"),
                               QStringLiteral("CATEGORY_BUTTON_RED"), QRect(12, 500, 212, 72), 16);
    connect(btnUnload, &QAbstractButton::clicked, this, &QWidget::close);
}

void frmPrintReceipt::buildDetails()
{
    namespace d = frmprintreceipt_detail;
    picCheckDetails = d::makePanel(this, QStringLiteral("picCheckDetails"), QRect(8, 8, 540, 584), ui::palette::panel);
    picCheckDetails->hide();
    ui::makeLabel(picCheckDetails, QStringLiteral("lblCheckDetailsHeading"), QStringLiteral("Guest Check Details"),
                  QRect(16, 8, 508, 34), 18, true, Qt::AlignLeft | Qt::AlignVCenter);
    lblCheckID = d::field(picCheckDetails, QStringLiteral("lblCheckID"), QStringLiteral("Check ID:"), 16, 48, 90, 138);
    lblTable = d::field(picCheckDetails, QStringLiteral("lblTable"), QStringLiteral("Table:"), 248, 48, 92, 184);
    lblGuests = d::field(picCheckDetails, QStringLiteral("lblGuests"), QStringLiteral("Guests:"), 16, 76, 90, 138);
    lblOrderType = d::field(picCheckDetails, QStringLiteral("lblOrderType"), QStringLiteral("Order Type:"), 248, 76, 92, 184);
    lblServerName = d::field(picCheckDetails, QStringLiteral("lblServerName"), QStringLiteral("Server:"), 16, 104, 90, 138);
    lblDate = d::field(picCheckDetails, QStringLiteral("lblDate"), QStringLiteral("Entered On:"), 248, 104, 92, 184);

    guestcheck = new ui::GuestCheckList(picCheckDetails);
    guestcheck->setObjectName(QStringLiteral("guestcheck"));
    guestcheck->setAccessibleName(QStringLiteral("Guest check"));
    ui::place(guestcheck, 16, 138, 508, 262, 12);
    guestcheck->setVisibleColumnWidthsTwips(5600, 1900);

    ui::Panel* totals = d::makePanel(picCheckDetails, QStringLiteral("picTotals"), QRect(16, 406, 508, 96), QColor(0x12, 0x1a, 0x24));
    const struct {
        const char* caption;
        ui::Label** amount;
        const char* name;
        int top;
        bool total;
    } rows[] = {{"SUBTOTAL", &lblSubtotal, "lblSubtotal", 4, false},
                {"TAX", &lblTax, "lblTax", 30, false},
                {"TOTAL", &lblTotal, "lblTotal", 58, true}};
    for (const auto& r : rows) {
        ui::Label* c = ui::makeLabel(totals, QString::fromLatin1(r.name) + QStringLiteral("Caption"), QString::fromLatin1(r.caption),
                                     QRect(12, r.top, 200, r.total ? 34 : 26), r.total ? 16 : 12, r.total,
                                     Qt::AlignLeft | Qt::AlignVCenter);
        d::setTextColour(c, r.total ? Qt::white : d::kMuted);
        ui::Label* amount = ui::Label::amount(totals);
        amount->setObjectName(QString::fromLatin1(r.name));
        QFont f = amount->font();
        f.setBold(r.total);
        amount->setFont(f);
        d::setTextColour(amount, Qt::white);
        ui::place(amount, QRect(220, r.top, 276, r.total ? 34 : 26), r.total ? 16 : 12);
        *r.amount = amount;
    }

    btnExitCheckDetails = ui::makeButton(picCheckDetails, QStringLiteral("btnExitCheckDetails"), QStringLiteral("BACK"),
                                         QStringLiteral("KEY"), QStringLiteral("KEY"), QRect(16, 508, 180, 68), 15);
    btnPrintSlip = ui::makeButton(picCheckDetails, QStringLiteral("btnPrintSlip"), QStringLiteral("PRINT GUEST CHECK"),
                                  QStringLiteral("START_GREEN_2"), QStringLiteral("START_2_DOWN"), QRect(208, 508, 316, 68), 16);
    connect(btnExitCheckDetails, &QAbstractButton::clicked, this, [this] {
        picCheckDetails->hide();
        txtCheckID_LOGIN->clear();
    });
    connect(btnPrintSlip, &QAbstractButton::clicked, this, &frmPrintReceipt::printSlip);
}

void frmPrintReceipt::buildNotFound()
{
    namespace d = frmprintreceipt_detail;
    // A dimmed backdrop takes every touch while the notice is up.
    picDoesntExist = d::makePanel(this, QStringLiteral("picDoesntExist"), QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight), d::kScrim);
    picDoesntExist->hide();
    ui::Panel* card = d::makePanel(picDoesntExist, QStringLiteral("picDoesntExistCard"), QRect(150, 160, 500, 280), ui::palette::panel);
    ui::Label* bang = ui::makeLabel(card, QStringLiteral("lblDoesntExistMark"), QStringLiteral("!"), QRect(220, 16, 60, 60), 26, true);
    bang->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 30px; }").arg(ui::palette::danger.name()));
    ui::makeLabel(card, QStringLiteral("lblDoesntExist"), QStringLiteral("The Check ID Does Not Exist"), QRect(20, 84, 460, 36), 18,
                  true);
    ui::Label* text = ui::makeLabel(card, QStringLiteral("lblDoesntExistText"),
                                    QStringLiteral("Please verify that the check number is correct and try again."),
                                    QRect(30, 124, 440, 54), 13);
    text->setWordWrap(true);
    btnTryAgain = ui::makeButton(card, QStringLiteral("btnTryAgain"), QStringLiteral("Try Again"), QStringLiteral("START_BLUE_2"),
                                 QStringLiteral("START_2_DOWN"), QRect(150, 192, 200, 70), 16);
    connect(btnTryAgain, &QAbstractButton::clicked, this, [this] {
        txtCheckID_LOGIN->clear();
        picDoesntExist->hide();
    });
}

// ---- the list ------------------------------------------------------------------------

void frmPrintReceipt::filterTouched(int filter)
{
    filter_ = filter;
    for (int i = 0; i < kReprintFilterCount; ++i) btnQuery[static_cast<size_t>(i)]->setChecked(i == filter);
    page_ = 1;
    listChecks();
}

void frmPrintReceipt::listChecks()
{
    setUpdatesEnabled(false);
    for (int r = 0; r < kReprintChecksAPage; ++r) {
        btnOrderDetails[static_cast<size_t>(r)]->hide();
        btnRecallOrder[static_cast<size_t>(r)]->hide();
    }
    lblOpenChecksPage->setText(QStringLiteral("Page 1 Of 1"));
    const ReprintPage page = listReprintChecks(context_.database(), filter_, page_, context_.current_user_id);
    page_ = page.page;
    pageCount_ = page.pageCount;
    lblOpenChecksPage->setText(page.pageLabel);
    // Once there is more than a page the forward button stays.
    if (page.checkCount > kReprintChecksAPage) btnOpenChecksForward->show();
    for (size_t r = 0; r < page.rows.size() && r < static_cast<size_t>(kReprintChecksAPage); ++r) {
        btnOrderDetails[r]->setCaption(page.rows[r].caption);
        btnOrderDetails[r]->setTag(page.rows[r].checkId);
        btnRecallOrder[r]->setTag(page.rows[r].checkId);
        btnOrderDetails[r]->show();
        btnRecallOrder[r]->show();
    }
    setUpdatesEnabled(true);
}

// ---- details -------------------------------------------------------------------------

void frmPrintReceipt::rowTouched(int row)
{
    const qint64 checkId = btnOrderDetails[static_cast<size_t>(row - 1)]->tag().toLongLong();
    const std::optional<ReprintDetails> details = readReprintDetails(context_.database(), checkId);
    if (!details) {
        ui::showMessage(this, QStringLiteral("This guest check does not appear in the database!"), QStringLiteral("TAMZO"),
                        ui::MessageIcon::Warning);
        return;
    }
    showDetails(*details);
}

void frmPrintReceipt::search()
{
    guestcheck->clear();
    const std::optional<qint64> checkId = reprintField::checkId(txtCheckID_LOGIN->text());
    const std::optional<ReprintDetails> details =
        checkId ? readReprintDetails(context_.database(), *checkId) : std::optional<ReprintDetails>();
    if (!details) {
        picDoesntExist->showOver();
        txtCheckID_LOGIN->clear();
        return;
    }
    showDetails(*details);
}

void frmPrintReceipt::showDetails(const ReprintDetails& details)
{
    setUpdatesEnabled(false);
    lblCheckID->setText(QString::number(details.checkId));
    lblTable->setText(details.table);
    lblGuests->setText(details.guests);
    lblOrderType->setText(details.orderType);
    lblServerName->setText(details.serverName);
    lblDate->setText(reprintDateText(details.date));
    lblSubtotal->setText(details.subtotal.toText());
    lblTax->setText(details.tax.toText());
    lblTotal->setText(details.total().toText());
    guestcheck->clear();
    for (const auto& [name, price] : details.lines)
        guestcheck->addLine({name, price > Money() ? price.toText() : QString()});
    picCheckDetails->showOver();
    setUpdatesEnabled(true);
}

void frmPrintReceipt::printSlip()
{
    bool ok = false;
    const qint64 checkId = lblCheckID->text().toLongLong(&ok);
    if (ok) print_guest_check(context_.database(), printing_, checkId);
    close();
}

void frmPrintReceipt::closeEvent(QCloseEvent* event)
{
    ui::Screen::closeEvent(event);
    emit closed();
}

}  // namespace tamzo::receipts
