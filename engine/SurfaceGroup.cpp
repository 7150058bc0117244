#include "engine/SurfaceGroup.h"

#include "engine/Calendar.h"
#include "engine/EngineConstants.h"

#include <algorithm>
#include <limits>

namespace sedsim {

double stepRainFtPerS(double depthHundredths) {
    const double intensityInPerH = depthHundredths / kStepsPerQuarterHour / kHundredthsPerInch * kStepsPerHour;
    return intensityInPerH * kInPerHToFtPerS;
}

bool SurfaceGroup::canRecord(const RunoffSurface& surface) {
    return !surface.hasPerviousArea(); // frozen ground only ever makes a surface more impervious
}

std::optional<std::vector<RecordedSurface>> SurfaceGroup::record(RainfallSource& source,
                                                                 std::vector<RunoffSurface> surfaces,
                                                                 int frozenStartMonth, int frozenEndMonth,
                                                                 size_t mostSteps, const std::function<bool()>& stop) {
    // What is written at every step has cache lines of its own: passes run on other threads meanwhile.
    const size_t count = surfaces.size();
    CacheLineVector<RunoffSurface> stepped(surfaces.begin(), surfaces.end());
    std::vector<RecordedSurface> recorded(count);
    CacheLineVector<int64_t> now(count, 0); // each surface's own clock, as its pass keeps it
    bool tooLong = false;

    // One step of every surface in `which` at its clock, those at the same minute solved together.
    CacheLineVector<size_t> which, batch;
    auto stepTogether = [&](double rainFtPerS) {
        while (!which.empty()) {
            int64_t at = std::numeric_limits<int64_t>::max();
            for (size_t j : which) at = std::min(at, now[j]);
            batch.clear();
            for (size_t j : which)
                if (now[j] == at) batch.push_back(j);
            std::erase_if(which, [&](size_t j) { return now[j] == at; });
            ReservoirStep::Problem problems[ReservoirStep::kMaxProblems];
            double changes[ReservoirStep::kMaxProblems];
            int offsets[kMostSurfaces + 1] = {};
            for (size_t b = 0; b < batch.size(); ++b)
                offsets[b + 1] = offsets[b] + stepped[batch[b]].beginStep(rainFtPerS, problems + offsets[b]);
            const int problemCount = offsets[batch.size()];
            if (problemCount > 0) ReservoirStep::solveSteps(problems, changes, problemCount, RunoffSurface::kStepS);
            double heads[ReservoirStep::kMaxProblems], powers[ReservoirStep::kMaxProblems];
            int headOffsets[kMostSurfaces + 1] = {};
            for (size_t b = 0; b < batch.size(); ++b)
                headOffsets[b + 1] =
                    headOffsets[b] + stepped[batch[b]].outflowHeads(changes + offsets[b], heads + headOffsets[b]);
            const int headCount = headOffsets[batch.size()];
            if (headCount > 0) ReservoirStep::twoThirdsPowers(heads, powers, headCount);
            for (size_t b = 0; b < batch.size(); ++b) {
                const size_t j = batch[b];
                recorded[j].steps.add(now[j], stepped[j].endStep(powers + headOffsets[b]));
                now[j] += kStepMinutes;
                tooLong = tooLong || recorded[j].steps.size() > mostSteps;
            }
        }
    };
    // A pass's way to `minute`: 5-minute steps without rain while its surface holds water, then a jump
    // in whole steps.
    auto advanceTo = [&](int64_t minute) {
        while (true) {
            which.clear();
            for (size_t j = 0; j < count; ++j)
                if (now[j] < minute && stepped[j].active()) which.push_back(j);
            if (which.empty()) break;
            // Only the earliest clocks step: a surface behind the others catches up first.
            int64_t earliest = std::numeric_limits<int64_t>::max();
            for (size_t j : which) earliest = std::min(earliest, now[j]);
            std::erase_if(which, [&](size_t j) { return now[j] != earliest; });
            stepTogether(0.0);
        }
        for (size_t j = 0; j < count; ++j)
            if (now[j] < minute) now[j] += (minute - now[j] + kStepMinutes - 1) / kStepMinutes * kStepMinutes;
    };

    source.rewind();
    RainfallDay day;
    bool started = false;
    while (!tooLong) {
        const ReadStatus status = source.next(day);
        if (status == ReadStatus::Error) return std::nullopt;
        if (status == ReadStatus::End) break;
        if (stop && stop()) return std::nullopt;
        const int64_t dayStart = Calendar::absoluteMinute(day.year, day.month, day.day, 0);
        if (!started) {
            std::fill(now.begin(), now.end(), dayStart);
            started = true;
        }
        advanceTo(dayStart);
        const bool frozen = RunoffSurface::isFrozenMonth(day.month, frozenStartMonth, frozenEndMonth);
        for (RunoffSurface& s : stepped) s.setFrozen(frozen);
        for (const QuarterHourValue& v : day.values) {
            advanceTo(dayStart + v.minuteOfDay);
            const double rain = stepRainFtPerS(v.depthHundredths);
            for (int k = 0; k < kStepsPerQuarterHour; ++k) {
                which.clear();
                for (size_t j = 0; j < count; ++j) which.push_back(j);
                stepTogether(rain);
            }
        }
    }
    if (tooLong) return std::nullopt;
    for (size_t j = 0; j < count; ++j) recorded[j].atEnd = std::move(stepped[j]);
    return recorded;
}

} // namespace sedsim
