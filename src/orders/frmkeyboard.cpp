/*
 * Builds and runs the on-screen keyboard: a card with the prompt, a text box holding a copy of the
 * target field's text, letter keys, a number row, backspace, caps, clear, space, and Close and
 * Write buttons. Every key edits only the copy in txtBox, always at its end. Write copies txtBox
 * back into the target, if one is still set, and closes. The target is either given directly or
 * found by name in the calling form, and both constructors set it before the shared build runs,
 * because build copies its text.
 */
#include "orders/frmkeyboard.h"

#include "ui/skins.h"

#include <QtCore/QDir>
#include <QtWidgets/QApplication>

#include <cmath>

namespace tamzo::orders {

namespace frmkeyboard_detail {

using ui::makeButton;

// Design rectangles (800 × 600): one card with the prompt, the text box, the
// keys (11 key widths to a row) and the two buttons at the foot.
const QRect kPanelRect(8, 8, 784, 584);
// Inner width: 784 − 2 × 16 = 752 design pixels, the width the prompt, text box and key grid
// share.
constexpr int kMargin = 16;
constexpr int kInnerW = 784 - 2 * kMargin;
constexpr int kGap = 6;
constexpr double kColumns = 11.0;
constexpr int kRows = 5;
constexpr int kKeysY = 134;
constexpr int kKeysH = 360;
constexpr int kFootY = 506;
constexpr int kFootH = 64;

constexpr QStringView kLetterRows[] = {u"QWERTYUIOP", u"ASDFGHJKL", u"ZXCVBNM"};
constexpr double kLetterStarts[] = {0.5, 1.0, 1.5};

QRect keyRect(int row, double column, double width)
{
    // One column unit includes one trailing gap, so 11 units plus the gap span the inner width:
    // (752 + 6) / 11 ≈ 68.91. Each row step is (360 + 6) / 5 = 73.2.
    const double unit = (kInnerW + kGap) / kColumns;
    const double rowH = (kKeysH + kGap) / static_cast<double>(kRows);
    // Edges are rounded from fractional columns, and the gap is cut from the right and bottom
    // edges only. Example: row 0, column 0, width 1 gives x 16, right 16 + 69 − 6 = 79, y 134,
    // bottom 134 + 73 − 6 = 201, so a 63 × 67 key. The next key starts at 85, which leaves a
    // 6-pixel gap.
    const int x = kMargin + static_cast<int>(std::lround(column * unit));
    const int right = kMargin + static_cast<int>(std::lround((column + width) * unit)) - kGap;
    const int y = kKeysY + static_cast<int>(std::lround(row * rowH));
    const int bottom = kKeysY + static_cast<int>(std::lround((row + 1) * rowH)) - kGap;
    return QRect(x, y, right - x, bottom - y);
}

// Every plain key uses the "KEY" skin with no pressed skin; only Caps passes one.
ui::TouchButton* makeKey(QWidget* parent, const QString& name, const QString& caption, const QRect& rect, double points)
{
    return makeButton(parent, name, caption, QStringLiteral("KEY"), QString(), rect, points);
}

}  // namespace frmkeyboard_detail

frmKeyboard::frmKeyboard(QLineEdit* txtInfo, const QString& prompt, QWidget* parent)
    : ui::Screen(parent), target_(txtInfo)
{
    build(prompt);
}

// When the form has no child named txtInfo_<n>, or calling_form is null, target_ stays null, and
// Write then only closes the window.
frmKeyboard::frmKeyboard(QWidget* calling_form_, int control_number_, const QString& prompt, QWidget* parent)
    : ui::Screen(parent), calling_form(calling_form_), control_number(control_number_)
{
    if (calling_form) target_ = calling_form->findChild<QLineEdit*>(QStringLiteral("txtInfo_%1").arg(control_number));
    build(prompt);
}

void frmKeyboard::build(const QString& prompt)
{
    namespace d = frmkeyboard_detail;
    setObjectName(QStringLiteral("frmKeyboard"));
    setWindowTitle(QStringLiteral("Keyboard"));
    // With a parent, the window flag makes the keyboard its own top-level window instead of a
    // child drawn inside the parent.
    if (parentWidget()) setWindowFlags(Qt::Window);

    auto* card = new ui::Panel(this);
    card->setObjectName(QStringLiteral("picKeyboard"));
    ui::place(card, d::kPanelRect);

    lblFunction = new ui::Label(prompt, card);
    lblFunction->setObjectName(QStringLiteral("lblFunction"));
    lblFunction->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont bold = lblFunction->font();
    bold.setBold(true);
    lblFunction->setFont(bold);
    ui::place(lblFunction, QRect(d::kMargin, 10, d::kInnerW, 44), 18);

    txtBox = new QLineEdit(card);
    txtBox->setObjectName(QStringLiteral("txtBox"));
    // txtBox starts from the field's current text, so the typist edits it rather than retyping it.
    txtBox->setText(target_ ? target_->text() : QString());
    txtBox->setFont(bold);
    txtBox->setStyleSheet(
        QStringLiteral("QLineEdit { background: #ffffff; color: #1a1a1a; border: 2px solid #8c9298;"
                       " border-radius: 6px; padding: 0 10px; }"));
    ui::place(txtBox, QRect(d::kMargin, 60, d::kInnerW, 62), 24);

    // Three letter rows of 10, 9 and 7 keys fill all 26 slots of btnKeyboard, which setCaps relies
    // on. The starts 0.5, 1.0 and 1.5 stagger the rows. The number row takes row 0 and the letters
    // take rows 1 to 3.
    for (int i = 0; i < 3; ++i) {
        const QStringView row = d::kLetterRows[i];
        for (int c = 0; c < row.size(); ++c) {
            // The letter's offset from 'A' is both the slot and the name suffix; for example, 'Q'
            // becomes btnKeyboard_16 in slot 16.
            const int index = row[c].unicode() - u'A';
            ui::TouchButton* key =
                d::makeKey(card, QStringLiteral("btnKeyboard_%1").arg(index), row.mid(c, 1).toString(),
                           d::keyRect(i + 1, d::kLetterStarts[i] + c, 1), 20);
            connect(key, &QAbstractButton::clicked, this, [this, key] { append(key->shownCaption()); });
            btnKeyboard[static_cast<size_t>(index)] = key;
        }
    }
    for (int digit = 0; digit <= 9; ++digit) {
        // Digits 1 to 9 take columns 0 to 8, 0 takes column 9, and backspace takes column 10,
        // which completes the 11 columns.
        const int column = digit == 0 ? 9 : digit - 1;
        ui::TouchButton* key = d::makeKey(card, QStringLiteral("btnNumberPad_%1").arg(digit), QString::number(digit),
                                          d::keyRect(0, column, 1), 20);
        connect(key, &QAbstractButton::clicked, this, [this, digit] { append(QString::number(digit)); });
    }
    btnBKSP = d::makeKey(card, QStringLiteral("btnBKSP"), QStringLiteral("\u25C4"), d::keyRect(0, 10, 1), 20);
    btnBKSP->setAccessibleDescriptionName(QStringLiteral("Backspace"));
    // Backspace always drops the last character whatever the cursor position; on an empty box it
    // leaves the text empty.
    connect(btnBKSP, &QAbstractButton::clicked, this, [this] {
        QString text = txtBox->text();
        text.chop(1);
        txtBox->setText(text);
    });
    btnCAPS = d::makeButton(card, QStringLiteral("btnCAPS"), QStringLiteral("Caps"), QStringLiteral("KEY"),
                            QStringLiteral("START_BLUE_1"), d::keyRect(3, 0, 1.5), 17);
    btnCAPS->setToggle(true);
    // Caps starts checked, matching the upper-case captions, and it is set before the toggled
    // connection so that building never recases the keys.
    btnCAPS->setChecked(true);
    connect(btnCAPS, &QAbstractButton::toggled, this, &frmKeyboard::setCaps);
    // Clear runs from 8.5 to 11 on the Z row, which ends at 8.5, so the row fills the grid
    // exactly.
    btnCLEAR = d::makeKey(card, QStringLiteral("btnCLEAR"), QStringLiteral("Clear"), d::keyRect(3, 8.5, 2.5), 17);
    connect(btnCLEAR, &QAbstractButton::clicked, txtBox, &QLineEdit::clear);
    btnSpace = d::makeKey(card, QStringLiteral("btnSpace"), QStringLiteral("Space"), d::keyRect(4, 1.5, 7), 17);
    connect(btnSpace, &QAbstractButton::clicked, this, [this] { append(QStringLiteral(" ")); });

    btnClose = d::makeButton(card, QStringLiteral("btnClose"), QStringLiteral("Close"),
                             QStringLiteral("START_MAROON_1"), QString(), QRect(420, d::kFootY, 160, d::kFootH), 17);
    connect(btnClose, &QAbstractButton::clicked, this, &QWidget::close);
    // Write ends at the inner right edge: 16 + 752 − 596 = 172 pixels wide. Close sits 16 pixels
    // to its left.
    btnWrite = d::makeButton(card, QStringLiteral("btnWrite"), QStringLiteral("Write"), QStringLiteral("START_GREEN_1"),
                             QString(), QRect(596, d::kFootY, d::kMargin + d::kInnerW - 596, d::kFootH), 17);
    connect(btnWrite, &QAbstractButton::clicked, this, &frmKeyboard::write);
}

void frmKeyboard::showModal()
{
    ui::Screen::showModal();
    txtBox->setFocus();
    // The cursor goes to the end of the copied text with nothing selected, matching where the keys
    // append.
    txtBox->end(false);
}

void frmKeyboard::append(const QString& text)
{
    // The text is always appended at the end, not at the cursor, so keys and backspace work as a
    // simple tail editor.
    txtBox->setText(txtBox->text() + text);
}

void frmKeyboard::setCaps(bool on)
{
    // Captions are recased in place, so toggling twice restores the original upper-case letters.
    for (ui::TouchButton* key : btnKeyboard) {
        const QString caption = key->caption();
        key->setCaption(on ? caption.toUpper() : caption.toLower());
    }
}

void frmKeyboard::write()
{
    // target_ is a QPointer: if the field was destroyed while the keyboard was open, it reads as
    // null and nothing is written.
    if (target_) target_->setText(txtBox->text());
    close();
}

void frmKeyboard::saveScreenshot(const QString& dir)
{
    // mkpath creates the directory and any missing parents. Processing pending events first lets
    // layout and painting finish before the window is grabbed.
    QDir().mkpath(dir);
    QApplication::processEvents();
    grab().save(QDir(dir).filePath(QStringLiteral("frmKeyboard.png")));
}

}  // namespace tamzo::orders
