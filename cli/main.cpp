// tarnsize-cli: the command-line front end. Everything happens in cli/CommandLine.cpp.
#include "cli/CommandLine.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <unistd.h>

int main(int argc, char** argv) {
    // "graph" renders with the graph control, a widget, and "design-table" lays out its document with
    // fonts: both need a QApplication, headless here.
    const bool needsWidgets = argc > 1 && (std::string_view(argv[1]) == "graph" || std::string_view(argv[1]) == "design-table");
    std::unique_ptr<QCoreApplication> app;
    if (needsWidgets) {
        if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    tarnsize::cli::CliContext context{out, err, QCoreApplication::applicationDirPath(), isatty(fileno(stderr)) != 0};
    return tarnsize::cli::RunCommandLine(QCoreApplication::arguments(), context);
}
