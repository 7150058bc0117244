/*
 * Tests drive an SGraphCtl widget over a TimeseriesCache and a series file from the test data
 * folder, then inspect the Qt Charts objects it builds (line series, value and category axes, bar
 * series) to check file reading and caching, axis limits and round ticks, mouse zooming, image
 * export, printing, titles and error reporting. Each test makes its own cache and control, so read
 * counts and chart state start fresh. Most tests call DisplayTimeseries or DisplayHistogram with a
 * path and a series number before asserting. Failures reach the test either as a thrown GraphError
 * carrying a number or as a message recorded by a RecordingMessageSink, depending on the call.
 */
#include "graphctl/SGraphCtl.h"
#include "graphctl/RoundTicks.h"
#include "graphctl/TimeseriesCache.h"
#include "support/PdfText.h"

#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QDateTime>
#include <QFile>
#include <QImageReader>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPrinter>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QValueAxis>

namespace {

using plotmere::SGraphCtl;

// Passed for any axis limit that should follow the data instead of being fixed.
constexpr double kNo = SGraphCtl::kNoLimit;
// Series are numbered from 1; the fixture has four of them, so 0 and 5 are out of range (see the
// bad-index test below).
constexpr int kRainfall = 1, kRemoval = 2, kRunoffVolume = 3, kLevel = 4; // series of graph_series.tsf

// Built from the source-tree macro so the tests find the fixture whatever the working directory
// is.
QString Fixture() { return QString(TARNSIZE_SOURCE_DIR) + "/tests/graphctl/data/graph_series.tsf"; }

// Each segment of a series becomes its own subset of the chart, so `subset` picks a segment; the
// cast expects a line series, which the time-series chart uses.
QList<QPointF> Points(const SGraphCtl& graph, int subset = 0) {
    const auto series = graph.timeseriesChart()->series();
    return qobject_cast<QLineSeries*>(series.at(subset))->points();
}

// Returns null when the chart has no axis in that direction or the first one is not a value axis
// (date series get a category axis), so callers can ASSERT_NE before using it.
QValueAxis* ValueAxis(QChart* chart, Qt::Orientation orientation) {
    const auto axes = chart->axes(orientation);
    return axes.isEmpty() ? nullptr : qobject_cast<QValueAxis*>(axes.front());
}

// Press and move events report the button as held and a release reports none, as Qt does for real
// input; the global position is mapped too so handlers that use either coordinate agree.
void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    const Qt::MouseButtons held = type != QEvent::MouseButtonRelease ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Truncate replaces the whole file when a test rewrites a copied fixture; the QFile closes at
// scope end, so the bytes are on disk before the control reads them.
void WriteText(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

TEST(SGraphCtl, ReadsTheFileOnceUntilAskedToReloadOrGivenAnotherPath) {
    QTemporaryDir dir;
    const QString path = dir.filePath("temp.tsf");
    ASSERT_TRUE(QFile::copy(Fixture(), path));
    plotmere::TimeseriesCache cache;
    SGraphCtl graph(nullptr, &cache);
    graph.DisplayTimeseries(path, kRemoval);
    graph.DisplayTimeseries(path, kLevel);
    // Only the file name changes case ("TEMP.TSF"): the directory part is put back so the path
    // still exists, and the read count of 1 shows the control treats it as the file already
    // loaded.
    graph.DisplayTimeseries(path.toUpper().replace(dir.path().toUpper(), dir.path()), kRemoval); // "TEMP.TSF"
    EXPECT_EQ(cache.readCount(), 1);

    // A changed file is not seen without Reload.
    WriteText(path, "IDs:\tBRX 300\r\nFlow\tRemoval\r\nL/s\t%\r\n1\t99\r\n2\t98\r\n");
    graph.DisplayTimeseries(path, kRemoval);
    // 61.5 is the last Removal value of the fixture, so the chart still shows the cached data
    // rather than the rewritten file.
    EXPECT_EQ(graph.currentSeries().Segments[0].Values.back(), 61.5f);
    // The third argument asks for a reload; series 1 of the rewritten file is Removal, whose last
    // value is 98.
    graph.DisplayTimeseries(path, 1, true);
    EXPECT_EQ(cache.readCount(), 2);
    EXPECT_EQ(graph.currentSeries().Segments[0].Values.back(), 98.0f);

    // A new control has not loaded the file: it reads it again although the path is unchanged.
    SGraphCtl another(nullptr, &cache);
    // The cache alone does not spare a read: a control that has not loaded this path yet reads it
    // again, and Changed is false after its first display.
    another.DisplayTimeseries(path, 1);
    EXPECT_EQ(cache.readCount(), 3);
    EXPECT_FALSE(another.Changed());
}

// Style 9 draws each rainfall value as a level held until the next time stamp: values 2, 5, 1 an
// hour apart give (t, 2), (t+1h, 2), (t+1h, 5), (t+2h, 5), (t+2h, 1), so five points for three
// values.
TEST(SGraphCtl, DrawsThreeHourlyRainfallValuesAsLevelsWithFivePoints) {
    plotmere::TimeseriesCache cache;
    SGraphCtl graph(nullptr, &cache);
    graph.DisplayTimeseries(Fixture(), kRainfall);
    EXPECT_EQ(graph.currentSeries().PlotStyle, 9);
    const QList<QPointF> points = Points(graph);
    ASSERT_EQ(points.size(), 5);
    // Chart x values are milliseconds since the epoch, read back here in local time.
    const double hour = 3600.0 * 1000; // ms
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(qint64(points[0].x())).toString("yyyy/MM/dd hh:mm"), "2003/07/15 01:00");
    const QList<double> xs = {points[0].x(), points[0].x() + hour, points[0].x() + hour, points[0].x() + 2 * hour,
                              points[0].x() + 2 * hour};
    const QList<double> ys = {2, 2, 5, 5, 1};
    for (int k = 0; k < 5; ++k) {
        EXPECT_DOUBLE_EQ(points[k].x(), xs[k]) << k;
        EXPECT_DOUBLE_EQ(points[k].y(), ys[k]) << k;
    }
    // Any other series is drawn point by point.
    graph.DisplayTimeseries(Fixture(), kLevel);
    // The Level series has two segments, each drawn as its own line series; the first holds four
    // points.
    EXPECT_EQ(Points(graph).size(), 4);
    EXPECT_EQ(graph.timeseriesChart()->series().size(), 2); // one subset per segment
}

TEST(SGraphCtl, FixesAPercentSeriesToZeroToHundredWhateverLimitsAreGiven) {
    plotmere::TimeseriesCache cache;
    SGraphCtl graph(nullptr, &cache);
    // The given y limits 10 and 50 are ignored for a percent series, and the axis title joins the
    // series name, its ID in parentheses and its unit.
    graph.DisplayTimeseries(Fixture(), kRemoval, false, 0, kNo, kNo, 10, 50);
    const auto* y = ValueAxis(graph.timeseriesChart(), Qt::Vertical);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->min(), 0);
    EXPECT_EQ(y->max(), 100);
    EXPECT_EQ(y->titleText(), "Cumulative TSS removal (BRX 300) (%)");
    EXPECT_EQ(ValueAxis(graph.timeseriesChart(), Qt::Horizontal)->titleText(), "Flow (L/s)");
}

