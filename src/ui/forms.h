#pragma once
// The back office's windows: forms laid out by Qt's layouts at 800 × 600 in
// the sans face, with word-wrapped notes and touch buttons of a least size.

#include <QtCore/QSize>
#include <QtCore/QString>

class QLabel;
class QWidget;

namespace tamzo::ui {

class TouchButton;

// Names and titles a back-office window, sets its face and first size.
void setUpFormWindow(QWidget* window, const QString& objectName, const QString& title);
// A word-wrapped note (named when a name is given).
QLabel* formText(const QString& text, QWidget* parent, const QString& objectName = {});
// A touch button named, at least `least` in size.
TouchButton* formButton(const QString& objectName, const QString& caption, QWidget* parent, QSize least);

}  // namespace tamzo::ui
