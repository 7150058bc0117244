#include "core/run/Recommendation.h"
#include "core/run/ModelCatalogue.h"
#include "support/RecommendationRule.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarnsize;

TEST(RecommendModel, ChoosesTheSmallestModelMeetingTheRoundedTargets) {
    // The table of cases is the one the other tests' oracle is checked against: both must give each
    // case's model.
    for (const tarnsize::testing::RecommendationCase& c : tarnsize::testing::RecommendationCases()) {
        const Objective objective{c.target, c.volumeObjective ? kObjectiveRunoffVolume : kObjectiveNone, c.volume};
        EXPECT_EQ(RecommendModel(c.removal, c.treated, objective), c.expected) << c.what;
        const std::vector<double> removal(c.removal.begin(), c.removal.end());
        const std::vector<double> treated(c.treated.begin(), c.treated.end());
        EXPECT_EQ(
            tarnsize::testing::ExpectedRecommendation(removal, treated, c.target, c.volumeObjective ? c.volume : -1),
            c.expected)
            << "the tests' oracle: " << c.what;
    }
}

TEST(RecommendModel, UsesTheProjectLinesAndOnlyTheCatalogueModels) {
    Project p;
    p.Region = "Asia";
    ASSERT_TRUE(ApplyRegion(p));
    p.TargetTss = 90;
    p.ModelRemoval.fill(50);
    p.ModelRemoval[9] = 95; // a tenth model, not in the Asian catalogue
    EXPECT_EQ(RecommendModel(p, ModelLine::Main), -1);
    p.Region = "Australia";
    ASSERT_TRUE(ApplyRegion(p));
    EXPECT_EQ(RecommendModel(p, ModelLine::Main), 10);

    p.OilModelRemoval = {60, 70, 80, 90, 95, 96, 97};
    p.OptionalObjectiveType = kObjectiveRunoffVolume;
    p.OptionalObjectiveValue = 85;
    p.OilRunoffTreated = {70, 80, 90, 84, 0, 0, 0};
    EXPECT_EQ(RecommendModel(p, ModelLine::Oil), 4);
}

TEST(ApplyRegion, SetsBrandCatalogueAndSecondRange) {
    struct Case {
        QString region;
        QString brand;
        int count;
        QString first, last;
        int16_t secondRange;
    };
    const Case cases[] = {
        {"Canada", "Brennex", 12, "BRX 300", "BRX 14000", 5},
        {"United States", "Brennex", 12, "BRX 450i", "BRX 16000", 2},
        {"Australia", "Kavelint", 12, "BRX 2", "BRX 60", 1},
        {"Asia", "Kavelint", 9, "BRX 2", "BRX 27", 1},
        {"Europe", "Zumbrit", 12, "ZMV 300", "ZMV 14000", 1}, // keeps the range of the region before it
    };
    Project p;
    for (const Case& c : cases) {
        p.Region = c.region;
        ASSERT_TRUE(ApplyRegion(p)) << c.region.toStdString();
        EXPECT_EQ(p.BrandName, c.brand) << c.region.toStdString();
        EXPECT_EQ(p.ModelCount, c.count) << c.region.toStdString();
        EXPECT_EQ(p.ModelNames[0], c.first) << c.region.toStdString();
        EXPECT_EQ(p.ModelNames[c.count - 1], c.last) << c.region.toStdString();
        EXPECT_EQ(p.SecondRangeStart, c.secondRange) << c.region.toStdString();
        for (int i = c.count; i < kMaxMainModels; ++i) EXPECT_TRUE(p.ModelNames[i].isEmpty()) << i;
    }
    const Project europe = p;
    p.Region = "Antarctica";
    EXPECT_FALSE(ApplyRegion(p));
    p.Region = "Europe";
    EXPECT_EQ(p, europe);

    EXPECT_EQ(ModelCatalogue::forRegion("Canada")->modelNames.at(6), "BRX 4000");
    EXPECT_EQ(ModelCatalogue::oilModelNames(),
              QStringList({"QLT 300", "QLT 750", "QLT 2000", "QLT 4000", "QLT 6000", "QLT 9000", "QLT 14000"}));
    const Project fresh;
    for (int i = 0; i < kOilModelCount; ++i) EXPECT_EQ(fresh.OilModelNames[i], ModelCatalogue::oilModelNames()[i]);
}
