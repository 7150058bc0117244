// The commands on a full disk, interrupted, killed, side by side in one work folder and on a read-only
// installation: nothing good is lost and no failure exits 0. A full disk is a file size limit
// (RLIMIT_FSIZE, writes beyond it fail with "File too large") set in the child process that runs the
// real program; a user's Ctrl-C, SIGTERM and kill -9 are real signals sent to it.
#include "CliTestSupport.h"

#include "core/reports/ReportFileName.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

using namespace tarnsize::cli;
using namespace tarnsize::cli::testing;

namespace {

const QString kOneYearStation = QStringLiteral("1443"); // Colorado, 2013
const QString kLongStation = QStringLiteral("3005");    // Colorado, 1949-1979: a table of some seconds

struct ChildResult {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString err;
};

// tarnsize-cli in a child process whose files cannot grow beyond `fileSizeLimit` bytes (0: no limit).
void StartCli(QProcess& process, const QStringList& arguments, qint64 fileSizeLimit = 0,
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    process.setProcessEnvironment(environment);
    if (fileSizeLimit > 0) {
        process.setChildProcessModifier([fileSizeLimit] {
            std::signal(SIGXFSZ, SIG_IGN); // a write beyond the limit then fails instead of ending the process
            const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }
    process.start(kBinDir + "/tarnsize-cli", arguments);
}

ChildResult Finish(QProcess& process) {
    ChildResult r;
    process.waitForFinished(300000);
    r.exitCode = process.exitCode();
    r.status = process.exitStatus();
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

ChildResult RunLimited(const QStringList& arguments, qint64 fileSizeLimit) {
    QProcess process;
    StartCli(process, arguments, fileSizeLimit);
    return Finish(process);
}

// Every file of `folder` (hidden ones too, through the working set's links) with a digest of its bytes.
QMap<QString, QByteArray> Contents(const QString& folder, const QStringList& names) {
    QMap<QString, QByteArray> contents;
    for (const QString& name : names) {
        QFile file(QDir(folder).filePath(name));
        contents[name] = file.open(QIODevice::ReadOnly)
                             ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex()
                             : QByteArray("missing");
    }
    return contents;
}

const QStringList kRunFiles = {"temp.out", "temp.tsf", "rain.tsf", "tss.tsf"};

QStringList Staging(const QString& folder) {
    return QDir(folder).entryList({".run-*", ".scenarios-*", ".new-*"}, QDir::AllEntries | QDir::Hidden);
}

class RunFaultsTest : public ::testing::Test {
protected:
    QString NewProject(const QString& station) {
        const QString path = dir.filePath(station + ".bzp");
        if (QFileInfo::exists(path)) return path;
        const CliResult r =
            RunCli({"new", path, "--station", station, "--area", "1", "--imperviousness", "100", "--target", "80"});
        EXPECT_EQ(r.exitCode, kExitOk) << r.err.toStdString();
        return path;
    }
    QTemporaryDir dir;
};

// Waits until the design table's engine is under way in `work` (its staging folder exists).
bool WaitForStaging(const QString& work, QProcess& process) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000 && process.state() != QProcess::NotRunning) {
        if (!Staging(work).isEmpty()) return true;
        QThread::msleep(20);
    }
    return false;
}

} // namespace

TEST_F(RunFaultsTest, SizeOnAFullDiskFailsNamingTheCauseAndKeepsTheLastGoodRunsFiles) {
    const QString project = NewProject(kOneYearStation);
    const QString work = dir.filePath("work");
    const CliResult good = RunCli({"size", project, "--work-dir", work});
    ASSERT_EQ(good.exitCode, kExitOk) << good.err.toStdString();
    const QMap<QString, QByteArray> before = Contents(work, kRunFiles);
    ASSERT_FALSE(before.values().contains("missing"));
    const qint64 series = QFileInfo(work + "/temp.tsf").size();
    // A disk that is full from the start, and one that fills just before the series file's end (the
    // engine's part written, the derived blocks not).
    for (const qint64 limit : {qint64(4096), series - 64}) {
        const ChildResult r = RunLimited({"size", project, "--work-dir", work}, limit);
        EXPECT_EQ(r.status, QProcess::NormalExit);
        EXPECT_EQ(r.exitCode, kExitFailure) << "limit " << limit << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("File too large")) << r.err.toStdString();
        EXPECT_EQ(Contents(work, kRunFiles), before) << "limit " << limit;
        EXPECT_TRUE(Staging(work).isEmpty()) << Staging(work).join(' ').toStdString();
    }
}

