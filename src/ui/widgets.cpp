/*
 * Builds the shared widgets and factories the screens are made of. StatusMark polls a text source.
 * Panel paints a cached rounded card and reports its visibility changes to the touch guard. Label
 * can shrink an amount to fit its width. NumberPad and OnScreenKeyboard are KeyAreas that lay out
 * TouchButtons in design units and emit or type what is pressed. Messages go to a sink installed
 * on the parent chain or the application, and only without one to a modal QMessageBox. The make*
 * functions create, name, style and place controls.
 */
#include "ui/widgets.h"

#include "ui/touchguard.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPixmap>
#include <QtGui/QPixmapCache>

#include "ui/design.h"
#include "ui/skins.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtCore/QVariant>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tamzo::ui {

namespace widgets_detail {

// Space between keys in the design units the layouts work in.
constexpr int kGap = 6;

void styleKey(TouchButton* key, bool action)
{
    // An empty pressed skin makes the key paint its normal skin when pushed, and the text keeps
    // one colour.
    key->setSkins(action ? QStringLiteral("KEY_ACTION") : QStringLiteral("KEY"), QString());
    const QColor text = action ? palette::textOnDark : palette::text;
    key->setTextColors(text, text);
}

// The dynamic property a message sink is installed in.
constexpr const char* kMessageSinkProperty = "tamzoMessageSink";

QString normalisedText(const QString& text)
{
    QString out = text;
    // CRLF is replaced first so it becomes one newline, not two: "a\r\nb\rc" gives "a\nb\nc".
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(u'\r', u'\n');
    return out;
}

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    }
    // Reached only for a value outside the enumeration.
    return QMessageBox::NoIcon;
}

// Runs a message box with big touch buttons; returns the button pressed.
QMessageBox::StandardButton runBox(QWidget* parent, const QString& text, const QString& title, MessageIcon icon,
                                   QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    const double scale = scaleOf(parent);
    QMessageBox box(parent);
    box.setIcon(boxIcon(icon));
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(normalisedText(text));
    box.setStandardButtons(buttons);
    box.setDefaultButton(defaultButton);
    QFont font(sansFamily());
    // Scales the text and the button minimum: at scale 1.5 the text is 21pt and buttons are at
    // least 165x81.
    font.setPointSizeF(14 * scale);
    box.setFont(font);
    QFont buttonFont = font;
    buttonFont.setBold(true);
    for (QAbstractButton* button : box.buttons()) {
        button->setFont(buttonFont);
        // Standard button texts may carry "&" mnemonics, which are stripped so no underline shows.
        button->setText(TouchButton::shownCaptionOf(button->text()));  // no mnemonic underlines
        button->setMinimumSize(static_cast<int>(std::lround(110 * scale)), static_cast<int>(std::lround(54 * scale)));
        button->setFocusPolicy(Qt::NoFocus);
    }
    box.exec();
    // Closing the box without a button leaves clickedButton null, which maps to NoButton, so
    // askYesNo reads it as No.
    return box.standardButton(box.clickedButton());
}

}  // namespace widgets_detail

// ---------------------------------------------------------------- StatusMark

StatusMark::StatusMark(std::function<QString()> source, int intervalMs, QWidget* parent)
    : TouchButton(QString(), parent), source_(std::move(source))
{
    setSkins(QStringLiteral("CATEGORY_BUTTON_RED"), QStringLiteral("START_MAROON_1"));
    setTextColors(Qt::white, Qt::white);
    // Parented to the mark, so it stops and is deleted with it. The mark starts hidden until a
    // refresh returns text.
    auto* timer = new QTimer(this);
    timer->setInterval(intervalMs);
    connect(timer, &QTimer::timeout, this, &StatusMark::refresh);
    timer->start();
    hide();
}

void StatusMark::refresh()
{
    const QString text = source_ ? source_() : QString();
    // Updating only on a change avoids a relayout and repaint on every tick.
    if (text != caption()) setCaption(text);
    setVisible(!text.isEmpty());
}

// ---------------------------------------------------------------- Panel

Panel::Panel(QWidget* parent) : QFrame(parent)
{
    // The panel paints its own rounded card; the corners show what is behind.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_StyledBackground, false);
    setFill(palette::panel);
}

