// End to end on the shipped 31-year station (CO3005): new, then size, against the engine and the
// installation data of build/bin.
#include "CliTestSupport.h"

#include "core/project/NumberFormat.h"
#include "core/project/ProjectFile.h"
#include "core/run/ModelCatalogue.h"
#include "core/startup/ProjectCommands.h"
#include "support/RecommendationRule.h"
#include "support/SampleSummary.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

#include <sys/stat.h>

using namespace tarnsize;
using namespace tarnsize::cli;
using namespace tarnsize::cli::testing;

namespace {

// The 31-year record: runs on it take longer, but this is the site whose results are pinned for
// the sample.
const QString kLongStation = QStringLiteral("3005"); // Colorado, 1949-1979, hourly
// The objective given to the rule oracle must equal the "--target 80" that NewProject passes to
// new.
constexpr float kTargetTss = 80.0f;                  // %

// Each test owns one temporary folder, and every project and work folder is made inside it, so
// nothing outlives the test.
class SizeCommandTest : public ::testing::Test {
protected:
    // A new project on the 31-year station: 2 ha, 80 % impervious, target 80 % TSS removal.
    QString NewProject(const QStringList& extra = {}) {
        // The counter gives site1.bzp, site2.bzp and so on, so several projects in one test never
        // overwrite one another.
        const QString path = dir.filePath(QStringLiteral("site%1.bzp").arg(++projects));
        // extra comes after the defaults; the tests that pass --station, --area or
        // --imperviousness again expect their values to be the ones in effect.
        const CliResult r = RunCli(QStringList{"new", path, "--station", kLongStation, "--area", "2",
                                               "--imperviousness", "80", "--target", "80", "--name", "Depot yard"} +
                                   extra);
        // EXPECT rather than ASSERT, because the helper must return a value; if new fails, the
        // path is still returned and the test fails later on the missing file.
        EXPECT_EQ(r.exitCode, kExitOk) << r.err.toStdString();
        return path;
    }
    QString WorkDir(const QString& name) { return dir.filePath(name); }

    QTemporaryDir dir;
    int projects = 0;
};

// On a parse error the text is printed with the failure, and doc.object() is empty, so later key
// lookups give undefined values and the test's own checks fail.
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
    // Splitting on '\n' leaves each element with the '\r' of its CRLF ending.
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    // The new text gets the '\r' back so that the file keeps its CRLF lines; number 28, for
    // example, replaces lines[27].
    lines[number - 1] = text + "\r";
    // Truncate rewrites the whole file in place; an ASSERT failure here returns early from the
    // void helper.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.join('\n'));
}

} // namespace

TEST_F(SizeCommandTest, NewThenSizeGivesTheStartUpRegionsModelsAndTheRecommendationOfTheRule) {
    const QString project = NewProject();
    const CliResult r = RunCli({"size", project, "--json", "--work-dir", WorkDir("run")});
    ASSERT_EQ(r.exitCode, kExitOk) << r.err.toStdString();
    const QJsonObject result = ParseJson(r.out);

    // A new project opens in the Australia region, and its 12 models must appear in catalogue
    // order.
    const QStringList australia = ModelCatalogue::forRegion("Australia")->modelNames;
    const QJsonArray models = result["models"].toArray();
    ASSERT_EQ(models.size(), 12);
    std::vector<double> removals, treatedShares;
    for (int i = 0; i < models.size(); ++i) {
        const QJsonObject m = models[i].toObject();
        EXPECT_EQ(m["name"].toString(), australia[i]);
        EXPECT_TRUE(m["treatedFlow"].isDouble()) << australia[i].toStdString();
        EXPECT_EQ(m["treatedFlowUnit"].toString(), "L/s") << australia[i].toStdString(); // a metric project
        const double removal = m["tssRemoval"].toDouble(-1);
        const double treated = m["runoffTreated"].toDouble(-1);
        EXPECT_TRUE(removal > 0 && removal <= 100) << australia[i].toStdString() << " " << removal;
        EXPECT_TRUE(treated > 0 && treated <= 100) << australia[i].toStdString() << " " << treated;
        removals.push_back(removal);
        treatedShares.push_back(treated);
    }
    // The oracle returns a 1-based model number, with 0 for no model, so after the - 1 the index
    // is 0-based and -1 means none; the check below requires that one exists.
    const int expected = tarnsize::testing::ExpectedRecommendation(removals, treatedShares, kTargetTss) - 1;
    // The sample project (install/Samples/Sample.bzp) is this site under another name: the results are its
    // pinned ones (tests/support/data/sample_summary.json) in whole per cent.
    const tarnsize::testing::SampleSummary pinned = tarnsize::testing::SampleSummary::Read();
    ASSERT_TRUE(pinned.valid) << pinned.Path().toStdString();
    ASSERT_EQ(removals.size(), static_cast<size_t>(pinned.models.size()));
    for (qsizetype i = 0; i < pinned.models.size(); ++i) {
        // Exact equality: the JSON figures are whole per cent, so they must equal the pinned
        // values rounded by WholePercentOf.
        EXPECT_EQ(removals[static_cast<size_t>(i)], tarnsize::testing::WholePercentOf(pinned.models[i].tssRemoval))
            << i;
        EXPECT_EQ(treatedShares[static_cast<size_t>(i)],
                  tarnsize::testing::WholePercentOf(pinned.models[i].runoffTreated))
            << i;
    }
    EXPECT_EQ(result["recommended"].toString(), pinned.recommended);
    // Larger models treat more of the runoff.
    EXPECT_GE(models[11].toObject()["runoffTreated"].toDouble(), models[0].toObject()["runoffTreated"].toDouble());
    ASSERT_GE(expected, 0) << "no model reaches 80 % on this site";
    EXPECT_EQ(result["recommended"].toString(), australia[expected]);
    EXPECT_EQ(result["oilModels"].toArray().size(), 0); // the start-up edition shows no oil line
    EXPECT_TRUE(result["recommendedOil"].isNull());
    ASSERT_TRUE(result["continuityError"].isDouble());
    // The water balance's continuity error must lie within ±5 %.
    EXPECT_LT(std::abs(result["continuityError"].toDouble()), 5.0);
    // toInt(-1) makes a missing key fail the check.
    EXPECT_GT(result["missingValues"].toInt(-1), 0); // the record codes missing hours as 99999
}

