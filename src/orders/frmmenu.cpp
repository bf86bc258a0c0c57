#include "orders/frmmenu.h"

#include "ui/skins.h"

namespace tamzo::orders {

frmMenu::frmMenu(AppContext& context, QWidget* parent) : ui::Screen(parent), context_(context)
{
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(QStringLiteral("TAMZO"));

    picMain = new ui::Panel(this);
    picMain->setObjectName(QStringLiteral("picMain"));
    picMain->setFill(ui::palette::background);
    ui::place(picMain, 0, 0, 800, 600);

    guestcheck = new ui::GuestCheckList(picMain);
    guestcheck->setObjectName(QStringLiteral("guestcheck"));
    ui::place(guestcheck, 8, 8, 262, 380, 11);

    lblOrderType = new ui::Label(QString(), picMain);
    lblOrderType->setObjectName(QStringLiteral("lblOrderType"));
    ui::place(lblOrderType, 280, 8, 510, 30, 14);

    // Fifteen category buttons in three rows of five.
    for (int i = 0; i < 15; ++i) {
        auto* b = new ui::TouchButton(QStringLiteral("Category %1").arg(i + 1), picMain);
        b->setObjectName(QStringLiteral("btnCategoryButton_%1").arg(i + 1));
        b->setSkins(QStringLiteral("CATEGORY_BUTTON_GRAY"), QStringLiteral("CATEGORY_BUTTON_GRAY_MEDIUM"));
        ui::place(b, 8 + (i % 5) * 157, 400 + (i / 5) * 64, 150, 58, 12);
        btnCategoryButton[static_cast<size_t>(i)] = b;
    }
    // Twenty item buttons in four rows of five.
    for (int i = 0; i < 20; ++i) {
        auto* b = new ui::TouchButton(QString(), picMain);
        b->setObjectName(QStringLiteral("btn_menu_item_%1").arg(i + 1));
        b->setSkins(QStringLiteral("CATEGORY_BUTTON_WHITE"), QStringLiteral("CATEGORY_BUTTON_GRAY_LIGHT"));
        b->setTextColors(ui::palette::text, ui::palette::text);
        ui::place(b, 280 + (i % 5) * 102, 44 + (i / 5) * 86, 96, 80, 11);
        btn_menu_item[static_cast<size_t>(i)] = b;
    }
    // Twenty-five modifier buttons in five rows of five.
    for (int i = 0; i < 25; ++i) {
        auto* b = new ui::TouchButton(QString(), picMain);
        b->setObjectName(QStringLiteral("btn_item_modifier_%1").arg(i + 1));
        b->setSkins(QStringLiteral("CATEGORY_BUTTON_ORANGE_LIGHT"), QStringLiteral("CATEGORY_BUTTON_ORANGE"));
        b->hide();
        ui::place(b, 280 + (i % 5) * 102, 44 + (i / 5) * 70, 96, 64, 10);
        btn_item_modifier[static_cast<size_t>(i)] = b;
    }

    auto panel = [&](ui::Panel*& p, const char* name) {
        p = new ui::Panel(this);
        p->setObjectName(QString::fromLatin1(name));
        p->hide();
        ui::place(p, 200, 150, 400, 300);
    };
    panel(picTables, "picTables");
    panel(picBarLounge, "picBarLounge");
    panel(pboxNoDrinks, "pboxNoDrinks");
    panel(pBoxOrderPreferences, "pBoxOrderPreferences");
    panel(picMenuEdit, "picMenuEdit");

    // The 72 table places of the seating chart and their busy overlays.
    for (int i = 0; i < 72; ++i) {
        auto* t = new ui::TouchButton(QString(), picTables);
        t->setObjectName(QStringLiteral("imgTable_%1").arg(i + 1));
        ui::place(t, 8 + (i % 12) * 64, 8 + (i / 12) * 64, 60, 60, 9);
        imgTable[static_cast<size_t>(i)] = t;
        auto* busy = new QWidget(picTables);
        busy->setObjectName(QStringLiteral("picTableInUse_%1").arg(i + 1));
        busy->hide();
        picTableInUse[static_cast<size_t>(i)] = busy;
    }

    lvPizza = new ui::GuestCheckList(this);
    lvPizza->setObjectName(QStringLiteral("lvPizza"));
    lvPizza->hide();
    ui::place(lvPizza, 8, 8, 250, 380, 11);
}

QColor storedColor(qint64 value)
{
    const auto v = static_cast<quint32>(value);
    return QColor(static_cast<int>(v & 0xff), static_cast<int>((v >> 8) & 0xff), static_cast<int>((v >> 16) & 0xff));
}

std::vector<CategoryButtonStyle> readCategoryButtons(db::Database& db)
{
    std::vector<CategoryButtonStyle> out;
    const db::Result r = db.query(QStringLiteral("SELECT * FROM MENU_CATEGORIES ORDER BY POSITION ASC"));
    if (!r.ok()) return out;
    for (const db::Row& row : r.rows) {
        CategoryButtonStyle s;
        s.position = static_cast<int>(row.integer(u"POSITION"));
        if (!row.isNull(u"Caption")) s.caption = row.text(u"Caption");
        if (!row.isNull(u"FONT_SIZE")) s.fontSize = row.number(u"FONT_SIZE");
        if (!row.isNull(u"FONT_BOLD")) s.bold = row.yesNo(u"FONT_BOLD");
        if (!row.isNull(u"FONT_NAME")) s.fontName = row.text(u"FONT_NAME");
        if (!row.isNull(u"FONT_COLOR")) s.fontColor = storedColor(row.integer(u"FONT_COLOR"));
        if (!row.isNull(u"FONT_COLOR_DOWN")) s.fontColorDown = storedColor(row.integer(u"FONT_COLOR_DOWN"));
        if (!row.isNull(u"BUTTON_COLOR")) s.skin = row.text(u"BUTTON_COLOR");
        if (!row.isNull(u"BUTTON_COLOR_DOWN")) s.skinDown = row.text(u"BUTTON_COLOR_DOWN");
        if (!row.isNull(u"FONT_ITALIC")) s.italic = row.yesNo(u"FONT_ITALIC");
        s.visible = row.yesNo(u"Visible", false);
        out.push_back(std::move(s));
    }
    return out;
}

void applyCategoryButton(ui::TouchButton* b, const CategoryButtonStyle& s)
{
    if (s.caption) b->setCaption(*s.caption);
    QFont f = b->font();
    if (s.fontSize && *s.fontSize > 0) ui::setDesignFontSize(b, *s.fontSize);
    f = b->font();
    if (s.bold) f.setBold(*s.bold);
    if (s.fontName) f.setFamily(*s.fontName);
    if (s.italic) f.setItalic(*s.italic);
    b->setFont(f);
    if (s.fontColor) b->setTextColors(*s.fontColor, s.fontColorDown.value_or(*s.fontColor));
    else if (s.fontColorDown) b->setTextColors(b->textColor(), *s.fontColorDown);
    if (s.skin) b->setNormalSkin(*s.skin);
    if (s.skinDown) b->setPressedSkin(*s.skinDown);
    b->setVisible(s.visible);
}

}  // namespace tamzo::orders
