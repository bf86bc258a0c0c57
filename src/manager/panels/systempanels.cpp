/*
 * Builds the shutdown and display panels, which only report choices outward through signals.
 * DisplayPanel::open and resolutionSet rewrite the same label and button, found by object name, so
 * those names must stay in step with the constructor.
 */
#include "manager/panels/systempanels.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

namespace tamzo::manager {

ShutdownPanel::ShutdownPanel(QWidget* screen)
    : ManagerPanel(screen, s("picShutdown"), QRect(200, 120, 520, 330), s("Select A Shutdown Option"))
{
    ManagerPanel* p = this;
    const char* captions[] = {"Exit Program", "Shut Down Computer", "Restart Computer"};
    // i runs from 1 to 3 and is captured by value, so each button emits its own option; x steps by
    // 165, giving 20, 185 and 350.
    for (int i = 1; i <= 3; ++i)
        connect(button(p, s("btnShutdownSequence_%1").arg(i), s(captions[i - 1]),
                       QRect(20 + (i - 1) * 165, 70, 150, 120), 12),
                &QAbstractButton::clicked, this, [this, i] { emit optionChosen(i); });
    connect(button(p, s("btnHidePicShutdown"), s("Cancel"), QRect(180, 240, 160, 60), 12), &QAbstractButton::clicked, p,
            &QWidget::hide);
}

DisplayPanel::DisplayPanel(QWidget* screen)
    : ManagerPanel(screen, s("picSetDisplay"), QRect(200, 150, 520, 280), s("Display"))
{
    ManagerPanel* p = this;
    label(p, s("lblSetScreenResolution"), {}, QRect(20, 50, 480, 90), 13, true, Qt::AlignCenter)->setWordWrap(true);
    connect(button(p, s("btnSetResolution"), s("SET RESOLUTION"), QRect(40, 180, 200, 60), 12),
            &QAbstractButton::clicked, this, &DisplayPanel::setResolutionRequested);
    connect(button(p, s("btnHidePicResolution"), s("Close"), QRect(280, 180, 200, 60), 12), &QAbstractButton::clicked,
            p, &QWidget::hide);
}

void DisplayPanel::resolutionSet()
{
    findChild<ui::Label*>(s("lblSetScreenResolution"))
        ->setText(s("Your Screen Resolution is Now Set to 800 x 600 px."));
    // Hidden so the resolution cannot be requested again; open shows it only when the size is not
    // 800 × 600.
    findChild<QWidget*>(s("btnSetResolution"))->hide();
}

void DisplayPanel::open()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, already is false, so the panel asks and offers the button.
    const bool already = screen && screen->size() == QSize(800, 600);
    findChild<ui::Label*>(s("lblSetScreenResolution"))
        ->setText(already ? s("Your Screen Resolution is Already Set to 800 x 600 px.")
                          : s("Do you want the screen resolution set to 800x600px ?"));
    findChild<QWidget*>(s("btnSetResolution"))->setVisible(!already);
    showOver();
}

}  // namespace tamzo::manager
