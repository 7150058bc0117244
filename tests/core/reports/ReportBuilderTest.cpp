// The brief and detailed reports built from a real run of the sample and read back from the PDF;
// the model choice and the recommendation sentence on small report-file fixtures.
#include "ReportTestSupport.h"
#include "support/SampleSummary.h"

#include "core/common/ProgressSink.h"
#include "core/project/NumberFormat.h"
#include "core/project/Units.h"
#include "core/reports/PlaceholderMap.h"
#include "core/reports/ReportBuilder.h"
#include "core/reports/ReportDocument.h"
#include "core/reports/ReportTables.h"
#include "render/ReportGraphRenderer.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTextTable>
#include <gtest/gtest.h>

#include <algorithm>

namespace tarnsize {
namespace {

using testing::PdfText;
using testing::PlaceholdersIn;
using testing::SampleRun;

// The lines of the run's report file between the line `start` and the line `end`, each split at its tabs
// into fields, trimmed, a field ending in a decimal point ("216.") without it: the fields as a report
// table prints them.
QList<QStringList> ReportFileSection(const QString& reportFile, const QString& start, const QString& end) {
    QFile file(reportFile);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << reportFile.toStdString();
    QList<QStringList> rows;
    bool inside = false;
    for (const QString& line : QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"))) {
        if (line == end) return rows;
        if (inside) {
            QStringList fields;
            for (QString field : line.split(QLatin1Char('\t'))) {
                field = field.trimmed();
                if (field.endsWith(QLatin1Char('.'))) field.chop(1);
                fields << field;
            }
            rows << fields;
        }
        if (line == start) inside = true;
    }
    ADD_FAILURE() << "no section " << start.toStdString() << " ... " << end.toStdString() << " in "
                  << reportFile.toStdString();
    return {};
}

// The lines of a PDF's text that hold numbers only (a leading ">" allowed), each as its words.
QList<QStringList> NumberLines(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^>?-?[0-9]+(\\.[0-9]+)?$"));
    QList<QStringList> lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool numbers = !words.isEmpty();
        for (const QString& w : words) numbers = numbers && number.match(w).hasMatch();
        if (numbers) lines << words;
    }
    return lines;
}

// Whether `rows` are printed one after the other, word for word, among the number lines of `text` (a
// table's heading repeated at a page break lies between them).
::testing::AssertionResult PrintsRows(const QString& text, const QList<QStringList>& rows) {
    if (rows.isEmpty()) return ::testing::AssertionFailure() << "no rows to look for";
    const QList<QStringList> lines = NumberLines(text);
    for (qsizetype at = 0; at + rows.size() <= lines.size(); ++at) {
        if (lines.mid(at, rows.size()) == rows) return ::testing::AssertionSuccess();
    }
    // The longest run of rows found, to say where it breaks.
    qsizetype best = 0;
    for (qsizetype at = 0; at < lines.size(); ++at) {
        qsizetype n = 0;
        while (n < rows.size() && at + n < lines.size() && lines[at + n] == rows[n]) ++n;
        best = std::max(best, n);
    }
    return ::testing::AssertionFailure() << "the table's rows are not printed in order: the first " << best << " of "
                                         << rows.size() << " are; row " << best + 1 << " is \""
                                         << rows.value(best).join(' ').toStdString() << "\"";
}

class ProgressRecorder final : public ProgressSink {
public:
    void showProgress(const QString& text) override { steps << QStringLiteral("show ") + text; }
    void stepProgress(double fraction) override { steps << QString::number(fraction); }
    void hideProgress() override { steps << QStringLiteral("hide"); }
    QStringList steps;
};

class ReportBuilderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        run_ = new SampleRun;
        ASSERT_TRUE(run_->start());
    }
    static void TearDownTestSuite() {
        delete run_;
        run_ = nullptr;
    }

    ReportContext context(const Project& project, const QString& pdf = QString()) {
        return ReportContext{project,
                             run_->session->edition(),
                             run_->install.path(),
                             run_->workFolder(),
                             run_->userFolder(),
                             &progress,
                             &graphs,
                             pdf};
    }
    QString templatePath(const QString& name) const { return run_->install.path() + QStringLiteral("/") + name; }
    QString pdfIn(const QString& name) const { return scratch.filePath(name); }

    static SampleRun* run_;
    QTemporaryDir scratch;
    ProgressRecorder progress;
    ReportGraphRenderer graphs;
};

