#pragma once
// The toolkit's check picker as a person works it on a check screen: its rows,
// filters, pager, keypad, field and notice, found by the names the picker
// gives them.

#include "common/widgets/named.h"

#include <QtWidgets/QLineEdit>

#include <vector>

namespace tamzo::test::picker {

// Row `row` (1 to 5): its caption button and its second button ("Details").
inline ui::TouchButton* row(const QObject& screen, int row)
{
    return numbered(screen, "btnOrderDetails", row);
}
inline ui::TouchButton* second(const QObject& screen, int row)
{
    return numbered(screen, "btnRecallOrder", row);
}
// Filter `filter` (0 to 6).
inline ui::TouchButton* filter(const QObject& screen, int filter)
{
    return numbered(screen, "btnQuery", filter);
}
// A digit key of the keypad.
inline ui::TouchButton* digit(const QObject& screen, int digit)
{
    return numbered(screen, "btnNumber", digit);
}
// Its other buttons are found with test::button: "btnSearch", "btnBackspace",
// "btnUnload", "btnTryAgain", "btnOpenChecksBack", "btnOpenChecksForward", the
// clear key.
// The check-number field, the page label and the not-found notice.
inline QLineEdit* field(const QObject& screen)
{
    return control<QLineEdit>(screen, "txtCheckID_LOGIN");
}
inline QString pageLabel(const QObject& screen)
{
    return text(screen, "lblOpenChecksPage");
}
inline ui::Panel* notice(const QObject& screen)
{
    return panel(screen, "picDoesntExist");
}

// Types a check number on the keypad.
inline void type(const QObject& screen, const QString& digits)
{
    for (const QChar c : digits) digit(screen, c.digitValue())->click();
}

// The checks of the rows shown, top to bottom.
inline std::vector<qint64> listed(const QObject& screen)
{
    std::vector<qint64> out;
    for (int r = 1; r <= 5; ++r)
        if (ui::TouchButton* b = row(screen, r); !b->isHidden()) out.push_back(b->tag().toLongLong());
    return out;
}

}  // namespace tamzo::test::picker
