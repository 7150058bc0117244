/*
 * Builds the two design-table PDF documents from an HTML template and a station's comma-separated
 * design table. Each build loads the template, reads the design table from settings.tablePath or
 * the station's file, fills placeholders with project values, and fills, trims or grows the
 * template tables it finds by their marks. It then saves through Save, to settings.outputPath or
 * to the next free tempNNN.pdf in the user data folder. Every failing step returns at once through
 * Failed, as an outcome with an empty path and a problem text. ReadDesignTableFile and
 * LargestAreasMeetingTarget are also used on their own; they parse the table and pick the
 * per-model areas.
 */
#include "reports/DesignTableDocuments.h"

#include "project/NumberFormat.h"
#include "project/Units.h"
#include "reports/DesignTableTemplate.h"
#include "stations/StationFiles.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextTable>

#include <cmath>

namespace tarnsize {

namespace {

const QColor kMetObjectiveShade(192, 192, 192);  // grey: the cell meets its objective
// White for every other data cell. Each data cell of the detailed document gets one of the two
// shades, so the template's own cell backgrounds are overwritten.
const QColor kOtherShade(255, 255, 255);
constexpr int kMaxListedParticles = 25;          // particle rows of the detailed document
constexpr double kPictureScale = 0.3;            // pictures go in at 30 %
// The detailed document's heading and data tables are laid out for this many models; a catalogue
// of fewer loses the surplus columns.
constexpr int kTemplateModelColumns = 12;

// The marks that name the detailed document's tables in template_lt.html (first cell).
const QString kHeadingTableMark = QStringLiteral("@HeadingTable@");
// The data mark is not contained in the continued mark, since "@DataTable" is followed by "C"
// there and not "@".
const QString kDataTableMark = QStringLiteral("@DataTable@");
const QString kDataContinuedMark = QStringLiteral("@DataTableContinued@");

// One row of the data table, which may go on in a second table on the next page.
struct DataRow {
    // Points into the template's body document, so it is valid only while that document lives.
    QTextTable* table;
    int row;
};

// Takes a 1-based model number; a number outside 1..kMaxMainModels gives an empty name rather than
// reading past ModelNames.
QString ModelName(const Project& project, int model) {
    return model >= 1 && model <= kMaxMainModels ? project.ModelNames[model - 1] : QString();
}

// Trims the label, then drops its parentheses: a label " (x) " becomes "x".
QString AreaUnit(const Project& project) {
    return LabelsFor(project).AreaLabel.trimmed().remove(QLatin1Char('(')).remove(QLatin1Char(')'));
}

// The platform's default text of a number: up to seven significant digits.
QString DefaultText(float value) { return ShortestText(value); }

// Only the first break is replaced, by two spaces. A CRLF counts as one break because its LF sits
// one place after it (crlf <= lf); a lone LF earlier in the text wins instead. Example:
// "A\r\nB\nC" becomes "A  B\nC".
QString FirstBreakToSpaces(QString text) {
    const qsizetype crlf = text.indexOf(QStringLiteral("\r\n"));
    const qsizetype lf = text.indexOf(QLatin1Char('\n'));
    if (crlf >= 0 && crlf <= lf) return text.replace(crlf, 2, QStringLiteral("  "));
    if (lf >= 0) return text.replace(lf, 1, QStringLiteral("  "));
    return text;
}

// An explicit table path wins. Without a station file the path is empty, and the read that follows
// reports it as unreadable.
QString TablePath(const Project& project, const DesignTableDocumentSettings& settings) {
    if (!settings.tablePath.isEmpty()) return settings.tablePath;
    return StationFiles::DesignTableFilePath(settings.installFolder, project.StationCode, project.StationId).value_or(QString());
}

// An explicit output path wins. An empty result means all thousand temp names in the user data
// folder are taken.
QString OutputPath(const DesignTableDocumentSettings& settings) {
    if (!settings.outputPath.isEmpty()) return settings.outputPath;
    const QString name = NextFreeReportFileName(settings.userDataFolder, QStringLiteral(".pdf"));
    return name.isEmpty() ? QString() : QDir(settings.userDataFolder).filePath(name);
}

// An empty path is what marks the outcome as failed.
DocumentOutcome Failed(const QString& problem) { return DocumentOutcome{QString(), problem}; }

DocumentOutcome Save(DesignTableTemplate& document, const DesignTableDocumentSettings& settings, const QString& title) {
    const QString path = OutputPath(settings);
    if (path.isEmpty()) return Failed(QStringLiteral("No free document name is left in %1.").arg(settings.userDataFolder));
    if (!document.savePdf(path, title)) return Failed(QStringLiteral("The document %1 cannot be written.").arg(path));
    return DocumentOutcome{path, QString()};
}

// Model 1 is the inlet, models 2 to 9 form the range, and models 10 to 12 are the series, filled
// only when the catalogue has 12 models.
void ReplaceModelRange(QTextDocument& document, const Project& project, const QString& rangeFrom, const QString& rangeTo) {
    DesignTableTemplate::ReplaceAll(document, QStringLiteral("@Inlet@"), ModelName(project, 1));
    DesignTableTemplate::ReplaceAll(document, rangeFrom, ModelName(project, 2));
    DesignTableTemplate::ReplaceAll(document, rangeTo, ModelName(project, 9));
    // A catalogue of nine models has no series models: their placeholders are left empty rather
    // than printed as they stand.
    const bool series = project.ModelCount == 12;
    DesignTableTemplate::ReplaceAll(document, QStringLiteral("@SerFr@"), series ? ModelName(project, 10) : QString());
    DesignTableTemplate::ReplaceAll(document, QStringLiteral("@SerTo@"), series ? ModelName(project, 12) : QString());
}

// A "##" number: whole, empty for zero.
QString WholeText(const QString& field) { return FormatPattern(field.toDouble(), QStringLiteral("##")); }

// Only the background changes; the cell keeps the rest of its format.
void SetCellShade(QTextTable* table, int row, int column, const QColor& colour) {
    QTextTableCell cell = table->cellAt(row, column);
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    format.setBackground(colour);
    cell.setFormat(format);
}

}  // namespace

// The file is decoded as Latin-1 and split on bare commas, with no quoting, and each field is
// trimmed. Blank lines are skipped, the first remaining line becomes the heading and the rest
// become rows. Returns nullopt when the file cannot be opened or holds no non-blank line; a
// heading-only file gives a table with no rows.
std::optional<DesignTableFile> ReadDesignTableFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    DesignTableFile table;
    bool first = true;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        if (line.isEmpty()) continue;
        QStringList fields = line.split(QLatin1Char(','));
        for (QString& f : fields) f = f.trimmed();
        if (first) {
            table.heading = fields;
            first = false;
        } else {
            table.rows.append(fields);
        }
    }
    if (first) return std::nullopt;
    return table;
}

