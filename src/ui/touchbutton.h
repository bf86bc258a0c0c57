#pragma once
// The touch button every screen is built of: a caption, a tag, an optional
// toggle state, normal and pressed skins by name and three text colours
// (normal, while touched, disabled). It is a QAbstractButton whose accessible
// name is its caption, so screen readers and automation tools find and press it.

#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtWidgets/QAbstractButton>

namespace tamzo::ui {

class TouchButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TouchButton(const QString& caption = {}, QWidget* parent = nullptr);

    // The caption as designed: "&&" shows as one "&" (a single "&" is dropped),
    // lines may be broken with "\n". The accessible name is the caption as shown.
    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    QString shownCaption() const;  // "Fish & Chips" for "Fish && Chips"

    // A picture-only button (arrows, logos) gets a descriptive accessible name.
    void setAccessibleDescriptionName(const QString& name);

    void setTag(const QVariant& tag) { tag_ = tag; }
    const QVariant& tag() const { return tag_; }

    void setSkins(const QString& normal, const QString& pressed);
    void setNormalSkin(const QString& skin);
    void setPressedSkin(const QString& skin);
    QString normalSkin() const { return normalSkin_; }
    QString pressedSkin() const { return pressedSkin_; }

    // Normal, touched and disabled text colours.
    void setTextColors(const QColor& normal, const QColor& touched, const QColor& disabled = QColor());
    QColor textColor() const { return textColor_; }
    QColor touchedTextColor() const { return touchedColor_; }

    // A toggle stays pressed until touched again (isChecked()).
    void setToggle(bool toggle) { setCheckable(toggle); }

    // An optional picture drawn above or instead of the caption (arrows).
    void setIcon(const QIcon& icon)
    {
        QAbstractButton::setIcon(icon);
        update();
    }

    // The caption as shown for a designed caption (the "&" rules above).
    static QString shownCaptionOf(const QString& caption);

    // Pressing from code runs the touch handler exactly as a touch would
    // (emits clicked()).
    void press() { click(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A press on a button that was not to be seen a moment ago (a panel over
    // it just closed, or its screen just opened) is passed over, and so is
    // its release; a release elsewhere than on this button, visible, clicks
    // nothing.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void paintFace(QPainter& painter, bool pushed) const;

    QString caption_;
    QVariant tag_;
    QString normalSkin_ = QStringLiteral("START_BLUE_1");
    QString pressedSkin_ = QStringLiteral("START_1_DOWN");
    QColor textColor_{Qt::white};
    QColor touchedColor_{Qt::white};
    QColor disabledColor_{0x9a, 0x9a, 0x9a};
    bool descriptiveName_ = false;
    bool guardedPress_ = false;  // the current press was passed over
    // The caption's fitted font, kept while caption, font and size stay.
    mutable QString fittedText_;
    mutable QRect fittedRect_;
    mutable QFont fittedBase_;
    mutable QFont fitted_;
};

}  // namespace tamzo::ui
