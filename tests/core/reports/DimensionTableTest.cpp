// The dimension table per edition and units, read from a database built from the shipped
// install/Sizing.sql; the drawing each model opens, and that every such drawing is shipped.
#include "core/reports/DimensionTable.h"
#include "core/reports/ModelDrawing.h"
#include "core/run/ModelCatalogue.h"
#include "core/stations/InstallationDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using namespace tarnsize;

namespace {

// Root of the source tree, set at build time. The tests find the shipped script at
// install/Sizing.sql and the drawings under install/Drawings from here, not from an installed
// copy.
const QString kSource = QStringLiteral(TARNSIZE_SOURCE_DIR);

// Every test gets a new temporary folder and a database built there from the shipped script, so
// dropping a table in one test cannot affect another.
class DimensionTableTest : public ::testing::Test {
protected:
    // InstallationDatabase::Create and open both return an empty optional on success. Asserting
    // that each is empty stops the test before any table is read from a half-built database.
    void SetUp() override {
        QFile sql(kSource + "/install/Sizing.sql");
        ASSERT_TRUE(sql.open(QIODevice::ReadOnly));
        const QString path = dir.filePath("Sizing.db");
        ASSERT_FALSE(InstallationDatabase::Create(path, QString::fromUtf8(sql.readAll())).has_value());
        ASSERT_FALSE(database.open(path).has_value());
    }

    // The brand and main model names come from the region's catalogue, so the region must be one
    // ModelCatalogue knows. The oil model names are filled in whether or not `oil` is set; `oil`
    // only sets showOilLine.
    static DimensionEdition Edition(const QString& distributor, const QString& region, const QString& units,
                                    bool oil = false) {
        DimensionEdition e;
        e.distributor = distributor;
        e.region = region;
        e.units = units;
        e.showOilLine = oil;
        const RegionCatalogue catalogue = *ModelCatalogue::forRegion(region);
        e.brandName = catalogue.brandName;
        e.modelNames = catalogue.modelNames;
        e.oilModelNames = ModelCatalogue::oilModelNames();
        return e;
    }

