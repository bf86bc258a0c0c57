#pragma once
// The back office's "Guest Check Setup" window: the three header and three
// footer lines of the guest check with a switch each, the five printing
// options, "Save Changes", "Test Print" (the layout with sample data, as the
// options are stored) and "Exit".

#include "core/context.h"
#include "printing/printers.h"
#include "receipts/service/guestcheckprint.h"
#include "ui/touchbutton.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

#include <array>

namespace tamzo::receipts {

class xBO_frmGuestCheckSetup : public QWidget {
    Q_OBJECT
public:
    // Opens with the stored options shown.
    xBO_frmGuestCheckSetup(AppContext& context, printing::Printing& printing, QWidget* parent = nullptr);

    // Shows the stored options (a null text leaves its box empty).
    void loadSettings();
    // The options as the window shows them.
    GuestCheckOptions shownOptions() const;
    // "Save Changes": writes what the window shows and shows what is stored.
    void saveChanges();
    // "Test Print": the guest check with sample data, as the options are
    // stored, on the slip printer.
    printing::PrintOutcome testPrint();

signals:
    // The window closed.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The six rows: first, 2nd, 3rd, 3rd last, 2nd last, last line.
    QCheckBox* ckGuestCheckFirstLine = nullptr;
    QLineEdit* txtGuestCheckFirstLine = nullptr;
    QCheckBox* ckGuestCheckSecondLine = nullptr;
    QLineEdit* txtGuestCheckSecondLine = nullptr;
    QCheckBox* ckGuestCheckThirdLine = nullptr;
    QLineEdit* txtGuestCheckThirdLine = nullptr;
    QCheckBox* ckGuestCheckThirdLastLine = nullptr;
    QLineEdit* txtGuestCheckThirdLastLine = nullptr;
    QCheckBox* ckGuestCheckSecondLastLine = nullptr;
    QLineEdit* txtGuestCheckSecondLastLine = nullptr;
    QCheckBox* ckGuestCheckLastLine = nullptr;
    QLineEdit* txtGuestCheckLastLine = nullptr;
    // The options.
    QCheckBox* ckPrintModifiers = nullptr;       // PRINT_MODIFIERS
    QCheckBox* ckPrintCreditCardInfo = nullptr;  // PRINT_CREDIT_CARD_INFO
    QCheckBox* ckPrintTimeOnBottom = nullptr;    // PRINT_TIME_ON_BOTTOM
    QCheckBox* ckPrintLogo = nullptr;            // PRINT_LOGO
    QCheckBox* ckPrintBarcode = nullptr;         // PRINT_BARCODE
    // The buttons btnSaveChanges, btnTestPrint and btnExit act through their
    // signals.
    QLabel* lblStatus = nullptr;  // what the last save or test print did

    AppContext& context_;
    printing::Printing& printing_;
};

}  // namespace tamzo::receipts
