/*
 * Writes tab-separated text lines, each ended by CR LF, to a file that create opens once with a 64
 * KiB full buffer. Every write method does nothing after close and sends any stdio error to fail.
 * fail keeps the first errno message and clears ok_ for good, and close returns that flag.
 */
#include "tsf/TsfWriter.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace tsf {
namespace {
constexpr size_t kStationIdLength = 7;
constexpr size_t kUnitWordLength = 5;
constexpr size_t kBufferBytes = 1 << 16;
constexpr int kFlowDigits = 5; // significant digits of a flow value
} // namespace

std::unique_ptr<TsfWriter> TsfWriter::create(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return nullptr;
    std::setvbuf(f, nullptr, _IOFBF, kBufferBytes);
    return std::unique_ptr<TsfWriter>(new TsfWriter(f));
}

TsfWriter::TsfWriter(std::FILE* file) : file_(file) {}

TsfWriter::~TsfWriter() { close(); }

void TsfWriter::fail() {
    // Only the first failure's message is kept, because ok_ is false after it; a failure with
    // errno 0 leaves failure_ empty.
    if (ok_ && errno != 0) failure_ = std::strerror(errno);
    ok_ = false;
}

bool TsfWriter::close() {
    if (file_) {
        // fclose flushes the buffer, so a full disk may first show up here.
        if (std::fclose(file_) != 0) fail();
        file_ = nullptr;
    }
    return ok_;
}

void TsfWriter::writeLine(const std::string& line) {
    if (!file_) return;
    if (std::fputs(line.c_str(), file_) < 0 || std::fputs("\r\n", file_) < 0) fail();
}

std::string TsfWriter::stationIdOf(const std::string& name) {
    std::string base = name;
    const size_t slash = base.find_last_of("/\\");
    if (slash != std::string::npos) base = base.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    if (dot != std::string::npos) base = base.substr(0, dot);
    // For example, "C:\data\Station12.dat" becomes "Station12", then "Station", then "station".
    base = base.substr(0, kStationIdLength);
    for (char& c : base) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return base;
}

void TsfWriter::writeRainHeading(const std::string& stationId, const std::string& unitWord) {
    std::string ids = "IDs:\t";
    ids += stationIdOf(stationId);
    writeLine(ids);
    writeLine("Time stamp\tRainfall");
    std::string unitLine = "\t";
    // This takes at most five characters; a shorter word is taken whole.
    unitLine.append(unitWord, 0, kUnitWordLength);
    writeLine(unitLine);
}

void TsfWriter::writeRainEvent(const std::string& firstStamp, double depth, const std::string& lastStamp) {
    if (!file_) return;
    // The event is two lines: the depth at the first stamp, then 0 at the last stamp.
    if (std::fprintf(file_, "%s\t%.4f\r\n%s\t0\r\n", firstStamp.c_str(), depth, lastStamp.c_str()) < 0) fail();
}

void TsfWriter::writeFlowHeading(const std::string& unitWord, int stepSeconds) {
    writeLine("IDs:\t Inflow");
    writeLine("Time stamp\tFlow");
    std::string unitLine = "Step=";
    unitLine += std::to_string(stepSeconds);
    unitLine += "s\t";
    unitLine.append(unitWord, 0, kUnitWordLength);
    writeLine(unitLine);
}

void TsfWriter::writeFlow(std::string_view stamp, double flow) {
    if (!file_) return;
    // Five significant digits, formatted without the locale (the flow line is written for every quarter
    // hour of a long record).
    char line[96];
    // 40 bytes are kept free for the tab, the number and CR LF, so a very long stamp is cut short.
    const size_t n = std::min(stamp.size(), sizeof line - 40);
    std::memcpy(line, stamp.data(), n);
    char* p = line + n;
    *p++ = '\t';
    // The end bound leaves two bytes for CR LF; 12.345678 becomes "12.346" and 0.000012 becomes
    // "1.2e-05".
    p = std::to_chars(p, line + sizeof line - 2, flow, std::chars_format::general, kFlowDigits).ptr;
    *p++ = '\r';
    *p++ = '\n';
    if (std::fwrite(line, 1, static_cast<size_t>(p - line), file_) != static_cast<size_t>(p - line)) fail();
}

} // namespace tsf