void Panel::setFill(const QColor& colour)
{
    fill_ = colour;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    pal.setColor(QPalette::WindowText, textColorOn(colour));
    setPalette(pal);
    update();
}

void Panel::showOver()
{
    // Raising a panel that is already shown can cover buttons, so it counts as a change. A hidden
    // panel is reported by setVisible, which show() goes through.
    if (isVisible()) touchguard::noteChange();  // raised over what was seen
    show();
    raise();
}

void Panel::setVisible(bool visible)
{
    // Reported before the change, and only for a real change in a visible window, so the snapshot
    // is what a person could see.
    if (visible != isVisible() && window()->isVisible()) touchguard::noteChange();
    QFrame::setVisible(visible);
}

void Panel::paintEvent(QPaintEvent*)
{
    // Drawn once per size and colour, then copied (panels repaint under every
    // touch on the buttons they hold).
    const double ratio = devicePixelRatioF();
    // Corner radius scales with the screen, with a floor of 3 pixels.
    const double radius = std::max(3.0, 6.0 * scaleOf(this));
    const QString key = QStringLiteral("tamzo-panel:%1x%2:%3:%4:%5")
                            .arg(width())
                            .arg(height())
                            .arg(fill_.rgba())
                            .arg(radius)
                            .arg(ratio);
    const QPixmap picture = cachedPicture(key, size(), ratio, [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing, true);
        // The border is darker than the fill, more so for dark fills (160 versus 140).
        p.setPen(QPen(fill_.darker(fill_.lightness() > 128 ? 140 : 160), 1.0));
        p.setBrush(fill_);
        // Inset by half a pixel so the one-pixel outline lies inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    });
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture);
}

// ---------------------------------------------------------------- Label

Label::Label(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    QFont font;
    font.setFamily(sansFamily());
    setFont(font);
    setAttribute(Qt::WA_Hover, false);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

Label* Label::amount(QWidget* parent)
{
    auto* label = new Label(QString(), parent);
    QFont font;
    font.setFamily(monoFamily());
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only amount labels shrink their font and fall back to "###".
    label->fitToWidth_ = true;
    return label;
}

QFont Label::shownFont() const
{
    QFont f = font();
    if (!fitToWidth_ || text().isEmpty()) return f;
    // Available width inside the contents, less both margins and two spare pixels.
    const int room = contentsRect().width() - 2 * margin() - 2;
    const double start = f.pointSizeF() > 0 ? f.pointSizeF() : kBaseFontPoints;
    // The font may shrink to half its size but not below kMinAmountPoints. Sizes are tried in
    // half-point steps, and the floor is returned when none fits.
    const double floor = std::max(kMinAmountPoints, start / 2);
    for (double size = start; size >= floor; size -= 0.5) {
        f.setPointSizeF(size);
        if (QFontMetrics(f).horizontalAdvance(text()) <= room) return f;
    }
    f.setPointSizeF(floor);
    return f;
}

QString Label::shownText() const
{
    if (!fitToWidth_ || text().isEmpty()) return text();
    const QFont f = shownFont();
    const int room = contentsRect().width() - 2 * margin() - 2;
    // Even the floor size is too wide: "###" is shown instead of clipped digits.
    return QFontMetrics(f).horizontalAdvance(text()) <= room ? text() : QStringLiteral("###");
}

void Label::paintEvent(QPaintEvent* event)
{
    // Rich text and ordinary labels keep QLabel's own drawing.
    if (!fitToWidth_ || textFormat() == Qt::RichText) {
        QLabel::paintEvent(event);
        return;
    }
    // The frame only: the text is drawn here, fitted to the width, instead of QLabel's.
    QFrame::paintEvent(event);  // NOLINT(bugprone-parent-virtual-call) clazy:exclude=skipped-base-method
    QPainter painter(this);
    painter.setFont(shownFont());
    // The colour group follows the enabled state, so a disabled amount uses the disabled
    // foreground colour.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    painter.drawText(box, static_cast<int>(alignment()), shownText());
}

// ---------------------------------------------------------------- KeyArea

bool KeyArea::event(QEvent* event)
{
    // Setting the design rectangle property re-lays out the keys in design units.
    if (event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kDesignRectProperty) {
        const QRect rect = designRect(this);
        layoutKeys(rect.width(), rect.height());
    }
    return QWidget::event(event);
}

void KeyArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Unplaced and sized by a layout: the keys follow the size.
    if (designRect(this).isValid()) return;
    const double scale = scaleOf(this);
    // Converts pixels to design units: 492x600 at scale 2 lays out as 246x300.
    layoutKeys(static_cast<int>(width() / scale), static_cast<int>(height() / scale));
}

