/*
 * Runs tarnsize-cli's command line end to end and checks its exit code, standard output and
 * standard error. Most cases run it in this process through RunCli; the full-disk case starts the
 * built program as its own process so that its standard output can be sent to /dev/full. Tests
 * that write files work in their own QTemporaryDir, and several first make a project with `new`
 * and then give it to size, report or design-table. Most failures are checked the same way: one
 * line on standard error, nothing on standard output and no file changed.
 */
#include "CliTestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace tarnsize::cli;
using namespace tarnsize::cli::testing;

TEST(CommandLine, EveryCommandPrintsItsHelp) {
    const CliResult top = RunCli({"--help"});
    EXPECT_EQ(top.exitCode, kExitOk);
    // Each command must appear in the top-level help as its name with two blanks before it and one
    // after, so a command name that only appears inside another word does not count.
    for (const char* command : {"stations", "new", "size", "graph"}) {
        EXPECT_TRUE(top.out.contains(QStringLiteral("  %1 ").arg(command))) << command;
    }
    struct Case {
        const char* command;
        const char* mentions;
    };
    // Each command's own help must start with that command's usage line, name an option of that
    // command, and print nothing on standard error, so help shown for the wrong command fails.
    for (const Case& c : {Case{"stations", "--install-dir"}, Case{"new", "--runoff-target"}, Case{"size", "--work-dir"},
                          Case{"graph", "--histogram"}}) {
        const CliResult help = RunCli({c.command, "--help"});
        EXPECT_EQ(help.exitCode, kExitOk) << c.command;
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: tarnsize-cli %1").arg(c.command)))
            << help.out.toStdString();
        EXPECT_TRUE(help.out.contains(c.mentions)) << c.command;
        EXPECT_TRUE(help.err.isEmpty()) << c.command;
    }
}

TEST(CommandLine, AWrongCommandLineIsOneLineOnStandardErrorAndWritesNothing) {
    // Any file a case writes lands in this folder; the empty-folder check after the loop shows
    // that no rejected command line left a project behind.
    QTemporaryDir dir;
    const QString out = dir.filePath("site.bzp");
    // A complete, valid site. Cases append one of its options again with a wrong value, and the
    // error must name that value.
    const QStringList site{"--station", "3005", "--area", "2", "--imperviousness", "80", "--target", "80"};
    struct Case {
        const char* what;
        QStringList arguments;
        const char* says;
    };
    const Case cases[] = {
        {"no command", {}, "no command given"},
        {"unknown command", {"frobnicate"}, "unknown command \"frobnicate\""},
        {"unknown option", QStringList{"size", "x.bzp", "--fast"}, "Unknown option 'fast'"},
        {"size without a project", {"size"}, "expected 1 argument(s), got 0"},
        {"new without its target",
         QStringList{"new", out, "--station", "3005", "--area", "2", "--imperviousness", "80"}, "--target is required"},
        {"area not a number", QStringList{"new", out} + site + QStringList{"--area", "two"},
         "--area needs a number, not \"two\""},
        {"imperviousness above 100", QStringList{"new", out} + site + QStringList{"--imperviousness", "120"},
         "--imperviousness must be above 0 and at most 100"},
        // A site the run cannot size: no impervious part, no area, or an area no separator serves.
        {"imperviousness 0", QStringList{"new", out} + site + QStringList{"--imperviousness", "0"},
         "--imperviousness must be above 0 and at most 100"},
        {"area 0", QStringList{"new", out} + site + QStringList{"--area", "0"}, "--area must be 0.001 to 1000 ha"},
        // Too small a surface to drain through a separator: its runoff rounds away in the simulation.
        {"area of a paving stone", QStringList{"new", out} + site + QStringList{"--area", "1e-7"},
         "--area must be 0.001 to 1000 ha"},
        {"area of a city", QStringList{"new", out} + site + QStringList{"--area", "1e6"},
         "--area must be 0.001 to 1000 ha"},
        {"target 0", QStringList{"new", out} + site + QStringList{"--target", "0"}, "--target must be 1 to 100"},
        {"units neither Metric nor US", QStringList{"new", out} + site + QStringList{"--units", "SI"},
         "--units must be Metric or US"},
        // A number too large for the project's values is out of range, not "not a number".
        {"area beyond a double", QStringList{"new", out} + site + QStringList{"--area", "1e400"},
         "--area 1e400 is out of range"},
        {"area beyond a float", QStringList{"new", out} + site + QStringList{"--area", "1e308"},
         "--area 1e308 is out of range"},
        {"area of a US city", QStringList{"new", out} + site + QStringList{"--units", "US", "--area", "3000"},
         "--area must be 0.00247097 to 2470.97 ac"},
        {"a region of no catalogue", QStringList{"new", out} + site + QStringList{"--region", "Mars"},
         "Unknown option 'region'"},
        {"a name longer than a project keeps",
         QStringList{"new", out} + site + QStringList{"--name", QString(300, 'x')},
         "--name is 300 characters long; a project name keeps at most 255"},
    };
    // Each case must exit with the usage code, start its error with the program name, contain the
    // expected phrase and print nothing on standard output.
    for (const Case& c : cases) {
        const CliResult r = RunCli(c.arguments);
        EXPECT_EQ(r.exitCode, kExitUsage) << c.what;
        // An ASSERT, so a case that prints several lines ends the test at once; the later checks
        // on the text would say nothing useful.
        ASSERT_EQ(r.errLines().size(), 1) << c.what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith("tarnsize-cli")) << c.what;
        EXPECT_TRUE(r.err.contains(c.says)) << c.what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.what;
    }
    // This is checked once after all cases. FilesIn also walks subfolders, so a folder created
    // along the way and left with a file in it would count.
    EXPECT_TRUE(FilesIn(dir.path()).isEmpty());
}

