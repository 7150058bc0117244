#include "tsf/TimeseriesReader.h"
#include "tsf/TimeStampText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Fixture(const std::string& name) { return std::string(TARNSIZE_SOURCE_DIR) + "/tests/tsf/data/" + name; }

tsf::TimeseriesFile ReadOk(const std::string& name) {
    tsf::TimeseriesFile file;
    file.FilePath = Fixture(name);
    tsf::TimeseriesReadError error;
    EXPECT_TRUE(tsf::ReadTimeseriesFile(file, &error)) << name << ": " << error.Text;
    return file;
}

std::vector<std::string> StampTexts(const tsf::TimeseriesSegment& segment) {
    std::vector<std::string> texts;
    for (const auto stamp : segment.TimeStamps) texts.push_back(tsf::FormatTimeStamp(stamp));
    return texts;
}

struct FailureCase {
    const char* fixture;
    const char* title;
    // The text with "@" standing for the file path.
    const char* text;
    int number;
};

class TimeseriesReaderFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(TimeseriesReaderFailure, ReturnsFalseWithTheMessageWordedInFull) {
    const FailureCase& c = GetParam();
    tsf::TimeseriesFile file;
    file.FilePath = Fixture(c.fixture);
    tsf::TimeseriesReadError error;
    EXPECT_FALSE(tsf::ReadTimeseriesFile(file, &error));
    std::string expected = c.text;
    if (const auto at = expected.find('@'); at != std::string::npos) expected.replace(at, 1, file.FilePath);
    EXPECT_EQ(error.Title, c.title);
    EXPECT_EQ(error.Text, expected);
    EXPECT_EQ(error.ErrorNumber, c.number);
}

constexpr const char* kManager = "Timeseries Manager";

INSTANTIATE_TEST_SUITE_P(
    EveryFailureOfTheTable, TimeseriesReaderFailure,
    ::testing::Values(
        FailureCase{"no_delimiter.tsf", kManager,
                    "File Open aborted: Can't recognise a delimiter in the file:\n\n@\n\nExpected a tab delimiter "
                    "(but also searched for comma or space delimiters).",
                    0},
        // The IDs line is split to its end before its first field is checked: nothing is left to show.
        FailureCase{"ids_misspelt.tsf", kManager,
                    "Error occurred while trying to open file:\n\n@\n\nLast line read:\n\n", 0},
        // The empty field after "IDs:" stops the split; the part not yet split is shown.
        FailureCase{"ids_without_identifier.tsf", kManager,
                    "Error occurred while trying to open file:\n\n@\n\nLast line read:\n\nA", 0},
        FailureCase{"names_too_few.tsf", kManager,
                    "Error occurred while trying to open file:\n\n@\n\nLast line read:\n\n", 0},
        FailureCase{"data_too_few.tsf", kManager,
                    "Error occurred while trying to open file:\n\n@\n\nLast line read:\n\n4\t5", 0},
        FailureCase{"ends_after_units.tsf", "Reading Timeseries Format",
                    "One or more of the timeseries contain no datapoints.\n\nOperation aborted.", 0},
        // The block ended with an empty line: the time stamp and the value are shown joined by a blank.
        FailureCase{"value_na_then_empty_line.tsf", kManager,
                    "Error occurred (#2) while trying to open file:\n\n@\n\nThe value \"n/a\" at 2003/07/15 15:00 is "
                    "not a number.\n\nLast line read:\n\n2003/07/15 15:00 n/a",
                    2},
        FailureCase{"value_na_at_end_of_file.tsf", kManager,
                    "Error occurred (#2) while trying to open file:\n\n@\n\nThe value \"n/a\" at 2003/07/15 15:00 is "
                    "not a number.\n\nLast line read:\n\n2003/07/15 15:00\tn/a",
                    2},
        FailureCase{"numeric_x_not_a_number.tsf", kManager,
                    "Error occurred (#2) while trying to open file:\n\n@\n\nThe X value \"abc\" is not a "
                    "number.\n\nLast line read:\n\nabc 3",
                    2},
        // A column that joins a date/time series converts its X as a date/time.
        FailureCase{"numeric_block_joins_date_series.tsf", kManager,
                    "Error occurred (#3) while trying to open file:\n\n@\n\nThe X value \"0.5\" is not a "
                    "date/time.\n\nLast line read:\n\n0.5 2",
                    3},
        // A step past the longest one would overflow the time arithmetic of gap filling.
        FailureCase{"step_1e30.tsf", kManager,
                    "Error occurred (#4) while trying to open file:\n\n@\n\nThe step \"1e30\" is longer than "
                    "31622400 s.\n\nLast line read:\n\nStep=1e30s\tcfs",
                    4},
        FailureCase{"step_beyond_time.tsf", kManager,
                    "Error occurred (#4) while trying to open file:\n\n@\n\nThe step \"9223372036854775000\" is "
                    "longer than 31622400 s.\n\nLast line read:\n\nStep=9223372036854775000s\tcfs",
                    4},
        FailureCase{"no_such_file.tsf", kManager,
                    "Error occurred (#1) while trying to open file:\n\n@\n\nThe file cannot be opened for "
                    "reading.\n\nLast line read:\n\n",
                    1}),
    [](const ::testing::TestParamInfo<FailureCase>& info) {
        std::string name = info.param.fixture;
        name = name.substr(0, name.find('.'));
        return name;
    });

