/*
 * Builds the time-clock screen for the context's current user and keeps it in step with the
 * time-clock service. The constructor creates a left column of buttons and three panels that share
 * one rectangle on the right: the clock status, the weekly schedule and the time card. showPanel
 * keeps only one of them visible. refreshStatus reads the user's clock state and chooses which
 * clock buttons show and how the status text is coloured. A one-second QTimer keeps the time and
 * date labels current; showEvent starts it and closeEvent stops it.
 */
#include "signin/frmtimeclock.h"

#include "signin/service/timeclock.h"
#include "ui/skins.h"

#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtGui/QCloseEvent>
#include <QtGui/QShowEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScroller>

namespace tamzo::signin {

namespace frmtimeclock_detail {

using ui::makeButton;
using ui::makeLabel;

// Design rectangles (800 × 600): a column of big buttons on the left, the
// panels on the right.
constexpr int kColumnX = 20;
constexpr int kColumnW = 230;
constexpr int kButtonH = 84;
// kPanelRect's width equals kPanelW, and the panels' child rectangles use panel-local coordinates
// measured against kPanelW.
const QRect kPanelRect(270, 20, 510, 560);
constexpr int kPanelW = 510;

// Only the WindowText role changes; the rest of the widget's palette is kept.
void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour);
    widget->setPalette(pal);
}