TEST_F(SizeCommandTest, TheDesignSummaryMarksTheRecommendedModel) {
    const CliResult r = RunCli({"size", NewProject(), "--work-dir", WorkDir("run")});
    ASSERT_EQ(r.exitCode, kExitOk) << r.err.toStdString();
    const QStringList lines = r.out.split('\n');
    // Exactly one line of the summary may carry the marker.
    const QStringList marked = lines.filter("<- recommended");
    ASSERT_EQ(marked.size(), 1) << r.out.toStdString();
    EXPECT_TRUE(marked.first().startsWith("* BRX "));
    // mid(2) removes the "* " prefix. The name, which may itself hold single spaces, ends at the
    // first double space that separates the columns.
    const QString recommended = marked.first().mid(2).section("  ", 0, 0).trimmed();
    EXPECT_TRUE(lines.contains("Recommended: " + recommended)) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Continuity error: ")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Missing record values: ")) << r.out.toStdString();
}

TEST_F(SizeCommandTest, TwoRunsOfOneProjectGiveIdenticalResults) {
    const QString project = NewProject();
    const CliResult first = RunCli({"size", project, "--json", "--work-dir", WorkDir("a")});
    // The second run reuses the first one's work folder, so it runs over the files that the first
    // left behind, yet its output must not differ.
    const CliResult second = RunCli({"size", project, "--json", "--work-dir", WorkDir("a")});
    ASSERT_EQ(first.exitCode, kExitOk) << first.err.toStdString();
    EXPECT_EQ(first.out, second.out);
}

