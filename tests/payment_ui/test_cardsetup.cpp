// The back office's "Credit Card Processing" window: its lists and the
// pre-authorization switch; "Save Settings" writes everything or names the
// bad field and writes nothing; the password is never shown back; the test
// sends its two requests with the window's merchant and amounts.

#include "common/fixtures.h"
#include "common/text.h"
#include "common/widgets/messages.h"
#include "common/widgets/named.h"
#include "payment/service/cardclient.h"
#include "payment/xbo_frmmercury.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::payment;

namespace {

using tamzo::test::s;

// Each test gets its own empty config in a temporary folder.
class CardSetupWindow : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ConfigStore config{dir.path()};

    void SetUp() override { test::messages().clear(); }
    // Sets the whole text at once, without focus or key presses.
    static void type(QWidget& window, const char* field, const QString& text)
    {
        auto* edit = test::control<QLineEdit>(window, field);
        edit->setText(text);
    }
};

// Answers every request with the reply it was given; keeps the requests.
class Replying : public CardSender {
public:
    // The request list is held by reference, while the reply is copied when the sender is built.
    // So a change the test makes to its own reply reaches only senders built afterwards, and the
    // cleared reply in the test below implies a sender is built for each run.
    Replying(QStringList& requests, QByteArray reply) : requests_(requests), reply_(std::move(reply)) {}
    CardExchange exchange(const QString& request) override
    {
        requests_ << request;
        // An empty reply stands in for an unreachable service: NotSent with the error "refused".
        if (reply_.isEmpty()) return {CardExchange::Outcome::NotSent, 0, {}, s("pay.example.test"), s("refused")};
        return {CardExchange::Outcome::Replied, 200, reply_, s("pay.example.test"), {}};
    }

private:
    QStringList& requests_;
    QByteArray reply_;
};

TEST_F(CardSetupWindow, OpensOnTheAccountWithTheListsFilled)
{
    xBO_frmMercury window(config);
    EXPECT_EQ(window.windowTitle(), s("Credit Card Processing"));
    EXPECT_EQ(test::control<QTabWidget>(window, "SSTab1")->currentIndex(), 0);
    auto* percent = test::control<QComboBox>(window, "cboPreAuthorizeAmount");
    // 101 entries, from 0% to 100% in steps of one, with 20% chosen by default.
    ASSERT_EQ(percent->count(), 101);
    EXPECT_EQ(percent->itemText(0), s("0% Plus Total"));
    EXPECT_EQ(percent->itemText(100), s("100% Plus Total"));
    EXPECT_EQ(percent->currentText(), s("20% Plus Total"));
    EXPECT_EQ(test::control<QComboBox>(window, "cboCardReader")->currentText(), s("Keyboard reader"));
    EXPECT_EQ(test::control<QComboBox>(window, "cboPinPad")->currentText(), s("None"));
    // The test amount defaults to 5 and the tip to 1; the test-run case below checks these as 5.00
    // and 1.00 in the requests.
    EXPECT_EQ(test::control<QLineEdit>(window, "Amount")->text(), s("5"));
    EXPECT_EQ(test::control<QLineEdit>(window, "tip")->text(), s("1"));
    // No address of support: no label.
    EXPECT_TRUE(test::control<QLabel>(window, "lblSupportURL")->isHidden());

    auto* disable = test::control<QCheckBox>(window, "ckDisablePreAuthorize");
    // Checked, then unchecked: the three pre-authorization widgets are disabled exactly while the
    // box is checked.
    for (const bool on : {true, false}) {
        disable->setChecked(on);
        for (const char* name : {"cboPreAuthorizeAmount", "lblPreAuthorizeAmount", "txtPreAuthorizeFAQ"})
            EXPECT_EQ(window.findChild<QWidget*>(s(name))->isEnabled(), !on) << name;
    }
}

TEST_F(CardSetupWindow, SaveWritesEverythingOrNamesTheBadFieldAndWritesNothing)
{
    const struct {
        const char* field;
        const char* value;
        const char* named;  // nullptr: saved
    } cases[] = {
        {"txtConnectTimeout", "0", "Connection Timeout:"},
        {"txtConnectTimeout", "61", "Connection Timeout:"},
        {"txtConnectTimeout", "abc", "Connection Timeout:"},
        {"txtCommandTimeout", "4", "Command Timeout:"},
        {"txtCommandTimeout", "121", "Command Timeout:"},
        {"txtProcessor1", "http://pay.example.test/", "Processing Server:"},
        {"txtProcessor2", "ftp://pay.example.test/", "Additional Server:"},
        {"txtProcessor1", "http://127.0.0.1:8443/", nullptr},
        {"txtCommandTimeout", "120", nullptr},
    };
    for (const auto& c : cases) {
        // A new store per case, so a write in one case cannot show up in the next.
        QTemporaryDir caseDir;
        ConfigStore store(caseDir.path());
        xBO_frmMercury window(store);
        // Valid values in every required field, then the case overwrites one of them.
        type(window, "txtMerchantID", s("494901"));
        type(window, "txtProcessor1", s("pay.example.test"));
        type(window, "txtUserID", s("tamzo"));
        type(window, "txtPassword", s("s3cret"));
        type(window, c.field, s(c.value));
        // Cleared just before saving, so the count below sees only this save's message.
        test::messages().clear();
        const bool saved = window.saveSettings();
        // A save shows exactly one "Update Status" box, whether it fails or succeeds.
        ASSERT_EQ(test::messages().messages().size(), 1u) << c.field << " " << c.value;
        const ui::MessageRecord box = test::messages().messages().front();
        EXPECT_EQ(box.title, s("Update Status"));
        EXPECT_EQ(saved, c.named == nullptr) << c.field << " " << c.value;
        if (c.named) {
            // The failure text starts with the label of the field that failed.
            EXPECT_TRUE(box.text.startsWith(s(c.named))) << box.text.toStdString();
            // Nothing at all was written.
            EXPECT_TRUE(readCardSettings(store).merchantId.isEmpty()) << c.field;
            EXPECT_TRUE(readCardSettings(store).password.isEmpty()) << c.field;
        } else {
            EXPECT_EQ(box.text, s("Update Successful!"));
            const CardSettings stored = readCardSettings(store);
            EXPECT_EQ(stored.merchantId, s("494901"));
            EXPECT_EQ(stored.userId, s("tamzo"));
            EXPECT_EQ(stored.password, s("s3cret"));
        }
    }
}

TEST_F(CardSetupWindow, ThePasswordIsNeverShownBackAndAnEmptyFieldKeepsIt)
{
    {
        xBO_frmMercury window(config);
        type(window, "txtMerchantID", s("494901"));
        type(window, "txtProcessor1", s("pay.example.test"));
        type(window, "txtPassword", s("s3cret"));
        ASSERT_TRUE(window.saveSettings());
        // Saving empties the password field at once, in the same window.
        EXPECT_TRUE(test::control<QLineEdit>(window, "txtPassword")->text().isEmpty());
    }
    // A new window reading the stored settings.
    xBO_frmMercury window(config);
    auto* password = test::control<QLineEdit>(window, "txtPassword");
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // Nor may the hint text reveal the stored password.
    EXPECT_FALSE(password->placeholderText().contains(s("s3cret")));
    type(window, "txtUserID", s("other"));
    // A save with the password field left empty keeps the stored password and still writes the
    // other fields.
    ASSERT_TRUE(window.saveSettings());
    EXPECT_EQ(readCardSettings(config).password, s("s3cret"));
    EXPECT_EQ(readCardSettings(config).userId, s("other"));
}

