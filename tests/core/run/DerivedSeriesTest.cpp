#include "core/run/DerivedSeries.h"
#include "tsf/TimeseriesReader.h"
#include "tsf/TsfWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <string>
#include <vector>

namespace {

using tarnsize::DerivedSeriesSettings;

constexpr float kFlowTolerance = 1e-3f; // L/s or cfs

const QStringList kCanadaModels = {"BRX 300",  "BRX 750",  "BRX 1000", "BRX 1500", "BRX 2000",  "BRX 3000",
                                   "BRX 4000", "BRX 5000", "BRX 6000", "BRX 9000", "BRX 10000", "BRX 14000"};
const QStringList kOilModels = {"QLT 300", "QLT 750", "QLT 2000", "QLT 4000", "QLT 6000", "QLT 9000", "QLT 14000"};

DerivedSeriesSettings MetricSettings() {
    DerivedSeriesSettings s;
    s.UnitsUS = false;
    s.FlowUnit = "L/s";
    s.DepthUnit = "mm";
    s.TotalArea = 2; // ha
    s.ModelNames = kCanadaModels;
    s.OilModelNames = kOilModels;
    return s;
}

QString RunFixture(const QString& name) {
    return QString(TARNSIZE_SOURCE_DIR) + "/tests/core/run/data/run_metric/" + name;
}

tsf::TimeseriesFile Read(const QString& path) {
    tsf::TimeseriesFile file;
    file.FilePath = path.toStdString();
    tsf::TimeseriesReadError error;
    EXPECT_TRUE(tsf::ReadTimeseriesFile(file, &error)) << error.Text;
    return file;
}

void WriteText(const QString& path, const QString& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toLatin1());
}

// A report file holding only the sections the derivation reads. Rows are tab-joined numbers.
struct Report {
    QStringList lines;
    Report& section(const QString& start, const QString& end, const std::vector<std::vector<double>>& rows,
                    const QString& header = QString()) {
        lines << start;
        if (!header.isNull()) lines << header;
        for (const auto& row : rows) {
            QStringList fields;
            for (const double v : row) fields << QString::number(v, 'f', 3).rightJustified(8);
            lines << fields.join('\t');
        }
        lines << end;
        return *this;
    }
    // A removal table: flows and, per model, its removal in % (as removed of 100 kg).
    Report& removal(const QString& prefix, const std::vector<double>& flows,
                    const std::vector<std::vector<double>>& removalByModel) {
        std::vector<std::vector<double>> rows;
        for (std::size_t r = 0; r < flows.size(); ++r) {
            std::vector<double> row{flows[r]};
            for (const auto& model : removalByModel) row.insert(row.end(), {model[r], 100 - model[r], 100});
            rows.push_back(row);
        }
        return section(prefix + "Percent TSS Treated Start", prefix + "Percent TSS Treated End", rows, "FLOW");
    }
    // Adds a small table for every section not given, so that every derived block has rows.
    Report& completed(int models) {
        const auto has = [&](const QString& marker) { return lines.contains(marker); };
        if (!has("Rainfall Event Analysis Start"))
            section("Rainfall Event Analysis Start", "Rainfall Event Analysis End", {{0.5, 10, 100, 5, 100}});
        if (!has("Rainfall Runoff Analysis Start"))
            section("Rainfall Runoff Analysis Start", "Rainfall Runoff Analysis End",
                    {{0.001, 500, 500, 1000, 50}, {0.004, 1000, 0, 1000, 100}});
        if (!has("Pollutograph Start"))
            section("Pollutograph Start", "Pollutograph End", {{0.001, 50, 50, 100, 50}, {0.004, 100, 0, 100, 100}});
        if (!has("Percent TSS Treated Start")) removal("", {0.9}, std::vector<std::vector<double>>(models, {50}));
        return *this;
    }
    void write(const QString& path) const { WriteText(path, lines.join("\r\n") + "\r\n    End of Simulation\r\n"); }
};

// The engine's flow block, so that the time-series file exists.
void WriteFlowBlock(const QString& path) {
    WriteText(path, "IDs:\t Inflow\r\nTime stamp\tFlow\r\nStep=300s\tL/s\r\n2003/07/15 00:00\t0\r\n");
}

