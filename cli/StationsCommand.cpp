// tarnsize-cli stations [--install-dir DIR]
// The station catalogue of the installation: id, state/province, location, years and record file,
// one station per line in the station grid's order (state/province, then id).
//
// tarnsize-cli stations check FILE [--station NUMBER] [--json]
//   What a record file holds (period, years, wet days, yearly totals, missing, accumulated and deleted
//   periods, months without a record), in any layout the station editor imports.
// tarnsize-cli stations add FILE --state NAME --code CODE [--id ID] [--location TEXT] [--elevation FT]
//                             [--coordinates TEXT] [--station NUMBER] [--replace] [--json]
//   Adds a station as the station editor does: the row and the record file, both or neither.
// tarnsize-cli stations delete ID [--keep-file] [--json]
//   Removes the first station with that identifier; its record file goes to the trash unless kept.
#include "cli/CliStartup.h"
#include "cli/CommandLine.h"
#include "cli/CommandOptions.h"
#include "core/stations/InstallationDatabase.h"
#include "core/stations/RecordCheck.h"
#include "core/stations/RecordImporter.h"
#include "core/stations/StationCatalogue.h"
#include "core/stations/StationFiles.h"
#include "core/stations/StationStore.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tarnsize::cli {

namespace {
const QString kStationsCommand = QStringLiteral("stations");
// Compared with the project's Distributor. When they are equal, a station's record file is named
// by the FileName stored for it, or by the imported file's base name when adding. Otherwise the
// name is built from the state code and the identifier.
const QString kDostra = QStringLiteral("Dostra");

// Formats the years of record with one decimal and appends the span when both ends are known. For
// example, Years 23.5 with StartYear 1990 and EndYear 2013 gives "23.5 (1990-2013)". A null Years
// gives an empty count, and a missing end gives just the count.
QString YearsText(const StationRecord& r) {
    const QString years = r.Years.isNull() ? QString() : QString::number(r.Years.toDouble(), 'f', 1);
    if (r.StartYear.isNull() || r.EndYear.isNull()) return years;
    return QStringLiteral("%1 (%2-%3)").arg(years).arg(r.StartYear.toInt()).arg(r.EndYear.toInt());
}
} // namespace

namespace {

// These options are shared by the check, add and delete subcommands, so each subcommand's parser
// registers the same option objects and reads them back by identity.
const QCommandLineOption kInstallDir = InstallDirOption();
const QCommandLineOption kJson(QStringLiteral("json"), QStringLiteral("Prints the result as JSON."));
const QCommandLineOption kStation(QStringLiteral("station"),
                                  QStringLiteral("The station to take from a file that holds several: its COOP number "
                                                 "(6 digits, as in the file)."),
                                  QStringLiteral("NUMBER"));

// Indented JSON goes to the context's output stream, which is flushed at once so the document is
// complete before the command returns its exit code.
void PrintJson(CliContext& context, const QJsonObject& object) {
    context.out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
    context.out.flush();
}

// Reads FILE and picks its station: the only one, or the one named by --station.
std::optional<int> ImportStation(CliContext& context, const QString& command, const QString& path,
                                 const QCommandLineParser& parser, RecordImport& import) {
    if (auto failure = RecordImporter::Read(path, import)) {
        Fail(context, command, failure->text);
        return std::nullopt;
    }
    // --station matches either the first six characters of a station's field or the whole field,
    // so "123456" picks a station stored as "1234560001". The first match in file order wins.
    if (parser.isSet(kStation)) {
        const QString wanted = parser.value(kStation).trimmed();
        for (int i = 0; i < import.stations.size(); ++i)
            if (import.stations.at(i).station.left(6) == wanted || import.stations.at(i).station == wanted) return i;
        Fail(context, command, QStringLiteral("%1 holds no station %2").arg(path, wanted));
        return std::nullopt;
    }
    // A file with exactly one station needs no --station. With several (or none), the descriptions
    // are listed so the user can pick one.
    if (import.stations.size() == 1) return 0;
    QStringList list;
    for (const ImportedStation& s : import.stations) list << s.description();
    Fail(context, command,
         QStringLiteral("%1 holds %2 stations; choose one with --station: %3")
             .arg(path)
             .arg(import.stations.size())
             .arg(list.join(QStringLiteral("; "))));
    return std::nullopt;
}

// Reads one record file, picks a station, and prints the check for that station's days in either
// JSON or text. Nothing in the installation is opened or written.
int RunCheck(const QStringList& arguments, CliContext& context) {
    const QString command = QStringLiteral("stations check");
    QCommandLineParser parser;
    parser.addOption(kStation);
    parser.addOption(kJson);
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("A record file (fixed columns, TD-3240 space-delimited or CDO hourly text)."));
    // A returned value means parsing already ended the command, and that value is the exit code.
    // The final argument is the count of positional arguments this subcommand takes.
    if (auto done =
            ParseCommand(parser, arguments, context, command,
                         QStringLiteral("Shows what a rainfall record file holds: period, years, wet days, total "
                                        "depth per year, missing, accumulated and deleted periods and months "
                                        "without a record."),
                         1))
        return *done;
    const QString path = parser.positionalArguments().at(0);
    RecordImport import;
    const std::optional<int> index = ImportStation(context, command, path, parser, import);
    if (!index) return kExitFailure;
    // CheckRecord sees only the picked station's days. The count of records the importer dropped
    // belongs to the whole file, so it is copied in afterwards.
    RecordCheck check = CheckRecord(import.stations.at(*index).days);
    check.droppedRecords = import.droppedRecords;
    if (parser.isSet(kJson)) {
        // The file, its detected layout and the number of stations in it are added beside the
        // check's own fields.
        QJsonObject o = check.json();
        o[QStringLiteral("file")] = path;
        o[QStringLiteral("layout")] = RecordImporter::LayoutName(import.layout);
        o[QStringLiteral("stationsInFile")] = static_cast<int>(import.stations.size());
        PrintJson(context, o);
    } else {
        context.out << "File: " << path << " (" << RecordImporter::LayoutName(import.layout) << ")\n"
                    << check.text() << '\n';
        context.out.flush();
    }
    return kExitOk;
}

