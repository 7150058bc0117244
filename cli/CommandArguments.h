#pragma once
// The command line's arguments as the commands take them. A file name whose bytes are not UTF-8 (a
// name made on a system of another encoding) cannot be held in a QString and opened again from it:
// such an argument that names an existing file is opened here, by its bytes, and handed on as the
// path of that open file ("/proc/self/fd/N"), which every reader opens as the file itself. Messages
// show it by its name again (TerminalText), with the bytes that are not UTF-8 as U+FFFD.
#include <QString>
#include <QStringList>

namespace tarnsize::cli {

// `argv` as the commands take it (see above).
QStringList CommandArguments(int argc, char** argv);

// `text` with the handed-on paths of CommandArguments shown by their names.
QString WithArgumentNames(const QString& text);

} // namespace tarnsize::cli
