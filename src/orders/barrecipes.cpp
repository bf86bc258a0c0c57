/*
 * Builds the printout of one drink recipe and the recipe panel with its window. BarRecipesPanel
 * keeps every recipe read from the database in recipes_, and applyFilter rebuilds listed_ side by
 * side with the list widget's rows, so row n of the list is always recipes_[listed_[n]];
 * shownRecipe depends on that pairing. choose fills the three read-only boxes whenever the current
 * row changes, the filter keys call applyFilter, the arrow keys step the row, and PRINT sends
 * recipeDocument of the shown recipe to the default printer. frmBarRecipes wraps the panel in a
 * full-screen window with a CLOSE key.
 */
#include "orders/barrecipes.h"

#include "orders/menulook.h"
#include "printing/printers.h"
#include "ui/skins.h"

namespace tamzo::orders {

printing::PrintDocument recipeDocument(const BarRecipe& recipe)
{
    // The name goes out bold at 12 points in capitals, everything after it plain at 10 points.
    printing::PrintDocument doc(QStringLiteral("Drink Recipe"));
    doc.setSideMarginsTwips(kRecipeSideMarginTwips);
    doc.setFontName(QStringLiteral("Arial"));
    doc.setFontSize(12);
    doc.setBold(true);
    doc.printLine(recipe.name.toUpper());
    doc.setBold(false);
    doc.setFontSize(10);
    doc.printLine();
    // Each ingredient line is trimmed on its own; an empty ingredients text still splits into one
    // empty string and so prints one empty line.
    for (const QString& line : recipe.ingredients.split(u'\n')) doc.printLine(line.trimmed());
    doc.printLine();
    for (const QString& line : recipe.method.split(u'\n')) doc.printLine(line.trimmed());
    return doc;
}

namespace barrecipes_detail {

// A read-only white box placed by its design rectangle and font size in points; the panel only
// shows recipe text in these, never edits it.
QPlainTextEdit* textBox(QWidget* parent, const QString& name, const QRect& rect, double points)
{
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: #ffffff; color: #1a1a1a; border: 1px solid "
                       "#8c9298; border-radius: 4px; }"));
    ui::place(box, rect, points);
    return box;
}

}  // namespace barrecipes_detail

BarRecipesPanel::BarRecipesPanel(AppContext& context, QWidget* parent) : ui::Panel(parent), context_(context)
{
    using menulook::button, menulook::label;
    namespace d = barrecipes_detail;
    setObjectName(QStringLiteral("picRecipes"));
    setFill(ui::palette::panel);
    ui::place(this, 8, 8, kDesignWidth, kDesignHeight);

    label(this, QStringLiteral("lblRecipes"), QStringLiteral("DRINK RECIPES"), QRect(12, 6, 300, 32), 16, true);
    lstRecipes = new QListWidget(this);
    lstRecipes->setObjectName(QStringLiteral("lstRecipes"));
    lstRecipes->setStyleSheet(
        QStringLiteral("QListWidget { background: #ffffff; color: #1a1a1a; }"
                       "QListWidget::item:selected { background: #003cc8; color: #ffffff; }"));
    ui::place(lstRecipes, QRect(12, 42, 260, 330), 12);
    // choose ignores the row it is given and reads the current row through shownRecipe, so it also
    // works when called directly.
    connect(lstRecipes, &QListWidget::currentRowChanged, this, &BarRecipesPanel::choose);

    struct Filter {
        const char* name;
        const char* caption;
        RecipeFilter filter;
    };
    const Filter filters[] = {{"btnAll", "ALL", RecipeFilter::All},
                              {"btnAJ", "A - J", RecipeFilter::AToJ},
                              {"btnKP", "K - P", RecipeFilter::KToP},
                              {"btnQZ", "Q - Z", RecipeFilter::QToZ}};
    int x = 12;
    for (const Filter& f : filters) {
        ui::TouchButton* b = button(this, QLatin1String(f.name), QLatin1String(f.caption), QRect(x, 380, 62, 52), 11,
                                    "START_BLUE_2", "START_2_DOWN");
        // The filter is copied out of the loop's array element because that array ends with the
        // constructor, while the lambda runs on every later click.
        const RecipeFilter filter = f.filter;
        connect(b, &QAbstractButton::clicked, this, [this, filter] { applyFilter(filter); });
        x += 66;
    }
    ui::TouchButton* btnRecipeUp = menulook::arrowKey(this, QStringLiteral("btnRecipeUp"), true,
                                                      QRect(12, 438, 128, 56), 16, QStringLiteral("Previous recipe"));
    ui::TouchButton* btnRecipeDown = menulook::arrowKey(this, QStringLiteral("btnRecipeDown"), false,
                                                        QRect(144, 438, 128, 56), 16, QStringLiteral("Next recipe"));
    // One row up or down; at either end of the list move leaves the row as it is.
    connect(btnRecipeUp, &QAbstractButton::clicked, this, [this] { move(-1); });
    connect(btnRecipeDown, &QAbstractButton::clicked, this, [this] { move(1); });

    label(this, QStringLiteral("lblDrinkName"), QStringLiteral("Drink"), QRect(290, 6, 200, 32), 12, true);
    txtDrinkName = d::textBox(this, QStringLiteral("txtDrinkName"), QRect(290, 42, 482, 44), 16);
    label(this, QStringLiteral("lblIngredients"), QStringLiteral("Ingredients"), QRect(290, 92, 200, 26), 12, true);
    txtIngredients = d::textBox(this, QStringLiteral("txtIngredients"), QRect(290, 120, 482, 150), 13);
    label(this, QStringLiteral("lblRecipe"), QStringLiteral("Recipe"), QRect(290, 276, 200, 26), 12, true);
    txtRecipe = d::textBox(this, QStringLiteral("txtRecipe"), QRect(290, 304, 482, 128), 13);
    ui::TouchButton* btnPrintRecipe = button(this, QStringLiteral("btnPrintRecipe"), QStringLiteral("PRINT"),
                                             QRect(290, 438, 200, 56), 16, "START_GREEN_2", "START_2_DOWN");
    connect(btnPrintRecipe, &QAbstractButton::clicked, this, &BarRecipesPanel::printShown);
    // Runs last because applyFilter and choose touch the list and all three text boxes, which must
    // exist by then.
    reload();
}

