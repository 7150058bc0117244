// The two design-table documents built from the shipped templates and engine-made tables
// (data/CO1443-metric.tbl and data/CO1443-us.tbl, written by the engine for the one-year record
// CO1443 with the new-project defaults), read back with pdftotext.
#include "core/reports/DesignTableDocuments.h"
#include "core/project/ProjectOperations.h"
#include "core/run/ModelCatalogue.h"
#include "core/startup/ProjectCommands.h"
#include "support/PdfText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarnsize;

namespace {

const QString kSource = QStringLiteral(TARNSIZE_SOURCE_DIR);
const QString kData = kSource + "/tests/core/reports/data/";
const QRegularExpression kPlaceholder("@[A-Za-z]+@");

using tarnsize::testing::PdfText;

void WriteFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

class DesignTableDocumentsTest : public ::testing::Test {
protected:
    Project StationProject(const QString& units) {
        Project p;
        p.Region = "Australia";
        ApplyRegion(p);
        NewProject(p, units);
        p.TargetTss = 80.0f;
        p.StationCode = "CO";
        p.StationId = "1443";
        p.StartYear = p.EndYear = 2013;
        return p;
    }
    DesignTableDocumentSettings Settings(const QString& units) {
        DesignTableDocumentSettings s;
        s.installFolder = kSource + "/install";
        s.userDataFolder = dir.path();
        s.tablePath = kData + (units == "US" ? "CO1443-us.tbl" : "CO1443-metric.tbl");
        s.contactBlock = "Kavelint Pty Ltd\r\nPO Box 1, Sydney";
        s.contactLine = "www.kavelint.example\r\nsales@kavelint.example";
        return s;
    }
    QString Template(const char* name) { return kSource + "/install/" + name; }