const tsf::Timeseries& SeriesNamed(const tsf::TimeseriesFile& file, const std::string& name) {
    for (const auto& series : file.Series)
        if (series.SeriesName == name) return series;
    ADD_FAILURE() << "no series " << name;
    static const tsf::Timeseries none;
    return none;
}

// The engine's two time-series files, written by its own writer: a day of quarter-hour flows in L/s
// and two rainfall events.
void WriteEngineFiles(const QTemporaryDir& dir) {
    auto flow = tsf::TsfWriter::create(dir.filePath("temp.tsf").toStdString());
    ASSERT_TRUE(flow);
    flow->writeFlowHeading("L/s", 300);
    for (int k = 0; k < 96; ++k) {
        const QString stamp =
            QStringLiteral("2003/07/15 %1:%2").arg(k / 4, 2, 10, QChar('0')).arg(15 * (k % 4), 2, 10, QChar('0'));
        flow->writeFlow(stamp.toStdString(), k >= 30 && k <= 60 ? 40.0 * std::sin(M_PI * (k - 30) / 30) : 0.0);
    }
    ASSERT_TRUE(flow->close());
    auto rain = tsf::TsfWriter::create(dir.filePath("rain.tsf").toStdString());
    ASSERT_TRUE(rain);
    rain->writeRainHeading(tsf::TsfWriter::stationIdOf("RECORD.NDC"), " mm/h ");
    rain->writeRainEvent("2003/07/15 07:30", 12.7, "2003/07/15 10:00");
    rain->writeRainEvent("2003/07/15 18:00", 3.1, "2003/07/15 19:15");
    ASSERT_TRUE(rain->close());
}

TEST(DerivedSeries, AppendsTheRainfallAndEveryDerivedBlockSoTheSeriesNumbersFollowTheRunsLayout) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(RunFixture("temp.out"), dir.filePath("temp.out")));
    WriteEngineFiles(dir);
    DerivedSeriesSettings settings = MetricSettings();
    settings.ShowOilLine = true;
    const auto message =
        tarnsize::AddCumulativeRunoffToTSF(dir.filePath("temp.out"), dir.filePath("temp.tsf"), 3, 2, settings);
    EXPECT_TRUE(message.isEmpty()) << message.text.toStdString();

    const auto file = Read(dir.filePath("temp.tsf"));
    std::vector<std::string> expected = {"Flow",
                                         "Rainfall",
                                         "Cumulative Runoff Volume",
                                         "Cumulative TSS Removal",
                                         "Runoff Volume",
                                         "Long Term Pollutant Load",
                                         "Annual Mass Transported",
                                         "Frequency of Occurence"};
    for (const auto& name : kCanadaModels + kOilModels)
        expected.push_back("Cumulative TSS removal (" + name.toStdString() + ")");
    std::vector<std::string> names;
    for (const auto& series : file.Series) names.push_back(series.SeriesName);
    EXPECT_EQ(names, expected);

    EXPECT_TRUE(file.Series[0].IsDateAxis);
    EXPECT_EQ(file.Series[0].XUnits, "Step=300s");
    EXPECT_EQ(file.Series[0].Segments[0].Id, "Inflow");
    EXPECT_EQ(file.Series[0].Segments[0].Values.size(), 96u);
    EXPECT_TRUE(file.Series[1].IsDateAxis);
    EXPECT_EQ(file.Series[1].SeriesUnits, "mm") << "each value is an event's depth, not an intensity";
    EXPECT_EQ(file.Series[1].Segments[0].Values, (std::vector<float>{12.7f, 0, 3.1f, 0}));
    for (std::size_t k = 2; k < file.Series.size(); ++k) {
        EXPECT_EQ(file.Series[k].SeriesUnits, "%") << k;
        EXPECT_FALSE(file.Series[k].IsDateAxis) << k;
    }
    EXPECT_EQ(file.Series[7].XName, "Rainfall Depth");
    EXPECT_EQ(file.Series[7].XUnits, "mm");
    EXPECT_EQ(file.Series[7].Segments[0].Values.size(), 34u);

    // 30 pollutograph rows: "CumTss" leaves out the last one; "MassTreated" stops after three flat rows.
    EXPECT_EQ(SeriesNamed(file, "Cumulative TSS Removal").Segments[0].Values.size(), 29u);
    EXPECT_LE(SeriesNamed(file, "Annual Mass Transported").Segments[0].Values.size(), 30u);
    // Flows are shown in L/s: Q_1 = 0.001 m3/s is 1 L/s, Q_30 = 0.9 m3/s is 900 L/s.
    const auto& cumTss = SeriesNamed(file, "Cumulative TSS Removal").Segments[0];
    EXPECT_EQ(cumTss.XValues.front(), 1.0f);
    EXPECT_EQ(cumTss.XValues.back(), 841.0f);
    // The per-model curves end at 900 L/s, above Q for 2 ha (416.7 L/s): no extension row.
    const auto& first = file.Series[8].Segments[0];
    EXPECT_EQ(first.Id, "BRX 300");
    EXPECT_EQ(first.XValues.size(), 30u);
    EXPECT_EQ(first.XValues.back(), 900.0f);
    // BRX 300 removes 40 % x (1 - e^(-30/6)) of 1000 kg at the last flow.
    EXPECT_NEAR(first.Values.back(), 40.0 * (1 - std::exp(-5.0)), 0.05);

    // "tss.tsf": the recommended main and oil models as one series of two segments.
    const auto tss = Read(dir.filePath("tss.tsf"));
    ASSERT_EQ(tss.Series.size(), 1u);
    EXPECT_EQ(tss.Series[0].SeriesName, "Cumulative TSS removal");
    ASSERT_EQ(tss.Series[0].Segments.size(), 2u);
    EXPECT_EQ(tss.Series[0].Segments[0].Id, "BRX 1000");
    EXPECT_EQ(tss.Series[0].Segments[1].Id, "QLT 750");
    // The table reaches 900 L/s, past Q + 10: no row at Q + 10 that would turn the curve back.
    EXPECT_EQ(tss.Series[0].Segments[0].Values.size(), 30u);
    EXPECT_EQ(tss.Series[0].Segments[0].XValues.back(), 900.0f);
}

