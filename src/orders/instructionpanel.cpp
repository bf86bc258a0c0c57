/*
 * Builds a dimmed full-screen panel holding a card of up to ten instruction buttons and Cancel,
 * and reports which instruction was touched. open() must run before any button can be touched,
 * because it sets each button's caption and tag and stores each caption in captions_.
 * instructionTouched() reads that caption back by index, uses the tag to tell item from order
 * instructions, and then hides the panel.
 */
#include "orders/instructionpanel.h"

#include "orders/menulook.h"
#include "ui/skins.h"

namespace tamzo::orders {

InstructionPanel::InstructionPanel(AppContext& context, QWidget* screen) : ui::Panel(screen), context_(context)
{
    using menulook::button, menulook::label, menulook::panel;
    menulook::makeOverlay(this, QStringLiteral("pBoxOrderPreferences"));
    ui::Panel* card =
        panel(this, QStringLiteral("picOrderPreferencesCard"), QRect(140, 60, 520, 480), ui::palette::panel);
    lblOrderPreferences = label(card, QStringLiteral("lblOrderPreferences"), QString(), QRect(16, 10, 488, 44), 15,
                                true, Qt::AlignCenter);
    for (int i = 0; i < kInstructionButtons; ++i) {
        // Two columns of 240 by 60 buttons, 248 apart across and 66 down: index 3, the fourth
        // button, sits at x 264, y 126.
        auto* b = button(card, QStringLiteral("btnOrderPreferences_%1").arg(i + 1), QString(),
                         QRect(16 + (i % 2) * 248, 60 + (i / 2) * 66, 240, 60), 13, "CATEGORY_BUTTON_PURPLE_LIGHT",
                         "CATEGORY_BUTTON_PURPLE", ui::palette::text);
        b->hide();
        btnOrderPreferences[static_cast<size_t>(i)] = b;
        // The lambda passes i + 1 so touches arrive as 1 to 10, and instructionTouched() takes the
        // 1 off again.
        connect(b, &QAbstractButton::clicked, this, [this, i] { instructionTouched(i + 1); });
    }
    ui::TouchButton* btnOrderOptionsCancel =
        button(card, QStringLiteral("btnOrderOptionsCancel"), QStringLiteral("Cancel"), QRect(170, 404, 180, 62), 16,
               "CATEGORY_BUTTON_MAROON", "CATEGORY_BUTTON_RED");
    connect(btnOrderOptionsCancel, &QAbstractButton::clicked, this, [this] {
        emit cancelled();
        hide();
    });
}

void InstructionPanel::open(InstructionList list)
{
    lblOrderPreferences->setText(instructionHeading(list));
    const std::vector<Instruction> rows = instructions(context_.database(), list);
    for (size_t i = 0; i < btnOrderPreferences.size(); ++i) {
        ui::TouchButton* b = btnOrderPreferences[i];
        b->setTag(instructionTag(list));
        // Rows past the last button are not shown, and buttons past the last row are emptied and
        // hidden so nothing of an earlier list stays.
        if (i < rows.size()) {
            // The caption is kept as stored; only the button's text gets the doubled ampersand.
            captions_[i] = rows[i].caption;
            b->setCaption(menulook::captionOf(rows[i].caption));
            b->setVisible(rows[i].enabled);
        } else {
            captions_[i].clear();
            b->setCaption(QString());
            b->hide();
        }
    }
    showOver();
}

void InstructionPanel::instructionTouched(int index)
{
    const size_t i = static_cast<size_t>(index - 1);
    const QString caption = captions_[i];
    // A tag equal to the Item list's tag means the list was opened for the highlighted item.
    const bool forItem = btnOrderPreferences[i]->tag().toString() == instructionTag(InstructionList::Item);
    emit instructionChosen(caption, forItem);
    hide();
}

}  // namespace tamzo::orders
