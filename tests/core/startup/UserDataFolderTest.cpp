#include "core/startup/UserDataFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarnsize {
namespace {

TEST(UserDataFolder, IsCreatedUnderTheBaseFolderWithTheProgramsName) {
    QTemporaryDir base, install;
    const QString folder = UserDataFolder(base.path() + "/share", "tarnsize", install.path());
    EXPECT_EQ(folder, base.path() + "/share/tarnsize");
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(UserDataFolder, FallsBackToTheInstallationFolder) {
    QTemporaryDir base, install;
    QFile blocker(base.filePath("tarnsize")); // a file where the folder should go
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(UserDataFolder(base.path(), "tarnsize", install.path()), install.path());
    EXPECT_EQ(UserDataFolder("", "tarnsize", install.path()), install.path());
}

} // namespace
} // namespace tarnsize
