// A 15-minute NOAA file holds the gauge's readings (element QGAG, the level in the gauge) beside the
// precipitation (QPCP). Only precipitation is rainfall: the reader skips the readings and counts them.
#include "engine/RainfallRecordReader.h"

#include <gtest/gtest.h>

using namespace sedsim;

TEST(GaugeReadings, AreSkippedAndCountedAndOtherRecordsAreReadAsBefore) {
    RainfallRecordReader reader("15M04016102QGAGHT20110100010020015 00493  1215 00494  \r\n"
                                "15M04016102QPCPHT20110100010030015 00000g 1215 00010  2500 00010  \r\n"
                                "15M04016102QGAGHT20110100050021500 00494  1615 00494N \r\n"
                                "15M04016102    HT20110100060010100 00020  \r\n");
    RainfallDay day;
    ASSERT_EQ(reader.next(day), ReadStatus::Day);
    EXPECT_EQ(day.day, 1);
    ASSERT_EQ(day.values.size(), 1u);
    EXPECT_EQ(day.values[0].depthHundredths, 10.0);
    ASSERT_EQ(reader.next(day), ReadStatus::Day) << "a record without an element name is read";
    EXPECT_EQ(day.day, 6);
    EXPECT_EQ(reader.next(day), ReadStatus::End);
    EXPECT_EQ(reader.skippedRecordCount(), 2);

    reader.rewind();
    EXPECT_EQ(reader.skippedRecordCount(), 0);
}

TEST(GaugeReadings, OfTheColoradoStationIn2013AreEightyRecords) {
    auto reader = RainfallRecordReader::open(TARNSIZE_SOURCE_DIR "/tests/engine/data/051443_15M_2013_with_qgag.ndc");
    ASSERT_TRUE(reader);
    RainfallDay day;
    int days = 0;
    while (reader->next(day) == ReadStatus::Day) ++days;
    EXPECT_EQ(days, 79);
    EXPECT_EQ(reader->skippedRecordCount(), 80);
}
