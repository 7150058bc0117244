#pragma once
// How the engine's progress window and its error dialogs reach the program, and how the program
// stops the engine: the desktop program shows windows (a design table's with a Cancel button), the
// command line a progress line on standard error, tests record the calls.
// `SedsimHostFor` turns a host into the engine's C callback table.
#include "engine/sedsim.h"

#include <QString>

namespace tarnsize {

class EngineHost {
public:
    virtual ~EngineHost() = default;
    // The progress window opens: window title, centred title text, left and right labels (first and
    // last year, or "January"/"December") and the bar's range.
    virtual void progressOpen(const QString& windowTitle, const QString& titleText, const QString& leftLabel,
                              const QString& rightLabel, int rangeMin, int rangeMax) = 0;
    // The window changes: title text, caption ("Calculating for year "), value text (the year) and
    // bar position.
    virtual void progressUpdate(const QString& titleText, const QString& caption, const QString& valueText,
                                int position) = 0;
    virtual void progressClose() = 0;
    // A modal error dialog of the engine (title "File Error", one button "Close").
    virtual void errorDialog(const QString& title, const QString& text, const QString& button) = 0;
    // Whether the engine's call is to stop. The engine asks often, on the thread that called it; a
    // stop that comes from elsewhere (another thread, a signal) is a flag this reads.
    virtual bool cancelRequested() { return false; }
};

// The C callback table that forwards every engine callback to `host` (which must outlive the
// engine call). Texts from the engine are read as Windows-1252, the engine's single-byte code page,
// except that a text that is valid UTF-8 (an error text quoting a path in the file system's
// encoding) is read as UTF-8.
SedsimHost SedsimHostFor(EngineHost* host);

} // namespace tarnsize
