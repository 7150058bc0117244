// tarnsize-cli stations check|add|delete over a copy of the built installation's database and records.
#include "CliTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarnsize::cli;
using namespace tarnsize::cli::testing;

namespace {

QString Data(const char* name) {
    return QStringLiteral(TARNSIZE_SOURCE_DIR "/tests/core/stations/data/") + QLatin1String(name);
}

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class StationsCommand : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(install.isValid());
        ASSERT_TRUE(QDir(install.path()).mkpath("Rainfall"));
        ASSERT_TRUE(QFile::copy(kBinDir + "/Sizing.db", install.filePath("Sizing.db")));
        for (const QString& f : QDir(kBinDir + "/Rainfall").entryList({"*.ndc"}, QDir::Files))
            ASSERT_TRUE(QFile::copy(kBinDir + "/Rainfall/" + f, install.filePath("Rainfall/" + f)));
    }
    CliResult run(QStringList arguments) {
        arguments << "--install-dir" << install.path();
        return RunCli(arguments);
    }
    QString listing() { return RunCli({"stations", "--install-dir", install.path()}).out; }
    QTemporaryDir install;
};

TEST_F(StationsCommand, CheckPrintsTheFiguresOfTheRecordAsTextOrJson) {
    const CliResult text = RunCli({"stations", "check", Data("sta310301.dat")});
    ASSERT_EQ(text.exitCode, kExitOk) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains("(TD-3240 space-delimited)"));
    EXPECT_TRUE(text.out.contains("Period: 1998-01-01 to 2000-01-31, 2.1 years (25 months, 1998-2000)"));
    for (const char* year : {"  1998    35.48", "  1999    30.29", "  2000     2.57"})
        EXPECT_TRUE(text.out.contains(year)) << year;

    const CliResult json = RunCli({"stations", "check", Data("ca_2011-01.txt"), "--station", "040161", "--json"});
    ASSERT_EQ(json.exitCode, kExitOk) << json.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(o.value("station").toString(), "04016102");
    EXPECT_EQ(o.value("skippedRecords").toInt(), 1049);
    EXPECT_EQ(o.value("stationsInFile").toInt(), 128);
    EXPECT_EQ(o.value("recordType").toString(), "15M");

    // A device or a folder is no record: said so at once, nothing read.
    for (const char* path : {"/dev/zero", "/tmp"}) {
        const CliResult device = RunCli({"stations", "check", path});
        EXPECT_EQ(device.exitCode, kExitFailure) << path;
        EXPECT_EQ(device.err.trimmed(), QStringLiteral("tarnsize-cli stations check: Can't open %1: it %2")
                                            .arg(path, QString(path) == "/tmp" ? "is a folder, not a file"
                                                                               : "is a device, not a file"));
    }

    const CliResult several = RunCli({"stations", "check", Data("ca_2011-01.txt")});
    EXPECT_EQ(several.exitCode, kExitFailure);
    EXPECT_TRUE(several.err.contains("holds 128 stations; choose one with --station: 040161 02 (5 days)"));
}

TEST_F(StationsCommand, AddStoresTheConvertedRecordAndTheRowThenDeleteRemovesIt) {
    const CliResult added = run({"stations", "add", Data("8591312066066.dat"), "--state", "New Jersey", "--code", "nj",
                                 "--id", "9999", "--elevation", "10", "--json"});
    ASSERT_EQ(added.exitCode, kExitOk) << added.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(added.out.toUtf8()).object();
    const QString file = install.filePath("Rainfall/8591312066066.ndc");
    EXPECT_EQ(o.value("file").toString(), file);
    EXPECT_EQ(o.value("firstYear").toInt(), 2008);
    EXPECT_EQ(o.value("lastYear").toInt(), 2009);
    EXPECT_EQ(Bytes(file), Bytes(Data("366889_2008-2009.ndc")));
    EXPECT_TRUE(listing().contains(
        QRegularExpression("9999 +New Jersey +PHILADELPHIA INTL AP +1\\.4 \\(2008-2009\\) +8591312066066.ndc")))
        << listing().toStdString();

    // The same file name again is another station's record: refused unless --replace.
    const CliResult again =
        run({"stations", "add", Data("8591312066066.dat"), "--state", "Delaware", "--code", "DE", "--id", "9998"});
    EXPECT_EQ(again.exitCode, kExitFailure);
    EXPECT_TRUE(again.err.contains("already holds 8591312066066.ndc"));
    EXPECT_FALSE(listing().contains("Delaware"));

    const CliResult deleted = run({"stations", "delete", "9999", "--keep-file"});
    ASSERT_EQ(deleted.exitCode, kExitOk) << deleted.err.toStdString();
    EXPECT_FALSE(listing().contains("New Jersey"));
    EXPECT_TRUE(QFile::exists(file));

    const CliResult unknown = run({"stations", "delete", "9999"});
    EXPECT_EQ(unknown.exitCode, kExitFailure);
    EXPECT_TRUE(unknown.err.contains("no rainfall station with the identifier 9999"));
}

TEST_F(StationsCommand, AnInstallationThatCannotBeWrittenIsNamedAndLeftAsItWas) {
    ASSERT_TRUE(QDir(install.path()).rename("Rainfall", "Rainfall.away"));
    QFile blocker(install.filePath("Rainfall"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QByteArray database = Bytes(install.filePath("Sizing.db"));
    const CliResult added = run({"stations", "add", Data("134101.ndc"), "--state", "Iowa", "--code", "IA"});
    EXPECT_EQ(added.exitCode, kExitFailure);
    EXPECT_TRUE(added.err.contains("must be writable; the folder " + install.path() + "/Rainfall cannot be written"))
        << added.err.toStdString();
    EXPECT_EQ(Bytes(install.filePath("Sizing.db")), database);
}

} // namespace
