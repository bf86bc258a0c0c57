// A card reader's stripe and the card service's reply, both from outside: at
// most 512 bytes of either are read without a crash; a track 2 never holds
// its sentinels, a card taken from it is digits only and passes its check
// digit; a reply pays only when it is one well-formed XML document of a 200
// answer, without a DTD, with exactly one CmdStatus and that one "Approved".
#include "fuzz.h"
#include "payment/service/cardmessages.h"

#include <QtCore/QXmlStreamReader>

#include <algorithm>

using namespace tamzo::payment;

namespace {

constexpr std::size_t kMaxInput = 512;

bool digitsOnly(const QString& s)
{
    return !s.isEmpty() && std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The CmdStatus texts of a well-formed document without a DTD; nullopt for
// any other text.
std::optional<QStringList> statusesOf(const QByteArray& body)
{
    QXmlStreamReader xml(body);
    QStringList statuses;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::DTD) return std::nullopt;
        if (token == QXmlStreamReader::StartElement && xml.name() == u"CmdStatus")
            statuses.append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
    }
    if (xml.hasError()) return std::nullopt;
    return statuses;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzzBytes(data, std::min(size, kMaxInput));

    MPStripe stripe;
    stripe.stripe = QString::fromUtf8(bytes);
    const CardText track2 = stripe.track2();
    if (track2.ok()) {
        FUZZ_CHECK(!track2.value.contains(u';'));
        FUZZ_CHECK(!track2.value.contains(u'?'));
        FUZZ_CHECK(stripe.stripe.contains(u';' + track2.value + u'?'));
    } else {
        FUZZ_CHECK(track2.value.isEmpty());
        FUZZ_CHECK(!stripe.card().has_value());
    }
    if (const auto card = stripe.card()) {
        FUZZ_CHECK(digitsOnly(card->number) && cardNumberValid(card->number));
        FUZZ_CHECK(card->number.size() >= 12 && card->number.size() <= 19);
        FUZZ_CHECK(digitsOnly(card->expiry) && card->expiry.size() == 4);
        FUZZ_CHECK(card->lastFour == card->number.right(4));
        FUZZ_CHECK(track2.value.startsWith(card->number + u'='));
    }
    const QString name = stripe.name();
    FUZZ_CHECK(!name.contains(u'^'));

    const CardReply reply = readCardReply(200, bytes);
    if (reply.kind != CardReply::Kind::Unreadable) {
        const auto statuses = statusesOf(bytes);
        FUZZ_CHECK(statuses.has_value());
        FUZZ_CHECK(statuses->size() == 1);
        FUZZ_CHECK((reply.kind == CardReply::Kind::Approved) == (statuses->first() == u"Approved"));
    }
    if (reply.kind == CardReply::Kind::Approved) {
        FUZZ_CHECK(reply.cmdStatus == u"Approved");
        FUZZ_CHECK(!bytes.contains("<!DOCTYPE"));
    }
    // Only a 200 answer is read at all.
    const int status = size > 0 ? 100 + data[0] : 0;
    if (status != 200) FUZZ_CHECK(readCardReply(status, bytes).kind == CardReply::Kind::Unreadable);
    return 0;
}
