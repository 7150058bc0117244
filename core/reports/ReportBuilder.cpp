/*
 * Fills a report template, loaded as a ReportDocument, from the project, the distributor's edition
 * settings and the simulation's report file, then saves it as a PDF. BuildBriefReport and
 * BuildDetailedReport follow the same course: load the template and set the paper, build the
 * placeholder map, replace placeholders in the body, header and footer, and fill the model tables
 * and recommendation through FillLines; then the storage and particle tables, the logo and the
 * save. The detailed report also removes template blocks, fills the event, runoff and pollutograph
 * tables and draws six graphs, stepping a progress sink from 0.1 to 1.0. Tables are located by
 * marker text in their cells, and each failing step leaves a problem text in the ReportResult with
 * no pdfPath.
 */
#include "core/reports/ReportBuilder.h"

#include "core/common/ProgressSink.h"
#include "core/project/NumberFormat.h"
#include "core/project/Project.h"
#include "core/project/Units.h"
#include "core/reports/PlaceholderMap.h"
#include "core/reports/ReportDocument.h"
#include "core/reports/ReportFileName.h"
#include "core/reports/ReportGraphs.h"
#include "core/reports/ReportTables.h"
#include "core/run/DesignSummary.h"
#include "core/run/ReportSections.h"
#include "core/run/SimulationRun.h"
#include "core/startup/EditionSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include <QTextTable>

