/*
 * Builds the back-office shell's small child windows (tip of the day, Quickview, About, system
 * information, sending a message, a named placeholder) and the box for a message received from
 * another terminal. Each window's constructor first calls the detail helpers to set its object
 * name, title and font. It then lays out its labels and buttons and wires its close button and
 * Escape to closeShellWindow, which closes the enclosing MDI frame when there is one. The tips and
 * Quickview windows read through the AppContext's database when built and again on demand. The
 * send window hands the datagram to its MessageSender and waits for that sender's sent or failed
 * signal, while showTerminalMessage keeps a static count of the boxes it has open.
 */
#include "backoffice/shellwindows.h"

#include "backoffice/service/shelldata.h"
#include "backoffice/service/systeminfo.h"
#include "ui/skins.h"
#include "ui/widgets.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>
#include <QtNetwork/QHostInfo>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <cstdio>

#ifndef TAMZO_VERSION
// When the build defines no version, the About window reads "Version 0".
#define TAMZO_VERSION "0"
#endif

namespace tamzo::backoffice {

namespace shellwindows_detail {

// The shared first step of every window constructor here; the 10-point font set on the window is
// inherited by the child widgets created after it unless they set their own.
void setUp(QWidget* window, const QString& objectName, const QString& title)
{
    window->setObjectName(objectName);
    window->setWindowTitle(title);
    window->setFont(QFont(ui::sansFamily(), 10));
}

// Escape closes the window (its frame in the shell).
void closeOnEscape(QWidget* window)
{
    // The shortcut is parented to the window and dies with it; WidgetWithChildrenShortcut lets
    // Escape fire only while focus is inside this window, so several open shell windows do not all
    // react to one key press.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, window, [window] { closeShellWindow(window); });
}

// Names the label and hands the same pointer back, so creating and naming fit in one expression.
QLabel* named(QLabel* label, const char* name)
{
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Every button in these windows gets the same 110 by 34 pixel minimum, whatever its caption.
QPushButton* button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumSize(110, 34);
    return b;
}

}  // namespace shellwindows_detail

QLabel* makeWindowHeading(QWidget* parent, const QString& objectName)
{
    auto* heading = new QLabel(parent);
    heading->setObjectName(objectName);
    QFont big = heading->font();
    // Scales the inherited size: a 10-point window font gives a 14-point heading.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    heading->setFont(big);
    return heading;
}

void closeShellWindow(QWidget* window)
{
    // A window in the shell's MDI area is the widget of a QMdiSubWindow; closing only the inner
    // widget would leave an empty frame. Closing the frame first asks the inner widget to close,
    // so its closeEvent can still refuse.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        frame->close();
        return;
    }
    // Outside a frame the widget is closed directly.
    window->close();
}

// ------------------------------------------------------------------- tips

xBO_frmTips::xBO_frmTips(AppContext& context, QWidget* parent) : QWidget(parent), context_(context)
{
    using namespace shellwindows_detail;
    setUp(this, QStringLiteral("xBO_frmTips"), QStringLiteral("Tip of the Day"));
    auto* layout = new QVBoxLayout(this);
    lblHeading = named(new QLabel(QStringLiteral("Did you know ..."), this), "lblHeading");
    QFont heading = lblHeading->font();
    heading.setPointSize(14);
    heading.setBold(true);
    lblHeading->setFont(heading);
    // Plain text, so a tip containing markup characters is shown literally.
    lblTipText = named(new QLabel(this), "lblTipText");
    lblTipText->setTextFormat(Qt::PlainText);
    lblTipText->setWordWrap(true);
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The minimum keeps room for a few wrapped lines even before a tip is set or when none exists.
    lblTipText->setMinimumSize(380, 110);
    chkDontShow = new QCheckBox(QStringLiteral("Do not Show tips on start up"), this);
    chkDontShow->setObjectName(QStringLiteral("chkDontShow"));
    cmdNext = button("cmdNext", QStringLiteral("&Next Tip"), this);
    cmdClose = button("cmdClose", QStringLiteral("&Close"), this);
    auto* buttons = new QHBoxLayout;
    // Stretch factor 1 gives the check box the spare width and pushes both buttons to the right.
    buttons->addWidget(chkDontShow, 1);
    buttons->addWidget(cmdNext);
    buttons->addWidget(cmdClose);
    layout->addWidget(lblHeading);
    layout->addWidget(lblTipText, 1);
    layout->addLayout(buttons);
    connect(cmdNext, &QPushButton::clicked, this, &xBO_frmTips::showNextTip);
    connect(cmdClose, &QPushButton::clicked, this, [this] { closeShellWindow(this); });
    closeOnEscape(this);
    // The first tip comes from the same call the Next button makes, so the window opens with a tip
    // when one exists.
    showNextTip();
}

