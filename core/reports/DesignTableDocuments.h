#pragma once
// The two design-table documents made from a station's ".tbl" file: the design table
// (template_dt.html: the largest drainage area each model serves at the TSS objective) and the
// detailed design table (template_lt.html: runoff treated and TSS removal of every model over the
// drainage areas, shaded where the objectives are met). Each is saved as PDF; nothing is saved when
// a step fails.
#include "core/project/Project.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarnsize {

// A design-table file as the engine writes it: a heading line (" AREA", then each model name twice)
// and one line per drainage area: the area, then per model its runoff treated % and TSS removal %.
struct DesignTableFile {
    QStringList heading;     // the heading's fields, trimmed
    QList<QStringList> rows; // every further line's fields, trimmed

    // The number of models the heading names: (fields - 1) / 2.
    int modelCount() const { return heading.isEmpty() ? 0 : static_cast<int>((heading.size() - 1) / 2); }
};
// Reads `path`; nothing when it cannot be read.
std::optional<DesignTableFile> ReadDesignTableFile(const QString& path);

// Per model (1 ... `modelCount`, index 0 = model 1) the drainage area of the last row whose TSS
// removal, rounded half up, is at least `targetTss`; nothing where no row qualifies.
QList<std::optional<double>> LargestAreasMeetingTarget(const DesignTableFile& table, int modelCount, float targetTss);

// The rain gauge line of both documents: "Rain Gauge " + id + ": " + location (or "N/A") +
// (", " + code) + " (" + years + " years)".
QString RainGaugeText(const Project& project);

// What the builders need besides the project.
struct DesignTableDocumentSettings {
    QString installFolder;     // holds the templates, "Brennex.jpg" and the ".tbl" files
    QString userDataFolder;    // where "temp" + three digits + ".pdf" goes
    QString tablePath;         // the station's ".tbl" file (empty: the installation folder's)
    QString contactBlock;      // EditionSettings::ContactBlock
    QString contactLine;       // EditionSettings::ContactLine
    QString affiliateLogoFile; // EditionSettings::AffiliateLogoFile ("" for none)
    QString outputPath;        // save here instead of the next free name (command line)
};

struct DocumentOutcome {
    QString path;    // the saved document; empty on failure
    QString problem; // why nothing was saved (for the command line; the program shows its own text)
    bool ok() const { return !path.isEmpty(); }
};

// The design table document from `templatePath` (template_dt.html).
DocumentOutcome BuildDesignTableReport(const Project& project, const DesignTableDocumentSettings& settings,
                                       const QString& templatePath);
// The detailed design table document from `templatePath` (template_lt.html).
DocumentOutcome BuildDetailedDesignTableReport(const Project& project, const DesignTableDocumentSettings& settings,
                                               const QString& templatePath);

} // namespace tarnsize
