#include "core/reports/DesignTableDocuments.h"

#include "core/common/RegularFile.h"
#include "core/project/NumberFormat.h"
#include "core/project/Units.h"
#include "core/reports/ReportDocument.h"
#include "core/reports/ReportFileName.h"
#include "core/reports/ReportTables.h"
#include "core/stations/StationFiles.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <cmath>

namespace tarnsize {

namespace {

const QColor kMetObjectiveShade(192, 192, 192); // grey: the cell meets its objective
const QColor kOtherShade(255, 255, 255);
constexpr int kMaxListedParticles = 25; // particle rows of the detailed document
constexpr double kPictureScale = 0.3;   // pictures go in at 30 %
// The detailed document's heading and data tables are laid out for this many models; a catalogue
// of fewer loses the surplus columns.
constexpr int kTemplateModelColumns = 12;

// The marks that name the detailed document's tables in template_lt.html (first cell).
const QString kHeadingTableMark = QStringLiteral("@HeadingTable@");
const QString kDataTableMark = QStringLiteral("@DataTable@");
const QString kDataContinuedMark = QStringLiteral("@DataTableContinued@");

// One row of the data table, which may go on in a second table on the next page.
struct DataRow {
    QTextTable* table;
    int row;
};

QString ModelName(const Project& project, int model) {
    return model >= 1 && model <= kMaxMainModels ? project.ModelNames[model - 1] : QString();
}

QString AreaUnit(const Project& project) {
    return LabelsFor(project).AreaLabel.trimmed().remove(QLatin1Char('(')).remove(QLatin1Char(')'));
}

// The platform's default text of a number: up to seven significant digits.
QString DefaultText(float value) { return ShortestText(value); }

QString FirstBreakToSpaces(QString text) {
    const qsizetype crlf = text.indexOf(QStringLiteral("\r\n"));
    const qsizetype lf = text.indexOf(QLatin1Char('\n'));
    if (crlf >= 0 && crlf <= lf) return text.replace(crlf, 2, QStringLiteral("  "));
    if (lf >= 0) return text.replace(lf, 1, QStringLiteral("  "));
    return text;
}

QString TablePath(const Project& project, const DesignTableDocumentSettings& settings) {
    if (!settings.tablePath.isEmpty()) return settings.tablePath;
    return StationFiles::DesignTableFilePath(settings.installFolder, project.StationCode, project.StationId)
        .value_or(QString());
}

QString OutputPath(const DesignTableDocumentSettings& settings) {
    if (!settings.outputPath.isEmpty()) return settings.outputPath;
    return ReserveReportFileName(settings.userDataFolder, QStringLiteral(".pdf"));
}

DocumentOutcome DocumentFailed(const QString& problem) { return DocumentOutcome{QString(), problem}; }

using Region = ReportDocument::Region;

std::optional<ReportDocument> LoadTemplate(const QString& path, QString* problem) {
    std::optional<ReportDocument> document = ReportDocument::Load(path);
    if (!document) *problem = QStringLiteral("The template %1 cannot be read.").arg(path);
    // A built document is never undone: it keeps no history of its edits.
    else
        for (Region r : {Region::Main, Region::Header, Region::Footer}) document->document(r).setUndoRedoEnabled(false);
    return document;
}

// Replaces `placeholder` and the `before` characters in front of it with `text`, everywhere.
void ReplaceWithPreceding(QTextDocument& document, const QString& placeholder, int before, const QString& text) {
    QTextCursor found = document.find(placeholder, 0, QTextDocument::FindCaseSensitively);
    while (!found.isNull()) {
        QTextCursor edit(&document);
        edit.setPosition(std::max(0, found.selectionStart() - before));
        edit.setPosition(found.selectionEnd(), QTextCursor::KeepAnchor);
        edit.insertText(text, found.charFormat());
        found = document.find(placeholder, edit.position(), QTextDocument::FindCaseSensitively);
    }
}

// Gives the cells of row `to` the cell, paragraph and character formats of row `from` (rows inserted
// into a template table start unformatted).
void CopyRowFormat(QTextTable* table, int from, int to) {
    for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell source = table->cellAt(from, c);
        QTextTableCell target = table->cellAt(to, c);
        if (!source.isValid() || !target.isValid()) continue;
        const QTextCursor model = source.firstCursorPosition();
        target.setFormat(source.format());
        QTextCursor cursor = target.firstCursorPosition();
        cursor.setPosition(target.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        cursor.setBlockFormat(model.blockFormat());
        cursor.setBlockCharFormat(model.charFormat());
        cursor.setCharFormat(model.charFormat());
    }
}

DocumentOutcome Save(const ReportDocument& document, const DesignTableDocumentSettings& settings) {
    const QString path = OutputPath(settings);
    if (path.isEmpty())
        return DocumentFailed(QStringLiteral("No free document name is left in %1.").arg(settings.userDataFolder));
    QString failure;
    if (!document.savePdf(path, &failure)) {
        if (settings.outputPath.isEmpty()) QFile::remove(path); // the name reserved for it
        return DocumentFailed(failure.isEmpty()
                                  ? QStringLiteral("The document %1 cannot be written.").arg(path)
                                  : QStringLiteral("The document %1 cannot be written: %2.").arg(path, failure));
    }
    return DocumentOutcome{path, QString()};
}

void ReplaceModelRange(ReportDocument& document, const Project& project, const QString& rangeFrom,
                       const QString& rangeTo) {
    document.replaceAll(QStringLiteral("@Inlet@"), ModelName(project, 1));
    document.replaceAll(rangeFrom, ModelName(project, 2));
    document.replaceAll(rangeTo, ModelName(project, 9));
    // A catalogue of nine models has no series models: their placeholders are left empty rather
    // than printed as they stand.
    const bool series = project.ModelCount == 12;
    document.replaceAll(QStringLiteral("@SerFr@"), series ? ModelName(project, 10) : QString());
    document.replaceAll(QStringLiteral("@SerTo@"), series ? ModelName(project, 12) : QString());
}

// A "##" number: whole, empty for zero.
QString WholeText(const QString& field) { return FormatPattern(field.toDouble(), QStringLiteral("##")); }

void SetCellShade(QTextTable* table, int row, int column, const QColor& colour) {
    QTextTableCell cell = table->cellAt(row, column);
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    format.setBackground(colour);
    cell.setFormat(format);
}

} // namespace

std::optional<DesignTableFile> ReadDesignTableFile(const QString& path) {
    QFile file(path);
    // 74 rows of 25 fields: a few kilobytes.
    if (OpenRegularFile(file, FileLimit{kBytesPerMegabyte, QStringLiteral("design table")})) return std::nullopt;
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

QList<std::optional<double>> LargestAreasMeetingTarget(const DesignTableFile& table, int modelCount, float targetTss) {
    QList<std::optional<double>> areas(std::max(modelCount, 0));
    for (const QStringList& row : table.rows) {
        for (int j = 1; j <= modelCount; ++j) {
            const qsizetype field = 2 * j + 1; // fields counted from 1
            if (field > row.size()) break;
            bool ok = false;
            const float removal = row[field - 1].toFloat(&ok);
            if (ok && RoundNumber(removal) >= targetTss) areas[j - 1] = row[0].toDouble();
        }
    }
    return areas;
}

QString RainGaugeText(const Project& project) {
    const QString location = project.StationLocation.trimmed();
    QString text = QStringLiteral("Rain Gauge ") + project.StationId.trimmed() + QStringLiteral(": ") +
                   (location.isEmpty() ? QStringLiteral("N/A") : location);
    if (!project.StationCode.trimmed().isEmpty()) text += QStringLiteral(", ") + project.StationCode.trimmed();
    return text + QStringLiteral(" (%1 years)").arg(project.EndYear - project.StartYear + 1);
}

DocumentOutcome BuildDesignTableReport(const Project& project, const DesignTableDocumentSettings& settings,
                                       const QString& templatePath) {
    QString problem;
    std::optional<ReportDocument> document = LoadTemplate(templatePath, &problem);
    if (!document) return DocumentFailed(problem);
    document->usePaper(PaperForRegion(project.Region));
    const QString tablePath = TablePath(project, settings);
    const std::optional<DesignTableFile> file = ReadDesignTableFile(tablePath);
    if (!file) return DocumentFailed(QStringLiteral("The design table %1 cannot be read.").arg(tablePath));

    const bool runoffObjective = project.OptionalObjectiveType == kObjectiveRunoffVolume;
    const auto replace = [&document](const QString& placeholder, const QString& text) {
        document->replaceAll(placeholder, text);
    };
    replace(QStringLiteral("@PrNamCaps@"), project.BrandName.toUpper());
    replace(QStringLiteral("@PrNam@"), project.BrandName);
    replace(QStringLiteral("@RainGaugeName@"), RainGaugeText(project));
    replace(QStringLiteral("@StYr@"), QString::number(project.StartYear));
    replace(QStringLiteral("@EndYr@"), QString::number(project.EndYear));
    replace(QStringLiteral("@TargetTSS@"), DefaultText(project.TargetTss));
    replace(QStringLiteral("@TargetOptional@"),
            runoffObjective ? DefaultText(project.OptionalObjectiveValue) : QString());
    replace(QStringLiteral("@PartSizeDistName@"), project.PsdName);
    replace(QStringLiteral("@AreaUnits@"), AreaUnit(project));
    ReplaceModelRange(*document, project, QStringLiteral("@InLFr@"), QStringLiteral("@InLTo@"));

    document->replaceAll(QStringLiteral("@PrNamCaps@"), project.BrandName.toUpper(), Region::Header);
    document->replaceAll(QStringLiteral("@AffiliateContact@"), FirstBreakToSpaces(settings.contactBlock),
                         Region::Footer);

    // The brand picture at the top of page 1 ("@BrandPicture@"); the distributor's logo
    // ("@AffiliateLogo@", at the foot of page 1) only when the brand picture went in.
    const bool brand =
        document->replaceWithImage(QStringLiteral("@BrandPicture@"),
                                   QDir(settings.installFolder).filePath(QStringLiteral("Brennex.jpg")), kPictureScale);
    if (!brand) replace(QStringLiteral("@BrandPicture@"), QString());
    if (brand && !settings.affiliateLogoFile.isEmpty() && QFileInfo::exists(settings.affiliateLogoFile)) {
        if (!document->replaceWithImage(QStringLiteral("@AffiliateLogo@"), settings.affiliateLogoFile, kPictureScale)) {
            return DocumentFailed(QStringLiteral("The logo %1 cannot be read.").arg(settings.affiliateLogoFile));
        }
    }
    replace(QStringLiteral("@AffiliateLogo@"), QString());

    QTextTable* objective = FindMarkedTable(document->document(), QStringLiteral("@WqoTable@"), MarkerPlace::FirstCell);
    if (!objective) return DocumentFailed(QStringLiteral("The template has no table marked @WqoTable@."));
    replace(QStringLiteral("@TargetOptionalText@"), runoffObjective ? QStringLiteral("Runoff Volume (%)") : QString());
    if (!runoffObjective) objective->removeRows(objective->rows() - 1, 1);

    QTextTable* lookup = FindMarkedTable(document->document(), QStringLiteral("@LookupTable@"), MarkerPlace::AnyCell);
    if (!lookup) return DocumentFailed(QStringLiteral("The template has no table marked @LookupTable@."));
    const int models = std::clamp(project.ModelCount, 0, kMaxMainModels);
    const QList<std::optional<double>> areas = LargestAreasMeetingTarget(*file, models, project.TargetTss);
    if (lookup->rows() - 1 < models) {
        const int first = std::min(2, lookup->rows());
        const int added = models - (lookup->rows() - 1);
        lookup->insertRows(first, added);
        for (int r = first; r < first + added && r < lookup->rows(); ++r) CopyRowFormat(lookup, 1, r);
    }
    if (lookup->rows() - 1 < models) return DocumentFailed(QStringLiteral("Rows cannot be added to the lookup table."));
    // A model that meets the objective at the table's largest area may serve a larger one: its area
    // reads ">= 7.4", and a note under the table says why.
    const double largestArea = file->rows.isEmpty() ? 0.0 : file->rows.last().value(0).toDouble();
    bool atEveryArea = false;
    for (int j = 1; j <= models; ++j) {
        SetCellText(lookup, j, 0, ModelName(project, j));
        QString area;
        if (areas[j - 1]) {
            area = FormatPattern(*areas[j - 1], QStringLiteral("##0.0"));
            if (largestArea > 0 && *areas[j - 1] >= largestArea) {
                area = QStringLiteral(">= ") + area;
                atEveryArea = true;
            }
        }
        SetCellText(lookup, j, 1, area);
    }
    replace(QStringLiteral("@AtLargestAreaNote@"),
            atEveryArea ? QStringLiteral(">= : the model meets the objective at every drainage area of the table, "
                                         "the largest (%1 %2) included; it may serve a larger area, which only a "
                                         "simulation of the site can tell.")
                              .arg(FormatPattern(largestArea, QStringLiteral("##0.0")), AreaUnit(project))
                        : QString());
    return Save(*document, settings);
}

DocumentOutcome BuildDetailedDesignTableReport(const Project& project, const DesignTableDocumentSettings& settings,
                                               const QString& templatePath) {
    QString problem;
    std::optional<ReportDocument> document = LoadTemplate(templatePath, &problem);
    if (!document) return DocumentFailed(problem);
    document->usePaper(PaperForRegion(project.Region));
    const QString tablePath = TablePath(project, settings);
    const std::optional<DesignTableFile> file = ReadDesignTableFile(tablePath);
    if (!file) return DocumentFailed(QStringLiteral("The design table %1 cannot be read.").arg(tablePath));
    const int d = file->modelCount();
    if (d < 1 || d > kTemplateModelColumns)
        return DocumentFailed(QStringLiteral("The design table %1 names no models.").arg(tablePath));
    QTextDocument& body = document->document();
    // One edit block over the whole build: the document is laid out once, when it is saved (a
    // failed build drops the document with its block open).
    QTextCursor block(&body);
    block.beginEditBlock();

    // The template's two heading tables, and its data table, which goes on in a second table on
    // the next page.
    QTextTable* headings[2] = {FindMarkedTable(body, kHeadingTableMark, MarkerPlace::FirstCell), nullptr};
    headings[1] = FindMarkedTable(body, kHeadingTableMark, MarkerPlace::FirstCell);
    QTextTable* data = FindMarkedTable(body, kDataTableMark, MarkerPlace::FirstCell);
    QTextTable* continued = FindMarkedTable(body, kDataContinuedMark, MarkerPlace::FirstCell);
    if (!headings[0] || !headings[1] || !data)
        return DocumentFailed(QStringLiteral("The template lacks its heading or data tables."));
    QList<QTextTable*> tables = {headings[0], headings[1], data};
    if (continued) tables.append(continued);
    for (QTextTable* table : tables) {
        // Column 0 is the area, then the runoff columns, then the TSS columns, then the area again.
        if (d < kTemplateModelColumns && table->columns() == 2 * kTemplateModelColumns + 2) {
            table->removeColumns(1 + kTemplateModelColumns + d, kTemplateModelColumns - d);
            table->removeColumns(1 + d, kTemplateModelColumns - d);
        }
        if (table->columns() != 2 * d + 2)
            return DocumentFailed(QStringLiteral("The template's tables do not fit %1 models.").arg(d));
    }
    QList<DataRow> dataRows;
    for (QTextTable* table : {data, continued}) {
        if (!table) continue;
        for (int r = 0; r < table->rows(); ++r) dataRows.append(DataRow{table, r});
    }
    // The model sizes: the model name without blanks and without its line code.
    for (int j = 1; j <= d; ++j) {
        const QString size = file->heading.value(2 * j).remove(QLatin1Char(' ')).remove(QStringLiteral("BRX"));
        for (QTextTable* heading : headings) {
            SetCellText(heading, 0, j, size);
            SetCellText(heading, 0, d + j, size);
        }
    }
    const bool runoffObjective = project.OptionalObjectiveType == kObjectiveRunoffVolume;
    const int runoffTarget = runoffObjective ? static_cast<int>(project.OptionalObjectiveValue) : 0;
    const int tssTarget = static_cast<int>(project.TargetTss);
    // The template's data rows decide how many drainage areas are shown.
    const qsizetype rows = std::min(file->rows.size(), dataRows.size());
    for (qsizetype r = 0; r < rows; ++r) {
        const QStringList& fields = file->rows[r];
        const DataRow& at = dataRows[r];
        SetCellText(at.table, at.row, 0, fields.value(0));
        SetCellText(at.table, at.row, 2 * d + 1, fields.value(0));
        for (int j = 1; j <= d; ++j) {
            SetCellText(at.table, at.row, j, WholeText(fields.value(2 * j - 1)));
            SetCellText(at.table, at.row, d + j, WholeText(fields.value(2 * j)));
        }
    }
    for (const DataRow& at : dataRows) {
        for (int c = 1; c <= 2 * d; ++c) {
            const QString text = CellText(at.table, at.row, c);
            const bool runoffColumn = c <= d;
            const int target = runoffColumn ? runoffTarget : tssTarget;
            const bool met =
                !text.isEmpty() && target != 0 && text.toInt() >= target && (!runoffColumn || runoffObjective);
            SetCellShade(at.table, at.row, c, met ? kMetObjectiveShade : kOtherShade);
        }
    }

    const auto replace = [&document](const QString& placeholder, const QString& text) {
        document->replaceAll(placeholder, text);
    };
    // The rain gauge line and the distributor's line may stand in the page header and footer too.
    for (Region region : {Region::Main, Region::Header, Region::Footer}) {
        document->replaceAll(QStringLiteral("@RainGaugeName@"), RainGaugeText(project), region);
        document->replaceAll(QStringLiteral("@AffiliateInfo@"), FirstBreakToSpaces(settings.contactLine), region);
    }
    replace(QStringLiteral("@StartYear@"), QString::number(project.StartYear));
    replace(QStringLiteral("@EndYear@"), QString::number(project.EndYear));
    replace(QStringLiteral("@targetTSS@"), DefaultText(project.TargetTss));
    replace(QStringLiteral("@au@"), AreaUnit(project));
    if (runoffObjective) {
        replace(QStringLiteral("@targetRunoff@"),
                QStringLiteral(" ") + DefaultText(project.OptionalObjectiveValue) + QStringLiteral(" %"));
    } else {
        ReplaceWithPreceding(body, QStringLiteral("@targetRunoff@"), 2, QStringLiteral("- None configured"));
    }
    replace(QStringLiteral("@PartSizeDistName@"), project.PsdName);

    QTextTable* psd = FindMarkedTable(body, QStringLiteral("@PSD@"), MarkerPlace::AnyCell);
    if (!psd) return DocumentFailed(QStringLiteral("The template has no table marked @PSD@."));
    const int n =
        project.ParticleCount < kMaxListedParticles + 1 ? std::max(project.ParticleCount, 0) : kMaxListedParticles;
    replace(QStringLiteral("@PartialListingText@"),
            n < project.ParticleCount ? QStringLiteral("Partial Listing...") : QString());
    if (psd->rows() - 1 != n && n > 1) {
        const int first = std::min(2, psd->rows());
        psd->insertRows(first, n - 1);
        for (int r = first; r < first + n - 1 && r < psd->rows(); ++r) CopyRowFormat(psd, 1, r);
    }
    if (psd->rows() < n + 1) return DocumentFailed(QStringLiteral("Rows cannot be added to the particle table."));
    for (int k = 0; k < n; ++k) {
        SetCellText(psd, k + 1, 0, DefaultText(project.ParticleSize[k]));
        SetCellText(psd, k + 1, 1, DefaultText(project.ParticlePercent[k]));
    }

    replace(QStringLiteral("@AreaUnits@"), LabelsFor(project).AreaLabel);
    ReplaceModelRange(*document, project, QStringLiteral("@InLnFr@"), QStringLiteral("@InLnTo@"));
    block.endEditBlock();
    return Save(*document, settings);
}

} // namespace tarnsize