TEST(TimeseriesReader, KeepsTheSeriesReadBeforeAFailure) {
    tsf::TimeseriesFile file;
    file.FilePath = Fixture("numeric_block_joins_date_series.tsf");
    EXPECT_FALSE(tsf::ReadTimeseriesFile(file));
    ASSERT_EQ(file.Series.size(), 1u);
    EXPECT_EQ(file.Series[0].Segments.size(), 1u); // the failed column added no segment
}

TEST(TimeseriesReader, ChoosesTheDelimiterFromTheFirstLine) {
    // Comma before space: "A B" is one identifier.
    const auto comma = ReadOk("comma_with_space.tsf");
    ASSERT_EQ(comma.Series.size(), 2u);
    EXPECT_EQ(comma.Series[0].Segments[0].Id, "A B");
    EXPECT_EQ(comma.Series[1].Segments[0].Values, std::vector<float>{3.0f});
    // Tab before comma: "A,B" is one identifier and "2,5" is not split.
    tsf::TimeseriesFile tab;
    tab.FilePath = Fixture("tab_with_comma.tsf");
    tsf::TimeseriesReadError error;
    EXPECT_FALSE(tsf::ReadTimeseriesFile(tab, &error)); // "2,5" is no number with the period as decimal sign
    EXPECT_NE(error.Text.find("The value \"2,5\""), std::string::npos);
    ASSERT_EQ(tab.Series.size(), 1u);
    EXPECT_EQ(tab.Series[0].SeriesName, "Alpha");
}

TEST(TimeseriesReader, OpensBlocksWithAnyCaseOfIdsAndIgnoresExtraNames) {
    const auto file = ReadOk("ids_spellings_and_extra_names.tsf");
    ASSERT_EQ(file.Series.size(), 2u);
    EXPECT_EQ(file.Series[0].SeriesName, "Alpha");
    EXPECT_EQ(file.Series[1].SeriesName, "Beta");
    EXPECT_EQ(file.Series[1].Segments[0].Id, "B");
    EXPECT_FALSE(file.Series[0].IsDateAxis);
    EXPECT_EQ(file.Series[0].XName, "Flow");
    EXPECT_EQ(file.Series[0].XUnits, "cfs");
    EXPECT_EQ(file.Series[0].Segments[0].XValues, std::vector<float>{1.0f});
}

