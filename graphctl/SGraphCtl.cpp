/*
 * Draws one series of a time-series file, read through a shared TimeseriesCache, either as lines
 * against numbers or dates or as bars. The two chart views overlap and only one is shown at a
 * time. Every display call follows the same order: load the file if needed, copy the series into
 * current_, build a fresh chart, then record the limits actually shown. Font sizes, subtitle size
 * and pen widths come from a picture height, which makes the screen, image, SVG and print output
 * look alike. Exports lay the visible chart out at the target size, render it, then restore the
 * on-screen layout. SetTitle must follow a display call, because every redraw resets the titles.
 */
#include "graphctl/SGraphCtl.h"

#include "graphctl/GraphChartView.h"
#include "graphctl/RoundTicks.h"
#include "graphctl/TimeseriesCache.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QHash>
#include <QImage>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSvgGenerator>
#include <QValueAxis>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

namespace plotmere {
namespace {

// Title of the message box shown when drawing a histogram fails.
constexpr const char* kManagerTitle = "Timeseries Manager";
constexpr const char* kChartFont = "Arial";
// Only the first segment's line or bar set gets this colour; later segments keep the chart's
// default colours.
const QColor kFirstSubsetColour(15, 80, 139);
constexpr double kMillisecondsPerSecond = 1000.0;
constexpr double kMillisecondsPerDay = 86400000.0;
constexpr qreal kBarWidth = 0.7; // fraction of a category
// The characters of category labels that fit side by side across a histogram's X axis.
constexpr qsizetype kLabelCharactersAcross = 100;
constexpr int kSvgWidth = 1152; // px
constexpr int kSvgHeight = 864; // px
// Font pixel sizes as fractions of the picture height, so that an 1800 x 1000 report image reads
// like the 800 x 600 window.
constexpr double kTitleFontShare = 0.034;
constexpr double kSubtitleFontShare = 0.026;
constexpr double kAxisTitleFontShare = 0.026;
constexpr double kLabelFontShare = 0.022;
// Floor for every scaled font: at the 75-pixel minimum chart height, 0.022 * 75 would give 2
// pixels, so 9 is used instead.
constexpr int kSmallestFontPixels = 9;
// The most ticks an axis shows: enough to read a value off, few enough that labels do not touch.
constexpr int kValueTicks = 6;
// Tick count passed to KeepDateTicksRound for date/time X axes.
constexpr int kDateTicks = 7;
constexpr qreal kLineWidthShare = 0.0022; // of the picture height

// With no precision given, std::to_chars writes the shortest text that reads back as the same
// float, so 6.35f gives "6.35" and not a long decimal tail. It writes no terminator, so the length
// is taken from result.ptr.
QString ShortestText(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return QString::fromLatin1(text, static_cast<int>(result.ptr - text));
}

// Milliseconds since the epoch at which QDateTime shows the civil time `stamp` in local time.
// The local offset is looked up once per day.
class LocalTimeMapper {
public:
    // Treats the stamp's seconds as civil time and subtracts the local UTC offset, so a QDateTime
    // built from the result shows that civil time locally. For example, 2000-01-01 00:00 with an
    // offset of +3600 gives (seconds - 3600) * 1000. The offset is read at noon of the stamp's
    // day, and every stamp of that day uses it.
    double toAxis(tsf::TimeStamp stamp) {
        const qint64 seconds = stamp.time_since_epoch().count();
        // Floor division, so a stamp one second before the epoch falls on day -1 and not day 0:
        // (-1 - 86399) / 86400 = -1.
        const qint64 day = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
        auto it = offsets_.constFind(day);
        if (it == offsets_.cend()) {
            const QDateTime noon = QDateTime::fromSecsSinceEpoch(day * 86400 + 43200, Qt::UTC);
            const QDateTime local(noon.date(), noon.time(), Qt::LocalTime);
            it = offsets_.insert(day, local.offsetFromUtc());
        }
        return static_cast<double>(seconds - *it) * kMillisecondsPerSecond;
    }
    // Days since 1970-01-01 (civil) to the axis' milliseconds.
    double daysToAxis(double days) {
        const auto whole =
            std::chrono::sys_seconds{std::chrono::seconds{static_cast<qint64>(std::floor(days)) * 86400}};
        return toAxis(whole) + (days - std::floor(days)) * kMillisecondsPerDay;
    }

private:
    // Day number to UTC offset in seconds. The cache lasts only as long as one mapper, which is
    // one redraw.
    QHash<qint64, int> offsets_;
};

// Starts inverted so that empty() holds until the first add(); a single add makes min equal to
// max.
struct Range {
    double min = std::numeric_limits<double>::max();
    double max = std::numeric_limits<double>::lowest();
    void add(double v) {
        min = std::min(min, v);
        max = std::max(max, v);
    }
    bool empty() const { return min > max; }
};

// Example at the 600-pixel window height: title 0.034 * 600 = 20.4 rounds to 20 pixels, and labels
// 0.022 * 600 = 13.2 round to 13.
int FontPixels(int pictureHeight, double share) {
    return std::max(kSmallestFontPixels, static_cast<int>(std::lround(pictureHeight * share)));
}

} // namespace

// A null cache means the library-wide cache, so controls created without one share a single read
// file. The histogram view starts hidden, so the time-series view is the visible one.
SGraphCtl::SGraphCtl(QWidget* parent, TimeseriesCache* cache)
    : QWidget(parent), cache_(cache != nullptr ? cache : &TimeseriesCache::shared()) {
    // A plain QWidget subclass paints a style-sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet("background: white");
    auto* chart = new QChart;
    graphView_ = new GraphChartView(chart, this);
    graphView_->setParent(this);
    graphView_->setRenderHint(QPainter::Antialiasing);
    simpleView_ = new QChartView(new QChart, this);
    simpleView_->setRenderHint(QPainter::Antialiasing);
    simpleView_->hide();
    // Replaces the charts the views were built with; resetChart deletes them and applies the
    // default styling and fonts.
    resetChart(graphView_);
    resetChart(simpleView_);
    resize(800, 600);
}

SGraphCtl::~SGraphCtl() = default;

QChart* SGraphCtl::timeseriesChart() const { return graphView_->chart(); }
QChart* SGraphCtl::histogramChart() const { return simpleView_->chart(); }
// isHidden reflects the explicit hide()/show() calls even before the window is on screen, so the
// choice of visible chart is known at once.
bool SGraphCtl::histogramVisible() const { return !simpleView_->isHidden(); }
QWidget* SGraphCtl::timeseriesView() const { return graphView_->viewport(); }
// Titles, fonts for the title and every export except printing go to the chart this returns.
QChartView* SGraphCtl::visibleView() const { return histogramVisible() ? simpleView_ : graphView_; }

// A sink set through SetMessageSink takes every message, and no box is shown; otherwise a modal
// box blocks until OK is pressed.
void SGraphCtl::showMessage(const tarnsize::Message& message) {
    if (sink_ != nullptr) {
        sink_->show(message);
        return;
    }
    const auto icon =
        message.icon == tarnsize::MessageIcon::Critical ? QMessageBox::Critical : QMessageBox::Information;
    QMessageBox box(icon, message.title, message.text, QMessageBox::Ok, this);
    box.exec();
}

// With no read needed, the previous loaded_ value is returned unchanged. processEvents without
// user input lets the wait cursor appear before a long read. A failed read leaves loaded_ false,
// and the reader's title and text are shown.
bool SGraphCtl::loadFile(const QString& filePath, bool reload) {
    if (cache_->needsRead(filePath, loaded_, reload)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        tsf::TimeseriesReadError error;
        loaded_ = cache_->read(filePath, &error);
        QApplication::restoreOverrideCursor();
        if (!loaded_)
            showMessage(tarnsize::Message{QString::fromStdString(error.Title), QString::fromStdString(error.Text),
                                          tarnsize::MessageIcon::Information, tarnsize::MessageButtons::Ok});
    }
    return loaded_;
}

// The index is 1-based. The reference points into the cache's file, which the next read through
// the same cache replaces, so callers copy it.
const tsf::Timeseries& SGraphCtl::seriesAt(int index) const {
    const auto& series = cache_->file().Series;
    if (index < 1 || index > static_cast<int>(series.size()))
        throw GraphError(kGraphErrorBadIndex, QStringLiteral("Series %1 is not in the file %2 (it holds %3 series).")
                                                  .arg(index)
                                                  .arg(cache_->path())
                                                  .arg(series.size()));
    return series[static_cast<std::size_t>(index - 1)];
}

void SGraphCtl::DisplayTimeseries(const QString& filePath, int index, bool reload, int /*graphType*/, double xMin,
                                  double xMax, double yMin, double yMax) {
    // The views are switched before loading, so the time-series view is shown even when the read
    // fails.
    simpleView_->hide();
    graphView_->show();
    if (!loadFile(filePath, reload)) return;
    // A copy, so later reads of the shared cache by other controls do not change what this control
    // redraws.
    current_ = seriesAt(index);
    // refreshGraph decides the step form from the name and the date axis, not from PlotStyle.
    if (current_.SeriesName == "Rainfall") current_.PlotStyle = 9; // levels between time stamps
    refreshGraph(xMin, xMax, yMin, yMax);
    // Reached only when refreshGraph did not throw; an exception leaves changed_ as it was.
    changed_ = false;
}

void SGraphCtl::DisplayHistogram(const QString& filePath, int index, bool reload, double xMin, double xMax, double yMin,
                                 double yMax) {
    graphView_->hide();
    simpleView_->show();
    if (!loadFile(filePath, reload)) return;
    current_ = seriesAt(index);
    try {
        refreshSimpleGraph(xMin, xMax, yMin, yMax);
    } catch (const GraphError& error) {
        showMessage(tarnsize::Message{kManagerTitle,
                                      QStringLiteral("Error (#%1) occurred in RefreshSimpleGraph procedure:\n\n%2")
                                          .arg(error.number())
                                          .arg(error.description()),
                                      tarnsize::MessageIcon::Critical, tarnsize::MessageButtons::Ok});
        // changed_ keeps its old value when the histogram could not be drawn.
        return;
    }
    changed_ = false;
}

// Every redraw draws on a new chart and deletes the one it replaces at once. (An axis removed from a
// chart leaves its labels, title and grid lines in the scene until the event loop deletes them,
// which a modal graph window's own loop does not do: the next graph was drawn over the previous
// one's axes.)
QChart* SGraphCtl::resetChart(QChartView* view) {
    // setChart detaches the old chart first, and the unique_ptr deletes it when the function
    // returns, so the view never holds a deleted chart.
    const std::unique_ptr<QChart> replaced(view->chart());
    auto* chart = new QChart;
    view->setChart(chart);
    chart->setBackgroundBrush(Qt::white);
    chart->setBackgroundRoundness(0);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->zoomReset();
    mainTitle_ = " ";
    subTitle_.clear();
    // At this point the chart has no axes or series, so only the title and legend fonts apply; the
    // refresh functions call applyFonts again once axes and lines exist.
    applyFonts(chart, height());
    applyTitles();
    return chart;
}

// Sets fonts and line pen widths from pixelHeight. subtitlePixels_ is a single member, so the last
// call wins; the visible chart's title is rebuilt here so its subtitle uses the new size.
void SGraphCtl::applyFonts(QChart* chart, int pixelHeight) {
    QFont title(kChartFont);
    title.setPixelSize(FontPixels(pixelHeight, kTitleFontShare));
    title.setBold(true);
    chart->setTitleFont(title);
    QFont labels(kChartFont);
    labels.setPixelSize(FontPixels(pixelHeight, kLabelFontShare));
    chart->legend()->setFont(labels);
    QFont axisTitle(kChartFont);
    axisTitle.setPixelSize(FontPixels(pixelHeight, kAxisTitleFontShare));
    axisTitle.setBold(true);
    for (QAbstractAxis* axis : chart->axes()) {
        axis->setLabelsFont(labels);
        axis->setTitleFont(axisTitle);
    }
    // At 600 pixels the width is 1.32; below about 455 pixels it stays at 1.
    const qreal lineWidth = std::max<qreal>(1.0, pixelHeight * kLineWidthShare);
    for (QAbstractSeries* series : chart->series()) {
        if (auto* line = qobject_cast<QLineSeries*>(series)) {
            QPen pen = line->pen();
            pen.setWidthF(lineWidth);
            line->setPen(pen);
        }
    }
    subtitlePixels_ = FontPixels(pixelHeight, kSubtitleFontShare);
    if (chart == visibleView()->chart()) applyTitles();
}

// Escaping makes characters such as < and & in a title show literally. The main title takes the
// bold title font, and the subtitle span overrides the weight and size.
void SGraphCtl::applyTitles() {
    QString html = mainTitle_.toHtmlEscaped();
    if (!subTitle_.isEmpty())
        html += QStringLiteral("<br><span style=\"font-weight:normal; font-size:%1px\">%2</span>")
                    .arg(subtitlePixels_)
                    .arg(subTitle_.toHtmlEscaped());
    visibleView()->chart()->setTitle("<div align=\"center\">" + html + "</div>");
}

void SGraphCtl::SetTitle(const QString& mainTitle, const QString& subTitle) {
    mainTitle_ = mainTitle;
    subTitle_ = subTitle;
    applyTitles();
}

void SGraphCtl::refreshGraph(double xMin, double xMax, double yMin, double yMax) {
    QChart* chart = resetChart(graphView_);
    const tsf::Timeseries& series = current_;
    const bool dateAxis = series.IsDateAxis;
    // The step form applies only to a date/time series named "Rainfall", whatever PlotStyle holds.
    const bool stepForm = series.SeriesName == "Rainfall" && dateAxis;
    LocalTimeMapper mapper;
    Range xData, yData;
    QList<QLineSeries*> lines;
    for (const tsf::TimeseriesSegment& segment : series.Segments) {
        const std::size_t n = segment.Values.size();
        // Checked before any points are built. The chart has already been reset, so the throw
        // leaves it empty.
        if ((dateAxis && segment.TimeStamps.size() < n) || (!dateAxis && segment.XValues.size() < n))
            throw GraphError(
                kGraphErrorDrawing,
                QStringLiteral("Segment %1 has fewer X values than values.").arg(QString::fromStdString(segment.Id)));
        QList<QPointF> points;
        // The step form adds one point before each value but the first: 3 values give 5 points.
        points.reserve(static_cast<qsizetype>(stepForm && n > 0 ? 2 * n - 1 : n));
        for (std::size_t j = 0; j < n; ++j) {
            const double x = dateAxis ? mapper.toAxis(segment.TimeStamps[j]) : segment.XValues[j];
            const double y = segment.Values[j];
            // Values 2 and 5 at t0 and t1 give the points (t0,2), (t1,2) and (t1,5): a level held
            // until the next stamp, then a vertical jump.
            if (stepForm && j > 0) points.append(QPointF(x, segment.Values[j - 1])); // the level up to this stamp
            points.append(QPointF(x, y));
            xData.add(x);
            yData.add(y);
        }
        auto* line = new QLineSeries;
        line->setName(QString::fromStdString(segment.Id));
        line->replace(points);
        lines.append(line);
    }
    // With no segments the chart stays empty, and xLimits_ and yLimits_ keep the previous redraw's
    // values.
    if (lines.isEmpty()) return;
    for (QLineSeries* line : lines) chart->addSeries(line);
    QPen firstPen = lines.front()->pen();
    firstPen.setColor(kFirstSubsetColour);
    lines.front()->setPen(firstPen);
    // The legend appears only when there are at least two segments.
    chart->legend()->setVisible(lines.size() > 1);

    // Limits: a value other than kNoLimit is a manual limit; the other end follows the data.
    xLimits_ = AxisLimits{xMin != kNoLimit, xMax != kNoLimit, xData.min, xData.max};
    yLimits_ = AxisLimits{yMin != kNoLimit, yMax != kNoLimit, yData.min, yData.max};
    if (dateAxis) {
        // Only the presence of xMin matters on a date/time axis; its value is not used.
        if (xLimits_.ManualMax) xLimits_.Max = mapper.daysToAxis(xMax);
        // A manual minimum of a date/time axis starts at the first time stamp.
        if (xLimits_.ManualMin && !series.Segments.empty() && !series.Segments.front().TimeStamps.empty())
            xLimits_.Min = mapper.toAxis(series.Segments.front().TimeStamps.front());
    } else {
        if (xLimits_.ManualMin) xLimits_.Min = xMin;
        if (xLimits_.ManualMax) xLimits_.Max = xMax;
    }
    if (yLimits_.ManualMin) yLimits_.Min = yMin;
    if (yLimits_.ManualMax) yLimits_.Max = yMax;
    // A series over time (a flow, a rainfall depth) is read from nothing: its axis starts at 0.
    if (dateAxis && !yLimits_.ManualMin && yLimits_.Min > 0) yLimits_.Min = 0;
    // Overrides any limits that were given.
    if (series.SeriesUnits == "%") yLimits_ = AxisLimits{true, true, 0, 100};

    QValueAxis* xAxis = nullptr;
    // Widens a zero-width range: a single point at X = 5 gives 5..6, or one day on a date/time
    // axis.
    if (xLimits_.Max <= xLimits_.Min) xLimits_.Max = xLimits_.Min + (dateAxis ? kMillisecondsPerDay : 1);
    if (dateAxis) {
        // Milliseconds since the epoch, labelled on whole years, months, days or hours at any zoom.
        auto* axis = new QCategoryAxis;
        axis->setRange(xLimits_.Min, xLimits_.Max);
        KeepDateTicksRound(axis, kDateTicks);
        axis->setTitleText(QString::fromStdString(series.XName));
        xAxis = axis;
    } else {
        auto* axis = new QValueAxis;
        // Rounding to tick values happens only when neither end is given; a given end is kept
        // exactly, and only the ticks are kept on round values.
        if (!xLimits_.ManualMin && !xLimits_.ManualMax) {
            SetRoundRange(axis, xLimits_.Min, xLimits_.Max, kValueTicks);
        } else {
            axis->setRange(xLimits_.Min, xLimits_.Max);
        }
        KeepValueTicksRound(axis, kValueTicks);
        axis->setLabelFormat("%g");
        axis->setTitleText(QString::fromStdString(series.XName + " (" + series.XUnits + ")"));
        xAxis = axis;
    }
    auto* yAxis = new QValueAxis;
    if (yLimits_.Max <= yLimits_.Min) yLimits_.Max = yLimits_.Min + 1;
    if (!yLimits_.ManualMin && !yLimits_.ManualMax) {
        SetRoundRange(yAxis, yLimits_.Min, yLimits_.Max, kValueTicks);
    } else {
        yAxis->setRange(yLimits_.Min, yLimits_.Max);
    }
    KeepValueTicksRound(yAxis, kValueTicks);
    yAxis->setLabelFormat("%g");
    yAxis->setTitleText(QString::fromStdString(series.SeriesName + " (" + series.SeriesUnits + ")"));
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    for (QLineSeries* line : lines) {
        line->attachAxis(xAxis);
        line->attachAxis(yAxis);
    }
    // The range shown after rounding.
    if (!dateAxis) {
        xLimits_.Min = xAxis->min();
        xLimits_.Max = xAxis->max();
    }
    yLimits_.Min = yAxis->min();
    yLimits_.Max = yAxis->max();
    // Run last so that the new axes get scaled fonts and the lines get scaled pen widths.
    applyFonts(chart, height());
}

void SGraphCtl::refreshSimpleGraph(double xMin, double xMax, double yMin, double yMax) {
    QChart* chart = resetChart(simpleView_);
    const tsf::Timeseries& series = current_;
    if (series.Segments.empty()) return;
    if (series.IsDateAxis)
        throw GraphError(kGraphErrorDrawing, "A histogram needs a numeric X; this series has a date/time X.");
    const tsf::TimeseriesSegment& first = series.Segments.front();
    // The first segment sets the bar count for every set. Shorter segments are padded with zeros,
    // and longer ones are cut.
    const std::size_t n = std::min(first.Values.size(), first.XValues.size());
    // n points give n - 1 bars. With fewer than 2 points the reset chart stays empty.
    if (n < 2) return; // the last point of a segment is not drawn
    // Categories whose X lies within the given limits.
    QStringList categories;
    std::size_t from = n, to = 0;
    for (std::size_t j = 0; j + 1 < n; ++j) {
        const float x = first.XValues[j];
        // Example: X = 3 in "cfs" gives "3.00"; in other units, ShortestText gives "3".
        categories << (series.XUnits == "cfs" ? QString::number(x, 'f', 2) : ShortestText(x));
        // from and to track the first and last index inside the limits. When no X is inside, from
        // stays at n and to at 0, so no range is set and every category shows.
        const bool inside = (xMin == kNoLimit || x >= xMin) && (xMax == kNoLimit || x <= xMax);
        if (inside) {
            from = std::min(from, j);
            to = std::max(to, j);
        }
    }
    auto* bars = new QBarSeries;
    bars->setBarWidth(kBarWidth);
    Range yData;
    // Including 0 makes the automatic Y range start at or below zero, so bars rise from a zero
    // baseline.
    yData.add(0);
    bool firstSet = true;
    for (const tsf::TimeseriesSegment& segment : series.Segments) {
        auto* set = new QBarSet(QString::fromStdString(segment.Id));
        for (std::size_t j = 0; j + 1 < n; ++j) {
            const float value = j < segment.Values.size() ? segment.Values[j] : 0.0f;
            set->append(value);
            yData.add(value);
        }
        if (firstSet) {
            set->setColor(kFirstSubsetColour);
            set->setBorderColor(kFirstSubsetColour);
            firstSet = false;
        }
        bars->append(set);
    }
    chart->addSeries(bars);
    chart->legend()->setVisible(series.Segments.size() > 1);
    auto* xAxis = new QBarCategoryAxis;
    xAxis->append(categories);
    // Labels too long to stand side by side under their bars ("6.35", "12.7", ... "209.55") stand
    // upright, whole, rather than cut to "6...".
    qsizetype longest = 0;
    for (const QString& label : categories) longest = std::max(longest, label.size());
    // Example: 20 labels of 6 characters need 120 > 100, so they are drawn upright.
    if (longest * categories.size() > kLabelCharactersAcross) xAxis->setLabelsAngle(-90);
    if (from <= to) xAxis->setRange(categories[static_cast<qsizetype>(from)], categories[static_cast<qsizetype>(to)]);
    xAxis->setTitleText(QString::fromStdString(series.XName + " (" + series.XUnits + ")"));
    auto* yAxis = new QValueAxis;
    yLimits_ = AxisLimits{yMin != kNoLimit, yMax != kNoLimit, yMin != kNoLimit ? yMin : yData.min,
                          yMax != kNoLimit ? yMax : yData.max};
    if (yLimits_.Max <= yLimits_.Min) yLimits_.Max = yLimits_.Min + 1;
    if (!yLimits_.ManualMin && !yLimits_.ManualMax) {
        SetRoundRange(yAxis, yLimits_.Min, yLimits_.Max, kValueTicks);
    } else {
        yAxis->setRange(yLimits_.Min, yLimits_.Max);
    }
    KeepValueTicksRound(yAxis, kValueTicks);
    yAxis->setLabelFormat("%g");
    yAxis->setTitleText(QString::fromStdString(series.SeriesName + " (" + series.SeriesUnits + ")"));
    yLimits_.Min = yAxis->min();
    yLimits_.Max = yAxis->max();
    // For the histogram, X limits record bar indices, not X values.
    xLimits_ = AxisLimits{xMin != kNoLimit, xMax != kNoLimit, static_cast<double>(from), static_cast<double>(to)};
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    bars->attachAxis(xAxis);
    bars->attachAxis(yAxis);
    applyFonts(chart, height());
}

// Both views get the same geometry, at least 75 x 75, even when the widget is smaller. Fonts
// follow that clamped height.
void SGraphCtl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize size(std::max(width(), kMinimumChartSize), std::max(height(), kMinimumChartSize));
    graphView_->setGeometry(QRect(QPoint(0, 0), size));
    simpleView_->setGeometry(QRect(QPoint(0, 0), size));
    applyFonts(graphView_->chart(), size.height());
    applyFonts(simpleView_->chart(), size.height());
}

