/*
 * Shared option handling for the commands: the --install-dir option, a QCommandLineParser run over
 * one command's arguments with --help added, and the reading of number options. A command first
 * adds its options and positional arguments to the parser, then calls ParseCommand, which gives
 * back an exit code to return at once or nothing to go on. NumberOption is called after that, once
 * per option; a bad value is reported through Fail and the caller's `failed` flag.
 */
#include "cli/CommandOptions.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace tarnsize::cli {

QCommandLineOption InstallDirOption() {
    return QCommandLineOption(
        QStringLiteral("install-dir"),
        QStringLiteral("Installation folder (default: TARNSIZE_HOME, else the program's folder)."),
        QStringLiteral("DIR"));
}

std::optional<int> ParseCommand(QCommandLineParser& parser, const QStringList& arguments, CliContext& context,
                                const QString& command, const QString& description, int positionalCount) {
    parser.setApplicationDescription(description);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help."));
    parser.addOption(help);
    // The parser takes the first element as the program's name and not as a positional argument,
    // so the command's own name is never counted among the positional arguments.
    QStringList withProgram = arguments;
    withProgram[0] = QStringLiteral("tarnsize-cli ") + command;
    if (!parser.parse(withProgram)) return Fail(context, command, parser.errorText(), kExitUsage);
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        // The help names the program as the user types it.
        text.replace(QRegularExpression(QStringLiteral("^Usage: \\S+")),
                     QStringLiteral("Usage: tarnsize-cli ") + command);
        context.out << text;
        context.out.flush();
        return kExitOk;
    }
    // The count must match exactly: design-table passes 1, so both no project and two projects are
    // refused with exit 2.
    if (parser.positionalArguments().size() != positionalCount) {
        return Fail(context, command,
                    QStringLiteral("expected %1 argument(s), got %2 (try tarnsize-cli %3 --help)")
                        .arg(positionalCount)
                        .arg(parser.positionalArguments().size())
                        .arg(command),
                    kExitUsage);
    }
    return std::nullopt;
}

std::optional<double> NumberOption(const QCommandLineParser& parser, const QString& name, CliContext& context,
                                   const QString& command, bool& failed) {
    if (!parser.isSet(name)) return std::nullopt;
    const QString text = parser.value(name).trimmed();
    bool ok = false;
    // The C locale reads "2.5" with a dot whatever the user's locale is.
    const double value = QLocale::c().toDouble(text, &ok);
    // A number too large for a double reads as not ok; one that is a number but overflows is said so.
    const bool overflow =
        !ok && QRegularExpression(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)[eE][+-]?\\d+$")).match(text).hasMatch();
    if (!ok && !overflow) {
        Fail(context, command, QStringLiteral("--%1 needs a number, not \"%2\"").arg(name, parser.value(name)),
             kExitUsage);
        failed = true;
        return std::nullopt;
    }
    // The project keeps its numbers as 32-bit floats.
    if (overflow || !std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        Fail(context, command, QStringLiteral("--%1 %2 is out of range").arg(name, text), kExitUsage);
        failed = true;
        return std::nullopt;
    }
    return value;
}

} // namespace tarnsize::cli
