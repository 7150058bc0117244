#include "engine/report/FixedLine.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace sedsim::report {

namespace {

std::string asterisks(int width) { return std::string(static_cast<std::size_t>(width), '*'); }

std::string rightJustify(const std::string& text, int width) {
    if (static_cast<int>(text.size()) > width) return asterisks(width);
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

// Adds one unit in the last place of a string of decimal digits; returns true on a carry out.
bool incrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

} // namespace

std::string fixedF(double value, int width, int decimals) {
    if (width <= 0) return {};
    if (decimals < 0) decimals = 0;
    if (!std::isfinite(value)) return asterisks(width);

    // The shortest decimal text that reads back as `value`, in plain fixed notation.
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) return asterisks(width);
    std::string_view shortest(buffer, static_cast<std::size_t>(end - buffer));

    const bool negative = !shortest.empty() && shortest.front() == '-';
    if (negative) shortest.remove_prefix(1);
    const std::size_t point = shortest.find('.');
    std::string integer(shortest.substr(0, point));
    std::string fraction(point == std::string_view::npos ? std::string_view{} : shortest.substr(point + 1));

    // Round the magnitude half away from zero at `decimals` places.
    const auto keep = static_cast<std::size_t>(decimals);
    if (fraction.size() > keep) {
        const bool roundUp = fraction[keep] >= '5';
        fraction.resize(keep);
        if (roundUp && incrementDigits(fraction)) {
            if (incrementDigits(integer)) integer.insert(integer.begin(), '1');
        }
    }
    fraction.append(keep - fraction.size(), '0');
    if (integer.empty()) integer = "0";

    const bool allZero =
        integer.find_first_not_of('0') == std::string::npos && fraction.find_first_not_of('0') == std::string::npos;
    const std::string sign = (negative && !allZero) ? "-" : "";

    std::string text = sign + integer + "." + fraction;
    if (static_cast<int>(text.size()) > width && integer == "0" && decimals > 0) {
        text = sign + "." + fraction; // the optional leading zero goes first
    }
    return rightJustify(text, width);
}

std::string fixedI(std::int64_t value, int width) {
    if (width <= 0) return {};
    return rightJustify(std::to_string(value), width);
}

std::string rightA(std::string_view text, int width) {
    if (width <= 0) return {};
    const auto w = static_cast<std::size_t>(width);
    if (text.size() >= w) return std::string(text.substr(0, w));
    return std::string(w - text.size(), ' ') + std::string(text);
}

std::string leftPad(std::string_view text, int width) {
    if (width <= 0) return {};
    const auto w = static_cast<std::size_t>(width);
    std::string padded(text.substr(0, w));
    padded.append(w - padded.size(), ' ');
    return padded;
}

FixedLine& FixedLine::tab(int column) {
    cursor_ = column < 1 ? 0 : static_cast<std::size_t>(column - 1);
    return *this;
}

FixedLine& FixedLine::skip(int count) {
    if (count > 0) cursor_ += static_cast<std::size_t>(count);
    return *this;
}

FixedLine& FixedLine::text(std::string_view text) {
    if (text.empty()) return *this;
    if (line_.size() < cursor_ + text.size()) line_.resize(cursor_ + text.size(), ' ');
    line_.replace(cursor_, text.size(), text);
    cursor_ += text.size();
    return *this;
}

} // namespace sedsim::report
