#pragma once
// The project flattened into the engine routine's 37 arguments, in the routine's order: 20 texts as
// writable single-byte buffers (each passed with its length; paths in the file system's encoding,
// the other texts in Windows-1252), then the numbers and arrays, each
// passed by address. After the call every text and number is copied back into the project, as the
// engine may change them; storage is passed in ha-m for metric "Australia" projects (which hold it
// in cu-m: divided by 10000 before the call, multiplied back after it).
#include "engine/sedsim.h"
#include "core/project/Project.h"

#include <QByteArray>

#include <array>

namespace tarnsize {

class EngineArguments {
public:
    static constexpr int kTextCount = 20;
    static constexpr float kCubicMetresPerHectareMetre = 10000.0f; // m3 per ha-m

    // Copies every engine input of `project` (fills the three parameter arrays with
    // FillEngineParameters) and scales storage for metric "Australia".
    explicit EngineArguments(const Project& project);

    // Calls `routine` (sedsim_ex or a routine with its signature) with the 37 arguments and
    // `summary` (may be null).
    void call(decltype(&sedsim_ex) routine, SedsimRunSummary* summary);

    // Copies the texts and numbers back into `project` (storage scaled back for metric "Australia";
    // a storage value or a text the engine handed back unchanged keeps the project's own value
    // exactly; a changed text is read as it was sent: paths in the file system's encoding, the
    // other texts as Windows-1252), and
    // the per-model results of arguments 36 and 37 into `RunoffTreated` and `ModelRemoval`.
    void copyBackInto(Project& project) const;

    // The arguments as the routine sees them (tests).
    const QByteArray& text(int index) const { return texts_[index]; } // 0-based: argument index + 1
    const std::array<float, SEDSIM_MAX_STORAGE_POINTS>& storage() const { return storage_; }

private:
    bool scalesStorage_ = false;
    std::array<QByteArray, kTextCount> texts_;     // the buffers the engine receives
    std::array<QByteArray, kTextCount> sentTexts_; // their bytes before the call
    std::array<QString, kTextCount> projectTexts_; // the project's own texts
    float elevation_ = 0;
    EngineParameters parameters_;
    int32_t particleCount_ = 0;
    int32_t storagePointCount_ = 0;
    std::array<float, SEDSIM_MAX_PARTICLES> specificGravity_{};
    std::array<float, SEDSIM_MAX_PARTICLES> particleSize_{};
    std::array<float, SEDSIM_MAX_PARTICLES> particlePercent_{};
    std::array<float, SEDSIM_MAX_PARTICLES> settlingVelocity_{};
    std::array<float, SEDSIM_MAX_STORAGE_POINTS> storage_{};
    std::array<float, SEDSIM_MAX_STORAGE_POINTS> projectStorage_{}; // the project's own values
    std::array<float, SEDSIM_MAX_STORAGE_POINTS> discharge_{};
    float diverterMaxFlow_ = 0;
    float dryWeatherFlow_ = 0;
    float peakIntensity_ = 0;
    std::array<float, SEDSIM_MAX_MODELS> runoffTreated_{};
    std::array<float, SEDSIM_MAX_MODELS> modelRemoval_{};
};

} // namespace tarnsize
