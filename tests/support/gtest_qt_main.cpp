// Test main for tests that need a QApplication: widgets, fonts, painting, Qt SQL.
// gtest_discover_tests runs the binary without the test's ENVIRONMENT, so the offscreen platform is
// chosen here when no platform is set.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
