/*
 * Back-office window for card-service settings, built as three tabs from a table of builder
 * methods. loadSettings fills the fields from the config store, and shownSettings reads them back.
 * saveSettings hands the shown settings to writeCardSettings and reloads them on success. runTest
 * builds a sender through the factory from the shown, possibly unsaved, settings and runs the
 * two-step card test. While the test runs, progress lines go to the message pane.
 */
#include "payment/xbo_frmmercury.h"

#include "ui/forms.h"
#include "ui/skins.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QCloseEvent>
#include <QtGui/QDesktopServices>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace tamzo::payment {

namespace xbo_frmmercury_detail {

// The accessible name drops the label's last character, so "Merchant Number:" becomes "Merchant
// Number". Every label passed in ends with a colon.
QLineEdit* makeField(QWidget* parent, const QString& name, const QString& label, int maxLength = 200)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setAccessibleName(label.chopped(1));
    field->setMaxLength(maxLength);
    field->setMinimumHeight(34);
    return field;
}

// The resting text colour is chosen against the skin's colour. While pressed, the button uses the
// START_2_DOWN skin with white text.
ui::TouchButton* makeButton(const QString& name, const QString& caption, const QString& skin, QWidget* parent)
{
    ui::TouchButton* button = ui::formButton(name, caption, parent, QSize(150, 52));
    button->setSkins(skin, QStringLiteral("START_2_DOWN"));
    button->setTextColors(ui::textColorOn(ui::skinColor(skin)), Qt::white);
    return button;
}

// Help text shown read-only under the pre-authorization settings.
constexpr QLatin1StringView kFaq(
    "Cards are charged through the card service when a merchant number and a server are set: settlement's "
    "credit card button and quick pay's card buttons then take a swipe, or the card's number, expiry, CVV and "
    "ZIP keyed in, and charge the balance due.\n\n"
    "A pre-authorization holds the check's total plus this percentage, so a tip added later can still be "
    "captured. Tick \"Disable Pre-Authorization\" for places where no tip is added to a card.\n\n"
    "When the service does not answer, the card may have been charged: swipe the same card again to retry (it "
    "is not charged twice), or have a manager mark the payment charged or not charged.");

// The label's colours while pressed and at rest.
void styleLink(QLabel* label, bool pressed)
{
    QFont f = label->font();
    f.setUnderline(pressed);
    label->setFont(f);
    // Red and underlined while pressed, teal and plain at rest.
    ui::setTextColour(label, pressed ? QColor(255, 0, 0) : QColor(0, 128, 128));
}

}  // namespace xbo_frmmercury_detail

namespace xd = xbo_frmmercury_detail;

xBO_frmMercury::xBO_frmMercury(const ConfigStore& config, QWidget* parent, SenderFactory senders)
    : QWidget(parent), config_(config), senders_(std::move(senders))
{
    // When no factory is given, the real CardClient is used.
    if (!senders_)
        senders_ = [](const CardSettings& s) -> std::unique_ptr<CardSender> { return std::make_unique<CardClient>(s); };
    ui::setUpFormWindow(this, QStringLiteral("xBO_frmMercury"), QStringLiteral("Credit Card Processing"));
    resize(640, 560);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 10, 12, 10);
    page->setSpacing(8);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // The table's order sets the tab indices 0 to 2, which saveScreenshots' names array follows.
    const struct {
        const char* name;
        const char* caption;
        void (xBO_frmMercury::*build)(QWidget*);
    } tabs[] = {{"tabAccount", "Account", &xBO_frmMercury::buildAccountTab},
                {"tabProcessing", "Card Processing", &xBO_frmMercury::buildProcessingTab},
                {"tabTest", "Test", &xBO_frmMercury::buildTestTab}};
    for (const auto& t : tabs) {
        auto* tab = new QWidget(SSTab1);
        tab->setObjectName(QString::fromLatin1(t.name));
        (this->*t.build)(tab);
        SSTab1->addTab(tab, QString::fromLatin1(t.caption));
    }
    SSTab1->setCurrentIndex(0);
    page->addWidget(SSTab1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ui::TouchButton* btnSave = xd::makeButton(QStringLiteral("cmdSave"), QStringLiteral("Save Settings"),
                                              QStringLiteral("START_GREEN_2"), this);
    ui::TouchButton* btnCancel = xd::makeButton(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"),
                                                QStringLiteral("CATEGORY_BUTTON_MAROON"), this);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    page->addLayout(buttons);
    // The lambda drops saveSettings' bool result; the user sees the message box instead.
    connect(btnSave, &QAbstractButton::clicked, this, [this] { saveSettings(); });
    // Closing goes through closeEvent, which emits closed().
    connect(btnCancel, &QAbstractButton::clicked, this, &QWidget::close);

    // This must run after all three tabs are built, because it writes into their fields.
    loadSettings();
}

