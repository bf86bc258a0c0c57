// The shared parts of a check's details panel: the caption and value rows
// filling their columns row by row, and the lines with their page keys and
// totals.

#include "ui/checkdetails.h"
#include "ui/design.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

using namespace tamzo::ui;

namespace {

// Three rows on two columns: each caption sits at its column's left, its value right after it plus
// the gap, and the rows fill the columns left to right before stepping down. So CHECK ID takes
// column one at top 48 (value at 16 + 90 = 106), TABLE takes column two (value at 248 + 92 + 6 =
// 346), and SERVER wraps back to column one a step lower, at 48 + 28 = 76.
TEST(FactRows, CaptionsAndValuesFillTheColumnsRowByRowAndShowInOrder)
{
    Screen screen;
    screen.resize(800, 600);
    const QColor grey(0x55, 0x55, 0x55);
    // The first list gives each row its caption and the object name of its value label; the
    // caption label is found under that name with "Caption" appended.
    const FactRows<3> rows =
        makeFactRows(&screen, {{"CHECK ID:", "lblId"}, {"TABLE:", "lblTable"}, {"SERVER:", "lblServer"}},
                     {.columns = {{16, 90, 138}, {.left = 248, .captionWidth = 92, .valueWidth = 184, .gap = 6}},
                      .top = 48,
                      .height = 26,
                      .step = 28,
                      .captionColour = grey,
                      .valuePoints = 13,
                      .valueBold = true});
    // One entry a row, in the order the rows were given, with the rectangles in design coordinates
    // as designRect reads them.
    const struct {
        const char* name;
        const char* caption;
        QRect captionRect;
        QRect valueRect;
    } expected[] = {{"lblId", "CHECK ID:", {16, 48, 90, 26}, {106, 48, 138, 26}},
                    {"lblTable", "TABLE:", {248, 48, 92, 26}, {346, 48, 184, 26}},
                    {"lblServer", "SERVER:", {16, 76, 90, 26}, {106, 76, 138, 26}}};
    for (size_t i = 0; i < 3; ++i) {
        const auto& e = expected[i];
        auto* caption = screen.findChild<Label*>(QString::fromLatin1(e.name) + QStringLiteral("Caption"));
        ASSERT_NE(caption, nullptr) << e.name;
        EXPECT_EQ(caption->text(), QString::fromLatin1(e.caption));
        EXPECT_EQ(designRect(caption), e.captionRect) << e.name;
        // Captions take the caption colour and stay regular weight, while values are bold at the
        // value size, which is kept in kDesignFontProperty.
        EXPECT_EQ(caption->palette().color(QPalette::WindowText), grey);
        EXPECT_FALSE(caption->font().bold());
        // The returned array holds the value labels themselves, in the order of the captions.
        ASSERT_EQ(rows[i], screen.findChild<Label*>(QString::fromLatin1(e.name)));
        EXPECT_EQ(designRect(rows[i]), e.valueRect) << e.name;
        EXPECT_TRUE(rows[i]->font().bold());
        EXPECT_DOUBLE_EQ(rows[i]->property(kDesignFontProperty).toDouble(), 13);
        // Without a value colour the value keeps its parent's text colour.
        EXPECT_EQ(rows[i]->palette().color(QPalette::WindowText), screen.palette().color(QPalette::WindowText));
    }
    // show fills the values in the same order as the rows, one text each.
    rows.show({QStringLiteral("1042"), QStringLiteral("12"), QStringLiteral("Maria L.")});
    EXPECT_EQ(rows[0]->text(), QStringLiteral("1042"));
    EXPECT_EQ(rows[1]->text(), QStringLiteral("12"));
    EXPECT_EQ(rows[2]->text(), QStringLiteral("Maria L."));
}

// Named page keys are built and wired to the list they came with; with no key names there are
// none, and no touch button at all.
TEST(CheckLines, ListWithItsPageKeysOnlyWhenNamedAndTheTotals)
{
    Screen screen;
    screen.resize(800, 600);
    const CheckTotalsLook totals{.panel = QRect(16, 432, 330, 112), .tops = {6, 34, 68}, .zeroAtStart = true};
    const CheckLines paged = makeCheckLines(
        &screen,
        {.list = QStringLiteral("guestcheck"),
         .accessibleName = QStringLiteral("Lines of the guest check"),
         .upKey = QStringLiteral("btnUp"),
         .downKey = QStringLiteral("btnDown"),
         .totals = {QStringLiteral("picTotals"),
                    {QStringLiteral("lblSubtotal"), QStringLiteral("lblTax"), QStringLiteral("lblTotal")},
                    {}}},
        {.list = QRect(16, 56, 330, 120),
         .nameTwips = 3330,
         .priceTwips = 1500,
         .upKey = QRect(16, 378, 162, 48),
         .downKey = QRect(184, 378, 162, 48),
         .totals = totals});
    ASSERT_NE(paged.list, nullptr);
    EXPECT_EQ(paged.list->objectName(), QStringLiteral("guestcheck"));
    EXPECT_EQ(paged.list->accessibleName(), QStringLiteral("Lines of the guest check"));
    EXPECT_EQ(designRect(paged.list), QRect(16, 56, 330, 120));
    // Column widths are given in twips and converted by twips(), so the test compares against the
    // same conversion.
    EXPECT_EQ(paged.list->columnWidth(0), twips(3330));
    EXPECT_EQ(paged.list->columnWidth(1), twips(1500));
    ASSERT_NE(paged.keys.up, nullptr);
    ASSERT_NE(paged.keys.down, nullptr);
    EXPECT_EQ(paged.keys.down->objectName(), QStringLiteral("btnDown"));
    EXPECT_EQ(designRect(paged.keys.down), QRect(184, 378, 162, 48));
    EXPECT_EQ(paged.totals.total->objectName(), QStringLiteral("lblTotal"));
    // With zeroAtStart set, the total label reads "$0.00" before any line is added.
    EXPECT_EQ(paged.totals.total->text(), QStringLiteral("$0.00"));

    screen.show();
    // Thirty lines overflow the 120-high list, so its scroll bar gets a range; processEvents lets
    // the shown list lay out before the maximum is read.
    for (int i = 0; i < 30; ++i) paged.list->addLine({QStringLiteral("Line %1").arg(i), QStringLiteral("$1.00")});
    QCoreApplication::processEvents();
    QScrollBar* bar = paged.list->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    paged.keys.down->click();
    EXPECT_GT(bar->value(), 0) << "the down key pages the list it was made for";
    paged.keys.up->click();
    // Up brings the bar back to the top after one page down.
    EXPECT_EQ(bar->value(), 0);

    Screen other;
    const CheckLines plain = makeCheckLines(
        &other,
        {.list = QStringLiteral("guestcheck"),
         .accessibleName = QStringLiteral("Guest check"),
         .totals = {QStringLiteral("picTotals"),
                    {QStringLiteral("lblSubtotal"), QStringLiteral("lblTax"), QStringLiteral("lblTotal")},
                    {}}},
        {.list = QRect(16, 110, 508, 290), .nameTwips = 5600, .priceTwips = 1900, .totals = totals});
    // The second list names no keys, so both pointers are null and no TouchButton is created on
    // that screen.
    EXPECT_EQ(plain.keys.up, nullptr);
    EXPECT_EQ(plain.keys.down, nullptr);
    EXPECT_TRUE(other.findChildren<TouchButton*>().isEmpty());
}

}  // namespace
