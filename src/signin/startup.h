#pragma once
// Starting the point of sale: where the database lies, the checks that stop
// the program, one instance per machine, the terminal's name, the splash
// screen while the order screen is prepared, and the sign-in screen.

#include "core/config_store.h"
#include "core/db/database.h"

#include <QtCore/QString>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

class QProgressBar;

namespace tamzo::signin {

// The two messages that stop the program when the database is missing.
inline constexpr QStringView kCriticalTitle = u"Critical Database Error!";
QString serverDatabaseMissingText();
QString terminalDatabaseMissingText();

// The card-payment service's list of addresses from PROCESSOR_1 to _4.
QString paymentProcessorList(const ConfigStore& config);

// The splash screen: its picture, the progress bar (never past 100), the
// status line and, on a screen not 800 pixels wide, a hint to set it so.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
    // Adds to the progress; an increase past 100 is dropped.
    void advance(int by);
    void status(const QString& text, const QColor& colour = Qt::black);

private:
    QProgressBar* Progress1 = nullptr;
    QLabel* lblStatus = nullptr;
};

// Runs the program; returns the exit status. The order of its steps is the
// start-up sequence. On a terminal whose caller-ID unit is connected to it
// (ClientSettings unitConnected) the caller-ID window is made hidden at
// start-up and receives, logs and broadcasts all day.
int runPointOfSale(int argc, char** argv);

// TAMZO --caller-id: the caller-ID window. A TAMZO already running on this
// machine is asked to show its own; otherwise the window runs alone (no
// database, no sign-in) until it is closed. The back office's "callerID" item
// opens the same window.
int runCallerIdWindow(int argc, char** argv);

// The terminal's shut-down and restart through the system (logind via
// systemctl); a failure is returned with its reason.
bool shutDownComputer(bool restart, QString* error);

}  // namespace tamzo::signin
