#include "core/run/EngineLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace tarnsize {

namespace {
const QString kEngineMissingTitle = QStringLiteral("Simulation Engine Missing");
}

EngineLibrary::EngineLibrary(QString folder) : folder_(std::move(folder)) {}

EngineLibrary EngineLibrary::InProgramFolder() { return EngineLibrary(QCoreApplication::applicationDirPath()); }

EngineLibrary::EngineLibrary(SedsimExRoutine run, SedsimSetHostRoutine setHost)
    : run_(run), setHost_(setHost), attempted_(true) {
    if (run_ == nullptr)
        failure_ = Message{kEngineMissingTitle, QStringLiteral("No engine routine was given."), MessageIcon::Critical};
}

EngineLibrary::~EngineLibrary() = default;
EngineLibrary::EngineLibrary(EngineLibrary&&) noexcept = default;
EngineLibrary& EngineLibrary::operator=(EngineLibrary&&) noexcept = default;

std::optional<Message> EngineLibrary::bind() {
    if (attempted_) return failure_;
    attempted_ = true;
    const QString path = QDir(folder_).filePath(QStringLiteral("sedsim"));
    library_ = std::make_unique<QLibrary>(path);
    if (!library_->load()) {
        failure_ = Message{kEngineMissingTitle,
                           QStringLiteral("The simulation engine library could not be loaded from %1: %2")
                               .arg(QDir::toNativeSeparators(folder_), library_->errorString()),
                           MessageIcon::Critical};
        library_.reset();
        return failure_;
    }
    run_ = reinterpret_cast<SedsimExRoutine>(library_->resolve("sedsim_ex"));
    setHost_ = reinterpret_cast<SedsimSetHostRoutine>(library_->resolve("sedsim_set_host"));
    const char* missing = run_ == nullptr ? "sedsim_ex" : (setHost_ == nullptr ? "sedsim_set_host" : nullptr);
    if (missing != nullptr) {
        failure_ = Message{kEngineMissingTitle,
                           QStringLiteral("The simulation engine library %1 has no routine \"%2\".")
                               .arg(library_->fileName(), QLatin1String(missing)),
                           MessageIcon::Critical};
        run_ = nullptr;
        setHost_ = nullptr;
        library_->unload();
        library_.reset();
    }
    return failure_;
}

} // namespace tarnsize
