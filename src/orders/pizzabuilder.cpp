/*
 * Draws pizza portion pictures and runs the pizza builder panel, whose slip is the guest check's
 * pizza line list. The constructor builds every area and then resets. open reads the sizes from
 * the database. A size touch fills the style buttons. A style touch starts the slip with the size
 * and style lines and shows the portion chooser and toppings. Toppings and instructions then add
 * further lines made by the pizza service. The chosen size is read back from whichever size button
 * is checked, so later touches depend on those buttons. Add To Order hands the slip to the check,
 * Cancel resets it, and both hide the panel and emit a signal.
 */
#include "orders/pizzabuilder.h"

#include "orders/menulook.h"
#include "ui/checktotals.h"
#include "ui/design.h"
#include "ui/skins.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace tamzo::orders {

namespace pizzabuilder_detail {

// The design rectangles of the builder's areas (in the order screen).
constexpr int kRight = 264;    // the builder's column right of the slip
// Work panels start at 208, below the size area, which runs from 4 for 196, to 200.
constexpr int kWorkTop = 208;  // styles, toppings and instructions
constexpr int kWorkWidth = 530;
// All three work panels share this one rectangle, so whichever is shown or raised last covers the
// others.
constexpr int kWorkHeight = 386;

// A panel of the work area (styles, toppings, instructions).
ui::Panel* workPanel(QWidget* builder, const QString& name)
{
    return menulook::panel(builder, name, QRect(kRight, kWorkTop, kWorkWidth, kWorkHeight), ui::palette::panel);
}

// The centred heading across the top of a work panel.
ui::Label* workHeading(ui::Panel* panel, const QString& name, const QString& text)
{
    // 514 wide: the 530 panel less 8 on each side.
    return menulook::label(panel, name, text, QRect(8, 2, 514, 30), 15, true, Qt::AlignCenter);
}

// The part of a picture a topping covers, as a fraction of its width and
// height; the whole when the name says no part.
QRectF partOf(const QString& name)
{
    // TOP and BOTTOM are matched anywhere in the name, but LEFT and RIGHT only at its end.
    // SHEET_PIZZA_BOTTOM_RIGHT gives 0.5, 0.5, 0.5, 0.5, the lower right quarter. PIZZA_TOP_LEFT
    // gives 0, 0, 0.5, 0.5. PIZZA_WHOLE matches none and gives 0, 0, 1, 1.
    const bool top = name.contains(QLatin1String("_TOP"));
    const bool bottom = name.contains(QLatin1String("_BOTTOM"));
    const bool left = name.endsWith(QLatin1String("_LEFT"));
    const bool right = name.endsWith(QLatin1String("_RIGHT"));
    const double x = right ? 0.5 : 0.0;
    const double y = bottom ? 0.5 : 0.0;
    const double w = (left || right) ? 0.5 : 1.0;
    const double h = (top || bottom) ? 0.5 : 1.0;
    return QRectF(x, y, w, h);
}

// A few slices of topping scattered over a region.
void scatter(QPainter& p, const QRectF& region, double radius)
{
    p.setBrush(ui::palette::pizzaChosen.darker(125));
    p.setPen(Qt::NoPen);
    // Five spots at fixed fractions of the region, so every part gets the same pattern scaled to
    // its size.
    const double spots[][2] = {{0.25, 0.3}, {0.7, 0.25}, {0.5, 0.55}, {0.2, 0.75}, {0.78, 0.72}};
    for (const auto& s : spots)
        p.drawEllipse(QPointF(region.left() + s[0] * region.width(), region.top() + s[1] * region.height()), radius,
                      radius);
}

}  // namespace pizzabuilder_detail

