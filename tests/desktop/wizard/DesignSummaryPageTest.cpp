// Step 9 after a real run of the bundled sample: the recommended row's colours, the other rows', the
// runoff column rule, the explanation by whether the result files exist, and a graph failure shown
// as a message.
#include "desktop/wizard/DesignSummaryPage.h"
#include "core/project/Project.h"
#include "core/project/ProjectOperations.h"
#include "desktop/wizard/RobustnessDialog.h"
#include "desktop/wizard/WizardPage.h"
#include "graphctl/SGraphCtl.h"
#include "support/SampleSummary.h"
#include "support/WizardFixture.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>

using namespace tarnsize;
using tarnsize::testing::WizardFixture;

namespace {

// Path of the bundled sample project under the source tree; each test opens it afresh through
// runSample or openProjectFile rather than sharing a loaded copy.
const QString kSample = QStringLiteral(TARNSIZE_SOURCE_DIR) + QStringLiteral("/install/Samples/Sample.bzp");
// The start-up edition offers no road sanding step: Simulate is its step 7.
const QString kS2 = QStringLiteral(
    "Results are not available as the simulation has not been run. Please review the design steps to ensure you "
    "have set up the model to your satisfaction, return to step 7 and click on the Run Simulation button.");
// Only the opening words of the explanation shown after a run with a recommendation; the tests
// compare prefixes because the rest of the sentence depends on the model named.
const QString kS0 = QStringLiteral("Highlighted in the table below, is the recommended ");

// Each test reads the fixture's window, project, recorded messages and opened URLs to check what
// the Design Summary step shows.
class DesignSummary : public WizardFixture {
protected:
    // A fatal assertion here returns only from this helper, so a test that calls it goes on after
    // a failed step; the later checks then fail on their own.
    void runSample() {
        ASSERT_TRUE(window->openProjectFile(kSample));
        ASSERT_TRUE(window->showTab(kSimulateStep));
        // The click must finish the whole run before it returns: the next line checks
        // ResultsAvailable straight away, with no wait.
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("runSimulation")), Qt::LeftButton);
        ASSERT_TRUE(project.ResultsAvailable);
        ASSERT_EQ(window->currentStep(), kDesignSummaryStep) << "a completed run shows step 9";
    }
    // The step's page as the window holds it, read again on each call.
    DesignSummaryPage* page() const { return window->designSummaryPage(); }
    // The explanation label's current text; tests call it again after each refresh instead of
    // keeping an earlier value.
    QString explanation() const { return page()->explanation()->text(); }
};

} // namespace

