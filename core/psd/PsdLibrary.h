#pragma once
// The built-in particle size distributions and the list offered per region and distributor.
#include "core/project/Project.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace tarnsize {

struct PsdRow {
    float diameter;         // um
    float percent;          // % of mass
    float specificGravity;  // -
    float settlingVelocity; // stored value (ft/s); 0 = the engine computes it
};

struct PsdEntry {
    int code;     // PsdIndex
    QString name; // PsdName
    std::vector<PsdRow> rows;
};

// One entry of the step-5 list: the text shown and its code.
struct PsdListItem {
    QString text;
    int code;
};

class PsdLibrary {
public:
    // Settling velocities are stored in ft/s and multiplied by this factor in metric projects.
    static constexpr float kMetricVelocityFactor = 0.0283f;

    // The library entry with `code`, or nullptr (codes 0, 6 and 10 have no rows).
    static const PsdEntry* find(int code);
    // The list for a region and distributor: the Australian list for "Australia" with "Dostra", else the
    // general one.
    static QList<PsdListItem> listFor(const QString& region, const QString& distributor);
};

// Loads library entry `code` into the project: `PsdName`, `PsdCount` = `ParticleCount` = N, the first N
// particle rows (velocities x 0.0283 when `Units` is "Metric"). Sand rows are not touched. Returns
// false, changing nothing, when the library has no rows for `code`.
bool LoadPsd(Project& project, int code);

// Builds the project's list (`PsdLibrary::listFor` its region and distributor) and selects `selectCode`:
// when listed, `PsdIndex` = code and LoadPsd runs. Returns the list row selected (0-based) or nothing.
std::optional<int> FillPsdList(Project& project, int selectCode);

} // namespace tarnsize
