#include "engine/SplitRecord.h"

namespace sedsim {

std::unique_ptr<const SplitRecord> SplitRecord::read(RainfallSource& source) {
    auto record = std::make_unique<SplitRecord>();
    RainfallDay day;
    while (true) {
        const ReadStatus status = source.next(day);
        if (status != ReadStatus::Day) {
            record->ending = status;
            record->missingAtEnding = source.missingValueCount();
            if (status == ReadStatus::Error) record->errorText = source.errorText();
            break;
        }
        record->days.push_back(day);
        record->missingAfterDay.push_back(source.missingValueCount());
    }
    return record;
}

ReadStatus SplitRecordSource::next(RainfallDay& day) {
    const std::size_t dayCount = record_->days.size();
    if (next_ < dayCount) {
        day = record_->days[next_++]; // reuses the caller's list of values
        return ReadStatus::Day;
    }
    next_ = dayCount + 1;
    return record_->ending;
}

int SplitRecordSource::missingValueCount() const {
    if (next_ == 0) return 0;
    if (next_ > record_->days.size()) return record_->missingAtEnding;
    return record_->missingAfterDay[next_ - 1];
}

std::string SplitRecordSource::errorText() const {
    return next_ > record_->days.size() ? record_->errorText : std::string();
}

} // namespace sedsim