    QTemporaryDir dir;
};

TEST(LargestAreasMeetingTargetTest, TheLastRowWhoseRoundedRemovalMeetsTheTargetGivesTheArea) {
    DesignTableFile table;
    table.heading = {"AREA", "BRX 2", "BRX 2", "BRX 3", "BRX 3", "BRX 5", "BRX 5"};
    table.rows = {{"0.10", "99", "85.00", "99", "90.00", "99", "79.40"},
                  {"0.20", "98", "79.50", "99", "86.00", "99", "79.40"},
                  {"0.30", "97", "79.49", "99", "80.10", "99", "70.00"}};
    const QList<std::optional<double>> areas = LargestAreasMeetingTarget(table, 3, 80.0f);
    ASSERT_EQ(areas.size(), 3);
    EXPECT_EQ(areas[0], 0.2);           // 79.5 rounds up to 80; 79.49 does not
    EXPECT_EQ(areas[1], 0.3);           // the last qualifying row wins
    EXPECT_FALSE(areas[2].has_value()); // never meets the target: the cell stays empty
    EXPECT_EQ(table.modelCount(), 3);
}

TEST_F(DesignTableDocumentsTest, TheDesignTableShowsEachModelsLargestAreaAndReplacesEveryPlaceholder) {
    const Project p = StationProject("Metric");
    // A table of five areas whose largest area per model was worked out by hand (data/SOURCES.md).
    DesignTableDocumentSettings settings = Settings("Metric");
    settings.tablePath = kData + "hand-worked.tbl";
    const DocumentOutcome out = BuildDesignTableReport(p, settings, Template("template_dt.html"));
    ASSERT_TRUE(out.ok()) << out.problem.toStdString();
    EXPECT_EQ(QFileInfo(out.path).fileName(), "temp000.pdf");
    const QString text = PdfText(out.path);
    EXPECT_TRUE(text.contains("KAVELINT Design Table"));
    EXPECT_TRUE(text.contains("Rain Gauge 1443: N/A, CO (1 years)"));
    EXPECT_TRUE(text.contains("Maximum Drainage Area (ha)"));
    EXPECT_TRUE(QRegularExpression("Kavelint Pty Ltd\\s+PO Box 1, Sydney").match(text).hasMatch());
    EXPECT_FALSE(kPlaceholder.match(text).hasMatch()) << text.toStdString();
    // Each model's row holds its name and the area of the last table row whose removal, in whole
    // percent, meets 80 % ("##0.0"; empty where none does).
    const char* const expected[12] = {"0.2",              // 79.5 counts as 80
                                      "0.2",              // 79.49 does not
                                      "",                 // no row meets the target
                                      "1.0",    ">= 2.0", // meets at the table's largest area: may serve more
                                      "0.5",              // rows that meet, miss and meet again: the last that meets
                                      "1.0",              // 79.6 and 79.5 meet, 79.44 does not
                                      ">= 2.0",           // exactly 80 in every row
                                      "0.2",    "",       "0.5", ">= 2.0"};
    for (int j = 0; j < 12; ++j) {
        const QRegularExpression row("\\n\\s*" + QRegularExpression::escape(p.ModelNames[j]) +
                                     "[ \\t]*((?:>= )?\\S*)[ \\t]*\\n");
        const QRegularExpressionMatch m = row.match(text);
        ASSERT_TRUE(m.hasMatch()) << p.ModelNames[j].toStdString() << "\n" << text.toStdString();
        EXPECT_EQ(m.captured(1), QString(expected[j])) << p.ModelNames[j].toStdString();
    }
    // Objective "None": the objective table loses its last row.
    EXPECT_FALSE(text.contains("Runoff Volume (%)"));
}

// A model that meets the objective at the table's largest area (7.4 ha, 20 ac) may serve more: its
// area reads ">= 7.4" and a note says so; with none such, neither shows.
TEST_F(DesignTableDocumentsTest, AModelMeetingTheObjectiveAtEveryAreaReadsAtLeastTheLargestArea) {
    struct Case {
        const char* units;
        float target;
        const char* shown; // BRX 60's area; empty: no model meets the target at the largest area
    } cases[] = {{"Metric", 70.0f, ">= 7.4"}, {"US", 70.0f, ">= 20.0"}, {"Metric", 80.0f, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.units) + " " + std::to_string(c.target));
        Project p = StationProject(c.units);
        p.TargetTss = c.target;
        const DocumentOutcome out = BuildDesignTableReport(p, Settings(c.units), Template("template_dt.html"));
        ASSERT_TRUE(out.ok()) << out.problem.toStdString();
        const QString text = PdfText(out.path);
        const bool atEveryArea = QString::fromLatin1(c.shown).size() > 0;
        if (atEveryArea) {
            EXPECT_TRUE(QRegularExpression("BRX 60\\s+" + QRegularExpression::escape(c.shown) + "\\s*\\n")
                            .match(text)
                            .hasMatch())
                << text.toStdString();
        }
        EXPECT_EQ(text.contains(">="), atEveryArea);
        EXPECT_EQ(text.contains("at every drainage area of the table"), atEveryArea);
    }
}