// ---------------------------------------------------------------- NumberPad

NumberPad::NumberPad(const QString& digitPrefix, const QString& backName, const QString& enterName, QWidget* parent)
    : KeyArea(parent)
{
    for (int d = 0; d <= 9; ++d) {
        auto* key = new TouchButton(QString::number(d), this);
        key->setObjectName(QStringLiteral("%1_%2").arg(digitPrefix).arg(d));
        key->setTag(d);
        widgets_detail::styleKey(key, false);
        // Each digit key carries its digit as a tag and in its object name "prefix_d", and emits
        // it when clicked.
        connect(key, &QAbstractButton::clicked, this, [this, d] { emit digitPressed(d); });
        digits_[static_cast<size_t>(d)] = key;
    }
    back_ = new TouchButton(QStringLiteral("\u25C4"), this);
    back_->setObjectName(backName);
    back_->setAccessibleDescriptionName(QStringLiteral("Back"));
    widgets_detail::styleKey(back_, false);
    connect(back_, &QAbstractButton::clicked, this, &NumberPad::backPressed);

    enter_ = new TouchButton(QStringLiteral("Enter"), this);
    enter_->setObjectName(enterName);
    widgets_detail::styleKey(enter_, true);
    connect(enter_, &QAbstractButton::clicked, this, &NumberPad::enterPressed);

    constexpr int kWidth = 246;
    constexpr int kHeight = 300;
    resize(kWidth, kHeight);
    // Lays the keys out once at the design size, before any placement or resize.
    layoutKeys(kWidth, kHeight);
}

void NumberPad::layoutKeys(int width, int height)
{
    using widgets_detail::kGap;
    // For 246x300: keys are (246-12)/3 = 78 wide and (300-18)/4 = 70.5 high, with a font of
    // clamp(21.15, 12, 24) = 21.15pt.
    const double keyW = (width - 2.0 * kGap) / 3.0;
    const double keyH = (height - 3.0 * kGap) / 4.0;
    const double points = std::clamp(keyH * 0.30, 12.0, 24.0);
    auto put = [&](TouchButton* key, int row, int column) {
        // Both edges are rounded from exact positions, so rounding never adds up. Column 1 spans
        // 84 to 162.
        const int x = static_cast<int>(std::lround(column * (keyW + kGap)));
        const int y = static_cast<int>(std::lround(row * (keyH + kGap)));
        const int right = static_cast<int>(std::lround(column * (keyW + kGap) + keyW));
        const int bottom = static_cast<int>(std::lround(row * (keyH + kGap) + keyH));
        place(key, QRect(x, y, right - x, bottom - y), points);
    };
    // 1 2 3 / 4 5 6 / 7 8 9 / back 0 enter
    for (int d = 1; d <= 9; ++d) put(digits_[static_cast<size_t>(d)], (d - 1) / 3, (d - 1) % 3);
    put(back_, 3, 0);
    put(digits_[0], 3, 1);
    put(enter_, 3, 2);
    // Placed after the loop so it overrides the size just given to Enter. At 21.15pt Enter gets
    // 15.86pt.
    setDesignFontSize(enter_, std::max(12.0, points * 0.75));
}

// ---------------------------------------------------------------- OnScreenKeyboard

