#pragma once
// Ctrl-C (SIGINT) and SIGTERM during a run: the first stops the engine as the desktop program's
// Cancel does (the run keeps nothing of itself, the last good files stay), and the command then ends
// with 128 + the signal's number (130, 143), as a shell expects of a program ended by it. A second
// signal ends the program at once, as it would without this.
namespace tarnsize::cli {

class InterruptionScope {
public:
    InterruptionScope();  // the handlers of SIGINT and SIGTERM set, the signal seen cleared
    ~InterruptionScope(); // the earlier handlers back
    InterruptionScope(const InterruptionScope&) = delete;
    InterruptionScope& operator=(const InterruptionScope&) = delete;
};

// The signal received within the scope, or 0.
int InterruptionSignal();
// 128 + InterruptionSignal() after a signal, else `exitCode`.
int ExitCodeAfterInterruption(int exitCode);

} // namespace tarnsize::cli