TEST(CommandLine, StationsListsTheCatalogueWithEachRecordFile) {
    const CliResult r = RunCli({"stations"});
    ASSERT_EQ(r.exitCode, kExitOk) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    // The heading row comes first, and its ID column is followed by at least two blanks.
    EXPECT_TRUE(lines[0].startsWith("ID  ")) << lines[0].toStdString();
    const QStringList longStation =
        lines.filter(QRegularExpression("^3005 +Colorado .* 31\\.0 \\(1949-1979\\) +CO3005\\.ndc$"));
    EXPECT_EQ(longStation.size(), 1) << r.out.toStdString();
    // No row may be marked (missing): each record file the built catalogue lists is present in the
    // program folder.
    EXPECT_TRUE(lines.filter("(missing)").isEmpty()) << r.out.toStdString();

    QTemporaryDir dir;
    // An installation folder that does not exist is a run failure, not a usage error. It gives one
    // line and prints no table.
    const CliResult missing = RunCli({"stations", "--install-dir", dir.filePath("nowhere")});
    EXPECT_EQ(missing.exitCode, kExitFailure);
    EXPECT_EQ(missing.errLines().size(), 1) << missing.err.toStdString();
    EXPECT_TRUE(missing.out.isEmpty());
}

TEST(CommandLine, NewTakesTheUnitWordsInAnyCase) {
    QTemporaryDir dir;
    // Lower and upper case spellings of both unit words are tried. Each run writes its own file,
    // named after the spelling, so no run overwrites another.
    for (const char* units : {"us", "US", "metric", "METRIC"}) {
        const QString out = dir.filePath(QStringLiteral("%1.bzp").arg(units));
        const CliResult r = RunCli({"new", out, "--station", "3005", "--area", "2", "--imperviousness", "80",
                                    "--target", "80", "--units", units});
        EXPECT_EQ(r.exitCode, kExitOk) << units << ": " << r.err.toStdString();
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << units;
        const QList<QByteArray> lines = file.readAll().split('\n');
        ASSERT_GT(lines.size(), 5);
        // The fifth line of the written project holds the unit system in one fixed spelling, US or
        // Metric, whatever case was typed.
        EXPECT_EQ(lines[4].trimmed(), QByteArray(units).toLower() == "us" ? "US" : "Metric") << units;
    }
}

