/*
 * Builds the two message center windows on shared MessageCenter steps: a touch-screen window for
 * the front of house and a back-office window. MessageCenter holds the message list, the read and
 * write panels, the recipient boxes and the counts line. Each window only creates and places its
 * widgets, wires its buttons and menus to the shared steps, fills the recipients and opens on the
 * read panel. The shared steps branch on backOffice_. The back office lists every message with an
 * extra Recipient column and opens messages with MarkRead::WhenReaderIs. The touch window lists
 * the reader's messages, opens with MarkRead::Always and rereads the list after each opening.
 * Database failures are logged under codes with a BO_ or FR_ prefix.
 */
#include "backoffice/messagewindows.h"

#include "backoffice/shellwindows.h"
#include "backoffice/xbo_frmmain.h"
#include "core/logs.h"
#include "ui/skins.h"

#include <QtCore/QDate>
#include <QtCore/QEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace tamzo::backoffice {

namespace {

// Turns a UTF-8 literal into a QString for the widget names and captions below.
QString mw(const char* text)
{
    return QString::fromUtf8(text);
}

// The notice shown at the top of both windows.
constexpr QStringView kNotice =
    u"This messaging system is intended exclusively for work related correspondence. All messages are public and "
    u"accessible by a manager, regardless of the recipient.";
constexpr QStringView kSentText = u"Message Sent!";
constexpr QStringView kSentTitle = u"Message Sent";
// A failed send is reported one of two ways: as known not stored, or, when the connection was
// lost, as unknown, asking the user to check the list before sending again.
constexpr QStringView kNotSent = u"The message could not be sent; nothing was stored. Please try again.";
constexpr QStringView kMaybeSent =
    u"The connection to the database was lost while sending; the message may or may not have been sent. Please look "
    u"at the list before sending it again.";
constexpr QStringView kSenderGone = u"The sender of this message is no longer on the staff list.";
// Shown when Reply is pressed with no entry current.
constexpr QStringView kSelectFirst = u"Please select a message first.";

// The ID is kept in the last column; the entry's data holds it as a number too.
constexpr int kIdRole = Qt::UserRole;
// The sender's user number, kept on column 0 of each entry so reply() needs no database read.
constexpr int kSenderRole = Qt::UserRole + 1;

// The index of the ID column. The back office inserts Recipient at 3, which moves ID from 4 to 5.
int idColumn(bool backOffice)
{
    return backOffice ? 5 : 4;
}

// A plain label placed in fixed pixels, for the back-office window.
QLabel* plainLabel(QWidget* parent, const char* name, const QString& text, const QRect& rect)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(mw(name));
    l->setGeometry(rect);
    return l;
}

// A plain push button placed in fixed pixels, for the back-office window.
QPushButton* pushButton(QWidget* parent, const char* name, const char* caption, const QRect& rect)
{
    auto* b = new QPushButton(mw(caption), parent);
    b->setObjectName(mw(name));
    b->setGeometry(rect);
    return b;
}

// The list's columns: "Date", "Read", "Sender", ["Recipient",] "Subject", "ID".
QTreeWidget* makeMessageList(QWidget* parent, bool backOffice)
{
    // One selectable row at a time, with no editing and no tree decoration, since entries have no
    // children.
    auto* list = new QTreeWidget(parent);
    list->setObjectName(mw("lvMessages"));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Recipient is inserted at index 3, before Subject. The subject is therefore at 4 in the back
    // office and at 3 on the touch window, which is how reply() reads it.
    QStringList headers = {mw("Date"), mw("Read"), mw("Sender"), mw("Subject"), mw("ID")};
    if (backOffice) headers.insert(3, mw("Recipient"));
    list->setHeaderLabels(headers);
    return list;
}

}  // namespace

// ------------------------------------------------------------ shared steps

