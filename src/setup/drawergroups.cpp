/*
 * Builds the two cash drawer control groups and the small helpers they share. DrawerHoursGroup
 * lays out 24 two-entry lists, one per hour, and copies each list's position to and from the
 * matching drawerHours text in TerminalSettings. DrawerCodesGroup builds two framed drawers, each
 * with a count list and eight code boxes kept in one array indexed from 1, and copies the counts
 * and codes the same way. When the enable rule is on, the constructor, each count change and each
 * load call applyCount, which greys every box of that drawer past the chosen count. Text read from
 * the settings passes through wholeNumber and selectIndex, so a bad value lands on the first
 * entry.
 */
#include "setup/drawergroups.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace tamzo::setup {

namespace drawergroups_detail {

// The hour lists' labels as the drawer screens have always shown them (the
// two "11AM"/"11PM" labels without their blank included).
const char* const kHourLabels[24] = {
    "12 AM - 1 AM", "1 AM - 2 AM", "2 AM - 3 AM", "3 AM - 4 AM",  "4 AM - 5 AM",   "5 AM - 6 AM",
    "6 AM - 7 AM",  "7 AM - 8 AM", "8 AM - 9 AM", "9 AM - 10 AM", "10 AM - 11 AM", "11AM - 12 PM",
    "12 PM - 1 PM", "1 PM - 2 PM", "2 PM - 3 PM", "3 PM - 4 PM",  "4 PM - 5 PM",   "5 PM - 6 PM",
    "6 PM - 7 PM",  "7 PM - 8 PM", "8 PM - 9 PM", "9 PM - 10 PM", "10 PM - 11 PM", "11PM - 12 AM",
};

// setBoxEnabled uses these as the box's Base (background) colour: kEnabledBox for a box in use and
// kDisabledBox for one past the chosen count.
constexpr QColor kEnabledBox{0xff, 0xff, 0xff};  // white
constexpr QColor kDisabledBox{0xc8, 0xc8, 0xc8};

// Builds a named list that holds the entries in order and is at least kControlHeight tall and 72
// wide. Adding items to the empty list makes the first entry current, so every new list starts at
// index 0.
QComboBox* makeList(const QString& name, const QStringList& entries, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItems(entries);
    list->setMinimumHeight(kControlHeight);
    list->setMinimumWidth(72);
    return list;
}

// Selects the entry at index, or the entry at fallback when index is not one
// of the list's.
void selectIndex(QComboBox* list, int index, int fallback)
{
    // The bounds come from the list itself, so the hour lists accept 0 to 1 and the count lists 0
    // to 7. fallback is used without a check, and each caller here passes 0.
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : fallback);
}

// Parses text as an int after trimming spaces, so " 1 " gives 1. Empty text, letters or a number
// too large for int give otherwise instead.
int wholeNumber(const QString& text, int otherwise)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : otherwise;
}

// Along with disabling the box, sets its palette's Base role so the background is white when
// enabled and grey when not, whatever the style would otherwise draw.
void setBoxEnabled(QLineEdit* box, bool enabled)
{
    box->setEnabled(enabled);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, enabled ? kEnabledBox : kDisabledBox);
    box->setPalette(palette);
}

// The count list's entries run from "1" to "8", so entry n sits at index n - 1. load and store
// rely on this when turning a count into a position and back.
QStringList countEntries()
{
    QStringList entries;
    for (int n = 1; n <= 8; ++n) entries << QString::number(n);
    return entries;
}

}  // namespace drawergroups_detail

// Any hour outside 0 to 23 gives an empty string instead of reading past the 24-entry table.
QString hourLabel(int hour)
{
    return hour >= 0 && hour < 24 ? QString::fromLatin1(drawergroups_detail::kHourLabels[hour]) : QString();
}

// ---------------------------------------------------------------------------

