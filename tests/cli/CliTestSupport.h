#pragma once
// Runs tarnsize-cli's command line in this process, against the built program folder (engine and
// installation data in build/bin), and captures what it prints.
#include "cli/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace tarnsize::cli::testing {

inline const QString kBinDir = QStringLiteral(TARNSIZE_BIN_DIR);

struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
    QStringList errLines() const { return err.split('\n', Qt::SkipEmptyParts); }
};

inline CliResult RunCli(const QStringList& arguments) {
    CliResult result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    CliContext context{out, err, kBinDir, false};
    result.exitCode = RunCommandLine(QStringList{QStringLiteral("tarnsize-cli")} + arguments, context);
    out.flush();
    err.flush();
    return result;
}

// The files a folder holds (recursively), for "nothing was written" checks.
inline QStringList FilesIn(const QString& folder) {
    QStringList files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (info.isDir())
            files += FilesIn(info.filePath());
        else
            files << info.filePath();
    }
    return files;
}

} // namespace tarnsize::cli::testing