void drawPortionPicture(QPainter& p, const QRectF& rect, const QString& name)
{
    using namespace pizzabuilder_detail;
    // save and restore keep the caller's painter as it was, since the pen, brush, render hint and
    // clipping are all changed below.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF part = partOf(name);
    // The SHEET_ prefix picks a rounded rectangle filling rect. Any other name draws a round pie.
    const bool sheet = name.startsWith(QLatin1String("SHEET_"));
    const double edge = std::min(rect.width(), rect.height()) * (sheet ? 0.08 : 0.07);
    // A pie is a square of the shorter side, centred in rect and inset 2 on each side. A 106 by
    // 106 rect gives a 102 crust and an edge of 106 × 0.07 = 7.42, so the cheese is 102 − 14.84 =
    // 87.16 across.
    const QRectF crust =
        sheet ? rect.adjusted(2, 2, -2, -2)
              : QRectF(rect.center().x() - std::min(rect.width(), rect.height()) / 2 + 2,
                       rect.center().y() - std::min(rect.width(), rect.height()) / 2 + 2,
                       std::min(rect.width(), rect.height()) - 4, std::min(rect.width(), rect.height()) - 4);
    // Every later measure, the part, the spots and the cuts, is taken from this cheese area, not
    // the crust.
    const QRectF inner = crust.adjusted(edge, edge, -edge, -edge);
    QPainterPath shape;
    if (sheet)
        shape.addRoundedRect(inner, edge / 2, edge / 2);
    else
        shape.addEllipse(inner);

    p.setPen(QPen(ui::palette::pizzaCut, 1.5));
    p.setBrush(ui::palette::pizzaCrust);
    if (sheet)
        p.drawRoundedRect(crust, edge, edge);
    else
        p.drawEllipse(crust);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::palette::pizzaCheese);
    p.drawPath(shape);

    // The chosen part, clipped to the pizza.
    const QRectF region(inner.left() + part.left() * inner.width(), inner.top() + part.top() * inner.height(),
                        part.width() * inner.width(), part.height() * inner.height());
    // Intersecting the part's rectangle with the cheese shape keeps a quarter of a pie round along
    // its outer edge.
    QPainterPath chosen;
    chosen.addRect(region);
    p.setBrush(ui::palette::pizzaChosen);
    p.drawPath(shape.intersected(chosen));
    // The same clip keeps the scattered spots inside the chosen part. Clipping is turned off again
    // so the cuts cross the whole pizza.
    p.setClipPath(shape.intersected(chosen));
    // Spot radius is the cheese width over 18, but at least 2. For the 87.16 cheese above it is
    // about 4.8.
    scatter(p, region, std::max(2.0, inner.width() / 18));
    p.setClipping(false);

    // The cuts into halves and quarters.
    p.setPen(QPen(ui::palette::pizzaCut, 1.5));
    p.setBrush(Qt::NoBrush);
    // Both cuts are drawn whatever part is chosen, so every picture shows the quarters.
    p.drawLine(QPointF(inner.center().x(), inner.top()), QPointF(inner.center().x(), inner.bottom()));
    p.drawLine(QPointF(inner.left(), inner.center().y()), QPointF(inner.right(), inner.center().y()));
    p.restore();
}

