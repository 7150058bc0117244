#include "core/startup/StartupSession.h"

#include "core/project/Project.h"
#include "core/project/ProjectFile.h"
#include "core/startup/ProjectCommands.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarnsize {
namespace {

constexpr float kMetricTolerance = 1e-4f; // mm, mm/day

void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

// An installation folder holding the shipped database and a Rainfall folder.
class StartupSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(install.path()).mkdir("Rainfall"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARNSIZE_BIN_DIR "/Sizing.db"), install.filePath("Sizing.db")));
    }
    QString InInstall(const QString& name) const { return install.filePath(name); }

    QTemporaryDir install;
    QTemporaryDir userBase;
};

TEST_F(StartupSessionTest, StartsAsDostraAfterDeletingTheWorkingFilesOfAnEarlierRun) {
    for (const char* f : {"temp.svg", "temp001.jpg", "Rainfall/temp.out", "Rainfall/temp.tsf", "Rainfall/rain.tsf",
                          "Manual.pdf", "Rainfall/CO3005.ndc"})
        Touch(InInstall(f));

    StartupSession session(InstallFolder::At(install.path()));
    Project project;
    ASSERT_FALSE(session.Start(project, userBase.path(), "tarnsize").has_value());

    for (const char* gone : {"temp.svg", "temp001.jpg", "Rainfall/temp.out", "Rainfall/temp.tsf", "Rainfall/rain.tsf"})
        EXPECT_FALSE(QFile::exists(InInstall(gone))) << gone;
    EXPECT_TRUE(QFile::exists(InInstall("Manual.pdf")));
    EXPECT_TRUE(QFile::exists(InInstall("Rainfall/CO3005.ndc")));

    EXPECT_TRUE(session.database().isOpen());
    EXPECT_EQ(project.InstallFolder, install.path());
    EXPECT_EQ(project.Edition, "CD");
    EXPECT_EQ(project.Distributor, "Dostra");
    EXPECT_EQ(project.BrandName, "Kavelint");
    EXPECT_EQ(project.Units, "Metric");
    EXPECT_EQ(project.Region, "Australia");
    EXPECT_EQ(project.StationStateFilter, " All");
    EXPECT_TRUE(project.StationKey.isEmpty());
    EXPECT_EQ(project.VersionText, QStringLiteral(TARNSIZE_VERSION));
    // the new project's defaults, set in US units and converted to the distributor's metric units
    EXPECT_NEAR(project.ImpDepressionStorage, 0.508f, kMetricTolerance);
    EXPECT_NEAR(project.Evaporation, 4.05f, kMetricTolerance);
    // the distributor's default distribution, from the Australian list
    EXPECT_EQ(project.PsdIndex, 11);
    EXPECT_EQ(project.PsdName, "Roads & Hardstand");
    EXPECT_EQ(project.ParticleCount, 6);
    EXPECT_FALSE(session.edition().ShowOilLine);
    EXPECT_EQ(session.edition().HelpFile, InInstall("DostraCD.html"));
    EXPECT_EQ(session.userDataFolder(), userBase.path() + "/tarnsize");
    EXPECT_TRUE(QDir(session.userDataFolder()).exists());
    EXPECT_EQ(AppTitle(project.BrandName), "Tarnvale for Kavelint");
}

TEST_F(StartupSessionTest, AMissingDatabaseOrFolderStopsTheStart) {
    ASSERT_TRUE(QFile::remove(InInstall("Sizing.db")));
    StartupSession session(InstallFolder::At(install.path()));
    Project project;
    const auto failure = session.Start(project, userBase.path(), "tarnsize");
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->text.contains("Sizing.db"));
    EXPECT_FALSE(session.database().isOpen());

    StartupSession nowhere(InstallFolder::Resolve({"--install-dir", install.filePath("missing")}, "", install.path()));
    EXPECT_TRUE(nowhere.Start(project, userBase.path(), "tarnsize").has_value());
}

TEST_F(StartupSessionTest, ExitDeletesTheWorkingFilesAndClosesTheDatabase) {
    StartupSession session(InstallFolder::At(install.path()));
    Project project;
    ASSERT_FALSE(session.Start(project, userBase.path(), "tarnsize").has_value());
    const QString user = session.userDataFolder();
    const QStringList gone{user + "/temp000.pdf",         user + "/temp001.jpg",          user + "/temp01.doc",
                           InInstall("Rainfall/tss.tsf"), InInstall("Rainfall/temp.out"), InInstall("temp.svg")};
    const QStringList kept{user + "/report.pdf", user + "/temp1.doc", InInstall("Rainfall/CO3005.ndc"),
                           InInstall("TSS Worksheet.pdf")};
    for (const QString& f : gone + kept) Touch(f);

    session.Exit(project);
    for (const QString& f : gone) EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
    for (const QString& f : kept) EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
    EXPECT_FALSE(session.database().isOpen());
}

// Opening a project saved under "Quarnell": the distributor's settings apply, then the file's own
// units and region.
TEST_F(StartupSessionTest, OpeningAProjectSwitchesTheDistributorThroughTheSessionHooks) {
    StartupSession session(InstallFolder::At(install.path()));
    Project project;
    ASSERT_FALSE(session.Start(project, userBase.path(), "tarnsize").has_value());
    Project saved = project;
    saved.Distributor = "Quarnell";
    saved.Region = "Canada";
    const QString path = InInstall("site.bzp");
    ASSERT_FALSE(WriteProjectFile(saved, path).has_value());

    const auto failure = OpenProjectFile(project, path, session.projectFileHooks());
    ASSERT_FALSE(failure.has_value()) << failure->text.toStdString();
    EXPECT_EQ(project.Distributor, "Quarnell");
    EXPECT_EQ(project.Units, "Metric");
    EXPECT_EQ(project.Region, "Canada");
    EXPECT_EQ(project.BrandName, "Brennex");
    EXPECT_EQ(session.edition().Distributor, "Quarnell");
    EXPECT_EQ(session.edition().DefaultUnits, "US");
    EXPECT_EQ(session.edition().HelpFile, InInstall("quarnellcd.html"));

    // A distributor without settings of its own that the help rule names: its help file for the region.
    saved.Distributor = "Ordwin";
    ASSERT_FALSE(WriteProjectFile(saved, path).has_value());
    ASSERT_FALSE(OpenProjectFile(project, path, session.projectFileHooks()).has_value());
    EXPECT_EQ(session.edition().Distributor, "Quarnell");
    EXPECT_EQ(session.edition().HelpFile, InInstall("OrlacqCD.html"));
}

} // namespace
} // namespace tarnsize
