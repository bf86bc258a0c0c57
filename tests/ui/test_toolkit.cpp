// The touch toolkit: captions and accessibility, pressing, design scaling,
// the number pad, the keyboard, message boxes and skins.
#include "common/widgets/messages.h"
#include "ui/design.h"
#include "ui/skins.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <QtCore/QTimer>
#include <QtGui/QAccessible>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <set>

using namespace tamzo::ui;

namespace {

// Draws one skin into a fresh 120 by 64 image so tests can compare pixels, with (60, 30) as the
// centre pixel they sample.
QImage renderSkin(const QString& name, bool pressed)
{
    QImage image(120, 64, QImage::Format_ARGB32_Premultiplied);
    // The transparent fill in a premultiplied format makes every untouched pixel exactly 0, so a
    // nonzero pixel proves the skin painted there.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintSkin(painter, QRectF(0, 0, 120, 64), name, pressed);
    return image;
}

TouchButton* key(QWidget& parent, const QString& name)
{
    // Uses EXPECT rather than ASSERT because gtest ASSERT macros only work in functions returning
    // void; on a miss the caller gets nullptr and asserts on it wherever a missing key must stop
    // the test.
    auto* button = parent.findChild<TouchButton*>(name);
    EXPECT_NE(button, nullptr) << name.toStdString();
    return button;
}

}  // namespace

TEST(TouchButton, CaptionRulesGiveShownTextAndAccessibleName)
{
    // Each case pairs a raw caption with the text the button must show: a doubled ampersand
    // becomes one literal ampersand and a single one is dropped, so "A&&B&C" shows as "A&BC",
    // while newlines pass through unchanged.
    const struct {
        const char* caption;
        const char* shown;
    } cases[] = {
        {"Fish && Chips", "Fish & Chips"}, {"&Save", "Save"},  {"A&&B&C", "A&BC"}, {"&&", "&"},
        {"Two\nLines", "Two\nLines"},      {"Plain", "Plain"},
    };
    for (const auto& c : cases) {
        TouchButton button(QString::fromUtf8(c.caption));
        const QString shown = QString::fromUtf8(c.shown);
        EXPECT_EQ(button.caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(button.shownCaption(), shown) << c.caption;
        EXPECT_EQ(button.text(), shown) << c.caption;
        EXPECT_TRUE(button.shortcut().isEmpty()) << c.caption << ": a caption is no keyboard mnemonic";
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&button);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::Button);
        // The accessible name follows the shown text, not the raw caption, so a screen reader gets
        // "Fish & Chips" rather than the doubled ampersands.
        EXPECT_EQ(iface->text(QAccessible::Name), shown) << c.caption;
    }

    // A picture-only button keeps its descriptive name when its caption changes.
    TouchButton arrow(QStringLiteral("\u25B2"));
    // The descriptive name is set first so that the following caption change can prove the new
    // glyph does not overwrite it.
    arrow.setAccessibleDescriptionName(QStringLiteral("Page up"));
    arrow.setCaption(QStringLiteral("\u25BC"));
    EXPECT_EQ(arrow.accessibleName(), QStringLiteral("Page up"));
    // Buttons take no keyboard focus, and even a one-glyph caption yields a size hint of at least
    // 60 by 44.
    EXPECT_EQ(arrow.focusPolicy(), Qt::NoFocus);
    EXPECT_GE(arrow.sizeHint().width(), 60);
    EXPECT_GE(arrow.sizeHint().height(), 44);
}

TEST(TouchButton, PressRunsHandlerAndTogglesFlip)
{
    TouchButton button(QStringLiteral("Send"));
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    // press() emits clicked as a tap would, without any mouse events.
    button.press();
    EXPECT_EQ(clicks.count(), 1);

    button.setEnabled(false);
    button.press();
    EXPECT_EQ(clicks.count(), 1) << "a disabled button ignores presses";

    TouchButton toggle(QStringLiteral("To Go"));
    toggle.setToggle(true);
    // In toggle mode each press flips the checked state, so two presses bring it back to
    // unchecked.
    toggle.press();
    EXPECT_TRUE(toggle.isChecked());
    toggle.press();
    EXPECT_FALSE(toggle.isChecked());
}

