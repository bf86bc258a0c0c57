#pragma once
// Staff messages: the short work messages employees leave each other in
// MESSAGES, one row per recipient (USER_ID as text, SENDER, SUBJECT, message,
// Date, Read). The touch message center lists the reader's own messages, the
// back office every message; both read, delete, reply and send through the
// functions here. A message to "ALL USERS" goes to every employee but the
// sender in one transaction: all rows or none. No widgets.

#include "core/db/database.h"

#include <QtCore/QDate>
#include <QtCore/QString>

#include <optional>
#include <vector>

namespace tamzo::backoffice {

// The first entry of the recipient list: every employee but the sender.
inline constexpr QStringView kAllUsers = u"ALL USERS";

struct StaffMessage {
    qint64 id = 0;
    QString recipient;  // USER_ID as stored
    qint64 sender = 0;
    QString subject;
    QString text;
    QDate date;
    bool read = false;
    QString senderName;     // the sender's short name, empty when gone
    QString recipientName;  // the recipient's short name, empty when gone
};

struct MessageList {
    db::Status status;
    std::vector<StaffMessage> messages;  // in the order read
    int unread() const;
    int saved() const;
};

// The messages addressed to `reader`, or every message when reader is nullopt
// (the back office), in the order of their IDs.
MessageList listMessages(db::Database& database, std::optional<qint64> reader);

// "You have 2 new messages & 3 saved messages." (the touch window).
QString touchCountsLine(int unread, int saved);
// "There is 1 new message and 1 saved message." (the back office).
QString backOfficeCountsLine(int unread, int saved);

// One entry of the recipient list: the caption shown and the USER_ID it
// stands for ("ALL USERS" for both in the first entry).
struct Recipient {
    QString caption;
    QString userId;
};
// "ALL USERS" first, then "First Last" of each employee by last name.
std::vector<Recipient> recipients(db::Database& database, db::Status* status = nullptr);

enum class MarkRead {
    Always,        // the touch window: the reader's own messages
    WhenReaderIs,  // the back office: only a message addressed to the reader
};
struct OpenedMessage {
    db::Status status;                    // of the reading and of the mark
    std::optional<StaffMessage> message;  // nullopt: gone (another terminal deleted it)
    bool markedRead = false;              // Read was set by this opening
};
// Reads message `id` and marks it read as `mark` says.
OpenedMessage openMessage(db::Database& database, qint64 id, qint64 reader, MarkRead mark);

// "Received On 5/15/2024     From: Maria L."
QString receivedLine(const StaffMessage& message);

// Deletes message `id` (nothing when it is gone already).
db::Status deleteMessage(db::Database& database, qint64 id);

// What a reply starts with: to the sender, subject "RE: " + subject.
struct Reply {
    QString userId;
    QString subject;
};
Reply replyTo(const StaffMessage& message);

struct SendOutcome {
    enum class Kind { Sent, Refused, Failed };
    Kind kind = Kind::Sent;
    QString message;  // why it was refused, or the database's text
    bool unknown = false;
    int rows = 0;  // rows added
    bool sent() const { return kind == Kind::Sent; }
};
inline constexpr QStringView kEmptyMessageRefusal = u"Please type a message before sending it.";
inline constexpr QStringView kNoRecipientRefusal = u"Please select a recipient.";
// Sends a message from `sender` to the employee whose USER_ID is
// `recipientUserId`, or to every other employee for "ALL USERS", dated
// `today`. An empty text is refused; the rows are added in one transaction.
SendOutcome sendMessage(db::Database& database, qint64 sender, const QString& recipientUserId, const QString& subject,
                        const QString& text, const QDate& today);

}  // namespace tamzo::backoffice