// A read-only fixed-pitch text area for the 40-column reports: white paper,
// a scroll bar wide enough for a finger, and dragging the text scrolls it.
QPlainTextEdit* makeReportArea(QWidget* parent, const char* name, const QRect& rect)
{
    // Text can't be selected and the area takes no focus, so a tap neither starts a selection nor
    // shows a caret; scrolling is left to the scroll bar and the drag gesture below.
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setReadOnly(true);
    t->setTextInteractionFlags(Qt::NoTextInteraction);
    t->setFocusPolicy(Qt::NoFocus);
    t->setLineWrapMode(QPlainTextEdit::NoWrap);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont f(ui::monoFamily());
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    t->setFont(f);
    t->setStyleSheet(QStringLiteral(
        "QPlainTextEdit { background: #ffffff; color: #1a1a1a; border: 1px solid #b8b2a4; border-radius: 4px;"
        " padding: 4px 2px 4px 8px; }"
        "QScrollBar:vertical { background: #ece8df; width: 30px; margin: 0; border: none; }"
        "QScrollBar::handle:vertical { background: #8c9298; min-height: 60px; border-radius: 6px; margin: 3px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    // Because text interaction is off, a left-button drag on the viewport is free to act as a
    // touch scroll gesture.
    QScroller::grabGesture(t->viewport(), QScroller::LeftMouseButtonGesture);
    ui::place(t, rect, 13);
    return t;
}

}  // namespace frmtimeclock_detail

frmTimeClock::frmTimeClock(AppContext& context, printing::Printing& printing, QWidget* parent)
    : ui::Screen(parent, u"frmTimeClock", u"Time Clock"), context_(context), printing_(printing)
{
    namespace d = frmtimeclock_detail;
    // With a parent, the Qt::Window flag keeps the screen a top-level window instead of a child
    // drawn inside the parent.
    if (parent) setWindowFlags(Qt::Window);

    // ---- left column
    ui::Label* title =
        d::makeLabel(this, "lblTitle", QStringLiteral("TIME CLOCK"), QRect(d::kColumnX, 22, d::kColumnW, 52), 22, true);
    title->setAccessibleName(QStringLiteral("Time Clock"));
    const QString blue = QStringLiteral("START_BLUE_1");
    const QString blueDown = QStringLiteral("START_1_DOWN");
    // Clock In and Clock Out share slot1; refreshStatus shows at most one of them, so the two
    // never overlap on screen.
    const QRect slot1(d::kColumnX, 96, d::kColumnW, d::kButtonH);
    btnClockIn = d::makeButton(this, "btnClockIn", QStringLiteral("Clock In"), blue, blueDown, slot1, 17);
    btnClockOut = d::makeButton(this, "btnClockOut", QStringLiteral("Clock Out"), blue, blueDown, slot1, 17);
    btnViewSchedule = d::makeButton(this, "btnViewSchedule", QStringLiteral("View Schedule"), blue, blueDown,
                                    QRect(d::kColumnX, 194, d::kColumnW, d::kButtonH), 17);
    btnViewTimeCard = d::makeButton(this, "btnViewTimeCard", QStringLiteral("View Time Card"), blue, blueDown,
                                    QRect(d::kColumnX, 292, d::kColumnW, d::kButtonH), 17);
    btnFinished = d::makeButton(this, "btnFinished", QStringLiteral("Close"), QStringLiteral("START_MAROON_1"),
                                QString(), QRect(d::kColumnX, 496, d::kColumnW, d::kButtonH), 17);

    // ---- clock status
    picStatus = new ui::Panel(this);
    picStatus->setObjectName(QStringLiteral("picStatus"));
    ui::place(picStatus, d::kPanelRect);
    lblNow = d::makeLabel(picStatus, "lblNow", QString(), QRect(20, 34, d::kPanelW - 40, 84), 46, true);
    lblToday = d::makeLabel(picStatus, "lblToday", QString(), QRect(20, 118, d::kPanelW - 40, 34), 16, false);
    d::setTextColour(lblToday, ui::palette::dayCaption);
    auto* rule = new QFrame(picStatus);
    rule->setObjectName(QStringLiteral("lnStatus"));
    rule->setFrameShape(QFrame::NoFrame);
    rule->setAutoFillBackground(true);
    rule->setStyleSheet(QStringLiteral("background: #cfc8b8;"));
    ui::place(rule, QRect(40, 176, d::kPanelW - 80, 2));
    lblIntsructions =
        d::makeLabel(picStatus, "lblIntsructions", QString(), QRect(20, 198, d::kPanelW - 40, 40), 18, true);
    lblUserStatus = d::makeLabel(picStatus, "lblUserStatus", QString(), QRect(30, 240, d::kPanelW - 60, 76), 15, false);
    lblUserStatus->setWordWrap(true);
    // The action button is centred in the panel: (510 - 320) / 2 = 95. CLOCK IN and CLOCK OUT
    // share this rectangle, so at most one is visible at a time.
    const QRect action((d::kPanelW - 320) / 2, 352, 320, 112);
    btnUserClockIn = d::makeButton(picStatus, "btnUserClockIn", QStringLiteral("CLOCK IN"),
                                   QStringLiteral("START_GREEN_1"), QString(), action, 24);
    btnUserClockOut = d::makeButton(picStatus, "btnUserClockOut", QStringLiteral("CLOCK OUT"),
                                    QStringLiteral("START_MAROON_1"), QString(), action, 24);

    // ---- weekly schedule and time card
    schedule_ = makeReportPanel("picViewSchedule", QStringLiteral("WEEKLY SCHEDULE"), "lblScheduleTitle",
                                "lblScheduleWeekStarting", "lblWeekStart", "txt1", "btnPrintSchedule");
    timeCard_ = makeReportPanel("picViewTimeCard", QStringLiteral("WEEKLY TIME CARD"), "lblTimeCardTitle",
                                "lblTimeCardWeekStarting", "lblWeekStartTimeCard", "txtTimeSheet", "btnPrintTimeSheet");

    // ---- handlers
    connect(btnClockIn, &QAbstractButton::clicked, this, &frmTimeClock::showStatus);
    connect(btnClockOut, &QAbstractButton::clicked, this, &frmTimeClock::showStatus);
    // The report is filled just before it is shown, so it always reflects the current date and
    // data.
    connect(btnViewSchedule, &QAbstractButton::clicked, this, [this] {
        fillReport(schedule_, scheduleText(context_, QDate::currentDate()));
        showPanel(schedule_.panel);
    });
    connect(btnViewTimeCard, &QAbstractButton::clicked, this, [this] {
        fillReport(schedule_, scheduleText(context_, QDate::currentDate()));
        fillReport(timeCard_, timeCardText(context_, QDate::currentDate()));
        showPanel(timeCard_.panel);
    });
    connect(btnFinished, &QAbstractButton::clicked, this, &QWidget::close);
    // After the clock change, refreshStatus swaps which action and column buttons are visible to
    // match the new state.
    connect(btnUserClockIn, &QAbstractButton::clicked, this, [this] {
        clockIn(context_);
        refreshStatus();
    });
    connect(btnUserClockOut, &QAbstractButton::clicked, this, [this] {
        clockOut(context_);
        refreshStatus();
    });
    // Each print handler captures its own text area, so it prints whatever that area shows at the
    // moment of the tap.
    for (const ReportPanel* report : {&schedule_, &timeCard_})
        connect(report->print, &QAbstractButton::clicked, this,
                [this, text = report->text] { printText(printing_, text->toPlainText()); });

    // The timer is only configured here; showEvent starts it. The first tick() fills the time
    // labels at once instead of leaving them empty for a second.
    connect(&clock_, &QTimer::timeout, this, &frmTimeClock::tick);
    clock_.setInterval(1000);
    tick();
    showStatus();
}

// Hides the other two panels before raising the requested one; panel must be one of the three and
// not null.
void frmTimeClock::showPanel(ui::Panel* panel)
{
    for (ui::Panel* p : {picStatus, schedule_.panel, timeCard_.panel})
        if (p != panel) p->hide();
    panel->showOver();
}

void frmTimeClock::showStatus()
{
    refreshStatus();
    showPanel(picStatus);
}

// NoOpenShift shows the clock-in buttons and ClockedIn shows the clock-out buttons. Any other
// state, such as SeveralOpenShifts, shows neither, so the user can't clock in or out from here.
void frmTimeClock::refreshStatus()
{
    const ClockStatus status = clockStatus(context_);
    const bool none = status.state == ClockState::NoOpenShift;
    const bool in = status.state == ClockState::ClockedIn;
    btnClockIn->setVisible(none);
    btnClockOut->setVisible(in);
    btnUserClockIn->setVisible(none);
    btnUserClockOut->setVisible(in);
    lblIntsructions->setText(status.instructions);
    lblUserStatus->setText(status.userStatus);
    // Several open shifts is treated as an error state, and both status lines are drawn in the
    // danger colour.
    const bool error = status.state == ClockState::SeveralOpenShifts;
    frmtimeclock_detail::setTextColour(lblIntsructions, error ? ui::palette::danger : ui::palette::text);
    frmtimeclock_detail::setTextColour(lblUserStatus, error ? ui::palette::danger : ui::palette::text);
}

// The "Week Starting" date is recomputed from today's date each time a report is filled.
void frmTimeClock::fillReport(const ReportPanel& report, const QString& text)
{
    report.weekStart->setText(weekStartText(currentWeekStart(context_, QDate::currentDate())));
    report.text->setPlainText(text);
}

frmTimeClock::ReportPanel frmTimeClock::makeReportPanel(const char* panelName, const QString& title,
                                                        const char* titleName, const char* captionName,
                                                        const char* dateName, const char* textName,
                                                        const char* printName)
{
    namespace d = frmtimeclock_detail;
    ReportPanel report;
    report.panel = new ui::Panel(this);
    report.panel->setObjectName(QString::fromLatin1(panelName));
    ui::place(report.panel, d::kPanelRect);
    d::makeLabel(report.panel, titleName, title, QRect(20, 14, d::kPanelW - 40, 40), 20, true);
    d::makeLabel(report.panel, captionName, QStringLiteral("Week Starting"), QRect(20, 56, 236, 32), 14, false,
                 Qt::AlignRight | Qt::AlignVCenter);
    report.weekStart = d::makeLabel(report.panel, dateName, QString(), QRect(266, 56, 224, 32), 14, true,
                                    Qt::AlignLeft | Qt::AlignVCenter);
    report.text = d::makeReportArea(report.panel, textName, QRect(20, 96, d::kPanelW - 40, 378));
    report.print = d::makeButton(report.panel, printName, QStringLiteral("PRINT"), QStringLiteral("START_BLUE_1"),
                                 QStringLiteral("START_1_DOWN"), QRect(d::kPanelW - 20 - 180, 486, 180, 58), 16);
    return report;
}

// The locale is fixed to US English, so the format gives, for example, "3:07 PM" at 15:07, with
// English day and month names whatever the system locale is.
void frmTimeClock::tick()
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QDateTime now = QDateTime::currentDateTime();
    lblNow->setText(us.toString(now.time(), QStringLiteral("h:mm AP")));
    lblToday->setText(us.toString(now.date(), QStringLiteral("dddd, MMMM d, yyyy")));
}

// Each panel is reached through its own button, so it is filled the same way a tap would fill it.
void frmTimeClock::saveScreenshots(const QString& dir)
{
    QDir().mkpath(dir);
    const auto save = [&](const char* name) {
        // Pending events are processed first, so the panel change is laid out and painted before
        // grab() captures the screen.
        QApplication::processEvents();
        grab().save(QDir(dir).filePath(QStringLiteral("frmTimeClock_%1.png").arg(QLatin1String(name))));
    };
    showStatus();
    save("status");
    btnViewSchedule->press();
    save("schedule");
    btnViewTimeCard->press();
    save("timecard");
    showStatus();
}

// A spontaneous show comes from the window system, for example after the window is restored, and
// leaves the current panel as it is. A show requested by the program restarts the clock and
// returns to the status panel.
void frmTimeClock::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    if (event->spontaneous()) return;
    tick();
    clock_.start();
    showStatus();
}

// Stopping the timer here keeps tick() from updating labels while the screen is closed; showEvent
// starts it again.
void frmTimeClock::closeEvent(QCloseEvent* event)
{
    clock_.stop();
    ui::Screen::closeEvent(event);
}

}  // namespace tamzo::signin
