/*
 * Holds one lazily built top-level notice label and the wait observer handed to the database
 * layer, which shows the label centred over the active window when called with on and hides it
 * otherwise, painting only already-pending updates each time.
 */
#include "ui/dbwait.h"

#include "core/db/database.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

namespace tamzo::ui {

namespace {

QPointer<QLabel>& notice()
{
    // The QPointer turns null if the label is destroyed, so the next call builds a new one.
    static QPointer<QLabel> label;
    return label;
}

// Only what is already due to be painted is painted: no timer and no touch
// runs while the program is inside a database call.
void paintPending()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

void waiting(bool on)
{
    QLabel* label = static_cast<QLabel*>(databaseWaitNotice());
    if (!label) return;
    if (!on) {
        if (label->isVisible()) label->hide();
        paintPending();
        return;
    }
    if (!label->isVisible()) {
        label->adjustSize();
        if (const QWidget* over = QApplication::activeWindow()) {
            const QRect r = over->frameGeometry();
            // Moves the label so its centre meets the centre of the active window's frame.
            label->move(r.center() - QPoint(label->width() / 2, label->height() / 2));
        }
        label->show();
        label->raise();
    }
    // repaint() draws the label at once, so it appears while the database call still blocks.
    label->repaint();
    paintPending();
}

}  // namespace

QWidget* databaseWaitNotice()
{
    // Without a widget application no notice is built, and waiting() returns early.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    if (!notice()) {
        auto* label = new QLabel(QString::fromUtf8(kDatabaseWaitText));
        label->setObjectName(QStringLiteral("lblDatabaseWait"));
        label->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        label->setAttribute(Qt::WA_ShowWithoutActivating);
        label->setAlignment(Qt::AlignCenter);
        label->setMargin(18);
        label->setStyleSheet(
            QStringLiteral("QLabel { background: #fff8c4; color: black; border: 2px solid black; font-size: 16pt; }"));
        notice() = label;
    }
    return notice();
}

void installDatabaseWaitNotice()
{
    db::setWaitObserver(&waiting);
}

}  // namespace tamzo::ui
