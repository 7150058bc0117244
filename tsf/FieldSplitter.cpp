#include "tsf/FieldSplitter.h"

namespace tsf {

std::string_view FieldSplitter::trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

FieldSplitter::FieldSplitter(std::string_view line, char delimiter) : rest_(trimBlanks(line)), delimiter_(delimiter) {}

std::string_view FieldSplitter::next() {
    std::string_view field;
    const auto at = rest_.find(delimiter_);
    if (at == std::string_view::npos) {
        field = rest_;
        rest_ = {};
    } else {
        field = rest_.substr(0, at);
        rest_ = rest_.substr(at + 1);
    }
    const auto firstKept = rest_.find_first_not_of(' ');
    rest_ = firstKept == std::string_view::npos ? std::string_view{} : rest_.substr(firstKept);
    return trimBlanks(field);
}

} // namespace tsf
