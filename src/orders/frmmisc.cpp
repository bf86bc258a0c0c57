/*
 * Builds a two-panel touch window for entering an off-menu item and adding it to the guest check.
 * The constructor builds the text panel, whose on-screen keyboard writes into lblMISCtext. It then
 * builds the price panel, whose keypad writes into lblMISCnum through cashRegisterEntry and which
 * holds exclusive remote-printer options. Finally it fills the tax note and printer captions from
 * the database. showPanel switches panels and carries the typed text onto the price panel; addItem
 * passes text, amount, modifier flag and chosen printer to addMiscItem with rate A, emits
 * itemAdded and closes. keyPressEvent routes a hardware keyboard to the same handlers.
 */
#include "orders/frmmisc.h"

#include <QtGui/QKeyEvent>

#include "ui/skins.h"

#include <QtCore/QDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>

#include <cmath>

namespace tamzo::orders {

namespace frmmisc_detail {

using ui::makeButton;
using ui::makeLabel;

// Design rectangles (800 × 600): both panels fill the window; inside them the
// keyboard (or keypad and printer choice) and a row of big buttons at the foot.
const QRect kPanelRect(8, 8, 784, 584);
// kInnerW is the width left between the two margins, 784 - 32 = 752, so full-width rows end at
// kMargin + kInnerW = 768 in panel coordinates.
constexpr int kMargin = 16;
constexpr int kInnerW = 784 - 2 * kMargin;
constexpr int kGap = 6;
constexpr int kFootY = 506;  // the foot row, in panel coordinates
constexpr int kFootH = 64;

// The text keyboard: the characters of keys 0 to 39, and where every key sits
// (rows from the top, columns in key widths, 11 to a row).
constexpr QStringView kKeyCharacters = u"1234567890QWERTYUIOPASDFGHJKLZXCVBNM-&/.";
// Keys 42 to 47, on the bottom row beside the space bar.
constexpr QStringView kPunctuation = u"'\",#()";
// Where a key sits in key units: row 0 to 4 from the top, and column and width in fractions of one
// key width, so half columns stagger the rows.
struct KeySpot {
    int row;
    double column;
    double width;
};
constexpr int kKeyRows = 5;
constexpr double kKeyColumns = 11.0;
constexpr int kKeyboardY = 134;
constexpr int kKeyboardH = 360;

// Rows 2 and 3 start 0.5 and 1.5 columns in, leaving room for Caps at row 3, column 0, width 1.5.
// The space bar (columns 6 to 8.5) and Clear (8.5 to 11) share row 4 with the punctuation keys in
// columns 0 to 5. Example: index 23 is row 2, column 0.5 + 3 = 3.5.
KeySpot keySpot(int index)
{
    if (index < 10) return {0, static_cast<double>(index), 1};
    if (index < 20) return {1, index - 10.0, 1};
    if (index < 29) return {2, 0.5 + (index - 20), 1};
    if (index < 36) return {3, 1.5 + (index - 29), 1};
    switch (index) {
    case 36: return {1, 10, 1};     // -
    case 37: return {2, 9.5, 1.5};  // &
    case 38: return {3, 8.5, 1};    // /
    case 39: return {3, 9.5, 1.5};  // .
    case frmMisc::kKeySpace: return {4, 6, 2.5};
    case frmMisc::kKeyBack: return {0, 10, 1};
    default:
        if (index >= frmMisc::kFirstPunctuationKey)
            return {4, static_cast<double>(index - frmMisc::kFirstPunctuationKey), 1};
        return {0, 0, 1};
    }
}

// One gap is added before dividing by 11 so eleven keys and ten gaps fill kInnerW exactly: column
// 10 ends at 16 + 758 - 6 = 768. Each edge is rounded separately so neighbours keep an even gap.
// Example: spot {2, 3.5, 1} gives x = 16 + 241 = 257, right = 16 + 310 - 6 = 320, y = 134 + 146 =
// 280 and bottom = 134 + 220 - 6 = 348, a 63 × 68 rectangle.
QRect keyRect(const KeySpot& spot)
{
    const double unit = (kInnerW + kGap) / kKeyColumns;
    const double rowH = (kKeyboardH + kGap) / static_cast<double>(kKeyRows);
    const int x = kMargin + static_cast<int>(std::lround(spot.column * unit));
    const int right = kMargin + static_cast<int>(std::lround((spot.column + spot.width) * unit)) - kGap;
    const int y = kKeyboardY + static_cast<int>(std::lround(spot.row * rowH));
    const int bottom = kKeyboardY + static_cast<int>(std::lround((spot.row + 1) * rowH)) - kGap;
    return QRect(x, y, right - x, bottom - y);
}

// A key of a keyboard or keypad; a toggle shows blue while it is down.
ui::TouchButton* makeKey(QWidget* parent, const QString& name, const QString& caption, const QRect& rect, double points,
                         bool toggle = false)
{
    // Only toggles get a second skin; tag and click handling are left to the caller.
    ui::TouchButton* key = makeButton(parent, name, caption, QStringLiteral("KEY"),
                                      toggle ? QStringLiteral("START_BLUE_1") : QString(), rect, points);
    key->setToggle(toggle);
    return key;
}

// The white box a typed text or amount shows in.
void makeEntryBox(QLabel* label)
{
    // Used for both lblMISCtext and lblMISCnum so the two entry boxes look the same.
    label->setStyleSheet(
        QStringLiteral("QLabel { background: #ffffff; color: #1a1a1a; border: 2px solid #8c9298;"
                       " border-radius: 6px; padding: 0 12px; }"));
}

QString nameOf(const char* base, int index)
{
    // Object names such as btnKeyboard_23 or btnNum_11: the base and the index joined by an
    // underscore.
    return QStringLiteral("%1_%2").arg(QLatin1String(base)).arg(index);
}

// One of the window's two panels with its title at the top left.
ui::Panel* makeTitledPanel(QWidget* screen, const QString& name, const char* titleName, const QString& title)
{
    // Both panels are children of the screen at the same kPanelRect, so only one is seen at a
    // time, chosen by showPanel.
    auto* panel = new ui::Panel(screen);
    panel->setObjectName(name);
    ui::place(panel, kPanelRect);
    makeLabel(panel, titleName, title, QRect(kMargin, 10, 460, 44), 20, true, Qt::AlignLeft | Qt::AlignVCenter);
    return panel;
}

}  // namespace frmmisc_detail

frmMisc::frmMisc(AppContext& context, GuestCheck& check, QWidget* parent)
    : ui::Screen(parent, u"frmMisc", u"Miscellaneous Item"), context_(context), check_(check)
{
    // With a parent, the Qt::Window flag keeps the screen a separate top-level window instead of a
    // child drawn inside the parent.
    if (parent) setWindowFlags(Qt::Window);

    // The panels must exist before the tax note and printer captions are filled below.
    buildTextPanel();
    buildPricePanel();

    namespace d = frmmisc_detail;
    // Cancel belongs to the screen, not a panel, so one button serves both panels. Its rectangle
    // adds the panel offset to the foot-row position, and showPanel raises it above whichever
    // panel comes forward.
    btnCancel =
        d::makeButton(this, QStringLiteral("btnCancel"), QStringLiteral("Cancel"), QStringLiteral("START_MAROON_1"),
                      QString(), QRect(d::kPanelRect.x() + 420, d::kPanelRect.y() + d::kFootY, 160, d::kFootH), 17);
    connect(btnCancel, &QAbstractButton::clicked, this, &QWidget::close);

    // Opening: empty text and amount, the tax note, the printers, "None".
    lblTaxRate->setText(miscTaxNote(readTaxRateA(context_.database())));
    const std::vector<RemotePrinter> printers = readRemotePrinters(context_.database());
    // Option 0 is None; option i shows printer i - 1 and carries its id as tag. Example: with two
    // printers, options 1 and 2 are shown and options 3 onward are hidden, while printers beyond
    // the last option are not offered.
    for (int i = 1; i < static_cast<int>(optRemotePrint.size()); ++i) {
        ui::TouchButton* option = optRemotePrint[static_cast<size_t>(i)];
        const bool used = i <= static_cast<int>(printers.size());
        option->setVisible(used);
        if (!used) continue;
        const RemotePrinter& printer = printers[static_cast<size_t>(i - 1)];
        // Printer names are shown as stored: "&" is not a mnemonic here.
        option->setCaption(QString(printer.name).replace(QLatin1Char('&'), QStringLiteral("&&")));
        option->setTag(printer.id);
    }
    // Checking None in the exclusive group leaves every printer unchecked, so addItem sets no
    // route printer unless one is chosen.
    optRemotePrint[0]->setChecked(true);
    showPanel(picMISCITEM);
}

void frmMisc::buildTextPanel()
{
    namespace d = frmmisc_detail;
    picMISCITEM = d::makeTitledPanel(this, QStringLiteral("picMISCITEM"), "lblMISCITEMtitle",
                                     QStringLiteral("MISCELLANEOUS ITEM"));
    d::makeLabel(picMISCITEM, "lblMISCITEMhint", QStringLiteral("Type the item's text, then touch Continue"),
                 QRect(480, 10, d::kInnerW + d::kMargin - 480, 44), 12, false, Qt::AlignRight | Qt::AlignVCenter);
    lblMISCtext = d::makeLabel(picMISCITEM, "lblMISCtext", QString(), QRect(d::kMargin, 60, d::kInnerW, 62), 24, true,
                               Qt::AlignLeft | Qt::AlignVCenter);
    d::makeEntryBox(lblMISCtext);

    // Caption and tag come from the index: 0 to 39 from kKeyCharacters and 42 to 47 from
    // kPunctuation. The ampersand is doubled only in the caption, so the button shows one & while
    // the tag that typeKey appends stays one character. The space and backspace keys get no tag.
    for (int i = 0; i < kKeyCount; ++i) {
        QString caption;
        if (i < d::kKeyCharacters.size()) caption = d::kKeyCharacters.mid(i, 1).toString();
        if (i >= kFirstPunctuationKey) caption = d::kPunctuation.mid(i - kFirstPunctuationKey, 1).toString();
        if (caption == u"&") caption = QStringLiteral("&&");
        if (i == kKeySpace) caption = QStringLiteral("Space");
        if (i == kKeyBack) caption = QStringLiteral("\u25C4");
        ui::TouchButton* key =
            d::makeKey(picMISCITEM, d::nameOf("btnKeyboard", i), caption, d::keyRect(d::keySpot(i)), 20);
        if (i < d::kKeyCharacters.size() || i >= kFirstPunctuationKey)
            key->setTag(caption == u"&&" ? QStringLiteral("&") : caption);
        if (i == kKeyBack) key->setAccessibleDescriptionName(QStringLiteral("Backspace"));
        // i is captured by value so each key reports its own index to typeKey.
        connect(key, &QAbstractButton::clicked, this, [this, i] { typeKey(i); });
        btnKeyboard[static_cast<size_t>(i)] = key;
    }
    btnCAPS =
        d::makeKey(picMISCITEM, QStringLiteral("btnCAPS"), QStringLiteral("Caps"), d::keyRect({3, 0, 1.5}), 17, true);
    // Caps only changes the letter captions through setCaps; typeKey reads its checked state at
    // each touch.
    connect(btnCAPS, &QAbstractButton::toggled, this, &frmMisc::setCaps);
    btnCLEAR =
        d::makeKey(picMISCITEM, QStringLiteral("btnCLEAR"), QStringLiteral("Clear"), d::keyRect({4, 8.5, 2.5}), 17);
    // Clear empties the whole text, while the backspace key removes one character.
    connect(btnCLEAR, &QAbstractButton::clicked, this, [this] { lblMISCtext->clear(); });

    btnModifier = d::makeButton(picMISCITEM, QStringLiteral("btnModifier"), QStringLiteral("Modifier of\nItem Above"),
                                QStringLiteral("KEY"), QStringLiteral("START_BLUE_1"),
                                QRect(d::kMargin, d::kFootY, 200, d::kFootH), 15);
    // Its checked state when Add Item is touched becomes the item's modifier flag.
    btnModifier->setToggle(true);
    btnKitchen =
        d::makeButton(picMISCITEM, QStringLiteral("btnKitchen"), QStringLiteral("Kitchen"), QStringLiteral("KEY"),
                      QStringLiteral("START_BLUE_1"), QRect(228, d::kFootY, 150, d::kFootH), 15);
    btnKitchen->setToggle(true);
    btnKitchen->hide();
    btnContinue = d::makeButton(picMISCITEM, QStringLiteral("btnContinue"), QStringLiteral("Continue \u25BA"),
                                QStringLiteral("START_GREEN_1"), QString(),
                                QRect(596, d::kFootY, d::kMargin + d::kInnerW - 596, d::kFootH), 17);
    connect(btnContinue, &QAbstractButton::clicked, this, [this] { showPanel(picMISCprice); });

    // Captions are set to capitals and Caps is checked, so what the keys show and what typeKey
    // types both start upper case.
    setCaps(true);
    btnCAPS->setChecked(true);
}

void frmMisc::buildPricePanel()
{
    namespace d = frmmisc_detail;
    picMISCprice = d::makeTitledPanel(this, QStringLiteral("picMISCprice"), "lblMISCpriceTitle",
                                      QStringLiteral("PRICE OF THE ITEM"));
    lblItemText_ = d::makeLabel(picMISCprice, "lblMISCpriceText", QString(), QRect(d::kMargin, 56, d::kInnerW, 36), 16,
                                false, Qt::AlignLeft | Qt::AlignVCenter);

    // Left: the amount and the cash-register keypad.
    constexpr int kPadW = 342;
    d::makeLabel(picMISCprice, "lblMISCdollar", QStringLiteral("$"), QRect(d::kMargin, 100, 30, 64), 26, true,
                 Qt::AlignCenter);
    // Its text is what typeAmount feeds back into cashRegisterEntry and what addItem stores as the
    // amount.
    lblMISCnum = ui::Label::amount(picMISCprice);
    lblMISCnum->setObjectName(QStringLiteral("lblMISCnum"));
    ui::place(lblMISCnum, QRect(d::kMargin + 34, 100, kPadW - 34, 64), 28);
    d::makeEntryBox(lblMISCnum);

    constexpr int kPadY = 176;
    constexpr int kKeyW = (kPadW - 2 * d::kGap) / 3;
    constexpr int kKeyH = 74;
    // A keypad cell by row and column; a span of 2 includes the one gap it covers. Example: kKeyW
    // = (342 - 12) / 3 = 110, so digit 5 (row 1, column 1) sits at x = 16 + 116 = 132 and y = 176
    // + 80 = 256, and 0 is 2 × 110 + 6 = 226 pixels wide.
    const auto padRect = [&](int row, int column, int span) {
        return QRect(d::kMargin + column * (kKeyW + d::kGap), kPadY + row * (kKeyH + d::kGap),
                     span * kKeyW + (span - 1) * d::kGap, kKeyH);
    };
    for (int k = 0; k < static_cast<int>(btnNum.size()); ++k) {
        QRect rect;
        QString caption = QString::number(k);
        // Digits 1 to 9 fill three rows from the top left; 0 spans the first two columns of the
        // fourth row.
        if (k >= 1 && k <= 9) rect = padRect((k - 1) / 3, (k - 1) % 3, 1);
        if (k == 0) rect = padRect(3, 0, 2);
        if (k == kAmountKeyNone) {
            rect = padRect(3, 2, 1);
            caption = QStringLiteral(".");
        }
        if (k == kAmountKeyClear) {
            rect = padRect(3, 2, 1);
            caption = QStringLiteral("Clear");
        }
        // Keys above 9 use 17 points, digits 24.
        ui::TouchButton* key = d::makeKey(picMISCprice, d::nameOf("btnNum", k), caption, rect, k > 9 ? 17 : 24);
        connect(key, &QAbstractButton::clicked, this, [this, k] { typeAmount(k); });
        btnNum[static_cast<size_t>(k)] = key;
    }
    // The decimal point is implied: its key does nothing and is not shown.
    btnNum[kAmountKeyNone]->hide();

    // Right: the remote printers and the tax note.
    constexpr int kRightX = d::kMargin + kPadW + 24;
    constexpr int kRightW = d::kMargin + d::kInnerW - kRightX;
    d::makeLabel(picMISCprice, "lblRemotePrint", QStringLiteral("Select A Remote Printer"),
                 QRect(kRightX, 100, kRightW, 32), 15, true, Qt::AlignLeft | Qt::AlignVCenter);
    // Ids equal the option index, so checkedId() in addItem indexes optRemotePrint directly, or is
    // -1 when nothing is checked.
    printerGroup_ = new QButtonGroup(this);
    printerGroup_->setExclusive(true);
    constexpr int kOptionH = 58;
    constexpr int kOptionW = (kRightW - d::kGap) / 2;
    // None takes a full-width row and printers follow two to a row beneath it. Example: option 3
    // is row 1, column 0, at y = 138 + 2 × 64 = 266.
    for (int i = 0; i < static_cast<int>(optRemotePrint.size()); ++i) {
        QRect rect;
        if (i == 0) {
            rect = QRect(kRightX, 138, kRightW, kOptionH);
        } else {
            const int row = (i - 1) / 2;
            const int column = (i - 1) % 2;
            rect = QRect(kRightX + column * (kOptionW + d::kGap), 138 + (row + 1) * (kOptionH + d::kGap), kOptionW,
                         kOptionH);
        }
        ui::TouchButton* option = d::makeKey(picMISCprice, d::nameOf("optRemotePrint", i),
                                             i == 0 ? QStringLiteral("None") : QString(), rect, 16, true);
        printerGroup_->addButton(option, i);
        optRemotePrint[static_cast<size_t>(i)] = option;
    }
    lblTaxRate = d::makeLabel(picMISCprice, "lblTaxRate", QString(), QRect(kRightX, 408, kRightW, 84), 12, false,
                              Qt::AlignLeft | Qt::AlignTop);
    lblTaxRate->setWordWrap(true);

    btnEditText = d::makeButton(picMISCprice, QStringLiteral("btnEditText"), QStringLiteral("\u25C4 Edit Text"),
                                QStringLiteral("KEY"), QString(), QRect(d::kMargin, d::kFootY, 200, d::kFootH), 16);
    // Going back keeps the typed text and amount; only Cancel discards them.
    connect(btnEditText, &QAbstractButton::clicked, this, [this] { showPanel(picMISCITEM); });
    btnAddItem = d::makeButton(picMISCprice, QStringLiteral("btnAddItem"), QStringLiteral("Add Item"),
                               QStringLiteral("START_GREEN_1"), QString(),
                               QRect(596, d::kFootY, d::kMargin + d::kInnerW - 596, d::kFootH), 17);
    connect(btnAddItem, &QAbstractButton::clicked, this, &frmMisc::addItem);
}

void frmMisc::showPanel(ui::Panel* panel)
{
    // Moving to the price panel copies the current text into lblItemText_ so it shows what is
    // being priced. The other panel is hidden before the chosen one comes forward.
    if (panel == picMISCprice) {
        lblItemText_->setText(lblMISCtext->text());
        picMISCITEM->hide();
    } else {
        picMISCprice->hide();
    }
    panel->showOver();
    // Raised after the panel so Cancel, a child of neither panel, stays on top.
    btnCancel->raise();
}

void frmMisc::typeKey(int index)
{
    QString text = lblMISCtext->text();
    // chop(1) on an empty text leaves it empty.
    if (index == kKeyBack) {
        text.chop(1);
    } else if (index == kKeySpace) {
        text += QLatin1Char(' ');
    } else {
        const QString character = btnKeyboard[static_cast<size_t>(index)]->tag().toString();
        // The case follows Caps at the moment of the touch; toUpper and toLower leave digits and
        // punctuation unchanged.
        text += btnCAPS->isChecked() ? character.toUpper() : character.toLower();
    }
    lblMISCtext->setText(text);
}

void frmMisc::keyPressEvent(QKeyEvent* event)
{
    const bool pricing = picMISCprice->isVisible();
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        (pricing ? btnAddItem : btnContinue)->press();
        return;
    }
    if (key == Qt::Key_Escape) {
        btnCancel->press();
        return;
    }
    if (pricing) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) {
            typeAmount(key - Qt::Key_0);
            return;
        }
        if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
            // Backspace and Delete press the clear key, index 11, just as touching it would.
            btnNum[11]->press();  // clear
            return;
        }
        // Other keys on the price panel go to the base class; letters are not typed there.
        ui::Screen::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Backspace) {
        typeKey(kKeyBack);
        return;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && typed[0] == u' ') {
        typeKey(kKeySpace);
        return;
    }
    // A character one of the keys carries, in the case it was typed.
    for (int i = 0; typed.size() == 1 && i < kKeyCount; ++i) {
        const QString character = btnKeyboard[static_cast<size_t>(i)]->tag().toString();
        if (character.size() == 1 && character.compare(typed, Qt::CaseInsensitive) == 0) {
            lblMISCtext->setText(lblMISCtext->text() + typed);
            return;
        }
    }
    ui::Screen::keyPressEvent(event);
}

