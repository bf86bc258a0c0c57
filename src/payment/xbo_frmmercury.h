#pragma once
// The back office's "Credit Card Processing" window: the card service's
// account ("Account"), how cards are taken ("Card Processing") and a test
// pair of transactions against the service ("Test"). "Save Settings" checks
// every field and writes them all, or names the bad field and writes nothing;
// the password is never shown back (an empty field keeps the stored one).
// The test uses the window's merchant and addresses as shown, writes nothing
// and keeps the window disabled while the service answers.

#include "core/config_store.h"
#include "payment/service/cardclient.h"
#include "payment/service/cardtest.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace tamzo::ui {
class TouchButton;
}

namespace tamzo::payment {

class xBO_frmMercury : public QWidget {
    Q_OBJECT
public:
    // How the test reaches the service (tests may hand their own client).
    using SenderFactory = std::function<std::unique_ptr<CardSender>(const CardSettings&)>;

    explicit xBO_frmMercury(const ConfigStore& config, QWidget* parent = nullptr, SenderFactory senders = {});
    ~xBO_frmMercury() override;

    // The settings as the window shows them (the stored password when the
    // field is left empty).
    CardSettings shownSettings() const;
    // Shows what is stored.
    void loadSettings();
    // "Save Settings": true when everything was written.
    bool saveSettings();
    // "Test": the two steps with the settings shown.
    CardTestResult runTest();

    // The test area's texts.
    QString systemMessages() const;
    QString transactionStatus() const;

    // Saves a picture of each tab as <dir>/card_setup_<tab>.png.
    void saveScreenshots(const QString& dir);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildAccountTab(QWidget* tab);
    void buildProcessingTab(QWidget* tab);
    void buildTestTab(QWidget* tab);
    void preAuthorizeToggled(bool disabled);
    void addMessage(const QString& text);

    ConfigStore config_;
    SenderFactory senders_;
    QString storedPassword_;
    QString supportUrl_;
    QString caFile_;

    QTabWidget* SSTab1 = nullptr;
    // Account.
    QLineEdit* txtMerchantID = nullptr;
    QLineEdit* txtProcessor[4] = {};
    QLineEdit* txtUserID = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtConnectTimeout = nullptr;
    QLineEdit* txtReplyTimeout = nullptr;
    QLabel* lblSupportURL = nullptr;
    // Card Processing.
    QComboBox* cboCardReader = nullptr;
    QComboBox* cboPinPad = nullptr;
    QLabel* lblPreAuthorizeAmount = nullptr;
    QComboBox* cboPreAuthorizeAmount = nullptr;
    QCheckBox* ckDisablePreAuthorize = nullptr;
    QPlainTextEdit* txtPreAuthorizeFAQ = nullptr;
    // Test.
    QLineEdit* Amount = nullptr;
    QLineEdit* tip = nullptr;
    ui::TouchButton* Process = nullptr;
    QPlainTextEdit* message = nullptr;
    QPlainTextEdit* status = nullptr;
};

}  // namespace tamzo::payment
