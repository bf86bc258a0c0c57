// The start-button editor: storing the LOGIN_BUTTON_PREF row (added to an
// empty table, else written over) on both engines; the window's lists,
// controls, preview laid out as the sign-in screen lays out its buttons,
// "Revert" and a failed "Update".

#include "backoffice/service/startbuttons.h"
#include "backoffice/startbuttons.h"
#include "common/fixtures.h"
#include "common/text.h"
#include "common/widgets/controls.h"
#include "common/widgets/messages.h"
#include "ui/design.h"

#include <QtCore/QDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::backoffice;

namespace {

using test::s;

// Checks that the single LOGIN_BUTTON_PREF row is stored on each engine, and checks the
// start-button window on SQLite. examplePref gives each button its own size, bold and italic, so a
// mix-up between buttons would show. StartButtonRow saves through saveLoginButtonPref and reads
// back through signin::readLoginButtonPref. StartButtonWindow stores a row before building
// xBO_frmStartButtons, so the window starts from the stored values. Its SetUp clears recorded
// boxes, so each test counts only its own.
signin::LoginButtonPref examplePref(int count, std::array<bool, 4> shown)
{
    signin::LoginButtonPref p;
    p.number_buttons = count;
    p.shown = shown;
    p.fontSize = {20, 18, 16, 14};
    p.fontBold = {true, false, true, false};
    p.fontItalic = {false, true, false, true};
    p.fontName = s("Tahoma");
    p.captions = {s("Dine-In"), s("Quick Serve"), s("Delivery"), s("Bar")};
    return p;
}

class StartButtonRow : public test::EngineTest {};

TEST_P(StartButtonRow, UpdateAddsTheRowToAnEmptyTableAndThenWritesOverIt)
{
    if (stopped()) return;
    // The first save meets an empty table and adds the row. The second must write over it, so the
    // count stays one.
    ASSERT_TRUE(saveLoginButtonPref(db(), examplePref(2, {true, false, false, true})).ok);
    ASSERT_EQ(db().query(s("SELECT * FROM LOGIN_BUTTON_PREF")).size(), 1);
    signin::LoginButtonPref changed = examplePref(4, {true, true, true, true});
    changed.captions[3] = s("Lounge");
    changed.fontSize[3] = 15;
    ASSERT_TRUE(saveLoginButtonPref(db(), changed).ok);
    ASSERT_EQ(db().query(s("SELECT * FROM LOGIN_BUTTON_PREF")).size(), 1);
    // Every field read back matches the second save, including the changed caption and size of
    // button 4.
    const auto stored = signin::readLoginButtonPref(db());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->number_buttons, 4);
    EXPECT_EQ(stored->shown, changed.shown);
    EXPECT_EQ(stored->fontSize, changed.fontSize);
    EXPECT_EQ(stored->fontBold, changed.fontBold);
    EXPECT_EQ(stored->fontItalic, changed.fontItalic);
    EXPECT_EQ(stored->fontName, s("Tahoma"));
    EXPECT_EQ(stored->captions, changed.captions);
}

// Row storage runs once for each engine in test::kEngines.
INSTANTIATE_TEST_SUITE_P(Engines, StartButtonRow, tamzo::test::kEngines, tamzo::test::engineName);

class StartButtonWindow : public test::ScreenTest {
protected:
    // Clears recorded boxes after the base setup, so counts in each test start at zero.
    void SetUp() override
    {
        test::ScreenTest::SetUp();
        test::messages().clear();
    }
    void store(const signin::LoginButtonPref& p) { ASSERT_TRUE(saveLoginButtonPref(db(), p).ok); }
    static QStringList entries(QComboBox* list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
        return out;
    }
};

TEST_P(StartButtonWindow, ThePreviewIsLaidOutAsTheSignInScreenLaysOutItsButtons)
{
    if (stopped()) return;
    // Each case gives the stored count and shown flags, the expected top of each shown button and
    // their common height. Shown buttons keep fixed slots: the two-button case uses 8 and 152,
    // leaving the middle empty.
    const struct {
        int count;
        std::array<bool, 4> shown;
        std::array<int, 4> tops;  // -1: hidden
        int height;
    } cases[] = {
        {2, {true, false, false, true}, {8, -1, -1, 152}, 137},
        {4, {true, true, true, true}, {8, 80, 152, 224}, 65},
        {1, {false, true, false, false}, {-1, 8, -1, -1}, 281},
    };
    for (const auto& c : cases) {
        store(examplePref(c.count, c.shown));
        xBO_frmStartButtons w(context());
        EXPECT_EQ(w.windowTitle(), s("Start Button Preferences"));
        EXPECT_EQ(w.countList()->currentText(), QString::number(c.count));
        for (int n = 1; n <= 4; ++n) {
            ui::TouchButton* b = w.previewButton(n);
            const size_t i = static_cast<size_t>(n - 1);
            EXPECT_EQ(b->isVisibleTo(&w), c.tops[i] >= 0) << c.count << " button " << n;
            EXPECT_EQ(w.shownBox(n)->isChecked(), c.shown[i]);
            if (c.tops[i] < 0) continue;
            // Tops step by height plus 7: with four buttons, 65 + 7 = 72 gives 8, 80, 152, 224. A
            // single button is one wider.
            EXPECT_EQ(ui::designRect(b), QRect(16, c.tops[i], c.count == 1 ? 187 : 186, c.height)) << c.count;
            // Both skin names carry the button count.
            EXPECT_EQ(b->normalSkin(), s("START_YELLOW_%1").arg(c.count));
            EXPECT_EQ(b->pressedSkin(), s("START_%1_DOWN").arg(c.count));
            EXPECT_EQ(b->font().family(), s("Tahoma"));
            EXPECT_EQ(b->font().bold(), c.count % 2 == 1);
        }
    }
}

