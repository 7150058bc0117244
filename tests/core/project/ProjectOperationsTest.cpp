#include "core/project/ProjectOperations.h"
#include "core/project/NumberFormat.h"
#include "core/startup/ProjectCommands.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace tarnsize;

namespace {

// An installation folder holding the working files of a run and files that must survive.
struct InstallFolder {
    QTemporaryDir dir;
    InstallFolder() {
        QDir(dir.path()).mkdir("Rainfall");
        for (const char* name :
             {"temp.svg", "temp001.jpg", "temp002.pdf", "temp01.doc", "Rainfall/temp.out", "Rainfall/temp.tsf",
              "Rainfall/rain.tsf", "Rainfall/WA0042.ndc", "Sizing.db", "template_br.html"})
            touch(name);
    }
    void touch(const QString& name) const {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
    }
    bool has(const QString& name) const { return QFile::exists(dir.filePath(name)); }
    void expectOnlyKeptFilesLeft() const {
        for (const char* gone : {"temp.svg", "temp001.jpg", "temp002.pdf", "temp01.doc", "Rainfall/temp.out",
                                 "Rainfall/temp.tsf", "Rainfall/rain.tsf"})
            EXPECT_FALSE(has(gone)) << gone;
        for (const char* kept : {"Rainfall/WA0042.ndc", "Sizing.db", "template_br.html"})
            EXPECT_TRUE(has(kept)) << kept;
    }
};

Project projectWithResults(const QString& installFolder) {
    Project p;
    p.InstallFolder = installFolder;
    p.ModelRemoval.fill(55.0f);
    p.RunoffTreated.fill(90.0f);
    p.OilModelRemoval.fill(40.0f);
    p.OilRunoffTreated.fill(80.0f);
    p.RecommendedModel = 3;
    p.RecommendedOilModel = 2;
    p.ResultsAvailable = true;
    return p;
}

} // namespace

TEST(NewProject, StartsADostraAustralianProjectInMetricWithRoadsAndHardstand) {
    InstallFolder install;
    Project p = projectWithResults(install.dir.path());
    p.Distributor = "Dostra";
    p.Region = "Australia";
    p.Units = "US";
    p.PreviousUnits = "US";
    p.TotalArea = 5.0f;
    p.Width = 123.0f;
    p.ProjectName = "Old site";
    p.TargetTss = 80.0f;
    p.OptionalObjectiveType = kObjectiveRunoffVolume;
    p.OptionalObjectiveValue = 90.0f;
    p.DiverterMaxFlow = 2.0f;
    p.LoadingMethod = 2;
    p.LoadingOption = 2;
    p.BuildupEmc = 300.0f;

    NewProject(p, "Metric", QDate(2026, 12, 12));

    EXPECT_EQ(p.Units, "Metric");
    EXPECT_EQ(p.PreviousUnits, "Metric");
    EXPECT_EQ(p.Region, "Australia");
    EXPECT_EQ(p.PsdIndex, 11);
    EXPECT_EQ(p.PsdName, "Roads & Hardstand");
    EXPECT_EQ(p.ParticleCount, 6);
    EXPECT_FLOAT_EQ(p.ImpDepressionStorage, 0.508f);
    EXPECT_FLOAT_EQ(p.MaxInfiltration, 61.976f);
    EXPECT_NEAR(p.Evaporation, 4.05f, 1e-5f); // mm/day for "Dostra"
    EXPECT_EQ(p.TargetTss, 1.0f);
    EXPECT_EQ(p.OptionalObjectiveType, kObjectiveNone);
    EXPECT_EQ(p.OptionalObjectiveValue, 0.0f);
    EXPECT_EQ(p.DiverterMaxFlow, kNoDiverter);
    EXPECT_EQ(p.LoadingMethod, 0);
    EXPECT_EQ(p.LoadingOption, 0);
    EXPECT_EQ(p.BuildupEmc, 125.0f);
    EXPECT_EQ(p.TotalArea, 0.0f);
    EXPECT_EQ(p.Width, 0.0f);
    EXPECT_TRUE(p.ProjectName.isEmpty());
    EXPECT_EQ(p.ProjectDate, ShortDateText(QDate(2026, 12, 12)));
    EXPECT_EQ(p.ReportFilePath, install.dir.path() + "/Rainfall/temp.out");
    EXPECT_EQ(p.StoragePointCount, 1);
    EXPECT_FALSE(p.ResultsAvailable);
    EXPECT_EQ(p.RecommendedModel, -1);
    EXPECT_EQ(p.ModelRemoval[0], 0.0f);
    install.expectOnlyKeptFilesLeft();
}

