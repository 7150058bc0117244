#include "core/run/EngineHost.h"

#include "core/project/TextEncoding.h"

namespace tarnsize {

namespace {

QString EngineText(const char* text) {
    if (text == nullptr) return {};
    // The engine's own texts are single-byte Windows-1252; a text that quotes a path carries it in
    // the file system's encoding (UTF-8), so valid UTF-8 is read as such.
    return DecodeProjectText(QByteArray(text));
}

EngineHost* HostOf(void* context) { return static_cast<EngineHost*>(context); }

// Callbacks run inside the engine's C call: no exception may leave them.
void ProgressOpen(void* context, const char* windowTitle, const char* titleText, const char* leftLabel,
                  const char* rightLabel, int32_t rangeMin, int32_t rangeMax) {
    try {
        HostOf(context)->progressOpen(EngineText(windowTitle), EngineText(titleText), EngineText(leftLabel),
                                      EngineText(rightLabel), rangeMin, rangeMax);
    } catch (...) {
    }
}

void ProgressUpdate(void* context, const char* titleText, const char* caption, const char* valueText,
                    int32_t position) {
    try {
        HostOf(context)->progressUpdate(EngineText(titleText), EngineText(caption), EngineText(valueText), position);
    } catch (...) {
    }
}

void ProgressClose(void* context) {
    try {
        HostOf(context)->progressClose();
    } catch (...) {
    }
}

void ErrorDialog(void* context, const char* title, const char* text, const char* button) {
    try {
        HostOf(context)->errorDialog(EngineText(title), EngineText(text), EngineText(button));
    } catch (...) {
    }
}

int32_t CancelRequested(void* context) {
    try {
        return HostOf(context)->cancelRequested() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

} // namespace

SedsimHost SedsimHostFor(EngineHost* host) {
    SedsimHost table{};
    table.context = host;
    table.progress_open = &ProgressOpen;
    table.progress_update = &ProgressUpdate;
    table.progress_close = &ProgressClose;
    table.error_dialog = &ErrorDialog;
    table.cancel_requested = &CancelRequested;
    return table;
}

} // namespace tarnsize
