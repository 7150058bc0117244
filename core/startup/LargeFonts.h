#pragma once
// The start-up warning about large screen fonts.
#include "core/common/Message.h"

#include <QString>

namespace tarnsize {

// True when the text height of the application font on the primary screen exceeds 16 pixels; false
// without a GUI application or screen (any failure of the measurement).
bool IsLargeFonts();

// The information message shown at start-up when IsLargeFonts(): title `appTitle`, the eight lines of
// advice joined by CR LF with empty lines between the groups.
Message LargeFontsMessage(const QString& appTitle);

} // namespace tarnsize
