/*
 * Collects a customer's first name for a new bar tab, then lets the server choose where to start
 * it on the seating chart. The name panel's letter keyboard writes into txtTabName. Next stores
 * the trimmed name, hides the panel, loads the chart's rooms and shows the chart with a label
 * naming the tab. Choosing a table and the chart's new-bar-tab action both end in start, which
 * emits tabStarted with the stored name and closes. Cancel on either stage closes without
 * emitting.
 */
#include "orders/frmnewbartab.h"

#include "orders/menulook.h"
#include "orders/seatingchart.h"
#include "ui/skins.h"

namespace tamzo::orders {

namespace frmnewbartab_detail {

constexpr QStringView kLetterRows[] = {u"QWERTYUIOP", u"ASDFGHJKL", u"ZXCVBNM"};
// Row 1 starts 34 pixels and row 2 68 pixels further in than row 0, staggering each row by about
// half a key step.
constexpr int kLetterStarts[] = {0, 34, 68};  // design pixels each row starts further in
constexpr int kKeyW = 66;
// One key width plus a 6-pixel gap.
constexpr int kKeyStep = 72;
constexpr int kKeyH = 62;

}  // namespace frmnewbartab_detail

frmNewBarTab::frmNewBarTab(AppContext& context, QWidget* parent, const QString& imagesFolder)
    : ui::Screen(parent, u"frmNewBarTab", u"New Bar Tab"), context_(context)
{
    namespace d = frmnewbartab_detail;
    using menulook::button, menulook::label;
    if (parentWidget()) setWindowFlags(Qt::Window);

    menulook::makeFullScreen(new ui::Panel(this), QStringLiteral("picNewBarTab"));

    // The name panel.
    picTabName = menulook::panel(this, QStringLiteral("picTabName"), QRect(20, 20, 760, 560), ui::palette::panel);
    label(picTabName, QStringLiteral("lblTabNamePrompt"),
          QStringLiteral("Enter The Customer's First Name & Click Next"), QRect(20, 12, 720, 40), 18, true);
    txtTabName = label(picTabName, QStringLiteral("txtTabName"), QString(), QRect(20, 60, 720, 60), 24, true);
    txtTabName->setStyleSheet(
        QStringLiteral("QLabel { background: #ffffff; color: #1a1a1a; border: 2px solid "
                       "#8c9298; border-radius: 6px; padding: 0 10px; }"));
    for (int row = 0; row < 3; ++row) {
        const QStringView letters = d::kLetterRows[row];
        for (int c = 0; c < letters.size(); ++c) {
            // Keys are numbered by alphabet position, not by place: Q gives 'Q' - 'A' + 1 = 17,
            // named btnKeyboard_17 and stored at btnKeyboard[16]. Example placement: A (row 1,
            // column 0) sits at x = 20 + 34 = 54, y = 140 + 70 = 210.
            const int index = letters[c].unicode() - u'A' + 1;
            ui::TouchButton* key = ui::makeButton(
                picTabName, QStringLiteral("btnKeyboard_%1").arg(index), letters.mid(c, 1).toString(),
                QStringLiteral("KEY"), QString(),
                QRect(20 + d::kLetterStarts[row] + c * d::kKeyStep, 140 + row * 70, d::kKeyW, d::kKeyH), 20);
            key->setTag(letters.mid(c, 1).toString());
            btnKeyboard[static_cast<size_t>(index - 1)] = key;
            connect(key, &QAbstractButton::clicked, this, [this, index] { typeKey(index); });
        }
    }
    btnSpace = ui::makeButton(picTabName, QStringLiteral("btnKeyboard_40"), QStringLiteral("Space"),
                              QStringLiteral("KEY"), QString(), QRect(160, 350, 430, d::kKeyH), 18);
    btnBack = ui::makeButton(picTabName, QStringLiteral("btnKeyboard_41"), QStringLiteral("\u25C4"),
                             QStringLiteral("KEY"), QString(), QRect(596, 350, 144, d::kKeyH), 20);
    btnBack->setAccessibleDescriptionName(QStringLiteral("Backspace"));
    // Space and backspace use 40 and 41, outside the letter range 1 to 26, matching their object
    // names.
    connect(btnSpace, &QAbstractButton::clicked, this, [this] { typeKey(40); });
    connect(btnBack, &QAbstractButton::clicked, this, [this] { typeKey(41); });
    btnCAPS = ui::makeButton(picTabName, QStringLiteral("btnCAPS"), QStringLiteral("Caps"), QStringLiteral("KEY"),
                             QStringLiteral("START_BLUE_1"), QRect(20, 350, 134, d::kKeyH), 17);
    btnCAPS->setToggle(true);
    // Caps starts down, so letters type as capitals until it is released.
    btnCAPS->setChecked(true);
    btnCLEAR = button(picTabName, QStringLiteral("btnCLEAR"), QStringLiteral("CLEAR"), QRect(20, 470, 200, 70), 17,
                      "CATEGORY_BUTTON_YELLOW", "CATEGORY_BUTTON_ORANGE", ui::palette::text);
    connect(btnCLEAR, &QAbstractButton::clicked, txtTabName, &QLabel::clear);
    btnHideMe = button(picTabName, QStringLiteral("btnHideMe"), QStringLiteral("Cancel"), QRect(280, 470, 200, 70), 17,
                       "CATEGORY_BUTTON_MAROON", "CATEGORY_BUTTON_RED");
    connect(btnHideMe, &QAbstractButton::clicked, this, &QWidget::close);
    btnContinue = button(picTabName, QStringLiteral("btnContinue"), QStringLiteral("Next"), QRect(540, 470, 200, 70),
                         20, "START_GREEN_2", "START_2_DOWN");
    connect(btnContinue, &QAbstractButton::clicked, this, &frmNewBarTab::next);

    // The table panel: the seating chart with the name over its foot.
    picTables = new SeatingChart(context_, this, imagesFolder);
    picTables->setObjectName(QStringLiteral("picBarTabTables"));
    picTables->hide();
    // The table arguments are ignored: any table choice simply starts the tab.
    connect(picTables, &SeatingChart::tableChosen, this, [this](const QString&, int) { start(); });
    connect(picTables, &SeatingChart::newBarTab, this, &frmNewBarTab::start);
    connect(picTables, &SeatingChart::cancelled, this, &QWidget::close);
    // Over the chart's header, between its title and its option buttons.
    lblTabFor =
        label(picTables, QStringLiteral("lblTabFor"), QStringLiteral("Starting A New Bar Tab For: No Name Entered"),
              QRect(258, 6, 148, 56), 10, true, Qt::AlignCenter);
    lblTabFor->setWordWrap(true);
    lblTabFor->setStyleSheet(QStringLiteral("QLabel { background: %1; color: #1a1a1a; border-radius: 6px; }")
                                 .arg(ui::palette::notice.name()));
}

void frmNewBarTab::typeKey(int key)
{
    QString text = txtTabName->text();
    // Any index other than 40, 41 or 1 to 26 leaves the text unchanged.
    if (key == 40) {
        text += u' ';
    } else if (key == 41) {
        text.chop(1);
    } else if (key >= 1 && key <= 26) {
        const QString letter = btnKeyboard[static_cast<size_t>(key - 1)]->tag().toString();
        text += btnCAPS->isChecked() ? letter.toUpper() : letter.toLower();
    }
    txtTabName->setText(text);
}

void frmNewBarTab::next()
{
    const QString name = txtTabName->text().trimmed();
    // A blank or all-space name keeps tabName_ and the label as they were, so on a first Next the
    // label still reads No Name Entered.
    if (!name.isEmpty()) {
        tabName_ = name;
        lblTabFor->setText(QStringLiteral("Starting A New Bar Tab For: ") + name);
    }
    picTabName->hide();
    // Rooms are loaded on every Next, before the chart is shown.
    picTables->loadRooms();
    picTables->showOver();
    // Raised after showOver so the name label stays over the chart's header.
    lblTabFor->raise();
}

void frmNewBarTab::start()
{
    // Emitted before close, so receivers get the name while the screen still exists.
    emit tabStarted(tabName_);
    close();
}

}  // namespace tamzo::orders