// 1, 2 or 5 times a power of ten.
bool IsRoundInterval(double interval) {
    // The 1e-9 keeps exact powers of ten from landing just below an integer logarithm. E.g. 0.2:
    // log10 is about -0.699, floor -1, power 0.1, mantissa 2, round; 250 gives mantissa 2.5 and
    // fails.
    const double power = std::pow(10.0, std::floor(std::log10(interval) + 1e-9));
    const double mantissa = interval / power;
    return std::abs(mantissa - std::round(mantissa)) < 1e-9 &&
           (std::round(mantissa) == 1 || std::round(mantissa) == 2 || std::round(mantissa) == 5);
}

// The value ticks an axis draws: at whole multiples of a round interval, at most six of them.
void ExpectRoundValueTicks(const QValueAxis* axis) {
    ASSERT_NE(axis, nullptr);
    // With dynamic ticks anchored at 0, every tick sits on a whole multiple of the interval.
    EXPECT_EQ(axis->tickType(), QValueAxis::TicksDynamic);
    EXPECT_EQ(axis->tickAnchor(), 0);
    EXPECT_TRUE(IsRoundInterval(axis->tickInterval())) << axis->tickInterval();
    // Counts the multiples of the interval inside [min, max] minus one: for 0 to 5 at interval 1,
    // floor(5) - ceil(0) = 5, so six ticks, the most allowed.
    const double ticks = std::floor(axis->max() / axis->tickInterval()) - std::ceil(axis->min() / axis->tickInterval());
    EXPECT_GE(ticks + 1, 2) << axis->min() << " to " << axis->max();
    EXPECT_LE(ticks + 1, 6) << axis->min() << " to " << axis->max();
}

