#pragma once
// Rounding, padding, key filtering and the digit-pattern display of numbers.
#include <QChar>
#include <QString>

#include <optional>

#include <cstdint>

namespace tarnsize {

// `x` rounded to `n` significant digits (at and above 1; below 1 the digits count as decimals), halves
// to the even neighbour. `n` = 0 or `x` < 0.1 returns `x` unchanged. (1234.5, 3) gives 1230.
float RoundSignificant(float x, int n);

// A non-negative value rounded to a 16-bit integer, halves upward (79.5 gives 80, 79.49 gives 79).
// Values beyond the 16-bit range are clamped to it.
int16_t RoundNumber(float x);

// Removes every blank from `text`, then prepends "0" up to `n` characters ("12", 4 gives "0012").
QString PadWithZeros(const QString& text, int n);

// "0042" gives "42" (its 16-bit integer value); a text not beginning with "0" is returned unchanged.
QString StripLeadingZeros(const QString& text);

// Key filter of the numeric boxes: true for "0" to "9", ".", ",", "n", Enter ('\r') and Backspace ('\b').
bool ValidateNumericEditing(QChar key);

// `value` printed with a digit pattern: "#" an optional digit, "0" a forced digit, "." the decimal point
// (always printed when the pattern has one); halves are rounded away from zero on the value's shortest
// decimal text; an empty integer part prints nothing (0.4 with "#.##" gives ".4", 0 with "###" gives "").
QString FormatPattern(double value, const QString& pattern);
QString FormatPattern(float value, const QString& pattern);

// FormatPattern, then converted back to a number and printed in shortest form (".4" gives "0.4",
// "80." gives "80", "" or "." gives "0").
QString FormatReprinted(float value, const QString& pattern);

// Shortest decimal text that reads back as the same float, without exponent ("0.00055", "80", "0.4").
QString ShortestText(float value);

// A number as the project file writes it: up to 7 significant digits, no trailing zeros, a period as
// decimal separator, exponent notation ("5.5E-05") where the value needs it.
QString FileNumberText(float value);

// A whole number typed or read from a file: blanks around it ignored; nothing when the text is not one.
std::optional<int> WholeNumber(const QString& text);

} // namespace tarnsize
