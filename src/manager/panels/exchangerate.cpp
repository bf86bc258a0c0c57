/*
 * Builds the exchange-rate pad and ties it to the drawer service's stored rate. open reads the
 * stored rate into the field and shows the panel over the screen. The digit, point and backspace
 * keys only edit the field's text. Save passes that text as typed to save_exchange_rate and asks
 * the screen to hide its panels, while Cancel hides only this panel.
 */
#include "manager/panels/exchangerate.h"

#include "manager/service/drawer.h"

#include <QtWidgets/QLineEdit>

namespace tamzo::manager {

ExchangeRatePanel::ExchangeRatePanel(AppContext& context, QWidget* screen)
    : ManagerPanel(screen, s("picExchangeRates"), QRect(270, 60, 380, 500), s("Enter The Canadian Exchange Rate")),
      context_(context)
{
    ManagerPanel* p = this;
    label(p, s("lblExchangeRate"), s("Exchange Rate"), QRect(20, 40, 340, 24), 11);
    exchangeRate_ = field(p, s("txtCanadianExchangeRate"), {}, QRect(20, 66, 340, 36), 14);
    for (int i = 0; i <= 9; ++i) {
        // Digits 1 to 9 take slots 0 to 8, three to a row, and 0 takes slot 10, the middle of the
        // fourth row; for i = 5, slot 4 gives column 1 and row 1, so x = 20 + 115 = 135 and y =
        // 115 + 62 = 177.
        const int slot = i == 0 ? 10 : i - 1;
        const QRect rect(20 + (slot % 3) * 115, 115 + (slot / 3) * 62, 108, 56);
        connect(ui::makeButton(p, s("btnNumberPad_%1").arg(i), QString::number(i), keySkin(), keySkin(), rect, 16),
                &QAbstractButton::clicked, this,
                [this, i] { exchangeRate_->setText(exchangeRate_->text() + QString::number(i)); });
    }
    // The point key takes slot 9's place, left of 0, and the backspace key takes slot 11's place
    // at x = 20 + 2 * 115 = 250.
    connect(ui::makeButton(p, s("btnExit"), s("."), keySkin(), keySkin(), QRect(20, 115 + 3 * 62, 108, 56), 16),
            &QAbstractButton::clicked, this, [this] { exchangeRate_->setText(exchangeRate_->text() + s(".")); });
    // chopped takes that many characters off the end; asking for 0 on an empty field keeps it from
    // being asked for more characters than there are.
    connect(ui::makeButton(p, s("btnBKSP"), s("<-"), keySkin(), keySkin(), QRect(250, 115 + 3 * 62, 108, 56), 16),
            &QAbstractButton::clicked, this,
            [this] { exchangeRate_->setText(exchangeRate_->text().chopped(exchangeRate_->text().isEmpty() ? 0 : 1)); });
    connect(button(p, s("btnEnter"), s("Save"), QRect(20, 420, 160, 60), 12), &QAbstractButton::clicked, this,
            &ExchangeRatePanel::saveExchangeRate);
    connect(button(p, s("btnHideCanEx"), s("Cancel"), QRect(200, 420, 160, 60), 12), &QAbstractButton::clicked, p,
            &QWidget::hide);
}

void ExchangeRatePanel::open()
{
    const std::optional<double> rate = read_exchange_rate(context_.database());
    // With no stored rate the field is empty, not 0. QString::number shows up to six significant
    // digits, so 1.345678 appears as 1.34568.
    exchangeRate_->setText(rate ? QString::number(*rate) : QString());
    showOver();
}

void ExchangeRatePanel::saveExchangeRate()
{
    save_exchange_rate(context_.database(), exchangeRate_->text());
    emit hidePanelsRequested();
}

}  // namespace tamzo::manager
