// The scenarios of a project: the record scaled as it stores values, the distribution of the region's
// list that settles next worse, the robust recommendation's rule, and the scenarios of the sample project (31
// years of a Colorado station) run side by side with the real engine.
#include "core/run/ScenarioRun.h"
#include "core/project/NumberFormat.h"
#include "core/psd/PsdLibrary.h"
#include "core/run/Scenarios.h"
#include "core/run/SimulationRun.h"
#include "core/run/WorkFolderLock.h"
#include "core/stations/NdcRecordFile.h"

#include "../reports/ReportTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace tarnsize;
using namespace tarnsize::testing;

namespace {

// Three days of an hourly record: an ordinary day, a day with a missing hour, and a day whose 950.00
// inches cannot be raised 10 % within the record's field.
const QByteArray kRecord =
    "HPD05300500HPCPHI19490100020051900 00001  2000 00002  2200 00001  2300 00001  2500 00005  \r\n"
    "HPD05300500HPCPHI19490100030030200 00007  0500 99999  2500 99999  \r\n"
    "HPD05300500HPCPHI19490100040020200 95000  2500 95000  \r\n";

QString WriteFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return QString();
    file.write(text);
    return path;
}

QList<NdcDay> ReadDays(const QString& path) {
    QList<NdcDay> days;
    EXPECT_FALSE(NdcRecordFile::Read(path, days).has_value()) << path.toStdString();
    return days;
}

TEST(ScenarioRecord, ValuesAreScaledToWholeHundredthsMissingValuesStayMissingAndTotalsAddUp) {
    QTemporaryDir dir;
    const QString record = WriteFile(dir.filePath("in.ndc"), kRecord.left(kRecord.lastIndexOf("HPD")));
    const QString scaled = dir.filePath("scaled.ndc");
    ASSERT_FALSE(WriteScaledRecord(record, scaled, 1.2).has_value());
    const QList<NdcDay> days = ReadDays(scaled);
    ASSERT_EQ(days.size(), 2);
    // 1, 2, 1, 1 hundredths x 1.2 round to 1, 2, 1, 1; the total is their sum, not 5 x 1.2 = 6.
    QList<double> first;
    for (const NdcGroup& g : days[0].groups) first << g.value;
    EXPECT_EQ(first, (QList<double>{1, 2, 1, 1, 5}));
    // 7 x 1.2 = 8.4 rounds to 8; the missing hour and the day's missing total stay 99999.
    EXPECT_EQ(days[1].groups[0].value, 8);
    EXPECT_TRUE(days[1].groups[1].isMissing());
    EXPECT_TRUE(days[1].groups[2].isMissing());
}

TEST(ScenarioRecord, AFactorOfOneWritesTheRecordAsItWasAndATooLargeValueFailsNamingFileAndDay) {
    QTemporaryDir dir;
    const QString record = WriteFile(dir.filePath("in.ndc"), kRecord);
    const QString same = dir.filePath("same.ndc");
    ASSERT_FALSE(WriteScaledRecord(record, same, 1.0).has_value());
    QFile in(record), out(same);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), in.readAll());

    const auto failure = WriteScaledRecord(record, dir.filePath("scaled.ndc"), 1.1);
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->text.contains(record)) << failure->text.toStdString();
    EXPECT_TRUE(failure->text.contains("1949-01-04")) << failure->text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("scaled.ndc")));
}

