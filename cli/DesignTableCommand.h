#pragma once
// tarnsize-cli design-table PROJECT.bzp [--detailed] [-o OUT.pdf] [--tbl-only] [--work-dir DIR]
//                                       [--install-dir DIR]
// Runs the project's station in the engine's design-table mode (74 drainage areas), keeps the
// station's ".tbl" file and builds the design table document (or with --detailed the detailed one)
// from it. Each run is independent: batch runs give each station its own --work-dir, which then
// holds the working files, the ".tbl" file and (without -o) the document.
#include "cli/CommandLine.h"

namespace tarnsize::cli {

int RunDesignTableCommand(const QStringList& arguments, CliContext& context);

} // namespace tarnsize::cli
