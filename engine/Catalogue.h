// The device catalogue built into the engine: model names per region and every per-model table of the
// main line, with their edition and region variants, and the oil/sediment line.
#ifndef SEDSIM_CATALOGUE_H
#define SEDSIM_CATALOGUE_H

#include <array>
#include <string>
#include <vector>

namespace sedsim {

// One model of a product line, in catalogue order.
struct CatalogueModel {
    std::string name;              // 9-character catalogue name, blank-trimmed
    double treatmentRateLps = 0;   // Qmax, L/s
    double diameterM = 0;          // chamber diameter D, m
    double settlingAreaM2 = 0;     // Ap, m2
    double sedimentFullDepthM = 0; // Hmin: chamber counts as full of sediment below this settling depth, m
    double settlingDepthM = 0;     // H0, m
    double chamberVolumeL = 0;     // V0, litres
};

// One particle class of the oil/sediment line's fixed table.
struct OilParticleClass {
    double diameterUm;
    double percent;
    double specificGravity;
};

// The catalogue selected for one run.
class Catalogue {
public:
    static constexpr int kFullModelCount = 12;
    static constexpr int kAsiaModelCount = 9;
    static constexpr int kOilModelCount = 7;

    // Selects the tables for `region` ("United States", "Canada", "Europe", "Australia", "Asia"; any other
    // text uses the Canadian names and default tables) and `distributor` ("Pellory" and "Brennex" select the
    // chamber volume and diameter variants and enable the oil/sediment line; "Quarnell" with "United States"
    // the second set of depths and volumes). Never fails.
    static Catalogue select(const std::string& region, const std::string& distributor);

    // Main-line models evaluated (12, or the first 9 for "Asia").
    const std::vector<CatalogueModel>& models() const { return models_; }
    // Main-line names of the full catalogue (always 12; the design-table heading lists them all).
    const std::array<std::string, kFullModelCount>& allNames() const { return allNames_; }
    // Oil/sediment-line models; empty unless the edition carries that line.
    const std::vector<CatalogueModel>& oilModels() const { return oilModels_; }
    // The oil line's fixed 7-class particle table.
    static const std::array<OilParticleClass, kOilModelCount>& oilParticleTable();

private:
    std::vector<CatalogueModel> models_;
    std::array<std::string, kFullModelCount> allNames_;
    std::vector<CatalogueModel> oilModels_;
};

} // namespace sedsim

#endif
