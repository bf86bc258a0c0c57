// The report windows: a text report built for the current drawers and again
// for a period, its grid and chart beside the text, PDF and CSV written; the
// voids list deleting the selected voided check (and its lines) after the
// question, logged.

#include "backoffice/reportwindows.h"
#include "common/checkbuilder.h"
#include "common/fixtures.h"
#include "common/text.h"
#include "common/widgets/controls.h"
#include "common/widgets/messages.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

using namespace tamzo;
using namespace tamzo::backoffice;

namespace {

using test::s;

// Builds ReportWindow instances over two closed checks on one day, one of them voided. Checks the
// text, grid, chart, printout and exported files of a report, then the voids list's delete. Each
// window gets a clock fixed at kNow before its report is shown, so current periods fall on the
// seeded day. The delete goes through a question box answered by the test and must remove the
// check's master and detail rows and log one operation.
const QDateTime kNow(QDate(2026, 12, 10), QTime(20, 0));

class ReportWindows : public tamzo::test::ScreenTest {
protected:
    // Seeds server 20002 and two checks on kNow's day, at 11:05 and 18:05. Each has a 10.00 total,
    // 0.83 tax, two guests and one Burger line; only check 2 is voided.
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (stopped()) return;
        ASSERT_TRUE(
            db().insert(s("USERS"), {{s("USER_ID"), 20002}, {s("FIRST_NAME"), s("Sam")}, {s("LAST_NAME"), s("Carter")}})
                .ok());
        for (const auto& [id, hour, voided] : {std::tuple{1, 11, false}, std::tuple{2, 18, true}}) {
            test::CheckBuilder b(db());
            b.id(id)
                .server(20002)
                .terminal(s("T1"))
                .at(QDateTime(kNow.date(), QTime(hour, 5)))
                .totals(QVariant::fromValue(Money::fromCents(1000)), QVariant::fromValue(Money::fromCents(83)))
                .guests(2)
                .closed()
                .voided(voided)
                .line(s("Burger"), QVariant::fromValue(Money::fromCents(1000)),
                      QVariant::fromValue(Money::fromCents(83)), s("REGULAR"));
            ASSERT_GT(b.store(), 0);
        }
    }
    // setClock runs before showReport, so the first build already uses kNow.
    std::unique_ptr<ReportWindow> window(ReportWindow::Style style, ReportKind kind)
    {
        auto w = std::make_unique<ReportWindow>(context(), nullptr, style, kind);
        w->setClock([] { return kNow; });
        w->showReport(kind);
        return w;
    }
};

TEST_P(ReportWindows, TextGridChartAndFilesOfOneReport)
{
    auto w = window(ReportWindow::Style::Text, ReportKind::Hourly);
    const auto* text = test::control<QPlainTextEdit>(*w, "Text1");
    // $10.83 is one check's 10.00 plus 0.83, so the current report counted the seeded sales. The
    // hourly grid has 24 rows and the chart 24 bars.
    EXPECT_TRUE(text->toPlainText().contains(s("$10.83")));
    EXPECT_EQ(test::control<QTableWidget>(*w, "grdReport")->rowCount(), 24);
    EXPECT_EQ(test::control<ReportChart>(*w, "chtReport")->bars().size(), 24U);
    // The printout carries the chart after the text.
    const printing::PrintDocument doc = documentOf(w->report());
    ASSERT_FALSE(doc.ops().empty());
    EXPECT_EQ(doc.ops().back().kind, printing::PrintDocument::Kind::Picture);

    // Previous sales of that day: nothing is archived yet.
    test::control<QRadioButton>(*w, "optPreviousSales")->setChecked(true);
    test::control<QDateEdit>(*w, "dtFrom")->setDate(kNow.date());
    test::control<QDateEdit>(*w, "dtTo")->setDate(kNow.date());
    // Reading the period back through options() confirms the switch took effect before the text is
    // checked.
    EXPECT_TRUE(w->options().period.previous);
    EXPECT_FALSE(text->toPlainText().contains(s("$10.83")));

    QTemporaryDir dir;
    ASSERT_TRUE(w->exportCsv(dir.filePath(s("hourly.csv"))));
    QFile csv(dir.filePath(s("hourly.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(csv.readAll().startsWith("Hour,Checks,Total,Guests\r\n"));
    ASSERT_TRUE(w->savePdf(dir.filePath(s("hourly.pdf"))));
    QFile pdf(dir.filePath(s("hourly.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    // exportCsv returns false when the target folder does not exist.
    EXPECT_FALSE(w->exportCsv(dir.filePath(s("no/such/folder/x.csv"))));
}

// The voids list shows only check 2. Answered No, the row stays. Answered Yes, the check, its
// detail lines and one operation row are gone. The second of the two boxes is the Confirm Delete
// question.
TEST_P(ReportWindows, DeleteSelectedRemovesTheVoidedCheckAfterTheQuestion)
{
    auto w = window(ReportWindow::Style::Log, ReportKind::Voids);
    auto* grid = test::control<QTableWidget>(*w, "grdReport");
    ASSERT_EQ(grid->rowCount(), 1);
    grid->selectRow(0);
    test::messages().clear();
    test::messages().setAnswer(false);
    w->deleteSelected();
    EXPECT_EQ(grid->rowCount(), 1);
    test::messages().setAnswer(true);
    w->deleteSelected();
    ASSERT_EQ(test::messages().messages().size(), 2U);
    EXPECT_EQ(test::messages().messages()[1].title, s("Confirm Delete"));
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(db().query(s("SELECT CHECK_ID FROM GUEST_CHECK_MASTER WHERE CHECK_ID = 2")).size(), 0);
    EXPECT_EQ(db().query(s("SELECT ID FROM GUEST_CHECK_DETAILS WHERE CHECK_ID = 2")).size(), 0);
    EXPECT_EQ(db().query(s("SELECT * FROM OPERATIONS WHERE Action = 'Delete Voided Check'")).size(), 1);
    // A settled check is no void: nothing goes.
    QString error;
    // Called directly on the settled check 1, deleteVoidedCheck returns false, sets an error text
    // and leaves the check in place.
    EXPECT_FALSE(deleteVoidedCheck(context(), 1, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(db().query(s("SELECT CHECK_ID FROM GUEST_CHECK_MASTER WHERE CHECK_ID = 1")).size(), 1);
}

TEST_P(ReportWindows, ScreenshotsOfTheReports)
{
    const QString folder = test::screenshotFolder();
    ASSERT_FALSE(folder.isEmpty());
    QDir().mkpath(folder);
    for (const auto& [kind, name] :
         {std::pair{ReportKind::Hourly, "report_hourly"}, std::pair{ReportKind::Server, "report_server"}}) {
        auto w = window(ReportWindow::Style::Text, kind);
        w->resize(720, 560);
        w->show();
        EXPECT_TRUE(w->grab().save(QDir(folder).filePath(s(name) + s("_text.png"))));
        // The grab taken after this switch is saved as the chart picture.
        test::control<QTabWidget>(*w, "tabReport")->setCurrentIndex(2);
        EXPECT_TRUE(w->grab().save(QDir(folder).filePath(s(name) + s("_chart.png"))));
    }
}

}  // namespace

// The report window tests run on SQLite only.
INSTANTIATE_TEST_SUITE_P(Engines, ReportWindows, tamzo::test::kSQLiteOnly, tamzo::test::engineName);
