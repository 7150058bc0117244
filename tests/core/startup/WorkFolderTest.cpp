// Where working files go: the installation's Rainfall folder when it can be written, each user's own
// data folder when it cannot.
#include "core/startup/WorkFolder.h"
#include "core/startup/StartupSession.h"

#include "core/project/Project.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarnsize {
namespace {

void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Makes `folder` unwritable for this process; false when the process writes anyway (run as root).
bool MakeReadOnly(const QString& folder) {
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    return !IsWritableFolder(folder);
}

TEST(WorkFolder, IsTheRainfallFolderWhenWritableAndTheUserFolderOtherwise) {
    QTemporaryDir install, user;
    // No Rainfall folder at all: nothing can be written there.
    EXPECT_EQ(WorkFolder(install.path(), user.path()), QDir::cleanPath(user.path()));
    ASSERT_TRUE(QDir(install.path()).mkdir("Rainfall"));
    EXPECT_EQ(WorkFolder(install.path(), user.path()), install.filePath("Rainfall"));
    // The probe leaves nothing behind.
    EXPECT_TRUE(
        QDir(install.filePath("Rainfall")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    if (MakeReadOnly(install.filePath("Rainfall"))) {
        EXPECT_EQ(WorkFolder(install.path(), user.path()), QDir::cleanPath(user.path()));
        QFile::setPermissions(install.filePath("Rainfall"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A Rainfall folder no process can create a file in, root included: a link to /proc, a file system
    // that takes no new files (as a read-only mount does). The folder is there; only the probe can tell.
    QTemporaryDir readOnly;
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc"), readOnly.filePath("Rainfall")));
    ASSERT_TRUE(QFileInfo(readOnly.filePath("Rainfall")).isDir());
    EXPECT_EQ(WorkFolder(readOnly.path(), user.path()), QDir::cleanPath(user.path()));
    // A file where the folder should be.
    QTemporaryDir fileInstead;
    Touch(fileInstead.filePath("Rainfall"));
    EXPECT_EQ(WorkFolder(fileInstead.path(), user.path()), QDir::cleanPath(user.path()));
}

TEST(WorkFolder, DeletingWorkingFilesSparesTheUsersReports) {
    QTemporaryDir user;
    for (const char* f :
         {"temp.out", "temp.tsf", "rain.tsf", "tss.tsf", "temp.svg", "temp001.pdf", "temp.txt", "Sample.bzp"})
        Touch(user.filePath(f));
    EXPECT_EQ(DeleteWorkFolderFiles(user.path()).size(), 5);
    QStringList left = QDir(user.path()).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{"Sample.bzp", "temp.txt", "temp001.pdf"}));
}

// Two users of one installation that cannot be written: each session works in its own folder,
// starting and ending a session cleans only that user's working files, and the run graph goes there too.
TEST(WorkFolder, UsersOfAnUnwritableInstallationKeepTheirOwnWorkingFiles) {
    QTemporaryDir install, userA, userB;
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARNSIZE_BIN_DIR "/Sizing.db"), install.filePath("Sizing.db")));
    // The stand-in for a read-only Rainfall folder: a file of that name, where nothing can be created.
    Touch(install.filePath("Rainfall"));

    StartupSession a(InstallFolder::At(install.path())), b(InstallFolder::At(install.path()));
    Project pa, pb;
    ASSERT_FALSE(a.Start(pa, userA.path(), "tarnsize").has_value());
    Touch(a.workFolder() + "/temp.out");
    ASSERT_FALSE(b.Start(pb, userB.path(), "tarnsize").has_value());

    EXPECT_EQ(a.workFolder(), userA.filePath("tarnsize"));
    EXPECT_EQ(b.workFolder(), userB.filePath("tarnsize"));
    EXPECT_EQ(a.runGraphFilePath(), userA.filePath("tarnsize/temp.svg"));
    EXPECT_TRUE(QFile::exists(userA.filePath("tarnsize/temp.out"))) << "B's start-up deleted A's run";

    Touch(b.workFolder() + "/temp.tsf");
    a.Exit(pa);
    EXPECT_FALSE(QFile::exists(userA.filePath("tarnsize/temp.out")));
    EXPECT_TRUE(QFile::exists(userB.filePath("tarnsize/temp.tsf")));
    b.Exit(pb);
}

TEST(WorkFolder, AWritableInstallationKeepsItsWorkingFilesWhereTheyWere) {
    QTemporaryDir install, user;
    ASSERT_TRUE(QDir(install.path()).mkdir("Rainfall"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARNSIZE_BIN_DIR "/Sizing.db"), install.filePath("Sizing.db")));
    StartupSession session(InstallFolder::At(install.path()));
    Project project;
    ASSERT_FALSE(session.Start(project, user.path(), "tarnsize").has_value());
    EXPECT_EQ(session.workFolder(), install.filePath("Rainfall"));
    EXPECT_EQ(session.runGraphFilePath(), install.filePath("temp.svg"));
    session.Exit(project);
}

} // namespace
} // namespace tarnsize
