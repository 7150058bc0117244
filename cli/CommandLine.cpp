#include "cli/CommandLine.h"

#include "cli/CommandArguments.h"
#include "cli/DesignTableCommand.h"
#include "cli/GraphCommand.h"
#include "cli/ReportCommand.h"
#include "core/common/Message.h"

namespace tarnsize::cli {

namespace {

// What --help prints, and the text the manual page tarnsize-cli(1) is made from at build time (every
// command of the list is asked for its own --help there too).
const char* const kUsage =
    "Usage: tarnsize-cli <command> [options]\n"
    "\n"
    "Sizes a separator for one drainage site by continuous simulation, without windows.\n"
    "\n"
    "Commands:\n"
    "  stations         list the rainfall stations of the installation\n"
    "  stations check   show what a rainfall record file holds\n"
    "  stations add     add a station to the installation from its record file\n"
    "  stations delete  remove a station from the installation\n"
    "  new              write a new project file for a site and a station\n"
    "  size             run a project's simulation and print its design summary\n"
    "  graph            render one series of a time-series file as an image\n"
    "  report           run a project and write its brief or detailed report as PDF\n"
    "  design-table     make a station's design table (.tbl) and its PDF document\n"
    "\n"
    "Run 'tarnsize-cli <command> --help' for a command's options.\n"
    "\n"
    "Exit status:\n"
    "  0  done\n"
    "  1  the command failed: one line on standard error says why, and nothing is written\n"
    "  2  the command line is wrong (an unknown command or option, a missing or malformed value)\n"
    "\n"
    "Environment:\n"
    "  TARNSIZE_HOME         the installation folder when --install-dir is not given (default: the\n"
    "                        program's folder)\n"
    "  TARNSIZE_QT_MESSAGES  when set, Qt's own warnings are printed on standard error too\n"
    "  QT_QPA_PLATFORM       graph, report and design-table draw off screen unless it names a platform\n"
    "\n"
    "Files:\n"
    "  Sizing.db                     the installation database (stations, models, particle size\n"
    "                                distributions), in the installation folder (/usr/lib/tarnsize when\n"
    "                                installed from the package)\n"
    "  Rainfall/                     the stations' record files (.ndc), in the installation folder; a run's\n"
    "                                working files (temp.out, temp.tsf, rain.tsf, tss.tsf) go there too when\n"
    "                                it can be written and no --work-dir is given\n"
    "  ~/.local/share/tarnsize-cli/  the working files when the Rainfall folder cannot be written\n"
    "\n"
    "Example:\n"
    "  $ tarnsize-cli stations\n"
    "  $ tarnsize-cli new site.bzp --station 3005 --area 2 --imperviousness 80 --target 80\n"
    "  $ tarnsize-cli size site.bzp\n"
    "  $ tarnsize-cli size site.bzp --scenarios --json > site-scenarios.json\n"
    "  $ tarnsize-cli report site.bzp --brief -o site.pdf\n";

// The one sanitiser of what reaches the terminal: every control character (escape sequences, bells,
// carriage returns) goes; `keepLines` keeps the line feeds and tabs that lay out a command's output.
QString WithoutControlCharacters(const QString& text, bool keepLines) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : WithArgumentNames(text)) {
        const bool layout = keepLines && (c == u'\n' || c == u'\t');
        if (layout || c.category() != QChar::Other_Control) shown += c;
    }
    return shown;
}

// The command as its messages name it ("size", "stations check").
QString CommandName(const QStringList& rest) {
    const QString command = rest.value(0);
    const QString sub = rest.value(1);
    if (command == QLatin1String("stations") &&
        (sub == QLatin1String("check") || sub == QLatin1String("add") || sub == QLatin1String("delete")))
        return command + u' ' + sub;
    return command;
}

int RunCommand(const QStringList& rest, CliContext& context) {
    const QString command = rest.first();
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        context.out << kUsage;
        return kExitOk;
    }
    if (command == QLatin1String("stations")) return RunStationsCommand(rest, context);
    if (command == QLatin1String("new")) return RunNewCommand(rest, context);
    if (command == QLatin1String("size")) return RunSizeCommand(rest, context);
    if (command == QLatin1String("report")) return RunReportCommand(rest, context);
    if (command == QLatin1String("design-table")) return RunDesignTableCommand(rest, context);
    if (command == QLatin1String("graph")) return RunGraphCommand(rest.mid(1), context.out, context.err);
    return Fail(context, QString(), QStringLiteral("unknown command \"%1\" (try tarnsize-cli --help)").arg(command),
                kExitUsage);
}

// Writes what the command printed to standard output, through the sanitiser, and makes sure it got
// there: a full disk or a closed pipe turns a command that succeeded into a failure, never an exit 0
// with its results lost.
int PrintCommandOutput(CliContext& context, const QString& command, const QString& printed, int exitCode) {
    context.out << TerminalLines(printed);
    context.out.flush();
    if (context.out.status() == QTextStream::Ok) return exitCode;
    const QIODevice* device = context.out.device();
    const QString reason = device && !device->errorString().isEmpty() && device->errorString() != "Unknown error"
                               ? device->errorString()
                               : QStringLiteral("the write failed");
    Fail(context, command,
         QStringLiteral("standard output could not be written (%1): the command's output is incomplete").arg(reason));
    return exitCode == kExitOk ? kExitFailure : exitCode;
}

} // namespace

QString TerminalText(const QString& text) { return WithoutControlCharacters(text, false); }

QString TerminalLines(const QString& text) { return WithoutControlCharacters(text, true); }

int Fail(CliContext& context, const QString& command, const QString& text, int exitCode) {
    // Line breaks fold to blanks first; every other control character goes.
    Message line{QString(), text};
    context.err << "tarnsize-cli";
    if (!command.isEmpty()) context.err << ' ' << command;
    context.err << ": " << TerminalText(line.oneLine()) << '\n';
    context.err.flush();
    return exitCode;
}

int RunCommandLine(const QStringList& arguments, CliContext& context) {
    const QStringList rest = arguments.mid(1);
    if (rest.isEmpty()) {
        return Fail(context, QString(), QStringLiteral("no command given (try tarnsize-cli --help)"), kExitUsage);
    }
    // The command prints into a buffer; its output reaches standard output in one place.
    QString printed;
    QTextStream buffer(&printed);
    CliContext commandContext{buffer, context.err, context.programFolder, context.interactive};
    const int exitCode = RunCommand(rest, commandContext);
    buffer.flush();
    return PrintCommandOutput(context, CommandName(rest), printed, exitCode);
}

} // namespace tarnsize::cli
