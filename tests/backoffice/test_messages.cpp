// Staff messages: the counts lines, listing the reader's or every message,
// reading (the back office marks only the reader's own), deleting, replying,
// sending to one employee or to "ALL USERS" in one transaction, on both
// engines; the touch and back-office message centers over them.

#include "backoffice/messagewindows.h"
#include "backoffice/service/staffmail.h"
#include "common/fixtures.h"
#include "common/text.h"
#include "common/widgets/controls.h"
#include "common/widgets/messages.h"

#include <QtCore/QDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::backoffice;

namespace {

using test::control;
using test::s;

// Exercises the staff-mail service and its two message windows against a seeded test database. The
// StaffMail fixture writes USERS and MESSAGES rows directly and reads them back in ID order, so
// each service call can be checked against both its returned structure and the stored rows; it
// runs once per engine in kEngines. The MessageWindows fixture seeds three employees, clears the
// recorded message boxes and drives frmMailCenter and xBO_frmEmail through their accessors, on
// SQLite only. Every message either fixture adds is dated kToday at midnight, which is why dates
// and received lines compare equal to that one day.
const QDate kToday(2024, 5, 15);

// The touch line is checked once. The back-office line is checked over a table that covers each
// count's singular and plural. The verb follows the unread count, "is" only for 1 unread. Each
// noun follows its own count: {2,1} gives "are 2 new messages" but "1 saved message".
TEST(StaffMessageTexts, CountsLines)
{
    EXPECT_EQ(touchCountsLine(2, 3), s("You have 2 new messages & 3 saved messages."));
    const struct {
        int unread, saved;
        const char* line;
    } cases[] = {
        {1, 1, "There is 1 new message and 1 saved message."},
        {0, 2, "There are 0 new messages and 2 saved messages."},
        {3, 0, "There are 3 new messages and 0 saved messages."},
        {1, 0, "There is 1 new message and 0 saved messages."},
        {2, 1, "There are 2 new messages and 1 saved message."},
    };
    // Streaming the expected line into the assertion names the failing row of the table.
    for (const auto& c : cases) EXPECT_EQ(backOfficeCountsLine(c.unread, c.saved), s(c.line)) << c.line;
}

// Parameterized by database engine. Each test returns at once when stopped() is true, before
// anything is seeded or asserted.
class StaffMail : public test::EngineTest {
protected:
    // Every employee is a SERVER. A failed insert is recorded as a fatal failure carrying the
    // database's last error text; being in a helper, the ASSERT only leaves this function.
    void addEmployee(qint64 id, const char* first, const char* last)
    {
        ASSERT_TRUE(db().insert(s("USERS"), {{s("USER_ID"), id},
                                             {s("FIRST_NAME"), s(first)},
                                             {s("LAST_NAME"), s(last)},
                                             {s("JOB_TYPE"), s("SERVER")}})
                        .ok())
            << db().lastError().toStdString();
    }
    // The five employees of the examples; 10001 is Maria Lopez.
    void addStaff()
    {
        // These IDs are the senders and recipients of the tests below. recipients() returns them
        // sorted by last name, which is why its expected order differs from this insertion order.
        addEmployee(10001, "Maria", "Lopez");
        addEmployee(20002, "Vaza", "Kuro");
        addEmployee(30003, "Ann", "Baker");
        addEmployee(40004, "Tom", "Young");
        addEmployee(50005, "Eve", "Adams");
    }
    // Returns the key the insert reports for the ID column, which openMessage and deleteMessage
    // take. The recipient is passed as text and the sender as a number, matching how rows() reads
    // them back.
    qint64 addMessage(const QString& to, qint64 from, const char* subject, bool read, const char* text = "Hello")
    {
        const db::InsertResult r = db().insert(s("MESSAGES"),
                                               {{s("USER_ID"), to},
                                                {s("SENDER"), from},
                                                {s("SUBJECT"), s(subject)},
                                                {s("message"), s(text)},
                                                {s("Date"), QDateTime(kToday, QTime(0, 0))},
                                                {s("Read"), read}},
                                               s("ID"));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void; on failure r.key is still returned as it is.
        EXPECT_TRUE(r.ok()) << db().lastError().toStdString();
        return r.key;
    }
    // Renders each message as "recipient<sender:subject" in ID order. A test can then compare the
    // whole table in one expectation, including which recipients an ALL USERS send reached.
    QStringList rows()
    {
        QStringList out;
        for (const auto& r : db().query(s("SELECT USER_ID, SENDER, SUBJECT FROM MESSAGES ORDER BY ID")).rows)
            out << r.text(u"USER_ID") + u'<' + QString::number(r.integer(u"SENDER")) + u':' + r.text(u"SUBJECT");
        return out;
    }
};

// Seeds 2 unread and 3 read messages for 20002, plus one unread for 30003 from a sender with no
// USERS row. The reader's list has 5 rows: 2 unread and 3 saved. The unfiltered list has all 6
// rows, 3 of them unread.
TEST_P(StaffMail, TheReaderSeesOwnMessagesAndTheBackOfficeEveryOne)
{
    if (stopped()) return;
    addStaff();
    for (int i = 0; i < 2; ++i) addMessage(s("20002"), 10001, "new", false);
    for (int i = 0; i < 3; ++i) addMessage(s("20002"), 30003, "saved", true);
    addMessage(s("30003"), 99999, "from someone gone", false);  // the sender has left the staff list

    const MessageList mine = listMessages(db(), 20002);
    ASSERT_TRUE(mine.status.ok);
    ASSERT_EQ(mine.messages.size(), 5U);
    EXPECT_EQ(mine.unread(), 2);
    EXPECT_EQ(mine.saved(), 3);
    // Names are shortened to first name and last initial, for sender and recipient alike.
    EXPECT_EQ(mine.messages[0].senderName, s("Maria L."));
    EXPECT_EQ(mine.messages[0].recipientName, s("Vaza K."));
    EXPECT_EQ(mine.messages[0].date, kToday);

    // std::nullopt lists the messages of every recipient, as the back office shows them.
    const MessageList all = listMessages(db(), std::nullopt);
    ASSERT_EQ(all.messages.size(), 6U);
    EXPECT_EQ(all.unread(), 3);
    // The sixth row's sender has no USERS row, so its name comes back empty instead of failing the
    // whole list.
    EXPECT_EQ(all.messages[5].senderName, QString());
    EXPECT_EQ(all.messages[5].recipientName, s("Ann B."));
    // An employee with no messages gets an empty list.
    EXPECT_TRUE(listMessages(db(), 40004).messages.empty());
}

// Each case adds an unread message from 10001 and opens it as reader 20002. MarkRead::Always marks
// it read. MarkRead::WhenReaderIs marks it only when the recipient is the reader, so the 30003
// message stays unread in the result and in the stored Read column.
TEST_P(StaffMail, ReadingMarksReadButTheBackOfficeOnlyTheReadersOwn)
{
    if (stopped()) return;
    addStaff();
    const struct {
        const char* to;
        MarkRead mark;
        bool read;
    } cases[] = {
        {"20002", MarkRead::Always, true},         // the touch window: the reader's own
        {"30003", MarkRead::WhenReaderIs, false},  // the back office: someone else's stays unread
        {"20002", MarkRead::WhenReaderIs, true},   // the back office: the reader's own
    };
    for (const auto& c : cases) {
        const qint64 id = addMessage(s(c.to), 10001, "hi", false, "See me at four");
        const OpenedMessage opened = openMessage(db(), id, 20002, c.mark);
        ASSERT_TRUE(opened.status.ok);
        ASSERT_TRUE(opened.message);
        EXPECT_EQ(opened.message->text, s("See me at four"));
        EXPECT_EQ(opened.markedRead, c.read) << c.to;
        // The stored flag is checked as well as markedRead, so the result and the table must
        // agree.
        EXPECT_EQ(db().queryRow(s("SELECT Read FROM MESSAGES WHERE ID = ?"), {id})->yesNo(u"Read"), c.read) << c.to;
        // The received line joins the month/day/year date, written without zero padding, to the
        // shortened sender name with a fixed run of spaces.
        EXPECT_EQ(receivedLine(*opened.message), s("Received On 5/15/2024     From: Maria L."));
    }
    // A message another terminal deleted is not there to read or to delete.
    const qint64 gone = addMessage(s("20002"), 10001, "gone", false);
    ASSERT_TRUE(deleteMessage(db(), gone).ok);
    // After the delete, opening the ID yields no message while the status stays usable. A second
    // delete of the same ID still reports ok.
    EXPECT_FALSE(openMessage(db(), gone, 20002, MarkRead::Always).message);
    EXPECT_TRUE(deleteMessage(db(), gone).ok);
}

// Sender 30003 sends to ALL USERS among five staff. One row goes to each other employee, 4 in all,
// each unread and dated with the date passed in; the sender gets none.
TEST_P(StaffMail, AllUsersReachesEveryoneButTheSenderInOneTransaction)
{
    if (stopped()) return;
    addStaff();
    // The recipient is the text of kAllUsers, the same value recipients() offers as its first
    // entry.
    const SendOutcome out = sendMessage(db(), 30003, kAllUsers.toString(), s("Staff meeting"), s("At 3 PM"), kToday);
    ASSERT_TRUE(out.sent()) << out.message.toStdString();
    EXPECT_EQ(out.rows, 4);
    EXPECT_EQ(rows(), QStringList({s("10001<30003:Staff meeting"), s("20002<30003:Staff meeting"),
                                   s("40004<30003:Staff meeting"), s("50005<30003:Staff meeting")}));
    const MessageList got = listMessages(db(), 50005);
    ASSERT_EQ(got.messages.size(), 1U);
    EXPECT_EQ(got.messages[0].text, s("At 3 PM"));
    EXPECT_EQ(got.messages[0].date, kToday);
    EXPECT_FALSE(got.messages[0].read);

    // One employee; an empty subject goes as it is.
    ASSERT_TRUE(sendMessage(db(), 10001, s("20002"), QString(), s("Call me"), kToday).sent());
    // The empty subject is stored empty, so the rendered row ends right after the colon.
    EXPECT_EQ(rows().last(), s("20002<10001:"));
}

TEST_P(StaffMail, AnAllUsersSendFailingAtItsThirdRowSendsNothing)
{
    if (stopped()) return;
    addStaff();
    // The third recipient (40004) already has a message, and a recipient may
    // hold one only: its row is refused after two others were added.
    addMessage(s("40004"), 10001, "earlier", true);
    // The index is created after the earlier row exists, so only the new row for 40004 collides.
    ASSERT_TRUE(db().exec(s("CREATE UNIQUE INDEX ONE_MESSAGE_EACH ON MESSAGES (USER_ID)")).ok());
    const SendOutcome out = sendMessage(db(), 10001, kAllUsers.toString(), s("Staff meeting"), s("At 3"), kToday);
    EXPECT_EQ(out.kind, SendOutcome::Kind::Failed);
    EXPECT_FALSE(out.message.isEmpty());
    // After the refused third row only the earlier message remains, so the two rows added before
    // it were undone along with it.
    EXPECT_EQ(rows(), QStringList({s("40004<10001:earlier")}));
}

// Each case is refused with its own constant and nothing is written. Whitespace-only text counts
// as empty for ALL USERS too, and an empty recipient has its own refusal.
TEST_P(StaffMail, EmptyTextsAndMissingRecipientsAreRefused)
{
    if (stopped()) return;
    addStaff();
    const struct {
        const char* to;
        const char* text;
        // The QStringView constants are turned into QString with toString() to compare with the
        // outcome's message.
        QStringView refusal;
    } cases[] = {
        {"20002", "", kEmptyMessageRefusal},
        {"ALL USERS", "  \n ", kEmptyMessageRefusal},
        {"", "Hello", kNoRecipientRefusal},
    };
    for (const auto& c : cases) {
        const SendOutcome out = sendMessage(db(), 10001, s(c.to), s("Subject"), s(c.text), kToday);
        EXPECT_EQ(out.kind, SendOutcome::Kind::Refused) << c.to;
        EXPECT_EQ(out.message, c.refusal.toString());
    }
    EXPECT_TRUE(rows().isEmpty());
}

TEST_P(StaffMail, RecipientsAndReplies)
{
    if (stopped()) return;
    addStaff();
    QStringList captions, ids;
    for (const Recipient& r : recipients(db())) {
        captions << r.caption;
        ids << r.userId;
    }
    // ALL USERS comes first, then employees by last name. The caption and ID lists are parallel,
    // so the caption at each index belongs to the ID at that index.
    EXPECT_EQ(captions, QStringList({s("ALL USERS"), s("Eve Adams"), s("Ann Baker"), s("Vaza Kuro"), s("Maria Lopez"),
                                     s("Tom Young")}));
    EXPECT_EQ(ids, QStringList({s("ALL USERS"), s("50005"), s("30003"), s("20002"), s("10001"), s("40004")}));

    const qint64 id = addMessage(s("20002"), 10001, "Schedule", false);
    // replyTo addresses the reply to the original sender's ID as text and prefixes the subject
    // with "RE: ".
    const Reply r = replyTo(*openMessage(db(), id, 20002, MarkRead::Always).message);
    EXPECT_EQ(r.userId, s("10001"));
    EXPECT_EQ(r.subject, s("RE: Schedule"));
}

// engineName labels each engine's instance of the suite.
INSTANTIATE_TEST_SUITE_P(Engines, StaffMail, tamzo::test::kEngines, tamzo::test::engineName);

// ------------------------------------------------------------ the windows

class MessageWindows : public test::ScreenTest {
protected:
    // Seeds three SERVER employees and clears the recorded message boxes, so each test counts only
    // the boxes it causes itself.
    void SetUp() override
    {
        test::ScreenTest::SetUp();
        if (stopped()) return;
        const struct {
            qint64 id;
            const char* first;
            const char* last;
        } staff[] = {{10001, "Maria", "Lopez"}, {20002, "Vaza", "Kuro"}, {30003, "Ann", "Baker"}};
        for (const auto& e : staff)
            ASSERT_TRUE(db().insert(s("USERS"), {{s("USER_ID"), e.id},
                                                 {s("FIRST_NAME"), s(e.first)},
                                                 {s("LAST_NAME"), s(e.last)},
                                                 {s("JOB_TYPE"), s("SERVER")}})
                            .ok());
        test::messages().clear();
    }
    // Unlike StaffMail::addMessage, returns nothing. The text is "Text of " plus the subject, so a
    // test can tell which message the reader is showing.
    void addMessage(const char* to, qint64 from, const char* subject, bool read)
    {
        ASSERT_TRUE(db().insert(s("MESSAGES"), {{s("USER_ID"), s(to)},
                                                {s("SENDER"), from},
                                                {s("SUBJECT"), s(subject)},
                                                {s("message"), QString(s("Text of ") + s(subject))},
                                                {s("Date"), QDateTime(kToday, QTime(0, 0))},
                                                {s("Read"), read}})
                        .ok());
    }
    // Reads column c of every top-level row, in display order.
    static QStringList column(QTreeWidget* list, int c)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(c);
        return out;
    }
    // Counts the rows a query returns; used to check what the windows wrote.
    int count(const char* sql) { return db().query(s(sql)).size(); }
};

