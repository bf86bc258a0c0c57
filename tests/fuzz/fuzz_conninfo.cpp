// The PostgreSQL connection text given to tamzo-admin --postgres: any text is
// read or refused with a reason; what is read names a database and a real
// port, and its description never shows the password.
#include "core/db/database.h"
#include "fuzz.h"

using tamzo::db::ConnectionInfo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = fuzzText(data, size);
    QString error;
    const std::optional<ConnectionInfo> info = ConnectionInfo::fromConninfo(text, &error);
    if (!info) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(!info->database.isEmpty());
    FUZZ_CHECK(info->port > 0 && info->port <= 65535);
    const QString description = info->describe();
    const QString& secret = info->password;
    const bool elsewhere = info->host.contains(secret) || info->database.contains(secret) ||
                           info->user.contains(secret) || info->options.contains(secret) ||
                           QString::number(info->port).contains(secret);
    if (secret.size() >= 3 && !elsewhere) FUZZ_CHECK(!description.contains(secret));
    return 0;
}
