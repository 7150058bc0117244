/*
 * Builds the report data of a normal run from the call's inputs, the catalogue, the last pass's
 * state and the simulation result. It echoes the heading and the site, loading and particle inputs
 * in the caller's units, copies the rainfall statistics, water balance and annual tables, and
 * builds the result blocks of each product line with one shared lambda. The main line always gets
 * a block; the second line gets one only when the pass has an oil line. Optional parts (constant
 * intensity, diverter flow, storage curve, sanding) stay unset unless the pass or the inputs call
 * for them.
 */
#include "engine/ReportAssembly.h"

#include "engine/EngineConstants.h"
#include "engine/PassState.h"

namespace sedsim {
namespace {

constexpr double kCfsPerLitrePerSecond = 0.035314;      // cfs per L/s (rate tables)
constexpr double kCfsPerLitrePerSecondModel = 0.035315; // cfs per L/s (treated flow of the results table)
constexpr double kCubicMetresPerLitre = 0.001;          // m3/L; also m3/s per L/s

} // namespace

report::ReportData assembleReport(const RunInputs& in, const Catalogue& catalogue, const PassState& s,
                                  const SimulationResult& result) {
    report::ReportData d;
    d.units = in.us ? report::UnitSystem::US : report::UnitSystem::Metric;
    report::ReportHeading& h = d.heading;
    h.brandName = in.brandName;
    h.edition = in.edition;
    h.versionText = in.versionText;
    h.region = in.region;
    h.projectDate = in.projectDate;
    h.projectNumber = in.projectNumber;
    h.projectName = in.projectName;
    h.projectLocation = in.projectLocation;
    h.designerCompany = in.designerCompany;
    h.designerContact = in.designerContact;
    h.designNotes = in.designNotes;
    h.stationLocation = in.stationLocation;
    h.rainfallFileName = in.rainfallFileName;
    h.latitude = in.latitude;
    h.longitude = in.longitude;
    // The elevation is held in feet, so a metric report converts it to metres here.
    h.elevation = in.us ? in.elevationFt : in.elevationFt * units::kMetresPerFoot;
    h.startYear = in.integers.startYear;
    h.endYear = in.integers.endYear;
    if (s.constantIntensity) d.constantIntensity = in.peakIntensityDisplay;

    const SiteParameters& site = in.siteDisplay;
    d.site = {site.totalArea,       site.imperviousnessPercent, site.width,
              site.slopePercent,    site.impDepressionStorage,  site.pervDepressionStorage,
              site.impManningN,     site.pervManningN,          site.maxInfiltration,
              site.minInfiltration, site.decayRatePerS,         site.regenerationRatePerS,
              site.evaporation};
    d.frozenStartMonth = in.integers.frozenStartMonth;
    d.frozenEndMonth = in.integers.frozenEndMonth;
    d.dryWeatherFlow = in.dryWeatherFlowDisplay;
    if (in.splitterOn) d.diverterMaxFlow = in.diverterMaxFlowDisplay;
    d.maintenanceMonths = in.integers.maintenanceMonths;
    // The display storage and discharge vectors come from the same clamped point count, so
    // indexing both by i stays in range.
    if (s.routing->active())
        for (size_t i = 0; i < in.storageDisplay.size(); ++i)
            d.storageCurve.push_back({in.storageDisplay[i], in.dischargeDisplay[i]});

    const LoadingParameters& l = in.loadingDisplay;
    d.loading.method = in.integers.loadingMethod;
    d.loading.emc = l.emcMgL;
    d.loading.buildupEmc = l.buildupEmcMgL;
    d.loading.buildupPower = l.buildupPowerPerDay;
    d.loading.washoffExponent = l.washoffExponentPerMm;
    d.loading.powerWashoffFactor = l.powerWashoffFactor;
    d.loading.powerWashoffExponent = l.powerWashoffExponent;
    d.loading.availabilityA = l.availabilityA;
    d.loading.availabilityB = l.availabilityB;
    d.loading.availabilityC = l.availabilityC;
    d.loading.availabilitySizeUm = l.availabilitySizeUm;
    d.loading.powerWinterStartMonth = in.integers.powerWinterStartMonth;
    d.loading.powerWinterEndMonth = in.integers.powerWinterEndMonth;

    std::vector<report::ParticleRow> sand;
    // Particle classes flagged as winter sand go to the sanding block's list, and all others to
    // the stormwater list, in class order.
    for (const solids::ParticleClass& c : s.classes) {
        const report::ParticleRow row{c.diameter_um, c.percent, c.specific_gravity, c.settling_velocity_m_per_s};
        (c.winter_sand ? sand : d.stormwaterParticles).push_back(row);
    }
    d.flocculation = in.integers.flocculation == 1;
    // The test reads the working sand load, but the block echoes the display value l.sandLoad. A
    // sand load with start month 0 gives no sanding block.
    if (in.loading.sandLoad > 0 && in.integers.sandStartMonth > 0) {
        report::SandingInputs sanding;
        sanding.sandLoad = l.sandLoad;
        sanding.startMonth = in.integers.sandStartMonth;
        sanding.endMonth = in.integers.sandEndMonth;
        const double pw = s.loading->winterPrecipitation_in();
        // Winter precipitation comes from the loading model in inches and is converted to
        // millimetres for a metric report.
        sanding.winterPrecipitation = in.us ? pw : pw * units::kMillimetresPerInch;
        sanding.concentrationMgL = s.loading->sandingConcentration_mg_per_L();
        sanding.particles = sand;
        d.sanding = sanding;
    }

    d.rainfall = s.stats;
    d.waterBalance.totalAreaAc = in.site.totalArea;
    d.waterBalance.evaporationVolumeFt3 = result.evaporationFt3;
    d.waterBalance.infiltrationVolumeFt3 = result.infiltrationFt3;
    // Evaporation and infiltration stay in cubic feet, while runoff is converted from cubic feet
    // to litres.
    d.waterBalance.runoffVolumeLitres = result.runoffFt3 * kLitresPerCubicFoot;
    d.annualResults = in.integers.annualResults == 1;
    d.annual = s.annual;

    // One product line's result blocks.
    auto line = [&](const std::vector<CatalogueModel>& models, const FlowShare& share,
                    const solids::FlowRateTables& tables, auto ledgerOf, double emc, const char* code) {
        report::LineResults r;
        r.markerCode = code;
        r.averageEmcMgL = emc;
        // A rate in L/s becomes cfs (US) or m3/s (metric). For example, 10 L/s gives 0.35314 cfs
        // or 0.01 m3/s.
        const double flowFactor = in.us ? kCfsPerLitrePerSecond : kCubicMetresPerLitre;
        for (int i = 0; i < solids::FlowRateSplit::kRateCount; ++i) {
            r.rateFlows.push_back(solids::FlowRateSplit::rate_L_per_s(i) * flowFactor);
            const solids::FlowRateSplit& v = tables.volume_L();
            // Volumes are tabulated in litres and reported in cubic feet (US) or cubic metres
            // (metric). Masses in the pollutograph stay in kg in both systems.
            const double volumeFactor = in.us ? 1.0 / kLitresPerCubicFoot : kCubicMetresPerLitre;
            r.hydrology.push_back({v.upTo(i) * volumeFactor, v.above(i) * volumeFactor, v.total() * volumeFactor});
            const solids::FlowRateSplit& m = tables.mass_kg();
            r.pollutograph.push_back({m.upTo(i), m.above(i), m.total()});
        }
        for (size_t k = 0; k < models.size(); ++k) {
            const solids::ModelLedger& ledger = ledgerOf(k);
            report::ModelResult mr;
            mr.name = models[k].name;
            // The treated flow of a model uses 0.035315 cfs per L/s, not the 0.035314 used for the
            // rate columns. The two can differ in the last printed digit.
            mr.treatedFlow = models[k].treatmentRateLps * (in.us ? kCfsPerLitrePerSecondModel : kCubicMetresPerLitre);
            mr.runoffTreatedPercent = share.percentTreated(static_cast<int>(k));
            mr.tankRemovalPercent = ledger.totals().tankRemovalPercent();
            mr.overallRemovalPercent = ledger.totals().overallRemovalPercent();
            for (int i = 0; i < solids::FlowRateSplit::kRateCount; ++i)
                mr.removalByRate.push_back(
                    {ledger.removedByRate().upTo(i), ledger.removedByRate().above(i), ledger.totals().total_mass_kg});
            r.models.push_back(mr);
        }
        return r;
    };
    // The main line has an empty marker code, and the oil line below is tagged "QLT".
    d.mainLine = line(
        catalogue.models(), *s.flowShare, s.tables,
        [&](size_t k) -> const solids::ModelLedger& { return s.tanks->ledger(k); }, s.loading->averageEmc_mg_per_L(),
        "");
    if (s.oilLine)
        d.oilLine = line(
            catalogue.oilModels(), *s.oilFlowShare, s.oilTables,
            [&](size_t k) -> const solids::ModelLedger& { return s.oilLine->ledger(k); },
            s.oilLoading->averageEmc_mg_per_L(), "QLT");
    return d;
}

} // namespace sedsim
