#include "cli/CommandOptions.h"

#include <QRegularExpression>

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
    bool ok = false;
    const double value = parser.value(name).trimmed().toDouble(&ok);
    if (!ok) {
        Fail(context, command, QStringLiteral("--%1 needs a number, not \"%2\"").arg(name, parser.value(name)),
             kExitUsage);
        failed = true;
        return std::nullopt;
    }
    return value;
}

} // namespace tarnsize::cli