TEST(CommandLine, EveryCommandThatRunsAProjectRefusesAWorkFolderWhoseParentDoesNotExist) {
    // The shipped sample project from the source tree, so this test needs no `new` run first.
    const QString sample = QStringLiteral(TARNSIZE_SOURCE_DIR) + QStringLiteral("/install/Samples/Sample.bzp");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Both "missing" and "run" are absent. The command must refuse the path rather than create
    // both levels.
    const QString work = dir.filePath(QStringLiteral("missing/run"));
    for (const QStringList& arguments : {QStringList{"size", sample}, QStringList{"report", sample, "--brief"},
                                         QStringList{"design-table", sample, "--tbl-only"}}) {
        const CliResult r = RunCli(arguments + QStringList{"--work-dir", work});
        // A folder whose parent is missing gives exit code 1 and a message prefixed by the
        // command's name and a colon.
        EXPECT_EQ(r.exitCode, 1) << arguments.first().toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("tarnsize-cli ") + arguments.first() + QStringLiteral(":")))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("does not exist"))) << r.err.toStdString();
        // This is checked inside the loop, so each of size, report and design-table is held to it.
        EXPECT_FALSE(QFileInfo::exists(work)) << "a mistyped work folder is not created";
    }
}

// `new` keeps an existing file (a project's notes and site values) unless --force says to replace it.
TEST(CommandLine, NewReplacesAnExistingFileOnlyWithForce) {
    QTemporaryDir dir;
    const QString out = dir.filePath("site.bzp");
    {
        // Content that `new` would never write, so keeping or replacing the file can be seen byte
        // for byte.
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a project with notes\n");
    }
    const QStringList arguments{"new", out,        "--station", "3005", "--area", "2", "--imperviousness",
                                "80",  "--target", "80"};
    const CliResult refused = RunCli(arguments);
    EXPECT_EQ(refused.exitCode, kExitFailure);
    // The refusal is the whole of standard error: it names the path and the option that would
    // allow replacing it.
    EXPECT_EQ(refused.err.trimmed(),
              "tarnsize-cli new: " + out + " already exists; nothing was written (--force replaces it)");
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The existing file must be unchanged byte for byte, not merely still present.
    EXPECT_EQ(file.readAll(), "a project with notes\n");
    // Closed so the same QFile can be opened again after --force rewrites the file, and read from
    // its start.
    file.close();

    const CliResult forced = RunCli(arguments + QStringList{"--force"});
    ASSERT_EQ(forced.exitCode, kExitOk) << forced.err.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The replacement is a real project: it names the station's record file.
    EXPECT_TRUE(file.readAll().contains("CO3005"));
}

// What a command prints must reach standard output: into a full disk (/dev/full) the command fails
// with the cause, whatever the command, instead of exiting 0 with its results lost.
TEST(CommandLine, OutputThatCannotBeWrittenFailsTheCommand) {
    QTemporaryDir dir;
    const QString project = dir.filePath("site.bzp");
    // A project on station 1443 is made first so the size runs have something to size.
    const CliResult made =
        RunCli({"new", project, "--station", "1443", "--area", "2", "--imperviousness", "80", "--target", "80"});
    ASSERT_EQ(made.exitCode, kExitOk) << made.err.toStdString();
    // The list covers the station listing, the JSON check of one record file, and size in plain
    // and JSON form, so both output styles are held to the rule.
    const QStringList commands[] = {
        {"stations"},
        {"stations", "check", kBinDir + "/Rainfall/CO1443.ndc", "--json"},
        {"size", project, "--work-dir", dir.filePath("run")},
        {"size", project, "--json", "--work-dir", dir.filePath("run")},
    };
    for (const QStringList& arguments : commands) {
        QProcess cli;
        // Every write to /dev/full fails as if the disk were full. The command must notice this
        // instead of exiting 0 with its output lost.
        cli.setStandardOutputFile(QStringLiteral("/dev/full"));
        // A separate process, because RunCli writes into in-memory strings whose writes cannot
        // fail this way.
        cli.start(kBinDir + "/tarnsize-cli", arguments);
        // Up to two minutes per command, which leaves room for a size run's simulation.
        ASSERT_TRUE(cli.waitForFinished(120000)) << arguments.join(' ').toStdString();
        const QString err = QString::fromUtf8(cli.readAllStandardError());
        // A normal exit rules out a crash on the failed write; the failure must come through the
        // exit code.
        EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(cli.exitCode(), kExitFailure) << arguments.join(' ').toStdString();
        EXPECT_TRUE(err.contains("standard output could not be written (No space left on device)"))
            << arguments.join(' ').toStdString() << ": " << err.toStdString();
    }
}

