#pragma once
// The cash-register amount entry of the payment screens: the amount-tendered
// field, a pad of digits with "$0.00" and "Clear", bill buttons, exact change,
// the next dollar and Enter. The screen supplies what a typed key does to the
// field and answers the buttons that need its balance (bills, exact, next
// dollar, Enter).

#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <QtWidgets/QLineEdit>

#include <functional>
#include <optional>
#include <vector>

namespace tamzo::ui {

struct AmountEntryConfig {
    // Register: six bills in two rows, "EXACT CHANGE", Enter with "CHANGE
    // PAYMENT METHOD" and "CANCEL" under it. Quick: taller keys, three bills,
    // "Exact", a large Enter across the foot.
    enum class Style { Register, Quick };
    Style style = Style::Register;
    std::vector<int> bills;  // in dollars
    // A key typed (a digit key sends its digit): the field afterwards, or
    // nullopt for a key the field handles itself (backspace and the like).
    std::function<std::optional<QString>(const QString& field, QChar key)> typeKey;
};

class AmountEntryPanel : public Panel {
    Q_OBJECT
public:
    // Named picEnterCashAmount, placed right of the check's figures, hidden.
    explicit AmountEntryPanel(AmountEntryConfig config, QWidget* parent = nullptr);

    // The field's text, the cursor at its end.
    void setField(const QString& text);
    QString field() const { return txtAmountTendered->text(); }
    // The field itself (a card swipe catcher watches it).
    QLineEdit* fieldEdit() const { return txtAmountTendered; }

    // Brings the panel to the front for a tender: its name over the field, the
    // field focused.
    void showFor(const QString& tenderName);

signals:
    void billTouched(int dollars);
    void exactTouched();
    void nextDollarTouched();
    void enterTouched();
    void changeMethodTouched();
    void cancelTouched();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void type(QChar key);

    Label* lblTenderName = nullptr;
    QLineEdit* txtAmountTendered = nullptr;
    AmountEntryConfig config_;
};

}  // namespace tamzo::ui
