// The installation data as the build lays it out beside the programs: the station catalogue of
// Sizing.db against the record files of the Rainfall folder, and the dimension tables.
#include "core/project/Project.h"
#include "core/startup/InstallFolder.h"
#include "core/stations/InstallationDatabase.h"
#include "core/stations/NdcRecordFile.h"
#include "core/stations/RecordCheck.h"
#include "core/stations/StationCatalogue.h"
#include "core/stations/StationFiles.h"
#include "core/stations/StationSelection.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace tarnsize {
namespace {

class ShippedInstallation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(database.open(folder.databasePath()).has_value()) << folder.databasePath().toStdString();
    }
    const InstallFolder folder = InstallFolder::At(QStringLiteral(TARNSIZE_BIN_DIR));
    InstallationDatabase database;
};

TEST_F(ShippedInstallation, EveryCatalogueRowFindsItsRecordFileWithTheSameYears) {
    const StationCatalogue catalogue(database);
    const QList<StationRecord> rows = catalogue.All();
    ASSERT_FALSE(rows.isEmpty());
    QStringList named;
    for (const StationRecord& r : rows) {
        SCOPED_TRACE(r.StateName.toStdString() + " " + r.IdText().toStdString());
        EXPECT_FALSE(r.StateName.isEmpty());
        EXPECT_EQ(r.StateId, r.IdText());
        // Both the station-file rule and the "Dostra" file name lead to the same existing file.
        for (const char* distributor : {"Brennex", "Dostra"}) {
            Project p;
            p.InstallFolder = folder.path();
            p.Distributor = QString::fromLatin1(distributor);
            const auto outcome = SelectStationById(p, catalogue, r.IdText());
            ASSERT_FALSE(outcome.error.has_value()) << outcome.error->text.toStdString();
            EXPECT_EQ(p.RainfallFilePath,
                      folder.rainfallFolder() + "/" + StationFiles::FileStem(r.StateCode, r.IdText()) + ".ndc");
            EXPECT_TRUE(QFile::exists(p.RainfallFilePath)) << p.RainfallFilePath.toStdString();
            EXPECT_EQ(p.StartYear, r.StartYear.toInt());
            EXPECT_EQ(p.EndYear, r.EndYear.toInt());
        }
        const QString path = folder.rainfallFolder() + "/" + r.FileName + ".ndc";
        const auto years = NdcRecordFile::Years(path);
        ASSERT_TRUE(years.has_value());
        EXPECT_EQ(years->first, r.StartYear.toInt());
        EXPECT_EQ(years->last, r.EndYear.toInt());
        QList<NdcDay> days;
        ASSERT_FALSE(NdcRecordFile::Read(path, days).has_value());
        EXPECT_DOUBLE_EQ(r.Years.toDouble(), CheckRecord(days).years()) << "the period the record check gives";
        EXPECT_EQ(r.Timestep.toInt(), days.front().heading.startsWith("15M") ? 15 : 60);
        named << r.FileName + ".ndc";
    }
    // Every shipped record (the source folder's, whatever else a run left beside the programs) has
    // exactly one row.
    QStringList files = QDir(QStringLiteral(TARNSIZE_SOURCE_DIR "/install/Rainfall")).entryList({"*.ndc"}, QDir::Files);
    named.sort();
    files.sort();
    EXPECT_EQ(named, files);
}

TEST_F(ShippedInstallation, TheThirtyOneYearHourlyRecordIsAStation) {
    const auto record = StationCatalogue(database).FindById("3005");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->StateName, "Colorado");
    EXPECT_EQ(record->StateCode, "CO");
    EXPECT_EQ(record->StartYear.toInt(), 1949);
    EXPECT_EQ(record->EndYear.toInt(), 1979);
    EXPECT_EQ(record->Timestep.toInt(), 60);
}

