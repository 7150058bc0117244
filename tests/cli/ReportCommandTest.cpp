// tarnsize-cli report: the sample project run and reported as PDF, and its usage errors.
#include "CliTestSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarnsize::cli;
using namespace tarnsize::cli::testing;

namespace {

const QString kSample = QStringLiteral(TARNSIZE_SOURCE_DIR) + QStringLiteral("/install/Samples/Sample.bzp");

QString PdfText(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(ReportCommandTest, WritesTheBriefAndTheDetailedReportOfTheSample) {
    QTemporaryDir dir;
    for (const QString& kind : {QStringLiteral("--brief"), QStringLiteral("--detailed")}) {
        const QString pdf = dir.filePath(kind.mid(2) + QStringLiteral(".pdf"));
        const CliResult r = RunCli({"report", kSample, kind, "-o", pdf, "--work-dir", dir.filePath(kind.mid(2))});
        ASSERT_EQ(r.exitCode, kExitOk) << r.err.toStdString();
        EXPECT_EQ(r.out.trimmed(), QStringLiteral("Wrote ") + pdf);
        const QString text = PdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Sample site: 2 ha depot yard")));
        EXPECT_TRUE(text.contains(QStringLiteral("achieves the water quality objective")));
    }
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
        ASSERT_EQ(r.errLines().size(), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.text)) << r.err.toStdString();
    }
    EXPECT_TRUE(FilesIn(dir.path()).isEmpty());
}

} // namespace
