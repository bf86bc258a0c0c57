#pragma once
// "Enter The Canadian Exchange Rate": a pad for the rate the terminal sells
// Canadian dollars at.

#include "core/context.h"
#include "manager/panels/managerpanel.h"

class QLineEdit;

namespace tamzo::manager {

class ExchangeRatePanel : public ManagerPanel {
    Q_OBJECT
public:
    ExchangeRatePanel(AppContext& context, QWidget* screen);
    // Shows the stored rate (empty without one) and the panel.
    void open();

private:
    void saveExchangeRate();

    AppContext& context_;
    QLineEdit* exchangeRate_ = nullptr;
};

}  // namespace tamzo::manager
