#pragma once
// The graph pictures of the detailed report drawn by the graph control (for the desktop program and
// the command line, which both link the graph control; the logic library does not, so this class is
// header-only). Read failures and drawing errors of the control are kept, not shown: the report goes
// on without the picture.
#include "core/common/Message.h"
#include "core/reports/ReportGraphs.h"
#include "graphctl/SGraphCtl.h"

#include <QFileInfo>

#include <cmath>

namespace tarnsize {

class ReportGraphRenderer final : public ReportGraphs {
public:
    // Each picture is drawn by a control of its own, laid out at the picture's size: a control drawing
    // one graph after another keeps pieces of the earlier graphs (their axis titles, a small copy of
    // the chart at its on-screen size) in the later pictures. The time-series files are read once for
    // all of them (the library's file cache).
    bool saveJpeg(const ReportGraphRequest& request, const QString& file, int width, int height, int quality) override {
        const auto limit = [](double value) { return std::isnan(value) ? plotmere::SGraphCtl::kNoLimit : value; };
        plotmere::SGraphCtl graph;
        graph.SetMessageSink(&problems_);
        // A file this renderer has read stays loaded for the next picture unless it is to be reloaded.
        graph.SetLoaded(read_ == request.timeseriesFile);
        graph.setAttribute(Qt::WA_DontShowOnScreen);
        graph.resize(width, height);
        graph.show(); // lays the charts out at the picture's size, off the screen
        try {
            graph.SetChanged(true); // a display that draws clears it
            if (request.histogram) {
                graph.DisplayHistogram(request.timeseriesFile, request.series, request.reload,
                                       plotmere::SGraphCtl::kNoLimit, limit(request.xMax),
                                       plotmere::SGraphCtl::kNoLimit, limit(request.yMax));
            } else {
                graph.DisplayTimeseries(request.timeseriesFile, request.series, request.reload, 0,
                                        plotmere::SGraphCtl::kNoLimit, limit(request.xMax),
                                        plotmere::SGraphCtl::kNoLimit, limit(request.yMax));
            }
            read_ = graph.Loaded() ? request.timeseriesFile : QString();
            if (!graph.Loaded() || graph.Changed()) return false;
            graph.SetTitle(request.title, request.subTitle);
            graph.SaveAsJPG(file, width, height, quality);
        } catch (const plotmere::GraphError&) {
            return false;
        }
        return QFileInfo::exists(file);
    }

    // The messages the control would have shown (read failures).
    const QList<Message>& problems() const { return problems_.messages; }

private:
    RecordingMessageSink problems_;
    QString read_; // the time-series file the library's cache holds for this renderer
};

} // namespace tarnsize
