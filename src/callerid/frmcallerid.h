#pragma once
// The caller-ID window: reads the unit on this terminal's serial port, shows
// the latest call and every line received (newest first), logs the raw text,
// broadcasts each record to the order screens and changes the unit's
// settings. Hidden when minimised, it goes on receiving; closing it saves its
// settings and closes the port.

#include "callerid/service/listener.h"
#include "callerid/service/unit.h"
#include "core/config_store.h"

#include <QtCore/QFile>
#include <QtWidgets/QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;

namespace tamzo::ui {
class TouchButton;
}

namespace tamzo::callerid {

class xBO_frmCallerID : public QWidget {
    Q_OBJECT
public:
    // Reads the settings, opens the serial port and asks the unit for its
    // version and settings. The window is not shown.
    explicit xBO_frmCallerID(const ConfigStore& config, QWidget* parent = nullptr);
    ~xBO_frmCallerID() override;

    // Saves the settings and closes the port, the log and the socket (what
    // closing the window does); once only.
    void shutDown();

    // The unit and the broadcast (tests and the benchmark watch them).
    CallerIdUnit& unit() { return unit_; }
    // The last failure or state shown under the tabs.
    QString statusText() const;

    // Saves a picture of each tab as <dir>/caller_id_<tab>.png.
    void saveScreenshots(const QString& dir);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildCallsTab(QWidget* tab);
    void buildUnitTab(QWidget* tab);
    void buildSettingsTab(QWidget* tab);

    void openUnit();
    void handleLine(const QByteArray& raw, const QString& record, const CallRecord& call);
    void handleNoise(const QByteArray& noise);
    void showCall(const CallRecord& call);
    void setCallColour(CallColour colour);
    void setToggles(const CallRecord& reply);
    void toggleReleased(int box, bool checked);
    void sendToUnit(QByteArrayView characters);
    void setLogging(bool on);
    void writeLog(QByteArrayView bytes);
    void broadcastPortEdited(const QString& text);
    void commPortChosen(int commPort);
    void saveClientPanel();
    void showStatus(const QString& text, bool failure);

    // The window's controls, named as the form names them.
    QCheckBox* ckEnable = nullptr;
    QLabel* lblNotEnabled = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QLineEdit* callLine = nullptr;
    QLineEdit* callIo = nullptr;
    QLineEdit* callDate = nullptr;
    QLineEdit* callTime = nullptr;
    QLineEdit* callPhone = nullptr;
    QLineEdit* callName = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    ui::TouchButton* Command1 = nullptr;
    ui::TouchButton* Command3 = nullptr;
    QLabel* LabelVersion = nullptr;
    QLabel* LabelLines = nullptr;
    QLabel* LabelVerStr = nullptr;
    std::array<QCheckBox*, kSettingCount> CheckToggle{};
    QCheckBox* Check1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QCheckBox* Check2 = nullptr;
    QLineEdit* TextPort = nullptr;
    std::array<QRadioButton*, 4> commPort{};
    QLabel* lblDevice = nullptr;  // the device the unit is read from
    QCheckBox* callPop = nullptr;
    QCheckBox* ckUnitConnected = nullptr;
    QLineEdit* txtListenPort = nullptr;
    QComboBox* cboListenLine = nullptr;
    QLabel* lblPhoneTypeInfo = nullptr;
    QLabel* lblStatus = nullptr;

    const ConfigStore config_;
    ListenerSettings settings_;
    CallerIdUnit unit_;
    CallBroadcaster broadcaster_;
    QFile log_;
    QString received_;  // the receive window's text, newest first
    bool shutDown_ = false;
};

}  // namespace tamzo::callerid