SampleRun* ReportBuilderTest::run_ = nullptr;

TEST_F(ReportBuilderTest, BriefReportShowsTheProjectStationAndTheRunsDesignSummary) {
    const Project& project = run_->project;
    const ReportResult result =
        BuildBriefReport(context(project, pdfIn(QStringLiteral("brief.pdf"))), templatePath(kBriefTemplateName));
    ASSERT_TRUE(result.ok()) << result.problem.toStdString();
    const QString text = PdfText(result.pdfPath);
    EXPECT_EQ(PlaceholdersIn(text), QStringList());
    EXPECT_TRUE(text.contains(project.ProjectName));
    EXPECT_TRUE(text.contains(project.RainfallFileName));
    EXPECT_TRUE(text.contains(QStringLiteral("%1 to %2").arg(project.StartYear).arg(project.EndYear)));

    const DesignSummaryTable& table = run_->outcome.mainTable;
    ASSERT_GT(table.recommended, 0);
    const DesignSummaryRow& chosen = table.rows[table.recommended - 1];
    EXPECT_EQ(result.main.model, chosen.name);
    EXPECT_TRUE(result.main.met);
    // The sentence as read, whichever word its lines break at.
    EXPECT_TRUE(
        text.simplified().contains(QStringLiteral("System model %1 achieves the water quality objective removing %2%")
                                       .arg(chosen.name, chosen.removalText)));
    // Every row of the design summary with the sample's pinned removal (tests/support/data/sample_summary.json)
    // in whole per cent, and the pinned recommendation.
    const testing::SampleSummary pinned = testing::SampleSummary::Read();
    ASSERT_TRUE(pinned.valid) << pinned.Path().toStdString();
    EXPECT_EQ(chosen.name, pinned.recommended);
    ASSERT_EQ(table.rows.size(), pinned.models.size());
    for (const testing::SampleModelResult& m : pinned.models) {
        const QString removal = QString::number(testing::WholePercentOf(m.tssRemoval));
        const QRegularExpression line(
            QStringLiteral("\\n *%1 +%2\\n").arg(QRegularExpression::escape(m.name), removal));
        EXPECT_TRUE(line.match(text).hasMatch()) << m.name.toStdString() << " " << removal.toStdString();
    }
    // The engine's settling velocities, not the zeros the library leaves for it to compute: each particle
    // row ends in the velocity the report file's particle table gives for it.
    QStringList velocities;
    for (const QStringList& row :
         ReportFileSection(run_->workFolder() + QStringLiteral("/temp.out"),
                           QStringLiteral("      (um)      (%)                              m/s  "),
                           QStringLiteral("    Flocculated settling assumed for particles <= 20 um")))
        velocities << row.value(0).split(QLatin1Char(' '), Qt::SkipEmptyParts).value(3);
    ASSERT_EQ(velocities.size(), project.ParticleCount);
    QStringList printed;
    for (const QStringList& line : NumberLines(text))
        if (line.size() == 4) printed << line[3];
    EXPECT_EQ(printed, velocities);
    EXPECT_FALSE(velocities.contains(QStringLiteral("0.0000")));
}

// A word longer than a line is broken across lines, not cut or spilled, and a strained water balance
// is a warning beside the recommendation.
TEST_F(ReportBuilderTest, LongWordsAreBrokenAndAStrainedWaterBalanceIsAWarning) {
    Project project = run_->project;
    project.ProjectName = QString(kMaxProjectTextChars, 'N');
    project.DesignNotes = QString(kMaxNotesChars, 'w');
    project.ContinuityError = 4.5f;
    const ReportResult result =
        BuildBriefReport(context(project, pdfIn(QStringLiteral("long.pdf"))), templatePath(kBriefTemplateName));
    ASSERT_TRUE(result.ok()) << result.problem.toStdString();
    const QString text = PdfText(result.pdfPath).remove(QChar(0x200B));
    // Every character of the notes is there, in runs no longer than a line.
    QString notes;
    for (const QString& line : text.split('\n'))
        for (const QString& word : line.split(' ', Qt::SkipEmptyParts))
            if (word.count('w') == word.size()) notes += word;
    EXPECT_EQ(notes.size(), kMaxNotesChars);
    EXPECT_TRUE(text.contains(QStringLiteral("Warning: The run's water balance is off by 4.5 % of the rain")))
        << text.toStdString();

    project.ContinuityError = 0.5f;
    const ReportResult closed =
        BuildBriefReport(context(project, pdfIn(QStringLiteral("closed.pdf"))), templatePath(kBriefTemplateName));
    ASSERT_TRUE(closed.ok());
    EXPECT_FALSE(PdfText(closed.pdfPath).contains(QStringLiteral("water balance")));
}

