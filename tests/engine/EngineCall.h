// A test harness around the C routine: every argument of one call with the project defaults of a new
// site, editable field by field, and a recording host.
#ifndef TESTS_ENGINE_ENGINE_CALL_H
#define TESTS_ENGINE_ENGINE_CALL_H

#include "engine/sedsim.h"
#include "tests/engine/ShippedRecords.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace enginetest {

struct HostRecord;
inline HostRecord*& currentRecord() {
    static HostRecord* r = nullptr;
    return r;
}

// What the host saw during a call. A record registered with installRecordingHost unregisters the host
// when it goes out of scope, so a test that stops early leaves no host pointing at a dead record.
struct HostRecord {
    std::vector<std::string> errors;  // "title|text|button"
    std::vector<std::string> opened;  // "window title|title text|left|right|min|max"
    std::vector<std::string> updates; // "title text|caption|value|position"
    int closed = 0;
    bool closedBeforeError = false;

    HostRecord() = default;
    HostRecord(const HostRecord&) = default;
    HostRecord& operator=(const HostRecord&) = default;
    ~HostRecord() {
        if (currentRecord() == this) {
            sedsim_set_host(nullptr);
            currentRecord() = nullptr;
        }
    }
};

inline void installRecordingHost(HostRecord& record) {
    currentRecord() = &record;
    SedsimHost host{};
    host.context = &record;
    host.progress_open = [](void* c, const char* w, const char* t, const char* l, const char* r, int32_t a, int32_t b) {
        static_cast<HostRecord*>(c)->opened.push_back(std::string(w) + "|" + t + "|" + l + "|" + r + "|" +
                                                      std::to_string(a) + "|" + std::to_string(b));
    };
    host.progress_update = [](void* c, const char* t, const char* cap, const char* v, int32_t p) {
        static_cast<HostRecord*>(c)->updates.push_back(std::string(t) + "|" + cap + "|" + v + "|" + std::to_string(p));
    };
    host.progress_close = [](void* c) { ++static_cast<HostRecord*>(c)->closed; };
    host.error_dialog = [](void* c, const char* title, const char* text, const char* button) {
        auto* r = static_cast<HostRecord*>(c);
        r->closedBeforeError = r->closed > 0 || r->opened.empty();
        r->errors.push_back(std::string(title) + "|" + text + "|" + button);
    };
    sedsim_set_host(&host);
}

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One call's arguments. Defaults: a new US project of the default site (2 ac, 70 % impervious), the
// "OK-110" particle distribution, build-up/wash-off loading, no storage, no splitter, the 2013
// Colorado 15-minute record, output in a fresh folder.
struct EngineCall {
    std::filesystem::path folder;
    std::string rainfallFilePath, reportFilePath, designTableFilePath,
        rainfallFileName = "051443_15M_2013.ndc", distributor = "Dostra", brandName = "Brennex", edition = "CD",
        versionText = "1.0.0", region = "United States", units = "US", projectName = "Test site", projectNumber = "T-1",
        projectLocation = "Here", designerCompany = "Co", designerContact = "Me", projectDate = "2026-12-12",
        designNotes = "", stationLocation = "Station", latitude = "40", longitude = "-105";
    float elevation = 5000;
    std::array<float, 13> site{
        2.0f,  70.0f, 2.0f * std::sqrt(2.0f * 43560.0f), 0.02f, 0.2f, 2.0f, 2.44f, 0.4f, 0.00055f, 0.01f, 4.05f / 25.4f,
        0.25f, 0.015f};
    std::array<int32_t, 14> integers{0, 1, 12, 7, 2013, 2013, 0, 0, 0, 0, 0, 0, 0, 0};
    int32_t particleCount = 7;
    int32_t storagePointCount = 1;
    std::array<float, 11> loading{0.057f, 0.04f, 1.1f, 400, 125, 125, 0.4f, 0.2f, 0.08f, 1.15f, 0};
    std::array<float, 30> specificGravity{2.65f, 2.65f, 2.65f, 2.65f, 2.65f, 2.65f, 2.65f};
    std::array<float, 30> particleSize{1, 53, 75, 88, 106, 125, 150};
    std::array<float, 30> particlePercent{0, 3, 15, 25, 40.8f, 15, 1};
    std::array<float, 30> settlingVelocity{0.0012f, 0.0068f, 0.0132f, 0.0178f, 0.0252f, 0.0341f, 0.0471f};
    std::array<float, 20> storage{};
    std::array<float, 20> discharge{};
    float diverterMaxFlow = 9999999;
    float dryWeatherFlow = 0;
    float peakIntensity = 0;
    std::array<float, 12> runoffTreated{};
    std::array<float, 12> modelRemoval{};
    SedsimRunSummary summary{};

