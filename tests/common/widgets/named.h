#pragma once
// The toolkit's common controls found by name under a window: a button (or
// one of a numbered row, `prefix`_`n`), a label (or just its text), a panel.

#include "common/widgets/controls.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <QtCore/QByteArray>

namespace tamzo::test {

inline ui::TouchButton* button(const QObject& root, const char* name)
{
    return control<ui::TouchButton>(root, name);
}
inline ui::TouchButton* numbered(const QObject& root, const char* prefix, int n)
{
    const QByteArray name = QByteArray(prefix) + '_' + QByteArray::number(n);
    return button(root, name.constData());
}
inline ui::Label* label(const QObject& root, const char* name)
{
    return control<ui::Label>(root, name);
}
inline QString text(const QObject& root, const char* name)
{
    return label(root, name)->text();
}
inline ui::Panel* panel(const QObject& root, const char* name)
{
    return control<ui::Panel>(root, name);
}

}  // namespace tamzo::test
