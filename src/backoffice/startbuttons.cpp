/*
 * Builds and runs the start-button preference window. It has one tab of fixed-position controls:
 * the visible-button count, each button's shown flag and caption, a font name, and font size, bold
 * and italic for each button count, next to a preview of four touch buttons. load() fills the
 * lists, reads the stored row into the controls and into loaded_, then lays out the preview from
 * that row with the sign-in layout rule. prefFromControls() turns the controls back into a row,
 * starting from loaded_. update() saves that row and loads again on success, and shows a different
 * message when the save outcome is unknown.
 */
#include "backoffice/startbuttons.h"

#include "backoffice/service/startbuttons.h"
#include "backoffice/shellwindows.h"
#include "backoffice/xbo_frmmain.h"
#include "core/logs.h"
#include "ui/design.h"
#include "ui/skins.h"
#include "ui/widgets.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace tamzo::backoffice {

namespace {

// Turns a UTF-8 literal into a QString; the literal captions and object names below go through it.
QString sb(const char* text)
{
    return QString::fromUtf8(text);
}

// Shown under the preview; update() picks kMaybeSaved over kNotSaved when the save status is
// unknown.
constexpr QStringView kRestartNote = u"Changes are applied after the program is restarted.";
constexpr QStringView kNotSaved = u"The start buttons could not be saved. Nothing was changed; please try again.";
constexpr QStringView kMaybeSaved =
    u"The connection to the database was lost while saving; the start buttons may or may not have been saved.";

// These are the starting captions of the preview buttons and the caption fields. Their order
// (Dine-In, Quick Serve, Delivery, Bar) is the index order of every four-element array in this
// window.
const char* const kDesignedCaptions[4] = {"Dine-In", "Quick Serve", "Delivery", "Bar"};

QLabel* formLabel(QWidget* parent, const QString& text, const QRect& rect)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(rect);
    return l;
}

// Puts `text` into a list that only takes its entries: the matching entry,
// or none when the text is not one of them.
void choose(QComboBox* list, const QString& text)
{
    // findText gives -1 when no entry matches, and index -1 shows no entry; prefFromControls reads
    // that -1 as "keep the loaded value".
    list->setCurrentIndex(list->findText(text));
}

QString numberText(double value)
{
    // Ten significant digits with no trailing zeros, so 12.0 becomes "12" and 10.5 becomes "10.5";
    // this is the text findText then looks for in a size list.
    return QString::number(value, 'g', 10);
}

}  // namespace

void applyOrderTypePlacement(ui::TouchButton* b, const signin::StartButtonPlacement& p, const QRect& designed)
{
    // The caption is set before the keepDesigned return, so even a button that keeps its designed
    // look gets the placement's caption.
    b->setCaption(p.caption);
    if (p.keepDesigned) return;
    // Any negative top keeps the designed top: left 20 and top -1 over a designed rect at y 80
    // give a rect at (20, 80).
    ui::setDesignRect(b, QRect(p.left, p.top < 0 ? designed.top() : p.top, p.width, p.height));
    QFont f = b->font();
    // An empty font name keeps the button's current family, and a size of 0 or less keeps its
    // current size; bold and italic are always applied.
    if (!p.fontName.isEmpty()) f.setFamily(p.fontName);
    f.setBold(p.bold);
    f.setItalic(p.italic);
    b->setFont(f);
    if (p.fontSize > 0) ui::setDesignFontSize(b, p.fontSize);
    b->setSkins(p.skin, p.pressedSkin);
    b->setVisible(p.visible);
}

xBO_frmStartButtons::xBO_frmStartButtons(AppContext& context, QWidget* parent) : QWidget(parent), context_(context)
{
    setObjectName(sb("xBO_frmStartButtons"));
    setWindowTitle(sb("Start Button Preferences"));
    // build() must come first, because load() fills and reads the widgets it creates.
    build();
    load();
}

