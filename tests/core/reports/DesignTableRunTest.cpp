// MakeDesignTable's run against the built engine on a one-year shipped record (CO1443, 2013): the
// ".tbl" name rule, the old table replaced only by a whole new one (kept by a failed, stopped or cancelled
// table), the station checks, the results emptied, the engine's error, and the time T1 announces.
#include "core/run/DesignTableRun.h"
#include "core/project/ProjectOperations.h"
#include "core/run/EngineHost.h"
#include "core/run/EngineLibrary.h"
#include "core/run/ModelCatalogue.h"
#include "core/startup/ProjectCommands.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

using namespace tarnsize;

namespace {

const QString kSource = QStringLiteral(TARNSIZE_SOURCE_DIR);
const QString kOneYearRecord = kSource + "/install/Rainfall/CO1443.ndc";
const QString kNotNdc = kSource + "/tests/engine/data/not_ndc.ndc";

QStringList Lines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

class DesignTableRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        install = dir.path();
        ASSERT_TRUE(QDir(install).mkpath("Rainfall"));
        ASSERT_TRUE(QFile::copy(kOneYearRecord, install + "/Rainfall/ON0025.ndc"));
    }

    // A new metric "Australia" project on station ON 25 (the one-year record).
    Project StationProject(const QString& units = "Metric") {
        Project p;
        p.Region = "Australia";
        ApplyRegion(p);
        NewProject(p, units);
        p.InstallFolder = install;
        p.TargetTss = 80.0f;
        p.StationCode = "ON";
        p.StationId = "25";
        p.StationLocation = "Test gauge";
        p.StartYear = p.EndYear = 2013;
        p.RainfallFilePath = install + "/Rainfall/ON0025.ndc";
        return p;
    }

    DesignTableOutcome Run(Project& p) {
        DesignTableRun run(engine, RunFolders{install, install + "/work"});
        return run.run(p);
    }

    QTemporaryDir dir;
    QString install;
    EngineLibrary engine{QStringLiteral(TARNSIZE_BIN_DIR)};
};

TEST_F(DesignTableRunTest, StationOn25WritesOn0025InTheInstallFolderInPlaceOfTheOldTable) {
    const QString table = install + "/ON0025.tbl";
    {
        QFile old(table);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("stale table\n");
    }
    Project p = StationProject();
    const DesignTableOutcome outcome = Run(p);
    ASSERT_TRUE(outcome.completed()) << (outcome.message ? outcome.message->text.toStdString() : "");
    EXPECT_EQ(outcome.tablePath, table);
    EXPECT_EQ(p.DesignTableFilePath, table);
    EXPECT_EQ(p.DesignTableMode, 0);
    const QStringList lines = Lines(table);
    ASSERT_EQ(lines.size(), 75); // heading and 74 drainage areas
    EXPECT_TRUE(lines.first().startsWith(" AREA"));
    EXPECT_EQ(lines.last().split(',').first().trimmed(), "7.40");
    // A design table writes no report: the working folder keeps none of the engine's files.
    EXPECT_FALSE(QFile::exists(install + "/work/temp.out"));
}

TEST_F(DesignTableRunTest, TheLastAreaIsTwentyAcresInUsUnits) {
    Project p = StationProject("US");
    ASSERT_TRUE(Run(p).completed());
    const QStringList lines = Lines(install + "/ON0025.tbl");
    ASSERT_EQ(lines.size(), 75);
    EXPECT_EQ(lines.last().split(',').first().trimmed(), "20.00");
}

