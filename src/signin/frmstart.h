#pragma once
// The sign-in screen: the terminal's home screen. A user signs in with a
// five-digit ID; the start buttons the job type allows appear; any start
// button signs the user out again at once and opens its screen.

#include "core/context.h"
#include "signin/service/signin.h"
#include "ui/countdown.h"
#include "ui/design.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <array>
#include <functional>

namespace tamzo::printing {
class Printing;
}
namespace tamzo::orders {
class frmMenu;
}

namespace tamzo::signin {

class frmStart : public ui::Screen {
    Q_OBJECT
public:
    // orderScreen may be null (tests): the order-type buttons then open the
    // placeholder.
    frmStart(AppContext& context, printing::Printing& printing, orders::frmMenu* orderScreen = nullptr,
             QWidget* parent = nullptr);

    // The caption a start button shows (btnStartUp_1 … _16).
    QString startCaption(StartButton button) const { return startButton(button)->shownCaption(); }
    bool signedIn() const { return picLogin->isHidden(); }

    // Lays out the order-type buttons from LOGIN_BUTTON_PREF.
    void layoutOrderTypeButtons();
    // Logos from LOGO TYPE.
    void loadLogos();

    // Lets the program open the real screen behind a start button (returns
    // false to fall back to the placeholder, which says the screen is not
    // part of this version yet).
    void setScreenOpener(std::function<bool(StartButton button)> opener) { opener_ = std::move(opener); }

signals:
    // A user signed in (after the rights were applied).
    void userSignedIn(qint64 userId);

private:
    std::array<ui::TouchButton*, 16> btnStartUp{};  // indexes 1 to 16 at [0] to [15]
    ui::Countdown* timer = nullptr;                 // the no-sale wait in lblTimer: 15 seconds
    ui::TouchButton* startButton(int index) const { return btnStartUp[static_cast<size_t>(index - 1)]; }
    ui::TouchButton* startButton(StartButton button) const { return startButton(startButtonNumber(button)); }

    // The sign-in panel and its pieces.
    ui::Panel* picLogin = nullptr;
    QLineEdit* lblUserID = nullptr;
    QLabel* imgLogo = nullptr;
    ui::Panel* picInvalidID = nullptr;
    ui::Panel* picClockIn = nullptr;
    ui::Panel* picNoSale = nullptr;
    ui::Label* lblNoSaleLine1 = nullptr;
    ui::Label* lblNoSaleLine2 = nullptr;
    ui::Label* lblTimer = nullptr;

    // Outside the panel.
    ui::Label* lblWelcome = nullptr;
    ui::Label* lblClockedInSince = nullptr;
    QLabel* imgLogoSmall = nullptr;
    QFrame* Shape2 = nullptr;  // round Manager and Back Office
    QFrame* Shape4 = nullptr;  // round Cash Out and No Sale

    void buildLoginPanel();
    void buildStartButtons();
    void digit(int d);
    void back();
    void enter();
    void applyRights(const SignInOutcome& signedIn);
    void signOut();
    void startButtonPressed(StartButton button);
    void noSale();
    void bring_up_timer();
    void endNoSale();
    void openTimeClock(bool modal);
    // The signed-in user's messages (frmMailCenter).
    void openMessages();
    void openPlaceholder(StartButton button);

    AppContext& context_;
    printing::Printing& printing_;
    orders::frmMenu* orderScreen_;
    std::function<bool(StartButton)> opener_;
    std::array<QRect, 4> designedOrderButtons_;
};

}  // namespace tamzo::signin