void MessageCenter::listMessages()
{
    // Rebuilds the list from the database with painting turned off, stepping the progress bar once
    // per message. The back office passes no reader and lists every message, while the touch
    // window passes its own reader. A read failure is logged, and whatever messages came back are
    // still listed.
    lvMessages->setUpdatesEnabled(false);
    lvMessages->clear();
    const std::optional<qint64> reader = backOffice_ ? std::nullopt : std::optional<qint64>(reader_);
    const MessageList list = backoffice::listMessages(context_.database(), reader);
    if (!list.status.ok)
        log_error(context_, backOffice_ ? mw("BO_MSG#0101") : mw("FR_MC#0101"), mw("Messages could not be read"),
                  list.status.message);
    // The maximum is at least 1, so an empty list still gives a valid range. With 12 messages the
    // bar runs from 0 to 12.
    progress->setRange(0, std::max<int>(1, static_cast<int>(list.messages.size())));
    progress->setValue(0);
    int done = 0;
    for (const StaffMessage& m : list.messages) {
        // The cells are date, Yes/No, sender, subject and ID, plus the recipient at 3 in the back
        // office; the ID and sender also go into roles on column 0.
        QStringList cells = {m.date.toString(u"M/d/yyyy"), m.read ? mw("Yes") : mw("No"), m.senderName, m.subject,
                             QString::number(m.id)};
        if (backOffice_) cells.insert(3, m.recipientName);
        auto* entry = new QTreeWidgetItem(lvMessages, cells);
        entry->setData(0, kIdRole, m.id);
        entry->setData(0, kSenderRole, m.sender);
        progress->setValue(++done);
    }
    // The counts line uses the list's own unread and saved totals, in the wording of each window.
    Label1->setText(backOffice_ ? backOfficeCountsLine(list.unread(), list.saved())
                                : touchCountsLine(list.unread(), list.saved()));
    lvMessages->setUpdatesEnabled(true);
}

// Opens the message whose ID is stored on the entry, then shows its text and received line. A read
// failure is logged before the outcome is checked.
void MessageCenter::readEntry(QTreeWidgetItem* entry)
{
    if (!entry) return;
    const qint64 id = entry->data(0, kIdRole).toLongLong();
    const OpenedMessage opened =
        openMessage(context_.database(), id, reader_, backOffice_ ? MarkRead::WhenReaderIs : MarkRead::Always);
    if (!opened.status.ok)
        log_error(context_, backOffice_ ? mw("BO_MSG#0102") : mw("FR_MC#0102"), mw("A message could not be read"),
                  opened.status.message);
    if (!opened.message) {  // deleted by another terminal meanwhile
        listMessages();
        return;
    }
    txtRead->setPlainText(opened.message->text);
    Label5->setText(backoffice::receivedLine(*opened.message));
    // The touch window rebuilds the whole list, so the Read column and the counts come back from
    // the database.
    if (!backOffice_) {
        listMessages();
        return;
    }
    // The back office turns only this entry's cell and counts again.
    if (opened.markedRead) entry->setText(1, mw("Yes"));
    int unread = 0;
    const int entries = lvMessages->topLevelItemCount();
    for (int i = 0; i < entries; ++i)
        if (lvMessages->topLevelItem(i)->text(1) != u"Yes") ++unread;
    Label1->setText(backOfficeCountsLine(unread, entries - unread));
}

// Deletes the current entry by its stored ID and logs a failure. In either case it clears the
// shown message and lists again, so the list follows the database.
void MessageCenter::deleteSelected()
{
    QTreeWidgetItem* entry = lvMessages->currentItem();
    if (!entry) return;
    const db::Status status = deleteMessage(context_.database(), entry->data(0, kIdRole).toLongLong());
    if (!status.ok)
        log_error(context_, backOffice_ ? mw("BO_MSG#0103") : mw("FR_MC#0103"), mw("A message could not be deleted"),
                  status.message);
    txtRead->clear();
    Label5->clear();
    listMessages();
}

void MessageCenter::reply()
{
    QTreeWidgetItem* entry = lvMessages->currentItem();
    if (!entry) {
        ui::showMessage(host(), kSelectFirst.toString(), host()->windowTitle());
        return;
    }
    // The entry holds what a reply needs; replying does not mark the message read.
    StaffMessage shown;
    shown.sender = entry->data(0, kSenderRole).toLongLong();
    // The subject column: 4 in the back office and 3 on the touch window, as makeMessageList lays
    // them out.
    shown.subject = entry->text(backOffice_ ? 4 : 3);
    const Reply r = replyTo(shown);
    // The hidden box holds user IDs in the same order as the visible captions, so a sender missing
    // from it can no longer be chosen and the reply stops here.
    if (cboUsers2->findText(r.userId) < 0) {
        ui::showMessage(host(), kSenderGone.toString(), host()->windowTitle());
        return;
    }
    // Opens the write panel with the sender chosen, the subject from replyTo and an empty body.
    selectRecipient(r.userId);
    txtSubject->setText(r.subject);
    txtSend->clear();
    showWrite();
}