// Checks the highlight of the recommended model, the row values against the pinned sample results,
// the graph title and the Save button after one run.
TEST_F(DesignSummary, TheRecommendedRowIsDarkBlueWithWhiteTextAndTheOthersTheReverse) {
    runSample();
    // A successful run leaves no message behind; any warning recorded during the run fails this
    // check.
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_TRUE(explanation().startsWith(kS0 + QStringLiteral("Kavelint®")));
    const QTableWidget* table = page()->mainTable();
    // The table has one row per model of the project.
    ASSERT_EQ(table->rowCount(), project.ModelCount);
    EXPECT_TRUE(table->isEnabled());
    // RecommendedModel is 1-based and a value of 0 or below marks no recommendation, so the loop
    // below needs a positive one to mark any row.
    ASSERT_GT(project.RecommendedModel, 0);
    for (int r = 0; r < table->rowCount(); ++r) {
        // Row r is the recommended one when r + 1 equals RecommendedModel: with RecommendedModel
        // 2, only row index 1 is dark blue.
        const bool recommended = r + 1 == project.RecommendedModel;
        // All three columns of a row carry the same colours; the loop checks each one, including
        // the runoff column even while it is hidden.
        for (int c = 0; c < 3; ++c) {
            const QTableWidgetItem* cell = table->item(r, c);
            ASSERT_NE(cell, nullptr);
            // The recommended row has the dark blue background and the other rows white, and the
            // text colours below are the reverse.
            EXPECT_EQ(cell->background().color(), recommended ? QColor(15, 80, 139) : QColor(Qt::white))
                << r << "," << c;
            EXPECT_EQ(cell->foreground().color(), recommended ? QColor(Qt::white) : QColor(15, 80, 139))
                << r << "," << c;
        }
    }
    // The first column of the marked row holds that model's name, taken with the same 1-based to
    // 0-based shift.
    EXPECT_EQ(table->item(project.RecommendedModel - 1, 0)->text(), project.ModelNames[project.RecommendedModel - 1]);
    // Each row shows the sample's pinned results (tests/support/data/sample_summary.json) in whole per cent,
    // and the pinned recommendation is the row marked.
    const tarnsize::testing::SampleSummary pinned = tarnsize::testing::SampleSummary::Read();
    // The failure message names the file that was read, so a missing or broken pinned file can be
    // found.
    ASSERT_TRUE(pinned.valid) << pinned.Path().toStdString();
    // The pinned data lists its models in table order, so row r is compared with pinned model r.
    ASSERT_EQ(table->rowCount(), pinned.models.size());
    for (int r = 0; r < table->rowCount(); ++r) {
        const tarnsize::testing::SampleModelResult& m = pinned.models[r];
        EXPECT_EQ(table->item(r, 0)->text(), m.name) << r;
        // Column 1 is the TSS removal and column 2 the runoff treated, both shown as whole numbers
        // of per cent.
        EXPECT_EQ(table->item(r, 1)->text(), QString::number(tarnsize::testing::WholePercentOf(m.tssRemoval))) << r;
        EXPECT_EQ(table->item(r, 2)->text(), QString::number(tarnsize::testing::WholePercentOf(m.runoffTreated))) << r;
    }
    EXPECT_EQ(project.RecommendedModel, pinned.recommendedModel);
    // After the run, the shared graph control shows the cumulative runoff chart of that run.
    EXPECT_EQ(window->graph()->mainTitle(), QStringLiteral("Cumulative Volume of Runoff by Runoff Rate"));
    // isVisibleTo asks whether the button would show with the window, so the check holds even if
    // the window is never put on screen.
    EXPECT_TRUE(page()->saveButton()->isVisibleTo(window.get()));
}

// The run's water balance shows with the summary only when it lies beyond its limit.
TEST_F(DesignSummary, AWaterBalanceBeyondItsLimitIsAWarningWithTheSummary) {
    // The sample's own run stays within the 1 % limit, so the warning starts out hidden.
    runSample();
    EXPECT_LT(std::abs(project.ContinuityError), 1.0f) << "the sample's balance closes";
    EXPECT_FALSE(page()->continuityWarning()->isVisibleTo(window.get()));

    // The error is set by hand and the page refreshed, so the warning rule is checked without a
    // second simulation.
    project.ContinuityError = -3.2f; // as a run of strained site values leaves it
    window->refreshCurrentPage();
    EXPECT_TRUE(page()->continuityWarning()->isVisibleTo(window.get()));
    // The text reports the error as it was set, negative sign included, next to the 1 % limit.
    EXPECT_EQ(page()->continuityWarning()->text(),
              "Warning: The run's water balance is off by -3.2 % of the rain (more than 1 %): the site values strain "
              "the simulation, and its results may be off by as much.");
}

// Column 2 and the column widths follow the project's optional objective each time the page is
// refreshed.
TEST_F(DesignSummary, TheRunoffColumnShowsOnlyWithTheRunoffObjective) {
    runSample();
    // The sample has no optional objective, so the runoff column starts out hidden.
    ASSERT_EQ(project.OptionalObjectiveType, kObjectiveNone);
    const QTableWidget* table = page()->mainTable();
    EXPECT_TRUE(table->isColumnHidden(2));
    // With the runoff column hidden, columns 0 and 1 are each 1400 / 15 wide, which is 93 in
    // integer division.
    EXPECT_EQ(table->columnWidth(0), 1400 / 15);
    EXPECT_EQ(table->columnWidth(1), 1400 / 15);

    // Changing the objective in the project and refreshing, without a new run, is enough to show
    // the column.
    project.OptionalObjectiveType = kObjectiveRunoffVolume;
    window->refreshCurrentPage();
    EXPECT_FALSE(table->isColumnHidden(2));
    // With the column shown the widths become 1200 / 15 = 80 for column 0 and 1600 / 15 = 106 for
    // column 2, in integer division.
    EXPECT_EQ(table->columnWidth(0), 1200 / 15);
    EXPECT_EQ(table->columnWidth(2), 1600 / 15);
    EXPECT_EQ(table->horizontalHeaderItem(2)->text(), QStringLiteral("Runoff Volume (%)"));
}