TEST_F(SizeCommandTest, TwoRunsSideBySideInTheirOwnWorkFoldersDoNotDisturbEachOther) {
    const QString project = NewProject();
    const CliResult alone = RunCli({"size", project, "--json", "--work-dir", WorkDir("alone")});
    ASSERT_EQ(alone.exitCode, kExitOk) << alone.err.toStdString();

    // The processes are started directly, not through RunCli, so that both run at the same time.
    QProcess runs[2];
    for (int i = 0; i < 2; ++i) {
        runs[i].start(kBinDir + "/tarnsize-cli",
                      {"size", project, "--json", "--work-dir", WorkDir(QStringLiteral("side%1").arg(i))});
    }
    for (QProcess& run : runs) {
        // Each run gets up to two minutes.
        ASSERT_TRUE(run.waitForFinished(120000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        EXPECT_EQ(QString::fromUtf8(run.readAllStandardOutput()), alone.out);
    }
    for (int i = 0; i < 2; ++i) {
        // Beyond the identical stdout, each work folder's temp.out must equal the lone run's byte
        // for byte.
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
        // CRLF lines, as in a real project file, but not the fields of one.
        file.write("this is not\r\na project file\r\n");
    }
    const QString noArea = NewProject();
    ReplaceLine(noArea, 28, "0"); // TotalArea: a project no new command writes
    const QString noRecord = NewProject();
    ReplaceLine(noRecord, 1, "/another/installation/Rainfall/CO3006.ndc");
    ReplaceLine(noRecord, 21, "3006");
    const QString tinyArea = NewProject();
    // 1e-09 ha lies below the 0.001 ha lower bound named in the expected message.
    ReplaceLine(tinyArea, 28, "1e-09");
    // The area is valid but only 0.001 % of it is impervious, on the one-year station to keep the
    // run short; the case below expects the run itself to fail.
    const QString barelyImpervious = NewProject({"--station", "1443", "--area", "0.01", "--imperviousness", "0.001"});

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
        // A site too small to drain through a separator is refused when read; a site whose runoff is
        // still too small to reach any model fails the run instead of recommending nothing.
        {"area of a paving stone", {"size", tinyArea}, "Line 28 (TotalArea): 1e-09 ha is outside 0.001 to 1000 ha."},
        {"imperviousness of a thousandth of a percent",
         {"size", barelyImpervious},
         "is too small to size a separator: no model received any of it"},
    };
    // The snapshot already holds the project files made above; the failing cases must add nothing
    // to it.
    const QStringList before = FilesIn(dir.path());
    for (const Case& c : cases) {
        // Each size case gets its own work folder, named from its description with spaces turned
        // to hyphens: "bad project file" gives work-bad-project-file.
        const QString work = WorkDir(QStringLiteral("work-%1").arg(c.what).replace(' ', '-'));
        // Only size commands get a work folder; the new case keeps its arguments unchanged.
        const QStringList arguments =
            c.arguments.first() == "size" ? c.arguments + QStringList{"--work-dir", work} : c.arguments;
        const CliResult r = RunCli(arguments);
        EXPECT_EQ(r.exitCode, kExitFailure) << c.what;
        ASSERT_EQ(r.errLines().size(), 1) << c.what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << c.what << ": " << r.err.toStdString();
        // A failure prints nothing on stdout.
        EXPECT_TRUE(r.out.isEmpty()) << c.what;
    }
    EXPECT_EQ(FilesIn(dir.path()), before);
}

TEST_F(SizeCommandTest, AWorkFolderIsMadeOnlyInsideAFolderThatExists) {
    const QString project = NewProject();
    // Two folders above the work folder are missing.
    const QString stray = dir.filePath("no/such/parent/run");
    const CliResult refused = RunCli({"size", project, "--work-dir", stray});
    EXPECT_EQ(refused.exitCode, kExitFailure);
    ASSERT_EQ(refused.errLines().size(), 1) << refused.err.toStdString();
    // The line names the command, the option and the path given.
    EXPECT_TRUE(refused.err.startsWith("tarnsize-cli size: --work-dir " + stray)) << refused.err.toStdString();
    // Not even the first missing parent may be created.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("no")));

    // Here only the last part is missing, so the work folder is made.
    const QString fresh = dir.filePath("run-new"); // its parent exists: made
    const CliResult made = RunCli({"size", project, "--work-dir", fresh});
    EXPECT_EQ(made.exitCode, kExitOk) << made.err.toStdString();
    // temp.out in the new folder shows that the run took place there.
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

    // The model the rule gives (the tests' one oracle of it), by name; "" for none.
    const auto expectedRecommendation = [](const QJsonArray& models, const QStringList& names) {
        EXPECT_EQ(models.size(), names.size());
        // Both sizes bound the loop, so a size mismatch already reported above does not read past
        // either list.
        for (int i = 0; i < models.size() && i < names.size(); ++i) {
            const QJsonObject m = models[i].toObject();
            EXPECT_EQ(m["name"].toString(), names[i]);
            const double removal = m["tssRemoval"].toDouble(-1);
            EXPECT_TRUE(removal >= 0 && removal <= 100) << names[i].toStdString() << " " << removal;
        }
        std::vector<double> removal, treated;
        for (const QJsonValue& m : models) {
            removal.push_back(m.toObject()["tssRemoval"].toDouble());
            treated.push_back(m.toObject()["runoffTreated"].toDouble());
        }
        const int recommended = tarnsize::testing::ExpectedRecommendation(removal, treated, kTargetTss);
        // The oracle's 1-based number is turned into a name; 0 gives an empty string.
        return recommended > 0 ? models[recommended - 1].toObject()["name"].toString() : QString();
    };
    const QJsonArray main = result["models"].toArray();
    const QJsonArray oil = result["oilModels"].toArray();
    const QString mainExpected = expectedRecommendation(main, ModelCatalogue::forRegion("Canada")->modelNames);
    const QString oilExpected = expectedRecommendation(oil, ModelCatalogue::oilModelNames());
    EXPECT_EQ(result["recommended"].toString(), mainExpected);
    // A null recommendedOil becomes an empty string, to compare with the oracle's value for none.
    EXPECT_EQ(result["recommendedOil"].isNull() ? QString() : result["recommendedOil"].toString(), oilExpected);
    // The oil line's removal grows with its treatment rate.
    ASSERT_EQ(oil.size(), 7);
    // Only the first and the seventh oil models are compared; the ones in between are not checked
    // for order.
    EXPECT_LE(oil[0].toObject()["tssRemoval"].toDouble(), oil[6].toObject()["tssRemoval"].toDouble());
    EXPECT_GT(oil[6].toObject()["tssRemoval"].toDouble(), 0.0);
}

// Each model's treated flow is given in the unit named beside it: L/s in a metric project, cfs in a US
// one, so that one model's flow agrees between the two (1 cfs = 28.3 L/s).
TEST_F(SizeCommandTest, TreatedFlowsAreInTheUnitTheyName) {
    // Each unit system's model list is kept under its units string.
    QMap<QString, QJsonArray> models;
    for (const char* units : {"Metric", "US"}) {
        const CliResult r = RunCli({"size", NewProject({"--units", units}), "--json", "--work-dir", WorkDir(units)});
        ASSERT_EQ(r.exitCode, kExitOk) << r.err.toStdString();
        models[units] = ParseJson(r.out)["models"].toArray();
        ASSERT_EQ(models[units].size(), 12);
    }
    // Litres in one cubic foot; 1 cfs is that many L/s.
    constexpr double kLitresPerCubicFoot = 28.3168;
    for (int i = 0; i < 12; ++i) {
        const QJsonObject metric = models["Metric"][i].toObject();
        const QJsonObject us = models["US"][i].toObject();
        EXPECT_EQ(metric["treatedFlowUnit"].toString(), "L/s");
        EXPECT_EQ(us["treatedFlowUnit"].toString(), "cfs");
        const double litres = metric["treatedFlow"].toDouble();
        const double cfs = us["treatedFlow"].toDouble();
        EXPECT_GT(litres, 1.0) << metric["name"].toString().toStdString(); // the smallest model treats 8 L/s
        // The ratio must be within 3 % of 1. An 8 L/s model shown as 0.2825 cfs, for example,
        // gives 8 / (0.2825 × 28.3168) ≈ 1.000.
        EXPECT_NEAR(litres / (cfs * kLitresPerCubicFoot), 1.0, 0.03) << metric["name"].toString().toStdString();
    }
}

// The years a run prints are the record's it ran over; a project whose years lie outside the record is
// refused.
TEST_F(SizeCommandTest, ThePrintedPeriodIsTheRecordsThatRan) {
    // The helper finds the first two adjacent lines reading 1949 and 1979, the period that new
    // wrote for this station, and replaces them, keeping each line's '\r'. If no such pair exists,
    // the test fails.
    const auto setYears = [](const QString& path, const QByteArray& start, const QByteArray& end) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = file.readAll().split('\n');
        file.close();
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i] == "1949\r" && lines[i + 1] == "1979\r") {
                lines[i] = start + "\r";
                lines[i + 1] = end + "\r";
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(lines.join('\n'));
                return;
            }
        }
        FAIL() << "no period line pair in " << path.toStdString();
    };
    const QString lastYearOnly = NewProject();
    // The project asks only for 1979, yet the run must print the record's full span, 1949 to 1979.
    setYears(lastYearOnly, "1979", "1979");
    const CliResult r = RunCli({"size", lastYearOnly, "--work-dir", WorkDir("years")});
    ASSERT_EQ(r.exitCode, kExitOk) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("(CO3005.NDC), 1949 to 1979\n")) << r.out.toStdString();
    QFile report(WorkDir("years") + "/temp.out");
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    // The engine's report is read as Latin-1, and the regex allows any run of spaces before the
    // period and requires a CRLF ending.
    EXPECT_TRUE(QString::fromLatin1(report.readAll())
                    .contains(QRegularExpression("Rainfall Period of Record +1949 to 1979\r\n")));

    const QString outside = NewProject();
    // 1900 lies before the record's first year, so the project is refused with the whole message
    // shown below.
    setYears(outside, "1900", "1979");
    const CliResult refused = RunCli({"size", outside, "--work-dir", WorkDir("outside")});
    EXPECT_EQ(refused.exitCode, kExitFailure);
    EXPECT_EQ(refused.err.trimmed(),
              "tarnsize-cli size: Error - Rainfall Period: The project's rainfall period, 1900 to 1979, lies outside "
              "the record CO3005.ndc, which holds 1949 to 1979. Select the rainfall station again.");
}