void xBO_frmTips::showNextTip()
{
    // Without tips the window keeps its heading and shows no tip.
    if (const auto tip = nextTip(context_.database())) lblTipText->setText(tip->text);
}

// Reads back the label: the last tip shown, or an empty string when no tip was ever found.
QString xBO_frmTips::tipText() const
{
    return lblTipText->text();
}

void xBO_frmTips::closeEvent(QCloseEvent* event)
{
    // Closing by any way stores the box once; closing without ticking it
    // turns the start-up tips on again.
    if (!stored_) {
        // The flag is set before writing, so a second close event (frame and widget both, or a
        // close that happens again) writes nothing more.
        stored_ = true;
        // The stored status is the inverse of the box: a ticked box writes false.
        writeTipStatus(context_.database(), !chkDontShow->isChecked());
    }
    // The base handler accepts the event; this window never refuses to close.
    QWidget::closeEvent(event);
}

// -------------------------------------------------------------- Quickview

xBO_frmReminder::xBO_frmReminder(AppContext& context, QWidget* parent) : QWidget(parent), context_(context)
{
    using namespace shellwindows_detail;
    setUp(this, QStringLiteral("xBO_frmReminder"), QStringLiteral("Quickview"));
    auto* layout = new QVBoxLayout(this);
    lblDate = named(new QLabel(this), "lblDate");
    QFont bold = lblDate->font();
    bold.setBold(true);
    lblDate->setFont(bold);
    layout->addWidget(lblDate);
    auto* form = new QFormLayout;
    // Each figure is a bold, right-aligned label at least 110 pixels wide, so the numbers line up
    // in one column beside their captions; the lambda captures the form and font by reference and
    // is used only inside the constructor.
    const auto value = [&](const char* name, const char* caption) {
        auto* label = named(new QLabel(this), name);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setMinimumWidth(110);
        label->setFont(bold);
        form->addRow(QString::fromLatin1(caption), label);
        return label;
    };
    lblActiveTerminals = value("lblActiveTerminals", "Active Terminals");
    lblTotalSlips = value("lblTotalSlips", "Today's Total Slips");
    lblOpenSlips = value("lblOpenSlips", "Open Slips");
    lblOpenSlipsTotal = value("lblOpenSlipsTotal", "Open Slips Total");
    lblCashInDrawer = value("lblCashInDrawer", "Cash In Drawer(s)");
    layout->addLayout(form);
    auto* refreshButton = button("cmdRefresh", QStringLiteral("&Refresh"), this);
    layout->addWidget(refreshButton, 0, Qt::AlignRight);
    connect(refreshButton, &QPushButton::clicked, this, &xBO_frmReminder::refresh);
    closeOnEscape(this);
    // The figures are filled once here; afterwards only the Refresh button reads them again.
    refresh();
}

void xBO_frmReminder::refresh()
{
    // The date is this machine's today in the default locale's short format, rewritten on every
    // refresh with the figures.
    lblDate->setText(QStringLiteral("Current as of ") + QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    // A failed read gives an empty optional, and value_or substitutes a default Quickview, so the
    // labels show its default figures and no error box appears.
    const Quickview q = readQuickview(context_.database()).value_or(Quickview{});
    lblActiveTerminals->setText(QString::number(q.activeTerminals));
    lblTotalSlips->setText(QString::number(q.totalSlips));
    lblOpenSlips->setText(QString::number(q.openSlips));
    // Money amounts are formatted by their own toText rather than QString::number.
    lblOpenSlipsTotal->setText(q.openTotal.toText());
    lblCashInDrawer->setText(q.cashInDrawer.toText());
}

// ------------------------------------------------------------------ About

xBO_frmAbout::xBO_frmAbout(ToolFinder finder, ToolStarter starter, QWidget* parent)
    : QWidget(parent), finder_(std::move(finder)), starter_(std::move(starter))
{
    using namespace shellwindows_detail;
    setUp(this, QStringLiteral("xBO_frmAbout"), QStringLiteral("About Tamzo POS"));
    auto* layout = new QVBoxLayout(this);
    auto* title = named(new QLabel(QStringLiteral("Tamzo POS"), this), "lblTitle");
    QFont big = title->font();
    big.setPointSize(18);
    big.setBold(true);
    title->setFont(big);
    // The version text is fixed when the program is built, from TAMZO_VERSION.
    auto* version = named(new QLabel(QStringLiteral("Version ") + QStringLiteral(TAMZO_VERSION), this), "lblVersion");
    auto* description =
        named(new QLabel(QStringLiteral("Restaurant point of sale for touch terminals."), this), "lblDescription");
    layout->addWidget(title);
    layout->addWidget(version);
    layout->addWidget(description);
    // The stretch keeps the texts at the top and the buttons at the bottom when the window grows.
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    auto* ok = button("cmdOK", QStringLiteral("OK"), this);
    auto* info = button("cmdSysInfo", QStringLiteral("&System Info..."), this);
    // The leading stretch right-aligns OK and System Info.
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(info);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { closeShellWindow(this); });
    connect(info, &QPushButton::clicked, this, &xBO_frmAbout::startSystemInfo);
    closeOnEscape(this);
}