OnScreenKeyboard::OnScreenKeyboard(QWidget* parent) : KeyArea(parent)
{
    const QString digits = QStringLiteral("1234567890");
    for (int i = 0; i < digits.size(); ++i) {
        const QString digit(digits[i]);
        // Row 0: ten digits in columns 0 to 9, then back in column 10.
        auto* key = addKey(QStringLiteral("key_") + digit, digit, 0, i, 1);
        connect(key, &QAbstractButton::clicked, this, [this, digit] { type(digit); });
    }
    auto* back = addKey(QStringLiteral("key_BACK"), QStringLiteral("\u25C4"), 0, 10, 1);
    back->setAccessibleDescriptionName(QStringLiteral("Back"));
    connect(back, &QAbstractButton::clicked, this, [this] {
        // Acts on both targets when both are set.
        if (target_) target_->backspace();
        if (textTarget_) textTarget_->textCursor().deletePreviousChar();
    });

    const QString rows[] = {QStringLiteral("QWERTYUIOP"), QStringLiteral("ASDFGHJKL"), QStringLiteral("ZXCVBNM")};
    // The letter rows start half a key further right each time. With ZXCVBNM from 1.5 to 8.5, Caps
    // (0 to 1.5) and Enter (8.5 to 11) fill row 3.
    const double starts[] = {0.5, 1.0, 1.5};
    for (int r = 0; r < 3; ++r) {
        for (int i = 0; i < rows[r].size(); ++i) {
            const QString letter(rows[r][i]);
            auto* key = addKey(QStringLiteral("key_") + letter, letter, r + 1, starts[r] + i, 1);
            // Captures the upper-case letter and lowers it when caps is off at the moment of the
            // click.
            connect(key, &QAbstractButton::clicked, this, [this, letter] { type(caps_ ? letter : letter.toLower()); });
            letters_.push_back(key);
        }
    }
    capsKey_ = addKey(QStringLiteral("key_CAPS"), QStringLiteral("Caps"), 3, 0, 1.5);
    capsKey_->setToggle(true);
    capsKey_->setChecked(caps_);
    // Clicking a checkable button already flips its checked state. setCaps then sets the same
    // value and recaptions the letters.
    connect(capsKey_, &QAbstractButton::clicked, this, [this] { setCaps(!caps_); });

    auto* enter = addKey(QStringLiteral("key_ENTER"), QStringLiteral("Enter"), 3, 8.5, 2.5);
    widgets_detail::styleKey(enter, true);
    connect(enter, &QAbstractButton::clicked, this, &OnScreenKeyboard::enterPressed);

    auto* space = addKey(QStringLiteral("key_SPACE"), QStringLiteral("Space"), 4, 2, 6);
    connect(space, &QAbstractButton::clicked, this, [this] { type(QStringLiteral(" ")); });

    // Punctuation names are written with ("Chef's Salad", "Table #4 (patio)").
    const struct {
        const char* name;
        const char* character;
        int row;
        double column;
    } punctuation[] = {
        {"key_COMMA", ",", 2, 10}, {"key_APOSTROPHE", "'", 4, 0}, {"key_QUOTE", "\"", 4, 1},
        {"key_HASH", "#", 4, 8},   {"key_LPAREN", "(", 4, 9},     {"key_RPAREN", ")", 4, 10},
    };
    for (const auto& p : punctuation) {
        const QString character = QString::fromLatin1(p.character);
        // Row 4 holds the apostrophe, quote, space (columns 2 to 8), hash and parentheses. The
        // comma ends row 2 after L.
        auto* key = addKey(QString::fromLatin1(p.name), character, p.row, p.column, 1);
        connect(key, &QAbstractButton::clicked, this, [this, character] { type(character); });
    }

    constexpr int kWidth = 780;
    constexpr int kHeight = 250;
    resize(kWidth, kHeight);
    layoutKeys(kWidth, kHeight);
}

TouchButton* OnScreenKeyboard::addKey(const QString& name, const QString& caption, int row, double column, double width)
{
    auto* key = new TouchButton(caption, this);
    key->setObjectName(name);
    widgets_detail::styleKey(key, false);
    // Geometry is stored in grid units for layoutKeys: row, start column and width in keys.
    keys_.push_back({key, row, column, width});
    return key;
}

TouchButton* OnScreenKeyboard::key(const QString& objectName) const
{
    for (const Key& k : keys_) {
        // Linear search by object name, returning null when no key has the name.
        if (k.button->objectName() == objectName) return k.button;
    }
    return nullptr;
}