void xBO_frmStartButtons::build()
{
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(sb("&File"));
    QAction* exit = file->addAction(sb("E&xit"));
    exit->setObjectName(sb("mnuExit"));
    connect(exit, &QAction::triggered, this, &xBO_frmStartButtons::closeWindow);
    layout->setMenuBar(bar);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(sb("SSTab1"));
    auto* page = new QWidget(tabs);
    page->setObjectName(sb("tabOrderEntry"));
    // The page has a fixed size so that the absolute geometries below fit on it.
    page->setFixedSize(610, 470);
    tabs->addTab(page, sb("Order Entry Configuration"));
    layout->addWidget(tabs);

    formLabel(page, sb("Total Buttons Visible:"), QRect(10, 12, 150, 24));
    cboNumberButtons = new QComboBox(page);
    cboNumberButtons->setObjectName(sb("cboNumberButtons"));
    cboNumberButtons->setGeometry(165, 12, 70, 24);

    const char* shownNames[4] = {"ckDineIn", "ckQuickServe", "ckDelivery", "ckBar"};
    const char* shownTexts[4] = {"Show Dine-In", "Show Quick Serve", "Show Delivery", "Show Bar"};
    const char* captionNames[4] = {"txtCaptionDineIn", "txtCaptionQuickServe", "txtCaptionDelivery", "txtCaptionBar"};
    const char* captionLabels[4] = {"DineIn Caption:", "Q Serve Caption:", "Delivery Caption:", "Bar/Lng Caption:"};
    for (size_t i = 0; i < 4; ++i) {
        const int k = static_cast<int>(i);
        ckShown[i] = new QCheckBox(sb(shownTexts[i]), page);
        ckShown[i]->setObjectName(sb(shownNames[i]));
        // Two columns of show boxes: button 1 at (10,46), 2 at (170,46), 3 at (10,72), 4 at
        // (170,72). Caption rows follow from y 104, 30 px apart.
        ckShown[i]->setGeometry(10 + (k % 2) * 160, 46 + (k / 2) * 26, 155, 24);
        formLabel(page, sb(captionLabels[i]), QRect(10, 104 + 30 * k, 120, 24));
        txtCaption[i] = new QLineEdit(sb(kDesignedCaptions[i]), page);
        txtCaption[i]->setObjectName(sb(captionNames[i]));
        txtCaption[i]->setGeometry(135, 104 + 30 * k, 200, 24);
    }
    formLabel(page, sb("Font Name:"), QRect(10, 228, 120, 24));
    cboFontName = new QComboBox(page);
    cboFontName->setObjectName(sb("cboFontName"));
    cboFontName->setGeometry(135, 228, 200, 24);
    // The font names are added only here; load() clears and refills the count and size lists but
    // never this one.
    cboFontName->addItems(fontNameEntries());
    // These rows are numbered by how many buttons are visible (suffix 1 to 4), not by which
    // button. They sit 32 px apart, so row 4 is at y 362.
    for (size_t i = 0; i < 4; ++i) {
        const int k = static_cast<int>(i);
        const int y = 266 + 32 * k;
        const QString n = QString::number(k + 1);
        formLabel(page, sb("Font Size (%1 Butt):").arg(n), QRect(10, y, 125, 24));
        cboFontSize[i] = new QComboBox(page);
        cboFontSize[i]->setObjectName(sb("cboFontSize") + n);
        cboFontSize[i]->setGeometry(140, y, 70, 24);
        ckFontBold[i] = new QCheckBox(sb("Bold"), page);
        ckFontBold[i]->setObjectName(sb("ckFontBold") + n);
        ckFontBold[i]->setGeometry(222, y, 60, 24);
        ckFontItalic[i] = new QCheckBox(sb("Italic"), page);
        ckFontItalic[i]->setObjectName(sb("ckFontItalic") + n);
        ckFontItalic[i]->setGeometry(284, y, 60, 24);
    }

    // The preview: the first column of the sign-in screen.
    auto* preview = new QWidget(page);
    preview->setObjectName(sb("picPreview"));
    preview->setGeometry(372, 12, 218, 297);
    preview->setAutoFillBackground(true);
    QPalette pal = preview->palette();
    pal.setColor(QPalette::Window, ui::palette::background);
    preview->setPalette(pal);
    for (size_t i = 0; i < 4; ++i) {
        auto* b = new ui::TouchButton(sb(kDesignedCaptions[i]), preview);
        b->setObjectName(sb("btnStartUp_%1").arg(i + 1));
        // Buttons are 65 px tall at 72 px steps: button 1 at y 8 and button 4 at y 224, ending at
        // 289 inside the 297-px preview. resetPreview and each placement fall back to these rects.
        designed_[i] = QRect(16, 8 + 72 * static_cast<int>(i), 186, 65);
        ui::place(b, designed_[i], 16);
        b->setSkins(sb("START_YELLOW_4"), sb("START_4_DOWN"));
        b->setTextColors(ui::palette::text, ui::palette::text);
        btnStartUp[i] = b;
    }
    // Taken after ui::place so that resetPreview can restore the font each button started with.
    designedFont_ = btnStartUp[0]->font();
    auto* note = formLabel(page, kRestartNote.toString(), QRect(372, 316, 218, 40));
    note->setObjectName(sb("lblRestart"));
    note->setWordWrap(true);

    auto* btnUpdate = new QPushButton(sb("Update"), page);
    btnUpdate->setObjectName(sb("btnUpdateOrderEntry"));
    btnUpdate->setGeometry(372, 380, 104, 32);
    auto* btnUndo = new QPushButton(sb("Revert"), page);
    btnUndo->setObjectName(sb("cmdUndo"));
    btnUndo->setGeometry(486, 380, 104, 32);
    auto* btnExit = new QPushButton(sb("Close"), page);
    btnExit->setObjectName(sb("cmdExit"));
    btnExit->setGeometry(486, 424, 104, 32);
    // The lambda calls this class's update() and drops its bool result.
    connect(btnUpdate, &QAbstractButton::clicked, this, [this] { update(); });
    connect(btnUndo, &QAbstractButton::clicked, this, &xBO_frmStartButtons::revert);
    connect(btnExit, &QAbstractButton::clicked, this, &xBO_frmStartButtons::closeWindow);
}

