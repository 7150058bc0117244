#pragma once
// The brief and detailed engineering reports of a run: the installation's template filled from the
// project, the distributor's settings and the run's report file, with the design summary of each
// model line, the recommendation, the storage and particle tables, the statistics tables and (detailed
// report) the graph pictures; saved as PDF "temp" + three digits + ".pdf" in the user data folder.
// Also the raw report ("Old Report") and the calling order of the report commands.
#include "core/common/Message.h"

#include <QString>

#include <functional>
#include <optional>

namespace tarnsize {

struct Project;
class EditionSettings;
class MessageSink;
class ProgressSink;
class ReportDocument;
class ReportGraphs;

inline const QString kBriefTemplateName = QStringLiteral("template_br.html");
inline const QString kDetailedTemplateName = QStringLiteral("template_dr.html");
// The share of its pixel size a picture is shown at in the document (logo, graphs).
constexpr double kReportPictureScale = 0.3;
// Graph pictures of the detailed report, pixels.
constexpr int kReportGraphWidth = 1800;
constexpr int kReportGraphHeight = 1000;
constexpr int kReportGraphQuality = 100;

// Everything a report reads. The project and the settings must outlive the build.
struct ReportContext {
    const Project& project;
    const EditionSettings& edition;
    QString installFolder;            // holds the templates
    QString workFolder;               // holds the run's "temp.out", "temp.tsf" and "tss.tsf"
    QString userDataFolder;           // receives the PDF and the graph pictures
    ProgressSink* progress = nullptr; // the detailed report's progress; null shows none
    ReportGraphs* graphs = nullptr;   // makes the graph pictures; null leaves them out
    QString pdfPath;                  // where to save; empty takes the next free "temp" + NNN + ".pdf"

    QString reportFilePath() const { return workFolder + QStringLiteral("/temp.out"); }
};

// The model a line's table chose (or, with none chosen, its last model) as the report shows it.
struct ModelRecord {
    int row = 0; // 1 = first model; 0 = no row read
    QString model;
    QString flow;     // treated flow text of the report file (its flow unit)
    QString runoff;   // runoff treated, %
    QString tss;      // overall TSS removal, %
    bool met = false; // the objective is met by this model
};

// Why a build failed (for the command line and the tests; the windows show ReportFailed()).
struct ReportResult {
    QString pdfPath; // the saved document; empty on failure
    QString problem; // what failed
    ModelRecord main;
    ModelRecord oil;
    bool ok() const { return !pdfPath.isEmpty(); }
};

ReportResult BuildBriefReport(const ReportContext& context, const QString& templatePath);
ReportResult BuildDetailedReport(const ReportContext& context, const QString& templatePath);

// The recommendation sentence of the main line (and of a met oil line when the edition shows it).
QString RecommendationSentence(const Project& project, const QString& brand, const ModelRecord& main,
                               const ModelRecord* oil);

// Fills the TSS removal table of one line (markers "@SDS1@"/"@SHDR1@"/"@SFTR1@" and the report
// section "TSS Removal Start" ... "TSS Removal End", or the oil line's "...2@" and "QLT ..." twins)
// and returns the chosen model; nothing when the data table or the report file is missing or a row
// cannot be added.
std::optional<ModelRecord> FillTssRemovalTable(ReportDocument& document, const Project& project,
                                               const QString& reportFilePath, bool oilLine);

// "Unable to create the report." (no title, OK) and, for the design-table documents, "Could not
// generate the report.".
Message ReportFailed();
Message DesignTableReportFailed();

// The report file is missing: "The report does not exists. Please run the simulation first.".
Message ReportFileMissing();

// "Old Report": copies the report file over "temp.txt" in the user data folder and returns that path;
// nothing when there is no report file (show ReportFileMissing()) or the copy failed.
std::optional<QString> CopyOldReport(const QString& reportFilePath, const QString& userDataFolder);

// The calling order of a report command: the hourglass is the caller's; `build` returns the saved
// document or an empty text; on success `open` opens it (OpenDocument with its own failure warning),
// otherwise `failure` goes to `messages`. Returns whether a document was made.
bool LaunchReport(const std::function<QString()>& build, const Message& failure, MessageSink& messages,
                  const std::function<void(const QString&)>& open);

} // namespace tarnsize
