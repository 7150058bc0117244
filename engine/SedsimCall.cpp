// From the flat arguments of the C routine to one Simulation and back.
#include "engine/SedsimCall.h"

#include "engine/HostCallbackTable.h"
#include "engine/RunInputs.h"
#include "engine/Simulation.h"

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
        sedsim::RunInputs in;
        std::string* fields[kTextCount] = {&in.rainfallFilePath, &in.reportFilePath, &in.designTableFilePath,
                                           &in.rainfallFileName, &in.distributor, &in.brandName, &in.edition,
                                           &in.versionText, &in.region, &in.unitsText, &in.projectName,
                                           &in.projectNumber, &in.projectLocation, &in.designerCompany,
                                           &in.designerContact, &in.projectDate, &in.designNotes,
                                           &in.stationLocation, &in.latitude, &in.longitude};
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
        summary.completed = r.completed;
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
