/*
 * Reads, checks and writes the card service settings under kCardKey, and sends one request to the
 * service over HTTPS, reporting its fate as a CardExchange. readCardSettings fills a CardSettings,
 * checkCardSettings and cardServiceUrl decide what may be saved or used, and writeCardSettings
 * stores every value in one write. CardClient::exchange walks the addresses in order and calls
 * post for each usable one. post runs a local event loop with two timers until the reply ends. It
 * moves to the next address only while nothing has left this machine; a request that left without
 * a usable answer ends the exchange as Unknown.
 */
#include "payment/service/cardclient.h"

#include "payment/service/cardmessages.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtCore/QIODevice>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>

#include <algorithm>
#include <cstring>
#include <utility>

namespace tamzo::payment {

namespace cardclient_detail {

// Value names under kCardKey; readCardSettings and writeCardSettings both use these constants, so
// what one writes is what the other reads.
constexpr QStringView kMerchantId = u"MERCHANT_ID";
constexpr QStringView kUserId = u"USER_ID";
constexpr QStringView kPassword = u"PASSWORD";
constexpr QStringView kConnectTimeout = u"CONNECT_TIMEOUT";
constexpr QStringView kReplyTimeout = u"REPLY_TIMEOUT";
constexpr QStringView kPreAuthorizePercent = u"PRE_AUTHORIZE_PERCENT";
constexpr QStringView kDisablePreAuthorize = u"DISABLE_PRE_AUTHORIZE";
constexpr QStringView kCaFile = u"CA_FILE";
constexpr QStringView kSupportUrl = u"SUPPORT_URL";

// The index is zero-based and the stored names start at 1: i = 0 gives "PROCESSOR_1", i = 3 gives
// "PROCESSOR_4".
QString processorName(int i)
{
    return QStringLiteral("PROCESSOR_%1").arg(i + 1);
}

// A whole number within its bounds; the default when the text is not one,
// the nearer bound when it lies outside them.
int boundedNumber(const QString& text, int fallback, int low, int high)
{
    // Worked through for the connect wait (default 15, bounds 1 to 60): " 90 " trims to 90 and
    // clamps to 60; "abc" or an empty text fails toInt and yields 15.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok) return fallback;
    return std::clamp(n, low, high);
}

bool hasLineBreakOrControl(const QString& text)
{
    // Other_Control takes in CR, LF, tab and the other C0 and C1 control characters, so one test
    // covers both line breaks and controls.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

bool isLoopbackHost(const QString& host)
{
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0) return true;
    // QHostAddress parses only literal IP addresses; any other name than "localhost" gives a null
    // address and so counts as not loopback.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Qt reports an HTTP answer with a 4xx or 5xx status as an error of these
// ranges, with the status and the body at hand: still an answer.
bool isHttpStatusError(QNetworkReply::NetworkError error)
{
    // The casts compare the enum's numeric values: the first range holds the content errors and
    // the second the server errors, which Qt reports for 4xx and 5xx answers.
    const int e = static_cast<int>(error);
    return (e >= 201 && e <= 299) || (e >= 401 && e <= 499);
}

// The request's body, handed out once. Qt sends a request again by itself
// when a connection closes before any answer came; for a card that second
// send could charge again. Refusing to rewind once anything was read turns
// such a resend into a failure of the reply, which is then an unknown
// outcome like any other failure after sending.
class OnceReadBody : public QIODevice {
public:
    explicit OnceReadBody(QByteArray data) : data_(std::move(data))
    {
        // Opened Unbuffered so that each read from Qt goes straight to readData, and pos() shows
        // exactly how much Qt has taken.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // Not sequential, so Qt treats the body as seekable with a known size and may try to reset it
    // to resend; seek is where that resend is refused.
    bool isSequential() const override { return false; }
    qint64 size() const override { return data_.size(); }
    bool seek(qint64 pos) override
    {
        // Seeking to the current position still succeeds after a read; only a move elsewhere,
        // above all back to 0 via reset, fails once bytes were handed out.
        if (read_ && pos != QIODevice::pos()) return false;
        return QIODevice::seek(pos);
    }
    bool reset() override { return seek(0); }

protected:
    qint64 readData(char* out, qint64 max) override
    {
        // Gives at most what remains after the current position; at the end n is 0 and the read
        // reports no data.
        const qint64 n = std::min(max, data_.size() - QIODevice::pos());
        if (n <= 0) return 0;
        std::memcpy(out, data_.constData() + QIODevice::pos(), static_cast<std::size_t>(n));
        // Set only when bytes were actually copied, so seeks before the first read still succeed.
        read_ = true;
        return n;
    }
    // Opened read-only; any write reports failure.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data_;
    bool read_ = false;
};

QString waitText(int ms)
{
    // Whole seconds print in seconds and anything else in milliseconds: 15000 gives "15 s", 1500
    // gives "1500 ms".
    return ms % 1000 == 0 ? QStringLiteral("%1 s").arg(ms / 1000) : QStringLiteral("%1 ms").arg(ms);
}

}  // namespace cardclient_detail

using namespace cardclient_detail;

// ---- settings ---------------------------------------------------------------------

namespace cardclient_detail {

// Whether PROCESSOR_(i + 1) takes part: the first and third when set, the
// second and fourth when longer than one character.
bool processorTakesPart(std::size_t i, const QString& processor)
{
    // Index 0 and 2 need any text; index 1 and 3 need at least two characters, so a single "0" or
    // "x" there is skipped.
    return i % 2 == 0 ? !processor.isEmpty() : processor.size() > 1;
}

}  // namespace cardclient_detail

QStringList CardSettings::addresses() const
{
    QStringList list;
    // Keeps the stored text untrimmed and in PROCESSOR_1 to PROCESSOR_4 order; a text of spaces in
    // slot 0 still takes part here.
    for (std::size_t i = 0; i < processors.size(); ++i)
        if (cardclient_detail::processorTakesPart(i, processors[i])) list.append(processors[i]);
    return list;
}

QString CardSettings::processorList() const
{
    // PROCESSOR_1 leads even when empty: processors {"", "", "b", ""} give ";b", while {"a", "x",
    // "b", ""} give "a;b".
    QString list = processors[0];
    for (std::size_t i = 1; i < processors.size(); ++i)
        if (cardclient_detail::processorTakesPart(i, processors[i])) list += u';' + processors[i];
    return list;
}

bool CardSettings::cardTenderEnabled() const
{
    // A blank merchant number turns card tender off whatever addresses are set.
    if (merchantId.trimmed().isEmpty()) return false;
    const QStringList list = addresses();
    // Needs one taking-part address with text beyond spaces, since addresses() keeps spaces in
    // slot 0.
    return std::any_of(list.cbegin(), list.cend(), [](const QString& a) { return !a.trimmed().isEmpty(); });
}

CardSettings readCardSettings(const ConfigStore& config)
{
    const QString key = kCardKey.toString();
    // Each value is read under the one kCardKey; the lambda keeps the calls below down to their
    // value names.
    const auto text = [&](QStringView name) { return config.readText(key, name.toString()); };
    CardSettings s;
    s.merchantId = text(kMerchantId);
    // The four slots are filled in order, so processors[i] always holds PROCESSOR_(i + 1).
    for (int i = 0; i < 4; ++i) s.processors[static_cast<std::size_t>(i)] = text(processorName(i));
    s.userId = text(kUserId);
    s.password = text(kPassword);
    // The two waits and the percent are clamped here, so a CardSettings read from the store always
    // passes the range checks in checkCardSettings.
    s.connectTimeout =
        boundedNumber(text(kConnectTimeout), kConnectTimeoutDefault, kConnectTimeoutMin, kConnectTimeoutMax);
    s.replyTimeout = boundedNumber(text(kReplyTimeout), kReplyTimeoutDefault, kReplyTimeoutMin, kReplyTimeoutMax);
    s.preAuthorizePercent = boundedNumber(text(kPreAuthorizePercent), kPreAuthorizePercentDefault, 0, 100);
    // Only "1" after trimming disables; "0", "true", "yes" or a missing value leave
    // pre-authorization on.
    s.disablePreAuthorize = text(kDisablePreAuthorize).trimmed() == u"1";
    s.caFile = text(kCaFile);
    s.supportUrl = text(kSupportUrl);
    return s;
}

std::optional<CardSettingsFault> checkCardSettings(const CardSettings& s)
{
    const auto fault = [](const QString& field, const QString& message) {
        return std::optional<CardSettingsFault>(CardSettingsFault{field, message});
    };
    // Checks run in field order and the first failing one is returned, so a caller sees one fault
    // at a time, top to bottom.
    const QString noBreaks = QStringLiteral("It must not hold a line break or a control character.");
    if (hasLineBreakOrControl(s.merchantId)) return fault(QStringLiteral("Merchant Number:"), noBreaks);
    for (std::size_t i = 0; i < s.processors.size(); ++i) {
        // Slot 0 carries the main server's label, and slots 1 to 3 all share the additional one.
        const QString label = i == 0 ? QStringLiteral("Processing Server:") : QStringLiteral("Additional Server:");
        const QString& address = s.processors[i];
        // An empty slot is allowed here, even the first; whether any address is set is up to
        // cardTenderEnabled and exchange.
        if (address.trimmed().isEmpty()) continue;
        QString why;
        // cardServiceUrl gives the reason, so the message matches what exchange would meet when it
        // tries that address.
        if (!cardServiceUrl(address, &why)) return fault(label, why);
    }
    if (hasLineBreakOrControl(s.userId)) return fault(QStringLiteral("User ID:"), noBreaks);
    // The login travels as "user:password"; a colon would move the border.
    if (s.userId.contains(u':')) return fault(QStringLiteral("User ID:"), QStringLiteral("It must not hold a colon."));
    if (hasLineBreakOrControl(s.password)) return fault(QStringLiteral("Password:"), noBreaks);
    // Range checks are repeated because a CardSettings built by a caller, not by readCardSettings,
    // can hold any number.
    if (s.connectTimeout < kConnectTimeoutMin || s.connectTimeout > kConnectTimeoutMax)
        return fault(
            QStringLiteral("Connection Timeout:"),
            QStringLiteral("Give a number of seconds from %1 to %2.").arg(kConnectTimeoutMin).arg(kConnectTimeoutMax));
    if (s.replyTimeout < kReplyTimeoutMin || s.replyTimeout > kReplyTimeoutMax)
        return fault(
            QStringLiteral("Command Timeout:"),
            QStringLiteral("Give a number of seconds from %1 to %2.").arg(kReplyTimeoutMin).arg(kReplyTimeoutMax));
    if (s.preAuthorizePercent < 0 || s.preAuthorizePercent > 100)
        return fault(QStringLiteral("Pre-Authorize Amount:"), QStringLiteral("Give a percent from 0 to 100."));
    // These two fields have no label on the setup window, so the fault names them by their value
    // name.
    if (hasLineBreakOrControl(s.caFile)) return fault(kCaFile.toString(), noBreaks);
    if (hasLineBreakOrControl(s.supportUrl)) return fault(kSupportUrl.toString(), noBreaks);
    return std::nullopt;
}

std::optional<CardSettingsFault> writeCardSettings(const ConfigStore& config, const CardSettings& s)
{
    // Nothing is written when any field fails its check.
    if (auto fault = checkCardSettings(s)) return fault;
    const QString key = kCardKey.toString();
    std::vector<SettingWrite> values;
    const auto add = [&](QStringView name, const QString& value) {
        // Every value is stored as type "S", text; numbers and the flag are turned into text here
        // and parsed back by readCardSettings.
        values.push_back(SettingWrite{key, name.toString(), QStringLiteral("S"), value});
    };
    add(kMerchantId, s.merchantId);
    for (int i = 0; i < 4; ++i) add(processorName(i), s.processors[static_cast<std::size_t>(i)]);
    add(kUserId, s.userId);
    add(kPassword, s.password);
    add(kConnectTimeout, QString::number(s.connectTimeout));
    add(kReplyTimeout, QString::number(s.replyTimeout));
    add(kPreAuthorizePercent, QString::number(s.preAuthorizePercent));
    add(kDisablePreAuthorize, s.disablePreAuthorize ? QStringLiteral("1") : QStringLiteral("0"));
    add(kCaFile, s.caFile);
    add(kSupportUrl, s.supportUrl);
    // All values go in one write_settings call; a failure is reported with an empty field, since
    // no single field is at fault.
    if (config.write_settings(QStringLiteral("HKLM"), values) != setting_status::ok)
        return CardSettingsFault{QString(), QStringLiteral("The settings could not be written; nothing was saved.")};
    return std::nullopt;
}

std::optional<QUrl> cardServiceUrl(const QString& address, QString* error)
{
    const auto refuse = [error](const QString& why) {
        if (error) *error = why;
        return std::optional<QUrl>();
    };
    // Surrounding spaces are dropped first; any space or control character left inside is refused
    // below.
    const QString a = address.trimmed();
    if (a.isEmpty()) return refuse(QStringLiteral("No address is given."));
    if (std::any_of(a.cbegin(), a.cend(), [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; }))
        return refuse(QStringLiteral("An address holds no spaces or line breaks."));
    const bool bare = !a.contains(u"://");
    // StrictMode makes QUrl reject malformed text instead of quietly correcting it, so isValid
    // below catches it.
    QUrl url(bare ? QStringLiteral("https://") + a : a, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return refuse(QStringLiteral("\"%1\" is not a usable address.").arg(a));
    if (!url.userInfo().isEmpty())
        return refuse(
            QStringLiteral("An address must not carry a user name or password; give them as User ID and "
                           "Password."));
    // A bare name that carries more than host and port is refused: "host/path" parses with path
    // "/path" and would have lost its scheme choice silently.
    if (bare) {
        if (!url.path().isEmpty() || url.hasQuery() || url.hasFragment())
            return refuse(
                QStringLiteral("A server name may carry a port (host:port) and nothing else; give a whole "
                               "https:// address otherwise."));
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http") {
        if (!isLoopbackHost(url.host()))
            return refuse(QStringLiteral("http:// is refused except to this machine; use https://."));
    } else if (scheme != u"https") {
        return refuse(QStringLiteral("Only https:// addresses are used."));
    }
    url.setFragment(QString());
    // An empty path becomes "/" so the POST always has a request path.
    if (url.path().isEmpty()) url.setPath(QStringLiteral("/"));
    if (error) error->clear();
    return url;
}

// ---- the client -----------------------------------------------------------------------

struct CardClient::Attempt {
    // One post to one address; exchange copies it into its CardExchange and adds the address to
    // the error text.
    CardExchange::Outcome outcome = CardExchange::Outcome::NotSent;
    int httpStatus = 0;
    QByteArray body;
    QString error;
};

// The seconds are clamped again, since the settings may not have come from readCardSettings, and
// then turned to milliseconds: 0 becomes 1 s, 1000 ms.
CardClient::CardClient(CardSettings settings)
    : CardClient(settings, 1000 * std::clamp(settings.connectTimeout, kConnectTimeoutMin, kConnectTimeoutMax),
                 1000 * std::clamp(settings.replyTimeout, kReplyTimeoutMin, kReplyTimeoutMax))
{}

CardClient::CardClient(CardSettings settings, int connectTimeoutMs, int replyTimeoutMs)
    : settings_(std::move(settings)),
      connectTimeoutMs_(std::max(1, connectTimeoutMs)),
      replyTimeoutMs_(std::max(1, replyTimeoutMs))
{}

CardClient::~CardClient() = default;

CardExchange CardClient::exchange(const QString& request)
{
    CardExchange result;
    result.outcome = CardExchange::Outcome::NotSent;
    // exchange runs an event loop, so a second call could arrive from an event handler while the
    // first one waits; it is refused rather than nested.
    if (busy_) {
        result.error = QStringLiteral("Another card request is still waiting for its answer.");
        return result;
    }
    // QEventLoop and QNetworkAccessManager need a Qt application object.
    if (!QCoreApplication::instance()) {
        result.error = QStringLiteral("The card service cannot be reached from here (no event loop).");
        return result;
    }
    busy_ = true;
    // Set up after busy_ is raised, so every return below lowers it again, including the early
    // ones.
    const struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{busy_};

    // Empty when no slot takes part, as addresses() decides.
    const QStringList addresses = settings_.addresses();
    if (addresses.isEmpty()) {
        result.error = QStringLiteral("No card service address is set.");
        return result;
    }

    // One TLS setup for all addresses, verifying the peer and refusing protocols older than TLS
    // 1.2.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    // A CA file replaces the default certificate store, so only the certificates in that file are
    // trusted.
    if (!settings_.caFile.trimmed().isEmpty()) {
        const QList<QSslCertificate> trusted = QSslCertificate::fromPath(settings_.caFile.trimmed(), QSsl::Pem,
                                                                         QSslCertificate::PatternSyntax::FixedString);
        // A CA file that yields no certificate stops the exchange before any address is tried.
        if (trusted.isEmpty()) {
            result.error = QStringLiteral("No certificate could be read from the CA file %1.").arg(settings_.caFile);
            return result;
        }
        tls.setCaCertificates(trusted);
    }

    // The manager is created on first use and kept for later exchanges of this client.
    if (!manager_) {
        manager_ = std::make_unique<QNetworkAccessManager>();
        // Strict Transport Security is off, so no host is rewritten from an earlier answer's
        // header.
        manager_->setStrictTransportSecurityEnabled(false);
    }
    // Every request on a connection of its own: a kept connection the
    // service closed meanwhile would fail after sending, an unknown outcome.
    manager_->clearConnectionCache();

    // The request is encoded once and the same bytes go to every address tried.
    const QByteArray payload = request.toUtf8();
    QStringList failures;
    for (const QString& address : addresses) {
        // Updated before each try, so on return it names the address that answered, or the last
        // one tried.
        result.address = address;
        QString why;
        // An address that fails the check is recorded and skipped, the same as an address that
        // could not be reached.
        const std::optional<QUrl> url = cardServiceUrl(address, &why);
        if (!url) {
            failures.append(QStringLiteral("%1: %2").arg(address, why));
            continue;
        }
        Attempt attempt = post(*url, payload, tls);
        // Nothing left this machine, so trying the next address cannot charge twice.
        if (attempt.outcome == CardExchange::Outcome::NotSent) {
            failures.append(QStringLiteral("%1: %2").arg(address, attempt.error));
            continue;
        }
        // Replied and Unknown both end the loop: once the request left, no further address is
        // tried.
        result.outcome = attempt.outcome;
        result.httpStatus = attempt.httpStatus;
        result.body = std::move(attempt.body);
        result.error = attempt.error.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(address, attempt.error);
        return result;
    }
    // Reached only when every address was refused or not reached; the text lists each address with
    // its own reason.
    result.outcome = CardExchange::Outcome::NotSent;
    result.error =
        QStringLiteral("The card service could not be reached (%1).").arg(failures.join(QStringLiteral("; ")));
    return result;
}

CardClient::Attempt CardClient::post(const QUrl& url, const QByteArray& payload, const QSslConfiguration& tls)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    // "Connection: close" keeps the service from holding the connection open for a later request.
    request.setRawHeader("Connection", "close");
    // No Authorization header at all when no user is set; a password without a user is not sent.
    if (!settings_.userId.isEmpty())
        request.setRawHeader("Authorization",
                             "Basic " + (settings_.userId + u':' + settings_.password).toUtf8().toBase64());
    // A redirect is not followed; its answer comes back as this reply.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // HTTP/2 is not used for this request.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Nothing is read from or written to a cache, so each card request really reaches the service.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Cookies are neither sent nor kept, and no stored credentials are reused.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    // Zero turns off Qt's own transfer timeout, leaving the two timers below in charge.
    request.setTransferTimeout(0);  // the waits below are this client's own
    if (url.scheme().compare(u"https", Qt::CaseInsensitive) == 0) request.setSslConfiguration(tls);

    // The reply outlives the loop and its timers: every connection below has
    // the loop as its context, so nothing the reply emits after the loop is
    // gone (its abort on the way out included) reaches it.
    const auto dropReply = [](QNetworkReply* r) {
        if (!r) return;
        r->disconnect();
        if (r->isRunning()) r->abort();
        delete r;
    };
    // Declared before reply, so it is destroyed after it: the reply never reads from a body that
    // is gone.
    OnceReadBody upload(payload);
    std::unique_ptr<QNetworkReply, decltype(dropReply)> reply(manager_->post(request, &upload), dropReply);
    // Caps Qt's buffering a little above the reply limit, so an oversized answer is seen without
    // buffering all of it.
    reply->setReadBufferSize(kMaxCardReplyBytes + 4096);

    QEventLoop loop;
    QTimer connectTimer;
    QTimer replyTimer;
    connectTimer.setSingleShot(true);
    replyTimer.setSingleShot(true);
    // sent: the request went out; timedOut and tooLarge: which stop ended the loop.
    bool sent = false;
    bool timedOut = false;
    bool tooLarge = false;
    QByteArray answer;

    // Aborting ends the reply, whose finished signal quits the loop; the flag records why.
    const auto stop = [&](bool* flag) {
        *flag = true;
        connectTimer.stop();
        replyTimer.stop();
        reply->abort();
    };
    // sent guards against a repeated signal, so the reply timer starts once, when the request has
    // left.
    QObject::connect(reply.get(), &QNetworkReply::requestSent, &loop, [&] {
        if (sent) return;
        sent = true;
        connectTimer.stop();
        replyTimer.start(replyTimeoutMs_);
    });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        bool ok = false;
        const qlonglong length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        // A declared length over the limit stops at once, before the body is read.
        if (ok && length > kMaxCardReplyBytes && !tooLarge) stop(&tooLarge);
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        while (!tooLarge && reply->bytesAvailable() > 0) {
            // Reads at most one byte past the limit: with the limit at L and L - 10 bytes held,
            // the next read takes at most 11, and reaching L + 1 marks the answer too large.
            answer.append(reply->read(kMaxCardReplyBytes + 1 - answer.size()));
            if (answer.size() > kMaxCardReplyBytes) stop(&tooLarge);
        }
    });
    // Only finished ends the loop; timeouts and size stops also come through it via abort.
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&connectTimer, &QTimer::timeout, &loop, [&] {
        // Checks sent again in case the timer fired in the same pass as requestSent.
        if (!sent) stop(&timedOut);
    });
    // Covers the rest of the exchange: it only runs after requestSent started it.
    QObject::connect(&replyTimer, &QTimer::timeout, &loop, [&] { stop(&timedOut); });