TEST_F(RunFaultsTest, ReportOnAFullDiskFailsAndKeepsTheEarlierPdf) {
    const QString project = NewProject(kOneYearStation);
    const QString pdf = dir.filePath("r.pdf");
    const QString work = dir.filePath("work");
    const CliResult good = RunCli({"report", project, "--brief", "-o", pdf, "--work-dir", work});
    ASSERT_EQ(good.exitCode, kExitOk) << good.err.toStdString();
    const QByteArray before = Contents(dir.path(), {"r.pdf"})["r.pdf"];
    const qint64 size = QFileInfo(pdf).size();
    qint64 largestRunFile = 0;
    for (const QString& name : kRunFiles)
        largestRunFile = std::max(largestRunFile, QFileInfo(work + "/" + name).size());
    // Cut within the PDF (above the run's files, so that the run itself completes), also in its last
    // bytes, which a buffered writer holds until it closes the file.
    ASSERT_GT(size - 100, largestRunFile);
    for (const qint64 limit : {largestRunFile + (size - largestRunFile) / 2, size - 100}) {
        const ChildResult r = RunLimited({"report", project, "--brief", "-o", pdf, "--work-dir", work}, limit);
        EXPECT_EQ(r.exitCode, kExitFailure) << "limit " << limit << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("File too large")) << r.err.toStdString();
        EXPECT_EQ(Contents(dir.path(), {"r.pdf"})["r.pdf"], before) << "limit " << limit;
        EXPECT_EQ(QDir(dir.path()).entryList({"r.pdf*"}, QDir::Files | QDir::Hidden), QStringList{"r.pdf"});
    }
}

TEST_F(RunFaultsTest, DesignTableStoppedByCtrlCOrSigtermOrKilledKeepsTheOldTable) {
    const QString project = NewProject(kLongStation);
    const QString work = dir.filePath("work");
    const CliResult good = RunCli({"design-table", project, "--tbl-only", "--work-dir", work});
    ASSERT_EQ(good.exitCode, kExitOk) << good.err.toStdString();
    const QString table = work + "/CO3005.tbl";
    const QByteArray before = Contents(work, {"CO3005.tbl"})["CO3005.tbl"];

    struct Case {
        int signal;
        int exitCode; // for a signal the program handles
    };
    for (const Case& c : {Case{SIGINT, 130}, Case{SIGTERM, 143}, Case{SIGKILL, -1}}) {
        QProcess process;
        StartCli(process, {"design-table", project, "--tbl-only", "--work-dir", work});
        ASSERT_TRUE(WaitForStaging(work, process)) << "signal " << c.signal;
        QThread::msleep(300); // within the passes
        ::kill(static_cast<pid_t>(process.processId()), c.signal);
        const ChildResult r = Finish(process);
        if (c.signal == SIGKILL) {
            EXPECT_EQ(r.status, QProcess::CrashExit);
        } else {
            EXPECT_EQ(r.status, QProcess::NormalExit);
            EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
            EXPECT_TRUE(Staging(work).isEmpty()) << Staging(work).join(' ').toStdString();
        }
        EXPECT_EQ(Contents(work, {"CO3005.tbl"})["CO3005.tbl"], before) << "signal " << c.signal;
        for (const QString& name : kRunFiles) EXPECT_FALSE(QFileInfo::exists(work + "/" + name)) << name.toStdString();
    }
    // The killed table's staging folder goes with the next table, which is whole.
    const CliResult next = RunCli({"design-table", project, "--tbl-only", "--work-dir", work});
    ASSERT_EQ(next.exitCode, kExitOk) << next.err.toStdString();
    EXPECT_TRUE(Staging(work).isEmpty());
    EXPECT_EQ(Contents(work, {"CO3005.tbl"})["CO3005.tbl"], before);
}