// Order matters here. Options are validated and the file is imported before the installation is
// opened. The target name and writability are then checked, and a foreign file is not overwritten
// silently. Only after all that does Save write anything, so any earlier failure leaves the
// catalogue and the Rainfall folder untouched.
int RunAdd(const QStringList& arguments, CliContext& context) {
    const QString command = QStringLiteral("stations add");
    QCommandLineParser parser;
    const QCommandLineOption state(QStringLiteral("state"),
                                   QStringLiteral("State/province name as the grid shows it (required)."),
                                   QStringLiteral("NAME"));
    const QCommandLineOption code(QStringLiteral("code"),
                                  QStringLiteral("State/province code, the record file name's prefix (required)."),
                                  QStringLiteral("CODE"));
    const QCommandLineOption id(QStringLiteral("id"),
                                QStringLiteral("Station identifier (default: columns 6-9 of the record)."),
                                QStringLiteral("ID"));
    const QCommandLineOption location(QStringLiteral("location"),
                                      QStringLiteral("Station name (stored in upper case)."), QStringLiteral("TEXT"));
    const QCommandLineOption elevation(QStringLiteral("elevation"), QStringLiteral("Station elevation, feet."),
                                       QStringLiteral("FT"));
    const QCommandLineOption coordinates(QStringLiteral("coordinates"),
                                         QStringLiteral("Coordinates text, for example 40°52'0\"N, 75°14'0\"W."),
                                         QStringLiteral("TEXT"));
    const QCommandLineOption replace(
        QStringLiteral("replace"), QStringLiteral("Replace a record file of another station that has the same name."));
    for (const QCommandLineOption& o :
         {kInstallDir, state, code, id, location, elevation, coordinates, kStation, replace, kJson})
        parser.addOption(o);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("The station's record file."));
    if (auto done =
            ParseCommand(parser, arguments, context, command,
                         QStringLiteral("Adds a rainfall station to the installation's catalogue and copies its "
                                        "record, converted into fixed columns, into the Rainfall folder."),
                         1))
        return *done;
    // An option given with an empty value counts as missing. This is a usage error, not a failure
    // of the file or the installation.
    if (!parser.isSet(state) || !parser.isSet(code) || parser.value(state).isEmpty() || parser.value(code).isEmpty())
        return Fail(context, command, QStringLiteral("--state and --code are required"), kExitUsage);
    bool failed = false;
    // NumberOption sets failed for a value that is not a number. An absent --elevation leaves feet
    // empty, so elevationFeet keeps whatever StationFields starts with.
    const std::optional<double> feet = NumberOption(parser, QStringLiteral("elevation"), context, command, failed);
    if (failed) return kExitUsage;

    const QString path = parser.positionalArguments().at(0);
    RecordImport import;
    const std::optional<int> index = ImportStation(context, command, path, parser, import);
    if (!index) return kExitFailure;
    const ImportedStation& station = import.stations.at(*index);
    const QString type = station.recordType();
    // Only these two record types are accepted. 15M becomes a 15-minute timestep and HPD becomes
    // 60 at the timestep assignment below.
    if (type != QLatin1String("15M") && type != QLatin1String("HPD"))
        return Fail(context, command, QStringLiteral("NCDC file does not use a valid time resolution (15M, or HPD)"));

    // An empty install directory is passed on when --install-dir is not given.
    std::optional<CliStartup> startup =
        StartUp(context, command, parser.isSet(kInstallDir) ? parser.value(kInstallDir) : QString());
    if (!startup) return kExitFailure;
    InstallationDatabase database;
    if (auto failure = database.open(startup->install.databasePath()))
        return Fail(context, command, failure->oneLine());

    StationFields f;
    f.stateName = parser.value(state);
    // Without --id, the identifier comes from the station number of the imported record. A given
    // --id is trimmed, but --location and --code are used as typed.
    f.id = parser.isSet(id) ? parser.value(id).trimmed() : station.stationNumber();
    f.location = parser.isSet(location) ? parser.value(location) : station.name;
    if (feet) f.elevationFeet = *feet;
    f.coordinates = parser.value(coordinates);
    f.timestep = type == QLatin1String("15M") ? 15 : 60;
    f.code = parser.value(code);
    // The first and last imported days give the year span, and the count of years is taken from
    // the same CheckRecord that "stations check" prints.
    f.startYear = station.days.front().date.year();
    f.endYear = station.days.back().date.year();
    f.years = CheckRecord(station.days).years();
    const bool dostra = startup->project.Distributor == kDostra;
    // completeBaseName strips only the last suffix. For example, "pa0123.ndc" gives "pa0123" and
    // "a.b.txt" gives "a.b". Outside Dostra installations the stem is built from the upper-cased
    // code and the identifier.
    f.fileName = dostra ? QFileInfo(path).completeBaseName() : StationFiles::FileStem(f.code.toUpper(), f.id);
    Message refusal;
    // RecordFilePath may refuse the name and fill refusal with the reason. Nothing has been
    // written at this point.
    const std::optional<QString> target = StationFiles::RecordFilePath(startup->install.path(), f.fileName, &refusal);
    if (!target) return Fail(context, command, refusal.text);

    StationStore store(database, startup->install.path());
    // The true passed here is the same flag delete passes when it will move a record file.
    if (auto blocked = store.CheckWritable(true)) return Fail(context, command, blocked->text);
    // An existing target blocks the add unless --replace is given. The exception is when the
    // target is the input file itself, resolved to absolute paths, which is allowed through.
    if (QFileInfo(*target).absoluteFilePath() != QFileInfo(path).absoluteFilePath() && QFileInfo::exists(*target) &&
        !parser.isSet(replace))
        return Fail(context, command,
                    QStringLiteral("the Rainfall folder already holds %1, the record of another station; nothing was "
                                   "changed (--replace replaces it)")
                        .arg(QFileInfo(*target).fileName()));
    // std::nullopt asks Save for a new row rather than an update. The file content is the picked
    // station's part of the import, as produced by content().
    if (auto failure = store.Save(std::nullopt, f, *target, import.content(*index)))
        return Fail(context, command, failure->text);

    if (parser.isSet(kJson)) {
        // skippedRecords reports the records the importer dropped from the whole file, not only
        // from this station.
        PrintJson(context, QJsonObject{{QStringLiteral("id"), f.id},
                                       {QStringLiteral("stateName"), f.stateName},
                                       {QStringLiteral("file"), *target},
                                       {QStringLiteral("firstYear"), f.startYear},
                                       {QStringLiteral("lastYear"), f.endYear},
                                       {QStringLiteral("timestep"), f.timestep},
                                       {QStringLiteral("skippedRecords"), import.droppedRecords}});
    } else {
        context.out << "Added station " << f.id << " (" << f.stateName << ", " << f.startYear << "-" << f.endYear
                    << ", " << f.timestep << " min) with the record file " << *target << '\n';
        context.out.flush();
    }
    return kExitOk;
}