void xBO_frmAbout::startSystemInfo()
{
    // An empty finder is never called; it counts as finding no tool.
    const auto tool = finder_ ? finder_(DesktopTool::SystemInformation) : std::nullopt;
    // Any of four failures (no finder, no tool found, no starter, or the starter returning false)
    // leads to the same information box; on success nothing is shown.
    if (!tool || !starter_ || !starter_(*tool))
        ui::showMessage(this, QStringLiteral("System Information Is Unavailable At This Time"), windowTitle(),
                        ui::MessageIcon::Information);
}

// ----------------------------------------------------- system information

xBO_frmSystemInfo::xBO_frmSystemInfo(QWidget* parent) : QWidget(parent)
{
    using namespace shellwindows_detail;
    setUp(this, QStringLiteral("xBO_frmSystemInfo"), QStringLiteral("System Information Page"));
    // The figures are read once, when the page is built; the page has no refresh.
    const SystemFigures f = readSystemFigures();
    auto* layout = new QVBoxLayout(this);
    // Builds one group box of caption and value rows and adds it to the window's layout. Labels
    // are named by prefix plus a 1-based index in row order; for example, the third memory row is
    // lblMemory3 and the OS build number is lblSystem3.
    const auto group = [&](const QString& caption, const std::vector<std::pair<const char*, QString>>& rows,
                           const char* prefix) {
        auto* box = new QGroupBox(caption, this);
        auto* form = new QFormLayout(box);
        int n = 0;
        for (const auto& [name, value] : rows) {
            auto* label = new QLabel(value, box);
            label->setObjectName(QString::fromLatin1(prefix) + QString::number(++n));
            label->setTextFormat(Qt::PlainText);
            // Mouse selection lets the user copy a value while the label stays read-only.
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            form->addRow(QString::fromLatin1(name), label);
        }
        layout->addWidget(box);
    };
    // All six memory figures pass through megabytesText, so they share one unit and format.
    group(QStringLiteral("Memory Information"),
          {{"Total Physical Memory", megabytesText(f.memory.totalPhysical)},
           {"Total Available Memory", megabytesText(f.memory.availablePhysical)},
           {"Total Virtual Memory", megabytesText(f.memory.totalVirtual)},
           {"Available Virtual Memory", megabytesText(f.memory.availableVirtual)},
           {"Total Page Size", megabytesText(f.memory.totalPage)},
           {"Available Memory Page", megabytesText(f.memory.availablePage)}},
          "lblMemory");
    group(QStringLiteral("Operating System Information"),
          {{"OS PlatForm", f.platform}, {"OS Version", f.version}, {"OS Build Number", f.build}}, "lblSystem");
    auto* close = button("cmdClose", QStringLiteral("&Close"), this);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, [this] { closeShellWindow(this); });
    closeOnEscape(this);
}

// ------------------------------------------------------------ send message

xBO_frmSendMessage::xBO_frmSendMessage(quint16 port, QWidget* parent) : QWidget(parent), port_(port)
{
    using namespace shellwindows_detail;
    setUp(this, QStringLiteral("xBO_frmSendMessage"), QStringLiteral("Send Message to other Computer ..."));
    auto* layout = new QFormLayout(this);
    txtComputerName = new QLineEdit(this);
    txtComputerName->setObjectName(QStringLiteral("txtComputerName"));
    txtComputerName->setMinimumWidth(320);
    txtMessage = new QLineEdit(this);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    // The limit in the field is the only place here that caps the message length.
    txtMessage->setMaxLength(static_cast<int>(kMaxMessageLength));
    cmdSend = button("cmdSend", QStringLiteral("&Send Message"), this);
    layout->addRow(QStringLiteral("Computer Name"), txtComputerName);
    layout->addRow(QStringLiteral("Enter Message"), txtMessage);
    layout->addRow(QString(), cmdSend);
    // Return in the name field moves focus to the message instead of sending.
    connect(txtComputerName, &QLineEdit::returnPressed, txtMessage, [this] { txtMessage->setFocus(); });
    connect(cmdSend, &QPushButton::clicked, this, &xBO_frmSendMessage::sendMessage);
    connect(&sender_, &MessageSender::sent, this, [this](const QString& computer) {
        // The button is enabled again here and in the failure handler, ending the lock set in
        // sendMessage.
        cmdSend->setEnabled(true);
        ui::showMessage(this, QStringLiteral("Your message sent to ") + computer, windowTitle(),
                        ui::MessageIcon::Information);
        // The message is cleared only on success; the computer name is kept for the next message.
        txtMessage->clear();
        emit finished(true);
    });
    // The computer name is ignored; the sender's reason is shown as is, and the typed message
    // stays for another try.
    connect(&sender_, &MessageSender::failed, this, [this](const QString&, const QString& reason) {
        cmdSend->setEnabled(true);
        ui::showMessage(this, reason, windowTitle(), ui::MessageIcon::Critical);
        emit finished(false);
    });
    closeOnEscape(this);
}

