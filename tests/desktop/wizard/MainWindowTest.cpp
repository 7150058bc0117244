// The desktop window over the real engine: the bundled sample opened and run in a copy of the
// installation (so that no other test's working files are touched).
#include "desktop/wizard/MainWindow.h"
#include "core/project/Project.h"
#include "core/startup/InstallFolder.h"
#include "core/startup/StartupSession.h"
#include "graphctl/SGraphCtl.h"
#include "support/SampleSummary.h"
#include "support/WizardFixture.h"

#include <QLabel>
#include <QPushButton>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarnsize;

namespace {

const QString kBin = QStringLiteral(TARNSIZE_BIN_DIR);
const QString kSample = QStringLiteral(TARNSIZE_SOURCE_DIR) + QStringLiteral("/install/Samples/Sample.bzp");

// A minimal installation: the database and the sample's station record.
bool MakeInstallation(const QString& folder) {
    return QDir(folder).mkpath(QStringLiteral("Rainfall")) &&
           QFile::copy(kBin + QStringLiteral("/Sizing.db"), folder + QStringLiteral("/Sizing.db")) &&
           QFile::copy(kBin + QStringLiteral("/Rainfall/CO3005.ndc"), folder + QStringLiteral("/Rainfall/CO3005.ndc"));
}

} // namespace

TEST(MainWindow, RunsTheSampleAndHighlightsTheRecommendedModel) {
    QTemporaryDir install;
    ASSERT_TRUE(install.isValid());
    ASSERT_TRUE(MakeInstallation(install.path()));
    StartupSession session(InstallFolder::At(install.path()));
    Project project;
    ASSERT_FALSE(session.Start(project, install.path(), QStringLiteral("tarnsize-test")).has_value());

    MainWindow window(session, project, kBin);
    ASSERT_TRUE(window.openProjectFile(kSample));
    EXPECT_EQ(window.mainTable()->rowCount(), 0) << "no results before a run";

    window.runSimulation();

    ASSERT_TRUE(project.ResultsAvailable);
    const QTableWidget* table = window.mainTable();
    ASSERT_EQ(table->rowCount(), project.ModelCount);
    ASSERT_GT(project.RecommendedModel, 0);
    int highlighted = 0;
    for (int r = 0; r < table->rowCount(); ++r) {
        const bool marked = table->item(r, 0)->background().color() == QColor(15, 80, 139);
        if (marked) {
            ++highlighted;
            EXPECT_EQ(r + 1, project.RecommendedModel);
        }
    }
    EXPECT_EQ(highlighted, 1);
    // The results are the sample's pinned ones (tests/support/data/sample_summary.json), to the last digit.
    const tarnsize::testing::SampleSummary pinned = tarnsize::testing::SampleSummary::Read();
    ASSERT_TRUE(pinned.valid) << pinned.Path().toStdString();
    ASSERT_EQ(project.ModelCount, pinned.models.size());
    for (int i = 0; i < project.ModelCount; ++i) {
        EXPECT_EQ(project.ModelNames[i], pinned.models[i].name) << i;
        EXPECT_EQ(project.ModelRemoval[i], pinned.models[i].tssRemoval) << project.ModelNames[i].toStdString();
        EXPECT_EQ(project.RunoffTreated[i], pinned.models[i].runoffTreated) << project.ModelNames[i].toStdString();
    }
    EXPECT_EQ(project.RecommendedModel, pinned.recommendedModel);
    EXPECT_EQ(project.ContinuityError, pinned.continuityError);
    EXPECT_EQ(window.graph()->mainTitle(), QStringLiteral("Cumulative Volume of Runoff by Runoff Rate"));
    // The run graph's picture is the chart the window shows: a whole SVG drawing its title.
    QFile svg(install.path() + QStringLiteral("/temp.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray picture = svg.readAll();
    EXPECT_TRUE(QSvgRenderer(picture).isValid());
    EXPECT_TRUE(picture.contains("Cumulative Volume of Runoff by Runoff Rate"));
}

namespace {

using tarnsize::testing::WizardFixture;

class WizardFrame : public WizardFixture {};

} // namespace

TEST_F(WizardFrame, StartsOnTheHomePageWithDostraNumberingAndStepSevenHidden) {
    EXPECT_EQ(window->currentStep(), kHomeStep);
    EXPECT_FALSE(window->backButton()->isVisibleTo(window.get()));
    EXPECT_FALSE(window->stepLabel(kRoadSandingStep)->isVisibleTo(window.get()));
    EXPECT_EQ(window->stepLabel(kSimulateStep)->property("stepText").toString(), QStringLiteral("7. Simulate"));
    EXPECT_EQ(window->stepLabel(kDesignSummaryStep)->property("stepText").toString(),
              QStringLiteral("8. Design summary"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tarnvale for Kavelint"));
}

TEST_F(WizardFrame, DostraSkipsStepSevenBothWays) {
    ASSERT_TRUE(window->showTab(kTssLoadingStep));
    window->next();
    EXPECT_EQ(window->currentStep(), kSimulateStep);
    EXPECT_EQ(window->pageTitle(), QStringLiteral("Step 7 - Simulate"));
    window->back();
    EXPECT_EQ(window->currentStep(), kTssLoadingStep);
}

TEST_F(WizardFrame, TheCurrentStepLinkIsNotUnderlinedAndTheBannerAdvancesWhenAStepIsLeft) {
    ASSERT_TRUE(window->showTab(kParticleSizeStep));
    const int banner = window->bannerIndex();
    ASSERT_TRUE(window->showTab(kTssLoadingStep));
    EXPECT_EQ(window->bannerIndex(), (banner + 1) % 3);
    EXPECT_TRUE(window->stepLabel(kTssLoadingStep)->text().contains(QStringLiteral("text-decoration:none")));
    EXPECT_FALSE(window->stepLabel(kParticleSizeStep)->text().contains(QStringLiteral("text-decoration:none")));
    EXPECT_TRUE(window->backButton()->isVisibleTo(window.get()));
    EXPECT_TRUE(window->nextButton()->isVisibleTo(window.get()));
}

TEST_F(WizardFrame, AnEngineErrorDuringARunIsAMessageNotAWindowThatWaitsForTheUser) {
    ASSERT_TRUE(window->openProjectFile(kSample));
    QFile record(installPath() + QStringLiteral("/Rainfall/CO3005.ndc"));
    ASSERT_TRUE(record.open(QIODevice::WriteOnly | QIODevice::Truncate));
    record.write("this is not a station record\r\n");
    record.close();
    messages.messages.clear();

    window->runSimulation();

    EXPECT_FALSE(project.ResultsAvailable);
    bool engineError = false;
    for (const Message& m : messages.messages)
        engineError |= m.title == QStringLiteral("File Error") && m.icon == MessageIcon::Critical;
    EXPECT_TRUE(engineError) << "the engine's error dialog goes to the message sink";
}
