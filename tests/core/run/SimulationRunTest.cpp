// The run with a fake engine routine bound in place of the library: what reaches the engine, what
// comes back into the project, the three checks and how results are read.
#include "core/run/SimulationRun.h"
#include "core/run/EngineArguments.h"
#include "core/run/EngineHost.h"
#include "core/run/EngineLibrary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include <sys/stat.h>

using namespace tarnsize;

namespace {

// The report the fake engine copies into place. The expected removals, runoff and rates in the
// results test all come from this file.
const QString kReportFixture = QStringLiteral(TARNSIZE_SOURCE_DIR "/tests/core/run/data/report-two-lines.out");

// What the fake engine saw, and what it does: set by each test before the run.
struct FakeEngine {
    // The twenty texts as the engine received them, each built from its pointer and its passed
    // length. Nothing here relies on a terminating zero.
    QList<QByteArray> texts;
    // Storage as it reached the engine, copied before the fake converts it in place. The storage
    // test reads units from here.
    float storage[SEDSIM_MAX_STORAGE_POINTS] = {};
    int32_t storagePoints = 0;
    float site[SEDSIM_SITE_PARAMETER_COUNT] = {};
    int calls = 0;
    // Called with the staged report path (argument 2). If it is null, the engine returns without
    // writing any file, which is how the tests make a missing report.
    std::function<void(const QString& reportPath)> writeOutputs; // the engine's files
    // Makes the fake call the host's error dialog and report completed = 0, returning before any
    // output is written.
    bool failWithDialog = false;
    double continuityErrorPercent = 0.25;                                           // the water balance the run reports
    int32_t startYear = 0, endYear = 0;                                             // the years the engine was given
    std::function<void(char* stationLocation, int32_t length)> editStationLocation; // argument 18
    // A copy of the host table from the last FakeSetHost call. It is reset to empty when the host
    // pointer is null, so each call check on its members also guards against no host.
    SedsimHost host{};
};
// FakeSedsim and FakeSetHost are plain function pointers that cannot capture. They reach the
// current test's engine through this pointer, which SetUp sets and TearDown clears.
FakeEngine* fake = nullptr;

void FakeSetHost(const SedsimHost* host) { fake->host = host ? *host : SedsimHost{}; }

// Stands in for the engine routine. It records the years, the twenty texts, the storage and the
// site values exactly as the run passed them. Only then does it apply the test's edit to argument
// 18, so texts[17] keeps what the run sent. After that it plays one of three endings: a cancel, an
// error dialog, or a good run that writes its files.
void FakeSedsim(char* t1, int32_t n1, char* t2, int32_t n2, char* t3, int32_t n3, char* t4, int32_t n4, char* t5,
                int32_t n5, char* t6, int32_t n6, char* t7, int32_t n7, char* t8, int32_t n8, char* t9, int32_t n9,
                char* t10, int32_t n10, char* t11, int32_t n11, char* t12, int32_t n12, char* t13, int32_t n13,
                char* t14, int32_t n14, char* t15, int32_t n15, char* t16, int32_t n16, char* t17, int32_t n17,
                char* t18, int32_t n18, char* t19, int32_t n19, char* t20, int32_t n20, float*, float* site,
                int32_t* integers, int32_t*, int32_t* storagePoints, float*, float*, float*, float*, float*,
                float* storage, float*, float*, float*, float*, float* runoffTreated, float* removal,
                SedsimRunSummary* summary) {
    ++fake->calls;
    // integers[4] and integers[5] carry the start and end years; the period test checks these
    // values.
    fake->startYear = integers[4];
    fake->endYear = integers[5];
    char* texts[] = {t1, t2, t3, t4, t5, t6, t7, t8, t9, t10, t11, t12, t13, t14, t15, t16, t17, t18, t19, t20};
    const int32_t lengths[] = {n1,  n2,  n3,  n4,  n5,  n6,  n7,  n8,  n9,  n10,
                               n11, n12, n13, n14, n15, n16, n17, n18, n19, n20};
    fake->texts.clear();
    for (int i = 0; i < 20; ++i) fake->texts.append(QByteArray(texts[i], lengths[i]));
    if (fake->editStationLocation) fake->editStationLocation(t18, n18);
    fake->storagePoints = *storagePoints;
    std::copy(storage, storage + SEDSIM_MAX_STORAGE_POINTS, fake->storage);
    std::copy(site, site + SEDSIM_SITE_PARAMETER_COUNT, fake->site);
    // Converts storage in place as the engine does (ha-m to ac-ft) and restores it on return.
    for (int i = 0; i < *storagePoints; ++i) storage[i] *= 8.130081f;
    for (int i = 0; i < *storagePoints; ++i) storage[i] /= 8.130081f;
    // Puts 1.0 in every slot. The results test can then tell that the run took its values from the
    // report and not from these arrays.
    for (int i = 0; i < SEDSIM_MAX_MODELS; ++i) runoffTreated[i] = removal[i] = 1.0f; // overwritten by the report
    // The engine asks its host whether to stop; a stopped call has begun writing its files and removes them.
    if (fake->host.cancel_requested && fake->host.cancel_requested(fake->host.context)) {
        if (summary) summary->cancelled = 1;
        return;
    }
    if (fake->failWithDialog) {
        if (fake->host.error_dialog)
            fake->host.error_dialog(fake->host.context, "File Error", "File is not in NDC Format", "Close");
        if (summary) summary->completed = 0;
        return;
    }
    if (fake->host.progress_open)
        fake->host.progress_open(fake->host.context, "Hydrology & TSS Simulation",
                                 "Calculating Hydrology and TSS Removal", "1949", "1979", 1, 31);
    // t2 with length n2 is the staged report path. The output writer puts its files beside it.
    if (fake->writeOutputs) fake->writeOutputs(QString::fromLatin1(t2, n2));
    if (summary) {
        summary->completed = 1;
        summary->continuity_error_percent = fake->continuityErrorPercent;
        // Any completed call reports 198 missing values; the results test expects this number back
        // in the outcome summary.
        summary->missing_value_count = 198;
    }
}

void WriteReportAndSeries(const QString& reportPath) {
    // QFile::copy does not replace an existing file, so a report left by an earlier run is removed
    // first.
    QFile::remove(reportPath);
    QFile::copy(kReportFixture, reportPath);
    // The series file goes into the same folder as the report, so it too lands in the staging
    // folder and comes out with it.
    QFile tsf(QFileInfo(reportPath).dir().filePath("temp.tsf"));
    tsf.open(QIODevice::WriteOnly);
    tsf.write("IDs:\tFlow\r\n");
}

// A metric "Australia" project on a station file inside `install` ("Rainfall/CO3005.ndc").
Project SiteProject(const QString& install) {
    Project p;
    p.InstallFolder = install;
    p.Units = p.PreviousUnits = "Metric";
    p.Region = "Australia";
    // Twelve models, matching the twelve names below and the twelve result slots the failure tests
    // check.
    p.ModelCount = 12;
    const char* names[] = {"BRX 2",  "BRX 3",  "BRX 5",  "BRX 7",  "BRX 9",  "BRX 14",
                           "BRX 18", "BRX 23", "BRX 27", "BRX 40", "BRX 50", "BRX 60"};
    for (int i = 0; i < 12; ++i) p.ModelNames[i] = names[i];
    p.TotalArea = 2.0f;
    p.Width = 283.0f; // m
    p.ParticleCount = p.PsdCount = 1;
    p.SpecificGravity[0] = 2.65f;
    p.ParticleSize[0] = 100.0f; // um
    p.Imperviousness = 80.0f;
    p.ImperviousFraction = 0.8f;
    // Kept consistent with the other site values: 2.0 ha at a fraction of 0.8 gives 1.6 ha
    // impervious.
    p.ImperviousArea = 1.6f;
    p.TargetTss = 80.0f;
    p.StationCode = "CO";
    p.StationId = "3005";
    // Points inside the temporary installation. The checks test breaks this path to make the run
    // rebuild it from StationCode and StationId.
    p.RainfallFilePath = install + "/Rainfall/CO3005.ndc";
    p.ProjectName = "Depot yard";
    p.Distributor = "Dostra";
    p.BrandName = "Kavelint";
    return p;
}

class SimulationRunTest : public ::testing::Test {
protected:
    // Each test starts with a fresh temporary installation and a station record file in its
    // Rainfall folder. Unless a test changes them, the engine writes the fixture report and series
    // on every call.
    void SetUp() override {
        fake = &engine;
        install = dir.path();
        QDir(install).mkpath("Rainfall");
        QFile record(install + "/Rainfall/CO3005.ndc");
        // A failed open ends SetUp here, and the test then reports the failure instead of running
        // on a project with no record.
        ASSERT_TRUE(record.open(QIODevice::WriteOnly));
        record.write("HPD\r\n");
        engine.writeOutputs = WriteReportAndSeries;
    }
    void TearDown() override { fake = nullptr; }

