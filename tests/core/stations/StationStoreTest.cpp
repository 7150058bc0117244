// Station rows and their record files change together or not at all; typed text is stored as typed.
#include "core/stations/StationStore.h"
#include "core/stations/StationCatalogue.h"
#include "core/stations/StationCoordinates.h"

#include "StationFixture.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

namespace tarnsize {
namespace {

class StationStoreTest : public StationFixture {
protected:
    void SetUp() override {
        StationFixture::SetUp();
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Rainfall")));
    }
    QString rainfall(const QString& name) const { return dir.path() + QStringLiteral("/Rainfall/") + name; }
    static StationFields Fields() {
        StationFields f;
        f.stateName = QStringLiteral("Ontario");
        f.id = QStringLiteral("0301");
        f.location = QStringLiteral("o'hare'); drop table rainfall; --");
        f.elevationFeet = 1000.0;
        f.coordinates = QStringLiteral("43°40'0\"N, 79°23'0\"W");
        f.timestep = 60;
        f.code = QStringLiteral("on");
        f.startYear = 1998;
        f.endYear = 2000;
        f.fileName = QStringLiteral("ON0301");
        return f;
    }
    QList<StationRecord> rows() const { return StationCatalogue(database).All(); }
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(StationStoreTest, AddsTheRowAsTypedWithItsRecordFile) {
    StationStore store(database, dir.path());
    ASSERT_FALSE(store.Save(std::nullopt, Fields(), rainfall("ON0301.ndc"), QByteArray("HPD record\r\n")).has_value());
    EXPECT_EQ(Read(rainfall("ON0301.ndc")), "HPD record\r\n");
    const auto row = StationCatalogue(database).FindById("301");
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->Location, "O'HARE'); DROP TABLE RAINFALL; --");
    EXPECT_EQ(row->StateCode, "ON");
    EXPECT_EQ(row->Years.toInt(), 3);
    EXPECT_EQ(row->StartYear.toInt(), 1998);
    EXPECT_EQ(row->ElevationFeet.toDouble(), 1000.0);
    EXPECT_EQ(row->StateId, "301");
    EXPECT_EQ(rows().size(), 7);
}

TEST_F(StationStoreTest, EditsTheRowAndReplacesItsFile) {
    StationStore store(database, dir.path());
    const qint64 toronto = StationCatalogue(database).FindById("42")->Entry;
    QFile::copy(QStringLiteral(TARNSIZE_SOURCE_DIR "/tests/core/stations/data/134101.ndc"), rainfall("ON0042.ndc"));
    StationFields f = Fields();
    f.id = QStringLiteral("42");
    f.elevationFeet = QVariant();
    ASSERT_FALSE(store.Save(toronto, f, rainfall("ON0042.ndc"), QByteArray("new\r\n")).has_value());
    EXPECT_EQ(Read(rainfall("ON0042.ndc")), "new\r\n");
    const auto row = StationCatalogue(database).FindById("42");
    EXPECT_EQ(row->Entry, toronto);
    EXPECT_TRUE(row->ElevationFeet.isNull());
    EXPECT_EQ(rows().size(), 6);
}

TEST_F(StationStoreTest, AFailedInsertLeavesNoNewFileAndAFailedCopyLeavesNoRow) {
    StationStore store(database, dir.path());
    const QList<StationRecord> before = rows();

    QSqlQuery(database.connection())
        .exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON rainfall BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const auto insertFailure = store.Save(std::nullopt, Fields(), rainfall("ON0301.ndc"), QByteArray("x"));
    ASSERT_TRUE(insertFailure.has_value());
    EXPECT_TRUE(insertFailure->text.contains("refused"));
    EXPECT_FALSE(QFile::exists(rainfall("ON0301.ndc")));
    QSqlQuery(database.connection()).exec(QStringLiteral("DROP TRIGGER refuse"));

    // The target is a folder: the copy fails after the row was written, and the row goes again.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Rainfall/ON0301.ndc")));
    const auto copyFailure = store.Save(std::nullopt, Fields(), rainfall("ON0301.ndc"), QByteArray("x"));
    ASSERT_TRUE(copyFailure.has_value());
    EXPECT_EQ(copyFailure->title, "Error saving rainfall station");
    EXPECT_EQ(rows().size(), before.size());
    EXPECT_FALSE(StationCatalogue(database).FindById("301").has_value());
    EXPECT_EQ(QDir(dir.path() + "/Rainfall").entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{"ON0301.ndc"});
}

TEST_F(StationStoreTest, AnInstallationThatCannotBeWrittenIsNamedBeforeAnythingIsWritten) {
    StationStore store(database, dir.path());
    EXPECT_FALSE(store.CheckWritable(true).has_value());
    // A Rainfall "folder" that is a file cannot take record files.
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("Rainfall")));
    QFile file(dir.path() + QStringLiteral("/Rainfall"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const auto refusal = store.CheckWritable(true);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->title, "Installation not writable");
    EXPECT_TRUE(refusal->text.contains("the folder " + dir.path() + "/Rainfall cannot be written"))
        << refusal->text.toStdString();
    EXPECT_FALSE(store.CheckWritable(false).has_value()) << "deleting needs only the database";
}

TEST_F(StationStoreTest, ARowRemovedIsGoneAndARowNotThereIsAFailure) {
    StationStore store(database, dir.path());
    const qint64 toronto = StationCatalogue(database).FindById("42")->Entry;
    EXPECT_FALSE(store.Remove(toronto).has_value());
    EXPECT_FALSE(StationCatalogue(database).FindById("42").has_value());
    const auto again = store.Remove(toronto);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->title, "Error removing rainfall station");
}

TEST(StationCoordinates, FormatPreviewSplitAndFilterKeysAsTheEditorDoes) {
    const CoordinateParts lat{"n", "43", "40", "5"}, lon{"W", "79", "23", ""};
    EXPECT_EQ(StationCoordinates::Text(lat, lon), "43°40'5\"N, 79°23'\"W");
    EXPECT_EQ(StationCoordinates::Text({}, {}), "");
    EXPECT_EQ(StationCoordinates::Preview(lon), "W79°23'");
    EXPECT_EQ(StationCoordinates::Preview({"", "", "12", ""}), "12'");
    const auto [a, b] = StationCoordinates::Split("43°40'5\"N, 79°23'0\"W");
    EXPECT_EQ(a, (CoordinateParts{"N", "43", "40", "5"}));
    EXPECT_EQ(b, (CoordinateParts{"W", "79", "23", "0"}));
    EXPECT_EQ(StationCoordinates::Split("").first, CoordinateParts{});

    EXPECT_FALSE(StationCoordinates::AcceptsDigit("9", '9', kLatitudeDegrees)); // 99 > 90
    EXPECT_TRUE(StationCoordinates::AcceptsDigit("5", '6', kMinutesOrSeconds)); // 56
    EXPECT_FALSE(StationCoordinates::AcceptsDigit("6", '1', kMinutesOrSeconds));
    EXPECT_TRUE(StationCoordinates::AcceptsDigit("36", '0', kLongitudeDegrees));
    EXPECT_FALSE(StationCoordinates::AcceptsDigit("36", '1', kLongitudeDegrees));
    EXPECT_FALSE(StationCoordinates::AcceptsDigit("5.", '1', kMinutesOrSeconds));
}

} // namespace
} // namespace tarnsize