PortionPicture::PortionPicture(QWidget* parent) : QWidget(parent)
{
    // Touches pass through the picture to whatever lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PortionPicture::setPicture(const QString& name)
{
    // The same name again does nothing and causes no repaint.
    if (name == name_) return;
    name_ = name;
    setAccessibleName(name);
    update();
}

void PortionPicture::paintEvent(QPaintEvent*)
{
    // An empty name paints nothing.
    if (name_.isEmpty()) return;
    QPainter p(this);
    // A copy, captured by value in the drawing function below.
    const QString name = name_;
    // The drawing goes through ui::cachedPicture under "portion:" plus the name, with the widget's
    // size and pixel ratio.
    p.drawPixmap(0, 0,
                 ui::cachedPicture(QStringLiteral("portion:") + name, size(), devicePixelRatioF(),
                                   [name, this](QPainter& painter) { drawPortionPicture(painter, rect(), name); }));
}

// ---- building --------------------------------------------------------------------

PizzaBuilder::PizzaBuilder(AppContext& context, GuestCheck& check, QWidget* screen)
    : ui::Panel(screen), context_(context), check_(check)
{
    menulook::makeFullScreen(this, QStringLiteral("picPizzaExpress"));
    // Stays hidden until open shows it.
    hide();
    buildSlip();
    buildSizes();
    buildStyles();
    buildToppings();
    buildPreparation();
    buildPortions();
    // Comes last because it hides the work panels and clears the labels, buttons and slip that the
    // build steps made.
    reset_pizza_builder();
}

void PizzaBuilder::buildSizes()
{
    using menulook::button, menulook::label, menulook::panel, pizzabuilder_detail::kRight;
    // The grid callback's i counts from 0, and sizeTouched takes it counted from 1.
    menulook::makeButtonGrid(this, QStringLiteral("btnPizzaType"),
                             {QRect(kRight, 4, 172, 62), 3, QPoint(179, 67), 15, "ORANGE"}, btnPizzaType,
                             [this](int i) { sizeTouched(i + 1); });
    // Toggles, so chosenSize can read back which size is down.
    for (ui::TouchButton* b : btnPizzaType) b->setToggle(true);

    // Covers the size buttons' area. sizeTouched raises it over them once a size is chosen, and
    // START AGAIN hides it again through the reset.
    picHidePizzaSizes =
        panel(this, QStringLiteral("picHidePizzaSizes"), QRect(kRight, 4, 530, 196), ui::palette::panel);
    ui::Label* heading = label(picHidePizzaSizes, QStringLiteral("lblCurrentSelection"),
                               QStringLiteral("CURRENT SELECTION"), QRect(10, 6, 236, 24), 11, true);
    ui::setTextColour(heading, ui::palette::caption);
    lblPizzaSizeCaption =
        label(picHidePizzaSizes, QStringLiteral("lblPizzaSizeCaption"), QString(), QRect(10, 32, 236, 44), 20, true);
    lblPizzaStyleCaption =
        label(picHidePizzaSizes, QStringLiteral("lblPizzaStyleCaption"), QString(), QRect(10, 78, 236, 34), 14, true);
    ui::TouchButton* btnHidePicPizzaSizes =
        button(picHidePizzaSizes, QStringLiteral("btnHidePicPizzaSizes"), QStringLiteral("START AGAIN"),
               QRect(10, 122, 236, 64), 15, "CATEGORY_BUTTON_MAROON", "CATEGORY_BUTTON_RED");
    connect(btnHidePicPizzaSizes, &QAbstractButton::clicked, this, &PizzaBuilder::reset_pizza_builder);
}

void PizzaBuilder::buildStyles()
{
    using namespace pizzabuilder_detail;
    pBoxPizzaStyles = workPanel(this, QStringLiteral("pBoxPizzaStyles"));
    lblPizzaSizeCaption2 = workHeading(pBoxPizzaStyles, QStringLiteral("lblPizzaSizeCaption2"), QString());
    // As with sizes, styleTouched is given the index counted from 1.
    menulook::makeButtonGrid(pBoxPizzaStyles, QStringLiteral("btnPizzaStyle"),
                             {QRect(8, 34, 168, 46), 3, QPoint(173, 50), 12, "YELLOW"}, btnPizzaStyle,
                             [this](int i) { styleTouched(i + 1); });
}

void PizzaBuilder::buildPortions()
{
    using menulook::button, menulook::label, menulook::panel, pizzabuilder_detail::kRight;
    // 264 + 256 = 520 across and 274 wide: the right part of the size area. There it sits beside
    // the CURRENT SELECTION column, which ends at 264 + 246 = 510.
    const QRect area(kRight + 256, 4, 274, 196);
    // Each button carries the image and portion it was made with, so one handler serves both
    // choosers.
    const auto portionButton = [this](ui::Panel* parent, const QString& name, const QString& caption, const QRect& r,
                                      PizzaImage image, Portion portion) {
        ui::TouchButton* b = button(parent, name, caption, r, 10, "START_BLUE_2", "START_2_DOWN");
        connect(b, &QAbstractButton::clicked, this, [this, image, portion] { portionTouched(image, portion); });
        return b;
    };

    picPizzaPie = panel(this, QStringLiteral("picPizzaPie"), area, ui::palette::modifierGroup);
    lblPizzaPieStatus = label(picPizzaPie, QStringLiteral("lblPizzaPieStatus"), QString(), QRect(4, 2, 266, 22), 11,
                              true, Qt::AlignCenter);
    imgPizzaType = new PortionPicture(picPizzaPie);
    imgPizzaType->setObjectName(QStringLiteral("imgPizzaType"));
    ui::place(imgPizzaType, 84, 26, 106, 106);
    struct PieButton {
        Portion portion;
        const char* caption;
        QRect rect;
    };
    // Indexes 0 to 6: whole, the halves, then the quarters left and right.
    const PieButton pie[] = {
        {Portion::Whole, "WHOLE", QRect(94, 138, 86, 54)},
        {Portion::TopHalf, "TOP\n½", QRect(4, 138, 86, 54)},
        {Portion::BottomHalf, "BOTTOM\n½", QRect(184, 138, 86, 54)},
        {Portion::TopLeft, "TOP LEFT\n¼", QRect(4, 26, 76, 52)},
        {Portion::BottomLeft, "BOTTOM\nLEFT ¼", QRect(4, 82, 76, 52)},
        {Portion::TopRight, "TOP RIGHT\n¼", QRect(194, 26, 76, 52)},
        {Portion::BottomRight, "BOTTOM\nRIGHT ¼", QRect(194, 82, 76, 52)},
    };
    // btnPizzaPie names run 0 to 6, while btnSheetPizza names run 1 to 7. Both arrays are indexed
    // from 0, and the loops keep those names.
    for (size_t i = 0; i < btnPizzaPie.size(); ++i)
        btnPizzaPie[i] = portionButton(picPizzaPie, QStringLiteral("btnPizzaPie_%1").arg(i),
                                       QString::fromUtf8(pie[i].caption), pie[i].rect, PizzaImage::Pie, pie[i].portion);

    pBoxSheetPizza = panel(this, QStringLiteral("pBoxSheetPizza"), area, ui::palette::modifierGroup);
    lblSheetPizzaStatus = label(pBoxSheetPizza, QStringLiteral("lblSheetPizzaStatus"), QString(), QRect(4, 2, 266, 22),
                                11, true, Qt::AlignCenter);
    imgSheetPizza = new PortionPicture(pBoxSheetPizza);
    imgSheetPizza->setObjectName(QStringLiteral("imgSheetPizza"));
    ui::place(imgSheetPizza, 94, 74, 176, 72);
    // Indexes 1 to 7: the top row, the whole, the bottom row.
    const PieButton sheet[] = {
        {Portion::TopLeft, "TOP LEFT ¼", QRect(4, 26, 86, 44)},
        {Portion::TopHalf, "TOP ½", QRect(94, 26, 86, 44)},
        {Portion::TopRight, "TOP RIGHT ¼", QRect(184, 26, 86, 44)},
        {Portion::Whole, "WHOLE", QRect(4, 74, 86, 72)},
        {Portion::BottomLeft, "BOTTOM LEFT ¼", QRect(4, 150, 86, 44)},
        {Portion::BottomHalf, "BOTTOM ½", QRect(94, 150, 86, 44)},
        {Portion::BottomRight, "BOTTOM RIGHT ¼", QRect(184, 150, 86, 44)},
    };
    for (size_t i = 0; i < btnSheetPizza.size(); ++i)
        btnSheetPizza[i] =
            portionButton(pBoxSheetPizza, QStringLiteral("btnSheetPizza_%1").arg(i + 1),
                          QString::fromUtf8(sheet[i].caption), sheet[i].rect, PizzaImage::Sheet, sheet[i].portion);
    // Both choosers start at the whole, so their labels and pictures are filled before any touch.
    // The reset never changes them afterwards.
    portionTouched(PizzaImage::Pie, Portion::Whole);
    portionTouched(PizzaImage::Sheet, Portion::Whole);
}

void PizzaBuilder::buildToppings()
{
    using namespace pizzabuilder_detail;
    using menulook::button;
    pBoxPizzaModifiers = workPanel(this, QStringLiteral("pBoxPizzaModifiers"));
    menulook::makeButtonGrid(pBoxPizzaModifiers, QStringLiteral("btnPizzaModifier"),
                             {QRect(8, 6, 168, 44), 3, QPoint(173, 48), 12, "GREEN"}, btnPizzaModifier,
                             [this](int i) { toppingTouched(i + 1); });
    // The quantity toggles sit in a row 66 apart, at 8, 74, 140 and 206.
    const auto toggle = [this](const char* name, const char* caption, int x) {
        ui::TouchButton* b =
            button(pBoxPizzaModifiers, QString::fromLatin1(name), QString::fromLatin1(caption), QRect(x, 296, 62, 82),
                   14, "CATEGORY_BUTTON_PURPLE_LIGHT", "CATEGORY_BUTTON_PURPLE", ui::palette::text);
        b->setToggle(true);
        return b;
    };
    // The order 2X, 3X, Light, NO is the order in which toppingTouched reads them.
    quantity_ = {toggle("btnPizzaModifier_2x", "2X", 8), toggle("btnPizzaModifier_3x", "3X", 74),
                 toggle("btnPizzaModifier_Light", "Light", 140), toggle("btnPizzaModifier_NO", "NO", 206)};
    btnPizzaModsBack = menulook::arrowKey(pBoxPizzaModifiers, QStringLiteral("btnPizzaModsBack"), true,
                                          QRect(278, 296, 58, 82), 18, QStringLiteral("Previous toppings"));
    btnPizzaModsNext = menulook::arrowKey(pBoxPizzaModifiers, QStringLiteral("btnPizzaModsNext"), false,
                                          QRect(340, 296, 58, 82), 18, QStringLiteral("More toppings"));
    // Back moves one page down, never below 0. Next moves one page up and is shown only while rows
    // remain (see toppingPage).
    connect(btnPizzaModsBack, &QAbstractButton::clicked, this,
            [this] { toppingPage(std::max(0, toppingFirst_ - kPizzaToppingButtons)); });
    connect(btnPizzaModsNext, &QAbstractButton::clicked, this,
            [this] { toppingPage(toppingFirst_ + kPizzaToppingButtons); });
    ui::TouchButton* btnPizzaPreparation =
        button(pBoxPizzaModifiers, QStringLiteral("btnPizzaPreparation"), QStringLiteral("PREP"),
               QRect(410, 296, 112, 82), 16, "START_PURPLE_2", "START_2_DOWN");
    connect(btnPizzaPreparation, &QAbstractButton::clicked, this, &PizzaBuilder::openPreparation);
}

void PizzaBuilder::buildPreparation()
{
    using namespace pizzabuilder_detail;
    using menulook::button;
    pBoxPizzaPreparation = workPanel(this, QStringLiteral("pBoxPizzaPreparation"));
    workHeading(pBoxPizzaPreparation, QStringLiteral("lblPizzaPreparation"),
                QStringLiteral("Special Cooking Instructions"));
    menulook::makeButtonGrid(pBoxPizzaPreparation, QStringLiteral("btnPizzaPrep"),
                             {QRect(8, 36, 168, 52), 3, QPoint(173, 56), 12, "PURPLE"}, btnPizzaPrep,
                             [this](int i) { prepTouched(i + 1); });
    ui::TouchButton* btnHidePicPizzaPrep =
        button(pBoxPizzaPreparation, QStringLiteral("btnHidePicPizzaPrep"), QStringLiteral("CONTINUE"),
               QRect(175, 320, 180, 58), 16, "START_GREEN_2", "START_2_DOWN");
    // CONTINUE only hides the instructions panel, uncovering the toppings panel raised beneath it.
    connect(btnHidePicPizzaPrep, &QAbstractButton::clicked, pBoxPizzaPreparation, &QWidget::hide);
}

void PizzaBuilder::buildSlip()
{
    using menulook::button, menulook::label, menulook::panel;
    // Fully transparent, so the screen behind shows around the slip.
    picPizzaGuestSlip = panel(this, QStringLiteral("picPizzaGuestSlip"), QRect(0, 0, 262, 600), QColor(0, 0, 0, 0));
    // A pizza's parts are long lines: a smaller face and a wider text column.
    lvPizza = menulook::checkColumnList(picPizzaGuestSlip, QStringLiteral("lvPizza"), QStringLiteral("Pizza slip"),
                                        QRect(6, 6, 252, 300), 10, {2840, 880}, [this](int row) { slipTouched(row); });

    ui::TouchButton* up = menulook::arrowKey(picPizzaGuestSlip, QStringLiteral("btnPizza_lvUp"), true,
                                             QRect(6, 312, 60, 50), 16, QStringLiteral("Previous line of the slip"));
    ui::TouchButton* down = menulook::arrowKey(picPizzaGuestSlip, QStringLiteral("btnPizza_lvDown"), false,
                                               QRect(70, 312, 60, 50), 16, QStringLiteral("Next line of the slip"));
    btn_pizza_minus = button(picPizzaGuestSlip, QStringLiteral("btn_pizza_minus"), QStringLiteral("REMOVE"),
                             QRect(134, 312, 124, 50), 12, "CATEGORY_BUTTON_RED", "CATEGORY_BUTTON_MAROON");
    // REMOVE is shown only once a slip line is picked, by a touch or by the arrows.
    btn_pizza_minus->hide();
    connect(up, &QAbstractButton::clicked, this, [this] { moveThroughSlip(false); });
    connect(down, &QAbstractButton::clicked, this, [this] { moveThroughSlip(true); });
    connect(btn_pizza_minus, &QAbstractButton::clicked, this, &PizzaBuilder::removeTouched);

    lbl_LVPIZZA_POSITION = label(picPizzaGuestSlip, QStringLiteral("lbl_LVPIZZA_POSITION"), QString(),
                                 QRect(6, 366, 252, 24), 12, true, Qt::AlignCenter);
    lbl_LVPIZZA_POSITION->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 4px; }")
                                            .arg(ui::palette::notice.name(), ui::palette::text.name()));
    lbl_LVPIZZA_POSITION->hide();

    // The totals box sits under the slip from 394.
    totals_ = ui::makeCheckTotals(
        picPizzaGuestSlip,
        {QStringLiteral("picPizzaTotals"),
         {QStringLiteral("lblPizzaSubTotal"), QStringLiteral("lblPizzaTax"), QStringLiteral("lblPizzaTotal")},
         QStringLiteral("linePizzaTotals")},
        menulook::columnTotalsLook(394));

    ui::TouchButton* btnPizzaAddToOrder =
        button(picPizzaGuestSlip, QStringLiteral("btnPizzaAddToOrder"), QStringLiteral("Add To Order"),
               QRect(6, 510, 150, 84), 16, "START_GREEN_2", "START_2_DOWN");
    ui::TouchButton* btnPizzaCancel =
        button(picPizzaGuestSlip, QStringLiteral("btnPizzaCancel"), QStringLiteral("Cancel"), QRect(160, 510, 98, 84),
               15, "CATEGORY_BUTTON_MAROON", "CATEGORY_BUTTON_RED");
    connect(btnPizzaAddToOrder, &QAbstractButton::clicked, this, &PizzaBuilder::addToOrderTouched);
    connect(btnPizzaCancel, &QAbstractButton::clicked, this, &PizzaBuilder::cancelTouched);
}

