#pragma once
// The pieces the backup and restore windows share: their heading, the
// progress bar hidden until work starts, and the tall command button.

#include <QtCore/QString>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace tamzo::backup {

// Bold, a third larger than the window's face.
QLabel* dialogHeading(const QString& text, QWidget* parent);
// Named, 0 to 100, hidden.
QProgressBar* dialogProgress(const QString& objectName, QWidget* parent);
// Named, at least 40 pixels tall.
QPushButton* dialogCommand(const QString& objectName, const QString& caption, QWidget* parent);

}  // namespace tamzo::backup