TEST(TouchButton, PushedAndDisabledLookDifferent)
{
    TouchButton button(QStringLiteral("Table 12"));
    // The second name is the pressed skin, so the grabs taken while held down and while checked
    // must match pixel for pixel.
    button.setSkins(QStringLiteral("START_GREEN_1"), QStringLiteral("START_1_DOWN"));
    button.resize(120, 60);
    const QImage up = button.grab().toImage();
    button.setDown(true);
    const QImage down = button.grab().toImage();
    button.setDown(false);
    button.setToggle(true);
    button.setChecked(true);
    const QImage checked = button.grab().toImage();
    button.setChecked(false);
    button.setEnabled(false);
    // Each state is undone before the next one is set, so every image differs from the up image by
    // exactly one state.
    const QImage disabled = button.grab().toImage();
    EXPECT_NE(up, down);
    EXPECT_EQ(down, checked) << "a toggle that is on looks held down";
    EXPECT_NE(up, disabled);

    // With no separate pressed skin the normal skin is drawn pushed in.
    TouchButton keyButton(QStringLiteral("5"));
    // An empty pressed-skin name makes the button draw its normal skin in a pushed form, and that
    // form must still differ from the up image.
    keyButton.setSkins(QStringLiteral("KEY"), QString());
    keyButton.resize(80, 60);
    const QImage keyUp = keyButton.grab().toImage();
    keyButton.setDown(true);
    EXPECT_NE(keyUp, keyButton.grab().toImage());
}

TEST(Design, ScreenScalesPlacedControlsAndFonts)
{
    // Each case gives a window size and the geometry and font that the 800 by 600 design must
    // become; the scale is fontPoints divided by the design size 10.
    const struct {
        QSize window;
        QRect child;        // expected, in the screen
        QRect grandchild;   // expected, in the child
        double fontPoints;  // expected for the design size 10
    } cases[] = {
        {{800, 600}, {100, 50, 200, 100}, {10, 5, 40, 30}, 10},
        {{1600, 1200}, {200, 100, 400, 200}, {20, 10, 80, 60}, 20},
        // Wider than 4 : 3: scale 1.5, the design area centred (200 px each side).
        {{1600, 900}, {350, 75, 300, 150}, {15, 8, 60, 45}, 15},
    };
    // For 1600 by 900 the smaller ratio wins, 900/600 = 1.5 against 1600/800 = 2, so the 1200 px
    // design area leaves 200 px on each side: child x = 100*1.5+200 = 350 and y = 50*1.5 = 75. The
    // grandchild is relative to the child, so it gets no margin, and 5*1.5 = 7.5 rounds to 8.
    for (const auto& c : cases) {
        Screen screen;
        auto* child = new Panel(&screen);
        // The last argument of place sets the design font size; controls placed without it keep an
        // inherited font, as grandchild and plain show.
        place(child, 100, 50, 200, 100, 10);
        auto* grandchild = new TouchButton(QStringLiteral("OK"), child);
        place(grandchild, 10, 5, 40, 30);
        // A font set by hand before scaling is scaled too: 20 points become 30 at scale 1.5.
        auto* handSized = new Label(QStringLiteral("Total"), &screen);
        QFont font = handSized->font();
        font.setPointSizeF(20);
        handSized->setFont(font);
        place(handSized, 0, 0, 100, 40);
        auto* plain = new TouchButton(QStringLiteral("Plain"), &screen);
        place(plain, 0, 100, 100, 50);

        // Every control above is placed in design units before the window has a size; the checks
        // below expect them converted once it is resized and shown.
        screen.resize(c.window);
        screen.show();
        const double scale = c.fontPoints / 10;
        EXPECT_DOUBLE_EQ(screen.scale(), scale);
        EXPECT_EQ(child->geometry(), c.child) << c.window.width() << "x" << c.window.height();
        EXPECT_EQ(grandchild->geometry(), c.grandchild) << c.window.width() << "x" << c.window.height();
        EXPECT_DOUBLE_EQ(child->font().pointSizeF(), c.fontPoints);
        EXPECT_DOUBLE_EQ(handSized->font().pointSizeF(), 20 * scale);
        EXPECT_DOUBLE_EQ(grandchild->font().pointSizeF(), c.fontPoints) << "inherits its parent's font";
        EXPECT_DOUBLE_EQ(plain->font().pointSizeF(), kBaseFontPoints * scale) << "inherits the screen's font";
        // scaleOf reports the screen's scale even for a control two levels below it.
        EXPECT_DOUBLE_EQ(scaleOf(grandchild), scale);

        // A control placed after the screen has scaled is scaled at once.
        auto* late = new TouchButton(QStringLiteral("Late"), child);
        // Placing into a screen that is already scaled applies the current scale at once: at 1600
        // by 1200 a 100 by 50 design size becomes 200 by 100, and 16 points become 32.
        place(late, 20, 20, 100, 50, 16);
        EXPECT_EQ(late->size(), QSize(100, 50) * scale);
        EXPECT_DOUBLE_EQ(late->font().pointSizeF(), 16 * scale);
        // setDesignRect moves a control in design units, and designRect gives back the unscaled
        // rectangle, not the scaled geometry.
        setDesignRect(late, QRect(20, 40, 100, 20));
        EXPECT_EQ(late->geometry(), QRect(QPoint(20, 40) * scale, QSize(100, 20) * scale));
        EXPECT_EQ(designRect(late), QRect(20, 40, 100, 20));
    }
    // Twips convert at 15 per pixel and round to nearest: 1500/15 = 100, 7/15 ≈ 0.47 gives 0 and
    // 8/15 ≈ 0.53 gives 1.
    EXPECT_EQ(twips(1500), 100);
    EXPECT_EQ(twips(7), 0);
    EXPECT_EQ(twips(8), 1);
}

