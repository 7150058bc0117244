#include "engine/RainfallRecordReader.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sedsim {
namespace {

constexpr size_t kFirstGroupColumn = 30; // 0-based start of the first value group (column 31)
constexpr size_t kGroupWidth = 12;
constexpr int kQuarterHoursPerHour = 4;
constexpr int kMinutesPerQuarterHour = 15;
constexpr int kDailyTotalHour = 25;
constexpr size_t kElementColumn = 11; // 0-based start of the element name (columns 12-15)
constexpr size_t kElementWidth = 4;

// The blank-padded field of `width` columns starting at 0-based `start`.
std::string field(const std::string& line, size_t start, size_t width) {
    if (start >= line.size()) return {};
    return line.substr(start, width);
}

// True for a record of a precipitation element ("HPCP" hourly, "QPCP" 15-minute) or one that names no
// element; other elements of a NOAA file (such as "QGAG", the gauge's readings) are not rainfall.
bool isPrecipitationRecord(const std::string& line) {
    const std::string element = field(line, kElementColumn, kElementWidth);
    if (element.find_first_not_of(' ') == std::string::npos) return true;
    return element == "HPCP" || element == "QPCP";
}

// A numeric field: blanks read as 0; anything else must be a whole number (integer) or a real number.
bool parseNumber(const std::string& text, double& value, bool integer) {
    size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) {
        value = 0;
        return true;
    }
    size_t e = text.find_last_not_of(' ');
    const std::string t = text.substr(b, e - b + 1);
    char* end = nullptr;
    errno = 0;
    if (integer) {
        long v = std::strtol(t.c_str(), &end, 10);
        value = static_cast<double>(v);
    } else {
        // A real number in decimal notation: "nan", "inf" and hexadecimal forms are letters in the field.
        if (t.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
        value = std::strtod(t.c_str(), &end);
    }
    return errno == 0 && end == t.c_str() + t.size();
}

} // namespace

std::unique_ptr<RainfallRecordReader> RainfallRecordReader::open(const std::string& path) {
    // A folder (or anything else that is not a file) opens as a stream but reads as empty: it is no record.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return nullptr;
    return std::make_unique<RainfallRecordReader>(s.str());
}

RainfallRecordReader::RainfallRecordReader(std::string text) : ownText_(std::move(text)), text_(&ownText_) {}

std::unique_ptr<RainfallSource> RainfallRecordReader::clone() const {
    std::unique_ptr<RainfallRecordReader> copy(new RainfallRecordReader());
    copy->text_ = text_;
    copy->pos_ = pos_;
    copy->lineNumber_ = lineNumber_;
    copy->missing_ = missing_;
    copy->skipped_ = skipped_;
    copy->error_ = error_;
    return copy;
}

void RainfallRecordReader::rewind() {
    pos_ = 0;
    lineNumber_ = 0;
    missing_ = 0;
    skipped_ = 0;
    error_.clear();
}

ReadStatus RainfallRecordReader::next(RainfallDay& day) {
    const std::string& text = *text_;
    while (pos_ < text.size()) {
        size_t end = text.find('\n', pos_);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos_, end - pos_);
        pos_ = end + 1;
        ++lineNumber_;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(' ') == std::string::npos) continue; // a blank line holds no day
        if (!isPrecipitationRecord(line)) {
            ++skipped_;
            continue;
        }
        if (!parseLine(line, day)) return ReadStatus::Error;
        return ReadStatus::Day;
    }
    return ReadStatus::End;
}

bool RainfallRecordReader::parseLine(const std::string& line, RainfallDay& day) {
    auto fail = [&](const char* what) {
        error_ = "line " + std::to_string(lineNumber_) + ": " + what;
        return false;
    };
    double year, month, dayOfMonth, count;
    if (!parseNumber(field(line, 17, 4), year, true)) return fail("year (columns 18-21)");
    if (!parseNumber(field(line, 21, 2), month, true)) return fail("month (columns 22-23)");
    if (!parseNumber(field(line, 23, 4), dayOfMonth, true)) return fail("day (columns 24-27)");
    if (!parseNumber(field(line, 27, 3), count, true)) return fail("value count (columns 28-30)");
    // A date outside the calendar or more groups than a day holds would put values at made-up times.
    if (month < 1 || month > 12 || dayOfMonth < 1 || dayOfMonth > 31) return fail("date outside the calendar");
    if (count < 0 || count > kMaxGroups) return fail("value count (columns 28-30) above 97");

    day.year = static_cast<int>(year);
    day.month = static_cast<int>(month);
    day.day = static_cast<int>(dayOfMonth);
    day.values.clear();
    const bool hourly = line.compare(0, 3, "HPD") == 0;
    const int groups = static_cast<int>(count);
    for (int g = 0; g < groups; ++g) {
        const size_t at = kFirstGroupColumn + kGroupWidth * g;
        double hour, minute, value;
        if (!parseNumber(field(line, at, 2), hour, true)) return fail("hour of a value group");
        if (!parseNumber(field(line, at + 2, 2), minute, true)) return fail("minute of a value group");
        if (!parseNumber(field(line, at + 4, 6), value, false)) return fail("value of a value group");
        if (g == groups - 1 && static_cast<int>(hour) == kDailyTotalHour) break; // daily total
        // No depth is negative, and none lies above the missing-value code, the largest the layout uses.
        if (value < 0) return fail("negative value of a value group");
        if (value > kMissingValue) return fail("value of a value group above 99999");
        if (value == kMissingValue) {
            ++missing_;
            continue;
        }
        if (value == 0) continue; // a dry quarter hour is simply not listed
        const int minuteOfDay = static_cast<int>(hour) * 60 + static_cast<int>(minute);
        if (hourly) {
            for (int q = 0; q < kQuarterHoursPerHour; ++q)
                day.values.push_back({minuteOfDay + q * kMinutesPerQuarterHour, value / kQuarterHoursPerHour});
        } else {
            day.values.push_back({minuteOfDay, value});
        }
    }
    return true;
}

} // namespace sedsim
