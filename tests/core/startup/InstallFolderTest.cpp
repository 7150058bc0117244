#include "core/startup/InstallFolder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarnsize {
namespace {

TEST(InstallFolder, CommandLineOverridesTheEnvironmentWhichOverridesTheProgramFolder) {
    QTemporaryDir program, home, option;
    ASSERT_TRUE(program.isValid() && home.isValid() && option.isValid());
    using S = InstallFolder::Source;
    const struct {
        QStringList args;
        QString env;
        QString expected;
        S source;
    } cases[] = {
        {{}, "", program.path(), S::ProgramFolder},
        {{"run", "site.bzp"}, "", program.path(), S::ProgramFolder},
        {{}, home.path(), home.path(), S::Environment},
        {{"--install-dir", option.path()}, home.path(), option.path(), S::CommandLine},
        {{"--install-dir=" + option.path()}, "", option.path(), S::CommandLine},
        {{"--install-dir", home.path(), "x", "--install-dir", option.path()}, "", option.path(), S::CommandLine},
        {{"--install-dir", option.path() + "/./"}, "", option.path(), S::CommandLine},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString() + " | " + c.env.toStdString());
        const InstallFolder f = InstallFolder::Resolve(c.args, c.env, program.path());
        ASSERT_TRUE(f.isValid()) << f.error().text.toStdString();
        EXPECT_EQ(f.path(), QDir::cleanPath(c.expected));
        EXPECT_EQ(f.source(), c.source);
    }
}

TEST(InstallFolder, NamesTheDatabaseAndRainfallFolderInside) {
    const InstallFolder f = InstallFolder::At("/opt/tarnsize/");
    EXPECT_EQ(f.path(), "/opt/tarnsize");
    EXPECT_EQ(f.databasePath(), "/opt/tarnsize/Sizing.db");
    EXPECT_EQ(f.rainfallFolder(), "/opt/tarnsize/Rainfall");
}

TEST(InstallFolder, RelativeFoldersAreTakenFromTheCurrentDirectory) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("data"));
    const QString saved = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const InstallFolder f = InstallFolder::Resolve({"--install-dir", "data"}, "", "/nowhere");
    QDir::setCurrent(saved);
    ASSERT_TRUE(f.isValid());
    EXPECT_EQ(f.path(), QDir(dir.path()).absoluteFilePath("data"));
}

TEST(InstallFolder, RefusesAMissingOptionValueOrFolderNamingWhereItCameFrom) {
    QTemporaryDir program;
    const QString missing = program.path() + "/missing";
    const struct {
        QStringList args;
        QString env;
        const char* mentions;
    } cases[] = {
        {{"--install-dir"}, "", "--install-dir"},
        {{"--install-dir="}, "", "--install-dir"},
        {{"--install-dir", missing}, "", "--install-dir"},
        {{}, missing, "TARNSIZE_HOME"},
    };
    for (const auto& c : cases) {
        const InstallFolder f = InstallFolder::Resolve(c.args, c.env, program.path());
        EXPECT_FALSE(f.isValid()) << c.args.join(' ').toStdString();
        EXPECT_TRUE(f.error().text.contains(QLatin1String(c.mentions))) << f.error().text.toStdString();
        EXPECT_EQ(f.error().icon, MessageIcon::Critical);
    }
}

TEST(InstallFolder, TheOptionCanBeRemovedFromTheArguments) {
    EXPECT_EQ(InstallFolder::WithoutInstallDirOption({"run", "--install-dir", "/x", "a.bzp", "--install-dir=/y", "-q"}),
              (QStringList{"run", "a.bzp", "-q"}));
}

} // namespace
} // namespace tarnsize