    // The connect wait counts from the post to requestSent.
    connectTimer.start(connectTimeoutMs_);
    // A reply that already finished will not emit finished again, so the loop would never quit.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    connectTimer.stop();
    replyTimer.stop();

    // What is still buffered when the answer ends.
    while (!tooLarge && reply->bytesAvailable() > 0) {
        answer.append(reply->read(kMaxCardReplyBytes + 1 - answer.size()));
        // Same limit as in readyRead, for bytes that arrived just before the end.
        if (answer.size() > kMaxCardReplyBytes) tooLarge = true;
    }

    Attempt attempt;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    // A status or any body byte shows the service began answering, even when requestSent never
    // fired.
    const bool answerBegan = status.isValid() || !answer.isEmpty();
    // Size wins over every other finding: an oversized answer was cut, so its content is unknown.
    if (tooLarge) {
        attempt.outcome = CardExchange::Outcome::Unknown;
        attempt.error =
            QStringLiteral("the answer was longer than %1 KiB and was dropped").arg(kMaxCardReplyBytes / 1024);
    } else if (timedOut) {
        // A timeout counts as NotSent only while nothing left and nothing came back; otherwise the
        // card may have been charged.
        attempt.outcome = sent || answerBegan ? CardExchange::Outcome::Unknown : CardExchange::Outcome::NotSent;
        attempt.error = attempt.outcome == CardExchange::Outcome::NotSent
                            ? QStringLiteral("no connection within %1").arg(waitText(connectTimeoutMs_))
                            : QStringLiteral("no answer within %1").arg(waitText(replyTimeoutMs_));
    } else if (status.isValid() && (error == QNetworkReply::NoError || isHttpStatusError(error))) {
        attempt.outcome = CardExchange::Outcome::Replied;
        attempt.httpStatus = status.toInt();
        attempt.body = std::move(answer);
    } else if (!sent && !answerBegan) {
        attempt.outcome = CardExchange::Outcome::NotSent;
        attempt.error = reply->errorString();
    } else {
        attempt.outcome = CardExchange::Outcome::Unknown;
        attempt.error = QStringLiteral("the answer was lost (%1)").arg(reply->errorString());
    }
    return attempt;
}

}  // namespace tamzo::payment
