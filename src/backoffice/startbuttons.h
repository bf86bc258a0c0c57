#pragma once
// The start-button editor xBO_frmStartButtons: the LOGIN_BUTTON_PREF row the
// sign-in screens lay out their four order-type buttons from (which are
// shown, captions, font, and size, bold and italic by the number of buttons),
// with a preview laid out by the sign-in screen's own rule. "Update" stores
// the row (adding it to an empty table), "Revert" loads it again; running
// terminals apply it at their next start.

#include "core/context.h"
#include "signin/service/signin.h"
#include "ui/touchbutton.h"

#include <QtWidgets/QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace tamzo::backoffice {

class xBO_frmMain;

// Puts one order-type button where `placement` says (the sign-in screen and
// the preview): its caption always; unless the button keeps its designed
// look, its rectangle (a top of -1 keeps the designed top), font, skins and
// visibility.
void applyOrderTypePlacement(ui::TouchButton* button, const signin::StartButtonPlacement& placement,
                             const QRect& designed);

class xBO_frmStartButtons : public QWidget {
    Q_OBJECT
public:
    explicit xBO_frmStartButtons(AppContext& context, QWidget* parent = nullptr);

    // Loading: the lists filled, the row put into the controls, the preview drawn.
    void load();
    // "Update": the controls stored in one transaction, then loaded again.
    bool update();
    // "Revert": loaded again, unsaved changes dropped.
    void revert() { load(); }
    void closeWindow();

    // The row as the controls show it now.
    signin::LoginButtonPref prefFromControls() const;
    ui::TouchButton* previewButton(int number) const { return btnStartUp[static_cast<size_t>(number - 1)]; }
    QComboBox* countList() const { return cboNumberButtons; }
    QComboBox* sizeList(int number) const { return cboFontSize[static_cast<size_t>(number - 1)]; }
    QComboBox* fontList() const { return cboFontName; }
    QCheckBox* shownBox(int number) const { return ckShown[static_cast<size_t>(number - 1)]; }
    QCheckBox* boldBox(int number) const { return ckFontBold[static_cast<size_t>(number - 1)]; }
    QCheckBox* italicBox(int number) const { return ckFontItalic[static_cast<size_t>(number - 1)]; }
    QLineEdit* captionField(int number) const { return txtCaption[static_cast<size_t>(number - 1)]; }

private:
    void build();
    void drawPreview();
    void resetPreview();

    AppContext& context_;
    QComboBox* cboNumberButtons = nullptr;
    std::array<QCheckBox*, 4> ckShown{};  // ckDineIn, ckQuickServe, ckDelivery, ckBar
    std::array<QLineEdit*, 4> txtCaption{};
    QComboBox* cboFontName = nullptr;
    std::array<QComboBox*, 4> cboFontSize{};
    std::array<QCheckBox*, 4> ckFontBold{};
    std::array<QCheckBox*, 4> ckFontItalic{};
    std::array<ui::TouchButton*, 4> btnStartUp{};
    std::array<QRect, 4> designed_{};
    QFont designedFont_;
    // The row as loaded: what a list without a matching entry keeps.
    signin::LoginButtonPref loaded_;
};

void registerStartButtonScreens(xBO_frmMain& shell, AppContext& context);

}  // namespace tamzo::backoffice