// The explanation shows kS2 and the table is disabled in three cases: before any run, after one
// result file is removed, and after results are cleared.
TEST_F(DesignSummary, WithoutTheResultFilesTheExplanationAsksForARunAndTheTablesAreDisabled) {
    // Before any run the page can still be shown; the return value is not checked here.
    window->showTab(kDesignSummaryStep);
    EXPECT_EQ(explanation(), kS2);
    EXPECT_FALSE(page()->mainTable()->isEnabled());

    runSample();
    ASSERT_TRUE(explanation().startsWith(kS0));
    // Only the run graph file is removed while the project still holds its results, so kS2 shows
    // because a file is missing, not because of a flag.
    QFile::remove(window->runGraphFile()); // one of the three files gone
    window->refreshCurrentPage();
    EXPECT_EQ(explanation(), kS2);

    // A second run writes the result files again before the results are cleared.
    runSample();
    window->clearResults(); // an input changed
    window->refreshCurrentPage();
    EXPECT_EQ(explanation(), kS2);
    // Clearing the results also empties the table, so no row of the old run stays on screen.
    EXPECT_EQ(page()->mainTable()->rowCount(), 0);
    EXPECT_FALSE(page()->mainTable()->isEnabled());
}

// A run file with no cumulative runoff series makes showRunGraph return false and record one
// warning instead of crashing.
TEST_F(DesignSummary, ARunFileWithoutTheCumulativeRunoffSeriesIsAMessageNotACrash) {
    const QString file = installPath() + QStringLiteral("/short.tsf");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The file has only a timestamped rainfall series with CRLF line ends, so the reader finds no
    // cumulative runoff series in it.
    out.write("IDs:\train\r\nTime stamp\tRainfall\r\n\tmm/h\r\n2003/07/15 01:00\t2\r\n2003/07/15 02:00\t5\r\n");
    out.close();
    EXPECT_FALSE(page()->showRunGraph(file));
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
    // A failed graph leaves no run graph file behind, so the page cannot later take the results
    // files as complete.
    EXPECT_FALSE(QFile::exists(window->runGraphFile()));
}

namespace {

// Types `text` into `box` as a user would, replacing what it held.
void Retype(QLineEdit* box, const QString& text) {
    // Focus comes first so the selection and the key presses below go to this box.
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    // Backspace deletes the whole selection, so the typed text replaces what the box held, and
    // each key passes the box's filter as a real key would.
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

} // namespace

// Runs twice: once changing the TSS target after a run, once changing the runoff objective value
// after a run made with that objective.
TEST_F(DesignSummary, ChangingTheObjectiveAfterARunClearsTheRecommendation) {
    auto* details = window->page(kProjectDetailsStep);
    auto* target = details->findChild<QLineEdit*>(QStringLiteral("targetTss"));
    auto* objective = details->findChild<QComboBox*>(QStringLiteral("objectiveType"));
    auto* runoff = details->findChild<QLineEdit*>(QStringLiteral("objectiveValue"));
    // Each pass calls runSample again, so it opens the sample and runs it again before making its
    // own change.
    for (const char* box : {"target", "runoff objective"}) {
        SCOPED_TRACE(box);
        runSample();
        if (QLatin1String(box) == QLatin1String("runoff objective")) {
            // A runoff objective chosen before the run, then changed after it.
            ASSERT_TRUE(window->showTab(kProjectDetailsStep));
            // setCurrentIndex does not emit activated, which Qt emits only for a user's choice, so
            // the signal is emitted by hand to reach the page's handler.
            objective->setCurrentIndex(1);
            emit objective->activated(1);
            // The value 50 is typed before the run, so the run's results belong to the runoff
            // objective that is changed afterwards.
            Retype(runoff, QStringLiteral("50"));
            ASSERT_TRUE(window->showTab(kSimulateStep));
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("runSimulation")), Qt::LeftButton);
            ASSERT_TRUE(project.ResultsAvailable);
        }
        ASSERT_GT(project.RecommendedModel, 0);
        ASSERT_TRUE(window->showTab(kProjectDetailsStep));
        // Typing 90 into the box is enough to drop the results; no page change or button press is
        // needed for ResultsAvailable to become false.
        Retype(QLatin1String(box) == QLatin1String("target") ? target : runoff, QStringLiteral("90"));
        EXPECT_FALSE(project.ResultsAvailable);
        ASSERT_TRUE(window->showTab(kDesignSummaryStep));
        EXPECT_EQ(explanation(), kS2) << "no recommendation of the old objective stays on screen";
        EXPECT_EQ(page()->mainTable()->rowCount(), 0);
    }
}

