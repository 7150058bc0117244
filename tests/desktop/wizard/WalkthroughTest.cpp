// The wizard walked as a user walks it, through the real pages and the real engine: home, New
// Project, steps 1 and 2 typed in, a shipped station picked on step 4, Next to Simulate, Run
// Simulation, and the design summary with the recommended row; for the start-up distributor "Dostra"
// (steps renumbered, step 7 skipped) and after opening a project of the distributor "Brennex" (Next
// from step 5 to Simulate).
#include "core/project/Project.h"
#include "desktop/stations/RainfallStationPage.h"
#include "desktop/wizard/DesignSummaryPage.h"
#include "desktop/wizard/ProjectDetailsPage.h"
#include "desktop/wizard/SiteDetailsPage.h"
#include "support/RecommendationRule.h"
#include "support/WizardFixture.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace tarnsize;
using tarnsize::testing::WizardFixture;

namespace {

const QString kSample = QStringLiteral(TARNSIZE_SOURCE_DIR) + QStringLiteral("/install/Samples/Sample.bzp");
// Background colour that marks the recommended row in the summary tables.
const QColor kRecommendedBack(15, 80, 139);

class Walkthrough : public WizardFixture {
protected:
    // Goes through the real Next button, so the page's checks on leaving run as they do for a
    // user.
    void clickNext() { QTest::mouseClick(window->nextButton(), Qt::LeftButton); }
    // Focusing and selecting first makes the typed text replace what the box holds.
    void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    void pickStation(const QString& id) {
        auto* page = static_cast<RainfallStationPage*>(window->page(kRainfallStep));
        // Fails with the station id in the message when the station is not in the list; otherwise
        // clicks column 1 of its row.
        const int row = page->rowOfStation(id);
        ASSERT_GE(row, 0) << id.toStdString();
        QTableWidget* grid = page->grid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 1)).center());
    }
    void runSimulation() {
        // Guards the step first, then clicks the button found by its object name.
        ASSERT_EQ(window->currentStep(), kSimulateStep);
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("runSimulation")), Qt::LeftButton);
    }
    // The rows of `table` drawn as the recommended one (1-based).
    static QList<int> highlightedRows(const QTableWidget* table) {
        // Checks the first cell of each row for the recommended colour. Rows are reported 1-based
        // so they compare directly with project.RecommendedModel.
        QList<int> rows;
        for (int r = 0; r < table->rowCount(); ++r) {
            if (table->item(r, 0)->background().color() == kRecommendedBack) rows << r + 1;
        }
        return rows;
    }
};

} // namespace

