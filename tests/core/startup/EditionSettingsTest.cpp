#include "core/startup/EditionSettings.h"

#include <gtest/gtest.h>

namespace tarnsize {
namespace {

const QString kInstall = QStringLiteral("/opt/tarnsize");
constexpr double kEvaporationTolerance = 1e-9; // in/day

struct DistributorCase {
    const char* distributor;
    const char* brand;
    const char* units;
    const char* region;
    const char* distributionLabel;
    int logo;
    bool logoFile;
    int psdCode;
    double evaporationInPerDay;
};

TEST(EditionSettings, AppliesEachDistributorsSettingsOverTheStartUpState) {
    const DistributorCase cases[] = {
        {"Brennex", "Brennex", "Metric", "Canada", "", -1, false, 3, 0.1},
        {"Pellory", "Brennex", "Metric", "Canada", "", -1, false, 3, 0.1},
        {"Quarnell", "Brennex", "US", "United States", "USA Distribution", 0, true, 3, 0.1},
        {"Dostra", "Kavelint", "Metric", "Australia", "Australian Distribution", 3, true, 11, 4.05 / 25.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distributor);
        EditionSettings e;
        ASSERT_TRUE(e.Apply(QString::fromLatin1(c.distributor), kInstall));
        EXPECT_EQ(e.Distributor, QString::fromLatin1(c.distributor));
        EXPECT_EQ(e.BrandName, QString::fromLatin1(c.brand));
        EXPECT_EQ(e.DefaultUnits, QString::fromLatin1(c.units));
        EXPECT_EQ(e.DefaultRegion, QString::fromLatin1(c.region));
        EXPECT_EQ(e.DistributionLabel, QString::fromLatin1(c.distributionLabel));
        EXPECT_EQ(e.AffiliateLogo, c.logo);
        EXPECT_EQ(e.AffiliateLogoFile, c.logoFile ? kInstall + "/affiliatelogo.jpg" : QString());
        EXPECT_EQ(e.NewProjectPsdCode, c.psdCode);
        EXPECT_NEAR(e.DefaultEvaporationInPerDay, c.evaporationInPerDay, kEvaporationTolerance);
        // Contact texts: web address, e-mail, telephone and company line joined by CR LF.
        EXPECT_EQ(e.ContactLine.split("\r\n").size(), 4);
        EXPECT_FALSE(e.ContactBlock.isEmpty());
    }
}

TEST(EditionSettings, ContactTextsAreTheMakersForBrennexAndDostraAndTheDistributorsOtherwise) {
    EditionSettings brennex, dostra, pellory, quarnell;
    brennex.Apply("Brennex", kInstall);
    dostra.Apply("Dostra", kInstall);
    pellory.Apply("Pellory", kInstall);
    quarnell.Apply("Quarnell", kInstall);
    EXPECT_EQ(brennex.ContactLine, dostra.ContactLine);
    EXPECT_EQ(brennex.ContactBlock, dostra.ContactBlock);
    EXPECT_NE(pellory.ContactLine, brennex.ContactLine);
    EXPECT_NE(quarnell.ContactLine, brennex.ContactLine);
    EXPECT_NE(quarnell.ContactLine, pellory.ContactLine);
}

// The entries marked "unchanged" keep what the distributor applied before left there.
TEST(EditionSettings, UnchangedEntriesKeepThePreviousDistributorsValues) {
    EditionSettings maker;
    maker.Apply("Brennex", kInstall);
    EditionSettings dostraAlone;
    dostraAlone.Apply("Dostra", kInstall);
    const SidePanelLinks makerLinks = maker.Links;
    const SidePanelLinks dostraLinks = dostraAlone.Links;
    ASSERT_NE(makerLinks, dostraLinks);

    struct Case {
        QStringList sequence;
        QString mainLineCode;
        bool showOilLine;
        SidePanelLinks links;
    };
    const Case cases[] = {
        {{"Dostra"}, "", false, dostraLinks}, // start-up: texts empty, oil line off
        {{"Dostra", "Quarnell"}, "", false, dostraLinks},
        {{"Dostra", "Pellory"}, "", true, dostraLinks},
        {{"Brennex", "Quarnell"}, "BRX", true, makerLinks},
        {{"Brennex", "Dostra"}, "BRX", true, dostraLinks},
        {{"Brennex", "Dostra", "Pellory"}, "BRX", true, dostraLinks},
        {{"Dostra", "Brennex"}, "BRX", true, makerLinks},
        {{"Quarnell"}, "", false, SidePanelLinks{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sequence.join(" > ").toStdString());
        EditionSettings e;
        for (const QString& d : c.sequence) ASSERT_TRUE(e.Apply(d, kInstall));
        EXPECT_EQ(e.MainLineCode, c.mainLineCode);
        EXPECT_EQ(e.ShowOilLine, c.showOilLine);
        EXPECT_EQ(e.Links, c.links);
    }
}

TEST(EditionSettings, AnotherDistributorTextAppliesNoSettings) {
    EditionSettings e;
    ASSERT_TRUE(e.Apply("Quarnell", kInstall));
    const EditionSettings before = e;
    for (const char* other : {"", "quarnell", "Ordwin", "Brennex "}) {
        EXPECT_FALSE(e.Apply(QString::fromLatin1(other), kInstall)) << other;
        EXPECT_EQ(e.Distributor, before.Distributor);
        EXPECT_EQ(e.BrandName, before.BrandName);
        EXPECT_EQ(e.DefaultUnits, before.DefaultUnits);
        EXPECT_EQ(e.ContactLine, before.ContactLine);
    }
}

TEST(EditionSettings, HelpFileFollowsTheDistributorAndRegion) {
    const struct {
        const char* distributor;
        const char* region;
        const char* file;
    } cases[] = {
        {"Brennex", "Europe", "zumbritcd.html"},       {"Brennex", "Australia", "kavelintcd.html"},
        {"Brennex", "Asia", "kavelintcd.html"},        {"Brennex", "Canada", "OrlacqCD.html"},
        {"Brennex", "United States", "OrlacqCD.html"}, {"Wendmoor", "Europe", "zumbritcd.html"},
        {"Pimsett", "Asia", "kavelintcd.html"},        {"Ordwin", "Canada", "OrlacqCD.html"},
        {"Pellory", "Europe", "PelloryCD.html"},       {"Quarnell", "Australia", "quarnellcd.html"},
        {"Dostra", "Canada", "DostraCD.html"},         {"Unknown", "Canada", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelpFileName(c.distributor, c.region), QString::fromLatin1(c.file))
            << c.distributor << " " << c.region;

    EditionSettings e;
    e.Apply("Brennex", kInstall);
    e.ChooseHelpFile("Europe", kInstall);
    EXPECT_EQ(e.HelpFile, kInstall + "/zumbritcd.html");
    e.Distributor = "Someone else"; // no rule: the help file stays
    e.ChooseHelpFile("Canada", kInstall);
    EXPECT_EQ(e.HelpFile, kInstall + "/zumbritcd.html");
}

TEST(EditionSettings, AppTitleNamesTheBrand) {
    EXPECT_EQ(AppTitle("Kavelint"), QStringLiteral("Tarnvale for Kavelint"));
}

} // namespace
} // namespace tarnsize
