// Real NOAA record files of every layout the importer accepts, turned into the fixed-column records the
// installation stores, and the check report's figures against the sources' own totals (data/SOURCES.md).
#include "core/stations/RecordImporter.h"
#include "core/stations/RecordCheck.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace tarnsize;

namespace {

QString Data(const char* name) {
    return QStringLiteral(TARNSIZE_SOURCE_DIR "/tests/core/stations/data/") + QLatin1String(name);
}

QByteArray Bytes(const char* name) {
    QFile f(Data(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

RecordImport Import(const char* name) {
    RecordImport import;
    const std::optional<Message> failure = RecordImporter::Read(Data(name), import);
    EXPECT_FALSE(failure.has_value()) << (failure ? failure->oneLine().toStdString() : std::string());
    return import;
}

QMap<int, int> Totals(const RecordCheck& check) {
    QMap<int, int> totals;
    for (auto it = check.yearTotals.cbegin(); it != check.yearTotals.cend(); ++it)
        totals[it.key()] = qRound(it.value());
    return totals;
}

} // namespace

// Each source converts into the fixed-column file that was made from it independently and checked
// against the source's yearly totals.
TEST(RecordImporter, ConvertsEveryLayoutIntoTheFixedColumnsOfItsCheckedConversion) {
    const struct {
        const char* source;
        RecordLayout layout;
        const char* converted;
        const char* stationNumber;
        QMap<int, int> totals; // hundredths of an inch
        int days;
    } cases[] = {
        {"sta310301.dat",
         RecordLayout::SpaceDelimited,
         "310301.ndc",
         "0301",
         {{1998, 3548}, {1999, 3029}, {2000, 257}},
         261},
        {"8591312066066.dat",
         RecordLayout::SpaceDelimited,
         "366889_2008-2009.ndc",
         "6889",
         {{2008, 4033}, {2009, 882}},
         238},
        {"ncdc_format_old.dat", RecordLayout::CdoHourly, "134101.ndc", "4101", {{2013, 2780}}, 57},
        {"ncdc_format_new.dat", RecordLayout::CdoHourly, "134101.ndc", "4101", {{2013, 2780}}, 57},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        const RecordImport import = Import(c.source);
        EXPECT_EQ(import.layout, c.layout);
        ASSERT_EQ(import.stations.size(), 1);
        EXPECT_EQ(import.stations[0].stationNumber(), c.stationNumber);
        EXPECT_EQ(import.stations[0].recordType(), "HPD");
        EXPECT_EQ(import.content(0), Bytes(c.converted));
        const RecordCheck check = CheckRecord(import.stations[0].days);
        EXPECT_EQ(Totals(check), c.totals);
        EXPECT_EQ(check.days, c.days);
    }
    EXPECT_EQ(Import("8591312066066.dat").stations[0].name, "PHILADELPHIA INTL AP");
}

TEST(RecordImporter, KeepsAFixedColumnFileOfOneStationByteForByte) {
    const RecordImport import = Import("Record.dat");
    EXPECT_EQ(import.layout, RecordLayout::FixedColumn);
    ASSERT_EQ(import.stations.size(), 1);
    EXPECT_EQ(import.stations[0].stationNumber(), "3005");
    EXPECT_EQ(import.content(0), Bytes("Record.dat"));
}

TEST(RecordImporter, SplitsAMultiStationFileAndDropsTheGaugeReadings) {
    const RecordImport import = Import("ca_2011-01.txt");
    EXPECT_EQ(import.stations.size(), 128);
    EXPECT_EQ(import.droppedRecords, 1049); // the file's QGAG records
    qsizetype days = 0;
    for (const ImportedStation& s : import.stations) {
        days += s.days.size();
        EXPECT_EQ(s.recordType(), "15M");
        for (const NdcDay& d : s.days) EXPECT_EQ(d.heading.mid(11, 4), "QPCP");
    }
    EXPECT_EQ(days, 583); // every QPCP record
    EXPECT_EQ(import.stations[0].station, "04016102");
    EXPECT_EQ(import.stations[0].description(),
              "040161 02 (" + QString::number(import.stations[0].days.size()) + " days)");
    // The chosen station alone, converted (the source holds other stations and elements).
    const QList<QByteArray> lines = import.content(0).split('\n');
    EXPECT_TRUE(lines.front().startsWith("15M04016102QPCPHT201101"));
    EXPECT_TRUE(lines.front().endsWith('\r'));
}

TEST(RecordImporter, NamesTheFileLineAndFieldOfARecordItCannotRead) {
    const struct {
        QByteArray text;
        const char* message;
    } cases[] = {
        {"HPD05300500HPCPHI19490100010020100 00000g 2500 00000  \r\nHPD05300500HPCPHI19X90100020051900 00001\r\n",
         "f.ndc, line 2: year (columns 18-21) is not in the NCDC layout"},
        {"STATION           DATE           HPCP     \n----------------- -------------- -------- \n"
         "      COOP:134101 2013011022:00  10       \n",
         "f.ndc, line 3: DATE (yyyyMMdd HH:mm)"},
        {"COOPID CD ELEM UN YEAR MO DA TIME HOUR01 F F\n------ -- ---- -- ---- -- -- ---- ------ - -\n"
         "310301 01 HPCP HI 1998 13 01 0100  00000    \n",
         "f.ndc, line 3: date (YEAR MO DA)"},
        {"15M04016102QGAGHT20110100010020015 00493  1215 00494  \n",
         "f.ndc holds no precipitation records (elements HPCP or QPCP); 1 records of other elements were skipped."},
        {"\r\n", "f.ndc is empty."},
    };
    for (const auto& c : cases) {
        RecordImport import;
        const std::optional<Message> failure = RecordImporter::Parse(QStringLiteral("f.ndc"), c.text, import);
        ASSERT_TRUE(failure.has_value()) << c.message;
        EXPECT_EQ(failure->text, QLatin1String(c.message));
        EXPECT_EQ(failure->title, "Error reading NCDC file");
    }
}

TEST(RecordCheck, ReportsTheMissingAndAccumulatedPeriodsAndTotalsOfARealHourlyRecord) {
    const RecordImport import = Import("Record.dat");
    const RecordCheck check = CheckRecord(import.stations[0].days);
    EXPECT_EQ(check.firstDate, QDate(1949, 1, 1));
    EXPECT_EQ(check.lastDate, QDate(1979, 12, 28));
    EXPECT_EQ(check.years(), 31.0);
    EXPECT_EQ(check.days, 2507);
    EXPECT_EQ(check.wetDays, 2117);
    EXPECT_EQ(check.missingValues, 198);
    // Totals without the 99999 values and the daily totals, as summed from the source line by line.
    EXPECT_EQ(Totals(check).value(1949), 1784);
    EXPECT_EQ(Totals(check).value(1961), 2586);
    EXPECT_EQ(Totals(check).value(1979), 2066);
    EXPECT_EQ(check.yearTotals.size(), 31);
    // 116 periods opened by "a" and closed by "A", and the total of 1973-05-01 whose opening is not
    // marked; the first one runs over three days.
    EXPECT_EQ(check.count(RecordPeriod::Kind::Accumulated), 117);
    const auto first = std::find_if(check.periods.cbegin(), check.periods.cend(),
                                    [](const RecordPeriod& p) { return p.kind == RecordPeriod::Kind::Accumulated; });
    ASSERT_NE(first, check.periods.cend());
    EXPECT_EQ(first->startDate, QDate(1949, 3, 7));
    EXPECT_EQ(first->startStamp, 19 * 60);
    EXPECT_EQ(first->endDate, QDate(1949, 3, 9));
    EXPECT_EQ(first->endStamp, 11 * 60);
    EXPECT_EQ(first->total, 82);
    EXPECT_EQ(check.count(RecordPeriod::Kind::Deleted), 0);

    const QString text = check.text();
    EXPECT_TRUE(text.contains("Period: 1949-01-01 to 1979-12-28, 31.0 years (372 months, 1949-1979)\n"
                              "Days in the record"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("  1949    17.84")) << text.toStdString();
    EXPECT_TRUE(text.contains("  1949-03-07 19:00 to 1949-03-09 11:00  total 0.82 in"));
    EXPECT_TRUE(text.contains("Missing values (99999): 198"));
}

TEST(RecordCheck, FindsMonthsWithoutARecordAndDeletedPeriods) {
    RecordImport import;
    ASSERT_FALSE(RecordImporter::Parse(QStringLiteral("f.ndc"),
                                       "HPD05300500HPCPHI19490100010020100 00000g 2500 00000  \n"
                                       "HPD05300500HPCPHI19490400020030100 99999{ 0300 99999} 2500 00000  \n"
                                       "HPD05300500HPCPHI19490500030020200 00012  2500 00012  \n",
                                       import)
                     .has_value());
    const RecordCheck check = CheckRecord(import.stations[0].days);
    // February and March, and June to December of the record's year, which ends in May.
    QList<QDate> missing{QDate(1949, 2, 1), QDate(1949, 3, 1)};
    for (int month = 6; month <= 12; ++month) missing << QDate(1949, month, 1);
    EXPECT_EQ(check.missingMonths, missing);
    ASSERT_EQ(check.count(RecordPeriod::Kind::Deleted), 1);
    EXPECT_EQ(check.wetDays, 1);
    EXPECT_TRUE(check.text().contains("Months without a record: 1949-02, 1949-03, 1949-06, 1949-07"));
    EXPECT_TRUE(check.text().contains("Deleted periods ({ ... }): 1\n  1949-04-02 01:00 to 1949-04-02 03:00"));
    EXPECT_EQ(check.json().value("monthsWithoutRecord").toArray().size(), 9);
}

TEST(RecordCheck, GivesThePeriodInYearsWithOneDecimalAndWarnsBelowTenYears) {
    const struct {
        QDate first, last;
        int months;
        double years;
        const char* period;
        bool warned;
        int missingMonths; // months of the record's calendar years without a record
    } cases[] = {
        {QDate(2013, 1, 1), QDate(2013, 6, 29), 6, 0.5, "0.5 years (6 months, 2013-2013)", true, 10},
        {QDate(1998, 1, 5), QDate(2000, 1, 31), 25, 2.1, "2.1 years (25 months, 1998-2000)", true, 34},
        {QDate(1988, 12, 9), QDate(1997, 12, 30), 109, 9.1, "9.1 years (109 months, 1988-1997)", true, 118},
        {QDate(1949, 1, 1), QDate(1958, 12, 28), 120, 10.0, "10.0 years (120 months, 1949-1958)", false, 118},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        const NdcDay first{QStringLiteral("HPD05300500HPCPHI"), c.first, {NdcGroup{1, 0, 10, QString()}}};
        const NdcDay last{QStringLiteral("HPD05300500HPCPHI"), c.last, {NdcGroup{1, 0, 10, QString()}}};
        const RecordCheck check = CheckRecord({first, last});
        EXPECT_EQ(check.months(), c.months);
        EXPECT_DOUBLE_EQ(check.years(), c.years);
        EXPECT_TRUE(check.text().contains(QLatin1String(c.period))) << check.text().toStdString();
        EXPECT_EQ(check.text().contains("Warning: the record covers"), c.warned);
        EXPECT_EQ(check.json().value("shortRecord").toBool(), c.warned);
        EXPECT_EQ(check.missingMonths.size(), c.missingMonths);
    }
}