// ---- opening, resetting, the slip -------------------------------------------------

void PizzaBuilder::open()
{
    // Sizes are read again on each open. The reset then clears whatever the last pizza left.
    fillSizes();
    reset_pizza_builder();
    showOver();
}

void PizzaBuilder::fillSizes()
{
    sizes_ = pizzaSizes(context_.database());
    // Buttons no row names stay as designed: hidden, without caption.
    for (ui::TouchButton* b : btnPizzaType) {
        b->hide();
        b->setCaption(QString());
        b->setTag(QVariant());
    }
    for (const PizzaSize& size : sizes_) {
        // position counts from 1: position 1 goes to btnPizzaType[0]. It is expected to lie
        // between 1 and the button count.
        ui::TouchButton* b = btnPizzaType[static_cast<size_t>(size.position - 1)];
        b->setCaption(menulook::captionOf(size.button));
        b->setTag(size.identifier);
        // A disabled size keeps its caption and tag but stays hidden.
        b->setVisible(size.enabled);
    }
}

void PizzaBuilder::reset_pizza_builder()
{
    // Clearing the check's pizza list is what empties the slip.
    check_.pizzaLines().clear();
    for (QWidget* w : {static_cast<QWidget*>(pBoxPizzaModifiers), static_cast<QWidget*>(pBoxPizzaStyles),
                       static_cast<QWidget*>(pBoxSheetPizza), static_cast<QWidget*>(picPizzaPie),
                       static_cast<QWidget*>(pBoxPizzaPreparation), static_cast<QWidget*>(picHidePizzaSizes)})
        w->hide();
    lblPizzaSizeCaption->clear();
    // The size id kept on the label by sizeTouched is dropped too.
    lblPizzaSizeCaption->setProperty("tag", QVariant());
    lblPizzaStyleCaption->clear();
    for (ui::TouchButton* b : btnPizzaType) b->setChecked(false);
    for (ui::TouchButton* b : btnPizzaStyle) b->setChecked(false);
    releaseToggles();
    btn_pizza_minus->hide();
    setSlipNotice({});
    refresh_pizza_totals();
}

