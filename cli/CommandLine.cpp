#include "cli/CommandLine.h"

#include "cli/CommandArguments.h"
#include "cli/DesignTableCommand.h"
#include "cli/GraphCommand.h"
#include "cli/ReportCommand.h"
#include "core/common/Message.h"

namespace tarnsize::cli {

namespace {

const char* const kUsage =
    "Usage: tarnsize-cli <command> [options]\n"
    "\n"
    "Sizes a separator for one drainage site by continuous simulation, without windows.\n"
    "\n"
    "Commands:\n"
    "  stations   list the rainfall stations; stations check|add|delete for one record or station\n"
    "  new        write a new project file for a site and a station\n"
    "  size       run a project's simulation and print its design summary\n"
    "  graph      render one series of a time-series file as an image\n"
    "  report     run a project and write its brief or detailed report as PDF\n"
    "  design-table  make a station's design table (.tbl) and its PDF document\n"
    "\n"
    "Run 'tarnsize-cli <command> --help' for a command's options.\n";

} // namespace

QString TerminalText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : WithArgumentNames(text))
        if (c.category() != QChar::Other_Control) shown += c;
    return shown;
}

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
    const QString command = rest.first();
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        context.out << kUsage;
        context.out.flush();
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

} // namespace tarnsize::cli