namespace tarnsize {

namespace {

using Region = ReportDocument::Region;

constexpr float kUsMassFactor = 0.0011f;          // kg to US tons, as the pollutograph shows them
constexpr double kPollutographOffsetInches = 1.5; // the pollutograph sits this far left of centre, in
constexpr double kDotsPerInch = 96.0;             // document units per inch before printing
// 75 mm/h on one hectare is 0.075 m × 10000 m² = 750 m³ an hour, or 750000 L / 3600 s ≈ 208.3 L/s;
// 1000 × 75 / 360 gives the same number.
constexpr float kMetricReferenceFlowPerHa = 1000.0f * 75.0f / 360.0f; // L/s per ha: 75 mm/h on the area
constexpr float kUsReferenceFlowPerAc = 3.0f;                         // cfs per ac
constexpr int kOilModelRows = kOilModelCount;
// Storage discharges: three decimals, a whole part always shown ("0.250", never "00.250").
const QString kDischargePattern = QStringLiteral("0.000");

// Field `n` (1-based) of a tab-separated report line, cleaned.
QString Field(const QStringList& fields, int n) { return CleanReportField(fields.value(n - 1)); }

// The report's progress (a silent one when the caller gives none).
class Progress {
public:
    // With no sink given, sink_ points at this object's own silent_ member. The object is
    // therefore passed by reference (InsertGraphs takes Progress&) and kept in the function that
    // made it.
    explicit Progress(ProgressSink* sink) : sink_(sink ? sink : &silent_) {}
    ProgressSink& operator*() { return *sink_; }
    ProgressSink* operator->() { return sink_; }

private:
    SilentProgressSink silent_;
    ProgressSink* sink_;
};

// Every map entry, then the model ranges and the dimensions; the header and footer regions take the
// same values and their own two placeholders.
void ReplacePlaceholders(ReportDocument& document, const PlaceholderMap& map, const ReportContext& context) {
    // values collects the body's replacements; the two header-only entries are appended after the
    // body pass, so they reach the header and footer but never the body.
    QList<std::pair<QString, QString>> values;
    // The project's texts (names, notes) may hold words longer than a line.
    for (const auto& [placeholder, value] : map.entries())
        values.push_back({placeholder, BreakLongWords(PlaceholderText(value))});
    values += ModelRangePlaceholders(context.project);
    values += DimensionPlaceholders(context.project);
    for (const auto& [placeholder, text] : values) document.replaceAll(placeholder, text);
    QString contact = context.edition.ContactLine;
    contact.replace(QStringLiteral("\r\n"), QStringLiteral("  ")).replace(QLatin1Char('\n'), QStringLiteral("  "));
    values.push_back({QStringLiteral("@PrNamCaps@"), ReportBrandName(context.edition).toUpper()});
    values.push_back({QStringLiteral("@AffiliateContact@"), contact});
    // The header and footer get the same replacements as the body, plus the brand in capitals and
    // the contact line with its line breaks flattened to two spaces.
    for (Region region : {Region::Header, Region::Footer}) {
        for (const auto& [placeholder, text] : values) document.replaceAll(placeholder, text, region);
    }
}

// The logo: "@logo@" of the header deleted, and the distributor's picture put in its place.
void InsertLogo(ReportDocument& document, const EditionSettings& edition) {
    // The marker's position is taken before the marker is deleted, so the picture lands exactly
    // where the marker stood.
    const int at = document.find(QStringLiteral("@logo@"), 0, Region::Header);
    if (at < 0) return;
    // The marker is removed even when there is no logo to show, so "@logo@" never prints.
    document.replaceAll(QStringLiteral("@logo@"), QString(), Region::Header);
    // An empty file name or a file that does not exist leaves the header without a picture, and
    // the report is still made.
    if (edition.AffiliateLogoFile.isEmpty() || !QFileInfo::exists(edition.AffiliateLogoFile)) return;
    document.insertImage(at, edition.AffiliateLogoFile, kReportPictureScale, Region::Header);
}

// Upstream storage table `marker`: false when the table is needed and missing.
bool FillStorageTable(ReportDocument& document, const Project& p, const QString& marker) {
    // A curve of at most one point, with that point at zero storage and zero discharge, counts as
    // no upstream storage: the table stays, but no values are written into it.
    const bool onlyOrigin = p.StoragePointCount <= 1 && p.Storage[0] == 0.0f && p.Discharge[0] == 0.0f;
    if (onlyOrigin) {
        // The template's table stays, without the rows it leaves empty.
        if (QTextTable* table = FindMarkedTable(document.document(), marker, MarkerPlace::FirstCell)) {
            TrimEmptyRows(table, TableFiller::kFirstDataRow + 1);
        }
        // Without storage, both the marker and the continuation note are cleared from the body,
        // and the function reports success.
        document.replaceAll(marker, QString());
        document.replaceAll(QStringLiteral("@UpstreamStorageContinued@"), QString());
        return true;
    }
    QTextTable* table = FindMarkedTable(document.document(), marker, MarkerPlace::FirstCell);
    if (!table) return false;
    const int templateRows = table->rows() - TableFiller::kFirstDataRow;
    // The rows written are limited by the project's point count, kMaxStoragePoints and the
    // template's data rows. With 15 points and 10 template rows, 10 rows are filled and "Partial
    // Listing" is written.
    const int points = std::min<int>(std::min(p.StoragePointCount, kMaxStoragePoints), templateRows);
    for (int i = 0; i < points; ++i) {
        const int row = TableFiller::kFirstDataRow + i;
        SetCellText(table, row, 0, FormatPattern(p.Storage[i], QStringLiteral("0.000")));
        SetCellText(table, row, 1, FormatPattern(FlowUnitsToExternal(p, p.Discharge[i]), kDischargePattern));
    }
    TrimEmptyRows(table, TableFiller::kFirstDataRow + 1);
    // The continuation note replaces its placeholder once per table.
    const int note = document.find(QStringLiteral("@UpstreamStorageContinued@"));
    if (note >= 0) {
        // The placeholder is always deleted; the note is inserted only when the template had fewer
        // data rows than the project has points.
        document.removeRange(note, note + static_cast<int>(QStringLiteral("@UpstreamStorageContinued@").size()));
        if (templateRows < p.StoragePointCount) {
            QTextCursor cursor(&document.document());
            cursor.setPosition(note);
            cursor.insertText(QStringLiteral("Partial Listing"));
        }
    }
    return true;
}

// The settling velocities the engine computed, as its report file lists them in its particle tables
// (stormwater classes, then sand classes; the unit of the report's velocity word). Empty when the
// file has no such table.
QList<float> ReportedSettlingVelocities(const QString& reportFilePath) {
    // An empty list is the result whenever the file cannot be opened or has no particle table;
    // FillParticleTable then keeps the project's own velocities.
    QList<float> velocities;
    QFile file(reportFilePath);
    if (OpenRegularFile(file, kReportFileLimit)) return velocities;
    bool inTable = false;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        // A table starts at a line ending with this title. Every later table is appended, so the
        // list runs in file order and index k matches particle k across the tables.
        if (line.endsWith(QLatin1String("Particle Size Distribution Table"))) {
            inTable = true;
            continue;
        }
        // Blank lines and the two column-heading lines are skipped without ending the table.
        if (!inTable || line.isEmpty() || line.startsWith(QLatin1String("Diameter")) ||
            line.startsWith(QLatin1String("(um)")))
            continue;
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A data row must have exactly four numeric words. Any other line ends the table, so text
        // after the rows is never read as velocities.
        bool allNumbers = words.size() == 4;
        for (const QString& word : words) {
            bool ok = false;
            word.toFloat(&ok);
            allNumbers = allNumbers && ok;
        }
        if (!allNumbers) {
            inTable = false;
            continue;
        }
        // The fourth column is taken as the velocity: "100 20 2.65 0.0123" adds 0.0123.
        velocities.push_back(words[3].toFloat());
    }
    return velocities;
}

// Particle table `marker` in two side-by-side groups: false when the table is missing. A class whose
// velocity the project leaves at 0 (the engine computes it) shows the engine's value from the report
// file, not 0.
bool FillParticleTable(ReportDocument& document, const Project& p, const QString& marker,
                       const QList<float>& reportedVelocities) {
    QTextTable* table = FindMarkedTable(document.document(), marker, MarkerPlace::FirstCell);
    if (!table) return false;
    const int rows = table->rows();
    const int perGroup = rows - TableFiller::kFirstDataRow;
    const int count = std::min(p.ParticleCount, kMaxParticleRows);
    // Particles fill the first group's rows, then the second's, beside them. With 8 data rows and
    // 12 particles, k = 0..7 go to columns 0–3 and k = 8..11 to columns 5–8 of rows kFirstDataRow
    // onward. Particles beyond two groups are not shown.
    for (int k = 0; k < count && k < 2 * perGroup; ++k) {
        const bool second = k >= perGroup;
        const int row = TableFiller::kFirstDataRow + (second ? k - perGroup : k);
        const int column = second ? 5 : 0;
        SetCellText(table, row, column, FileNumberText(p.ParticleSize[k]));
        SetCellText(table, row, column + 1, FileNumberText(p.ParticlePercent[k]));
        SetCellText(table, row, column + 2, FileNumberText(p.SpecificGravity[k]));
        // Only an exact 0 in the project is replaced, and only when the report file listed a value
        // at that index; otherwise the 0 is printed.
        const float velocity = p.SettlingVelocity[k] == 0.0f && k < reportedVelocities.size() ? reportedVelocities[k]
                                                                                              : p.SettlingVelocity[k];
        SetCellText(table, row, column + 3, FormatPattern(velocity, QStringLiteral("0.0000")));
    }
    TrimEmptyRows(table, TableFiller::kFirstDataRow + 1);
    // A list that the first group holds leaves no empty second group beside it.
    constexpr int kGroupColumns = 4;
    // Removing every column from index 4 on drops the column between the groups as well as the
    // second group. This only happens when the first group alone holds all the particles.
    if (count <= perGroup && table->columns() > kGroupColumns)
        table->removeColumns(kGroupColumns, table->columns() - kGroupColumns);
    return true;
}

// A section of the report file into the table marked `marker` (any cell), each line through
// `cells`. False when the table or the file is missing or a row could not be added; the filled
// table otherwise.
QTextTable* FillSectionTable(ReportDocument& document, const QString& reportFilePath, const QString& marker,
                             const QString& start, const QString& end,
                             const std::function<QStringList(const QStringList&)>& cells) {
    // Unlike the storage and particle tables, the marker may stand in any cell of this table.
    QTextTable* table = FindMarkedTable(document.document(), marker, MarkerPlace::AnyCell);
    if (!table) return nullptr;
    QStringList lines;
    if (!GetSectionLines(reportFilePath, start, end, lines)) return nullptr;
    TableFiller filler(table);
    for (const QString& line : lines) {
        // A row TableFiller cannot add fails the whole table: the caller gets null and reports the
        // table or section as missing.
        if (filler.addRow(cells(line.split(QLatin1Char('\t')))) < 0) return nullptr;
    }
    filler.finish();
    return table;
}

// Text that is not a number parses as 0 and prints as a zero flow after conversion.
QString FlowText(const Project& p, const QString& field) {
    return FileNumberText(FlowUnitsToExternal(p, field.toFloat()));
}

bool FillEventTable(ReportDocument& document, const QString& reportFilePath) {
    QTextTable* table =
        FillSectionTable(document, reportFilePath, QStringLiteral("Rainfall Event Analysis"),
                         QStringLiteral("Rainfall Event Analysis Start"), QStringLiteral("Rainfall Event Analysis End"),
                         [](const QStringList& f) {
                             // Five cells: report fields 1 to 5 in order.
                             return QStringList{Field(f, 1), Field(f, 2), Field(f, 3), Field(f, 4), Field(f, 5)};
                         });
    if (!table) return false;
    const int last = table->rows() - 1;
    // The last data row's first cell gets a leading ">", so its value reads as an open upper
    // bound; a table with no data rows is left alone.
    if (last >= TableFiller::kFirstDataRow) SetCellText(table, last, 0, QStringLiteral(">") + CellText(table, last, 0));
    return true;
}

bool FillRunoffPage(ReportDocument& document, const Project& p, const QString& reportFilePath) {
    // Without the runoff-volume objective, the whole runoff page is removed from the template and
    // the step counts as done.
    if (p.OptionalObjectiveType != kObjectiveRunoffVolume) {
        document.removeBlock(QStringLiteral("@RunoffPageStart@"), QStringLiteral("@RunoffPageEnd@"), 2);
        return true;
    }
    // The page markers are blanked before the table is filled, so they never print.
    document.replaceAll(QStringLiteral("@RunoffPageStart@"), QString());
    document.replaceAll(QStringLiteral("@RunoffPageEnd@"), QString());
    QTextTable* table =
        FillSectionTable(document, reportFilePath, QStringLiteral("Cumulative Runoff Volume by Runoff Rate"),
                         QStringLiteral("Rainfall Runoff Analysis Start"),
                         QStringLiteral("Rainfall Runoff Analysis End"), [&p](const QStringList& f) {
                             // Field 4 is skipped: the cells are flow (converted to the report's
                             // flow unit), fields 2 and 3, then field 5.
                             return QStringList{FlowText(p, Field(f, 1)), Field(f, 2), Field(f, 3), Field(f, 5)};
                         });
    if (!table) return false;
    DeleteColumn(table, 2);
    CenterTable(table);
    return true;
}

bool FillPollutographTable(ReportDocument& document, const Project& p, const QString& reportFilePath) {
    const bool us = p.Units == QLatin1String("US");
    auto mass = [us](const QString& field) {
        // US reports scale each kilogram value by kUsMassFactor; metric values print as read.
        return us ? FileNumberText(field.toFloat() * kUsMassFactor) : FileNumberText(field.toFloat());
    };
    QTextTable* table =
        FillSectionTable(document, reportFilePath, QStringLiteral("Pollutograph"), QStringLiteral("Pollutograph Start"),
                         QStringLiteral("Pollutograph End"), [&](const QStringList& f) {
                             return QStringList{FlowText(p, Field(f, 1)), mass(Field(f, 2)), mass(Field(f, 3)),
                                                mass(Field(f, 4)), Field(f, 5)};
                         });
    if (!table) return false;
    // The template's columns 3, 4 and 2 go (highest first, so the indices stay those of the template):
    // the flow and the share of the annual mass remain.
    DeleteColumn(table, 3);
    DeleteColumn(table, 2);
    DeleteColumn(table, 1);
    // Left of the page's centre by 1.5 in: the table's left edge at page width / 2 - its width / 2 - 1.5 in.
    QTextTableFormat format = table->format();
    // The page width is the document's text width when it has one; otherwise it comes from the
    // paper size less its margins, in millimetres. For example, 215.9 − 25.4 − 25.4 = 165.1 mm is
    // 6.5 in, or 624 units at 96 per inch.
    const double pageWidth =
        document.document().textWidth() > 0
            ? document.document().textWidth()
            : (document.page().widthMm - document.page().leftMm - document.page().rightMm) / 25.4 * kDotsPerInch;
    const QTextLength width = format.width();
    // A percentage width is taken of the page width; any other kind of length is used as its raw
    // value.
    const double tableWidth =
        width.type() == QTextLength::PercentageLength ? pageWidth * width.rawValue() / 100.0 : width.rawValue();
    format.setAlignment(Qt::AlignLeft);
    // With a 624-unit page and a table 50 % wide (312), the margin is 312 − 156 − 144 = 12. A wide
    // table that would need a negative margin is clamped to 0.
    format.setLeftMargin(std::max(0.0, pageWidth / 2 - tableWidth / 2 - kPollutographOffsetInches * kDotsPerInch));
    table->setFormat(format);
    return true;
}

// The six graph pictures of the detailed report.
void InsertGraphs(ReportDocument& document, const ReportContext& context, Progress& progress) {
    const Project& p = context.project;
    const bool us = p.Units == QLatin1String("US");
    // The graph's reference flow is the project's largest conveyed flow when set. Otherwise it is
    // estimated from the area: 2 ha in metric gives about 416.7 L/s, and 2 ac in US units gives 6
    // cfs.
    const float referenceFlow = p.MaxConveyedFlow != 0.0f ? FlowUnitsToExternal(p, p.MaxConveyedFlow)
                                : us                      ? p.TotalArea * kUsReferenceFlowPerAc
                                                          : p.TotalArea * kMetricReferenceFlowPerHa;
    const QString site = CumulativeRunoffGraphTitles(p).subTitle;
    const QString tss = context.workFolder + QStringLiteral("/tss.tsf");
    const QString temp = context.workFolder + QStringLiteral("/temp.tsf");
    struct Graph {
        const char* file;
        ReportGraphRequest request;
        const char* placeholder;
    };
    const double none = ReportGraphRequest::kNoLimit;
    // The graphs are drawn and replaced in this order, which is not the order of their file names.
    const Graph graphs[] = {
        {"temp002.jpg",
         {tss, 1, false, true, referenceFlow, none, QStringLiteral(" "), QString()},
         "@CumulativeTssTreatedPlot@"},
        {"temp003.jpg", {temp, 5, true, false, none, none, QStringLiteral(" "), QString()}, "@RunoffVolumePlot@"},
        {"temp004.jpg", {temp, 6, true, false, none, none, QStringLiteral(" "), QString()}, "@PollutantLoadPlot@"},
        {"temp005.jpg",
         {temp, 7, false, false, none, none, QStringLiteral("Cumulative Mass Transported by Flow Rate"), site},
         "@MassTreatedPlot@"},
        {"temp001.jpg",
         {temp, 3, false, false, none, none, QStringLiteral("Cumulative Volume of Runoff by Runoff Rate"), site},
         "@CumulativeRunoffVolumePlot@"},
        {"temp006.jpg",
         {temp, 8, true, false, none, 100.0, QStringLiteral("Frequency of Occurence by Rainfall Depths"), QString()},
         "@EventFrequencyPlot@"},
    };
    int done = 0;
    for (const Graph& graph : graphs) {
        const QString file = context.userDataFolder + QStringLiteral("/") + QString::fromLatin1(graph.file);
        const QString placeholder = QString::fromLatin1(graph.placeholder);
        // The old file is removed first, so the exists test below only succeeds for a picture
        // saved in this run.
        QFile::remove(file); // a picture of an earlier report must not stand in for a failed one
        // Without a graph renderer, no picture is made and every graph placeholder is blanked.
        if (context.graphs) {
            context.graphs->saveJpeg(graph.request, file, kReportGraphWidth, kReportGraphHeight, kReportGraphQuality);
        }
        if (QFileInfo::exists(file))
            document.replaceWithImage(placeholder, file, kReportPictureScale);
        else
            document.replaceAll(placeholder, QString());
        // Progress steps to 0.9 once, after the third graph.
        if (++done == 3) progress->stepProgress(0.9);
    }
}

// A result holding only a problem; its pdfPath stays empty.
ReportResult ReportProblem(const QString& problem) {
    ReportResult result;
    result.problem = problem;
    return result;
}

// Saves the document under the given or the next free name.
bool Save(ReportDocument& document, const ReportContext& context, ReportResult& result) {
    // An empty pdfPath in the context means a name is reserved among the numbered temp files in
    // the user data folder.
    const QString path = context.pdfPath.isEmpty()
                             ? ReserveReportFileName(context.userDataFolder, QStringLiteral(".pdf"))
                             : context.pdfPath;
    if (path.isEmpty()) {
        result.problem = QStringLiteral("No free report name: temp000.pdf to temp999.pdf are all taken in ") +
                         context.userDataFolder + QStringLiteral(".");
        return false;
    }
    QString failure;
    if (!document.savePdf(path, &failure)) {
        // Only a name reserved here is deleted on failure; a path the caller chose is left alone.
        if (context.pdfPath.isEmpty()) QFile::remove(path); // the name reserved for it
        result.problem = QStringLiteral("The report could not be written to ") + path +
                         (failure.isEmpty() ? QString() : QStringLiteral(": ") + failure) + QStringLiteral(".");
        return false;
    }
    // pdfPath is set only after a successful write.
    result.pdfPath = path;
    return true;
}

// Steps shared by both reports: the tables of both lines and the recommendation.
bool FillLines(ReportDocument& document, const ReportContext& context, ReportResult& result, bool detailed) {
    const Project& p = context.project;
    // The main line's table is required in both reports; its record feeds the recommendation and
    // the model placeholders.
    const auto main = FillTssRemovalTable(document, p, context.reportFilePath(), false);
    if (!main) {
        result.problem = QStringLiteral("The design summary table (@SDS1@) or its report section is missing.");
        return false;
    }
    result.main = *main;
    // The oil/sediment line is filled only when the edition shows it, and its table is then
    // required too.
    if (context.edition.ShowOilLine) {
        const auto oil = FillTssRemovalTable(document, p, context.reportFilePath(), true);
        if (!oil) {
            result.problem = QStringLiteral("The oil/sediment line table (@SDS2@) or its report section is missing.");
            return false;
        }
        result.oil = *oil;
        document.replaceAll(QStringLiteral("@OilLineStart@"), QString());
        document.replaceAll(QStringLiteral("@OilLineEnd@"), QString());
    } else {
        // The oil/sediment line's part of the template is left out for a distributor without it.
        for (const char* marker : {"@SHDR2@", "@SDS2@", "@SFTR2@"}) {
            if (QTextTable* table =
                    FindMarkedTable(document.document(), QString::fromLatin1(marker), MarkerPlace::AnyCell)) {
                DeleteTable(table);
            }
        }
        document.removeBlock(QStringLiteral("@OilLineStart@"), QStringLiteral("@OilLineEnd@"));
    }
    // oil is null without the oil line, so the recommendation then has no oil sentence.
    QString recommendation = RecommendationSentence(p, ReportBrandName(context.edition), result.main,
                                                    context.edition.ShowOilLine ? &result.oil : nullptr);
    // A run whose water balance strains the method says so where its recommendation stands.
    if (const auto warning = ContinuityWarning(p.ContinuityError))
        recommendation += QStringLiteral("\n\nWarning: ") + *warning;
    document.replaceAll(QStringLiteral("@SystemRecommendation@"), recommendation);
    document.replaceAll(QStringLiteral("@BrxModel@"), result.main.model);
    document.replaceAll(QStringLiteral("@ModelTssRemoval@"), result.main.tss);
    // The treated flow in the unit of the report's tables (the report file gives m³/s in metric).
    document.replaceAll(QStringLiteral("@BrxFlow@"), FlowText(p, result.main.flow));
    // Only the detailed report has the oil line's model placeholders.
    if (detailed && context.edition.ShowOilLine) {
        document.replaceAll(QStringLiteral("@QltModel@"), result.oil.model);
        document.replaceAll(QStringLiteral("@QltTssRemoval@"), result.oil.tss);
    }
    return true;
}

} // namespace

