#include "engine/HostCallbackTable.h"

#include <cstdio>
#include <mutex>

namespace sedsim {
namespace {
// The one process-wide setting of the library: the registered host (guarded, copied per call).
std::mutex& hostMutex() {
    static std::mutex m;
    return m;
}
HostCallbacks& registeredHost() {
    static HostCallbacks host{};
    return host;
}
} // namespace

void HostCallbackTable::registerHost(const HostCallbacks* host) {
    std::lock_guard<std::mutex> lock(hostMutex());
    registeredHost() = host ? *host : HostCallbacks{};
}

HostCallbackTable HostCallbackTable::current() {
    std::lock_guard<std::mutex> lock(hostMutex());
    HostCallbackTable h;
    h.host_ = registeredHost();
    return h;
}

void HostCallbackTable::openProgress(const std::string& titleText, const std::string& left, const std::string& right,
                                     int rangeMin, int rangeMax) {
    progressOpen_ = true;
    if (host_.progress_open)
        host_.progress_open(host_.context, kProgressWindowTitle, titleText.c_str(), left.c_str(), right.c_str(),
                            rangeMin, rangeMax);
}

void HostCallbackTable::updateProgress(const std::string& titleText, const std::string& caption,
                                       const std::string& valueText, int position) {
    if (host_.progress_update)
        host_.progress_update(host_.context, titleText.c_str(), caption.c_str(), valueText.c_str(), position);
}

void HostCallbackTable::closeProgress() {
    if (!progressOpen_) return;
    progressOpen_ = false;
    if (host_.progress_close) host_.progress_close(host_.context);
}

bool HostCallbackTable::cancelRequested() const {
    return host_.cancel_requested && host_.cancel_requested(host_.context) != 0;
}

void HostCallbackTable::showError(const std::string& text) {
    if (host_.error_dialog) {
        host_.error_dialog(host_.context, kErrorTitle, text.c_str(), kCloseButton);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", kErrorTitle, text.c_str());
}

} // namespace sedsim
