// Fixed-column text lines for the report file and the design-table file.
//
// The report layout is described with a small notation; each item maps onto one call:
//   Tn    -> tab(n)          the next text starts in column n (1-based). Tabbing left of text already
//                            written and writing again overwrites it, character by character.
//   nX    -> skip(n)         moves n columns to the right (blanks fill any gap that text later closes).
//   A     -> text(s)         the text unchanged.
//   Aw    -> text(rightA(s, w))   right-justified in w columns, cut to its first w characters.
//   Fw.d  -> text(fixedF(v, w, d))
//   Iw    -> text(fixedI(n, w))
//   "/" and "//" are the caller's line ends (ReportWriter adds CR LF after each line).
#ifndef SEDSIM_REPORT_FIXEDLINE_H
#define SEDSIM_REPORT_FIXEDLINE_H

#include <cstdint>
#include <string>
#include <string_view>

namespace sedsim::report {

// Fw.d: `value` with `decimals` digits after the point, right-justified in `width` columns.
// Rounding: the shortest decimal form of `value` that reads back as the same double is rounded half away
// from zero (so 2.675 gives 2.68, -2.5 in F4.0 gives " -3."). A result that rounds to zero is printed
// without a sign. As in Fortran, the leading "0" of a number below 1 is dropped when only that makes it
// fit (F3.2 of 0.5 is ".50"); with 0 decimals the point stays ("12."). A number that does not fit, and a
// NaN or infinity, print as `width` asterisks. Never throws; width <= 0 gives "".
std::string fixedF(double value, int width, int decimals);

// Iw: `value` right-justified in `width` columns; `width` asterisks when it does not fit.
std::string fixedI(std::int64_t value, int width);

// Aw: `text` right-justified in `width` columns; a longer text is cut to its first `width` characters.
std::string rightA(std::string_view text, int width);

// `text` blank-padded (or cut) on the right to exactly `width` characters.
std::string leftPad(std::string_view text, int width);

// One line under construction. The cursor starts in column 1. Every call returns *this for chaining:
//   FixedLine().tab(5).text("Date ").tab(20).text(date).str()
class FixedLine {
public:
    // Tn: the next text starts in column `column` (1-based; values below 1 mean column 1).
    FixedLine& tab(int column);
    // nX: moves the cursor `count` columns to the right (negative counts are ignored).
    FixedLine& skip(int count);
    // A: writes `text` at the cursor, overwriting what is there, and moves the cursor past it.
    FixedLine& text(std::string_view text);
    // Shorthands for text(fixedF(...)), text(fixedI(...)), text(rightA(...)).
    FixedLine& f(double value, int width, int decimals) { return text(fixedF(value, width, decimals)); }
    FixedLine& i(std::int64_t value, int width) { return text(fixedI(value, width)); }
    FixedLine& a(std::string_view value, int width) { return text(rightA(value, width)); }

    // The line so far, up to the last column written (no line end). Gaps are blanks.
    const std::string& str() const { return line_; }

private:
    std::string line_;
    std::size_t cursor_ = 0; // 0-based column of the next character
};

} // namespace sedsim::report

#endif
