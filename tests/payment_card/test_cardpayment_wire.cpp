// Paying checks by card through the HTTPS client against the fake service
// over TLS, on both databases: an approval closes the check and prints the
// card's last four; an answer lost after the request left is unknown, and
// the same card swiped again is charged once and closes the check once.
// Afterwards the database, the configuration, the spool folder and what was
// written to standard error hold nothing of the cards (number, track,
// expiry, CVV, holder) and the password only as its own setting.

#include "common/checkbuilder.h"
#include "common/fakecardservice.h"
#include "common/fixtures.h"
#include "common/testdb.h"
#include "core/context.h"
#include "payment/service/cardclient.h"
#include "payment/service/cardpayments.h"
#include "printing/printers.h"
#include "receipts/service/guestcheckprint.h"
#include "schema/schema.h"

#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTemporaryFile>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace tamzo;
using namespace tamzo::payment;
using tamzo::test::FakeCardService;

namespace {

QString q(const char* text)
{
    return QString::fromUtf8(text);
}

const QString kNumber = q("4111111111111111");
const QString kExpiry = q("0931");
const QString kCvv = q("7319");
const QString kPassword = q("Wire-Pa55-word");
const QString kStripe = q("%B5454545454545454^QUILLFEATHER/OTTO^3012101000000000?;5454545454545454=30121010000000?");
const QStringList kSecrets = {kNumber, q("5454545454545454"), kExpiry, q("3012101"), kCvv, q("QUILLFEATHER")};

// Standard error written to a file while it lives.
class CapturedStderr {
public:
    CapturedStderr()
    {
        file_.open();
        fflush(stderr);
        saved_ = dup(2);
        dup2(file_.handle(), 2);
    }
    ~CapturedStderr() { restore(); }
    QString text()
    {
        restore();
        QFile f(file_.fileName());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    void restore()
    {
        if (saved_ < 0) return;
        fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    QTemporaryFile file_;
    int saved_ = -1;
};

class CardPaymentOverTheWire : public tamzo::test::ScreenTest {
protected:
    QTemporaryDir spoolDir;

    void SetUp() override
    {
        ScreenTest::SetUp();
        if (stopped()) return;
        ASSERT_TRUE(db().transaction([](db::Database& d) { return schema::loadDemo(d).ok; }).ok);
        context().current_user_id = 40004;
        context().current_terminal_id = q("TERMINAL02");
        config.writeText(printing::kPrintersKey.toString(), q("slipPrinter"), q("spool"));
    }
    qint64 check(std::int64_t priceCents, std::int64_t taxCents)
    {
        // A dine-in check of one line, as the order screen stores it.
        return test::CheckBuilder(db())
            .orderType(QStringLiteral("DINE IN"))
            .server(20002)
            .terminal(QStringLiteral("TERMINAL01"))
            .at(QDateTime::currentDateTime())
            .totals(QVariant::fromValue(Money::fromCents(priceCents)), QVariant::fromValue(Money::fromCents(taxCents)))
            .line(QStringLiteral("House Special"), QVariant::fromValue(Money::fromCents(priceCents)),
                  QVariant::fromValue(Money::fromCents(taxCents)), QStringLiteral("REGULAR"))
            .store();
    }
    CardPaymentRequest requestFor(qint64 checkId, CardEntry card)
    {
        const std::optional<PaymentCheck> c = readPaymentCheck(db(), checkId);
        CardPaymentRequest r;
        r.checkId = checkId;
        r.balanceDue = c->total();
        r.tax = c->tax;
        r.expectedStamp = c->stamp;
        r.card = std::move(card);
        return r;
    }
    int closes(qint64 checkId)
    {
        const db::Result r = db().query(q("SELECT * FROM OPERATIONS WHERE check_id = ? AND Action LIKE 'CASH OUT%'"),
                                        {QString::number(checkId)});
        return r.ok() ? r.size() : -1;
    }
    // Every text of the tables a payment writes.
    QString databaseText()
    {
        QString all;
        for (const char* table :
             {"CARD_TRANSACTIONS", "OPERATIONS", "ERRORS_LOG", "GUEST_CHECK_MASTER", "GUEST_CHECK_DETAILS"}) {
            const db::Result r = db().query(q("SELECT * FROM %1").arg(q(table)));
            EXPECT_TRUE(r.ok()) << table;
            for (const db::Row& row : r.rows)
                for (int i = 0; i < r.columns.size(); ++i) all += row.value(i).toString() + u'\n';
        }
        return all;
    }
    static QString folderText(const QString& folder)
    {
        QString all;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly)) all += QString::fromLatin1(f.readAll()) + u'\n';
        }
        return all;
    }
};

