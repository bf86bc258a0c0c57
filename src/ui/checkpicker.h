#pragma once
// The guest-check picker the check screens share: a title, seven filter
// toggles, five checks a page (a caption button and a second button each), the
// pager with its page label, a check-number keypad with its field, and the
// "The Check ID Does Not Exist" notice. The screen supplies the listing (a
// filter and a page give the rows of that page and the count), the field's
// rule, and its own texts and object names; it answers what the picker
// signals: a row's caption or second button, a number entered, cancel.

#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <QtWidgets/QLineEdit>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace tamzo::ui {

inline constexpr int kPickerFilterCount = 7;  // btnQuery(0) … btnQuery(6)
inline constexpr int kPickerRowCount = 5;     // rows 1 … 5

// The check-number field filled by the keypad (only digits are ever typed).
struct CheckNumberRule {
    int maxDigits = 6;                // a further digit is refused …
    QString overflowPrompt;           // … or, when set, replaces the field; the next digit starts over
    bool backspaceKeepsZero = false;  // backspace only on a field that reads as 1 or more
};
namespace checkNumberField {
QString appendDigit(const QString& field, int digit, const CheckNumberRule& rule);
QString backspace(const QString& field, const CheckNumberRule& rule);
// The number the field reads as (its leading digits; 0 for none).
qint64 value(const QString& field);
// The check a search names: nullopt for an empty field.
std::optional<qint64> checkToFind(const QString& field);
}  // namespace checkNumberField

// One page of checks as the picker shows it.
struct CheckPickerPage {
    struct Row {
        qint64 checkId = 0;
        QString caption;  // two lines, broken by "\r" or "\n"
    };
    int checkCount = 0;
    int page = 1;  // the page shown, within 1 … pageCount
    int pageCount = 1;
    QString pageLabel = QStringLiteral("Page 1 Of 1");
    bool showForward = false;  // the forward button appears (it stays once shown)
    std::vector<Row> rows;     // at most five

    // A service's page of the same shape (checkCount, page, pageCount,
    // pageLabel, rows with checkId and caption; showForward when it has one).
    template <typename ServicePage>
    static CheckPickerPage of(const ServicePage& p)
    {
        CheckPickerPage out;
        out.checkCount = p.checkCount;
        out.page = p.page;
        out.pageCount = p.pageCount;
        out.pageLabel = p.pageLabel;
        if constexpr (requires { p.showForward; })
            out.showForward = p.showForward;
        else
            out.showForward = p.checkCount > kPickerRowCount;
        for (const auto& row : p.rows) out.rows.push_back({row.checkId, row.caption});
        return out;
    }
};

struct CheckPickerConfig {
    // Keypad: the filters in a row across, a keypad of its own under "Cancel"
    // on the right. NumberPad: narrower filters, the number pad in a column on
    // the right with "Clear" and the exit button under it.
    enum class Style { Keypad, NumberPad };
    Style style = Style::Keypad;

    QString objectName = QStringLiteral("picSelectCheck");
    QString title;
    QString titleName = QStringLiteral("lblSelectCheck");
    QString filterHeadingName = QStringLiteral("lblFilter");
    std::array<QString, kPickerFilterCount> filterCaptions;  // a filter without a caption is left out
    double rowPoints = 13;                                   // the caption buttons
    bool alignedCaptions = true;                             // false: the caption centred as on any button
    // The second button of a row: "Details", "Select"…, its accessible name
    // ("%1" the row; none when empty), its font size and skin.
    struct RowButton {
        QString caption = QStringLiteral("Details");
        QString description = QStringLiteral("Details of the guest check in row %1");
        double points = 13;
        QString skin = QStringLiteral("START_BLUE_2");
    } second;
    QString noChecksText;  // shown when a page is empty; none when empty
    QString fieldName = QStringLiteral("txtCheckID_LOGIN");
    QString fieldAccessibleName = QStringLiteral("Guest Check ID");
    double fieldPoints = 22;
    CheckNumberRule rule;
    QString digitPrefix = QStringLiteral("btnNumber");
    QString clearName = QStringLiteral("btnClearSlipNumber");
    QString searchCaption = QStringLiteral("Go");
    double searchPoints = 0;  // the NumberPad style's enter key (0: as the pad sizes it)
    QString cancelCaption = QStringLiteral("Cancel");
    QString noticeTitle;  // "Invalid Check ID" above the notice, or none
    QColor scrim;         // behind the notice (the palette's scrim when invalid)
    // The listing: filter (0 to 6) and page → that page.
    std::function<CheckPickerPage(int filter, int page)> list;
};

// Its controls by object name: btnQuery_0 … _6, the rows' btnOrderDetails_1 …
// _5 and btnRecallOrder_1 … _5, lblNoChecks, btnOpenChecksBack,
// lblOpenChecksPage, btnOpenChecksForward; the keypad picCheckIdPad with the
// field, the digits (digitPrefix_0 … _9), btnBackspace, btnSearch and the clear
// key (the NumberPad style's pad is padCheckID), the exit button btnUnload;
// the notice picDoesntExist with btnTryAgain.
class CheckPicker : public Panel {
    Q_OBJECT
public:
    // Placed over the whole 800 × 600 design area of its parent, the first
    // filter pressed, page 1, nothing listed yet.
    explicit CheckPicker(CheckPickerConfig config, QWidget* parent = nullptr);

    // Presses filter `filter`: page 1, listed.
    void chooseFilter(int filter);
    // Lists the current filter's current page again.
    void refresh();
    // Shows a page that was listed elsewhere.
    void showPage(const CheckPickerPage& page);
    int currentFilter() const { return filter_; }
    int currentPage() const { return page_; }
    int pageCount() const { return pageCount_; }
    void setCurrentPage(int page) { page_ = page < 1 ? 1 : page; }

    // The notice over the list (the list is shown too); the field is emptied.
    void showNotFound();
    void hideNotFound() { picDoesntExist->hide(); }
    void clearField() { txtCheckID->clear(); }
    QString fieldText() const { return txtCheckID->text(); }

signals:
    // A row's caption button.
    void checkChosen(qint64 checkId);
    // A row's second button.
    void detailsRequested(qint64 checkId);
    // The search key with a number in the field, or with an empty field.
    void checkEntered(qint64 checkId);
    void emptyEntered();
    // The exit button.
    void cancelled();

protected:
    QLineEdit* txtCheckID = nullptr;
    std::array<TouchButton*, 10> btnNumber{};  // the digits, named digitPrefix_0 … _9
    Panel* picDoesntExist = nullptr;           // the notice

private:
    void buildList();
    void buildKeypad();
    void buildNumberPad();
    void buildNotice();
    // The keys of either pad: a digit, backspace, Go (the typed check or, on
    // an empty field, emptyEntered), and Clear and Cancel.
    void typeDigit(int digit);
    void typeBackspace();
    void searchField();
    void connectClearAndCancel(TouchButton* clear, TouchButton* cancel);

    std::array<TouchButton*, kPickerFilterCount> btnQuery{};
    std::array<TouchButton*, kPickerRowCount> btnOrderDetails{};  // the caption buttons of rows 1 … 5
    std::array<TouchButton*, kPickerRowCount> btnRecallOrder{};   // the second buttons
    Label* lblOpenChecksPage = nullptr;
    Label* lblNoChecks = nullptr;  // null without a text
    TouchButton* btnOpenChecksForward = nullptr;
    CheckPickerConfig config_;
    int filter_ = 0;
    int page_ = 1;
    int pageCount_ = 1;
};

}  // namespace tamzo::ui
