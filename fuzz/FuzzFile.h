// The readers that take a path get the fuzzer's bytes through one file of this process, rewritten for
// every input (in memory where /dev/shm exists).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace fuzzing {

inline const std::string& scratchPath(const char* suffix) {
    static const std::string path = [suffix] {
        const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(folder) + "/tarnsize-fuzz-" + std::to_string(getpid()) + suffix;
    }();
    return path;
}

// Writes `data` to the scratch file; false when it cannot be written.
inline bool writeScratch(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

} // namespace fuzzing
