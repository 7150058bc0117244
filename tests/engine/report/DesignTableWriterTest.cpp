/*
 * Checks the design table writer both as line formatting and as a file. The heading is " AREA"
 * followed by each model name twice, in ten-character fields. Each row is the area in a seven-wide
 * field with two decimals, then each model's treated and removal percentages in six-wide fields.
 * The file holds the heading plus one row per appendRow, each ending in CR LF.
 */
#include "engine/report/DesignTableWriter.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace sedsim::report {
namespace {

TEST(DesignTableWriter, WritesTheHeadingAndOneRowPerPassWithCrLf) {
    const std::vector<std::string> names = {"BRX 300", "BRX 14000"};
    const std::vector<double> treated = {100.0, 99.996};
    const std::vector<double> removal = {62.345, 7.0};

    EXPECT_EQ(DesignTableWriter::headingLine(names), " AREA,   BRX 300,   BRX 300, BRX 14000, BRX 14000");
    // Percentages interleave per model: treated, then removal. 99.996 rounds to 100.00 and 62.345
    // to 62.35.
    EXPECT_EQ(DesignTableWriter::rowLine(7.4, treated, removal), "   7.40,100.00, 62.35,100.00,  7.00");

    const tarnsize::testing::ScratchFolder folder("design-table-writer-test");
    ASSERT_FALSE(folder.path().empty());
    const auto path = folder / "ON0025.tbl";
    DesignTableWriter writer;
    // open and appendRow return an empty string on success and a message otherwise, so each step
    // is asserted against "".
    ASSERT_EQ(writer.open(path.string(), names), "");
    ASSERT_EQ(writer.appendRow(0.1, treated, removal), "");
    ASSERT_EQ(writer.appendRow(20.0, treated, removal), "");
    writer.close();

    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), " AREA,   BRX 300,   BRX 300, BRX 14000, BRX 14000\r\n"
                             "   0.10,100.00, 62.35,100.00,  7.00\r\n"
                             "  20.00,100.00, 62.35,100.00,  7.00\r\n");
}

// A failed open returns a message containing the path. A later appendRow on that writer also
// returns a non-empty message.
TEST(DesignTableWriter, NamesTheFileWhenItCannotBeCreated) {
    DesignTableWriter writer;
    const std::string message = writer.open("/nonexistent-folder/ON0025.tbl", std::vector<std::string>{"BRX 300"});
    EXPECT_NE(message.find("/nonexistent-folder/ON0025.tbl"), std::string::npos);
    EXPECT_NE(writer.appendRow(1.0, std::vector<double>{1.0}, std::vector<double>{1.0}), "");
}

} // namespace
} // namespace sedsim::report
