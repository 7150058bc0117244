#pragma once
// Readers of the engine's report file ("temp.out"): the tables between marker lines.
//
// A marker is recognised only when the whole line equals it (no leading or trailing blanks); table
// rows between a start and an end marker are split at tab characters and a field's value is its
// leading number (a field without one, such as a row of asterisks, reads as 0). The file's last
// line is never taken as data, nor as a marker. Lines may end in CR LF or LF.
#include "core/common/RegularFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace tarnsize {

struct Project; // project/Project.h

// The leading number of a text: blanks skipped, then an optional sign, digits, an optional
// decimal point with digits and an optional exponent. A text without a leading number gives 0.
double LeadingNumber(QStringView text);

// The lines strictly between a line equal to `startMarker` and a line equal to `endMarker` (every
// such section of the file, in file order), without their line ends, appended to `lines`. Returns
// false when the file does not exist or cannot be opened (then `lines` is unchanged), true otherwise.
// The run's report file ("temp.out") is read only from a regular file of at most 64 MB (a century's
// report with its annual tables is well under 1 MB).
inline const FileLimit kReportFileLimit{64 * kBytesPerMegabyte, QStringLiteral("report file")};

bool GetSectionLines(const QString& reportFilePath, const QString& startMarker, const QString& endMarker,
                     QStringList& lines);

// Collects, from every line strictly between a line equal to `startMarker` and a line equal to
// `endMarker`, the leading number of the tab-separated field at the 0-based `column` (a missing
// field gives 0), in file order, appending to `values`. Returns false when the file does not exist
// or cannot be opened (then `values` is unchanged), true otherwise.
bool GetDataFromOutput(const QString& reportFilePath, const QString& startMarker, const QString& endMarker, int column,
                       QList<double>& values);

// One result table of a model line ("TSS Removal Start" ... "TSS Removal End" and the oil line's
// "QLT ..." twin): per row, in model order, the treated flow (column 1, the run's flow unit: cfs or
// m3/s), the share of the runoff volume treated (column 2, %) and the overall TSS removal
// (column 4, %).
struct TreatedFlowRates {
    QList<float> treatedFlow;
    QList<float> runoffTreated;
    QList<float> removal;
    bool fileFound = false; // false when the report file does not exist
    int rowCount() const { return static_cast<int>(removal.size()); }
};

inline const QString kTssRemovalStart = QStringLiteral("TSS Removal Start");
inline const QString kTssRemovalEnd = QStringLiteral("TSS Removal End");
inline const QString kOilTssRemovalStart = QStringLiteral("QLT TSS Removal Start");
inline const QString kOilTssRemovalEnd = QStringLiteral("QLT TSS Removal End");

// Reads one result table: reading switches on at the line equal to `startMarker` and stops at the
// line equal to `endMarker` (or at the file's last line, which is never data). No table gives
// empty lists.
TreatedFlowRates ReadTreatedFlowRates(const QString& reportFilePath, const QString& startMarker,
                                      const QString& endMarker);

// Fill `RunoffTreated` and `ModelRemoval` of the main line (first `ModelCount`
// rows at most) from "TSS Removal Start" ... "TSS Removal End"; entries without a row keep their
// value. A missing report file changes nothing.
void GetTreatedFlowRates(const QString& reportFilePath, Project& project);
// The same for the oil line (7 models, "QLT TSS Removal Start" ... "QLT TSS Removal End") into
// `OilRunoffTreated` and `OilModelRemoval`. (The treated flows: ReadTreatedFlowRates.)
void GetOilTreatedFlowRates(const QString& reportFilePath, Project& project);

} // namespace tarnsize
