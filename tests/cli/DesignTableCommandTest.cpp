// tarnsize-cli design-table on one-year shipped stations against the built engine and installation,
// and the GNU parallel recipe of the README (tools/batch/design_tables_parallel.sh) on three stations.
#include "CliTestSupport.h"
#include "support/PdfText.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarnsize::cli;
using namespace tarnsize::cli::testing;

namespace {

// A station with one year of record, which keeps each design-table run short.
const QString kOneYearStation = QStringLiteral("1443"); // Colorado, 2013

using tarnsize::testing::PdfText;

class DesignTableCommandTest : public ::testing::Test {
protected:
    // --force lets a test call this more than once for the same station: each later call replaces
    // the project written before.
    QString NewProject(const QString& station = kOneYearStation) {
        const QString path = dir.filePath(station + ".bzp");
        const CliResult r = RunCli(
            {"new", path, "--station", station, "--area", "1", "--imperviousness", "100", "--target", "80", "--force"});
        EXPECT_EQ(r.exitCode, kExitOk) << r.err.toStdString();
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(DesignTableCommandTest, WritesTheStationsTableInTheWorkFolderAndTheDocument) {
    const QString work = dir.filePath("work");
    const CliResult r = RunCli({"design-table", NewProject(), "--work-dir", work});
    ASSERT_EQ(r.exitCode, kExitOk) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // Standard output lists exactly what was written, one path per line: the station's table in
    // the work folder, then the document beside it.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], work + "/CO1443.tbl");
    EXPECT_EQ(lines[1], work + "/CO1443-design-table.pdf");
    EXPECT_TRUE(PdfText(lines[1]).contains("Design Table"));

    const QString detailed = dir.filePath("detailed.pdf");
    // A second run with the same work folder writes the detailed document to the -o path instead.
    const CliResult d = RunCli({"design-table", NewProject(), "--detailed", "-o", detailed, "--work-dir", work});
    ASSERT_EQ(d.exitCode, kExitOk) << d.err.toStdString();
    const QString text = PdfText(detailed);
    EXPECT_TRUE(text.contains("Detailed Design Table"));
    EXPECT_TRUE(text.contains("7.40"));
}

TEST_F(DesignTableCommandTest, TblOnlyWritesNoDocumentAndWrongUseIsOneLine) {
    const QString work = dir.filePath("tbl");
    const CliResult r = RunCli({"design-table", NewProject(), "--tbl-only", "--work-dir", work});
    ASSERT_EQ(r.exitCode, kExitOk) << r.err.toStdString();
    // With --tbl-only the work folder holds the table and no PDF at all.
    EXPECT_EQ(FilesIn(work).filter(".pdf").size(), 0);
    EXPECT_EQ(FilesIn(work).filter("CO1443.tbl").size(), 1);

    // --tbl-only together with -o is a usage error, since no document is written. A missing
    // project is a run failure. Each gives one error line.
    const CliResult both = RunCli({"design-table", NewProject(), "--tbl-only", "-o", dir.filePath("x.pdf")});
    EXPECT_EQ(both.exitCode, kExitUsage);
    EXPECT_EQ(both.errLines().size(), 1);
    const CliResult missing = RunCli({"design-table", dir.filePath("none.bzp")});
    EXPECT_EQ(missing.exitCode, kExitFailure);
    EXPECT_EQ(missing.errLines().size(), 1);
}

TEST(DesignTableBatchTest, TheGnuParallelRecipeMakesATableForEachOfThreeStations) {
    QTemporaryDir dir;
    QFile stations(dir.filePath("stations.txt"));
    ASSERT_TRUE(stations.open(QIODevice::WriteOnly));
    stations.write("1443\n5242\n6157\n");
    stations.close();
    QProcess batch;
    // The script gets the built program and a job count of two through its environment.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TARNSIZE_CLI", kBinDir + "/tarnsize-cli");
    env.insert("JOBS", "2");
    env.insert("HOME", dir.path()); // GNU parallel keeps its notes there
    batch.setProcessEnvironment(env);
    // The arguments are the file of station IDs, one per line, and the output folder. Running it
    // through bash means the script needs no execute bit.
    batch.start("bash", {QStringLiteral(TARNSIZE_SOURCE_DIR "/tools/batch/design_tables_parallel.sh"),
                         stations.fileName(), dir.filePath("out")});
    // Up to five minutes for three stations' tables and documents.
    ASSERT_TRUE(batch.waitForFinished(300000));
    ASSERT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
    for (const char* id : {"1443", "5242", "6157"}) {
        // Each station gets a plain and a detailed document in out/tables, named by its ID.
        EXPECT_TRUE(PdfText(dir.filePath(QStringLiteral("out/tables/%1.pdf").arg(id))).contains("Design Table")) << id;
        EXPECT_TRUE(PdfText(dir.filePath(QStringLiteral("out/tables/%1-detailed.pdf").arg(id)))
                        .contains("Detailed Design Table"))
            << id;
    }
    QFile log(dir.filePath("out/jobs.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts).size(), 4); // heading and three jobs
}

} // namespace
