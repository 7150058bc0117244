// tarnsize-cli report: the sample project run and reported as PDF, and its usage errors.
#include "CliTestSupport.h"
#include "support/PdfText.h"
#include "support/SampleSummary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tarnsize::cli;
using namespace tarnsize::cli::testing;

namespace {

// The sample project in the source tree, found through the TARNSIZE_SOURCE_DIR compile definition;
// every report test here runs on it.
const QString kSample = QStringLiteral(TARNSIZE_SOURCE_DIR) + QStringLiteral("/install/Samples/Sample.bzp");

using tarnsize::testing::PdfText;

TEST(ReportCommandTest, WritesTheBriefAndTheDetailedReportOfTheSample) {
    QTemporaryDir dir;
    // Both kinds share one temporary folder. kind.mid(2) drops the leading "--", so the PDFs
    // become brief.pdf and detailed.pdf, and each kind gets its own work folder; the size
    // comparison after the loop relies on those two names.
    for (const QString& kind : {QStringLiteral("--brief"), QStringLiteral("--detailed")}) {
        const QString pdf = dir.filePath(kind.mid(2) + QStringLiteral(".pdf"));
        const CliResult r = RunCli({"report", kSample, kind, "-o", pdf, "--work-dir", dir.filePath(kind.mid(2))});
        ASSERT_EQ(r.exitCode, kExitOk) << r.err.toStdString();
        // On success stdout holds a single line: "Wrote " followed by the exact -o path.
        EXPECT_EQ(r.out.trimmed(), QStringLiteral("Wrote ") + pdf);
        const QString text = PdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Sample site: 2 ha depot yard")));
        EXPECT_TRUE(text.contains(QStringLiteral("achieves the water quality objective")));
        // The design summary is the sample's pinned one (tests/support/data/sample_summary.json).
        const tarnsize::testing::SampleSummary pinned = tarnsize::testing::SampleSummary::Read();
        ASSERT_TRUE(pinned.valid) << pinned.Path().toStdString();
        // recommendedModel counts from 1, hence the - 1; a pinned value of 3 picks models[2].
        const tarnsize::testing::SampleModelResult& chosen = pinned.models[pinned.recommendedModel - 1];
        EXPECT_TRUE(
            text.simplified().contains(QStringLiteral("model %1 achieves the water quality objective removing %2%")
                                           .arg(chosen.name)
                                           .arg(tarnsize::testing::WholePercentOf(chosen.tssRemoval))))
            << text.toStdString();
        for (const tarnsize::testing::SampleModelResult& m : pinned.models) {
            // Each model's row must stand on its own line: a newline, optional indent, the name,
            // at least one space, the whole per cent, then a newline. The raw text is searched
            // here because simplified() would remove the newlines, and the name is escaped so that
            // any regex characters in it match literally.
            const QRegularExpression row(QStringLiteral("\\n *%1 +%2\\n")
                                             .arg(QRegularExpression::escape(m.name))
                                             .arg(tarnsize::testing::WholePercentOf(m.tssRemoval)));
            EXPECT_TRUE(row.match(text).hasMatch()) << kind.toStdString() << " " << m.name.toStdString();
        }
    }
    // The detailed PDF must be strictly larger in bytes than the brief one.
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("detailed.pdf"))).size(),
              QFileInfo(dir.filePath(QStringLiteral("brief.pdf"))).size());
}

TEST(ReportCommandTest, UsageAndInputErrorsAreOneLineAndWriteNothing) {
    QTemporaryDir dir;
    struct Case {
        QStringList args;
        int exit;
        QString text;
    };
    const Case cases[] = {
        {{"report", kSample}, kExitUsage, "give one of --brief and --detailed"},
        {{"report", kSample, "--brief", "--detailed"}, kExitUsage, "give one of --brief and --detailed"},
        {{"report", dir.filePath("missing.bzp"), "--brief", "-o", dir.filePath("a.pdf")},
         kExitFailure,
         "Can't read project file"},
        {{"report", kSample, "--brief", "-o", dir.filePath("no/such/folder/a.pdf")}, kExitFailure, "does not exist"},
    };
    for (const Case& c : cases) {
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, c.exit) << c.args.join(' ').toStdString();
        // Each error takes exactly one line on stderr, and that line must contain the expected
        // words.
        ASSERT_EQ(r.errLines().size(), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.text)) << r.err.toStdString();
    }
    // None of the cases may leave a file in the folder; in particular, neither a.pdf is created.
    EXPECT_TRUE(FilesIn(dir.path()).isEmpty());
}

// -o is checked before the run: a folder, or a pipe, in its place fails at once, and no run is made.
TEST(ReportCommandTest, AnOutputThatCannotBeAPdfIsRefusedBeforeTheRun) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.pdf");
    // A named pipe with mode 0600 stands at a path ending in .pdf, so the name alone does not show
    // that it is not a file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString output;
        QString says;
    } cases[] = {
        {dir.path(), "tarnsize-cli report: -o " + dir.path() + " is a folder; give the name of the PDF file to write"},
        {fifo, "tarnsize-cli report: -o " + fifo +
                   " is a named pipe (FIFO), not a file; give the name of the PDF file to write"},
    };
    for (const auto& c : cases) {
        // The work folder sits inside dir and the check below requires that it was never made,
        // which proves the -o check came before the run.
        const CliResult r = RunCli({"report", kSample, "--brief", "-o", c.output, "--work-dir", dir.filePath("run")});
        EXPECT_EQ(r.exitCode, kExitUsage);
        EXPECT_EQ(r.err.trimmed(), c.says);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("run"))) << "the run was made";
    }
}

// Without -o the report takes the next free name in the user data folder, and leaves no graph pictures
// there.
TEST(ReportCommandTest, AReportInTheUserDataFolderLeavesNoPicturesBehind) {
    QTemporaryDir data;
    // The variable is saved here and set back right after the child has run, so the rest of the
    // test process sees its earlier value.
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const CliResult r = RunCli({"report", kSample, "--detailed", "--work-dir", data.filePath("run")});
    qputenv("XDG_DATA_HOME", before);
    ASSERT_EQ(r.exitCode, kExitOk) << r.err.toStdString();
    const QString folder =
        QDir(data.path()).filePath(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    // The data folder starts empty, so the first free name is temp000.pdf.
    EXPECT_EQ(r.out.trimmed(), "Wrote " + folder + "/temp000.pdf");
    // Only files are listed, and the PDF must be the only one, so no picture file may remain
    // beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"temp000.pdf"});
}

} // namespace
