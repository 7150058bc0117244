#include "core/project/NumberFormat.h"

#include <gtest/gtest.h>

using namespace tarnsize;

constexpr float kFloatTolerance = 1e-5f; // relative, a few float ulps

TEST(RoundSignificant, RoundsToSignificantDigitsAboveOneAndDecimalsBelow) {
    struct Case {
        float x;
        int n;
        float expected;
    };
    const Case cases[] = {
        {1234.5f, 3, 1230.0f},  {12.345f, 3, 12.3f},      {0.5678f, 3, 0.568f}, // below 1 the digits count as decimals
        {0.05f, 3, 0.05f},                                                      // below 0.1 unchanged
        {3.5335689f, 3, 3.53f},                                                 // 0.1 m3/s in cfs
        {987.0f, 0, 987.0f},                                                    // n = 0 unchanged
        {2.5f, 1, 2.0f},                                                        // a half goes to the even neighbour
        {3.5f, 1, 4.0f},        {99999.0f, 2, 100000.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RoundSignificant(c.x, c.n), c.expected, c.expected * kFloatTolerance) << c.x << ", " << c.n;
}

TEST(RoundNumber, RoundsHalvesUpward) {
    struct Case {
        float x;
        int expected;
    };
    const Case cases[] = {{79.5f, 80}, {79.49f, 79}, {0.0f, 0}, {0.5f, 1}, {0.4999f, 0}, {100.0f, 100}, {1e9f, 32767}};
    for (const Case& c : cases) EXPECT_EQ(RoundNumber(c.x), c.expected) << c.x;
}

TEST(PadAndStrip, PadWithZerosAndStripLeadingZerosFollowTheStationIdRules) {
    struct Pad {
        QString text;
        int n;
        QString expected;
    };
    const Pad pads[] = {
        {"12", 4, "0012"}, {" 7 ", 4, "0007"}, {"12345", 4, "12345"}, {"1 2", 4, "0012"}, {"", 2, "00"}};
    for (const Pad& c : pads) EXPECT_EQ(PadWithZeros(c.text, c.n), c.expected) << c.text.toStdString();

    struct Strip {
        QString text;
        QString expected;
    };
    const Strip strips[] = {{"0042", "42"}, {"A042", "A042"}, {"0", "0"}, {"42", "42"}, {"00", "0"}, {"0x1", "0x1"}};
    for (const Strip& c : strips) EXPECT_EQ(StripLeadingZeros(c.text), c.expected) << c.text.toStdString();
}

TEST(ValidateNumericEditing, PassesDigitsSeparatorsNEnterAndBackspaceOnly) {
    for (QChar key : QStringLiteral("0123456789.,n\r\b"))
        EXPECT_TRUE(ValidateNumericEditing(key)) << int(key.unicode());
    for (QChar key : QStringLiteral("-+eEN a/")) EXPECT_FALSE(ValidateNumericEditing(key)) << int(key.unicode());
}

TEST(FormatPattern, PrintsDigitPatternsWithHalvesAwayFromZeroAndEmptyIntegerParts) {
    struct Case {
        double value;
        QString pattern;
        QString expected;
    };
    const Case cases[] = {
        {0.0, "###", ""}, // a model with 0 % removal shows an empty cell
        {0.5, "###", "1"},        {0.4, "#.##", ".4"},         {12.5, "###.00", "12.50"},
        {80.0, "###.#", "80."},   {417.4235, "######", "417"}, {0.00055, "#.#####", ".00055"},
        {99.95, "###.#", "100."}, {-1.5, "###", "-2"},         {0.004, "#.##", "."},
        {5.0, "0.00", "5.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatPattern(c.value, c.pattern), c.expected) << c.value << " " << c.pattern.toStdString();
    // A float that reads 2.675 rounds up, as the user sees it.
    EXPECT_EQ(FormatPattern(2.675f, "#.##"), "2.68");
}

TEST(FormatPattern, ReprintedColumnShowsTheShortestNumber) {
    struct Case {
        float value;
        QString pattern;
        QString expected;
    };
    const Case cases[] = {{0.4f, "#.##", "0.4"},     {80.0f, "###.#", "80"},
                          {0.0f, "#.##", "0"},       {0.00055f, "#.#####", "0.00055"},
                          {2.44f, "###.##", "2.44"}, {61.976f, "###.##", "61.98"}};
    for (const Case& c : cases) EXPECT_EQ(FormatReprinted(c.value, c.pattern), c.expected) << c.value;
}

TEST(FileNumberText, WritesUpToSevenSignificantDigitsWithoutTrailingZeros) {
    struct Case {
        float value;
        QString expected;
    };
    const Case cases[] = {{2.65f, "2.65"},
                          {0.4f, "0.4"},
                          {125.0f, "125"},
                          {9999999.0f, "9999999"},
                          {0.00055f, "0.00055"},
                          {0.000055f, "5.5E-05"},
                          {1.0f / 3.0f, "0.3333333"},
                          {-1.0f, "-1"},
                          {0.0f, "0"}};
    for (const Case& c : cases) EXPECT_EQ(FileNumberText(c.value), c.expected) << c.value;
}