// The list is 0-based, with one slot per model, and is empty for a negative count. Model j's
// removal is field 2j+1 counted from 1, which is row[2j]: model 2 reads row[4]. A row whose
// rounded removal reaches the target overwrites the slot with the row's area (row[0]), so each
// slot ends with the last such row in file order. A slot stays empty when no row qualifies. A
// short row stops at its first missing model.
QList<std::optional<double>> LargestAreasMeetingTarget(const DesignTableFile& table, int modelCount, float targetTss) {
    QList<std::optional<double>> areas(std::max(modelCount, 0));
    for (const QStringList& row : table.rows) {
        for (int j = 1; j <= modelCount; ++j) {
            const qsizetype field = 2 * j + 1;  // fields counted from 1
            if (field > row.size()) break;
            bool ok = false;
            const float removal = row[field - 1].toFloat(&ok);
            if (ok && RoundNumber(removal) >= targetTss) areas[j - 1] = row[0].toDouble();
        }
    }
    return areas;
}

// Example: station 1234 with no location and code XY, running from 1990 to 2000, gives "Rain Gauge
// 1234: N/A, XY (11 years)". The year count is inclusive.
QString RainGaugeText(const Project& project) {
    const QString location = project.StationLocation.trimmed();
    QString text = QStringLiteral("Rain Gauge ") + project.StationId.trimmed() + QStringLiteral(": ") +
                   (location.isEmpty() ? QStringLiteral("N/A") : location);
    if (!project.StationCode.trimmed().isEmpty()) text += QStringLiteral(", ") + project.StationCode.trimmed();
    return text + QStringLiteral(" (%1 years)").arg(project.EndYear - project.StartYear + 1);
}

