#include "cli/GraphCommand.h"

#include "cli/CommandLine.h"
#include "core/common/RegularFile.h"
#include "core/common/SaveWholeFile.h"
#include "graphctl/SGraphCtl.h"
#include "message/Message.h"
#include "tsf/TimeStampText.h"
#include "tsf/TimeseriesReader.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>

namespace tarnsize {
namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kDefaultWidth = 800;  // px
constexpr int kDefaultHeight = 600; // px
constexpr int kLargestSide = 20000; // px
// Every error line of the command starts with its name.
const char* const kPrefix = "tarnsize-cli graph: ";

// Prints the graph control's messages on the error stream.
class StreamMessageSink final : public MessageSink {
public:
    explicit StreamMessageSink(QTextStream& err) : err_(err) {}
    MessageAnswer show(const Message& message) override {
        err_ << kPrefix << cli::TerminalText(message.oneLine()) << Qt::endl;
        return MessageAnswer::Ok;
    }

private:
    QTextStream& err_;
};

// An axis limit: a number, or a date ("2003/07/15", "2003-07-15 14:00") as days since 1970-01-01.
std::optional<double> ParseLimit(const QString& text) {
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (ok) return number;
    const auto stamp = tsf::ParseTimeStamp(text.toStdString());
    if (!stamp) return std::nullopt;
    return static_cast<double>(stamp->time_since_epoch().count()) / 86400.0;
}

// A wrong command line: one line on the error stream, as the other commands report it.
int Usage(QTextStream& err, const QString& problem) {
    err << kPrefix << problem << " (try tarnsize-cli graph --help)" << Qt::endl;
    return kExitUsage;
}

// What --help prints: the usage line, what the command does and its options.
QString GraphCommandHelp() {
    return "Usage: tarnsize-cli " + GraphCommandUsage() +
           "\n       tarnsize-cli graph FILE.tsf --list\n\n"
           "Renders series INDEX (1-based) of the time-series file FILE.tsf as an image; the format follows the\n"
           "extension of OUT (png, jpg, jpeg, bmp, svg). --list prints the file's series with their numbers.\n"
           "\n"
           "Options:\n"
           "  -h, --help          Shows this help.\n"
           "  --list              Lists the series of FILE.tsf: number, name and unit.\n"
           "  --histogram         Draws the series as a histogram (numeric X) instead of a line chart.\n"
           "  --title T           Main title of the chart.\n"
           "  --subtitle S        Subtitle of the chart.\n"
           "  --width W           Image width, pixels (PNG, JPEG, BMP; default 800).\n"
           "  --height H          Image height, pixels (PNG, JPEG, BMP; default 600).\n"
           "  --xmin X, --xmax X  X axis limits; a date (2003/07/15 or 2003-07-15 14:00) on a date/time axis.\n"
           "  --ymin Y, --ymax Y  Y axis limits. A limit left out is automatic.\n";
}

// --list: one line per series of the file, "number<TAB>name (unit)", numbered as INDEX counts them.
// A time-series file is read whole by the graph control: only a regular file, and at most 256 MB (a
// century of five-minute steps with the run's derived series is about 150 MB).
bool CheckTimeseriesFile(const QString& tsfPath, QTextStream& err) {
    QFile file(tsfPath);
    const FileLimit limit{256 * kBytesPerMegabyte, QStringLiteral("time-series file")};
    if (auto reason = OpenRegularFile(file, limit)) {
        err << kPrefix << cli::TerminalText(tsfPath + QLatin1Char(' ') + *reason) << '.' << Qt::endl;
        return false;
    }
    return true;
}

// Writes the file `from` whole to `to` (replacing it only once every byte is written); the reason when
// it cannot ("No space left on device").
std::optional<QString> WriteWhole(const QString& from, const QString& to) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) return QStringLiteral("The image could not be drawn: %1").arg(in.errorString());
    if (auto reason = SaveWholeFile(to, in.readAll()))
        return QStringLiteral("The image could not be written to %1: %2").arg(to, *reason);
    return std::nullopt;
}

int ListSeries(const QString& tsfPath, QTextStream& out, QTextStream& err) {
    if (!CheckTimeseriesFile(tsfPath, err)) return kExitFailed;
    tsf::TimeseriesFile file;
    file.FilePath = QFile::encodeName(tsfPath).toStdString();
    tsf::TimeseriesReadError error;
    if (!tsf::ReadTimeseriesFile(file, &error)) {
        err << kPrefix << Message{QString::fromStdString(error.Title), QString::fromStdString(error.Text)}.oneLine()
            << Qt::endl;
        return kExitFailed;
    }
    for (std::size_t i = 0; i < file.Series.size(); ++i) {
        const tsf::Timeseries& series = file.Series[i];
        out << (i + 1) << '\t' << QString::fromStdString(series.SeriesName) << " ("
            << QString::fromStdString(series.SeriesUnits) << ")\n";
    }
    out.flush();
    return kExitOk;
}

} // namespace