TEST_P(StartButtonWindow, ListsHoldTheirEntriesOnceAndRevertDropsChanges)
{
    if (stopped()) return;
    store(examplePref(3, {true, true, true, false}));
    xBO_frmStartButtons w(context());
    QStringList sizes;
    // Each size list is expected to hold 14 through 48.
    for (int size = 14; size <= 48; ++size) sizes << QString::number(size);
    // Changing and reverting three times must not add list entries, and the caption must return to
    // its stored text.
    for (int i = 0; i < 3; ++i) {
        w.captionField(1)->setText(s("Changed"));
        w.revert();
    }
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(entries(w.sizeList(n)), sizes) << n;
    EXPECT_EQ(entries(w.countList()), QStringList({s("1"), s("2"), s("3"), s("4")}));
    EXPECT_EQ(entries(w.fontList()), QStringList({s("Arial"), s("Tahoma"), s("Verdana")}));
    EXPECT_FALSE(w.countList()->isEditable());
    EXPECT_FALSE(w.sizeList(1)->isEditable());
    EXPECT_EQ(w.captionField(1)->text(), s("Dine-In"));
    // Button 3 has size 16, bold and not italic, as examplePref stored it.
    EXPECT_EQ(w.sizeList(3)->currentText(), s("16"));
    EXPECT_TRUE(w.boldBox(3)->isChecked());
    EXPECT_FALSE(w.italicBox(3)->isChecked());
    EXPECT_NE(w.findChild<QTabWidget*>()->tabText(0).indexOf(s("Order Entry Configuration")), -1);
}

TEST_P(StartButtonWindow, UpdateStoresTheControlsAndAddsTheRowWhenThereIsNone)
{
    if (stopped()) return;
    // An empty table: the controls keep their designed values and "Update" adds the row.
    xBO_frmStartButtons w(context());
    // With no stored row, the caption keeps its designed text.
    EXPECT_EQ(w.captionField(2)->text(), s("Quick Serve"));
    w.countList()->setCurrentText(s("2"));
    w.shownBox(1)->setChecked(true);
    w.shownBox(2)->setChecked(false);
    w.shownBox(4)->setChecked(true);
    w.fontList()->setCurrentText(s("Verdana"));
    w.sizeList(2)->setCurrentText(s("30"));
    w.italicBox(2)->setChecked(true);
    ASSERT_TRUE(w.update());
    ASSERT_EQ(db().query(s("SELECT * FROM LOGIN_BUTTON_PREF")).size(), 1);
    const auto stored = signin::readLoginButtonPref(db());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->number_buttons, 2);
    EXPECT_FALSE(stored->shown[1]);  // QSERVE false
    EXPECT_EQ(stored->fontName, s("Verdana"));
    EXPECT_EQ(stored->fontSize[1], 30);
    EXPECT_TRUE(stored->fontItalic[1]);
    EXPECT_EQ(stored->captions[3], s("Bar"));
    // The preview follows the stored row.
    EXPECT_EQ(ui::designRect(w.previewButton(4)).top(), 152);
    EXPECT_FALSE(w.previewButton(2)->isVisibleTo(&w));
    EXPECT_TRUE(test::messages().messages().empty());
}

TEST_P(StartButtonWindow, AFailedUpdateSaysSoAndIsLogged)
{
    if (stopped()) return;
    xBO_frmStartButtons w(context());
    // Dropping the table after the window is built makes only the save fail. One box titled with
    // the window follows, and one ERRORS_LOG row with the window's error ID.
    ASSERT_TRUE(db().exec(s("DROP TABLE LOGIN_BUTTON_PREF")).ok());
    EXPECT_FALSE(w.update());
    ASSERT_EQ(test::messages().messages().size(), 1U);
    EXPECT_EQ(test::messages().messages()[0].title, s("Start Button Preferences"));
    EXPECT_EQ(db().query(s("SELECT ERROR_ID FROM ERRORS_LOG WHERE ERROR_ID = 'BO_SBP#0101'")).size(), 1);
}

TEST_P(StartButtonWindow, Screenshots)
{
    if (stopped()) return;
    const QString folder = test::screenshotFolder();
    ASSERT_FALSE(folder.isEmpty());
    QDir().mkpath(folder);
    for (const auto& [count, name] : {std::pair{2, "start_buttons_2.png"}, std::pair{4, "start_buttons_4.png"}}) {
        // Buttons 2 and 3 are shown only in the four-button picture.
        store(examplePref(count, {true, count == 4, count == 4, true}));
        xBO_frmStartButtons w(context());
        w.show();
        EXPECT_TRUE(w.grab().save(QDir(folder).filePath(s(name))));
    }
}

}  // namespace

// Window tests run on SQLite only.
INSTANTIATE_TEST_SUITE_P(Engines, StartButtonWindow, tamzo::test::kSQLiteOnly, tamzo::test::engineName);