    // An empty work folder makes the run stage and place its files in the install's Rainfall
    // folder, as the texts test shows. A given folder takes them instead.
    RunOutcome Run(Project& project, const QString& work = QString()) {
        SimulationRun run(library, RunFolders{install, work});
        return run.run(project, false, "BRX");
    }

    QTemporaryDir dir;
    QString install;
    FakeEngine engine;
    // Built from the two fake function pointers instead of a loaded library, so each run calls
    // straight into FakeSedsim.
    EngineLibrary library{&FakeSedsim, &FakeSetHost};
};

} // namespace

TEST_F(SimulationRunTest, MetricAustraliaStorageReachesTheEngineInHectareMetresAndComesBackInCubicMetres) {
    Project project = SiteProject(install);
    project.StoragePointCount = 2;
    // 5000 cu-m is expected to reach the engine as 5000 / 10000 = 0.5 ha-m and to be back at 5000
    // in the project after the run.
    project.Storage[1] = 5000.0f; // cu-m
    project.Discharge[1] = 0.05f;
    ASSERT_TRUE(Run(project).completed());
    ASSERT_EQ(engine.storagePoints, 2);
    EXPECT_FLOAT_EQ(engine.storage[1], 0.5f);
    EXPECT_FLOAT_EQ(project.Storage[1], 5000.0f);

    // Other regions and US pass storage as the project holds it.
    for (const char* units : {"Metric", "US"}) {
        Project other = SiteProject(install);
        other.Region = "Canada";
        other.Units = units;
        other.StoragePointCount = 2;
        other.Storage[1] = 0.5f;
        ASSERT_TRUE(Run(other).completed());
        EXPECT_FLOAT_EQ(engine.storage[1], 0.5f) << units;
        EXPECT_FLOAT_EQ(other.Storage[1], 0.5f) << units;
    }
}