void xBO_frmSendMessage::sendMessage()
{
    // Surrounding whitespace is removed from the name before it is checked and used.
    const QString computer = txtComputerName->text().trimmed();
    if (computer.isEmpty()) {
        ui::showMessage(this, QStringLiteral("Enter Computer name ..."), windowTitle(), ui::MessageIcon::Critical);
        return;
    }
    // A message of only spaces counts as empty, but the text actually sent is the untrimmed field.
    if (txtMessage->text().trimmed().isEmpty()) {
        ui::showMessage(this, QStringLiteral("Enter your message ..."), windowTitle(), ui::MessageIcon::Critical);
        return;
    }
    // One send at a time: the button comes back with the outcome.
    cmdSend->setEnabled(false);
    // The sender is named by this machine's host name; the port is the one given to the
    // constructor.
    sender_.send(computer, port_, QHostInfo::localHostName(), txtMessage->text());
}

// ------------------------------------------------------------ placeholder

xBO_frmPlaceholder::xBO_frmPlaceholder(const QString& objectName, const QString& caption, QWidget* parent)
    : QWidget(parent)
{
    using namespace shellwindows_detail;
    setUp(this, objectName, caption);
    // A dynamic property marks the window, so other code can tell it from a real screen through
    // QObject::property.
    setProperty("placeholder", true);
    auto* layout = new QVBoxLayout(this);
    // The caption is trimmed for the title label only; the window title keeps it as given.
    auto* title = named(new QLabel(caption.trimmed(), this), "lblPlaceholderTitle");
    title->setTextFormat(Qt::PlainText);
    QFont big = title->font();
    big.setPointSize(15);
    big.setBold(true);
    title->setFont(big);
    lblDetail = named(new QLabel(this), "lblPlaceholderDetail");
    lblDetail->setTextFormat(Qt::PlainText);
    auto* note = named(new QLabel(QStringLiteral("This screen is not part of this version of TAMZO yet."), this),
                       "lblPlaceholderText");
    note->setWordWrap(true);
    auto* close = button("cmdClose", QStringLiteral("&Close"), this);
    layout->addWidget(title);
    layout->addWidget(lblDetail);
    layout->addWidget(note);
    layout->addStretch(1);
    layout->addWidget(close, 0, Qt::AlignRight);
    // The detail line stays hidden until setDetail gives it text.
    lblDetail->hide();
    setMinimumSize(420, 180);
    connect(close, &QPushButton::clicked, this, [this] { closeShellWindow(this); });
    closeOnEscape(this);
}

void xBO_frmPlaceholder::setDetail(const QString& text)
{
    lblDetail->setText(text);
    // An empty text hides the line again, so no blank gap is left under the caption.
    lblDetail->setVisible(!text.isEmpty());
}

// ------------------------------------------------------ received messages

void showTerminalMessage(const TerminalMessage& message)
{
    // The most boxes open at once; a sixth message while five are shown is dropped.
    constexpr int kMostOpen = 5;
    // Shared by all calls, this counts boxes still alive: raised when one is shown, lowered when
    // it is destroyed.
    static int open = 0;
    const QString title = message.title();
    // With a sink installed the message goes there, and neither a box nor the counter is involved.
    if (ui::MessageSink* sink = ui::messageSinkFor(nullptr)) {
        sink->deliver({message.text, title, ui::MessageIcon::Information}, false);
        return;
    }
    if (open >= kMostOpen) {
        // Only the title reaches standard error; the message text is not written.
        std::fprintf(stderr, "tamzo: a message was dropped (%d are shown already): %s\n", kMostOpen, qPrintable(title));
        return;
    }
    // The box has no parent, so it lives independently of any shell window until it is closed.
    auto* box = new QMessageBox(QMessageBox::Information, title, message.text, QMessageBox::Ok);
    box->setTextFormat(Qt::PlainText);
    // Closing deletes the box, which emits destroyed and lowers the count.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setWindowFlag(Qt::WindowStaysOnTopHint);
    ++open;
    // The lambda has no context object; it runs on every box's destruction and pairs each
    // increment with one decrement.
    QObject::connect(box, &QObject::destroyed, [] { --open; });
    // show() returns at once, unlike exec(), so incoming messages never block the caller.
    box->show();
}

}  // namespace tamzo::backoffice