void PizzaBuilder::refresh_pizza_totals()
{
    const CheckLines& slip = check_.pizzaLines();
    // drawCheckLines fills the list and the totals from the slip. The first two lines, the size
    // and the style that styleTouched puts first, are then made bold.
    menulook::drawCheckLines(lvPizza, slip, totals_);
    // The size and its style stand out.
    for (int i = 0; i < slip.count(); ++i) lvPizza->setLineBold(i, i < 2);
}

void PizzaBuilder::setSlipNotice(const QString& text)
{
    lbl_LVPIZZA_POSITION->setText(text);
    // An empty text hides the notice.
    lbl_LVPIZZA_POSITION->setVisible(!text.isEmpty());
}

void PizzaBuilder::releaseToggles()
{
    for (ui::TouchButton* b : quantity_) b->setChecked(false);
}

// Returns the size whose position equals the first checked button's index counted from 1. It is
// null when no button is checked or no size holds that position. The pointer points into sizes_,
// so it lasts only until fillSizes reads the sizes again.
const PizzaSize* PizzaBuilder::chosenSize() const
{
    // One size button is down at a time.
    for (size_t i = 0; i < btnPizzaType.size(); ++i) {
        if (!btnPizzaType[i]->isChecked()) continue;
        for (const PizzaSize& size : sizes_)
            if (size.position == static_cast<int>(i) + 1) return &size;
    }
    return nullptr;
}

