// The pizza builder on the order screen with the demo menu: a pizza built
// from size, style, portions, toppings and instructions onto the check; the
// portion kept for the next pizza and a size without portions; removing the
// size or style; cancelling; the sizes read on each opening.

#include "common/fixtures.h"
#include "common/text.h"
#include "common/widgets/controls.h"
#include "core/context.h"
#include "orders/frmmenu.h"
#include "orders/pizzabuilder.h"
#include "orders/service/tickets.h"
#include "printing/render.h"
#include "receipts/service/guestcheckprint.h"
#include "schema/schema.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::orders;

namespace {

using tamzo::test::s;

// Each test gets the demo menu in the database, user 10001 signed in, and an 800 by 600 order
// screen with a Quick Serve order already started.
class PizzaScreen : public tamzo::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (stopped()) return;
        // The demo menu loads inside a transaction, and a failed load stops the test during setup.
        ASSERT_TRUE(db().transaction([](db::Database& d) { return schema::loadDemo(d).ok; }).ok);
        context().current_user_id = 10001;
        screen_ = std::make_unique<frmMenu>(context());
        // The category buttons are read from the database and applied before the order starts.
        screen_->applyCategoryButtons(readCategoryButtons(context().database()));
        screen_->resize(800, 600);
        screen_->startOrder(StartButton::QuickServe, s("Quick Serve"));
    }

    frmMenu& screen() { return *screen_; }
    template <class T = ui::TouchButton>
    T* control(const QString& name)
    {
        return test::control<T>(*screen_, name.toLatin1().constData());
    }
    void touch(const QString& name)
    {
        if (auto* b = control(name)) b->click();
    }
    // The visible button of this caption among name_1 … name_count.
    void touchCaption(const char* name, int count, const QString& caption)
    {
        for (int i = 1; i <= count; ++i) {
            ui::TouchButton* b = control(s("%1_%2").arg(QLatin1String(name)).arg(i));
            if (b && !b->isHidden() && b->shownCaption() == caption) {
                b->click();
                return;
            }
        }
        ADD_FAILURE() << "no " << name << " button " << caption.toStdString();
    }
    QStringList captions(const char* name, int count)
    {
        QStringList out;
        for (int i = 1; i <= count; ++i)
            if (ui::TouchButton* b = control(s("%1_%2").arg(QLatin1String(name)).arg(i)); b && !b->isHidden())
                out << b->shownCaption();
        return out;
    }
    bool shown(const char* name) { return !control<QWidget>(QString::fromLatin1(name))->isHidden(); }
    QString text(const char* name) { return control<ui::Label>(QString::fromLatin1(name))->text(); }
    // The list's lines: the text and the price column.
    static QStringList linesOf(ui::GuestCheckList* list)
    {
        QStringList out;
        for (int i = 0; i < list->lineCount(); ++i)
            out << list->value(i, ui::GuestCheckList::ITEM_NAME) + u'|' +
                       list->value(i, ui::GuestCheckList::ITEM_PRICE);
        return out;
    }
    QStringList slip() { return linesOf(control<ui::GuestCheckList>(s("lvPizza"))); }
    // The builder's own subtotal, tax and total labels, in that order.
    QStringList slipTotals() { return {text("lblPizzaSubTotal"), text("lblPizzaTax"), text("lblPizzaTotal")}; }

    // Opens the builder and chooses a size and a style.
    void startPizza(const QString& size, const QString& style)
    {
        touch(s("btnPizzaMenu"));
        touchCaption("btnPizzaType", kPizzaSizeButtons, size);
        touchCaption("btnPizzaStyle", kPizzaStyleButtons, style);
    }
    void topping(const QString& name) { touchCaption("btnPizzaModifier", kPizzaToppingButtons, name); }

    // The demo's large hand-tossed pizza: pepperoni doubled on the top half,
    // mushrooms on the bottom-left quarter, extra sauce.
    void buildTheLargePizza()
    {
        startPizza(s("Large 14\""), s("Hand Tossed"));
        touch(s("btnPizzaModifier_2x"));
        touch(s("btnPizzaPie_1"));
        topping(s("Pepperoni"));
        touch(s("btnPizzaPie_4"));
        topping(s("Mushrooms"));
        touch(s("btnPizzaPreparation"));
        touchCaption("btnPizzaPrep", kPizzaPrepButtons, s("Extra Sauce"));
    }

private:
    std::unique_ptr<frmMenu> screen_;
};