TEST(ReportDocumentTest, BreaksRunsLongerThanALineAndLeavesTheRest) {
    const QChar zws(0x200B);
    EXPECT_EQ(BreakLongWords(QStringLiteral("short words stay")), QStringLiteral("short words stay"));
    const QString word(100, 'x');
    const QString broken = BreakLongWords(QStringLiteral("a ") + word);
    EXPECT_EQ(broken, QStringLiteral("a ") + word.left(40) + zws + word.mid(40, 40) + zws + word.mid(80));
    // A character outside the basic plane is not split in two.
    const QString wide = QString(39, 'x') + QString::fromUcs4(U"\U0001F600");
    EXPECT_EQ(BreakLongWords(wide + QStringLiteral("y")), wide + zws + QStringLiteral("y"));
}

TEST_F(ReportBuilderTest, DetailedReportHasTheSixGraphsAndTheRunoffPageOnlyForTheRunoffObjective) {
    Project project = run_->project;
    ReportResult result =
        BuildDetailedReport(context(project, pdfIn(QStringLiteral("none.pdf"))), templatePath(kDetailedTemplateName));
    ASSERT_TRUE(result.ok()) << result.problem.toStdString();
    QString text = PdfText(result.pdfPath);
    EXPECT_EQ(PlaceholdersIn(text), QStringList());
    EXPECT_FALSE(text.contains(QStringLiteral("Cumulative runoff volume by runoff rate")));
    EXPECT_FALSE(text.contains(QStringLiteral("Optional objective")));
    EXPECT_TRUE(text.contains(QStringLiteral(">209.55"))); // the open-ended last rainfall class
    EXPECT_EQ(progress.steps.first(), QStringLiteral("show Generating detailed report..."));
    EXPECT_EQ(progress.steps.last(), QStringLiteral("1"));

    // The rainfall event table is the report file's, row by row; the last depth class is open-ended.
    const QString reportFile = run_->workFolder() + QStringLiteral("/temp.out");
    QList<QStringList> events = ReportFileSection(reportFile, QStringLiteral("Rainfall Event Analysis Start"),
                                                  QStringLiteral("Rainfall Event Analysis End"));
    ASSERT_GT(events.size(), 1);
    events.last()[0].prepend(QLatin1Char('>'));
    EXPECT_TRUE(PrintsRows(text, events));
    // The pollutograph: the 30 reference flows Q_i = i^2 L/s (a metric project) and the share of the mass
    // carried up to each, the report file's last column.
    ASSERT_EQ(project.Units, QStringLiteral("Metric"));
    const QList<QStringList> pollutograph =
        ReportFileSection(reportFile, QStringLiteral("Pollutograph Start"), QStringLiteral("Pollutograph End"));
    ASSERT_EQ(pollutograph.size(), 30);
    QList<QStringList> massRows;
    for (int i = 1; i <= 30; ++i) massRows << QStringList{QString::number(i * i), pollutograph[i - 1].value(4)};
    EXPECT_TRUE(PrintsRows(text, massRows));

    // pdfimages lists each picture once per page it is drawn on: six distinct graph pictures of
    // 1800 x 1000 (the header's logo is the other picture listed).
    const QStringList rows = testing::Output(QStringLiteral("pdfimages"), {QStringLiteral("-list"), result.pdfPath})
                                 .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                 .mid(2);
    QSet<QString> objects;
    for (const QString& row : rows) {
        const QStringList f = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(f.size(), 12);
        if (f[3] + QStringLiteral("x") + f[4] == QStringLiteral("1800x1000")) objects.insert(f[10]);
    }
    EXPECT_EQ(objects.size(), 6);

    project.OptionalObjectiveType = kObjectiveRunoffVolume;
    project.OptionalObjectiveValue = 60;
    result =
        BuildDetailedReport(context(project, pdfIn(QStringLiteral("runoff.pdf"))), templatePath(kDetailedTemplateName));
    ASSERT_TRUE(result.ok()) << result.problem.toStdString();
    text = PdfText(result.pdfPath);
    EXPECT_EQ(PlaceholdersIn(text), QStringList());
    EXPECT_TRUE(text.contains(QStringLiteral("Cumulative runoff volume by runoff rate")));
    EXPECT_TRUE(text.contains(QStringLiteral("Optional objective: Runoff Volume (%) of at least 60")));
    EXPECT_TRUE(text.contains(QStringLiteral("% runoff volume.")));
    // The runoff table: each reference flow (L/s), the volume treated up to it and its share, row by row
    // from the report file.
    const QList<QStringList> runoff = ReportFileSection(reportFile, QStringLiteral("Rainfall Runoff Analysis Start"),
                                                        QStringLiteral("Rainfall Runoff Analysis End"));
    ASSERT_EQ(runoff.size(), 30);
    QList<QStringList> runoffRows;
    for (int i = 1; i <= 30; ++i)
        runoffRows << QStringList{QString::number(i * i), runoff[i - 1].value(1), runoff[i - 1].value(4)};
    EXPECT_TRUE(PrintsRows(text, runoffRows));
}

