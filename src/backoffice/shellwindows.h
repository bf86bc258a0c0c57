#pragma once
// The back-office shell's own child windows: the tip of the day, Quickview,
// "About", the system information page, the message to another terminal and
// the named placeholder of a screen this version does not have yet; and the
// box that shows a message another terminal sent.

#include "backoffice/service/desktoptools.h"
#include "backoffice/service/terminalmessage.h"
#include "core/context.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tamzo::backoffice {

// Closes a window of the shell: its child frame when it lies in one, else the
// window itself.
void closeShellWindow(QWidget* window);
// The question before a log entry is deleted, and its title.
inline constexpr QStringView kConfirmDeleteTitle = u"Confirm Delete";
inline constexpr QStringView kConfirmDeleteSelected = u"Are you sure you want to delete the selected log entry?";

// The heading of a report or grid window: a bold label half again as large
// as the window's text.
QLabel* makeWindowHeading(QWidget* parent, const QString& objectName);

// "Tip of the Day": the tip after the one shown last, "&Next Tip" the one
// after that; closing it (Escape, "&Close" or its frame) stores whether tips
// show at start-up: not when the box is ticked.
class xBO_frmTips : public QWidget {
    Q_OBJECT
public:
    explicit xBO_frmTips(AppContext& context, QWidget* parent = nullptr);
    void showNextTip();
    QString tipText() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* lblHeading = nullptr;
    QLabel* lblTipText = nullptr;
    QCheckBox* chkDontShow = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdClose = nullptr;
    AppContext& context_;
    bool stored_ = false;
};

// "Quickview": the checks GUEST_CHECK_MASTER holds; "&Refresh" reads them
// again. A table that cannot be read shows 0 and $0.00.
class xBO_frmReminder : public QWidget {
    Q_OBJECT
public:
    explicit xBO_frmReminder(AppContext& context, QWidget* parent = nullptr);
    void refresh();

private:
    QLabel* lblDate = nullptr;
    QLabel* lblActiveTerminals = nullptr;
    QLabel* lblTotalSlips = nullptr;
    QLabel* lblOpenSlips = nullptr;
    QLabel* lblOpenSlipsTotal = nullptr;
    QLabel* lblCashInDrawer = nullptr;
    AppContext& context_;
};

// "About Tamzo POS": the program's title and version; "&System Info..."
// starts the desktop's system monitor, or says there is none.
class xBO_frmAbout : public QWidget {
    Q_OBJECT
public:
    using ToolFinder = std::function<std::optional<ToolCommand>(DesktopTool)>;
    using ToolStarter = std::function<bool(const ToolCommand&)>;
    xBO_frmAbout(ToolFinder finder, ToolStarter starter, QWidget* parent = nullptr);
    void startSystemInfo();

private:
    ToolFinder finder_;
    ToolStarter starter_;
};

// "System Information Page": memory and operating system.
class xBO_frmSystemInfo : public QWidget {
    Q_OBJECT
public:
    explicit xBO_frmSystemInfo(QWidget* parent = nullptr);
};

// "Send Message to other Computer ...": the computer's name and the message
// (at most kMaxMessageLength characters); the message field is cleared only
// once the datagram has left this machine.
class xBO_frmSendMessage : public QWidget {
    Q_OBJECT
public:
    xBO_frmSendMessage(quint16 port, QWidget* parent = nullptr);
    void sendMessage();

signals:
    // The outcome of the last send, after its box.
    void finished(bool sent);

private:
    QLineEdit* txtComputerName = nullptr;
    QLineEdit* txtMessage = nullptr;
    QPushButton* cmdSend = nullptr;
    MessageSender sender_;
    quint16 port_;
};

// A screen another part of the back office will bring: a child window with
// the screen's object name and caption that says so.
class xBO_frmPlaceholder : public QWidget {
    Q_OBJECT
public:
    xBO_frmPlaceholder(const QString& objectName, const QString& caption, QWidget* parent = nullptr);
    // The line under the caption (a report window names its report here).
    void setDetail(const QString& text);

private:
    QLabel* lblDetail = nullptr;
};

// Shows a message another terminal sent as plain text in a box of its own
// that does not wait (at most a few at a time: more are written to standard
// error and dropped). Boxes go to the application's message sink when one is
// installed (tests, automation).
void showTerminalMessage(const TerminalMessage& message);

}  // namespace tamzo::backoffice