void OnScreenKeyboard::layoutKeys(int width, int height)
{
    using widgets_detail::kGap;
    constexpr double kColumns = 11.0;
    constexpr int kRows = 5;
    // One unit is a key plus its gap. Each right edge is pulled back by kGap so the last key ends
    // at the width. At 780 wide the unit is 786/11 ≈ 71.45, so key 0 spans 0 to 65 and column 10
    // ends at 780.
    const double unit = (width + kGap) / kColumns;
    const double rowH = (height + kGap) / static_cast<double>(kRows);
    // For 250 high, rows are 51.2 apart and the font is clamp(45.2*0.36, 10, 20) ≈ 16.27pt.
    const double points = std::clamp((rowH - kGap) * 0.36, 10.0, 20.0);
    for (const Key& k : keys_) {
        const int x = static_cast<int>(std::lround(k.column * unit));
        const int right = static_cast<int>(std::lround((k.column + k.width) * unit)) - kGap;
        const int y = static_cast<int>(std::lround(k.row * rowH));
        const int bottom = static_cast<int>(std::lround((k.row + 1) * rowH)) - kGap;
        place(k.button, QRect(x, y, right - x, bottom - y), points);
    }
}

void OnScreenKeyboard::setCaps(bool on)
{
    caps_ = on;
    if (capsKey_) capsKey_->setChecked(on);
    for (TouchButton* key : letters_) {
        // The letter comes from the object name after "key_", so "key_Q" gives "Q". Letter keys
        // depend on that naming.
        const QString letter = key->objectName().mid(4);
        key->setCaption(on ? letter : letter.toLower());
    }
}

void OnScreenKeyboard::type(const QString& text)
{
    // Text goes to every target that is set.
    if (target_) target_->insert(text);
    if (textTarget_) textTarget_->insertPlainText(text);
}

// ---------------------------------------------------------------- messages

bool MessageRecorder::deliver(const MessageRecord& message, bool question)
{
    records_.push_back(message);
    // Every message is recorded. Questions are answered with the recorder's preset reply,
    // everything else with true.
    return question ? yes_ : true;
}

void installMessageSink(QObject* holder, MessageSink* sink)
{
    if (!holder) return;
    // Stored as a plain pointer in a dynamic property that does not keep the sink alive. A null
    // sink stores an invalid value, which removes the property.
    holder->setProperty(widgets_detail::kMessageSinkProperty,
                        sink ? QVariant::fromValue(static_cast<void*>(sink)) : QVariant());
}

MessageSink* installedMessageSink(const QObject* holder)
{
    if (!holder) return nullptr;
    return static_cast<MessageSink*>(holder->property(widgets_detail::kMessageSinkProperty).value<void*>());
}

MessageSink* messageSinkFor(const QWidget* parent)
{
    // The nearest widget up the parent chain with a sink wins, then the application's. Null means
    // a real box is shown.
    for (const QWidget* w = parent; w; w = w->parentWidget())
        if (MessageSink* sink = installedMessageSink(w)) return sink;
    return installedMessageSink(QCoreApplication::instance());
}

void showWarning(QWidget* parent, const QString& text)
{
    showMessage(parent, text, QStringLiteral("TAMZO"), MessageIcon::Warning);
}

void showMessage(QWidget* parent, const QString& text, const QString& title, MessageIcon icon)
{
    if (MessageSink* sink = messageSinkFor(parent)) {
        // A sink receives the normalised text and no box is shown.
        sink->deliver({widgets_detail::normalisedText(text), title, icon}, false);
        return;
    }
    widgets_detail::runBox(parent, text, title, icon, QMessageBox::Ok, QMessageBox::Ok);
}

bool askYesNo(QWidget* parent, const QString& text, const QString& title, MessageIcon icon)
{
    if (MessageSink* sink = messageSinkFor(parent))
        return sink->deliver({widgets_detail::normalisedText(text), title, icon}, true);
    // No is the default button, so an accidental confirm answers No.
    return widgets_detail::runBox(parent, text, title, icon, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

TouchButton* makeButton(QWidget* parent, const QString& objectName, const QString& caption, const QString& skin,
                        const QString& pressedSkin, const QRect& designRect, double points)
{
    auto* b = new TouchButton(caption, parent);
    b->setObjectName(objectName);
    b->setSkins(skin, pressedSkin);
    // Text colours are chosen against the skin's colour. The touched colour follows the pressed
    // skin when one is given.
    const QColor text = textColorOn(skinColor(skin));
    const QColor touched = pressedSkin.isEmpty() ? text : textColorOn(skinColor(pressedSkin));
    b->setTextColors(text, touched);
    b->setFocusPolicy(Qt::NoFocus);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    place(b, designRect, points);
    return b;
}

Panel* makePanel(QWidget* parent, const QString& objectName, const QRect& designRect, const QColor& fill)
{
    auto* p = new Panel(parent);
    p->setObjectName(objectName);
    p->setFill(fill);
    place(p, designRect);
    return p;
}

QLineEdit* makeKeypadField(QWidget* parent, const QString& objectName, const QString& accessibleName,
                           const QRect& designRect, double points, const QColor& border, int radius)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setAccessibleName(accessibleName);
    // Read-only and unfocusable: its contents are set from code, not typed into.
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont mono(monoFamily());
    mono.setStyleHint(QFont::Monospace);
    mono.setBold(true);
    field->setFont(mono);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: white; color: #1a1a1a; border: 2px solid %1; "
                                        "border-radius: %2px; padding: 0 8px; }")
                             .arg(border.name())
                             .arg(radius));
    place(field, designRect, points);
    return field;
}