// Reader 20002 has 2 unread and 3 read messages; 30003 has one unread. The touch window lists only
// the reader's five, and column 1 shows each one's read state as Yes or No, in the order they were
// added.
TEST_P(MessageWindows, TheTouchWindowOpensOnTheReadersMessagesAndMarksThemRead)
{
    if (stopped()) return;
    addMessage("20002", 10001, "one", false);
    addMessage("20002", 30003, "two", false);
    for (const char* subject : {"three", "four", "five"}) addMessage("20002", 10001, subject, true);
    addMessage("30003", 10001, "not mine", false);
    context().current_user_id = 20002;
    frmMailCenter w(context());
    EXPECT_TRUE(w.readPanel()->isVisibleTo(&w));
    EXPECT_FALSE(w.writePanel()->isVisibleTo(&w));
    EXPECT_EQ(w.countsLine()->text(), s("You have 2 new messages & 3 saved messages."));
    QTreeWidget* list = w.messageList();
    EXPECT_EQ(column(list, 1), QStringList({s("No"), s("No"), s("Yes"), s("Yes"), s("Yes")}));
    EXPECT_EQ(column(list, 2).first(), s("Maria L."));
    EXPECT_EQ(column(list, 3).first(), s("one"));

    // Reading the second row marks it read through the window, so the counts move from 2 new and 3
    // saved to 1 new and 4 saved.
    w.readEntry(list->topLevelItem(1));
    EXPECT_EQ(w.messageText()->toPlainText(), s("Text of two"));
    EXPECT_EQ(w.receivedLine()->text(), s("Received On 5/15/2024     From: Ann B."));
    EXPECT_EQ(w.countsLine()->text(), s("You have 1 new messages & 4 saved messages."));

    // "Delete" removes the selected one without asking.
    list->setCurrentItem(list->topLevelItem(0));
    // deleteSelected acts on the current item and asks nothing. It removes the item from the list
    // and from the table: 6 rows to 5, counting the other reader's message.
    w.deleteSelected();
    EXPECT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(count("SELECT ID FROM MESSAGES"), 5);
    EXPECT_TRUE(test::messages().messages().empty());
}

