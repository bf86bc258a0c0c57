#include "orders/menulook.h"

namespace tamzo::orders::menulook {

ui::TouchButton* button(QWidget* parent, const QString& name, const QString& caption, const QRect& rect, double points,
                        const char* skin, const char* pressed, const QColor& text)
{
    auto* b = new ui::TouchButton(caption, parent);
    b->setObjectName(name);
    b->setSkins(QString::fromLatin1(skin), QString::fromLatin1(pressed));
    b->setTextColors(text, text);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    ui::place(b, rect, points);
    return b;
}

ui::Label* label(QWidget* parent, const QString& name, const QString& text, const QRect& rect, double points, bool bold,
                 Qt::Alignment align)
{
    return ui::makeLabel(parent, name, text, rect, points, bold, align);
}

ui::Panel* panel(QWidget* parent, const QString& name, const QRect& rect, const QColor& fill)
{
    return ui::makePanel(parent, name, rect, fill);
}

ui::Panel* overlay(QWidget* parent, const QString& name)
{
    ui::Panel* p = panel(parent, name, QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight), ui::palette::scrim);
    p->hide();
    return p;
}

void makeOverlay(ui::Panel* target, const QString& name)
{
    target->setObjectName(name);
    target->setFill(ui::palette::scrim);
    ui::place(target, QRect(0, 0, ui::kDesignWidth, ui::kDesignHeight));
    target->hide();
}

QString captionOf(const QString& name)
{
    QString c = name;
    return c.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

ui::TouchButton* arrowKey(QWidget* parent, const QString& name, bool up, const QRect& rect, double points,
                          const QString& description)
{
    ui::TouchButton* key = button(parent, name, up ? QStringLiteral("\u25B2") : QStringLiteral("\u25BC"), rect, points,
                                  "KEY", "KEY", ui::palette::text);
    key->setAccessibleDescriptionName(description);
    return key;
}

ui::Label* bang(QWidget* parent, const QString& name, const QRect& rect, const QColor& circle)
{
    ui::Label* l = label(parent, name, QStringLiteral("!"), rect, 26, true, Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: %2px; }")
                         .arg(circle.name())
                         .arg(rect.width() / 2));
    return l;
}

}  // namespace tamzo::orders::menulook
