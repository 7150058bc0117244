#include "core/run/ReportSections.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace tarnsize;

namespace {

const QString kFixture = QStringLiteral(TARNSIZE_SOURCE_DIR "/tests/core/run/data/report-two-lines.out");

QByteArray FixtureBytes() {
    QFile file(kFixture);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

QString WriteFile(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("temp.out"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

} // namespace

TEST(ReportSections, ReadsBothResultTablesOfAReportInModelOrder) {
    const TreatedFlowRates main = ReadTreatedFlowRates(kFixture, kTssRemovalStart, kTssRemovalEnd);
    ASSERT_TRUE(main.fileFound);
    ASSERT_EQ(main.rowCount(), 12);
    EXPECT_FLOAT_EQ(main.treatedFlow[0], 0.014f);
    EXPECT_FLOAT_EQ(main.runoffTreated[0], 71.0f);
    EXPECT_FLOAT_EQ(main.removal[0], 42.0f); // overall removal, not the tank's 58
    EXPECT_FLOAT_EQ(main.removal[11], 87.0f);
    EXPECT_FLOAT_EQ(main.treatedFlow[11], 0.340f);

    // "QLT TSS Removal Start" is a line of its own: the main table is not mistaken for it.
    const TreatedFlowRates oil = ReadTreatedFlowRates(kFixture, kOilTssRemovalStart, kOilTssRemovalEnd);
    ASSERT_EQ(oil.rowCount(), 7);
    EXPECT_FLOAT_EQ(oil.runoffTreated[1], 79.0f);
    EXPECT_FLOAT_EQ(oil.removal[6], 80.0f);
}

// Variants of the fixture: each edits it and states how many main-line rows are read.
TEST(ReportSections, RecognisesOnlyExactMarkerLinesAndNeverTakesTheLastLine) {
    const auto replace = [](const char* from, const char* to) {
        return [=](QByteArray bytes) { return bytes.replace(from, to); };
    };
    struct Case {
        const char* what;
        std::function<QByteArray(QByteArray)> edit;
        int rows;
    };
    const Case cases[] = {
        {"the report as written", [](QByteArray b) { return b; }, 12},
        {"start marker with trailing blanks", replace("\nTSS Removal Start\r", "\nTSS Removal Start  \r"), 0},
        {"start marker with a leading blank", replace("\nTSS Removal Start\r", "\n TSS Removal Start\r"), 0},
        {"start marker in other case", replace("\nTSS Removal Start\r", "\nTSS removal start\r"), 0},
        {"LF line ends", replace("\r\n", "\n"), 12},
        // Cut after the fourth row: that row is the file's last line and is not data.
        {"file ending inside the table",
         [](QByteArray b) { return b.left(b.indexOf("\r\n", b.indexOf("     BRX 7\t"))); }, 3},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = WriteFile(dir, c.edit(FixtureBytes()));
        EXPECT_EQ(ReadTreatedFlowRates(path, kTssRemovalStart, kTssRemovalEnd).rowCount(), c.rows) << c.what;
    }
}

TEST(ReportSections, AMissingReportIsReportedAndChangesNothing) {
    QList<double> values{1.0};
    EXPECT_FALSE(GetDataFromOutput(QStringLiteral("/nonexistent/temp.out"), "Pollutograph Start", "Pollutograph End", 0,
                                   values));
    EXPECT_EQ(values, QList<double>{1.0});
    EXPECT_FALSE(
        ReadTreatedFlowRates(QStringLiteral("/nonexistent/temp.out"), kTssRemovalStart, kTssRemovalEnd).fileFound);
}

TEST(ReportSections, GetDataFromOutputTakesOneColumnStrictlyBetweenTheMarkers) {
    QList<double> masses;
    ASSERT_TRUE(GetDataFromOutput(kFixture, "Pollutograph Start", "Pollutograph End", 1, masses));
    EXPECT_EQ(masses, (QList<double>{1000.0, 2000.0, 3000.0}));

    QList<double> shares;
    ASSERT_TRUE(GetDataFromOutput(kFixture, "Pollutograph Start", "Pollutograph End", 4, shares));
    ASSERT_EQ(shares.size(), 3);
    EXPECT_DOUBLE_EQ(shares[2], 99.9);

    // A column past the row's last field reads as 0 for every row.
    QList<double> beyond;
    ASSERT_TRUE(GetDataFromOutput(kFixture, "Pollutograph Start", "Pollutograph End", 9, beyond));
    EXPECT_EQ(beyond, (QList<double>{0.0, 0.0, 0.0}));

    // A table whose end marker is the file's last line: the marker is not seen, the rows still count.
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "x\r\nA Start\r\n1\t5\r\n2\t6\r\nA End\r\n");
    QList<double> column;
    ASSERT_TRUE(GetDataFromOutput(path, "A Start", "A End", 1, column));
    EXPECT_EQ(column, (QList<double>{5.0, 6.0}));
}

TEST(ReportSections, LeadingNumberReadsTheNumberAtTheStartOfAField) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"   71", 71.0}, {" 0.014", 0.014}, {"-3.5", -3.5},      {"5.5E-04", 5.5e-4}, {"12abc", 12.0}, {"1E", 1.0},
        {"*****", 0.0},  {"", 0.0},         {"     BRX 2", 0.0}, {".5", 0.5},         {"-", 0.0},      {"7.", 7.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}
