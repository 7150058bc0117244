#pragma once
// Option parsing shared by the commands: QCommandLineParser without its exits, --help on standard
// output, every parse error as one line on standard error.
#include "cli/CommandLine.h"

#include <QCommandLineParser>

#include <optional>

namespace tarnsize::cli {

// Parses `arguments` (starting with the command's name) with `parser` (options and positional
// arguments already added; --help is added here). Returns an exit code when the command is done
// (help printed: 0; a wrong option or a wrong count of positional arguments: 2 with one line on
// standard error), or nothing when the command should run.
std::optional<int> ParseCommand(QCommandLineParser& parser, const QStringList& arguments, CliContext& context,
                                const QString& command, const QString& description, int positionalCount);

// --install-dir DIR, the installation folder a command works on (every command has it).
QCommandLineOption InstallDirOption();

// A number option: nothing when absent; prints the error and sets `failed` when not a number.
std::optional<double> NumberOption(const QCommandLineParser& parser, const QString& name, CliContext& context,
                                   const QString& command, bool& failed);

} // namespace tarnsize::cli
