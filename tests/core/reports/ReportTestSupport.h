#pragma once
// A real run of the sample project (31 years of a Colorado station) in a private copy of the built
// installation, shared by the report tests, and reading a PDF back as text.
#include "core/project/Project.h"
#include "core/project/ProjectFile.h"
#include "core/run/EngineLibrary.h"
#include "core/run/SimulationRun.h"
#include "core/startup/InstallFolder.h"
#include "core/startup/ProjectCommands.h"
#include "core/startup/StartupSession.h"
#include "support/InstallationCopy.h"
#include "support/PdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace tarnsize::testing {

inline QString SampleProject() { return SourceFolder() + QStringLiteral("/install/Samples/Sample.bzp"); }

// Runs a command and returns its standard output.
inline QString Output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The PDF's pages as text, in order (pdftotext ends every page with a form feed); word joiners,
// which keep units whole, read as nothing.
inline QStringList PdfPages(const QString& pdf) {
    QStringList pages = PdfText(pdf).remove(QChar(0x2060)).split(QChar(u'\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// A field of `pdfinfo` ("Title", "Page size", "Pages").
inline QString PdfInfo(const QString& pdf, const QString& field) {
    const QString info = Output(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(QRegularExpression::escape(field)),
                                  QRegularExpression::MultilineOption);
    return line.match(info).captured(1).trimmed();
}

// The lines of a page that hold text.
inline QStringList TextLines(const QString& page) {
    QStringList lines;
    for (const QString& line : page.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty()) lines << line;
    return lines;
}

// Placeholders left in a text ("@Name@"); e-mail addresses do not count.
inline QStringList PlaceholdersIn(const QString& text) {
    QStringList found;
    static const QRegularExpression pattern(QStringLiteral("@[A-Za-z0-9]+@"));
    for (auto it = pattern.globalMatch(text); it.hasNext();) found << it.next().captured(0);
    return found;
}

struct SampleRun {
    QTemporaryDir install;
    std::unique_ptr<StartupSession> session;
    Project project;
    RunOutcome outcome;

    QString workFolder() const { return install.path() + QStringLiteral("/work"); }
    QString userFolder() const { return install.path() + QStringLiteral("/user"); }

    // Copies the installation, starts a session, opens the sample and runs it. False on any failure.
    bool start() {
        if (!install.isValid() || !CopyInstallation(install.path())) return false;
        QDir(install.path()).mkpath(QStringLiteral("work"));
        session = std::make_unique<StartupSession>(InstallFolder::At(install.path()));
        if (session->Start(project, install.path() + QStringLiteral("/data"), QStringLiteral("tarnsize-test")))
            return false;
        QDir().mkpath(userFolder());
        if (OpenProjectFile(project, SampleProject(), session->projectFileHooks())) return false;
        project.InstallFolder = install.path();
        EngineLibrary engine(BinFolder());
        SimulationRun run(engine, RunFolders{install.path(), workFolder()});
        outcome = run.run(project, session->edition().ShowOilLine, QStringLiteral("BRX"));
        return outcome.completed();
    }
};

} // namespace tarnsize::testing
