/*
 * Records the first SIGINT or SIGTERM in a file-wide flag. The scope installs the handler and puts
 * the earlier handlers back when it is destroyed, and the free functions read the flag. A second
 * signal brings back the default action and raises the signal again, which ends the process.
 */
#include "cli/Interruption.h"

#include <csignal>

namespace tarnsize::cli {

namespace {

volatile std::sig_atomic_t interruptionSignal = 0;
struct sigaction earlierInterrupt {};
struct sigaction earlierTerminate {};

void OnInterruption(int signal) {
    if (interruptionSignal != 0) { // the second: ended at once
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        // The default action goes back before raise, so the raised signal does not reach this
        // handler again.
        sigaction(signal, &fallback, nullptr);
        raise(signal);
        return;
    }
    interruptionSignal = signal;
}

} // namespace

InterruptionScope::InterruptionScope() {
    interruptionSignal = 0;
    struct sigaction handler {};
    handler.sa_handler = OnInterruption;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESTART;
    sigaction(SIGINT, &handler, &earlierInterrupt);
    sigaction(SIGTERM, &handler, &earlierTerminate);
}

InterruptionScope::~InterruptionScope() {
    sigaction(SIGINT, &earlierInterrupt, nullptr);
    sigaction(SIGTERM, &earlierTerminate, nullptr);
}

int InterruptionSignal() { return interruptionSignal; }

int ExitCodeAfterInterruption(int exitCode) { return interruptionSignal != 0 ? 128 + interruptionSignal : exitCode; }

} // namespace tarnsize::cli
