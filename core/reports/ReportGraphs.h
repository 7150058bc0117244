#pragma once
// What the detailed report asks of the graph control: draw one series of a time-series file with
// its titles and limits and save it as a JPEG picture. The windows and the command line supply the
// graph control; a report built without one has no graph pictures.
#include <QString>

#include <limits>

namespace tarnsize {

struct ReportGraphRequest {
    static constexpr double kNoLimit = std::numeric_limits<double>::quiet_NaN();

    QString timeseriesFile;
    int series = 1;         // 1-based series number of the file
    bool histogram = false; // DisplayHistogram instead of DisplayTimeseries
    bool reload = false;
    double xMax = kNoLimit; // series X unit; NaN: automatic
    double yMax = kNoLimit;
    QString title; // main title
    QString subTitle;
};

class ReportGraphs {
public:
    virtual ~ReportGraphs() = default;
    // Draws `request` and saves it as JPEG `file`, `width` x `height` pixels at `quality`. False on
    // any failure (the report goes on without the picture).
    virtual bool saveJpeg(const ReportGraphRequest& request, const QString& file, int width, int height,
                          int quality) = 0;
};

} // namespace tarnsize
