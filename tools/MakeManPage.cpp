// Writes a program's manual page (roff, section 1) from the program's own --help, so that the page and
// the help are one text:
//   make_man_page PROGRAM OUT.1 VERSION
// The help is read in blocks separated by blank lines:
//   "Usage: ..." (and the lines indented under it)  -> SYNOPSIS
//   a paragraph of plain lines                       -> the NAME line (the first one) and DESCRIPTION,
//                                                       or the text of the section above it
//   "Heading:" and lines "  term  text" under it     -> the section HEADING, one tagged paragraph a term
//                                                       (a line indented further continues the text)
//   "Example:"                                       -> EXAMPLE, the lines kept as typed
// Every entry of a "Commands:" block is asked for its own help ("PROGRAM stations check --help") and
// becomes a subsection of COMMANDS with its usage, text, options and arguments.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace {

struct HelpEntry {
    QString term;
    QString text;
};

struct HelpSection {
    QString heading;          // without its colon; empty for the text before the first heading
    QStringList paragraphs;   // plain text in the section
    QList<HelpEntry> entries; // "  term  text" lines
    QStringList literal;      // an example's lines, as typed
};

struct Help {
    QStringList usage;
    QList<HelpSection> sections; // the first one has no heading
};

bool IsLiteralHeading(const QString& heading) { return heading.startsWith(QLatin1String("Example")); }

Help ParseHelp(const QString& text) {
    Help help;
    help.sections.append(HelpSection{});
    const QStringList lines = text.split(QLatin1Char('\n'));
    static const QRegularExpression entryLine(QStringLiteral("^ {1,4}(\\S.*?)(?: {2,}(\\S.*))?$"));
    bool inUsage = false;
    bool inParagraph = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i);
        HelpSection& section = help.sections.last();
        if (line.trimmed().isEmpty()) {
            inUsage = inParagraph = false;
            continue;
        }
        if (line.startsWith(QLatin1String("Usage: "))) {
            help.usage << line.mid(7).trimmed();
            inUsage = true;
            continue;
        }
        if (inUsage && line.at(0).isSpace()) {
            help.usage << line.trimmed();
            continue;
        }
        inUsage = false;
        const bool indented = line.at(0).isSpace();
        if (!indented && line.endsWith(QLatin1Char(':')) && i + 1 < lines.size() && !lines.at(i + 1).isEmpty() &&
            lines.at(i + 1).at(0).isSpace()) {
            help.sections.append(HelpSection{line.chopped(1), {}, {}, {}});
            inParagraph = false;
            continue;
        }
        if (!indented) {
            if (inParagraph)
                section.paragraphs.last() += QLatin1Char(' ') + line.trimmed();
            else
                section.paragraphs << line.trimmed();
            inParagraph = true;
            continue;
        }
        if (IsLiteralHeading(section.heading)) {
            section.literal << line.mid(2);
            continue;
        }
        const QRegularExpressionMatch match = entryLine.match(line);
        if (match.hasMatch() && !section.heading.isEmpty()) {
            section.entries.append(HelpEntry{match.captured(1), match.captured(2)});
        } else if (!section.entries.isEmpty()) {
            QString& more = section.entries.last().text;
            more += (more.isEmpty() ? QString() : QStringLiteral(" ")) + line.trimmed();
        } else {
            section.paragraphs << line.trimmed();
        }
    }
    return help;
}

// Text as roff reads it: backslashes and hyphens escaped, no line starting with a control character.
QString Roff(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\e");
        else if (c == QLatin1Char('-'))
            out += QLatin1String("\\-");
        else
            out += c;
    }
    if (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('\''))) out.prepend(QLatin1String("\\&"));
    return out;
}

