// Design-table passes run side by side give the file that running them one after the other gives.
#include "engine/EngineHost.h"
#include "engine/RunInputs.h"
#include "engine/Simulation.h"
#include "tests/engine/ShippedRecords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace sedsim;

namespace {

std::string designTable(int threads, const std::string& name) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("sedsim-test-dt-" + name);
    std::filesystem::create_directories(folder);
    RunInputs in;
    in.us = false;
    in.unitsText = "Metric";
    in.region = "Canada";
    in.distributor = "Pellory"; // with the oil line
    in.rainfallFileName = "045242_15M_2013.ndc";
    in.rainfallFilePath = enginetest::shippedRecord("CA5242.ndc");
    in.reportFilePath = (folder / "temp.out").string();
    in.designTableFilePath = (folder / "CA0001.tbl").string();
    const float site[13] = {1, 50, 200, 0.508f, 5.08f, 2, 61.976f, 10.16f, 0.00055f, 0.01f, 4.05f, 0.25f, 0.015f};
    const int integers[14] = {0, 1, 12, 2, 2013, 2013, 0, 0, 0, 0, 0, 1, 0, 0};
    const float loading[11] = {0.057f, 0.04f, 1.1f, 400, 125, 125, 0.4f, 0.2f, 0.08f, 1.15f, 0};
    const float sg[2] = {2.65f, 2.65f}, size[2] = {20, 150}, pct[2] = {50, 50};
    const float storage[1] = {0}, discharge[1] = {0};
    RawArguments raw{100, site, integers, 2, 1, loading, sg, size, pct, storage, discharge, 9999999, 0, 0};
    normaliseUnits(raw, in);
    Simulation simulation(in, EngineHost::current());
    simulation.setWorkerThreads(threads);
    EXPECT_TRUE(simulation.run().completed);
    std::ifstream file(in.designTableFilePath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

TEST(DesignTablePasses, SideBySideGiveTheSameFileAsOneAfterTheOther) {
    const std::string sequential = designTable(1, "sequential");
    const std::string parallel = designTable(2, "parallel");
    EXPECT_EQ(std::count(sequential.begin(), sequential.end(), '\n'), 75);
    EXPECT_EQ(parallel, sequential);
}