TEST_P(PizzaScreen, APizzaFromSizeToTheCheck)
{
    touch(s("btnPizzaMenu"));
    EXPECT_TRUE(shown("picPizzaExpress"));
    EXPECT_EQ(captions("btnPizzaType", kPizzaSizeButtons),
              (QStringList{s("Small 10\""), s("Medium 12\""), s("Large 14\""), s("Sheet")}));
    EXPECT_FALSE(shown("picHidePizzaSizes"));
    touchCaption("btnPizzaType", kPizzaSizeButtons, s("Large 14\""));
    // Choosing a size shows the size cover and writes the size in upper case on both caption
    // labels.
    EXPECT_TRUE(shown("picHidePizzaSizes"));
    EXPECT_EQ(text("lblPizzaSizeCaption"), s("LARGE 14\""));
    EXPECT_EQ(text("lblPizzaSizeCaption2"), s("LARGE 14\""));
    EXPECT_EQ(captions("btnPizzaStyle", kPizzaStyleButtons),
              (QStringList{s("Hand Tossed"), s("Thin Crust"), s("Deep Dish")}));
    touchCaption("btnPizzaStyle", kPizzaStyleButtons, s("Hand Tossed"));
    // Choosing a style hides the style box and shows the round pie picture; the sheet panel is not
    // shown because Large is not Sheet.
    EXPECT_FALSE(shown("pBoxPizzaStyles"));
    EXPECT_TRUE(shown("picPizzaPie"));
    EXPECT_FALSE(shown("pBoxSheetPizza"));
    EXPECT_EQ(text("lblPizzaStyleCaption"), s("- HAND TOSSED -"));
    // Twelve toppings: the disabled anchovies' button is hidden.
    EXPECT_EQ(captions("btnPizzaModifier", kPizzaToppingButtons).size(), 12);
    EXPECT_FALSE(shown("btnPizzaModsNext"));

    touch(s("btnPizzaModifier_2x"));
    touch(s("btnPizzaPie_1"));
    // btnPizzaPie_1 picks the top half; the status label and the picture follow it.
    EXPECT_EQ(text("lblPizzaPieStatus"), s("Top Half"));
    EXPECT_EQ(control<PortionPicture>(s("imgPizzaType"))->picture(), s("PIZZA_TOP"));
    topping(s("Pepperoni"));
    EXPECT_FALSE(control(s("btnPizzaModifier_2x"))->isChecked());  // released after each topping
    // "NO" stands over "2X".
    touch(s("btnPizzaPie_0"));
    touch(s("btnPizzaModifier_2x"));
    touch(s("btnPizzaModifier_NO"));
    topping(s("Onions"));
    touch(s("btnPizzaPie_4"));
    topping(s("Mushrooms"));
    touch(s("btnPizzaPreparation"));
    EXPECT_TRUE(shown("pBoxPizzaPreparation"));
    touchCaption("btnPizzaPrep", kPizzaPrepButtons, s("Extra Sauce"));
    touch(s("btnHidePicPizzaPrep"));
    EXPECT_FALSE(shown("pBoxPizzaPreparation"));

    // The price column adds up to 16.95 + 2.50 + 0.50 + 0.50 = 20.45, and 20.45 + 1.65 tax =
    // 22.10.
    const QStringList pizza{
        s("LARGE 14\"|"),        s("  - HAND TOSSED|$16.95"),        s("  - DOUBLE - Top ½ - Pepperoni|$2.50"),
        s("  - *NO* - Onions|"), s("  - Bot L ¼ - Mushrooms|$0.50"), s("  - EXTRA SAUCE|$0.50")};
    EXPECT_EQ(slip(), pizza);
    EXPECT_EQ(slipTotals(), (QStringList{s("$20.45"), s("$1.65"), s("$22.10")}));

    // Cancel leaves the check alone; Add To Order puts every column on it.
    auto* check = control<ui::GuestCheckList>(s("guestcheck"));
    auto* slipList = control<ui::GuestCheckList>(s("lvPizza"));
    // Cancel closes the builder and leaves the check with no lines.
    touch(s("btnPizzaCancel"));
    EXPECT_FALSE(shown("picPizzaExpress"));
    EXPECT_EQ(check->lineCount(), 0);
    buildTheLargePizza();
    // Every column of every slip line is read before Add To Order, so the check's lines can be
    // compared with them afterwards.
    std::vector<QStringList> columns;
    for (int i = 0; i < slipList->lineCount(); ++i) {
        QStringList row;
        for (int c = 0; c < ui::GuestCheckList::ColumnCount; ++c)
            row << slipList->value(i, static_cast<ui::GuestCheckList::Column>(c));
        columns.push_back(row);
    }
    touch(s("btnPizzaAddToOrder"));
    EXPECT_FALSE(shown("picPizzaExpress"));
    ASSERT_EQ(check->lineCount(), static_cast<int>(columns.size()));
    for (int i = 0; i < check->lineCount(); ++i)
        for (int c = 0; c < ui::GuestCheckList::ColumnCount; ++c)
            EXPECT_EQ(check->value(i, static_cast<ui::GuestCheckList::Column>(c)), columns[static_cast<size_t>(i)][c])
                << i << ", " << c;
    // The order screen's totals equal the builder's totals for this pizza alone.
    EXPECT_EQ(text("lblSubTotal"), s("$20.45"));
    EXPECT_EQ(text("lblTax"), s("$1.65"));
    EXPECT_EQ(text("lblTotal"), s("$22.10"));
}