// ---- size, style, portion ------------------------------------------------------------

void PizzaBuilder::sizeTouched(int index)
{
    // Checks only the touched button. Touching the size already down keeps it down and still
    // starts the pizza over.
    for (size_t i = 0; i < btnPizzaType.size(); ++i) btnPizzaType[i]->setChecked(static_cast<int>(i) == index - 1);
    const PizzaSize* size = chosenSize();
    // No size at that position: the buttons stay unchecked and nothing else changes.
    if (!size) return;
    // Updates are held off while many widgets change, so the screen redraws once at the end.
    setUpdatesEnabled(false);
    // A new size starts a new slip and hides the portion, topping and instruction panels.
    check_.pizzaLines().clear();
    for (ui::TouchButton* b : btnPizzaStyle) {
        b->hide();
        b->setChecked(false);
    }
    for (QWidget* w : {static_cast<QWidget*>(picPizzaPie), static_cast<QWidget*>(pBoxSheetPizza),
                       static_cast<QWidget*>(pBoxPizzaModifiers), static_cast<QWidget*>(pBoxPizzaPreparation)})
        w->hide();
    const std::vector<PizzaChoice> styles = pizzaStyles(context_.database(), size->identifier);
    // Styles beyond the button count get no button.
    for (size_t i = 0; i < styles.size() && i < btnPizzaStyle.size(); ++i) {
        btnPizzaStyle[i]->setCaption(menulook::captionOf(styles[i].name));
        btnPizzaStyle[i]->setTag(styles[i].id);
        btnPizzaStyle[i]->show();
    }
    // With no styles the style panel stays hidden. Toppings only open from a style, so that size
    // goes no further.
    pBoxPizzaStyles->setVisible(!styles.empty());
    lblPizzaSizeCaption->setText(size->caption);
    // Keeps the size id on the label, next to its caption.
    lblPizzaSizeCaption->setProperty("tag", size->id);
    lblPizzaStyleCaption->clear();
    lblPizzaSizeCaption2->setText(size->caption);
    picHidePizzaSizes->show();
    picHidePizzaSizes->raise();
    btn_pizza_minus->hide();
    setSlipNotice({});
    refresh_pizza_totals();
    setUpdatesEnabled(true);
}

