#include "core/stations/StationFiles.h"

#include <gtest/gtest.h>

namespace tarnsize {
namespace {

TEST(StationFiles, NamesTheRecordFileKeyAndRainfallFileName) {
    const struct {
        const char *code, *id, *stem, *key, *fileName;
    } cases[] = {
        {"ON", "42", "ON0042", "ON42", "ON42.NDC"},
        {"AB", "7", "AB0007", "AB7", "AB7.NDC"},
        {"NC", "301", "NC0301", "NC301", "NC301.NDC"},
        {"CO", "3005", "CO3005", "CO3005", "CO3005.NDC"},
        {"on", "42", "on0042", "ON42", "ON42.NDC"},
        {"", " 7", "0007", "7", "7.NDC"}, // leading blanks removed from the key
        {"TX", "12345", "TX12345", "TX12345", "TX12345.NDC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "|" + c.id);
        EXPECT_EQ(StationFiles::FileStem(c.code, c.id), QString::fromLatin1(c.stem));
        EXPECT_EQ(StationFiles::StationKey(c.code, c.id), QString::fromLatin1(c.key));
        EXPECT_EQ(StationFiles::RainfallFileName(c.code, c.id), QString::fromLatin1(c.fileName));
    }
    EXPECT_EQ(StationFiles::RecordFilePath("/opt/t", "ON0042"), QStringLiteral("/opt/t/Rainfall/ON0042.ndc"));
    EXPECT_EQ(StationFiles::DesignTableFilePath("/opt/t", "ON", "42"), QStringLiteral("/opt/t/ON0042.tbl"));
    EXPECT_EQ(StationFiles::ReportFilePath("/opt/t"), QStringLiteral("/opt/t/Rainfall/temp.out"));
}

// Station file names come from catalogue text typed into the station editor: none may leave the
// Rainfall folder.
TEST(StationFiles, ANameThatWouldLeaveTheRainfallFolderIsRefused) {
    for (const char* stem : {"../Sizing", "../../etc/passwd", "sub/ON0042", "..\\x", "..", ".", "", "ON\n0042"}) {
        SCOPED_TRACE(stem);
        EXPECT_FALSE(StationFiles::IsSafeFileStem(QString::fromLatin1(stem)));
        Message refusal;
        EXPECT_FALSE(StationFiles::RecordFilePath("/opt/t", QString::fromLatin1(stem), &refusal).has_value());
        EXPECT_FALSE(refusal.text.isEmpty());
    }
    EXPECT_FALSE(StationFiles::DesignTableFilePath("/opt/t", "../..", "42").has_value());
    for (const char* stem : {"ON0042", "toronto city", "..ON0042", "ON.0042"})
        EXPECT_TRUE(StationFiles::IsSafeFileStem(QString::fromLatin1(stem))) << stem;
}

} // namespace
} // namespace tarnsize
