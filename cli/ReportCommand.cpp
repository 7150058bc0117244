/*
 * Runs one project's simulation and writes its brief or detailed report as a PDF, checking the
 * options and the output path before the long run. RunReportCommand loads the installation and the
 * project, takes the work folder's lock and runs SimulationRun with a ConsoleHost for progress. It
 * then passes the working files, a temporary picture folder and the PDF path to the report
 * builder. An InterruptionScope spans the lock wait, the run and the report build, and failures
 * there go through ExitCodeAfterInterruption, so a stopped command ends with 128 plus the signal.
 */
#include "cli/ReportCommand.h"

#include "cli/CliStartup.h"
#include "cli/CommandInputs.h"
#include "cli/CommandOptions.h"
#include "cli/ConsoleHost.h"
#include "cli/Interruption.h"
#include "core/common/ProgressSink.h"
#include "core/common/RegularFile.h"
#include "core/project/ProjectFile.h"
#include "core/reports/ReportBuilder.h"
#include "core/reports/ReportFileName.h"
#include "core/run/EngineLibrary.h"
#include "core/run/SimulationRun.h"
#include "core/run/WorkFolderLock.h"
#include "core/startup/UserDataFolder.h"
#include "core/startup/WorkFolder.h"
#include "render/ReportGraphRenderer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tarnsize::cli {

namespace {

const QString kReportCommand = QStringLiteral("report");

} // namespace