// The portion chosen stays in force for the next pizza, but only where its
// panel is shown: a size without portion pictures puts toppings on the whole.
TEST_P(PizzaScreen, ThePortionStaysButASizeWithoutPicturesPricesTheWhole)
{
    startPizza(s("Large 14\""), s("Thin Crust"));
    // btnPizzaPie_2 picks the bottom half; the Ham line is thrown away by the cancel, but the
    // portion stays chosen.
    touch(s("btnPizzaPie_2"));
    topping(s("Ham"));
    touch(s("btnPizzaCancel"));
    // With IMAGE_NUMBER set to None, the Medium size that follows shows neither the pie nor the
    // sheet panel, and Ham goes on the whole pizza at the full price of $2.00.
    ASSERT_TRUE(db().exec(s("UPDATE PIZZA_SIZES SET IMAGE_NUMBER = ? WHERE SIZE_IDENTIFIER = ?"),
                          {s("None"), s("PIZZA_SIZE_2")})
                    .ok());
    startPizza(s("Medium 12\""), s("Thin Crust"));
    EXPECT_FALSE(shown("picPizzaPie"));
    EXPECT_FALSE(shown("pBoxSheetPizza"));
    topping(s("Ham"));
    EXPECT_EQ(slip().last(), s("  - Ham|$2.00"));
    // Hiding the size cover empties the slip and returns to the size buttons.
    touch(s("btnHidePicPizzaSizes"));
    EXPECT_TRUE(slip().isEmpty());
    touchCaption("btnPizzaType", kPizzaSizeButtons, s("Large 14\""));
    touchCaption("btnPizzaStyle", kPizzaStyleButtons, s("Thin Crust"));
    // Back on a size with pictures, the Bottom Half picked before the cancel is still in force,
    // and Ham is priced at $1.25.
    EXPECT_EQ(text("lblPizzaPieStatus"), s("Bottom Half"));
    topping(s("Ham"));
    EXPECT_EQ(slip().last(), s("  - Bot ½ - Ham|$1.25"));
}

TEST_P(PizzaScreen, RemovingTheSizeOrStyleStartsOver)
{
    struct Case {
        int row;
        bool startsOver;
    };
    // Row 0 is the size line and row 1 is the style line; removing either one starts over. Row 2
    // is Bacon, and removing it leaves 10.95 + 1.00 = 11.95.
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
        startPizza(s("Small 10\""), s("Thin Crust"));
        topping(s("Bacon"));
        topping(s("Onions"));
        auto* list = control<ui::GuestCheckList>(s("lvPizza"));
        // Emitting itemClicked selects the row as a touch would, which shows the minus button.
        emit list->itemClicked(list->topLevelItem(c.row), 0);
        ASSERT_TRUE(shown("btn_pizza_minus"));
        touch(s("btn_pizza_minus"));
        if (c.startsOver) {
            EXPECT_TRUE(slip().isEmpty()) << c.row;
            EXPECT_FALSE(shown("picHidePizzaSizes")) << c.row;
            EXPECT_FALSE(shown("pBoxPizzaModifiers")) << c.row;
            EXPECT_EQ(slipTotals(), (QStringList{s("$0.00"), s("$0.00"), s("$0.00")})) << c.row;
        } else {
            EXPECT_EQ(slip(), (QStringList{s("SMALL 10\"|"), s("  - THIN CRUST|$10.95"), s("  - Onions|$1.00")}));
            EXPECT_EQ(slipTotals().front(), s("$11.95"));
        }
        // Cancelling after each case lets the next case start from a closed builder.
        touch(s("btnPizzaCancel"));
    }
}

// The first opening reads the sizes once. The changes made after it show on the second opening:
// Sheet is disabled and Small is renamed.
TEST_P(PizzaScreen, SizesAreReadOnEachOpening)
{
    touch(s("btnPizzaMenu"));
    touch(s("btnPizzaCancel"));
    ASSERT_TRUE(
        db().exec(s("UPDATE PIZZA_SIZES SET ENABLED = FALSE WHERE SIZE_IDENTIFIER = ?"), {s("PIZZA_SIZE_4")}).ok());
    ASSERT_TRUE(db().exec(s("UPDATE PIZZA_SIZES SET PIZZA_SIZE = ? WHERE SIZE_IDENTIFIER = ?"),
                          {s("Personal 8\""), s("PIZZA_SIZE_1")})
                    .ok());
    touch(s("btnPizzaMenu"));
    EXPECT_EQ(captions("btnPizzaType", kPizzaSizeButtons),
              (QStringList{s("Personal 8\""), s("Medium 12\""), s("Large 14\"")}));
}

