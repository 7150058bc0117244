// End to end on the shipped 31-year station (CO3005): new, then size, against the engine and the
// installation data of build/bin.
#include "CliTestSupport.h"

#include "core/project/NumberFormat.h"
#include "core/run/ModelCatalogue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using namespace tarnsize;
using namespace tarnsize::cli;
using namespace tarnsize::cli::testing;

namespace {

const QString kLongStation = QStringLiteral("3005"); // Colorado, 1949-1979, hourly
constexpr float kTargetTss = 80.0f;                  // %

class SizeCommandTest : public ::testing::Test {
protected:
    // A new project on the 31-year station: 2 ha, 80 % impervious, target 80 % TSS removal.
    QString NewProject(const QStringList& extra = {}) {
        const QString path = dir.filePath(QStringLiteral("site%1.bzp").arg(++projects));
        const CliResult r = RunCli(QStringList{"new", path, "--station", kLongStation, "--area", "2",
                                               "--imperviousness", "80", "--target", "80", "--name", "Depot yard"} +
                                   extra);
        EXPECT_EQ(r.exitCode, kExitOk) << r.err.toStdString();
        return path;
    }
    QString WorkDir(const QString& name) { return dir.filePath(name); }

    QTemporaryDir dir;
    int projects = 0;
};

QJsonObject ParseJson(const QString& text) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    return doc.object();
}

// Replaces 1-based line `number` of a project file.
void ReplaceLine(const QString& path, int number, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    lines[number - 1] = text + "\r";
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.join('\n'));
}

} // namespace

TEST_F(SizeCommandTest, NewThenSizeGivesTheStartUpRegionsModelsAndTheRecommendationOfTheRule) {
    const QString project = NewProject();
    const CliResult r = RunCli({"size", project, "--json", "--work-dir", WorkDir("run")});
    ASSERT_EQ(r.exitCode, kExitOk) << r.err.toStdString();
    const QJsonObject result = ParseJson(r.out);

    const QStringList australia = ModelCatalogue::forRegion("Australia")->modelNames;
    const QJsonArray models = result["models"].toArray();
    ASSERT_EQ(models.size(), 12);
    int expected = -1; // the first model whose rounded removal reaches the target
    for (int i = 0; i < models.size(); ++i) {
        const QJsonObject m = models[i].toObject();
        EXPECT_EQ(m["name"].toString(), australia[i]);
        EXPECT_TRUE(m["treatedFlow"].isDouble()) << australia[i].toStdString();
        EXPECT_EQ(m["treatedFlowUnit"].toString(), "L/s") << australia[i].toStdString(); // a metric project
        const double removal = m["tssRemoval"].toDouble(-1);
        const double treated = m["runoffTreated"].toDouble(-1);
        EXPECT_TRUE(removal > 0 && removal <= 100) << australia[i].toStdString() << " " << removal;
        EXPECT_TRUE(treated > 0 && treated <= 100) << australia[i].toStdString() << " " << treated;
        if (expected < 0 && RoundNumber(static_cast<float>(removal)) >= kTargetTss) expected = i;
    }
    // Larger models treat more of the runoff.
    EXPECT_GE(models[11].toObject()["runoffTreated"].toDouble(), models[0].toObject()["runoffTreated"].toDouble());
    ASSERT_GE(expected, 0) << "no model reaches 80 % on this site";
    EXPECT_EQ(result["recommended"].toString(), australia[expected]);
    EXPECT_EQ(result["oilModels"].toArray().size(), 0); // the start-up edition shows no oil line
    EXPECT_TRUE(result["recommendedOil"].isNull());
    ASSERT_TRUE(result["continuityError"].isDouble());
    EXPECT_LT(std::abs(result["continuityError"].toDouble()), 5.0);
    EXPECT_GT(result["missingValues"].toInt(-1), 0); // the record codes missing hours as 99999
}

TEST_F(SizeCommandTest, TheDesignSummaryMarksTheRecommendedModel) {
    const CliResult r = RunCli({"size", NewProject(), "--work-dir", WorkDir("run")});
    ASSERT_EQ(r.exitCode, kExitOk) << r.err.toStdString();
    const QStringList lines = r.out.split('\n');
    const QStringList marked = lines.filter("<- recommended");
    ASSERT_EQ(marked.size(), 1) << r.out.toStdString();
    EXPECT_TRUE(marked.first().startsWith("* BRX "));
    const QString recommended = marked.first().mid(2).section("  ", 0, 0).trimmed();
    EXPECT_TRUE(lines.contains("Recommended: " + recommended)) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Continuity error: ")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Missing record values: ")) << r.out.toStdString();
}

