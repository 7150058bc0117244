// From the flat arguments of the C routine to one Simulation and back.
#include "engine/SedsimCall.h"

#include "engine/HostCallbackTable.h"
#include "engine/InputValidation.h"
#include "engine/RunInputs.h"
#include "engine/Simulation.h"

#include <cmath>
#include <cstdio>
#include <exception>

namespace sedsim_entry {
namespace {

// A text argument as the engine reads it: at most `length` characters, trailing blanks removed.
std::string text(const TextArgument& t) {
    if (!t.data || t.length <= 0) return {};
    std::string s(t.data, t.data + t.length);
    const size_t nul = s.find('\0');
    if (nul != std::string::npos) s.resize(nul);
    const size_t end = s.find_last_not_of(' ');
    s.resize(end == std::string::npos ? 0 : end + 1);
    return s;
}

} // namespace

void registerHost(const HostCallbacks* host) { sedsim::HostCallbackTable::registerHost(host); }

CallSummary runCall(const CallArguments& a, float* runoffTreated, float* modelRemoval) {
    CallSummary summary;
    sedsim::HostCallbackTable host = sedsim::HostCallbackTable::current();
    try {
        // Inputs outside their ranges are refused before anything is opened or written.
        std::string invalid = findInvalidInput(a);
        if (invalid.empty() && a.peakIntensity == 0.0f)
            invalid =
                findRecordPeriodGap(text(a.texts[kRainfallFilePath]), a.integerParameters[4], a.integerParameters[5]);
        if (!invalid.empty()) {
            host.showError(invalid);
            return summary;
        }
        sedsim::RunInputs in;
        std::string* fields[kTextCount] = {&in.rainfallFilePath, &in.reportFilePath,  &in.designTableFilePath,
                                           &in.rainfallFileName, &in.distributor,     &in.brandName,
                                           &in.edition,          &in.versionText,     &in.region,
                                           &in.unitsText,        &in.projectName,     &in.projectNumber,
                                           &in.projectLocation,  &in.designerCompany, &in.designerContact,
                                           &in.projectDate,      &in.designNotes,     &in.stationLocation,
                                           &in.latitude,         &in.longitude};
        for (int t = 0; t < kTextCount; ++t) *fields[t] = text(a.texts[t]);
        in.us = in.unitsText == "US";
        sedsim::RawArguments raw;
        raw.elevation = a.elevationFt;
        raw.siteParameters = a.siteParameters;
        raw.integerParameters = a.integerParameters;
        raw.particleCount = a.particleCount;
        raw.storagePointCount = a.storagePointCount;
        raw.loadingParameters = a.loadingParameters;
        raw.specificGravity = a.specificGravity;
        raw.particleSize = a.particleSize;
        raw.particlePercent = a.particlePercent;
        raw.storage = a.storage;
        raw.discharge = a.discharge;
        raw.diverterMaxFlow = a.diverterMaxFlow;
        raw.dryWeatherFlow = a.dryWeatherFlow;
        raw.peakIntensity = a.peakIntensity;
        sedsim::normaliseUnits(raw, in);

        sedsim::Simulation simulation(std::move(in), host);
        const sedsim::SimulationResult r = simulation.run();
        // A number that is not finite is no result: such a run is not reported as completed.
        bool finite = std::isfinite(r.continuityErrorPercent);
        for (size_t m = 0; m < r.runoffTreatedPercent.size(); ++m)
            finite = finite && std::isfinite(r.runoffTreatedPercent[m]) && std::isfinite(r.overallRemovalPercent[m]);
        for (size_t m = 0; m < r.oilRunoffTreatedPercent.size(); ++m)
            finite =
                finite && std::isfinite(r.oilRunoffTreatedPercent[m]) && std::isfinite(r.oilOverallRemovalPercent[m]);
        if (r.completed && !finite) {
            host.showError("The run gave a result that is not a finite number; check the rainfall record and the "
                           "flows of the project");
            return summary;
        }
        summary.completed = r.completed;
        summary.cancelled = r.cancelled;
        summary.continuityErrorPercent = r.continuityErrorPercent;
        summary.rainfallFt3 = r.rainFt3;
        summary.runoffFt3 = r.runoffFt3;
        summary.evaporationFt3 = r.evaporationFt3;
        summary.infiltrationFt3 = r.infiltrationFt3;
        summary.surfaceStorageFt3 = r.surfaceFt3;
        summary.missingValueCount = r.missingValueCount;
        summary.modelCount = r.modelCount;
        summary.oilModelCount = r.oilModelCount;
        if (r.completed) {
            for (size_t m = 0; m < r.runoffTreatedPercent.size(); ++m) {
                runoffTreated[m] = static_cast<float>(r.runoffTreatedPercent[m]);
                modelRemoval[m] = static_cast<float>(r.overallRemovalPercent[m]);
            }
        }
    } catch (const std::exception& e) {
        host.closeProgress();
        std::fprintf(stderr, "sedsim: %s\n", e.what());
    } catch (...) {
        host.closeProgress();
        std::fprintf(stderr, "sedsim: unexpected failure\n");
    }
    return summary;
}

} // namespace sedsim_entry