TEST_P(CardPaymentOverTheWire, ApprovedUnknownAndRetriedLeaveNoCardDataBehind)
{
    FakeCardService service(FakeCardService::Tls::Service);
    ASSERT_TRUE(service.listening()) << service.listenError().toStdString();
    CardSettings settings;
    settings.merchantId = q("494901");
    settings.processors[0] = service.address();
    settings.userId = q("tamzo");
    settings.password = kPassword;
    settings.caFile = tamzo::test::cardServiceCertificate();
    ASSERT_FALSE(writeCardSettings(config, settings).has_value());
    printing::Printing printing(config, spoolDir.path(), false);

    CapturedStderr err;
    // A keyed card, approved: closed, its receipt printed.
    const qint64 first = check(2000, 165);
    CardClient client(readCardSettings(config));
    CardEntry keyed{.stripe = {}, .account = kNumber, .expiration = kExpiry, .cvv = kCvv, .zip = q("97201")};
    const CardPaymentOutcome approved = payByCard(context(), client, settings, requestFor(first, keyed));
    ASSERT_EQ(approved.kind, CardPaymentOutcome::Kind::Approved) << approved.message.toStdString();
    EXPECT_EQ(readPaymentCheck(db(), first)->transactionType, q("CC_VISA"));
    EXPECT_TRUE(receipts::print_guest_check(db(), printing, first).state != printing::PrintOutcome::State::Failed);

    CardEntry swiped;
    swiped.stripe = kStripe;
    // A swipe whose answer is lost after the service charged it: unknown.
    const qint64 second = check(1000, 83);
    service.setAnswer(FakeCardService::Answer::Silent);
    CardClient impatient(readCardSettings(config), 2000, 300);
    const CardPaymentOutcome lost = payByCard(context(), impatient, settings, requestFor(second, swiped));
    ASSERT_EQ(lost.kind, CardPaymentOutcome::Kind::Unknown) << lost.message.toStdString();
    EXPECT_EQ(lost.message, kCardUnknownMessage);
    EXPECT_FALSE(readPaymentCheck(db(), second)->closed);
    EXPECT_EQ(service.charges(), 2);

    // The same card again: the service answers with its first outcome, so
    // the card is charged once and the check closed once.
    service.setAnswer(FakeCardService::Answer::Normal);
    const CardPaymentOutcome retried = payByCard(context(), client, settings, requestFor(second, swiped));
    ASSERT_EQ(retried.kind, CardPaymentOutcome::Kind::Approved) << retried.message.toStdString();
    EXPECT_EQ(service.charges(), 2);
    EXPECT_EQ(service.requests(), 3);
    EXPECT_EQ(closes(second), 1);
    EXPECT_EQ(readPaymentCheck(db(), second)->transactionType, q("CC_MASTERCARD"));
    EXPECT_TRUE(receipts::print_guest_check(db(), printing, second).state != printing::PrintOutcome::State::Failed);
    const QString stderrText = err.text();

    // The printouts show the last four and nothing more.
    const QString spool = folderText(spoolDir.path());
    EXPECT_TRUE(spool.contains(q("****1111"))) << spool.toStdString();
    EXPECT_TRUE(spool.contains(q("****5454")));
    const QString configText = folderText(config.folder());
    const QString dbText = databaseText();
    for (const QString& secret : kSecrets) {
        EXPECT_FALSE(dbText.contains(secret)) << "database: " << secret.toStdString();
        EXPECT_FALSE(configText.contains(secret)) << "configuration: " << secret.toStdString();
        EXPECT_FALSE(spool.contains(secret)) << "spool: " << secret.toStdString();
        EXPECT_FALSE(stderrText.contains(secret)) << "standard error: " << secret.toStdString();
    }
    // The password is a setting: in its own value, nowhere else.
    EXPECT_EQ(configText.count(kPassword), 1);
    EXPECT_FALSE(dbText.contains(kPassword));
    EXPECT_FALSE(spool.contains(kPassword));
    EXPECT_FALSE(stderrText.contains(kPassword));
}

INSTANTIATE_TEST_SUITE_P(Engines, CardPaymentOverTheWire, tamzo::test::kEngines, tamzo::test::engineName);

}  // namespace