TEST_F(SizeCommandTest, TwoRunsOfOneProjectGiveIdenticalResults) {
    const QString project = NewProject();
    const CliResult first = RunCli({"size", project, "--json", "--work-dir", WorkDir("a")});
    const CliResult second = RunCli({"size", project, "--json", "--work-dir", WorkDir("a")});
    ASSERT_EQ(first.exitCode, kExitOk) << first.err.toStdString();
    EXPECT_EQ(first.out, second.out);
}

TEST_F(SizeCommandTest, TwoRunsSideBySideInTheirOwnWorkFoldersDoNotDisturbEachOther) {
    const QString project = NewProject();
    const CliResult alone = RunCli({"size", project, "--json", "--work-dir", WorkDir("alone")});
    ASSERT_EQ(alone.exitCode, kExitOk) << alone.err.toStdString();

    QProcess runs[2];
    for (int i = 0; i < 2; ++i) {
        runs[i].start(kBinDir + "/tarnsize-cli",
                      {"size", project, "--json", "--work-dir", WorkDir(QStringLiteral("side%1").arg(i))});
    }
    for (QProcess& run : runs) {
        ASSERT_TRUE(run.waitForFinished(120000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        EXPECT_EQ(QString::fromUtf8(run.readAllStandardOutput()), alone.out);
    }
    for (int i = 0; i < 2; ++i) {
        QFile a(WorkDir("alone") + "/temp.out");
        QFile b(WorkDir(QStringLiteral("side%1").arg(i)) + "/temp.out");
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_EQ(a.readAll(), b.readAll()) << "report " << i;
    }
}

TEST_F(SizeCommandTest, FailuresAreOneClearLineAndWriteNothing) {
    const QString garbage = dir.filePath("garbage.bzp");
    {
        QFile file(garbage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("this is not\r\na project file\r\n");
    }
    const QString noArea = NewProject();
    ReplaceLine(noArea, 28, "0"); // TotalArea: a project no new command writes
    const QString noRecord = NewProject();
    ReplaceLine(noRecord, 1, "/another/installation/Rainfall/CO3006.ndc");
    ReplaceLine(noRecord, 21, "3006");

    struct Case {
        const char* what;
        QStringList arguments;
        const char* says;
    };
    const Case cases[] = {
        {"bad project file", {"size", garbage}, "Can't read project file:"},
        {"missing project file", {"size", dir.filePath("none.bzp")}, "Can't read project file:"},
        {"unknown station",
         QStringList{"new", dir.filePath("unknown.bzp"), "--station", "99999", "--area", "2", "--imperviousness", "80",
                     "--target", "80"},
         "99999"},
        {"missing record file",
         {"size", noRecord},
         "Error - Rainfall Station Missing: The selected rainfall station's data file does not exist."},
        // The command line names its own options, not a window's step.
        {"area 0, imperviousness 80",
         {"size", noArea},
         "tarnsize-cli size: the project has no area or no impervious part (write it with tarnsize-cli new --area A "
         "--imperviousness P)"},
    };
    const QStringList before = FilesIn(dir.path());
    for (const Case& c : cases) {
        const QString work = WorkDir(QStringLiteral("work-%1").arg(c.what).replace(' ', '-'));
        const QStringList arguments =
            c.arguments.first() == "size" ? c.arguments + QStringList{"--work-dir", work} : c.arguments;
        const CliResult r = RunCli(arguments);
        EXPECT_EQ(r.exitCode, kExitFailure) << c.what;
        ASSERT_EQ(r.errLines().size(), 1) << c.what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << c.what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.what;
    }
    EXPECT_EQ(FilesIn(dir.path()), before);
}

TEST_F(SizeCommandTest, AWorkFolderIsMadeOnlyInsideAFolderThatExists) {
    const QString project = NewProject();
    const QString stray = dir.filePath("no/such/parent/run");
    const CliResult refused = RunCli({"size", project, "--work-dir", stray});
    EXPECT_EQ(refused.exitCode, kExitFailure);
    ASSERT_EQ(refused.errLines().size(), 1) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.startsWith("tarnsize-cli size: --work-dir " + stray)) << refused.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("no")));

    const QString fresh = dir.filePath("run-new"); // its parent exists: made
    const CliResult made = RunCli({"size", project, "--work-dir", fresh});
    EXPECT_EQ(made.exitCode, kExitOk) << made.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(fresh + "/temp.out"));
}