// Sends from the reader to the user ID in the hidden box, dated today.
void MessageCenter::send()
{
    const SendOutcome out = sendMessage(context_.database(), reader_, cboUsers2->currentText(), txtSubject->text(),
                                        txtSend->toPlainText(), QDate::currentDate());
    // A refusal is shown as a warning and is not logged.
    if (out.kind == SendOutcome::Kind::Refused) {
        ui::showMessage(host(), out.message, host()->windowTitle(), ui::MessageIcon::Warning);
        return;
    }
    // A failure is logged, then shown as either not sent or possibly sent, according to
    // out.unknown.
    if (out.kind == SendOutcome::Kind::Failed) {
        log_error(context_, backOffice_ ? mw("BO_MSG#0104") : mw("FR_MC#0104"),
                  out.unknown ? mw("A message's outcome is unknown") : mw("A message was not sent"), out.message);
        ui::showMessage(host(), out.unknown ? kMaybeSent.toString() : kNotSent.toString(), host()->windowTitle(),
                        ui::MessageIcon::Critical);
        return;
    }
    // Only the back office confirms with a box and then resets the form to all users. The touch
    // window returns to reading and keeps what was typed.
    if (backOffice_) ui::showMessage(host(), kSentText.toString(), kSentTitle.toString());
    showRead();
    if (backOffice_) {
        selectRecipient(kAllUsers.toString());
        txtSubject->clear();
        txtSend->clear();
    }
}

// Lists again each time the read panel is shown, so switching back to reading also refreshes.
void MessageCenter::showRead()
{
    listMessages();
    picRead->show();
    picWrite->hide();
}

// Focus goes to the body so typing starts there.
void MessageCenter::showWrite()
{
    picWrite->show();
    picRead->hide();
    txtSend->setFocus();
}

// Hides both panels, leaving only the side buttons, and drops the body text. The subject and the
// recipient stay as they were.
void MessageCenter::cancel()
{
    picRead->hide();
    picWrite->hide();
    txtSend->clear();
}

// Fills the visible box with captions and the hidden box with user IDs in the same order, so one
// index means the same person in both. A read failure is logged, and the boxes are filled with
// whatever came back.
void MessageCenter::fillRecipients()
{
    db::Status status;
    const std::vector<Recipient> all = recipients(context_.database(), &status);
    if (!status.ok)
        log_error(context_, backOffice_ ? mw("BO_MSG#0105") : mw("FR_MC#0105"), mw("The staff list could not be read"),
                  status.message);
    cboUsers->clear();
    cboUsers2->clear();
    for (const Recipient& r : all) {
        cboUsers->addItem(r.caption);
        cboUsers2->addItem(r.userId);
    }
    // Keeps the hidden box on the visible box's index whenever the choice changes.
    QObject::connect(cboUsers, &QComboBox::currentIndexChanged, cboUsers2, &QComboBox::setCurrentIndex);
    // Both boxes start on the all-users entry.
    selectRecipient(kAllUsers.toString());
}

void MessageCenter::selectRecipient(const QString& userId)
{
    // Looks up the user ID in the hidden box and moves the visible box to it. An unknown ID leaves
    // the visible choice as it was.
    const int at = cboUsers2->findText(userId);
    if (at >= 0) cboUsers->setCurrentIndex(at);
    // Set directly as well, because currentIndexChanged fires only when the visible index actually
    // changes, while the hidden box may be on another index.
    cboUsers2->setCurrentIndex(cboUsers->currentIndex());
}

// ------------------------------------------------------------ touch window

