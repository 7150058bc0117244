#include "core/stations/StationSelection.h"

#include "StationFixture.h"
#include "core/project/Project.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tarnsize {
namespace {

constexpr float kFeetTolerance = 1e-3f; // ft
const QString kInstall = QStringLiteral("/opt/tarnsize");

class StationSelectionTest : public StationFixture {
protected:
    Project NewStationProject(const QString& distributor, const QString& units) {
        Project p;
        p.InstallFolder = kInstall;
        p.Distributor = distributor;
        p.Units = units;
        p.PreviousUnits = units;
        return p;
    }
};

TEST_F(StationSelectionTest, SetsTheStationFieldsAndPathsOfTheSelectedRow) {
    const StationCatalogue catalogue(database);
    const struct Case {
        const char *distributor, *units, *id;
        const char *state, *location, *elevationText;
        float elevation;
        const char *latitude, *longitude;
        int startYear, endYear;
        const char *code, *recordFile, *tableFile, *key;
    } cases[] = {
        {"Brennex", "US", "42", "Ontario", "TORONTO", "1234", 1234, "43°40'0\"N", "79°23'0\"W", 1970, 1999, "ON",
         "ON0042.ndc", "ON0042.tbl", "ON42"},
        // metric: the grid shows 376 m; back in feet to three significant digits
        {"Brennex", "Metric", "42", "Ontario", "TORONTO", "1230", 1230, "43°40'0\"N", "79°23'0\"W", 1970, 1999, "ON",
         "ON0042.ndc", "ON0042.tbl", "ON42"},
        // "Dostra" takes the record file from the catalogue's "filename"
        {"Dostra", "Metric", "42", "Ontario", "TORONTO", "1230", 1230, "43°40'0\"N", "79°23'0\"W", 1970, 1999, "ON",
         "toronto_city.ndc", "ON0042.tbl", "ON42"},
        // no elevation, no comma in the coordinates; an empty "filename" falls back to the rule
        {"Dostra", "US", "7", "Alberta", "CALGARY", "", 0, "", "", 1980, 1999, "AB", "AB0007.ndc", "AB0007.tbl", "AB7"},
        // a state/province only in the first row is missing from the state list: the row's own code
        {"Brennex", "Metric", "11", "Yukon", "WHITEHORSE", "2300", 2300, "60°43'0\"N", "135°4'0\"W", 1970, 1999, "YT",
         "YT0011.ndc", "YT0011.tbl", "YT11"},
        // elevation 0 shows as an empty cell
        {"Brennex", "US", "5", "Ontario", "OTTAWA", "", 0, "", "", 1990, 1999, "ON", "ON0005.ndc", "ON0005.tbl", "ON5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.distributor) + " " + c.units + " " + c.id);
        Project p = NewStationProject(c.distributor, c.units);
        p.StationCode = "XX";
        p.PeakIntensity = 2.5f;
        const auto outcome = SelectStationById(p, catalogue, c.id);
        ASSERT_FALSE(outcome.error.has_value()) << outcome.error->text.toStdString();
        EXPECT_EQ(p.StationState, QString::fromUtf8(c.state));
        EXPECT_EQ(p.StationLocation, QString::fromUtf8(c.location));
        EXPECT_EQ(p.StationId, QString::fromUtf8(c.id));
        EXPECT_EQ(p.ElevationText, QString::fromUtf8(c.elevationText));
        EXPECT_NEAR(p.Elevation, c.elevation, kFeetTolerance);
        EXPECT_EQ(p.Latitude, QString::fromUtf8(c.latitude));
        EXPECT_EQ(p.Longitude, QString::fromUtf8(c.longitude));
        EXPECT_EQ(p.StartYear, c.startYear);
        EXPECT_EQ(p.EndYear, c.endYear);
        EXPECT_EQ(p.StationCode, QString::fromUtf8(c.code));
        EXPECT_EQ(p.RainfallFilePath, kInstall + "/Rainfall/" + c.recordFile);
        EXPECT_EQ(p.DesignTableFilePath, kInstall + "/" + c.tableFile);
        EXPECT_EQ(p.ReportFilePath, kInstall + "/Rainfall/temp.out");
        EXPECT_EQ(p.StationKey, QString::fromUtf8(c.key));
        EXPECT_EQ(p.RainfallFileName, QString::fromUtf8(c.key) + ".NDC");
        EXPECT_EQ(p.PeakIntensity, 0.0f);
    }
}

TEST_F(StationSelectionTest, GridShowsNumbersAsWholeNumbersYearsWithOneDecimalAndMetricElevationInMetres) {
    const StationCatalogue catalogue(database);
    const auto toronto = catalogue.FindById("42");
    ASSERT_TRUE(toronto.has_value());
    EXPECT_EQ(StationGridCells(*toronto, "US"), (QStringList{"Ontario", "42", "TORONTO", "30.0", "1234",
                                                             "43°40'0\"N , 79°23'0\"W", "60", "ON", "1970", "1999"}));
    EXPECT_EQ(StationGridCells(*toronto, "Metric").at(kColumnElevation), "376");
    EXPECT_EQ(StationGridCells(*catalogue.FindById("11"), "US").at(kColumnElevation), "2300");
}

TEST_F(StationSelectionTest, RefusesWithoutChangingTheProject) {
    const StationCatalogue catalogue(database);
    const struct {
        const char *distributor, *id, *mentions;
    } cases[] = {
        {"Dostra", "5", "../../../etc/passwd"}, // a "filename" that leaves the Rainfall folder
        {"Brennex", "12", "year"},              // no first year
        {"Brennex", "404", "404"},              // not in the catalogue
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Project p = NewStationProject(c.distributor, "US");
        ASSERT_FALSE(SelectStationById(p, catalogue, "42").error.has_value());
        const Project before = p;
        const auto outcome = SelectStationById(p, catalogue, c.id);
        ASSERT_TRUE(outcome.error.has_value());
        EXPECT_TRUE(outcome.error->text.contains(QString::fromLatin1(c.mentions))) << outcome.error->text.toStdString();
        EXPECT_EQ(p.StationId, before.StationId);
        EXPECT_EQ(p.RainfallFilePath, before.RainfallFilePath);
        EXPECT_EQ(p.StationKey, before.StationKey);
        EXPECT_EQ(p.StartYear, before.StartYear);
    }
    // A code typed into the catalogue cannot lead out of the folder either.
    Project p = NewStationProject("Brennex", "US");
    QStringList cells = StationGridCells(*catalogue.FindById("42"), "US");
    const auto outcome = SelectStation(p, cells, {{"Ontario", "../../x"}}, &catalogue);
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_TRUE(p.RainfallFilePath.isEmpty());
}

// A catalogue that cannot be read is not a station missing from it.
TEST_F(StationSelectionTest, ADatabaseThatFailsIsNotAMissingStation) {
    const StationCatalogue catalogue(database);
    QSqlQuery drop(database.connection());
    ASSERT_TRUE(drop.exec("DROP TABLE rainfall"));
    Project p = NewStationProject("Brennex", "US");
    const auto outcome = SelectStationById(p, catalogue, "42");
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_TRUE(outcome.error->text.startsWith("Can't read the installation database " + database.path() +
                                               ": no such table: rainfall"))
        << outcome.error->text.toStdString();

    // What a failed statement says of the database, by SQLite's result code.
    const struct {
        const char* code;
        const char* says;
    } cases[] = {
        {"5", "The installation database /x/Sizing.db is locked by another program; try again once it has finished."},
        {"517", "The installation database /x/Sizing.db is locked by another program; try again once it has "
                "finished."}, // busy, extended
        {"11", "The installation database /x/Sizing.db is damaged (database disk image is malformed)."},
        {"1", "Can't read the installation database /x/Sizing.db: database disk image is malformed"},
    };
    for (const auto& c : cases) {
        const QSqlError error("", "database disk image is malformed", QSqlError::StatementError, c.code);
        EXPECT_EQ(InstallationDatabase::ProblemText(error, "/x/Sizing.db"), c.says) << c.code;
    }
}

TEST_F(StationSelectionTest, ClearsResultsOnlyWhenTheStationChanges) {
    const StationCatalogue catalogue(database);
    Project p = NewStationProject("Brennex", "US");
    ASSERT_TRUE(SelectStationById(p, catalogue, "42").resultsCleared);
    p.ModelRemoval[0] = 80.0f;
    p.StationState = "ONTARIO"; // compared without regard to case
    EXPECT_FALSE(SelectStationById(p, catalogue, "42").resultsCleared);
    EXPECT_EQ(p.ModelRemoval[0], 80.0f);
    EXPECT_TRUE(SelectStationById(p, catalogue, "7").resultsCleared);
    EXPECT_EQ(p.ModelRemoval[0], 0.0f);
}

TEST(FillCode, TakesTheCodeOfAnExactlyMatchingNameElseKeepsIt) {
    const QList<StateEntry> states{{"Ontario", "ON"}, {"Alberta", "AB"}, {"Ontario", "XX"}};
    EXPECT_EQ(FillCode(states, "Ontario", "QQ"), "ON");
    EXPECT_EQ(FillCode(states, "Alberta", ""), "AB");
    EXPECT_EQ(FillCode(states, "ontario", "QQ"), "QQ");
    EXPECT_EQ(FillCode(states, "Yukon", "QQ"), "QQ");
}

} // namespace
} // namespace tarnsize