TEST_F(SimulationRunTest, TextsReachTheEngineInTheRoutinesOrderAndAreCopiedBack) {
    Project project = SiteProject(install);
    project.Latitude = "39.77";
    project.Longitude = "-104.87";
    ASSERT_TRUE(Run(project).completed());
    ASSERT_EQ(engine.texts.size(), 20);
    // The record path goes as the file name encoding of the path, not as Windows-1252.
    EXPECT_EQ(engine.texts[0], QFile::encodeName(install + "/Rainfall/CO3005.ndc"));
    // The engine writes into a staging folder of the working folder; the project names the final file.
    const QString staged = QFile::decodeName(engine.texts[1]);
    // The staging folder is a hidden ".run-" folder of the Rainfall folder. Only after the run
    // does the report end up as Rainfall/temp.out, the path the project keeps.
    EXPECT_TRUE(staged.startsWith(install + "/Rainfall/.run-")) << staged.toStdString();
    EXPECT_TRUE(staged.endsWith("/temp.out")) << staged.toStdString();
    EXPECT_EQ(project.ReportFilePath, install + "/Rainfall/temp.out");
    EXPECT_EQ(engine.texts[4], "Dostra");
    EXPECT_EQ(engine.texts[5], "Kavelint");
    EXPECT_EQ(engine.texts[8], "Australia");
    EXPECT_EQ(engine.texts[9], "Metric");
    EXPECT_EQ(engine.texts[10], "Depot yard");
    EXPECT_EQ(engine.texts[18], "39.77");
    EXPECT_EQ(engine.texts[19], "-104.87");
    EXPECT_FLOAT_EQ(engine.site[0], 2.0f);  // TotalArea, ha
    EXPECT_FLOAT_EQ(engine.site[1], 80.0f); // Imperviousness, %
    // The texts the engine did not change come back into the project unchanged.
    EXPECT_EQ(project.Latitude, "39.77");
    EXPECT_EQ(project.Units, "Metric");
}

TEST_F(SimulationRunTest, TextsGoAsWindows1252AndComeBackWhole) {
    Project project = SiteProject(install);
    // Characters outside the code page are expected to reach the engine as '?': "Łódź" goes as ?,
    // ó, d, ?.
    project.ProjectName = QString::fromUtf8("Café €5 Łódź"); // Ł and ź are not in the code page
    project.StationLocation = QString::fromUtf8("Montréal");
    // Changes only the first byte of argument 18 (texts[17], the station location). This makes
    // that one text count as changed by the engine.
    engine.editStationLocation = [](char* text, int32_t length) {
        if (length > 0) text[0] = '\x80'; // the engine writes the code page's euro sign
    };
    ASSERT_TRUE(Run(project).completed());
    EXPECT_EQ(engine.texts[10], QByteArray("Caf\xE9 \x80"
                                           "5 ?\xF3"
                                           "d?"));
    EXPECT_EQ(engine.texts[17], QByteArray("Montr\xE9"
                                           "al"));
    // Untouched texts keep every character; a text the engine changed is read as Windows-1252.
    EXPECT_EQ(project.ProjectName, QString::fromUtf8("Café €5 Łódź"));
    // Only the changed text is decoded from the engine's bytes. Its first character becomes the
    // euro sign and the é survives because it is in the code page.
    EXPECT_EQ(project.StationLocation, QString::fromUtf8("€ontréal"));
}