TEST(Design, KioskScreensAreFullScreenFramelessWithoutAPointer)
{
    // Kiosk mode is global state; the test needs it off on entry and switches it off again before
    // leaving.
    ASSERT_FALSE(kioskMode());
    {
        Screen windowed;
        windowed.showScreen();
        EXPECT_FALSE(windowed.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    setKioskMode(true);
    for (int i = 0; i < 2; ++i) {  // the second screen adds no second override cursor
        Screen screen;
        screen.showScreen();
        EXPECT_TRUE(screen.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(screen.windowState().testFlag(Qt::WindowFullScreen));
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    }
    setKioskMode(false);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the pointer was hidden once, not once per screen";
}

TEST(NumberPad, KeysAreNamedLaidOutAndSignal)
{
    // The three strings are object names: the digits become "btnNumber_0" to "btnNumber_9", while
    // back and enter take their names as given.
    NumberPad pad(QStringLiteral("btnNumber"), QStringLiteral("btnBack"), QStringLiteral("btnEnter"));
    pad.show();
    QSignalSpy digits(&pad, &NumberPad::digitPressed);
    QSignalSpy backs(&pad, &NumberPad::backPressed);
    QSignalSpy enters(&pad, &NumberPad::enterPressed);
    for (int d = 0; d <= 9; ++d) {
        TouchButton* button = key(pad, QStringLiteral("btnNumber_%1").arg(d));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button, pad.digit(d));
        EXPECT_EQ(button->accessibleName(), QString::number(d));
        EXPECT_GE(button->width(), 60);
        EXPECT_GE(button->height(), 44);
        // Each real mouse click must add exactly one digitPressed carrying that digit, checked
        // against the spy's running count.
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(digits.count(), d + 1);
        EXPECT_EQ(digits.last().at(0).toInt(), d);
    }
    TouchButton* back = key(pad, QStringLiteral("btnBack"));
    TouchButton* enter = key(pad, QStringLiteral("btnEnter"));
    ASSERT_TRUE(back && enter);
    EXPECT_EQ(back->accessibleName(), QStringLiteral("Back"));
    EXPECT_EQ(enter->accessibleName(), QStringLiteral("Enter"));
    QTest::mouseClick(back, Qt::LeftButton);
    QTest::mouseClick(enter, Qt::LeftButton);
    EXPECT_EQ(backs.count(), 1);
    EXPECT_EQ(enters.count(), 1);

    // Telephone order: 1 2 3 on top, then back 0 enter at the bottom.
    EXPECT_LT(pad.digit(1)->x(), pad.digit(2)->x());
    EXPECT_LT(pad.digit(1)->y(), pad.digit(4)->y());
    EXPECT_LT(pad.digit(7)->y(), pad.digit(0)->y());
    // Back and enter share the bottom row with 0, back to its left and enter to its right.
    EXPECT_EQ(back->y(), pad.digit(0)->y());
    EXPECT_EQ(enter->y(), pad.digit(0)->y());
    EXPECT_LT(back->x(), pad.digit(0)->x());
    EXPECT_LT(pad.digit(0)->x(), enter->x());

    // Placed in a scaled screen, the keys fill the pad's rectangle.
    Screen screen;
    auto* placed = new NumberPad(QStringLiteral("n"), QStringLiteral("b"), QStringLiteral("e"), &screen);
    // The design rectangle 500,200 240x320 at scale 2 gives 1000,400 480x640.
    place(placed, 500, 200, 240, 320);
    screen.resize(1600, 1200);
    screen.show();
    EXPECT_EQ(placed->geometry(), QRect(1000, 400, 480, 640));
    const QRect last = placed->enter()->geometry();
    // QRect right and bottom are inclusive (width minus one), so 479 and 639 mean the enter key
    // reaches the pad's bottom-right corner with no margin left over.
    EXPECT_EQ(last.right(), 479);
    EXPECT_EQ(last.bottom(), 639);
}

TEST(OnScreenKeyboard, TypesWithCapsAndEditsTheTarget)
{
    OnScreenKeyboard keyboard;
    QLineEdit edit;
    // attach sends typed keys into the given editor; calling it again later moves the target.
    keyboard.attach(&edit);
    keyboard.show();
    QSignalSpy enters(&keyboard, &OnScreenKeyboard::enterPressed);

    for (const QString& name : {QStringLiteral("key_SPACE"), QStringLiteral("key_BACK"), QStringLiteral("key_CAPS"),
                                QStringLiteral("key_ENTER")})
        EXPECT_NE(keyboard.findChild<TouchButton*>(name), nullptr) << name.toStdString();
    // Letters and digits are found by "key_" plus the character, and each must be at least 60 by
    // 44.
    for (QChar c : QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM1234567890")) {
        TouchButton* button = keyboard.key(QStringLiteral("key_") + c);
        ASSERT_NE(button, nullptr) << QString(c).toStdString();
        EXPECT_GE(button->width(), 60);
        EXPECT_GE(button->height(), 44);
    }

    // Caps starts on, so the first letter types as "A"; once CAPS turns it off, accessible names
    // switch to lower case and typing gives "Ab1".
    EXPECT_TRUE(keyboard.capsOn());
    QTest::mouseClick(key(keyboard, QStringLiteral("key_A")), Qt::LeftButton);
    QTest::mouseClick(key(keyboard, QStringLiteral("key_CAPS")), Qt::LeftButton);
    EXPECT_FALSE(keyboard.capsOn());
    EXPECT_FALSE(keyboard.key(QStringLiteral("key_CAPS"))->isChecked());
    EXPECT_EQ(keyboard.key(QStringLiteral("key_B"))->accessibleName(), QStringLiteral("b"));
    QTest::mouseClick(key(keyboard, QStringLiteral("key_B")), Qt::LeftButton);
    QTest::mouseClick(key(keyboard, QStringLiteral("key_1")), Qt::LeftButton);
    EXPECT_EQ(edit.text(), QStringLiteral("Ab1"));

    // Trace: BACK removes "1" leaving "Ab", SPACE adds " ", CAPS turns upper case back on, and Z
    // gives "Ab Z".
    QTest::mouseClick(key(keyboard, QStringLiteral("key_BACK")), Qt::LeftButton);
    QTest::mouseClick(key(keyboard, QStringLiteral("key_SPACE")), Qt::LeftButton);
    QTest::mouseClick(key(keyboard, QStringLiteral("key_CAPS")), Qt::LeftButton);
    QTest::mouseClick(key(keyboard, QStringLiteral("key_Z")), Qt::LeftButton);
    EXPECT_EQ(edit.text(), QStringLiteral("Ab Z"));
    QTest::mouseClick(key(keyboard, QStringLiteral("key_ENTER")), Qt::LeftButton);
    EXPECT_EQ(enters.count(), 1);

    // Names as people write them; every key a touch target of its own.
    edit.clear();
    // Punctuation keys are named by word, not symbol, and in this order they type ' " , # ( ).
    for (const char* name : {"key_APOSTROPHE", "key_QUOTE", "key_COMMA", "key_HASH", "key_LPAREN", "key_RPAREN"}) {
        TouchButton* k = key(keyboard, QString::fromLatin1(name));
        ASSERT_NE(k, nullptr);
        EXPECT_GE(k->width(), 60);
        QTest::mouseClick(k, Qt::LeftButton);
    }
    EXPECT_EQ(edit.text(), QStringLiteral("'\",#()"));

    // A text box takes the keys in its place; the line keeps what it had.
    QPlainTextEdit box;
    box.setPlainText(QStringLiteral("Hi"));
    box.moveCursor(QTextCursor::End);
    // Re-attaching sends typing to the plain text box at its cursor: "Hi" plus space, Q, Q and
    // then BACK gives "Hi Q", while the line edit is left untouched.
    keyboard.attach(&box);
    for (const char* name : {"key_SPACE", "key_Q", "key_Q", "key_BACK"})
        QTest::mouseClick(key(keyboard, QString::fromLatin1(name)), Qt::LeftButton);
    EXPECT_EQ(box.toPlainText(), QStringLiteral("Hi Q"));
    EXPECT_EQ(edit.text(), QStringLiteral("'\",#()"));
    keyboard.attach(&edit);
    // Once typing goes back to the line edit, BACK removes only its last character, ")".
    QTest::mouseClick(key(keyboard, QStringLiteral("key_BACK")), Qt::LeftButton);
    EXPECT_EQ(edit.text(), QStringLiteral("'\",#("));
    EXPECT_EQ(box.toPlainText(), QStringLiteral("Hi Q"));
    // Every ordered pair of keys is compared, so any two keys that overlap fail; a key may overlap
    // only itself.
    const QList<TouchButton*> keys = keyboard.findChildren<TouchButton*>();
    for (TouchButton* a : keys)
        for (TouchButton* b : keys)
            EXPECT_TRUE(a == b || !a->geometry().intersects(b->geometry()))
                << a->objectName().toStdString() << " overlaps " << b->objectName().toStdString();
}

TEST(Messages, RecordedAndAnsweredWhenAutomatic)
{
    // A recorder installed on a window takes the boxes of the widgets in it;
    // the application's recorder sees none of them.
    QWidget window;
    QWidget inside(&window);
    // The constructor argument is the answer given to yes/no questions, so the first askYesNo
    // returns false until setAnswer(true).
    MessageRecorder recorder(false);
    installMessageSink(&window, &recorder);
    // The application recorder is emptied first so that the later emptiness check counts only this
    // test's boxes.
    tamzo::test::messages().clear();
    // Both "\r\n" and a lone "\r" are recorded as "\n", as the first record shows.
    EXPECT_FALSE(askYesNo(&inside, QStringLiteral("Void this check?\r\nIt cannot be undone.\rSure?"),
                          QStringLiteral("Void"), MessageIcon::Warning));
    recorder.setAnswer(true);
    // With no icon given, a question records the Question icon; showMessage records Information.
    EXPECT_TRUE(askYesNo(&inside, QStringLiteral("Again?"), QStringLiteral("Ask")));
    // Passing the window itself, not a child, also reaches the window's sink.
    showMessage(&window, QStringLiteral("Saved"), QStringLiteral("TAMZO"));

    const auto& records = recorder.messages();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].text, QStringLiteral("Void this check?\nIt cannot be undone.\nSure?"));
    EXPECT_EQ(records[0].title, QStringLiteral("Void"));
    EXPECT_EQ(records[0].icon, MessageIcon::Warning);
    EXPECT_EQ(records[1].icon, MessageIcon::Question);
    EXPECT_EQ(records[2].text, QStringLiteral("Saved"));
    EXPECT_EQ(records[2].icon, MessageIcon::Information);
    EXPECT_TRUE(tamzo::test::messages().messages().empty());
    recorder.clear();
    EXPECT_TRUE(recorder.messages().empty());

    // A box outside any window with a sink goes to the application's.
    tamzo::test::messages().setAnswer(false);
    // With a null parent there is no window to search, so the application recorder takes the box
    // and answers with its own setting.
    EXPECT_FALSE(askYesNo(nullptr, QStringLiteral("Outside?"), QStringLiteral("Ask")));
    // The answer is put back to true because the application recorder is shared with other tests.
    tamzo::test::messages().setAnswer(true);
    ASSERT_EQ(tamzo::test::messages().messages().size(), 1u);
    EXPECT_EQ(tamzo::test::messages().messages()[0].text, QStringLiteral("Outside?"));
    tamzo::test::messages().clear();
    // Installing nullptr removes the window's sink, after which a lookup from the child falls
    // through to the application recorder.
    installMessageSink(&window, nullptr);
    EXPECT_EQ(messageSinkFor(&inside), &tamzo::test::messages());
}

