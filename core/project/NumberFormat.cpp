#include "core/project/NumberFormat.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tarnsize {
namespace {

// Shortest fixed-notation text of a float or double that reads back as the same value.
template <typename T>
QString shortestFixed(T value) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return QString::number(static_cast<double>(value), 'g', 17);
    return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
}

// Rounds a non-negative decimal text ("12.345") to `decimals` decimals, halves away from zero, working on
// the digits themselves so that the value the user sees as 2.675 rounds to 2.68. Returns the integer
// digits and exactly `decimals` decimal digits.
void roundDecimalText(const QString& text, int decimals, QString& integerDigits, QString& decimalDigits) {
    const qsizetype point = text.indexOf(u'.');
    integerDigits = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    const bool roundUp = fraction.size() > decimals && fraction.at(decimals) >= u'5';
    fraction = fraction.left(decimals).leftJustified(decimals, u'0');
    if (roundUp) {
        QString digits = integerDigits + fraction;
        qsizetype i = digits.size() - 1;
        for (; i >= 0; --i) {
            if (digits.at(i) == u'9') {
                digits[i] = u'0';
            } else {
                digits[i] = QChar(digits.at(i).unicode() + 1);
                break;
            }
        }
        if (i < 0) digits.prepend(u'1');
        integerDigits = digits.left(digits.size() - decimals);
        fraction = digits.right(decimals);
    }
    decimalDigits = fraction;
}

QString formatDecimalText(QString text, const QString& pattern) {
    bool negative = false;
    if (text.startsWith(u'-')) {
        negative = true;
        text.remove(0, 1);
    }
    const qsizetype point = pattern.indexOf(u'.');
    const QString integerPattern = point < 0 ? pattern : pattern.left(point);
    const QString decimalPattern = point < 0 ? QString() : pattern.mid(point + 1);
    const int decimals = static_cast<int>(decimalPattern.size());
    const int forcedDecimals = static_cast<int>(decimalPattern.count(u'0'));
    const int forcedIntegers = static_cast<int>(integerPattern.count(u'0'));

    QString integerDigits, decimalDigits;
    roundDecimalText(text, decimals, integerDigits, decimalDigits);
    while (integerDigits.startsWith(u'0')) integerDigits.remove(0, 1); // "0" becomes an empty integer part
    integerDigits = integerDigits.rightJustified(forcedIntegers, u'0');
    while (decimalDigits.size() > forcedDecimals && decimalDigits.endsWith(u'0')) decimalDigits.chop(1);

    QString out = integerDigits;
    if (point >= 0) out += u'.' + decimalDigits;
    const bool nonZero = std::any_of(out.begin(), out.end(), [](QChar c) { return c.isDigit() && c != u'0'; });
    if (negative && nonZero) out.prepend(u'-');
    return out;
}

} // namespace

float RoundSignificant(float x, int n) {
    if (n == 0 || x < 0.1f) return x;
    const QString t = shortestFixed(x);
    const qsizetype dot = t.indexOf(u'.');
    const int p = dot < 0 ? static_cast<int>(t.size()) + 1 : static_cast<int>(dot) + 1; // 1-based
    double e = 1.0;
    if (!t.startsWith(u'0')) {
        --n;
        e = std::pow(10.0, p - 2);
    }
    // Round x / e to n decimals, a half to the even neighbour (nearbyint in the default rounding mode).
    const double scale = std::pow(10.0, n);
    const double rounded = std::nearbyint(static_cast<double>(x) / e * scale) / scale;
    return static_cast<float>(rounded * e);
}

int16_t RoundNumber(float x) {
    double whole = std::floor(static_cast<double>(x));
    if (static_cast<double>(x) - whole >= 0.5) whole += 1.0;
    whole = std::clamp(whole, static_cast<double>(std::numeric_limits<int16_t>::min()),
                       static_cast<double>(std::numeric_limits<int16_t>::max()));
    return static_cast<int16_t>(whole);
}

QString PadWithZeros(const QString& text, int n) {
    QString out = text;
    out.remove(u' ');
    if (out.size() < n) out = out.rightJustified(n, u'0');
    return out;
}

QString StripLeadingZeros(const QString& text) {
    if (!text.startsWith(u'0')) return text;
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok) return text;
    const double whole = std::nearbyint(value);
    if (whole > std::numeric_limits<int16_t>::max()) return text;
    return QString::number(static_cast<int>(whole));
}

bool ValidateNumericEditing(QChar key) {
    constexpr char16_t kEnter = u'\r';
    constexpr char16_t kBackspace = u'\b';
    const char16_t c = key.unicode();
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u',' || c == u'n' || c == kEnter || c == kBackspace;
}

QString FormatPattern(double value, const QString& pattern) {
    if (!std::isfinite(value)) return QString();
    return formatDecimalText(shortestFixed(value), pattern);
}

QString FormatPattern(float value, const QString& pattern) {
    if (!std::isfinite(value)) return QString();
    return formatDecimalText(shortestFixed(value), pattern);
}

QString FormatReprinted(float value, const QString& pattern) {
    const QString formatted = FormatPattern(value, pattern);
    bool ok = false;
    const double number = QLocale::c().toDouble(formatted, &ok);
    if (!ok) return QStringLiteral("0"); // "" or "." read back as 0
    return ShortestText(static_cast<float>(number));
}

QString ShortestText(float value) {
    if (value == 0.0f) return QStringLiteral("0");
    return shortestFixed(value);
}

QString FileNumberText(float value) { return QString::number(static_cast<double>(value), 'g', 7).toUpper(); }

std::optional<int> WholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    return value;
}

} // namespace tarnsize