std::optional<ModelRecord> FillTssRemovalTable(ReportDocument& document, const Project& p,
                                               const QString& reportFilePath, bool oilLine) {
    // "1" selects the main line's markers and report section; "2" selects the oil line's.
    const QString n = oilLine ? QStringLiteral("2") : QStringLiteral("1");
    QTextDocument& doc = document.document();
    // The header and footer tables are optional; only the data table and its report section are
    // required.
    QTextTable* header = FindMarkedTable(doc, QStringLiteral("@SHDR%1@").arg(n), MarkerPlace::AnyCell);
    QTextTable* footer = FindMarkedTable(doc, QStringLiteral("@SFTR%1@").arg(n), MarkerPlace::AnyCell);
    QTextTable* data = FindMarkedTable(doc, QStringLiteral("@SDS%1@").arg(n), MarkerPlace::AnyCell);
    if (!data) return std::nullopt;
    QStringList lines;
    if (!GetSectionLines(reportFilePath, oilLine ? kOilTssRemovalStart : kTssRemovalStart,
                         oilLine ? kOilTssRemovalEnd : kTssRemovalEnd, lines)) {
        return std::nullopt;
    }
    const bool runoffObjective = p.OptionalObjectiveType == kObjectiveRunoffVolume;
    // Without a runoff objective, the runoff test counts as passed from the start.
    bool runoffPassed = !runoffObjective;
    bool chosen = false;
    int chosenRow = -1;
    ModelRecord record;
    TableFiller filler(data);
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        const QString model = Field(fields, 1), flow = Field(fields, 2), runoff = Field(fields, 3),
                      tss = Field(fields, 5);
        // Every line is added to the table, even after a model has been chosen.
        const int row = filler.addRow({model, tss, runoff});
        if (row < 0) return std::nullopt;
        if (chosen) continue;
        // Once a row reaches the runoff objective (after RoundNumber), the test stays passed, so
        // later rows only need to meet the TSS target.
        if (!runoffPassed && RoundNumber(runoff.toFloat()) >= p.OptionalObjectiveValue) runoffPassed = true;
        // record follows each row until one is chosen, so when no model meets the target it holds
        // the last row, with met false. Its first field is filledRows() after the add, that row's
        // 1-based place among the data rows.
        record = {filler.filledRows(), model, flow, runoff, tss, false};
        // The first row whose rounded TSS reaches a positive target, once the runoff test has
        // passed, is chosen. With a target of 80 and rows at 70, 78 and 83, the third is chosen. A
        // target of 0 never chooses a row.
        if (p.TargetTss > 0 && runoffPassed && RoundNumber(tss.toFloat()) >= p.TargetTss) {
            record.met = true;
            chosen = true;
            chosenRow = row;
        }
    }
    filler.finish();
    if (!runoffObjective) {
        // Rows were written as model, TSS, runoff. Copying column 1 over column 2 and deleting
        // column 1 leaves model and TSS, with the runoff column gone.
        for (int r = 0; r < data->rows(); ++r) SetCellText(data, r, 2, CellText(data, r, 1));
        DeleteColumn(data, 1);
        CenterTable(data);
        // The header and footer tables are centred and take the data table's width, so they line
        // up with the narrowed table.
        for (QTextTable* companion : {header, footer}) {
            if (!companion) continue;
            QTextTableFormat format = companion->format();
            format.setAlignment(Qt::AlignHCenter);
            format.setWidth(data->format().width());
            companion->setFormat(format);
        }
    }
    const int modelRows = oilLine ? kOilModelRows : p.ModelCount;
    const int keep = modelRows + TableFiller::kFirstDataRow;
    // Template rows past the catalogue's model count are removed; a count of 0 keeps every row.
    if (modelRows > 0 && data->rows() > keep) data->removeRows(keep, data->rows() - keep);
    // The chosen row is highlighted only if the row removal above kept it.
    if (chosenRow >= 0 && chosenRow < data->rows()) HighlightRow(data, chosenRow);
    return record;
}

