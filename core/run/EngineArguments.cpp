#include "core/run/EngineArguments.h"

#include "core/project/ProjectOperations.h"
#include "core/project/TextEncoding.h"

#include <QFile>
#include <QStringDecoder>

namespace tarnsize {

namespace {

// The text arguments 1 to 20 in the routine's order.
constexpr QString Project::*kTextFields[EngineArguments::kTextCount] = {
    &Project::RainfallFilePath,
    &Project::ReportFilePath,
    &Project::DesignTableFilePath,
    &Project::RainfallFileName,
    &Project::Distributor,
    &Project::BrandName,
    &Project::Edition,
    &Project::VersionText,
    &Project::Region,
    &Project::Units,
    &Project::ProjectName,
    &Project::ProjectNumber,
    &Project::ProjectLocation,
    &Project::DesignerCompany,
    &Project::DesignerContact,
    &Project::ProjectDate,
    &Project::DesignNotes,
    &Project::StationLocation,
    &Project::Latitude,
    &Project::Longitude,
};
// Arguments 1 to 3 are paths: passed in the file system's encoding so that the engine opens them.
// The other texts are single-byte Windows-1252, the code page of the files the engine writes them
// into (a character that code page lacks goes as "?").
constexpr int kPathTextCount = 3;

QByteArray EngineText(const QString& text, int index) {
    return index < kPathTextCount ? QFile::encodeName(text) : EncodeWindows1252(text);
}

// A text the engine changed, read back in the encoding it was sent in.
QString ProjectText(const QByteArray& bytes, int index) {
    if (index < kPathTextCount) return QFile::decodeName(bytes);
    QStringDecoder windows1252("windows-1252");
    return windows1252.decode(bytes);
}

template <typename T, std::size_t N, std::size_t M>
void CopyInto(std::array<T, N>& to, const std::array<T, M>& from) {
    for (std::size_t i = 0; i < std::min(N, M); ++i) to[i] = from[i];
}

} // namespace

EngineArguments::EngineArguments(const Project& project)
    : scalesStorage_(project.Units == QLatin1String("Metric") && project.Region == QLatin1String("Australia")) {
    for (int i = 0; i < kTextCount; ++i) {
        projectTexts_[i] = project.*kTextFields[i];
        texts_[i] = EngineText(projectTexts_[i], i);
        sentTexts_[i] = texts_[i];
    }
    elevation_ = project.Elevation;
    parameters_ = FillEngineParameters(project);
    particleCount_ = project.ParticleCount;
    storagePointCount_ = project.StoragePointCount;
    CopyInto(specificGravity_, project.SpecificGravity);
    CopyInto(particleSize_, project.ParticleSize);
    CopyInto(particlePercent_, project.ParticlePercent);
    CopyInto(settlingVelocity_, project.SettlingVelocity);
    CopyInto(projectStorage_, project.Storage);
    storage_ = projectStorage_;
    if (scalesStorage_) {
        for (float& s : storage_) s /= kCubicMetresPerHectareMetre; // cu-m to ha-m
    }
    CopyInto(discharge_, project.Discharge);
    diverterMaxFlow_ = project.DiverterMaxFlow;
    dryWeatherFlow_ = project.DryWeatherFlow;
    peakIntensity_ = project.PeakIntensity;
    CopyInto(runoffTreated_, project.RunoffTreated);
    CopyInto(modelRemoval_, project.ModelRemoval);
}

void EngineArguments::call(decltype(&sedsim_ex) routine, SedsimRunSummary* summary) {
    auto& t = texts_;
    // A text argument: its buffer and its length in characters.
    auto p = [&t](int i) { return t[i].data(); };
    auto n = [&t](int i) { return static_cast<int32_t>(t[i].size()); };
    routine(p(0), n(0), p(1), n(1), p(2), n(2), p(3), n(3), p(4), n(4), p(5), n(5), p(6), n(6), p(7), n(7), p(8), n(8),
            p(9), n(9), p(10), n(10), p(11), n(11), p(12), n(12), p(13), n(13), p(14), n(14), p(15), n(15), p(16),
            n(16), p(17), n(17), p(18), n(18), p(19), n(19), &elevation_, parameters_.site.data(),
            parameters_.integers.data(), &particleCount_, &storagePointCount_, parameters_.loading.data(),
            specificGravity_.data(), particleSize_.data(), particlePercent_.data(), settlingVelocity_.data(),
            storage_.data(), discharge_.data(), &diverterMaxFlow_, &dryWeatherFlow_, &peakIntensity_,
            runoffTreated_.data(), modelRemoval_.data(), summary);
}

void EngineArguments::copyBackInto(Project& project) const {
    // A text the engine handed back unchanged keeps the project's own text exactly, so that
    // characters the code page lacks are not lost to "?".
    for (int i = 0; i < kTextCount; ++i)
        project.*kTextFields[i] = texts_[i] == sentTexts_[i] ? projectTexts_[i] : ProjectText(texts_[i], i);
    project.Elevation = elevation_;
    project.ParticleCount = particleCount_;
    project.StoragePointCount = storagePointCount_;
    CopyInto(project.SpecificGravity, specificGravity_);
    CopyInto(project.ParticleSize, particleSize_);
    CopyInto(project.ParticlePercent, particlePercent_);
    CopyInto(project.SettlingVelocity, settlingVelocity_);
    for (std::size_t i = 0; i < storage_.size() && i < project.Storage.size(); ++i) {
        if (!scalesStorage_) {
            project.Storage[i] = storage_[i];
        } else if (storage_[i] != projectStorage_[i] / kCubicMetresPerHectareMetre) {
            project.Storage[i] = storage_[i] * kCubicMetresPerHectareMetre; // ha-m back to cu-m
        } else {
            project.Storage[i] = projectStorage_[i]; // handed back unchanged: no rounding drift
        }
    }
    CopyInto(project.Discharge, discharge_);
    project.DiverterMaxFlow = diverterMaxFlow_;
    project.DryWeatherFlow = dryWeatherFlow_;
    project.PeakIntensity = peakIntensity_;
    CopyInto(project.RunoffTreated, runoffTreated_);
    CopyInto(project.ModelRemoval, modelRemoval_);
}

} // namespace tarnsize
