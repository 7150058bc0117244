// The engine's window layer: the progress window and the two "File Error" dialogs, shown through the
// host callbacks registered with sedsim_set_host (or nothing / standard error when none is registered).
#ifndef SEDSIM_ENGINE_HOST_H
#define SEDSIM_ENGINE_HOST_H

#include "engine/SedsimCall.h"

#include <string>

namespace sedsim {

using sedsim_entry::HostCallbacks;

class EngineHost {
public:
    static constexpr const char* kProgressWindowTitle = "Hydrology & TSS Simulation";
    static constexpr const char* kErrorTitle = "File Error";
    static constexpr const char* kCloseButton = "Close";

    // Registers `host` (copied) for later calls; null restores the default.
    static void registerHost(const HostCallbacks* host);
    // A snapshot of the registered host for one call.
    static EngineHost current();

    void openProgress(const std::string& titleText, const std::string& leftLabel, const std::string& rightLabel,
                      int rangeMin, int rangeMax);
    void updateProgress(const std::string& titleText, const std::string& caption, const std::string& valueText,
                        int position);
    void closeProgress();
    // A modal "File Error" dialog with the "Close" button; without a host, "File Error: text" on stderr.
    void showError(const std::string& text);

private:
    HostCallbacks host_{};
    bool progressOpen_ = false;
};

} // namespace sedsim

#endif
