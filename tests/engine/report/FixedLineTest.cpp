#include "engine/report/FixedLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace sedsim::report {
namespace {

struct NumberCase {
    double value;
    int width;
    int decimals;
    const char* expected;
};

TEST(FixedLine, FormatsFwdLikeTheReportLayoutDemands) {
    const NumberCase cases[] = {
        {0.5, 5, 2, " 0.50"},    // leading zero kept when it fits
        {0.5, 3, 2, ".50"},      // and dropped when only that makes it fit
        {2.675, 6, 2, "  2.68"}, // halves of the decimal value round away from zero
        {1.005, 6, 2, "  1.01"},
        {-2.5, 4, 0, " -3."},
        {0.125, 5, 2, " 0.13"},
        {2.674, 6, 2, "  2.67"},
        {9.9996, 6, 3, "10.000"},     // carry into a new integer digit
        {-0.0, 5, 1, "  0.0"},        // negative zero prints without sign
        {-0.004, 6, 2, "  0.00"},     // so does a value that rounds to zero
        {125.0, 10, 0, "      125."}, // F w.0 keeps the point
        {0.3, 5, 0, "   0."},
        {1234.0, 5, 0, "1234."},
        {12345.0, 5, 0, "*****"}, // too wide: asterisks
        {-123.4, 5, 1, "*****"},  // the sign counts
        {100.0, 6, 2, "100.00"},
        {209.55, 6, 2, "209.55"},      // 8.25 in x 25.4
        {8.25 * 25.4, 6, 2, "209.55"}, // as computed, not as typed
        {0.00035, 6, 4, "0.0004"},
        {1e300, 8, 1, "********"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(fixedF(c.value, c.width, c.decimals), c.expected)
            << "F" << c.width << "." << c.decimals << " of " << c.value;
    }
}

TEST(FixedLine, PrintsNonFiniteNumbersAsAsterisks) {
    EXPECT_EQ(fixedF(std::nan(""), 4, 1), "****");
    EXPECT_EQ(fixedF(std::numeric_limits<double>::infinity(), 6, 2), "******");
}

TEST(FixedLine, FormatsIntegersAndTextsInTheirWidth) {
    EXPECT_EQ(fixedI(1990, 4), "1990");
    EXPECT_EQ(fixedI(12, 5), "   12");
    EXPECT_EQ(fixedI(-5, 4), "  -5");
    EXPECT_EQ(fixedI(12345, 4), "****");
    EXPECT_EQ(rightA("BRX 300  ", 10), " BRX 300  "); // a 9-character name in A10: one leading blank
    EXPECT_EQ(rightA("BRX 14000", 10), " BRX 14000");
    EXPECT_EQ(rightA("ABCDEFGHIJKL", 10), "ABCDEFGHIJ"); // cut to its first w characters
    EXPECT_EQ(leftPad("May", 9), "May      ");
    EXPECT_EQ(leftPad("September!", 9), "September");
}

TEST(FixedLine, PlacesTextByColumnAndOverwritesWhenTabbingBack) {
    EXPECT_EQ(FixedLine().tab(5).text("Date ").tab(20).text("2026-12-12").str(), "    Date           2026-12-12");
    EXPECT_EQ(FixedLine().tab(5).text("abcdef").tab(7).text("XY").str(), "    abXYef");
    EXPECT_EQ(FixedLine().tab(5).text("Influent Mass").tab(5).text("Total Mass").str(), "    Total Massass");
    EXPECT_EQ(FixedLine().tab(5).text("a").skip(2).text("b").str(), "    a  b");
    EXPECT_EQ(FixedLine().tab(5).text("a").skip(3).str(), "    a"); // a move alone writes nothing
    EXPECT_EQ(FixedLine().text("x").tab(0).text("y").str(), "y");   // columns below 1 mean column 1
    EXPECT_EQ(FixedLine().tab(3).f(1.5, 5, 1).i(7, 3).a("ab", 4).str(), "    1.5  7  ab");
}

} // namespace
} // namespace sedsim::report