// Both reports of the metric sample (Australia) as an engineer reads them: every value in the
// report's units and words, the title, the region's paper, and pages on which a heading is never
// left at the foot and no page holds a lone line.
TEST_F(ReportBuilderTest, ReportsSpeakTheProjectsUnitsOnItsRegionsPaperAndKeepHeadingsWithTheirText) {
    const Project& project = run_->project;
    ASSERT_EQ(project.Units, QStringLiteral("Metric"));
    ASSERT_EQ(project.Region, QStringLiteral("Australia"));
    const QString brand = ReportBrandName(run_->session->edition());
    const QRegularExpression heading(QStringLiteral("^\\s*\\d+\\.\\s+[A-Z]"));
    for (const bool detailed : {false, true}) {
        SCOPED_TRACE(detailed ? "detailed" : "brief");
        const ReportContext c = context(project, pdfIn(detailed ? QStringLiteral("d.pdf") : QStringLiteral("b.pdf")));
        const ReportResult result = detailed ? BuildDetailedReport(c, templatePath(kDetailedTemplateName))
                                             : BuildBriefReport(c, templatePath(kBriefTemplateName));
        ASSERT_TRUE(result.ok()) << result.problem.toStdString();
        EXPECT_EQ(testing::PdfInfo(result.pdfPath, QStringLiteral("Title")),
                  brand + QStringLiteral(" System Sizing Report"));
        EXPECT_TRUE(testing::PdfInfo(result.pdfPath, QStringLiteral("Page size")).contains(QStringLiteral("(A4)")));
        const QStringList pages = testing::PdfPages(result.pdfPath);
        const QString text = pages.join(QLatin1Char('\n'));
        EXPECT_EQ(PlaceholdersIn(text), QStringList());
        EXPECT_FALSE(text.contains(QStringLiteral("00.000"))); // a discharge reads "0.000"
        EXPECT_TRUE(text.contains(
            QStringLiteral("models %1 to %2").arg(project.ModelNames[0], project.ModelNames[project.ModelCount - 1])));
        // The treated flow in the tables' L/s, not the report file's m³/s.
        const QString flow = FileNumberText(FlowUnitsToExternal(project, result.main.flow.toFloat()));
        EXPECT_TRUE(text.contains(QStringLiteral("treated flow rate %1 L/s.").arg(flow))) << text.toStdString();
        for (const char* wrong : {"m³/s", "(ft)", "False", "True", "Fine Distribution"})
            EXPECT_FALSE(text.contains(QString::fromUtf8(wrong))) << wrong;
        EXPECT_FALSE(QRegularExpression(QStringLiteral("Power washoff months\\s+to")).match(text).hasMatch());
        if (detailed) {
            EXPECT_TRUE(text.contains(QStringLiteral("elevation (m)")));
            EXPECT_TRUE(text.contains(QStringLiteral("No infiltration in frozen months")));
            EXPECT_GT(text.count(QStringLiteral("(mg/L)")), 0);
            EXPECT_EQ(text.count(QStringLiteral("(mg/")), text.count(QStringLiteral("(mg/L)"))); // never broken
        }
        for (qsizetype n = 0; n < pages.size(); ++n) {
            const QStringList lines = testing::TextLines(pages[n]);
            qsizetype footer = lines.size() - 1;
            while (footer >= 0 && !lines[footer].contains(QStringLiteral("Page %1 of %2").arg(n + 1).arg(pages.size())))
                --footer;
            ASSERT_GE(footer, 0) << "page " << n + 1;
            // Two header lines above, at least two lines of text on every page.
            EXPECT_GE(footer, 4) << "page " << n + 1 << ":\n" << pages[n].toStdString();
            EXPECT_FALSE(heading.match(lines[footer - 1]).hasMatch())
                << "page " << n + 1 << " ends with a heading: " << lines[footer - 1].toStdString();
        }
    }
    // US Letter in the United States (and Canada).
    Project us = project;
    us.Region = QStringLiteral("United States");
    const ReportResult letter =
        BuildBriefReport(context(us, pdfIn(QStringLiteral("us.pdf"))), templatePath(kBriefTemplateName));
    ASSERT_TRUE(letter.ok());
    EXPECT_TRUE(testing::PdfInfo(letter.pdfPath, QStringLiteral("Page size")).contains(QStringLiteral("(letter)")));
}

