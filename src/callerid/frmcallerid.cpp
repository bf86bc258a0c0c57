/*
 * A window that listens to a serial caller ID unit through unit_. It shows each line received and
 * the call it carries, lets the unit's settings be changed by clicking boxes, and can log the raw
 * data to a file and broadcast each record. The constructor builds three tabs, loads the listener
 * and client settings, connects the unit's signals, opens the port and sends "V", whose reply
 * fills the Unit Settings tab. Each line then goes through handleLine: broadcast, receive window,
 * call fields, colour, log and pop-up. Keys typed in the window go to the unit through an
 * application-wide event filter. shutDown, run once from closeEvent or the destructor, closes the
 * port and the log and saves the settings.
 */
#include "callerid/frmcallerid.h"

#include "ui/forms.h"
#include "ui/skins.h"
#include "ui/touchbutton.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

#include <cstdio>

namespace tamzo::callerid {

namespace frmcallerid_detail {

// One caption per unit setting. Box k+1 in the Unit Settings tab gets caption k, and that box
// number is what settingLetter is given.
const char* const kToggleCaptions[kSettingCount] = {
    "Echo",
    "Leading $ Character",
    "Comprehensive Format",
    "Internal Block/Pass",
    "Detail Information",
    "Send Data at Start and End",
    "Data at End Only (off for start only)",
    "Inbound Only",
    "First Ring Suppression",
    "Block (off for Pass)",
    "Inbound DTMF Monitoring",
};

// The pause between a setting letter and the "V" that asks for the settings again.
constexpr int kSettingPauseMs = 50;
// The receive window keeps the newest text up to this many characters.
constexpr qsizetype kReceiveWindowLimit = 64 * 1024;
// The status under the tabs shows this many of the latest lines.
constexpr qsizetype kStatusLines = 3;

// Fields are read-only unless told otherwise, as most of them show data from the unit.
QLineEdit* makeField(const QString& name, QWidget* parent, bool readOnly = true)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(readOnly);
    return field;
}

QLabel* makeLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // An empty name leaves the label without an object name.
    if (!name.isEmpty()) label->setObjectName(name);
    return label;
}

QCheckBox* makeBox(const QString& text, const QString& name, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

}  // namespace frmcallerid_detail