TEST(NewProject, OtherListsKeepDistributionThreeWithItsCode) {
    Project p;
    p.Distributor = "Brennex";
    p.Region = "Canada";
    p.Units = "Metric";
    p.PreviousUnits = "Metric";
    NewProject(p, "Metric", QDate(2026, 1, 2));
    EXPECT_EQ(p.PsdIndex, 3);
    EXPECT_EQ(p.PsdName, "OK-110 (sand only)");
    EXPECT_EQ(p.ParticleCount, 7);
    EXPECT_FLOAT_EQ(p.Evaporation, 2.54f);
    // US defaults reached through the unit switch.
    NewProject(p, "US", QDate(2026, 1, 2));
    EXPECT_NEAR(p.ImpDepressionStorage, 0.02f, 1e-6f);
    EXPECT_NEAR(p.Evaporation, 0.1f, 1e-6f);
}

TEST(ResetDefaults, SiteDefaultsFollowUnitsAndDistributorAndRecomputeWidth) {
    struct Case {
        QString units, distributor;
        float depression, infiltration, evaporation, width;
    };
    const Case cases[] = {
        {"US", "Brennex", 0.02f, 2.44f, 0.1f, static_cast<float>(2 * std::sqrt(43560.0))},
        {"US", "Dostra", 0.02f, 2.44f, 4.05f / 25.4f, static_cast<float>(2 * std::sqrt(43560.0))},
        {"Metric", "Brennex", 0.508f, 61.976f, 2.54f, 200.0f},
        {"Metric", "Dostra", 0.508f, 61.976f, 4.05f, 200.0f},
    };
    for (const Case& c : cases) {
        Project p;
        p.Units = c.units;
        p.Distributor = c.distributor;
        p.TotalArea = 1.0f;
        p.Slope = 7.0f;
        p.MaintenanceMonths = 3;
        p.FrozenStartMonth = 12;
        ResetSiteDefaults(p);
        const std::string what = (c.units + " " + c.distributor).toStdString();
        EXPECT_NEAR(p.ImpDepressionStorage, c.depression, 1e-5f) << what;
        EXPECT_NEAR(p.MaxInfiltration, c.infiltration, 1e-4f) << what;
        EXPECT_NEAR(p.Evaporation, c.evaporation, 1e-5f) << what;
        EXPECT_NEAR(p.Width, c.width, 1e-3f) << what;
        EXPECT_EQ(p.Slope, 2.0f) << what;
        EXPECT_EQ(p.MaintenanceMonths, 12) << what;
        EXPECT_EQ(p.FrozenStartMonth, 0) << what;
    }
}

TEST(ResetDefaults, LoadingDefaultsKeepMethodAndMonths) {
    Project p;
    p.LoadingMethod = 3;
    p.PowerWinterStartMonth = 11;
    p.Emc = 1.0f;
    p.PowerWashoffExponent = 9.0f;
    ResetLoadingDefaults(p);
    EXPECT_EQ(p.Emc, 125.0f);
    EXPECT_EQ(p.PowerWashoffExponent, 1.15f);
    EXPECT_EQ(p.LoadingMethod, 3);
    EXPECT_EQ(p.PowerWinterStartMonth, 11);
}

TEST(ClearResults, EmptiesResultsAndDeletesWorkingFilesUnlessSuspended) {
    InstallFolder install;
    Project p = projectWithResults(install.dir.path());
    p.SuspendResultClearing = true;
    const Project suspended = p;
    ClearResults(p);
    EXPECT_EQ(p, suspended);
    EXPECT_TRUE(install.has("Rainfall/temp.out"));

    p.SuspendResultClearing = false;
    ClearResults(p);
    EXPECT_FALSE(p.ResultsAvailable);
    EXPECT_EQ(p.RecommendedModel, -1);
    EXPECT_EQ(p.RecommendedOilModel, -1);
    for (float v : p.ModelRemoval) EXPECT_EQ(v, 0.0f);
    for (float v : p.RunoffTreated) EXPECT_EQ(v, 0.0f);
    for (float v : p.OilModelRemoval) EXPECT_EQ(v, 0.0f);
    for (float v : p.OilRunoffTreated) EXPECT_EQ(v, 0.0f);
    install.expectOnlyKeptFilesLeft();
}