// Pictures of the builder's panels for review (scripts/screenshots.sh).
TEST_P(PizzaScreen, Screenshots)
{
    // The test needs a screenshot folder and writes a PNG of the screen at each save.
    const QString folder = test::screenshotFolder();
    ASSERT_FALSE(folder.isEmpty());
    QDir().mkpath(folder);
    auto save = [&](const char* name) { EXPECT_TRUE(screen().grab().save(QDir(folder).filePath(s(name)))); };
    touch(s("btnPizzaMenu"));
    save("pizza_sizes.png");
    touchCaption("btnPizzaType", kPizzaSizeButtons, s("Large 14\""));
    save("pizza_styles.png");
    touchCaption("btnPizzaStyle", kPizzaStyleButtons, s("Hand Tossed"));
    touch(s("btnPizzaModifier_2x"));
    touch(s("btnPizzaPie_1"));
    topping(s("Pepperoni"));
    touch(s("btnPizzaPie_4"));
    topping(s("Mushrooms"));
    // 3X is pressed and left pressed, so the saved picture shows it checked.
    touch(s("btnPizzaModifier_3x"));
    save("pizza_pie_toppings.png");
    touch(s("btnPizzaPreparation"));
    save("pizza_prep.png");
    touchCaption("btnPizzaPrep", kPizzaPrepButtons, s("Extra Sauce"));
    touch(s("btnHidePicPizzaPrep"));
    touch(s("btnPizza_lvUp"));
    touch(s("btnPizza_lvUp"));
    save("pizza_slip.png");
    touch(s("btnPizzaAddToOrder"));
    save("pizza_on_check.png");
    touch(s("btnPizzaMenu"));
    touchCaption("btnPizzaType", kPizzaSizeButtons, s("Sheet"));
    touchCaption("btnPizzaStyle", kPizzaStyleButtons, s("Deep Dish"));
    // On Sheet, the sheet panel's section buttons take the place of the pie portions.
    touch(s("btnSheetPizza_7"));
    topping(s("Black Olives"));
    touch(s("btnSheetPizza_2"));
    topping(s("Italian Sausage"));
    save("pizza_sheet.png");

    // The order finished: the pizza oven's ticket and the guest check as
    // printed, from the stored check.
    touch(s("btnPizzaCancel"));
    touch(s("btnFinishOrder"));
    const qint64 checkId = context().current_check_id;
    ASSERT_GT(checkId, 0);
    const QDateTime at = QDateTime::currentDateTime();
    // The ticket is built from the stored check's unsent lines for PRINTER_D, and the guest check
    // is laid out from the stored check's data and options, both at the current time.
    const std::optional<TicketOrder> order = ticketOrderOfStoredCheck(db(), checkId, at);
    ASSERT_TRUE(order);
    const std::optional<printing::PrintDocument> ticket =
        kitchenTicket(db(), unsentLinesOfStoredCheck(db(), checkId), *order, s("PRINTER_D"));
    ASSERT_TRUE(ticket);
    const std::optional<receipts::GuestCheckData> data = receipts::readGuestCheckData(db(), checkId);
    ASSERT_TRUE(data);
    const printing::PrintDocument guestCheck =
        receipts::guestCheckLayout(receipts::readGuestCheckOptions(db()), *data, at);
    const std::pair<const char*, const printing::PrintDocument*> printouts[] = {{"pizza_ticket", &*ticket},
                                                                                {"pizza_guest_check", &guestCheck}};
    for (const auto& [name, doc] : printouts) {
        const QString pdf = QDir(folder).filePath(s(name) + s(".pdf"));
        QFile out(pdf);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_TRUE(printing::renderPdf(*doc, &out));
        out.close();
        // pdftoppm turns each PDF into a single PNG at 110 dpi beside it; its exit code is not
        // checked.
        QProcess::execute(s("pdftoppm"),
                          {s("-png"), s("-r"), s("110"), s("-singlefile"), pdf, QDir(folder).filePath(s(name))});
    }
}

// The suite runs only on the SQLite engine, with each run named by engineName.
INSTANTIATE_TEST_SUITE_P(SQLite, PizzaScreen, tamzo::test::kSQLiteOnly, tamzo::test::engineName);

}  // namespace