// A TSS target of 100 % is one the sample's models do not meet, so the run ends with no
// recommendation.
TEST_F(DesignSummary, WhenNoModelMeetsTheObjectiveThePageSaysSo) {
    ASSERT_TRUE(window->openProjectFile(kSample));
    Retype(window->page(kProjectDetailsStep)->findChild<QLineEdit*>(QStringLiteral("targetTss")),
           QStringLiteral("100"));
    ASSERT_TRUE(window->showTab(kSimulateStep));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("runSimulation")), Qt::LeftButton);
    ASSERT_TRUE(project.ResultsAvailable);
    // A RecommendedModel of -1 marks a finished run with no model meeting the target.
    ASSERT_EQ(project.RecommendedModel, -1);
    EXPECT_FALSE(explanation().contains(QStringLiteral("Highlighted"))) << explanation().toStdString();
    EXPECT_TRUE(explanation().startsWith(
        QStringLiteral("No Kavelint® System meets the treatment criteria identified (100 % TSS removal)")))
        << explanation().toStdString();
    // Every model still gets a row even with no recommendation.
    const QTableWidget* table = page()->mainTable();
    ASSERT_EQ(table->rowCount(), project.ModelCount);
    for (int r = 0; r < table->rowCount(); ++r)
        EXPECT_EQ(table->item(r, 0)->background().color(), QColor(Qt::white)) << "row " << r << " is not highlighted";
}

// The toolbar's "Print" makes the brief report of the last run; without one it is disabled.
TEST_F(DesignSummary, TheToolbarsPrintMakesTheBriefReportOfARun) {
    // The toolbar action is found by its object name; it is enabled only while the project has
    // results.
    QAction* print = window->findChild<QAction*>(QStringLiteral("print"));
    ASSERT_NE(print, nullptr);
    EXPECT_FALSE(print->isEnabled()) << "no run, nothing to print";
    runSample();
    ASSERT_TRUE(print->isEnabled());
    print->trigger();
    // opened records the files handed to the desktop; if none was handed over, the first recorded
    // message is shown to explain why.
    ASSERT_EQ(opened.size(), 1) << (messages.messages.isEmpty() ? "" : messages.messages[0].text.toStdString());
    const QString pdf = opened[0].toLocalFile();
    EXPECT_TRUE(pdf.endsWith(QStringLiteral(".pdf"))) << pdf.toStdString();
    QProcess text;
    // pdftotext with "-" as the output writes the text to standard output, which is read below.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // waitForFinished also returns false when the program cannot be started, so a missing tool
    // fails here instead of later.
    ASSERT_TRUE(text.waitForFinished(20000)) << "pdftotext (poppler-utils) is needed";
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("Kavelint"))) << printed.left(400).toStdString();
    // A changed input drops the results: nothing to print any more.
    window->clearResults();
    EXPECT_FALSE(print->isEnabled());
}