QLineEdit* makeTextField(QWidget* parent, const QString& objectName, const QString& accessibleName,
                         const QRect& designRect, double points)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setAccessibleName(accessibleName);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    field->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; color: #1a1a1a; border: 1px solid #8a96a8; "
                       "border-radius: 4px; padding: 0 6px; }"));
    place(field, designRect, points);
    return field;
}

QLineEdit* makeAmountField(QWidget* parent, const QString& objectName, const QRect& designRect, double points)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setAccessibleName(QStringLiteral("Amount tendered"));
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    QFont mono(monoFamily());
    mono.setStyleHint(QFont::Monospace);
    mono.setBold(true);
    field->setFont(mono);
    field->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; color: #1a1a1a; border: 3px solid #f08a24; "
                       "border-radius: 6px; padding: 0 12px; }"));
    place(field, designRect, points);
    return field;
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    widget->setPalette(p);
}

Label* makeLabel(QWidget* parent, const QString& objectName, const QString& text, const QRect& designRect,
                 double points, bool bold, Qt::Alignment align)
{
    auto* l = new Label(text, parent);
    l->setObjectName(objectName);
    l->setAlignment(align);
    QFont f = l->font();
    f.setBold(bold);
    l->setFont(f);
    place(l, designRect, points);
    return l;
}

Label* makeLabel(QWidget* parent, const QString& objectName, const QString& text, const QRect& designRect,
                 double points, bool bold, Qt::Alignment align, const QColor& colour)
{
    Label* l = makeLabel(parent, objectName, text, designRect, points, bold, align);
    setTextColour(l, colour);
    return l;
}

Label* makeAmountLabel(QWidget* parent, const QString& objectName, const QRect& designRect, double points,
                       const QColor& colour, bool bold)
{
    Label* a = Label::amount(parent);
    a->setObjectName(objectName);
    QFont f = a->font();
    f.setBold(bold);
    a->setFont(f);
    setTextColour(a, colour);
    place(a, designRect, points);
    return a;
}

void scrollByPage(QAbstractItemView* view, int direction)
{
    QScrollBar* bar = view->verticalScrollBar();
    // Moves a page less one step so a line stays in view, and at least 1. A page step of 10 moves
    // 9.
    bar->setValue(bar->value() + direction * std::max(1, bar->pageStep() - 1));
}

PageKeys makePageKeys(QWidget* parent, QAbstractItemView* view, const QString& upName, const QString& downName,
                      const QString& what, const QRect& upRect, const QRect& downRect, double points)
{
    PageKeys keys;
    keys.up = makeButton(parent, upName, QStringLiteral("\u25B2"), QStringLiteral("KEY"), QStringLiteral("KEY"), upRect,
                         points);
    // The arrow captions are pictures, so screen readers get "Earlier"/"Later" plus what is
    // listed.
    keys.up->setAccessibleDescriptionName(QStringLiteral("Earlier ") + what);
    keys.down = makeButton(parent, downName, QStringLiteral("\u25BC"), QStringLiteral("KEY"), QStringLiteral("KEY"),
                           downRect, points);
    keys.down->setAccessibleDescriptionName(QStringLiteral("Later ") + what);
    // The view is the connection context, so the arrows stop acting once the view is destroyed.
    QObject::connect(keys.up, &QAbstractButton::clicked, view, [view] { scrollByPage(view, -1); });
    QObject::connect(keys.down, &QAbstractButton::clicked, view, [view] { scrollByPage(view, 1); });
    return keys;
}

}  // namespace tamzo::ui
