#pragma once
// A folder of one test's own in the temporary folder, made with a unique name (mkdtemp) and removed
// with everything in it when the object goes, so that two runs of the suite on one host never share a
// file. Standard library only: the engine's tests use it too.
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace tarnsize::testing {

class ScratchFolder {
public:
    // `stem` names the folder for a reader of the temporary folder ("sedsim-massbalance-Xa3k9Q").
    explicit ScratchFolder(const std::string& stem) {
        std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchFolder() {
        if (path_.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when the folder could not be made.
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace tarnsize::testing
