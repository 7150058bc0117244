// The working files replaced as one set, across a process killed between any two steps, and the work
// folder's lock, which a killed holder lets go at once and which makes what killed runs staged theirs
// no more.
#include "core/run/WorkingSet.h"
#include "core/run/WorkFolderLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

using namespace tarnsize;

namespace {

void WriteSet(const QString& folder, const QByteArray& generation, const QStringList& names = WorkingFileNames()) {
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& name : names) {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(generation + ' ' + name.toUtf8() + QByteArray(4096, 'x'));
    }
}

// The generation every name of `work` reads ("old" or "new"), "mixed" when they differ, "missing" when
// one cannot be read.
QByteArray SetGeneration(const QString& work) {
    QByteArray seen;
    for (const QString& name : WorkingFileNames()) {
        QFile file(QDir(work).filePath(name));
        if (!file.open(QIODevice::ReadOnly)) return "missing " + name.toUtf8();
        const QByteArray content = file.readAll();
        const QByteArray generation = content.left(content.indexOf(' '));
        if (content != generation + ' ' + name.toUtf8() + QByteArray(4096, 'x')) return "cut " + name.toUtf8();
        if (!seen.isEmpty() && seen != generation) return "mixed";
        seen = generation;
    }
    return seen;
}

// Runs `body` in a child process and returns how it ended (waitpid's status).
template <typename Body>
int InChild(Body body) {
    const pid_t child = fork();
    if (child == 0) {
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

} // namespace

TEST(WorkingSetTest, AKillBetweenAnyTwoStepsLeavesTheOldSetOrTheWholeNewOne) {
    // The steps of one replacement, counted in a child that is not stopped.
    QTemporaryDir dir;
    const QString work = dir.filePath("work");
    WriteSet(work + "/.run-count", "old");
    ASSERT_FALSE(InstallWorkingSet(work + "/.run-count", work));
    int steps = 0;
    SetWorkingSetStepHook([&steps](const char*) { ++steps; });
    WriteSet(work + "/.run-count2", "new");
    ASSERT_FALSE(InstallWorkingSet(work + "/.run-count2", work));
    SetWorkingSetStepHook(nullptr);
    ASSERT_GE(steps, 3);

    QSet<QByteArray> outcomes;
    for (int killAt = 1; killAt <= steps; ++killAt) {
        QTemporaryDir round;
        const QString w = round.filePath("work");
        WriteSet(w + "/.run-first", "old");
        ASSERT_FALSE(InstallWorkingSet(w + "/.run-first", w));
        WriteSet(w + "/.run-second", "new");
        const int status = InChild([&] {
            int step = 0;
            SetWorkingSetStepHook([&](const char*) {
                if (++step == killAt) raise(SIGKILL);
            });
            InstallWorkingSet(w + "/.run-second", w);
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "step " << killAt;
        const QByteArray generation = SetGeneration(w);
        EXPECT_TRUE(generation == "old" || generation == "new")
            << "killed at step " << killAt << ": " << generation.constData();
        outcomes << generation;
        // The next run in the folder takes its place and clears what the killed one staged.
        WorkFolderLock lock;
        ASSERT_FALSE(lock.acquire(w));
        RemoveAbandonedStaging(w);
        WriteSet(w + "/.run-third", "next");
        ASSERT_FALSE(InstallWorkingSet(w + "/.run-third", w));
        EXPECT_EQ(SetGeneration(w), "next");
        EXPECT_TRUE(QDir(w).entryList({".run-*", ".new-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
    }
    EXPECT_TRUE(outcomes.contains("old") && outcomes.contains("new")); // the kills fell on both sides
}

TEST(WorkingSetTest, ASetWithoutAFileRemovesTheOldOneAndPlainFilesOfAnOlderProgramAreReplaced) {
    QTemporaryDir dir;
    const QString work = dir.filePath("work");
    WriteSet(work, "old"); // the files themselves, as an older program left them
    WriteSet(work + "/.run-a", "new", {"temp.out", "temp.tsf", "rain.tsf"});
    ASSERT_FALSE(InstallWorkingSet(work + "/.run-a", work));
    EXPECT_FALSE(QFileInfo::exists(work + "/tss.tsf"));
    for (const QString& name : {"temp.out", "temp.tsf", "rain.tsf"}) {
        QFile file(work + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith("new ")) << name.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(work + "/.run-a"));
    RemoveWorkingSet(work);
    EXPECT_TRUE(QDir(work).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System).isEmpty());
}

TEST(WorkFolderLockTest, ASecondProcessWaitsNamingTheHolderAndAKilledHolderLetsGo) {
    QTemporaryDir dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        WorkFolderLock lock;
        if (lock.acquire(dir.path())) _exit(1);
        (void)!write(ready[1], "x", 1);
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // Staging of the holder, and of runs killed earlier: none is touched while the holder runs.
    ASSERT_TRUE(QDir(dir.path()).mkpath(".run-abc123/inner"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(".scenarios-abc123"));
    QFile(dir.filePath(".new-temp.out")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("keep.pdf")).open(QIODevice::WriteOnly);

    qint64 named = -1;
    int polls = 0;
    bool killed = false;
    WorkFolderLock lock;
    const auto problem = lock.acquire(
        dir.path(), [&named](qint64 pid) { named = pid; },
        [&] {
            if (++polls == 5) { // waited a while: the holder is killed, as a user's kill -9 would
                EXPECT_TRUE(QFileInfo::exists(dir.filePath(".run-abc123/inner")));
                kill(holder, SIGKILL);
                waitpid(holder, nullptr, 0);
                killed = true;
            }
            return false;
        });
    ASSERT_FALSE(problem) << problem->toStdString();
    EXPECT_TRUE(killed);
    EXPECT_EQ(named, holder);
    EXPECT_TRUE(lock.held());
    EXPECT_EQ(WorkFolderLock::HolderPid(dir.path()), getpid());
    EXPECT_EQ(RemoveAbandonedStaging(dir.path()).size(), 3);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({".run.lock", "keep.pdf"}));
    close(ready[0]);
    close(ready[1]);
}

TEST(WorkFolderLockTest, AWaitStopsWhenCancelledAndTheLockIsTakenAgainWithinOneProcess) {
    QTemporaryDir dir;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        WorkFolderLock lock;
        if (lock.acquire(dir.path())) _exit(1);
        (void)!write(ready[1], "x", 1);
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    WorkFolderLock waiting;
    EXPECT_EQ(waiting.acquire(dir.path(), {}, [] { return true; }).value_or(QString()), "cancelled");
    EXPECT_FALSE(waiting.held());
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);

    WorkFolderLock outer, inner;
    ASSERT_FALSE(outer.acquire(dir.path()));
    ASSERT_FALSE(inner.acquire(dir.path())); // a command that holds it starts a run that takes it again
    inner.release();
    // Still held by `outer`: another process cannot take it.
    const int status = InChild([&] {
        WorkFolderLock other;
        _exit(other.acquire(dir.path(), {}, [] { return true; }) ? 3 : 4);
    });
    EXPECT_EQ(WEXITSTATUS(status), 3);
    close(ready[0]);
    close(ready[1]);
}