xBO_frmCallerID::xBO_frmCallerID(const ConfigStore& config, QWidget* parent) : QWidget(parent), config_(config)
{
    namespace fd = frmcallerid_detail;
    ui::setUpFormWindow(this, QStringLiteral("xBO_frmCallerID"), QStringLiteral("Caller ID Listener V2.1"));
    resize(640, 580);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(10, 8, 10, 8);
    page->setSpacing(6);
    page->addWidget(
        ui::formText(QStringLiteral("Tamzo POS works with serial Caller ID units."), this, QStringLiteral("lblTop")));
    ckEnable = fd::makeBox(QStringLiteral("Enable Caller ID on this terminal"), QStringLiteral("ckEnable"), this);
    page->addWidget(ckEnable);
    lblNotEnabled = ui::formText(QStringLiteral("Caller ID is not enabled. Check the box above if you wish to enable "
                                                "Caller ID on this terminal."),
                                 this, QStringLiteral("lblNotEnabled"));
    page->addWidget(lblNotEnabled);

    // The tabs are built before the settings are read, because the settings fill widgets that the
    // builders make: Text2, TextPort, commPort and the client panel.
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto* calls = new QWidget(SSTab1);
    calls->setObjectName(QStringLiteral("tabCalls"));
    buildCallsTab(calls);
    SSTab1->addTab(calls, QStringLiteral("Calls"));
    auto* unitTab = new QWidget(SSTab1);
    unitTab->setObjectName(QStringLiteral("tabUnit"));
    buildUnitTab(unitTab);
    SSTab1->addTab(unitTab, QStringLiteral("Unit Settings"));
    auto* settingsTab = new QWidget(SSTab1);
    settingsTab->setObjectName(QStringLiteral("tabSettings"));
    buildSettingsTab(settingsTab);
    SSTab1->addTab(settingsTab, QStringLiteral("Settings"));
    SSTab1->setCurrentIndex(0);
    page->addWidget(SSTab1, 1);
    page->addStretch(0);

    lblStatus = ui::formText(QString(), this, QStringLiteral("lblStatus"));
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    page->addWidget(lblStatus);

    // The box is not stored: the window opens with the panel hidden.
    SSTab1->setVisible(false);
    connect(ckEnable, &QCheckBox::toggled, this, [this](bool on) {
        SSTab1->setVisible(on);
        lblNotEnabled->setVisible(!on);
    });

    // The settings, the serial port, the log, the broadcast.
    settings_ = readListenerSettings(config_);
    Text2->setText(settings_.logFile);
    TextPort->setText(QString::number(settings_.broadcastPort));
    // The broadcast target comes from the stored settings; a problem with it is shown in the
    // status, but the window still opens.
    broadcaster_.setTarget(QHostAddress(settings_.broadcastAddress), static_cast<quint16>(settings_.broadcastPort));
    if (!broadcaster_.prepare()) showStatus(broadcaster_.errorString(), true);
    if (QHostAddress(settings_.broadcastAddress).isNull())
        showStatus(QStringLiteral("Caller ID: the broadcast address \"%1\" is not an IP address")
                       .arg(settings_.broadcastAddress),
                   true);
    // A device path set in the settings wins over the Com options: none is chosen.
    if (settings_.commDevice.isEmpty()) commPort[size_t(settings_.commPort - 1)]->setChecked(true);
    // The client panel shows this terminal's stored values; index 0 of cboListenLine is "All" and
    // index n is line n.
    const ClientSettings client = readClientSettings(config_);
    ckUnitConnected->setChecked(client.unitConnected);
    txtListenPort->setText(QString::number(client.listenPort));
    cboListenLine->setCurrentIndex(client.listenLine);

    // The unit's signals are connected before openUnit, so everything the unit reports once it is
    // open reaches the window.
    connect(&unit_, &CallerIdUnit::lineReceived, this, &xBO_frmCallerID::handleLine);
    connect(&unit_, &CallerIdUnit::noiseDropped, this, &xBO_frmCallerID::handleNoise);
    connect(&unit_, &CallerIdUnit::failed, this, [this](const QString& message) { showStatus(message, true); });
    openUnit();

    // Connected before setChecked, so a stored "logging on" opens the log file through setLogging
    // straight away.
    connect(Check1, &QCheckBox::toggled, this, &xBO_frmCallerID::setLogging);
    Check1->setChecked(settings_.logEnable);
    // Check2 has no handler, because handleLine reads it at each line.
    Check2->setChecked(settings_.broadcastEnable);
    connect(TextPort, &QLineEdit::textChanged, this, &xBO_frmCallerID::broadcastPortEdited);
    // Button k reports port k+1.
    for (int k = 0; k < 4; ++k)
        connect(commPort[size_t(k)], &QRadioButton::clicked, this, [this, k] { commPortChosen(k + 1); });
    // Any change in the client panel saves the whole panel.
    connect(ckUnitConnected, &QCheckBox::clicked, this, &xBO_frmCallerID::saveClientPanel);
    connect(txtListenPort, &QLineEdit::editingFinished, this, &xBO_frmCallerID::saveClientPanel);
    connect(cboListenLine, &QComboBox::activated, this, &xBO_frmCallerID::saveClientPanel);

    // Asks the unit for its version and settings; the reply arrives as a line and fills the Unit
    // Settings tab.
    sendToUnit("V");
    // Keys typed anywhere in the window go to the unit.
    qApp->installEventFilter(this);
}

xBO_frmCallerID::~xBO_frmCallerID()
{
    // Does nothing when closeEvent has already shut down.
    shutDown();
}