TEST(Messages, ShownBoxHasExactTextsAndBigButtons)
{
    QString title, text;
    QSize smallest(10000, 10000);
    bool yes = false;
    {
        // While this object lives, askYesNo shows a real QMessageBox, which the timer below looks
        // for, and the application recorder stays empty.
        const tamzo::test::ShownMessages shown;
        QObject context;  // the check dies with the test if no box ever shows
        // A zero-delay timer fires only once an event loop runs, here the box's modal loop inside
        // askYesNo; the lambda reads the visible box and clicks Yes to end that loop.
        QTimer::singleShot(0, &context, [&] {
            QMessageBox* box = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
            }
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            // smallest starts at 10000 by 10000 and shrinks to the smallest width and height among
            // all buttons, which must then be at least 100 by 50.
            for (QAbstractButton* b : box->buttons()) smallest = smallest.boundedTo(b->size());
            box->button(QMessageBox::Yes)->click();
        });
        yes = askYesNo(nullptr, QStringLiteral("Line one\r\nLine <two>"), QStringLiteral("Question"));
    }
    EXPECT_TRUE(yes);
    EXPECT_EQ(title, QStringLiteral("Question"));
    // Line breaks are normalised, and the angle brackets in "<two>" arrive as written.
    EXPECT_EQ(text, QStringLiteral("Line one\nLine <two>"));
    EXPECT_GE(smallest.width(), 100);
    EXPECT_GE(smallest.height(), 50);
    EXPECT_TRUE(tamzo::test::messages().messages().empty());
}

