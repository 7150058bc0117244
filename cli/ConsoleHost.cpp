#include "cli/ConsoleHost.h"

#include "cli/Interruption.h"

namespace tarnsize::cli {

void ConsoleHost::progressOpen(const QString&, const QString& titleText, const QString&, const QString&, int rangeMin,
                               int rangeMax) {
    open_ = true;
    titleText_ = titleText;
    caption_.clear();
    valueText_.clear();
    rangeMin_ = rangeMin;
    rangeMax_ = rangeMax;
    position_ = 0;
    show();
}

void ConsoleHost::progressUpdate(const QString& titleText, const QString& caption, const QString& valueText,
                                 int position) {
    if (!titleText.isEmpty()) titleText_ = titleText;
    caption_ = caption;
    valueText_ = valueText;
    position_ = position;
    show();
}

void ConsoleHost::progressClose() {
    if (!open_) return;
    open_ = false;
    if (interactive_ && shownWidth_ > 0) {
        err_ << '\n';
        err_.flush();
    }
    shownWidth_ = 0;
}

void ConsoleHost::show() {
    QString text = titleText_.trimmed();
    const QString state = (caption_ + valueText_).trimmed();
    if (!state.isEmpty()) text += QStringLiteral(": ") + state;
    // A bar from 0 counts what is done (a design table's areas), which the value text says itself.
    if (rangeMin_ > 0 && rangeMax_ > rangeMin_ && position_ > 0) {
        text += QStringLiteral("  [%1/%2]").arg(position_).arg(rangeMax_ - rangeMin_ + 1);
    }
    // The engine reports every day; the line changes only with the caption, year or position.
    const bool unchanged = text == line_ && shownWidth_ > 0;
    line_ = text;
    if (!interactive_ || unchanged) return;
    // Blank out what is left of a longer previous line.
    const qsizetype pad = qMax<qsizetype>(0, shownWidth_ - text.size());
    err_ << '\r' << text << QString(pad, QLatin1Char(' '));
    err_.flush();
    shownWidth_ = text.size();
}

bool ConsoleHost::cancelRequested() { return InterruptionSignal() != 0; }

} // namespace tarnsize::cli
