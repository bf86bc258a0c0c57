#pragma once
// The drink recipes: a list of the drink names in capitals, filtered by first
// letter (A–J, K–P, Q–Z, or all), moved through with up and down, the chosen
// recipe's name, ingredients and method in three boxes, and printing it on
// the default printer. BarRecipesPanel is the panel; frmBarRecipes the bar's
// window around it (the back office's bar menu editor shows the same panel).

#include "core/context.h"
#include "orders/service/bar.h"
#include "printing/document.h"
#include "ui/design.h"
#include "ui/touchbutton.h"
#include "ui/widgets.h"

#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>

#include <vector>

namespace tamzo::printing {
class Printing;
}

namespace tamzo::orders {

// The printout of one recipe: the name, an empty line, the ingredients, an
// empty line and the method, with side margins of 200 twips.
printing::PrintDocument recipeDocument(const BarRecipe& recipe);
inline constexpr double kRecipeSideMarginTwips = 200;

class BarRecipesPanel : public ui::Panel {
    Q_OBJECT
public:
    // Reads the recipes and lists them all, the first chosen. Design size
    // 784 × 504.
    explicit BarRecipesPanel(AppContext& context, QWidget* parent = nullptr);
    static constexpr int kDesignWidth = 784;
    static constexpr int kDesignHeight = 504;

    void setPrinting(printing::Printing* printing) { printing_ = printing; }
    // Reads the recipes again and shows the filter's names.
    void reload();
    void applyFilter(RecipeFilter filter);
    // The names listed, and the recipe shown (nullptr for none).
    QStringList listedNames() const;
    const BarRecipe* shownRecipe() const;
    // Prints the recipe shown on the default printer; false when nothing
    // printed (no recipe, no printing).
    bool printShown();

private:
    void choose(int row);
    void move(int step);

    AppContext& context_;
    printing::Printing* printing_ = nullptr;
    std::vector<BarRecipe> recipes_;
    std::vector<int> listed_;  // indexes into recipes_, in list order
    RecipeFilter filter_ = RecipeFilter::All;

    QListWidget* lstRecipes = nullptr;
    QPlainTextEdit* txtDrinkName = nullptr;
    QPlainTextEdit* txtIngredients = nullptr;
    QPlainTextEdit* txtRecipe = nullptr;
    // btnAll, btnAJ, btnKP, btnQZ, btnRecipeUp, btnRecipeDown and
    // btnPrintRecipe are left to their signals.
};

class frmBarRecipes : public ui::Screen {
    Q_OBJECT
public:
    frmBarRecipes(AppContext& context, printing::Printing* printing, QWidget* parent = nullptr);
    BarRecipesPanel* panel() const { return picRecipes; }

private:
    BarRecipesPanel* picRecipes = nullptr;
};

}  // namespace tamzo::orders
