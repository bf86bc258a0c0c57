#pragma once
// The card service: its settings in the configuration store and the exchange
// of one request for its reply. The request goes as an HTTPS POST to the
// service's addresses in turn (a bare host is https://HOST/); the reply is the
// body. Certificates are verified (the system's store, or CA_FILE), redirects
// are not followed, a reply over 64 KiB is dropped, the login travels as HTTP
// Basic in a header. The next address is tried only while nothing was sent;
// once the request has left, any failure is an unknown outcome. The password
// is never logged or shown. No widgets.

#include "core/config_store.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <array>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QSslConfiguration;

namespace tamzo::payment {

inline constexpr QStringView kCardKey = u"Software\\KELDO\\TAMZOPOS\\POS\\MERCURY";

// Bounds of the two waits, in seconds.
inline constexpr int kConnectTimeoutDefault = 15;
inline constexpr int kConnectTimeoutMin = 1;
inline constexpr int kConnectTimeoutMax = 60;
inline constexpr int kReplyTimeoutDefault = 30;
inline constexpr int kReplyTimeoutMin = 5;
inline constexpr int kReplyTimeoutMax = 120;
inline constexpr int kPreAuthorizePercentDefault = 20;

// Under kCardKey: MERCHANT_ID, PROCESSOR_1–4, USER_ID, PASSWORD,
// CONNECT_TIMEOUT, REPLY_TIMEOUT, PRE_AUTHORIZE_PERCENT (0–100),
// DISABLE_PRE_AUTHORIZE ("1"/"0"), CA_FILE (a PEM file of certificates to
// trust instead of the system's), SUPPORT_URL (shown by the setup window).
struct CardSettings {
    QString merchantId;
    std::array<QString, 4> processors;
    QString userId;
    QString password;  // a setting, never logged or shown
    int connectTimeout = kConnectTimeoutDefault;
    int replyTimeout = kReplyTimeoutDefault;
    int preAuthorizePercent = kPreAuthorizePercentDefault;
    bool disablePreAuthorize = false;
    QString caFile;
    QString supportUrl;

    // The addresses in the order they are tried, as start-up loads them into
    // payment_processor_list (PROCESSOR_1 when set; 2 and 4 when longer than
    // one character, 3 when set).
    QStringList addresses() const;
    // The same as one text, as start-up keeps it: PROCESSOR_1 as stored, then
    // ";" and each further address that takes part.
    QString processorList() const;
    // Cards are taken through the service when a merchant and an address are set.
    bool cardTenderEnabled() const;
};

CardSettings readCardSettings(const ConfigStore& config);

// A field that cannot be saved: the label it bears on the setup window
// ("Merchant Number:", "Processing Server:", "Additional Server:", "User ID:",
// "Connection Timeout:", "Command Timeout:", "Pre-Authorize Amount:") and
// why.
struct CardSettingsFault {
    QString field;
    QString message;
};
// Every field checked: the timeouts within their bounds, the percent 0–100,
// each address usable (cardServiceUrl), no line breaks anywhere.
std::optional<CardSettingsFault> checkCardSettings(const CardSettings& settings);
// Checks, then writes every value in one replacement of the store's file:
// all or nothing. The fault of the first bad field, or of the write.
std::optional<CardSettingsFault> writeCardSettings(const ConfigStore& config, const CardSettings& settings);

// The address a request goes to: a bare host (with an optional port) becomes
// https://HOST/; an https:// address is taken as it is; http:// only to a
// loopback host (127.0.0.0/8, ::1, "localhost"); anything else (another
// scheme, user info, a bad host) is refused with the reason in `error`.
std::optional<QUrl> cardServiceUrl(const QString& address, QString* error = nullptr);

// One request's fate.
struct CardExchange {
    enum class Outcome {
        Replied,  // an answer came: httpStatus and body (readCardReply judges it)
        NotSent,  // nothing left this terminal: no address took the request
        Unknown   // the request left and no usable answer came: the card may be charged
    };
    Outcome outcome = Outcome::NotSent;
    int httpStatus = 0;
    QByteArray body;
    QString address;  // where it went (the last address tried)
    QString error;    // what went wrong, for the log and "System Messages"; never card data
};

// The seam between a payment and the wire.
class CardSender {
public:
    virtual ~CardSender() = default;
    // Sends one request and returns when its fate is known. Runs the event
    // loop meanwhile: the caller keeps its screen disabled.
    virtual CardExchange exchange(const QString& request) = 0;
};

// The HTTPS client. Connection timeout: until the request is sent (per
// address); reply timeout: from then on until the whole answer is in.
class CardClient : public CardSender {
public:
    explicit CardClient(CardSettings settings);
    // The same with both waits given in milliseconds instead of the settings'
    // seconds, so tests of a silent service need not wait for seconds.
    CardClient(CardSettings settings, int connectTimeoutMs, int replyTimeoutMs);
    ~CardClient() override;
    CardClient(const CardClient&) = delete;
    CardClient& operator=(const CardClient&) = delete;

    CardExchange exchange(const QString& request) override;

private:
    struct Attempt;
    Attempt post(const QUrl& url, const QByteArray& payload, const QSslConfiguration& tls);

    CardSettings settings_;
    int connectTimeoutMs_ = 0;
    int replyTimeoutMs_ = 0;
    std::unique_ptr<QNetworkAccessManager> manager_;
    bool busy_ = false;
};

}  // namespace tamzo::payment