QString GraphCommandUsage() {
    return "graph FILE.tsf INDEX OUT.(png|jpg|bmp|svg) [--histogram] [--title T] [--subtitle S] [--width W] "
           "[--height H] [--xmin X] [--xmax X] [--ymin Y] [--ymax Y]";
}

int RunGraphCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    QStringList positional;
    bool histogram = false, list = false;
    QString title = " ", subtitle;
    int width = kDefaultWidth, height = kDefaultHeight;
    double limits[4] = {plotmere::SGraphCtl::kNoLimit, plotmere::SGraphCtl::kNoLimit, plotmere::SGraphCtl::kNoLimit,
                        plotmere::SGraphCtl::kNoLimit};
    const QStringList limitNames = {"--xmin", "--xmax", "--ymin", "--ymax"};
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            out << GraphCommandHelp();
            out.flush();
            return kExitOk;
        }
        if (arg == "--histogram") {
            histogram = true;
            continue;
        }
        if (arg == "--list") {
            list = true;
            continue;
        }
        if (!arg.startsWith("--")) {
            positional << arg;
            continue;
        }
        if (i + 1 >= args.size()) return Usage(err, "The option " + arg + " needs a value.");
        const QString value = args[++i];
        if (arg == "--title") {
            title = value;
        } else if (arg == "--subtitle") {
            subtitle = value;
        } else if (arg == "--width" || arg == "--height") {
            bool ok = false;
            const int pixels = value.toInt(&ok);
            if (!ok || pixels < 1 || pixels > kLargestSide)
                return Usage(err, arg + " takes a number of pixels from 1 to " + QString::number(kLargestSide) + ".");
            (arg == "--width" ? width : height) = pixels;
        } else if (const qsizetype which = limitNames.indexOf(arg); which >= 0) {
            const auto limit = ParseLimit(value);
            if (!limit) return Usage(err, arg + " takes a number or a date, not \"" + value + "\".");
            limits[which] = *limit;
        } else {
            return Usage(err, "Unknown option " + arg + ".");
        }
    }
    if (list) {
        if (positional.size() != 1) return Usage(err, "--list takes the time-series file alone.");
        return ListSeries(positional[0], out, err);
    }
    if (positional.size() != 3) return Usage(err, "Give the time-series file, the series number and the image file.");
    const QString& tsfPath = positional[0];
    bool indexOk = false;
    const int index = positional[1].toInt(&indexOk);
    if (!indexOk || index < 1)
        return Usage(err, "The series number must be a whole number from 1, not \"" + positional[1] + "\".");
    const QString& outPath = positional[2];
    const QString suffix = QFileInfo(outPath).suffix().toLower();
    if (!QStringList{"png", "jpg", "jpeg", "bmp", "svg"}.contains(suffix))
        return Usage(err, "The image file must end in .png, .jpg, .bmp or .svg.");

    // The image's folder is checked before anything is drawn.
    if (!QFileInfo(QFileInfo(outPath).absolutePath()).isDir()) {
        err << kPrefix << "The folder of " << outPath << " does not exist." << Qt::endl;
        return kExitFailed;
    }

    if (!CheckTimeseriesFile(tsfPath, err)) return kExitFailed;

    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        err << kPrefix << "No folder to draw the image in: " << scratch.errorString() << Qt::endl;
        return kExitFailed;
    }
    StreamMessageSink sink(err);
    plotmere::SGraphCtl graph;
    graph.SetMessageSink(&sink);
    graph.SetChanged(true); // a display that draws sets it false
    try {
        if (histogram)
            graph.DisplayHistogram(tsfPath, index, true, limits[0], limits[1], limits[2], limits[3]);
        else
            graph.DisplayTimeseries(tsfPath, index, true, 0, limits[0], limits[1], limits[2], limits[3]);
        if (!graph.Loaded() || graph.Changed()) return kExitFailed;
        graph.SetTitle(title, subtitle);
        // Drawn into a private folder first, then written whole in its place: a disk that fills up
        // leaves no cut image, and the message says why.
        const QString drawn = scratch.filePath(QStringLiteral("graph.") + suffix);
        if (suffix == "png")
            graph.SaveAsPNG(drawn, width, height);
        else if (suffix == "bmp")
            graph.SaveAsBMP(drawn, width, height);
        else if (suffix == "svg")
            graph.SaveAsSVG(drawn);
        else
            graph.SaveAsJPG(drawn, width, height);
        if (auto problem = WriteWhole(drawn, outPath)) {
            err << kPrefix << cli::TerminalText(*problem) << Qt::endl;
            return kExitFailed;
        }
    } catch (const plotmere::GraphError& error) {
        err << kPrefix << cli::TerminalText(error.description()) << Qt::endl;
        return kExitFailed;
    }
    out << "Wrote " << outPath << Qt::endl;
    return kExitOk;
}

} // namespace tarnsize
