#pragma once
// tarnsize-cli: headless sizing over the same logic as the desktop program.
//   tarnsize-cli stations [--install-dir DIR]
//   tarnsize-cli new OUT.bzp --station ID --area A --imperviousness P --target T [options]
//   tarnsize-cli size PROJECT.bzp [--install-dir DIR] [--work-dir DIR] [--json]
//   tarnsize-cli graph FILE.tsf INDEX OUT.(png|jpg|bmp|svg) [options]
// Every command takes --help. Exit status: 0 done, 1 the command failed (one line on standard error,
// nothing written; also when standard output could not take the results), 2 the command line itself
// is wrong.
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace tarnsize::cli {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// What a command needs from its surroundings; main() fills it, tests make their own.
struct CliContext {
    QTextStream& out;         // results (standard output)
    QTextStream& err;         // progress and the error line (standard error)
    QString programFolder;    // where libsedsim.so lies, and the default installation folder
    bool interactive = false; // standard error is a terminal: show the engine's progress line
};

// Runs one command line; `arguments` starts with the program name (as QCoreApplication gives it).
// What the command prints reaches context.out through TerminalLines once it has ended, flushed and
// checked: output that could not be written fails the command.
int RunCommandLine(const QStringList& arguments, CliContext& context);

// The commands; `arguments` starts with the command's name.
int RunStationsCommand(const QStringList& arguments, CliContext& context);
int RunNewCommand(const QStringList& arguments, CliContext& context);
int RunSizeCommand(const QStringList& arguments, CliContext& context);

// `text` as it may go to a terminal: control characters (escape sequences, bells, carriage returns)
// taken out, so that a name read from a file cannot move the cursor or recolour the screen.
QString TerminalText(const QString& text);
// The same for text of several lines: the line feeds and tabs kept. Everything a command prints on
// standard output goes through it (RunCommandLine), JSON included, whose own control characters are
// escaped.
QString TerminalLines(const QString& text);

// Writes "tarnsize-cli <command>: <text>" as one line on standard error (TerminalText) and returns
// `exitCode`.
int Fail(CliContext& context, const QString& command, const QString& text, int exitCode = kExitFailure);

} // namespace tarnsize::cli
