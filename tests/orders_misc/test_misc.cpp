// The miscellaneous item window on the demo restaurant: typing the text and
// the price, choosing a remote printer, the line it adds to the guest check
// (modifier, no price, take-out order, cancel), the printers it offers; and
// the on-screen keyboard window writing into its caller's field.

#include "common/text.h"
#include "common/widgets/controls.h"
#include "common/widgets/named.h"
#include "orders/frmkeyboard.h"
#include "orders/frmmisc.h"

#include "common/fixtures.h"
#include "core/context.h"
#include "schema/schema.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QApplication>

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

// PrintTo sits in Qt's namespace so that googletest finds it by argument-dependent lookup for
// QString values, and failed comparisons print the text in quotes instead of raw bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace tamzo;
using namespace tamzo::orders;

namespace {

using tamzo::test::s;

class MiscScreenTest : public tamzo::test::ScreenTest {
protected:
    // Loads the demo data inside one database transaction; the lambda reports only whether loading
    // succeeded. Returning an AssertionResult lets ASSERT_TRUE(demo(db)) print the transaction's
    // status message when loading fails.
    static ::testing::AssertionResult demo(db::Database& db)
    {
        const db::Status st = db.transaction([](db::Database& d) { return schema::loadDemo(d).ok; });
        if (st.ok) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << st.message.toStdString();
    }
};

ui::TouchButton* key(const frmMisc& form, int n)
{
    return test::numbered(form, "btnKeyboard", n);
}
// Collects every keyboard key in index order, from 0 to kKeyCount - 1; type() searches them in
// this order, so the first key whose tag matches a character wins.
std::vector<ui::TouchButton*> keys(const frmMisc& form)
{
    std::vector<ui::TouchButton*> out;
    for (int n = 0; n < frmMisc::kKeyCount; ++n) out.push_back(key(form, n));
    return out;
}
ui::TouchButton* printerOption(const frmMisc& form, int n)
{
    return test::numbered(form, "optRemotePrint", n);
}
// Option 0 is "None"; the printer options are indexes 1 to kPrinterOptions - 1, which is why
// offered() starts its loop at 1.
constexpr int kPrinterOptions = kMaxRemotePrinters + 1;  // "None" and six printers

// Types text on the window's keyboard: letters and digits by the key that
// carries them (in the case the caps key gives), " " on the space bar.
void type(frmMisc& form, const QString& text)
{
    for (const QChar ch : text) {
        // The space bar is pressed by its index rather than found by tag.
        if (ch == u' ') {
            key(form, frmMisc::kKeySpace)->press();
            continue;
        }
        bool found = false;
        for (ui::TouchButton* k : keys(form)) {
            // The tag is compared without regard to case, so one key serves both cases of a
            // letter; the caption is not used because it changes with caps.
            if (k->tag().toString().compare(QString(ch), Qt::CaseInsensitive) == 0) {
                // Only letters touch caps, and only when the wanted case differs from the toggle.
                // For example, with caps on, "B" is pressed as is, but "i" first presses CAPS to
                // turn it off. Digits and punctuation never toggle it.
                if (ch.isLetter() && ch.isUpper() != test::control<ui::TouchButton>(form, "btnCAPS")->isChecked())
                    test::control<ui::TouchButton>(form, "btnCAPS")->press();
                k->press();
                found = true;
                break;
            }
        }
        // A fatal assertion in a void helper returns from type() only, so the calling test keeps
        // running but is still marked failed.
        ASSERT_TRUE(found) << "no key for " << QString(ch).toStdString();
    }
}

void typeAmount(frmMisc& form, const std::vector<int>& amountKeys)
{
    // Each value k presses the amount key btnNum numbered k, so {1, 5, 0, 0} types the digits 1,
    // 5, 0, 0.
    for (int k : amountKeys) test::numbered(form, "btnNum", k)->press();
}

// Finds a visible option by its displayed caption, "None" included. It returns nullptr when
// nothing matches, so callers assert on the result before pressing it.
ui::TouchButton* option(frmMisc& form, const QString& caption)
{
    for (int n = 0; n < kPrinterOptions; ++n)
        if (ui::TouchButton* o = printerOption(form, n); !o->isHidden() && o->shownCaption() == caption) return o;
    return nullptr;
}

TEST_P(MiscScreenTest, OpenPriceItemGoesToTheChosenKitchenPrinterTaxedAtRateA)
{
    auto& db = this->db();
    ASSERT_TRUE(demo(db));
    auto& context = this->context();
    GuestCheck check;
    frmMisc form(context, check);
    // The spy is attached before the form is shown and used, so it records the single itemAdded
    // emission made by Add Item.
    QSignalSpy added(&form, &frmMisc::itemAdded);
    form.show();

    // Opens on the text panel, empty, "None" chosen, the tax note of rate A.
    EXPECT_TRUE(test::control<ui::Panel>(form, "picMISCITEM")->isVisible());
    EXPECT_FALSE(test::control<ui::Panel>(form, "picMISCprice")->isVisible());
    EXPECT_EQ(test::control<ui::Label>(form, "lblMISCtext")->text(), QString());
    EXPECT_TRUE(printerOption(form, 0)->isChecked());
    EXPECT_EQ(test::control<ui::Label>(form, "lblTaxRate")->text(),
              s("Note: This item will be taxed at TAX RATE A - 8.25% (as specified on the manager screen)."));

    type(form, s("Birthday Cake 2"));
    // Backspace removes the "2" but keeps the trailing space, so "& Candles" joins "Birthday Cake
    // " to give "Birthday Cake & Candles".
    key(form, frmMisc::kKeyBack)->press();
    type(form, s("& Candles"));
    EXPECT_EQ(test::control<ui::Label>(form, "lblMISCtext")->text(), s("Birthday Cake & Candles"));

    test::control<ui::TouchButton>(form, "btnContinue")->press();
    EXPECT_TRUE(test::control<ui::Panel>(form, "picMISCprice")->isVisible());
    EXPECT_FALSE(test::control<ui::Panel>(form, "picMISCITEM")->isVisible());
    EXPECT_TRUE(test::control<ui::TouchButton>(form, "btnCancel")->isVisible());
    EXPECT_EQ(test::control<ui::Label>(form, "lblMISCnum")->text(), QString());
    QStringList shown;
    for (const char* k : {"0.01", "0.12", "1.23", "12.34"}) {
        // Presses the keys 1, 2, 3, 4 in turn. Each new digit shifts in as the last cent: 1 gives
        // 0.01, 2 gives 0.12, 3 gives 1.23 and 4 gives 12.34.
        typeAmount(form, {static_cast<int>(shown.size()) + 1});
        shown << test::control<ui::Label>(form, "lblMISCnum")->text();
        EXPECT_EQ(shown.back(), s(k));
    }

    ui::TouchButton* kitchen = option(form, s("Kitchen"));
    ASSERT_NE(kitchen, nullptr);
    kitchen->press();
    // The printer options are exclusive; choosing Kitchen unchecks "None".
    EXPECT_FALSE(printerOption(form, 0)->isChecked());
    test::control<ui::TouchButton>(form, "btnAddItem")->press();

    ASSERT_EQ(check.lineCount(), 1);
    const GuestCheckLine& line = check.line(0);
    EXPECT_EQ(line.text, s("Birthday Cake & Candles"));
    EXPECT_EQ(line.price, Money::fromCents(1234));
    EXPECT_EQ(line.tax, Money::fromCents(102));  // 12.34 × 8.25 % = 1.01805
    EXPECT_EQ(line.kind, s("REGULAR"));
    EXPECT_EQ(line.itemType, s("MISC"));
    EXPECT_EQ(line.itemId, s("0"));
    EXPECT_EQ(line.boundItem, QString());
    EXPECT_EQ(line.takeOut, QString());
    EXPECT_EQ(line.taxRate, s("TAX_RATE_A"));
    EXPECT_EQ(line.routeClass, s("MISC"));
    EXPECT_EQ(line.routePrinter, s("PRINTER_A"));
    // The total is the price plus the line's tax: 12.34 + 1.02 = 13.36.
    EXPECT_EQ(check.totals().totalText(), s("$13.36"));
    ASSERT_EQ(added.size(), 1);
    // The signal's first argument is the index of the new line, here 0 on an empty check.
    EXPECT_EQ(added.at(0).at(0).toInt(), 0);
    EXPECT_TRUE(added.at(0).at(1).toBool());  // not take-out: the order screen shows ToGoButton
    EXPECT_FALSE(form.isVisible());
}

TEST_P(MiscScreenTest, LineAddedByModifierAmountAndOrderKind)
{
    auto& db = this->db();
    ASSERT_TRUE(demo(db));
    auto& context = this->context();

    // itemAbove puts a Cheeseburger line on the check first. digits are the amount keys pressed.
    // cancel presses Cancel instead of Add Item. A null text means no line is expected.
    struct Case {
        const char* name;
        bool itemAbove;
        bool takeOut;
        bool modifier;
        std::vector<int> digits;
        bool cancel;
        const char* text;                  // the MISC line's text
        std::optional<qint64> priceCents;  // absent: no price column
        qint64 taxCents;
        QStringList after;  // the texts of the lines after it
    };
    // Worked numbers for the table: no digits or only zeros leave 0.00, which gives a line with no
    // price. 0.50 × 8.25 % = 0.04125, so the tax is 4 cents, and 1.00 gives 8.25 cents, so 8. A
    // modifier is indented eight spaces only when a line is above it. A take-out check gets a
    // "***Take-Out" line after the item.
    const Case cases[] = {
        {"no digits: 0.00, shown without a price", false, false, false, {}, false, "NAPKINS", std::nullopt, 0, {}},
        {"zeros only", false, false, false, {0, 0}, false, "NAPKINS", std::nullopt, 0, {}},
        {"modifier of the item above", true, false, true, {5, 0}, false, "        NAPKINS", 50, 4, {}},
        {"modifier on an empty check: no blanks", false, false, true, {5, 0}, false, "NAPKINS", 50, 4, {}},
        {"take-out order: the take-out line follows",
         false,
         true,
         false,
         {1, 0, 0},
         false,
         "NAPKINS",
         100,
         8,
         {s("      ***Take-Out")}},
        {"cancel adds nothing", true, false, false, {1}, true, nullptr, std::nullopt, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuestCheck check;
        // The take-out flag is set on the check before the form is built from it.
        check.take_out_order = c.takeOut;
        if (c.itemAbove) check.add_guest_check_line(s("REGULAR"), s("Cheeseburger"), Money::fromCents(899), {});
        // before is counted after the optional Cheeseburger, so it is also the index the MISC line
        // is expected to take.
        const int before = check.lineCount();
        frmMisc form(context, check);
        QSignalSpy added(&form, &frmMisc::itemAdded);
        form.show();
        type(form, s("NAPKINS"));
        // The modifier toggle is set to the case's value directly rather than flipped with a
        // press.
        test::control<ui::TouchButton>(form, "btnModifier")->setChecked(c.modifier);
        test::control<ui::TouchButton>(form, "btnContinue")->press();
        typeAmount(form, c.digits);
        (c.cancel ? test::control<ui::TouchButton>(form, "btnCancel")
                  : test::control<ui::TouchButton>(form, "btnAddItem"))
            ->press();
        EXPECT_FALSE(form.isVisible());

        // Nothing added means no new lines and no itemAdded emission.
        if (!c.text) {
            EXPECT_EQ(check.lineCount(), before);
            EXPECT_EQ(added.size(), 0);
            continue;
        }
        // Counts the MISC line plus the lines that follow it, such as the take-out line.
        ASSERT_EQ(check.lineCount(), before + 1 + c.after.size());
        const GuestCheckLine& line = check.line(before);
        EXPECT_EQ(line.text, s(c.text));
        // Absent and present prices are compared as optionals, so a line with no price column must
        // have no price at all rather than 0.00.
        EXPECT_EQ(line.price, c.priceCents ? std::optional<Money>(Money::fromCents(*c.priceCents)) : std::nullopt);
        EXPECT_EQ(line.tax, Money::fromCents(c.taxCents));
        EXPECT_EQ(line.routePrinter, QString());  // "None"
        for (int i = 0; i < c.after.size(); ++i) {
            const GuestCheckLine& next = check.line(before + 1 + i);
            EXPECT_EQ(next.text, c.after[i]);
            EXPECT_FALSE(next.price.has_value());
            EXPECT_FALSE(next.tax.has_value());
        }
        ASSERT_EQ(added.size(), 1);
        EXPECT_EQ(added.at(0).at(0).toInt(), before);
        // The second argument is false exactly when the check is a take-out order.
        EXPECT_EQ(added.at(0).at(1).toBool(), !c.takeOut);
    }
}

// The options: the first six enabled printers by PRINTER_ID, captioned with
// their names and tagged with their IDs; the rest hidden. Without a tax rate
// the note says 0 % and the item has no tax.
TEST_P(MiscScreenTest, OffersTheFirstSixEnabledPrintersByPrinterId)
{
    auto& db = this->db();
    ASSERT_TRUE(demo(db));
    auto& context = this->context();

    // Builds a fresh form on each call so the options are read again after each database change.
    // It lists "caption=tag" for the visible printer options and checks that "None" stays shown.
    const auto offered = [&] {
        GuestCheck check;
        frmMisc form(context, check);
        QStringList out;
        for (int i = 1; i < kPrinterOptions; ++i) {
            ui::TouchButton* o = printerOption(form, i);
            if (!o->isHidden()) out << o->shownCaption() + u'=' + o->tag().toString();
        }
        EXPECT_FALSE(printerOption(form, 0)->isHidden());
        return out;
    };
    // The demo data yields four enabled printers, listed in PRINTER_ID order.
    EXPECT_EQ(offered(), (QStringList{s("Kitchen=PRINTER_A"), s("Cold Line=PRINTER_B"), s("Bar=PRINTER_C"),
                                      s("Pizza Oven=PRINTER_D")}));

    // Ten enabled but B, and one whose ID sorts first though stored last.
    ASSERT_TRUE(
        db.exec(s("UPDATE PRINTER_SETTINGS SET ENABLED = ? WHERE PRINTER_ID <> ?"), {true, s("PRINTER_B")}).ok());
    ASSERT_TRUE(
        db.exec(s("UPDATE PRINTER_SETTINGS SET ENABLED = ? WHERE PRINTER_ID = ?"), {false, s("PRINTER_B")}).ok());
    // PRINTER_0 has the highest POSITION, 11, yet it must come first, because the options follow
    // PRINTER_ID order and not position.
    ASSERT_TRUE(db.insert(s("PRINTER_SETTINGS"), {{s("PRINTER_ID"), s("PRINTER_0")},
                                                  {s("PRINTER_NAME"), s("Expo & Pass")},
                                                  {s("ENABLED"), true},
                                                  {s("POSITION"), 11}})
                    .ok());
    // Only six printers are listed, from PRINTER_0 to PRINTER_F. Later enabled printers are left
    // out, and the disabled PRINTER_B is skipped.
    EXPECT_EQ(offered(), (QStringList{s("Expo & Pass=PRINTER_0"), s("Kitchen=PRINTER_A"), s("Bar=PRINTER_C"),
                                      s("Pizza Oven=PRINTER_D"), s("Printer E=PRINTER_E"), s("Printer F=PRINTER_F")}));

    // With no printer enabled only "None" remains, so the list of printers is empty.
    ASSERT_TRUE(db.exec(s("UPDATE PRINTER_SETTINGS SET ENABLED = ?"), {false}).ok());
    EXPECT_EQ(offered(), QStringList());

    // No tax rate to read.
    ASSERT_TRUE(db.exec(s("DELETE FROM PREFERENCES")).ok());
    GuestCheck check;
    frmMisc form(context, check);
    // With the preferences deleted there is no rate to read, so the note shows 0%.
    EXPECT_EQ(test::control<ui::Label>(form, "lblTaxRate")->text(),
              s("Note: This item will be taxed at TAX RATE A - 0% (as specified on the manager screen)."));
    type(form, s("CORKAGE"));
    test::control<ui::TouchButton>(form, "btnContinue")->press();
    // The keys 1, 5, 0, 0 give 15.00, that is 1500 cents.
    typeAmount(form, {1, 5, 0, 0});
    test::control<ui::TouchButton>(form, "btnAddItem")->press();
    ASSERT_EQ(check.lineCount(), 1);
    EXPECT_EQ(check.line(0).price, Money::fromCents(1500));
    // The tax is a zero Money value, not absent as on the take-out line.
    EXPECT_EQ(check.line(0).tax, Money());
}

// The text keys: caps follows the toggle (and the captions with it), the
// space bar, backspace (nothing on an empty text), clear; "Edit Text" goes
// back with the text kept.
TEST_P(MiscScreenTest, TextKeys)
{
    auto& db = this->db();
    ASSERT_TRUE(demo(db));
    auto& context = this->context();
    GuestCheck check;
    frmMisc form(context, check);
    form.show();

    // Tags are compared exactly here, so the Q key carries the tag "Q" whatever caps shows on its
    // caption.
    ui::TouchButton* keyQ = nullptr;
    for (ui::TouchButton* k : keys(form))
        if (k->tag().toString() == u"Q") keyQ = k;
    ASSERT_NE(keyQ, nullptr);

    // Backspace on an empty text leaves it empty.
    key(form, frmMisc::kKeyBack)->press();
    EXPECT_EQ(test::control<ui::Label>(form, "lblMISCtext")->text(), QString());
    // Caps starts on, so the first press of Q types "Q".
    ASSERT_TRUE(test::control<ui::TouchButton>(form, "btnCAPS")->isChecked());
    EXPECT_EQ(keyQ->shownCaption(), s("Q"));
    keyQ->press();
    // Turning caps off changes the caption to "q" as well as the letter typed next.
    test::control<ui::TouchButton>(form, "btnCAPS")->press();
    EXPECT_EQ(keyQ->shownCaption(), s("q"));
    keyQ->press();
    key(form, frmMisc::kKeySpace)->press();
    key(form, frmMisc::kKeySpace)->press();
    // Consecutive spaces are kept, not collapsed.
    EXPECT_EQ(test::control<ui::Label>(form, "lblMISCtext")->text(), s("Qq  "));
    key(form, frmMisc::kKeyBack)->press();
    EXPECT_EQ(test::control<ui::Label>(form, "lblMISCtext")->text(), s("Qq "));
    test::control<ui::TouchButton>(form, "btnCLEAR")->press();
    EXPECT_EQ(test::control<ui::Label>(form, "lblMISCtext")->text(), QString());

    // Caps is turned back on, though type() toggles it per letter anyway.
    test::control<ui::TouchButton>(form, "btnCAPS")->press();
    type(form, s("Crab Cakes"));
    test::control<ui::TouchButton>(form, "btnContinue")->press();
    typeAmount(form, {1, 8, 9, 5});
    // Edit Text returns to the text panel with the text kept; the amount typed is not checked
    // here.
    test::control<ui::TouchButton>(form, "btnEditText")->press();
    EXPECT_TRUE(test::control<ui::Panel>(form, "picMISCITEM")->isVisible());
    EXPECT_EQ(test::control<ui::Label>(form, "lblMISCtext")->text(), s("Crab Cakes"));

    // Names as menus write them, by touch and on a hardware keyboard.
    test::control<ui::TouchButton>(form, "btnCLEAR")->press();
    // type() asserts a key exists for each character, so the on-screen keyboard must carry the
    // apostrophe, parentheses, comma, "#" and the double quote.
    type(form, s("CHEF'S SALAD (LG), #2 \"HOT\""));
    EXPECT_EQ(test::control<ui::Label>(form, "lblMISCtext")->text(), s("CHEF'S SALAD (LG), #2 \"HOT\""));
    test::control<ui::TouchButton>(form, "btnCLEAR")->press();
    // Hardware key clicks are sent to the form itself; the backspace then removes the "2".
    QTest::keyClicks(&form, s("Chef's Salad #2"));
    QTest::keyClick(&form, Qt::Key_Backspace);
    EXPECT_EQ(test::control<ui::Label>(form, "lblMISCtext")->text(), s("Chef's Salad #"));
    // Return acts like Continue and moves to the price panel.
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_TRUE(test::control<ui::Panel>(form, "picMISCprice")->isVisible());
    QTest::keyClick(&form, Qt::Key_Backspace);  // clears the amount
    // The digits 1295 shift in as cents to give 12.95.
    QTest::keyClicks(&form, s("1295"));
    EXPECT_EQ(test::control<ui::Label>(form, "lblMISCnum")->text(), s("12.95"));

    // Every key is a touch target of at least 60 × 44 at 800 × 600.
    for (QAbstractButton* b : form.findChildren<QAbstractButton*>()) {
        const QRect r = ui::designRect(b);
        EXPECT_TRUE(r.width() >= 60 && r.height() >= 44) << b->objectName().toStdString();
    }
}

// Pictures of both panels, from the text the test above leaves (see
// scripts/screenshots.sh).
TEST_P(MiscScreenTest, Screenshots)
{
    const QString shots = test::screenshotFolder();
    // An empty folder fails the test rather than writing pictures to an unknown place.
    ASSERT_FALSE(shots.isEmpty());
    ASSERT_TRUE(demo(db()));
    GuestCheck check;
    frmMisc form(context(), check);
    form.show();
    type(form, s("Crab Cakes"));
    test::control<ui::TouchButton>(form, "btnContinue")->press();
    typeAmount(form, {1, 8, 9, 5});
    test::control<ui::TouchButton>(form, "btnEditText")->press();
    // The modifier and the first printer option are set so that the pictures show both in their
    // chosen state.
    test::control<ui::TouchButton>(form, "btnModifier")->setChecked(true);
    printerOption(form, 1)->setChecked(true);
    form.saveScreenshots(shots);
}

// Runs each MiscScreenTest once per engine in kSQLiteOnly, named by engineName.
INSTANTIATE_TEST_SUITE_P(Engines, MiscScreenTest, tamzo::test::kSQLiteOnly, test::engineName);

// Letter key n of the keyboard window (0 for A … 25 for Z).
ui::TouchButton* letter(const frmKeyboard& keyboard, int n)
{
    // The QByteArray from toLatin1 lives until the end of the full expression, so the name pointer
    // stays valid throughout the control lookup.
    return test::control<ui::TouchButton>(keyboard, QStringLiteral("btnKeyboard_%1").arg(n).toLatin1().constData());
}

// The keyboard window: it starts with the field's text and the prompt; keys
// append their captions (caps changes them), backspace and clear; "Write"
// fills the caller's field txtInfo_<control_number> and closes, "Close"
// leaves it alone.
TEST(KeyboardWindow, WritesIntoTheCallersField)
{
    // The caller owns four line edits named txtInfo_0 to txtInfo_3; through the Qt parent the
    // caller deletes them. frmKeyboard picks its target among them by control number.
    QWidget caller;
    std::vector<QLineEdit*> txtInfo;
    for (int i = 0; i < 4; ++i) {
        txtInfo.push_back(new QLineEdit(&caller));
        txtInfo.back()->setObjectName(QStringLiteral("txtInfo_%1").arg(i));
        txtInfo.back()->setText(QStringLiteral("field %1").arg(i));
    }

    {
        // Control number 2 selects txtInfo_2 as the field to read from and write to.
        frmKeyboard keyboard(&caller, 2, s("Street address"));
        keyboard.show();
        EXPECT_EQ(keyboard.callingForm(), &caller);
        EXPECT_EQ(keyboard.controlNumber(), 2);
        EXPECT_EQ(keyboard.target(), txtInfo[2]);
        EXPECT_EQ(test::control<ui::Label>(keyboard, "lblFunction")->text(), s("Street address"));
        EXPECT_EQ(test::control<QLineEdit>(keyboard, "txtBox")->text(), s("field 2"));

        test::control<ui::TouchButton>(keyboard, "btnCLEAR")->press();
        // Backspace after Clear has nothing to remove and leaves the box empty.
        test::control<ui::TouchButton>(keyboard, "btnBKSP")->press();  // nothing to remove
        EXPECT_EQ(test::control<QLineEdit>(keyboard, "txtBox")->text(), QString());
        for (const char* digit : {"btnNumberPad_1", "btnNumberPad_2"})
            test::control<ui::TouchButton>(keyboard, digit)->press();
        test::control<ui::TouchButton>(keyboard, "btnSpace")->press();
        // Caps is still on at this point, so key 14 types "O"; afterwards caps turns the captions
        // to lower case.
        letter(keyboard, 14)->press();  // O
        EXPECT_EQ(letter(keyboard, 0)->shownCaption(), s("A"));
        test::control<ui::TouchButton>(keyboard, "btnCAPS")->press();
        for (int index : {0, 10}) EXPECT_EQ(letter(keyboard, index)->shownCaption(), QString(QChar(u'a' + index)));
        // These are a, k, k, k, l, making "12 Oakkkl"; the two backspaces below leave "12 Oakk".
        for (int index : {0, 10, 10, 10, 11}) letter(keyboard, index)->press();  // akkkl
        test::control<ui::TouchButton>(keyboard, "btnBKSP")->press();
        test::control<ui::TouchButton>(keyboard, "btnBKSP")->press();
        EXPECT_EQ(test::control<QLineEdit>(keyboard, "txtBox")->text(), s("12 Oakk"));
        // A third backspace leaves "12 Oak".
        test::control<ui::TouchButton>(keyboard, "btnBKSP")->press();
        // A hardware keyboard types into the field too, punctuation included.
        QTest::keyClicks(test::control<QLineEdit>(keyboard, "txtBox"), s(", Apt #4 (Jo's)"));
        EXPECT_EQ(test::control<QLineEdit>(keyboard, "txtBox")->text(), s("12 Oak, Apt #4 (Jo's)"));
        // ", Apt #4 (Jo's)" is 15 characters, so 15 backspaces bring the box back to "12 Oak".
        for (int i = 0; i < 15; ++i) QTest::keyClick(test::control<QLineEdit>(keyboard, "txtBox"), Qt::Key_Backspace);
        // Write copies the box into txtInfo_2 and hides the window.
        test::control<ui::TouchButton>(keyboard, "btnWrite")->press();
        EXPECT_FALSE(keyboard.isVisible());
        EXPECT_EQ(txtInfo[2]->text(), s("12 Oak"));
        for (int i : {0, 1, 3}) EXPECT_EQ(txtInfo[static_cast<size_t>(i)]->text(), QStringLiteral("field %1").arg(i));
    }
    {
        // This constructor takes the target field directly instead of a form and a control number.
        frmKeyboard keyboard(txtInfo[0], s("Name"));
        keyboard.show();
        letter(keyboard, 25)->press();  // Z
        // Close hides the window without writing, so the Z is lost.
        test::control<ui::TouchButton>(keyboard, "btnClose")->press();
        EXPECT_FALSE(keyboard.isVisible());
        EXPECT_EQ(txtInfo[0]->text(), s("field 0"));

        // A new window starts again from the field's text "field 0". Write appends the Z to it and
        // works even though this window is never shown.
        frmKeyboard again(txtInfo[0], s("Name"));
        letter(again, 25)->press();
        test::control<ui::TouchButton>(again, "btnWrite")->press();
        EXPECT_EQ(txtInfo[0]->text(), s("field 0Z"));
    }
}

// A picture of the keyboard window with the text the test above types.
TEST(KeyboardWindow, Screenshots)
{
    const QString shots = test::screenshotFolder();
    ASSERT_FALSE(shots.isEmpty());
    QWidget caller;
    std::vector<QLineEdit*> txtInfo;
    for (int i = 0; i < 4; ++i) {
        txtInfo.push_back(new QLineEdit(&caller));
        txtInfo.back()->setObjectName(QStringLiteral("txtInfo_%1").arg(i));
        txtInfo.back()->setText(QStringLiteral("field %1").arg(i));
    }
    frmKeyboard keyboard(&caller, 2, s("Street address"));
    keyboard.show();
    test::control<ui::TouchButton>(keyboard, "btnCLEAR")->press();
    for (const char* digit : {"btnNumberPad_1", "btnNumberPad_2"})
        test::control<ui::TouchButton>(keyboard, digit)->press();
    test::control<ui::TouchButton>(keyboard, "btnSpace")->press();
    letter(keyboard, 14)->press();  // O
    test::control<ui::TouchButton>(keyboard, "btnCAPS")->press();
    for (int index : {0, 10, 10, 10, 11}) letter(keyboard, index)->press();  // akkkl
    // Three backspaces remove "kkl" from "12 Oakkkl", leaving "12 Oak" as in the test above.
    for (int i = 0; i < 3; ++i) test::control<ui::TouchButton>(keyboard, "btnBKSP")->press();
    test::control<ui::TouchButton>(keyboard, "btnWrite")->press();
    // Write hides the window, so it is shown again before the picture is taken.
    keyboard.show();
    keyboard.saveScreenshot(shots);
}

}  // namespace
