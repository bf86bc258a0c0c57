/*
 * Draws and drives a touch button. A designed caption becomes the shown text by dropping single
 * ampersands. That text is used as the button text and, unless a descriptive name was set, as the
 * accessible name. Painting lays down a named skin, an optional icon and the caption shrunk to
 * fit. Faces without an icon are rendered once into a pixmap cached under a key built from
 * everything that changes their look, so repeated screens copy them instead of redrawing. Presses
 * go through the touch guard: a left press it refuses is swallowed together with its release.
 */
#include "ui/touchbutton.h"

#include "ui/touchguard.h"

#include <QtGui/QMouseEvent>

#include <QtGui/QPixmap>
#include <QtGui/QPixmapCache>

#include "ui/design.h"
#include "ui/skins.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QKeySequence>
#include <QtGui/QPainter>

#include <algorithm>

namespace tamzo::ui {

namespace touchbutton_detail {

// Smallest size sizeHint reports, whatever the caption.
constexpr int kMinWidth = 60;
constexpr int kMinHeight = 44;
// Shared by fitting, sizeHint and drawing so the measured text wraps exactly as the drawn text
// does.
constexpr int kTextFlags = Qt::AlignCenter | Qt::TextWordWrap;

// The largest font, from the widget's own size down to two thirds of it, at
// which the caption fits the rectangle.
QFont fittingFont(const QFont& base, const QString& text, const QRect& rect)
{
    QFont font = base;
    // A pixel-sized font reports a point size of -1, so start becomes 0 and the base font is
    // returned unchanged.
    const double start = base.pointSizeF() > 0 ? base.pointSizeF() : 0;
    if (start <= 0 || text.isEmpty()) return font;
    // The step is 5% of the start size, at least half a point. For a 20pt start it is 1pt, so 20,
    // 19 … 14 are tried, since the floor is 13.2.
    for (double size = start; size >= start * 0.66; size -= std::max(0.5, start * 0.05)) {
        font.setPointSizeF(size);
        const QRect needed = QFontMetrics(font).boundingRect(rect, kTextFlags, text);
        if (needed.width() <= rect.width() && needed.height() <= rect.height()) return font;
    }
    // Nothing fitted: the last size tried is kept even though the text overflows.
    return font;
}

}  // namespace touchbutton_detail

TouchButton::TouchButton(const QString& caption, QWidget* parent) : QAbstractButton(parent)
{
    // Never takes keyboard focus and keeps no hover state.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover, false);
    // Family and weight only: the size is inherited from the screen (and so scales).
    QFont font;
    font.setFamily(sansFamily());
    font.setBold(true);
    setFont(font);
    setCaption(caption);
}

// Walks the caption once. "&&" yields one "&" and skips the second, while any other "&", including
// a trailing one, is dropped. Example: "A&&&B" gives A, then "&" from the pair, then drops the
// lone "&" before B, giving "A&B".
QString TouchButton::shownCaptionOf(const QString& caption)
{
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                shown += u'&';
                ++i;
            }
            continue;
        }
        shown += caption[i];
    }
    return shown;
}

void TouchButton::setCaption(const QString& caption)
{
    caption_ = caption;
    const QString shown = shownCaptionOf(caption);
    setText(shown);
    // The caption is not a mnemonic: no Alt shortcut on a touch button.
    setShortcut(QKeySequence());
    // A name set by setAccessibleDescriptionName survives caption changes.
    if (!descriptiveName_) setAccessibleName(shown);
    // sizeHint depends on the caption, so layouts must ask again.
    updateGeometry();
    update();
}

QString TouchButton::shownCaption() const
{
    return shownCaptionOf(caption_);
}

void TouchButton::setAccessibleDescriptionName(const QString& name)
{
    // An empty name switches back to the caption-derived accessible name, which later setCaption
    // calls keep in step.
    descriptiveName_ = !name.isEmpty();
    setAccessibleName(descriptiveName_ ? name : shownCaption());
}

void TouchButton::setSkins(const QString& normal, const QString& pressed)
{
    normalSkin_ = normal;
    pressedSkin_ = pressed;
    update();
}

void TouchButton::setNormalSkin(const QString& skin)
{
    normalSkin_ = skin;
    update();
}

void TouchButton::setPressedSkin(const QString& skin)
{
    pressedSkin_ = skin;
    update();
}

void TouchButton::setTextColors(const QColor& normal, const QColor& touched, const QColor& disabled)
{
    textColor_ = normal;
    // An invalid touched colour falls back to the normal one. An invalid disabled colour leaves
    // the previous one, initially grey, in place.
    touchedColor_ = touched.isValid() ? touched : normal;
    if (disabled.isValid()) disabledColor_ = disabled;
    update();
}

QSize TouchButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Measured in a 400x400 box with word wrap, then padded by 24 and 16. A caption measuring
    // 100x20 gives max(60,124) by max(44,36), so 124x44.
    const QRect text = metrics.boundingRect(QRect(0, 0, 400, 400), touchbutton_detail::kTextFlags, shownCaption());
    return {std::max(touchbutton_detail::kMinWidth, text.width() + 24),
            std::max(touchbutton_detail::kMinHeight, text.height() + 16)};
}

