#include "core/run/Recommendation.h"
#include "core/run/ModelCatalogue.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarnsize;

TEST(RecommendModel, ChoosesTheSmallestModelMeetingTheRoundedTargets) {
    struct Case {
        const char* what;
        float target;
        QString type;
        float volume;
        std::vector<float> removal, treated;
        int expected;
    };
    const Case cases[] = {
        {"79.4 rounds to 79", 80, "None", 0, {62, 71, 79.4f, 81, 85}, {10, 10, 10, 10, 10}, 4},
        {"79.5 rounds to 80", 80, "None", 0, {62, 71, 79.5f, 81, 85}, {0, 0, 0, 0, 0}, 3},
        {"target 80.5 needs 80.5", 80.5f, "None", 0, {80.4f, 80.5f}, {0, 0}, 2},
        {"89.4 misses the volume", 80, "Runoff Volume %", 90, {75, 82, 88, 91}, {85, 89.4f, 93, 95}, 3},
        {"89.5 meets the volume", 80, "Runoff Volume %", 90, {75, 82, 88, 91}, {85, 89.5f, 93, 95}, 2},
        {"once met, larger models count", 80, "Runoff Volume %", 90, {70, 75, 85}, {95, 60, 50}, 3},
        {"no model reaches the target", 95, "None", 0, {62, 71, 79, 81, 85}, {100, 100, 100, 100, 100}, -1},
        {"no model reaches the volume", 50, "Runoff Volume %", 99, {60, 70}, {90, 98}, -1},
        {"the first model can be the one", 1, "None", 0, {0.5f, 10}, {0, 0}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecommendModel(c.removal, c.treated, Objective{c.target, c.type, c.volume}), c.expected) << c.what;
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