DrawerHoursGroup::DrawerHoursGroup(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DrawerHours"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(1);
    // The entries are "0" and "1", so a list's position equals the drawer number written in the
    // setting.
    const QStringList entries{QStringLiteral("0"), QStringLiteral("1")};
    constexpr int kColumns = 6;
    for (int h = 0; h < 24; ++h) {
        // Each hour takes two grid rows, label above list, with six hours to each pair of rows.
        // Hour 13 gives row (13 / 6) * 2 = 4 and column 13 % 6 = 1, so its label sits at row 4 and
        // its list at row 5; the 24 hours fill rows 0 to 7.
        const int row = (h / kColumns) * 2;
        const int column = h % kColumns;
        auto* label = new QLabel(hourLabel(h), this);
        label->setObjectName(QStringLiteral("lblHour_%1").arg(h));
        QComboBox* list = drawergroups_detail::makeList(QStringLiteral("cbo_%1").arg(h), entries, this);
        // The buddy sends keyboard focus from the label to its list, and the list takes the
        // label's text as its accessible name.
        label->setBuddy(list);
        list->setAccessibleName(label->text());
        grid->addWidget(label, row, column, Qt::AlignBottom | Qt::AlignLeft);
        grid->addWidget(list, row + 1, column);
        grid->setColumnStretch(column, 1);
        // Stored by hour, so load and store walk the same 0 to 23 index as settings.drawerHours.
        cbo[static_cast<size_t>(h)] = list;
    }
    // A little air above each row of labels, so each label sits with its list.
    for (int r = 2; r < 8; r += 2) grid->setRowMinimumHeight(r, 22);
}

void DrawerHoursGroup::load(const TerminalSettings& settings)
{
    for (int h = 0; h < 24; ++h) {
        const QString& value = settings.drawerHours[static_cast<size_t>(h)];
        // A stored "1" selects drawer B at index 1. Text that is not a number gives -1, and a
        // number such as 7 is past the list, so both fall back to index 0, drawer A.
        drawergroups_detail::selectIndex(cbo[static_cast<size_t>(h)], drawergroups_detail::wholeNumber(value, -1), 0);
    }
}

void DrawerHoursGroup::store(TerminalSettings& settings) const
{
    // Writes the position rather than the entry text; the two match because entry i is the number
    // i.
    for (int h = 0; h < 24; ++h)
        settings.drawerHours[static_cast<size_t>(h)] = QString::number(cbo[static_cast<size_t>(h)]->currentIndex());
}

// ---------------------------------------------------------------------------