QString RecommendationSentence(const Project& p, const QString& brand, const ModelRecord& main,
                               const ModelRecord* oil) {
    // The wording depends on whether the record met the objective. An unmet record is still named,
    // as the last row of the table.
    const QString verb =
        main.met ? QStringLiteral(" achieves the water quality objective removing ") : QStringLiteral(" removes ");
    QString sentence = QStringLiteral("The ") + brand + QStringLiteral("® System model ") + main.model + verb +
                       main.tss + QStringLiteral("% TSS for a ") + p.PsdName +
                       QStringLiteral(" particle size distribution");
    // The runoff figure is quoted only when the project's objective is runoff volume.
    if (p.OptionalObjectiveType == kObjectiveRunoffVolume) {
        sentence += QStringLiteral(" and ") + main.runoff + QStringLiteral("% runoff volume.");
    } else {
        sentence += QStringLiteral(".");
    }
    // A second paragraph names the oil-line model, but only when the oil line exists and met the
    // objective.
    if (oil && oil->met) {
        sentence += QStringLiteral("\n\nThe Brennex System model ") + oil->model +
                    QStringLiteral(" achieves the water quality objective removing ") + oil->tss +
                    QStringLiteral("% TSS for a OK-110 (sand) particle size distribution and ") + oil->runoff +
                    QStringLiteral("% runoff volume.");
    }
    return sentence;
}