int RunReportCommand(const QStringList& arguments, CliContext& context) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("PROJECT.bzp"), QStringLiteral("The project file to report on."));
    const QCommandLineOption brief(QStringLiteral("brief"), QStringLiteral("Write the brief report."));
    const QCommandLineOption detailed(QStringLiteral("detailed"),
                                      QStringLiteral("Write the detailed report (with graphs)."));
    const QCommandLineOption output(
        QStringList{QStringLiteral("o"), QStringLiteral("output")},
        QStringLiteral("The PDF file to write (default: the next free tempNNN.pdf in the user data folder)."),
        QStringLiteral("OUT.pdf"));
    const QCommandLineOption installDir = InstallDirOption();
    const QCommandLineOption workDir(
        QStringLiteral("work-dir"),
        QStringLiteral("Folder for the run's working files (default: the installation's Rainfall "
                       "folder); give each run beside another its own."),
        QStringLiteral("DIR"));
    parser.addOptions({brief, detailed, output, installDir, workDir});
    if (auto done =
            ParseCommand(parser, arguments, context, kReportCommand,
                         QStringLiteral("Runs the project's simulation and writes its brief or detailed engineering "
                                        "report as PDF."),
                         1)) {
        return *done;
    }
    // Exactly one of the two must be given: both set, or neither set, compare equal and are
    // refused.
    if (parser.isSet(brief) == parser.isSet(detailed)) {
        return Fail(context, kReportCommand,
                    QStringLiteral("give one of --brief and --detailed (try tarnsize-cli report --help)"), kExitUsage);
    }
    const QString projectPath = parser.positionalArguments().first();
    QString pdfPath;
    if (parser.isSet(output)) {
        // Checked before the run: a run of many minutes should not end on a name that cannot be written.
        const QString named = parser.value(output);
        const QFileInfo out(named);
        // The folder case is tested first, so a directory name gets the usage message rather than
        // a write error.
        if (out.isDir())
            return Fail(context, kReportCommand,
                        QStringLiteral("-o %1 is a folder; give the name of the PDF file to write").arg(named),
                        kExitUsage);
        // absoluteDir resolves a relative name against the current folder, e.g. "out/r.pdf" checks
        // that ./out exists.
        if (!out.absoluteDir().exists())
            return Fail(context, kReportCommand, QStringLiteral("the folder of %1 does not exist").arg(named));
        // An existing name that is not a regular file is refused, in NotARegularFile's words when
        // it gives any, else "is not a file".
        if (out.exists() && !out.isFile())
            return Fail(context, kReportCommand,
                        QStringLiteral("-o %1 %2; give the name of the PDF file to write")
                            .arg(named, NotARegularFile(named).value_or(QStringLiteral("is not a file"))),
                        kExitUsage);
        if (!QFileInfo(out.absolutePath()).isWritable())
            return Fail(context, kReportCommand,
                        QStringLiteral("the folder of %1 cannot be written (permission denied)").arg(named));
        // The absolute path is kept; the report is written there, not at a reserved name.
        pdfPath = out.absoluteFilePath();
    }

    std::optional<CliStartup> startup =
        StartUp(context, kReportCommand, parser.isSet(installDir) ? parser.value(installDir) : QString());
    if (!startup) return kExitFailure;
    Project& project = startup->project;
    const QString install = startup->install.path();
    // The project is read into startup->project, so the reference `project` holds the file's
    // values from here on.
    if (!ReadCommandProject(context, kReportCommand, *startup, projectPath)) return kExitFailure;
    const QString templatePath =
        install + QStringLiteral("/") + (parser.isSet(brief) ? kBriefTemplateName : kDetailedTemplateName);
    // Only an explicit -o can clash with an input. The run's inputs are joined by the chosen
    // template, so -o cannot name the template the report reads.
    if (!pdfPath.isEmpty()) {
        QList<CommandInput> inputs = RunInputs(projectPath, project, install, startup->install.databasePath());
        inputs.append({QStringLiteral("the report's template"), templatePath});
        if (auto clash = OutputIsAnInput(QStringLiteral("-o"), parser.value(output), inputs))
            return Fail(context, kReportCommand, *clash, kExitUsage);
    }

    const std::optional<QString> workFolder = CommandWorkFolder(
        context, kReportCommand, parser.isSet(workDir) ? parser.value(workDir) : QString(), WorkFolder(install));
    if (!workFolder) return kExitFailure;
    const RunFolders folders{install, *workFolder};
    // The run and the report read from its files hold the work folder's lock together: a run of another
    // project in the same folder cannot put its files in between.
    const InterruptionScope interruption;
    WorkFolderLock folderLock;
    // The lock is taken only when the working folder exists or could be made; otherwise no lock is
    // held for the run.
    if (QDir().mkpath(folders.workingFolder())) {
        if (auto problem = folderLock.acquire(folders.workingFolder(),
                                              WorkFolderWaitNotice(context, kReportCommand, folders.workingFolder()),
                                              [] { return InterruptionSignal() != 0; }))
            return ExitCodeAfterInterruption(Fail(context, kReportCommand, *problem));
    }
    EngineLibrary engine(context.programFolder);
    ConsoleHost host(context.err, context.interactive);
    SimulationRun run(engine, folders, &host);
    const RunOutcome outcome = run.run(project, startup->edition.ShowOilLine, startup->mainLineCode());
    // The progress display is closed before any message below is written to err.
    host.progressClose();
    if (!outcome.completed())
        return ExitCodeAfterInterruption(
            Fail(context, kReportCommand, RunProblemText(outcome.message, QStringLiteral("the run failed"))));

    // A run can complete even though a signal arrived. The report is then skipped and the exit
    // code is 128 plus the signal, e.g. 130 after Ctrl-C.
    if (InterruptionSignal() != 0) return ExitCodeAfterInterruption(kExitFailure);
    if (outcome.continuityWarning) {
        context.err << "tarnsize-cli report: warning: " << *outcome.continuityWarning << '\n';
        context.err.flush();
    }

    // The graph pictures go to a private folder, removed with them: reports written side by side do not
    // share them, and none is left behind. Without -o the PDF takes the next free name in the user data
    // folder.
    QTemporaryDir pictures;
    if (!pictures.isValid())
        return Fail(context, kReportCommand,
                    QStringLiteral("no folder for the report's graph pictures: %1").arg(pictures.errorString()));
    const QString userData = UserDataFolder(install);
    const bool reserved = pdfPath.isEmpty();
    // ReserveReportFileName returns an empty path when temp000.pdf to temp999.pdf are all taken.
    // The file it creates holds the name until the builder writes it.
    if (reserved) pdfPath = ReserveReportFileName(userData, QStringLiteral(".pdf"));
    if (pdfPath.isEmpty())
        return Fail(context, kReportCommand,
                    QStringLiteral("the user data folder %1 has no free report name (temp000.pdf "
                                   "to temp999.pdf are taken)")
                        .arg(userData));
    SilentProgressSink progress;
    ReportGraphRenderer graphs;
    // `pictures` must outlive the build, because QTemporaryDir deletes the folder and its pictures
    // when it is destroyed at return.
    ReportContext report{project,         startup->edition, install, folders.workingFolder(),
                         pictures.path(), &progress,        &graphs, pdfPath};
    const ReportResult result =
        parser.isSet(brief) ? BuildBriefReport(report, templatePath) : BuildDetailedReport(report, templatePath);
    // Only the reserved name's file is removed on failure; a file named with -o is not.
    if (!result.ok() && reserved) QFile::remove(pdfPath); // the empty file that held the name
    if (!result.ok())
        return ExitCodeAfterInterruption(
            Fail(context, kReportCommand, ReportFailed().text + QStringLiteral(" ") + result.problem));
    context.out << "Wrote " << QDir::toNativeSeparators(result.pdfPath) << '\n';
    context.out.flush();
    // A signal during the layout: the document is whole, and the exit code says that the command was stopped.
    return ExitCodeAfterInterruption(kExitOk);
}

} // namespace tarnsize::cli