    // A folder of its own per call (name, process and count), removed with the call.
    explicit EngineCall(const std::string& testName) {
        static int calls = 0;
        folder = std::filesystem::temp_directory_path() /
                 ("sedsim-test-" + testName + "-" + std::to_string(getpid()) + "-" + std::to_string(++calls));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Copies of the call share the folder; the last one removes it.
        folderOwner_ = std::shared_ptr<void>(nullptr, [f = folder](void*) {
            std::error_code ec;
            std::filesystem::remove_all(f, ec);
        });
        reportFilePath = (folder / "temp.out").string();
        designTableFilePath = (folder / "CO0001.tbl").string();
        rainfallFilePath = shippedRecord("CO1443.ndc"); // 051443_15M_2013.ndc as shipped
        runoffTreated.fill(-1);
        modelRemoval.fill(-1);
    }

    // Switches to metric inputs of the same default site (1 ha unless set after).
    void useMetric(float areaHa) {
        units = "Metric";
        site = {areaHa,  70.0f,  2.0f * std::sqrt(areaHa * 10000.0f),
                0.508f,  5.08f,  2.0f,
                61.976f, 10.16f, 0.00055f,
                0.01f,   4.05f,  0.25f,
                0.015f};
    }

    void run() {
        std::string t[20] = {rainfallFilePath, reportFilePath, designTableFilePath, rainfallFileName, distributor,
                             brandName,        edition,        versionText,         region,           units,
                             projectName,      projectNumber,  projectLocation,     designerCompany,  designerContact,
                             projectDate,      designNotes,    stationLocation,     latitude,         longitude};
        std::vector<char> b[20];
        for (int i = 0; i < 20; ++i) b[i].assign(t[i].begin(), t[i].end()), b[i].push_back('\0');
        // With textsReadOnly the texts are passed from a read-only page, as constant texts of a C caller.
        char* readOnly = nullptr;
        size_t readOnlyBytes = 0;
        char* texts[20];
        for (int i = 0; i < 20; ++i) texts[i] = b[i].data();
        if (textsReadOnly) {
            for (int i = 0; i < 20; ++i) readOnlyBytes += b[i].size();
            readOnly = static_cast<char*>(
                mmap(nullptr, readOnlyBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
            char* at = readOnly;
            for (int i = 0; i < 20; ++i) {
                std::memcpy(at, b[i].data(), b[i].size());
                texts[i] = at;
                at += b[i].size();
            }
            mprotect(readOnly, readOnlyBytes, PROT_READ);
        }
        auto L = [&](int i) { return static_cast<int32_t>(t[i].size()); };
        sedsim_ex(texts[0], L(0), texts[1], L(1), texts[2], L(2), texts[3], L(3), texts[4], L(4), texts[5], L(5),
                  texts[6], L(6), texts[7], L(7), texts[8], L(8), texts[9], L(9), texts[10], L(10), texts[11], L(11),
                  texts[12], L(12), texts[13], L(13), texts[14], L(14), texts[15], L(15), texts[16], L(16), texts[17],
                  L(17), texts[18], L(18), texts[19], L(19), &elevation, site.data(), integers.data(), &particleCount,
                  &storagePointCount, loading.data(), specificGravity.data(), particleSize.data(),
                  particlePercent.data(), settlingVelocity.data(), storage.data(), discharge.data(), &diverterMaxFlow,
                  &dryWeatherFlow, &peakIntensity, runoffTreated.data(), modelRemoval.data(), &summary);
        for (int i = 0; i < 20; ++i) textsAfter[i] = std::string(texts[i], t[i].size());
        if (readOnly) munmap(readOnly, readOnlyBytes);
    }
    bool textsReadOnly = false;
    std::string textsAfter[20];

private:
    std::shared_ptr<void> folderOwner_;
};

} // namespace enginetest

#endif
