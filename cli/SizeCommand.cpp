// tarnsize-cli size PROJECT.bzp [--install-dir DIR] [--work-dir DIR] [--json] [--scenarios]
// Reads the project, runs the checks and the engine, reads the results back and prints the design
// summary of each line with the recommended model marked, the run's continuity error and the count
// of missing record values met. With --scenarios: every scenario of the project side by side (models
// down, scenarios across), each scenario's recommendation and the robust one.
#include "cli/CliStartup.h"
#include "cli/CommandArguments.h"
#include "cli/CommandLine.h"
#include "cli/CommandOptions.h"
#include "cli/ConsoleHost.h"
#include "cli/Interruption.h"
#include "core/project/NumberFormat.h"
#include "core/project/ProjectFile.h"
#include "core/project/Units.h"
#include "core/run/EngineLibrary.h"
#include "core/run/ScenarioRun.h"
#include "core/run/SimulationRun.h"
#include "core/startup/WorkFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

namespace tarnsize::cli {

namespace {

const QString kSizeCommand = QStringLiteral("size");

// A float result as the number it reads as (0.014, not 0.014000000432).
double JsonNumber(float value) { return ShortestText(value).toDouble(); }

// Each model's treated flow in the unit the user sees (L/s or cfs): the report file gives it in the
// run's internal unit (m3/s or cfs).
QJsonArray JsonModels(const DesignSummaryTable& table, const TreatedFlowRates& rates, const Project& project) {
    // The unit word comes from the project's labels, e.g. "L/s" in Metric. Models at index
    // rowCount() or beyond get no treatedFlow fields.
    const QString flowUnit = BareUnit(LabelsFor(project).FlowLabel);
    QJsonArray models;
    for (qsizetype i = 0; i < table.rows.size(); ++i) {
        const DesignSummaryRow& row = table.rows[i];
        QJsonObject model{{"name", row.name},
                          {"tssRemoval", JsonNumber(row.removal)},
                          {"runoffTreated", JsonNumber(row.runoffTreated)}};
        if (i < rates.rowCount()) {
            // The rate is converted out of the run's internal unit, then JsonNumber trims float
            // noise, e.g. 0.014000000432 is written as 0.014.
            model.insert("treatedFlow", JsonNumber(FlowUnitsToExternal(project, rates.treatedFlow[i])));
            model.insert("treatedFlowUnit", flowUnit);
        }
        models.append(model);
    }
    return models;
}

// The station as the summary names it: its location, or its state/province and id when the
// catalogue gives no location.
QString StationText(const Project& project) {
    // Both parts are trimmed, and a location of only spaces counts as missing. In that case the
    // text reads "<state> station <id>".
    if (!project.StationLocation.trimmed().isEmpty()) return project.StationLocation.trimmed();
    return QStringLiteral("%1 station %2").arg(project.StationState.trimmed(), project.StationId.trimmed());
}

// An empty name, meaning no recommendation, becomes JSON null rather than an empty string.
QJsonValue JsonName(const QString& name) { return name.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(name); }

void PrintTable(QTextStream& out, const QString& title, const DesignSummaryTable& table) {
    out << title << '\n';
    // The name column is as wide as the widest of its header and every model name. The two number
    // columns are right-justified to their own header widths.
    qsizetype nameWidth = table.header[0].size();
    for (const DesignSummaryRow& row : table.rows) nameWidth = std::max(nameWidth, row.name.size());
    out << "  " << table.header[0].leftJustified(nameWidth) << "  " << table.header[1] << "  " << table.header[2]
        << '\n';
    for (const DesignSummaryRow& row : table.rows) {
        // A recommended row is marked both by a leading "* " and by a trailing "<- recommended".
        out << (row.recommended ? "* " : "  ") << row.name.leftJustified(nameWidth) << "  "
            << row.removalText.rightJustified(table.header[1].size()) << "  "
            << row.runoffText.rightJustified(table.header[2].size());
        if (row.recommended) out << "  <- recommended";
        out << '\n';
    }
    // A `recommended` of 0 or less prints the "none" line instead of a model name.
    out << "Recommended: "
        << (table.recommended > 0 ? table.recommendedName() : QStringLiteral("none (no model meets the objective)"))
        << "\n\n";
}

// The same "none" text is used in the scenario tables' foot rows and in the robust recommendation
// lines.
QString RecommendationText(const QString& name) { return name.isEmpty() ? QStringLiteral("none") : name; }

// The water balance as the command prints it, to the digits the engine can vouch for.
double ContinuityNumber(double percent) { return QString::number(percent, 'g', 6).toDouble(); }

// Which line of a scenario a table shows.
using LineOf = const DesignSummaryTable& (*)(const ScenarioResult&);
// These two functions fit LineOf, so one table printer serves both the main line and the
// oil/sediment line.
const DesignSummaryTable& MainLineOf(const ScenarioResult& result) { return result.table; }
const DesignSummaryTable& OilLineOf(const ScenarioResult& result) { return result.oilTable; }

// Only scenarios with `applies` set become columns. The pointers refer into outcome.results and
// stay valid while the outcome lives.
QList<const ScenarioResult*> ScenariosRun(const ScenarioOutcome& outcome) {
    QList<const ScenarioResult*> columns;
    for (const ScenarioResult& result : outcome.results)
        if (result.applies) columns.append(&result);
    return columns;
}

// One table of the scenarios: a row per model of one line, a column per scenario that ran, `value` of
// each; the foot row gives each scenario's recommendation when `withRecommendation` (under the last
// table of its line, which the recommendation follows from).
void PrintScenarioTable(QTextStream& out, const QString& title, const ScenarioOutcome& outcome, LineOf line,
                        const std::function<QString(const DesignSummaryRow&)>& value, bool withRecommendation) {
    const QList<const ScenarioResult*> columns = ScenariosRun(outcome);
    // When no scenario ran, nothing is printed, not even the title.
    if (columns.isEmpty()) return;
    // Row names and the row count come from the first column's table. Other scenarios are read by
    // row index, and a shorter table leaves a blank cell.
    const DesignSummaryTable& first = line(*columns.first());
    // The name column is at least as wide as "Recommended", so the foot row lines up.
    qsizetype nameWidth = std::max(first.header.value(0).size(), QStringLiteral("Recommended").size());
    for (const DesignSummaryRow& row : first.rows) nameWidth = std::max(nameWidth, row.name.size());
    QList<qsizetype> widths;
    for (const ScenarioResult* column : columns)
        widths.append(std::max(column->name.size(), RecommendationText(line(*column).recommendedName()).size()));

    out << title << '\n';
    out << "  " << first.header.value(0).leftJustified(nameWidth);
    for (int c = 0; c < columns.size(); ++c) out << "  " << columns[c]->name.rightJustified(widths[c]);
    out << '\n';
    for (qsizetype r = 0; r < first.rows.size(); ++r) {
        out << "  " << first.rows[r].name.leftJustified(nameWidth);
        for (int c = 0; c < columns.size(); ++c) {
            const QList<DesignSummaryRow>& rows = line(*columns[c]).rows;
            out << "  " << (r < rows.size() ? value(rows[r]) : QString()).rightJustified(widths[c]);
        }
        out << '\n';
    }
    if (withRecommendation) {
        out << "  " << QStringLiteral("Recommended").leftJustified(nameWidth);
        for (int c = 0; c < columns.size(); ++c)
            out << "  " << RecommendationText(line(*columns[c]).recommendedName()).rightJustified(widths[c]);
        out << '\n';
    }
    out << '\n';
}

// Each scenario's water balance and missing record values, as the plain run prints them.
void PrintWaterBalanceTable(QTextStream& out, const ScenarioOutcome& outcome) {
    const QList<const ScenarioResult*> columns = ScenariosRun(outcome);
    if (columns.isEmpty()) return;
    const QString continuityTitle = QStringLiteral("Continuity error (%)");
    const QString missingTitle = QStringLiteral("Missing record values");
    // The label column fits the longer of the two row titles.
    const qsizetype nameWidth = std::max(continuityTitle.size(), missingTitle.size());
    QStringList continuity;
    QStringList missing;
    QList<qsizetype> widths;
    for (const ScenarioResult* column : columns) {
        // Cell texts are built first so each column width can include them. Continuity is rounded
        // to 6 significant digits and shown with 3 decimals, e.g. 0.01234567 prints "0.012".
        continuity << QString::number(ContinuityNumber(column->continuityErrorPercent), 'f', 3);
        missing << QString::number(column->missingValueCount);
        widths << std::max({column->name.size(), continuity.last().size(), missing.last().size()});
    }
    out << "Water balance by scenario\n";
    out << "  " << QString().leftJustified(nameWidth);
    for (int c = 0; c < columns.size(); ++c) out << "  " << columns[c]->name.rightJustified(widths[c]);
    out << "\n  " << continuityTitle.leftJustified(nameWidth);
    for (int c = 0; c < columns.size(); ++c) out << "  " << continuity[c].rightJustified(widths[c]);
    out << "\n  " << missingTitle.leftJustified(nameWidth);
    for (int c = 0; c < columns.size(); ++c) out << "  " << missing[c].rightJustified(widths[c]);
    out << "\n\n";
}

// Scenarios that did not apply keep their name, `applies` and model lists but get null for the
// recommendation, continuity error and missing values. The oil fields are null or [] when the
// outcome has no oil line. A continuity warning is written whenever one is present.
QJsonObject JsonScenario(const ScenarioResult& result, bool oilLine, const Project& project) {
    QJsonObject scenario{{"name", result.name}, {"applies", result.applies}};
    if (!result.note.isEmpty()) scenario.insert("note", result.note);
    const QJsonValue none(QJsonValue::Null);
    scenario.insert("recommended", result.applies ? JsonName(result.table.recommendedName()) : none);
    scenario.insert("models", JsonModels(result.table, TreatedFlowRates{}, project));
    scenario.insert("recommendedOil", result.applies && oilLine ? JsonName(result.oilTable.recommendedName()) : none);
    scenario.insert("oilModels", oilLine ? JsonModels(result.oilTable, TreatedFlowRates{}, project) : QJsonArray());
    scenario.insert("continuityError",
                    result.applies ? QJsonValue(ContinuityNumber(result.continuityErrorPercent)) : none);
    scenario.insert("continuityWarning", result.continuityWarning ? QJsonValue(*result.continuityWarning) : none);
    scenario.insert("missingValues", result.applies ? QJsonValue(result.missingValueCount) : none);
    return scenario;
}

// Runs every scenario through ScenarioRun, with as many threads as QThread::idealThreadCount
// reports. It then prints either one JSON document or the side-by-side tables. Returns kExitOk
// after printing, or Fail's code when the scenarios did not complete.
int RunScenarios(CliContext& context, const Project& project, const QString& projectPath, const QString& install,
                 const QString& workFolder, bool showOilLine, const QString& mainLineCode, bool asJson) {
    EngineLibrary engine(context.programFolder);
    ScenarioRun scenarios(engine, RunFolders{install, workFolder}, QThread::idealThreadCount());
    const int total = static_cast<int>(ScenarioTable().size());
    // Progress is shown only when interactive. The "\r" rewrites one line, and the newline comes
    // once `done` reaches the count of ScenarioTable, e.g. "Scenarios run: 5 of 5". The callback's
    // second argument is not used.
    const ScenarioOutcome outcome = scenarios.run(project, showOilLine, mainLineCode, [&context, total](int done, int) {
        if (!context.interactive) return;
        context.err << "\rScenarios run: " << done << " of " << total << (done == total ? "\n" : "");
        context.err.flush();
    });
    if (!outcome.completed())
        return Fail(context, kSizeCommand,
                    outcome.message ? outcome.message->oneLine() : QStringLiteral("the scenarios failed"));

    QTextStream& out = context.out;
    if (asJson) {
        QJsonArray list;
        // The JSON lists every scenario, including those that did not apply, whereas the tables
        // show only the scenarios that ran.
        for (const ScenarioResult& result : outcome.results)
            list.append(JsonScenario(result, outcome.oilLine, project));
        const QJsonObject document{{"project", project.ProjectName},
                                   {"station", project.StationLocation},
                                   {"targetTss", JsonNumber(project.TargetTss)},
                                   {"scenarios", list},
                                   {"robustRecommendation", JsonName(outcome.robustName())},
                                   {"robustOilRecommendation", outcome.oilLine ? JsonName(outcome.robustOilName())
                                                                               : QJsonValue(QJsonValue::Null)}};
        out << QJsonDocument(document).toJson(QJsonDocument::Indented);
        out.flush();
        return kExitOk;
    }
    out << "Project: " << (project.ProjectName.isEmpty() ? QFileInfo(projectPath).fileName() : project.ProjectName)
        << '\n';
    out << "Station: " << StationText(project) << " (" << project.RainfallFileName << "), " << project.StartYear
        << " to " << project.EndYear << '\n';
    out << "Objective: TSS removal " << ShortestText(project.TargetTss) << " %";
    // With a runoff objective, the recommendation foot row moves from the TSS table to the runoff
    // table, the last table of that line.
    const bool runoffObjective = project.OptionalObjectiveType == kObjectiveRunoffVolume;
    if (runoffObjective) out << ", runoff volume treated " << ShortestText(project.OptionalObjectiveValue) << " %";
    out << "\n\n";
    const auto removal = [](const DesignSummaryRow& row) { return row.removalText; };
    const auto runoff = [](const DesignSummaryRow& row) { return row.runoffText; };
    PrintScenarioTable(out, QStringLiteral("TSS removal (%) by scenario"), outcome, MainLineOf, removal,
                       !runoffObjective);
    if (runoffObjective)
        PrintScenarioTable(out, QStringLiteral("Runoff volume treated (%) by scenario"), outcome, MainLineOf, runoff,
                           true);
    if (outcome.oilLine) {
        PrintScenarioTable(out, QStringLiteral("Oil/sediment line TSS removal (%) by scenario"), outcome, OilLineOf,
                           removal, !runoffObjective);
        if (runoffObjective)
            PrintScenarioTable(out, QStringLiteral("Oil/sediment line runoff volume treated (%) by scenario"), outcome,
                               OilLineOf, runoff, true);
    }
    // The water balance covers only the scenarios that ran, but the legend and warning lines below
    // go through all of outcome.results.
    PrintWaterBalanceTable(out, outcome);
    out << "Scenarios:\n";
    for (const ScenarioResult& result : outcome.results)
        out << "  " << result.name << ": " << ScenarioLegend(result) << '\n';
    for (const ScenarioResult& result : outcome.results)
        if (result.continuityWarning) out << "Warning (" << result.name << "): " << *result.continuityWarning << '\n';
    out << "Robust recommendation (meets the objective in every scenario): " << RecommendationText(outcome.robustName())
        << '\n';
    if (outcome.oilLine)
        out << "Robust oil/sediment line recommendation (meets the objective in every scenario): "
            << RecommendationText(outcome.robustOilName()) << '\n';
    out.flush();
    return kExitOk;
}

} // namespace

// Reads the project and picks the work folder, then either hands over to RunScenarios or makes a
// single SimulationRun. Results go to out as text or JSON; progress and warnings go to err. A
// failed run maps a signal received during it to 128 plus the signal; a completed run prints and
// returns kExitOk.
int RunSizeCommand(const QStringList& arguments, CliContext& context) {
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("PROJECT.bzp"), QStringLiteral("The project file to size."));
    const QCommandLineOption installDir = InstallDirOption();
    const QCommandLineOption workDir(
        QStringLiteral("work-dir"),
        QStringLiteral("Folder for the working files temp.out, temp.tsf, rain.tsf and tss.tsf "
                       "(default: the installation's Rainfall folder when it can be written, else "
                       "the user's data folder); give each run beside another its own."),
        QStringLiteral("DIR"));
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Print the results as one JSON object."));
    const QCommandLineOption scenarios(
        QStringLiteral("scenarios"),
        QStringLiteral("Size the project under every scenario (baseline, rain +10 %, rain +20 %, finer particles, "
                       "heavier loading) side by side and print the robust recommendation."));
    parser.addOptions({installDir, workDir, json, scenarios});
    if (auto done = ParseCommand(
            parser, arguments, context, kSizeCommand,
            QStringLiteral("Runs the project's simulation over its station's rainfall record and prints "
                           "the design summary: every model's TSS removal and treated runoff volume, the "
                           "recommended model marked, the continuity error and the missing record values."),
            1)) {
        return *done;
    }
    const QString projectPath = parser.positionalArguments().first();

