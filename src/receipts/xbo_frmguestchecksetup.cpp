/*
 * Builds the Guest Check Setup window from two tables of row descriptions: six line rows, each a
 * switch and a text, and five option boxes. Each widget it creates is stored through the member
 * pointer its row names. loadSettings and shownOptions copy between those widgets and
 * GuestCheckOptions field by field. saveChanges writes the shown options and then reloads them.
 * testPrint lays out a sample check from the stored options, not the shown ones, and sends it to
 * the slip printer. Every widget must exist before the constructor's final loadSettings call,
 * because that call uses all of them.
 */
#include "receipts/xbo_frmguestchecksetup.h"

#include "printing/layout.h"
#include "receipts/service/guestchecksetup.h"
#include "ui/forms.h"
#include "ui/skins.h"
#include "ui/touchbutton.h"

#include <QtCore/QDateTime>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace tamzo::receipts {

namespace xbo_frmguestchecksetup_detail {

// Every button is 150 by 52, shows its own skin when up and START_2_DOWN when pressed, and its
// text colour is chosen to read against the up skin's colour (white when pressed).
ui::TouchButton* makeButton(const QString& name, const QString& caption, const QString& skin, QWidget* parent)
{
    ui::TouchButton* button = ui::formButton(name, caption, parent, QSize(150, 52));
    button->setSkins(skin, QStringLiteral("START_2_DOWN"));
    const QColor text = ui::textColorOn(ui::skinColor(skin));
    button->setTextColors(text, Qt::white);
    return button;
}

}  // namespace xbo_frmguestchecksetup_detail

