#include "core/project/Units.h"

#include <gtest/gtest.h>

using namespace tarnsize;

constexpr float kRelativeTolerance = 1e-5f; // float round trip through a double factor

namespace {
Project metricProject() {
    Project p;
    p.Units = "Metric";
    p.PreviousUnits = "Metric";
    p.Region = "Canada";
    return p;
}
} // namespace

TEST(UnitLabels, FollowUnitsAndTheAustralianStorageUnit) {
    const UnitLabels us = LabelsFor("US", "Australia");
    EXPECT_EQ(us.FlowLabel, " (cfs)");
    EXPECT_EQ(us.StorageLabel, " (ac-ft)");
    EXPECT_EQ(us.VelocityLabel, " ft/s");
    const UnitLabels metric = LabelsFor("Metric", "Canada");
    EXPECT_EQ(metric.FlowLabel, " (L/s)");
    EXPECT_EQ(metric.StorageLabel, " (ha-m)");
    EXPECT_EQ(metric.EvaporationLabel, " (mm/day)");
    EXPECT_EQ(LabelsFor("Metric", "Australia").StorageLabel, " (cu-m)");

    struct Case {
        QString label, bare;
    };
    const Case cases[] = {{" (L/s)", "L/s"}, {" m/s", "m/s"}, {" (in./day)", "in./day"}, {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(BareUnit(c.label), c.bare);
}

TEST(FlowUnits, MetricUsersSeeLitresPerSecondUsUsersCfs) {
    EXPECT_FLOAT_EQ(FlowUnitsToExternal("Metric", 0.1f), 100.0f);
    EXPECT_FLOAT_EQ(FlowUnitsToInternal("Metric", 100.0f), 0.1f);
    EXPECT_FLOAT_EQ(FlowUnitsToExternal("US", 3.53f), 3.53f);
    EXPECT_FLOAT_EQ(FlowUnitsToInternal("US", 3.53f), 3.53f);
}

TEST(ApplyUnits, ConvertsEveryDimensionalFieldByItsFactorAndNothingElse) {
    Project p = metricProject();
    p.TotalArea = 10.0f;
    p.ParticleCount = 2;
    p.SettlingVelocity = {0.3048f, 0.6096f, 7.0f}; // the third is beyond the count
    p.ImpDepressionStorage = 25.4f;
    p.PervDepressionStorage = 50.8f;
    p.MaxInfiltration = 61.976f;
    p.MinInfiltration = 10.16f;
    p.Evaporation = 4.05f;
    p.DryWeatherFlow = 0.0283f;
    p.DiverterMaxFlow = 0.0566f;
    p.Width = 3.048f;
    p.SandLoad = 1.016f * 2.471f;
    p.PeakIntensity = 12.7f;
    p.StoragePointCount = 2;
    p.Storage = {0.0f, 0.246f, 9.0f};
    p.Discharge = {0.0f, 0.0283f, 9.0f};
    p.MaxConveyedFlow = 0.1f;
    p.Slope = 2.0f;
    p.Elevation = 500.0f;
    const Project before = p;

    p.Units = "US";
    ApplyUnits(p);

    struct Case {
        const char* field;
        float actual, expected;
    };
    const Case cases[] = {
        {"TotalArea", p.TotalArea, 10.0f / 0.4047f},
        {"SettlingVelocity[0]", p.SettlingVelocity[0], 1.0f},
        {"SettlingVelocity[1]", p.SettlingVelocity[1], 2.0f},
        {"SettlingVelocity[2] beyond ParticleCount", p.SettlingVelocity[2], 7.0f},
        {"ImpDepressionStorage", p.ImpDepressionStorage, 1.0f},
        {"PervDepressionStorage", p.PervDepressionStorage, 2.0f},
        {"MaxInfiltration", p.MaxInfiltration, 2.44f},
        {"MinInfiltration", p.MinInfiltration, 0.4f},
        {"Evaporation", p.Evaporation, 4.05f / 25.4f},
        {"DryWeatherFlow", p.DryWeatherFlow, 1.0f},
        {"DiverterMaxFlow", p.DiverterMaxFlow, 2.0f},
        {"Width", p.Width, 10.0f},
        {"SandLoad", p.SandLoad, 1.0f},
        {"PeakIntensity", p.PeakIntensity, 0.5f},
        {"Storage[1]", p.Storage[1], 2.0f},
        {"Storage[2] beyond StoragePointCount", p.Storage[2], 9.0f},
        {"Discharge[1]", p.Discharge[1], 1.0f},
        {"MaxConveyedFlow", p.MaxConveyedFlow, 3.53f}, // 3.5336 cfs to 3 significant digits
        {"Slope", p.Slope, 2.0f},
        {"Elevation", p.Elevation, 500.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.actual, c.expected, c.expected * kRelativeTolerance) << c.field;
    EXPECT_EQ(p.PreviousUnits, "US");

    // Applying again without a change of units converts nothing.
    const Project once = p;
    ApplyUnits(p);
    EXPECT_EQ(p, once);
    EXPECT_NE(before, once);
}

TEST(ApplyUnits, RoundTripsAreaAndLeavesNoDiverterAlone) {
    Project p = metricProject();
    p.TotalArea = 10.0f; // ha
    p.DiverterMaxFlow = kNoDiverter;
    p.Units = "US";
    ApplyUnits(p);
    EXPECT_EQ(p.DiverterMaxFlow, kNoDiverter);
    p.Units = "Metric";
    ApplyUnits(p);
    EXPECT_NEAR(p.TotalArea, 10.0f, 10.0f * kRelativeTolerance);
    EXPECT_EQ(p.DiverterMaxFlow, kNoDiverter);
    EXPECT_EQ(p.PreviousUnits, "Metric");
}

TEST(ApplyUnits, AustralianStorageIsCubicMetres) {
    Project p = metricProject();
    p.Region = "Australia";
    p.StoragePointCount = 2;
    p.Storage[1] = 500.0f; // cu-m
    p.Units = "US";
    ApplyUnits(p);
    EXPECT_NEAR(p.Storage[1], 500.0f / 10000.0f / 0.123f, 1e-6f); // 0.4065 ac-ft
    p.Units = "Metric";
    ApplyUnits(p);
    EXPECT_NEAR(p.Storage[1], 500.0f, 500.0f * kRelativeTolerance);
}

TEST(ApplyUnits, UnknownUnitsConvertNothing) {
    Project p = metricProject();
    p.TotalArea = 10.0f;
    p.Units = "Imperial";
    ApplyUnits(p);
    EXPECT_EQ(p.TotalArea, 10.0f);
    EXPECT_EQ(p.PreviousUnits, "Metric");
}