void frmMisc::setCaps(bool on)
{
    // The letter keys show the case they type.
    for (int i = 0; i < kKeySpace; ++i) {
        ui::TouchButton* key = btnKeyboard[static_cast<size_t>(i)];
        const QString character = key->tag().toString();
        if (character.size() == 1 && character[0].isLetter())
            key->setCaption(on ? character.toUpper() : character.toLower());
    }
}

void frmMisc::typeAmount(int key)
{
    // cashRegisterEntry takes the current amount text and the key index and returns the new amount
    // text.
    lblMISCnum->setText(cashRegisterEntry(lblMISCnum->text(), key));
}

void frmMisc::addItem()
{
    MiscItem item;
    item.text = lblMISCtext->text();
    item.amount = lblMISCnum->text();
    item.modifier = btnModifier->isChecked();
    // checkedId() is -1 with nothing checked and 0 for None; only 1 and above give a route
    // printer, taken from that option's tag.
    const int selected = printerGroup_->checkedId();
    if (selected >= 1) item.routePrinter = optRemotePrint[static_cast<size_t>(selected)]->tag().toString();
    // Tax rate A is read again here rather than taken from the note shown at opening. addMiscItem
    // returns the new line's index in the check.
    const int index = addMiscItem(check_, item, readTaxRateA(context_.database()));
    // showToGoButton is true exactly when the check is not a take-out order.
    emit itemAdded(index, !check_.take_out_order);
    close();
}

void frmMisc::saveScreenshots(const QString& dir)
{
    // mkpath creates dir and any missing parents, and succeeds if it already exists.
    QDir().mkpath(dir);
    const auto save = [&](const char* name) {
        // Pending events are processed first so the panel just switched in is laid out and painted
        // before grab.
        QApplication::processEvents();
        grab().save(QDir(dir).filePath(QStringLiteral("frmMisc_%1.png").arg(QLatin1String(name))));
    };
    showPanel(picMISCITEM);
    save("text");
    showPanel(picMISCprice);
    save("price");
    // Leaves the text panel in front, as when the window opens.
    showPanel(picMISCITEM);
}

}  // namespace tamzo::orders
