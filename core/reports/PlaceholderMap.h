#pragma once
// The ordered map from placeholder text to value that the brief and detailed reports fill their
// templates from. Values keep their type until they are written into the document; then a text stays
// as it is, a number prints with up to seven significant digits (no trailing zeros, exponent notation
// only where the value needs it), a whole number without grouping and a true/false value as
// "True"/"False".
#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace tarnsize {

struct Project;
class EditionSettings;

using PlaceholderValue = std::variant<QString, float, int, bool>;

// The text a value is written as.
QString PlaceholderText(const PlaceholderValue& value);

// The brand the reports name: the edition's, or "Brennex" before a distributor has set one.
QString ReportBrandName(const EditionSettings& edition);

class PlaceholderMap {
public:
    // Adds an entry at the end; a placeholder added again keeps its first place and takes the new value.
    void add(const QString& placeholder, const PlaceholderValue& value);
    const QList<std::pair<QString, PlaceholderValue>>& entries() const { return entries_; }
    // The value's text, or nothing when the placeholder is not in the map.
    std::optional<QString> text(const QString& placeholder) const;

private:
    QList<std::pair<QString, PlaceholderValue>> entries_;
};

// The rainfall and runoff statistics of a report file: per placeholder ("@RainTot@", "@RainAvg@",
// "@RainEvts@", "@RainAvgIntensity@", "@TotEvp@", "@TotInfil@", "@PctRO@", "@EmcTssAvg@") the value
// of the first line holding its label (the file's last line is never read). Nothing when the file
// cannot be read. A label not found gives an empty text.
std::optional<QList<std::pair<QString, QString>>> ReadReportStatistics(const QString& reportFilePath);

// The whole map of the brief and detailed reports, in its fixed order, from the project, the current
// distributor's settings and the report file's statistics. Nothing when the report file is missing.
std::optional<PlaceholderMap> BuildPlaceholderMap(const Project& project, const EditionSettings& edition,
                                                  const QString& reportFilePath);

// The model-range placeholders ("@Inlet@", "@InLFr@", "@InLFr2@", "@InLTo@", "@LastModel@" (the
// catalogue's last model, the last row of the design summary), and "@SerFr@", "@SerTo@" with 12
// models, else empty) and the fixed dimension placeholders ("@SI1@" ... "@MI2@": millimetres, or whole
// inches outside metric units, and their unit "@DimU@"), in the order they are written.
QList<std::pair<QString, QString>> ModelRangePlaceholders(const Project& project);
QList<std::pair<QString, QString>> DimensionPlaceholders(const Project& project);

} // namespace tarnsize