TEST_F(SimulationRunTest, ReadsTheResultsFromTheReportAndRecommendsBothLines) {
    Project project = SiteProject(install);
    const RunOutcome outcome = Run(project);
    // On failure, the message from the outcome is printed to show why the run stopped.
    ASSERT_TRUE(outcome.completed()) << (outcome.message ? outcome.message->oneLine().toStdString() : "");
    // The report's values replace what the engine left in the result arrays.
    EXPECT_FLOAT_EQ(project.ModelRemoval[0], 42.0f);
    EXPECT_FLOAT_EQ(project.RunoffTreated[0], 71.0f);
    EXPECT_FLOAT_EQ(project.OilModelRemoval[6], 80.0f);
    // Target 80 %: removals 42 49 57 63 68 72 76 79 81 ... give the ninth model, BRX 27.
    EXPECT_EQ(project.RecommendedModel, 9);
    EXPECT_EQ(outcome.mainTable.recommendedName(), "BRX 27");
    EXPECT_TRUE(outcome.mainTable.rows[8].recommended);
    EXPECT_EQ(outcome.mainTable.rows[8].removalText, "81");
    EXPECT_EQ(outcome.mainTable.header.first(), "BRX Model");
    // Oil slot 7 is OilModelRemoval[6], which the fixture sets to 80.
    EXPECT_EQ(project.RecommendedOilModel, 7); // oil removals 35 .. 80: only QLT 14000 reaches 80
    EXPECT_EQ(outcome.oilTable.recommendedName(), "QLT 14000");
    EXPECT_FLOAT_EQ(outcome.mainRates.treatedFlow[8], 0.170f);
    EXPECT_DOUBLE_EQ(outcome.summary.continuity_error_percent, 0.25);
    EXPECT_EQ(outcome.summary.missing_value_count, 198);
    EXPECT_TRUE(project.ResultsAvailable);
}

// Each case breaks one input of the working project and expects a Stopped outcome with a warning.
// The engine is never called for any case, and no report file appears.
TEST_F(SimulationRunTest, TheChecksStopTheRunBeforeTheEngineWithTheirWarnings) {
    struct Case {
        const char* what;
        std::function<void(Project&)> edit;
        QString title, text;
    };
    const Case cases[] = {
        {"area 0, imperviousness 80",
         [](Project& p) {
             p.TotalArea = 0;
             p.ImperviousArea = 0;
         },
         "Error - Area or Imperviousness Missing", "Please input the area and imperviousness in Step 2: Site details"},
        {"no station", [](Project& p) { p.RainfallFilePath.clear(); }, "Error - Rainfall Station Missing",
         "Please select a rainfall station in Step 4: Rainfall"},
        {"record file missing here and in the installation",
         [](Project& p) {
             // With a path outside the installation the run falls back to code and identifier.
             // Changing the identifier to 3006 makes that fallback miss too.
             p.RainfallFilePath = "/elsewhere/Rainfall/CO3005.ndc";
             p.StationId = "3006";
         },
         "Error - Rainfall Station Missing", "The selected rainfall station's data file does not exist."},
        // A project file's code that would lead out of the Rainfall folder to a file that exists there.
        {"station code leaving the Rainfall folder",
         [](Project& p) {
             p.RainfallFilePath = "/elsewhere/x.ndc";
             // Code plus identifier would give Rainfall/../Rainfall/CO3005.ndc, which exists. The
             // expected refusal shows the run does not follow a code that leaves the folder.
             p.StationCode = "../Rainfall/CO";
         },
         "Error - Rainfall Station Missing", "The selected rainfall station's data file does not exist."},
    };
    for (const Case& c : cases) {
        Project project = SiteProject(install);
        c.edit(project);
        const RunOutcome outcome = Run(project);
        EXPECT_EQ(outcome.status, RunOutcome::Status::Stopped) << c.what;
        ASSERT_TRUE(outcome.message) << c.what;
        EXPECT_EQ(outcome.message->title, c.title) << c.what;
        EXPECT_EQ(outcome.message->text, c.text) << c.what;
        EXPECT_EQ(outcome.message->icon, MessageIcon::Warning) << c.what;
    }
    // Counted over all four cases, so no case reached the engine.
    EXPECT_EQ(engine.calls, 0);
    EXPECT_FALSE(QFileInfo::exists(install + "/Rainfall/temp.out"));
}