TEST(Skins, EveryNamedSkinDrawsAndHasAPushedForm)
{
    const QStringList names = skinNames();
    for (const char* expected :
         {"CATEGORY_BUTTON_BLACK", "CATEGORY_BUTTON__PURPLE_LIGHT", "CATEGORY_BUTTON_YELLOW_LIGHT", "START_BLUE_1",
          "START_YELLOW_4", "START_4_DOWN", "KEY", "KEY_ACTION", "PANEL"})
        EXPECT_TRUE(names.contains(QLatin1String(expected))) << expected;
    // The exact total pins the list, so adding or removing a skin fails here.
    EXPECT_EQ(names.size(), 17 + 20 + 4 + 3);

    std::set<QRgb> categoryColours;
    for (const QString& name : names) {
        EXPECT_TRUE(isSkin(name));
        // An invalid colour stops the test, since that colour feeds the category set below.
        ASSERT_TRUE(skinColor(name).isValid()) << name.toStdString();
        const QImage normal = renderSkin(name, false);
        const QImage pressed = renderSkin(name, true);
        // The image starts with all pixels at zero, so a zero at the centre means the skin left it
        // unpainted.
        EXPECT_NE(normal.pixel(60, 30), 0u) << name.toStdString() << " leaves the middle empty";
        EXPECT_NE(normal, pressed) << name.toStdString();
        // Only single-underscore category names are collected; the double-underscore spelling must
        // share the colour of its single-underscore name, so it would add no new colour.
        if (name.startsWith(QLatin1String("CATEGORY_BUTTON_")) && !name.startsWith(QLatin1String("CATEGORY_BUTTON__")))
            categoryColours.insert(skinColor(name).rgb());
    }
    // A duplicate colour among the category skins would shrink the set below 16.
    EXPECT_EQ(categoryColours.size(), 16u) << "every category colour is its own";
    EXPECT_EQ(skinColor(QStringLiteral("CATEGORY_BUTTON__PURPLE_LIGHT")),
              skinColor(QStringLiteral("CATEGORY_BUTTON_PURPLE_LIGHT")));

    EXPECT_FALSE(isSkin(QStringLiteral("NO_SUCH_SKIN")));
    EXPECT_FALSE(skinColor(QStringLiteral("NO_SUCH_SKIN")).isValid());
    // An unknown name is no skin and has no colour, yet painting it still fills the centre instead
    // of leaving a hole.
    EXPECT_NE(renderSkin(QStringLiteral("NO_SUCH_SKIN"), false).pixel(60, 30), 0u);

    // Text on a skin is readable: dark on light colours, white on dark ones.
    EXPECT_EQ(textColorOn(skinColor(QStringLiteral("CATEGORY_BUTTON_YELLOW"))), palette::text);
    EXPECT_EQ(textColorOn(skinColor(QStringLiteral("KEY"))), palette::text);
    EXPECT_EQ(textColorOn(skinColor(QStringLiteral("START_BLUE_1"))), palette::textOnDark);
    EXPECT_EQ(textColorOn(skinColor(QStringLiteral("CATEGORY_BUTTON_MAROON"))), palette::textOnDark);
}
