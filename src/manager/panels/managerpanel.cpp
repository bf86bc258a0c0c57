/*
 * Gives each manager panel the same frame and the same way of making controls. The constructor
 * names, fills, places and hides the panel, and adds a heading when there is a title. button,
 * label, field and grid create children under the object names that panels later look up with
 * findChild, and place them through ui::place. confirmDeletion is the yes/no question shared by
 * the void actions.
 */
#include "manager/panels/managerpanel.h"

#include "ui/skins.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>

namespace tamzo::manager {

ManagerPanel::ManagerPanel(QWidget* screen, const QString& name, const QRect& rect, const QString& title)
    : ui::Panel(screen)
{
    setObjectName(name);
    setFill(ui::palette::panel);
    ui::place(this, rect);
    // The heading leaves 10 on each side of the panel's width; for kPanelArea's 664 it is 644
    // wide, at the top of the panel.
    if (!title.isEmpty())
        label(this, name + s("Title"), title, QRect(10, 6, rect.width() - 20, 30), 15, true, Qt::AlignCenter);
    // Every panel starts hidden; it appears only when the screen or one of its own open methods
    // shows it.
    hide();
}

const QString& ManagerPanel::buttonSkin()
{
    // Built once, on the first call, and handed out by reference on every call.
    static const QString skin = QStringLiteral("CATEGORY_BUTTON_GRAY_LIGHT");
    return skin;
}

const QString& ManagerPanel::keySkin()
{
    static const QString skin = QStringLiteral("KEY");
    return skin;
}

ui::TouchButton* ManagerPanel::button(QWidget* parent, const QString& name, const QString& caption, const QRect& rect,
                                      double points)
{
    // The same grey skin is given for both skin arguments.
    return ui::makeButton(parent, name, caption, buttonSkin(), buttonSkin(), rect, points);
}

ui::Label* ManagerPanel::label(QWidget* parent, const QString& name, const QString& text, const QRect& rect,
                               double points, bool bold, Qt::Alignment align)
{
    return ui::makeLabel(parent, name, text, rect, points, bold, align);
}

QLineEdit* ManagerPanel::field(QWidget* parent, const QString& name, const QString& text, const QRect& rect,
                               double points)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setStyleSheet(s("QLineEdit { background: white; color: #1a1a1a; border: 2px solid #f08a24; }"));
    ui::place(edit, rect, points);
    return edit;
}

QTableWidget* ManagerPanel::grid(QWidget* parent, const QString& name, const QStringList& headers, const QRect& rect)
{
    auto* table = new QTableWidget(parent);
    table->setObjectName(name);
    table->setColumnCount(static_cast<int>(headers.size()));
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    // The fixed-pitch Courier New face keeps the characters in each column lined up.
    table->setFont(QFont(s("Courier New")));
    ui::place(table, rect, 11);
    return table;
}

bool ManagerPanel::confirmDeletion(const char* question)
{
    // The title is "Void Check Confirmation" whatever the question; true only when Yes is chosen.
    return ui::askYesNo(window(), s(question), s("Void Check Confirmation"), ui::MessageIcon::Warning);
}

}  // namespace tamzo::manager
