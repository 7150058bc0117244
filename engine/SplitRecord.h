// A rainfall record read through once and kept as its days, for the passes of a design table: each
// of the 74 passes reads the same days again without parsing the record's text again.
#ifndef SEDSIM_SPLIT_RECORD_H
#define SEDSIM_SPLIT_RECORD_H

#include "engine/RainfallSource.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace sedsim {

// The days of a record up to its end or its first error, and how the reading ended. Immutable once
// made, so any number of readers on any threads share one; it must outlive them.
struct SplitRecord {
    std::vector<RainfallDay> days;
    std::vector<int> missingAfterDay;    // the source's missingValueCount() after each day
    ReadStatus ending = ReadStatus::End; // End, or Error where the record stops following the layout
    int missingAtEnding = 0;
    std::string errorText; // the source's errorText() at an Error ending

    // Reads `source` from its current position to its end or its first error.
    static std::unique_ptr<const SplitRecord> read(RainfallSource& source);
};

// Reads a SplitRecord exactly as its source read the record: the same days, the same count of values
// coded 99999 at each point, and the same ending (an error after the same days, with its text).
class SplitRecordSource : public RainfallSource {
public:
    explicit SplitRecordSource(const SplitRecord& record) : record_(&record) {}

    ReadStatus next(RainfallDay& day) override;
    void rewind() override { next_ = 0; }
    int missingValueCount() const override;
    std::string errorText() const override;
    std::unique_ptr<RainfallSource> clone() const override { return std::make_unique<SplitRecordSource>(*this); }

private:
    const SplitRecord* record_;
    std::size_t next_ = 0; // days delivered; past days.size() once the ending is delivered
};

} // namespace sedsim

#endif
