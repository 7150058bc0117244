#include "tsf/TimeseriesReader.h"

#include "tsf/FieldSplitter.h"
#include "tsf/TimeStampText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <string_view>

namespace tsf {
namespace {

constexpr const char* kManagerTitle = "Timeseries Manager";
constexpr const char* kNoDataTitle = "Reading Timeseries Format";
constexpr std::chrono::seconds kLongestUnfilledGap{7200}; // s: longer gaps of a stepped block get zero rows
constexpr std::chrono::seconds kLongestStep{366 * 86400}; // s: the longest "Step=" read (one leap year)

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : char(c); };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

bool isDateXName(std::string_view name) {
    for (std::string_view known : {"date/time", "date", "time", "time stamp", "timestamp"})
        if (equalsNoCase(name, known)) return true;
    return false;
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 99;
        if (extra == 99 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return false;
        i += extra + 1;
    }
    return true;
}

// Header texts are UTF-8 in memory; files written by the system are Windows-1252.
std::string toUtf8(std::string_view raw) {
    if (isValidUtf8(raw)) return std::string(raw);
    static constexpr std::array<char16_t, 32> kCp1252High = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    std::string out;
    for (const char ch : raw) {
        const auto c = static_cast<unsigned char>(ch);
        const char16_t code = c < 0x80 ? c : (c < 0xA0 ? kCp1252High[c - 0x80] : c);
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

std::string normaliseUnit(std::string unit) {
    if (unit == "m3/s" || unit == "m^3/s") return "m\xC2\xB3/s";
    return unit;
}

// A whole field as a number: optional sign, digits with the period as decimal sign, optional
// exponent. Nothing else (no blanks inside, no "inf" or "nan").
std::optional<float> parseNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const std::string_view unsigned_ = (!text.empty() && text.front() == '-') ? text.substr(1) : text;
    if (unsigned_.empty() || !((unsigned_.front() >= '0' && unsigned_.front() <= '9') || unsigned_.front() == '.'))
        return std::nullopt;
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The leading numeric part of a text ("300" of "300 s"); 0 when there is none.
double leadingNumber(std::string_view text) {
    text = FieldSplitter::trimBlanks(text);
    double value = 0;
    for (std::size_t length = text.size(); length > 0; --length) {
        std::string_view head = text.substr(0, length);
        if (head.front() == '+') head.remove_prefix(1);
        const auto [end, ec] = std::from_chars(head.data(), head.data() + head.size(), value);
        if (ec == std::errc{} && end == head.data() + head.size() && std::isfinite(value)) return value;
    }
    return 0;
}

// The first conversion failure of one column of a block.
struct ColumnFailure {
    bool InX = false; // the X field failed (else the value field)
    std::string XText;
    std::string ValueText;
};

struct BlockColumn {
    std::string Id;
    std::string Name;
    std::string Unit;
    bool DateX = false; // the X kind of the series the column belongs to
    std::vector<float> Values;
    std::optional<ColumnFailure> Failure;
};

class Reader {
public:
    Reader(TimeseriesFile& file, TimeseriesReadError* error) : file_(file), error_(error) {}

    bool run() {
        file_.Series.clear();
        in_.open(file_.FilePath, std::ios::binary);
        if (!in_) return failOther(kTsfErrorCannotRead, "The file cannot be opened for reading.", {});
        std::string current;
        readLine(current);
        const std::string_view first = FieldSplitter::trimBlanks(current);
        if (first.find('\t') != std::string_view::npos)
            delimiter_ = '\t';
        else if (first.find(',') != std::string_view::npos)
            delimiter_ = ',';
        else if (first.find(' ') != std::string_view::npos)
            delimiter_ = ' ';
        else
            return failDelimiter();
        for (;;) {
            if (!readBlock(current)) return false;
            if (!findNextBlock(current)) return true;
        }
    }

private:
    bool readLine(std::string& line) {
        if (!std::getline(in_, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lastLine_ = line;
        return true;
    }

    bool findNextBlock(std::string& current) {
        std::string line;
        while (readLine(line)) {
            if (startsWithNoCase(FieldSplitter::trimBlanks(line), "ids:")) {
                current = std::move(line);
                return true;
            }
        }
        return false;
    }

    // Reads the block whose IDs line is `idsLine` and adds its columns to the series.
    bool readBlock(const std::string& idsLine) {
        std::vector<BlockColumn> columns;
        {
            const std::string text = toUtf8(idsLine);
            FieldSplitter ids(text, delimiter_);
            std::vector<std::string> fields;
            while (!ids.atEnd()) {
                const auto field = ids.next();
                if (field.empty()) break;
                fields.emplace_back(field);
            }
            if (fields.empty() || !equalsNoCase(fields.front(), "ids:") || fields.size() < 2)
                return failFormat(std::string(ids.rest()));
            for (std::size_t c = 1; c < fields.size(); ++c)
                columns.push_back(BlockColumn{fields[c], {}, {}, false, {}, {}});
        }
        const std::size_t n = columns.size();
        std::string xName, xUnit, unitsLine;
        for (int headerLine = 0; headerLine < 2; ++headerLine) {
            std::string raw;
            if (!readLine(raw)) {
                lastLine_.clear();
                return failFormat({});
            }
            const std::string text = toUtf8(raw);
            if (headerLine == 1) unitsLine = text;
            FieldSplitter header(text, delimiter_);
            for (std::size_t k = 0; k <= n; ++k) {
                if (header.atEnd()) return failFormat(std::string(header.rest()));
                std::string field(header.next());
                if (headerLine == 0) {
                    (k == 0 ? xName : columns[k - 1].Name) = std::move(field);
                } else {
                    (k == 0 ? xUnit : columns[k - 1].Unit) =
                        k == 0 ? std::move(field) : normaliseUnit(std::move(field));
                }
            }
        }
        const bool blockDateX = isDateXName(xName);
        std::chrono::seconds step{0};
        if (startsWithNoCase(xUnit, "step=")) {
            std::string_view stepText = std::string_view(xUnit).substr(5);
            if (!stepText.empty()) stepText.remove_suffix(1);
            // A step beyond the longest one is no step of a series (and would overflow the time arithmetic).
            const double seconds = leadingNumber(stepText);
            if (seconds > static_cast<double>(kLongestStep.count()))
                return failOther(4,
                                 "The step \"" + std::string(stepText) + "\" is longer than " +
                                     std::to_string(kLongestStep.count()) + " s.",
                                 unitsLine);
            step = std::chrono::seconds{static_cast<long long>(seconds)};
        }
        // The X kind of each column is the kind of the series it joins.
        bool needDateX = false, needNumberX = false;
        for (std::size_t c = 0; c < n; ++c) {
            columns[c].DateX = blockDateX;
            for (const Timeseries& series : file_.Series) {
                if (equalsNoCase(series.SeriesName, columns[c].Name) &&
                    equalsNoCase(series.SeriesUnits, columns[c].Unit)) {
                    columns[c].DateX = series.IsDateAxis;
                    break;
                }
            }
            (columns[c].DateX ? needDateX : needNumberX) = true;
        }

        std::vector<TimeStamp> xTimes;
        std::vector<float> xNumbers;
        std::size_t rows = 0;
        std::string line;
        while (readLine(line)) {
            if (FieldSplitter::trimBlanks(line).empty()) break;
            FieldSplitter fields(line, delimiter_);
            const std::string_view xField = fields.next();
            if (xField.empty()) break;
            std::optional<TimeStamp> stamp;
            if (blockDateX) {
                stamp = ParseTimeStamp(xField);
                if (!stamp) continue; // a line that is not a data row (a comment) is skipped
                if (step.count() > 0 && rows >= 2 && *stamp - xTimes.back() > kLongestUnfilledGap) {
                    const TimeStamp gapStart = xTimes.back() + step;
                    const TimeStamp gapEnd = *stamp - step;
                    for (const TimeStamp gapStamp : {gapStart, gapEnd}) {
                        const std::string gapText = FormatTimeStamp(gapStamp);
                        storeX(gapStamp, gapText, needNumberX, xTimes, xNumbers, columns, "0");
                        for (auto& column : columns) column.Values.push_back(0.0f);
                        ++rows;
                    }
                }
            }
            // Values first (a line with too few fields is a format error), then the X conversions.
            std::vector<std::string_view>& valueTexts = valueTexts_;
            valueTexts.clear();
            for (std::size_t c = 0; c < n; ++c) {
                if (fields.atEnd()) return failFormat(line);
                valueTexts.push_back(fields.next());
            }
            bool dateXFailed = false, numberXFailed = false;
            if (blockDateX) {
                xTimes.push_back(*stamp);
                if (needNumberX) {
                    const auto number = parseNumber(xField);
                    numberXFailed = !number;
                    xNumbers.push_back(number.value_or(0.0f));
                }
            } else {
                const auto number = parseNumber(xField);
                numberXFailed = !number;
                xNumbers.push_back(number.value_or(0.0f));
                if (needDateX) {
                    const auto parsed = ParseTimeStamp(xField);
                    dateXFailed = !parsed;
                    xTimes.push_back(parsed.value_or(TimeStamp{}));
                }
            }
            for (std::size_t c = 0; c < n; ++c) {
                BlockColumn& column = columns[c];
                const auto value = parseNumber(valueTexts[c]);
                column.Values.push_back(value.value_or(0.0f));
                const bool xFailed = column.DateX ? dateXFailed : numberXFailed;
                if (!column.Failure && (xFailed || !value))
                    column.Failure = ColumnFailure{xFailed, std::string(xField), std::string(valueTexts[c])};
            }
            ++rows;
        }
        if (rows == 0) return failNoData();

        for (BlockColumn& column : columns) {
            Timeseries* series = nullptr;
            for (Timeseries& existing : file_.Series) {
                if (equalsNoCase(existing.SeriesName, column.Name) && equalsNoCase(existing.SeriesUnits, column.Unit)) {
                    series = &existing;
                    break;
                }
            }
            if (series == nullptr) {
                Timeseries added;
                added.SeriesName = column.Name;
                added.SeriesUnits = column.Unit;
                added.XName = blockDateX ? "Date/Time" : xName;
                added.XUnits = xUnit;
                added.IsDateAxis = blockDateX;
                file_.Series.push_back(std::move(added));
                series = &file_.Series.back();
            }
            if (column.Failure) {
                const ColumnFailure& failure = *column.Failure;
                const bool date = failure.InX && series->IsDateAxis;
                const std::string description =
                    failure.InX
                        ? "The X value \"" + failure.XText + "\" is not " + (date ? "a date/time." : "a number.")
                        : "The value \"" + failure.ValueText + "\" at " + failure.XText + " is not a number.";
                const std::string shown =
                    FieldSplitter::trimBlanks(lastLine_).empty() ? failure.XText + " " + failure.ValueText : lastLine_;
                return failOther(date ? kTsfErrorNotADateTime : kTsfErrorNotANumber, description, shown);
            }
            TimeseriesSegment segment;
            segment.Id = column.Id;
            segment.PointCount = static_cast<float>(rows);
            if (series->IsDateAxis)
                segment.TimeStamps = xTimes;
            else
                segment.XValues = xNumbers;
            segment.Values = std::move(column.Values);
            series->Segments.push_back(std::move(segment));
        }
        return true;
    }

    // X of an inserted zero row (date/time blocks only).
    void storeX(TimeStamp stamp, const std::string& text, bool needNumberX, std::vector<TimeStamp>& xTimes,
                std::vector<float>& xNumbers, std::vector<BlockColumn>& columns, const char* valueText) {
        xTimes.push_back(stamp);
        if (!needNumberX) return;
        xNumbers.push_back(0.0f); // a time stamp text is never a number
        for (auto& column : columns)
            if (!column.DateX && !column.Failure) column.Failure = ColumnFailure{true, text, valueText};
    }

    bool failDelimiter() {
        return fail(kManagerTitle,
                    "File Open aborted: Can't recognise a delimiter in the file:\n\n" + file_.FilePath +
                        "\n\nExpected a tab delimiter (but also searched for comma or space delimiters).",
                    0);
    }
    bool failNoData() {
        return fail(kNoDataTitle, "One or more of the timeseries contain no datapoints.\n\nOperation aborted.", 0);
    }
    bool failFormat(const std::string& shown) {
        return fail(
            kManagerTitle,
            "Error occurred while trying to open file:\n\n" + file_.FilePath + "\n\nLast line read:\n\n" + shown, 0);
    }
    bool failOther(int number, const std::string& description, const std::string& shown) {
        return fail(kManagerTitle,
                    "Error occurred (#" + std::to_string(number) + ") while trying to open file:\n\n" + file_.FilePath +
                        "\n\n" + description + "\n\nLast line read:\n\n" + shown,
                    number);
    }
    bool fail(const std::string& title, const std::string& text, int number) {
        if (error_ != nullptr) *error_ = TimeseriesReadError{title, text, number};
        return false;
    }

    TimeseriesFile& file_;
    TimeseriesReadError* error_;
    std::ifstream in_;
    char delimiter_ = '\t';
    std::string lastLine_;
    std::vector<std::string_view> valueTexts_;
};

} // namespace

bool ReadTimeseriesFile(TimeseriesFile& file, TimeseriesReadError* error) {
    Reader reader(file, error);
    return reader.run();
}

} // namespace tsf