xBO_frmMercury::~xBO_frmMercury() = default;

void xBO_frmMercury::buildAccountTab(QWidget* tab)
{
    auto* form = new QFormLayout(tab);
    form->setContentsMargins(14, 12, 14, 12);
    form->setVerticalSpacing(6);
    txtMerchantID = xd::makeField(tab, QStringLiteral("txtMerchantID"), QStringLiteral("Merchant Number:"), 40);
    form->addRow(QStringLiteral("Merchant Number:"), txtMerchantID);
    // There are four server fields. Only the first is labelled "Processing Server:" and has the
    // placeholder; the other three are "Additional Server:".
    for (int i = 0; i < 4; ++i) {
        const QString label = i == 0 ? QStringLiteral("Processing Server:") : QStringLiteral("Additional Server:");
        txtProcessor[i] = xd::makeField(tab, QStringLiteral("txtProcessor%1").arg(i + 1), label);
        txtProcessor[i]->setPlaceholderText(i == 0 ? QStringLiteral("host, or https://host/path") : QString());
        form->addRow(label, txtProcessor[i]);
    }
    txtUserID = xd::makeField(tab, QStringLiteral("txtUserID"), QStringLiteral("User ID:"), 80);
    form->addRow(QStringLiteral("User ID:"), txtUserID);
    txtPassword = xd::makeField(tab, QStringLiteral("txtPassword"), QStringLiteral("Password:"), 120);
    txtPassword->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Password:"), txtPassword);
    // A length of 3 limits typed timeouts to at most 999. The tooltip only states the bounds and
    // nothing here enforces them.
    txtConnectTimeout =
        xd::makeField(tab, QStringLiteral("txtConnectTimeout"), QStringLiteral("Connection Timeout:"), 3);
    txtConnectTimeout->setToolTip(QStringLiteral("Seconds, %1 to %2").arg(kConnectTimeoutMin).arg(kConnectTimeoutMax));
    form->addRow(QStringLiteral("Connection Timeout:"), txtConnectTimeout);
    txtReplyTimeout = xd::makeField(tab, QStringLiteral("txtCommandTimeout"), QStringLiteral("Command Timeout:"), 3);
    txtReplyTimeout->setToolTip(QStringLiteral("Seconds, %1 to %2").arg(kReplyTimeoutMin).arg(kReplyTimeoutMax));
    form->addRow(QStringLiteral("Command Timeout:"), txtReplyTimeout);
    lblSupportURL = new QLabel(tab);
    lblSupportURL->setObjectName(QStringLiteral("lblSupportURL"));
    lblSupportURL->setCursor(Qt::PointingHandCursor);
    // The press and release on this label are handled in eventFilter.
    lblSupportURL->installEventFilter(this);
    xd::styleLink(lblSupportURL, false);
    form->addRow(lblSupportURL);
}