TEST(ClearResults, AUnitsChangeClearsResultsOnlyWhenTheUnitsDiffer) {
    InstallFolder install;
    Project p = projectWithResults(install.dir.path());
    p.Units = p.PreviousUnits = "US";
    p.TotalArea = 1.0f;
    EXPECT_FALSE(ChangeUnits(p, "US"));
    EXPECT_TRUE(p.ResultsAvailable);
    EXPECT_TRUE(install.has("Rainfall/temp.out"));
    EXPECT_TRUE(ChangeUnits(p, "Metric"));
    EXPECT_FLOAT_EQ(p.TotalArea, 0.4047f);
    EXPECT_FALSE(p.ResultsAvailable);
    install.expectOnlyKeptFilesLeft();
}

TEST(FillEngineParameters, FillsTheThreeArraysInTheEngineOrder) {
    Project p;
    int32_t* ints[] = {
        &p.LoadingMethod, &p.Flocculation,    &p.MaintenanceMonths,     &p.PsdCount,           &p.StartYear,
        &p.EndYear,       &p.SandStartMonth,  &p.SandEndMonth,          &p.FrozenStartMonth,   &p.FrozenEndMonth,
        &p.AnnualResults, &p.DesignTableMode, &p.PowerWinterStartMonth, &p.PowerWinterEndMonth};
    float* site[] = {&p.TotalArea,
                     &p.Imperviousness,
                     &p.Width,
                     &p.ImpDepressionStorage,
                     &p.PervDepressionStorage,
                     &p.Slope,
                     &p.MaxInfiltration,
                     &p.MinInfiltration,
                     &p.DecayRate,
                     &p.RegenerationRate,
                     &p.Evaporation,
                     &p.PervManningN,
                     &p.ImpManningN};
    float* loading[] = {
        &p.AvailabilityA, &p.AvailabilityB,   &p.AvailabilityC,      &p.AvailabilitySize,     &p.Emc,     &p.BuildupEmc,
        &p.BuildupPower,  &p.WashoffExponent, &p.PowerWashoffFactor, &p.PowerWashoffExponent, &p.SandLoad};
    for (int i = 0; i < 14; ++i) *ints[i] = 100 + i;
    for (int i = 0; i < 13; ++i) *site[i] = 200.0f + i;
    for (int i = 0; i < 11; ++i) *loading[i] = 300.0f + i;

    const EngineParameters e = FillEngineParameters(p);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(e.integers[i], 100 + i) << "integer " << i + 1;
    for (int i = 0; i < 13; ++i) EXPECT_EQ(e.site[i], 200.0f + i) << "site " << i + 1;
    for (int i = 0; i < 11; ++i) EXPECT_EQ(e.loading[i], 300.0f + i) << "loading " << i + 1;
}

TEST(SiteEdits, AreaSetsWidthInEachUnitSystem) {
    struct Case {
        QString units, text;
        float area;
        QString widthShown;
    };
    const Case cases[] = {{"Metric", "1", 1.0f, "200"},
                          {"US", "1", 1.0f, "417"},
                          {"Metric", "", 0.0f, "123"},
                          {"Metric", "abc", 0.0f, "123"},
                          {"US", "2.5", 2.5f, "660"}};
    for (const Case& c : cases) {
        Project p;
        p.Units = c.units;
        p.Width = 123.0f;
        EditArea(p, c.text);
        EXPECT_EQ(p.TotalArea, c.area) << c.text.toStdString();
        EXPECT_EQ(FormatPattern(p.Width, "######"), c.widthShown)
            << c.units.toStdString() << " " << c.text.toStdString();
    }
}

TEST(SiteEdits, ImperviousnessCapsAtHundredAndNeedsAnArea) {
    Project p;
    const ImperviousnessEdit noArea = EditImperviousness(p, "60");
    EXPECT_TRUE(noArea.clearAreaBox);
    EXPECT_EQ(p.ImperviousArea, 0.0f);
    EXPECT_FLOAT_EQ(p.ImperviousFraction, 0.6f);

    EditArea(p, "2");
    EXPECT_FLOAT_EQ(p.ImperviousArea, 1.2f);

    const ImperviousnessEdit capped = EditImperviousness(p, "150");
    EXPECT_EQ(capped.boxText, "100");
    EXPECT_FALSE(capped.clearAreaBox);
    EXPECT_EQ(p.ImperviousFraction, 1.0f);
    EXPECT_EQ(p.Imperviousness, 100.0f);
    EXPECT_FLOAT_EQ(p.ImperviousArea, 2.0f);

    EditImperviousness(p, "");
    EXPECT_EQ(p.ImperviousFraction, 0.0f);
    EditArea(p, "3");
    EXPECT_EQ(p.ImperviousArea, 0.0f);
}