// "Check robustness": the scenarios run behind one progress window and come back as a table (models
// down, scenarios across, each recommendation at the foot), a chart and the robust recommendation.
TEST_F(DesignSummary, CheckRobustnessShowsEveryScenarioTheChartAndTheRobustModel) {
    // Checks the robustness button, then reads the scenario table, its labels and chart, and the
    // robust recommendation from the dialog.
    window->showTab(kDesignSummaryStep);
    // The button is disabled until a run has left results.
    EXPECT_FALSE(page()->robustnessButton()->isEnabled()) << "no results, nothing to check";
    runSample();
    ASSERT_TRUE(page()->robustnessButton()->isEnabled());

    // The user clicks; once the window with the scenarios shows, what it shows is read and it is closed.
    int rows = 0, columns = 0, series = 0;
    QString baselineFoot, robust, header, continuityHeader;
    // The click below does not return while the dialog is open, so a 50 ms timer polls from inside
    // its event loop to read the dialog and close it.
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // While the scenarios run, the active modal widget can be the progress window, so the cast
        // fails and polling goes on until the dialog itself shows.
        auto* dialog = qobject_cast<RobustnessDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        // Stopped first so the values are read only once, even if another timeout is already
        // queued.
        watcher.stop();
        rows = dialog->table()->rowCount();
        columns = dialog->table()->columnCount();
        header = dialog->table()->horizontalHeaderItem(1)->text();
        // Row ModelCount is the first row below the model rows; column 0 holds the baseline
        // scenario's recommendation there.
        baselineFoot = dialog->table()->item(project.ModelCount, 0)->text();
        // Row ModelCount + 1, the next footer row, is labelled as the continuity error row.
        continuityHeader = dialog->table()->verticalHeaderItem(project.ModelCount + 1)->text();
        robust = dialog->robustLabel()->text();
        series = static_cast<int>(dialog->chartView()->chart()->series().size());
        // Rejecting ends the dialog's modal loop, which lets the click below return.
        dialog->reject();
    });
    watcher.start(50);
    QTest::mouseClick(page()->robustnessButton(), Qt::LeftButton);
    EXPECT_TRUE(messages.messages.isEmpty());
    // ModelCount + 3 rows: one per model, then three footer rows for the recommendation, the
    // continuity error and the missing values.
    EXPECT_EQ(rows, project.ModelCount + 3)
        << "the models, the recommendation, the continuity error, the missing values";
    EXPECT_EQ(continuityHeader, QStringLiteral("Continuity error (%)"));
    // Five columns with the baseline in column 0, so column 1 is the first changed scenario.
    EXPECT_EQ(columns, 5);
    EXPECT_EQ(header, QStringLiteral("rain +10 %"));
    EXPECT_EQ(baselineFoot, project.ModelNames[project.RecommendedModel - 1]) << "the baseline is the run";
    EXPECT_TRUE(
        robust.startsWith(QStringLiteral("Robust recommendation (meets the objective in every scenario): BRX ")))
        << robust.toStdString();
    // Six series: one line per scenario and one for the objective.
    EXPECT_EQ(series, 6) << "a line per scenario and the objective";
    // Running the scenarios leaves the project's own results in place.
    EXPECT_TRUE(project.ResultsAvailable) << "the project's own results are kept";
}

// Cancelling the progress window makes runScenarios return false with a Cancelled outcome, no
// message and an empty table.
TEST_F(DesignSummary, CancellingTheScenariosShowsNothingAndSaysNothing) {
    runSample();
    // The dialog is built directly on the stack and is never shown; only its scenario run is
    // driven here.
    RobustnessDialog dialog(*window, QStringLiteral("BRX"), window.get());
    // The zero-delay timer fires once runScenarios runs an event loop, so the progress window
    // exists when it is looked up.
    QTimer::singleShot(0, [&dialog] {
        QProgressDialog* progress = dialog.progressWindow();
        // A failed assertion in this lambda returns only from the lambda, not from the test.
        ASSERT_NE(progress, nullptr);
        // The first push button found among the progress window's children is taken as its cancel
        // button; its caption is checked before the click.
        QPushButton* cancel = progress->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    EXPECT_FALSE(dialog.runScenarios());
    EXPECT_EQ(dialog.outcome().status, ScenarioOutcome::Status::Cancelled);
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(dialog.table()->rowCount(), 0);
}