ReportResult BuildBriefReport(const ReportContext& context, const QString& templatePath) {
    // The brief report's steps run in a fixed order: placeholders first, then tables, logo and
    // save. Any failure returns at once with its problem text.
    auto document = ReportDocument::Load(templatePath);
    if (!document)
        return ReportProblem(QStringLiteral("The template ") + templatePath + QStringLiteral(" cannot be read."));
    document->usePaper(PaperForRegion(context.project.Region));
    const auto map = BuildPlaceholderMap(context.project, context.edition, context.reportFilePath());
    if (!map)
        return ReportProblem(QStringLiteral("The report file ") + context.reportFilePath() +
                             QStringLiteral(" does not exist."));
    ReplacePlaceholders(*document, *map, context);
    ReportResult result;
    if (!FillLines(*document, context, result, false)) return result;
    if (!FillStorageTable(*document, context.project, QStringLiteral("@US1@"))) {
        result.problem = QStringLiteral("The storage table (@US1@) is missing from the template.");
        return result;
    }
    if (!FillParticleTable(*document, context.project, QStringLiteral("@PSD1@"),
                           ReportedSettlingVelocities(context.reportFilePath()))) {
        result.problem = QStringLiteral("The particle table (@PSD1@) is missing from the template.");
        return result;
    }
    InsertLogo(*document, context.edition);
    // Save's result is not tested here: on failure it has set result.problem and left pdfPath
    // empty, which is what the caller sees.
    Save(*document, context, result);
    return result;
}

