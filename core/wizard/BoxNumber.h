#pragma once
// What a numeric box of the wizard holds: its text read as a number (C locale, blanks around it
// ignored, "80." and "1e3" accepted), or nothing for an empty, non-numeric or non-finite text.
#include <QLocale>
#include <QString>

#include <cmath>
#include <optional>

namespace tarnsize {

inline std::optional<float> BoxNumber(const QString& text) {
    bool ok = false;
    const float value = QLocale::c().toFloat(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace tarnsize
