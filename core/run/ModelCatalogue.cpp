#include "core/run/ModelCatalogue.h"

namespace tarnsize {
namespace {

QStringList names(const QString& prefix, std::initializer_list<const char*> sizes) {
    QStringList out;
    for (const char* size : sizes) out << prefix + QLatin1String(size);
    return out;
}

} // namespace

std::optional<RegionCatalogue> ModelCatalogue::forRegion(const QString& region) {
    if (region == QLatin1String("Canada")) {
        return RegionCatalogue{"Brennex", 12,
                               names("BRX ", {"300", "750", "1000", "1500", "2000", "3000", "4000", "5000", "6000",
                                              "9000", "10000", "14000"}),
                               int16_t{5}};
    }
    if (region == QLatin1String("United States")) {
        return RegionCatalogue{"Brennex", 12,
                               names("BRX ", {"450i", "900", "1200", "1800", "2400", "3600", "4800", "6000", "7200",
                                              "11000", "13000", "16000"}),
                               int16_t{2}};
    }
    if (region == QLatin1String("Europe")) {
        return RegionCatalogue{"Zumbrit", 12,
                               names("ZMV ", {"300", "750", "1000", "1500", "2000", "3000", "4000", "5000", "6000",
                                              "9000", "10000", "14000"}),
                               std::nullopt};
    }
    if (region == QLatin1String("Australia")) {
        return RegionCatalogue{"Kavelint", 12,
                               names("BRX ", {"2", "3", "5", "7", "9", "14", "18", "23", "27", "40", "50", "60"}),
                               int16_t{1}};
    }
    if (region == QLatin1String("Asia")) {
        return RegionCatalogue{"Kavelint", 9, names("BRX ", {"2", "3", "5", "7", "9", "14", "18", "23", "27"}),
                               int16_t{1}};
    }
    return std::nullopt;
}

QStringList ModelCatalogue::oilModelNames() {
    return names("QLT ", {"300", "750", "2000", "4000", "6000", "9000", "14000"});
}

bool ApplyRegion(Project& project) {
    const std::optional<RegionCatalogue> catalogue = ModelCatalogue::forRegion(project.Region);
    if (!catalogue) return false;
    project.BrandName = catalogue->brandName;
    project.ModelCount = catalogue->modelCount;
    for (int i = 0; i < kMaxMainModels; ++i)
        project.ModelNames[i] = i < catalogue->modelNames.size() ? catalogue->modelNames[i] : QString();
    if (catalogue->secondRangeStart) project.SecondRangeStart = *catalogue->secondRangeStart;
    return true;
}

} // namespace tarnsize
