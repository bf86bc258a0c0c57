// The guest-check picker: the check-number field's rules, and paging through a
// listing with the forward and back buttons.
#include "common/text.h"
#include "common/widgets/checkpicker.h"
#include "ui/checkpicker.h"
#include "ui/design.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace tamzo::ui;

namespace {

namespace named = tamzo::test::picker;
using tamzo::test::button;
using tamzo::test::s;

// The three rules the check screens use.
const CheckNumberRule kKeepZero{6, QString(), true};                  // order screen, reprint
// Six digits, and backspace removes a lone 0 like any other digit, unlike kKeepZero.
const CheckNumberRule kSix{6, QString(), false};                      // voids, settlement
// Seven digits, and a further digit turns the field into the prompt text.
const CheckNumberRule kPrompt{7, QStringLiteral("Check ID"), false};  // split

// appendDigit returns the new field text. A digit is appended while the field is shorter than the
// rule's length; at the length it is refused, unless the rule has a prompt, which then replaces
// the field. The prompt itself is replaced by the next digit, and a value outside 0 to 9 changes
// nothing. "Check I" is already seven characters, the prompt rule's length, so one more digit also
// yields the prompt.
TEST(CheckNumberField, DigitsUpToTheLengthThenRefusedOrThePrompt)
{
    const struct {
        const CheckNumberRule* rule;
        const char* field;
        int digit;
        const char* after;
    } cases[] = {
        {&kSix, "", 4, "4"},
        {&kSix, "12345", 6, "123456"},
        {&kSix, "123456", 7, "123456"},  // a seventh digit is refused
        {&kKeepZero, "123456", 7, "123456"},
        {&kPrompt, "123456", 7, "1234567"},
        {&kPrompt, "1234567", 8, "Check ID"},
        {&kPrompt, "Check ID", 9, "9"},  // the prompt gives way to the next number
        {&kPrompt, "Check I", 1, "Check ID"},
        {&kSix, "12", 10, "12"},  // not a digit
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkNumberField::appendDigit(s(c.field), c.digit, *c.rule), s(c.after))
            << c.field << " + " << c.digit;
}

// With kKeepZero a field of only zeros is left as it is, while "05" loses its 5 and a single
// non-zero digit leaves the field empty. With kSix a lone 0 is removed like any digit. The last
// case drops one character of the prompt.
TEST(CheckNumberField, BackspaceAndTheNumberSearchedFor)
{
    const struct {
        const CheckNumberRule* rule;
        const char* before;
        const char* after;
    } cases[] = {
        {&kKeepZero, "", ""},
        {&kKeepZero, "0", "0"},
        {&kKeepZero, "000", "000"},
        {&kKeepZero, "05", "0"},
        {&kKeepZero, "120", "12"},
        {&kKeepZero, "7", ""},
        {&kKeepZero, "123456", "12345"},
        {&kSix, "0", ""},
        {&kSix, "", ""},
        {&kSix, "123456", "12345"},
        {&kPrompt, "Check ID", "Check I"},
    };
    for (const auto& c : cases) EXPECT_EQ(checkNumberField::backspace(s(c.before), *c.rule), s(c.after)) << c.before;

    // checkToFind reads the field as a number: empty gives no value, leading zeros drop ("000057"
    // gives 57), and text that is not a number gives 0.
    EXPECT_EQ(checkNumberField::checkToFind(QString()), std::nullopt);
    EXPECT_EQ(checkNumberField::checkToFind(s("000057")), 57);
    EXPECT_EQ(checkNumberField::checkToFind(s("0")), 0);
    EXPECT_EQ(checkNumberField::checkToFind(s("1234567")), 1234567);
    EXPECT_EQ(checkNumberField::checkToFind(s("Check ID")), 0) << "no number: no check";
}

// Eleven checks listed five a page by a listing over a vector.
CheckPickerConfig elevenChecks(int* listings)
{
    // The listing counts each call through listings, so a test can tell when the picker lists.
    CheckPickerConfig c;
    c.title = s("Select A Guest Check");
    c.second.caption = s("Details");
    c.noChecksText = s("No open guest checks");
    c.list = [listings](int filter, int page) {
        ++*listings;
        CheckPickerPage out;
        // Only filter 0 has checks; every other filter lists none.
        out.checkCount = filter == 0 ? 11 : 0;
        // Pages of five, rounded up: 11 checks give (11 + 4) / 5 = 3 pages. No checks give 0,
        // raised to 1, so an empty listing still reads Page 1 Of 1.
        out.pageCount = std::max(1, (out.checkCount + 4) / 5);
        // Clamping keeps a page past either end on the first or the last, and page 3 lists only id
        // 11, shown as 111.
        out.page = std::clamp(page, 1, out.pageCount);
        out.pageLabel = s("Page %1 Of %2").arg(out.page).arg(out.pageCount);
        out.showForward = out.checkCount > 5;
        for (int id = (out.page - 1) * 5 + 1; id <= out.checkCount && id <= out.page * 5; ++id)
            out.rows.push_back({100 + id, s("Order ID: %1\rTotal").arg(100 + id)});
        return out;
    };
    return c;
}

// Checks that each row's main and second buttons are shown or hidden together, then returns the
// check ids listed.
std::vector<qint64> shown(const CheckPicker& picker)
{
    for (int row = 1; row <= kPickerRowCount; ++row)
        EXPECT_EQ(named::row(picker, row)->isHidden(), named::second(picker, row)->isHidden()) << row;
    return named::listed(picker);
}

TEST(CheckPicker, PagesForwardNeverBeyondTheLastAndBackNeverBelowTheFirst)
{
    int listings = 0;
    Screen screen;
    CheckPicker picker(elevenChecks(&listings), &screen);
    // Building the picker does not call the listing; chooseFilter does.
    EXPECT_EQ(listings, 0) << "nothing is listed before a filter is chosen";
    picker.chooseFilter(0);
    EXPECT_TRUE(named::filter(picker, 0)->isChecked());
    EXPECT_EQ(shown(picker), (std::vector<qint64>{101, 102, 103, 104, 105}));
    TouchButton* forward = button(picker, "btnOpenChecksForward");
    TouchButton* back = button(picker, "btnOpenChecksBack");
    EXPECT_FALSE(forward->isHidden());
    EXPECT_TRUE(back->isHidden()) << "back appears once forward was touched";

    // Three forward touches reach page 3 and stay there; three back touches return to page 1 and
    // stay there. first is the id at the top of the page.
    const struct {
        TouchButton* button;
        const char* label;
        qint64 first;
    } steps[] = {
        {forward, "Page 2 Of 3", 106}, {forward, "Page 3 Of 3", 111}, {forward, "Page 3 Of 3", 111},
        {back, "Page 2 Of 3", 106},    {back, "Page 1 Of 3", 101},    {back, "Page 1 Of 3", 101},
    };
    for (const auto& step : steps) {
        step.button->click();
        EXPECT_EQ(named::pageLabel(picker), s(step.label));
        EXPECT_EQ(shown(picker).front(), step.first) << step.label;
    }

    // Another filter starts at page 1; an empty page says so; the forward
    // button, once shown, stays.
    forward->click();
    // Filter 3 lists no checks and restarts at page 1.
    named::filter(picker, 3)->click();
    EXPECT_TRUE(named::filter(picker, 3)->isChecked());
    EXPECT_FALSE(named::filter(picker, 0)->isChecked());
    EXPECT_EQ(picker.currentPage(), 1);
    EXPECT_TRUE(shown(picker).empty());
    EXPECT_FALSE(tamzo::test::label(picker, "lblNoChecks")->isHidden());
    // The empty listing sets showForward false, yet the forward button stays shown.
    EXPECT_FALSE(forward->isHidden());
}

TEST(CheckPicker, RowsAndTheKeypadSignalTheCheck)
{
    int listings = 0;
    Screen screen;
    CheckPicker picker(elevenChecks(&listings), &screen);
    picker.chooseFilter(0);
    QSignalSpy chosen(&picker, &CheckPicker::checkChosen);
    QSignalSpy details(&picker, &CheckPicker::detailsRequested);
    QSignalSpy entered(&picker, &CheckPicker::checkEntered);
    QSignalSpy empty(&picker, &CheckPicker::emptyEntered);

    // The third row on page 1 holds check 103 and the fifth row's second button holds 105; each
    // signal carries its check id.
    named::row(picker, 3)->click();
    named::second(picker, 5)->click();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.front().front().toLongLong(), 103);
    ASSERT_EQ(details.size(), 1);
    EXPECT_EQ(details.front().front().toLongLong(), 105);

    // Search with an empty field signals emptyEntered; with "042" it signals checkEntered with 42.
    button(picker, "btnSearch")->click();
    EXPECT_EQ(empty.size(), 1);
    named::type(picker, s("042"));
    EXPECT_EQ(picker.fieldText(), s("042"));
    button(picker, "btnSearch")->click();
    ASSERT_EQ(entered.size(), 1);
    EXPECT_EQ(entered.front().front().toLongLong(), 42);

    // The notice shows the hidden picker too and empties the field; Try Again hides it.
    picker.hide();
    // showNotFound empties the field and shows both the picker and its notice.
    picker.showNotFound();
    EXPECT_FALSE(picker.isHidden());
    EXPECT_FALSE(named::notice(picker)->isHidden());
    EXPECT_TRUE(picker.fieldText().isEmpty());
    button(picker, "btnTryAgain")->click();
    EXPECT_TRUE(named::notice(picker)->isHidden());
}

}  // namespace
