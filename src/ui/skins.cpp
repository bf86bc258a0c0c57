/*
 * Draws the named button skins. A static table gives each name a colour and a kind, and paintSkin
 * looks the name up and draws a raised or pushed-in rounded button or a flat panel. Each drawing
 * goes through cachedPicture, which keys Qt's pixmap cache by name, size, state and device pixel
 * ratio, so a combination is painted once and copied after that. Empty or very large rectangles
 * skip the cache. textColorOn picks dark or white text for a fill, and the font helpers choose a
 * family once per run.
 */
#include "ui/skins.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>
#include <QtGui/QPixmapCache>

#include <algorithm>
#include <functional>
#include <map>

namespace tamzo::ui {

namespace skins_detail {

// Button and Key draw alike. Pressed draws pushed in whether or not it is held. Panel draws flat
// with a fixed corner.
enum class Kind { Button, Pressed, Key, Panel };

struct Skin {
    QColor colour;
    Kind kind = Kind::Button;
};

// Built once, on the first call, as a function-local static. Names are exact, case-sensitive map
// keys.
const std::map<QString, Skin>& table()
{
    static const std::map<QString, Skin> skins = [] {
        std::map<QString, Skin> m;
        const std::pair<const char*, QColor> categories[] = {
            {"BLACK", QColor(0x22, 0x22, 0x22)},        {"GRAY", QColor(0x5f, 0x63, 0x68)},
            {"GRAY_LIGHT", QColor(0xc4, 0xc8, 0xcc)},   {"GRAY_MEDIUM", QColor(0x8c, 0x92, 0x98)},
            {"GREEN", QColor(0x2e, 0x8b, 0x57)},        {"GREEN_LIGHT", QColor(0x7c, 0xcf, 0x8a)},
            {"MAROON", QColor(0x7b, 0x1e, 0x2b)},       {"ORANGE", QColor(0xe8, 0x73, 0x1c)},
            {"ORANGE_LIGHT", QColor(0xf6, 0xb2, 0x6b)}, {"PINK", QColor(0xe5, 0x8f, 0xb1)},
            {"PURPLE", QColor(0x6a, 0x3d, 0x9a)},       {"PURPLE_LIGHT", QColor(0xb3, 0x9d, 0xdb)},
            {"RED", QColor(0xc6, 0x28, 0x28)},          {"WHITE", QColor(0xf5, 0xf5, 0xf5)},
            {"YELLOW", QColor(0xf2, 0xc2, 0x30)},       {"YELLOW_LIGHT", QColor(0xf9, 0xe0, 0x8b)},
        };
        for (const auto& [name, colour] : categories)
            m[QStringLiteral("CATEGORY_BUTTON_") + QLatin1String(name)] = {colour, Kind::Button};
        // A copy of the PURPLE_LIGHT entry, so both names draw the same.
        m[QStringLiteral("CATEGORY_BUTTON__PURPLE_LIGHT")] = m[QStringLiteral("CATEGORY_BUTTON_PURPLE_LIGHT")];

        const std::pair<const char*, QColor> starts[] = {
            {"BLUE", QColor(0x1f, 0x5f, 0xa8)},   {"GREEN", QColor(0x2e, 0x8b, 0x57)},
            {"MAROON", QColor(0x7b, 0x1e, 0x2b)}, {"PURPLE", QColor(0x6a, 0x3d, 0x9a)},
            {"YELLOW", QColor(0xf2, 0xc2, 0x30)},
        };
        for (const auto& [name, colour] : starts) {
            // The four shapes of a colour differ a little in depth.
            const QColor variants[] = {colour, colour.lighter(110), colour.darker(110), colour.lighter(104)};
            for (int n = 1; n <= 4; ++n)
                m[QStringLiteral("START_%1_%2").arg(QLatin1String(name)).arg(n)] = {variants[n - 1], Kind::Button};
        }
        // All four _DOWN skins share one dark blue and the Pressed kind.
        for (int n = 1; n <= 4; ++n)
            m[QStringLiteral("START_%1_DOWN").arg(n)] = {QColor(0x12, 0x3a, 0x66), Kind::Pressed};

        m[QStringLiteral("KEY")] = {QColor(0xe6, 0xe9, 0xed), Kind::Key};
        m[QStringLiteral("KEY_ACTION")] = {QColor(0x2e, 0x8b, 0x57), Kind::Key};
        m[QStringLiteral("PANEL")] = {palette::panel, Kind::Panel};
        return m;
    }();
    return skins;
}

double radiusFor(const QRectF& rect)
{
    // The corner radius is 11% of the shorter side, kept between 3 and 12. A 60×40 button gets
    // 4.4; a 200×150 one gets 12.
    return std::clamp(std::min(rect.width(), rect.height()) * 0.11, 3.0, 12.0);
}

void paintButton(QPainter& painter, const QRectF& outer, const QColor& colour, bool pressed)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double radius = radiusFor(outer);
    // A soft shadow under a raised button; a pressed one sits flat, one pixel lower.
    QRectF body = outer.adjusted(0.5, 0.5, -0.5, -2.5);
    if (pressed) {
        body.translate(0, 1.5);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 70));
        painter.drawRoundedRect(body.translated(0, 2), radius, radius);
    }

    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    if (pressed) {
        fill.setColorAt(0, colour.darker(150));
        fill.setColorAt(1, colour.darker(125));
    } else {
        fill.setColorAt(0, colour.lighter(112));
        fill.setColorAt(1, colour.darker(108));
    }
    painter.setBrush(fill);
    painter.setPen(QPen(colour.darker(pressed ? 190 : 150), 1.0));
    painter.drawRoundedRect(body, radius, radius);

    QPainterPath inside;
    inside.addRoundedRect(body.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    // Clipping to the inset outline keeps the inner shadow and the highlight inside the border.
    painter.setClipPath(inside);
    painter.setBrush(Qt::NoBrush);
    if (pressed) {
        // An inner shadow along the top edge: the button is pushed in.
        painter.setPen(QPen(QColor(0, 0, 0, 90), 3.0));
        // The rectangle reaches 4 px below the body, so inside the clip only its top stroke shows.
        painter.drawRoundedRect(body.adjusted(0, 0, 0, 4), radius, radius);
    } else {
        // A faint highlight along the top edge.
        painter.setPen(QPen(QColor(255, 255, 255, 80), 1.0));
        painter.drawLine(QPointF(body.left() + radius, body.top() + 1.5),
                         QPointF(body.right() - radius, body.top() + 1.5));
    }
    painter.restore();
}