// "Finer particles" are those that settle worse, by the Stokes velocity of each class with its own
// specific gravity: at every velocity at least as much of their mass settles slower. A distribution with
// the smaller mean diameter is not always one (OK-110 below City of Toronto, PSU below Coarse), and when
// no distribution of the list settles worse, the scenario does not apply.
TEST(ScenarioParticles, TheNextDistributionThatSettlesWorseIsChosenAndNoneWhenNoneDoes) {
    struct Case {
        const char* region;
        const char* distributor;
        int own;      // the project's distribution
        int expected; // the next that settles worse, 0 for none
    };
    const Case cases[] = {
        {"Canada", "", 5, 2},           // Coarse: Fine, not PSU, F-110 and #17 Silica (smaller mean, settles better)
        {"United States", "", 9, 1},    // City of Toronto: NJDEP, not OK-110 (smaller mean, settles better)
        {"Canada", "", 4, 3},           // F-95: OK-110
        {"United States", "", 3, 0},    // OK-110: NJDEP has coarse sand that settles faster
        {"United States", "", 1, 0},    // NJDEP settles worst of the list
        {"Australia", "Dostra", 12, 2}, // ARQ: Fine
        {"Australia", "Dostra", 11, 1}, // Roads & Hardstand: NJDEP (its 0.1 % at 0.2 um decides nothing)
        {"Australia", "Dostra", 13, 0}, // MUSIC: its light fines settle worst of the list
    };
    for (const Case& c : cases) {
        Project project;
        project.Region = QString::fromLatin1(c.region);
        project.Distributor = QString::fromLatin1(c.distributor);
        ASSERT_TRUE(LoadPsd(project, c.own));
        const auto finer = NextFinerDistribution(project);
        EXPECT_EQ(finer ? finer->code : 0, c.expected) << c.region << " " << c.own;
    }
    // Each class settles by its own specific gravity: the same sizes, lighter, settle worse.
    Project heavy;
    ASSERT_TRUE(LoadPsd(heavy, 4));
    Project light = heavy;
    for (int i = 0; i < light.PsdCount; ++i) light.SpecificGravity[i] = 1.5f;
    EXPECT_TRUE(SettlesWorse(ProjectSettling(light), ProjectSettling(heavy)));
    EXPECT_FALSE(SettlesWorse(ProjectSettling(heavy), ProjectSettling(light)));
    EXPECT_FALSE(SettlesWorse(ProjectSettling(heavy), ProjectSettling(heavy)));
}

// The finer particles change the distribution alone: the project's road-sand rows follow the new rows
// as they were, and its sand load stays.
TEST(ScenarioParticles, TheRoadSandRowsAndTheSandLoadAreKept) {
    Project project;
    project.Region = QStringLiteral("Canada");
    ASSERT_TRUE(LoadPsd(project, 5)); // Coarse: 3 rows
    const float sandSize[] = {500.0f, 1200.0f};
    const float sandPercent[] = {70.0f, 30.0f};
    for (int s = 0; s < 2; ++s) {
        project.ParticleSize[project.PsdCount + s] = sandSize[s];
        project.ParticlePercent[project.PsdCount + s] = sandPercent[s];
        project.SpecificGravity[project.PsdCount + s] = 2.65f;
    }
    project.ParticleCount = project.PsdCount + 2;
    project.SandLoad = 1.5f;
    const ScenarioDefinition& finer = ScenarioTable()[3];
    ASSERT_TRUE(finer.finerParticles);
    QTemporaryDir dir;
    const ScenarioPreparation prepared = PrepareScenario(project, finer, dir.path());
    ASSERT_TRUE(prepared.applies) << prepared.note.toStdString();
    EXPECT_EQ(project.PsdIndex, 2); // Fine: 5 rows
    ASSERT_EQ(project.PsdCount, 5);
    ASSERT_EQ(project.ParticleCount, 7);
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(project.ParticleSize[5 + s], sandSize[s]) << s;
        EXPECT_EQ(project.ParticlePercent[5 + s], sandPercent[s]) << s;
        EXPECT_EQ(project.SpecificGravity[5 + s], 2.65f) << s;
    }
    EXPECT_EQ(project.SandLoad, 1.5f);
}

// The heavier loading says which parameter it raised: the one of the project's loading method.
TEST(ScenarioWords, TheHeavierLoadingNamesWhatItRaisesForTheProjectsLoadingMethod) {
    const ScenarioDefinition& heavier = ScenarioTable().last();
    ASSERT_EQ(heavier.name, "heavier loading");
    const struct {
        int method;
        const char* meaning;
    } cases[] = {
        {0, "The target EMC of the build-up/wash-off loading 25 % higher: a dirtier catchment."},
        {1, "The event mean concentration (EMC) 25 % higher: a dirtier catchment."},
        {2, "The power wash-off factor 25 % higher: a dirtier catchment."},
        {3, "The power wash-off factor of the winter months and the target EMC of the build-up/wash-off loading of "
            "the other months 25 % higher: a dirtier catchment."},
    };
    for (const auto& c : cases) {
        Project project;
        project.LoadingMethod = c.method;
        EXPECT_EQ(ScenarioMeaning(heavier, project), QLatin1String(c.meaning)) << c.method;
    }
    ScenarioResult finer;
    finer.meaning = QStringLiteral("Finer.");
    finer.note = QStringLiteral("Fine (organics, silts and sand)");
    EXPECT_EQ(ScenarioLegend(finer), QStringLiteral("Finer. Here: Fine (organics, silts and sand)."));
    finer.applies = false;
    finer.note = QStringLiteral("no finer distribution in the list");
    EXPECT_EQ(ScenarioLegend(finer), QStringLiteral("Finer. Not run: no finer distribution in the list."));
}