TEST_F(Walkthrough, DostraFromHomeToTheRecommendedModelWithStepSevenSkipped) {
    ASSERT_EQ(window->currentStep(), kHomeStep);
    // The home page's New Project button, found by object name.
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("newProject")), Qt::LeftButton);
    ASSERT_EQ(window->currentStep(), kProjectDetailsStep);
    EXPECT_EQ(window->pageTitle(), QStringLiteral("Step 1 - Project Details"));

    auto* details = static_cast<ProjectDetailsPage*>(window->page(kProjectDetailsStep));
    type(details->nameBox(), QStringLiteral("Depot yard"));
    type(details->targetBox(), QStringLiteral("80"));
    clickNext();
    ASSERT_EQ(window->currentStep(), kSiteDetailsStep) << "step 1 passes its checks";
    EXPECT_EQ(project.ProjectName, QStringLiteral("Depot yard"));

    auto* site = static_cast<SiteDetailsPage*>(window->page(kSiteDetailsStep));
    type(site->areaBox(), QStringLiteral("2"));
    type(site->imperviousnessBox(), QStringLiteral("80"));
    clickNext();
    ASSERT_EQ(window->currentStep(), kStorageStep);
    EXPECT_EQ(window->pageTitle(), QStringLiteral("Step 3 - Upstream Onsite Detention (OSD)"));
    clickNext();
    ASSERT_EQ(window->currentStep(), kRainfallStep);
    pickStation(QStringLiteral("3005"));
    EXPECT_EQ(project.StationId, QStringLiteral("3005"));
    clickNext();
    ASSERT_EQ(window->currentStep(), kParticleSizeStep);
    clickNext();
    ASSERT_EQ(window->currentStep(), kTssLoadingStep);
    clickNext();
    // From the TSS loading step, Next goes straight to Simulate. The page is titled step 7 because
    // the steps are renumbered, and the road sanding label is hidden.
    ASSERT_EQ(window->currentStep(), kSimulateStep) << "step 7 is not offered";
    EXPECT_EQ(window->pageTitle(), QStringLiteral("Step 7 - Simulate"));
    EXPECT_FALSE(window->stepLabel(kRoadSandingStep)->isVisibleTo(window.get()));

    runSimulation();
    ASSERT_EQ(window->currentStep(), kDesignSummaryStep);
    // On failure, the first message's text is printed; value(0) gives an empty message when there
    // is none.
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.value(0).text.toStdString();
    EXPECT_EQ(window->pageTitle(), QStringLiteral("Step 8 - Design Summary"));
    ASSERT_GT(project.RecommendedModel, 0);
    EXPECT_EQ(highlightedRows(window->mainTable()), QList<int>{project.RecommendedModel});
    // The smallest model meeting the target by the rule (whole percentages: 79.6 % meets 80 %).
    ASSERT_EQ(project.TargetTss, 80.0f);
    ASSERT_EQ(project.OptionalObjectiveType, kObjectiveNone);
    // Only the first ModelCount entries are compared. They are copied as doubles and given to the
    // rule, which computes the recommendation independently with the 80 % target.
    const auto count = static_cast<size_t>(project.ModelCount);
    const std::vector<double> removal(project.ModelRemoval.begin(), project.ModelRemoval.begin() + count);
    const std::vector<double> treated(project.RunoffTreated.begin(), project.RunoffTreated.begin() + count);
    EXPECT_EQ(project.RecommendedModel, tarnsize::testing::ExpectedRecommendation(removal, treated, 80.0))
        << "the smallest model meeting the target";
    EXPECT_TRUE(window->designSummaryPage()->explanation()->text().contains(QStringLiteral("Kavelint®")));
    // The summary is the last step, so Next is hidden.
    EXPECT_FALSE(window->nextButton()->isVisibleTo(window.get()));
}

TEST_F(Walkthrough, ABrennexProjectOpenedSkipsFromParticleSizeToSimulateAndShowsBothLines) {
    QFile in(kSample);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // The sample's lines end in "\r\n", so splitting on '\n' leaves a '\r' on each line. The
    // replacements keep it, and a changed copy is written while the sample is left alone.
    QList<QByteArray> lines = in.readAll().split('\n');
    lines[2] = "Brennex\r"; // distributor
    lines[5] = "Canada\r";  // region
    const QString file = installPath() + QStringLiteral("/brennex.bzp");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(lines.join('\n'));
    out.close();

    // The copy's path is queued as the open dialog's answer.
    files.answers << file;
    window->findChild<QAction*>(QStringLiteral("open"))->trigger();
    ASSERT_EQ(window->currentStep(), kProjectDetailsStep);
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.value(0).text.toStdString();
    // The window title names the distributor read from the file.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tarnvale for Brennex"));

    // From site details up to particle size, each Next lands on the following step; this relies on
    // those step constants being consecutive.
    for (int step = kSiteDetailsStep; step <= kParticleSizeStep; ++step) {
        clickNext();
        ASSERT_EQ(window->currentStep(), step);
    }
    clickNext();
    ASSERT_EQ(window->currentStep(), kSimulateStep) << "steps 6 and 7 are skipped for this distributor";

    runSimulation();
    ASSERT_EQ(window->currentStep(), kDesignSummaryStep);
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.value(0).text.toStdString();
    ASSERT_GT(project.RecommendedModel, 0);
    EXPECT_EQ(highlightedRows(window->mainTable()), QList<int>{project.RecommendedModel});
    // This distributor also gets the oil table, shown with 7 rows.
    const QTableWidget* oil = window->designSummaryPage()->oilTable();
    EXPECT_TRUE(oil->isVisibleTo(window.get())) << "this distributor offers the oil line";
    EXPECT_EQ(oil->rowCount(), 7);
    EXPECT_TRUE(window->designSummaryPage()->explanation()->text().contains(QStringLiteral("Brennex®")));
}
