// center_line and expand_line on the three widths.

#include "printing/layout.h"

#include <gtest/gtest.h>

using namespace tamzo::printing;

namespace {

// Checks center_line and expand_line at the Receipt width of 34, which is the default, and at the
// RemoteHeader (35) and Report (40) widths. leading counts a line's leading spaces, so centring
// can be checked apart from the text itself.
int leading(const QString& s)
{
    int n = 0;
    while (n < s.size() && s[n] == u' ') ++n;
    return n;
}

TEST(Layout, CenterLineRoundsHalvesToEvenAndCuts)
{
    // Leading spaces for a text of each length at width 34.
    const std::pair<int, int> receipt[] = {{0, 17}, {1, 16}, {2, 16}, {3, 16}, {4, 15}, {5, 14},
                                           {6, 14}, {7, 14}, {32, 1}, {33, 0}, {34, 0}, {40, 0}};
    // Traced at width 34: length 1 gives 16.5 and rounds to 16, length 3 gives 15.5 and rounds to
    // 16, and length 5 gives 14.5 and rounds to 14. Halves go to the even neighbour.
    for (const auto& [length, spaces] : receipt) {
        const QString line = center_line(QString(length, u'x'), LineWidth::Receipt);
        EXPECT_EQ(leading(line), spaces) << length;
        EXPECT_EQ(line.size(), spaces + std::min(length, 34)) << length;  // nothing behind, cut to 34
    }
    // With no width given, Receipt applies: (34 - 5) / 2 = 14.5, which rounds to 14 spaces.
    EXPECT_EQ(center_line(QStringLiteral("TOTAL")), QString(14, u' ') + QStringLiteral("TOTAL"));
    const QString forty = QStringLiteral("0123456789012345678901234567890123456789");
    EXPECT_EQ(center_line(forty), forty.left(34));

    // Width 35: (35 - 4) / 2 = 15.5 → 16; width 40: (40 - 7) / 2 = 16.5 → 16, (40 - 9) / 2 = 15.5 → 16.
    EXPECT_EQ(leading(center_line(QStringLiteral("ABCD"), LineWidth::RemoteHeader)), 16);
    EXPECT_EQ(leading(center_line(QStringLiteral("ABCDEFG"), LineWidth::Report)), 16);
    EXPECT_EQ(leading(center_line(QStringLiteral("ABCDEFGHI"), LineWidth::Report)), 16);
    // At Report width a 41-character text keeps only its first 40 characters and gets no leading
    // space.
    EXPECT_EQ(center_line(forty + QStringLiteral("X"), LineWidth::Report), forty);
}

TEST(Layout, ExpandLineFillsTheWidthOrJoinsWithoutCutting)
{
    const QString left = QStringLiteral("  Table: 12");  // 11
    const QString right = QStringLiteral("DINE IN ");    // 8
    // 11 + 8 = 19 characters leave 14 spaces to reach the 33 characters expand_line fills at
    // Receipt width.
    const QString line = expand_line(left, right);
    EXPECT_EQ(line.size(), 33);
    EXPECT_EQ(line, left + QString(14, u' ') + right);

    EXPECT_EQ(expand_line(QStringLiteral("a"), QStringLiteral("b"), LineWidth::RemoteHeader).size(), 35);
    EXPECT_EQ(expand_line(QStringLiteral("a"), QStringLiteral("b"), LineWidth::Report).size(), 39);

    // Too long together: joined, nothing cut (one space short of fitting too).
    const QString l20(20, u'L');
    const QString r13(13, u'R');
    // 20 + 13 = 33 already reaches the filled length, so no space is added. 19 + 13 = 32 still
    // gets one space.
    EXPECT_EQ(expand_line(l20, r13), l20 + r13);
    EXPECT_EQ(expand_line(l20 + QStringLiteral("LLLLL"), r13), l20 + QStringLiteral("LLLLL") + r13);
    EXPECT_EQ(expand_line(QString(19, u'L'), r13), QString(19, u'L') + u' ' + r13);
    EXPECT_EQ(expand_line(QString(20, u'L'), QString(15, u'R'), LineWidth::RemoteHeader),
              QString(20, u'L') + QString(15, u'R'));
}

}  // namespace
