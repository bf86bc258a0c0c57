/*
 * Reads, opens, deletes and sends the staff messages kept in MESSAGES, and builds the count and
 * header lines shown with them. listMessages and openMessage both turn rows into StaffMessage
 * values through messageOf, which looks up sender and recipient short names through a ShortNames
 * cache made for that call. openMessage reads the row first and writes Read only afterwards, so a
 * row another terminal deleted yields no message and no write. sendMessage checks its input before
 * opening a transaction, and the transaction counts the rows it adds.
 */
#include "backoffice/service/staffmail.h"

#include "signin/service/signin.h"

#include <QtCore/QHash>

#include <algorithm>

namespace tamzo::backoffice {

namespace {

QString sm(const char* text)
{
    return QString::fromUtf8(text);
}

constexpr QStringView kDateFormat = u"M/d/yyyy";

// Short names by user ID, each read once while a list is filled.
class ShortNames {
public:
    explicit ShortNames(db::Database& database) : database_(database) {}
    // Returns the cached name, or asks signin::get_user_name and keeps what it returns, an empty
    // name included, so each user ID is asked once per cache.
    QString of(qint64 userId)
    {
        const auto found = names_.constFind(userId);
        if (found != names_.constEnd()) return *found;
        const QString name = signin::get_user_name(database_, userId);
        names_.insert(userId, name);
        return name;
    }

private:
    db::Database& database_;
    QHash<qint64, QString> names_;
};

StaffMessage messageOf(ShortNames& names, const db::Row& row)
{
    StaffMessage m;
    m.id = row.integer(u"ID");
    m.recipient = row.text(u"USER_ID");
    m.sender = row.integer(u"SENDER");
    m.subject = row.text(u"SUBJECT");
    m.text = row.text(u"message");
    m.date = row.dateTime(u"Date").date();
    m.read = row.yesNo(u"Read");
    m.senderName = names.of(m.sender);
    // USER_ID is stored as text: only a value that reads as a number after trimming, such as "
    // 42", gets a recipient name; otherwise recipientName stays empty.
    bool number = false;
    const qint64 recipient = m.recipient.trimmed().toLongLong(&number);
    if (number) m.recipientName = names.of(recipient);
    return m;
}

QString plural(int count, const char* one, const char* many)
{
    // plural(1, ...) gives the `one` text as it stands; plural(3, "1 saved message.", " saved
    // messages.") gives "3 saved messages.", so `many` must start with its space.
    return count == 1 ? sm(one) : QString::number(count) + sm(many);
}

}  // namespace

int MessageList::unread() const
{
    // Counts the entries whose Read is false; saved() is the rest, so unread() + saved() is always
    // the list size.
    return static_cast<int>(std::count_if(messages.begin(), messages.end(), [](const auto& m) { return !m.read; }));
}

int MessageList::saved() const
{
    return static_cast<int>(messages.size()) - unread();
}

MessageList listMessages(db::Database& database, std::optional<qint64> reader)
{
    MessageList out;
    // The reader's ID is bound as text to match the way USER_ID is stored.
    const db::Result r =
        reader ? database.query(sm("SELECT * FROM MESSAGES WHERE USER_ID = ? ORDER BY ID"), {QString::number(*reader)})
               : database.query(sm("SELECT * FROM MESSAGES ORDER BY ID"));
    out.status = r.status;
    // On a failed query the list stays empty and status carries the reason.
    if (!r.ok()) return out;
    out.messages.reserve(r.rows.size());
    // One cache for the whole list, so a sender with many messages is looked up once.
    ShortNames names(database);
    for (const db::Row& row : r.rows) out.messages.push_back(messageOf(names, row));
    return out;
}

QString touchCountsLine(int unread, int saved)
{
    return sm("You have %1 new messages & %2 saved messages.").arg(unread).arg(saved);
}

QString backOfficeCountsLine(int unread, int saved)
{
    // unread 1 gives "There is 1 new message and "; unread 3, saved 1 gives "There are 3 new
    // messages and 1 saved message."; 0 also takes the "There are" form.
    const QString first = unread == 1 ? sm("There is 1 new message and ")
                                      : sm("There are ") + QString::number(unread) + sm(" new messages and ");
    return first + plural(saved, "1 saved message.", " saved messages.");
}

std::vector<Recipient> recipients(db::Database& database, db::Status* status)
{
    // The ALL USERS entry comes first, whatever the query returns; the status reaches the caller
    // only when it passes a pointer.
    std::vector<Recipient> out{{kAllUsers.toString(), kAllUsers.toString()}};
    const db::Result r =
        database.query(sm("SELECT USER_ID, FIRST_NAME, LAST_NAME FROM USERS ORDER BY LAST_NAME ASC, FIRST_NAME ASC"));
    if (status) *status = r.status;
    for (const db::Row& row : r.rows)
        out.push_back(
            {row.text(u"FIRST_NAME") + u' ' + row.text(u"LAST_NAME"), QString::number(row.integer(u"USER_ID"))});
    return out;
}

OpenedMessage openMessage(db::Database& database, qint64 id, qint64 reader, MarkRead mark)
{
    OpenedMessage out;
    const db::Result r = database.query(sm("SELECT * FROM MESSAGES WHERE ID = ?"), {id});
    out.status = r.status;
    // A failed read or a row that is gone leaves message as nullopt.
    if (!r.ok() || r.empty()) return out;
    ShortNames names(database);
    out.message = messageOf(names, r.rows.front());
    // Both sides are compared as text after trimming, so a stored " 42" counts as addressed to
    // reader 42.
    const bool mine = out.message->recipient.trimmed() == QString::number(reader);
    // Nothing is written for a message already read, or under WhenReaderIs for someone else's
    // message; with Always any unread message is marked.
    if (out.message->read || (mark == MarkRead::WhenReaderIs && !mine)) return out;
    const db::ExecResult w = database.exec(sm("UPDATE MESSAGES SET Read = ? WHERE ID = ?"), {true, id});
    out.status = w.status;
    // markedRead is set only when the update touched a row; a row deleted between the read and the
    // update leaves the message shown as unread.
    if (w.ok() && w.rowsAffected > 0) {
        out.markedRead = true;
        out.message->read = true;
    }
    return out;
}

QString receivedLine(const StaffMessage& message)
{
    return sm("Received On ") + message.date.toString(kDateFormat) + sm("     From: ") + message.senderName;
}

db::Status deleteMessage(db::Database& database, qint64 id)
{
    return database.exec(sm("DELETE FROM MESSAGES WHERE ID = ?"), {id}).status;
}

Reply replyTo(const StaffMessage& message)
{
    // The "RE: " prefix is added every time, so replying to "RE: X" gives "RE: RE: X".
    return {QString::number(message.sender), sm("RE: ") + message.subject};
}

SendOutcome sendMessage(db::Database& database, qint64 sender, const QString& recipientUserId, const QString& subject,
                        const QString& text, const QDate& today)
{
    SendOutcome out;
    // Text is checked before the recipient, so a blank message with no recipient gets the
    // empty-message refusal; whitespace alone counts as blank.
    if (text.trimmed().isEmpty()) {
        out.kind = SendOutcome::Kind::Refused;
        out.message = kEmptyMessageRefusal.toString();
        return out;
    }
    if (recipientUserId.trimmed().isEmpty()) {
        out.kind = SendOutcome::Kind::Refused;
        out.message = kNoRecipientRefusal.toString();
        return out;
    }
    // The Date column holds midnight of `today`.
    const QDateTime day(today, QTime(0, 0));
    int rows = 0;
    const db::Status status = database.transaction([&](db::Database& d) {
        QStringList to;
        // Only the exact, untrimmed caption expands to every employee, and the sender's own ID is
        // skipped.
        if (recipientUserId == kAllUsers) {
            const db::Result users = d.query(sm("SELECT USER_ID FROM USERS ORDER BY USER_ID"));
            if (!users.ok()) return false;
            for (const db::Row& row : users.rows)
                if (row.integer(u"USER_ID") != sender) to << QString::number(row.integer(u"USER_ID"));
        } else {
            to << recipientUserId.trimmed();
        }
        for (const QString& userId : to) {
            const db::InsertResult added = d.insert(sm("MESSAGES"), {{sm("USER_ID"), userId},
                                                                     {sm("SENDER"), sender},
                                                                     {sm("SUBJECT"), subject},
                                                                     {sm("Date"), day},
                                                                     {sm("message"), text},
                                                                     {sm("Read"), false}});
            // Returning false on the first failed insert makes the transaction add none of the
            // rows; rows is copied into the outcome only on success.
            if (!added.ok()) return false;
            ++rows;
        }
        return true;
    });
    if (!status.ok) {
        out.kind = SendOutcome::Kind::Failed;
        out.message = status.message;
        out.unknown = status.unknown;
        return out;
    }
    out.rows = rows;
    return out;
}

}  // namespace tamzo::backoffice
