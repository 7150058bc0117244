/*
 * DerivedReferenceFlow gives 0 for any settings; both series functions return a "Derived series"
 * message whatever their arguments.
 */
#include "app/run/DerivedSeries.h"
namespace tarnsize {
double DerivedReferenceFlow(const DerivedSeriesSettings&) { return 0; }
Message AppendRainTsf(const QString&) { return {"Derived series", "not built yet"}; }
Message AddCumulativeRunoffToTSF(const QString&, const QString&, int, int, const DerivedSeriesSettings&) {
    return {"Derived series", "not built yet"};
}
}  // namespace tarnsize
