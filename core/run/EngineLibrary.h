#pragma once
// The engine library bound by name at first use: `sedsim_ex` (the run with its summary) and
// `sedsim_set_host` (the progress and error callbacks) of libsedsim.so in a given folder, the
// program's folder by default. Tests may bind routines of their own instead.
#include "core/common/Message.h"
#include "engine/sedsim.h"

#include <QString>

#include <memory>
#include <optional>

class QLibrary;

namespace tarnsize {

using SedsimExRoutine = decltype(&sedsim_ex);
using SedsimSetHostRoutine = decltype(&sedsim_set_host);

class EngineLibrary {
public:
    // The library "sedsim" (libsedsim.so) in `folder`; nothing is loaded until `bind()`.
    explicit EngineLibrary(QString folder);
    // The library of the program's folder (QCoreApplication::applicationDirPath()).
    static EngineLibrary InProgramFolder();
    // Routines given directly (tests): `setHost` may be null.
    EngineLibrary(SedsimExRoutine run, SedsimSetHostRoutine setHost);
    ~EngineLibrary();
    EngineLibrary(EngineLibrary&&) noexcept;
    EngineLibrary& operator=(EngineLibrary&&) noexcept;

    // Loads the library and resolves its routines on the first call; later calls return the first
    // outcome. Returns no message when the engine is ready, otherwise a message naming the library
    // or the routine that could not be found (title "Simulation Engine Missing").
    std::optional<Message> bind();

    // The bound routines; null before a successful `bind()`.
    SedsimExRoutine run() const { return run_; }
    SedsimSetHostRoutine setHost() const { return setHost_; }

private:
    QString folder_;
    std::unique_ptr<QLibrary> library_;
    SedsimExRoutine run_ = nullptr;
    SedsimSetHostRoutine setHost_ = nullptr;
    bool attempted_ = false;
    std::optional<Message> failure_;
};

} // namespace tarnsize
