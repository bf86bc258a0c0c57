/*
 * Helpers that give the back office's windows one setup: setUpFormWindow names and titles a
 * window, gives it an 11-point font in the sans family and an 800 × 600 first size. formText and
 * formButton create a word-wrapped label and a named TouchButton with a minimum size, both owned
 * by the given parent.
 */
#include "ui/forms.h"

#include "ui/skins.h"
#include "ui/touchbutton.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

namespace tamzo::ui {

void setUpFormWindow(QWidget* window, const QString& objectName, const QString& title)
{
    window->setObjectName(objectName);
    window->setWindowTitle(title);
    window->setFont(QFont(sansFamily(), 11));
    window->resize(800, 600);
}

QLabel* formText(const QString& text, QWidget* parent, const QString& objectName)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    // An empty name leaves the label's object name as Qt set it.
    if (!objectName.isEmpty()) label->setObjectName(objectName);
    return label;
}

TouchButton* formButton(const QString& objectName, const QString& caption, QWidget* parent, QSize least)
{
    auto* button = new TouchButton(caption, parent);
    button->setObjectName(objectName);
    button->setMinimumSize(least);
    return button;
}

}  // namespace tamzo::ui