TEST_F(DesignTableDocumentsTest, TheRunoffObjectiveKeepsItsRowInTheObjectiveTable) {
    Project p = StationProject("US");
    p.OptionalObjectiveType = kObjectiveRunoffVolume;
    p.OptionalObjectiveValue = 75.0f;
    const DocumentOutcome out = BuildDesignTableReport(p, Settings("US"), Template("template_dt.html"));
    ASSERT_TRUE(out.ok()) << out.problem.toStdString();
    const QString text = PdfText(out.path);
    EXPECT_TRUE(QRegularExpression("Runoff Volume \\(%\\)\\s+75").match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(text.contains("Maximum Drainage Area (ac)"));
}

TEST_F(DesignTableDocumentsTest, TheDetailedTableListsAllDrainageAreasOfTheTable) {
    struct Case {
        const char* units;
        const char* first;
        const char* last;
    } cases[] = {{"Metric", "0.10", "7.40"}, {"US", "0.10", "20.00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        Project p = StationProject(c.units);
        p.ParticleCount = 26; // more than the document lists
        const DocumentOutcome out = BuildDetailedDesignTableReport(p, Settings(c.units), Template("template_lt.html"));
        ASSERT_TRUE(out.ok()) << out.problem.toStdString();
        const QString text = PdfText(out.path);
        EXPECT_FALSE(kPlaceholder.match(text).hasMatch()) << text.toStdString();
        const std::optional<DesignTableFile> table = ReadDesignTableFile(Settings(c.units).tablePath);
        ASSERT_EQ(table->rows.size(), 74);
        // Every area starts and ends its row.
        for (const QStringList& row : table->rows) {
            const QRegularExpression line("\\n\\s*" + QRegularExpression::escape(row[0]) + "\\s[^\\n]*\\s" +
                                          QRegularExpression::escape(row[0]) + "\\s*\\n");
            EXPECT_TRUE(line.match(text).hasMatch()) << row[0].toStdString();
        }
        EXPECT_EQ(table->rows.first()[0], c.first);
        EXPECT_EQ(table->rows.last()[0], c.last);
        EXPECT_TRUE(text.contains("Rain Gauge 1443: N/A, CO (1 years)"));
        EXPECT_TRUE(text.contains("runoff volume objective: - None configured."));
        EXPECT_TRUE(text.contains("Partial Listing..."));
        EXPECT_TRUE(QRegularExpression("www.kavelint.example\\s+sales@kavelint.example").match(text).hasMatch());
    }
}

// Every page of both documents holds part of the document, not only its header and footer, and the
// paper is the region's (A4 in Australia).
TEST_F(DesignTableDocumentsTest, NoPageIsEmptyAndThePaperIsTheRegions) {
    const Project p = StationProject("Metric");
    for (const char* name : {"template_dt.html", "template_lt.html"}) {
        SCOPED_TRACE(name);
        const bool detailed = QString::fromLatin1(name) == "template_lt.html";
        const DocumentOutcome out = detailed ? BuildDetailedDesignTableReport(p, Settings("Metric"), Template(name))
                                             : BuildDesignTableReport(p, Settings("Metric"), Template(name));
        ASSERT_TRUE(out.ok()) << out.problem.toStdString();
        QProcess info;
        info.start("pdfinfo", {out.path});
        ASSERT_TRUE(info.waitForFinished(30000));
        EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains("(A4)"));
        QStringList pages = PdfText(out.path).split(QChar(u'\f'));
        if (pages.last().trimmed().isEmpty()) pages.removeLast();
        EXPECT_EQ(pages.size(), detailed ? 3 : 1); // the table's two halves and the particle sizes
        for (qsizetype n = 0; n < pages.size(); ++n) {
            int lines = 0;
            for (const QString& line : pages[n].split('\n')) lines += line.trimmed().isEmpty() ? 0 : 1;
            EXPECT_GT(lines, 3) << "page " << n + 1 << ":\n" << pages[n].toStdString(); // header, footer and more
        }
    }
}

TEST_F(DesignTableDocumentsTest, FailuresSaveNoDocument) {
    const Project p = StationProject("Metric");
    QString broken = dir.filePath("broken.html");
    WriteFile(broken, "<!-- region: body --><p>No tables at all</p>");
    DesignTableDocumentSettings missingTable = Settings("Metric");
    missingTable.tablePath = dir.filePath("none.tbl");
    QTemporaryDir out;
    DesignTableDocumentSettings elsewhere = Settings("Metric");
    elsewhere.userDataFolder = out.path();
    missingTable.userDataFolder = out.path();
    EXPECT_FALSE(BuildDesignTableReport(p, missingTable, Template("template_dt.html")).ok());
    EXPECT_FALSE(BuildDetailedDesignTableReport(p, missingTable, Template("template_lt.html")).ok());
    EXPECT_FALSE(BuildDesignTableReport(p, elsewhere, broken).ok());
    EXPECT_FALSE(BuildDetailedDesignTableReport(p, elsewhere, broken).ok());
    EXPECT_FALSE(BuildDesignTableReport(p, elsewhere, dir.filePath("no-template.html")).ok());
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