void xBO_frmMercury::buildProcessingTab(QWidget* tab)
{
    auto* grid = new QGridLayout(tab);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setVerticalSpacing(8);
    cboCardReader = new QComboBox(tab);
    cboCardReader->setObjectName(QStringLiteral("cboCardReader"));
    cboCardReader->addItem(QStringLiteral("Keyboard reader"));
    cboPinPad = new QComboBox(tab);
    cboPinPad->setObjectName(QStringLiteral("cboPinPad"));
    cboPinPad->addItem(QStringLiteral("None"));
    grid->addWidget(new QLabel(QStringLiteral("Card Reader:"), tab), 0, 0);
    grid->addWidget(cboCardReader, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Pin Pad:"), tab), 1, 0);
    grid->addWidget(cboPinPad, 1, 1);

    lblPreAuthorizeAmount = new QLabel(QStringLiteral("Pre-Authorize Amount:"), tab);
    lblPreAuthorizeAmount->setObjectName(QStringLiteral("lblPreAuthorizeAmount"));
    cboPreAuthorizeAmount = new QComboBox(tab);
    cboPreAuthorizeAmount->setObjectName(QStringLiteral("cboPreAuthorizeAmount"));
    // There are 101 entries, 0 to 100, and each holds its percent as data, so index equals
    // percent. For example, 20 is "20% Plus Total" at index 20, which lets loadSettings select by
    // index.
    for (int percent = 0; percent <= 100; ++percent)
        cboPreAuthorizeAmount->addItem(QStringLiteral("%1% Plus Total").arg(percent), percent);
    cboPreAuthorizeAmount->setCurrentIndex(kPreAuthorizePercentDefault);
    grid->addWidget(lblPreAuthorizeAmount, 2, 0);
    grid->addWidget(cboPreAuthorizeAmount, 2, 1);
    ckDisablePreAuthorize = new QCheckBox(QStringLiteral("Disable Pre-Authorization (Non-Gratuity Transactions)"), tab);
    ckDisablePreAuthorize->setObjectName(QStringLiteral("ckDisablePreAuthorize"));
    ckDisablePreAuthorize->setMinimumHeight(34);
    grid->addWidget(ckDisablePreAuthorize, 3, 0, 1, 2);
    txtPreAuthorizeFAQ = new QPlainTextEdit(xd::kFaq, tab);
    txtPreAuthorizeFAQ->setObjectName(QStringLiteral("txtPreAuthorizeFAQ"));
    txtPreAuthorizeFAQ->setReadOnly(true);
    grid->addWidget(txtPreAuthorizeFAQ, 4, 0, 1, 2);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    // loadSettings calls preAuthorizeToggled directly, because setChecked emits toggled only when
    // the state actually changes.
    connect(ckDisablePreAuthorize, &QCheckBox::toggled, this, &xBO_frmMercury::preAuthorizeToggled);
}

void xBO_frmMercury::buildTestTab(QWidget* tab)
{
    auto* grid = new QGridLayout(tab);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setVerticalSpacing(6);
    // The test starts from an amount of 5 and a gratuity of 1.
    Amount = xd::makeField(tab, QStringLiteral("Amount"), QStringLiteral("Amount:"), 12);
    Amount->setText(QStringLiteral("5"));
    tip = xd::makeField(tab, QStringLiteral("tip"), QStringLiteral("Gratuity:"), 12);
    tip->setText(QStringLiteral("1"));
    grid->addWidget(new QLabel(QStringLiteral("Amount:"), tab), 0, 0);
    grid->addWidget(Amount, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Gratuity:"), tab), 1, 0);
    grid->addWidget(tip, 1, 1);
    Process = xd::makeButton(QStringLiteral("Process"), QStringLiteral("Test"), QStringLiteral("START_BLUE_2"), tab);
    grid->addWidget(Process, 0, 2, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("System Messages"), tab), 2, 0, 1, 3);
    message = new QPlainTextEdit(tab);
    message->setObjectName(QStringLiteral("message"));
    message->setReadOnly(true);
    grid->addWidget(message, 3, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Transaction Status"), tab), 4, 0, 1, 3);
    status = new QPlainTextEdit(tab);
    status->setObjectName(QStringLiteral("status"));
    status->setReadOnly(true);
    status->setFont(QFont(ui::monoFamily(), 10));
    grid->addWidget(status, 5, 0, 1, 3);
    grid->setRowStretch(3, 1);
    grid->setRowStretch(5, 2);
    grid->setColumnStretch(1, 1);
    // The QAbstractButton::clicked signal triggers runTest; the result it returns is discarded.
    connect(Process, &QAbstractButton::clicked, this, [this] { runTest(); });
}

void xBO_frmMercury::preAuthorizeToggled(bool disabled)
{
    // The casts give the initializer list one element type. The checkbox itself stays enabled so
    // the choice can be undone.
    for (QWidget* w : {static_cast<QWidget*>(lblPreAuthorizeAmount), static_cast<QWidget*>(cboPreAuthorizeAmount),
                       static_cast<QWidget*>(txtPreAuthorizeFAQ)})
        w->setEnabled(!disabled);
}

void xBO_frmMercury::loadSettings()
{
    const CardSettings s = readCardSettings(config_);
    txtMerchantID->setText(s.merchantId);
    for (int i = 0; i < 4; ++i) txtProcessor[i]->setText(s.processors[size_t(i)]);
    txtUserID->setText(s.userId);
    // The stored password is kept only in memory and never put in the field. The placeholder tells
    // the user that one exists.
    storedPassword_ = s.password;
    txtPassword->clear();
    txtPassword->setPlaceholderText(s.password.isEmpty() ? QString()
                                                         : QStringLiteral("(stored; type a new one to change it)"));
    txtConnectTimeout->setText(QString::number(s.connectTimeout));
    txtReplyTimeout->setText(QString::number(s.replyTimeout));
    // The clamp keeps a stored percent outside 0 to 100 from selecting an index that does not
    // exist.
    cboPreAuthorizeAmount->setCurrentIndex(qBound(0, s.preAuthorizePercent, 100));
    ckDisablePreAuthorize->setChecked(s.disablePreAuthorize);
    preAuthorizeToggled(s.disablePreAuthorize);
    // The window cannot edit these two values; they are kept so shownSettings passes them back
    // unchanged.
    supportUrl_ = s.supportUrl;
    caFile_ = s.caFile;
    lblSupportURL->setText(s.supportUrl);
    // With no support address, the link label is hidden.
    lblSupportURL->setVisible(!s.supportUrl.isEmpty());
}

CardSettings xBO_frmMercury::shownSettings() const
{
    CardSettings s;
    s.merchantId = txtMerchantID->text().trimmed();
    for (int i = 0; i < 4; ++i) s.processors[size_t(i)] = txtProcessor[i]->text().trimmed();
    s.userId = txtUserID->text().trimmed();
    // An empty field means "keep the stored one". Unlike the other text fields, a typed password
    // is not trimmed.
    s.password = txtPassword->text().isEmpty() ? storedPassword_ : txtPassword->text();
    // A timeout that is not a whole number is out of bounds, so the check names it.
    bool ok = false;
    // Empty text also fails to parse and gives -1, while " 12 " becomes 12 after trimming.
    s.connectTimeout = txtConnectTimeout->text().trimmed().toInt(&ok);
    if (!ok) s.connectTimeout = -1;
    s.replyTimeout = txtReplyTimeout->text().trimmed().toInt(&ok);
    if (!ok) s.replyTimeout = -1;
    s.preAuthorizePercent = cboPreAuthorizeAmount->currentData().toInt();
    s.disablePreAuthorize = ckDisablePreAuthorize->isChecked();
    s.caFile = caFile_;
    s.supportUrl = supportUrl_;
    return s;
}

bool xBO_frmMercury::saveSettings()
{
    // On a fault, the message names the field first, then the fault's text, then says nothing was
    // saved.
    const std::optional<CardSettingsFault> fault = writeCardSettings(config_, shownSettings());
    if (fault) {
        ui::showMessage(this, QStringLiteral("%1 %2\rNothing was saved.").arg(fault->field, fault->message),
                        QStringLiteral("Update Status"), ui::MessageIcon::Warning);
        return false;
    }
    // Reloading clears the password field and shows what is now stored, including the placeholder
    // for a stored password.
    loadSettings();
    ui::showMessage(this, QStringLiteral("Update Successful!"), QStringLiteral("Update Status"));
    return true;
}

void xBO_frmMercury::addMessage(const QString& text)
{
    // runCardTest calls this as its progress callback.
    message->appendPlainText(text);
    // The screen stays disabled while the service answers; what it is doing shows.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

CardTestResult xBO_frmMercury::runTest()
{
    const CardSettings settings = shownSettings();
    // A fresh sender is made for each test, from the fields as shown rather than as saved.
    std::unique_ptr<CardSender> sender = senders_(settings);
    message->clear();
    status->clear();
    // The window stays disabled until runCardTest returns, and addMessage also keeps user input
    // out while it repaints.
    setEnabled(false);
    const CardTestResult result =
        runCardTest(settings, *sender, Amount->text(), tip->text(), [this](const QString& text) { addMessage(text); });
    setEnabled(true);
    // Authorization comes before capture. Each step's exchange error goes to the message pane and
    // its status to the status pane.
    for (const CardTestStep* step : {&result.authorization, &result.capture}) {
        if (!step->exchange.error.isEmpty()) message->appendPlainText(step->exchange.error);
        status->appendPlainText(step->status);
    }
    return result;
}

QString xBO_frmMercury::systemMessages() const
{
    return message->toPlainText();
}

QString xBO_frmMercury::transactionStatus() const
{
    return status->toPlainText();
}

bool xBO_frmMercury::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblSupportURL) {
        // The press is consumed so the label only restyles. The address opens on release.
        if (event->type() == QEvent::MouseButtonPress) {
            xd::styleLink(lblSupportURL, true);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            xd::styleLink(lblSupportURL, false);
            // Only a web address is opened; anything else stays text.
            const QUrl url(supportUrl_, QUrl::StrictMode);
            // StrictMode rejects loosely formed text. Anything that is invalid or not http or
            // https is left alone.
            if (url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http")) QDesktopServices::openUrl(url);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void xBO_frmMercury::closeEvent(QCloseEvent* event)
{
    // closed() is emitted before the base class handles the close.
    emit closed();
    QWidget::closeEvent(event);
}

void xBO_frmMercury::saveScreenshots(const QString& dir)
{
    QDir().mkpath(dir);
    // An unshown widget would not paint properly, so the window is shown first.
    if (!isVisible()) show();
    const char* names[] = {"account", "processing", "test"};
    for (int i = 0; i < SSTab1->count(); ++i) {
        SSTab1->setCurrentIndex(i);
        // The events are processed so the newly selected tab is painted before grab() takes the
        // whole window.
        QCoreApplication::processEvents();
        grab().save(QDir(dir).filePath(QStringLiteral("card_setup_%1.png").arg(QLatin1String(names[i]))));
    }
    // Ends back on the Account tab.
    SSTab1->setCurrentIndex(0);
}

}  // namespace tamzo::payment
