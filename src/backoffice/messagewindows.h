#pragma once
// The staff message centers. frmMailCenter is the touch window behind the
// sign-in screen's "Messages" button: the signed-in user's own messages, read
// on a panel with the list and the text, written on a panel with the
// recipient, the subject, the text and the on-screen keyboard. xBO_frmEmail
// is the back office's: every message of every employee, read and written
// the same way with the mouse and keys. Reading marks a message read (in the
// back office only the reader's own); "Reply" composes to the sender.

#include "backoffice/service/staffmail.h"
#include "core/context.h"
#include "ui/design.h"
#include "ui/widgets.h"

#include <QtWidgets/QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace tamzo::backoffice {

class xBO_frmMain;

// What the two windows share: the panels, the lists and the steps.
class MessageCenter {
public:
    QWidget* readPanel() const { return picRead; }
    QWidget* writePanel() const { return picWrite; }
    QTreeWidget* messageList() const { return lvMessages; }
    QLabel* countsLine() const { return Label1; }
    QLabel* receivedLine() const { return Label5; }
    QPlainTextEdit* messageText() const { return txtRead; }
    QComboBox* recipientList() const { return cboUsers; }
    QComboBox* recipientIds() const { return cboUsers2; }
    QLineEdit* subjectField() const { return txtSubject; }
    QPlainTextEdit* sendText() const { return txtSend; }

    // The list read again from MESSAGES.
    void listMessages();
    // Touching an entry: the message shown and marked read.
    void readEntry(QTreeWidgetItem* entry);
    void deleteSelected();
    void reply();
    void send();
    void showRead();
    void showWrite();
    void cancel();

protected:
    // The reader is the user signed in when the window opens.
    MessageCenter(AppContext& context, bool backOffice)
        : context_(context), backOffice_(backOffice), reader_(context.current_user_id)
    {}
    virtual ~MessageCenter() = default;
    virtual QWidget* host() = 0;
    void fillRecipients();
    void selectRecipient(const QString& userId);

    AppContext& context_;
    bool backOffice_;
    qint64 reader_;
    QWidget* picRead = nullptr;
    QWidget* picWrite = nullptr;
    QTreeWidget* lvMessages = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* lblHint = nullptr;
    QPlainTextEdit* txtRead = nullptr;
    QProgressBar* progress = nullptr;
    QComboBox* cboUsers = nullptr;
    QComboBox* cboUsers2 = nullptr;  // hidden: the USER_ID at each position of cboUsers
    QLineEdit* txtSubject = nullptr;
    QPlainTextEdit* txtSend = nullptr;
};

class frmMailCenter : public ui::Screen, public MessageCenter {
    Q_OBJECT
public:
    explicit frmMailCenter(AppContext& context, QWidget* parent = nullptr);
    ui::OnScreenKeyboard* keyboard() const { return keyboard_; }

protected:
    QWidget* host() override { return this; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ui::OnScreenKeyboard* keyboard_ = nullptr;
};

class xBO_frmEmail : public QWidget, public MessageCenter {
    Q_OBJECT
public:
    explicit xBO_frmEmail(AppContext& context, QWidget* parent = nullptr);
    void closeWindow();

protected:
    QWidget* host() override { return this; }
};

// The back office's message center in the shell.
void registerMessageScreens(xBO_frmMain& shell, AppContext& context);

}  // namespace tamzo::backoffice
