// tarnsize-cli: the command-line front end. Everything happens in cli/CommandLine.cpp.
#include "cli/CommandArguments.h"
#include "cli/CommandLine.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <unistd.h>

namespace {

// Qt's own diagnostics (the platform's runtime-folder notice, painter warnings) are not the command's
// to print: its errors are its own lines. Critical and fatal ones still reach standard error, as do all
// of them when TARNSIZE_QT_MESSAGES is set.
void QtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    static const bool all = std::getenv("TARNSIZE_QT_MESSAGES") != nullptr;
    if (!all && (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg)) return;
    std::fprintf(stderr, "tarnsize-cli: Qt: %s\n", text.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(QtMessages);
    // "graph" and "report" render with the graph control, a widget, and "design-table" lays out its
    // document with fonts: they need a QApplication, headless here.
    const bool needsWidgets =
        argc > 1 && (std::string_view(argv[1]) == "graph" || std::string_view(argv[1]) == "report" ||
                     std::string_view(argv[1]) == "design-table");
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
    return tarnsize::cli::RunCommandLine(tarnsize::cli::CommandArguments(argc, argv), context);
}
