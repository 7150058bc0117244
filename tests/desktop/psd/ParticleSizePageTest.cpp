// Step 5 driven as a user would: the list of the edition, choosing a distribution loads its rows
// into the project and the grid, and "Graph PSDs" opens the pictures window.
#include "desktop/psd/ParticleSizePage.h"
#include "desktop/graphs/PsdPicturesWindow.h"
#include "core/project/ProjectFile.h"
#include "support/WizardFixture.h"

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace tarnsize;

namespace {

class ParticleSizePageTest : public tarnsize::testing::WizardFixture {
protected:
    void SetUp() override {
        WizardFixture::SetUp();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(window->showTab(kParticleSizeStep));
        page = static_cast<ParticleSizePage*>(window->page(kParticleSizeStep));
    }
    QStringList entries() const {
        QStringList texts;
        for (int i = 0; i < page->list()->count(); ++i) texts << page->list()->item(i)->text();
        return texts;
    }
    QStringList gridColumn(int column) const {
        QStringList texts;
        for (int r = 0; r < page->grid()->rowCount(); ++r) texts << page->grid()->item(r, column)->text();
        return texts;
    }
    void click(const QString& entry) {
        const auto found = page->list()->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << entry.toStdString();
        QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {},
                          page->list()->visualItemRect(found[0]).center());
    }
    ParticleSizePage* page = nullptr;
};

} // namespace

TEST_F(ParticleSizePageTest, TheAustralianListStartsOnRoadAndHardstandAndAChoiceLoadsItsRows) {
    EXPECT_EQ(entries(), (QStringList{"Road & Hardstand", "ARQ", "MUSIC", "Coarse (sand)",
                                      "Fine (organics, silts and sand)", "NJDEP (clay, silt, sand)"}));
    EXPECT_EQ(page->list()->currentItem()->text(), QStringLiteral("Road & Hardstand"));
    EXPECT_EQ(gridColumn(0), (QStringList{"0.2", "22.55", "99.94", "340.67", "1000", "2000"}));

    const QHeaderView* header = page->grid()->horizontalHeader();
    EXPECT_EQ(page->grid()->horizontalHeaderItem(0)->text(), QStringLiteral("Particle (um)"));
    EXPECT_EQ(page->grid()->horizontalHeaderItem(1)->text(), QStringLiteral("(%)"));
    EXPECT_EQ(page->grid()->horizontalHeaderItem(2)->text(), QStringLiteral("Specific Gravity"));
    EXPECT_GE(header->sectionSize(2), ParticleSizePage::kGravityColumnWidthPx);
    EXPECT_GE(header->sectionSize(2),
              page->grid()->fontMetrics().horizontalAdvance(QStringLiteral("Specific Gravity")));

    project.ResultsAvailable = true;
    click(QStringLiteral("MUSIC"));
    EXPECT_EQ(project.PsdIndex, 13);
    EXPECT_EQ(project.PsdName, QStringLiteral("MUSIC"));
    EXPECT_EQ(project.PsdCount, 10);
    EXPECT_EQ(project.ParticleCount, 10);
    EXPECT_FALSE(project.ResultsAvailable) << "another distribution clears the results";
    EXPECT_EQ(gridColumn(2), (QStringList{"1.1", "1.2", "1.5", "1.8", "1.8", "2.2", "2.2", "2.65", "2.65", "2.65"}));
    EXPECT_EQ(gridColumn(1).first(), QStringLiteral("0.1"));

    click(QStringLiteral("Coarse (sand)"));
    EXPECT_EQ(gridColumn(0), (QStringList{"150", "400", "2000"}));
    EXPECT_FLOAT_EQ(project.SettlingVelocity[0], 0.0476f * 0.0283f) << "metric project";

    // Shown again, the page keeps the choice.
    ASSERT_TRUE(window->showTab(kTssLoadingStep));
    ASSERT_TRUE(window->showTab(kParticleSizeStep));
    EXPECT_EQ(page->list()->currentItem()->text(), QStringLiteral("Coarse (sand)"));
    EXPECT_EQ(page->grid()->rowCount(), 3);
}

TEST_F(ParticleSizePageTest, AProjectOfAnotherDistributorGetsTheGeneralList) {
    project.Distributor = QStringLiteral("Brennex");
    project.Region = QStringLiteral("Canada");
    project.PsdIndex = 8;
    project.TargetTss = 80.0f;
    const QString file = installPath() + QStringLiteral("/brennex.bzp");
    ASSERT_FALSE(WriteProjectFile(project, file).has_value());
    ASSERT_TRUE(window->openProjectFile(file));
    ASSERT_TRUE(window->showTab(kParticleSizeStep));
    EXPECT_EQ(entries(), (QStringList{"OK-110 (sand only)", "F-95 (sand)", "PSU, F-110 and #17 Silica (sand)",
                                      "CLOCA (clay, silt and sand)", "City of Toronto (clay, silt and sand)",
                                      "Coarse (sand)", "Fine (organics, silts and sand)", "NJDEP (clay, silt, sand)"}));
    ASSERT_NE(page->list()->currentItem(), nullptr);
    EXPECT_EQ(page->list()->currentItem()->text(), QStringLiteral("CLOCA (clay, silt and sand)"));
    EXPECT_EQ(page->grid()->rowCount(), 18);
    const QLabel* advice = page->findChild<QLabel*>(QStringLiteral("psdAdvice"));
    EXPECT_TRUE(advice->text().startsWith(QStringLiteral("Tarnvale for Brennex\u00AE recommends")));
}

TEST_F(ParticleSizePageTest, GraphPsdsOpensThePicturesWindow) {
    EXPECT_EQ(page->picturesWindow(), nullptr);
    QTest::mouseClick(page->graphButton(), Qt::LeftButton);
    ASSERT_NE(page->picturesWindow(), nullptr);
    EXPECT_TRUE(page->picturesWindow()->isVisible());
    PsdPicturesWindow* first = page->picturesWindow();
    QTest::mouseClick(page->graphButton(), Qt::LeftButton);
    EXPECT_EQ(page->picturesWindow(), first) << "one window, raised again";
}