// Removes a catalogue row first, then moves its record file to the trash unless --keep-file is
// given. Row removal is not undone if the trash move fails.
int RunDelete(const QStringList& arguments, CliContext& context) {
    const QString command = QStringLiteral("stations delete");
    QCommandLineParser parser;
    const QCommandLineOption keep(QStringLiteral("keep-file"),
                                  QStringLiteral("Keep the record file in the Rainfall folder."));
    for (const QCommandLineOption& o : {kInstallDir, keep, kJson}) parser.addOption(o);
    parser.addPositionalArgument(QStringLiteral("ID"), QStringLiteral("The station's identifier."));
    if (auto done =
            ParseCommand(parser, arguments, context, command,
                         QStringLiteral("Removes a rainfall station from the installation's catalogue and moves "
                                        "its record file to the trash (or keeps it)."),
                         1))
        return *done;
    std::optional<CliStartup> startup =
        StartUp(context, command, parser.isSet(kInstallDir) ? parser.value(kInstallDir) : QString());
    if (!startup) return kExitFailure;
    InstallationDatabase database;
    if (auto failure = database.open(startup->install.databasePath()))
        return Fail(context, command, failure->oneLine());
    const QString id = parser.positionalArguments().at(0);
    // FindById returns one record or none. A missing station ends the command before anything is
    // checked for writing.
    const std::optional<StationRecord> record = StationCatalogue(database).FindById(id);
    if (!record)
        return Fail(context, command,
                    QStringLiteral("no rainfall station with the identifier %1 is in the catalogue").arg(id));
    StationStore store(database, startup->install.path());
    // Write access to the record file is asked for only when the file will be trashed.
    if (auto blocked = store.CheckWritable(!parser.isSet(keep))) return Fail(context, command, blocked->text);

    const bool dostra = startup->project.Distributor == kDostra;
    // The file is located with the same naming rule the listing uses: a stored FileName in Dostra
    // installations when present, otherwise the state code and the identifier.
    const QString stem = dostra && !record->FileName.isEmpty()
                             ? record->FileName
                             : StationFiles::FileStem(record->StateCode, record->IdText());
    // A refused name becomes an empty path, so the trash step is skipped and the output mentions
    // no file.
    const QString file = StationFiles::RecordFilePath(startup->install.path(), stem).value_or(QString());
    // The row goes before the file. If removing the row fails, the command stops and the record
    // file is left in place.
    if (auto failure = store.Remove(record->Entry)) return Fail(context, command, failure->oneLine());
    bool trashed = false;
    if (!parser.isSet(keep) && !file.isEmpty() && QFileInfo::exists(file)) {
        trashed = QFile::moveToTrash(file);
        // This failure is reported but does not return. The row is already gone, so the result is
        // still printed, and the exit code below reflects the leftover file.
        if (!trashed)
            Fail(context, command,
                 QStringLiteral("the station was deleted, but %1 could not be moved to the trash").arg(file));
    }
    if (parser.isSet(kJson)) {
        PrintJson(context, QJsonObject{{QStringLiteral("id"), record->IdText()},
                                       {QStringLiteral("stateName"), record->StateName},
                                       {QStringLiteral("file"), file},
                                       {QStringLiteral("trashed"), trashed}});
    } else {
        context.out << "Deleted station " << record->IdText() << " (" << record->StateName << ")";
        if (trashed)
            context.out << "; " << file << " moved to the trash";
        else if (!file.isEmpty())
            context.out << "; " << file << " kept";
        context.out << '\n';
        context.out.flush();
    }
    // The exit code is a failure only when the file was meant to go and is still there. Kept
    // files, absent files and trashed files all count as success.
    return !parser.isSet(keep) && QFileInfo::exists(file) && !trashed ? kExitFailure : kExitOk;
}

} // namespace

