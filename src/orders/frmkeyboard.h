#pragma once
// The on-screen keyboard window with which a screen's text fields are typed on
// a touch terminal (the customer panel's name, address and phone fields). It
// edits a copy of the field's text in txtBox; "Write" copies it back into the
// field and closes, "Close" closes without writing.
//
// Use:
//     auto* keyboard = new frmKeyboard(txtInfo[3], QStringLiteral("Street address"), this);
//     keyboard->showModal();  // deletes itself on close
// or, by the calling form and the index of its field txtInfo_<n>:
//     auto* keyboard = new frmKeyboard(customerPanel, 3, prompt, this);

#include "ui/design.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLineEdit>

#include <array>

namespace tamzo::orders {

class frmKeyboard : public ui::Screen {
    Q_OBJECT
public:
    // txtInfo: the field to fill (may be null: "Write" then only closes).
    // Its text goes into txtBox, the prompt into lblFunction.
    explicit frmKeyboard(QLineEdit* txtInfo, const QString& prompt = {}, QWidget* parent = nullptr);
    // The field named txtInfo_<control_number> in calling_form.
    frmKeyboard(QWidget* calling_form, int control_number, const QString& prompt = {}, QWidget* parent = nullptr);

    // Shows the window modal; it deletes itself when closed.
    void showModal();
    // Saves a picture of the window as <dir>/frmKeyboard.png.
    void saveScreenshot(const QString& dir);

    // The field "Write" fills.
    QLineEdit* target() const { return target_; }

    // The calling form and the number of its field (null and -1 when the
    // field was given itself).
    const QWidget* callingForm() const { return calling_form; }
    int controlNumber() const { return control_number; }

private:
    QWidget* calling_form = nullptr;
    int control_number = -1;

    std::array<ui::TouchButton*, 26> btnKeyboard{};  // A to Z; the digits are btnNumberPad_0 … _9
    ui::Label* lblFunction = nullptr;
    QLineEdit* txtBox = nullptr;
    ui::TouchButton* btnSpace = nullptr;
    ui::TouchButton* btnBKSP = nullptr;
    ui::TouchButton* btnCLEAR = nullptr;
    ui::TouchButton* btnCAPS = nullptr;
    ui::TouchButton* btnWrite = nullptr;
    ui::TouchButton* btnClose = nullptr;

    void build(const QString& prompt);
    void append(const QString& text);
    void setCaps(bool on);
    void write();

    QPointer<QLineEdit> target_;
};

}  // namespace tamzo::orders