    std::optional<CliStartup> startup =
        StartUp(context, kSizeCommand, parser.isSet(installDir) ? parser.value(installDir) : QString());
    if (!startup) return kExitFailure;
    Project& project = startup->project;
    const QString install = startup->install.path();

    if (!ReadCommandProject(context, kSizeCommand, *startup, projectPath)) return kExitFailure;

    const std::optional<QString> workFolder = CommandWorkFolder(
        context, kSizeCommand, parser.isSet(workDir) ? parser.value(workDir) : QString(), WorkFolder(install));
    if (!workFolder) return kExitFailure;

    // --scenarios takes over the rest of the command, and --json is passed on to it.
    if (parser.isSet(scenarios))
        return RunScenarios(context, project, projectPath, install, *workFolder, startup->edition.ShowOilLine,
                            startup->mainLineCode(), parser.isSet(json));

    EngineLibrary engine(context.programFolder);
    ConsoleHost host(context.err, context.interactive);
    SimulationRun run(engine, RunFolders{install, *workFolder}, &host);
    // The notice for a wait on the work folder is set before the run starts.
    run.setWaitNotice(WorkFolderWaitNotice(context, kSizeCommand, *workFolder));
    // The scope opens just before the run, so Ctrl-C or SIGTERM during the run stops the engine.
    // Only the failed-run path turns the signal into the exit code.
    const InterruptionScope interruption;
    const RunOutcome outcome = run.run(project, startup->edition.ShowOilLine, startup->mainLineCode());
    host.progressClose();
    if (!outcome.completed())
        return ExitCodeAfterInterruption(
            Fail(context, kSizeCommand, RunProblemText(outcome.message, QStringLiteral("the run failed"))));
    // A derived-series problem is only a warning: the summary is still printed and the exit code
    // stays 0.
    if (!outcome.derivedSeriesProblem.isEmpty()) {
        context.err << "tarnsize-cli size: warning: " << TerminalText(outcome.derivedSeriesProblem.oneLine()) << '\n';
        context.err.flush();
    }

