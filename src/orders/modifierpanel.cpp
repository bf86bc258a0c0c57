/*
 * Builds the modifier panel: five group panels, each with a caption and five modifier buttons,
 * plus BACK, MORE and DONE. startItem() sets the item and resets paging, openForItem() reads the
 * item's groups and shows the panel only when there are some, and renderModifierPage() fills in
 * the groups of the current page. Each modifier button carries its modifier's id as a tag, which
 * its click emits. page_, itemId_ and groups_ are shared by these calls, so startItem() has to
 * come before openForItem().
 */
#include "orders/modifierpanel.h"

#include "orders/menulook.h"
#include "ui/skins.h"

#include <algorithm>

namespace tamzo::orders {

ItemModifierPanel::ItemModifierPanel(AppContext& context, QWidget* parent) : ui::Panel(parent), context_(context)
{
    using menulook::button, menulook::label, menulook::panel;
    setObjectName(QStringLiteral("pBoxModifiers"));
    setFill(ui::palette::panel);
    ui::place(this, QRect(264, 4, 530, 590));
    hide();
    lblModifiersInfo =
        label(this, QStringLiteral("lblModifiersInfo"), QString(), QRect(12, 6, 506, 40), 17, true, Qt::AlignCenter);
    for (int k = 0; k < kModifierPanels; ++k) {
        // Each group sits 92 below the one before: the fifth (k 4) spans 418 to 506, clear of the
        // buttons at 522.
        ui::Panel* group = panel(this, QStringLiteral("pic_mod_%1").arg(k + 1), QRect(8, 50 + k * 92, 514, 88),
                                 QColor(0xe4, 0xdf, 0xd4));
        group->hide();
        pic_mod[static_cast<size_t>(k)] = group;
        ui::Label* caption =
            label(group, QStringLiteral("lblMods_%1").arg(k + 1), QString(), QRect(10, 2, 494, 22), 11, true);
        ui::setTextColour(caption, QColor(0x5a, 0x3a, 0x10));
        QFont f = caption->font();
        f.setCapitalization(QFont::AllUppercase);
        caption->setFont(f);
        lblMods[static_cast<size_t>(k)] = caption;
    }
    for (int i = 0; i < 25; ++i) {
        // Button i belongs to group i / 5 at column i % 5: button 12 is the third of the third
        // group, at x 207.
        ui::TouchButton* b =
            ui::makeButton(pic_mod[static_cast<size_t>(i / 5)], QStringLiteral("btn_item_modifier_%1").arg(i + 1),
                           QString(), QStringLiteral("CATEGORY_BUTTON_ORANGE_LIGHT"),
                           QStringLiteral("CATEGORY_BUTTON_ORANGE"), QRect(5 + (i % 5) * 101, 24, 98, 60), 11);
        b->setTextColors(ui::palette::text, ui::palette::text);
        b->hide();
        btn_item_modifier[static_cast<size_t>(i)] = b;
        // The tag is read at click time, so a button emits whichever modifier the last render gave
        // it.
        connect(b, &QAbstractButton::clicked, this, [this, b] { emit modifierChosen(b->tag().toLongLong()); });
    }
    btnModsBack = button(this, QStringLiteral("btnModsBack"), QStringLiteral("\u25C0  BACK"), QRect(8, 522, 130, 60),
                         14, "START_BLUE_2", "START_2_DOWN");
    btnModsBack->setAccessibleDescriptionName(QStringLiteral("Previous modifier groups"));
    btnModsForward = button(this, QStringLiteral("btnModsForward"), QStringLiteral("MORE  \u25B6"),
                            QRect(144, 522, 130, 60), 14, "START_BLUE_2", "START_2_DOWN");
    btnModsForward->setAccessibleDescriptionName(QStringLiteral("More modifier groups"));
    ui::TouchButton* btnModsClose = button(this, QStringLiteral("btnModsClose"), QStringLiteral("DONE"),
                                           QRect(362, 522, 160, 60), 18, "START_GREEN_2", "START_2_DOWN");
    btnModsBack->hide();
    btnModsForward->hide();
    connect(btnModsBack, &QAbstractButton::clicked, this, [this] { modifierPageStep(-1); });
    connect(btnModsForward, &QAbstractButton::clicked, this, [this] { modifierPageStep(1); });
    connect(btnModsClose, &QAbstractButton::clicked, this, &ItemModifierPanel::doneTouched);
}

void ItemModifierPanel::takeRowSkins()
{
    for (size_t i = 0; i < btn_item_modifier.size(); ++i) {
        // The normal skin comes from the fourth button of the button's own row (index 3, 8, 13 and
        // so on), and the pressed skin from the fourth button of the first row for every button.
        const ui::TouchButton* model = btn_item_modifier[(i / 5) * 5 + 3];
        btn_item_modifier[i]->setSkins(model->normalSkin(), btn_item_modifier[3]->pressedSkin());
    }
}

void ItemModifierPanel::startItem(qint64 itemId, const QString& itemName)
{
    // No groups are read here; openForItem() reads them for this itemId_.
    page_ = 1;
    btnModsBack->hide();
    lblModifiersInfo->setText(modifierPanelTitle(itemName));
    itemId_ = itemId;
}

bool ItemModifierPanel::openForItem()
{
    groups_ = modifierPanels(context_.database(), itemId_);
    // Without groups the panel stays hidden and nothing is rendered.
    if (groups_.empty()) return false;
    show();
    // raise() puts the panel above its siblings over the item area.
    raise();
    renderModifierPage();
    return true;
}

void ItemModifierPanel::closePanel()
{
    hide();
    // Clearing captions and tags leaves nothing of this item on the buttons for the next item
    // opened.
    clearModifierButtons();
}

void ItemModifierPanel::clearModifierButtons()
{
    for (ui::TouchButton* b : btn_item_modifier) {
        b->hide();
        b->setCaption(QString());
        b->setTag(QVariant());
    }
    for (ui::Panel* p : pic_mod) p->hide();
}

void ItemModifierPanel::renderModifierPage()
{
    const ModifierPage shown = orders::modifierPage(static_cast<int>(groups_.size()), page_);
    // Everything is hidden first, so groups and buttons not used on this page stay hidden.
    clearModifierButtons();
    for (int k = 0; k < shown.shown; ++k) {
        const ModifierPanel& group = groups_[static_cast<size_t>(shown.first + k)];
        // A group with more than kModifiersAPanel modifiers shows only the first ones.
        for (size_t j = 0; j < group.modifiers.size() && j < static_cast<size_t>(kModifiersAPanel); ++j) {
            // k * kModifiersAPanel + j picks row k, column j of the 25 buttons.
            ui::TouchButton* b = btn_item_modifier[static_cast<size_t>(k * kModifiersAPanel) + j];
            b->setCaption(menulook::captionOf(orders::modifierButtonCaption(group.modifiers[j])));
            b->setTag(group.modifiers[j].id);
            b->show();
        }
        lblMods[static_cast<size_t>(k)]->setText(group.caption);
        pic_mod[static_cast<size_t>(k)]->show();
    }
    // modifierPage() decides from the group count and the page whether MORE and BACK show.
    btnModsForward->setVisible(shown.forward);
    btnModsBack->setVisible(shown.back);
}

void ItemModifierPanel::modifierPageStep(int step)
{
    // BACK on page 1 keeps page_ at 1.
    page_ = std::max(page_ + step, 1);
    // The groups are counted again when the page turns.
    groups_ = modifierPanels(context_.database(), itemId_);
    renderModifierPage();
}

}  // namespace tamzo::orders