// Values beyond their physical bounds stop the run before the engine, named in the project's terms.
TEST_F(SimulationRunTest, ValuesOutsideTheirBoundsStopTheRunNamingFieldValueAndBound) {
    struct Case {
        const char* what;
        std::function<void(Project&)> edit;
        QString text;
    };
    // Each expected text names the field, the value as the project holds it and the bound. The
    // common closing sentence is appended in the check below.
    const Case cases[] = {
        {"width 1e9", [](Project& p) { p.Width = 1e9f; }, "Width: 1e+09 m is outside 0 to 20000 m"},
        {"Manning's n 1e-10", [](Project& p) { p.ImpManningN = 1e-10f; }, "ImpManningN: 1e-10 is outside 0.005 to 1"},
        {"slope 1e38 in US units",
         [](Project& p) {
             // The unit shown is "%" in US units as well; the slope bound does not depend on the
             // unit system.
             p.Units = "US";
             p.Slope = 1e38f;
         },
         "Slope: 1e+38 % is outside 0.01 to 100 %"},
        {"no width for an area", [](Project& p) { p.Width = 0; },
         "Width: 0 m is not above 0 m (the surface has no overland flow width)"},
        {"no particle classes", [](Project& p) { p.ParticleCount = p.PsdCount = 0; },
         "ParticleCount: the project's particle size distribution has 0 classes (0 of them stormwater), where 1 to 30 "
         "are needed"},
        {"a particle lighter than water", [](Project& p) { p.SpecificGravity[0] = 0.9f; },
         "SpecificGravity(1): 0.9 is not above 1 (a particle no heavier than water does not settle)"},
    };
    for (const Case& c : cases) {
        Project project = SiteProject(install);
        c.edit(project);
        const RunOutcome outcome = Run(project);
        EXPECT_EQ(outcome.status, RunOutcome::Status::Stopped) << c.what;
        ASSERT_TRUE(outcome.message) << c.what;
        EXPECT_EQ(outcome.message->title, "Error - Project Value Out of Range") << c.what;
        EXPECT_EQ(outcome.message->text, c.text + ". Correct the project's value and run it again.") << c.what;
    }
    EXPECT_EQ(engine.calls, 0);
}

// The run takes the whole record, so the period it prints is the record's; years outside it are refused.
TEST_F(SimulationRunTest, TheRunsPeriodIsTheRecordsAndYearsOutsideItAreRefused) {
    {
        QFile record(install + "/Rainfall/CO3005.ndc");
        ASSERT_TRUE(record.open(QIODevice::WriteOnly));
        // A record of two lines. The run reads its period from these lines as 1949 to 1979, as the
        // expected message below states.
        record.write("HPD05300500HPCPHI19490801001240000010 \r\n"
                     "HPD05300500HPCPHI19790731001240000020 \r\n");
    }
    struct Case {
        int start, end;
        bool runs;
    };
    // 0 to 0 is taken as no period and runs on the whole record. The lowest 32-bit int is written
    // as -2147483647 - 1 because the literal 2147483648 does not fit in int. Each refused case
    // lies at least partly outside 1949 to 1979.
    for (const Case c : {Case{1979, 1979, true}, Case{1949, 1979, true}, Case{0, 0, true}, Case{1900, 1979, false},
                         Case{1949, 1990, false}, Case{-2147483647 - 1, 1979, false}}) {
        Project project = SiteProject(install);
        project.StartYear = c.start;
        project.EndYear = c.end;
        const int callsBefore = engine.calls;
        const RunOutcome outcome = Run(project);
        EXPECT_EQ(outcome.completed(), c.runs) << c.start << "-" << c.end;
        if (c.runs) {
            // Whatever period the project held, the engine gets the record's whole period, and the
            // project is set to it.
            EXPECT_EQ(engine.startYear, 1949) << c.start << "-" << c.end;
            EXPECT_EQ(engine.endYear, 1979) << c.start << "-" << c.end;
            EXPECT_EQ(project.StartYear, 1949);
            EXPECT_EQ(project.EndYear, 1979);
        } else {
            // Compared with the count before this case, since earlier cases in the loop did call
            // the engine.
            EXPECT_EQ(engine.calls, callsBefore);
            ASSERT_TRUE(outcome.message);
            EXPECT_EQ(outcome.message->title, "Error - Rainfall Period");
            EXPECT_EQ(
                outcome.message->text,
                QStringLiteral("The project's rainfall period, %1 to %2, lies outside the record CO3005.ndc, which "
                               "holds 1949 to 1979. Select the rainfall station again.")
                    .arg(c.start)
                    .arg(c.end));
        }
    }
}

// A record path that names no regular file says what it is, and nothing waits on a pipe.
TEST_F(SimulationRunTest, ARecordThatIsNoRegularFileIsRefusedWithItsReason) {
    const QString fifo = install + "/Rainfall/PIPE.ndc";
    // mkfifo returns 0 on success. Opening a FIFO for reading blocks until a writer appears, so
    // the run has to tell the file type before it opens the record.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A folder whose name ends in .ndc, so the name alone does not reveal the problem.
    const QString folder = install + "/Rainfall/FOLDER.ndc";
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& [path, reason] : {std::pair{fifo, QString("is a named pipe (FIFO), not a file")},
                                       std::pair{folder, QString("is a folder, not a file")}}) {
        Project project = SiteProject(install);
        project.RainfallFilePath = path;
        const RunOutcome outcome = Run(project);
        ASSERT_TRUE(outcome.message);
        EXPECT_EQ(outcome.message->text,
                  QStringLiteral("The selected rainfall station's data file %1 %2.").arg(path, reason));
    }
    EXPECT_EQ(engine.calls, 0);
}

