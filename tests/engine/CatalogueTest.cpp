// The catalogue's variants and the unit normalisation of the entry.
#include "engine/Catalogue.h"
#include "engine/RunInputs.h"

#include <gtest/gtest.h>

using namespace sedsim;

TEST(Catalogue, EditionAndRegionSelectTheirTableVariants) {
    struct Case {
        const char* region;
        const char* distributor;
        size_t models;
        const char* firstName;
        double d1, h02, v02;
        size_t oil;
    };
    const Case cases[] = {
        {"Canada", "Dostra", 12, "BRX 300", 1.2, 1.57, 3410, 0},
        {"Canada", "Brennex", 12, "BRX 300", 1.219, 1.57, 4070, 7},
        {"United States", "Quarnell", 12, "BRX 450i", 1.2, 1.37, 3600, 0},
        {"United States", "Pellory", 12, "BRX 450i", 1.219, 1.57, 4070, 7},
        {"Europe", "Dostra", 12, "ZMV 300", 1.2, 1.57, 3410, 0},
        {"Australia", "Brennex", 12, "BRX 2", 1.219, 1.68, 3410, 7},
        {"Asia", "Dostra", 9, "BRX 2", 1.2, 1.68, 3410, 0},
    };
    for (const Case& c : cases) {
        const Catalogue cat = Catalogue::select(c.region, c.distributor);
        SCOPED_TRACE(std::string(c.region) + "/" + c.distributor);
        ASSERT_EQ(cat.models().size(), c.models);
        EXPECT_EQ(cat.models()[0].name, c.firstName);
        EXPECT_DOUBLE_EQ(cat.models()[0].diameterM, c.d1);
        EXPECT_DOUBLE_EQ(cat.models()[1].settlingDepthM, c.h02);
        EXPECT_DOUBLE_EQ(cat.models()[1].chamberVolumeL, c.v02);
        EXPECT_EQ(cat.oilModels().size(), c.oil);
        EXPECT_EQ(cat.allNames().size(), 12u);
    }
    const Catalogue eu = Catalogue::select("Europe", "Dostra");
    EXPECT_EQ(eu.models()[6].name, "ZVM 4000");
    EXPECT_EQ(eu.models()[11].treatmentRateLps, 140);
    EXPECT_EQ(eu.models()[11].sedimentFullDepthM, 1.42);
    EXPECT_EQ(Catalogue::select("Canada", "Pellory").oilModels()[6].treatmentRateLps, 318);
}

TEST(RunInputs, MetricInputsBecomeWorkingUsValuesWithEveryFactor) {
    const float site[13] = {1, 50, 200, 0.508f, 5.08f, 2, 61.976f, 10.16f, 0.00055f, 0.01f, 4.05f, 0.25f, 0.015f};
    const int integers[14] = {0, 1, 12, 1, 2000, 2010, 0, 0, 0, 0, 0, 0, 0, 0};
    const float loading[11] = {0.057f, 0.04f, 1.1f, 400, 125, 125, 0.4f, 0.2f, 0.08f, 1.15f, 2};
    const float sg[1] = {2.65f}, size[1] = {100}, pct[1] = {100};
    const float storage[2] = {0, 0.1f}, discharge[2] = {0, 0.05f};
    RawArguments raw{1000, site, integers, 1, 2, loading, sg, size, pct, storage, discharge, 0.02f, 0.001f, 10};
    RunInputs in;
    in.us = false;
    normaliseUnits(raw, in);
    constexpr double kRel = 1e-6;
    EXPECT_NEAR(in.site.totalArea, 2.471, kRel);
    EXPECT_NEAR(in.site.width, 200 * 3.2808399, 200 * 3.28 * kRel);
    EXPECT_NEAR(in.site.impDepressionStorage, 0.508 * 0.03937008, kRel);
    EXPECT_NEAR(in.site.maxInfiltration, 61.976 * 0.03937008, kRel);
    EXPECT_NEAR(in.site.evaporation, 4.05 * 0.03937008, kRel);
    EXPECT_NEAR(in.loading.sandLoad, 2 * 0.39832133, kRel);
    EXPECT_NEAR(in.storageAcFt[1], 0.1 * 8.130081, kRel);
    EXPECT_NEAR(in.dischargeCfs[1], 0.05 * 35.714283, kRel);
    EXPECT_NEAR(in.diverterMaxFlowCfs, 0.02 * 35.714283, kRel);
    EXPECT_NEAR(in.dryWeatherFlowCfs, 0.001 * 35.714283, kRel);
    EXPECT_NEAR(in.peakIntensityInPerH, 10 * 0.03937008, kRel);
    EXPECT_TRUE(in.splitterOn);
    EXPECT_DOUBLE_EQ(in.siteDisplay.totalArea, 1.0);

    // No splitter: 9999999 is neither converted nor used.
    raw.diverterMaxFlow = 9999999;
    normaliseUnits(raw, in);
    EXPECT_FALSE(in.splitterOn);
    EXPECT_EQ(in.diverterMaxFlowCfs, 0.0);
    // US: the inputs are the working values.
    in.us = true;
    normaliseUnits(raw, in);
    EXPECT_DOUBLE_EQ(in.site.totalArea, 1.0);
    EXPECT_NEAR(in.storageAcFt[1], 0.1, kRel);
}