TEST_P(MessageWindows, TheTouchWindowWritesWithTheKeyboardAndReplies)
{
    if (stopped()) return;
    addMessage("20002", 10001, "Schedule", false);
    context().current_user_id = 20002;
    frmMailCenter w(context());
    // The recipient lists: "ALL USERS" first, the twin list at the same position.
    EXPECT_EQ(w.recipientList()->currentText(), s("ALL USERS"));
    EXPECT_FALSE(w.recipientIds()->isVisibleTo(&w));
    w.recipientList()->setCurrentIndex(w.recipientList()->findText(s("Ann Baker")));
    EXPECT_EQ(w.recipientIds()->currentText(), s("30003"));

    w.showWrite();
    EXPECT_TRUE(w.writePanel()->isVisibleTo(&w));
    EXPECT_FALSE(w.readPanel()->isVisibleTo(&w));
    // The on-screen keyboard types into whichever field it is attached to. BACK removes the last
    // character typed, the 4, leaving "OK ".
    w.keyboard()->attach(w.subjectField());
    for (const char* key : {"key_H", "key_I"}) w.keyboard()->key(s(key))->click();
    w.keyboard()->attach(w.sendText());
    for (const char* key : {"key_O", "key_K", "key_SPACE", "key_4"}) w.keyboard()->key(s(key))->click();
    w.keyboard()->key(s("key_BACK"))->click();
    EXPECT_EQ(w.subjectField()->text(), s("HI"));
    EXPECT_EQ(w.sendText()->toPlainText(), s("OK "));

    // The message goes to 30003, the ID chosen above. In this window sending returns to the read
    // panel and keeps the subject and text.
    w.findChild<QAbstractButton*>(s("cmdSend"))->click();
    EXPECT_EQ(count("SELECT ID FROM MESSAGES WHERE USER_ID = '30003' AND SENDER = 20002"), 1);
    EXPECT_TRUE(w.readPanel()->isVisibleTo(&w));
    EXPECT_EQ(w.subjectField()->text(), s("HI"));  // subject and text stay

    // "Reply" composes to the sender.
    w.messageList()->setCurrentItem(w.messageList()->topLevelItem(0));
    w.findChild<QAbstractButton*>(s("btnReply"))->click();
    EXPECT_TRUE(w.writePanel()->isVisibleTo(&w));
    EXPECT_EQ(w.recipientList()->currentText(), s("Maria Lopez"));
    EXPECT_EQ(w.recipientIds()->currentText(), s("10001"));
    EXPECT_EQ(w.subjectField()->text(), s("RE: Schedule"));
    EXPECT_TRUE(w.sendText()->toPlainText().isEmpty());
    // Two unread messages remain: the seeded one being replied to and the one just sent.
    EXPECT_EQ(count("SELECT ID FROM MESSAGES WHERE Read = FALSE"), 2);  // replying marks nothing read

    // An empty text is refused; "Cancel" hides both panels and clears the text.
    w.findChild<QAbstractButton*>(s("cmdSend"))->click();
    // The refusal shows as exactly one message box carrying kEmptyMessageRefusal.
    ASSERT_EQ(test::messages().messages().size(), 1U);
    EXPECT_EQ(test::messages().messages()[0].text, kEmptyMessageRefusal.toString());
    w.sendText()->setPlainText(s("draft"));
    w.cancel();
    EXPECT_FALSE(w.writePanel()->isVisibleTo(&w));
    EXPECT_FALSE(w.readPanel()->isVisibleTo(&w));
    EXPECT_TRUE(w.sendText()->toPlainText().isEmpty());
    EXPECT_EQ(w.subjectField()->text(), s("RE: Schedule"));
}