void PizzaBuilder::styleTouched(int index)
{
    const PizzaSize* size = chosenSize();
    if (!size) return;
    db::Database& db = context_.database();
    // The style id is the tag sizeTouched put on the button.
    const qint64 styleId = btnPizzaStyle[static_cast<size_t>(index - 1)]->tag().toLongLong();
    const PizzaLine style = pizzaStyleLine(db, styleId, size->identifier);
    // A refused style leaves the builder as it was and shows the service's problem.
    if (!style.ok()) {
        ui::showWarning(this, style.problem);
        return;
    }
    setUpdatesEnabled(false);
    // The size's image picks the pie or the sheet chooser. The portion kept from the last pizza is
    // in force again.
    showPortion(size->image);
    toppings_ = pizzaToppings(db, size->identifier);
    // With no toppings the toppings panel stays hidden.
    if (!toppings_.empty()) {
        toppingPage(0);
        pBoxPizzaModifiers->show();
    }
    // A chosen style closes its panel: one size, one style.
    pBoxPizzaStyles->hide();
    lblPizzaStyleCaption->setText(QStringLiteral("- ") +
                                  btnPizzaStyle[static_cast<size_t>(index - 1)]->caption().toUpper() +
                                  QStringLiteral(" -"));
    CheckLines& slip = check_.pizzaLines();
    // The slip starts over with the size line, then the style line: the two lines
    // refresh_pizza_totals makes bold.
    slip.clear();
    addToSlip(slip, pizzaSizeLine(*size));
    addToSlip(slip, *style.line);
    refresh_pizza_totals();
    setUpdatesEnabled(true);
}

void PizzaBuilder::showPortion(PizzaImage image)
{
    // Shows at most one chooser. Any other image hides both, and portionInForce then gives the
    // whole pizza.
    picPizzaPie->setVisible(image == PizzaImage::Pie);
    pBoxSheetPizza->setVisible(image == PizzaImage::Sheet);
    if (image == PizzaImage::Pie) picPizzaPie->raise();
    if (image == PizzaImage::Sheet) pBoxSheetPizza->raise();
}

void PizzaBuilder::portionTouched(PizzaImage image, Portion portion)
{
    // Only the chooser of the given image changes. The other keeps its own portion.
    if (image == PizzaImage::Sheet) {
        sheet_ = portion;
        lblSheetPizzaStatus->setText(portionStatus(portion, image));
        imgSheetPizza->setPicture(portionPictureName(portion, image));
    } else {
        pie_ = portion;
        lblPizzaPieStatus->setText(portionStatus(portion, image));
        imgPizzaType->setPicture(portionPictureName(portion, image));
    }
}

Portion PizzaBuilder::portionInForce() const
{
    // Decided by which chooser is showing, not by the size's image.
    if (!picPizzaPie->isHidden()) return pie_;
    if (!pBoxSheetPizza->isHidden()) return sheet_;
    return Portion::Whole;
}

// ---- toppings and instructions ----------------------------------------------------