// A project saved under a distributor that offers the oil/sediment line: opening it switches the
// edition, the engine evaluates both lines, and each line's recommendation follows the rule.
TEST_F(SizeCommandTest, AProjectOfAnOilLineDistributorIsSizedOnBothLines) {
    const QString project = NewProject();
    ReplaceLine(project, 3, "Brennex");
    ReplaceLine(project, 6, "Canada");
    const CliResult r = RunCli({"size", project, "--json", "--work-dir", WorkDir("oil")});
    ASSERT_EQ(r.exitCode, kExitOk) << r.err.toStdString();
    const QJsonObject result = ParseJson(r.out);
    EXPECT_EQ(result["region"].toString(), "Canada");

    // The first model, in catalogue order, whose rounded removal reaches the target; "" for none.
    const auto expectedRecommendation = [](const QJsonArray& models, const QStringList& names) {
        EXPECT_EQ(models.size(), names.size());
        for (int i = 0; i < models.size() && i < names.size(); ++i) {
            const QJsonObject m = models[i].toObject();
            EXPECT_EQ(m["name"].toString(), names[i]);
            const double removal = m["tssRemoval"].toDouble(-1);
            EXPECT_TRUE(removal >= 0 && removal <= 100) << names[i].toStdString() << " " << removal;
        }
        for (int i = 0; i < models.size(); ++i) {
            if (RoundNumber(static_cast<float>(models[i].toObject()["tssRemoval"].toDouble())) >= kTargetTss) {
                return models[i].toObject()["name"].toString();
            }
        }
        return QString();
    };
    const QJsonArray main = result["models"].toArray();
    const QJsonArray oil = result["oilModels"].toArray();
    const QString mainExpected = expectedRecommendation(main, ModelCatalogue::forRegion("Canada")->modelNames);
    const QString oilExpected = expectedRecommendation(oil, ModelCatalogue::oilModelNames());
    EXPECT_EQ(result["recommended"].toString(), mainExpected);
    EXPECT_EQ(result["recommendedOil"].isNull() ? QString() : result["recommendedOil"].toString(), oilExpected);
    // The oil line's removal grows with its treatment rate.
    ASSERT_EQ(oil.size(), 7);
    EXPECT_LE(oil[0].toObject()["tssRemoval"].toDouble(), oil[6].toObject()["tssRemoval"].toDouble());
    EXPECT_GT(oil[6].toObject()["tssRemoval"].toDouble(), 0.0);
}

// Each model's treated flow is given in the unit named beside it: L/s in a metric project, cfs in a US
// one, so that one model's flow agrees between the two (1 cfs = 28.3 L/s).
TEST_F(SizeCommandTest, TreatedFlowsAreInTheUnitTheyName) {
    QMap<QString, QJsonArray> models;
    for (const char* units : {"Metric", "US"}) {
        const CliResult r = RunCli({"size", NewProject({"--units", units}), "--json", "--work-dir", WorkDir(units)});
        ASSERT_EQ(r.exitCode, kExitOk) << r.err.toStdString();
        models[units] = ParseJson(r.out)["models"].toArray();
        ASSERT_EQ(models[units].size(), 12);
    }
    constexpr double kLitresPerCubicFoot = 28.3168;
    for (int i = 0; i < 12; ++i) {
        const QJsonObject metric = models["Metric"][i].toObject();
        const QJsonObject us = models["US"][i].toObject();
        EXPECT_EQ(metric["treatedFlowUnit"].toString(), "L/s");
        EXPECT_EQ(us["treatedFlowUnit"].toString(), "cfs");
        const double litres = metric["treatedFlow"].toDouble();
        const double cfs = us["treatedFlow"].toDouble();
        EXPECT_GT(litres, 1.0) << metric["name"].toString().toStdString(); // the smallest model treats 8 L/s
        EXPECT_NEAR(litres / (cfs * kLitresPerCubicFoot), 1.0, 0.03) << metric["name"].toString().toStdString();
    }
}