xBO_frmGuestCheckSetup::xBO_frmGuestCheckSetup(AppContext& context, printing::Printing& printing, QWidget* parent)
    : QWidget(parent), context_(context), printing_(printing)
{
    namespace d = xbo_frmguestchecksetup_detail;
    ui::setUpFormWindow(this, QStringLiteral("xBO_frmGuestCheckSetup"), QStringLiteral("Guest Check Setup"));

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(14, 10, 14, 10);
    page->setSpacing(10);

    // The lines: a switch and a text each; the header on top, the footer below.
    auto* lines = new QGroupBox(QStringLiteral("Guest Check Lines"), this);
    lines->setObjectName(QStringLiteral("fraLines"));
    auto* grid = new QGridLayout(lines);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    // Each row gives a caption, the suffix for both object names, and the two member pointers the
    // loop fills in; the members stay null until the loop has run.
    const struct {
        const char* caption;
        const char* name;
        QCheckBox** box;
        QLineEdit** text;
    } rows[] = {
        {"First Line:", "FirstLine", &ckGuestCheckFirstLine, &txtGuestCheckFirstLine},
        {"2nd Line:", "SecondLine", &ckGuestCheckSecondLine, &txtGuestCheckSecondLine},
        {"3rd Line:", "ThirdLine", &ckGuestCheckThirdLine, &txtGuestCheckThirdLine},
        {"3rd Last Line:", "ThirdLastLine", &ckGuestCheckThirdLastLine, &txtGuestCheckThirdLastLine},
        {"2nd Last Line:", "SecondLastLine", &ckGuestCheckSecondLastLine, &txtGuestCheckSecondLastLine},
        {"Last Line:", "LastLine", &ckGuestCheckLastLine, &txtGuestCheckLastLine},
    };
    int gridRow = 0;
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Index 3 is the first footer row. An empty 8-pixel grid row goes before it, so from then
        // on gridRow is one ahead of i: the last line (i = 5) sits on grid row 6.
        if (i == 3) {
            // The footer starts after a gap.
            grid->setRowMinimumHeight(gridRow++, 8);
        }
        auto* box = new QCheckBox(QString::fromLatin1(rows[i].caption), lines);
        // The prefix plus the row name gives names such as ckGuestCheckFirstLine and
        // txtGuestCheckFirstLine, the same names as the members they fill.
        box->setObjectName(QStringLiteral("ckGuestCheck") + QString::fromLatin1(rows[i].name));
        box->setMinimumHeight(38);
        auto* text = new QLineEdit(lines);
        text->setObjectName(QStringLiteral("txtGuestCheck") + QString::fromLatin1(rows[i].name));
        text->setMinimumHeight(38);
        // The accessible name is the caption without its trailing colon, for example "First Line".
        text->setAccessibleName(QString::fromLatin1(rows[i].caption).chopped(1));
        // A fixed-width font lets the typed text be judged against the characters-per-line count
        // the hint gives.
        QFont mono(ui::monoFamily(), 12);
        text->setFont(mono);
        grid->addWidget(box, gridRow, 0);
        grid->addWidget(text, gridRow, 1);
        ++gridRow;
        *rows[i].box = box;
        *rows[i].text = text;
    }
    // Only the text column stretches; the check boxes keep their width.
    grid->setColumnStretch(1, 1);
    auto* hint =
        new QLabel(QStringLiteral("Lines print centred, %1 characters to a line; a line is printed only when its box "
                                  "is ticked.")
                       .arg(static_cast<int>(printing::LineWidth::Receipt)),
                   lines);
    hint->setObjectName(QStringLiteral("lblLinesHint"));
    hint->setWordWrap(true);
    // The hint spans both columns on the row after the last line row.
    grid->addWidget(hint, gridRow, 0, 1, 2);
    page->addWidget(lines);

    auto* options = new QGroupBox(QStringLiteral("Options"), this);
    options->setObjectName(QStringLiteral("fraOptions"));
    auto* optionGrid = new QGridLayout(options);
    optionGrid->setVerticalSpacing(4);
    const struct {
        const char* caption;
        const char* name;
        QCheckBox** box;
    } optionRows[] = {
        {"Print Zero Cost Modifiers On Guest Check?", "ckPrintModifiers", &ckPrintModifiers},
        {"Print Credit Card Tip Line On Guest Check?", "ckPrintCreditCardInfo", &ckPrintCreditCardInfo},
        {"Print Time On Bottom Of Guest Check?", "ckPrintTimeOnBottom", &ckPrintTimeOnBottom},
        {"Print Logo On Top Of Guest Check?", "ckPrintLogo", &ckPrintLogo},
        {"Print Code 39 Bar Code On Guest Check?", "ckPrintBarcode", &ckPrintBarcode},
    };
    for (size_t i = 0; i < std::size(optionRows); ++i) {
        auto* box = new QCheckBox(QString::fromLatin1(optionRows[i].caption), options);
        box->setObjectName(QString::fromLatin1(optionRows[i].name));
        box->setMinimumHeight(34);
        // Options fill a column top to bottom, three rows deep: i = 0, 1, 2 go to column 0, rows 0
        // to 2; i = 3, 4 go to column 1, rows 0 and 1.
        optionGrid->addWidget(box, static_cast<int>(i % 3), static_cast<int>(i / 3));
        *optionRows[i].box = box;
    }
    page->addWidget(options);
    // The stretch keeps both groups at the top and the buttons at the bottom when the window
    // grows.
    page->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    // Stretch 1 gives the status label the spare width to the left of the buttons.
    buttons->addWidget(lblStatus, 1);
    ui::TouchButton* btnSaveChanges = d::makeButton(QStringLiteral("btnSaveChanges"), QStringLiteral("Save Changes"),
                                                    QStringLiteral("START_GREEN_2"), this);
    ui::TouchButton* btnTestPrint = d::makeButton(QStringLiteral("btnTestPrint"), QStringLiteral("Test Print"),
                                                  QStringLiteral("START_BLUE_2"), this);
    ui::TouchButton* btnExit = d::makeButton(QStringLiteral("btnExit"), QStringLiteral("Exit"),
                                             QStringLiteral("CATEGORY_BUTTON_MAROON"), this);
    buttons->addWidget(btnSaveChanges);
    buttons->addWidget(btnTestPrint);
    buttons->addWidget(btnExit);
    page->addLayout(buttons);

    connect(btnSaveChanges, &QAbstractButton::clicked, this, &xBO_frmGuestCheckSetup::saveChanges);
    // The returned outcome is dropped here; testPrint has already shown it in lblStatus.
    connect(btnTestPrint, &QAbstractButton::clicked, this, [this] { testPrint(); });
    // Exit goes through close(), so closeEvent runs and emits closed().
    connect(btnExit, &QAbstractButton::clicked, this, &QWidget::close);

    // Runs last, after every widget pointer above has been set.
    loadSettings();
}

void xBO_frmGuestCheckSetup::loadSettings()
{
    // Every text and box is overwritten from the database, so anything typed but not saved is
    // lost.
    const GuestCheckOptions o = readGuestCheckOptions(context_.database());
    txtGuestCheckFirstLine->setText(o.firstLine);
    txtGuestCheckSecondLine->setText(o.secondLine);
    txtGuestCheckThirdLine->setText(o.thirdLine);
    txtGuestCheckThirdLastLine->setText(o.thirdLastLine);
    txtGuestCheckSecondLastLine->setText(o.secondLastLine);
    txtGuestCheckLastLine->setText(o.lastLine);
    ckGuestCheckFirstLine->setChecked(o.firstLineEnable);
    ckGuestCheckSecondLine->setChecked(o.secondLineEnable);
    ckGuestCheckThirdLine->setChecked(o.thirdLineEnable);
    ckGuestCheckThirdLastLine->setChecked(o.thirdLastLineEnable);
    ckGuestCheckSecondLastLine->setChecked(o.secondLastLineEnable);
    ckGuestCheckLastLine->setChecked(o.lastLineEnable);
    ckPrintModifiers->setChecked(o.printModifiers);
    ckPrintCreditCardInfo->setChecked(o.printCreditCardInfo);
    ckPrintTimeOnBottom->setChecked(o.printTimeOnBottom);
    ckPrintLogo->setChecked(o.printLogo);
    ckPrintBarcode->setChecked(o.printBarcode);
}

// Reads back the same seventeen fields writeGuestCheckOptions stores; the texts are taken exactly
// as typed, with no trimming.
GuestCheckOptions xBO_frmGuestCheckSetup::shownOptions() const
{
    GuestCheckOptions o;
    o.firstLine = txtGuestCheckFirstLine->text();
    o.secondLine = txtGuestCheckSecondLine->text();
    o.thirdLine = txtGuestCheckThirdLine->text();
    o.thirdLastLine = txtGuestCheckThirdLastLine->text();
    o.secondLastLine = txtGuestCheckSecondLastLine->text();
    o.lastLine = txtGuestCheckLastLine->text();
    o.firstLineEnable = ckGuestCheckFirstLine->isChecked();
    o.secondLineEnable = ckGuestCheckSecondLine->isChecked();
    o.thirdLineEnable = ckGuestCheckThirdLine->isChecked();
    o.thirdLastLineEnable = ckGuestCheckThirdLastLine->isChecked();
    o.secondLastLineEnable = ckGuestCheckSecondLastLine->isChecked();
    o.lastLineEnable = ckGuestCheckLastLine->isChecked();
    o.printModifiers = ckPrintModifiers->isChecked();
    o.printCreditCardInfo = ckPrintCreditCardInfo->isChecked();
    o.printTimeOnBottom = ckPrintTimeOnBottom->isChecked();
    o.printLogo = ckPrintLogo->isChecked();
    o.printBarcode = ckPrintBarcode->isChecked();
    return o;
}

void xBO_frmGuestCheckSetup::saveChanges()
{
    const bool saved = writeGuestCheckOptions(context_.database(), shownOptions());
    // Reloading shows what the database now holds. After a failed save the window therefore
    // reverts to the stored values and the edits are gone.
    loadSettings();
    lblStatus->setText(saved
                           ? QStringLiteral("Changes saved.")
                           : QStringLiteral("Nothing was saved: the database holds no settings row to save them in."));
}

printing::PrintOutcome xBO_frmGuestCheckSetup::testPrint()
{
    // The options are read again from the database, so unsaved edits do not show in the test
    // print; the sample check and the current time fill in the rest.
    const printing::PrintDocument doc =
        guestCheckLayout(readGuestCheckOptions(context_.database()), sampleGuestCheck(), QDateTime::currentDateTime());
    // The slip printer is selected before each test print, replacing whatever printer the shared
    // Printing object had selected.
    printing_.select_printer(kSlipPrinter.toString());
    const printing::PrintOutcome outcome = printing_.print(doc);
    // Printed and Kept both report success. Waiting also shows the printer's message. Failed shows
    // only the message.
    switch (outcome.state) {
    case printing::PrintOutcome::State::Printed:
    case printing::PrintOutcome::State::Kept:
        lblStatus->setText(QStringLiteral("Test guest check sent to %1.").arg(outcome.printer));
        break;
    case printing::PrintOutcome::State::Waiting:
        lblStatus->setText(QStringLiteral("Test guest check waiting for %1: %2").arg(outcome.printer, outcome.message));
        break;
    case printing::PrintOutcome::State::Failed:
        lblStatus->setText(QStringLiteral("Test guest check not printed: %1").arg(outcome.message));
        break;
    }
    return outcome;
}

void xBO_frmGuestCheckSetup::closeEvent(QCloseEvent* event)
{
    // The base handler accepts the close, then closed() tells the owner the window has gone.
    QWidget::closeEvent(event);
    emit closed();
}

}  // namespace tamzo::receipts