// A graph picture shows its own graph only: drawn after other graphs it is the picture drawn alone
// (no axis titles of the graphs before it, no small stray copy of a chart in its corner).
TEST_F(ReportBuilderTest, AGraphPictureIsTheSameWhateverWasDrawnBeforeIt) {
    const QString temp = run_->workFolder() + QStringLiteral("/temp.tsf");
    const QString tss = run_->workFolder() + QStringLiteral("/tss.tsf");
    const auto request = [](const QString& file, int series, bool histogram) {
        ReportGraphRequest r;
        r.timeseriesFile = file;
        r.series = series;
        r.histogram = histogram;
        r.title = QStringLiteral(" ");
        return r;
    };
    const ReportGraphRequest wanted[] = {request(temp, 6, true), request(temp, 3, false)};
    for (const ReportGraphRequest& last : wanted) {
        SCOPED_TRACE(last.series);
        ReportGraphRenderer alone;
        ASSERT_TRUE(alone.saveJpeg(last, pdfIn(QStringLiteral("alone.jpg")), kReportGraphWidth, kReportGraphHeight,
                                   kReportGraphQuality));
        ReportGraphRenderer after;
        for (const ReportGraphRequest& before :
             {request(tss, 1, false), request(temp, 5, true), request(temp, 7, false)})
            ASSERT_TRUE(after.saveJpeg(before, pdfIn(QStringLiteral("before.jpg")), kReportGraphWidth,
                                       kReportGraphHeight, kReportGraphQuality));
        ASSERT_TRUE(after.saveJpeg(last, pdfIn(QStringLiteral("after.jpg")), kReportGraphWidth, kReportGraphHeight,
                                   kReportGraphQuality));
        EXPECT_EQ(QImage(pdfIn(QStringLiteral("alone.jpg"))), QImage(pdfIn(QStringLiteral("after.jpg"))));
    }
}

TEST_F(ReportBuilderTest, StorageBeyondTheTemplatesRowsIsMarkedPartialListing) {
    for (const int points : {5, 15}) {
        Project project = run_->project;
        project.StoragePointCount = points;
        for (int i = 0; i < points; ++i) {
            project.Storage[i] = 0.01f * i;
            project.Discharge[i] = 0.002f * i;
        }
        const ReportResult result = BuildBriefReport(
            context(project, pdfIn(QStringLiteral("storage%1.pdf").arg(points))), templatePath(kBriefTemplateName));
        ASSERT_TRUE(result.ok()) << result.problem.toStdString();
        const QString text = PdfText(result.pdfPath);
        EXPECT_EQ(text.contains(QStringLiteral("Partial Listing")), points == 15) << points << " points";
        // The fifth point's row: its storage ("0.000", cu-m) beside its discharge in L/s ("0.000").
        EXPECT_TRUE(NumberLines(text).contains(QStringList{QStringLiteral("0.040"), QStringLiteral("8.000")}))
            << text.toStdString();
    }
}