frmMailCenter::frmMailCenter(AppContext& context, QWidget* parent)
    : ui::Screen(parent, u"frmMailCenter", u"Message Center"), MessageCenter(context, false)
{
    // The touch window: large skinned buttons down the left, and the read and write panels over
    // the same rectangle to the right, one shown at a time.
    ui::makeLabel(this, mw("lblHeading"), mw("Message Center"), QRect(8, 6, 784, 36), 20, true);
    ui::Label* notice =
        ui::makeLabel(this, mw("lblNotice"), kNotice.toString(), QRect(16, 42, 768, 34), 9, false, Qt::AlignCenter);
    notice->setWordWrap(true);
    Label1 = ui::makeLabel(this, mw("Label1"), QString(), QRect(224, 506, 569, 28), 12, true, Qt::AlignCenter,
                           ui::palette::textOnDark);

    auto* btnRead = ui::makeButton(this, mw("btnRead"), mw("Read Messages"), mw("START_GREEN_2"), mw("START_2_DOWN"),
                                   QRect(16, 80, 192, 120), 16);
    auto* btnSend = ui::makeButton(this, mw("btnSend"), mw("Compose Message"), mw("START_BLUE_2"), mw("START_2_DOWN"),
                                   QRect(16, 210, 192, 120), 16);
    auto* btnClose = ui::makeButton(this, mw("btnClose"), mw("Finished"), mw("START_MAROON_2"), mw("START_2_DOWN"),
                                    QRect(16, 456, 192, 128), 16);

    // The read panel.
    picRead = ui::makePanel(this, mw("picRead"), QRect(224, 80, 569, 417), QColor(236, 240, 248));
    lvMessages = makeMessageList(picRead, false);
    ui::place(lvMessages, 6, 6, 557, 190, 11);
    // The ID column gets width 0 and is hidden as well.
    const int widths[] = {110, 60, 140, 220, 0};
    for (int c = 0; c < 5; ++c) lvMessages->setColumnWidth(c, widths[c]);
    lvMessages->setColumnHidden(idColumn(false), true);
    lblHint = ui::makeLabel(picRead, mw("lblHint"), mw("Select A Message To Display"), QRect(6, 198, 557, 20), 10,
                            false, Qt::AlignLeft | Qt::AlignVCenter);
    Label5 = ui::makeLabel(picRead, mw("Label5"), QString(), QRect(6, 218, 557, 20), 10, true,
                           Qt::AlignLeft | Qt::AlignVCenter);
    txtRead = new QPlainTextEdit(picRead);
    txtRead->setObjectName(mw("txtRead"));
    txtRead->setReadOnly(true);
    ui::place(txtRead, 6, 240, 557, 110, 12);
    // Steps once per message while the list is rebuilt.
    progress = new QProgressBar(picRead);
    progress->setObjectName(mw("ProgressBar1"));
    progress->setTextVisible(false);
    ui::place(progress, 6, 354, 557, 6);
    auto* btnRefresh = ui::makeButton(picRead, mw("btnRefresh"), mw("Refresh"), mw("START_GREEN_4"), mw("START_4_DOWN"),
                                      QRect(6, 364, 180, 48), 14);
    auto* btnReply = ui::makeButton(picRead, mw("btnReply"), mw("Reply"), mw("START_BLUE_4"), mw("START_4_DOWN"),
                                    QRect(194, 364, 180, 48), 14);
    auto* btnDelete = ui::makeButton(picRead, mw("btnDelete"), mw("Delete"), mw("START_MAROON_4"), mw("START_4_DOWN"),
                                     QRect(383, 364, 180, 48), 14);

    // The write panel.
    picWrite = ui::makePanel(this, mw("picWrite"), QRect(224, 80, 569, 417), QColor(236, 240, 248));
    ui::makeLabel(picWrite, mw("lblRecipient"), mw("Select A Recipient:"), QRect(6, 6, 150, 30), 11, true,
                  Qt::AlignLeft | Qt::AlignVCenter);
    cboUsers = new QComboBox(picWrite);
    cboUsers->setObjectName(mw("cboUsers"));
    ui::place(cboUsers, 160, 6, 403, 30, 12);
    cboUsers2 = new QComboBox(picWrite);
    cboUsers2->setObjectName(mw("cboUsers2"));
    cboUsers2->hide();
    ui::makeLabel(picWrite, mw("lblSubject"), mw("Subject:"), QRect(6, 40, 150, 30), 11, true,
                  Qt::AlignLeft | Qt::AlignVCenter);
    txtSubject = new QLineEdit(picWrite);
    txtSubject->setObjectName(mw("txtSubject"));
    ui::place(txtSubject, 160, 40, 403, 30, 12);
    txtSend = new QPlainTextEdit(picWrite);
    txtSend->setObjectName(mw("txtSend"));
    ui::place(txtSend, 6, 74, 557, 96, 12);
    // The on-screen keyboard, which types into whichever field is attached to it, starting with
    // the body.
    keyboard_ = new ui::OnScreenKeyboard(picWrite);
    keyboard_->setObjectName(mw("keyboard"));
    ui::place(keyboard_, 6, 174, 557, 184);
    auto* btnSendNow = ui::makeButton(picWrite, mw("cmdSend"), mw("Send"), mw("START_GREEN_4"), mw("START_4_DOWN"),
                                      QRect(6, 364, 275, 48), 14);
    auto* btnCancel = ui::makeButton(picWrite, mw("cmdCancel"), mw("Cancel"), mw("START_MAROON_4"), mw("START_4_DOWN"),
                                     QRect(288, 364, 275, 48), 14);

    // The keyboard types into the field last touched: the subject or the text.
    keyboard_->attach(txtSend);
    // Both fields report focus and presses to eventFilter, which attaches the keyboard to the
    // field touched.
    txtSubject->installEventFilter(this);
    txtSend->installEventFilter(this);
    // Enter moves from the subject to the body and attaches the keyboard there; in the body, Enter
    // adds a line break.
    connect(keyboard_, &ui::OnScreenKeyboard::enterPressed, this, [this] {
        if (txtSubject->hasFocus()) {
            txtSend->setFocus();
            keyboard_->attach(txtSend);
        } else {
            txtSend->insertPlainText(mw("\n"));
        }
    });

    connect(btnRead, &QAbstractButton::clicked, this, [this] { showRead(); });
    connect(btnSend, &QAbstractButton::clicked, this, [this] { showWrite(); });
    connect(btnClose, &QAbstractButton::clicked, this, &QWidget::close);
    connect(btnRefresh, &QAbstractButton::clicked, this, [this] { listMessages(); });
    connect(btnReply, &QAbstractButton::clicked, this, [this] { reply(); });
    connect(btnDelete, &QAbstractButton::clicked, this, [this] { deleteSelected(); });
    connect(btnSendNow, &QAbstractButton::clicked, this, [this] { send(); });
    connect(btnCancel, &QAbstractButton::clicked, this, [this] { cancel(); });
    connect(lvMessages, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* entry) { readEntry(entry); });

    fillRecipients();
    showRead();  // the window opens on the reader's messages
}

