#include "manager/frmmanager.h"
#include "manager/service/managerdata.h"

#include "core/db/location.h"

#include "backup/service/backup.h"
#include "core/logs.h"
#include "orders/service/tickets.h"
#include "receipts/service/guestcheckprint.h"
#include "ui/skins.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

namespace tamzo::manager {

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

const QString kSkin = QStringLiteral("CATEGORY_BUTTON_GRAY_LIGHT");
const QString kMainSkin = QStringLiteral("CATEGORY_BUTTON_PURPLE");
const QString kKeySkin = QStringLiteral("KEY");
const QRect kPanelArea(130, 40, 664, 554);

QLineEdit* field(QWidget* parent, const QString& name, const QString& text, const QRect& rect, double points)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setStyleSheet(s("QLineEdit { background: white; color: #1a1a1a; border: 2px solid #f08a24; }"));
    ui::place(edit, rect, points);
    return edit;
}

QTableWidget* grid(QWidget* parent, const QString& name, const QStringList& headers, const QRect& rect)
{
    auto* table = new QTableWidget(parent);
    table->setObjectName(name);
    table->setColumnCount(static_cast<int>(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setFont(QFont(s("Courier New")));
    ui::place(table, rect, 11);
    return table;
}

// Bytes of a /proc/meminfo line ("MemTotal:  16318480 kB").
std::map<QString, qint64> memInfo()
{
    std::map<QString, qint64> values;
    QFile f(s("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly)) return values;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2) continue;
        qint64 v = parts[1].toLongLong();
        if (parts.size() > 2 && parts[2] == "kB") v *= 1024;
        values[QString::fromLatin1(parts[0]).remove(u':')] = v;
    }
    return values;
}

qint64 ownVirtualSize()
{
    QFile f(s("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmSize:")) return line.simplified().split(' ').value(1).toLongLong() * 1024;
    return 0;
}

}  // namespace

QStringList frmManager::managerPanelNames()
{
    return {s("picWorkstationOptions"), s("resetCashDrawer"), s("picmanageClosedChecks"), s("picSeatingChart"),
            s("picExchangeRates"), s("picSetDisplay")};
}

frmManager::frmManager(AppContext& context, printing::Printing& printing, QWidget* parent)
    : ui::Screen(parent), context_(context), printing_(printing)
{
    setObjectName(s("frmManager"));
    setWindowTitle(s("Manager"));
    if (parent) setWindowFlags(Qt::Window);
    runner_ = [](const QString& program, const QStringList& args, QString* error) {
        QProcess p;
        p.start(program, args);
        if (!p.waitForStarted(5000)) {
            *error = p.errorString();
            return false;
        }
        p.waitForFinished(30000);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            *error = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
            if (error->isEmpty()) *error = s("%1 ended with code %2").arg(program).arg(p.exitCode());
            return false;
        }
        return true;
    };
    memoryTimer_.setInterval(500);
    connect(&memoryTimer_, &QTimer::timeout, this, &frmManager::fillMemory);

    auto* terminal = label(this, s("lblTerminalName"), context_.current_terminal_id, QRect(130, 6, 400, 28), 14, true);
    ui::setTextColour(terminal, Qt::white);

    buildMainButtons();
    buildDrawerPanel();
    buildOpenChecks();
    buildExchangeRates();
    buildMenuItems();
    buildBackup();
    buildDataSource();
    buildLanguages();
    buildMultimedia();
    buildWorkstation();
    buildMemory();
    buildRegistry();
    buildShutdown();
    buildDisplay();
    buildDrawerChanged();
    buildNewAmount();

    // The Z-out only where the restaurant uses a cash drawer.
    auto* z = part<ui::TouchButton>(s("btnDrawerZ"));
    z->setEnabled(false);
    z->setEnabled(cashDrawersInUse(context_.database()));
}

// ---- building blocks -------------------------------------------------------------

ui::Panel* frmManager::panel(const QString& name, const QString& title, const QRect& rect)
{
    ui::Panel* p = ui::makePanel(this, name, rect, ui::palette::panel);
    label(p, name + s("Title"), title, QRect(10, 6, rect.width() - 20, 30), 15, true, Qt::AlignCenter);
    p->hide();
    return p;
}

ui::TouchButton* frmManager::button(QWidget* parent, const QString& name, const QString& caption, const QRect& rect,
                                    double points)
{
    return ui::makeButton(parent, name, caption, kSkin, kSkin, rect, points);
}

ui::Label* frmManager::label(QWidget* parent, const QString& name, const QString& text, const QRect& rect, double points,
                             bool bold, Qt::Alignment align)
{
    return ui::makeLabel(parent, name, text, rect, points, bold, align);
}

void frmManager::hide_manager_panels()
{
    for (const QString& name : managerPanelNames())
        if (QWidget* w = part(name)) w->hide();
}

void frmManager::showPanel(const QString& name)
{
    if (auto* p = part<ui::Panel>(name)) p->showOver();
}

// ---- main buttons -------------------------------------------------------------------

void frmManager::buildMainButtons()
{
    struct Main {
        const char* name;
        const char* caption;
        std::function<void()> action;
    };
    const std::vector<Main> mains = {
        {"btnDrawerX", "Drawer (X)", [this] { openDrawer(false); }},
        {"btnDrawerZ", "Drawer (Z)", [this] { openDrawer(true); }},
        {"btnOpenChecks", "Open Checks",
         [this] {
             hide_manager_panels();
             refresh_drawer_totals();
             readOpenChecks();
             showPanel(s("picmanageClosedChecks"));
         }},
        {"ISButtonLW6", "Exchange Rate",
         [this] {
             hide_manager_panels();
             const std::optional<double> rate = read_exchange_rate(context_.database());
             exchangeRate_->setText(rate ? QString::number(*rate) : QString());
             showPanel(s("picExchangeRates"));
         }},
        {"btnShowMenu", "Menu Items",
         [this] {
             hide_manager_panels();
             readMenuItems();
             showPanel(s("picMenuItems"));
         }},
        {"btnBackupDB", "Backup", [this] { hide_manager_panels(); showPanel(s("picDBBackup")); }},
        {"btnDataSource", "Data Source", [this] { hide_manager_panels(); showPanel(s("picBackup")); }},
        {"btnLanguages", "Languages", [this] { hide_manager_panels(); showPanel(s("picLanguages")); }},
        {"ctPush4", "Multimedia", [this] { hide_manager_panels(); showPanel(s("picMultimedia")); }},
        {"btnDiagnostics", "Workstation", [this] { hide_manager_panels(); showPanel(s("picWorkstationOptions")); }},
        {"btnShutDown_Program", "Shutdown", [this] { hide_manager_panels(); showPanel(s("picShutdown")); }},
        {"btnDisplay800x600", "Display", [this] { hide_manager_panels(); openDisplayPanel(); }},
        {"btnUnload", "Close",
         [this] {
             memoryTimer_.stop();
             close();
             emit closed();
         }},
    };
    int y = 40;
    for (const Main& m : mains) {
        ui::TouchButton* b = ui::makeButton(this, s(m.name), s(m.caption), kMainSkin, kMainSkin, QRect(6, y, 118, 40), 10);
        connect(b, &QAbstractButton::clicked, this, m.action);
        y += 42;
    }
}

// ---- drawer report ----------------------------------------------------------------------

void frmManager::buildDrawerPanel()
{
    ui::Panel* p = panel(s("resetCashDrawer"), s("Drawer Report (X)"), kPanelArea);
    part<ui::Label>(s("resetCashDrawerTitle"))->setObjectName(s("lblResetDrawer"));
    label(p, s("lblTerminalOnly"), s("Totals For This Terminal Only"), QRect(10, 36, 644, 22), 11, false, Qt::AlignCenter);
    struct Figure {
        const char* name;
        const char* caption;
        int column, row;
    };
    const Figure figures[] = {
        {"resetCash", "Cash Total:", 0, 0},           {"resetCredit", "Credit & Debit:", 0, 1},
        {"resetGiftCertificates", "Gift Certificates:", 0, 2}, {"resetChecks", "Bank Checks:", 0, 3},
        {"resetHouseAccount", "House Account:", 0, 4}, {"resetComps", "Comps:", 0, 5},
        {"lblResetSubtotal", "SUBTOTAL:", 1, 0},       {"lblResetTax", "TAX:", 1, 1},
        {"resetGrandTotal", "TOTAL:", 1, 2},           {"resetOpenTotal", "Open Checks:", 1, 3},
        {"totalAllTerminals", "Gross Total:", 1, 4},   {"lblClosedOrders", "Number of Closed Orders:", 1, 5},
        {"lblOpenOrders", "Number of Open Orders:", 1, 6},
    };
    for (const Figure& f : figures) {
        const int x = 20 + f.column * 320, y = 70 + f.row * 36;
        label(p, s(f.name) + s("Caption"), s(f.caption), QRect(x, y, 190, 30), 11, true, Qt::AlignRight | Qt::AlignVCenter);
        const bool count = QByteArray(f.name).contains("Orders");
        figures_[s(f.name)] = label(p, s(f.name), count ? s("0") : s("$0.00"), QRect(x + 196, y, 110, 30), 11, false,
                                    Qt::AlignRight | Qt::AlignVCenter);
    }
    label(p, s("lblResetExplanation"),
          s("Press the 'Reset Drawer' button to print a record of current revenue to the slip printer and move all closed "
            "guest checks to the archives database."),
          QRect(20, 330, 624, 60), 10, false, Qt::AlignCenter)
        ->setWordWrap(true);
    connect(button(p, s("cmdResetDrawer"), s("Reset Drawer"), QRect(120, 420, 200, 60), 12), &QAbstractButton::clicked, this,
            &frmManager::resetDrawer);
    connect(button(p, s("cmdPrintReport"), s("Print Report"), QRect(120, 420, 200, 60), 12), &QAbstractButton::clicked, this,
            &frmManager::printReport);
    connect(button(p, s("btnResetDrawerFinished"), s("Exit"), QRect(344, 420, 200, 60), 12), &QAbstractButton::clicked, p,
            &QWidget::hide);
}

void frmManager::openDrawer(bool zMode)
{
    part<ui::Label>(s("lblResetDrawer"))->setText(zMode ? s("Drawer Report (Z)") : s("Drawer Report (X)"));
    part(s("cmdResetDrawer"))->setVisible(zMode);
    part(s("cmdPrintReport"))->setVisible(!zMode);
    hide_manager_panels();
    refresh_drawer_totals();
    showPanel(s("resetCashDrawer"));
}

void frmManager::refresh_drawer_totals()
{
    totals_ = manager::refresh_drawer_totals(context_.database(), context_.current_terminal_id);
    const std::map<QString, Money> money = {
        {s("resetCash"), totals_.cash},           {s("resetCredit"), totals_.credit},
        {s("resetGiftCertificates"), totals_.giftCertificates}, {s("resetChecks"), totals_.bankChecks},
        {s("resetHouseAccount"), totals_.houseAccount}, {s("resetComps"), totals_.comps},
        {s("lblResetSubtotal"), totals_.subtotal}, {s("lblResetTax"), totals_.tax},
        {s("resetGrandTotal"), totals_.grandTotal}, {s("resetOpenTotal"), totals_.openTotal},
        {s("totalAllTerminals"), totals_.grossTotal},
    };
    for (const auto& [name, value] : money) figures_[name]->setText(value.toText());
    figures_[s("lblClosedOrders")]->setText(QString::number(totals_.closedCount));
    figures_[s("lblOpenOrders")]->setText(QString::number(totals_.openCount));
}

void frmManager::printReport()
{
    print_drawer_report(context_.database(), printing_, context_.current_terminal_id, totals_, kXOutTitle.toString(),
                        QDateTime::currentDateTime());
}

void frmManager::resetDrawer()
{
    const DrawerReset r = reset_drawer(context_, printing_, QDateTime::currentDateTime());
    refresh_drawer_totals();
    if (!r.ok) {
        ui::showMessage(this, s("The drawer was not reset; nothing was changed.\r") + r.error, s("Drawer Reset"),
                        ui::MessageIcon::Critical);
        return;
    }
    showPanel(s("picDrawerChanged"));
}

void frmManager::buildDrawerChanged()
{
    ui::Panel* p = ui::makePanel(this, s("picDrawerChanged"), QRect(230, 150, 460, 300), ui::palette::panel);
    p->hide();
    label(p, s("lblDrawerChangedTitle"), s("Cash Drawer Reset"), QRect(10, 6, 440, 30), 15, true, Qt::AlignCenter);
    label(p, s("lblStartingAmount"), s("Starting Amount:"), QRect(20, 50, 180, 30), 12, true);
    startingAmount_ = field(p, s("txtStartingAmount"), s("$1000.00"), QRect(210, 50, 200, 30), 12);
    startingAmount_->setReadOnly(true);
    label(p, s("lblStartingAmountNote"), s("If the amount you start with has changed, enter the amount below."),
          QRect(20, 90, 420, 50), 10, false, Qt::AlignCenter)
        ->setWordWrap(true);
    connect(button(p, s("btnChangeStartingAmount"), s("CHANGE STARTING AMOUNT"), QRect(60, 150, 340, 55)),
            &QAbstractButton::clicked, this, [this] {
                newAmount_->clear();
                showPanel(s("picNewAmount"));
            });
    connect(button(p, s("btnShiftChanged"), s("CONTINUE"), QRect(60, 220, 340, 55)), &QAbstractButton::clicked, p,
            &QWidget::hide);
}

void frmManager::buildNewAmount()
{
    ui::Panel* p = ui::makePanel(this, s("picNewAmount"), QRect(270, 90, 380, 470), ui::palette::panel);
    p->hide();
    label(p, s("lblNewAmountTitle"), s("Enter The New Starting Amount"), QRect(10, 6, 360, 30), 13, true, Qt::AlignCenter);
    label(p, s("lblNewAmount"), s("New Starting Amount"), QRect(20, 40, 340, 24), 11);
    newAmount_ = field(p, s("txtNewStartingAmount"), {}, QRect(20, 66, 340, 36), 14);
    newAmount_->setReadOnly(true);
    for (int i = 0; i <= 10; ++i) {
        const int slot = i == 0 ? 10 : (i == 10 ? 9 : i - 1);
        const QRect rect(20 + (slot % 3) * 115, 115 + (slot / 3) * 62, 108, 56);
        ui::TouchButton* key = ui::makeButton(p, s("btnAmtNum_%1").arg(i), i == 10 ? s(".") : QString::number(i), kKeySkin,
                                              kKeySkin, rect, 16);
        connect(key, &QAbstractButton::clicked, this,
                [this, i] { newAmount_->setText(newAmount_->text() + (i == 10 ? s(".") : QString::number(i))); });
    }
    connect(button(p, s("btnAmtBack"), s("<-"), QRect(20 + 2 * 115, 115 + 3 * 62, 108, 56), 16), &QAbstractButton::clicked, this,
            [this] { newAmount_->setText(newAmount_->text().chopped(newAmount_->text().isEmpty() ? 0 : 1)); });
    connect(button(p, s("btnAmtClear"), s("Clear"), QRect(20, 370, 108, 56)), &QAbstractButton::clicked, newAmount_,
            &QLineEdit::clear);
    connect(button(p, s("btnNewStartingAmount"), s("Save"), QRect(135, 370, 108, 56)), &QAbstractButton::clicked, this,
            &frmManager::saveStartingAmount);
    connect(button(p, s("btnHideNewAmount"), s("Cancel"), QRect(250, 370, 108, 56)), &QAbstractButton::clicked, p,
            &QWidget::hide);
}

void frmManager::saveStartingAmount()
{
    const QString typed = newAmount_->text();
    if (!save_starting_amount(context_.database(), context_.current_terminal_id, typed)) return;
    part(s("picNewAmount"))->hide();
    startingAmount_->setText(Money::fromDecimal(typed).value_or(Money()).toText());
}

// ---- open checks ----------------------------------------------------------------------

void frmManager::buildOpenChecks()
{
    ui::Panel* p = panel(s("picmanageClosedChecks"), s("Current Open Slips"), kPanelArea);
    openGrid_ = grid(p, s("GridEX2"), {s("CHECK"), s("SERVER"), s("DATE/TIME"), s("SUBTOTAL")}, QRect(10, 40, 644, 360));
    openGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    openGrid_->setColumnWidth(0, 90);
    openGrid_->setColumnWidth(1, 90);
    openGrid_->setColumnWidth(2, 280);
    label(p, s("lblOpenChecksCaption"), s("Open Checks Subtotal:"), QRect(300, 406, 200, 28), 12, true,
          Qt::AlignRight | Qt::AlignVCenter);
    label(p, s("lblOpenChecksTotal"), s("$0.00"), QRect(506, 406, 140, 28), 12, true, Qt::AlignRight | Qt::AlignVCenter);
    auto* voidSelected = button(p, s("btnVoidSelected"), s("Void Selected"), QRect(10, 450, 150, 60));
    auto* printSelected = button(p, s("printSelectedCheck"), s("Print Selected"), QRect(170, 450, 150, 60));
    auto* printAll = button(p, s("printOpenChecks"), s("Print All"), QRect(330, 450, 100, 60));
    auto* voidAll = button(p, s("btnVoidAllChecks"), s("Void All"), QRect(440, 450, 100, 60));
    auto* close = button(p, s("btnHideOpenCheck"), s("Close"), QRect(550, 450, 104, 60));
    voidSelected->setEnabled(false);
    printSelected->setEnabled(false);
    connect(openGrid_, &QTableWidget::itemSelectionChanged, this, [this, voidSelected, printSelected] {
        const bool any = !openGrid_->selectedItems().isEmpty();
        voidSelected->setEnabled(any);
        printSelected->setEnabled(any);
    });
    connect(voidSelected, &QAbstractButton::clicked, this, &frmManager::voidSelected);
    connect(printSelected, &QAbstractButton::clicked, this, &frmManager::printSelected);
    connect(printAll, &QAbstractButton::clicked, this, &frmManager::printAll);
    connect(voidAll, &QAbstractButton::clicked, this, &frmManager::voidAll);
    connect(close, &QAbstractButton::clicked, p, &QWidget::hide);
}

void frmManager::readOpenChecks()
{
    const std::vector<OpenCheck> checks = open_checks(context_.database());
    openGrid_->clearSelection();
    openGrid_->setRowCount(static_cast<int>(checks.size()));
    int row = 0;
    for (const OpenCheck& c : checks) {
        auto* id = new QTableWidgetItem(QString::number(c.checkId));
        id->setData(Qt::UserRole, c.checkId);
        openGrid_->setItem(row, 0, id);
        openGrid_->setItem(row, 1, new QTableWidgetItem(QString::number(c.userId)));
        openGrid_->setItem(row, 2, new QTableWidgetItem(c.date.isValid() ? orders::generalDateTimeText(c.date) : QString()));
        auto* sub = new QTableWidgetItem(c.subtotal.toText());
        sub->setData(Qt::UserRole, QVariant::fromValue(c.subtotal));
        sub->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        openGrid_->setItem(row, 3, sub);
        ++row;
    }
    sum_open_checks();
}

void frmManager::sum_open_checks()
{
    Money sum;
    for (int r = 0; r < openGrid_->rowCount(); ++r) sum += openGrid_->item(r, 3)->data(Qt::UserRole).value<Money>();
    part<ui::Label>(s("lblOpenChecksTotal"))->setText(sum.toText());
}

void frmManager::printSelected()
{
    const QList<QTableWidgetItem*> selected = openGrid_->selectedItems();
    if (selected.isEmpty()) return;
    const qint64 id = openGrid_->item(selected.first()->row(), 0)->data(Qt::UserRole).toLongLong();
    receipts::print_guest_check(context_.database(), printing_, id);
    part(s("printSelectedCheck"))->setEnabled(false);
}

void frmManager::printAll()
{
    for (int r = 0; r < openGrid_->rowCount(); ++r)
        receipts::print_guest_check(context_.database(), printing_, openGrid_->item(r, 0)->data(Qt::UserRole).toLongLong());
}

void frmManager::voidSelected()
{
    const QList<QTableWidgetItem*> selected = openGrid_->selectedItems();
    part(s("btnVoidSelected"))->setEnabled(false);
    if (selected.isEmpty()) return;
    const qint64 id = openGrid_->item(selected.first()->row(), 0)->data(Qt::UserRole).toLongLong();
    if (!ui::askYesNo(this,
                      s("Are You Sure You Want To Permanently Delete This Check? Once You Void A Check, IT CANNOT BE RECOVERED!"),
                      s("Void Check Confirmation"), ui::MessageIcon::Warning))
        return;
    delete_open_check(context_, id);
    refresh_drawer_totals();
    readOpenChecks();
}

void frmManager::voidAll()
{
    if (!ui::askYesNo(this,
                      s("Are You Sure You Want To Permanently Delete All Open Checks? Once You Void A Check, IT CANNOT BE "
                        "RECOVERED!"),
                      s("Void Check Confirmation"), ui::MessageIcon::Warning))
        return;
    for (int r = 0; r < openGrid_->rowCount(); ++r)
        delete_open_check(context_, openGrid_->item(r, 0)->data(Qt::UserRole).toLongLong());
    refresh_drawer_totals();
    readOpenChecks();
}

// ---- exchange rate ------------------------------------------------------------------------

void frmManager::buildExchangeRates()
{
    ui::Panel* p = panel(s("picExchangeRates"), s("Enter The Canadian Exchange Rate"), QRect(270, 60, 380, 500));
    label(p, s("lblExchangeRate"), s("Exchange Rate"), QRect(20, 40, 340, 24), 11);
    exchangeRate_ = field(p, s("txtCanadianExchangeRate"), {}, QRect(20, 66, 340, 36), 14);
    for (int i = 0; i <= 9; ++i) {
        const int slot = i == 0 ? 10 : i - 1;
        const QRect rect(20 + (slot % 3) * 115, 115 + (slot / 3) * 62, 108, 56);
        connect(ui::makeButton(p, s("btnNumberPad_%1").arg(i), QString::number(i), kKeySkin, kKeySkin, rect, 16),
                &QAbstractButton::clicked, this, [this, i] { exchangeRate_->setText(exchangeRate_->text() + QString::number(i)); });
    }
    connect(ui::makeButton(p, s("btnExit"), s("."), kKeySkin, kKeySkin, QRect(20, 115 + 3 * 62, 108, 56), 16),
            &QAbstractButton::clicked, this, [this] { exchangeRate_->setText(exchangeRate_->text() + s(".")); });
    connect(ui::makeButton(p, s("btnBKSP"), s("<-"), kKeySkin, kKeySkin, QRect(250, 115 + 3 * 62, 108, 56), 16),
            &QAbstractButton::clicked, this,
            [this] { exchangeRate_->setText(exchangeRate_->text().chopped(exchangeRate_->text().isEmpty() ? 0 : 1)); });
    connect(button(p, s("btnEnter"), s("Save"), QRect(20, 420, 160, 60), 12), &QAbstractButton::clicked, this,
            &frmManager::saveExchangeRate);
    connect(button(p, s("btnHideCanEx"), s("Cancel"), QRect(200, 420, 160, 60), 12), &QAbstractButton::clicked, p,
            &QWidget::hide);
}

void frmManager::saveExchangeRate()
{
    save_exchange_rate(context_.database(), exchangeRate_->text());
    hide_manager_panels();
}

// ---- menu items -------------------------------------------------------------------------------

void frmManager::buildMenuItems()
{
    ui::Panel* p = panel(s("picMenuItems"), s("-POS MENU ITEM EDITOR-"), kPanelArea);
    label(p, s("lblMenuItemsNote"),
          s("Disable an item or change its price by typing in the grid. Use the back office for all other fields."),
          QRect(10, 36, 644, 40), 10, false, Qt::AlignCenter)
        ->setWordWrap(true);
    menuGrid_ = grid(p, s("GridEX1"), {s("CATEGORY"), s("MENU ITEM"), s("PRICE"), s("DISABLED")}, QRect(10, 80, 644, 390));
    connect(menuGrid_, &QTableWidget::cellChanged, this, &frmManager::menuItemEdited);
    connect(button(p, s("btnHideMenuItems"), s("Close"), QRect(480, 480, 174, 60), 12), &QAbstractButton::clicked, this,
            [this, p] {
                hide_manager_panels();
                readMenuItems();
                p->hide();
            });
}

void frmManager::readMenuItems()
{
    fillingMenu_ = true;
    const std::vector<MenuItemRow> items = menuItemRows(context_.database());
    menuGrid_->setRowCount(static_cast<int>(items.size()));
    int row = 0;
    for (const MenuItemRow& r : items) {
        {
            auto* category = new QTableWidgetItem(r.category);
            category->setData(Qt::UserRole, r.id);
            category->setFlags(category->flags() & ~Qt::ItemIsEditable);
            auto* name = new QTableWidgetItem(r.name);
            name->setFlags(name->flags() & ~Qt::ItemIsEditable);
            auto* price = new QTableWidgetItem(r.price.toText());
            auto* disabled = new QTableWidgetItem();
            disabled->setFlags((disabled->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
            disabled->setCheckState(r.disabled ? Qt::Checked : Qt::Unchecked);
            menuGrid_->setItem(row, 0, category);
            menuGrid_->setItem(row, 1, name);
            menuGrid_->setItem(row, 2, price);
            menuGrid_->setItem(row, 3, disabled);
            ++row;
        }
    }
    fillingMenu_ = false;
}

void frmManager::menuItemEdited(int row, int column)
{
    if (fillingMenu_ || !menuGrid_->item(row, 0)) return;
    const qint64 id = menuGrid_->item(row, 0)->data(Qt::UserRole).toLongLong();
    if (column == 2) {
        const PriceEdit edit = setMenuItemPrice(context_.database(), id, menuGrid_->item(row, 2)->text());
        // The cell shows the price as stored: the new one, or the old one again.
        fillingMenu_ = true;
        menuGrid_->item(row, 2)->setText(edit.price.toText());
        fillingMenu_ = false;
        if (!edit.ok()) ui::showMessage(this, edit.message, s("TAMZO"), ui::MessageIcon::Warning);
    } else if (column == 3) {
        setMenuItemDisabled(context_.database(), id, menuGrid_->item(row, 3)->checkState() == Qt::Checked);
    }
}

// ---- backup, data source, languages, multimedia ----------------------------------------------

void frmManager::buildBackup()
{
    ui::Panel* p = panel(s("picDBBackup"), s("DATABASE BACKUP UTILITY"), QRect(200, 120, 520, 300));
    label(p, s("lblBackupFolder"), s("Folder:"), QRect(20, 60, 100, 32), 12, true);
    backupFolder_ = field(p, s("Dir1"), backup::storedBackupPath(context_.config()), QRect(120, 60, 380, 32), 11);
    connect(button(p, s("btnBackupNow"), s("Backup Now"), QRect(60, 200, 180, 60), 12), &QAbstractButton::clicked, this, [this] {
        const backup::BackupResult r = backup::backupNow(context_, backupFolder_->text().trimmed());
        if (r.ok)
            ui::showMessage(this, s("Your database has been successfully backup up"), s("POS DB Backup Complete"),
                            ui::MessageIcon::Information);
        else
            ui::showMessage(this, s("The database was not backed up.\r") + r.error, s("POS DB Backup"), ui::MessageIcon::Critical);
    });
    connect(button(p, s("btnHidePicDBBackup"), s("Close"), QRect(280, 200, 180, 60), 12), &QAbstractButton::clicked, p,
            &QWidget::hide);
}

void frmManager::buildDataSource()
{
    ui::Panel* p = panel(s("picBackup"), s("Data Sources"), QRect(200, 120, 520, 320));
    label(p, s("lblDataSourceNote"), s("Set up where this terminal finds the restaurant's database."), QRect(20, 40, 480, 40),
          11, false, Qt::AlignCenter)
        ->setWordWrap(true);
    ui::Label* message = label(p, s("lblDataSourceMessage"),
                               s("This terminal is a server and contains a database. Use the data source utility to set up "
                                 "databases on non-server terminals only."),
                               QRect(20, 90, 480, 80), 11, true, Qt::AlignCenter);
    message->setWordWrap(true);
    message->hide();
    connect(button(p, s("btnDataSourceServer"), s("Server"), QRect(20, 230, 150, 60)), &QAbstractButton::clicked, message,
            &QWidget::show);
    for (const char* name : {"btnDataSourceClient", "btnHideSettings"}) {
        const bool close = QByteArray(name) == "btnHideSettings";
        connect(button(p, s(name), close ? s("Close") : s("Client"), QRect(close ? 350 : 185, 230, 150, 60)),
                &QAbstractButton::clicked, this, [message, p] {
                    message->hide();
                    p->hide();
                });
    }
}

void frmManager::buildLanguages()
{
    ui::Panel* p = panel(s("picLanguages"), s("Language Packs"), QRect(250, 120, 420, 320));
    label(p, s("lblNoLanguages"), s("No Language Packs Found!"), QRect(20, 60, 380, 40), 13, true, Qt::AlignCenter);
    connect(button(p, s("btnHidePicLanguage"), s("Done"), QRect(130, 240, 160, 60), 12), &QAbstractButton::clicked, p,
            &QWidget::hide);
}

void frmManager::buildMultimedia()
{
    ui::Panel* p = panel(s("picMultimedia"), s("Multimedia"), QRect(250, 120, 420, 320));
    label(p, s("lblMultimediaNote"), s("The multimedia module is not installed or is misconfigured."), QRect(20, 60, 380, 80),
          13, true, Qt::AlignCenter)
        ->setWordWrap(true);
    connect(button(p, s("btnHideMultimedia"), s("Finished"), QRect(130, 240, 160, 60), 12), &QAbstractButton::clicked, p,
            &QWidget::hide);
}

// ---- workstation ---------------------------------------------------------------------------------

void frmManager::buildWorkstation()
{
    ui::Panel* p = panel(s("picWorkstationOptions"), s("Workstation Setup"), kPanelArea);
    struct Item {
        const char* name;
        const char* caption;
        const char* logged;  // the operations log entry, if any
    };
    const Item items[] = {
        {"btnMemoryUsage", "Memory Usage", nullptr},      {"btnDataSources", "Data Sources", "Configure ODBC Data Sources"},
        {"btnDisplaySetup", "Display", "View Display Setup"}, {"btnTouchScreen", "Touch Screen", "Touch Setup"},
        {"btnNetworkDrive", "Network Drive", "Map Network Drive"}, {"btnTerminalSettings", "Terminal Settings", nullptr},
        {"btnClearDatabase", "Clear Database", nullptr}, {"btnPrinterLogo", "Printer Logo", nullptr},
        {"btnMousePointer", "Mouse Pointer", nullptr},
    };
    int i = 0;
    for (const Item& item : items) {
        ui::TouchButton* b = button(p, s(item.name), s(item.caption), QRect(40 + (i % 3) * 200, 60 + (i / 3) * 90, 180, 70), 12);
        ++i;
        const QString name = s(item.name);
        if (item.logged) {
            const QString logged = s(item.logged);
            connect(b, &QAbstractButton::clicked, this, [this, logged] {
                log_operation(context_, logged, QString());
                ui::showMessage(this, s("This terminal's system settings hold this setting; there is no panel for it here."),
                                s("Workstation Setup"), ui::MessageIcon::Information);
            });
        } else if (name == u"btnMemoryUsage") {
            connect(b, &QAbstractButton::clicked, this, [this] {
                showPanel(s("picMemory"));
                fillMemory();
                memoryTimer_.start();
            });
        } else if (name == u"btnTerminalSettings") {
            connect(b, &QAbstractButton::clicked, this, [this] { showPanel(s("picRegistry")); });
        } else if (name == u"btnClearDatabase") {
            connect(b, &QAbstractButton::clicked, this, &frmManager::clearDatabase);
        }
    }
    connect(button(p, s("btnpicWorkstationOptionsCancel"), s("Cancel"), QRect(480, 470, 174, 60), 12),
            &QAbstractButton::clicked, p, &QWidget::hide);
}

void frmManager::buildMemory()
{
    ui::Panel* p = panel(s("picMemory"), s("System Memory Usage"), QRect(170, 80, 600, 440));
    const char* captions[] = {"Memory in use (%)", "Total Physical Memory (bytes)", "Available Physical Memory (bytes)",
                              "Total Page File (bytes)", "Available Page File (bytes)",
                              "Total User Virtual Address Space (bytes)", "Address User Virtual Address Space (bytes)"};
    for (int i = 0; i < 7; ++i) {
        label(p, s("lblMemoryCaption_%1").arg(i), s(captions[i]), QRect(20, 50 + i * 42, 350, 34), 11, true);
        field(p, s("txtMemory_%1").arg(i), {}, QRect(380, 50 + i * 42, 200, 34), 11)->setReadOnly(true);
    }
    connect(button(p, s("btnClose"), s("Close"), QRect(220, 360, 160, 60), 12), &QAbstractButton::clicked, this, [this, p] {
        memoryTimer_.stop();
        p->hide();
    });
}

void frmManager::fillMemory()
{
    std::map<QString, qint64> m = memInfo();
    const qint64 total = m[s("MemTotal")], available = m[s("MemAvailable")];
    // The user part of a 64-bit address space: 128 TiB.
    const qint64 virtualTotal = qint64(1) << 47;
    const qint64 values[] = {total > 0 ? (total - available) * 100 / total : 0,
                             total,
                             available,
                             m[s("SwapTotal")],
                             m[s("SwapFree")],
                             virtualTotal,
                             virtualTotal - ownVirtualSize()};
    for (int i = 0; i < 7; ++i)
        if (auto* f = part<QLineEdit>(s("txtMemory_%1").arg(i))) f->setText(QString::number(values[i]));
}

void frmManager::buildRegistry()
{
    ui::Panel* p = panel(s("picRegistry"), s("Terminal Settings"), QRect(200, 120, 520, 320));
    label(p, s("lblRegistryNote"),
          s("This terminal's name, database and printers are kept in its configuration; the back office changes them."),
          QRect(20, 50, 480, 120), 12, false, Qt::AlignCenter)
        ->setWordWrap(true);
    connect(button(p, s("btnHideRegistry"), s("Close"), QRect(180, 240, 160, 60), 12), &QAbstractButton::clicked, p,
            &QWidget::hide);
}

void frmManager::clearDatabase()
{
    log_operation(context_, s("Clear Database"), QString());
    if (!ui::askYesNo(this,
                      s("Are You Sure You Want To Permanently Clear The Database? You will not be able to view past sales, "
                        "run reports, etc. and once the database is deleted, IT CANNOT BE RECOVERED!"),
                      s("Void Check Confirmation"), ui::MessageIcon::Warning))
        return;
    // The sales history goes (live and archived checks with their lines, the
    // drawer resets, the operations log); menu, staff and settings stay. A
    // backup is made first, and without one nothing is cleared.
    QString folder = backup::storedBackupPath(context_.config());
    if (folder.isEmpty()) folder = QDir(db::serverFolder()).filePath(s("BACKUP"));
    const backup::BackupResult saved = backup::backupNow(context_, folder);
    if (!saved.ok) {
        ui::showMessage(this, s("The database was not cleared: no backup could be made first.\r") + saved.error,
                        s("Clear Database"), ui::MessageIcon::Critical);
        return;
    }
    const db::Status cleared = clearSalesHistory(context_.database(), context_.current_user_id);
    if (cleared)
        ui::showMessage(this, s("Database Cleared!"), s("Clear Database"), ui::MessageIcon::Information);
    else
        ui::showMessage(this, s("The database was not cleared.\r") + cleared.message, s("Clear Database"),
                        ui::MessageIcon::Critical);
}

// ---- shutdown and display ---------------------------------------------------------------------------

void frmManager::buildShutdown()
{
    ui::Panel* p = panel(s("picShutdown"), s("Select A Shutdown Option"), QRect(200, 120, 520, 330));
    const char* captions[] = {"Exit Program", "Shut Down Computer", "Restart Computer"};
    for (int i = 1; i <= 3; ++i)
        connect(button(p, s("btnShutdownSequence_%1").arg(i), s(captions[i - 1]), QRect(20 + (i - 1) * 165, 70, 150, 120), 12),
                &QAbstractButton::clicked, this, [this, i] { shutdown(i); });
    connect(button(p, s("btnHidePicShutdown"), s("Cancel"), QRect(180, 240, 160, 60), 12), &QAbstractButton::clicked, p,
            &QWidget::hide);
}

bool frmManager::run(const QString& program, const QStringList& args)
{
    QString error;
    if (runner_(program, args, &error)) return true;
    ui::showMessage(this, s("%1 %2 did not work.\r%3").arg(program, args.join(u' '), error), windowTitle(),
                    ui::MessageIcon::Critical);
    return false;
}

void frmManager::shutdown(int option)
{
    if (option == 1) {
        emit quitRequested();
        return;
    }
    const QStringList args =
        option == 2 ? QStringList{s("poweroff"), s("--force")} : QStringList{s("reboot"), s("--force")};
    emit closeAllRequested();
    memoryTimer_.stop();
    close();
    run(s("systemctl"), args);
}

void frmManager::buildDisplay()
{
    ui::Panel* p = panel(s("picSetDisplay"), s("Display"), QRect(200, 150, 520, 280));
    label(p, s("lblSetScreenResolution"), {}, QRect(20, 50, 480, 90), 13, true, Qt::AlignCenter)->setWordWrap(true);
    connect(button(p, s("btnSetResolution"), s("SET RESOLUTION"), QRect(40, 180, 200, 60), 12), &QAbstractButton::clicked, this,
            [this] {
                if (!run(s("xrandr"), {s("-s"), s("800x600")})) return;
                part<ui::Label>(s("lblSetScreenResolution"))->setText(s("Your Screen Resolution is Now Set to 800 x 600 px."));
                part(s("btnSetResolution"))->hide();
            });
    connect(button(p, s("btnHidePicResolution"), s("Close"), QRect(280, 180, 200, 60), 12), &QAbstractButton::clicked, p,
            &QWidget::hide);
}

void frmManager::openDisplayPanel()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const bool already = screen && screen->size() == QSize(800, 600);
    part<ui::Label>(s("lblSetScreenResolution"))
        ->setText(already ? s("Your Screen Resolution is Already Set to 800 x 600 px.")
                          : s("Do you want the screen resolution set to 800x600px ?"));
    part(s("btnSetResolution"))->setVisible(!already);
    showPanel(s("picSetDisplay"));
}

}  // namespace tamzo::manager