TEST_F(ReportBuilderTest, ReportsTakeTheNextFreeNameAndFailWhenNoneIsLeft) {
    QTemporaryDir user;
    ReportContext c = context(run_->project);
    c.userDataFolder = user.path();
    for (int n = 0; n < 5; ++n) QFile(user.filePath(QStringLiteral("temp00%1.pdf").arg(n))).open(QIODevice::WriteOnly);
    ReportResult result = BuildBriefReport(c, templatePath(kBriefTemplateName));
    EXPECT_EQ(result.pdfPath, user.filePath(QStringLiteral("temp005.pdf")));
    for (int n = 6; n <= 999; ++n) {
        QFile(user.filePath(QStringLiteral("temp%1.pdf").arg(n, 3, 10, QLatin1Char('0')))).open(QIODevice::WriteOnly);
    }
    result = BuildBriefReport(c, templatePath(kBriefTemplateName));
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.problem.contains(QStringLiteral("temp999.pdf")));
}

TEST_F(ReportBuilderTest, AMissingTemplateOrReportFileMakesNoDocument) {
    QTemporaryDir user;
    ReportContext c = context(run_->project);
    c.userDataFolder = user.path();
    EXPECT_FALSE(BuildBriefReport(c, templatePath(QStringLiteral("template_xx.html"))).ok());
    progress.steps.clear();
    EXPECT_FALSE(BuildDetailedReport(c, templatePath(QStringLiteral("template_xx.html"))).ok());
    EXPECT_EQ(progress.steps.last(), QStringLiteral("hide"));
    QTemporaryDir emptyWork;
    c.workFolder = emptyWork.path();
    EXPECT_TRUE(BuildBriefReport(c, templatePath(kBriefTemplateName)).problem.contains(QStringLiteral("temp.out")));
    EXPECT_FALSE(BuildDetailedReport(c, templatePath(kDetailedTemplateName)).ok());
    EXPECT_TRUE(QDir(user.path()).entryList(QDir::Files).filter(QStringLiteral(".pdf")).isEmpty());
    EXPECT_EQ(ReportFailed().text, QStringLiteral("Unable to create the report."));
}

// --- the model choice on small fixtures ---

