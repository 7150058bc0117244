#pragma once
// The installation folder: the folder of the program file by default; the environment variable
// TARNSIZE_HOME, and above it the command-line option --install-dir, name another one (tests, batch
// runs). It holds Sizing.db, the Rainfall folder, templates, help files and documents.
#include "core/common/Message.h"

#include <QString>
#include <QStringList>

namespace tarnsize {

class InstallFolder {
public:
    enum class Source { ProgramFolder, Environment, CommandLine };

    // Chooses the folder: "--install-dir PATH" or "--install-dir=PATH" among `arguments` (the last one
    // given wins), else `tarnsizeHome` when not empty, else `programFolder`. Relative paths are taken
    // from the current directory. Fails (isValid() false, error() set) when the option has no value or
    // the chosen folder does not exist; the error names the folder and where it came from.
    static InstallFolder Resolve(const QStringList& arguments, const QString& tarnsizeHome,
                                 const QString& programFolder);
    // Resolve() with this program's arguments, its TARNSIZE_HOME and its folder (needs a
    // QCoreApplication).
    static InstallFolder ResolveForThisProgram();
    // A folder given directly (tests); not checked.
    static InstallFolder At(const QString& folder);

    bool isValid() const { return error_.isEmpty(); }
    const Message& error() const { return error_; }
    Source source() const { return source_; }

    // Absolute, cleaned path without a trailing "/".
    const QString& path() const { return path_; }
    // path() + "/" + name
    QString filePath(const QString& name) const;
    // path() + "/Rainfall": station records and the run's working files
    QString rainfallFolder() const;
    // path() + "/Sizing.db": the installation database
    QString databasePath() const;

    // Removes "--install-dir PATH" / "--install-dir=PATH" from `arguments` (for a caller that parses
    // the rest itself).
    static QStringList WithoutInstallDirOption(const QStringList& arguments);

private:
    QString path_;
    Source source_ = Source::ProgramFolder;
    Message error_;
};

} // namespace tarnsize