void TouchButton::paintEvent(QPaintEvent*)
{
    // A face without an icon is drawn once per look and then copied: menus
    // show the same buttons over and over, and drawing text is slow.
    const bool pushed = isDown() || (isCheckable() && isChecked());
    if (icon().isNull()) {
        const double ratio = devicePixelRatioF();
        const QColor colour = !isEnabled() ? disabledColor_ : (pushed ? touchedColor_ : textColor_);
        // The normal skin is in the key even for a pushed face, because a pushed face with an
        // empty or identical pressed skin paints the normal skin. The state field is
        // pushed*2+enabled, so 0 to 3.
        const QString key = QStringLiteral("tamzo-face:%1|%2|%3|%4x%5|%6|%7|%8|%9|%10")
                                .arg(shownCaption(), pushed ? pressedSkin_ : normalSkin_, normalSkin_)
                                .arg(width())
                                .arg(height())
                                .arg(font().toString())
                                .arg(colour.rgba())
                                .arg(int(pushed) * 2 + int(isEnabled()))
                                .arg(ratio)
                                .arg(scaleOf(this));
        QPixmap face;
        if (!QPixmapCache::find(key, &face)) {
            // Sized in device pixels, so a 100x50 button at ratio 2 gets a 200x100 pixmap. Setting
            // the ratio lets paintFace keep drawing in logical coordinates.
            face = QPixmap((QSizeF(size()) * ratio).toSize());
            face.setDevicePixelRatio(ratio);
            face.fill(Qt::transparent);
            QPainter p(&face);
            paintFace(p, pushed);
            // Painting is finished before the pixmap is stored.
            p.end();
            QPixmapCache::insert(key, face);
        }
        QPainter painter(this);
        painter.drawPixmap(0, 0, face);
        return;
    }
    // Faces with an icon are not cached and are painted directly on every update.
    QPainter painter(this);
    paintFace(painter, pushed);
}

void TouchButton::paintFace(QPainter& painter, bool pushed) const
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    const QRectF area = rect();
    // The reduced opacity dims only the skin. It is reset before the icon and text, which show the
    // disabled state by their own mode and colour.
    if (!isEnabled()) painter.setOpacity(0.55);
    if (!pushed)
        paintSkin(painter, area, normalSkin_, false);
    else if (pressedSkin_.isEmpty() || pressedSkin_ == normalSkin_)
        paintSkin(painter, area, normalSkin_, true);
    else
        paintSkin(painter, area, pressedSkin_, false);
    painter.setOpacity(1.0);

    // The skins keep a shadow strip at the bottom; a pushed face sits a little lower.
    const double s = scaleOf(this);
    // Scales with the screen but never drops below 3. For a 100x50 button at scale 1 the margin is
    // 6, so adjusted(6,3,-6,-5) leaves a 88x42 content rect.
    const int margin = std::max(3, static_cast<int>(6 * s));
    QRect content = rect().adjusted(margin, margin / 2, -margin, -margin / 2 - 2);
    if (pushed) content.translate(0, 1);

    const QString shown = shownCaption();
    if (!icon().isNull()) {
        // With no caption the icon takes two thirds of the shorter side and is centred. With a
        // caption it is at most half the height, sits at the top, and the text area starts 2
        // pixels below it.
        const int side = shown.isEmpty() ? std::min(content.width(), content.height()) * 2 / 3
                                         : std::min(content.width(), content.height() / 2);
        const QSize size(side, side);
        QRect iconRect(QPoint(0, 0), size);
        if (shown.isEmpty()) {
            iconRect.moveCenter(content.center());
        } else {
            iconRect.moveCenter(QPoint(content.center().x(), content.top() + side / 2));
            content.setTop(iconRect.bottom() + 2);
        }
        icon().paint(&painter, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    }
    if (shown.isEmpty()) return;

    const QColor colour = !isEnabled() ? disabledColor_ : (pushed ? touchedColor_ : textColor_);
    painter.setPen(colour);
    // Fitting measures the text repeatedly, so it is redone only when the caption, the content
    // size or the base font changes. The one-pixel shift of a pushed face keeps the size and
    // reuses the fit.
    if (shown != fittedText_ || content.size() != fittedRect_.size() || font() != fittedBase_) {
        fittedText_ = shown;
        fittedRect_ = content;
        fittedBase_ = font();
        fitted_ = touchbutton_detail::fittingFont(font(), shown, content);
    }
    painter.setFont(fitted_);
    painter.drawText(content, touchbutton_detail::kTextFlags, shown);
}

void TouchButton::mousePressEvent(QMouseEvent* event)
{
    // Recomputed on every press: a press with another button, or one the guard accepts, clears the
    // flag.
    guardedPress_ = event->button() == Qt::LeftButton && !touchguard::acceptsPress(this);
    if (guardedPress_) {
        // The base handler is skipped, so the button never goes down and no clicked() follows.
        event->accept();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void TouchButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The release belonging to a swallowed press is swallowed too, and the flag is cleared for the
    // next press.
    if (guardedPress_ && event->button() == Qt::LeftButton) {
        guardedPress_ = false;
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && isDown() && !touchguard::isExposedAt(this, event->position().toPoint())) {
        // Lifted somewhere else, or the button was covered or hidden meanwhile.
        setDown(false);
        event->accept();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

}  // namespace tamzo::ui