// A report file with one main-line table: model, treated flow, runoff %, tank %, overall TSS %.
QString WriteReport(const QTemporaryDir& dir, const QStringList& rows) {
    const QString path = dir.filePath(QStringLiteral("temp.out"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QString text = QStringLiteral("TSS Removal Start\r\n") + rows.join(QStringLiteral("\r\n")) +
                   QStringLiteral("\r\nTSS Removal End\r\nEnd of Simulation\r\n");
    file.write(text.toLatin1());
    return path;
}

const QString kTableTemplate = QStringLiteral(
    "<table><tr><td>@SHDR1@Head</td></tr></table>"
    "<table><tr><td>@SDS1@Model</td><td>TSS</td><td>Runoff</td></tr><tr><td></td><td>(%)</td><td>(%)</td></tr>"
    "<tr><td></td><td></td><td></td></tr><tr><td></td><td></td><td></td></tr><tr><td></td><td></td><td></td></tr></"
    "table>"
    "<table><tr><td>@SFTR1@Foot</td></tr></table>");

TEST(TssRemovalTableTest, ChoosesTheFirstModelMeetingTheRoundedTargets) {
    const QStringList rows = {QStringLiteral(" BRX 2\t 0.010\t  40.\t  70.\t  79.4"),
                              QStringLiteral(" BRX 3\t 0.020\t  55.\t  75.\t  79.5"),
                              QStringLiteral(" BRX 5\t 0.030\t  70.\t  85.\t  85.")};
    struct Case {
        float target;
        QString objective;
        float runoff;
        QString model;
        bool met;
    };
    const Case cases[] = {
        {80, kObjectiveNone, 0, QStringLiteral("BRX 3"), true}, // 79.5 rounds up to 80, 79.4 does not
        {79, kObjectiveNone, 0, QStringLiteral("BRX 2"), true},
        {80, kObjectiveRunoffVolume, 60, QStringLiteral("BRX 5"), true}, // BRX 3 meets TSS but not runoff
        {90, kObjectiveNone, 0, QStringLiteral("BRX 5"), false},         // none: the largest, " removes "
        {0, kObjectiveNone, 0, QStringLiteral("BRX 5"), false},          // a target of 0 chooses none
    };
    QTemporaryDir dir;
    const QString report = WriteReport(dir, rows);
    for (const Case& c : cases) {
        Project p;
        p.TargetTss = c.target;
        p.OptionalObjectiveType = c.objective;
        p.OptionalObjectiveValue = c.runoff;
        p.ModelCount = 3;
        p.PsdName = QStringLiteral("Fine");
        ReportDocument doc = ReportDocument::FromHtml(kTableTemplate);
        const auto record = FillTssRemovalTable(doc, p, report, false);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->model, c.model) << c.target;
        EXPECT_EQ(record->met, c.met) << c.target;
        const QString sentence = RecommendationSentence(p, QStringLiteral("Brennex"), *record, nullptr);
        EXPECT_EQ(sentence.contains(QStringLiteral(" removes ")), !c.met);
        QTextTable* data = DocumentTables(doc.document())[1];
        EXPECT_EQ(data->rows(), 5);
        EXPECT_EQ(data->columns(), c.objective == kObjectiveRunoffVolume ? 3 : 2);
        EXPECT_EQ(CellText(data, 0, 1), QStringLiteral("TSS")); // the removal column kept in every layout
        int highlighted = -1;
        for (int r = 2; r < data->rows(); ++r) {
            const QBrush back = data->cellAt(r, 0).format().background();
            if (back.style() != Qt::NoBrush && back.color() == Qt::black) highlighted = r - 1;
        }
        EXPECT_EQ(highlighted, c.met ? record->row : -1);
        EXPECT_FALSE(doc.plainText().contains(QLatin1Char('@')));
    }
}

TEST(TssRemovalTableTest, RecommendationSentenceNamesBothLinesWhenTheOilLineIsMet) {
    Project p;
    p.PsdName = QStringLiteral("Fine (organics, silts and sand)");
    p.OptionalObjectiveType = kObjectiveRunoffVolume;
    const ModelRecord main{
        3, QStringLiteral("BRX 5"), QStringLiteral("0.030"), QStringLiteral("92"), QStringLiteral("81"), true};
    const ModelRecord oil{
        2, QStringLiteral("QLT 750"), QStringLiteral("0.01"), QStringLiteral("90"), QStringLiteral("85"), true};
    EXPECT_EQ(
        RecommendationSentence(p, QStringLiteral("Kavelint"), main, &oil),
        QStringLiteral("The Kavelint® System model BRX 5 achieves the water quality objective removing 81% TSS for a "
                       "Fine (organics, silts and sand) particle size distribution and 92% runoff volume.\n\n"
                       "The Brennex System model QLT 750 achieves the water quality objective removing 85% TSS for a "
                       "OK-110 (sand) particle size distribution and 90% runoff volume."));
    ModelRecord notMet = oil;
    notMet.met = false;
    EXPECT_FALSE(RecommendationSentence(p, QStringLiteral("Kavelint"), main, &notMet).contains(QStringLiteral("QLT")));
}

TEST(PlaceholderMapTest, AnEmptyProjectReadsNotAvailableAndTheDefaultBrand) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("temp.out")));
    file.open(QIODevice::WriteOnly);
    file.write("    Total rainfall =                        812.5 mm   \r\n"
               "    Total rainfall =                        999.9 mm   \r\n"
               "    Record length =                             9.08 years (first to last month read)\r\n"
               "    % Rainfall as runoff =         61.2 %\r\n"
               "    Number of rain events =                      1402\r\n");
    file.close();
    Project p;
    p.Units = QStringLiteral("US");
    EditionSettings edition;
    const auto map = BuildPlaceholderMap(p, edition, file.fileName());
    ASSERT_TRUE(map.has_value());
    for (const char* name : {"@ProjectName@", "@ProjectNumber@", "@ProjectLocation@", "@ProjectCompany@",
                             "@ProjectDate@", "@ProjectContact@", "@ProjectNotes@"}) {
        EXPECT_EQ(map->text(QString::fromLatin1(name)), QStringLiteral("N/A")) << name;
    }
    EXPECT_EQ(map->text(QStringLiteral("@ProductName@")), QStringLiteral("Brennex"));
    EXPECT_EQ(map->text(QStringLiteral("@ProductNameCaps@")), QStringLiteral("BRENNEX"));
    EXPECT_EQ(map->text(QStringLiteral("@RainTot@")), QStringLiteral("812.5")); // the first line with the label
    EXPECT_EQ(map->text(QStringLiteral("@PctRO@")), QStringLiteral("61.2"));
    // The years the average annual rainfall is taken over, as the page prints them.
    EXPECT_EQ(map->text(QStringLiteral("@RainRecordYears@")), QStringLiteral("9.1"));
    EXPECT_EQ(map->text(QStringLiteral("@RainEvts@")), QString()); // the last line is never read
    EXPECT_EQ(map->text(QStringLiteral("@Wntr@")), QStringLiteral("False"));
    EXPECT_EQ(map->text(QStringLiteral("@DcRt@")), QStringLiteral("0.00055"));
    EXPECT_EQ(map->text(QStringLiteral("@FlowU@")), QStringLiteral("cfs"));
    // What the station catalogue does not know reads "N/A"; months not set read "No" or "None".
    EXPECT_EQ(map->text(QStringLiteral("@RainElev@")), QStringLiteral("N/A"));
    EXPECT_EQ(map->text(QStringLiteral("@RainLat@")), QStringLiteral("N/A"));
    EXPECT_EQ(map->text(QStringLiteral("@PowerMonths@")), QStringLiteral("None"));
    EXPECT_EQ(map->text(QStringLiteral("@FrozenMonths@")), QStringLiteral("No"));
    // The elevation, kept in feet, in the report's length unit; months as a range.
    p.ElevationText = QStringLiteral("5280");
    p.FrozenStartMonth = 11;
    p.FrozenEndMonth = 3;
    EXPECT_EQ(BuildPlaceholderMap(p, edition, file.fileName())->text(QStringLiteral("@RainElev@")),
              QStringLiteral("5280"));
    EXPECT_EQ(BuildPlaceholderMap(p, edition, file.fileName())->text(QStringLiteral("@FrozenMonths@")),
              QStringLiteral("November to March"));
    p.Units = QStringLiteral("Metric");
    EXPECT_EQ(BuildPlaceholderMap(p, edition, file.fileName())->text(QStringLiteral("@RainElev@")),
              QStringLiteral("1609"));
    p.Units = QStringLiteral("US");
    EXPECT_EQ(map->entries().first().first, QStringLiteral("@TarnvaleBuildNum@"));
    QStringList inches;
    for (const auto& [name, value] : DimensionPlaceholders(p)) inches << value;
    EXPECT_EQ(inches, (QStringList{"3", "1", "3", "3", "3", "in."}));
    EXPECT_FALSE(BuildPlaceholderMap(p, edition, dir.filePath(QStringLiteral("missing.out"))).has_value());
}