    const bool showOil = startup->edition.ShowOilLine;
    // The engine's water balance, to the digits it can vouch for.
    const double continuity = ContinuityNumber(outcome.summary.continuity_error_percent);
    // The count of record values the engine found missing, printed as it is reported.
    const int missing = outcome.summary.missing_value_count;
    QTextStream& out = context.out;
    // The whole summary goes into one object. The oil fields are [] and null when the edition
    // hides the oil line, and the warning is null when absent.
    if (parser.isSet(json)) {
        QJsonObject result{
            {"project", project.ProjectName},
            {"station", project.StationLocation},
            {"recordFile", project.RainfallFileName},
            {"units", project.Units},
            {"region", project.Region},
            {"targetTss", JsonNumber(project.TargetTss)},
            {"models", JsonModels(outcome.mainTable, outcome.mainRates, project)},
            {"recommended", JsonName(outcome.mainTable.recommendedName())},
            {"oilModels", showOil ? JsonModels(outcome.oilTable, outcome.oilRates, project) : QJsonArray()},
            {"recommendedOil", showOil ? JsonName(outcome.oilTable.recommendedName()) : QJsonValue(QJsonValue::Null)},
            {"continuityError", continuity},
            {"continuityWarning",
             outcome.continuityWarning ? QJsonValue(*outcome.continuityWarning) : QJsonValue(QJsonValue::Null)},
            {"missingValues", missing},
        };
        out << QJsonDocument(result).toJson(QJsonDocument::Indented);
    } else {
        // Names from the project are passed through TerminalText. Without a project name, the file
        // name of the argument is shown.
        out << "Project: "
            << TerminalText(project.ProjectName.isEmpty() ? QFileInfo(WithArgumentNames(projectPath)).fileName()
                                                          : project.ProjectName)
            << '\n';
        out << "Station: " << TerminalText(StationText(project)) << " (" << TerminalText(project.RainfallFileName)
            << "), " << project.StartYear << " to " << project.EndYear << '\n';
        out << "Objective: TSS removal " << ShortestText(project.TargetTss) << " %";
        if (project.OptionalObjectiveType == kObjectiveRunoffVolume) {
            out << ", runoff volume treated " << ShortestText(project.OptionalObjectiveValue) << " %";
        }
        out << "\n\n";
        // The main table's title joins the brand name, the main line code and "design summary".
        PrintTable(
            out, project.BrandName + QStringLiteral(" ") + startup->mainLineCode() + QStringLiteral(" design summary"),
            outcome.mainTable);
        if (showOil) PrintTable(out, QStringLiteral("Oil/sediment line design summary"), outcome.oilTable);
        // The rounded continuity is shown with 3 decimals, e.g. -0.0004567891 prints "-0.000".
        out << "Continuity error: " << QString::number(continuity, 'f', 3) << " %\n";
        if (outcome.continuityWarning) out << "Warning: " << *outcome.continuityWarning << '\n';
        // The count is printed even when it is 0.
        out << "Missing record values: " << missing << '\n';
    }
    out.flush();
    return kExitOk;
}

} // namespace tarnsize::cli
