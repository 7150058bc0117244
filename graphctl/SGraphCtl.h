#pragma once
// SGraphCtl: the graph control of libplotmere.so. Given a time-series file and a 1-based series
// number it reads the file (once per library, see TimeseriesCache), draws the series as an X-Y
// chart (DisplayTimeseries) or as a histogram (DisplayHistogram), lets the user zoom (drag with the
// left button; a click, i.e. a release within 50 pixels of the press, shows the full extent; the
// ticks stay on round values and whole years, months, days or hours at every zoom, RoundTicks),
// prints it and exports it as SVG, JPEG, PNG or BMP. Exactly one of its two charts is visible.
//
// Failures: a failed read shows the reader's message through the message sink (a message box when
// none is set) and the display draws nothing (Loaded() false). A series number outside the file,
// an error while drawing the time-series chart and a failed export throw plotmere::GraphError.
// An error while drawing the histogram is shown as a message ("Timeseries Manager").
#include "graphctl/GraphError.h"
#include "message/Message.h"
#include "tsf/Timeseries.h"

#include <QString>
#include <QWidget>

class QChart;
class QChartView;
class QPaintDevice;
class QPrinter;
class QStackedLayout;

namespace plotmere {

class TimeseriesCache;
class GraphChartView;

// The state of one axis after a redraw: which limits were given, and the range shown.
struct AxisLimits {
    bool ManualMin = false;
    bool ManualMax = false;
    double Min = 0; // date/time axes: milliseconds since the epoch at which local time shows the file's time
    double Max = 0;
};

class SGraphCtl : public QWidget {
    Q_OBJECT

public:
    // A limit equal to this value is "not given".
    static constexpr double kNoLimit = -999999;
    // A release strictly within this many pixels (X) of the press is a click that zooms out.
    static constexpr int kClickTolerancePixels = 50;
    // The smallest width and height of the time-series chart, pixels.
    static constexpr int kMinimumChartSize = 75;

    // cache: the file cache to use; nullptr = the library-wide one (TimeseriesCache::shared()).
    explicit SGraphCtl(QWidget* parent = nullptr, TimeseriesCache* cache = nullptr);
    ~SGraphCtl() override;

    // Shows the time-series chart and draws series `index` of filePath. The series "Rainfall" on a
    // date/time axis is drawn as levels between its time stamps; a series whose unit is "%" has a
    // fixed 0..100 Y axis. Limits (X in the series' X unit; for a date/time series a given xMin
    // makes the axis start at the first time stamp) are applied when not kNoLimit. graphType is
    // accepted and has no effect; X limits of a date/time series are days since 1970-01-01 (civil
    // time). Resets the titles. Throws GraphError for a bad index or a segment that cannot be drawn.
    void DisplayTimeseries(const QString& filePath, int index = 1, bool reload = false, int graphType = 0,
                           double xMin = kNoLimit, double xMax = kNoLimit, double yMin = kNoLimit,
                           double yMax = kNoLimit);

    // Shows the histogram chart and draws series `index` (numeric X) as bars, one per point but the
    // last of each segment, labelled with the X values. X limits keep the bars whose X value lies
    // within them; Y limits set the value axis. Resets the titles. Throws GraphError for a bad
    // index; other drawing errors are shown as a message.
    void DisplayHistogram(const QString& filePath, int index = 1, bool reload = false, double xMin = kNoLimit,
                          double xMax = kNoLimit, double yMin = kNoLimit, double yMax = kNoLimit);

    // Main title and subtitle of the visible chart (call after displaying: a redraw resets them).
    void SetTitle(const QString& mainTitle, const QString& subTitle = QString());

    // Prints the time-series chart (whichever chart is visible), 4:3 at the top left of the page:
    // asks for a printer with the printer dialog (nothing is printed when it is cancelled), or prints
    // on the given printer.
    void PrintGraph();
    void PrintGraph(QPrinter* printer);

    // Export the visible chart. Sizes in pixels; fonts are scaled to the image height. Throw
    // GraphError 51 when the file cannot be written.
    void SaveAsSVG(const QString& fileName); // 1152 x 864 pixels
    void SaveAsJPG(const QString& fileName, int width = 800, int height = 600, int quality = 75);
    void SaveAsPNG(const QString& fileName, int width = 800, int height = 600);
    void SaveAsBMP(const QString& fileName, int width = 800, int height = 600);

    bool Changed() const { return changed_; }
    void SetChanged(bool changed) { changed_ = changed; }
    bool Loaded() const { return loaded_; }
    void SetLoaded(bool loaded) { loaded_ = loaded; }

    // Where read failures and histogram errors go; nullptr = a message box.
    void SetMessageSink(tarnsize::MessageSink* sink) { sink_ = sink; }

    // Inspection (graph windows, reports, tests).
    QChart* timeseriesChart() const;
    QChart* histogramChart() const;
    bool histogramVisible() const;
    const tsf::Timeseries& currentSeries() const { return current_; }
    QString mainTitle() const { return mainTitle_; }
    QString subTitle() const { return subTitle_; }
    AxisLimits xAxisLimits() const { return xLimits_; }
    AxisLimits yAxisLimits() const { return yLimits_; }
    QWidget* timeseriesView() const; // the widget that takes the mouse on the time-series chart

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class GraphChartView;
    bool loadFile(const QString& filePath, bool reload);
    const tsf::Timeseries& seriesAt(int index) const;
    void refreshGraph(double xMin, double xMax, double yMin, double yMax);
    void refreshSimpleGraph(double xMin, double xMax, double yMin, double yMax);
    QChart* resetChart(QChartView* view);
    void applyTitles();
    void applyFonts(QChart* chart, int pixelHeight);
    QChartView* visibleView() const;
    void renderImage(const QString& fileName, int width, int height, const char* format, int quality);
    void paintVisibleChart(QPaintDevice& device, const QRect& target);
    void paintChart(QChartView* view, QPaintDevice& device, const QRect& target);
    void showMessage(const tarnsize::Message& message);
    void mousePressed(int x);
    void mouseReleased(int x);

    TimeseriesCache* cache_;
    tarnsize::MessageSink* sink_ = nullptr;
    GraphChartView* graphView_ = nullptr;
    QChartView* simpleView_ = nullptr;
    tsf::Timeseries current_;
    QString mainTitle_ = " ";
    QString subTitle_;
    AxisLimits xLimits_;
    AxisLimits yLimits_;
    bool loaded_ = false;
    bool changed_ = false;
    int pressX_ = 0;
    int subtitlePixels_ = 12;
};

} // namespace plotmere