// What the command prints of a project goes to the terminal without control characters, and the water
// balance's warning key is always there (null within the limit).
TEST_F(SizeCommandTest, NamesReachTheTerminalWithoutControlCharacters) {
    const QString project = NewProject({"--name", QStringLiteral("Depot\x1b[2J\x1b]0;owned\x07 yard")});
    const CliResult r = RunCli({"size", project, "--work-dir", WorkDir("names")});
    ASSERT_EQ(r.exitCode, kExitOk) << r.err.toStdString();
    // ESC and BEL are dropped and the printable characters between them kept, which gives this
    // text.
    EXPECT_TRUE(r.out.contains("Project: Depot[2J]0;owned yard\n")) << r.out.toStdString();
    // No character other than a newline may be a control character.
    for (const QChar c : r.out) EXPECT_TRUE(c == '\n' || c.category() != QChar::Other_Control) << int(c.unicode());

    const CliResult json = RunCli({"size", project, "--json", "--work-dir", WorkDir("names")});
    const QJsonObject result = ParseJson(json.out);
    // The JSON keeps the name exactly, control characters included; JSON escaping carries them as
    // text.
    EXPECT_EQ(result["project"].toString(), QStringLiteral("Depot\x1b[2J\x1b]0;owned\x07 yard")); // escaped in JSON
    // The key must be present even when it is null.
    ASSERT_TRUE(result.contains("continuityWarning"));
    EXPECT_TRUE(result["continuityWarning"].isNull());

    // The scenarios print the same name through the same sanitiser (a one-year record keeps it quick).
    const QString shortProject =
        NewProject({"--station", "1443", "--name", QStringLiteral("Depot\x1b[2J\x1b]0;owned\x07 yard")});
    const CliResult scenarios = RunCli({"size", shortProject, "--scenarios", "--work-dir", WorkDir("names")});
    ASSERT_EQ(scenarios.exitCode, kExitOk) << scenarios.err.toStdString();
    EXPECT_TRUE(scenarios.out.contains("Project: Depot[2J]0;owned yard\n")) << scenarios.out.toStdString();
    for (const QChar c : scenarios.out)
        EXPECT_TRUE(c == '\n' || c.category() != QChar::Other_Control) << int(c.unicode());
}