// Beyond 1 % the water balance is a warning that goes with the results; beyond 10 % the run failed and
// keeps nothing, while the files of the good run before it stay.
TEST_F(SimulationRunTest, TheWaterBalanceWarnsBeyondOnePercentAndFailsTheRunBeyondTen) {
    Project project = SiteProject(install);
    // 0.9 % is within 1 %: the run completes with no warning and the project keeps the value as
    // ContinuityError.
    engine.continuityErrorPercent = 0.9;
    RunOutcome outcome = Run(project);
    ASSERT_TRUE(outcome.completed());
    EXPECT_FALSE(outcome.continuityWarning);
    EXPECT_FLOAT_EQ(project.ContinuityError, 0.9f);

    // The sign does not matter: -3.2 warns just as 3.2 does, so the bound applies to the size of
    // the error.
    for (const double off : {3.2, -3.2}) {
        engine.continuityErrorPercent = off;
        outcome = Run(project);
        ASSERT_TRUE(outcome.completed()) << off;
        ASSERT_TRUE(outcome.continuityWarning) << off;
        // The warning shows the value as QString::arg formats a double, so 3.2 appears as "3.2".
        EXPECT_EQ(*outcome.continuityWarning,
                  QStringLiteral("The run's water balance is off by %1 % of the rain (more than 1 %): the site values "
                                 "strain the simulation, and its results may be off by as much.")
                      .arg(off));
        EXPECT_TRUE(project.ResultsAvailable);
    }

    QFile good(install + "/Rainfall/temp.out");
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray goodReport = good.readAll();
    good.close();
    // Each value is beyond 10 % in size, including a huge negative one. The message formats it
    // with three significant digits, so -5.27e40 appears as "-5.27e+40".
    for (const double off : {30.1, 60.6, -5.27e40}) {
        engine.continuityErrorPercent = off;
        outcome = Run(project);
        EXPECT_EQ(outcome.status, RunOutcome::Status::WaterBalanceFailed) << off;
        ASSERT_TRUE(outcome.message);
        EXPECT_TRUE(outcome.message->text.startsWith(
            QStringLiteral("The run's water balance does not close: its continuity error is %1 % of the rain, "
                           "beyond the 10 % a run may have.")
                .arg(QString::number(off, 'g', 3))))
            << outcome.message->text.toStdString();
        // A failed balance clears the results the earlier runs left in the project, and the
        // recommendation goes back to -1.
        EXPECT_FALSE(project.ResultsAvailable) << off;
        EXPECT_EQ(project.RecommendedModel, -1) << off;
        // The report of the last good run still holds its bytes, so the failed run's files never
        // replaced it.
        ASSERT_TRUE(good.open(QIODevice::ReadOnly));
        EXPECT_EQ(good.readAll(), goodReport) << off;
        good.close();
    }
}

TEST_F(SimulationRunTest, ARecordPathFromAnotherInstallationIsRebuiltFromCodeAndId) {
    // Identifier 3005 (no leading zeros) and 0042 (station files pad it: CO0042.ndc).
    QFile(install + "/Rainfall/CO3005.ndc").copy(install + "/Rainfall/CO0042.ndc");
    struct Case {
        QString id, file;
    };
    for (const Case& c : {Case{"3005", "CO3005.ndc"}, Case{"0042", "CO0042.ndc"}, Case{"42", "CO0042.ndc"}}) {
        Project project = SiteProject(install);
        project.StationId = c.id;
        // A path of another machine's installation that does not exist here. The run has to
        // rebuild it as Rainfall/<code><identifier>.ndc in this installation.
        project.RainfallFilePath = "C:/Program Files/Tarnvale/rainfall/CO3005.ndc";
        ASSERT_TRUE(Run(project).completed()) << c.id.toStdString();
        // The rebuilt path is written back into the project, and the same path is what the engine
        // receives.
        EXPECT_EQ(project.RainfallFilePath, install + "/Rainfall/" + c.file);
        EXPECT_EQ(engine.texts[0], QFile::encodeName(install + "/Rainfall/" + c.file));
    }
}