DrawerCodesGroup::DrawerCodesGroup(bool enableRule, QWidget* parent) : QWidget(parent), enableRule_(enableRule)
{
    setObjectName(QStringLiteral("DrawerCodes"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    for (int drawer = 0; drawer < 2; ++drawer) {
        auto* frame =
            new QGroupBox(drawer == 0 ? QStringLiteral("CASH DRAWER A") : QStringLiteral("CASH DRAWER B"), this);
        frame->setObjectName(drawer == 0 ? QStringLiteral("fraCashDrawerA") : QStringLiteral("fraCashDrawerB"));
        QFont bold = frame->font();
        bold.setBold(true);
        frame->setFont(bold);
        // The count on the left (its prompt above it), the eight boxes in two
        // rows of four on the right, the second row level with the list.
        auto* grid = new QGridLayout(frame);
        grid->setContentsMargins(8, 6, 8, 8);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(6);

        auto* prompt = new QLabel(QStringLiteral("Select the number of distinct codes to send:"), frame);
        prompt->setWordWrap(true);
        QFont plain = prompt->font();
        plain.setBold(false);
        prompt->setFont(plain);
        QComboBox* count = drawergroups_detail::makeList(
            drawer == 0 ? QStringLiteral("cboCashDrawerOneCodes") : QStringLiteral("cboCashDrawerTwoCodes"),
            drawergroups_detail::countEntries(), frame);
        count->setFont(plain);
        count->setAccessibleName(frame->title() + QStringLiteral(": ") + prompt->text());
        prompt->setBuddy(count);
        prompt->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        grid->addWidget(prompt, 0, 0);
        grid->addWidget(count, 1, 0);
        prompt->setFixedWidth(124);
        count->setFixedWidth(124);
        (drawer == 0 ? cboCashDrawerOneCodes : cboCashDrawerTwoCodes) = count;

        // Drawer A's boxes are numbered 1 to 8 and drawer B's 9 to 16 (0 * 8 + 1 and 1 * 8 + 1).
        // This matches the 17-slot array, whose slot 0 stays null.
        const int first = drawer * 8 + 1;
        for (int i = 0; i < 8; ++i) {
            auto* box = new QLineEdit(frame);
            box->setObjectName(QStringLiteral("txtCashDrawerCode_%1").arg(first + i));
            box->setFont(plain);
            box->setMinimumHeight(kControlHeight);
            box->setMinimumWidth(48);
            box->setAlignment(Qt::AlignCenter);
            box->setAccessibleName(QStringLiteral("%1 code %2").arg(frame->title()).arg(i + 1));
            // Box i goes to row i / 4 and column 2 + i % 4, so a drawer's sixth box (i = 5) sits
            // at row 1, column 3. Column 1 is left as a narrow gap after the count list.
            grid->addWidget(box, i / 4, 2 + i % 4, Qt::AlignBottom);
            txtCashDrawerCode[static_cast<size_t>(first + i)] = box;
        }
        grid->setColumnMinimumWidth(1, 4);
        for (int c = 2; c < 6; ++c) grid->setColumnStretch(c, 1);

        // Each drawer's lambda captures its own first box number, so list A touches only boxes 1
        // to 8 and list B only boxes 9 to 16; index + 1 turns the list position into the count.
        // The rule is checked on each change, so with enableRule_ false every box stays enabled.
        connect(count, &QComboBox::currentIndexChanged, this, [this, first](int index) {
            if (enableRule_) applyCount(first, index + 1);
        });
        row->addWidget(frame, 1);
    }
    // The lists were filled before the connects and already sit on "1", so no change signal will
    // arrive for that. These calls set the starting state of one enabled box per drawer.
    if (enableRule_) {
        applyCount(1, 1);
        applyCount(9, 1);
    }
}

void DrawerCodesGroup::applyCount(int first, int count)
{
    // Disabling the whole drawer first means a smaller count also greys boxes that were enabled
    // before. The second loop's bound keeps a count above 8 inside the drawer. For first 9 and
    // count 3, boxes 9 to 16 are disabled and then 9, 10 and 11 are enabled.
    for (int i = first; i < first + 8; ++i)
        drawergroups_detail::setBoxEnabled(txtCashDrawerCode[static_cast<size_t>(i)], false);
    for (int i = first; i < first + count && i < first + 8; ++i)
        drawergroups_detail::setBoxEnabled(txtCashDrawerCode[static_cast<size_t>(i)], true);
}

void DrawerCodesGroup::load(const TerminalSettings& settings)
{
    for (int drawer = 0; drawer < 2; ++drawer) {
        const size_t d = static_cast<size_t>(drawer);
        QComboBox* count = drawer == 0 ? cboCashDrawerOneCodes : cboCashDrawerTwoCodes;
        // A stored "3" gives 3 - 1 = 2, which is the entry "3". Empty or non-numeric text gives 0
        // - 1 = -1 and "9" gives 8; both are out of range and fall back to "1".
        drawergroups_detail::selectIndex(count, drawergroups_detail::wholeNumber(settings.codeCounts[d], 0) - 1, 0);
        // Code i of drawer d goes into box d * 8 + i, so drawer B's third code lands in box 11.
        for (int i = 1; i <= 8; ++i)
            txtCashDrawerCode[static_cast<size_t>(drawer * 8 + i)]->setText(
                settings.codes[d][static_cast<size_t>(i - 1)]);
        // The rule follows the list even when loading left its position unchanged.
        if (enableRule_) applyCount(drawer * 8 + 1, count->currentIndex() + 1);
    }
}

void DrawerCodesGroup::store(TerminalSettings& settings) const
{
    for (int drawer = 0; drawer < 2; ++drawer) {
        const size_t d = static_cast<size_t>(drawer);
        const QComboBox* count = drawer == 0 ? cboCashDrawerOneCodes : cboCashDrawerTwoCodes;
        // Stored as the count, which is one more than the position, reversing what load does.
        settings.codeCounts[d] = QString::number(count->currentIndex() + 1);
        for (int i = 1; i <= 8; ++i)
            settings.codes[d][static_cast<size_t>(i - 1)] =
                txtCashDrawerCode[static_cast<size_t>(drawer * 8 + i)]->text();
    }
}

}  // namespace tamzo::setup
