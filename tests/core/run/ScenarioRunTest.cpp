// The scenarios of a project: the record scaled as it stores values, the next finer distribution of
// the region's list, the robust recommendation's rule, and the scenarios of the sample project (31
// years of a Colorado station) run side by side with the real engine.
#include "core/run/ScenarioRun.h"
#include "core/run/Scenarios.h"
#include "core/project/NumberFormat.h"
#include "core/psd/PsdLibrary.h"
#include "core/stations/NdcRecordFile.h"

#include "../reports/ReportTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarnsize;
using namespace tarnsize::testing;

namespace {

// Three days of an hourly record: an ordinary day, a day with a missing hour, and a day whose 950.00
// inches cannot be raised 10 % within the record's field.
const QByteArray kRecord = "HPD05300500HPCPHI19490100020051900 00001  2000 00002  2200 00001  2300 00001  2500 00005  \r\n"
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

TEST(ScenarioParticles, TheNextFinerDistributionOfTheRegionsListIsChosenAndTheFinestHasNone) {
    struct Case {
        const char* region;
        const char* distributor;
        int own;      // the project's distribution
        int expected; // the next finer one, 0 for none
    };
    // Geometric mean diameters (um): Coarse 306.4, PSU 208.1, Fine 170.5, CLOCA 135.1, F-95 117.6, City of
    // Toronto 99.5, OK-110 96.8, NJDEP 48.1; ARQ 394.2, Roads & Hardstand 176.4, MUSIC 86.1.
    const Case cases[] = {
        {"Canada", "", 5, 7},           // Coarse: PSU and F-110
        {"Canada", "", 7, 2},           // PSU: Fine
        {"United States", "", 9, 3},    // City of Toronto: OK-110
        {"United States", "", 3, 1},    // OK-110: NJDEP
        {"United States", "", 1, 0},    // NJDEP is the finest of the list
        {"Australia", "Dostra", 12, 5}, // ARQ: Coarse
        {"Australia", "Dostra", 11, 2}, // Roads & Hardstand: Fine
        {"Australia", "Dostra", 2, 13}, // Fine: MUSIC (CLOCA is not in this list)
    };
    for (const Case& c : cases) {
        Project project;
        project.Region = QString::fromLatin1(c.region);
        project.Distributor = QString::fromLatin1(c.distributor);
        ASSERT_TRUE(LoadPsd(project, c.own));
        const auto finer = NextFinerDistribution(project);
        EXPECT_EQ(finer ? finer->code : 0, c.expected) << c.region << " " << c.own;
    }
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
        outcome = new ScenarioOutcome(scenarios.run(sample->project, QStringLiteral("BRX"), [](int done, int total) {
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

TEST_F(SampleScenarios, TheBaselineIsThePlainRunToTheLastDigit) {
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
    const ScenarioOutcome cancelled = scenarios.run(sample->project, QStringLiteral("BRX"));
    EXPECT_EQ(cancelled.status, ScenarioOutcome::Status::Cancelled);
    EXPECT_TRUE(cancelled.results.isEmpty());
    EXPECT_TRUE(QDir(work.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace
