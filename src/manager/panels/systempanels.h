#pragma once
// The manager screen's shutdown options and the display resolution panel.
// Running the system's commands stays with the screen (its command runner);
// these panels say what was chosen.

#include "manager/panels/managerpanel.h"

namespace tamzo::manager {

// "Select A Shutdown Option": 1 exit the program, 2 shut down the computer,
// 3 restart it.
class ShutdownPanel : public ManagerPanel {
    Q_OBJECT
public:
    explicit ShutdownPanel(QWidget* screen);

signals:
    void optionChosen(int option);
};

// "Display": whether the screen is at 800 × 600 and the way to set it.
class DisplayPanel : public ManagerPanel {
    Q_OBJECT
public:
    explicit DisplayPanel(QWidget* screen);
    // Shows the panel saying whether the resolution is already 800 × 600.
    void open();
    // The resolution was set: the panel says so.
    void resolutionSet();

signals:
    // "SET RESOLUTION".
    void setResolutionRequested();
};

}  // namespace tamzo::manager