// Attaches the keyboard to whichever watched field gains focus or is pressed, then passes the
// event on, so the field still receives it.
bool frmMailCenter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) {
        if (watched == txtSubject) keyboard_->attach(txtSubject);
        if (watched == txtSend) keyboard_->attach(txtSend);
    }
    return ui::Screen::eventFilter(watched, event);
}

// ------------------------------------------------------------ back office

xBO_frmEmail::xBO_frmEmail(AppContext& context, QWidget* parent) : QWidget(parent), MessageCenter(context, true)
{
    // The back-office window: File and Actions menus, then a fixed-size body in which the side
    // buttons and both panels are placed in pixels.
    setObjectName(mw("xBO_frmEmail"));
    setWindowTitle(mw("Tamzo POS Message Center"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(mw("&File"));
    QAction* exit = file->addAction(mw("E&xit"));
    exit->setObjectName(mw("mnuExit"));
    QMenu* actions = bar->addMenu(mw("&Actions"));
    QAction* readAction = actions->addAction(mw("&Read Messages"));
    readAction->setObjectName(mw("mnuRead"));
    QAction* composeAction = actions->addAction(mw("&Compose Message"));
    composeAction->setObjectName(mw("mnuCompose"));
    layout->setMenuBar(bar);

    // The window is laid out in pixels as designed (645 × 464).
    auto* body = new QWidget(this);
    body->setObjectName(mw("body"));
    body->setFixedSize(645, 464);
    layout->addWidget(body);

    auto* notice = plainLabel(body, "lblNotice", kNotice.toString(), QRect(8, 6, 629, 50));
    notice->setWordWrap(true);
    auto* btnRead = pushButton(body, "btnRead", "Read", QRect(8, 64, 112, 40));
    auto* btnSend = pushButton(body, "btnSend", "Compose", QRect(8, 112, 112, 40));
    auto* btnClose = pushButton(body, "btnClose", "Exit", QRect(8, 385, 112, 40));
    Label1 = plainLabel(body, "Label1", QString(), QRect(128, 432, 505, 24));

    picRead = new QWidget(body);
    picRead->setObjectName(mw("picRead"));
    picRead->setGeometry(128, 64, 505, 361);
    lvMessages = makeMessageList(picRead, true);
    lvMessages->setGeometry(0, 0, 505, 178);
    // The designed widths in twips; the ID column is kept at width 0.
    const double twips[] = {2564.788, 659.9055, 1005.165, 1094.74, 1335.118};
    // Each twips width divided by 15 gives pixels, rounded. 2564.788 becomes 171, 659.9055 becomes
    // 44 and 1335.118 becomes 89.
    for (int c = 0; c < 5; ++c) lvMessages->setColumnWidth(c, static_cast<int>(std::lround(twips[c] / 15.0)));
    // A minimum section size of 0 and no stretching of the last section let the ID column really
    // shrink to 0, instead of to the header's minimum or the leftover width.
    lvMessages->header()->setMinimumSectionSize(0);
    lvMessages->header()->setStretchLastSection(false);
    lvMessages->setColumnWidth(idColumn(true), 0);
    lblHint = plainLabel(picRead, "lblHint", mw("Select A Message To Display"), QRect(0, 182, 505, 18));
    Label5 = plainLabel(picRead, "Label5", QString(), QRect(0, 200, 505, 18));
    txtRead = new QPlainTextEdit(picRead);
    txtRead->setObjectName(mw("txtRead"));
    txtRead->setReadOnly(true);
    txtRead->setGeometry(0, 220, 505, 96);
    progress = new QProgressBar(picRead);
    progress->setObjectName(mw("ProgressBar1"));
    progress->setTextVisible(false);
    progress->setGeometry(0, 334, 160, 14);
    auto* btnRefresh = pushButton(picRead, "btnRefresh", "Refresh", QRect(175, 324, 104, 34));
    auto* btnReply = pushButton(picRead, "btnReply", "Reply", QRect(288, 324, 104, 34));
    auto* btnDelete = pushButton(picRead, "btnDelete", "Delete", QRect(401, 324, 104, 34));

    // The write panel takes the read panel's rectangle; showRead and showWrite swap the two.
    picWrite = new QWidget(body);
    picWrite->setObjectName(mw("picWrite"));
    picWrite->setGeometry(128, 64, 505, 361);
    plainLabel(picWrite, "lblRecipient", mw("Select A Recipient:"), QRect(0, 4, 140, 26));
    cboUsers = new QComboBox(picWrite);
    cboUsers->setObjectName(mw("cboUsers"));
    cboUsers->setGeometry(145, 4, 360, 26);
    cboUsers2 = new QComboBox(picWrite);
    cboUsers2->setObjectName(mw("cboUsers2"));
    cboUsers2->hide();
    plainLabel(picWrite, "lblSubject", mw("Subject:"), QRect(0, 36, 140, 26));
    txtSubject = new QLineEdit(picWrite);
    txtSubject->setObjectName(mw("txtSubject"));
    txtSubject->setGeometry(145, 36, 360, 26);
    txtSend = new QPlainTextEdit(picWrite);
    txtSend->setObjectName(mw("txtSend"));
    txtSend->setGeometry(0, 70, 505, 246);
    auto* btnSendNow = pushButton(picWrite, "cmdSend", "Send", QRect(288, 324, 104, 34));
    auto* btnCancel = pushButton(picWrite, "cmdCancel", "Cancel", QRect(401, 324, 104, 34));

    // Exit in the menu and the Exit button both leave through closeWindow. The other menu items
    // and buttons share the same MessageCenter steps.
    connect(exit, &QAction::triggered, this, &xBO_frmEmail::closeWindow);
    connect(btnClose, &QAbstractButton::clicked, this, &xBO_frmEmail::closeWindow);
    connect(readAction, &QAction::triggered, this, [this] { showRead(); });
    connect(btnRead, &QAbstractButton::clicked, this, [this] { showRead(); });
    connect(composeAction, &QAction::triggered, this, [this] { showWrite(); });
    connect(btnSend, &QAbstractButton::clicked, this, [this] { showWrite(); });
    connect(btnRefresh, &QAbstractButton::clicked, this, [this] { listMessages(); });
    connect(btnReply, &QAbstractButton::clicked, this, [this] { reply(); });
    connect(btnDelete, &QAbstractButton::clicked, this, [this] { deleteSelected(); });
    connect(btnSendNow, &QAbstractButton::clicked, this, [this] { send(); });
    connect(btnCancel, &QAbstractButton::clicked, this, [this] { cancel(); });
    connect(lvMessages, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* entry) { readEntry(entry); });

    fillRecipients();
    showRead();
}

// Closes through the shell's helper, which handles the window's frame in the shell.
void xBO_frmEmail::closeWindow()
{
    closeShellWindow(this);
}

// Registered under "Messages" with only a factory, so the list is refreshed by its own buttons and
// panel switches, not by the shell.
void registerMessageScreens(xBO_frmMain& shell, AppContext& context)
{
    shell.registerScreen(QStringLiteral("Messages"), [&context] { return new xBO_frmEmail(context); });
}

}  // namespace tamzo::backoffice
