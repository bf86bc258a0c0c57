#pragma once
// "Workstation Setup" on the manager screen (memory usage, terminal settings,
// clearing the sales history, the system settings kept elsewhere) and "System
// Memory Usage", refreshed every 500 ms while it is open.

#include "core/context.h"
#include "manager/panels/managerpanel.h"

#include <QtCore/QTimer>

#include <array>

class QLineEdit;

namespace tamzo::manager {

class WorkstationPanel : public ManagerPanel {
    Q_OBJECT
public:
    WorkstationPanel(AppContext& context, QWidget* screen);

signals:
    // "Memory Usage": the memory panel opens.
    void memoryUsageRequested();

private:
    void clearDatabase();

    AppContext& context_;
};

class MemoryPanel : public ManagerPanel {
    Q_OBJECT
public:
    explicit MemoryPanel(QWidget* screen);
    // Shows the panel with the figures as they are now and starts the timer.
    void open();
    // The 500 ms timer: it runs only while the panel is open.
    const QTimer& timer() const { return timer_; }
    void stopTimer() { timer_.stop(); }

private:
    void fillMemory();

    std::array<QLineEdit*, 7> figures_{};
    QTimer timer_;
};

}  // namespace tamzo::manager
