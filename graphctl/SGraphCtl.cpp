#include "graphctl/SGraphCtl.h"
#include "graphctl/TimeseriesCache.h"
#include <QChartView>
namespace plotmere {
class GraphChartView : public QChartView {};
TimeseriesCache& TimeseriesCache::shared() { static TimeseriesCache cache; return cache; }
bool TimeseriesCache::needsRead(const QString&, bool, bool) const { return true; }
bool TimeseriesCache::read(const QString&, tsf::TimeseriesReadError*) { return false; }
SGraphCtl::SGraphCtl(QWidget* parent, TimeseriesCache* cache) : QWidget(parent), cache_(cache) {}
SGraphCtl::~SGraphCtl() = default;
void SGraphCtl::DisplayTimeseries(const QString&, int, bool, int, double, double, double, double) {}
void SGraphCtl::DisplayHistogram(const QString&, int, bool, double, double, double, double) {}
void SGraphCtl::SetTitle(const QString&, const QString&) {}
void SGraphCtl::PrintGraph() {}
void SGraphCtl::PrintGraph(QPrinter*) {}
void SGraphCtl::SaveAsSVG(const QString&) {}
void SGraphCtl::SaveAsJPG(const QString&, int, int, int) {}
void SGraphCtl::SaveAsPNG(const QString&, int, int) {}
void SGraphCtl::SaveAsBMP(const QString&, int, int) {}
QChart* SGraphCtl::timeseriesChart() const { return nullptr; }
QChart* SGraphCtl::histogramChart() const { return nullptr; }
bool SGraphCtl::histogramVisible() const { return false; }
QWidget* SGraphCtl::timeseriesView() const { return nullptr; }
void SGraphCtl::resizeEvent(QResizeEvent*) {}
}  // namespace plotmere
