/*
 * Builds a full-screen guest-check picker: filter toggles, a fixed set of row slots each holding a
 * caption button and a second button, back and forward pager keys, a check-number entry pad in the
 * Keypad or NumberPad style, and a "check ID does not exist" notice over a scrim. Listings come
 * from config_.list, called with the current filter and page. showPage writes the result into the
 * slots and takes its page and page count as the picker's own. Typing goes through the
 * checkNumberField functions under config_.rule. Search emits checkEntered or emptyEntered, and
 * the screen calls showNotFound when no check matches. Row buttons emit the check id stored in
 * their tag.
 */
#include "ui/checkpicker.h"

#include "ui/design.h"
#include "ui/linesbutton.h"
#include "ui/skins.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <algorithm>

namespace tamzo::ui {

namespace checkpicker_detail {

// makeLabel followed by a text colour, so each caller sets the colour in one call.
Label* label(QWidget* parent, const QString& name, const QString& text, const QRect& rect, double points, bool bold,
             const QColor& colour, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    Label* l = makeLabel(parent, name, text, rect, points, bold, align);
    setTextColour(l, colour);
    return l;
}

// Where the list's pieces stand in each style.
struct Geometry {
    // The two styles' instances are built positionally in geometry(), so reordering these fields
    // would silently shift every value to the wrong field.
    QRect title;
    double titlePoints;
    QRect heading;
    double headingPoints;
    bool headingBold;
    // Filter button i is placed at x = 16 + i * filterStep, with filterTop, filterWidth and
    // filterHeight shared by all of them.
    int filterStep, filterTop, filterWidth, filterHeight;
    double filterPoints;
    QString filterSkin, filterPressedSkin;
    // Row slot s is placed at y = rowTop + s * rowStep. secondWidth is the width of the second
    // button at x 462.
    int rowTop, rowStep, rowHeight, secondWidth;
    QRect noChecks;
    QRect back, pageLabel, forward;
    double pagerPoints, pageLabelPoints;
    QString backCaption, forwardCaption;
};

// Returns one of two function-local statics, each built once. Keypad gets the keypad layout and
// any other style gets the number-pad layout.
const Geometry& geometry(CheckPickerConfig::Style style)
{
    static const Geometry keypad{QRect(16, 6, 560, 40),
                                 20,
                                 QRect(16, 48, 300, 24),
                                 12,
                                 true,
                                 110,
                                 74,
                                 104,
                                 56,
                                 12,
                                 QStringLiteral("CATEGORY_BUTTON_GRAY_MEDIUM"),
                                 QStringLiteral("CATEGORY_BUTTON_ORANGE"),
                                 142,
                                 76,
                                 70,
                                 92,
                                 QRect(16, 142, 538, 70),
                                 QRect(16, 526, 110, 64),
                                 QRect(132, 526, 306, 64),
                                 QRect(444, 526, 110, 64),
                                 20,
                                 16,
                                 QStringLiteral("\u25C0"),
                                 QStringLiteral("\u25B6")};
    static const Geometry numberPad{QRect(16, 4, 530, 36),
                                    19,
                                    QRect(16, 40, 300, 22),
                                    11,
                                    false,
                                    76,
                                    64,
                                    72,
                                    52,
                                    10,
                                    QStringLiteral("START_BLUE_2"),
                                    QStringLiteral("START_2_DOWN"),
                                    124,
                                    78,
                                    72,
                                    82,
                                    QRect(16, 124, 528, 72),
                                    QRect(16, 520, 130, 70),
                                    QRect(150, 520, 260, 70),
                                    QRect(414, 520, 130, 70),
                                    13,
                                    14,
                                    QStringLiteral("\u25C0  BACK"),
                                    QStringLiteral("NEXT  \u25B6")};
    return style == CheckPickerConfig::Style::Keypad ? keypad : numberPad;
}

}  // namespace checkpicker_detail

// ---- the check-number field ---------------------------------------------------------

namespace checkNumberField {

// Digits outside 0 to 9 leave the field unchanged. If the field shows the overflow prompt, the
// digit replaces it. Under maxDigits the digit is appended. At maxDigits the field becomes the
// prompt, or stays unchanged when there is no prompt. For example, with maxDigits 4, "1234" plus 5
// becomes the prompt, and the next 6 gives "6".
QString appendDigit(const QString& field, int digit, const CheckNumberRule& rule)
{
    if (digit < 0 || digit > 9) return field;
    const QString d(QChar(u'0' + digit));
    if (!rule.overflowPrompt.isEmpty() && field == rule.overflowPrompt) return d;
    if (field.size() < rule.maxDigits) return field + d;
    return rule.overflowPrompt.isEmpty() ? field : rule.overflowPrompt;
}

// Reads the leading decimal digits of the trimmed text and stops at the first non-digit, so "
// 42x7" gives 42 and empty or non-numeric text gives 0. It also stops once n passes
// 999,999,999,999, so further digits can never overflow qint64.
qint64 value(const QString& field)
{
    qint64 n = 0;
    const QString digits = field.trimmed();
    for (const QChar ch : digits) {
        if (ch < u'0' || ch > u'9') break;
        n = n * 10 + (ch.unicode() - u'0');
        if (n > 999'999'999'999LL) break;
    }
    return n;
}

QString backspace(const QString& field, const CheckNumberRule& rule)
{
    // With backspaceKeepsZero, a field whose value is below 1 is left alone. So "0", empty or
    // prompt text stays, while "10" becomes "1".
    if (rule.backspaceKeepsZero && value(field) < 1) return field;
    // The max keeps the count from going negative on an empty field, where QString::left would
    // return the whole string.
    return field.left(std::max<qsizetype>(0, field.size() - 1));
}

std::optional<qint64> checkToFind(const QString& field)
{
    // Blank or whitespace-only text means "nothing entered". Any other text is searched by its
    // numeric value, which is 0 for text such as the overflow prompt.
    if (field.trimmed().isEmpty()) return std::nullopt;
    return value(field);
}

}  // namespace checkNumberField

// ---- the picker ---------------------------------------------------------------------

CheckPicker::CheckPicker(CheckPickerConfig config, QWidget* parent) : Panel(parent), config_(std::move(config))
{
    setObjectName(config_.objectName);
    setFill(palette::background);
    // The picker covers the whole design area.
    place(this, 0, 0, kDesignWidth, kDesignHeight);
    // An invalid scrim colour falls back to the palette's scrim.
    if (!config_.scrim.isValid()) config_.scrim = palette::scrim;

    // Order matters. buildList makes btnQuery and the pager. Either pad builder makes txtCheckID,
    // which the Clear, search and Try Again handlers use. buildNotice comes last so its backdrop
    // is the topmost child and covers everything built before it.
    buildList();
    if (config_.style == CheckPickerConfig::Style::Keypad)
        buildKeypad();
    else
        buildNumberPad();
    buildNotice();
    // This only marks the first filter. No listing is fetched until a filter is touched or the
    // pager refreshes.
    btnQuery[0]->setChecked(true);
}

void CheckPicker::buildList()
{
    namespace d = checkpicker_detail;
    const d::Geometry& g = d::geometry(config_.style);
    d::label(this, config_.titleName, config_.title, g.title, g.titlePoints, true, Qt::white);
    d::label(this, config_.filterHeadingName, QStringLiteral("Filter Guest Checks By:"), g.heading, g.headingPoints,
             g.headingBold, palette::muted);

    // Every filter slot gets a button. An empty caption hides it, but it stays in btnQuery for
    // chooseFilter.
    for (int i = 0; i < kPickerFilterCount; ++i) {
        TouchButton* b =
            makeButton(this, QStringLiteral("btnQuery_%1").arg(i), config_.filterCaptions[static_cast<size_t>(i)],
                       g.filterSkin, g.filterPressedSkin,
                       QRect(16 + i * g.filterStep, g.filterTop, g.filterWidth, g.filterHeight), g.filterPoints);
        // Each filter button is a toggle, and chooseFilter unchecks the others so they behave as
        // one choice.
        b->setToggle(true);
        // A list with fewer filters leaves the rest out.
        if (config_.filterCaptions[static_cast<size_t>(i)].isEmpty()) b->hide();
        btnQuery[static_cast<size_t>(i)] = b;
        connect(b, &QAbstractButton::clicked, this, [this, i] { chooseFilter(i); });
    }

    for (int slot = 0; slot < kPickerRowCount; ++slot) {
        // For example, Keypad slot 2 starts at 142 + 2 * 76 = 294.
        const int top = g.rowTop + slot * g.rowStep;
        const QRect captionRect(16, top, 440, g.rowHeight);
        TouchButton* caption = nullptr;
        // Aligned captions use a LinesButton, configured by hand with the same skins, colours and
        // font that makeButton would give.
        if (config_.alignedCaptions) {
            caption = new LinesButton(QString(), this);
            caption->setObjectName(QStringLiteral("btnOrderDetails_%1").arg(slot + 1));
            caption->setSkins(QStringLiteral("CATEGORY_BUTTON_WHITE"), QStringLiteral("CATEGORY_BUTTON_GRAY_LIGHT"));
            caption->setTextColors(palette::text, palette::text);
            caption->setFocusPolicy(Qt::NoFocus);
            place(caption, captionRect, config_.rowPoints);
        } else {
            caption = makeButton(this, QStringLiteral("btnOrderDetails_%1").arg(slot + 1), QString(),
                                 QStringLiteral("CATEGORY_BUTTON_WHITE"), QStringLiteral("CATEGORY_BUTTON_GRAY_LIGHT"),
                                 captionRect, config_.rowPoints);
        }
        // Slots stay hidden until showPage puts a row in them.
        caption->hide();
        btnOrderDetails[static_cast<size_t>(slot)] = caption;
        connect(caption, &QAbstractButton::clicked, this,
                [this, caption] { emit checkChosen(caption->tag().toLongLong()); });

        TouchButton* second = makeButton(this, QStringLiteral("btnRecallOrder_%1").arg(slot + 1),
                                         config_.second.caption, config_.second.skin, QStringLiteral("START_2_DOWN"),
                                         QRect(462, top, g.secondWidth, g.rowHeight), config_.second.points);
        if (!config_.second.description.isEmpty())
            second->setAccessibleDescriptionName(config_.second.description.arg(slot + 1));
        second->hide();
        btnRecallOrder[static_cast<size_t>(slot)] = second;
        connect(second, &QAbstractButton::clicked, this,
                [this, second] { emit detailsRequested(second->tag().toLongLong()); });
    }
    // lblNoChecks is made only when there is text for it and stays null otherwise, which showPage
    // checks.
    if (!config_.noChecksText.isEmpty()) {
        lblNoChecks = d::label(this, QStringLiteral("lblNoChecks"), config_.noChecksText, g.noChecks, 15, false,
                               palette::muted, Qt::AlignCenter);
        lblNoChecks->hide();
    }

    TouchButton* back = makeButton(this, QStringLiteral("btnOpenChecksBack"), g.backCaption, QStringLiteral("KEY"),
                                   QStringLiteral("KEY"), g.back, g.pagerPoints);
    back->setAccessibleDescriptionName(QStringLiteral("Previous page of guest checks"));
    // Back starts hidden, and only a forward click shows it.
    back->hide();
    lblOpenChecksPage = d::label(this, QStringLiteral("lblOpenChecksPage"), QStringLiteral("Page 1 Of 1"), g.pageLabel,
                                 g.pageLabelPoints, true, Qt::white, Qt::AlignCenter);
    btnOpenChecksForward = makeButton(this, QStringLiteral("btnOpenChecksForward"), g.forwardCaption,
                                      QStringLiteral("KEY"), QStringLiteral("KEY"), g.forward, g.pagerPoints);
    btnOpenChecksForward->setAccessibleDescriptionName(QStringLiteral("Next page of guest checks"));
    btnOpenChecksForward->hide();
    connect(back, &QAbstractButton::clicked, this, [this] {
        // Never below page 1. refresh then asks for this page, and showPage replaces page_ with
        // the page the listing reports.
        page_ = std::max(1, page_ - 1);
        refresh();
    });
    connect(btnOpenChecksForward, &QAbstractButton::clicked, this, [this, back] {
        // One past the current page, capped at pageCount_, with the outer max keeping page 1 when
        // pageCount_ is 0. For example, on page 3 of 3 it stays 3.
        page_ = std::max(1, std::min(page_ + 1, pageCount_));
        back->show();
        refresh();
    });
}

void CheckPicker::buildKeypad()
{
    namespace d = checkpicker_detail;
    Panel* pad = makePanel(this, QStringLiteral("picCheckIdPad"), QRect(570, 142, 218, 448), palette::panelDark);
    d::label(pad, QStringLiteral("lblCheckIdHeading"), QStringLiteral("Guest Check ID"), QRect(8, 4, 202, 28), 13, true,
             Qt::white, Qt::AlignCenter);
    txtCheckID = makeKeypadField(pad, config_.fieldName, config_.fieldAccessibleName, QRect(8, 34, 202, 50),
                                 config_.fieldPoints, palette::accent, 4);

    // 1 2 3 / 4 5 6 / 7 8 9 / Clear 0 back, then Go.
    constexpr int kKeyW = 64, kKeyH = 64, kGap = 5, kLeft = 8, kTop = 92;
    // Keys are 64 square with 5-pixel gaps. For example, row 3, column 2 is at x = 8 + 2 * 69 =
    // 146, y = 92 + 3 * 69 = 299.
    const auto keyRect = [](int row, int column) {
        return QRect(kLeft + column * (kKeyW + kGap), kTop + row * (kKeyH + kGap), kKeyW, kKeyH);
    };
    for (int digit = 0; digit <= 9; ++digit) {
        // 1 sits at the top left, so rows read 1 2 3 down to 7 8 9, with 0 in row 3 between Clear
        // and backspace.
        const int row = digit == 0 ? 3 : (digit - 1) / 3;
        const int column = digit == 0 ? 1 : (digit - 1) % 3;
        TouchButton* key =
            makeButton(pad, QStringLiteral("%1_%2").arg(config_.digitPrefix).arg(digit), QString::number(digit),
                       QStringLiteral("KEY"), QStringLiteral("KEY"), keyRect(row, column), 20);
        key->setTag(digit);
        btnNumber[static_cast<size_t>(digit)] = key;
        connect(key, &QAbstractButton::clicked, this, [this, digit] { typeDigit(digit); });
    }
    TouchButton* clear =
        makeButton(pad, config_.clearName, QStringLiteral("Clear"), QStringLiteral("CATEGORY_BUTTON_YELLOW"),
                   QStringLiteral("CATEGORY_BUTTON_ORANGE"), keyRect(3, 0), 13);
    TouchButton* backspace = makeButton(pad, QStringLiteral("btnBackspace"), QStringLiteral("\u25C4"),
                                        QStringLiteral("KEY"), QStringLiteral("KEY"), keyRect(3, 2), 20);
    backspace->setAccessibleDescriptionName(QStringLiteral("Backspace"));
    TouchButton* search =
        makeButton(pad, QStringLiteral("btnSearch"), config_.searchCaption, QStringLiteral("START_GREEN_2"),
                   QStringLiteral("START_2_DOWN"), QRect(kLeft, kTop + 4 * (kKeyH + kGap) + 4, 202, 68), 20);
    connect(backspace, &QAbstractButton::clicked, this, &CheckPicker::typeBackspace);

    // Cancel stands apart from Go, at the top right.
    TouchButton* cancel =
        makeButton(this, QStringLiteral("btnUnload"), config_.cancelCaption, QStringLiteral("CATEGORY_BUTTON_MAROON"),
                   QStringLiteral("CATEGORY_BUTTON_RED"), QRect(628, 8, 160, 58), 17);

    connect(search, &QAbstractButton::clicked, this, &CheckPicker::searchField);
    connectClearAndCancel(clear, cancel);
}

void CheckPicker::buildNumberPad()
{
    namespace d = checkpicker_detail;
    Panel* panel = makePanel(this, QStringLiteral("picCheckIdPad"), QRect(556, 8, 236, 584), palette::panelDark);
    d::label(panel, QStringLiteral("lblCheckNumber"), QStringLiteral("Check Number:"), QRect(12, 8, 212, 26), 12, true,
             palette::muted);
    txtCheckID = makeKeypadField(panel, config_.fieldName, config_.fieldAccessibleName, QRect(12, 36, 212, 56),
                                 config_.fieldPoints, palette::rule, 6);

    // The number pad's digit and back signals feed the same typeDigit and typeBackspace as the
    // Keypad style.
    auto* pad = new NumberPad(config_.digitPrefix, QStringLiteral("btnBackspace"), QStringLiteral("btnSearch"), panel);
    pad->setObjectName(QStringLiteral("padCheckID"));
    pad->enter()->setCaption(config_.searchCaption);
    pad->back()->setAccessibleDescriptionName(QStringLiteral("Backspace"));
    place(pad, 12, 104, 212, 316);
    // A positive searchPoints overrides the search button's font size. Zero or less keeps the
    // pad's own size.
    if (config_.searchPoints > 0) setDesignFontSize(pad->enter(), config_.searchPoints);
    // btnNumber holds the pad's digit buttons, so both styles fill it the same way.
    for (int digit = 0; digit <= 9; ++digit) btnNumber[static_cast<size_t>(digit)] = pad->digit(digit);
    connect(pad, &NumberPad::digitPressed, this, &CheckPicker::typeDigit);
    connect(pad, &NumberPad::backPressed, this, &CheckPicker::typeBackspace);

    TouchButton* clear = makeButton(panel, config_.clearName, QStringLiteral("CLEAR"), QStringLiteral("KEY"),
                                    QStringLiteral("KEY"), QRect(12, 428, 212, 60), 14);
    TouchButton* cancel =
        makeButton(panel, QStringLiteral("btnUnload"), config_.cancelCaption, QStringLiteral("CATEGORY_BUTTON_MAROON"),
                   QStringLiteral("CATEGORY_BUTTON_RED"), QRect(12, 500, 212, 72), 16);

    connect(pad, &NumberPad::enterPressed, this, &CheckPicker::searchField);
    connectClearAndCancel(clear, cancel);
}

void CheckPicker::typeDigit(int digit)
{
    // The whole field is replaced with appendDigit's result, so the rule, not the line edit,
    // decides what a digit does.
    txtCheckID->setText(checkNumberField::appendDigit(txtCheckID->text(), digit, config_.rule));
}

void CheckPicker::typeBackspace()
{
    txtCheckID->setText(checkNumberField::backspace(txtCheckID->text(), config_.rule));
}

void CheckPicker::searchField()
{
    // A blank field is reported separately from a number, leaving the screen to decide what an
    // empty search means.
    if (const std::optional<qint64> id = checkNumberField::checkToFind(txtCheckID->text()))
        emit checkEntered(*id);
    else
        emit emptyEntered();
}

void CheckPicker::connectClearAndCancel(TouchButton* clear, TouchButton* cancel)
{
    // Clear empties the field directly, bypassing the rule, so backspaceKeepsZero does not apply
    // to it.
    connect(clear, &QAbstractButton::clicked, txtCheckID, &QLineEdit::clear);
    connect(cancel, &QAbstractButton::clicked, this, &CheckPicker::cancelled);
}

void CheckPicker::buildNotice()
{
    // A dimmed backdrop takes every touch while the notice is up.
    picDoesntExist =
        makePanel(this, QStringLiteral("picDoesntExist"), QRect(0, 0, kDesignWidth, kDesignHeight), config_.scrim);
    picDoesntExist->hide();
    // A title adds a heading line and moves the message, the hint and the button lower on a taller
    // card.
    const bool titled = !config_.noticeTitle.isEmpty();
    Panel* card = makePanel(picDoesntExist, QStringLiteral("picDoesntExistCard"),
                            titled ? QRect(170, 140, 460, 320) : QRect(170, 150, 460, 300), palette::panel);
    Label* bang =
        makeLabel(card, QStringLiteral("lblDoesntExistMark"), QStringLiteral("!"), QRect(20, 20, 60, 60), 26, true);
    // A radius of 30 on the 60-pixel label turns it into a circle.
    bang->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: white; border-radius: 30px; }").arg(palette::danger.name()));
    if (titled) {
        makeLabel(card, QStringLiteral("lblDoesntExistTitle"), config_.noticeTitle, QRect(96, 20, 344, 60), 20, true,
                  Qt::AlignLeft | Qt::AlignVCenter);
        makeLabel(card, QStringLiteral("lblDoesntExist"), QStringLiteral("The Check ID Does Not Exist"),
                  QRect(20, 96, 420, 34), 15, true, Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        makeLabel(card, QStringLiteral("lblDoesntExist"), QStringLiteral("The Check ID Does Not Exist"),
                  QRect(96, 20, 344, 60), 18, true, Qt::AlignLeft | Qt::AlignVCenter);
    }
    Label* hint =
        makeLabel(card, QStringLiteral("lblDoesntExistHint"),
                  QStringLiteral("Please verify that the check number is correct and try again."),
                  titled ? QRect(20, 132, 420, 70) : QRect(20, 100, 420, 70), 14, false, Qt::AlignLeft | Qt::AlignTop);
    hint->setWordWrap(true);
    TouchButton* tryAgain =
        makeButton(card, QStringLiteral("btnTryAgain"), QStringLiteral("Try Again"), QStringLiteral("START_BLUE_2"),
                   QStringLiteral("START_2_DOWN"), titled ? QRect(130, 218, 200, 76) : QRect(130, 196, 200, 80), 18);
    // Try Again empties the field and hides the backdrop and its card together.
    connect(tryAgain, &QAbstractButton::clicked, this, [this] {
        txtCheckID->clear();
        picDoesntExist->hide();
    });
}

// ---- the list -----------------------------------------------------------------------

void CheckPicker::chooseFilter(int filter)
{
    // An out-of-range index is clamped to the nearest filter.
    filter_ = std::clamp(filter, 0, kPickerFilterCount - 1);
    for (int i = 0; i < kPickerFilterCount; ++i) btnQuery[static_cast<size_t>(i)]->setChecked(i == filter_);
    // A new filter always starts at page 1.
    page_ = 1;
    refresh();
}

void CheckPicker::refresh()
{
    // Without a list callback nothing changes.
    if (config_.list) showPage(config_.list(filter_, page_));
}

void CheckPicker::showPage(const CheckPickerPage& listing)
{
    // Updates are held off while many slots change, so the screen repaints once at the end.
    setUpdatesEnabled(false);
    // The listing's page and page count replace the requested ones, so a listing can correct an
    // out-of-range page.
    page_ = listing.page;
    pageCount_ = listing.pageCount;
    lblOpenChecksPage->setText(listing.pageLabel);
    // Once shown the forward button stays.
    if (listing.showForward) btnOpenChecksForward->show();
    // Rows beyond the slot count are not shown. Slots past the last row are hidden but keep their
    // old caption and tag.
    for (size_t slot = 0; slot < btnOrderDetails.size(); ++slot) {
        const bool shown = slot < listing.rows.size();
        if (shown) {
            btnOrderDetails[slot]->setCaption(listing.rows[slot].caption);
            btnOrderDetails[slot]->setTag(listing.rows[slot].checkId);
            btnRecallOrder[slot]->setTag(listing.rows[slot].checkId);
        }
        btnOrderDetails[slot]->setVisible(shown);
        btnRecallOrder[slot]->setVisible(shown);
    }
    // The "no checks" text appears only when the listing is empty.
    if (lblNoChecks) lblNoChecks->setVisible(listing.rows.empty());
    setUpdatesEnabled(true);
}

void CheckPicker::showNotFound()
{
    txtCheckID->clear();
    // A hidden picker is brought up first, so the notice is never shown over a hidden parent.
    if (isHidden()) showOver();
    picDoesntExist->showOver();
}

}  // namespace tamzo::ui