    // Declared before `database`, so it is destroyed after it. The database is closed before the
    // folder holding its file is removed.
    QTemporaryDir dir;
    InstallationDatabase database;
};

// Expected output of one edition. An empty `headings` skips the heading check. `drawings` is the
// expected showsDrawings flag.
struct EditionCase {
    const char* distributor;
    const char* region;
    const char* units;
    bool oil;
    int rows; // models shown (grid rows without the heading)
    QStringList headings;
    QStringList firstRow;
    bool drawings;
};

TEST_F(DimensionTableTest, EachEditionShowsItsTableWithHeadingsForItsUnits) {
    // Brennex/Canada/US converts the Pellory metric row. 1.295 m³ × 35.31 = 45.7 ft³, and 1.52 m /
    // 0.3048 = 4.99, printed as 5.0 ft. That depth is shown even though its heading is empty.
    // Dostra Asia shares Australia's first row but lists 9 models instead of 12.
    const EditionCase cases[] = {
        {"Pellory",
         "Canada",
         "Metric",
         true,
         19,
         {"Model #", "Sediment (m³)", "Oil (L)", "Total Volume (L)", "Diameter (mm)", "Depth (m)"},
         {"BRX 300", "1.295", "", "1775", "1219", "1.52"},
         true},
        // US headings with values converted from the metric table (1775 L = 469 gal, 1219 mm = 4.0 ft).
        {"Brennex",
         "Canada",
         "US",
         false,
         12,
         {"Model #", "Sediment (ft³)", "Oil (gal)", "Total Volume (gal)", "Diameter (ft)", ""},
         {"BRX 300", "45.7", "", "469", "4.0", "5.0"},
         true},
        {"Quarnell",
         "United States",
         "US",
         false,
         12,
         {"Model #", "Sediment (ft³)(a)", "Oil (gal)(a)", "Total Volume (gal)(b)", "Diameter (in)(c)", "Depth (in)(d)"},
         {"BRX 450i", "46", "", "469", "47", "60"},
         true},
        // Metric "Quarnell": ft3 x 0.0283, gal x 3.7854, gal x 3.7854 / 1000, in x 2.54, "#####".
        {"Quarnell",
         "United States",
         "Metric",
         false,
         12,
         {"Model #", "Sediment (m³)(a)", "Oil (L)(a)", "Total Volume (m³)(b)", "Diameter (cm)(c)", "Depth (cm)(d)"},
         {"BRX 450i", "1", "", "2", "120", "152"},
         true},
        // "Dostra" headings name the units its fields are stored in, in the fields' order.
        {"Dostra",
         "Australia",
         "Metric",
         false,
         12,
         {"Model #", "Sediment (m³)", "Oil (L)", "Total Capacity (L)", "Diameter (mm)", "Depth (m)"},
         {"BRX 2", "1.505", "", "1740", "1200", "1.7"},
         false},
        {"Dostra", "Asia", "Metric", false, 9, {}, {"BRX 2", "1.505", "", "1740", "1200", "1.7"}, false},
        {"Dostra",
         "Australia",
         "US",
         false,
         12,
         {"Model #", "Sediment (ft³)", "Oil (gal)", "Total Volume (gal)", "Diameter (ft)", "Depth (ft)"},
         {"BRX 2", "53.1", "", "460", "3.9", "5.6"},
         false},
    };
    for (const EditionCase& c : cases) {
        // Labels each failure with the edition that produced it.
        SCOPED_TRACE(std::string(c.distributor) + " " + c.region + " " + c.units);
        Message problem;
        const auto table =
            LoadDimensionTable(database.connection(), Edition(c.distributor, c.region, c.units, c.oil), &problem);
        // An edition that fails to load ends the whole test, because the checks below dereference
        // the table.
        ASSERT_TRUE(table.has_value()) << problem.text.toStdString();
        EXPECT_EQ(table->rows.size(), c.rows);
        if (!c.headings.isEmpty()) {
            EXPECT_EQ(table->headings, c.headings);
        }
        EXPECT_EQ(table->rows.first(), c.firstRow);
        EXPECT_EQ(table->showsDrawings, c.drawings);
        // Each row keeps the full column count, even where a cell is empty, such as the oil
        // column.
        for (const QStringList& row : table->rows) EXPECT_EQ(row.size(), DimensionTable::kColumnCount);
    }
}

// The three largest models of each line are two chambers in series: the diameter column says
// "2 x" the chamber's diameter, a note says what that means, and the listed total volume is what
// the chambers hold (two chambers of the diameter and depth listed, with the riser and slab the
// smaller models show too: within 1.0 to 1.5 times the volume listed, as for every model).
TEST_F(DimensionTableTest, TheThreeLargestModelsAreTwoChambersOfTheDiameterListed) {
    // Each line's tenth model is the first one built from two chambers.
    const struct Case {
        const char* distributor;
        const char* region;
        const char* firstTwoChambers; // the diameter text of model 10
    } cases[] = {{"Dostra", "Australia", "2 x 3000"},
                 {"Pellory", "Canada", "2 x 3048"},
                 {"Quarnell", "United States", "2 x 300"}}; // Quarnell in metric: cm
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distributor);
        const auto table =
            LoadDimensionTable(database.connection(), Edition(c.distributor, c.region, "Metric"), nullptr);
        ASSERT_TRUE(table.has_value());
        ASSERT_EQ(table->rows.size(), 12);
        // Row indices 9 to 11 are the last three models; only they carry the "2 x " prefix.
        for (int r = 0; r < 12; ++r)
            EXPECT_EQ(table->rows[r][4].startsWith("2 x "), r >= 9) << table->rows[r][0].toStdString();
        EXPECT_EQ(table->rows[9][4], c.firstTwoChambers);
        EXPECT_TRUE(table->notes.contains("2 x = two chambers in series")) << table->notes.toStdString();
    }
    // Every model of the metric table holds what its chambers hold.
    const auto table = LoadDimensionTable(database.connection(), Edition("Dostra", "Australia", "Metric"), nullptr);
    for (const QStringList& row : table->rows) {
        // Splits the diameter cell into a count and a diameter in mm. A cell without " x " counts
        // as one chamber. Example: BRX 2 is 1200 mm wide and 1.7 m deep. π/4 × 1.2² × 1.7 m³ =
        // 1922.7 L, and 1922.7 / 1740 = 1.105, which lies within [1.0, 1.5].
        const QStringList diameter = row[4].split(" x ");
        const double chambers = diameter.size() == 2 ? diameter[0].toDouble() : 1.0;
        const double metres = diameter.last().toDouble() / 1000.0;
        const double litres = chambers * M_PI / 4 * metres * metres * row[5].toDouble() * 1000.0;
        const double ratio = litres / row[3].toDouble();
        EXPECT_GE(ratio, 1.0) << row[0].toStdString();
        EXPECT_LE(ratio, 1.5) << row[0].toStdString();
    }
    // US units: two chambers of 9.8 ft.
    const auto us = LoadDimensionTable(database.connection(), Edition("Dostra", "Australia", "US"), nullptr);
    // 3000 mm / 304.8 = 9.84 ft, printed with one decimal.
    EXPECT_EQ(us->rows[9][4], "2 x 9.8");
}

