#include "ui/design.h"

#include "ui/touchguard.h"

#include "ui/skins.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QResizeEvent>
#include <QtGui/QScreen>

#include <algorithm>
#include <cmath>

namespace tamzo::ui {

namespace design_detail {

// The scale at which a control's explicitly set font was last sized, so a
// change of scale can resize it in proportion.
constexpr const char* kFontScaleProperty = "tamzoFontScale";

int scaled(int value, double scale)
{
    return static_cast<int>(std::lround(value * scale));
}

// Edges are rounded rather than sizes, so that controls that touch at design
// size still touch at any scale.
QRect scaledRect(const QRect& r, double scale)
{
    const int left = scaled(r.left(), scale);
    const int top = scaled(r.top(), scale);
    const int right = scaled(r.left() + r.width(), scale);
    const int bottom = scaled(r.top() + r.height(), scale);
    return {left, top, right - left, bottom - top};
}

QPoint originOf(const QWidget* parent)
{
    if (const auto* screen = qobject_cast<const Screen*>(parent)) return screen->origin();
    return {};
}

void setFontPoints(QWidget* widget, double points)
{
    QFont font = widget->font();
    if (std::abs(font.pointSizeF() - points) < 0.001 && (font.resolveMask() & QFont::SizeResolved)) return;
    font.setPointSizeF(points);
    widget->setFont(font);
}

void applyGeometry(QWidget* widget, double scale)
{
    const QRect rect = designRect(widget);
    if (!rect.isValid()) return;
    widget->setGeometry(scaledRect(rect, scale).translated(originOf(widget->parentWidget())));
}

// A font's size, in points, or in pixels when it was given so.
double fontSize(const QFont& font)
{
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
}

void setFontSize(QWidget* widget, double size)
{
    QFont font = widget->font();
    if (std::abs(fontSize(font) - size) < 0.001) return;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(size);
    else
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    widget->setFont(font);
}

// Sizes a control's font for a scale. Without a design size, its font size
// (as it was before the scale changed, at the scale recorded for it) is
// multiplied by the change of scale. A control that inherits its font already
// has that size by the time it is reached, and is left inheriting.
void applyFont(QWidget* widget, double scale, double sizeBefore, double defaultScale)
{
    const QVariant designFont = widget->property(kDesignFontProperty);
    const QVariant recorded = widget->property(kFontScaleProperty);
    widget->setProperty(kFontScaleProperty, scale);
    if (designFont.isValid() && designFont.toDouble() > 0) {
        setFontPoints(widget, designFont.toDouble() * scale);
        return;
    }
    const double previous = recorded.isValid() ? recorded.toDouble() : defaultScale;
    if (previous <= 0 || sizeBefore <= 0) return;
    setFontSize(widget, sizeBefore * scale / previous);
}

// Applies a scale to everything under root; root's own font, if given, is
// set to its design size times the scale first.
void rescale(QWidget* root, double scale, double previousScale, double rootFontPoints)
{
    const auto children = root->findChildren<QWidget*>();
    std::vector<double> before;
    before.reserve(static_cast<size_t>(children.size()));
    for (const QWidget* child : children) before.push_back(fontSize(child->font()));
    if (rootFontPoints > 0) setFontPoints(root, rootFontPoints * scale);
    root->setProperty(kFontScaleProperty, scale);
    // Parents come before their children, so inherited fonts are settled first.
    for (qsizetype i = 0; i < children.size(); ++i) {
        QWidget* child = children[i];
        if (child->isWindow()) continue;  // dialogs look after themselves
        applyGeometry(child, scale);
        applyFont(child, scale, before[static_cast<size_t>(i)], previousScale);
    }
}

}  // namespace design_detail

void place(QWidget* widget, const QRect& rect, double fontPoints)
{
    if (!widget) return;
    const double scale = scaleOf(widget->parentWidget());
    if (!widget->property(design_detail::kFontScaleProperty).isValid())
        widget->setProperty(design_detail::kFontScaleProperty, scale);
    if (fontPoints > 0) widget->setProperty(kDesignFontProperty, fontPoints);
    widget->setProperty(kDesignRectProperty, rect);
    design_detail::applyGeometry(widget, scale);
    if (fontPoints > 0) design_detail::setFontPoints(widget, fontPoints * scale);
}

void place(QWidget* widget, int x, int y, int w, int h, double fontPoints)
{
    place(widget, QRect(x, y, w, h), fontPoints);
}

QRect designRect(const QWidget* widget)
{
    if (!widget) return {};
    const QVariant value = widget->property(kDesignRectProperty);
    return value.isValid() ? value.toRect() : QRect();
}

void setDesignRect(QWidget* widget, const QRect& rect)
{
    if (!widget) return;
    widget->setProperty(kDesignRectProperty, rect);
    design_detail::applyGeometry(widget, scaleOf(widget->parentWidget()));
}

void setDesignFontSize(QWidget* widget, double points)
{
    if (!widget || points <= 0) return;
    const double scale = scaleOf(widget->parentWidget());
    widget->setProperty(kDesignFontProperty, points);
    widget->setProperty(design_detail::kFontScaleProperty, scale);
    design_detail::setFontPoints(widget, points * scale);
}

double scaleOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const auto* screen = qobject_cast<const Screen*>(w)) return screen->scale();
    }
    return 1.0;
}

