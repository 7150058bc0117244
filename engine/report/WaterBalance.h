// The water-balance totals of a pass as the report's totals block prints them.
#ifndef SEDSIM_REPORT_WATERBALANCE_H
#define SEDSIM_REPORT_WATERBALANCE_H

namespace sedsim::report {

struct WaterBalance {
    static constexpr double kSquareFeetPerAcre = 43560.0;    // ft2/ac
    static constexpr double kSquareMetresPerAcre = 4046.823; // m2/ac
    static constexpr double kInchesPerFoot = 12.0;           // in/ft
    static constexpr double kMillimetresPerInch = 25.4;      // mm/in

    double totalAreaAc = 0.0;           // ac, the whole drainage area (working value)
    double evaporationVolumeFt3 = 0.0;  // ft3 evaporated over the pass
    double infiltrationVolumeFt3 = 0.0; // ft3 infiltrated over the pass
    double runoffVolumeLitres = 0.0;    // L of runoff over the pass

    // Volume spread over the whole drainage area as a depth (in); 0 when the area is 0.
    double evaporationDepthIn() const { return depthOverArea(evaporationVolumeFt3); }
    double infiltrationDepthIn() const { return depthOverArea(infiltrationVolumeFt3); }

    // "% Rainfall as runoff": 100 x runoff (L) / (area (m2) x total rain (mm)); 0 when the area or the
    // rain is 0.
    double percentRainfallAsRunoff(double totalRainIn) const {
        const double rainLitres = totalAreaAc * kSquareMetresPerAcre * totalRainIn * kMillimetresPerInch;
        return rainLitres > 0.0 ? 100.0 * runoffVolumeLitres / rainLitres : 0.0;
    }

private:
    double depthOverArea(double volumeFt3) const {
        const double areaFt2 = totalAreaAc * kSquareFeetPerAcre;
        return areaFt2 > 0.0 ? volumeFt3 / areaFt2 * kInchesPerFoot : 0.0;
    }
};

} // namespace sedsim::report

#endif