// The printed table says what the window says, in its units, without a column that holds nothing.
TEST_F(DimensionTableTest, ThePrintedTableTakesTheWindowsHeadingsAndLeavesOutEmptyColumns) {
    const DimensionEdition edition = Edition("Dostra", "Australia", "Metric");
    const auto table = LoadDimensionTable(database.connection(), edition, nullptr);
    ASSERT_TRUE(table.has_value());
    const PrintedDimensions printed = PrintedDimensionsLayout(*table, edition, 12);
    QStringList texts;
    // Only the strings are compared, so each heading word and each unit is matched as its own text
    // item.
    for (const PrintedDimensions::Text& t : printed.texts) texts << t.text;
    for (const char* shown :
         {"Total Capacity", "(L)", "Diameter", "(mm)", "Sediment", "(m³)", "Depth", "(m)", "2 x 3600", "1740"})
        EXPECT_TRUE(texts.contains(shown)) << shown;
    // No weights and no oil: nothing to print in those columns.
    for (const char* left : {"Empty Weight", "Full Weight", "Oil", "(m3)", "Total Volume"})
        EXPECT_FALSE(texts.contains(left)) << left;
    // Every value lies inside the frame.
    int right = 0;
    // The frame's right edge is the largest x of any rule endpoint; every text must start left of
    // it.
    for (const PrintedDimensions::Rule& rule : printed.rules) right = std::max({right, rule.x1, rule.x2});
    for (const PrintedDimensions::Text& t : printed.texts) EXPECT_LT(t.x, right);
}

// Pellory with the oil line shows 19 rows: the 12 main models at indices 0 to 11, then the oil
// models from index 12. QLT 300 carries the same values as BRX 300.
TEST_F(DimensionTableTest, OilLineRowsFollowTheMainModelsFromTheSecondRecord) {
    const auto table = LoadDimensionTable(database.connection(), Edition("Pellory", "Canada", "Metric", true), nullptr);
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->rows[11].first(), "BRX 14000");
    EXPECT_EQ(table->rows[12], (QStringList{"QLT 300", "1.295", "", "1775", "1219", "1.52"}));
    EXPECT_EQ(table->rows.last().first(), "QLT 14000");
    // The caption takes the brand from the region's catalogue, not the distributor's name.
    EXPECT_EQ(table->caption, "Brennex Dimensions");
}

