/*
 * Tests the graph command by calling RunGraphCommand directly with in-memory output and error
 * streams, against a small time-series fixture from the source tree. Pictures are read back to
 * check them: raster sizes through QImageReader, SVG validity through QSvgRenderer, and SVG words
 * through a pattern that collects each text element. The first rising run of numbers among those
 * words is taken as the x axis labels. A failing case must print one error line and return 2 for
 * wrong use or 1 for a file that cannot be read or drawn, leaving no image behind.
 */
#include "cli/GraphCommand.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>

namespace {

QString Fixture() { return QString(TARNSIZE_SOURCE_DIR) + "/tests/graphctl/data/graph_series.tsf"; }

struct CommandRun {
    int code = 0;
    QString out, err;
};

CommandRun Graph(const QStringList& args) {
    CommandRun run;
    QTextStream out(&run.out), err(&run.err);
    run.code = tarnsize::RunGraphCommand(args, out, err);
    return run;
}

// The words an SVG picture draws, in the order it draws them.
QStringList SvgTexts(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    // Static, so the pattern is compiled once. It catches text elements with no nested tags, and
    // simplified() trims the layout blanks.
    static const QRegularExpression text(QStringLiteral("<text[^>]*>([^<]*)</text>"));
    QStringList texts;
    for (auto it = text.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();)
        texts << it.next().captured(1).simplified();
    return texts;
}

// The tick labels of the axis drawn first (the x axis): the first rising run of numbers among the words.
QStringList FirstAxisLabels(const QStringList& texts) {
    QStringList labels;
    // Starts below any real number so the first numeric word always begins the run.
    double last = -1e300;
    for (const QString& t : texts) {
        bool number = false;
        const double value = t.toDouble(&number);
        if (!number) continue;
        // The first number not above the last one ends the run. For example, labels 0, 2, 4, 6
        // followed by 0 stop at 6.
        if (value <= last) break;
        labels << t;
        last = value;
    }
    return labels;
}

TEST(GraphCommand, RendersOneSeriesAtTheReportSize) {
    QTemporaryDir dir;
    const QString png = dir.filePath("cumulative.png");
    const CommandRun run = Graph({Fixture(), "2", png, "--title", "Cumulative TSS removal", "--subtitle", "BRX 300",
                                  "--width", "1800", "--height", "1000", "--xmax", "6"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(QImageReader(png).size(), QSize(1800, 1000));
    const QString histogram = dir.filePath("runoff.bmp");
    EXPECT_EQ(Graph({Fixture(), "3", histogram, "--histogram"}).code, 0);
    // Without --width and --height the image is 800 by 600.
    EXPECT_EQ(QImageReader(histogram).size(), QSize(800, 600));
    EXPECT_EQ(Graph({Fixture(), "1", dir.filePath("rain.svg")}).code, 0);
    EXPECT_TRUE(QSvgRenderer(dir.filePath("rain.svg")).isValid());

    // The same chart as a picture whose words can be read back: the titles given and an x axis that ends
    // at --xmax (the data reach 9 L/s, where the axis would run to 10).
    const QString svg = dir.filePath("cumulative.svg");
    ASSERT_EQ(
        Graph({Fixture(), "2", svg, "--title", "Cumulative TSS removal", "--subtitle", "BRX 300", "--xmax", "6"}).code,
        0);
    const QStringList texts = SvgTexts(svg);
    EXPECT_TRUE(texts.contains("Cumulative TSS removal")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("BRX 300")) << texts.join('|').toStdString();
    // value() gives an empty string when no labels were found, so an SVG without numbers fails the
    // check rather than indexing out of range.
    EXPECT_EQ(FirstAxisLabels(texts).value(FirstAxisLabels(texts).size() - 1), "6") << texts.join('|').toStdString();
    // Without the options: no titles and the axis the data ask for.
    const QString plain = dir.filePath("plain.svg");
    ASSERT_EQ(Graph({Fixture(), "2", plain}).code, 0);
    EXPECT_FALSE(SvgTexts(plain).contains("Cumulative TSS removal"));
    EXPECT_EQ(FirstAxisLabels(SvgTexts(plain)).value(FirstAxisLabels(SvgTexts(plain)).size() - 1), "10");
}

TEST(GraphCommand, ReportsUsageErrorsReadFailuresAndBadSeriesNumbers) {
    QTemporaryDir dir;
    struct Case {
        QStringList args;
        int code;
        QString errorText;
    };
    // A named pipe in the temporary folder. Opening it for reading would wait for a writer, so the
    // command must refuse it by its type.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.tsf")).constData(), 0600), 0);
    // 2 marks wrong use of the command line; 1 marks a file that cannot be read or a picture that
    // cannot be drawn.
    const QList<Case> cases = {
        {{Fixture(), "2"}, 2, "Give the time-series file, the series number and the image file."},
        {{Fixture(), "two", dir.filePath("a.png")}, 2, "The series number must be a whole number from 1"},
        {{Fixture(), "2", dir.filePath("a.gif")}, 2, "must end in .png, .jpg, .bmp or .svg"},
        {{Fixture(), "2", dir.filePath("a.png"), "--width"}, 2, "The option --width needs a value."},
        {{Fixture(), "2", dir.filePath("a.png"), "--ymin", "low"}, 2, "--ymin takes a number or a date"},
        {{Fixture(), "9", dir.filePath("a.png")}, 1, "tarnsize-cli graph: Series 9 is not in the file"},
        {{dir.filePath("missing.tsf"), "1", dir.filePath("a.png")},
         1,
         dir.filePath("missing.tsf") + " does not exist."},
        // Only a regular file is read: a pipe is not waited on, a device not read.
        {{dir.filePath("pipe.tsf"), "1", dir.filePath("a.png")},
         1,
         dir.filePath("pipe.tsf") + " is a named pipe (FIFO), not a file."},
        {{"/dev/zero", "--list"}, 1, "/dev/zero is a device, not a file."},
        {{Fixture(), "1", dir.filePath("a.png"), "--histogram"}, 1, "occurred in RefreshSimpleGraph procedure:"},
    };
    for (const Case& c : cases) {
        const CommandRun run = Graph(c.args);
        EXPECT_EQ(run.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.errorText)) << run.err.toStdString();
        // Every error, usage or failure, ends in exactly one newline.
        EXPECT_EQ(run.err.count('\n'), 1) << "one line: " << run.err.toStdString();
    }
    // No case leaves the image behind, including the histogram case whose error comes from the
    // drawing itself.
    EXPECT_FALSE(QFile::exists(dir.filePath("a.png")));
}

TEST(GraphCommand, AnImageInAFolderThatDoesNotExistIsOneErrorLineBeforeAnythingIsDrawn) {
    QTemporaryDir dir;
    // The folder is checked before the file is read, so the error names the folder rather than a
    // drawing failure.
    const CommandRun run = Graph({Fixture(), "2", dir.filePath("no/such/folder/a.png")});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith("tarnsize-cli graph: The folder of ")) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

TEST(GraphCommand, ListsTheSeriesOfAFileWithTheNumbersItDrawsThemBy) {
    const CommandRun run = Graph({Fixture(), "--list"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 3) << run.out.toStdString();
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith(QString::number(i + 1) + "\t")) << lines[i].toStdString();
    EXPECT_EQ(lines[0], "1\tRainfall (mm/h)");
    EXPECT_EQ(lines[1], "2\tCumulative TSS removal (BRX 300) (%)");
    EXPECT_TRUE(run.err.isEmpty());
    const CommandRun missing = Graph({Fixture() + ".none", "--list"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.startsWith("tarnsize-cli graph: ")) << missing.err.toStdString();
}

TEST(GraphCommand, AnswersHelpItselfWhereverItStands) {
    // --help is answered even after positional arguments, instead of being treated as a half-given
    // command.
    for (const QStringList& args : {QStringList{"--help"}, QStringList{"-h"}, QStringList{Fixture(), "2", "--help"}}) {
        const CommandRun run = Graph(args);
        EXPECT_EQ(run.code, 0) << args.join(' ').toStdString();
        EXPECT_TRUE(run.out.startsWith("Usage: tarnsize-cli graph FILE.tsf INDEX OUT")) << run.out.toStdString();
        for (const char* option : {"--histogram", "--title", "--subtitle", "--width", "--height", "--xmin", "--ymax"})
            EXPECT_TRUE(run.out.contains(option)) << option;
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
}

} // namespace