QString Quoted(const QString& text) {
    QString escaped = Roff(text);
    escaped.replace(QLatin1Char('"'), QLatin1String("\\(dq"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// A usage line: its first `boldWords` words (the program and the command) in bold, the rest in roman.
QString UsageLine(const QString& usage, int boldWords) {
    const QStringList words = usage.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString bold = words.mid(0, boldWords).join(QLatin1Char(' '));
    const QString rest = words.mid(boldWords).join(QLatin1Char(' '));
    return QStringLiteral("\\fB%1\\fR%2").arg(Roff(bold), rest.isEmpty() ? QString() : QLatin1Char(' ') + Roff(rest));
}

// The words a command's usage line starts with: the program's name and the command's words.
int CommandWords(const QString& command) { return 1 + static_cast<int>(command.count(QLatin1Char(' '))) + 1; }

void WriteEntries(QString& page, const QList<HelpEntry>& entries) {
    for (const HelpEntry& e : entries) page += QStringLiteral(".TP\n.B %1\n%2\n").arg(Quoted(e.term), Roff(e.text));
}

void WriteSectionBody(QString& page, const HelpSection& section) {
    for (const QString& p : section.paragraphs) page += QStringLiteral(".PP\n%1\n").arg(Roff(p));
    WriteEntries(page, section.entries);
    if (!section.literal.isEmpty()) {
        page += QLatin1String(".PP\n.RS 4\n.nf\n");
        for (const QString& line : section.literal)
            page += (line.isEmpty() ? QString() : Roff(line)) + QLatin1Char('\n');
        page += QLatin1String(".fi\n.RE\n");
    }
}

std::optional<QString> HelpOf(const QString& program, QStringList arguments, QString& error) {
    arguments << QStringLiteral("--help");
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = QStringLiteral("%1 %2 failed: %3")
                    .arg(program, arguments.join(QLatin1Char(' ')),
                         QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        return std::nullopt;
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: make_man_page PROGRAM OUT.1 VERSION\n");
        return 2;
    }
    const QString program = args.at(1);
    const QString name = QFileInfo(program).fileName();
    QString error;
    const std::optional<QString> top = HelpOf(program, {}, error);
    if (!top) {
        std::fprintf(stderr, "make_man_page: %s\n", qPrintable(error));
        return 1;
    }
    const Help help = ParseHelp(*top);
    const HelpSection& intro = help.sections.first();
    if (help.usage.isEmpty() || intro.paragraphs.isEmpty()) {
        std::fprintf(stderr, "make_man_page: %s --help gives no usage line or no description\n", qPrintable(name));
        return 1;
    }

    // The commands' own help, in the order the program lists them.
    struct CommandHelp {
        QString command;
        Help help;
    };
    QList<CommandHelp> commands;
    for (const HelpSection& section : help.sections) {
        if (section.heading != QLatin1String("Commands")) continue;
        for (const HelpEntry& e : section.entries) {
            const std::optional<QString> text = HelpOf(program, e.term.split(QLatin1Char(' ')), error);
            if (!text) {
                std::fprintf(stderr, "make_man_page: %s\n", qPrintable(error));
                return 1;
            }
            commands.append(CommandHelp{e.term, ParseHelp(*text)});
        }
    }

    QString summary = intro.paragraphs.first();
    if (summary.endsWith(QLatin1Char('.'))) summary.chop(1);
    if (!summary.isEmpty()) summary[0] = summary[0].toLower();
    QString page;
    page += QStringLiteral(".\\\" Made by make_man_page from \"%1 --help\"; edit the help, not this file.\n").arg(name);
    page += QStringLiteral(".TH %1 1 \"\" \"%2 %3\" \"User Commands\"\n")
                .arg(Quoted(name.toUpper()), Roff(QStringLiteral("tarnsize")), Roff(args.at(3)));
    // Left-aligned and not hyphenated: an option or a file name reads as typed.
    page += QLatin1String(".ad l\n.nh\n");
    page += QStringLiteral(".SH NAME\n%1 \\- %2\n").arg(Roff(name), Roff(summary));
    page += QLatin1String(".SH SYNOPSIS\n");
    QStringList synopsis;
    for (const QString& u : help.usage) synopsis << UsageLine(u, 1);
    for (const CommandHelp& c : commands)
        for (const QString& u : c.help.usage) synopsis << UsageLine(u, CommandWords(c.command));
    page += synopsis.join(QLatin1String("\n.br\n")) + QLatin1Char('\n');
    page += QLatin1String(".SH DESCRIPTION\n");
    for (const QString& p : intro.paragraphs) page += QStringLiteral(".PP\n%1\n").arg(Roff(p));
    for (int s = 1; s < help.sections.size(); ++s) {
        const HelpSection& section = help.sections.at(s);
        page += QStringLiteral(".SH %1\n").arg(Quoted(section.heading.toUpper()));
        if (section.heading != QLatin1String("Commands")) {
            WriteSectionBody(page, section);
            continue;
        }
        for (const QString& p : section.paragraphs) page += QStringLiteral(".PP\n%1\n").arg(Roff(p));
        for (const CommandHelp& c : commands) {
            page += QStringLiteral(".SS %1\n").arg(Quoted(c.command));
            for (const QString& u : c.help.usage)
                page += QStringLiteral(".PP\n%1\n").arg(UsageLine(u, CommandWords(c.command)));
            for (const HelpSection& part : c.help.sections) {
                if (!part.heading.isEmpty()) page += QStringLiteral(".PP\n\\fI%1:\\fR\n").arg(Roff(part.heading));
                WriteSectionBody(page, part);
            }
        }
    }

    QFile out(args.at(2));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(page.toUtf8()) != page.toUtf8().size()) {
        std::fprintf(stderr, "make_man_page: can't write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
