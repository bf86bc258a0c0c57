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

    // The weekly schedule and the weekly time card: each its panel with its
    // title, "Week Starting" and the date, the text and PRINT.
    struct ReportPanel {
        ui::Panel* panel = nullptr;
        ui::Label* weekStart = nullptr;
        QPlainTextEdit* text = nullptr;
        ui::TouchButton* print = nullptr;
    };
    ReportPanel schedule_;  // picViewSchedule, lblWeekStart, txt1, btnPrintSchedule
    ReportPanel timeCard_;  // picViewTimeCard, lblWeekStartTimeCard, txtTimeSheet, btnPrintTimeSheet

    void showPanel(ui::Panel* panel);
    void showStatus();
    void refreshStatus();
    ReportPanel makeReportPanel(const char* panelName, const QString& title, const char* titleName,
                                const char* captionName, const char* dateName, const char* textName,
                                const char* printName);
    void fillReport(const ReportPanel& report, const QString& text);
    void tick();

    AppContext& context_;
    printing::Printing& printing_;
    QTimer clock_;
};

}  // namespace tamzo::signin