TEST(DerivedSeries, EndsEachModelCurveOfAnEngineReportAtTheModelsOverallRemoval) {
    // The engine's US report of the 31-year station: every flow of the site lies below the last
    // tabulated flow, so a model's cumulative removal at that flow is its overall removal, which the
    // "TSS Removal" table prints rounded to whole percent.
    constexpr double kPercentTolerance = 0.55; // whole-percent rounding of the report and "##.0"
    const QString golden = QString(TARNSIZE_SOURCE_DIR) + "/tests/engine/data/golden_report_us.out";
    ASSERT_TRUE(QFile::exists(golden)) << "the engine's golden report is missing: " << golden.toStdString();
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(golden, dir.filePath("temp.out")));
    WriteFlowBlock(dir.filePath("temp.tsf"));
    DerivedSeriesSettings us;
    us.UnitsUS = true;
    us.FlowUnit = "cfs";
    us.DepthUnit = "in.";
    us.MaxConveyedFlow = 3.0; // cfs, as the report states
    us.TotalArea = 2;         // ac
    us.ModelNames = kCanadaModels;
    EXPECT_TRUE(
        tarnsize::AddCumulativeRunoffToTSF(dir.filePath("temp.out"), dir.filePath("temp.tsf"), 2, -1, us).isEmpty());

    QFile report(golden);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly | QIODevice::Text));
    QList<double> overall;
    bool inTable = false;
    for (const QByteArray& line : report.readAll().split('\n')) {
        if (line == "TSS Removal End") break;
        if (inTable) overall << line.split('\t').value(4).trimmed().toDouble();
        inTable = inTable || line == "TSS Removal Start";
    }
    ASSERT_EQ(overall.size(), 12);

    const auto file = Read(dir.filePath("temp.tsf"));
    ASSERT_EQ(file.Series.size(), 7u + 12u); // no "rain.tsf" beside it: no "Rainfall" series
    for (int m = 0; m < 12; ++m) {
        const auto& curve = file.Series[7 + m];
        EXPECT_EQ(curve.SeriesName, "Cumulative TSS removal (" + kCanadaModels[m].toStdString() + ")");
        EXPECT_EQ(curve.XUnits, "cfs");
        ASSERT_EQ(curve.Segments[0].Values.size(), 30u) << m; // the table ends above Q: no extension
        EXPECT_NEAR(curve.Segments[0].Values.back(), overall[m], kPercentTolerance) << curve.SeriesName;
    }
    // US flows keep two decimals in "CumTss": 0.035 cfs is written .04.
    EXPECT_EQ(SeriesNamed(file, "Cumulative TSS Removal").Segments[0].XValues.front(), 0.04f);
    EXPECT_EQ(SeriesNamed(file, "Frequency of Occurence").XUnits, "in.");
    EXPECT_EQ(Read(dir.filePath("tss.tsf")).Series[0].Segments[0].Id, "BRX 750");
}

