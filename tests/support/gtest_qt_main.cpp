// Test main for tests that need a QApplication: widgets, fonts, painting, Qt SQL.
// gtest_discover_tests runs the binary without the test's ENVIRONMENT, so the offscreen platform is
// chosen here when no platform is set, and a machine without a desktop session (a build host, CI) gets
// a private runtime folder, so that Qt does not warn about a missing XDG_RUNTIME_DIR.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir runtime; // created owner-only, as Qt wants a runtime folder; removed at the end
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr && runtime.isValid())
        setenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
