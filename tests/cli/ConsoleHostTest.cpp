/*
 * Checks ConsoleHost's progress line. On a terminal each new state is written after a carriage
 * return so it overwrites the last, a repeated state writes nothing, and closing ends the line
 * with a newline. When standard error is not a terminal nothing is written, though line() still
 * follows the state.
 */
#include "cli/ConsoleHost.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace tarnsize::cli;

TEST(ConsoleHost, ShowsTitleCaptionAndYearOnOneLineRewrittenInPlace) {
    QString written;
    QTextStream err(&written);
    ConsoleHost host(err, true);
    host.progressOpen("Hydrology & TSS Simulation", "Calculating Hydrology and TSS Removal", "1949", "1979", 1, 31);
    host.progressUpdate("Calculating Hydrology and TSS Removal", "Calibrating TSS EMC", "", 1);
    host.progressUpdate("Calculating Hydrology and TSS Removal", "Calibrating TSS EMC", "", 1); // every day: no rewrite
    host.progressUpdate("Calculating Hydrology and TSS Removal", "Calculating for year ", "1950", 2);
    // The line joins caption and text, then adds the step against the total in brackets after two
    // blanks; an empty year adds nothing.
    EXPECT_EQ(host.line(), "Calculating Hydrology and TSS Removal: Calculating for year 1950  [2/31]");
    host.progressClose();
    // Each state overwrites the last from the line's start; the window's closing ends the line.
    const QStringList shown = written.split('\r', Qt::SkipEmptyParts);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], "Calculating Hydrology and TSS Removal");
    EXPECT_EQ(shown[1], "Calculating Hydrology and TSS Removal: Calibrating TSS EMC  [1/31]");
    EXPECT_EQ(shown[2], "Calculating Hydrology and TSS Removal: Calculating for year 1950  [2/31]\n");
}

TEST(ConsoleHost, WritesNoProgressWhenStandardErrorIsNotATerminal) {
    QString written;
    QTextStream err(&written);
    // false here means standard error is not a terminal.
    ConsoleHost host(err, false);
    host.progressOpen("Hydrology & TSS Simulation", "Calculating Hydrology and TSS Removal", "1949", "1979", 1, 31);
    host.progressUpdate("Calculating Hydrology and TSS Removal", "Calculating for year ", "1950", 2);
    host.progressClose();
    EXPECT_TRUE(written.isEmpty());
    EXPECT_EQ(host.line(), "Calculating Hydrology and TSS Removal: Calculating for year 1950  [2/31]");
}
