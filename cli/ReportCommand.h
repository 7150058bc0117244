#pragma once
// tarnsize-cli report PROJECT.bzp --brief|--detailed [-o OUT.pdf] [--work-dir DIR] [--install-dir DIR]
// Runs the project's simulation and writes its brief or detailed report as PDF (batch reporting for
// many sites). Without -o the report takes the next free name "temp" + NNN + ".pdf" in the user data
// folder. Prints the path of the report written.
#include "cli/CommandLine.h"

namespace tarnsize::cli {

// `arguments` starts with the command's name. Needs a QApplication (the graph control draws the
// detailed report's graphs; the offscreen platform will do).
int RunReportCommand(const QStringList& arguments, CliContext& context);

} // namespace tarnsize::cli
