#pragma once
// The time clock: the signed-in employee clocks in and out, sees this week's
// schedule and their time card, and prints either. Big buttons on the left;
// on the right one of three panels: the clock status, the schedule or the
// time card. It always works for the context's current user.

#include "core/context.h"
#include "printing/printers.h"
#include "ui/design.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <QtCore/QDate>
#include <QtCore/QTimer>
#include <QtWidgets/QPlainTextEdit>

namespace tamzo::signin {

class frmTimeClock : public ui::Screen {
    Q_OBJECT
public:
    frmTimeClock(AppContext& context, printing::Printing& printing, QWidget* parent = nullptr);

    // Shows each panel in turn and saves a picture of the screen with it into
    // dir (frmTimeClock_status.png, _schedule.png, _timecard.png); the status
    // panel shows again afterwards.
    void saveScreenshots(const QString& dir);

signals:
    // The window was closed (the sign-in screen takes over again).
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Left column.
    ui::TouchButton* btnClockIn = nullptr;
    ui::TouchButton* btnClockOut = nullptr;
    ui::TouchButton* btnViewSchedule = nullptr;
    ui::TouchButton* btnViewTimeCard = nullptr;
    ui::TouchButton* btnFinished = nullptr;

    // Clock status.
    ui::Panel* picStatus = nullptr;
    ui::Label* lblNow = nullptr;
    ui::Label* lblToday = nullptr;
    ui::Label* lblIntsructions = nullptr;
    ui::Label* lblUserStatus = nullptr;
    ui::TouchButton* btnUserClockIn = nullptr;
    ui::TouchButton* btnUserClockOut = nullptr;

    // Weekly schedule.
    ui::Panel* picViewSchedule = nullptr;
    ui::Label* lblWeekStart = nullptr;
    QPlainTextEdit* txt1 = nullptr;
    ui::TouchButton* btnPrintSchedule = nullptr;

    // Weekly time card.
    ui::Panel* picViewTimeCard = nullptr;
    ui::Label* lblWeekStartTimeCard = nullptr;
    QPlainTextEdit* txtTimeSheet = nullptr;
    ui::TouchButton* btnPrintTimeSheet = nullptr;

    void showPanel(ui::Panel* panel);
    void showStatus();
    void refreshStatus();
    void buildSchedule();
    void buildTimeCard();
    void tick();

    AppContext& context_;
    printing::Printing& printing_;
    QTimer clock_;
};

}  // namespace tamzo::signin