void paintPanel(QPainter& painter, const QRectF& rect, const QColor& colour, bool pressed)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double radius = 6.0;
    painter.setPen(QPen(colour.darker(pressed ? 170 : 135), 1.0));
    painter.setBrush(pressed ? colour.darker(112) : colour);
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.restore();
}

}  // namespace skins_detail

QStringList skinNames()
{
    QStringList names;
    // std::map iteration gives the names in sorted order.
    for (const auto& entry : skins_detail::table()) names << entry.first;
    return names;
}

bool isSkin(const QString& name)
{
    return skins_detail::table().count(name) > 0;
}

QColor skinColor(const QString& name)
{
    const auto& skins = skins_detail::table();
    const auto it = skins.find(name);
    // An unknown name gives an invalid QColor.
    return it == skins.end() ? QColor() : it->second.colour;
}

void paintSkin(QPainter& painter, const QRectF& rect, const QString& name)
{
    paintSkin(painter, rect, name, false);
}

namespace {

// Declared ahead because paintSkin calls it before its definition.
void paintSkinDirect(QPainter& painter, const QRectF& rect, const QString& name, bool pressed);

}  // namespace

QPixmap cachedPicture(const QString& key, QSize size, double ratio, const std::function<void(QPainter&)>& paint)
{
    // Runs once: the cache limit (in kilobytes) is raised to at least 64 MB and never lowered.
    static const bool roomy = [] {
        QPixmapCache::setCacheLimit(std::max(QPixmapCache::cacheLimit(), 64 * 1024));
        return true;
    }();
    (void)roomy;
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        // The pixmap is sized in device pixels, and setting the ratio lets paint use logical
        // coordinates. A 100×40 size at ratio 2 gives a 200×80 pixel pixmap.
        picture = QPixmap((QSizeF(size) * ratio).toSize());
        picture.setDevicePixelRatio(ratio);
        // A transparent start lets the rounded corners and the shadow blend with what lies
        // underneath.
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        paint(p);
        p.end();
        // The picture is returned even if the cache does not keep it; in that case it is simply
        // painted again on the next call.
        QPixmapCache::insert(key, picture);
    }
    return picture;
}

