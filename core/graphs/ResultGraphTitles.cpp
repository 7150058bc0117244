#include "core/graphs/ResultGraphTitles.h"

#include "core/project/Project.h"

namespace tarnsize {

GraphTitles ResultGraphTitles(const Project& p, const QString& brandName, int series) {
    if (series == 3) return CumulativeRunoffGraphTitles(p);
    const QString code = p.StationCode.trimmed();
    const QString station = p.StationLocation.trimmed() + QStringLiteral(", ") + code + QStringLiteral(" (") + code +
                            p.StationId.trimmed() + QStringLiteral(")");
    const QString years = QStringLiteral("Modeled years %1 - %2").arg(p.StartYear).arg(p.EndYear);
    if (series == 1)
        return {QStringLiteral("Inflow hydrograph to ") + brandName + QStringLiteral("® unit: ") + station, years};
    return {QStringLiteral("Rainfall over study area: ") + station, years};
}

QString ResultGraphCaption(int series) {
    switch (series) {
    case 1:
        return QStringLiteral("View Hydrograph");
    case 2:
        return QStringLiteral("View Rainfall");
    default:
        return QStringLiteral("View Cumulative  Runoff Volume");
    }
}

} // namespace tarnsize
