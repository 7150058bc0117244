#include "core/psd/PsdLibrary.h"

#include <algorithm>

namespace tarnsize {
namespace {

constexpr float kQuartzGravity = 2.65f; // specific gravity of silica sand

// Builds rows from the library's columns; an empty velocity list means all 0 (the engine computes them).
std::vector<PsdRow> rows(std::initializer_list<float> diameters, std::initializer_list<float> percents,
                         std::initializer_list<float> gravities, std::initializer_list<float> velocities) {
    std::vector<PsdRow> out;
    auto d = diameters.begin();
    auto p = percents.begin();
    auto g = gravities.begin();
    auto v = velocities.begin();
    for (; d != diameters.end(); ++d, ++p) {
        const float gravity = gravities.size() == 1 ? *gravities.begin() : *g++;
        const float velocity = velocities.size() == 0 ? 0.0f : *v++;
        out.push_back({*d, *p, gravity, velocity});
    }
    return out;
}

const std::vector<PsdEntry>& library() {
    static const std::vector<PsdEntry> entries = {
        {1, "NJDEP (clay, silt, sand)",
         rows({1, 4, 29, 75, 175, 375, 750}, {5, 15, 25, 15, 30, 5, 5}, {kQuartzGravity},
              {0.0012f, 0.0012f, 0.0021f, 0.0132f, 0.0614f, 0.1944f, 0.426f})},
        {2, "Fine (organics, silts and sand)",
         rows({20, 60, 150, 400, 2000}, {20, 20, 20, 20, 20}, {1.3f, 1.8f, 2.2f, 2.65f, 2.65f},
              {0.0013f, 0.0042f, 0.0351f, 0.2113f, 0.9413f})},
        {3, "OK-110 (sand only)", // percents add up to 99.8 as stored
         rows({1, 53, 75, 88, 106, 125, 150}, {0, 3, 15, 25, 40.8f, 15, 1}, {kQuartzGravity},
              {0.0012f, 0.0068f, 0.0132f, 0.0178f, 0.0252f, 0.0341f, 0.0471f})},
        {4, "F-95 (sand)",
         rows({53, 75, 106, 150, 212, 300}, {3, 15, 42, 30, 9, 1}, {kQuartzGravity},
              {0.0068f, 0.0132f, 0.0252f, 0.0471f, 0.0842f, 0.143f})},
        {5, "Coarse (sand)", rows({150, 400, 2000}, {60, 20, 20}, {kQuartzGravity}, {0.0476f, 0.2123f, 0.9413f})},
        {7, "PSU, F-110 and #17 Silica (sand)",
         rows({600, 513, 361, 256, 183, 113, 38}, {0, 2.3f, 22.1f, 18.9f, 37.3f, 18, 1.4f}, {kQuartzGravity}, {})},
        {8, "CLOCA (clay, silt and sand)",
         rows({850, 425, 300, 250, 212, 150, 125, 100, 75, 50, 36, 22, 12, 9, 6.5f, 3, 1.5f, 1},
              {3.3f, 23.4f, 17.5f, 6.5f, 6.5f, 11.7f, 5.2f, 3.9f, 3.9f, 3.9f, 2.6f, 1.3f, 1.9f, 0, 1.3f, 1.3f, 1.3f,
               4.5f},
              {kQuartzGravity}, {})},
        {9, "City of Toronto (clay, silt and sand)",
         rows({10, 30, 50, 95, 265, 1000}, {20, 10, 10, 20, 20, 20}, {kQuartzGravity}, {})},
        {11, "Roads & Hardstand",
         rows({0.2f, 22.55f, 99.94f, 340.67f, 1000, 2000}, {0.1f, 9.9f, 40, 40, 9.9f, 0.1f}, {kQuartzGravity}, {})},
        {12, "ARQ", rows({20, 100, 200, 1000, 2000}, {5, 10, 40, 25, 20}, {kQuartzGravity}, {})},
        {13, "MUSIC",
         rows({1, 2, 4, 8, 16, 32, 64, 128, 256, 500}, {0.1f, 1.9f, 1, 2, 5, 10, 25, 32, 18, 5},
              {1.1f, 1.2f, 1.5f, 1.8f, 1.8f, 2.2f, 2.2f, 2.65f, 2.65f, 2.65f}, {})},
    };
    return entries;
}

} // namespace

const PsdEntry* PsdLibrary::find(int code) {
    const auto& entries = library();
    const auto it = std::find_if(entries.begin(), entries.end(), [code](const PsdEntry& e) { return e.code == code; });
    return it == entries.end() ? nullptr : &*it;
}

QList<PsdListItem> PsdLibrary::listFor(const QString& region, const QString& distributor) {
    if (region == QLatin1String("Australia") && distributor == QLatin1String("Dostra")) {
        return {{"Road & Hardstand", 11},
                {"ARQ", 12},
                {"MUSIC", 13},
                {"Coarse (sand)", 5},
                {"Fine (organics, silts and sand)", 2},
                {"NJDEP (clay, silt, sand)", 1}};
    }
    return {{"OK-110 (sand only)", 3},
            {"F-95 (sand)", 4},
            {"PSU, F-110 and #17 Silica (sand)", 7},
            {"CLOCA (clay, silt and sand)", 8},
            {"City of Toronto (clay, silt and sand)", 9},
            {"Coarse (sand)", 5},
            {"Fine (organics, silts and sand)", 2},
            {"NJDEP (clay, silt, sand)", 1}};
}

bool LoadPsd(Project& project, int code) {
    const PsdEntry* entry = PsdLibrary::find(code);
    if (!entry) return false;
    const bool metric = project.Units == QLatin1String("Metric");
    const int n = static_cast<int>(entry->rows.size());
    project.PsdName = entry->name;
    project.PsdCount = n;
    project.ParticleCount = n;
    for (int i = 0; i < n; ++i) {
        const PsdRow& row = entry->rows[static_cast<size_t>(i)];
        project.ParticleSize[i] = row.diameter;
        project.ParticlePercent[i] = row.percent;
        project.SpecificGravity[i] = row.specificGravity;
        project.SettlingVelocity[i] =
            metric ? row.settlingVelocity * PsdLibrary::kMetricVelocityFactor : row.settlingVelocity;
    }
    return true;
}

std::optional<int> FillPsdList(Project& project, int selectCode) {
    const QList<PsdListItem> items = PsdLibrary::listFor(project.Region, project.Distributor);
    for (int row = 0; row < items.size(); ++row) {
        if (items[row].code == selectCode) {
            project.PsdIndex = static_cast<int16_t>(selectCode);
            LoadPsd(project, selectCode);
            return row;
        }
    }
    return std::nullopt;
}

} // namespace tarnsize
