// Where "Save" and "Open" start: the installation folder when it can be written, the user's documents
// folder when it cannot (an installed program's folder belongs to the system).
#include "core/startup/ProjectFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarnsize {
namespace {

TEST(ProjectFolder, IsTheInstallationWhenWritableAndTheDocumentsFolderOtherwise) {
    QTemporaryDir install, documents;
    EXPECT_EQ(ProjectFolder(install.path(), documents.path()), install.path());
    // A folder that is not there takes nothing; nor does a file in its place, nor a folder in which no
    // process can create a file, root included (/proc: a file system that takes no new files, as a
    // read-only mount), nor one that refuses this process (a user who is not root).
    EXPECT_EQ(ProjectFolder(install.filePath("gone"), documents.path()), documents.path());
    {
        QFile file(install.filePath("Sample.bzp"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(ProjectFolder(install.filePath("Sample.bzp"), documents.path()), documents.path());
    ASSERT_TRUE(QFileInfo(QStringLiteral("/proc")).isDir());
    EXPECT_EQ(ProjectFolder(QStringLiteral("/proc"), documents.path()), documents.path());
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc"), install.filePath("system")));
    EXPECT_EQ(ProjectFolder(install.filePath("system"), documents.path()), documents.path());
    QFile::setPermissions(install.path(), QFile::ReadOwner | QFile::ExeOwner);
    if (!QFile(install.filePath("probe")).open(QIODevice::WriteOnly)) {
        EXPECT_EQ(ProjectFolder(install.path(), documents.path()), documents.path());
    }
    QFile::setPermissions(install.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(ProjectFolder(install.filePath("gone"), QString()), QDir::homePath()) << "no documents folder";
}

} // namespace
} // namespace tarnsize