TEST(TimeseriesReader, FillsGapsLongerThanTwoHoursOfASteppedBlockWithZeroRows) {
    const auto file = ReadOk("step_gap.tsf");
    ASSERT_EQ(file.Series.size(), 1u);
    const auto& series = file.Series[0];
    EXPECT_EQ(series.SeriesUnits, "m\xC2\xB3/s");
    EXPECT_EQ(series.XUnits, "Step=3600s");
    EXPECT_EQ(series.XName, "Date/Time");
    EXPECT_TRUE(series.IsDateAxis);
    const auto& segment = series.Segments[0];
    EXPECT_EQ(StampTexts(segment),
              (std::vector<std::string>{"2003/07/15 01:00", "2003/07/15 02:00", "2003/07/15 03:00", "2003/07/15 05:00",
                                        "2003/07/15 06:00", "2003/07/15 07:00"}));
    EXPECT_EQ(segment.Values, (std::vector<float>{1, 2, 0, 0, 6, 7}));
    EXPECT_EQ(segment.PointCount, 6.0f);
}

TEST(TimeseriesReader, NeverFillsTheGapBetweenABlocksFirstTwoRowsNorAGapOfExactlyTwoHours) {
    const auto file = ReadOk("step_gap_after_first_row.tsf");
    const auto& segment = file.Series[0].Segments[0];
    EXPECT_EQ(file.Series[0].SeriesUnits, "m\xC2\xB3/s");
    EXPECT_EQ(StampTexts(segment), (std::vector<std::string>{"2003/07/15 01:00", "2003/07/15 06:00", "2003/07/15 07:00",
                                                             "2003/07/15 09:00"}));
}

TEST(TimeseriesReader, SkipsACommentLineInsideADateBlockAndAcceptsIsoDates) {
    const auto file = ReadOk("comment_in_date_block.tsf");
    ASSERT_EQ(file.Series.size(), 1u);
    EXPECT_EQ(file.Series[0].XName, "Date/Time");
    EXPECT_EQ(StampTexts(file.Series[0].Segments[0]),
              (std::vector<std::string>{"2003/07/15 14:00", "2003/07/15 15:00"}));
    EXPECT_EQ(file.Series[0].Segments[0].Values, (std::vector<float>{1, 2}));
}

TEST(TimeseriesReader, GathersColumnsOfEqualNameAndUnitIntoOneSeries) {
    const auto file = ReadOk("series_identity.tsf");
    ASSERT_EQ(file.Series.size(), 2u);
    const auto& joined = file.Series[0];
    ASSERT_EQ(joined.Segments.size(), 3u); // two columns of block 1 and block 2 (name and unit differ in case)
    EXPECT_EQ(joined.Segments[0].Id, "BRX 300");
    EXPECT_EQ(joined.Segments[1].Id, "QLT 300");
    EXPECT_EQ(joined.Segments[1].Values, (std::vector<float>{20, 40}));
    EXPECT_EQ(joined.Segments[2].Id, "X");
    EXPECT_EQ(file.Series[1].SeriesUnits, "kg"); // same name, other unit: a second series
    EXPECT_EQ(file.Series[1].XUnits, "cfs");
    EXPECT_EQ(file.Series[1].Segments[0].XValues, std::vector<float>{7});
}

TEST(TimeStampText, ParsesTheWritersFormAndIsoFormsAndRejectsTheRest) {
    EXPECT_EQ(tsf::FormatTimeStamp(*tsf::ParseTimeStamp("2003/07/15 14:00")), "2003/07/15 14:00");
    EXPECT_EQ(tsf::FormatTimeStamp(*tsf::ParseTimeStamp("2003-07-15T14:00:59")), "2003/07/15 14:00");
    EXPECT_EQ(tsf::FormatTimeStamp(*tsf::ParseTimeStamp("2003/07/15")), "2003/07/15 00:00");
    EXPECT_EQ(tsf::FormatTimeStamp(*tsf::ParseTimeStamp("2000/02/29 24:00")), "2000/03/01 00:00");
    for (const char* bad : {"2003/02/29 10:00", "2003/07/15 14:60", "03/07/15 14:00", "2003/07-15", "Flow", "",
                            "2003/07/15 25:00", "2003/07/15 14:00 x"})
        EXPECT_FALSE(tsf::ParseTimeStamp(bad).has_value()) << bad;
}

} // namespace
