#include "engine/report/DesignTableWriter.h"

#include "engine/report/FixedLine.h"

#include <cerrno>
#include <cstring>

namespace sedsim::report {

namespace {
constexpr int kNameWidth = 10;  // columns of a model name in the heading
constexpr int kNumberWidth = 6; // F6.2
constexpr int kDecimals = 2;
constexpr const char* kLineEnd = "\r\n";

std::string withoutTrailingBlanks(const std::string& text) {
    const std::size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}
} // namespace

std::string DesignTableWriter::headingLine(std::span<const std::string> modelNames) {
    std::string line = " AREA";
    for (const std::string& name : modelNames) {
        const std::string field = rightA(withoutTrailingBlanks(name), kNameWidth);
        line += "," + field + "," + field;
    }
    return line;
}

std::string DesignTableWriter::rowLine(double area, std::span<const double> runoffTreatedPercent,
                                       std::span<const double> removalPercent) {
    std::string line = " " + fixedF(area, kNumberWidth, kDecimals);
    for (std::size_t m = 0; m < runoffTreatedPercent.size(); ++m) {
        const double removal = m < removalPercent.size() ? removalPercent[m] : 0.0;
        line += "," + fixedF(runoffTreatedPercent[m], kNumberWidth, kDecimals);
        line += "," + fixedF(removal, kNumberWidth, kDecimals);
    }
    return line;
}

std::string DesignTableWriter::open(const std::string& path, std::span<const std::string> modelNames) {
    close();
    path_ = path;
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) return "Cannot create the design-table file \"" + path + "\": " + std::strerror(errno);
    out_ << headingLine(modelNames) << kLineEnd;
    out_.flush();
    if (!out_) return "Cannot write the design-table file \"" + path + "\": " + std::strerror(errno);
    return {};
}

std::string DesignTableWriter::appendRow(double area, std::span<const double> runoffTreatedPercent,
                                         std::span<const double> removalPercent) {
    if (!out_.is_open()) return "The design-table file \"" + path_ + "\" is not open";
    out_ << rowLine(area, runoffTreatedPercent, removalPercent) << kLineEnd;
    out_.flush();
    if (!out_) return "Cannot write the design-table file \"" + path_ + "\": " + std::strerror(errno);
    return {};
}

void DesignTableWriter::close() {
    if (out_.is_open()) out_.close();
    out_.clear();
}

} // namespace sedsim::report
