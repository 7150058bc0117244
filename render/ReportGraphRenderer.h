#pragma once
// The graph pictures of the detailed report drawn by the graph control (for the desktop program and
// the command line, which both link the graph control; the logic library does not, so this class is
// header-only). Read failures and drawing errors of the control are kept, not shown: the report goes
// on without the picture.
#include "core/common/Message.h"
#include "graphctl/SGraphCtl.h"
#include "core/reports/ReportGraphs.h"

#include <QFileInfo>

#include <cmath>

namespace tarnsize {

class ReportGraphRenderer final : public ReportGraphs {
public:
    ReportGraphRenderer() { graph_.SetMessageSink(&problems_); }

    bool saveJpeg(const ReportGraphRequest& request, const QString& file, int width, int height, int quality) override {
        const auto limit = [](double value) { return std::isnan(value) ? plotmere::SGraphCtl::kNoLimit : value; };
        try {
            graph_.SetChanged(true); // a display that draws clears it
            if (request.histogram) {
                graph_.DisplayHistogram(request.timeseriesFile, request.series, request.reload,
                                        plotmere::SGraphCtl::kNoLimit, limit(request.xMax),
                                        plotmere::SGraphCtl::kNoLimit, limit(request.yMax));
            } else {
                graph_.DisplayTimeseries(request.timeseriesFile, request.series, request.reload, 0,
                                         plotmere::SGraphCtl::kNoLimit, limit(request.xMax),
                                         plotmere::SGraphCtl::kNoLimit, limit(request.yMax));
            }
            if (!graph_.Loaded() || graph_.Changed()) return false;
            graph_.SetTitle(request.title, request.subTitle);
            graph_.SaveAsJPG(file, width, height, quality);
        } catch (const plotmere::GraphError&) {
            return false;
        }
        return QFileInfo::exists(file);
    }

    // The messages the control would have shown (read failures).
    const QList<Message>& problems() const { return problems_.messages; }

private:
    RecordingMessageSink problems_;
    plotmere::SGraphCtl graph_;
};

} // namespace tarnsize
