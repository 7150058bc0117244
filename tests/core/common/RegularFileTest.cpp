#include "core/common/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace tarnsize;

namespace {

const FileLimit kSmallLimit{16, QStringLiteral("test file")};

} // namespace

// Each kind of path a user may name is refused with its own reason, and nothing waits on a pipe or
// reads a device.
TEST(RegularFile, RefusesWhatIsNoRegularFileWithItsOwnReason) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString loop = dir.filePath("loop");
    ASSERT_EQ(::symlink(QFile::encodeName(dir.filePath("loop2")).constData(), QFile::encodeName(loop).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(loop).constData(), QFile::encodeName(dir.filePath("loop2")).constData()), 0);
    const QString zeroLink = dir.filePath("zero.bzp");
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(zeroLink).constData()), 0);
    const QString dangling = dir.filePath("dangling");
    ASSERT_EQ(::symlink(QFile::encodeName(dir.filePath("gone")).constData(), QFile::encodeName(dangling).constData()),
              0);

    struct Case {
        const char* what;
        QString path;
        const char* reason;
        bool missing;
    };
    const Case cases[] = {
        {"folder", dir.path(), "is a folder, not a file", false},
        {"named pipe", fifo, "is a named pipe (FIFO), not a file", false},
        {"link to a device", zeroLink, "is a device, not a file", false},
        {"link loop", loop, "is a link loop: its links lead back to themselves", false},
        {"nothing there", dir.filePath("none"), "does not exist", true},
        {"link to nothing", dangling, "does not exist", true},
        {"inside a file", dir.filePath("none") + "/x", "does not exist", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NotARegularFile(c.path).value_or("opened"), c.reason) << c.what;
        EXPECT_EQ(FileIsMissing(c.path), c.missing) << c.what;
        QByteArray bytes = "left over";
        EXPECT_EQ(ReadRegularFile(c.path, kSmallLimit, bytes).value_or("read"), c.reason) << c.what;
        EXPECT_TRUE(bytes.isEmpty()) << c.what;
        QFile file(c.path);
        EXPECT_TRUE(OpenRegularFile(file, kSmallLimit)) << c.what;
        EXPECT_FALSE(file.isOpen()) << c.what;
    }
}

TEST(RegularFile, ReadsARegularFileUpToItsLimitAndRefusesALargerOne) {
    QTemporaryDir dir;
    const QString path = dir.filePath("data.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0123456789abcdef"); // 16 bytes: the limit exactly
    }
    QByteArray bytes;
    EXPECT_FALSE(ReadRegularFile(path, kSmallLimit, bytes));
    EXPECT_EQ(bytes, "0123456789abcdef");
    // Through a link, too.
    const QString link = dir.filePath("link.txt");
    ASSERT_TRUE(QFile::link(path, link));
    EXPECT_FALSE(ReadRegularFile(link, kSmallLimit, bytes));
    EXPECT_EQ(bytes, "0123456789abcdef");

    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("!");
    }
    EXPECT_EQ(ReadRegularFile(path, kSmallLimit, bytes).value_or("read"),
              "is 17 bytes, more than a test file can be (16 bytes)");
    EXPECT_TRUE(bytes.isEmpty());
    const FileLimit megabytes{2 * kBytesPerMegabyte, QStringLiteral("project file")};
    {
        QFile file(path);
        ASSERT_TRUE(file.resize(5 * kBytesPerMegabyte));
    }
    EXPECT_EQ(ReadRegularFile(path, megabytes, bytes).value_or("read"),
              "is 5 MB, more than a project file can be (2 MB)");
}
