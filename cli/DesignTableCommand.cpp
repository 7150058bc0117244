/*
 * The design-table command checks its options, starts up the installation and reads the project,
 * then picks the work folder and the folder the table goes to. Before the run starts, it refuses
 * an -o that names any file the run or the document reads. DesignTableRun then runs with a
 * ConsoleHost for progress and an InterruptionScope for Ctrl-C. The table's path is printed, and
 * unless --tbl-only is given the PDF document is built from that table and its path printed too.
 * The project must be read before the inputs are listed, because the inputs include the station it
 * names.
 */
#include "cli/DesignTableCommand.h"

#include "cli/CliStartup.h"
#include "cli/CommandInputs.h"
#include "cli/CommandOptions.h"
#include "cli/ConsoleHost.h"
#include "cli/Interruption.h"
#include "core/project/ProjectFile.h"
#include "core/reports/DesignTableDocuments.h"
#include "core/run/DesignTableRun.h"
#include "core/run/EngineLibrary.h"
#include "core/startup/WorkFolder.h"
#include "core/stations/StationFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace tarnsize::cli {

namespace {

const QString kDesignTableCommand = QStringLiteral("design-table");

} // namespace

// Prints on standard output only the paths written, the table first and then the document; timing
// and errors go to standard error.
int RunDesignTableCommand(const QStringList& arguments, CliContext& context) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("PROJECT.bzp"),
                                 QStringLiteral("The project whose station and inputs the table uses."));
    const QCommandLineOption detailed(
        QStringLiteral("detailed"),
        QStringLiteral("Build the detailed design table (every model's runoff treated and TSS "
                       "removal per drainage area) instead of the design table."));
    const QCommandLineOption output(
        QStringList{QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("Where the PDF document goes (default: STATION-design-table.pdf or "
                       "STATION-detailed-design-table.pdf in the work folder, else the current folder)."),
        QStringLiteral("OUT.pdf"));
    const QCommandLineOption tblOnly(QStringLiteral("tbl-only"),
                                     QStringLiteral("Write the station's .tbl file only, no document."));
    const QCommandLineOption workDir(
        QStringLiteral("work-dir"),
        QStringLiteral("Folder of this run's working files and .tbl file (default: the installation's "
                       "Rainfall folder and the installation folder); give each run beside another its own."),
        QStringLiteral("DIR"));
    const QCommandLineOption installDir = InstallDirOption();
    parser.addOptions({detailed, output, tblOnly, workDir, installDir});
    if (auto done = ParseCommand(
            parser, arguments, context, kDesignTableCommand,
            QStringLiteral("Runs the project's rainfall station over 74 drainage areas, each fully "
                           "impervious, writes the station's design-table file (.tbl) and builds the design "
                           "table document from it. Prints the paths written."),
            1)) {
        return *done;
    }
    // --tbl-only writes no document, so an output path or the detailed kind would have nothing to
    // act on; this is a usage error (exit 2).
    if (parser.isSet(tblOnly) && (parser.isSet(output) || parser.isSet(detailed))) {
        return Fail(context, kDesignTableCommand,
                    QStringLiteral("--tbl-only builds no document: leave out -o and --detailed"), kExitUsage);
    }
    const QString projectPath = parser.positionalArguments().first();
    std::optional<CliStartup> startup =
        StartUp(context, kDesignTableCommand, parser.isSet(installDir) ? parser.value(installDir) : QString());
    if (!startup) return kExitFailure;
    Project& project = startup->project;
    const QString install = startup->install.path();

    if (!ReadCommandProject(context, kDesignTableCommand, *startup, projectPath)) return kExitFailure;

    // Without --work-dir the working files go where the other commands put theirs (the installation's
    // Rainfall folder, else the user's data folder), and the table beside the shipped ones when the
    // installation can be written, else into that same folder of the user's.
    const bool workGiven = parser.isSet(workDir);
    const std::optional<QString> workFolder = CommandWorkFolder(
        context, kDesignTableCommand, workGiven ? parser.value(workDir) : QString(), WorkFolder(install));
    if (!workFolder) return kExitFailure;
    const QString work = *workFolder;
    // An empty table folder means the run keeps the table in the installation, beside the shipped
    // ones. For example, with no --work-dir and an installation that can be written, this is
    // empty; with --work-dir or a read-only installation, the table goes into the work folder.
    const QString tableFolder = workGiven || !IsWritableFolder(install) ? work : QString();
    const bool isDetailed = parser.isSet(detailed);
    // Worked out before the -o check, so that the template is among the files the output may not
    // replace.
    const QString templatePath = QDir(install).filePath(
        DesignTableTemplateName(isDetailed ? DesignTableKind::Detailed : DesignTableKind::Summary));
    // This check runs before anything is written, so a clashing -o fails without running the
    // engine.
    if (parser.isSet(output)) {
        QList<CommandInput> inputs = RunInputs(projectPath, project, install, startup->install.databasePath());
        inputs.append({QStringLiteral("the document's template"), templatePath});
        // The station's table, which the run replaces and the document is built from (where the run
        // keeps it: the work folder, else the installation).
        if (auto table = StationFiles::DesignTableFilePath(tableFolder.isEmpty() ? install : tableFolder,
                                                           project.StationCode, project.StationId))
            inputs.append({QStringLiteral("the station's design table"), *table});
        if (auto clash = OutputIsAnInput(QStringLiteral("-o"), parser.value(output), inputs))
            return Fail(context, kDesignTableCommand, *clash, kExitUsage);
    }
    // The work folder is created only after every check has passed.
    if (!QDir().mkpath(work)) {
        return Fail(context, kDesignTableCommand, QStringLiteral("The work folder %1 cannot be created.").arg(work));
    }
    EngineLibrary engine(context.programFolder);
    ConsoleHost host(context.err, context.interactive);
    DesignTableRun run(engine, RunFolders{install, work}, &host, tableFolder);
    run.setWaitNotice(WorkFolderWaitNotice(context, kDesignTableCommand, work));
    // Kept alive until the run returns, so that SIGINT or SIGTERM during the run makes the host's
    // cancelRequested true.
    const InterruptionScope interruption;
    QElapsedTimer clock;
    clock.start();
    const DesignTableOutcome outcome = run.run(project);
    // Ends the progress line with a line break first, so the error or timing line starts on a line
    // of its own.
    host.progressClose();
    if (!outcome.completed()) {
        return ExitCodeAfterInterruption(Fail(
            context, kDesignTableCommand, RunProblemText(outcome.message, QStringLiteral("the design table failed"))));
    }
    // The elapsed time goes to standard error, which keeps standard output to paths alone.
    context.err << "tarnsize-cli design-table: " << QFileInfo(outcome.tablePath).fileName() << " in "
                << QString::number(clock.elapsed() / 1000.0, 'f', 1) << " s\n";
    context.err.flush();
    context.out << outcome.tablePath << '\n';
    if (parser.isSet(tblOnly)) {
        context.out.flush();
        return kExitOk;
    }

    // The document is built from the table the run just wrote: never over it.
    if (parser.isSet(output)) {
        // The first check could use only the path that DesignTableFilePath predicted, and that
        // path may have been none. The path the run actually wrote is checked here against -o
        // before the document is built.
        if (auto clash = OutputIsAnInput(QStringLiteral("-o"), parser.value(output),
                                         {{QStringLiteral("the station's design table"), outcome.tablePath}}))
            return Fail(context, kDesignTableCommand, *clash, kExitUsage);
    }
    // The document's default name comes from the table's file name: "STATION.tbl" gives
    // "STATION-design-table.pdf", or "STATION-detailed-design-table.pdf" with --detailed.
    const QString stem = QFileInfo(outcome.tablePath).completeBaseName();
    DesignTableDocumentSettings settings;
    settings.installFolder = install;
    settings.tablePath = outcome.tablePath;
    settings.contactBlock = startup->edition.ContactBlock;
    settings.contactLine = startup->edition.ContactLine;
    settings.affiliateLogoFile = startup->edition.AffiliateLogoFile;
    // A relative -o is made absolute against the current folder. Without -o, the document goes to
    // the work folder only when --work-dir was given, and otherwise to the current folder, not to
    // the installation's Rainfall folder.
    settings.outputPath = parser.isSet(output)
                              ? QFileInfo(parser.value(output)).absoluteFilePath()
                              : QDir(workGiven ? work : QDir::currentPath())
                                    .filePath(stem + (isDetailed ? QStringLiteral("-detailed-design-table.pdf")
                                                                 : QStringLiteral("-design-table.pdf")));
    const DocumentOutcome document = isDetailed ? BuildDetailedDesignTableReport(project, settings, templatePath)
                                                : BuildDesignTableReport(project, settings, templatePath);
    // The table is already written and its path printed by now, so a failing document still leaves
    // the .tbl file in place.
    if (!document.ok())
        return ExitCodeAfterInterruption(
            Fail(context, kDesignTableCommand, QStringLiteral("Could not generate the report. ") + document.problem));
    context.out << document.path << '\n';
    context.out.flush();
    return kExitOk;
}

} // namespace tarnsize::cli
