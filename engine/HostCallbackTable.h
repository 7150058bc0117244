// The engine's side of the host-callback table: what the engine calls to show its progress window and
// its two "File Error" dialogs. The calls go to the callbacks the host registered with sedsim_set_host
// (nothing is shown, and errors go to standard error, when none is registered). The main program's own
// side of the table (its progress dialog and console line) lives in the program, not here.
#ifndef SEDSIM_HOST_CALLBACK_TABLE_H
#define SEDSIM_HOST_CALLBACK_TABLE_H

#include "engine/SedsimCall.h"

#include <string>

namespace sedsim {

using sedsim_entry::HostCallbacks;

class HostCallbackTable {
public:
    static constexpr const char* kProgressWindowTitle = "Hydrology & TSS Simulation";
    static constexpr const char* kErrorTitle = "File Error";
    static constexpr const char* kCloseButton = "Close";

    // Registers `host` (copied) for later calls; null restores the default.
    static void registerHost(const HostCallbacks* host);
    // A snapshot of the registered host for one call.
    static HostCallbackTable current();

    void openProgress(const std::string& titleText, const std::string& leftLabel, const std::string& rightLabel,
                      int rangeMin, int rangeMax);
    void updateProgress(const std::string& titleText, const std::string& caption, const std::string& valueText,
                        int position);
    void closeProgress();
    // A modal "File Error" dialog with the "Close" button; without a host, "File Error: text" on stderr.
    void showError(const std::string& text);
    // Whether the host asks to stop the call (caller's thread only); never without a host.
    bool cancelRequested() const;
    // The threads the host gives the design-table passes; 0 when it leaves them to the engine.
    int workerThreads() const { return host_.worker_threads; }

private:
    HostCallbacks host_{};
    bool progressOpen_ = false;
};

} // namespace sedsim

#endif