TEST_F(SimulationRunTest, AFailedRunKeepsTheFilesOfTheGoodRunBeforeItButShowsNoResults) {
    // Both rounds first make a good run and keep its report. Then comes a failing run: with the
    // dialog it ends as EngineFailed, and without it the engine reports completion but leaves only
    // a short report and no series file, which gives NoResults.
    for (const bool dialog : {true, false}) {
        Project project = SiteProject(install);
        engine.failWithDialog = false;
        engine.writeOutputs = WriteReportAndSeries;
        ASSERT_TRUE(Run(project).completed()); // temp.out and temp.tsf of a good run
        QFile good(install + "/Rainfall/temp.out");
        ASSERT_TRUE(good.open(QIODevice::ReadOnly));
        const QByteArray goodReport = good.readAll();
        good.close();
        // The failed run had begun writing its own files before it failed.
        engine.failWithDialog = dialog;
        // Replaces the fixture writer with one that writes a few bytes into the staged report and
        // no series file.
        engine.writeOutputs = [](const QString& reportPath) {
            QFile half(reportPath);
            half.open(QIODevice::WriteOnly);
            half.write("cut short");
        };
        const RunOutcome outcome = Run(project);
        EXPECT_EQ(outcome.status, dialog ? RunOutcome::Status::EngineFailed : RunOutcome::Status::NoResults);
        ASSERT_TRUE(outcome.message);
        if (dialog) {
            EXPECT_EQ(outcome.message->oneLine(), "File Error: File is not in NDC Format");
        }
        EXPECT_FALSE(project.ResultsAvailable) << dialog;
        ASSERT_TRUE(good.open(QIODevice::ReadOnly)) << dialog;
        EXPECT_EQ(good.readAll(), goodReport) << dialog;
        good.close();
        // temp.tsf here is the good run's file; the failed run's staging folder held none.
        EXPECT_TRUE(QFileInfo::exists(install + "/Rainfall/temp.tsf")) << dialog;
        // No staging folder is left behind.
        EXPECT_TRUE(QDir(install + "/Rainfall").entryList({".run-*"}, QDir::Dirs | QDir::Hidden).isEmpty()) << dialog;
    }
}

TEST_F(SimulationRunTest, ACancelledRunShowsNoResultsAndKeepsTheFilesOfTheGoodRunBeforeIt) {
    // Stopped by the run itself (from another thread, before the engine starts) or by the host.
    struct StoppingHost final : EngineHost {
        void progressOpen(const QString&, const QString&, const QString&, const QString&, int, int) override {}
        void progressUpdate(const QString&, const QString&, const QString&, int) override {}
        void progressClose() override {}
        void errorDialog(const QString&, const QString&, const QString&) override {}
        bool cancelRequested() override { return true; }
    } stoppingHost;
    for (const bool byHost : {false, true}) {
        Project project = SiteProject(install);
        ASSERT_TRUE(Run(project).completed());
        const QByteArray goodReport = [&] {
            QFile f(install + "/Rainfall/temp.out");
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        SimulationRun run(library, RunFolders{install, QString()}, byHost ? &stoppingHost : nullptr);
        // The request is made on another thread and joined before run starts. The flag it sets
        // must be seen by the run on this thread.
        if (!byHost) std::thread([&run] { run.requestCancel(); }).join();
        const RunOutcome outcome = run.run(project, false, "BRX");
        EXPECT_EQ(outcome.status, RunOutcome::Status::Cancelled) << byHost;
        EXPECT_FALSE(project.ResultsAvailable) << byHost;
        // A cancelled run also clears the earlier run's recommendation, though the report of that
        // run stays on disk.
        EXPECT_EQ(project.RecommendedModel, -1) << byHost;
        QFile report(install + "/Rainfall/temp.out");
        ASSERT_TRUE(report.open(QIODevice::ReadOnly)) << byHost;
        EXPECT_EQ(report.readAll(), goodReport) << byHost;
        EXPECT_TRUE(QDir(install + "/Rainfall").entryList({".run-*"}, QDir::Dirs | QDir::Hidden).isEmpty()) << byHost;
    }
}

TEST_F(SimulationRunTest, ARunThatFailsKeepsNoResultsOfTheRunBefore) {
    // The results of the run before go, whether the engine reports an error or returns without its files.
    for (const bool dialog : {true, false}) {
        Project project = SiteProject(install);
        engine.failWithDialog = false;
        engine.writeOutputs = WriteReportAndSeries;
        ASSERT_TRUE(Run(project).completed());
        // 9 from the fixture, the same recommendation as in the results test. It shows there were
        // results to lose.
        ASSERT_EQ(project.RecommendedModel, 9);
        engine.failWithDialog = dialog;
        // With no writer the engine leaves no report. Both rounds must then end without results,
        // and every result array is cleared to 0.
        engine.writeOutputs = nullptr;
        EXPECT_FALSE(Run(project).completed()) << dialog;
        EXPECT_FALSE(project.ResultsAvailable) << dialog;
        EXPECT_EQ(project.RecommendedModel, -1) << dialog;
        EXPECT_EQ(project.RecommendedOilModel, -1) << dialog;
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(project.ModelRemoval[i], 0.0f) << dialog << " model " << i;
            EXPECT_EQ(project.RunoffTreated[i], 0.0f) << dialog << " model " << i;
        }
        EXPECT_EQ(project.OilModelRemoval[6], 0.0f) << dialog;
    }
}

TEST_F(SimulationRunTest, AWorkFolderTakesTheWorkingFilesAndAMissingReportIsNoResult) {
    QTemporaryDir work;
    Project project = SiteProject(install);
    ASSERT_TRUE(Run(project, work.path()).completed());
    // With a work folder the report is placed directly in it, and nothing is written to the
    // install's Rainfall folder.
    EXPECT_TRUE(QFileInfo::exists(work.path() + "/temp.out"));
    EXPECT_FALSE(QFileInfo::exists(install + "/Rainfall/temp.out"));

    engine.writeOutputs = nullptr; // the engine returns without writing its files
    // A report that is missing after a call that reported completion gives NoResults, not a
    // completed run.
    EXPECT_EQ(Run(project, work.path()).status, RunOutcome::Status::NoResults);
}

