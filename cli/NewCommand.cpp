// tarnsize-cli new OUT.bzp --station ID --area A --imperviousness P --target T [--runoff-target R]
//                  [--units Metric|US] [--psd CODE] [--name TEXT] [--install-dir DIR] [--force]
// A new project with the start-up edition's defaults, the station selected as the rainfall step
// selects it, written with the project-file writer. An existing file is replaced only with --force
// (a project's notes and site values are not lost to a mistyped name), and never when it is the
// installation's catalogue or a station record.
#include "cli/CliStartup.h"
#include "cli/CommandInputs.h"
#include "cli/CommandLine.h"
#include "cli/CommandOptions.h"
#include "core/project/NumberFormat.h"
#include "core/project/ProjectFile.h"
#include "core/project/ProjectOperations.h"
#include "core/project/Units.h"
#include "core/project/ValueBounds.h"
#include "core/psd/PsdLibrary.h"
#include "core/startup/ProjectCommands.h"
#include "core/stations/InstallationDatabase.h"
#include "core/stations/StationCatalogue.h"
#include "core/stations/StationSelection.h"

#include <QFileInfo>

namespace tarnsize::cli {

namespace {

const QString kNewCommand = QStringLiteral("new");

// The checks the wizard's steps make on what the user types (project details, site); the area's bound
// is the project's (ValueBounds.h).
constexpr double kMinTargetPercent = 1.0;
// One upper bound serves imperviousness, the TSS target and the runoff target, since all three are
// percentages.
constexpr double kMaxPercent = 100.0;

} // namespace

// The checks that need no installation come before StartUp, so a usage error loads nothing. The
// project is then built in a fixed order: defaults and units first (the area bound and the PSD
// list depend on units and region), then the site values, then the station. The file is written
// last. Returns kExitUsage on bad input, Fail's code on other failures and kExitOk once written.
int RunNewCommand(const QStringList& arguments, CliContext& context) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("OUT.bzp"), QStringLiteral("The project file to write."));
    const QCommandLineOption station(QStringLiteral("station"),
                                     QStringLiteral("Rainfall station id (see tarnsize-cli stations)."),
                                     QStringLiteral("ID"));
    const QCommandLineOption area(QStringLiteral("area"),
                                  QStringLiteral("Catchment area, ha (Metric) or ac (US); 0.001 to 1000 ha."),
                                  QStringLiteral("A"));
    const QCommandLineOption imperviousness(QStringLiteral("imperviousness"),
                                            QStringLiteral("Impervious fraction, % (above 0, at most 100)."),
                                            QStringLiteral("P"));
    const QCommandLineOption target(QStringLiteral("target"),
                                    QStringLiteral("Required average annual TSS removal, % (1 to 100)."),
                                    QStringLiteral("T"));
    const QCommandLineOption runoffTarget(
        QStringLiteral("runoff-target"),
        QStringLiteral("Also require this share of the annual runoff volume treated, % (0 to 100)."),
        QStringLiteral("R"));
    const QCommandLineOption units(QStringLiteral("units"),
                                   QStringLiteral("Metric or US, in any case (default: the edition's, Metric)."),
                                   QStringLiteral("Metric|US"));
    const QCommandLineOption psd(
        QStringLiteral("psd"),
        QStringLiteral("Particle size distribution code offered for the region (default: the edition's)."),
        QStringLiteral("CODE"));
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("Project name."), QStringLiteral("TEXT"));
    const QCommandLineOption installDir = InstallDirOption();
    const QCommandLineOption force(QStringLiteral("force"), QStringLiteral("Replace OUT.bzp when it exists."));
    parser.addOptions({station, area, imperviousness, target, runoffTarget, units, psd, name, installDir, force});
    // A value from ParseCommand ends the command at once with that code; otherwise the parsed
    // options are checked below.
    if (auto done =
            ParseCommand(parser, arguments, context, kNewCommand,
                         QStringLiteral("Writes a new project file for one site: the start-up edition's defaults, the "
                                        "station's record, the site's area and imperviousness and the water quality "
                                        "objective."),
                         1)) {
        return *done;
    }
    // Only these four options are required. The loop reports the first one missing by its first
    // name, e.g. "--area is required".
    for (const QCommandLineOption* required : {&station, &area, &imperviousness, &target}) {
        if (!parser.isSet(*required)) {
            return Fail(context, kNewCommand,
                        QStringLiteral("--%1 is required (try tarnsize-cli new --help)").arg(required->names().first()),
                        kExitUsage);
        }
    }
    // badNumber is checked after each NumberOption call, so the command stops at the first option
    // whose text is not a number.
    bool badNumber = false;
    const double areaValue =
        NumberOption(parser, QStringLiteral("area"), context, kNewCommand, badNumber).value_or(0.0);
    if (badNumber) return kExitUsage;
    const double imperviousValue =
        NumberOption(parser, QStringLiteral("imperviousness"), context, kNewCommand, badNumber).value_or(0.0);
    if (badNumber) return kExitUsage;
    const double targetValue =
        NumberOption(parser, QStringLiteral("target"), context, kNewCommand, badNumber).value_or(0.0);
    if (badNumber) return kExitUsage;
    // --runoff-target stays nullopt when not given. The range check then skips it and no second
    // objective is set.
    const std::optional<double> runoffValue =
        NumberOption(parser, QStringLiteral("runoff-target"), context, kNewCommand, badNumber);
    if (badNumber) return kExitUsage;
    // The test is written as !(x > 0), so NaN is refused along with 0 and negatives; exactly 100
    // is accepted.
    if (!(imperviousValue > 0) || imperviousValue > kMaxPercent)
        return Fail(context, kNewCommand, QStringLiteral("--imperviousness must be above 0 and at most 100"),
                    kExitUsage);
    // Both ends are allowed: --target 1 and --target 100 pass, --target 0.5 is refused.
    if (targetValue < kMinTargetPercent || targetValue > kMaxPercent)
        return Fail(context, kNewCommand, QStringLiteral("--target must be 1 to 100"), kExitUsage);
    if (runoffValue && (*runoffValue < 0 || *runoffValue > kMaxPercent))
        return Fail(context, kNewCommand, QStringLiteral("--runoff-target must be 0 to 100"), kExitUsage);
    // The unit words in any case ("metric", "us").
    QString unitsValue = parser.value(units);
    // A case-insensitive match is rewritten to the exact spelling, e.g. "us" becomes "US". An
    // unset --units is not checked, because the test below needs isSet.
    for (const QString& word : {QStringLiteral("Metric"), QStringLiteral("US")})
        if (unitsValue.compare(word, Qt::CaseInsensitive) == 0) unitsValue = word;
    if (parser.isSet(units) && unitsValue != QLatin1String("Metric") && unitsValue != QLatin1String("US")) {
        return Fail(context, kNewCommand, QStringLiteral("--units must be Metric or US, not \"%1\"").arg(unitsValue),
                    kExitUsage);
    }
    // With no --psd, the edition's default list stays. toInt must accept the whole text, so "12a"
    // is refused.
    std::optional<int> psdCode;
    if (parser.isSet(psd)) {
        bool ok = false;
        psdCode = parser.value(psd).toInt(&ok);
        if (!ok)
            return Fail(context, kNewCommand,
                        QStringLiteral("--psd needs a code number, not \"%1\"").arg(parser.value(psd)), kExitUsage);
    }
    // The length is counted as QString::size counts it and compared with the project's text limit.
    if (parser.value(name).size() > kMaxProjectTextChars)
        return Fail(context, kNewCommand,
                    QStringLiteral("--name is %1 characters long; a project name keeps at most %2")
                        .arg(parser.value(name).size())
                        .arg(kMaxProjectTextChars),
                    kExitUsage);
    const QString outPath = parser.positionalArguments().first();
    // This is checked before StartUp, so a refused overwrite costs no installation load. With
    // --force, the write at the end replaces the file.
    if (QFileInfo::exists(outPath) && !parser.isSet(force))
        return Fail(context, kNewCommand,
                    QStringLiteral("%1 already exists; nothing was written (--force replaces it)").arg(outPath));

    std::optional<CliStartup> startup =
        StartUp(context, kNewCommand, parser.isSet(installDir) ? parser.value(installDir) : QString());
    if (!startup) return kExitFailure;
    // Even with --force, the output may not be one of the files InstallationInputs lists for this
    // installation. OutputIsAnInput returns the message when it is.
    if (auto clash = OutputIsAnInput(QString(), outPath,
                                     InstallationInputs(startup->install.path(), startup->install.databasePath())))
        return Fail(context, kNewCommand, *clash, kExitUsage);
    // This is a reference into startup, so every edit below lands in the project that is written.
    Project& project = startup->project;

    // NewProject starts from the edition's default units. A different --units is applied after it,
    // e.g. --units us on a Metric edition. This must happen before the area check, because the
    // bound and its message depend on project.Units.
    NewProject(project, startup->edition.DefaultUnits);
    if (parser.isSet(units) && unitsValue != project.Units) {
        project.Units = unitsValue;
        ApplyUnits(project);
    }
    // A site the run can size: an area within the project's bound (ValueBounds.h), entered (not 0).
    if (!(areaValue > 0) || OutsideBound(kTotalAreaBound, areaValue, project.Units))
        return Fail(context, kNewCommand,
                    QStringLiteral("--area must be %1 to %2 %3")
                        .arg(BoundLow(kTotalAreaBound, project.Units))
                        .arg(BoundHigh(kTotalAreaBound, project.Units))
                        .arg(BoundUnitWord(kTotalAreaBound.unit, project.Units)),
                    kExitUsage);
    // A false from FillPsdList is reported with the codes PsdLibrary::listFor gives for the
    // project's region and distributor, e.g. "codes: 1, 2, 5".
    if (psdCode && !FillPsdList(project, *psdCode)) {
        QStringList offered;
        for (const PsdListItem& item : PsdLibrary::listFor(project.Region, project.Distributor))
            offered << QString::number(item.code);
        return Fail(context, kNewCommand,
                    QStringLiteral("particle size distribution %1 is not offered here (codes: %2)")
                        .arg(*psdCode)
                        .arg(offered.join(QStringLiteral(", "))),
                    kExitUsage);
    }
    project.ProjectName = parser.value(name);
    // The project holds the targets as float, so values are kept only to float precision.
    project.TargetTss = static_cast<float>(targetValue);
    // Only a given --runoff-target sets the optional objective; otherwise NewProject's setting
    // stays.
    if (runoffValue) {
        project.OptionalObjectiveType = kObjectiveRunoffVolume;
        project.OptionalObjectiveValue = static_cast<float>(*runoffValue);
    }
    // Area and imperviousness are handed over as text, with 'g' and 9 significant digits, e.g. 2.5
    // gives "2.5" and 1.0/3 gives "0.333333333".
    EditArea(project, QString::number(areaValue, 'g', 9));
    EditImperviousness(project, QString::number(imperviousValue, 'g', 9));

    InstallationDatabase database;
    // A database that cannot be opened ends the command with its one-line message; nothing is
    // written.
    if (auto failure = database.open(startup->install.databasePath()))
        return Fail(context, kNewCommand, failure->oneLine());
    const StationCatalogue catalogue(database);
    project.InstallFolder = startup->install.path();
    // The flag is raised only around the station selection and lowered straight after, so later
    // steps run with it false.
    project.SuspendResultClearing = true; // nothing to clear, and no working files to delete
    const StationSelectionOutcome selected = SelectStationById(project, catalogue, parser.value(station));
    project.SuspendResultClearing = false;
    // A selection error ends the command before the file is written.
    if (selected.error) return Fail(context, kNewCommand, selected.error->oneLine());

    // The file is written only after every check and the station selection have passed, so any
    // earlier failure leaves OUT.bzp untouched.
    if (auto failure = WriteProjectFile(project, outPath)) return Fail(context, kNewCommand, failure->oneLine());
    // The area is printed from the project after EditArea, with its unit label. The imperviousness
    // is printed from the argument with 7 significant digits.
    context.out << "Wrote " << TerminalText(QFileInfo(outPath).filePath()) << ": " << project.StationState
                << " station " << project.StationId << " (" << project.RainfallFileName << "), "
                << ShortestText(project.TotalArea) << " " << BareUnit(LabelsFor(project).AreaLabel) << ", "
                << QString::number(imperviousValue, 'g', 7) << " % impervious, target "
                << ShortestText(project.TargetTss) << " % TSS removal\n";
    context.out.flush();
    return kExitOk;
}

} // namespace tarnsize::cli
