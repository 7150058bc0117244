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
    const QString flowUnit = BareUnit(LabelsFor(project).FlowLabel);
    QJsonArray models;
    for (qsizetype i = 0; i < table.rows.size(); ++i) {
        const DesignSummaryRow& row = table.rows[i];
        QJsonObject model{{"name", row.name},
                          {"tssRemoval", JsonNumber(row.removal)},
                          {"runoffTreated", JsonNumber(row.runoffTreated)}};
        if (i < rates.rowCount()) {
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
    if (!project.StationLocation.trimmed().isEmpty()) return project.StationLocation.trimmed();
    return QStringLiteral("%1 station %2").arg(project.StationState.trimmed(), project.StationId.trimmed());
}

QJsonValue JsonName(const QString& name) { return name.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(name); }

void PrintTable(QTextStream& out, const QString& title, const DesignSummaryTable& table) {
    out << title << '\n';
    qsizetype nameWidth = table.header[0].size();
    for (const DesignSummaryRow& row : table.rows) nameWidth = std::max(nameWidth, row.name.size());
    out << "  " << table.header[0].leftJustified(nameWidth) << "  " << table.header[1] << "  " << table.header[2]
        << '\n';
    for (const DesignSummaryRow& row : table.rows) {
        out << (row.recommended ? "* " : "  ") << row.name.leftJustified(nameWidth) << "  "
            << row.removalText.rightJustified(table.header[1].size()) << "  "
            << row.runoffText.rightJustified(table.header[2].size());
        if (row.recommended) out << "  <- recommended";
        out << '\n';
    }
    out << "Recommended: "
        << (table.recommended > 0 ? table.recommendedName() : QStringLiteral("none (no model meets the objective)"))
        << "\n\n";
}

QString RecommendationText(const QString& name) { return name.isEmpty() ? QStringLiteral("none") : name; }

// One table of the scenarios: a row per model, a column per scenario that applies, `value` of each.
void PrintScenarioTable(QTextStream& out, const QString& title, const ScenarioOutcome& outcome,
                        const std::function<QString(const DesignSummaryRow&)>& value) {
    QList<const ScenarioResult*> columns;
    for (const ScenarioResult& result : outcome.results)
        if (result.applies) columns.append(&result);
    if (columns.isEmpty()) return;
    const DesignSummaryTable& first = columns.first()->table;
    qsizetype nameWidth = std::max(first.header.value(0).size(), QStringLiteral("Recommended").size());
    for (const DesignSummaryRow& row : first.rows) nameWidth = std::max(nameWidth, row.name.size());
    QList<qsizetype> widths;
    for (const ScenarioResult* column : columns)
        widths.append(std::max(column->name.size(), RecommendationText(column->table.recommendedName()).size()));

    out << title << '\n';
    out << "  " << first.header.value(0).leftJustified(nameWidth);
    for (int c = 0; c < columns.size(); ++c) out << "  " << columns[c]->name.rightJustified(widths[c]);
    out << '\n';
    for (qsizetype r = 0; r < first.rows.size(); ++r) {
        out << "  " << first.rows[r].name.leftJustified(nameWidth);
        for (int c = 0; c < columns.size(); ++c) {
            const QList<DesignSummaryRow>& rows = columns[c]->table.rows;
            out << "  " << (r < rows.size() ? value(rows[r]) : QString()).rightJustified(widths[c]);
        }
        out << '\n';
    }
    out << "  " << QStringLiteral("Recommended").leftJustified(nameWidth);
    for (int c = 0; c < columns.size(); ++c)
        out << "  " << RecommendationText(columns[c]->table.recommendedName()).rightJustified(widths[c]);
    out << "\n\n";
}

int RunScenarios(CliContext& context, const Project& project, const QString& projectPath, const QString& install,
                 const QString& workFolder, const QString& mainLineCode, bool asJson) {
    EngineLibrary engine(context.programFolder);
    ScenarioRun scenarios(engine, RunFolders{install, workFolder}, QThread::idealThreadCount());
    const int total = static_cast<int>(ScenarioTable().size());
    const ScenarioOutcome outcome = scenarios.run(project, mainLineCode, [&context, total](int done, int) {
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
        for (const ScenarioResult& result : outcome.results) {
            QJsonObject scenario{{"name", result.name},
                                 {"applies", result.applies},
                                 {"recommended", JsonName(result.table.recommendedName())},
                                 {"models", JsonModels(result.table, TreatedFlowRates{}, project)}};
            if (!result.note.isEmpty()) scenario.insert("note", result.note);
            list.append(scenario);
        }
        const QJsonObject document{{"project", project.ProjectName},
                                   {"station", project.StationLocation},
                                   {"targetTss", JsonNumber(project.TargetTss)},
                                   {"scenarios", list},
                                   {"robustRecommendation", JsonName(outcome.robustName())}};
        out << QJsonDocument(document).toJson(QJsonDocument::Indented);
        out.flush();
        return kExitOk;
    }
    out << "Project: " << (project.ProjectName.isEmpty() ? QFileInfo(projectPath).fileName() : project.ProjectName)
        << '\n';
    out << "Station: " << StationText(project) << " (" << project.RainfallFileName << "), " << project.StartYear
        << " to " << project.EndYear << '\n';
    out << "Objective: TSS removal " << ShortestText(project.TargetTss) << " %";
    if (project.OptionalObjectiveType == kObjectiveRunoffVolume)
        out << ", runoff volume treated " << ShortestText(project.OptionalObjectiveValue) << " %";
    out << "\n\n";
    PrintScenarioTable(out, QStringLiteral("TSS removal (%) by scenario"), outcome,
                       [](const DesignSummaryRow& row) { return row.removalText; });
    if (project.OptionalObjectiveType == kObjectiveRunoffVolume)
        PrintScenarioTable(out, QStringLiteral("Runoff volume treated (%) by scenario"), outcome,
                           [](const DesignSummaryRow& row) { return row.runoffText; });
    out << "Scenarios:\n";
    for (qsizetype i = 0; i < outcome.results.size(); ++i) {
        const ScenarioResult& result = outcome.results[i];
        out << "  " << result.name << ": " << ScenarioTable().value(i).meaning;
        if (!result.note.isEmpty())
            out << (result.applies ? QStringLiteral(" (here: %1)") : QStringLiteral(" (not run: %1)")).arg(result.note);
        out << '\n';
    }
    out << "Robust recommendation (meets the objective in every scenario): " << RecommendationText(outcome.robustName())
        << '\n';
    out.flush();
    return kExitOk;
}

} // namespace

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

    if (parser.isSet(scenarios))
        return RunScenarios(context, project, projectPath, install, *workFolder, startup->mainLineCode(),
                            parser.isSet(json));

    EngineLibrary engine(context.programFolder);
    ConsoleHost host(context.err, context.interactive);
    SimulationRun run(engine, RunFolders{install, *workFolder}, &host);
    const RunOutcome outcome = run.run(project, startup->edition.ShowOilLine, startup->mainLineCode());
    host.progressClose();
    if (!outcome.completed())
        return Fail(context, kSizeCommand, RunProblemText(outcome.message, QStringLiteral("the run failed")));
    if (!outcome.derivedSeriesProblem.isEmpty()) {
        context.err << "tarnsize-cli size: warning: " << outcome.derivedSeriesProblem.oneLine() << '\n';
        context.err.flush();
    }

    const bool showOil = startup->edition.ShowOilLine;
    // The engine's water balance, to the digits it can vouch for.
    const double continuity = QString::number(outcome.summary.continuity_error_percent, 'g', 6).toDouble();
    const int missing = outcome.summary.missing_value_count;
    QTextStream& out = context.out;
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
        PrintTable(
            out, project.BrandName + QStringLiteral(" ") + startup->mainLineCode() + QStringLiteral(" design summary"),
            outcome.mainTable);
        if (showOil) PrintTable(out, QStringLiteral("Oil/sediment line design summary"), outcome.oilTable);
        out << "Continuity error: " << QString::number(continuity, 'f', 3) << " %\n";
        if (outcome.continuityWarning) out << "Warning: " << *outcome.continuityWarning << '\n';
        out << "Missing record values: " << missing << '\n';
    }
    out.flush();
    return kExitOk;
}

} // namespace tarnsize::cli
