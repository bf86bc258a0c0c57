// A configuration file may be edited by hand or damaged: any bytes are read
// as settings or refused (status 99), never a crash; a value written into a
// readable file reads back exactly, and the file stays readable.
#include "core/config_store.h"
#include "fuzz.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

using namespace tamzo;

namespace {

const QString kKey = QStringLiteral("Software\\KELDO\\TAMZOPOS\\POS\\DB");

// The folder is made once; each input replaces HKLM.ini with a distinct
// modification time, so the store reads every input afresh.
const QTemporaryDir& folder()
{
    static const QTemporaryDir dir;
    return dir;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    static long long generation = 0;
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(f.write(bytes) == bytes.size());
    f.close();
    ++generation;
    const struct timespec times[2] = {{generation, 0}, {generation, 0}};
    FUZZ_CHECK(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FUZZ_CHECK(folder().isValid());
    const QString path = QDir(folder().path()).filePath(QStringLiteral("HKLM.ini"));
    writeFile(path, fuzzBytes(data, size));
    const ConfigStore store(folder().path());

    const SettingResult role = store.read_setting(QStringLiteral("HKLM"), kKey, QStringLiteral("DB ROLE"),
                                                  QStringLiteral("S"), QStringLiteral("default"));
    FUZZ_CHECK(role.status == setting_status::ok || role.status == setting_status::notFound ||
               role.status == setting_status::failed);
    (void)store.read_setting(QStringLiteral("HKLM"), kKey, QStringLiteral("FLAG"), QStringLiteral("B"), false);
    (void)store.valueNames(QStringLiteral("HKLM"), kKey);
    if (role.status == setting_status::failed) return 0;  // refused: not text

    // A value with every character the escapes must carry.
    const QString value = QStringLiteral(" a\\b=c\r\n\t[;#\u00e9\u20ac ");
    FUZZ_CHECK(store.write_setting(QStringLiteral("HKLM"), kKey, QStringLiteral("PG HOST"), QStringLiteral("S"),
                                   value) == setting_status::ok);
    const SettingResult back =
        store.read_setting(QStringLiteral("HKLM"), kKey, QStringLiteral("PG HOST"), QStringLiteral("S"), QString());
    FUZZ_CHECK(back.status == setting_status::ok);
    FUZZ_CHECK(back.value.toString() == value);
    const SettingResult roleAfter = store.read_setting(QStringLiteral("HKLM"), kKey, QStringLiteral("DB ROLE"),
                                                       QStringLiteral("S"), QStringLiteral("default"));
    FUZZ_CHECK(roleAfter.status == role.status);
    FUZZ_CHECK(roleAfter.value == role.value);
    return 0;
}