// Writes tests/support/data/sample_summary.json from this build's run of the sample, with the commit it
// was built from as its origin: run on its own when a change of the results is meant (README, "The
// sample's pinned results"); never part of the suite.
TEST_F(ReportBuilderTest, DISABLED_WriteTheSampleSummary) {
    QProcess git;
    git.start(QStringLiteral("git"),
              {QStringLiteral("-C"), testing::SourceFolder(), QStringLiteral("rev-parse"), QStringLiteral("HEAD")});
    ASSERT_TRUE(git.waitForFinished(10000));
    const QString commit = QString::fromLatin1(git.readAllStandardOutput()).trimmed();
    ASSERT_EQ(commit.size(), 40);
    const Project& p = run_->project;
    QJsonArray models;
    for (int i = 0; i < p.ModelCount; ++i) {
        models.append(QJsonObject{{QStringLiteral("name"), p.ModelNames[i]},
                                  {QStringLiteral("tssRemoval"), static_cast<double>(p.ModelRemoval[i])},
                                  {QStringLiteral("runoffTreated"), static_cast<double>(p.RunoffTreated[i])}});
    }
    ASSERT_GT(p.RecommendedModel, 0);
    const QJsonObject root{
        {QStringLiteral("origin"),
         QStringLiteral("install/Samples/Sample.bzp run by the engine (libsedsim.so) and the run of tarnsize_core "
                        "built from commit %1; every model's removal and share of the runoff treated as the run reads "
                        "them from the engine's report file (whole per cent), the continuity error as the engine "
                        "returns it")
             .arg(commit)},
        {QStringLiteral("models"), models},
        {QStringLiteral("recommended"), p.ModelNames[p.RecommendedModel - 1]},
        {QStringLiteral("continuityError"), static_cast<double>(p.ContinuityError)}};
    QFile out(testing::SampleSummary::Path());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(QJsonDocument(root).toJson());
}

} // namespace
} // namespace tarnsize