void xBO_frmCallerID::buildCallsTab(QWidget* tab)
{
    namespace fd = frmcallerid_detail;
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(10, 8, 10, 8);
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(6);
    callLine = fd::makeField(QStringLiteral("callLine"), tab);
    callIo = fd::makeField(QStringLiteral("callIo"), tab);
    callDate = fd::makeField(QStringLiteral("callDate"), tab);
    callTime = fd::makeField(QStringLiteral("callTime"), tab);
    callPhone = fd::makeField(QStringLiteral("callPhone"), tab);
    callName = fd::makeField(QStringLiteral("callName"), tab);
    // Each label goes in row 0 and its field in row 1 of column i; longer values get a wider
    // stretch, with the name widest.
    const std::pair<const char*, QLineEdit*> shown[] = {{"Line #", callLine},   {"I/O", callIo},
                                                        {"Date", callDate},     {"Time", callTime},
                                                        {"Phone #", callPhone}, {"Name", callName}};
    const int stretch[] = {1, 1, 2, 3, 4, 5};
    for (int i = 0; i < 6; ++i) {
        fields->addWidget(fd::makeLabel(QLatin1String(shown[i].first), {}, tab), 0, i);
        fields->addWidget(shown[i].second, 1, i);
        fields->setColumnStretch(i, stretch[i]);
    }
    column->addLayout(fields);
    Text1 = new QPlainTextEdit(tab);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setFont(QFont(ui::monoFamily(), 10));
    column->addWidget(Text1, 1);
    auto* buttons = new QHBoxLayout;
    Command3 = ui::formButton(QStringLiteral("Command3"), QStringLiteral("Clear Window"), tab, QSize(150, 44));
    buttons->addStretch(1);
    buttons->addWidget(Command3);
    column->addLayout(buttons);
    // received_ is cleared as well because the window is rebuilt from it, so otherwise the next
    // line would bring the old text back.
    connect(Command3, &QAbstractButton::clicked, this, [this] {
        received_.clear();
        Text1->clear();
    });
}

void xBO_frmCallerID::buildUnitTab(QWidget* tab)
{
    namespace fd = frmcallerid_detail;
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(10, 8, 10, 8);
    LabelVersion = fd::makeLabel(QStringLiteral("Current Version: "), QStringLiteral("LabelVersion"), tab);
    LabelLines = fd::makeLabel(QStringLiteral("Monitored Line(s): "), QStringLiteral("LabelLines"), tab);
    LabelVerStr = fd::makeLabel(QString(), QStringLiteral("LabelVerStr"), tab);
    LabelVerStr->setFont(QFont(ui::monoFamily(), 10));
    auto* top = new QHBoxLayout;
    auto* labels = new QVBoxLayout;
    labels->addWidget(LabelVersion);
    labels->addWidget(LabelLines);
    labels->addWidget(LabelVerStr);
    top->addLayout(labels, 1);
    Command1 = ui::formButton(QStringLiteral("Command1"), QStringLiteral("Refresh Version Info"), tab, QSize(180, 44));
    top->addWidget(Command1, 0, Qt::AlignTop);
    column->addLayout(top);
    auto* boxes = new QGroupBox(QStringLiteral("Unit settings"), tab);
    auto* grid = new QGridLayout(boxes);
    // Boxes are laid out in columns of six: k%6 is the row and k/6 the column, so boxes 1 to 6
    // fill the first column.
    for (int k = 0; k < kSettingCount; ++k) {
        CheckToggle[size_t(k)] =
            fd::makeBox(QLatin1String(fd::kToggleCaptions[k]), QStringLiteral("CheckToggle_%1").arg(k + 1), boxes);
        grid->addWidget(CheckToggle[size_t(k)], k % 6, k / 6);
        // clicked fires only on the user's click and not on setChecked, so setToggles can fill the
        // boxes without sending letters.
        connect(CheckToggle[size_t(k)], &QCheckBox::clicked, this,
                [this, k](bool checked) { toggleReleased(k + 1, checked); });
    }
    column->addWidget(boxes);
    lblPhoneTypeInfo =
        ui::formText(QStringList{QStringLiteral("Please note:"),
                                 QStringLiteral("Tamzo POS Caller ID Does Not Support The Following "
                                                "Line Types"),
                                 QStringLiteral("  (1) Switched Digital Extensions"), QStringLiteral("  (2) ISDN"),
                                 QStringLiteral("  (3) T1"),
                                 QStringLiteral("  (4) Digital Centrex (Analog Centrex is supported)"), QString()}
                         .join(u'\n'),
                     tab, QStringLiteral("lblPhoneTypeInfo"));
    column->addWidget(lblPhoneTypeInfo);
    column->addStretch(1);
    // Sends the same "V" as at start-up, so the reply refreshes the labels and boxes.
    connect(Command1, &QAbstractButton::clicked, this, [this] { sendToUnit("V"); });
}