TEST(SGraphCtl, ASeriesOverTimeIsReadFromZeroWithRoundTicks) {
    plotmere::TimeseriesCache cache;
    SGraphCtl graph(nullptr, &cache);
    graph.DisplayTimeseries(Fixture(), kRainfall); // values 1 to 5
    const auto* y = ValueAxis(graph.timeseriesChart(), Qt::Vertical);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->min(), 0);
    ExpectRoundValueTicks(y);
    // A fixed zero minimum plus a maximum that is a multiple of the interval puts both ends on
    // ticks.
    EXPECT_EQ(std::fmod(y->max(), y->tickInterval()), 0) << "the axis ends on a tick";
}

TEST(SGraphCtl, RoundTickIntervals) {
    struct Case {
        double span;
        double interval;
    };
    for (const Case c :
         {Case{246.58, 50}, Case{350, 100}, Case{5, 1}, Case{0.0037, 0.001}, Case{1, 0.2}, Case{12000, 5000}}) {
        EXPECT_DOUBLE_EQ(plotmere::RoundTickInterval(c.span, 6), c.interval) << c.span;
    }
}

TEST(SGraphCtl, DateTicksFallOnWholeYearsMonthsOrHoursEachLabelledOnce) {
    const auto ms = [](const char* text) {
        return double(QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd hh:mm").toMSecsSinceEpoch());
    };
    struct Case {
        const char* from;
        const char* to;
        QStringList labels;
    };
    // With at most seven labels, 31 years are ticked every 5 years, about 16 months quarterly,
    // about 11 months every second month and about 42 hours every 6 hours; the first tick is the
    // first round one inside the range (1950, not 1949; May, since 1 March is before the start).
    const Case cases[] = {
        {"1949-01-01 00:00", "1980-01-01 00:00", {"1950", "1955", "1960", "1965", "1970", "1975", "1980"}},
        {"1961-11-20 00:00",
         "1963-04-02 00:00",
         {"Jan 1962", "Apr 1962", "Jul 1962", "Oct 1962", "Jan 1963", "Apr 1963"}},
        {"1962-03-10 00:00", "1963-02-20 00:00", {"May 1962", "Jul 1962", "Sep 1962", "Nov 1962", "Jan 1963"}},
        {"1962-03-05 06:30",
         "1962-03-07 00:00",
         {"1962/03/05 12:00", "1962/03/05 18:00", "1962/03/06 00:00", "1962/03/06 06:00", "1962/03/06 12:00",
          "1962/03/06 18:00", "1962/03/07 00:00"}},
    };
    for (const Case& c : cases) {
        const QList<plotmere::DateTick> ticks = plotmere::RoundDateTicks(ms(c.from), ms(c.to), 7);
        QStringList labels;
        for (const plotmere::DateTick& tick : ticks) labels << tick.label;
        EXPECT_EQ(labels, c.labels) << c.from << " to " << c.to;
    }
}

TEST(SGraphCtl, TicksStayRoundAfterAZoom) {
    QTemporaryDir dir;
    // A daily flow over five years.
    QByteArray text = "IDs:\tflow\r\nTime stamp\tFlow\r\n\tL/s\r\n";
    const QDate first(1960, 1, 1);
    // The day * 37 % 247 term spreads the flows irregularly over five years, so the axes must
    // choose ticks for a non-trivial range.
    for (int day = 0; day < 5 * 365; ++day)
        text += first.addDays(day).toString("yyyy/MM/dd").toLatin1() + " 00:00\t" +
                QByteArray::number(18.4932 + (day * 37 % 247)) + "\r\n";
    WriteText(dir.filePath("flow.tsf"), text);
    plotmere::TimeseriesCache cache;
    SGraphCtl graph(nullptr, &cache);
    // The widget is shown and events processed first so the chart has a real plot area for the
    // zoom box to be taken from.
    graph.resize(800, 600);
    graph.show();
    QApplication::processEvents();
    graph.DisplayTimeseries(dir.filePath("flow.tsf"), 1);
    QChart* chart = graph.timeseriesChart();
    const auto labelsOfX = [&] {
        auto* x = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
        return x ? x->categoriesLabels() : QStringList{};
    };
    EXPECT_EQ(labelsOfX(), (QStringList{"1960", "1961", "1962", "1963", "1964"}));
    // Zoom to a box of about a year in the middle, as a drag with the left button does.
    const QRectF plot = chart->plotArea();
    // About 21 % of the five-year width, a little over a year, which should switch the x labels
    // from years to months.
    chart->zoomIn(QRectF(plot.left() + plot.width() * 0.43, plot.top() + plot.height() * 0.11, plot.width() * 0.21,
                         plot.height() * 0.63));
    ASSERT_TRUE(chart->isZoomed());
    ExpectRoundValueTicks(ValueAxis(chart, Qt::Vertical));
    const QStringList zoomed = labelsOfX();
    ASSERT_GE(zoomed.size(), 3) << zoomed.join(", ").toStdString();
    // Turning the labels into a set catches any month labelled twice.
    EXPECT_EQ(QSet<QString>(zoomed.begin(), zoomed.end()).size(), zoomed.size()) << zoomed.join(", ").toStdString();
    for (const QString& label : zoomed) {
        EXPECT_TRUE(QDateTime::fromString(label, "MMM yyyy").isValid()) << label.toStdString();
    }
    chart->zoomReset();
    EXPECT_EQ(labelsOfX().size(), 5);
}

// One row per call: the four limits passed, which of them the control should mark as manual, and
// the x range the axis should then show.
struct LimitCase {
    double xMin, xMax, yMin, yMax;
    bool manualXMin, manualXMax, manualYMin, manualYMax;
    double shownXMin, shownXMax; // NaN: follows the data
};

class SGraphCtlLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(SGraphCtlLimits, AppliesOnlyTheLimitsThatAreNotMinus999999) {
    const LimitCase& c = GetParam();
    plotmere::TimeseriesCache cache;
    SGraphCtl graph(nullptr, &cache);
    // Level series: the data's x range is 10 to 40, which the cases rely on when only one x end is
    // given.
    graph.DisplayTimeseries(Fixture(), kLevel, false, 0, c.xMin, c.xMax, c.yMin, c.yMax);
    const auto x = graph.xAxisLimits();
    const auto y = graph.yAxisLimits();
    EXPECT_EQ(x.ManualMin, c.manualXMin);
    EXPECT_EQ(x.ManualMax, c.manualXMax);
    EXPECT_EQ(y.ManualMin, c.manualYMin);
    EXPECT_EQ(y.ManualMax, c.manualYMax);
    const auto* axis = ValueAxis(graph.timeseriesChart(), Qt::Horizontal);
    if (!std::isnan(c.shownXMin)) {
        EXPECT_EQ(axis->min(), c.shownXMin);
    }
    if (!std::isnan(c.shownXMax)) {
        EXPECT_EQ(axis->max(), c.shownXMax);
    }
    const auto* yAxis = ValueAxis(graph.timeseriesChart(), Qt::Vertical);
    // The y axis is only checked at manual limits, since the data-driven ends depend on tick
    // rounding.
    if (c.manualYMin) {
        EXPECT_EQ(yAxis->min(), c.yMin);
    }
    if (c.manualYMax) {
        EXPECT_EQ(yAxis->max(), c.yMax);
    }
}

// NaN marks an expected x end that follows the data; the test skips it with isnan, since NaN never
// compares equal.
constexpr double kData = std::numeric_limits<double>::quiet_NaN();

std::string LimitCaseName(const ::testing::TestParamInfo<LimitCase>& info) {
    // Names go by position and must stay in the order of the Values below; names.at throws if a
    // case is added without a name.
    static const std::vector<std::string> names = {"OnlyXMaxGiven", "XMinZero", "AllFourGiven", "OnlyYMaxGiven"};
    return names.at(info.index);
}

INSTANTIATE_TEST_SUITE_P(LimitRules, SGraphCtlLimits,
                         ::testing::Values(LimitCase{kNo, 50, kNo, kNo, false, true, false, false, 10,
                                                     50}, // X of the data: 10..40
                                           LimitCase{0, kNo, kNo, kNo, true, false, false, false, 0, 40},
                                           LimitCase{5, 35, -1, 8, true, true, true, true, 5, 35},
                                           LimitCase{kNo, kNo, kNo, 7, false, false, false, true, kData, kData}),
                         LimitCaseName);

TEST(SGraphCtl, ZoomsOutOnAReleaseWithinFiftyPixelsOfThePress) {
    plotmere::TimeseriesCache cache;
    SGraphCtl graph(nullptr, &cache);
    graph.resize(800, 600);
    graph.show();
    QApplication::processEvents();
    graph.DisplayTimeseries(Fixture(), kLevel);
    QChart* chart = graph.timeseriesChart();
    const int y = static_cast<int>(chart->plotArea().center().y());
    struct Release {
        int x;
        bool zoomsOut;
    };
    // Press at x = 100: releases at 149 and 51 (49 px away) zoom out, while 150 and 50 (exactly 50
    // px) do not, so the distance must be under 50.
    for (const Release release : {Release{149, true}, Release{150, false}, Release{50, false}, Release{51, true}}) {
        // Each case starts from the same zoomed state so one case's outcome cannot change the
        // next.
        chart->zoomReset();
        chart->zoomIn(QRectF(chart->plotArea().center(), QSizeF(100, 100)));
        ASSERT_TRUE(chart->isZoomed());
        SendMouse(graph.timeseriesView(), QEvent::MouseButtonPress, Qt::RightButton, QPoint(100, y));
        SendMouse(graph.timeseriesView(), QEvent::MouseButtonRelease, Qt::RightButton, QPoint(release.x, y));
        EXPECT_EQ(!chart->isZoomed(), release.zoomsOut) << "release at " << release.x;
    }
    // Dragging with the left button zooms into the dragged area; a left click shows the full extent.
    chart->zoomReset();
    const double fullXMax = ValueAxis(chart, Qt::Horizontal)->max();
    // A left drag from (100, y - 60) to (300, y + 60) zooms into that box, so the x maximum falls
    // below the full extent.
    SendMouse(graph.timeseriesView(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(100, y - 60));
    SendMouse(graph.timeseriesView(), QEvent::MouseMove, Qt::LeftButton, QPoint(300, y + 60));
    SendMouse(graph.timeseriesView(), QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(300, y + 60));
    EXPECT_TRUE(chart->isZoomed());
    EXPECT_LT(ValueAxis(chart, Qt::Horizontal)->max(), fullXMax);
    // A left click moving only 10 px counts as a click and shows the full extent again.
    SendMouse(graph.timeseriesView(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(200, y));
    SendMouse(graph.timeseriesView(), QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(210, y));
    EXPECT_FALSE(chart->isZoomed());
    EXPECT_EQ(ValueAxis(chart, Qt::Horizontal)->max(), fullXMax);
}

TEST(SGraphCtl, ExportsTheVisibleChartAtTheGivenSize) {
    QTemporaryDir dir;
    plotmere::TimeseriesCache cache;
    SGraphCtl graph(nullptr, &cache);
    graph.resize(640, 480);
    graph.show();
    graph.DisplayTimeseries(Fixture(), kRemoval);
    QApplication::processEvents();
    const QSizeF onScreen = graph.timeseriesChart()->size();
    EXPECT_EQ(onScreen, QSizeF(640, 480));
    // Without a size, JPEG is written at 800 x 600 although the chart is 640 x 480 on screen.
    graph.SaveAsJPG(dir.filePath("default.jpg"));
    QImageReader jpg(dir.filePath("default.jpg"));
    EXPECT_EQ(jpg.format(), "jpeg");
    EXPECT_EQ(jpg.size(), QSize(800, 600));
    graph.SaveAsPNG(dir.filePath("report.png"), 1800, 1000);
    EXPECT_EQ(QImageReader(dir.filePath("report.png")).size(), QSize(1800, 1000));
    graph.SaveAsBMP(dir.filePath("picture.bmp"));
    EXPECT_EQ(QImageReader(dir.filePath("picture.bmp")).format(), "bmp");
    graph.SaveAsSVG(dir.filePath("temp.svg"));
    QFile svg(dir.filePath("temp.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<svg"));
    // Exporting does not disturb the chart on screen.
    EXPECT_EQ(graph.timeseriesChart()->size(), onScreen);

    // Without a quality the JPEG is written at quality 75.
    graph.SaveAsJPG(dir.filePath("q75.jpg"), 800, 600, 75);
    graph.SaveAsJPG(dir.filePath("q20.jpg"), 800, 600, 20);
    const auto bytes = [&](const char* name) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Byte-identical files show that the default quality equals 75, and the differing 20 file
    // shows quality is really applied.
    EXPECT_EQ(bytes("default.jpg"), bytes("q75.jpg"));
    EXPECT_NE(bytes("default.jpg"), bytes("q20.jpg"));

    try {
        // A folder that does not exist makes the save throw GraphError number 51 instead of
        // failing silently.
        graph.SaveAsPNG(dir.filePath("no/such/folder/x.png"));
        ADD_FAILURE() << "no error raised";
    } catch (const plotmere::GraphError& error) {
        EXPECT_EQ(error.number(), 51);
    }
}

TEST(SGraphCtl, PrintsTheTimeSeriesChartEvenWhenTheHistogramIsShown) {
    QTemporaryDir dir;
    plotmere::TimeseriesCache cache;
    tarnsize::RecordingMessageSink sink;
    SGraphCtl graph(nullptr, &cache);
    graph.SetMessageSink(&sink);
    graph.DisplayTimeseries(Fixture(), kLevel);
    graph.DisplayHistogram(Fixture(), kRunoffVolume);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("graph.pdf"));
    // The histogram is shown last, yet the printed PDF carries the time-series axis title and not
    // the histogram's.
    graph.PrintGraph(&printer);
    const QString printed = tarnsize::testing::PdfText(dir.filePath("graph.pdf"));
    EXPECT_TRUE(printed.contains("Level (m)")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("Runoff Volume"));
}

TEST(SGraphCtl, ResetsTheTitlesAtEveryDisplay) {
    plotmere::TimeseriesCache cache;
    SGraphCtl graph(nullptr, &cache);
    graph.SetTitle("Before", "display");
    graph.DisplayTimeseries(Fixture(), kRemoval);
    // Titles set before a display are replaced by a blank main title and an empty subtitle.
    EXPECT_EQ(graph.mainTitle(), " ");
    EXPECT_EQ(graph.subTitle(), "");
    graph.SetTitle("Cumulative Volume of Runoff by Runoff Rate", "For area:2 (ha)");
    EXPECT_TRUE(graph.timeseriesChart()->title().contains("For area:2 (ha)"));
    graph.DisplayTimeseries(Fixture(), kLevel);
    EXPECT_FALSE(graph.timeseriesChart()->title().contains("For area"));
}

TEST(SGraphCtl, RaisesASeriesNumberOutsideTheFileAndDrawsNothing) {
    plotmere::TimeseriesCache cache;
    SGraphCtl graph(nullptr, &cache);
    graph.DisplayTimeseries(Fixture(), kLevel);
    // Both out-of-range numbers throw the bad-index error and leave the previous Level chart, with
    // its two subsets, in place.
    for (const int index : {0, 5}) {
        try {
            graph.DisplayTimeseries(Fixture(), index);
            ADD_FAILURE() << "no error for series " << index;
        } catch (const plotmere::GraphError& error) {
            EXPECT_EQ(error.number(), plotmere::kGraphErrorBadIndex);
        }
        EXPECT_EQ(graph.currentSeries().SeriesName, "Level"); // the chart keeps what it showed
        EXPECT_EQ(graph.timeseriesChart()->series().size(), 2);
    }
}

TEST(SGraphCtl, ShowsAReadFailureThroughTheMessageSinkAndKeepsTheChart) {
    QTemporaryDir dir;
    plotmere::TimeseriesCache cache;
    tarnsize::RecordingMessageSink sink;
    SGraphCtl graph(nullptr, &cache);
    graph.SetMessageSink(&sink);
    graph.DisplayTimeseries(Fixture(), kLevel);
    ASSERT_TRUE(graph.Loaded());
    // A header with no data rows makes the read fail: Loaded turns false, one information message
    // is recorded, and the old chart stays.
    WriteText(dir.filePath("bad.tsf"), "IDs:\tA\r\nFlow\tA\r\ncfs\t%\r\n");
    graph.DisplayTimeseries(dir.filePath("bad.tsf"), 1);
    EXPECT_FALSE(graph.Loaded());
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_EQ(sink.messages[0].title, "Reading Timeseries Format");
    EXPECT_EQ(sink.messages[0].text, "One or more of the timeseries contain no datapoints.\n\nOperation aborted.");
    EXPECT_EQ(sink.messages[0].icon, tarnsize::MessageIcon::Information);
    EXPECT_EQ(graph.timeseriesChart()->series().size(), 2);
}

TEST(SGraphCtl, DrawsAHistogramWithoutTheLastPointOfEachSegment) {
    plotmere::TimeseriesCache cache;
    tarnsize::RecordingMessageSink sink;
    SGraphCtl graph(nullptr, &cache);
    graph.SetMessageSink(&sink);
    // Set first so the test can see DisplayHistogram clear the flag on success.
    graph.SetChanged(true);
    graph.DisplayHistogram(Fixture(), kRunoffVolume);
    EXPECT_TRUE(graph.histogramVisible());
    EXPECT_FALSE(graph.Changed());
    const auto series = graph.histogramChart()->series();
    ASSERT_EQ(series.size(), 1);
    const auto* bars = qobject_cast<QBarSeries*>(series.front());
    ASSERT_EQ(bars->count(), 1);
    const QBarSet* set = bars->barSets().front();
    // The Runoff Volume series has four points; dropping the last one leaves three bars.
    ASSERT_EQ(set->count(), 3);
    EXPECT_EQ(set->at(2), 20.0);
    auto* categories = qobject_cast<QBarCategoryAxis*>(graph.histogramChart()->axes(Qt::Horizontal).front());
    EXPECT_EQ(categories->categories(), (QStringList{"0.04", "0.14", "0.32"})); // "#0.00" for cfs
    // A bar chart of a date/time series is an error shown as a message; the call returns normally.
    graph.SetChanged(true);
    // A date/time series cannot be binned: the error goes to the sink as a Critical message,
    // number 5, and Changed stays true.
    graph.DisplayHistogram(Fixture(), kRainfall);
    EXPECT_TRUE(graph.Changed());
    ASSERT_EQ(sink.messages.size(), 1);
    EXPECT_EQ(sink.messages[0].icon, tarnsize::MessageIcon::Critical);
    EXPECT_TRUE(sink.messages[0].text.startsWith("Error (#5) occurred in RefreshSimpleGraph procedure:\n\n"));
}

// Bar labels stand upright when there are too many too long ones to stand side by side (they would
// be cut to "6..."), and lie flat otherwise.
TEST(SGraphCtl, LongBarLabelsStandUprightInsteadOfBeingCut) {
    QTemporaryDir dir;
    const QString path = dir.filePath("depths.tsf");
    QByteArray text = "IDs:\tdepths\nRainfall Depth\tFrequency of Occurence\nmm\t%\n";
    // 34 labels such as "215.90" are too many and too long to stand side by side, so the axis
    // turns them upright.
    for (int j = 1; j <= 34; ++j) text += QByteArray::number(6.35 * j, 'f', 2) + "\t1\n";
    WriteText(path, text);
    plotmere::TimeseriesCache cache;
    SGraphCtl graph(nullptr, &cache);
    graph.DisplayHistogram(path, 1);
    const auto angle = [&graph] {
        return qobject_cast<QBarCategoryAxis*>(graph.histogramChart()->axes(Qt::Horizontal).front())->labelsAngle();
    };
    EXPECT_EQ(angle(), -90);
    // Redrawing with three short labels must put the angle back to 0, so the angle is set at each
    // display.
    graph.DisplayHistogram(Fixture(), kRunoffVolume); // three short labels
    EXPECT_EQ(angle(), 0);
}

} // namespace
