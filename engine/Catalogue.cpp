/*
 * Builds the catalogue of one run from fixed per-model tables. select picks a name set by region,
 * and by region and distributor one diameter, settling depth and chamber volume table. It then
 * copies entry m of each into model m. Treatment rate, settling area and sediment-full depth have
 * a single table each. The oil/sediment line and its particle table do not depend on the region.
 */
#include "engine/Catalogue.h"

namespace sedsim {
namespace {

using Names = std::array<const char*, Catalogue::kFullModelCount>;
using Table = std::array<double, Catalogue::kFullModelCount>;

// Every table is indexed by catalogue position 0-11, so entry m of each belongs to the same model.
// The name sets differ only in what model m is called.
constexpr Names kCanadaNames{"BRX 300",  "BRX 750",  "BRX 1000", "BRX 1500", "BRX 2000",  "BRX 3000",
                             "BRX 4000", "BRX 5000", "BRX 6000", "BRX 9000", "BRX 10000", "BRX 14000"};
constexpr Names kUnitedStatesNames{"BRX 450i", "BRX 900",  "BRX 1200", "BRX 1800",  "BRX 2400",  "BRX 3600",
                                   "BRX 4800", "BRX 6000", "BRX 7200", "BRX 11000", "BRX 13000", "BRX 16000"};
// "ZVM 4000" is the catalogue's own spelling of the seventh European model.
constexpr Names kEuropeNames{"ZMV 300",  "ZMV 750",  "ZMV 1000", "ZMV 1500", "ZMV 2000",  "ZMV 3000",
                             "ZVM 4000", "ZMV 5000", "ZMV 6000", "ZMV 9000", "ZMV 10000", "ZMV 14000"};
constexpr Names kAustraliaNames{"BRX 2",  "BRX 3",  "BRX 5",  "BRX 7",  "BRX 9",  "BRX 14",
                                "BRX 18", "BRX 23", "BRX 27", "BRX 40", "BRX 50", "BRX 60"};

constexpr Table kTreatmentRateLps{8, 18, 18, 18, 30, 30, 50, 50, 70, 100, 100, 140};
constexpr Table kDiameterM{1.2, 1.8, 1.8, 1.8, 2.4, 2.4, 3.0, 3.0, 3.6, 6.0, 6.0, 7.2};
constexpr Table kDiameterEditionM{1.219, 1.829, 1.829, 1.829, 2.438, 2.438, 3.048, 3.048, 3.658, 6.096, 6.096, 7.316};
constexpr Table kSettlingAreaM2{1.167, 2.627, 2.627, 2.627, 4.670, 4.670, 7.297, 7.297, 10.507, 14.594, 14.594, 21.014};
constexpr Table kSedimentFullDepthM{0.41, 0.71, 0.71, 0.71, 1.42, 1.42, 1.42, 1.42, 1.42, 1.42, 1.42, 1.42};
constexpr Table kSettlingDepthM{1.52, 1.57, 1.87, 2.79, 2.79, 3.70, 3.40, 4.01, 3.70, 3.40, 4.01, 3.70};
constexpr Table kSettlingDepthQuarnellM{1.52, 1.37, 1.78, 2.64, 2.36, 3.38, 3.23, 3.78, 3.38, 3.23, 3.78, 3.38};
constexpr Table kSettlingDepthAustraliaM{1.70, 1.68, 2.13, 3.03, 2.69, 3.69, 3.44, 4.04, 3.84, 3.44, 4.04, 3.84};
constexpr Table kChamberVolumeL{1364, 3410, 4546, 6819, 9092, 13638, 18184, 22730, 27277, 40915, 45461, 63645};
// The edition volumes are replaced by the region or distributor tables below whenever select finds
// one of those applies.
constexpr Table kChamberVolumeEditionL{1775, 4070, 4871, 7270, 11000, 15270, 20255, 24710, 31285, 44355, 48791, 66410};
constexpr Table kChamberVolumeQuarnellL{1775, 3600, 4670, 6935, 9320, 14060, 19150, 23225, 28085, 42370, 50525, 60255};
constexpr Table kChamberVolumeAustraliaL{1740, 3410, 4550, 6820, 9090, 13640, 18180, 22730, 27270, 42370, 50525, 60255};

// Names and treatment rates of the oil/sediment line; its models get only these two fields, and
// the other fields stay 0.
constexpr std::array<const char*, Catalogue::kOilModelCount> kOilNames{"QLT 300",  "QLT 750",  "QLT 2000", "QLT 4000",
                                                                       "QLT 6000", "QLT 9000", "QLT 14000"};
constexpr std::array<double, Catalogue::kOilModelCount> kOilTreatmentRateLps{18, 40, 71, 110, 159, 221, 318};

} // namespace

const std::array<OilParticleClass, Catalogue::kOilModelCount>& Catalogue::oilParticleTable() {
    // Built on the first call and returned by reference after that, as a function-local static.
    static const std::array<OilParticleClass, kOilModelCount> table{{{1, 0, 2.65},
                                                                     {53, 3, 2.65},
                                                                     {75, 15, 2.65},
                                                                     {88, 25, 2.65},
                                                                     {106, 40.8, 2.65},
                                                                     {125, 15, 2.65},
                                                                     {150, 1.0, 2.65}}};
    return table;
}

Catalogue Catalogue::select(const std::string& region, const std::string& distributor) {
    // The distributor alone decides the edition variant, whatever the region.
    const bool editionVariant = distributor == "Pellory" || distributor == "Brennex";
    const bool australian = region == "Australia" || region == "Asia";
    // The second depth and volume set applies only to this distributor together with the United
    // States.
    const bool quarnell = region == "United States" && distributor == "Quarnell";

    // A region not matched below keeps the Canadian names.
    const Names* names = &kCanadaNames;
    if (region == "United States")
        names = &kUnitedStatesNames;
    else if (region == "Europe")
        names = &kEuropeNames;
    else if (australian)
        names = &kAustraliaNames;

    // The edition variant changes diameters and volumes but not settling depths.
    const Table& diameter = editionVariant ? kDiameterEditionM : kDiameterM;
    const Table* depth = &kSettlingDepthM;
    const Table* volume = editionVariant ? &kChamberVolumeEditionL : &kChamberVolumeL;
    if (quarnell) {
        depth = &kSettlingDepthQuarnellM;
        volume = &kChamberVolumeQuarnellL;
    } else if (australian) {
        depth = &kSettlingDepthAustraliaM;
        volume = &kChamberVolumeAustraliaL;
    }

    Catalogue c;
    // Asia evaluates only the first nine models. allNames_ still receives all twelve names so the
    // design-table heading is complete.
    const int count = region == "Asia" ? kAsiaModelCount : kFullModelCount;
    for (size_t m = 0; m < static_cast<size_t>(kFullModelCount); ++m) {
        c.allNames_[m] = (*names)[m];
        // Beyond `count` only the name is stored.
        if (m >= static_cast<size_t>(count)) continue;
        CatalogueModel model;
        model.name = (*names)[m];
        model.treatmentRateLps = kTreatmentRateLps[m];
        model.diameterM = diameter[m];
        model.settlingAreaM2 = kSettlingAreaM2[m];
        model.sedimentFullDepthM = kSedimentFullDepthM[m];
        model.settlingDepthM = (*depth)[m];
        model.chamberVolumeL = (*volume)[m];
        c.models_.push_back(model);
    }
    // Oil models are added only for the edition variant; otherwise oilModels_ stays empty.
    if (editionVariant) {
        for (size_t m = 0; m < static_cast<size_t>(kOilModelCount); ++m) {
            CatalogueModel model;
            model.name = kOilNames[m];
            model.treatmentRateLps = kOilTreatmentRateLps[m];
            c.oilModels_.push_back(model);
        }
    }
    return c;
}

} // namespace sedsim
