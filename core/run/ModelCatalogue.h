#pragma once
// The device catalogue per region: brand, main-line model names in size order, and the oil line.
#include "core/project/Project.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tarnsize {

struct RegionCatalogue {
    QString brandName;
    int modelCount = 0;                      // 12, or 9 for "Asia"
    QStringList modelNames;                  // modelCount names, smallest first
    std::optional<int16_t> secondRangeStart; // unset: the region keeps the previous value ("Europe")
};

class ModelCatalogue {
public:
    // The catalogue of `region` ("Canada", "United States", "Europe", "Australia", "Asia"), or nothing for
    // another text.
    static std::optional<RegionCatalogue> forRegion(const QString& region);
    // The seven oil-line models, "QLT 300" to "QLT 14000".
    static QStringList oilModelNames();
};

// Sets `BrandName`, `ModelCount`, `ModelNames` (unused entries "") and `SecondRangeStart` for
// `project.Region`; another region text changes nothing. Returns true when a catalogue was applied.
// The caller chooses the help file again afterwards.
bool ApplyRegion(Project& project);

} // namespace tarnsize