void SGraphCtl::mousePressed(int x) { pressX_ = x; }

void SGraphCtl::mouseReleased(int x) {
    // A release closer than 50 pixels to the press counts as a click and resets the zoom; a wider
    // drag does nothing here.
    if (std::abs(x - pressX_) < kClickTolerancePixels) {
        graphView_->setFocus();
        graphView_->chart()->zoomReset();
    }
}

void SGraphCtl::renderImage(const QString& fileName, int width, int height, const char* format, int quality) {
    if (width < 1 || height < 1)
        throw GraphError(kGraphErrorExportFailed,
                         QStringLiteral("The image size %1 x %2 is not valid.").arg(width).arg(height));
    // RGB32 has no alpha, so the white fill is the background of every exported image.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    paintVisibleChart(image, QRect(0, 0, width, height));
    if (!image.save(fileName, format, quality))
        throw GraphError(kGraphErrorExportFailed,
                         QStringLiteral("The image could not be written to %1.").arg(fileName));
}

// Lays the visible chart out at the target size (fonts scaled to its height), paints it and
// restores the on-screen layout.
void SGraphCtl::paintVisibleChart(QPaintDevice& device, const QRect& target) {
    QChartView* view = visibleView();
    paintChart(view, device, target);
}

// Saves the chart's on-screen geometry, lays it out at the target size with fonts scaled to the
// target height, renders it, then restores the fonts for the clamped widget height and the saved
// geometry.
void SGraphCtl::paintChart(QChartView* view, QPaintDevice& device, const QRect& target) {
    QChart* chart = view->chart();
    const QRectF screenGeometry = chart->geometry();
    applyFonts(chart, target.height());
    chart->resize(target.size());
    chart->setPos(0, 0);
    chart->layout()->activate();
    {
        // The painter is scoped so that painting ends before the layout is restored; an SVG file
        // is completed only when painting ends, and SaveAsSVG checks it afterwards.
        QPainter painter(&device);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The source rectangle starts at the scene origin because the chart was moved to (0,0)
        // above.
        view->scene()->render(&painter, QRectF(target), QRectF(QPointF(0, 0), QSizeF(target.size())));
    }
    applyFonts(chart, std::max(height(), kMinimumChartSize));
    chart->resize(screenGeometry.size());
    chart->setPos(screenGeometry.topLeft());
    chart->layout()->activate();
}