void applyScale(QWidget* root, double scale)
{
    if (!root || scale <= 0) return;
    const QVariant recorded = root->property(design_detail::kFontScaleProperty);
    design_detail::rescale(root, scale, recorded.isValid() ? recorded.toDouble() : 1.0, 0);
}

Screen::Screen(QWidget* parent) : QWidget(parent)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, palette::background);
    pal.setColor(QPalette::WindowText, palette::textOnDark);
    setPalette(pal);
    setAutoFillBackground(true);
    QFont base(sansFamily());
    base.setPointSizeF(kBaseFontPoints);
    setFont(base);
    setProperty(design_detail::kFontScaleProperty, 1.0);
    resize(kDesignWidth, kDesignHeight);
}

Screen::Screen(QWidget* parent, QStringView name, QStringView title) : Screen(parent)
{
    setObjectName(name.toString());
    setWindowTitle(title.toString());
}

void Screen::setVisible(bool visible)
{
    if (visible != isVisible()) touchguard::noteChange(!visible && isWindow() ? this : nullptr);
    QWidget::setVisible(visible);
}

namespace {
bool kiosk = false;
}

void setKioskMode(bool on)
{
    kiosk = on;
}

bool kioskMode()
{
    return kiosk;
}

void Screen::showModal()
{
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    showScreen();
}

void Screen::showScreen()
{
    if (kiosk) {
        setWindowFlag(Qt::FramelessWindowHint, true);
        const QCursor* cursor = QGuiApplication::overrideCursor();
        if (!cursor || cursor->shape() != Qt::BlankCursor) QGuiApplication::setOverrideCursor(Qt::BlankCursor);
        showFullScreen();
        return;
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    const bool touchTerminal =
        (primary && primary->size().width() == kDesignWidth) || qgetenv("TAMZO_FULLSCREEN") == "1";
    if (touchTerminal) {
        showFullScreen();
    } else {
        resize(kDesignWidth, kDesignHeight);
        show();
    }
}

void Screen::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    emit closed();
}

void Screen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize size = event->size();
    const double scale =
        std::min(static_cast<double>(size.width()) / kDesignWidth, static_cast<double>(size.height()) / kDesignHeight);
    if (scale <= 0) return;
    const double previous = scale_;
    scale_ = scale;
    origin_ = QPoint(static_cast<int>((size.width() - std::lround(kDesignWidth * scale)) / 2),
                     static_cast<int>((size.height() - std::lround(kDesignHeight * scale)) / 2));
    design_detail::rescale(this, scale, previous, kBaseFontPoints);
}

}  // namespace tamzo::ui
