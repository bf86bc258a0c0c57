#pragma once
// The other pieces of the touch toolkit: panels shown over one another, labels,
// the number pad, the on-screen keyboard and the system's message boxes.

#include "ui/touchbutton.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>

#include <array>

namespace tamzo::ui {

// A panel that is shown over the screen (and raised) or hidden, never created
// and destroyed on the way. Draws a light card with a border, or a colour.
class Panel : public QFrame {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);
    void setFill(const QColor& colour);
    QColor fill() const { return fill_; }
    // Shows the panel on top of its siblings.
    void showOver();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
};

// A label of the touch screens (sans family, no mouse hover effects). Amounts
// use the fixed-pitch face, right-aligned: Label::amount().
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString& text = {}, QWidget* parent = nullptr);
    static Label* amount(QWidget* parent = nullptr);
};

// A number pad: digit keys 0 to 9 (objectName prefix + "_0" … "_9", e.g.
// btnNumber_0), a back key and an enter key (objectNames given). Big keys,
// laid out 3 × 4 like a telephone keypad with 0, back and enter at the bottom.
class NumberPad : public QWidget {
    Q_OBJECT
public:
    NumberPad(const QString& digitPrefix, const QString& backName, const QString& enterName, QWidget* parent = nullptr);
    TouchButton* digit(int d) const { return digits_[static_cast<size_t>(d)]; }
    TouchButton* back() const { return back_; }
    TouchButton* enter() const { return enter_; }
    // Places the keys inside the pad's own rectangle (called on placement).
    void layoutKeys(int width, int height);

signals:
    void digitPressed(int digit);
    void backPressed();
    void enterPressed();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::array<TouchButton*, 10> digits_{};
    TouchButton* back_ = nullptr;
    TouchButton* enter_ = nullptr;
};

// The on-screen keyboard: letters, digits, space, back, caps, enter; types
// into the line edit it is attached to.
class OnScreenKeyboard : public QWidget {
    Q_OBJECT
public:
    explicit OnScreenKeyboard(QWidget* parent = nullptr);
    void attach(QLineEdit* target) { target_ = target; }
    bool capsOn() const { return caps_; }
    void setCaps(bool on);
    // The key with an objectName ("key_A", "key_7", "key_SPACE", "key_BACK",
    // "key_CAPS", "key_ENTER"), or null.
    TouchButton* key(const QString& objectName) const;
    // Places the keys inside the keyboard's own rectangle (called on placement).
    void layoutKeys(int width, int height);

signals:
    void enterPressed();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Key {
        TouchButton* button;
        int row;
        double column;  // in key widths
        double width;   // in key widths
    };
    void type(const QString& text);
    TouchButton* addKey(const QString& name, const QString& caption, int row, double column, double width);
    QLineEdit* target_ = nullptr;
    bool caps_ = true;
    std::vector<TouchButton*> letters_;
    std::vector<Key> keys_;
    TouchButton* capsKey_ = nullptr;
};

// A touch button as the screens make them: named (objectName), skinned, bold,
// text colours that suit its skins, placed at a design rectangle.
TouchButton* makeButton(QWidget* parent, const QString& objectName, const QString& caption, const QString& skin,
                        const QString& pressedSkin, const QRect& designRect, double points);
// A panel named, filled with a colour, placed at a design rectangle.
Panel* makePanel(QWidget* parent, const QString& objectName, const QRect& designRect, const QColor& fill);
// A read-only number field filled by a screen's own keys (a check number):
// right-aligned, fixed-pitch and bold, never taking the keyboard focus, in a
// white box with a border of `border` rounded by `radius` pixels.
QLineEdit* makeKeypadField(QWidget* parent, const QString& objectName, const QString& accessibleName,
                           const QRect& designRect, double points, const QColor& border, int radius);
// The field an amount tendered is typed into: large, fixed-pitch, bold,
// right-aligned, without a context menu.
QLineEdit* makeAmountField(QWidget* parent, const QString& objectName, const QRect& designRect, double points);
// The colour a widget writes its text in.
void setTextColour(QWidget* widget, const QColor& colour);
// A label named, aligned, bold or not, placed at a design rectangle.
Label* makeLabel(QWidget* parent, const QString& objectName, const QString& text, const QRect& designRect, double points,
                 bool bold = false, Qt::Alignment align = Qt::AlignCenter);
// The same in a text colour.
Label* makeLabel(QWidget* parent, const QString& objectName, const QString& text, const QRect& designRect, double points, bool bold,
                 Qt::Alignment align, const QColor& colour);
// An amount (Label::amount: fixed-pitch, right-aligned) named, in a colour,
// bold or not, placed at a design rectangle.
Label* makeAmountLabel(QWidget* parent, const QString& objectName, const QRect& designRect, double points, const QColor& colour,
                       bool bold = true);

// The system's message boxes: its texts and titles exactly, lines broken at
// carriage returns, big touch buttons.
enum class MessageIcon { None, Information, Warning, Critical, Question };
// OK only.
void showMessage(QWidget* parent, const QString& text, const QString& title, MessageIcon icon = MessageIcon::Information);
// Yes / No; true for Yes.
bool askYesNo(QWidget* parent, const QString& text, const QString& title, MessageIcon icon = MessageIcon::Question);

// Tests and automation: message boxes are not shown but recorded and answered
// with the given answer (Yes for askYesNo when true).
struct MessageRecord {
    QString text;
    QString title;
    MessageIcon icon;
};
void setMessagesAutoAnswer(bool enabled, bool yes = true);
const std::vector<MessageRecord>& recordedMessages();
void clearRecordedMessages();

}  // namespace tamzo::ui