// Tries temp000 to temp999 plus the extension and returns the first name not present in the
// folder, or an empty string when all are taken.
QString NextFreeReportFileName(const QString& folder, const QString& extension) {
    const QDir dir(folder);
    for (int n = 0; n < 1000; ++n) {
        const QString name = QStringLiteral("temp%1").arg(n, 3, 10, QLatin1Char('0')) + extension;
        if (!dir.exists(name)) return name;
    }
    return {};
}

// The simple document: project placeholders, the brand and logo pictures, the objective table and
// the lookup table of one area per model.
DocumentOutcome BuildDesignTableReport(const Project& project, const DesignTableDocumentSettings& settings,
                                       const QString& templatePath) {
    QString problem;
    std::unique_ptr<DesignTableTemplate> document = DesignTableTemplate::Load(templatePath, &problem);
    if (!document) return Failed(problem);
    const QString tablePath = TablePath(project, settings);
    const std::optional<DesignTableFile> file = ReadDesignTableFile(tablePath);
    if (!file) return Failed(QStringLiteral("The design table %1 cannot be read.").arg(tablePath));

    // Whether the runoff-volume target, column and texts appear at all.
    const bool runoffObjective = project.OptionalObjectiveType == kObjectiveRunoffVolume;
    QTextDocument& body = document->body();
    const auto replace = [&body](const QString& placeholder, const QString& text) {
        DesignTableTemplate::ReplaceAll(body, placeholder, text);
    };
    replace(QStringLiteral("@PrNamCaps@"), project.BrandName.toUpper());
    replace(QStringLiteral("@PrNam@"), project.BrandName);
    replace(QStringLiteral("@RainGaugeName@"), RainGaugeText(project));
    replace(QStringLiteral("@StYr@"), QString::number(project.StartYear));
    replace(QStringLiteral("@EndYr@"), QString::number(project.EndYear));
    replace(QStringLiteral("@TargetTSS@"), DefaultText(project.TargetTss));
    replace(QStringLiteral("@TargetOptional@"), runoffObjective ? DefaultText(project.OptionalObjectiveValue) : QString());
    replace(QStringLiteral("@PartSizeDistName@"), project.PsdName);
    replace(QStringLiteral("@AreaUnits@"), AreaUnit(project));
    ReplaceModelRange(body, project, QStringLiteral("@InLFr@"), QStringLiteral("@InLTo@"));

    // The header and footer are separate documents, so the body replacements above do not reach
    // them.
    DesignTableTemplate::ReplaceAll(document->header(), QStringLiteral("@PrNamCaps@"), project.BrandName.toUpper());
    DesignTableTemplate::ReplaceAll(document->footer(), QStringLiteral("@AffiliateContact@"), FirstBreakToSpaces(settings.contactBlock));

    // The brand picture at the top left of page 1; the distributor's logo at the bottom right, only
    // when the brand picture went in.
    const double left = document->leftMarginTwips(), top = document->topMarginTwips();
    // Picture positions are measured from the page's top-left corner, not from the margins;
    // savePdf draws them without a margin offset.
    const double right = document->rightMarginTwips(), bottom = document->bottomMarginTwips();
    // An unreadable brand picture skips the logo without failing. A missing or unset logo file is
    // skipped too; only a logo file that exists but cannot be read fails the build.
    if (document->addPagePicture(QDir(settings.installFolder).filePath(QStringLiteral("Brennex.jpg")), 0, left * 0.5,
                                 std::floor(top * 0.25), kPictureScale) &&
        !settings.affiliateLogoFile.isEmpty() && QFileInfo::exists(settings.affiliateLogoFile)) {
        // 375/2540*1440 is about 212.6. With a right margin of 720 twips, the logo's left edge
        // sits floor(page width − (212.6 + 720) × 1.2), about 1119.1 twips left of the page's
        // right edge.
        const double x = std::floor(DesignTableTemplate::kLetterWidthTwips - (375.0 / 2540.0 * 1440.0 + right) * 1.2);
        const double y = std::floor(DesignTableTemplate::kLetterHeightTwips - (146.0 / 2540.0 * 1440.0 + bottom) * 1.2);
        if (!document->addPagePicture(settings.affiliateLogoFile, 0, x, y, kPictureScale)) {
            return Failed(QStringLiteral("The logo %1 cannot be read.").arg(settings.affiliateLogoFile));
        }
    }

    // Found by its first cell only. Its mark is deleted before the table is changed so it does not
    // print.
    QTextTable* objective = document->findTable(QStringLiteral("@WqoTable@"), true);
    if (!objective) return Failed(QStringLiteral("The template has no table marked @WqoTable@."));
    DesignTableTemplate::DeleteMarker(objective, QStringLiteral("@WqoTable@"));
    replace(QStringLiteral("@TargetOptionalText@"), runoffObjective ? QStringLiteral("Runoff Volume (%)") : QString());
    // Without a runoff objective the table's last row, the optional-target row, is removed after
    // its text was blanked.
    if (!runoffObjective) objective->removeRows(objective->rows() - 1, 1);

    // The lookup mark may stand in any cell.
    QTextTable* lookup = document->findTable(QStringLiteral("@LookupTable@"), false);
    if (!lookup) return Failed(QStringLiteral("The template has no table marked @LookupTable@."));
    DesignTableTemplate::DeleteMarker(lookup, QStringLiteral("@LookupTable@"));
    // Clamped so that ModelName and the areas list are never read beyond their ranges.
    const int models = std::clamp(project.ModelCount, 0, kMaxMainModels);
    const QList<std::optional<double>> areas = LargestAreasMeetingTarget(*file, models, project.TargetTss);
    // Row 0 is the heading, then one row per model. Missing rows go in at row 2, shaped like row
    // 1. Example: a heading plus 3 rows with 9 models inserts 6 rows at index 2, giving 10 rows.
    // Rows beyond the model count are left as the template has them.
    if (lookup->rows() - 1 < models) {
        const int first = std::min(2, lookup->rows());
        const int added = models - (lookup->rows() - 1);
        lookup->insertRows(first, added);
        for (int r = first; r < first + added && r < lookup->rows(); ++r) DesignTableTemplate::CopyRowFormat(lookup, 1, r);
    }
    // The check is repeated because insertRows may not have added every row.
    if (lookup->rows() - 1 < models) return Failed(QStringLiteral("Rows cannot be added to the lookup table."));
    for (int j = 1; j <= models; ++j) {
        DesignTableTemplate::SetCellText(lookup, j, 0, ModelName(project, j));
        // An area is shown as "##0.0", and left empty when no row of the design table met the
        // target for that model.
        DesignTableTemplate::SetCellText(lookup, j, 1, areas[j - 1] ? FormatPattern(*areas[j - 1], QStringLiteral("##0.0")) : QString());
    }
    return Save(*document, settings, project.BrandName + QStringLiteral(" Design Table"));
}