void xBO_frmCallerID::buildSettingsTab(QWidget* tab)
{
    namespace fd = frmcallerid_detail;
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(10, 8, 10, 8);
    auto* grid = new QGridLayout;
    Check1 = fd::makeBox(QStringLiteral("Enable Logging"), QStringLiteral("Check1"), tab);
    Text2 = fd::makeField(QStringLiteral("Text2"), tab, false);
    Check2 = fd::makeBox(QStringLiteral("Enable Network Broadcast"), QStringLiteral("Check2"), tab);
    TextPort = fd::makeField(QStringLiteral("TextPort"), tab, false);
    TextPort->setMaximumWidth(90);
    grid->addWidget(Check1, 0, 0, 1, 2);
    grid->addWidget(fd::makeLabel(QStringLiteral("Logfile Location:"), {}, tab), 1, 0);
    grid->addWidget(Text2, 1, 1);
    grid->addWidget(Check2, 2, 0, 1, 2);
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(TextPort);
    portRow->addStretch(1);
    grid->addWidget(fd::makeLabel(QStringLiteral("Port:"), {}, tab), 3, 0);
    grid->addLayout(portRow, 3, 1);
    auto* ports = new QHBoxLayout;
    // Four Com buttons; lblDevice beside them shows the device path in use.
    for (int k = 0; k < 4; ++k) {
        commPort[size_t(k)] = new QRadioButton(QStringLiteral("Com %1").arg(k + 1), tab);
        commPort[size_t(k)]->setObjectName(QStringLiteral("commPort_%1").arg(k + 1));
        ports->addWidget(commPort[size_t(k)]);
    }
    lblDevice = fd::makeLabel(QString(), QStringLiteral("lblDevice"), tab);
    ports->addSpacing(12);
    ports->addWidget(lblDevice);
    ports->addStretch(1);
    grid->addWidget(fd::makeLabel(QStringLiteral("Serial port:"), {}, tab), 4, 0);
    grid->addLayout(ports, 4, 1);
    callPop = fd::makeBox(QStringLiteral("Pop-ups when minimized"), QStringLiteral("callPop"), tab);
    grid->addWidget(callPop, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);

    auto* terminal = new QGroupBox(QStringLiteral("This terminal"), tab);
    terminal->setObjectName(QStringLiteral("fraClient"));
    auto* panel = new QGridLayout(terminal);
    ckUnitConnected = fd::makeBox(QStringLiteral("Check box if the Caller ID Unit is connected to this terminal"),
                                  QStringLiteral("ckUnitConnected"), terminal);
    txtListenPort = fd::makeField(QStringLiteral("txtListenPort"), terminal, false);
    txtListenPort->setMaximumWidth(90);
    cboListenLine = new QComboBox(terminal);
    cboListenLine->setObjectName(QStringLiteral("cboListenLine"));
    cboListenLine->addItem(QStringLiteral("All"));
    // Item 0 is "All" and items 1 to 8 are the line numbers, so the stored index is the line
    // number, with 0 meaning all lines.
    for (int line = 1; line <= 8; ++line) cboListenLine->addItem(QString::number(line));
    panel->addWidget(ckUnitConnected, 0, 0, 1, 3);
    panel->addWidget(fd::makeLabel(QStringLiteral("Listen on Port:"), {}, terminal), 1, 0);
    panel->addWidget(txtListenPort, 1, 1);
    panel->addWidget(fd::makeLabel(QStringLiteral("Listen For Line:"), {}, terminal), 2, 0);
    panel->addWidget(cboListenLine, 2, 1);
    panel->setColumnStretch(2, 1);
    column->addWidget(terminal);

    column->addStretch(1);
}