TEST_F(DesignTableRunTest, StationChecksStopBeforeTheEngineAndTheOldTableStays) {
    struct Case {
        const char* name;
        QString recordPath;
        Message expected;
    } cases[] = {
        {"no station", QString(), RainfallStationMissing()},
        {"missing record", install + "/elsewhere/ZZ0099.ndc", RainfallStationFileMissing()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Project p = StationProject();
        p.StationCode = "ZZ";
        p.StationId = "99";
        p.RainfallFilePath = c.recordPath;
        QFile old(install + "/ZZ0099.tbl");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.close();
        const DesignTableOutcome outcome = Run(p);
        EXPECT_EQ(outcome.status, DesignTableOutcome::Status::Stopped);
        ASSERT_TRUE(outcome.message.has_value());
        EXPECT_EQ(outcome.message->title, c.expected.title);
        EXPECT_EQ(outcome.message->text, c.expected.text);
        EXPECT_TRUE(QFile::exists(install + "/ZZ0099.tbl"));
    }
}

TEST_F(DesignTableRunTest, NoAreaIsNeededAndTheResultsOfTheLastRunAreEmptied) {
    Project p = StationProject();
    p.TotalArea = p.ImperviousArea = 0.0f; // a run would stop with W1
    p.ResultsAvailable = true;
    p.ModelRemoval[0] = 55.0f;
    p.RunoffTreated[0] = 90.0f;
    p.RecommendedModel = 3;
    ASSERT_TRUE(Run(p).completed());
    EXPECT_FALSE(p.ResultsAvailable);
    EXPECT_EQ(p.ModelRemoval[0], 0.0f);
    EXPECT_EQ(p.RunoffTreated[0], 0.0f);
    EXPECT_EQ(p.RecommendedModel, -1);
}

TEST_F(DesignTableRunTest, TheEnginesRecordErrorEndsTheTableWithItsMessageAndKeepsTheOldTable) {
    {
        QFile old(install + "/ON0025.tbl");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier table\n");
    }
    ASSERT_TRUE(QFile::remove(install + "/Rainfall/ON0025.ndc"));
    ASSERT_TRUE(QFile::copy(kNotNdc, install + "/Rainfall/ON0025.ndc"));
    Project p = StationProject();
    const DesignTableOutcome outcome = Run(p);
    EXPECT_EQ(outcome.status, DesignTableOutcome::Status::EngineFailed);
    ASSERT_TRUE(outcome.message.has_value());
    EXPECT_EQ(outcome.message->title, "File Error");
    EXPECT_EQ(outcome.message->text, "File is not in NDC Format");
    EXPECT_EQ(Lines(install + "/ON0025.tbl"), QStringList{"earlier table"});
    EXPECT_TRUE(QDir(install + "/work").entryList({".run-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
    EXPECT_EQ(p.DesignTableMode, 0);
}

TEST_F(DesignTableRunTest, ACancelStopsTheEngineKeepsTheOldTableAndLeavesNoWorkingFiles) {
    // The table is stopped from another thread: as the engine reports its first progress, or before it
    // starts. An old table and working files are there before.
    struct CancellingHost final : EngineHost {
        void progressOpen(const QString&, const QString&, const QString&, const QString&, int, int) override {}
        void progressUpdate(const QString&, const QString&, const QString&, int position) override {
            last = position;
            if (run && !asked) std::thread([this] { run->requestCancel(); }).join();
            asked = true;
        }
        void progressClose() override {}
        void errorDialog(const QString&, const QString& text, const QString&) override { errors << text; }
        DesignTableRun* run = nullptr;
        bool asked = false;
        int last = -1;
        QStringList errors;
    };
    for (const bool beforeRun : {false, true}) {
        SCOPED_TRACE(beforeRun);
        const QString work = install + "/work";
        ASSERT_TRUE(QDir().mkpath(work));
        for (const QString& path : {install + "/ON0025.tbl", work + "/temp.out", work + "/temp.tsf"}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("earlier");
        }
        Project p = StationProject();
        CancellingHost host;
        DesignTableRun run(engine, RunFolders{install, work}, &host);
        host.run = &run;
        if (beforeRun) run.requestCancel();
        const DesignTableOutcome outcome = run.run(p);
        EXPECT_EQ(outcome.status, DesignTableOutcome::Status::Cancelled);
        EXPECT_TRUE(host.errors.isEmpty()) << host.errors.join('|').toStdString();
        EXPECT_LT(host.last, 74); // stopped before its end
        EXPECT_EQ(Lines(install + "/ON0025.tbl"), QStringList{"earlier"});
        EXPECT_TRUE(QDir(work).entryList({".run-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
        for (const char* name : {"temp.out", "temp.tsf", "rain.tsf"}) EXPECT_FALSE(QFile::exists(work + "/" + name));
        EXPECT_EQ(p.DesignTableMode, 0);
    }
}

TEST(DesignTableTextTest, T1StatesTheTimeOfTheStationsRecord) {
    struct Case {
        int years;
        const char* ending;
    } cases[] = {
        {0, "Please select a rainfall station to see how long the table takes."},
        {1, "Please allow about 1 second to generate table (1 year of record)."},
        {31, "Please allow about 4 seconds to generate table (31 years of record)."},
        {500, "Please allow about 50 seconds to generate table (500 years of record)."},
        {1000, "Please allow about 2 minutes to generate table (1000 years of record)."},
    };
    for (const Case& c : cases) {
        const QString text = DesignTableIntroText(c.years);
        EXPECT_TRUE(
            text.startsWith("The design table may be used as a quick reference.  The table is based on parameters "
                            "specified in previous steps (except drainage area and imperviousness).  "));
        EXPECT_TRUE(text.endsWith(c.ending)) << text.toStdString();
        EXPECT_FALSE(text.contains("45 to 60 minutes"));
    }
}

} // namespace
