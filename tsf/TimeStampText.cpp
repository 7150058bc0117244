#include "tsf/TimeStampText.h"

#include <cstdio>

namespace tsf {
namespace {

// Reads 1 to maxDigits decimal digits at text[pos]; advances pos.
std::optional<int> readNumber(std::string_view text, std::size_t& pos, std::size_t maxDigits) {
    int value = 0;
    std::size_t digits = 0;
    while (pos < text.size() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    if (digits == 0) return std::nullopt;
    return value;
}

} // namespace

std::optional<TimeStamp> ParseTimeStamp(std::string_view text) {
    using namespace std::chrono;
    std::size_t pos = 0;
    const auto year = readNumber(text, pos, 4);
    if (!year || pos != 4 || pos >= text.size()) return std::nullopt;
    const char separator = text[pos];
    if (separator != '/' && separator != '-') return std::nullopt;
    ++pos;
    const auto month = readNumber(text, pos, 2);
    if (!month || pos >= text.size() || text[pos] != separator) return std::nullopt;
    ++pos;
    const auto day = readNumber(text, pos, 2);
    if (!day) return std::nullopt;
    const year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                              std::chrono::day{static_cast<unsigned>(*day)}};
    if (!date.ok()) return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    if (pos < text.size()) {
        if (text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
        ++pos;
        const auto h = readNumber(text, pos, 2);
        if (!h || pos >= text.size() || text[pos] != ':') return std::nullopt;
        ++pos;
        const auto m = readNumber(text, pos, 2);
        if (!m) return std::nullopt;
        hour = *h;
        minute = *m;
        if (pos < text.size()) {
            if (text[pos] != ':') return std::nullopt;
            ++pos;
            const auto s = readNumber(text, pos, 2);
            if (!s || pos != text.size()) return std::nullopt;
            second = *s;
        }
        if (minute > 59 || second > 59) return std::nullopt;
        if (hour > 24 || (hour == 24 && (minute != 0 || second != 0))) return std::nullopt;
    }
    return TimeStamp{sys_days{date}} + hours{hour} + minutes{minute} + seconds{second};
}

std::string FormatTimeStamp(TimeStamp stamp) {
    using namespace std::chrono;
    const auto dayStart = floor<days>(stamp);
    const year_month_day date{dayStart};
    const hh_mm_ss time{stamp - dayStart};
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02u/%02u %02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()));
    return text;
}

} // namespace tsf