// The back office lists every recipient's messages. Opening someone else's message leaves it
// unread, both in the list and in the table.
TEST_P(MessageWindows, TheBackOfficeShowsEveryMessageAndLeavesOthersUnread)
{
    if (stopped()) return;
    addMessage("30003", 10001, "for Ann", false);
    addMessage("20002", 10001, "for Vaza", true);
    context().current_user_id = 20002;
    xBO_frmEmail w(context());
    EXPECT_EQ(w.windowTitle(), s("Tamzo POS Message Center"));
    EXPECT_EQ(w.countsLine()->text(), s("There is 1 new message and 1 saved message."));
    QTreeWidget* list = w.messageList();
    EXPECT_EQ(column(list, 3), QStringList({s("Ann B."), s("Vaza K.")}));
    // Section sizes are checked only after show(), once the header has been laid out.
    w.show();  // laid out: the ID column stays at width 0
    EXPECT_EQ(list->header()->sectionSize(5), 0);
    EXPECT_EQ(list->header()->sectionSize(0), 171);

    w.readEntry(list->topLevelItem(0));
    EXPECT_EQ(w.messageText()->toPlainText(), s("Text of for Ann"));
    EXPECT_EQ(list->topLevelItem(0)->text(1), s("No"));
    EXPECT_EQ(count("SELECT ID FROM MESSAGES WHERE Read = FALSE"), 1);

    // Sending: "Message Sent!", the read panel, "ALL USERS" again, fields cleared.
    w.showWrite();
    w.subjectField()->setText(s("Inventory"));
    w.sendText()->setPlainText(s("Count the walk-in"));
    w.findChild<QAbstractButton*>(s("cmdSend"))->click();
    ASSERT_EQ(test::messages().messages().size(), 1U);
    EXPECT_EQ(test::messages().messages()[0].text, s("Message Sent!"));
    EXPECT_EQ(test::messages().messages()[0].title, s("Message Sent"));
    EXPECT_EQ(count("SELECT ID FROM MESSAGES WHERE SUBJECT = 'Inventory'"), 2);
    EXPECT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(w.countsLine()->text(), s("There are 3 new messages and 1 saved message."));
    EXPECT_TRUE(w.readPanel()->isVisibleTo(&w));
    EXPECT_EQ(w.recipientList()->currentText(), s("ALL USERS"));
    EXPECT_TRUE(w.subjectField()->text().isEmpty());
    EXPECT_TRUE(w.sendText()->toPlainText().isEmpty());
}

