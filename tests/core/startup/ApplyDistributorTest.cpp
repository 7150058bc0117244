#include "core/startup/ApplyDistributor.h"

#include "core/project/Project.h"
#include "core/startup/EditionSettings.h"

#include <gtest/gtest.h>

namespace tarnsize {
namespace {

constexpr float kAreaTolerance = 0.01f;     // ac or ha
constexpr float kHectaresPerAcre = 0.4047f; // ha/ac

// The project as the program has it after start-up: "Dostra", metric, "Australia".
Project StartedProject(EditionSettings& edition) {
    Project p;
    p.InstallFolder = "/opt/tarnsize";
    p.Distributor = "Dostra";
    EXPECT_TRUE(ApplyDistributor(p, edition));
    p.TotalArea = 10.0f; // ha
    return p;
}

TEST(ApplyDistributor, SwitchesBrandUnitsRegionCatalogueAndHelpFile) {
    const struct {
        const char *distributor, *units, *region, *brand, *firstModel, *helpFile;
        float area;
        int psdCode; // the distributor's default distribution, selected in the rebuilt list
        const char* psdName;
        float firstVelocity; // its first settling velocity in the distributor's units
    } cases[] = {
        {"Quarnell", "US", "United States", "Brennex", "BRX 450i", "quarnellcd.html", 10.0f / kHectaresPerAcre, 3,
         "OK-110 (sand only)", 0.0012f},
        {"Brennex", "Metric", "Canada", "Brennex", "BRX 300", "OrlacqCD.html", 10.0f, 3, "OK-110 (sand only)",
         0.0012f * 0.0283f},
        {"Pellory", "Metric", "Canada", "Brennex", "BRX 300", "PelloryCD.html", 10.0f, 3, "OK-110 (sand only)",
         0.0012f * 0.0283f},
        {"Dostra", "Metric", "Australia", "Kavelint", "BRX 2", "DostraCD.html", 10.0f, 11, "Roads & Hardstand", 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distributor);
        EditionSettings edition;
        Project p = StartedProject(edition);
        p.Distributor = c.distributor;
        ASSERT_TRUE(ApplyDistributor(p, edition));
        EXPECT_EQ(p.Units, QString::fromLatin1(c.units));
        EXPECT_EQ(p.PreviousUnits, QString::fromLatin1(c.units)); // the record was converted
        EXPECT_EQ(p.Region, QString::fromLatin1(c.region));
        EXPECT_EQ(p.BrandName, QString::fromLatin1(c.brand));
        EXPECT_EQ(p.ModelNames[0], QString::fromLatin1(c.firstModel));
        EXPECT_NEAR(p.TotalArea, c.area, kAreaTolerance);
        EXPECT_EQ(edition.Distributor, QString::fromLatin1(c.distributor));
        EXPECT_EQ(edition.HelpFile, QStringLiteral("/opt/tarnsize/") + c.helpFile);
        EXPECT_EQ(p.PsdIndex, c.psdCode);
        EXPECT_EQ(p.PsdName, QString::fromLatin1(c.psdName));
        EXPECT_EQ(p.ParticleCount, p.PsdCount);
        EXPECT_FLOAT_EQ(p.SettlingVelocity[0], c.firstVelocity);
    }
}

TEST(ApplyDistributor, AnotherDistributorTextChangesNothing) {
    EditionSettings edition;
    Project p = StartedProject(edition);
    p.Distributor = "Ordwin";
    EXPECT_FALSE(ApplyDistributor(p, edition));
    EXPECT_EQ(p.Units, "Metric");
    EXPECT_EQ(p.Region, "Australia");
    EXPECT_EQ(p.BrandName, "Kavelint");
    EXPECT_EQ(p.TotalArea, 10.0f);
    EXPECT_EQ(edition.Distributor, "Dostra");
    EXPECT_EQ(edition.HelpFile, "/opt/tarnsize/DostraCD.html");
}

} // namespace
} // namespace tarnsize