// Dispatches to a subcommand when the second argument names one. arguments.mid(1) drops the
// leading command word, so the subcommand word becomes the first element, which the parser takes
// as the program's name. Any other second argument is left to the listing's parser, which takes no
// positional arguments.
int RunStationsCommand(const QStringList& arguments, CliContext& context) {
    if (arguments.size() > 1) {
        const QString sub = arguments.at(1);
        if (sub == QLatin1String("check")) return RunCheck(arguments.mid(1), context);
        if (sub == QLatin1String("add")) return RunAdd(arguments.mid(1), context);
        if (sub == QLatin1String("delete")) return RunDelete(arguments.mid(1), context);
    }
    QCommandLineParser parser;
    const QCommandLineOption installDir = InstallDirOption();
    parser.addOption(installDir);
    if (auto done =
            ParseCommand(parser, arguments, context, kStationsCommand,
                         QStringLiteral("Lists the rainfall stations of the installation: id, state/province, "
                                        "location, years of record and the record file (\"missing\" when the "
                                        "file is not in the Rainfall folder). Subcommands: \"stations check FILE\", "
                                        "\"stations add FILE\", \"stations delete ID\" (each with --help)."),
                         0)) {
        return *done;
    }
    std::optional<CliStartup> startup =
        StartUp(context, kStationsCommand, parser.isSet(installDir) ? parser.value(installDir) : QString());
    if (!startup) return kExitFailure;
    InstallationDatabase database;
    if (auto failure = database.open(startup->install.databasePath()))
        return Fail(context, kStationsCommand, failure->oneLine());
    const StationCatalogue catalogue(database);
    QList<StationRecord> rows;
    // Load reports whether the catalogue could be read. The printed lines come from Listed, which
    // orders all states as the station grid does.
    if (auto failure = catalogue.Load(rows)) return Fail(context, kStationsCommand, failure->oneLine());

    struct Line {
        QString id, state, location, years, file;
    };
    QList<Line> lines;
    for (const StationRecord& r : catalogue.Listed(StationCatalogue::kAllStates)) {
        // The file name follows the add rule. A refused path still shows a guessed name, stem plus
        // ".ndc", and both a refused path and an absent file are marked "(missing)".
        const bool byFileName = startup->project.Distributor == kDostra && !r.FileName.isEmpty();
        const QString stem = byFileName ? r.FileName : StationFiles::FileStem(r.StateCode, r.IdText());
        const std::optional<QString> path = StationFiles::RecordFilePath(startup->install.path(), stem);
        QString file = path ? QFileInfo(*path).fileName() : stem + QStringLiteral(".ndc");
        if (!path || !QFileInfo(*path).isFile()) file += QStringLiteral(" (missing)");
        lines.append({r.IdText(), r.StateName, r.Location, YearsText(r), file});
    }
    const Line header{QStringLiteral("ID"), QStringLiteral("State/Prov."), QStringLiteral("Location"),
                      QStringLiteral("Years"), QStringLiteral("Record file")};
    // Each of the first four columns is as wide as its longest cell, header included. The record
    // file column comes last, so it is not padded.
    qsizetype w[4] = {header.id.size(), header.state.size(), header.location.size(), header.years.size()};
    for (const Line& l : lines) {
        w[0] = std::max(w[0], l.id.size());
        w[1] = std::max(w[1], l.state.size());
        w[2] = std::max(w[2], l.location.size());
        w[3] = std::max(w[3], l.years.size());
    }
    // Columns are separated by two spaces after padding. For example, with an ID column of width
    // 6, "ID" is printed as "ID" followed by four pad spaces and then the two-space gap.
    auto print = [&](const Line& l) {
        context.out << l.id.leftJustified(w[0]) << "  " << l.state.leftJustified(w[1]) << "  "
                    << l.location.leftJustified(w[2]) << "  " << l.years.leftJustified(w[3]) << "  " << l.file << '\n';
    };
    print(header);
    for (const Line& l : lines) print(l);
    context.out.flush();
    return kExitOk;
}

} // namespace tarnsize::cli