TEST_F(ShippedInstallation, RecordFilesAreCrLfWithoutOpenAccumulationsAndListedInTheSources) {
    QFile sources(folder.rainfallFolder() + "/SOURCES.md");
    ASSERT_TRUE(sources.open(QIODevice::ReadOnly));
    const QString sourcesText = QString::fromUtf8(sources.readAll());
    for (const QString& name :
         QDir(QStringLiteral(TARNSIZE_SOURCE_DIR "/install/Rainfall")).entryList({"*.ndc"}, QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(sourcesText.contains(name));
        QFile file(folder.rainfallFolder() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
        QList<NdcDay> days;
        ASSERT_FALSE(NdcRecordFile::Read(file.fileName(), days).has_value());
        for (const NdcDay& day : days) {
            for (const NdcGroup& g : day.groups) {
                // No accumulation stays open; a closing total left unspread is explained in SOURCES.md.
                EXPECT_FALSE(g.flag.startsWith('a')) << day.date.toString().toStdString();
                if (g.flag.startsWith('A')) {
                    EXPECT_TRUE(sourcesText.contains(day.date.toString(Qt::ISODate)));
                }
                if (g.isDailyTotal() && g.flag.trimmed().isEmpty()) {
                    double sum = 0;
                    for (const NdcGroup& h : day.groups)
                        if (!h.isDailyTotal() && !h.isMissing()) sum += h.value;
                    EXPECT_EQ(g.value, sum) << day.date.toString().toStdString();
                }
            }
        }
    }
}

// Sediment capacity = settling area x (settling depth - sediment-full depth); total volume and depth
// are the chamber's.
TEST_F(ShippedInstallation, DimensionTablesHoldEveryModelWithConsistentCapacities) {
    constexpr double kLitresPerCubicMetre = 1000.0; // L/m3
    constexpr double kCubicMetreTolerance = 5e-4;   // m3
    const struct {
        const char* table;
        const char* sediment;
        const char* total;
        const char* depth;
        int rows;
    } tables[] = {{"dimPellory$", "SEDIMENT M3", "TOTAL VOLUME L", "DEPTH M", 12},
                  {"dimDostra", "SEDVOL CU-M", "TOTVOL L", "CDEPTH M", 12},
                  {"dimQuarnell$", "SEDIMENT FT3", "TOTAL VOLUME GAL", "DEPTH IN", 12},
                  {"dimQlt$", "SEDIMENT M3", "TOTAL VOLUME L", "DEPTH M", 8}};
    for (const auto& t : tables) {
        SCOPED_TRACE(t.table);
        QSqlQuery q(database.connection());
        ASSERT_TRUE(q.prepare(
            QStringLiteral("SELECT \"%1\", \"%2\", \"%3\" FROM \"%4\"").arg(t.sediment, t.total, t.depth, t.table)));
        ASSERT_TRUE(q.exec());
        int rows = 0;
        while (q.next()) {
            ++rows;
            if (QString(t.table) == "dimQlt$" && rows == 1) continue; // the units record
            EXPECT_GT(q.value(0).toDouble(), 0.0);
            EXPECT_GT(q.value(1).toDouble(), q.value(0).toDouble());
            EXPECT_GT(q.value(2).toDouble(), 0.0);
        }
        EXPECT_EQ(rows, t.rows);
    }
    // BRX 300 of "dimPellory$": 1.167 m2 x (1.52 - 0.41) m; 1775 L.
    QSqlQuery q(database.connection());
    ASSERT_TRUE(q.prepare("SELECT \"SEDIMENT M3\", \"TOTAL VOLUME L\" FROM \"dimPellory$\" WHERE MODEL = ?"));
    q.addBindValue(QStringLiteral("BRX 300"));
    ASSERT_TRUE(q.exec() && q.next());
    EXPECT_NEAR(q.value(0).toDouble(), 1.167 * (1.52 - 0.41), kCubicMetreTolerance);
    EXPECT_NEAR(q.value(1).toDouble() / kLitresPerCubicMetre, 1.775, kCubicMetreTolerance);
}

} // namespace
} // namespace tarnsize