void SGraphCtl::SaveAsSVG(const QString& fileName) {
    QSvgGenerator generator;
    generator.setFileName(fileName);
    generator.setSize(QSize(kSvgWidth, kSvgHeight));
    generator.setViewBox(QRect(0, 0, kSvgWidth, kSvgHeight));
    generator.setTitle(mainTitle_.trimmed());
    paintVisibleChart(generator, QRect(0, 0, kSvgWidth, kSvgHeight));
    // The painting returns no result, so success is judged by whether a non-empty file exists.
    const QFileInfo written(fileName);
    if (!written.exists() || written.size() == 0)
        throw GraphError(kGraphErrorExportFailed,
                         QStringLiteral("The SVG file could not be written to %1.").arg(fileName));
}

void SGraphCtl::SaveAsJPG(const QString& fileName, int width, int height, int quality) {
    // quality runs 0 to 100; the PNG and BMP exports pass -1, the format's default.
    renderImage(fileName, width, height, "JPG", quality);
}

void SGraphCtl::SaveAsPNG(const QString& fileName, int width, int height) {
    renderImage(fileName, width, height, "PNG", -1);
}

void SGraphCtl::SaveAsBMP(const QString& fileName, int width, int height) {
    renderImage(fileName, width, height, "BMP", -1);
}

// A cancelled dialog returns without printing.
void SGraphCtl::PrintGraph() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    PrintGraph(&printer);
}

// Always paints the time-series view, even when the histogram is the visible chart.
void SGraphCtl::PrintGraph(QPrinter* printer) {
    // The time-series chart in 4:3 at the top left of the printable area, drawn as vectors.
    constexpr int kPrintAspectWidth = 20000, kPrintAspectHeight = 15000;
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    QSize size(kPrintAspectWidth, kPrintAspectHeight);
    // Example: a 7000 x 5000 printable area scales 20000 x 15000 to 6666 x 5000, which keeps the
    // 4:3 ratio.
    size.scale(page.size(), Qt::KeepAspectRatio);
    paintChart(graphView_, *printer, QRect(QPoint(0, 0), size));
}

} // namespace plotmere