TEST(DerivedSeries, EndsACumulativeCurveWithItsThirdFlatRow) {
    QTemporaryDir dir;
    // The treated share rises by 5, 3, 0.5, 0.4, 0.2 and 0.1 points over six rows.
    const std::vector<double> shares = {5, 8, 8.5, 8.9, 9.1, 9.2};
    std::vector<std::vector<double>> hydrology, pollutograph;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        hydrology.push_back({0.001 * (i + 1), shares[i] * 10, 0, 1000, shares[i]});
        pollutograph.push_back({0.001 * (i + 1), 10, 90, 100, shares[i]});
    }
    Report()
        .section("Rainfall Runoff Analysis Start", "Rainfall Runoff Analysis End", hydrology)
        .section("Pollutograph Start", "Pollutograph End", pollutograph)
        .completed(12)
        .write(dir.filePath("temp.out"));
    WriteFlowBlock(dir.filePath("temp.tsf"));
    tarnsize::AddCumulativeRunoffToTSF(dir.filePath("temp.out"), dir.filePath("temp.tsf"), 1, -1, MetricSettings());
    const auto file = Read(dir.filePath("temp.tsf"));
    EXPECT_EQ(SeriesNamed(file, "Cumulative Runoff Volume").Segments[0].Values,
              (std::vector<float>{5, 8, 8.5f, 8.9f, 9.1f}));
    EXPECT_EQ(SeriesNamed(file, "Annual Mass Transported").Segments[0].Values.size(), 5u);
    EXPECT_EQ(SeriesNamed(file, "Cumulative Runoff Volume").Segments[0].XValues, (std::vector<float>{1, 2, 3, 4, 5}));
}

TEST(DerivedSeries, ReadsTheReportLikeTheColumnReaderNeverTakingItsLastLine) {
    QTemporaryDir dir;
    // A report cut off inside the pollutograph: its third row is the file's last line, which is never
    // data, so P = 2 (no trailing empty row either).
    Report report;
    report.section("Pollutograph Start", "Pollutograph End", {}).completed(12);
    report.lines.removeAll("Pollutograph Start");
    report.lines.removeAll("Pollutograph End");
    report.lines << "Pollutograph Start"
                 << "   0.001\t  10\t  90\t 100\t  10"
                 << "   0.002\t  30\t  70\t 100\t  30"
                 << "   0.003\t  60\t  40\t 100\t  60";
    WriteText(dir.filePath("temp.out"), report.lines.join("\r\n") + "\r\n");
    WriteFlowBlock(dir.filePath("temp.tsf"));
    tarnsize::AddCumulativeRunoffToTSF(dir.filePath("temp.out"), dir.filePath("temp.tsf"), 1, -1, MetricSettings());
    const auto file = Read(dir.filePath("temp.tsf"));
    EXPECT_EQ(SeriesNamed(file, "Cumulative TSS Removal").Segments[0].XValues, (std::vector<float>{1}));
    EXPECT_EQ(SeriesNamed(file, "Annual Mass Transported").Segments[0].Values, (std::vector<float>{10, 30}));
}

