// Paths of the station records shipped in the installation's Rainfall folder (install/Rainfall/SOURCES.md
// says where each comes from). Tests read records only from the repository.
#ifndef TESTS_ENGINE_SHIPPED_RECORDS_H
#define TESTS_ENGINE_SHIPPED_RECORDS_H

#include <string>

namespace enginetest {

inline std::string shippedRecord(const std::string& fileName) {
    return std::string(TARNSIZE_SOURCE_DIR) + "/install/Rainfall/" + fileName;
}

// A small record or file made for the engine's tests (tests/engine/data).
inline std::string fixture(const std::string& name) {
    return std::string(TARNSIZE_SOURCE_DIR) + "/tests/engine/data/" + name;
}

} // namespace enginetest

#endif