// A path that is no project file is named for what it is, not as missing.
TEST_F(SizeCommandTest, APathThatIsNoProjectFileIsNamedForWhatItIs) {
    const QString fifo = dir.filePath("pipe.bzp");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString loop = dir.filePath("loop.bzp");
    // A symbolic link that points to itself.
    ASSERT_TRUE(QFile::link(loop, loop));
    const QString folder = dir.filePath("folder.bzp");
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        QString path;
        QString says;
    } cases[] = {
        {fifo, "is a named pipe (FIFO), not a file."},
        {loop, "is a link loop: its links lead back to themselves."},
        {folder, "is a folder, not a file."},
        {"/dev/zero", "is a device, not a file."},
    };
    for (const auto& c : cases) {
        const CliResult r = RunCli({"size", c.path, "--work-dir", WorkDir("none")});
        EXPECT_EQ(r.exitCode, kExitFailure);
        // The exact message: the command's prefix, "Can't read project file: ", the path, " It ",
        // then the kind of path.
        EXPECT_EQ(r.err.trimmed(), "tarnsize-cli size: Can't read project file: " + c.path + " It " + c.says);
    }
}

// A project file whose name is not UTF-8 (made on a system of another encoding) opens by its bytes.
TEST_F(SizeCommandTest, AProjectWhoseNameIsNotUtf8Opens) {
    const QString project = NewProject();
    QProcess shell;
    shell.setWorkingDirectory(dir.path());
    // The octal escape makes printf write a single byte, 0xE9, which is not valid UTF-8 on its
    // own. The script copies the project to that name and runs the program on it in the test
    // folder.
    const QString script = QStringLiteral(
        "cp \"$1\" \"$(printf 'caf\\351.bzp')\" && exec \"$2\" size \"$(printf 'caf\\351.bzp')\" --json --work-dir "
        "\"$3\"");
    // After "sh", which becomes $0, come $1 the project, $2 the binary and $3 the work folder.
    shell.start("/bin/sh", {"-c", script, "sh", project, kBinDir + "/tarnsize-cli", WorkDir("latin")});
    ASSERT_TRUE(shell.waitForFinished(120000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    // The project name comes from the file's contents, so it is the one NewProject wrote.
    EXPECT_EQ(ParseJson(QString::fromUtf8(shell.readAllStandardOutput()))["project"].toString(), "Depot yard");

    // A name that is not UTF-8 and names nothing is shown with the replacement character.
    shell.start("/bin/sh", {"-c", "exec \"$1\" size \"$(printf 'gone\\351.bzp')\"", "sh", kBinDir + "/tarnsize-cli"});
    ASSERT_TRUE(shell.waitForFinished(120000));
    // Exit code 1, the failure code used in the other cases.
    EXPECT_EQ(shell.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(shell.readAllStandardError()).trimmed(),
              QString::fromUtf8("tarnsize-cli size: Can't read project file: gone\xEF\xBF\xBD.bzp It does not exist."));
}

// The scenarios side by side: the baseline is the plain run to the last digit, every scenario has every
// model, and the robust model is never smaller than any scenario's recommendation.
TEST_F(SizeCommandTest, ScenariosGiveEveryModelPerScenarioAndTheRobustRecommendation) {
    const QString project = NewProject();
    const CliResult plain = RunCli({"size", project, "--json", "--work-dir", WorkDir("plain")});
    const CliResult json = RunCli({"size", project, "--scenarios", "--json", "--work-dir", WorkDir("scenarios")});
    ASSERT_EQ(plain.exitCode, kExitOk) << plain.err.toStdString();
    ASSERT_EQ(json.exitCode, kExitOk) << json.err.toStdString();
    const QJsonObject base = ParseJson(plain.out);
    const QJsonObject result = ParseJson(json.out);

    const QJsonArray scenarios = result["scenarios"].toArray();
    QStringList names;
    for (const QJsonValue& s : scenarios) names << s["name"].toString();
    // Five scenarios in this fixed order; the heavier-loading check below relies on index 4.
    EXPECT_EQ(names, (QStringList{"baseline", "rain +10 %", "rain +20 %", "finer particles", "heavier loading"}));
    const QJsonObject baseline = scenarios[0].toObject();
    // The whole JSON values are compared, so the figures must match to the last digit.
    EXPECT_EQ(baseline["recommended"], base["recommended"]);
    const QJsonArray plainModels = base["models"].toArray();
    const QJsonArray baselineModels = baseline["models"].toArray();
    ASSERT_EQ(baselineModels.size(), plainModels.size());
    for (qsizetype i = 0; i < plainModels.size(); ++i) {
        EXPECT_EQ(baselineModels[i]["name"], plainModels[i]["name"]);
        EXPECT_EQ(baselineModels[i]["tssRemoval"], plainModels[i]["tssRemoval"]) << i;
        EXPECT_EQ(baselineModels[i]["runoffTreated"], plainModels[i]["runoffTreated"]) << i;
    }
    // Gives the 1-based place of a model in the plain list. A null or unknown name gives 1000, so
    // "none" counts as larger than every model.
    const auto position = [&plainModels](const QJsonValue& name) {
        for (qsizetype i = 0; i < plainModels.size(); ++i)
            if (plainModels[i]["name"] == name) return static_cast<int>(i) + 1;
        return 1000; // "none" is larger than every model
    };
    const int robust = position(result["robustRecommendation"]);
    for (const QJsonValue& s : scenarios) {
        EXPECT_EQ(s["models"].toArray().size(), plainModels.size()) << s["name"].toString().toStdString();
        // If a scenario recommends model 4, the robust pick must be model 4 or a later one; a
        // robust "none" (1000) passes every scenario.
        EXPECT_GE(robust, position(s["recommended"])) << s["name"].toString().toStdString();
    }
    // The heavier loading reaches the engine: its column is a plain size of the project file changed by
    // hand (the build-up/wash-off loading's target event mean concentration x 1.25).
    Project heavier;
    // No error value means the file opened.
    ASSERT_FALSE(OpenProjectFile(heavier, project).has_value());
    // The scenario scales BuildupEmc, so the project must use loading method 0 for the hand-made
    // copy to be comparable.
    ASSERT_EQ(heavier.LoadingMethod, 0);
    heavier.BuildupEmc = static_cast<float>(heavier.BuildupEmc * 1.25);
    const QString heavierFile = dir.filePath("heavier.bzp");
    // The changed project is written and sized as an ordinary run, which gives the figures the
    // heavier-loading column must equal.
    ASSERT_FALSE(WriteProjectFile(heavier, heavierFile).has_value());
    const CliResult byHand = RunCli({"size", heavierFile, "--json", "--work-dir", WorkDir("heavier")});
    ASSERT_EQ(byHand.exitCode, kExitOk) << byHand.err.toStdString();
    const QJsonObject expected = ParseJson(byHand.out);
    const QJsonObject loading = scenarios[4].toObject();
    ASSERT_EQ(loading["name"], "heavier loading");
    const QJsonArray loadingModels = loading["models"].toArray(), handModels = expected["models"].toArray();
    ASSERT_EQ(loadingModels.size(), handModels.size());
    for (qsizetype i = 0; i < handModels.size(); ++i) {
        EXPECT_EQ(loadingModels[i]["name"], handModels[i]["name"]) << i;
        EXPECT_EQ(loadingModels[i]["tssRemoval"], handModels[i]["tssRemoval"]) << i;
        EXPECT_EQ(loadingModels[i]["runoffTreated"], handModels[i]["runoffTreated"]) << i;
    }
    EXPECT_EQ(loading["recommended"], expected["recommended"]);

    // The text: models down, scenarios across, each scenario's recommendation at the foot.
    const CliResult text = RunCli({"size", project, "--scenarios", "--work-dir", WorkDir("scenarios")});
    ASSERT_EQ(text.exitCode, kExitOk) << text.err.toStdString();
    const QStringList lines = text.out.split('\n');
    const qsizetype header =
        lines.indexOf(QRegularExpression("^  BRX Model +baseline +rain \\+10 % +rain \\+20 % +finer "
                                         "particles +heavier loading$"));
    ASSERT_GE(header, 0) << text.out.toStdString();
    // The header is followed by one line per model, then the Recommended line: with 12 models and
    // the header at h, that is line h + 13.
    EXPECT_TRUE(lines.value(header + plainModels.size() + 1).startsWith("  Recommended ")) << text.out.toStdString();
    // A null robust recommendation is printed as "none".
    const QString robustName =
        result["robustRecommendation"].isNull() ? QStringLiteral("none") : result["robustRecommendation"].toString();
    EXPECT_TRUE(lines.contains("Robust recommendation (meets the objective in every scenario): " + robustName))
        << text.out.toStdString();
}

TEST_F(SizeCommandTest, AScenarioThatFailsFailsTheCommandWithItsMessage) {
    // The station's record with one hour of 950 inches: the baseline runs, but the record cannot be
    // raised 10 % within its field.
    QFile original(kBinDir + "/Rainfall/CO3005.ndc");
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray record = original.readAll();
    const qsizetype hour = record.indexOf("19490100020051900 00001");
    ASSERT_GE(hour, 0);
    // The replacement has the same 23-byte length as the text it replaces, so every other byte of
    // the record stays in place.
    record.replace(hour, 23, "19490100020051900 95000");
    const QString recordPath = dir.filePath("CO3005.ndc");
    {
        QFile copy(recordPath);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(record);
    }
    const QString project = NewProject();
    ReplaceLine(project, 1, recordPath.toUtf8());

    const CliResult r = RunCli({"size", project, "--scenarios", "--work-dir", WorkDir("scenarios")});
    EXPECT_EQ(r.exitCode, kExitFailure);
    ASSERT_EQ(r.errLines().size(), 1) << r.err.toStdString();
    // The single error line names the failing scenario and the hour that could not be scaled.
    EXPECT_TRUE(r.err.contains("Scenario \"rain +10 %\"")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("1949-01-02 at 19:00 is too large to be scaled")) << r.err.toStdString();
    // The command fails as a whole: no scenario's table is printed.
    EXPECT_TRUE(r.out.isEmpty());
}

// Every scenario sizes every line the plain run sizes (here the oil/sediment line of an edition that
// shows it) and says what the plain run says of the water balance; each line gets its robust pick, and
// with a runoff objective each line's recommendation is printed once, under its last table.
TEST_F(SizeCommandTest, EveryScenarioCarriesEveryLineAndTheWaterBalanceOfThePlainRun) {
    // The Illinois record's water balance is off by more than 1 % on this site: the plain run warns.
    const QString project = NewProject({"--station", "6157", "--runoff-target", "50"});
    // The same distributor and region as the oil-line test, so both lines are sized.
    ReplaceLine(project, 3, "Brennex");
    ReplaceLine(project, 6, "Canada");
    const CliResult plain = RunCli({"size", project, "--json", "--work-dir", WorkDir("plain")});
    const CliResult json = RunCli({"size", project, "--scenarios", "--json", "--work-dir", WorkDir("scenarios")});
    ASSERT_EQ(plain.exitCode, kExitOk) << plain.err.toStdString();
    ASSERT_EQ(json.exitCode, kExitOk) << json.err.toStdString();
    const QJsonObject base = ParseJson(plain.out);
    const QJsonObject result = ParseJson(json.out);
    // The plain run's warning is a string; the checks below expect the same string in the
    // baseline.
    ASSERT_TRUE(base["continuityWarning"].isString()) << plain.out.toStdString();
    ASSERT_EQ(base["oilModels"].toArray().size(), 7);

    const QJsonArray scenarios = result["scenarios"].toArray();
    ASSERT_EQ(scenarios.size(), 5);
    const QJsonObject baseline = scenarios[0].toObject();
    // The baseline must carry these keys exactly as the plain run gives them.
    for (const char* key : {"recommendedOil", "continuityError", "continuityWarning", "missingValues"})
        EXPECT_EQ(baseline[key], base[key]) << key;
    const QJsonArray plainOil = base["oilModels"].toArray();
    const QJsonArray baselineOil = baseline["oilModels"].toArray();
    ASSERT_EQ(baselineOil.size(), plainOil.size());
    for (qsizetype i = 0; i < plainOil.size(); ++i) {
        EXPECT_EQ(baselineOil[i]["name"], plainOil[i]["name"]);
        EXPECT_EQ(baselineOil[i]["tssRemoval"], plainOil[i]["tssRemoval"]) << i;
    }
    // Places on the oil line, counted as in the main-line test, with 1000 for none.
    const auto position = [&plainOil](const QJsonValue& name) {
        for (qsizetype i = 0; i < plainOil.size(); ++i)
            if (plainOil[i]["name"] == name) return static_cast<int>(i) + 1;
        return 1000; // "none" is larger than every model
    };
    const int robustOil = position(result["robustOilRecommendation"]);
    for (const QJsonValue& s : scenarios) {
        const std::string name = s["name"].toString().toStdString();
        // Scenarios marked as not applying are skipped.
        if (!s["applies"].toBool()) continue;
        EXPECT_EQ(s["oilModels"].toArray().size(), 7) << name;
        EXPECT_TRUE(s["continuityError"].isDouble()) << name;
        EXPECT_TRUE(s["missingValues"].isDouble()) << name;
        EXPECT_TRUE(s["continuityWarning"].isString() || s["continuityWarning"].isNull()) << name;
        EXPECT_GE(robustOil, position(s["recommendedOil"])) << name;
    }

    const CliResult text = RunCli({"size", project, "--scenarios", "--work-dir", WorkDir("scenarios")});
    ASSERT_EQ(text.exitCode, kExitOk) << text.err.toStdString();
    const QStringList lines = text.out.split('\n');
    // One Recommended line for each of the two lines, and no more.
    EXPECT_EQ(lines.filter(QRegularExpression("^  Recommended ")).size(), 2) << text.out.toStdString();
    const qsizetype oilTitle = lines.indexOf("Oil/sediment line runoff volume treated (%) by scenario");
    ASSERT_GE(oilTitle, 0) << text.out.toStdString();
    // After the title come one more line and then the seven oil models, at title + 2 to title + 8,
    // so the Recommended line is title + 9.
    EXPECT_TRUE(lines.value(oilTitle + 2 + 7).startsWith("  Recommended ")) << text.out.toStdString();
    // The plain run's warning is printed labelled with the baseline.
    EXPECT_TRUE(lines.contains("Warning (baseline): " + base["continuityWarning"].toString()))
        << text.out.toStdString();
    // The continuity row shows each figure with exactly three decimals, with an optional minus
    // sign.
    EXPECT_GE(lines.indexOf(QRegularExpression("^  Continuity error \\(%\\) +-?[0-9]+\\.[0-9]{3} .*")), 0)
        << text.out.toStdString();
    const QString robustOilName = result["robustOilRecommendation"].isNull()
                                      ? QStringLiteral("none")
                                      : result["robustOilRecommendation"].toString();
    EXPECT_TRUE(lines.contains("Robust oil/sediment line recommendation (meets the objective in every scenario): " +
                               robustOilName))
        << text.out.toStdString();
    // The legend's words: no parentheses within parentheses.
    for (const QString& line : lines) {
        int depth = 0;
        for (const QChar c : line) {
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            EXPECT_LE(depth, 1) << line.toStdString();
        }
    }
}