// Dropping MESSAGES after the window is built makes the send fail. The window shows one box that
// is not the success text, keeps the write panel and its text, and writes one ERRORS_LOG row with
// this failure's error ID.
TEST_P(MessageWindows, AFailedSendSaysSoAndIsLogged)
{
    if (stopped()) return;
    context().current_user_id = 20002;
    xBO_frmEmail w(context());
    ASSERT_TRUE(db().exec(s("DROP TABLE MESSAGES")).ok());
    w.showWrite();
    w.sendText()->setPlainText(s("Hello"));
    w.send();
    ASSERT_EQ(test::messages().messages().size(), 1U);
    EXPECT_NE(test::messages().messages()[0].text, s("Message Sent!"));
    EXPECT_TRUE(w.writePanel()->isVisibleTo(&w));  // what was typed stays
    EXPECT_EQ(w.sendText()->toPlainText(), s("Hello"));
    EXPECT_EQ(count("SELECT ERROR_ID FROM ERRORS_LOG WHERE ERROR_ID = 'BO_MSG#0104'"), 1);
}

// Saves PNG grabs of both windows, reading and writing, into the screenshot folder. Each grab is
// checked only for a successful save.
TEST_P(MessageWindows, Screenshots)
{
    if (stopped()) return;
    const QString folder = test::screenshotFolder();
    ASSERT_FALSE(folder.isEmpty());
    QDir().mkpath(folder);
    addMessage("20002", 10001, "Schedule for next week", false);
    addMessage("20002", 30003, "Shift swap?", true);
    addMessage("30003", 20002, "Inventory", false);
    context().current_user_id = 20002;
    {
        frmMailCenter w(context());
        w.resize(800, 600);
        w.show();
        w.readEntry(w.messageList()->topLevelItem(0));
        EXPECT_TRUE(w.grab().save(QDir(folder).filePath(s("mail_touch_read.png"))));
        w.showWrite();
        w.subjectField()->setText(s("RE: Schedule for next week"));
        w.sendText()->setPlainText(s("Works for me."));
        EXPECT_TRUE(w.grab().save(QDir(folder).filePath(s("mail_touch_write.png"))));
    }
    {
        xBO_frmEmail w(context());
        w.show();
        w.readEntry(w.messageList()->topLevelItem(0));
        EXPECT_TRUE(w.grab().save(QDir(folder).filePath(s("mail_backoffice_read.png"))));
        w.showWrite();
        EXPECT_TRUE(w.grab().save(QDir(folder).filePath(s("mail_backoffice_write.png"))));
    }
}

}  // namespace

// The window tests run on SQLite only.
INSTANTIATE_TEST_SUITE_P(Engines, MessageWindows, tamzo::test::kSQLiteOnly, tamzo::test::engineName);