ReportResult BuildDetailedReport(const ReportContext& context, const QString& templatePath) {
    // Every later failure goes through `fail`, which hides the progress display and clears pdfPath
    // before returning.
    Progress progress(context.progress);
    progress->showProgress(QStringLiteral("Generating detailed report..."));
    ReportResult result;
    auto fail = [&](const QString& problem) {
        progress->hideProgress();
        result.problem = problem;
        result.pdfPath.clear();
        return result;
    };
    const Project& p = context.project;
    auto document = ReportDocument::Load(templatePath);
    if (!document) return fail(QStringLiteral("The template ") + templatePath + QStringLiteral(" cannot be read."));
    document->usePaper(PaperForRegion(p.Region));
    progress->stepProgress(0.1);
    const auto map = BuildPlaceholderMap(p, context.edition, context.reportFilePath());
    if (!map)
        return fail(QStringLiteral("The report file ") + context.reportFilePath() + QStringLiteral(" does not exist."));
    progress->stepProgress(0.2);
    ReplacePlaceholders(*document, *map, context);

    // The optional-target block is removed when there is no objective or its value is 0. The
    // blanking below then clears any markers left over in either case.
    if (p.OptionalObjectiveType == kObjectiveNone || p.OptionalObjectiveValue == 0.0f) {
        document->removeBlock(QStringLiteral("@IncludeTargetOptionalStart@"),
                              QStringLiteral("@IncludeTargetOptionalEnd@"));
    }
    document->replaceAll(QStringLiteral("@IncludeTargetOptionalStart@"), QString());
    document->replaceAll(QStringLiteral("@IncludeTargetOptionalEnd@"), QString());

    // These marked tables are deleted from every detailed report, whatever the project.
    for (const char* marker : {"@PWPSub@", "@PWP@", "@WMSub@", "@WM@", "@TAPSub@", "@TAP@"}) {
        if (QTextTable* table =
                FindMarkedTable(document->document(), QString::fromLatin1(marker), MarkerPlace::AnyCell)) {
            DeleteTable(table);
        }
    }
    // These markers are only blanked; their surrounding content stays.
    for (const char* marker : {"@BWP@", "@BWPSub@", "@StartSpacer1@", "@EndSpacer1@"}) {
        document->replaceAll(QString::fromLatin1(marker), QString());
    }
    document->removeBlock(QStringLiteral("@WinterMonthsStart@"), QStringLiteral("@WinterMonthsEnd@"));
    progress->stepProgress(0.3);

    // FillLines has already written result.problem, which `fail` writes again.
    if (!FillLines(*document, context, result, true)) return fail(result.problem);
    document->replaceAll(QStringLiteral("@FlowRateObj@"), QString());
    document->replaceAll(QStringLiteral("@SWQFlow@"), QString());
    progress->stepProgress(0.4);

    // Both storage tables must be present in the detailed template; the first one missing stops
    // the report.
    for (const char* marker : {"@US1@", "@US2@"}) {
        if (!FillStorageTable(*document, p, QString::fromLatin1(marker))) {
            return fail(QStringLiteral("The storage table (%1) is missing from the template.")
                            .arg(QString::fromLatin1(marker)));
        }
    }
    progress->stepProgress(0.5);
    // The report file is scanned once, and both particle tables use the result.
    const QList<float> velocities = ReportedSettlingVelocities(context.reportFilePath());
    for (const char* marker : {"@PSD1@", "@PSD2@"}) {
        if (!FillParticleTable(*document, p, QString::fromLatin1(marker), velocities)) {
            return fail(QStringLiteral("The particle table (%1) is missing from the template.")
                            .arg(QString::fromLatin1(marker)));
        }
    }
    progress->stepProgress(0.6);

    if (!FillEventTable(*document, context.reportFilePath())) {
        return fail(QStringLiteral("The rainfall event table or its report section is missing."));
    }
    // Both annual result blocks are removed from every detailed report.
    document->removeBlock(QStringLiteral("@AnnualFlowResultsStart@"), QStringLiteral("@AnnualFlowResultsEnd@"));
    document->removeBlock(QStringLiteral("@AnnualTssResultsStart@"), QStringLiteral("@AnnualTssResultsEnd@"));
    progress->stepProgress(0.7);

    if (!FillRunoffPage(*document, p, context.reportFilePath())) {
        return fail(QStringLiteral("The runoff table or its report section is missing."));
    }
    if (!FillPollutographTable(*document, p, context.reportFilePath())) {
        return fail(QStringLiteral("The pollutograph table or its report section is missing."));
    }
    progress->stepProgress(0.8);
    // The graphs come last among the body steps; InsertGraphs steps progress to 0.9 itself.
    InsertGraphs(*document, context, progress);
    InsertLogo(*document, context.edition);
    if (!Save(*document, context, result)) return fail(result.problem);
    progress->stepProgress(1.0);
    return result;
}

