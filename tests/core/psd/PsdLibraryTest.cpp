#include "core/psd/PsdLibrary.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace tarnsize;

namespace {
Project projectIn(const QString& units, const QString& region = "Canada", const QString& distributor = "Brennex") {
    Project p;
    p.Units = units;
    p.PreviousUnits = units;
    p.Region = region;
    p.Distributor = distributor;
    return p;
}
} // namespace

TEST(LoadPsd, MetricProjectsGetVelocitiesTimesTheMetricFactor) {
    struct Case {
        QString units;
        float factor;
    };
    const Case cases[] = {{"Metric", 0.0283f}, {"US", 1.0f}};
    const float stored[] = {0.0476f, 0.2123f, 0.9413f};
    for (const Case& c : cases) {
        Project p = projectIn(c.units);
        ASSERT_TRUE(LoadPsd(p, 5));
        EXPECT_EQ(p.PsdName, "Coarse (sand)");
        EXPECT_EQ(p.PsdCount, 3);
        EXPECT_EQ(p.ParticleCount, 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(p.SettlingVelocity[i], stored[i] * c.factor) << c.units.toStdString();
        EXPECT_EQ(p.ParticleSize[2], 2000.0f);
        EXPECT_EQ(p.ParticlePercent[0], 60.0f);
    }
}

TEST(LoadPsd, MusicHasTenRowsWithItsGravitiesAndNoVelocities) {
    Project p = projectIn("Metric", "Australia", "Dostra");
    ASSERT_TRUE(LoadPsd(p, 13));
    EXPECT_EQ(p.PsdName, "MUSIC");
    ASSERT_EQ(p.PsdCount, 10);
    const float gravities[] = {1.1f, 1.2f, 1.5f, 1.8f, 1.8f, 2.2f, 2.2f, 2.65f, 2.65f, 2.65f};
    const float diameters[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 500};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(p.SpecificGravity[i], gravities[i]) << i;
        EXPECT_EQ(p.ParticleSize[i], diameters[i]) << i;
        EXPECT_EQ(p.SettlingVelocity[i], 0.0f) << i;
    }
}

TEST(LoadPsd, KeepsSandRowsAndRefusesCodesWithoutRows) {
    Project p = projectIn("US");
    p.SandPsdCount = 2;
    p.SandSize[0] = 750.0f;
    p.ParticleSize[0] = 42.0f;
    for (int code : {0, 6, 10, 14, -1}) {
        EXPECT_FALSE(LoadPsd(p, code)) << code;
        EXPECT_EQ(p.ParticleSize[0], 42.0f) << code;
    }
    ASSERT_TRUE(LoadPsd(p, 8));
    EXPECT_EQ(p.PsdCount, 18);
    EXPECT_EQ(p.ParticleSize[0], 850.0f); // coarse to fine, as stored
    EXPECT_EQ(p.ParticleSize[17], 1.0f);
    EXPECT_EQ(p.SandSize[0], 750.0f);
    EXPECT_EQ(p.SandPsdCount, 2);
}

TEST(PsdLibrary, StoresEachEntryAsListedIncludingItsOddities) {
    struct Case {
        int code;
        const char* name;
        size_t rows;
        float percentTotal;
    };
    const Case cases[] = {{1, "NJDEP (clay, silt, sand)", 7, 100.0f},
                          {2, "Fine (organics, silts and sand)", 5, 100.0f},
                          {3, "OK-110 (sand only)", 7, 99.8f},
                          {4, "F-95 (sand)", 6, 100.0f},
                          {5, "Coarse (sand)", 3, 100.0f},
                          {7, "PSU, F-110 and #17 Silica (sand)", 7, 100.0f},
                          {8, "CLOCA (clay, silt and sand)", 18, 100.0f},
                          {9, "City of Toronto (clay, silt and sand)", 6, 100.0f},
                          {11, "Roads & Hardstand", 6, 100.0f},
                          {12, "ARQ", 5, 100.0f},
                          {13, "MUSIC", 10, 100.0f}};
    constexpr float kPercentTolerance = 1e-3f;
    for (const Case& c : cases) {
        const PsdEntry* e = PsdLibrary::find(c.code);
        ASSERT_TRUE(e) << c.code;
        EXPECT_EQ(e->name, c.name);
        EXPECT_EQ(e->rows.size(), c.rows) << c.code;
        const float total = std::accumulate(e->rows.begin(), e->rows.end(), 0.0f,
                                            [](float s, const PsdRow& r) { return s + r.percent; });
        EXPECT_NEAR(total, c.percentTotal, kPercentTolerance) << c.code;
    }
    EXPECT_FLOAT_EQ(PsdLibrary::find(1)->rows[6].settlingVelocity, 0.426f);
    EXPECT_FLOAT_EQ(PsdLibrary::find(2)->rows[0].specificGravity, 1.3f);
    EXPECT_FLOAT_EQ(PsdLibrary::find(11)->rows[2].diameter, 99.94f);
}

TEST(PsdList, AustralianListOnlyForDostraInAustralia) {
    const QList<int> australian = {11, 12, 13, 5, 2, 1};
    const QList<int> general = {3, 4, 7, 8, 9, 5, 2, 1};
    struct Case {
        QString region, distributor;
        QList<int> codes;
    };
    const Case cases[] = {{"Australia", "Dostra", australian},
                          {"Australia", "Brennex", general},
                          {"Asia", "Dostra", general},
                          {"United States", "Quarnell", general}};
    for (const Case& c : cases) {
        QList<int> codes;
        for (const PsdListItem& item : PsdLibrary::listFor(c.region, c.distributor)) codes << item.code;
        EXPECT_EQ(codes, c.codes) << c.region.toStdString() << " " << c.distributor.toStdString();
    }
    EXPECT_EQ(PsdLibrary::listFor("Australia", "Dostra").front().text, "Road & Hardstand");
}

TEST(PsdList, SelectingAListedCodeLoadsItAndAnUnlistedCodeKeepsTheRows) {
    Project p = projectIn("US", "Australia", "Dostra");
    EXPECT_EQ(FillPsdList(p, 12), std::optional<int>(1));
    EXPECT_EQ(p.PsdIndex, 12);
    EXPECT_EQ(p.PsdName, "ARQ");

    p.PsdIndex = 3;
    p.PsdName = "OK-110 (sand only)";
    p.ParticleSize[0] = 33.0f;
    EXPECT_EQ(FillPsdList(p, 3), std::nullopt); // not on the Australian list
    EXPECT_EQ(p.PsdIndex, 3);
    EXPECT_EQ(p.PsdName, "OK-110 (sand only)");
    EXPECT_EQ(p.ParticleSize[0], 33.0f);
}