void xBO_frmStartButtons::load()
{
    // Repainting is off while many controls change. Both return paths turn it back on.
    setUpdatesEnabled(false);
    // Each list holds its entries once, however often the window loads.
    cboNumberButtons->clear();
    cboNumberButtons->addItems(buttonCountEntries());
    for (QComboBox* sizes : cboFontSize) {
        sizes->clear();
        sizes->addItems(fontSizeEntries());
    }
    const std::optional<signin::LoginButtonPref> pref = signin::readLoginButtonPref(context_.database());
    // When nothing was read, loaded_ comes from the designed controls, so lists with no selection
    // fall back to those values. The preview goes back to its designed state instead of being laid
    // out.
    if (!pref) {
        // No database or no row: the controls keep their designed values.
        loaded_ = prefFromControls();
        resetPreview();
        setUpdatesEnabled(true);
        return;
    }
    // loaded_ is set before the lists are chosen, so a stored value with no matching entry leaves
    // its list at -1 and is kept from here by prefFromControls.
    loaded_ = *pref;
    // For example, a stored count of 3 selects the entry "3".
    choose(cboNumberButtons, QString::number(pref->number_buttons));
    choose(cboFontName, pref->fontName);
    for (size_t i = 0; i < 4; ++i) {
        ckShown[i]->setChecked(pref->shown[i]);
        txtCaption[i]->setText(pref->captions[i]);
        choose(cboFontSize[i], numberText(pref->fontSize[i]));
        ckFontBold[i]->setChecked(pref->fontBold[i]);
        ckFontItalic[i]->setChecked(pref->fontItalic[i]);
    }
    // The preview is laid out from the stored row (loaded_), not from the controls, so unsaved
    // edits appear only after Update.
    drawPreview();
    setUpdatesEnabled(true);
}

signin::LoginButtonPref xBO_frmStartButtons::prefFromControls() const
{
    // A list showing none of its entries keeps the value it was loaded with.
    signin::LoginButtonPref p = loaded_;
    if (cboNumberButtons->currentIndex() >= 0) p.number_buttons = cboNumberButtons->currentText().toInt();
    if (cboFontName->currentIndex() >= 0) p.fontName = cboFontName->currentText();
    for (size_t i = 0; i < 4; ++i) {
        p.shown[i] = ckShown[i]->isChecked();
        p.captions[i] = txtCaption[i]->text();
        if (cboFontSize[i]->currentIndex() >= 0) p.fontSize[i] = cboFontSize[i]->currentText().toDouble();
        p.fontBold[i] = ckFontBold[i]->isChecked();
        p.fontItalic[i] = ckFontItalic[i]->isChecked();
    }
    return p;
}

bool xBO_frmStartButtons::update()
{
    // The status reports ok, unknown (the connection dropped mid-save) and a message for the log.
    const db::Status status = saveLoginButtonPref(context_.database(), prefFromControls());
    if (!status.ok) {
        log_error(context_, sb("BO_SBP#0101"),
                  status.unknown ? sb("The start buttons' outcome is unknown") : sb("The start buttons were not saved"),
                  status.message);
        ui::showMessage(this, status.unknown ? kMaybeSaved.toString() : kNotSaved.toString(), windowTitle(),
                        ui::MessageIcon::Critical);
        return false;
    }
    // Loading again only after success refreshes loaded_ and the preview from the stored row.
    // After a failure the controls keep the user's edits.
    load();
    return true;
}

void xBO_frmStartButtons::resetPreview()
{
    // Every button goes back to its designed caption, rect, font, size 16, skins and visibility.
    // Placements that keep the designed look change only the caption, so this removes anything
    // left by an earlier draw.
    for (size_t i = 0; i < 4; ++i) {
        ui::TouchButton* b = btnStartUp[i];
        b->setCaption(sb(kDesignedCaptions[i]));
        ui::setDesignRect(b, designed_[i]);
        b->setFont(designedFont_);
        ui::setDesignFontSize(b, 16);
        b->setSkins(sb("START_YELLOW_4"), sb("START_4_DOWN"));
        b->setVisible(true);
    }
}

void xBO_frmStartButtons::drawPreview()
{
    resetPreview();
    const auto placements = signin::layoutOrderTypeButtons(loaded_);
    // Each of the four preview buttons gets the placement at its own index, with its designed rect
    // as the fallback top.
    for (size_t i = 0; i < 4; ++i) applyOrderTypePlacement(btnStartUp[i], placements[i], designed_[i]);
}

void xBO_frmStartButtons::closeWindow()
{
    closeShellWindow(this);
}

void registerStartButtonScreens(xBO_frmMain& shell, AppContext& context)
{
    // The factory keeps a reference to context, which must therefore outlive the shell's use of
    // it; each call makes a new window.
    shell.registerScreen(QStringLiteral("start_buttons"), [&context] { return new xBO_frmStartButtons(context); });
}

}  // namespace tamzo::backoffice