void PizzaBuilder::toppingPage(int first)
{
    // With 18 buttons and 25 toppings, page 0 shows rows 0 to 17 and Next. Page 18 shows rows 18
    // to 24, hides the other 11 buttons, shows Back, and hides Next because 36 is not below 25.
    toppingFirst_ = first;
    for (size_t j = 0; j < btnPizzaModifier.size(); ++j) {
        ui::TouchButton* b = btnPizzaModifier[j];
        const size_t row = static_cast<size_t>(first) + j;
        if (row < toppings_.size()) {
            b->setCaption(menulook::captionOf(toppings_[row].name));
            b->setTag(toppings_[row].id);
            // A disabled topping keeps its button but stays hidden.
            b->setVisible(toppings_[row].enabled);
        } else {
            b->setCaption(QString());
            b->setTag(QVariant());
            b->hide();
        }
    }
    btnPizzaModsNext->setVisible(static_cast<size_t>(first + kPizzaToppingButtons) < toppings_.size());
    btnPizzaModsBack->setVisible(first > 0);
}

void PizzaBuilder::toppingTouched(int index)
{
    const PizzaSize* size = chosenSize();
    if (!size) return;
    // The toggles are read in quantity_'s order. They are released after the line is tried,
    // whether it was added or refused.
    const QuantityToggles toggles{quantity_[0]->isChecked(), quantity_[1]->isChecked(), quantity_[2]->isChecked(),
                                  quantity_[3]->isChecked()};
    const qint64 id = btnPizzaModifier[static_cast<size_t>(index - 1)]->tag().toLongLong();
    // The portion shown on the chooser goes with the topping, so a half or quarter chosen there
    // applies.
    addLine(pizzaToppingLine(context_.database(), id, size->identifier, portionInForce(), toggles));
    releaseToggles();
}

void PizzaBuilder::addLine(const PizzaLine& made)
{
    // A refused line adds nothing and shows the service's problem.
    if (!made.ok()) {
        ui::showWarning(this, made.problem);
        return;
    }
    addToSlip(check_.pizzaLines(), *made.line);
    // A new line ends any picked line, so REMOVE and the notice are hidden.
    btn_pizza_minus->hide();
    setSlipNotice({});
    refresh_pizza_totals();
}

void PizzaBuilder::openPreparation()
{
    // Instructions are read again each time PREP opens. A button's index is its row in preps_.
    preps_ = pizzaInstructions(context_.database());
    for (size_t i = 0; i < btnPizzaPrep.size(); ++i) {
        ui::TouchButton* b = btnPizzaPrep[i];
        if (i < preps_.size()) {
            b->setCaption(menulook::captionOf(preps_[i].caption));
            b->setTag(QVariant::fromValue(preps_[i].price));
            b->show();
        } else {
            b->setCaption(QString());
            b->setTag(QVariant());
            b->hide();
        }
    }
    pBoxPizzaPreparation->show();
    // Raised over the toppings panel, which shares its rectangle.
    pBoxPizzaPreparation->raise();
}

void PizzaBuilder::prepTouched(int index)
{
    const size_t i = static_cast<size_t>(index - 1);
    // A touch past the rows read is ignored.
    if (i >= preps_.size()) return;
    // Goes through addLine, the same way as a topping line.
    addLine({pizzaInstructionLine(preps_[i]), {}});
}

// ---- moving through the slip, removing, closing --------------------------------------

void PizzaBuilder::slipTouched(int row)
{
    // Picks the touched line and offers REMOVE. The notice is cleared, unlike with the arrows.
    highlightSlipLine(check_.pizzaLines(), row);
    btn_pizza_minus->show();
    setSlipNotice({});
    refresh_pizza_totals();
}

void PizzaBuilder::moveThroughSlip(bool downwards)
{
    CheckLines& slip = check_.pizzaLines();
    // With an empty slip the arrows do nothing.
    if (slip.isEmpty()) return;
    // The notice is whatever text moveSlipHighlight returns for the new highlight.
    setSlipNotice(moveSlipHighlight(slip, downwards));
    btn_pizza_minus->show();
    refresh_pizza_totals();
}

void PizzaBuilder::removeTouched()
{
    // When removeFromSlip returns true the whole builder is reset. Otherwise only the slip is
    // redrawn.
    if (removeFromSlip(check_.pizzaLines()))
        reset_pizza_builder();
    else
        refresh_pizza_totals();
    // After either, nothing stays picked.
    btn_pizza_minus->hide();
    setSlipNotice({});
}

void PizzaBuilder::addToOrderTouched()
{
    setUpdatesEnabled(false);
    // The slip is not cleared here. The next open's reset clears it.
    const int added = addSlipToOrder(check_);
    hide();
    setUpdatesEnabled(true);
    // Emitted only after the panel is hidden and updates are back on.
    emit addedToOrder(added);
}

void PizzaBuilder::cancelTouched()
{
    // Hidden before the reset, so the clearing is never seen.
    hide();
    reset_pizza_builder();
    emit cancelled();
}

}  // namespace tamzo::orders