TEST(ScenarioRecommendation, TheRobustModelMeetsTheObjectiveInEveryScenarioOrThereIsNone) {
    const auto table = [](QList<float> removal, QList<float> runoff) {
        DesignSummaryTable t;
        for (int i = 0; i < removal.size(); ++i) {
            DesignSummaryRow row;
            row.name = QStringLiteral("M%1").arg(i + 1);
            row.removal = removal[i];
            row.runoffTreated = runoff.value(i, 100.0f);
            t.rows << row;
        }
        return t;
    };
    Project project;
    project.TargetTss = 80;
    const DesignSummaryTable base = table({70, 79.6f, 85, 90}, {});
    const DesignSummaryTable wet = table({60, 75, 79, 84}, {});
    const DesignSummaryTable dip = table({60, 81, 79, 84}, {}); // a larger model that settles less
    EXPECT_EQ(RobustRecommendation({&base}, project), 2);       // 79.6 rounds to 80
    EXPECT_EQ(RobustRecommendation({&base, &wet}, project), 4);
    EXPECT_EQ(RobustRecommendation({&base, &dip}, project), 2);
    const DesignSummaryTable dry = table({60, 70, 75, 79}, {});
    EXPECT_EQ(RobustRecommendation({&base, &dry}, project), -1);

    // With a runoff objective, a model qualifies from the first that treats enough runoff onward.
    project.OptionalObjectiveType = kObjectiveRunoffVolume;
    project.OptionalObjectiveValue = 90;
    const DesignSummaryTable runoff = table({85, 85, 85, 85}, {80, 88, 91, 95});
    EXPECT_EQ(RobustRecommendation({&base, &runoff}, project), 3);
}

// The sample project and its plain run, then its scenarios with their working folders beside it.
class SampleScenarios : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sample = new SampleRun;
        ASSERT_TRUE(sample->start());
        EngineLibrary engine(BinFolder());
        ScenarioRun scenarios(engine, RunFolders{sample->install.path(), sample->workFolder()}, 2);
        outcome =
            new ScenarioOutcome(scenarios.run(sample->project, false, QStringLiteral("BRX"), [](int done, int total) {
                progress << QStringLiteral("%1/%2").arg(done).arg(total);
            }));
    }
    static void TearDownTestSuite() {
        delete outcome;
        delete sample;
    }
    static const ScenarioResult* Result(const QString& name) {
        for (const ScenarioResult& r : outcome->results)
            if (r.name == name) return &r;
        return nullptr;
    }
    static SampleRun* sample;
    static ScenarioOutcome* outcome;
    static QStringList progress;
};
SampleRun* SampleScenarios::sample = nullptr;
ScenarioOutcome* SampleScenarios::outcome = nullptr;
QStringList SampleScenarios::progress;

