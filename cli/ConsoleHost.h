#pragma once
// The engine's host on a console: its progress window becomes one progress line on standard error
// ("<title text>: <caption><year>  [n/N]"), rewritten in place while the engine runs and ended with a
// line break when the window closes. With `interactive` false (standard error is not a terminal)
// no progress is written, so that logs and pipes get only the result and the error lines.
// Error dialogs are not printed here: the run returns them and the command prints one line.
#include "core/run/EngineHost.h"

#include <QTextStream>

namespace tarnsize::cli {

class ConsoleHost final : public EngineHost {
public:
    ConsoleHost(QTextStream& err, bool interactive) : err_(err), interactive_(interactive) {}

    void progressOpen(const QString& windowTitle, const QString& titleText, const QString& leftLabel,
                      const QString& rightLabel, int rangeMin, int rangeMax) override;
    void progressUpdate(const QString& titleText, const QString& caption, const QString& valueText,
                        int position) override;
    void progressClose() override;
    void errorDialog(const QString&, const QString&, const QString&) override {}
    // True once SIGINT or SIGTERM arrived within an InterruptionScope: the engine stops.
    bool cancelRequested() override;

    // The progress line as it stands (for tests and for the terminal).
    QString line() const { return line_; }

private:
    void show();

    QTextStream& err_;
    bool interactive_;
    bool open_ = false;
    QString titleText_;
    QString caption_;
    QString valueText_;
    int rangeMin_ = 0;
    int rangeMax_ = 0;
    int position_ = 0;
    QString line_;
    qsizetype shownWidth_ = 0;
};

} // namespace tarnsize::cli
