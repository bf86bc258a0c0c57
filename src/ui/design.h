#pragma once
// Screens are designed at 800 × 600 pixels and scale to fill a larger screen:
// every control keeps its design rectangle and font size, and the screen
// multiplies them by one factor (the same layout, proportionally larger).

#include <QtCore/QRect>
#include <QtWidgets/QWidget>

namespace tamzo::ui {

inline constexpr int kDesignWidth = 800;
inline constexpr int kDesignHeight = 600;

// Positions given in twips (1/1440 inch) are pixels × 15.
constexpr int twips(double value)
{
    return static_cast<int>(value / 15.0 + (value >= 0 ? 0.5 : -0.5));
}

// Places a control at a design rectangle (relative to its parent, in design
// pixels); fontPoints > 0 also fixes its design font size. The control is
// moved and sized at once for the parent's current scale.
void place(QWidget* widget, const QRect& designRect, double fontPoints = 0);
void place(QWidget* widget, int x, int y, int w, int h, double fontPoints = 0);
// The design rectangle of a placed control (invalid when not placed).
QRect designRect(const QWidget* widget);
// Changes a placed control's design rectangle (top and height, say).
void setDesignRect(QWidget* widget, const QRect& designRect);
void setDesignFontSize(QWidget* widget, double points);

// Kiosk mode (TAMZO --kiosk): a terminal with nothing but the program on it.
void setKioskMode(bool on);
bool kioskMode();

// The scale factor in force for a widget (1.0 at 800 × 600).
double scaleOf(const QWidget* widget);

// A top-level screen of the program: designed at 800 × 600, scaled to its
// window. Shown full screen on a touch terminal (showScreen), or in a window of
// the design size elsewhere.
class Screen : public QWidget {
    Q_OBJECT
public:
    explicit Screen(QWidget* parent = nullptr);
    // A screen with its object name and window title.
    Screen(QWidget* parent, QStringView name, QStringView title);
    double scale() const { return scale_; }
    // Where the design area starts inside the window: a window of another
    // shape than 4 : 3 shows the scaled design area centred on the background.
    QPoint origin() const { return origin_; }
    // Full screen when the display is a touch terminal's (800 wide or the
    // TAMZO_FULLSCREEN environment asks for it), a normal window otherwise.
    // In kiosk mode always full screen, without window decorations, and the
    // pointer is hidden over the whole program.
    void showScreen();
    // Shows the screen as a window of its own, modal over the program; it
    // deletes itself when closed.
    void showModal();
    // Showing or hiding a screen starts the touch guard (ui/touchguard.h).
    void setVisible(bool visible) override;

signals:
    // The screen was closed (whoever opened it takes over again).
    void closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Emits closed() once the window has closed; a screen that stops its own
    // timers first calls this after them.
    void closeEvent(QCloseEvent* event) override;

private:
    double scale_ = 1.0;
    QPoint origin_;
};

// Re-applies the design geometry of every placed control under root for a scale.
// Fonts follow: a placed control with a design font size gets that size times
// the scale; any other control whose font size was set explicitly is resized
// by the change of scale; the rest inherit their parent's font.
void applyScale(QWidget* root, double scale);

// The design font size of the screens' base font (buttons and labels inherit it).
inline constexpr double kBaseFontPoints = 12.0;

// The dynamic property names that carry a placed control's design values.
inline constexpr const char* kDesignRectProperty = "tamzoDesignRect";
inline constexpr const char* kDesignFontProperty = "tamzoDesignFont";

}  // namespace tamzo::ui