// An output that is a file the command reads is refused before it is written, however its path is
// spelt: the project (another spelling, a hard link), a station record (the project's or another's),
// the station catalogue, the template, the design table the document is built from.
TEST(CommandLine, AnOutputThatIsAnInputOfTheCommandIsRefused) {
    QTemporaryDir dir;
    const QString install = dir.filePath("install");
    // A private installation copied from the built one. Its catalogue, records and templates have
    // paths this test controls and can name as outputs.
    ASSERT_TRUE(QDir().mkpath(install + "/Rainfall"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath("sub")));
    ASSERT_TRUE(QFile::copy(kBinDir + "/Sizing.db", install + "/Sizing.db"));
    for (const QString& f : QDir(kBinDir + "/Rainfall").entryList({"*.ndc"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(kBinDir + "/Rainfall/" + f, install + "/Rainfall/" + f));
    for (const QString& f : QDir(kBinDir).entryList({"template_*.html"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(kBinDir + "/" + f, install + "/" + f));
    const QString project = dir.filePath("site.bzp");
    const CliResult made = RunCli({"new", project, "--station", "1443", "--area", "2", "--imperviousness", "80",
                                   "--target", "80", "--install-dir", install});
    ASSERT_EQ(made.exitCode, kExitOk) << made.err.toStdString();
    const QString hardLink = dir.filePath("same-project.pdf");
    // A hard link under a different name and extension is the same file on disk, so a check that
    // only compares path spellings would miss it.
    ASSERT_EQ(::link(QFile::encodeName(project).constData(), QFile::encodeName(hardLink).constData()), 0);
    const QString work = dir.filePath("work");
    // design-table runs once so that the station's table exists in the work folder and can be
    // named as an output below.
    const CliResult table =
        RunCli({"design-table", project, "--tbl-only", "--work-dir", work, "--install-dir", install});
    ASSERT_EQ(table.exitCode, kExitOk) << table.err.toStdString();

    // Each case is a command ending in -o, the path it would write, and the phrase naming what
    // that path is. The paths are also spelt indirectly, as with sub/../site.bzp. An empty output
    // means the written path is the command's own first argument, as with `new`.
    const struct {
        QStringList arguments;
        QString output;
        const char* is;
    } cases[] = {
        {{"report", project, "--brief", "-o"}, dir.filePath("sub/../site.bzp"), "the project file"},
        {{"report", project, "--brief", "-o"}, hardLink, "the project file"},
        {{"report", project, "--detailed", "-o"}, install + "/Rainfall/CO1443.ndc", "the project's station record"},
        {{"report", project, "--brief", "-o"}, install + "/Rainfall/IL6157.ndc", "a station record"},
        {{"report", project, "--brief", "-o"}, install + "/Sizing.db", "the installation's station catalogue"},
        {{"report", project, "--brief", "-o"}, install + "/template_br.html", "the report's template"},
        {{"design-table", project, "--work-dir", work, "-o"},
         install + "/Rainfall/CO1443.ndc",
         "the project's station record"},
        {{"design-table", project, "--work-dir", work, "-o"}, project, "the project file"},
        {{"design-table", project, "--work-dir", work, "-o"}, work + "/CO1443.tbl", "the station's design table"},
        {{"new", install + "/Sizing.db", "--station", "1443", "--area", "2", "--imperviousness", "80", "--target", "80",
          "--force"},
         QString(),
         "the installation's station catalogue"},
    };
    for (const auto& c : cases) {
        QStringList arguments = c.arguments;
        if (!c.output.isEmpty()) arguments << c.output;
        // For `new`, the written file is the first argument after the command name.
        const QString written = c.output.isEmpty() ? arguments.at(1) : c.output;
        QFile file(written);
        // The current content, or empty if the file cannot be opened, is kept to show that the
        // refused command left it as it was.
        const QByteArray before = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        file.close();
        // The private installation is named on every run, so the catalogue, records and templates
        // it compares against are the copies made above.
        const CliResult r = RunCli(arguments + QStringList{"--install-dir", install});
        const std::string what = arguments.join(' ').toStdString();
        EXPECT_EQ(r.exitCode, kExitUsage) << what << ": " << r.err.toStdString();
        EXPECT_EQ(r.errLines().size(), 1) << what << ": " << r.err.toStdString();
        // The error must name the kind of input, for example " is the project file ", and give the
        // reason the output was refused.
        EXPECT_TRUE(r.err.contains(QStringLiteral(" is %1 ").arg(c.is)) && r.err.contains("which the command reads"))
            << what << ": " << r.err.toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << what;
        EXPECT_EQ(file.readAll(), before) << what;
    }
}
