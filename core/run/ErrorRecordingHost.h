#pragma once
// An engine host that forwards every callback to the caller's host (may be null) and keeps the first
// error dialog the engine raised, so that a run can report the engine's own message. The engine's
// call stops when the run's own flag (`cancel`, may be null) is set or the caller's host asks.
#include "core/common/Message.h"
#include "core/run/EngineHost.h"

#include <atomic>
#include <optional>

namespace tarnsize {

class ErrorRecordingHost final : public EngineHost {
public:
    explicit ErrorRecordingHost(EngineHost* inner, const std::atomic<bool>* cancel = nullptr)
        : inner_(inner), cancel_(cancel) {}
    void progressOpen(const QString& windowTitle, const QString& titleText, const QString& leftLabel,
                      const QString& rightLabel, int rangeMin, int rangeMax) override {
        if (inner_) inner_->progressOpen(windowTitle, titleText, leftLabel, rightLabel, rangeMin, rangeMax);
    }
    void progressUpdate(const QString& titleText, const QString& caption, const QString& valueText,
                        int position) override {
        if (inner_) inner_->progressUpdate(titleText, caption, valueText, position);
    }
    void progressClose() override {
        if (inner_) inner_->progressClose();
    }
    void errorDialog(const QString& title, const QString& text, const QString& button) override {
        if (!error) error = Message{title, text, MessageIcon::Critical};
        if (inner_) inner_->errorDialog(title, text, button);
    }
    bool cancelRequested() override {
        return (cancel_ && cancel_->load(std::memory_order_relaxed)) || (inner_ && inner_->cancelRequested());
    }
    std::optional<Message> error;

private:
    EngineHost* inner_;
    const std::atomic<bool>* cancel_;
};

} // namespace tarnsize
