/*
 * Key filtering for numeric text boxes. install attaches a filter owned by the box, and
 * eventFilter swallows each key press whose typed text accepts refuses, calling the optional
 * callback when that text held a minus.
 */
#include "desktop/wizard/NumericKeyFilter.h"

#include "core/project/NumberFormat.h"

#include <QKeyEvent>

namespace tarnsize {

void NumericKeyFilter::install(QObject* box, std::function<void()> minusRefused) {
    // Parented to the box, so Qt deletes the filter with it.
    auto* filter = new NumericKeyFilter(box);
    filter->minusRefused_ = std::move(minusRefused);
    box->installEventFilter(filter);
}

bool NumericKeyFilter::accepts(const QString& text, Qt::KeyboardModifiers modifiers) {
    if (text.isEmpty() || (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return true;
    for (const QChar c : text)
        if (c.isPrint() && !ValidateNumericEditing(c)) return false;
    return true;
}

bool NumericKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!accepts(key->text(), key->modifiers())) {
            if (minusRefused_ && key->text().contains(QLatin1Char('-'))) minusRefused_();
            // Returning true consumes the press, so the box never receives the character.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tarnsize