TEST(DerivedSeries, WritesTheRunoffAndLoadSharesOfEachFlowBand) {
    QTemporaryDir dir;
    // Row 2 treats 250 of 1000 more: 25.00 %; it carries 125 of 125 + 875 kg more: 12.5 % (shortest text).
    Report()
        .section("Rainfall Runoff Analysis Start", "Rainfall Runoff Analysis End",
                 {{0.001, 100, 900, 1000, 10}, {0.004, 350, 650, 1000, 35}})
        .section("Pollutograph Start", "Pollutograph End", {{0.001, 0, 1000, 1000, 0}, {0.004, 125, 875, 1000, 12.5}})
        .write(dir.filePath("temp.out"));
    WriteFlowBlock(dir.filePath("temp.tsf"));
    tarnsize::AddCumulativeRunoffToTSF(dir.filePath("temp.out"), dir.filePath("temp.tsf"), 1, -1, MetricSettings());
    QFile written(dir.filePath("temp.tsf"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    EXPECT_TRUE(
        text.contains("\r\nIDs:\tRunVol\tInflu\r\nFlow\tRunoff Volume\tLong Term Pollutant Load\r\nL/s\t%\t%\r\n"
                      "1\t10.00\t0\r\n4\t25.00\t12.5\r\n"))
        << text.toStdString();
}

TEST(DerivedSeries, ExtendsEachModelCurvePastTheReferenceFlowInUsUnits) {
    QTemporaryDir dir;
    Report().removal("", {1.0, 2.0}, {{50, 60}, {70, 80}}).completed(2).write(dir.filePath("temp.out"));
    WriteFlowBlock(dir.filePath("temp.tsf"));
    DerivedSeriesSettings us;
    us.UnitsUS = true;
    us.FlowUnit = "cfs";
    us.DepthUnit = "in.";
    us.MaxConveyedFlow = 2.5; // cfs
    us.TotalArea = 10;        // ac: ignored, the maximum conveyed flow is given
    us.ModelNames = {"BRX 450i", "BRX 900"};
    tarnsize::AddCumulativeRunoffToTSF(dir.filePath("temp.out"), dir.filePath("temp.tsf"), 2, -1, us);
    const auto file = Read(dir.filePath("temp.tsf"));
    for (const char* model : {"BRX 450i", "BRX 900"}) {
        const auto& segment = SeriesNamed(file, std::string("Cumulative TSS removal (") + model + ")").Segments[0];
        ASSERT_EQ(segment.XValues.size(), 3u) << model;
        EXPECT_EQ(segment.XValues[2], 12.5f) << model;
        EXPECT_EQ(segment.Values[2], segment.Values[1]) << model;
    }
    EXPECT_EQ(SeriesNamed(file, "Cumulative TSS removal (BRX 900)").Segments[0].Values,
              (std::vector<float>{70, 80, 80}));
    EXPECT_EQ(SeriesNamed(file, "Cumulative TSS removal (BRX 900)").XUnits, "cfs");
}

TEST(DerivedSeries, TakesTheReferenceFlowFromTheMaximumConveyedFlowElseFromTheArea) {
    DerivedSeriesSettings metric = MetricSettings(); // 2 ha
    EXPECT_NEAR(tarnsize::DerivedReferenceFlow(metric), 2 * 1000 * 75 / 360.0, kFlowTolerance);
    metric.MaxConveyedFlow = 0.05; // m3/s
    EXPECT_NEAR(tarnsize::DerivedReferenceFlow(metric), 50.0, kFlowTolerance);
    DerivedSeriesSettings us;
    us.UnitsUS = true;
    us.TotalArea = 4; // ac
    EXPECT_NEAR(tarnsize::DerivedReferenceFlow(us), 12.0, kFlowTolerance);
}

TEST(DerivedSeries, ShowsTheLargestModelInTssFileWhenNoModelIsRecommended) {
    QTemporaryDir dir;
    // Three models; the table ends at 400 L/s, below Q for 2 ha (416.7 L/s).
    Report().removal("", {0.1, 0.4}, {{10, 20}, {30, 40}, {50, 65}}).completed(3).write(dir.filePath("temp.out"));
    WriteFlowBlock(dir.filePath("temp.tsf"));
    DerivedSeriesSettings settings = MetricSettings();
    settings.ModelNames = {"BRX 300", "BRX 750", "BRX 1000"};
    tarnsize::AddCumulativeRunoffToTSF(dir.filePath("temp.out"), dir.filePath("temp.tsf"), -1, -1, settings);
    const auto tss = Read(dir.filePath("tss.tsf"));
    ASSERT_EQ(tss.Series.size(), 1u);
    ASSERT_EQ(tss.Series[0].Segments.size(), 1u); // no oil line: one segment
    const auto& segment = tss.Series[0].Segments[0];
    EXPECT_EQ(segment.Id, "BRX 1000");
    EXPECT_EQ(segment.Values, (std::vector<float>{50, 65, 65}));
    ASSERT_EQ(segment.XValues.size(), 3u);
    EXPECT_EQ(segment.XValues[0], 100.0f);
    EXPECT_NEAR(segment.XValues[2], 2 * 1000 * 75 / 360.0 + 10, kFlowTolerance);
    // The model curves in "temp.tsf" are extended the same way (metric: compared and offset in L/s).
    const auto file = Read(dir.filePath("temp.tsf"));
    const auto& curve = SeriesNamed(file, "Cumulative TSS removal (BRX 750)").Segments[0];
    ASSERT_EQ(curve.XValues.size(), 3u);
    EXPECT_NEAR(curve.XValues[2], 2 * 1000 * 75 / 360.0 + 10, kFlowTolerance);
}

TEST(DerivedSeries, ShowsTheLargestOilModelWhenNoOilModelIsRecommended) {
    QTemporaryDir dir;
    Report()
        .removal("", {0.1, 0.4}, {{10, 20}, {30, 40}})
        .removal("QLT ", {0.1, 0.4}, {{11, 21}, {31, 41}})
        .completed(2)
        .write(dir.filePath("temp.out"));
    WriteFlowBlock(dir.filePath("temp.tsf"));
    DerivedSeriesSettings settings = MetricSettings();
    settings.ModelNames = {"BRX 300", "BRX 750"};
    settings.OilModelNames = {"QLT 300", "QLT 750"};
    settings.ShowOilLine = true;
    tarnsize::AddCumulativeRunoffToTSF(dir.filePath("temp.out"), dir.filePath("temp.tsf"), 1, -1, settings);
    const auto tss = Read(dir.filePath("tss.tsf"));
    ASSERT_EQ(tss.Series.size(), 1u);
    ASSERT_EQ(tss.Series[0].Segments.size(), 2u);
    EXPECT_EQ(tss.Series[0].Segments[0].Id, "BRX 300");
    EXPECT_EQ(tss.Series[0].Segments[0].Values, (std::vector<float>{10, 20, 20}));
    EXPECT_EQ(tss.Series[0].Segments[1].Id, "QLT 750");
    EXPECT_EQ(tss.Series[0].Segments[1].Values, (std::vector<float>{31, 41, 41}));
    // The oil models get their own curves in "temp.tsf" after the main ones.
    const auto file = Read(dir.filePath("temp.tsf"));
    EXPECT_EQ(file.Series.back().SeriesName, "Cumulative TSS removal (QLT 750)");
}

TEST(DerivedSeries, CopiesOnlyTheRainfallWhenTheReportIsMissingAndNothingWhenRainIsMissing) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(RunFixture("temp.tsf"), dir.filePath("temp.tsf")));
    ASSERT_TRUE(QFile::copy(RunFixture("rain.tsf"), dir.filePath("rain.tsf")));
    EXPECT_TRUE(
        tarnsize::AddCumulativeRunoffToTSF(dir.filePath("temp.out"), dir.filePath("temp.tsf"), 1, -1, MetricSettings())
            .isEmpty());
    auto file = Read(dir.filePath("temp.tsf"));
    ASSERT_EQ(file.Series.size(), 2u);
    EXPECT_EQ(file.Series[1].SeriesName, "Rainfall");
    EXPECT_FALSE(QFile::exists(dir.filePath("tss.tsf")));

    ASSERT_TRUE(QFile::remove(dir.filePath("rain.tsf")));
    ASSERT_TRUE(QFile::remove(dir.filePath("temp.tsf")));
    ASSERT_TRUE(QFile::copy(RunFixture("temp.tsf"), dir.filePath("temp.tsf")));
    EXPECT_TRUE(tarnsize::AppendRainTsf(dir.filePath("temp.tsf")).isEmpty());
    EXPECT_EQ(Read(dir.filePath("temp.tsf")).Series.size(), 1u);
}

TEST(DerivedSeries, ReportsATimeSeriesFileThatCannotBeWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(RunFixture("temp.out"), dir.filePath("temp.out")));
    ASSERT_TRUE(QFile::copy(RunFixture("rain.tsf"), dir.filePath("rain.tsf")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("temp.tsf")); // exists, but cannot be opened for appending
    const auto message =
        tarnsize::AddCumulativeRunoffToTSF(dir.filePath("temp.out"), dir.filePath("temp.tsf"), 1, -1, MetricSettings());
    EXPECT_TRUE(message.text.contains(dir.filePath("temp.tsf"))) << message.text.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("tss.tsf")));
}

} // namespace
