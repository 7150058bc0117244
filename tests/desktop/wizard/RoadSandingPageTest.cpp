// Step 7: the sand load box with its unit in either system; typing stores the load and clears the
// results.
#include "desktop/wizard/RoadSandingPage.h"
#include "core/project/ProjectOperations.h"
#include "support/WizardFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace tarnsize;

namespace {
class RoadSandingPageTest : public tarnsize::testing::WizardFixture {};
} // namespace

TEST_F(RoadSandingPageTest, ShowsTheLoadUnitAndStoresTheLoad) {
    ASSERT_TRUE(window->showTab(kRoadSandingStep));
    auto* page = static_cast<RoadSandingPage*>(window->page(kRoadSandingStep));
    EXPECT_EQ(page->loadCaption()->text(), QStringLiteral("Average winter sand load (tonne/ha)"));
    project.ResultsAvailable = true;
    QTest::keyClicks(page->loadBox(), QStringLiteral("2.5"));
    EXPECT_EQ(project.SandLoad, 2.5f);
    EXPECT_FALSE(project.ResultsAvailable);

    ChangeUnits(project, QStringLiteral("US"));
    ASSERT_TRUE(window->showTab(kRoadSandingStep));
    EXPECT_EQ(page->loadCaption()->text(), QStringLiteral("Average winter sand load (ton/ac)"));
    EXPECT_EQ(page->loadBox()->text(), QStringLiteral("1")); // 2.5 / 1.016 / 2.471 = 0.996 ton/ac
}