void BarRecipesPanel::reload()
{
    // Reads everything again but keeps the filter last chosen, so a reload does not jump back to
    // ALL.
    recipes_ = readBarRecipes(context_.database());
    applyFilter(filter_);
}

void BarRecipesPanel::applyFilter(RecipeFilter filter)
{
    filter_ = filter;
    listed_.clear();
    // Blocked so clearing and filling the list cannot call choose while listed_ is half built;
    // setCurrentRow below is blocked too, which is why choose is called by hand at the end.
    const QSignalBlocker block(lstRecipes);
    lstRecipes->clear();
    for (size_t i = 0; i < recipes_.size(); ++i)
        if (recipeInFilter(recipes_[i].name, filter)) {
            listed_.push_back(static_cast<int>(i));
            lstRecipes->addItem(recipes_[i].name.toUpper());
        }
    // With no name in the filter the row is -1 and choose empties the three boxes.
    lstRecipes->setCurrentRow(listed_.empty() ? -1 : 0);
    choose(lstRecipes->currentRow());
}

QStringList BarRecipesPanel::listedNames() const
{
    QStringList names;
    for (int i = 0; i < lstRecipes->count(); ++i) names << lstRecipes->item(i)->text();
    return names;
}

const BarRecipe* BarRecipesPanel::shownRecipe() const
{
    const int row = lstRecipes->currentRow();
    // Row -1 (an empty list) or any row past listed_ gives no recipe.
    if (row < 0 || row >= static_cast<int>(listed_.size())) return nullptr;
    return &recipes_[static_cast<size_t>(listed_[static_cast<size_t>(row)])];
}

void BarRecipesPanel::choose(int)
{
    const BarRecipe* recipe = shownRecipe();
    txtDrinkName->setPlainText(recipe ? recipe->name : QString());
    txtIngredients->setPlainText(recipe ? recipe->ingredients : QString());
    txtRecipe->setPlainText(recipe ? recipe->method : QString());
}

void BarRecipesPanel::move(int step)
{
    // Example: on row 0 a step of -1 gives -1, which fails the range test, so nothing moves.
    const int row = lstRecipes->currentRow() + step;
    if (row >= 0 && row < lstRecipes->count()) lstRecipes->setCurrentRow(row);
}

bool BarRecipesPanel::printShown()
{
    const BarRecipe* recipe = shownRecipe();
    // Without a recipe or without printing nothing is sent.
    if (!recipe || !printing_) return false;
    // The default printer is chosen again before every print.
    printing_->select_printer(printing_->defaultPrinter());
    // Only a Failed outcome counts as not printed; every other state returns true.
    return printing_->print(recipeDocument(*recipe)).state != printing::PrintOutcome::State::Failed;
}

frmBarRecipes::frmBarRecipes(AppContext& context, printing::Printing* printing, QWidget* parent)
    : ui::Screen(parent, u"frmBarRecipes", u"Drink Recipes")
{
    using menulook::button;
    // With a parent the screen is still made its own top-level window.
    if (parentWidget()) setWindowFlags(Qt::Window);
    menulook::makeFullScreen(new ui::Panel(this), QStringLiteral("picBarRecipesBack"));
    picRecipes = new BarRecipesPanel(context, this);
    picRecipes->setPrinting(printing);
    ui::TouchButton* close = button(this, QStringLiteral("btnCloseRecipes"), QStringLiteral("CLOSE"),
                                    QRect(592, 524, 200, 66), 18, "CATEGORY_BUTTON_MAROON", "CATEGORY_BUTTON_RED");
    // CLOSE only closes the window; the panel and its recipes are not saved anywhere.
    connect(close, &QAbstractButton::clicked, this, &QWidget::close);
}

}  // namespace tamzo::orders
