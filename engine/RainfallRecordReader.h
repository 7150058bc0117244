// Reader of a station's rainfall record: fixed-column daily records of 15-minute (or hourly) depths.
#ifndef SEDSIM_RAINFALL_RECORD_READER_H
#define SEDSIM_RAINFALL_RECORD_READER_H

#include "engine/RainfallSource.h"

#include <memory>
#include <optional>
#include <string>

namespace sedsim {

// Reads the whole file at open and parses one day per next() call.
//
// Record layout (columns 1-based): 1-3 record type, 4-11 station, 12-15 element, 16-17 unit, 18-21 year,
// 22-23 month, 24-27 day, 28-30 count of 12-column groups that follow: hour (2), minute (2), value (6,
// hundredths of an inch, read as a real number), flag (2). A short line reads as blanks (zeros); when the
// last counted group has hour 25 (the daily total) it is dropped. Each value is placed at its own hour
// and minute (hour 24 = minute 1440 of the day).
//
// Two corrections for real records: the value 99999 (missing or accumulated period) is counted and read
// as dry; a record of type "HPD" holds hourly depths, each spread evenly over the four quarter hours that
// start at its own time stamp.
//
// Only precipitation is rainfall: a record whose element (columns 12-15) is named and is neither "HPCP"
// nor "QPCP" (a 15-minute file also holds "QGAG" gauge readings, cumulative levels that are no depth)
// is skipped and counted; a record with a blank element is read.
class RainfallRecordReader : public RainfallSource {
public:
    // Opens `path`; nullptr when it is not a file or cannot be opened or read.
    static std::unique_ptr<RainfallRecordReader> open(const std::string& path);
    // Reads records from text already in memory (tests).
    explicit RainfallRecordReader(std::string text);
    RainfallRecordReader(const RainfallRecordReader&) = delete;
    RainfallRecordReader& operator=(const RainfallRecordReader&) = delete;

    ReadStatus next(RainfallDay& day) override;
    void rewind() override;
    int missingValueCount() const override { return missing_; }
    // Records of other elements than precipitation skipped so far in the current read.
    int skippedRecordCount() const { return skipped_; }
    std::string errorText() const override { return error_; }
    // A clone reads the original's text: it must not outlive the reader it was cloned from.
    std::unique_ptr<RainfallSource> clone() const override;

    static constexpr double kMissingValue = 99999.0; // hundredths of an inch: missing/accumulated marker
    static constexpr int kMaxGroups = 97;

private:
    bool parseLine(const std::string& line, RainfallDay& day);

    RainfallRecordReader() = default;
    std::string ownText_;               // the whole file (empty in a clone)
    const std::string* text_ = nullptr; // the text read: ownText_, or the original's in a clone
    size_t pos_ = 0;
    int lineNumber_ = 0;
    int missing_ = 0;
    int skipped_ = 0;
    std::string error_;
};

} // namespace sedsim

#endif