void paintSkin(QPainter& painter, const QRectF& rect, const QString& name, bool pressed)
{
    // A skin is drawn once per name, size and state and then copied: a screen
    // of touch buttons repaints in a fraction of the time the gradients and
    // rounded outlines take to draw.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // toSize rounds, so a rect 99.6 wide is cached and drawn as 100 wide from the rect's top-left.
    const QSize size = rect.size().toSize();
    // Empty rectangles, and those over 2000 px on a side, are drawn straight onto the painter and
    // never cached.
    if (size.isEmpty() || size.width() > 2000 || size.height() > 2000) {
        paintSkinDirect(painter, rect, name, pressed);
        return;
    }
    // The key includes the ratio, so one skin on screens with different pixel ratios gets separate
    // pictures.
    const QString key = QStringLiteral("tamzo-skin:%1:%2x%3:%4:%5")
                            .arg(name)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(pressed ? 1 : 0)
                            .arg(ratio);
    const QPixmap picture = cachedPicture(
        key, size, ratio, [&](QPainter& p) { paintSkinDirect(p, QRectF(QPointF(0, 0), QSizeF(size)), name, pressed); });
    painter.drawPixmap(rect.topLeft(), picture);
}

namespace {

void paintSkinDirect(QPainter& painter, const QRectF& rect, const QString& name, bool pressed)
{
    const auto& skins = skins_detail::table();
    const auto it = skins.find(name);
    if (it == skins.end()) {
        // An unknown name draws the grey also used for CATEGORY_BUTTON_GRAY_MEDIUM.
        skins_detail::paintButton(painter, rect, QColor(0x8c, 0x92, 0x98), pressed);
        return;
    }
    const skins_detail::Skin& skin = it->second;
    switch (skin.kind) {
    case skins_detail::Kind::Panel: skins_detail::paintPanel(painter, rect, skin.colour, pressed); break;
    case skins_detail::Kind::Pressed:
        // Always drawn pushed in. It is lighter by 150 when not pressed and darker by 130 when
        // pressed, so a held one looks deeper.
        skins_detail::paintButton(painter, rect, pressed ? skin.colour.darker(130) : skin.colour.lighter(150), true);
        break;
    case skins_detail::Kind::Button:
    case skins_detail::Kind::Key: skins_detail::paintButton(painter, rect, skin.colour, pressed); break;
    }
}

}  // namespace

QColor textColorOn(const QColor& fill)
{
    // Relative luminance, roughly: light fills take dark text.
    const double luminance = 0.2126 * fill.redF() + 0.7152 * fill.greenF() + 0.0722 * fill.blueF();
    return luminance > 0.55 ? palette::text : palette::textOnDark;
}

QString sansFamily()
{
    // The font database is asked once and the answer kept for the run. The fallback family is used
    // without checking that it exists.
    static const QString family = QFontDatabase::hasFamily(QStringLiteral("Liberation Sans"))
                                      ? QStringLiteral("Liberation Sans")
                                      : QStringLiteral("DejaVu Sans");
    return family;
}

QString monoFamily()
{
    static const QString family = QFontDatabase::hasFamily(QStringLiteral("Liberation Mono"))
                                      ? QStringLiteral("Liberation Mono")
                                      : QStringLiteral("DejaVu Sans Mono");
    return family;
}

}  // namespace tamzo::ui