TEST(EngineHost, ReadsTheEnginesTextsAsWindows1252AndPathsInTheirOwnEncoding) {
    struct Recorder final : EngineHost {
        void progressOpen(const QString&, const QString& titleText, const QString&, const QString&, int, int) override {
            texts << titleText;
        }
        void progressUpdate(const QString&, const QString& caption, const QString&, int) override { texts << caption; }
        void progressClose() override {}
        void errorDialog(const QString& title, const QString& text, const QString&) override { texts << title << text; }
        QStringList texts;
    } recorder;
    // The table built here is the one the engine calls. Its function pointers forward through
    // context to the recorder.
    const SedsimHost table = SedsimHostFor(&recorder);
    // The progress title is read as Windows-1252, so bytes 0x80 and 0xE9 come out as € and é.
    table.progress_open(table.context, "Hydrology & TSS Simulation", "Calculating \x80 and \xE9", "1949", "1979", 1,
                        31);
    // This text carries a path in its UTF-8 bytes. It is expected back as "josé", so a text
    // holding a path is not decoded as Windows-1252.
    table.error_dialog(table.context, "File Error", "Error: cannot create the report file /home/jos\xC3\xA9/temp.out",
                       "Close");
    EXPECT_EQ(recorder.texts,
              (QStringList{QString::fromUtf8("Calculating € and é"), "File Error",
                           QString::fromUtf8("Error: cannot create the report file /home/josé/temp.out")}));
}

TEST(EngineLibrary, AMissingLibraryIsAClearMessage) {
    QTemporaryDir empty;
    // Constructed from a folder instead of from function pointers. Nothing is looked up until
    // bind.
    EngineLibrary library(empty.path());
    // bind returns a message only on failure. After a failed bind, run() stays null.
    const std::optional<Message> failure = library.bind();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->title, "Simulation Engine Missing");
    EXPECT_TRUE(failure->text.contains(empty.path())) << failure->text.toStdString();
    EXPECT_EQ(library.run(), nullptr);
}

TEST(EngineLibrary, BindsTheBuiltEngineOfTheProgramFolderByName) {
    // The folder the build puts the engine in. Binding there should succeed and give both entry
    // points.
    EngineLibrary library(QStringLiteral(TARNSIZE_BIN_DIR));
    EXPECT_FALSE(library.bind().has_value());
    EXPECT_NE(library.run(), nullptr);
    EXPECT_NE(library.setHost(), nullptr);
}

TEST(DesignSummary, ExplainsTheTablesWithTheBrandOrAsksForARun) {
    // With results, the step number does not appear in the text; only the brand is inserted,
    // twice.
    EXPECT_EQ(DesignSummaryExplanation(true, "Kavelint", 7),
              QString::fromUtf8("Highlighted in the table below, is the recommended Kavelint® System that meets the "
                                "treatment criteria identified.  In addition to the recommended unit, the annual TSS "
                                "removal of other Kavelint® Models are included for your information."));
    // The step to return to is the Simulate step's number in the edition's own step list.
    for (const int step : {7, 8}) {
        EXPECT_EQ(DesignSummaryExplanation(false, "Kavelint", step),
                  QStringLiteral("Results are not available as the simulation has not been run. Please review the "
                                 "design steps to ensure you have set up the model to your satisfaction, return to "
                                 "step %1 and click on the Run Simulation button.")
                      .arg(step));
    }
}

TEST(DesignSummary, TitlesTheCumulativeRunoffGraphWithTheSite) {
    Project project;
    project.Units = "Metric";
    project.Region = "Canada";
    project.TotalArea = 2.5f;
    project.ImperviousFraction = 0.8f;
    project.StationLocation = "DENVER STAPLETON";
    // The subtitle shows the area as the project holds it with the unit's label, and the
    // imperviousness as a percentage of the fraction: 0.8 gives 80%.
    const GraphTitles titles = CumulativeRunoffGraphTitles(project);
    EXPECT_EQ(titles.mainTitle, "Cumulative Volume of Runoff by Runoff Rate");
    EXPECT_EQ(titles.subTitle, "For area:2.5 (ha), imperviousness:80%, rainfall station: DENVER STAPLETON");
    // Changing the units changes only the label from ha to ac. The area 2.5 is printed
    // unconverted, and 0.65 gives 65%.
    project.Units = "US";
    project.ImperviousFraction = 0.65f;
    EXPECT_EQ(CumulativeRunoffGraphTitles(project).subTitle,
              "For area:2.5 (ac), imperviousness:65%, rainfall station: DENVER STAPLETON");
}