Message ReportFailed() { return Message{QString(), QStringLiteral("Unable to create the report."), MessageIcon::None}; }

Message DesignTableReportFailed() {
    return Message{QString(), QStringLiteral("Could not generate the report."), MessageIcon::None};
}

Message ReportFileMissing() {
    return Message{QStringLiteral("Report does not exist."),
                   QStringLiteral("The report does not exists. Please run the simulation first."),
                   MessageIcon::Information};
}

// Copies the report file to temp.txt in the user data folder, replacing any earlier copy. Gives
// nothing when the source is missing or the copy fails.
std::optional<QString> CopyOldReport(const QString& reportFilePath, const QString& userDataFolder) {
    if (!QFileInfo::exists(reportFilePath)) return std::nullopt;
    const QString target = userDataFolder + QStringLiteral("/temp.txt");
    QFile::remove(target);
    if (!QFile::copy(reportFilePath, target)) return std::nullopt;
    return target;
}

// `build` returns an empty path to signal failure; `failure` is then shown and `open` is not
// called.
bool LaunchReport(const std::function<QString()>& build, const Message& failure, MessageSink& messages,
                  const std::function<void(const QString&)>& open) {
    const QString path = build();
    if (path.isEmpty()) {
        messages.show(failure);
        return false;
    }
    open(path);
    return true;
}

} // namespace tarnsize
