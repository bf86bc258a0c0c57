#pragma once

#include <functional>
// The other pieces of the touch toolkit: panels shown over one another, labels,
// the number pad, the on-screen keyboard and the system's message boxes.

#include "ui/touchbutton.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>

#include <array>
#include <vector>

class QAbstractItemView;
class QPlainTextEdit;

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
    // Showing or hiding a panel starts the touch guard (ui/touchguard.h).
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
};

// A label of the touch screens (sans family, no mouse hover effects). Amounts
// use the fixed-pitch face, right-aligned: Label::amount().
// A small mark that shows a text while there is one (printers with waiting
// jobs, …) and hides itself otherwise; the source is asked again every
// intervalMs. Touching it emits clicked() like any touch button.
class StatusMark : public TouchButton {
    Q_OBJECT
public:
    StatusMark(std::function<QString()> source, int intervalMs, QWidget* parent = nullptr);
    // Asks the source now.
    void refresh();

private:
    std::function<QString()> source_;
};

class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(const QString& text = {}, QWidget* parent = nullptr);
    // An amount label: its text shrinks to fit its width, down to half its
    // size (kMinAmountPoints at least); a figure that does not fit even then
    // shows as "###", never cut.
    static Label* amount(QWidget* parent = nullptr);
    static constexpr double kMinAmountPoints = 6.0;

    bool fitsToWidth() const { return fitToWidth_; }
    // The font the text is drawn with now (an amount label's shrunk one).
    QFont shownFont() const;
    // The text as drawn ("###" when an amount does not fit).
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool fitToWidth_ = false;
};

// A widget of keys that lays them out again whenever it is placed or, when it
// sits in a layout instead, resized.
class KeyArea : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Places the keys inside the area's own rectangle, in design pixels.
    virtual void layoutKeys(int width, int height) = 0;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

// A number pad: digit keys 0 to 9 (objectName prefix + "_0" … "_9", e.g.
// btnNumber_0), a back key and an enter key (objectNames given). Big keys,
// laid out 3 × 4 like a telephone keypad with 0, back and enter at the bottom.
class NumberPad : public KeyArea {
    Q_OBJECT
public:
    NumberPad(const QString& digitPrefix, const QString& backName, const QString& enterName, QWidget* parent = nullptr);
    TouchButton* digit(int d) const { return digits_[static_cast<size_t>(d)]; }
    TouchButton* back() const { return back_; }
    TouchButton* enter() const { return enter_; }
    void layoutKeys(int width, int height) override;

signals:
    void digitPressed(int digit);
    void backPressed();
    void enterPressed();

private:
    std::array<TouchButton*, 10> digits_{};
    TouchButton* back_ = nullptr;
    TouchButton* enter_ = nullptr;
};

// The on-screen keyboard: letters, digits, space, back, caps, enter; types
// into the line edit or the text box it is attached to.
class OnScreenKeyboard : public KeyArea {
    Q_OBJECT
public:
    explicit OnScreenKeyboard(QWidget* parent = nullptr);
    void attach(QLineEdit* target)
    {
        target_ = target;
        textTarget_ = nullptr;
    }
    void attach(QPlainTextEdit* target)
    {
        target_ = nullptr;
        textTarget_ = target;
    }
    bool capsOn() const { return caps_; }
    void setCaps(bool on);
    // The key with an objectName ("key_A", "key_7", "key_SPACE", "key_BACK",
    // "key_CAPS", "key_ENTER"), or null.
    TouchButton* key(const QString& objectName) const;
    void layoutKeys(int width, int height) override;

signals:
    void enterPressed();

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
    QPlainTextEdit* textTarget_ = nullptr;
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
// A read-only text field filled by a screen's own keys or keyboard (a
// customer's name, address, phone): left-aligned, never taking the keyboard
// focus, in a white box.
QLineEdit* makeTextField(QWidget* parent, const QString& objectName, const QString& accessibleName,
                         const QRect& designRect, double points);
// The field an amount tendered is typed into: large, fixed-pitch, bold,
// right-aligned, without a context menu.
QLineEdit* makeAmountField(QWidget* parent, const QString& objectName, const QRect& designRect, double points);
// The colour a widget writes its text in.
void setTextColour(QWidget* widget, const QColor& colour);
// A label named, aligned, bold or not, placed at a design rectangle.
Label* makeLabel(QWidget* parent, const QString& objectName, const QString& text, const QRect& designRect,
                 double points, bool bold = false, Qt::Alignment align = Qt::AlignCenter);
// The same in a text colour.
Label* makeLabel(QWidget* parent, const QString& objectName, const QString& text, const QRect& designRect,
                 double points, bool bold, Qt::Alignment align, const QColor& colour);
// An amount (Label::amount: fixed-pitch, right-aligned) named, in a colour,
// bold or not, placed at a design rectangle.
Label* makeAmountLabel(QWidget* parent, const QString& objectName, const QRect& designRect, double points,
                       const QColor& colour, bool bold = true);

// Moves a list a page at a time (a line of the last page stays in view);
// direction -1 up, 1 down.
void scrollByPage(QAbstractItemView* view, int direction);
// The ▲ and ▼ keys that page through a list: named, described for
// accessibility ("Earlier …" / "Later …" and what), placed at their rectangles.
struct PageKeys {
    TouchButton* up = nullptr;
    TouchButton* down = nullptr;
};
PageKeys makePageKeys(QWidget* parent, QAbstractItemView* view, const QString& upName, const QString& downName,
                      const QString& what, const QRect& upRect, const QRect& downRect, double points = 16);

// The system's message boxes: its texts and titles exactly, lines broken at
// carriage returns, big touch buttons.
enum class MessageIcon { None, Information, Warning, Critical, Question };
// OK only.
void showMessage(QWidget* parent, const QString& text, const QString& title,
                 MessageIcon icon = MessageIcon::Information);
// A warning titled "TAMZO".
void showWarning(QWidget* parent, const QString& text);
// Yes / No; true for Yes.
bool askYesNo(QWidget* parent, const QString& text, const QString& title, MessageIcon icon = MessageIcon::Question);

// Where message boxes go instead of being shown (tests, automation). A program
// or a test installs a sink on a window, and every box whose parent lies in
// that window goes to it, or on the application object, and every box without
// a sink of its own goes to it. Without any sink the box is shown.
struct MessageRecord {
    QString text;  // lines broken at '\n'
    QString title;
    MessageIcon icon;
};
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Takes one box; for a Yes / No question (question true) returns the
    // answer, true for Yes.
    virtual bool deliver(const MessageRecord& message, bool question) = 0;
};
// A sink that keeps every box in order and answers every question alike.
class MessageRecorder : public MessageSink {
public:
    explicit MessageRecorder(bool yes = true) : yes_(yes) {}
    bool deliver(const MessageRecord& message, bool question) override;
    const std::vector<MessageRecord>& messages() const { return records_; }
    void clear() { records_.clear(); }
    // The answer to the questions that follow.
    void setAnswer(bool yes) { yes_ = yes; }

private:
    bool yes_;
    std::vector<MessageRecord> records_;
};
// Installs sink on holder (a window, or the application object); null takes
// it off. The holder does not own the sink, which must stay while installed.
void installMessageSink(QObject* holder, MessageSink* sink);
// The sink installed on holder itself, or null.
MessageSink* installedMessageSink(const QObject* holder);
// The sink a box with this parent goes to: the nearest of the parent and the
// widgets it lies in with one installed, else the application's; null when
// the box is to be shown.
MessageSink* messageSinkFor(const QWidget* parent);

}  // namespace tamzo::ui