TEST_F(RunFaultsTest, DesignTableOnAFullDiskFailsAndKeepsTheOldTable) {
    const QString project = NewProject(kOneYearStation);
    const QString work = dir.filePath("work");
    const CliResult good = RunCli({"design-table", project, "--tbl-only", "--work-dir", work});
    ASSERT_EQ(good.exitCode, kExitOk) << good.err.toStdString();
    const QByteArray before = Contents(work, {"CO1443.tbl"})["CO1443.tbl"];
    const qint64 size = QFileInfo(work + "/CO1443.tbl").size();
    for (const qint64 limit : {qint64(100), size - 50}) {
        const ChildResult r = RunLimited({"design-table", project, "--tbl-only", "--work-dir", work}, limit);
        EXPECT_EQ(r.exitCode, kExitFailure) << "limit " << limit << ": " << r.err.toStdString();
        EXPECT_EQ(Contents(work, {"CO1443.tbl"})["CO1443.tbl"], before) << "limit " << limit;
        EXPECT_TRUE(Staging(work).isEmpty());
    }
}

TEST_F(RunFaultsTest, FourSizeRunsInOneWorkFolderAllCompleteOneAfterAnother) {
    const QString project = NewProject(kLongStation); // runs long enough to meet each other
    const CliResult alone = RunCli({"size", project, "--json", "--work-dir", dir.filePath("alone")});
    ASSERT_EQ(alone.exitCode, kExitOk) << alone.err.toStdString();
    const QMap<QString, QByteArray> expected = Contents(dir.filePath("alone"), kRunFiles);
    const QString shared = dir.filePath("shared");
    QProcess runs[4];
    for (QProcess& run : runs) StartCli(run, {"size", project, "--json", "--work-dir", shared});
    bool someoneWaited = false;
    for (QProcess& run : runs) {
        ASSERT_TRUE(run.waitForFinished(300000));
        EXPECT_EQ(run.exitCode(), kExitOk);
        const QString err = QString::fromUtf8(run.readAllStandardError());
        someoneWaited = someoneWaited || err.contains("waiting for process");
        EXPECT_EQ(QString::fromUtf8(run.readAllStandardOutput()), alone.out) << err.toStdString();
    }
    EXPECT_TRUE(someoneWaited);
    EXPECT_EQ(Contents(shared, kRunFiles), expected);
    EXPECT_TRUE(Staging(shared).isEmpty());
}

TEST(ReportFileNameTest, TwoReportsWithoutANameNeverGetTheSameOne) {
    QTemporaryDir dir;
    QFile(dir.filePath("temp000.pdf")).open(QIODevice::WriteOnly);
    const QString first = tarnsize::ReserveReportFileName(dir.path(), ".pdf");
    const QString second = tarnsize::ReserveReportFileName(dir.path(), ".pdf");
    EXPECT_EQ(first, dir.filePath("temp001.pdf"));
    EXPECT_EQ(second, dir.filePath("temp002.pdf"));
    EXPECT_TRUE(QFileInfo::exists(first)); // held for its report
}

TEST_F(RunFaultsTest, DesignTableOnAReadOnlyInstallationGoesToTheUsersFolder) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    const QString install = dir.filePath("install");
    ASSERT_TRUE(QDir().mkpath(install));
    // The program folder's installation data, made read-only as a package installs it.
    QDirIterator it(kBinDir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(kBinDir).relativeFilePath(path);
        if (relative.startsWith("Rainfall/temp") || relative.contains(".so") || QFileInfo(path).isExecutable())
            continue;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(install + "/" + relative).path()));
        ASSERT_TRUE(QFile::copy(path, install + "/" + relative));
    }
    const QString project = NewProject(kOneYearStation);
    QDirIterator folders(install, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList readOnly{install};
    while (folders.hasNext()) readOnly << folders.next();
    for (const QString& folder : readOnly) QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", dir.filePath("data"));
    environment.insert("HOME", dir.path());
    QProcess process;
    StartCli(process, {"design-table", project, "--tbl-only", "--install-dir", install}, 0, environment);
    const ChildResult r = Finish(process);
    const QString out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    for (const QString& folder : readOnly)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(r.exitCode, kExitOk) << r.err.toStdString();
    EXPECT_TRUE(out.startsWith(dir.filePath("data"))) << out.toStdString();
    EXPECT_TRUE(out.endsWith("/CO1443.tbl")) << out.toStdString();
    EXPECT_TRUE(QFileInfo(out).size() > 0);
}
