// tarnsize-cli stations [--install-dir DIR]
// The station catalogue of the installation: id, state/province, location, years and record file,
// one station per line in the station grid's order (state/province, then id).
#include "cli/CliStartup.h"
#include "cli/CommandLine.h"
#include "cli/CommandOptions.h"
#include "stations/StationCatalogue.h"
#include "stations/StationFiles.h"
#include "startup/InstallationDatabase.h"

#include <QFileInfo>

namespace tarnsize::cli {

namespace {
const QString kCommand = QStringLiteral("stations");
const QString kDostra = QStringLiteral("Dostra");

QString YearsText(const StationRecord& r) {
    const QString years = r.Years.isNull() ? QString() : QString::number(qRound(r.Years.toDouble()));
    if (r.StartYear.isNull() || r.EndYear.isNull()) return years;
    return QStringLiteral("%1 (%2-%3)").arg(years).arg(r.StartYear.toInt()).arg(r.EndYear.toInt());
}
}  // namespace

int RunStationsCommand(const QStringList& arguments, CliContext& context) {
    QCommandLineParser parser;
    const QCommandLineOption installDir(QStringLiteral("install-dir"),
                                        QStringLiteral("Installation folder (default: TARNSIZE_HOME, else the program's folder)."),
                                        QStringLiteral("DIR"));
    parser.addOption(installDir);
    if (auto done = ParseCommand(parser, arguments, context, kCommand,
                                 QStringLiteral("Lists the rainfall stations of the installation: id, state/province, "
                                                "location, years of record and the record file (\"missing\" when the "
                                                "file is not in the Rainfall folder)."),
                                 0)) {
        return *done;
    }
    std::optional<CliStartup> startup = StartUp(context, kCommand, parser.isSet(installDir) ? parser.value(installDir) : QString());
    if (!startup) return kExitFailure;
    InstallationDatabase database;
    if (auto failure = database.open(startup->install.databasePath())) return Fail(context, kCommand, failure->oneLine());
    const StationCatalogue catalogue(database);
    QList<StationRecord> rows;
    if (auto failure = catalogue.Load(rows)) return Fail(context, kCommand, failure->oneLine());

    struct Line { QString id, state, location, years, file; };
    QList<Line> lines;
    for (const StationRecord& r : catalogue.Listed(StationCatalogue::kAllStates)) {
        const bool byFileName = startup->project.Distributor == kDostra && !r.FileName.isEmpty();
        const QString stem = byFileName ? r.FileName : StationFiles::FileStem(r.StateCode, r.IdText());
        const std::optional<QString> path = StationFiles::RecordFilePath(startup->install.path(), stem);
        QString file = path ? QFileInfo(*path).fileName() : stem + QStringLiteral(".ndc");
        if (!path || !QFileInfo(*path).isFile()) file += QStringLiteral(" (missing)");
        lines.append({r.IdText(), r.StateName, r.Location, YearsText(r), file});
    }
    const Line header{QStringLiteral("ID"), QStringLiteral("State/Prov."), QStringLiteral("Location"),
                      QStringLiteral("Years"), QStringLiteral("Record file")};
    qsizetype w[4] = {header.id.size(), header.state.size(), header.location.size(), header.years.size()};
    for (const Line& l : lines) {
        w[0] = std::max(w[0], l.id.size());
        w[1] = std::max(w[1], l.state.size());
        w[2] = std::max(w[2], l.location.size());
        w[3] = std::max(w[3], l.years.size());
    }
    auto print = [&](const Line& l) {
        context.out << l.id.leftJustified(w[0]) << "  " << l.state.leftJustified(w[1]) << "  "
                    << l.location.leftJustified(w[2]) << "  " << l.years.leftJustified(w[3]) << "  " << l.file << '\n';
    };
    print(header);
    for (const Line& l : lines) print(l);
    context.out.flush();
    return kExitOk;
}

}  // namespace tarnsize::cli