// The detailed document: two heading tables and one or two data tables with a runoff and a TSS
// column per model, shaded where a target is met, plus the particle size table.
DocumentOutcome BuildDetailedDesignTableReport(const Project& project, const DesignTableDocumentSettings& settings,
                                               const QString& templatePath) {
    QString problem;
    std::unique_ptr<DesignTableTemplate> document = DesignTableTemplate::Load(templatePath, &problem);
    if (!document) return Failed(problem);
    const QString tablePath = TablePath(project, settings);
    const std::optional<DesignTableFile> file = ReadDesignTableFile(tablePath);
    if (!file) return Failed(QStringLiteral("The design table %1 cannot be read.").arg(tablePath));
    // Must lie between 1 and kTemplateModelColumns, because the template's tables only ever lose
    // columns here.
    const int d = file->modelCount();
    if (d < 1 || d > kTemplateModelColumns) return Failed(QStringLiteral("The design table %1 names no models.").arg(tablePath));
    // One edit block over the whole build: the document is laid out once, before it is saved (a
    // failed build drops the document with its block open).
    QTextCursor block(&document->body());
    block.beginEditBlock();

    // Tables are classified by their first cell. Every heading-marked table is collected and
    // exactly two are required. Only the first data table and the first continued table are kept,
    // and the continued mark is tested first.
    QList<QTextTable*> headings;
    QTextTable* data = nullptr;
    QTextTable* continued = nullptr;
    for (QTextTable* table : document->tables()) {
        const QString first = DesignTableTemplate::CellText(table, 0, 0);
        if (first.contains(kHeadingTableMark)) headings.append(table);
        else if (first.contains(kDataContinuedMark) && !continued) continued = table;
        else if (first.contains(kDataTableMark) && !data) data = table;
    }
    if (headings.size() != 2 || !data) return Failed(QStringLiteral("The template lacks its heading or data tables."));
    QList<QTextTable*> tables = {headings[0], headings[1], data};
    if (continued) tables.append(continued);
    for (QTextTable* table : tables) {
        DesignTableTemplate::DeleteMarker(table, table == data ? kDataTableMark : table == continued ? kDataContinuedMark : kHeadingTableMark);
        // Column 0 is the area, then the runoff columns, then the TSS columns, then the area again.
        if (d < kTemplateModelColumns && table->columns() == 2 * kTemplateModelColumns + 2) {
            // The surplus TSS columns go first; removing the runoff columns first would shift the
            // TSS columns left of the computed index. Example: with d = 9 and 26 columns, columns
            // 22 to 24 are removed, then 10 to 12, leaving 20, which is 2·9 + 2.
            table->removeColumns(1 + kTemplateModelColumns + d, kTemplateModelColumns - d);
            table->removeColumns(1 + d, kTemplateModelColumns - d);
        }
        // A table of any other width, including one that was not 26 wide, fails the build.
        if (table->columns() != 2 * d + 2) return Failed(QStringLiteral("The template's tables do not fit %1 models.").arg(d));
    }
    // The data rows run on from the data table into the continued table, in that order, so
    // design-table rows fill both as one sequence.
    QList<DataRow> dataRows;
    for (QTextTable* table : {data, continued}) {
        if (!table) continue;
        for (int r = 0; r < table->rows(); ++r) dataRows.append(DataRow{table, r});
    }
    // The model sizes: the model name without blanks and without its line code.
    for (int j = 1; j <= d; ++j) {
        // The model's name is heading field 2j. Example: "BRX 12" becomes "12". The size heads
        // both its runoff column j and its TSS column d+j in both heading tables.
        const QString size = file->heading.value(2 * j).remove(QLatin1Char(' ')).remove(QStringLiteral("BRX"));
        for (QTextTable* heading : headings) {
            DesignTableTemplate::SetCellText(heading, 0, j, size);
            DesignTableTemplate::SetCellText(heading, 0, d + j, size);
        }
    }
    const bool runoffObjective = project.OptionalObjectiveType == kObjectiveRunoffVolume;
    // Targets are truncated to whole numbers for the cell comparison: a target of 79.6 becomes 79.
    const int runoffTarget = runoffObjective ? static_cast<int>(project.OptionalObjectiveValue) : 0;
    const int tssTarget = static_cast<int>(project.TargetTss);
    // The template's data rows decide how many drainage areas are shown.
    const qsizetype rows = std::min(file->rows.size(), dataRows.size());
    // Row fields: 0 is the area, written in the first and last columns; 2j−1 is model j's runoff,
    // written in column j; 2j is its TSS, written in column d+j. Zeros print as empty.
    for (qsizetype r = 0; r < rows; ++r) {
        const QStringList& fields = file->rows[r];
        const DataRow& at = dataRows[r];
        DesignTableTemplate::SetCellText(at.table, at.row, 0, fields.value(0));
        DesignTableTemplate::SetCellText(at.table, at.row, 2 * d + 1, fields.value(0));
        for (int j = 1; j <= d; ++j) {
            DesignTableTemplate::SetCellText(at.table, at.row, j, WholeText(fields.value(2 * j - 1)));
            DesignTableTemplate::SetCellText(at.table, at.row, d + j, WholeText(fields.value(2 * j)));
        }
    }
    // Every data row is shaded, including rows left with template text. A cell is grey when its
    // text is not empty, its target is not zero and its value reaches the target. Runoff columns
    // also need the runoff objective. Example: with a TSS target of 80, "85" is grey, while a zero
    // prints empty and stays white.
    for (const DataRow& at : dataRows) {
        for (int c = 1; c <= 2 * d; ++c) {
            const QString text = DesignTableTemplate::CellText(at.table, at.row, c);
            const bool runoffColumn = c <= d;
            const int target = runoffColumn ? runoffTarget : tssTarget;
            const bool met = !text.isEmpty() && target != 0 && text.toInt() >= target && (!runoffColumn || runoffObjective);
            SetCellShade(at.table, at.row, c, met ? kMetObjectiveShade : kOtherShade);
        }
    }

    QTextDocument& body = document->body();
    const auto replace = [&body](const QString& placeholder, const QString& text) {
        DesignTableTemplate::ReplaceAll(body, placeholder, text);
    };
    // The rain gauge line stands in the page header as well as in the text.
    for (QTextDocument* region : {&body, &document->header(), &document->footer()}) {
        DesignTableTemplate::ReplaceAll(*region, QStringLiteral("@RainGaugeName@"), RainGaugeText(project));
    }
    replace(QStringLiteral("@StartYear@"), QString::number(project.StartYear));
    replace(QStringLiteral("@EndYear@"), QString::number(project.EndYear));
    replace(QStringLiteral("@targetTSS@"), DefaultText(project.TargetTss));
    replace(QStringLiteral("@au@"), AreaUnit(project));
    if (runoffObjective) {
        replace(QStringLiteral("@targetRunoff@"), QStringLiteral(" ") + DefaultText(project.OptionalObjectiveValue) + QStringLiteral(" %"));
    } else {
        // Without a runoff objective, the placeholder and the two characters before it are
        // replaced by the text. Example: "x: @targetRunoff@" becomes "x- None configured".
        DesignTableTemplate::ReplaceWithPreceding(body, QStringLiteral("@targetRunoff@"), 2, QStringLiteral("- None configured"));
    }
    // This document takes the one-line contact text (contactLine), where the simple one takes
    // contactBlock.
    for (QTextDocument* region : {&body, &document->header(), &document->footer()}) {
        DesignTableTemplate::ReplaceAll(*region, QStringLiteral("@AffiliateInfo@"), FirstBreakToSpaces(settings.contactLine));
    }
    replace(QStringLiteral("@PartSizeDistName@"), project.PsdName);

    QTextTable* psd = document->findTable(QStringLiteral("@PSD@"), false);
    if (!psd) return Failed(QStringLiteral("The template has no table marked @PSD@."));
    DesignTableTemplate::DeleteMarker(psd, QStringLiteral("@PSD@"));
    // At most 25 particles are listed, and a negative count lists none. Example: 30 particles
    // lists 25 and adds "Partial Listing...".
    const int n = project.ParticleCount < kMaxListedParticles + 1 ? std::max(project.ParticleCount, 0) : kMaxListedParticles;
    replace(QStringLiteral("@PartialListingText@"), n < project.ParticleCount ? QStringLiteral("Partial Listing...") : QString());
    // Inserts n−1 rows at row 2, shaped like row 1, so a template of a heading plus one row grows
    // to n+1 rows. Example: n = 6 inserts 5 rows for 7 in all. One particle or none inserts
    // nothing.
    if (psd->rows() - 1 != n && n > 1) {
        const int first = std::min(2, psd->rows());
        psd->insertRows(first, n - 1);
        for (int r = first; r < first + n - 1 && r < psd->rows(); ++r) DesignTableTemplate::CopyRowFormat(psd, 1, r);
    }
    if (psd->rows() < n + 1) return Failed(QStringLiteral("Rows cannot be added to the particle table."));
    for (int k = 0; k < n; ++k) {
        DesignTableTemplate::SetCellText(psd, k + 1, 0, DefaultText(project.ParticleSize[k]));
        DesignTableTemplate::SetCellText(psd, k + 1, 1, DefaultText(project.ParticlePercent[k]));
    }

    // Here the whole area label is used, parentheses included, while @au@ above got the bare unit.
    replace(QStringLiteral("@AreaUnits@"), LabelsFor(project).AreaLabel);
    ReplaceModelRange(body, project, QStringLiteral("@InLnFr@"), QStringLiteral("@InLnTo@"));
    // The block closes before saving so that the document is laid out once, for the PDF.
    block.endEditBlock();
    return Save(*document, settings, project.BrandName + QStringLiteral(" Detailed Design Table"));
}

}  // namespace tarnsize
