/*
 * Turns employee passwords into Argon2id text hashes with libsodium, checks a typed password
 * against what USERS.PASSWORD holds, and rewrites clear passwords there as hashes. Each libsodium
 * call is guarded by ready(), which initialises the library once. checkUserPassword reads one row,
 * tests it with matches() and, when a clear password matched, writes its hash back.
 * hashClearPasswords does the same for every clear row inside one transaction. Both UPDATEs also
 * require the old stored text, so a row that changed since it was read is left as it is.
 */
#include "core/passwords.h"

#include <sodium.h>

namespace tamzo::passwords {

namespace {

constexpr QLatin1StringView kPrefix("$argon2id$");

bool ready()
{
    // A function-local static runs sodium_init only on the first call, and its result is kept: a
    // failed start stays failed for the rest of the run. sodium_init returns 1 when the library is
    // already initialised, which is why the test is >= 0.
    static const bool initialised = sodium_init() >= 0;
    return initialised;
}

}  // namespace

QString hash(const QString& text)
{
    if (!ready()) return {};
    const QByteArray utf8 = text.toUtf8();
    // crypto_pwhash_STRBYTES covers the whole hash text plus its terminating NUL, so fromLatin1
    // below reads up to that NUL.
    char out[crypto_pwhash_STRBYTES];
    // A new random salt is used on each call. A non-zero result gives the empty string, which both
    // callers treat as failure.
    if (crypto_pwhash_str_alg(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool isHash(const QString& stored)
{
    // Only the Argon2id prefix counts; any other text, including a hash of another algorithm, is
    // treated as a clear password.
    return stored.startsWith(kPrefix);
}

bool matches(const QString& stored, const QString& typed)
{
    if (stored.isEmpty() || typed.isEmpty()) return false;
    // A clear password from older data must equal the typed text exactly, case included.
    if (!isHash(stored)) return stored == typed;
    if (!ready()) return false;
    // Latin-1 keeps the hash text unchanged because it is ASCII. constData() is NUL-terminated, as
    // crypto_pwhash_str_verify needs.
    const QByteArray h = stored.toLatin1();
    const QByteArray t = typed.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), t.constData(), static_cast<unsigned long long>(t.size())) == 0;
}

Verdict checkUserPassword(db::Database& database, qint64 userId, const QString& typed, QString* error)
{
    const db::Result r = database.query(QStringLiteral("SELECT PASSWORD FROM USERS WHERE USER_ID = ?"), {userId});
    if (!r.ok()) {
        if (error) *error = r.status.message;
        return Verdict::Failed;
    }
    // Tested before rows.front(), which an empty result could not supply.
    if (r.empty()) return Verdict::NoSuchUser;
    const QString stored = r.rows.front().text(u"PASSWORD");
    // A NULL or empty PASSWORD gives NoPassword here; matches() would otherwise report Mismatch.
    if (stored.isEmpty()) return Verdict::NoPassword;
    if (!matches(stored, typed)) return Verdict::Mismatch;
    if (isHash(stored)) return Verdict::Match;
    // Older data: the clear password matched; from now on only its hash is kept.
    const QString h = hash(typed);
    if (h.isEmpty()) {
        if (error) *error = QStringLiteral("The password could not be hashed");
        return Verdict::Failed;
    }
    // If the row changed after the SELECT, the extra PASSWORD = stored condition matches no row.
    // exec still succeeds and Match is returned.
    const db::ExecResult w = database.exec(
        QStringLiteral("UPDATE USERS SET PASSWORD = ? WHERE USER_ID = ? AND PASSWORD = ?"), {h, userId, stored});
    if (!w.ok()) {
        if (error) *error = w.status.message;
        return Verdict::Failed;
    }
    return Verdict::Match;
}

int hashClearPasswords(db::Database& database, QString* error)
{
    // NULL and empty passwords are left out, so they are never hashed.
    const db::Result r = database.query(
        QStringLiteral("SELECT USER_ID, PASSWORD FROM USERS WHERE PASSWORD IS NOT NULL AND PASSWORD <> ''"));
    if (!r.ok()) {
        if (error) *error = r.status.message;
        return -1;
    }
    std::vector<std::pair<qint64, QString>> clear;
    for (const db::Row& row : r.rows) {
        const QString stored = row.text(u"PASSWORD");
        if (!isHash(stored)) clear.emplace_back(row.integer(u"USER_ID"), stored);
    }
    if (clear.empty()) return 0;
    // Holds the hashing failure, because the lambda can only return false; the reason is then kept
    // apart from a database error in s.message.
    QString why;
    const db::Status s = database.transaction([&](db::Database& d) {
        for (const auto& [id, text] : clear) {
            const QString h = hash(text);
            if (h.isEmpty()) {
                why = QStringLiteral("The password could not be hashed");
                return false;
            }
            // The same guarded update as in checkUserPassword, so a row changed meanwhile is
            // skipped without an error.
            if (!d.exec(QStringLiteral("UPDATE USERS SET PASSWORD = ? WHERE USER_ID = ? AND PASSWORD = ?"),
                        {h, id, text})
                     .ok())
                return false;
        }
        return true;
    });
    if (!s.ok) {
        if (error) *error = why.isEmpty() ? s.message : why;
        return -1;
    }
    // The number of clear rows found, including any a guarded UPDATE skipped.
    return static_cast<int>(clear.size());
}

}  // namespace tamzo::passwords