TEST_F(SampleScenarios, EveryScenarioRunsInTheTablesOrderWithProgressAndNothingIsLeftInTheWorkFolder) {
    ASSERT_TRUE(outcome->completed()) << (outcome->message ? outcome->message->oneLine().toStdString() : "");
    QStringList names;
    for (const ScenarioResult& r : outcome->results) names << r.name;
    EXPECT_EQ(names, (QStringList{"baseline", "rain +10 %", "rain +20 %", "finer particles", "heavier loading"}));
    EXPECT_EQ(progress, (QStringList{"1/5", "2/5", "3/5", "4/5", "5/5"}));
    EXPECT_TRUE(QDir(sample->workFolder())
                    .entryList({QStringLiteral(".scenarios-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
    const ScenarioResult* finer = Result("finer particles");
    ASSERT_NE(finer, nullptr);
    ASSERT_TRUE(finer->applies);
    EXPECT_FALSE(finer->note.isEmpty());
}

// Each scenario that changes what the engine is given is a plain run of the project changed by hand
// (as an engineer would change it), to the last digit, and differs from the baseline where its change
// must show; the baseline is the plain run itself. The rain scenarios are held to their runoff instead
// (MoreRainNeverRaisesRemoval...), so that how the record is scaled may change.
TEST_F(SampleScenarios, TheBaselineAndEachChangedScenarioArePlainRunsOfTheProjectChangedByHand) {
    ASSERT_TRUE(outcome->completed());
    const ScenarioResult* baseline = Result("baseline");
    ASSERT_NE(baseline, nullptr);
    const DesignSummaryTable& plain = sample->outcome.mainTable;
    ASSERT_EQ(baseline->table.rows.size(), plain.rows.size());
    for (qsizetype i = 0; i < plain.rows.size(); ++i) {
        EXPECT_EQ(baseline->table.rows[i].removal, plain.rows[i].removal) << i;
        EXPECT_EQ(baseline->table.rows[i].runoffTreated, plain.rows[i].runoffTreated) << i;
    }
    EXPECT_EQ(baseline->table.recommended, plain.recommended);
    EXPECT_EQ(baseline->continuityErrorPercent, sample->outcome.summary.continuity_error_percent);
    EXPECT_EQ(baseline->continuityWarning, sample->outcome.continuityWarning);
    EXPECT_EQ(baseline->missingValueCount, sample->outcome.summary.missing_value_count);
    EXPECT_GT(baseline->missingValueCount, 0) << "the record codes missing hours";

    // The sample has no road sand: replacing its distribution changes nothing else.
    ASSERT_EQ(sample->project.ParticleCount, sample->project.PsdCount);
    // Its loading is build-up/wash-off, whose target event mean concentration the loading scales.
    ASSERT_EQ(sample->project.LoadingMethod, 0);
    const ScenarioResult* finer = Result("finer particles");
    ASSERT_NE(finer, nullptr);
    ASSERT_TRUE(finer->applies) << finer->note.toStdString();
    int finerCode = -1; // the distribution of the region's list the scenario names
    for (const PsdListItem& item : PsdLibrary::listFor(sample->project.Region, sample->project.Distributor))
        if (PsdLibrary::find(item.code) && finer->note.contains(PsdLibrary::find(item.code)->name))
            finerCode = item.code;
    ASSERT_GE(finerCode, 0) << "no distribution of the list named in \"" << finer->note.toStdString() << "\"";
    ASSERT_NE(finerCode, sample->project.PsdIndex);

    // A heavier loading moves the removal only where sediment storage limits it: the sample cleaned out
    // every 60 months instead of 12, whose scenarios run here as well.
    EngineLibrary engine(BinFolder());
    Project limited = sample->project;
    limited.MaintenanceMonths = 60;
    QTemporaryDir limitedWork;
    ScenarioRun limitedRun(engine, RunFolders{sample->install.path(), limitedWork.path()}, 2);
    const ScenarioOutcome limitedOutcome =
        limitedRun.run(limited, sample->session->edition().ShowOilLine, QStringLiteral("BRX"));
    ASSERT_TRUE(limitedOutcome.completed());

    struct HandMade {
        const char* scenario;
        const ScenarioOutcome& outcome; // the scenarios of `project`
        const Project& project;
        std::function<void(Project&)> change;
    };
    const HandMade cases[] = {
        {"heavier loading", limitedOutcome, limited,
         [](Project& p) { p.BuildupEmc = static_cast<float>(p.BuildupEmc * 1.25); }},
        {"finer particles", *outcome, sample->project,
         [finerCode](Project& p) {
             p.PsdIndex = static_cast<int16_t>(finerCode);
             ASSERT_TRUE(LoadPsd(p, finerCode));
         }},
    };
    for (const HandMade& c : cases) {
        SCOPED_TRACE(c.scenario);
        const ScenarioResult* scenario = nullptr;
        const ScenarioResult* base = nullptr;
        for (const ScenarioResult& r : c.outcome.results) {
            if (r.name == QLatin1String(c.scenario)) scenario = &r;
            if (r.name == QLatin1String("baseline")) base = &r;
        }
        ASSERT_NE(scenario, nullptr);
        ASSERT_NE(base, nullptr);
        Project changed = c.project;
        c.change(changed);
        QTemporaryDir work;
        SimulationRun run(engine, RunFolders{sample->install.path(), work.path()});
        const RunOutcome byHand = run.run(changed, sample->session->edition().ShowOilLine, QStringLiteral("BRX"));
        ASSERT_TRUE(byHand.completed());
        const DesignSummaryTable& expected = byHand.mainTable;
        ASSERT_EQ(scenario->table.rows.size(), expected.rows.size());
        ASSERT_EQ(base->table.rows.size(), expected.rows.size());
        int differs = 0;
        for (qsizetype i = 0; i < expected.rows.size(); ++i) {
            EXPECT_EQ(scenario->table.rows[i].removal, expected.rows[i].removal) << i;
            EXPECT_EQ(scenario->table.rows[i].runoffTreated, expected.rows[i].runoffTreated) << i;
            differs += scenario->table.rows[i].removal != base->table.rows[i].removal;
            // Neither change touches the hydrology.
            EXPECT_EQ(scenario->table.rows[i].runoffTreated, base->table.rows[i].runoffTreated) << i;
        }
        EXPECT_EQ(scenario->table.recommended, expected.recommended);
        EXPECT_EQ(scenario->continuityErrorPercent, byHand.summary.continuity_error_percent);
        EXPECT_GT(differs, 0) << "every model removes what it removes in the baseline";
    }
}

TEST_F(SampleScenarios, MoreRainNeverRaisesRemovalAndTheRobustModelIsNeverSmallerThanTheBaselines) {
    ASSERT_TRUE(outcome->completed());
    const ScenarioResult* baseline = Result("baseline");
    for (const QString& wetter : {QStringLiteral("rain +10 %"), QStringLiteral("rain +20 %")}) {
        const ScenarioResult* wet = Result(wetter);
        ASSERT_NE(wet, nullptr);
        EXPECT_GT(wet->runoffVolumeFt3, baseline->runoffVolumeFt3 * 1.05) << wetter.toStdString();
        for (qsizetype i = 0; i < baseline->table.rows.size(); ++i)
            EXPECT_LE(RoundNumber(wet->table.rows[i].removal), RoundNumber(baseline->table.rows[i].removal))
                << wetter.toStdString() << " " << baseline->table.rows[i].name.toStdString();
    }
    // Particles that settle worse never raise a model's removal.
    const ScenarioResult* finer = Result("finer particles");
    ASSERT_NE(finer, nullptr);
    ASSERT_TRUE(finer->applies);
    for (qsizetype i = 0; i < baseline->table.rows.size(); ++i)
        EXPECT_LE(RoundNumber(finer->table.rows[i].removal), RoundNumber(baseline->table.rows[i].removal))
            << baseline->table.rows[i].name.toStdString();
    ASSERT_GT(baseline->table.recommended, 0);
    if (outcome->robustModel > 0) {
        for (const ScenarioResult& r : outcome->results) {
            if (!r.applies) continue;
            EXPECT_GE(outcome->robustModel, r.table.recommended) << r.name.toStdString();
        }
    }
}

TEST_F(SampleScenarios, ACancelledCallKeepsNoResultsAndLeavesNoFolder) {
    QTemporaryDir work;
    EngineLibrary engine(BinFolder());
    ScenarioRun scenarios(engine, RunFolders{sample->install.path(), work.path()}, 2);
    scenarios.requestCancel();
    const ScenarioOutcome cancelled = scenarios.run(sample->project, false, QStringLiteral("BRX"));
    EXPECT_EQ(cancelled.status, ScenarioOutcome::Status::Cancelled);
    EXPECT_TRUE(cancelled.results.isEmpty());
    // Nothing but the work folder's lock file, which stays for the next run.
    EXPECT_EQ(QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{WorkFolderLock::FileName()});
}

} // namespace