TEST_F(CardSetupWindow, TheTestSendsItsPairWithTheWindowsMerchantAndShowsTheOutcomes)
{
    QStringList requests;
    QByteArray reply;
    // The third argument replaces the sender factory, so the test's two requests go to Replying.
    xBO_frmMercury window(config, nullptr,
                          [&](const CardSettings&) { return std::make_unique<Replying>(requests, reply); });
    type(window, "txtMerchantID", s("494901"));
    type(window, "txtProcessor1", s("pay.example.test"));

    // Approved: the reply in its display form; the capture carries the approval.
    reply = QByteArrayLiteral(
        "<RStream><CmdResponse><CmdStatus>Approved</CmdStatus><TextResponse>AP\t</TextResponse></CmdResponse>"
        "<TranResponse><AuthCode>KE\tY01</AuthCode><AcqRefData>aK|bR</AcqRefData></TranResponse></RStream>");
    // One run sends two requests in order: PreAuth for the amount, then PreAuthCapture with the
    // tip.
    const CardTestResult approved = window.runTest();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_TRUE(requests[0].contains(s("<MerchantID>494901</MerchantID>")));
    EXPECT_TRUE(requests[0].contains(s("<TranCode>PreAuth</TranCode>")));
    EXPECT_TRUE(requests[0].contains(s("<Purchase>5.00</Purchase><Authorize>6.00</Authorize>")));
    EXPECT_TRUE(requests[1].contains(s("<TranCode>PreAuthCapture</TranCode>")));
    EXPECT_TRUE(requests[1].contains(s("<Gratuity>1.00</Gratuity>")));
    // The capture repeats the authorization's AcqRefData as received, '|' included.
    EXPECT_TRUE(requests[1].contains(s("<AcqRefData>aK|bR</AcqRefData>")));
    EXPECT_TRUE(approved.authorization.approved());
    EXPECT_TRUE(window.systemMessages().contains(s("Performing Pre-Authorization for 5")));
    EXPECT_TRUE(window.systemMessages().contains(s("Performing Post-Authorization with Tip Amount 1")));
    // The tab in the authorization code is shown as four spaces.
    EXPECT_TRUE(window.transactionStatus().contains(s("KE    Y01")));

    // The service unreachable: both steps read "Declined: ", and the window is usable again.
    requests.clear();
    reply.clear();
    // A tip that is not a number leaves Gratuity out of the capture, while the capture is still
    // sent.
    test::control<QLineEdit>(window, "tip")->setText(s("abc"));
    const CardTestResult refused = window.runTest();
    // With no reply text, each step's status is only "Declined: ".
    EXPECT_EQ(refused.authorization.status, s("Declined: "));
    EXPECT_EQ(refused.capture.status, s("Declined: "));
    ASSERT_EQ(requests.size(), 2);
    EXPECT_FALSE(requests[1].contains(s("Gratuity")));
    // After the run, even a failed one, the window can be used again.
    EXPECT_TRUE(window.isEnabled());
    // Nothing of the test is written.
    EXPECT_TRUE(readCardSettings(config).merchantId.isEmpty());
}

TEST_F(CardSetupWindow, Screenshots)
{
    const QString folder = test::screenshotFolder();
    ASSERT_FALSE(folder.isEmpty());
    CardSettings settings;
    settings.merchantId = s("494901");
    // Four processor slots; the last two are left empty.
    settings.processors = {s("pay.example.test"), s("pay2.example.test"), QString(), QString()};
    settings.userId = s("tamzo");
    settings.password = s("s3cret");
    // A support address, so that the label shows in the screenshots.
    settings.supportUrl = s("https://support.example.test/cards");
    ASSERT_FALSE(writeCardSettings(config, settings).has_value());
    QStringList requests;
    xBO_frmMercury window(config, nullptr, [&](const CardSettings&) {
        return std::make_unique<Replying>(
            requests, QByteArrayLiteral("<RStream><CmdResponse><CmdStatus>Approved</CmdStatus><TextResponse>AP"
                                        "</TextResponse></CmdResponse><TranResponse><AuthCode>KEY01</AuthCode>"
                                        "</TranResponse></RStream>"));
    });
    // The test runs first, so the screenshots show its outcomes.
    window.runTest();
    window.saveScreenshots(folder);
}

}  // namespace
