/*
 * Paints a LinesButton: its skin first, then each caption line in a row of its own inside scaled
 * margins, with the fonts shrunk in half-point steps until every line fits the content width.
 */
#include "ui/linesbutton.h"

#include "ui/design.h"
#include "ui/skins.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <algorithm>

namespace tamzo::ui {

void LinesButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const bool pushed = isDown();
    paintSkin(painter, QRectF(rect()), pushed ? pressedSkin() : normalSkin(), false);

    const double s = scaleOf(this);
    // Margins follow the screen's scale but never drop below 6 × 3 pixels; at scale 1.0 they are
    // 14 × 6, at 2.0 they are 28 × 12.
    const int marginX = std::max(6, static_cast<int>(14 * s));
    const int marginY = std::max(3, static_cast<int>(6 * s));
    QRect content = rect().adjusted(marginX, marginY, -marginX, -marginY - 2);
    // A pressed button shifts its text one pixel down, so the touch looks like a press.
    if (pushed) content.translate(0, 1);

    QString text = shownCaption();
    // Both separators become "\r", so a single split handles captions written either way.
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\r'));
    // Only the following lines are trimmed; the first line keeps its spaces.
    for (qsizetype i = 1; i < lines.size(); ++i) lines[i] = lines[i].trimmed();

    QFont first = font();
    first.setBold(true);
    QFont rest(monoFamily());
    rest.setStyleHint(QFont::Monospace);
    rest.setBold(false);
    const double start = font().pointSizeF() > 0 ? font().pointSizeF() : 12;
    // With a 12-point font the sizes tried are 12, 11.5, … down to 7.5, the last above 7.2; when
    // none fits, the fonts keep the last size tried, since each pass sets them before testing.
    for (double size = start; size > start * 0.6; size -= 0.5) {
        first.setPointSizeF(size);
        rest.setPointSizeF(size * 0.92);
        bool fits = QFontMetrics(first).horizontalAdvance(lines.value(0)) <= content.width();
        for (qsizetype i = 1; i < lines.size() && fits; ++i)
            fits = QFontMetrics(rest).horizontalAdvance(lines[i]) <= content.width();
        if (fits) break;
    }

    const QColor colour = pushed ? touchedTextColor() : textColor();
    QColor lighter = colour;
    lighter.setAlphaF(0.85);
    // At least two rows are reserved, so a one-line caption sits in the upper half; a content
    // height of 40 pixels with three lines gives rows of 13 pixels.
    const int rows = std::max(2, static_cast<int>(lines.size()));
    const int height = content.height() / rows;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        painter.setFont(i == 0 ? first : rest);
        painter.setPen(i == 0 ? colour : lighter);
        painter.drawText(QRect(content.left(), content.top() + static_cast<int>(i) * height, content.width(), height),
                         Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
    }
}

}  // namespace tamzo::ui