void xBO_frmCallerID::openUnit()
{
    // The path is shown whether or not the port opens, so a failure can be matched to the path it
    // concerns.
    const QString device = settings_.devicePath();
    lblDevice->setText(device);
    if (unit_.open(device))
        showStatus(QStringLiteral("Reading the Caller ID unit on %1").arg(device), false);
    else
        showStatus(unit_.errorString(), true);
}

void xBO_frmCallerID::handleLine(const QByteArray& raw, const QString& record, const CallRecord& call)
{
    namespace fd = frmcallerid_detail;
    // The order screens first: nothing below changes what they are sent.
    if (Check2->isChecked() && !broadcaster_.send(record)) showStatus(broadcaster_.errorString(), true);
    // Newest text comes first: prepend and then truncate keep the most recent 64 × 1024 characters
    // at the top. For example, with the window full, a 30-character line pushes the last 30
    // characters off the end.
    received_.prepend(QString::fromLatin1(raw));
    if (received_.size() > fd::kReceiveWindowLimit) received_.truncate(fd::kReceiveWindowLimit);
    // The whole text is set again from received_, with CRLF turned into LF for display.
    Text1->setPlainText(QString(received_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // A version reply leaves the call fields as they were; the colour is still worked out, and
    // Unchanged keeps the current one.
    if (call.layout != Layout::Version) showCall(call);
    setCallColour(callColour(call));
    if (call.layout == Layout::Version) {
        LabelVerStr->setText(record);
        setToggles(call);
    }
    // The raw bytes are logged, not the parsed record.
    if (Check1->isChecked()) writeLog(raw);
    // Only a real call pops the window up, and only while it is hidden, which is how changeEvent
    // leaves a minimised window.
    const bool isCall = call.layout != Layout::Version && call.layout != Layout::Unrecognised;
    if (isCall && callPop->isChecked() && !isVisible()) {
        showNormal();
        raise();
    }
}

void xBO_frmCallerID::handleNoise(const QByteArray& noise)
{
    // Noise is reported and logged, but it is not shown in the receive window or broadcast.
    showStatus(QStringLiteral("Caller ID: %1 characters without a line end were dropped").arg(noise.size()), true);
    if (Check1->isChecked()) writeLog(noise);
}

void xBO_frmCallerID::showCall(const CallRecord& call)
{
    const bool known = call.layout != Layout::Unrecognised;
    callLine->setText(call.line);
    callIo->setText(call.direction);
    callDate->setText(call.date);
    // The time is left blank for an unrecognised line.
    callTime->setText(known ? call.shownTime() : QString());
    callPhone->setText(call.number);
    callName->setText(call.name);
}

void xBO_frmCallerID::setCallColour(CallColour colour)
{
    QColor shown;
    switch (colour) {
    case CallColour::Inbound: shown = ui::palette::callInbound; break;
    case CallColour::Outbound: shown = ui::palette::callOutbound; break;
    case CallColour::Ended: shown = ui::palette::callEnded; break;
    // Unchanged leaves all six fields in their current colour.
    case CallColour::Unchanged: return;
    }
    // Only the text colour in each field's palette changes.
    for (QLineEdit* field : {callLine, callIo, callDate, callTime, callPhone, callName}) {
        QPalette p = field->palette();
        p.setColor(QPalette::Text, shown);
        field->setPalette(p);
    }
}

void xBO_frmCallerID::setToggles(const CallRecord& reply)
{
    LabelVersion->setText(QStringLiteral("Current Version: ") + reply.version);
    LabelLines->setText(QStringLiteral("Monitored Line(s): ") + reply.lines);
    // Filling the boxes sends nothing: only a click sends a letter.
    for (int k = 0; k < kSettingCount; ++k) CheckToggle[size_t(k)]->setChecked(reply.settings[size_t(k)]);
    // Whether each box can be clicked depends on the whole set of settings the unit reported.
    for (int k = 0; k < kSettingCount; ++k) CheckToggle[size_t(k)]->setEnabled(settingEnabled(reply.settings, k + 1));
}

void xBO_frmCallerID::toggleReleased(int box, bool checked)
{
    namespace fd = frmcallerid_detail;
    // box is 1-based; the letter depends on the box and on whether it is now on or off.
    const char letter = settingLetter(box, checked).toLatin1();
    sendToUnit(QByteArrayView(&letter, 1));
    // The unit's answer to "V" shows every box as the unit now has it.
    QTimer::singleShot(fd::kSettingPauseMs, this, [this] {
        if (!shutDown_) sendToUnit("V");
    });
}

void xBO_frmCallerID::sendToUnit(QByteArrayView characters)
{
    // Every failed send appears in the status as a failure.
    if (!unit_.send(characters)) showStatus(unit_.errorString(), true);
}

void xBO_frmCallerID::setLogging(bool on)
{
    // The path cannot be edited while logging, so the open file always matches the text shown.
    Text2->setReadOnly(on);
    if (!on) {
        log_.close();
        return;
    }
    const QString path = Text2->text().trimmed();
    // The log's folder is made first; an empty path is caught below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    log_.setFileName(path);
    // Append mode keeps what the log already holds.
    if (path.isEmpty() || !log_.open(QIODevice::WriteOnly | QIODevice::Append)) {
        showStatus(QStringLiteral("Caller ID: the log file \"%1\" cannot be opened: %2")
                       .arg(path, path.isEmpty() ? QStringLiteral("no path is given") : log_.errorString()),
                   true);
        // The box shows what happens: nothing is logged.
        const QSignalBlocker blocker(Check1);
        // Blocking the signal keeps this unchecking from calling setLogging again.
        Check1->setChecked(false);
        Text2->setReadOnly(false);
        return;
    }
    showStatus(QStringLiteral("Logging to %1").arg(path), false);
}

void xBO_frmCallerID::writeLog(QByteArrayView bytes)
{
    // Each write is flushed so the file stays current. A closed log, a short write and a failed
    // flush are all reported the same way.
    if (!log_.isOpen() || log_.write(bytes.data(), bytes.size()) != bytes.size() || !log_.flush())
        showStatus(QStringLiteral("Caller ID: the log file \"%1\" could not be written: %2")
                       .arg(log_.fileName(), log_.isOpen() ? log_.errorString() : QStringLiteral("it is not open")),
                   true);
}

void xBO_frmCallerID::broadcastPortEdited(const QString& text)
{
    // An empty box is taken as an edit in progress and is ignored without a message.
    if (text.trimmed().isEmpty()) return;
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    // For example, "70000" or "abc" keeps the last valid port, which the message names.
    if (!ok || port < 1 || port > 65535) {
        showStatus(QStringLiteral("The broadcast port must be a number from 1 to 65535; the calls are still sent "
                                  "to port %1")
                       .arg(settings_.broadcastPort),
                   true);
        return;
    }
    // The new port is stored in settings_, which shutDown saves; the address stays as it was set.
    settings_.broadcastPort = port;
    broadcaster_.setTarget(broadcaster_.address(), static_cast<quint16>(port));
    showStatus(QStringLiteral("Calls are broadcast to port %1").arg(port), false);
}

void xBO_frmCallerID::commPortChosen(int number)
{
    // Clicking the port already in use does nothing, unless a device path is set, in which case
    // the click replaces that path.
    if (number == settings_.commPort && settings_.commDevice.isEmpty()) return;
    settings_.commPort = number;
    // A port chosen here replaces a device path set in the settings.
    settings_.commDevice.clear();
    // While the port is closed the choice takes effect at the next opening.
    if (unit_.isOpen())
        openUnit();
    else
        lblDevice->setText(settings_.devicePath());
}

void xBO_frmCallerID::saveClientPanel()
{
    // Starts from the stored values, so fields the panel does not show keep theirs.
    ClientSettings client = readClientSettings(config_);
    bool ok = false;
    const int port = txtListenPort->text().trimmed().toInt(&ok);
    // An invalid port saves nothing, not even the other two values.
    if (!ok || port < 1 || port > 65535) {
        showStatus(QStringLiteral("The listen port must be a number from 1 to 65535; it was not saved"), true);
        return;
    }
    client.listenPort = static_cast<quint16>(port);
    client.listenLine = cboListenLine->currentIndex();
    client.unitConnected = ckUnitConnected->isChecked();
    if (!saveClientSettings(config_, client))
        showStatus(QStringLiteral("Caller ID: this terminal's settings could not be saved"), true);
    else
        showStatus(QStringLiteral("This terminal's Caller ID settings are saved"), false);
}

void xBO_frmCallerID::showStatus(const QString& text, bool failure)
{
    // The last few lines stay, so a failure is not hidden by what follows it.
    QStringList lines = lblStatus->text().split(u'\n', Qt::SkipEmptyParts);
    lines.append(text);
    while (lines.size() > frmcallerid_detail::kStatusLines) lines.removeFirst();
    lblStatus->setText(lines.join(u'\n'));
    QPalette p = lblStatus->palette();
    // The colour covers every line shown and follows the latest message.
    p.setColor(QPalette::WindowText, failure ? ui::palette::danger : ui::palette::caption);
    lblStatus->setPalette(p);
    // Failures are also written to stderr.
    if (failure) std::fprintf(stderr, "%s\n", qPrintable(text));
}

QString xBO_frmCallerID::statusText() const
{
    return lblStatus->text();
}

void xBO_frmCallerID::shutDown()
{
    // Runs only once; the flag also stops the pending "V" timer and the key filter.
    if (shutDown_) return;
    shutDown_ = true;
    // The filter is removed first, so no key is sent while the port is closing.
    qApp->removeEventFilter(this);
    // The widgets' current values are copied into settings_ before saving; the port choice and
    // broadcast port are already held there.
    settings_.logEnable = Check1->isChecked();
    settings_.logFile = Text2->text();
    settings_.broadcastEnable = Check2->isChecked();
    unit_.close();
    log_.close();
    if (!saveListenerSettings(config_, settings_))
        std::fprintf(stderr, "Caller ID: the window's settings could not be saved\n");
}

void xBO_frmCallerID::closeEvent(QCloseEvent* event)
{
    shutDown();
    QWidget::closeEvent(event);
}

void xBO_frmCallerID::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Minimised, the window is hidden and goes on receiving.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, [this] {
            if (isMinimized()) hide();
        });
}

