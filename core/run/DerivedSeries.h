#pragma once
// Derived result curves of a run: after the engine has written the report file ("temp.out") and the
// flow time series ("temp.tsf"), the rainfall series and the curves below are appended to
// "temp.tsf", and "tss.tsf" (the cumulative TSS removal of the recommended model, or of both
// recommended models when the oil line is shown) is written anew beside it. Blocks follow the
// time-series file layout (tsf/TimeseriesFile.h), tab-delimited, lines ending in CR LF.
#include "core/common/Message.h"

#include <QString>
#include <QStringList>

namespace tarnsize {

// What the derivation takes from the project.
struct DerivedSeriesSettings {
    bool UnitsUS = false;       // Units == "US" (flows in cfs); otherwise metric (L/s shown)
    QString FlowUnit = "L/s";   // BareUnit(FlowLabel): "L/s" or "cfs"
    QString DepthUnit = "mm";   // BareUnit(DepthLabel): "mm" or "in."
    double MaxConveyedFlow = 0; // internal flow unit (m3/s metric, cfs US); 0 = not given
    double TotalArea = 0;       // ha (metric) or ac (US)
    QStringList ModelNames;     // main line, smallest first; ModelCount = size()
    QStringList OilModelNames;  // oil line, smallest first
    bool ShowOilLine = false;   // the edition shows the oil line
};

// Reference flow Q in the external flow unit (L/s metric, cfs US): the maximum conveyed flow when
// given, otherwise from the area (metric TotalArea x 1000 x 75 / 360 L/s, US TotalArea x 3 cfs).
double DerivedReferenceFlow(const DerivedSeriesSettings& settings);

// When "rain.tsf" exists in the folder of tsfFile, appends to tsfFile one empty line and then every
// line of "rain.tsf" in order (lines end in CR LF), its unit the depth of an event ("mm", "in") rather
// than the engine's intensity word, since each value is an event's total depth. A missing "rain.tsf" is skipped
// silently, and a missing tsfFile is not created. Returns an empty message, or a message naming the file when
// "rain.tsf" cannot be read or tsfFile cannot be written.
Message AppendRainTsf(const QString& tsfFile);

// Appends the rainfall copy (AppendRainTsf), then, when both reportFile and tsfFile exist, the
// blocks "CumVol", "CumTss", "RunVol"/"Influ", "MassTreated", "EvtFreq" and one block per model
// (oil-line models too when ShowOilLine) to tsfFile, and writes "tss.tsf" in the folder of tsfFile.
// recommendedModel / recommendedOilModel: 1-based model indexes, negative for none (the largest
// model of the line is then shown in "tss.tsf"). Each removal curve, "tss.tsf" included, gets a last
// row at Q + 10 (L/s or cfs, see DerivedReferenceFlow) when its table ends at or below Q. A missing report or
// time-series file ends the call after the rainfall copy without a message. The report's tables are read with
// GetDataFromOutput and GetSectionLines (exact marker lines; the file's last line is never data).
// Returns an empty message on success, or a message naming the file that could not be written.
Message AddCumulativeRunoffToTSF(const QString& reportFile, const QString& tsfFile, int recommendedModel,
                                 int recommendedOilModel, const DerivedSeriesSettings& settings);

} // namespace tarnsize
