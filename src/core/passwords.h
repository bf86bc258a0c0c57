#pragma once
// Employees' passwords (USERS.PASSWORD): kept only as Argon2id hashes in
// libsodium's text form ("$argon2id$v=19$…"), never in clear, never shown.
// Rows from older data may still hold a clear password: it is accepted once
// as before and replaced by its hash at once.

#include "core/db/database.h"

#include <QtCore/QString>

namespace tamzo::passwords {

// The hash of `text` (salted, so two hashes of one text differ); empty when
// it could not be made (out of memory).
QString hash(const QString& text);

// True when `stored` is a hash this program makes.
bool isHash(const QString& stored);

// True when `typed` is the password `stored` holds: a hash is verified, a
// clear password from older data is compared as text. Nothing stored, or
// nothing typed, never matches.
bool matches(const QString& stored, const QString& typed);

enum class Verdict { Match, Mismatch, NoPassword, NoSuchUser, Failed };

// Checks an employee's password. A clear password that matches is replaced
// by its hash (a failure to store it is reported as Failed, though it
// matched: the caller decides).
Verdict checkUserPassword(db::Database& database, qint64 userId, const QString& typed, QString* error = nullptr);

// Replaces every clear USERS.PASSWORD by its hash in one transaction. The
// number of rows changed, or -1 (and the reason) when nothing was changed.
int hashClearPasswords(db::Database& database, QString* error = nullptr);

}  // namespace tamzo::passwords
