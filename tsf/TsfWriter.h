// Writer of the engine's time-series files: "rain.tsf" (rainfall events) and "temp.tsf" (flow to the
// device). Tab-separated text, CR LF line ends, created anew. Standard library only.
#ifndef TSF_TSF_WRITER_H
#define TSF_TSF_WRITER_H

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace tsf {

// Hidden from the dynamic symbol table: the engine library exports its C routines only.
class __attribute__((visibility("hidden"))) TsfWriter {
public:
    // Creates (or replaces) the file at `path`; nullptr when it cannot be created.
    static std::unique_ptr<TsfWriter> create(const std::string& path);
    ~TsfWriter();
    TsfWriter(const TsfWriter&) = delete;
    TsfWriter& operator=(const TsfWriter&) = delete;

    // "rain.tsf" heading: "IDs:" TAB the first 7 characters of `stationId` in lower case; "Time stamp" TAB
    // "Rainfall"; TAB and the first 5 characters of `intensityUnitWord`.
    void writeRainHeading(const std::string& stationId, const std::string& intensityUnitWord);
    // One rainfall event: its first time stamp with its total depth (in or mm), its last with 0.
    void writeRainEvent(const std::string& firstStamp, double depth, const std::string& lastStamp);
    // "temp.tsf" heading: "IDs:" TAB " Inflow"; "Time stamp" TAB "Flow"; "Step=300s" TAB the first 5
    // characters of `flowUnitWord`.
    void writeFlowHeading(const std::string& flowUnitWord, int stepSeconds);
    // One flow line: time stamp TAB flow (in the heading's unit).
    void writeFlow(std::string_view stamp, double flow);
    // Writes a raw line (CR LF appended).
    void writeLine(const std::string& line);
    // Flushes and closes; false when anything failed to be written.
    bool close();
    // The system's reason of the first failed write ("No space left on device"), or "".
    std::string failure() const { return failure_; }

    // The base name of a file label (no folder, no extension), first 7 characters, lower case.
    static std::string stationIdOf(const std::string& rainfallFileName);

private:
    explicit TsfWriter(std::FILE* file);
    std::FILE* file_;
    bool ok_ = true;
    std::string failure_;
    void fail();
};

} // namespace tsf

#endif
