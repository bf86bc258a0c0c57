#pragma once
// What the manager screen's panels share: a panel over the screen's right-hand
// area, hidden until the screen shows it, and the way its controls are made.
// A panel only draws and calls the manager services; it tells the screen what
// to show next through its signals.

#include "ui/design.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <QtCore/QStringList>

class QLineEdit;
class QTableWidget;

namespace tamzo::manager {

class ManagerPanel : public ui::Panel {
    Q_OBJECT
public:
    // The area of the big panels, right of the main buttons.
    static constexpr QRect kPanelArea{130, 40, 664, 554};

    // A hidden panel named `name` on the screen at design rectangle `rect`;
    // with a title, a bold centred heading named name + "Title".
    ManagerPanel(QWidget* screen, const QString& name, const QRect& rect, const QString& title = {});

signals:
    // The screen shows the panel of that object name over the others.
    void showPanelRequested(const QString& name);
    // The screen hides its panels (hide_manager_panels).
    void hidePanelsRequested();

protected:
    static QString s(const char* text) { return QString::fromUtf8(text); }
    // The warning "Void Check Confirmation" with Yes and No over the screen;
    // true for Yes.
    bool confirmDeletion(const char* question);
    // The screen's grey buttons and the number keys.
    static const QString& buttonSkin();
    static const QString& keySkin();
    ui::TouchButton* button(QWidget* parent, const QString& name, const QString& caption, const QRect& rect,
                            double points = 11);
    ui::Label* label(QWidget* parent, const QString& name, const QString& text, const QRect& rect, double points = 11,
                     bool bold = false, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    // A white entry field with an orange border.
    static QLineEdit* field(QWidget* parent, const QString& name, const QString& text, const QRect& rect,
                            double points);
    // A grid of whole rows, one selected at a time, in the fixed-pitch face.
    static QTableWidget* grid(QWidget* parent, const QString& name, const QStringList& headers, const QRect& rect);
};

}  // namespace tamzo::manager
