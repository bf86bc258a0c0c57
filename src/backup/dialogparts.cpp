/*
 * Builds the three widgets that the backup and restore windows share, each parented to the window
 * passed in so that Qt deletes it with that window.
 */
#include "backup/dialogparts.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

namespace tamzo::backup {

QLabel* dialogHeading(const QString& text, QWidget* parent)
{
    auto* heading = new QLabel(text, parent);
    QFont bold = heading->font();
    bold.setBold(true);
    // Scales the inherited point size by 1.3, so a 9-point face becomes 11.7 points.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    heading->setFont(bold);
    return heading;
}

QProgressBar* dialogProgress(const QString& objectName, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(objectName);
    bar->setRange(0, 100);
    bar->setVisible(false);
    return bar;
}

QPushButton* dialogCommand(const QString& objectName, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(objectName);
    button->setMinimumHeight(40);
    return button;
}

}  // namespace tamzo::backup