TEST_F(DimensionTableTest, NotesAndSizedColumnsFollowTheEdition) {
    // value(2) returns an empty string when there are fewer than three lines, so a short note
    // fails the comparison instead of crashing. The double space is part of the expected text.
    EXPECT_EQ(DimensionNotes("Dostra").split('\n').value(2),
              "Depth = Depth of tank  from invert of pipe to bottom of structure");
    EXPECT_EQ(DimensionNotes("Quarnell").split('\n').size(), 7);
    EXPECT_EQ(DimensionNotes("Brennex").split('\n').first(), "Notes:");
    const auto kavelint = LoadDimensionTable(database.connection(), Edition("Dostra", "Australia", "Metric"), nullptr);
    const auto brennex = LoadDimensionTable(database.connection(), Edition("Pellory", "Canada", "Metric"), nullptr);
    // Dostra sizes all six columns, including depth; Pellory sizes only the first five.
    EXPECT_EQ(kavelint->sizedColumns, (QList<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(brennex->sizedColumns, (QList<int>{0, 1, 2, 3, 4}));
}

TEST_F(DimensionTableTest, AMissingTableIsReportedByName) {
    QSqlDatabase db = database.connection();
    QSqlQuery drop(db);
    // The table name holds a `$`, so it is quoted as an identifier.
    ASSERT_TRUE(drop.exec("DROP TABLE \"dimQuarnell$\""));
    Message problem;
    EXPECT_FALSE(LoadDimensionTable(db, Edition("Quarnell", "United States", "US"), &problem).has_value());
    // The problem message must name the missing table, not just report a failure.
    EXPECT_TRUE(problem.text.contains("dimQuarnell$"));
}

// File names are built only from the edition fields and the model, without a database. The cases
// show that the same model can map to different files depending on distributor, region and model.
// Spaces are dropped from the model, and a Kavelint name keeps its brand and a space before it.
TEST(DrawingFileNameTest, FollowsTheEditionRegionAndModel) {
    struct Case {
        const char* distributor;
        const char* region;
        const char* brand;
        const char* model;
        const char* file;
    } cases[] = {
        {"Pellory", "United States", "Brennex", "BRX 300", "BRX300can.pdf"},
        {"Brennex", "Canada", "Brennex", "BRX 6000", "BRX6000c.pdf"},
        {"Brennex", "Canada", "Brennex", "BRX 750", "BRX750.pdf"},
        {"Quarnell", "United States", "Brennex", "BRX 6000", "BRX6000.pdf"},
        {"Dostra", "Australia", "Kavelint", "BRX 14", "Kavelint BRX14.pdf"},
    };
    for (const Case& c : cases) {
        DimensionEdition e;
        e.distributor = c.distributor;
        e.region = c.region;
        e.brandName = c.brand;
        EXPECT_EQ(DrawingFileName(e, c.model), c.file);
    }
    DimensionEdition e;
    e.distributor = "Dostra";
    e.brandName = "Kavelint";
    // The path is the install root, then Drawings, then the file name. The region is left empty
    // here.
    EXPECT_EQ(DrawingFilePath("/opt/t", e, "BRX 2"), "/opt/t/Drawings/Kavelint BRX2.pdf");
}

TEST_F(DimensionTableTest, EveryDrawingAnEditionOpensIsShipped) {
    Message problem;
    // The drawing list is read from the installation database; each name an edition asks for must
    // appear in it.
    const auto drawings = ModelDrawingsFrom(database.connection(), &problem);
    ASSERT_TRUE(drawings.has_value()) << problem.text.toStdString();
    QStringList listed;
    for (const ModelDrawing& d : *drawings) listed.append(d.fileName);
    // Every model of every edition's table, as the window names its drawing.
    const EditionCase editions[] = {{"Pellory", "Canada", "Metric", true, 0, {}, {}, true},
                                    {"Pellory", "United States", "Metric", true, 0, {}, {}, true},
                                    {"Brennex", "Europe", "Metric", false, 0, {}, {}, true},
                                    {"Quarnell", "United States", "US", false, 0, {}, {}, true},
                                    {"Dostra", "Australia", "Metric", false, 0, {}, {}, false}};
    for (const EditionCase& c : editions) {
        const DimensionEdition e = Edition(c.distributor, c.region, c.units, c.oil);
        QStringList models = e.modelNames;
        // Oil drawings are checked only for editions that show the oil line.
        if (c.oil) models += e.oilModelNames;
        for (const QString& model : models) {
            const QString name = DrawingFileName(e, model);
            EXPECT_TRUE(listed.contains(name)) << name.toStdString();
            const QFileInfo shipped(kSource + "/install/Drawings/" + name);
            // A file of 1000 bytes or less fails, as does a missing one.
            EXPECT_TRUE(shipped.isFile() && shipped.size() > 1000) << name.toStdString();
        }
    }
    // Each shipped drawing is a PDF carrying its model's dimensions.
    const ModelDrawing& first = drawings->first();
    // The first record matches the BRX 300 row of the Pellory metric table: 1219 mm wide and 1.52
    // m deep.
    EXPECT_EQ(first.fileName, "BRX300.pdf");
    EXPECT_DOUBLE_EQ(first.diameter, 1219);
    EXPECT_DOUBLE_EQ(first.depth, 1.52);
}

} // namespace