bool xBO_frmCallerID::eventFilter(QObject* watched, QEvent* event)
{
    // The filter is application-wide, so it sees key presses for every widget of every window.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() && !shutDown_) {
        auto* widget = static_cast<QWidget*>(watched);
        // The first widget the key reaches in this window: the one with the
        // focus, else the window itself (propagation to parents is not a
        // second key).
        QWidget* first = focusWidget() ? focusWidget() : this;
        const bool typingBox = first == TextPort || first == Text2 || first == txtListenPort;
        // A key is sent once, from the widget it reaches first in this window, and not while one
        // of the three text boxes has the focus.
        if (widget == first && widget->window() == this && !typingBox) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // Keys without text, such as arrows, send nothing; text is sent as Latin-1.
            if (!text.isEmpty()) sendToUnit(text.toLatin1());
        }
    }
    // The event then goes on as usual, so the focused widget still gets the key.
    return QWidget::eventFilter(watched, event);
}

void xBO_frmCallerID::saveScreenshots(const QString& dir)
{
    QDir().mkpath(dir);
    // A hidden window is shown first, because grab needs it painted.
    if (!isVisible()) show();
    const char* names[] = {"calls", "unit", "settings"};
    for (int i = 0; i < SSTab1->count(); ++i) {
        SSTab1->setCurrentIndex(i);
        // Lets the new tab paint before it is grabbed.
        QCoreApplication::processEvents();
        // Files are named in tab order from names, for example caller_id_unit.png for the second
        // tab.
        grab().save(QDir(dir).filePath(QStringLiteral("caller_id_%1.png").arg(QLatin1String(names[i]))));
    }
    // The first tab is shown again afterwards.
    SSTab1->setCurrentIndex(0);
}

}  // namespace tamzo::callerid
