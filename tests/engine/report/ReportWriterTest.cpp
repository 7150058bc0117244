/*
 * Checks ReportWriter on a hand-built ReportData. It compares the full text in metric and US units
 * with golden files and checks that both unit systems share one line layout. It also covers the
 * marker-framed TAB-separated tables, fixed-width number and name fields, optional blocks that
 * appear only when chosen, and file writing with CR LF line ends. Helpers build the rainfall
 * statistics, the two result lines and the whole report in one unit system's display values. The
 * checks then split the writer's lines into marked sections and TAB fields.
 */
#include "engine/report/ReportWriter.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace sedsim::report {
namespace {

namespace fs = std::filesystem;

// Conversions the driver applies for metric display values (as the engine's entry does).
constexpr double kHaPerAc = 0.40469446;        // ha/ac
constexpr double kMPerFt = 0.3048;             // m/ft
constexpr double kMmPerIn = 25.4;              // mm/in
constexpr double kM3sPerCfs = 0.028;           // m3/s per cfs (display copy factor)
constexpr double kHaMPerAcFt = 1.0 / 8.130081; // ha-m per ac-ft
constexpr double kLoadMetricPerUs = 2.510536;  // sanding load
constexpr double kFt3PerM3 = 35.3147;          // ft3/m3
constexpr double kCfsPerLps = 0.035314;        // cfs per L/s
constexpr double kM3sPerLps = 0.001;           // m3/s per L/s

// Names and rates pair up by index, because sampleLine reads ratesLps[m] for names[m]. Each name
// vector and its rate vector must therefore keep the same length.
const std::vector<std::string> kCanadaModels = {"BRX 300",  "BRX 750",  "BRX 1000",  "BRX 1500",
                                                "BRX 2000", "BRX 3000", "BRX 4000",  "BRX 5000",
                                                "BRX 6000", "BRX 9000", "BRX 10000", "BRX 14000"};
const std::vector<double> kCanadaRatesLps = {8, 18, 18, 18, 30, 30, 50, 50, 70, 100, 100, 140};
const std::vector<std::string> kOilModels = {"QLT 300",  "QLT 750",  "QLT 2000", "QLT 4000",
                                             "QLT 6000", "QLT 9000", "QLT 14000"};
const std::vector<double> kOilRatesLps = {18, 40, 71, 110, 159, 221, 318};

RainTime quarterHour(int year, int dayOfYear, int hour, int minute) {
    RainTime t;
    // Years take 525600 minutes and days 1440, so stamps rise with year, day, hour and minute, and
    // gaps within a year are true minutes.
    t.absoluteMinute = 525600LL * year + 1440LL * dayOfYear + 60LL * hour + minute;
    t.year = year;
    t.month = 1 + (dayOfYear - 1) / 31; // good enough for the first months
    t.day = 1 + (dayOfYear - 1) % 31;
    t.hour = hour;
    t.minute = minute;
    return t;
}

// Three storms over two years: 0.25 in in 25 quarter hours of 0.01 in, 1.3 in, and 9 in at 1 in/h.
RainfallStatistics sampleRainfall() {
    RainfallStatistics stats;
    // i / 4 advances the hour every four values and i % 4 steps the quarter, giving 25 consecutive
    // quarter hours from 06:00 on day 12.
    for (int i = 0; i < 25; ++i) stats.addValue(quarterHour(1990, 12, 6 + i / 4, 15 * (i % 4)), 0.01);
    const double storm[] = {0.1, 0.4, 0.5, 0.2, 0.1};
    // 0.1 + 0.4 + 0.5 + 0.2 + 0.1 = 1.3 in over five quarter hours from 10:00 on day 201.
    for (int i = 0; i < 5; ++i) stats.addValue(quarterHour(1990, 201, 10 + i / 4, 15 * (i % 4)), storm[i]);
    for (int i = 0; i < 36; ++i) stats.addValue(quarterHour(1991, 40, i / 4, 15 * (i % 4)), 0.25);
    // This dry value comes more than 120 minutes after the 9 in storm, so it closes that storm
    // before finish. It also makes 1991 the last year read.
    stats.addValue(quarterHour(1991, 300, 0, 0), 0.0);
    stats.finish();
    return stats;
}

// Builds 30 rate rows at q = i * i L/s (1 to 900), given in cfs for US or m3/s for metric. Volume
// and mass shares up to q grow as 1 - e^(-q/40) and 1 - e^(-q/60), so the first two entries of
// each row sum to its third, the total. `scale` multiplies every mass, which lets the oil line
// differ from the main one.
LineResults sampleLine(UnitSystem units, std::string code, const std::vector<std::string>& names,
                       const std::vector<double>& ratesLps, double scale) {
    const bool us = units == UnitSystem::US;
    LineResults line;
    line.markerCode = std::move(code);
    line.averageEmcMgL = 112.3456;
    constexpr int kRates = 30;
    constexpr double kTotalVolumeM3 = 48250.0; // m3 of runoff over the record
    constexpr double kTotalMassKg = 5321.7;    // kg of TSS over the record
    for (int i = 1; i <= kRates; ++i) {
        const double q = static_cast<double>(i * i); // L/s
        line.rateFlows.push_back(us ? q * kCfsPerLps : q * kM3sPerLps);
        const double share = 1.0 - std::exp(-q / 40.0);
        // Only volumes change with the unit system here; masses keep the same numbers in both
        // reports.
        const double volumeScale = us ? kFt3PerM3 : 1.0;
        line.hydrology.push_back({kTotalVolumeM3 * share * volumeScale, kTotalVolumeM3 * (1 - share) * volumeScale,
                                  kTotalVolumeM3 * volumeScale});
        const double massShare = 1.0 - std::exp(-q / 60.0);
        line.pollutograph.push_back(
            {kTotalMassKg * scale * massShare, kTotalMassKg * scale * (1 - massShare), kTotalMassKg * scale});
    }
    for (std::size_t m = 0; m < names.size(); ++m) {
        ModelResult r;
        r.name = names[m];
        r.treatedFlow = us ? ratesLps[m] * 0.035315 : ratesLps[m] * kM3sPerLps;
        // Runoff treated starts at 80 % and rises 2 points per model, capped at 100. The last main
        // model (index 11) gets 100, a tank removal of 55.5 + 27.5 = 83, and overall 83 × 100 /
        // 100 = 83.
        r.runoffTreatedPercent = std::min(100.0, 80.0 + 2.0 * static_cast<double>(m));
        r.tankRemovalPercent = 55.5 + 2.5 * static_cast<double>(m);
        r.overallRemovalPercent = r.tankRemovalPercent * r.runoffTreatedPercent / 100.0;
        const double removed = kTotalMassKg * scale * r.overallRemovalPercent / 100.0;
        for (int i = 1; i <= kRates; ++i) {
            // Removal up to rate q grows linearly until q reaches the model's rate, then holds all
            // of the removed mass. With a rate of 8 L/s, every row from q = 9 onward holds all of
            // it.
            const double upTo = removed * std::min(1.0, static_cast<double>(i * i) / ratesLps[m]);
            r.removalByRate.push_back({upTo, removed - upTo, kTotalMassKg * scale});
        }
        line.models.push_back(std::move(r));
    }
    return line;
}

// One hand-built project with every optional block, in the display values of `units`.
ReportData sampleReport(UnitSystem units) {
    const bool us = units == UnitSystem::US;
    // Inputs are written as US values and converted only for Metric, so both reports describe one
    // site.
    auto length = [us](double ft) { return us ? ft : ft * kMPerFt; };
    auto depth = [us](double in) { return us ? in : in * kMmPerIn; };
    auto flow = [us](double cfs) { return us ? cfs : cfs * kM3sPerCfs; };

    ReportData d;
    d.units = units;
    ReportHeading& h = d.heading;
    h.brandName = "Brennex";
    h.edition = "CD";
    h.versionText = "4.2.1";
    h.region = "Canada";
    h.projectDate = "12/12/2026";
    h.projectNumber = "P-1047";
    h.projectName = "Harbour Road Lot 7";
    h.projectLocation = "Halifax, NS";
    h.designerCompany = "Coastline Engineering";
    h.designerContact = "J. Doe";
    h.designNotes = "Parking lot and access road.\r\nOutlet to the harbour.";
    h.stationLocation = "HALIFAX INTL A";
    h.rainfallFileName = "NS3198.ndc";
    h.latitude = "44.88 N";
    h.longitude = "63.50 W";
    h.elevation = length(477.0);
    h.startYear = 1990;
    h.endYear = 1991;
    d.constantIntensity = depth(1.0);

    SiteInputs& s = d.site;
    s.totalArea = us ? 2.5 : 2.5 * kHaPerAc;
    s.imperviousnessPercent = 80.0;
    s.width = length(330.0);
    s.slopePercent = 2.0;
    s.impDepressionStorage = depth(0.02);
    s.pervDepressionStorage = depth(0.2);
    s.impManningN = 0.015;
    s.pervManningN = 0.25;
    s.maxInfiltration = depth(3.0);
    s.minInfiltration = depth(0.5);
    s.decayRate = 0.00115;
    s.regenerationRate = 0.01;
    s.evaporation = depth(0.1);
    d.frozenStartMonth = 5;
    d.frozenEndMonth = 10;
    d.dryWeatherFlow = flow(0.05);
    d.diverterMaxFlow = flow(3.0);
    d.maintenanceMonths = 12;
    // The last storage point does not fit F10.3 in either unit system.
    for (auto [acFt, cfs] : {std::pair{0.0, 0.0}, std::pair{0.5, 1.2}, std::pair{9000000.0, 5.0}}) {
        // Each storage point is a storage volume (ac-ft for US, ha-m for metric) with its flow.
        d.storageCurve.push_back({us ? acFt : acFt * kHaMPerAcFt, flow(cfs)});
    }

    LoadingInputs& l = d.loading;
    l.method = 3;
    l.buildupEmc = 150.0;
    l.buildupPower = 1.5;
    l.washoffExponent = 2.0;
    l.powerWashoffFactor = 0.5;
    l.powerWashoffExponent = 1.2;
    l.availabilityA = 0.057;
    l.availabilityB = 0.04;
    l.availabilityC = 1.1;
    l.availabilitySizeUm = 400.0;
    l.powerWinterStartMonth = 11;
    l.powerWinterEndMonth = 3;

    d.stormwaterParticles = {{20, 20, 2.65, 0.000385},
                             {60, 20, 2.65, 0.003233},
                             {150, 20, 2.65, 0.0180},
                             {400, 20, 2.65, 0.0620},
                             {2000, 20, 2.65, 0.2200}};
    d.flocculation = true;
    SandingInputs sand;
    sand.sandLoad = us ? 2.0 : 2.0 * kLoadMetricPerUs;
    sand.startMonth = 12;
    sand.endMonth = 3;
    sand.winterPrecipitation = depth(8.5);
    sand.concentrationMgL = 85.0;
    sand.particles = {{500, 50, 2.65, 0.07}, {1000, 50, 2.65, 0.15}};
    d.sanding = sand;

    d.rainfall = sampleRainfall();
    // The water balance is filled in the same US volumes and litres whatever `units` is.
    d.waterBalance.totalAreaAc = 2.5;
    d.waterBalance.evaporationVolumeFt3 = 27225.0;  // 3 in over 2.5 ac
    d.waterBalance.infiltrationVolumeFt3 = 36300.0; // 4 in over 2.5 ac
    d.waterBalance.runoffVolumeLitres = 1.5e6;

    d.annualResults = true;
    std::vector<ModelRunningTotals> totals(kCanadaModels.size());
    // In 1990 model 0 treats 900 of 1000, giving the " 90." checked in the annual flow table. For
    // 1991 the first and fourth fields double and the rest are set anew, so that year's row comes
    // from the differences.
    for (std::size_t m = 0; m < totals.size(); ++m) totals[m] = {900.0 + 8 * m, 1000.0, 500.0, 250.0 - 10 * m, 600.0};
    d.annual.closeYear(1990, totals);
    for (auto& t : totals) t = {t.treatedVolume * 2, 2000.0, 1100.0, t.effluentMass * 2, 1200.0};
    d.annual.closeYear(1991, totals);

    // The main line has an empty marker code and the oil line "QLT". That code prefixes the oil
    // line's table markers, and its masses are scaled by 0.4.
    d.mainLine = sampleLine(units, "", kCanadaModels, kCanadaRatesLps, 1.0);
    d.oilLine = sampleLine(units, "QLT", kOilModels, kOilRatesLps, 0.4);
    return d;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Compares the report with its golden file; on a difference the report is left beside the test
// program as <name>.actual for review.
void expectMatchesGolden(const std::string& text, const std::string& name) {
    // The golden file comes from the source tree, and a differing report is written under the
    // build directory.
    const fs::path golden = fs::path(TARNSIZE_SOURCE_DIR) / "tests/engine/report/data" / name;
    const std::string expected = readFile(golden);
    // Both sides stay byte for byte, since the golden file is read and the actual file written in
    // binary, so line ends must match too.
    if (text != expected) {
        const fs::path actual = fs::path(TARNSIZE_BIN_DIR) / (name + ".actual");
        std::ofstream(actual, std::ios::binary) << text;
        ADD_FAILURE() << "The report differs from " << golden << "; this run's report is " << actual;
    }
}

// Lines strictly between `start` and `end` (each an exact, whole line).
std::vector<std::string> section(const std::vector<std::string>& lines, const std::string& start,
                                 const std::string& end) {
    const auto first = std::find(lines.begin(), lines.end(), start);
    // The end marker is searched only from the start marker on. If either is missing the result is
    // empty, which the row-count checks then report.
    const auto last = std::find(first, lines.end(), end);
    if (first == lines.end() || last == lines.end()) return {};
    return {first + 1, last};
}

std::vector<std::string> fields(const std::string& row) {
    // Starting with one empty field means n TABs give n + 1 fields, and an empty row gives a
    // single empty field.
    std::vector<std::string> out(1);
    for (char c : row) {
        if (c == '\t')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

const std::string* lineStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& line : lines) {
        // rfind with position 0 can only match at the very start, so this returns the first line
        // beginning with `prefix`, or null if none does.
        if (line.rfind(prefix, 0) == 0) return &line;
    }
    return nullptr;
}

TEST(ReportWriter, WritesTheMetricReportOfTheGoldenFile) {
    expectMatchesGolden(ReportWriter::text(sampleReport(UnitSystem::Metric)), "report-metric.out");
}

TEST(ReportWriter, WritesTheUsReportOfTheGoldenFile) {
    expectMatchesGolden(ReportWriter::text(sampleReport(UnitSystem::US)), "report-us.out");
}

// Metric and US reports differ only in numbers and unit words: after the unit words are swapped and
// every number is masked, each pair of lines is identical and of the same length.
TEST(ReportWriter, KeepsTheSameLayoutInMetricAndUsUnits) {
    const auto metric = ReportWriter::lines(sampleReport(UnitSystem::Metric));
    const auto us = ReportWriter::lines(sampleReport(UnitSystem::US));
    ASSERT_EQ(metric.size(), us.size());
    const UnitWords m = UnitWords::of(UnitSystem::Metric);
    const UnitWords u = UnitWords::of(UnitSystem::US);
    // Metric words are swapped for US ones before comparing. Any unit word left unswapped would
    // survive masking and fail the comparison.
    const std::pair<std::string_view, std::string_view> swaps[] = {{m.intensity, u.intensity},
                                                                   {m.flow, u.flow},
                                                                   {m.area, u.area},
                                                                   {m.length, u.length},
                                                                   {m.depth, u.depth},
                                                                   {m.volume, u.volume},
                                                                   {m.storage, u.storage},
                                                                   {m.velocity, u.velocity},
                                                                   {m.evaporation, u.evaporation},
                                                                   {m.load, u.load}};
    auto mask = [](std::string line) {
        std::string out;
        for (char c : line) {
            // Digits, points, asterisks and blanks count as number characters, and each run of
            // them collapses to one '#'. "  6.35\t" and "  0.25\t" both mask to "#\t", while the
            // separate size check still catches a changed width.
            const bool numeric = (c >= '0' && c <= '9') || c == '.' || c == '*' || c == ' ';
            if (!numeric)
                out += c;
            else if (out.empty() || out.back() != '#')
                out += '#';
        }
        return out;
    };
    int unitWordsSeen = 0;
    for (std::size_t i = 0; i < metric.size(); ++i) {
        std::string swapped = metric[i];
        for (const auto& [mw, uw] : swaps) {
            // The search resumes after the inserted US word, so a US word containing the metric
            // one is not replaced again.
            for (std::size_t at = swapped.find(mw); at != std::string::npos; at = swapped.find(mw, at + uw.size())) {
                swapped.replace(at, mw.size(), uw);
                ++unitWordsSeen;
            }
        }
        EXPECT_EQ(swapped.size(), us[i].size()) << "line " << i + 1 << ": " << metric[i];
        EXPECT_EQ(mask(swapped), mask(us[i])) << "line " << i + 1 << ":\n" << metric[i] << "\n" << us[i];
    }
    // More than 30 swaps shows the swap list really matched this report's words. The inequality
    // shows the two reports still differ in their numbers.
    EXPECT_GT(unitWordsSeen, 30);
    EXPECT_NE(metric, us);
}

// Every table the main program reads sits between exact marker lines, with TAB-separated rows.
TEST(ReportWriter, FramesEveryTableTheMainProgramReadsWithExactMarkers) {
    const auto lines = ReportWriter::lines(sampleReport(UnitSystem::Metric));
    struct Table {
        std::string start, end;
        std::size_t rows, fieldsPerRow;
    };
    // Event and intensity tables have 34 rows, one per class. The annual tables have one row per
    // closed year, with the year plus 12 models. Rate tables have 30 rows, and the Percent TSS
    // Treated tables have a header plus 30 rows. Their rows vary in width, so 0 skips the per-row
    // field count.
    const Table tables[] = {
        {"Rainfall Event Analysis Start", "Rainfall Event Analysis End", 34, 5},
        {"Rainfall Intensity Analysis Start", "Rainfall Intensity Analysis End", 34, 5},
        {"Annual Flow Start", "Annual Flow End", 2, 13},
        {"Annual TSS Start", "Annual TSS End", 2, 13},
        {"TSS Removal Start", "TSS Removal End", 12, 5},
        {"Rainfall Runoff Analysis Start", "Rainfall Runoff Analysis End", 30, 5},
        {"Pollutograph Start", "Pollutograph End", 30, 5},
        {"Percent TSS Treated Start", "Percent TSS Treated End", 31, 0},
        {"QLT TSS Removal Start", "QLT TSS Removal End", 7, 5},
        {"QLT Rainfall Runoff Analysis Start", "QLT Rainfall Runoff Analysis End", 30, 5},
        {"QLT Pollutograph Start", "QLT Pollutograph End", 30, 5},
        {"QLT Percent TSS Treated Start", "QLT Percent TSS Treated End", 31, 0},
    };
    for (const Table& t : tables) {
        const auto rows = section(lines, t.start, t.end);
        ASSERT_EQ(rows.size(), t.rows) << t.start;
        for (const std::string& row : rows) {
            if (t.fieldsPerRow > 0) {
                EXPECT_EQ(fields(row).size(), t.fieldsPerRow) << t.start << ": " << row;
            }
        }
        // Markers match whole lines, so "QLT TSS Removal Start" never counts as "TSS Removal
        // Start". Each start must appear exactly once.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), t.start), 1) << t.start;
    }
    // Percent TSS Treated: a header of FLOW and the names, then the flow and three masses per model.
    const auto treated = section(lines, "Percent TSS Treated Start", "Percent TSS Treated End");
    EXPECT_EQ(fields(treated.front()),
              (std::vector<std::string>{"FLOW", " BRX 300  ", " BRX 750  ", " BRX 1000 ", " BRX 1500 ", " BRX 2000 ",
                                        " BRX 3000 ", " BRX 4000 ", " BRX 5000 ", " BRX 6000 ", " BRX 9000 ",
                                        " BRX 10000", " BRX 14000"}));
    // 1 + 3 × 12 = 37 fields: the flow, then three masses for each main model. The oil line has 7
    // models, giving 22.
    EXPECT_EQ(fields(treated[1]).size(), 1u + 3u * 12u);
    const auto oilTreated = section(lines, "QLT Percent TSS Treated Start", "QLT Percent TSS Treated End");
    EXPECT_EQ(fields(oilTreated[1]).size(), 1u + 3u * 7u);
    EXPECT_EQ(lines.back(), "    End of Simulation");
}

TEST(ReportWriter, PrintsModelNamesAsNineCharacterFieldsInA10) {
    const auto lines = ReportWriter::lines(sampleReport(UnitSystem::Metric));
    const auto rows = section(lines, "TSS Removal Start", "TSS Removal End");
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(fields(rows.front()).front(), " BRX 300  ");
    // The last model's row holds its name, 140 L/s printed as 0.140 m3/s, runoff treated 100, then
    // tank and overall removal both 83.
    EXPECT_EQ(fields(rows.back()), (std::vector<std::string>{" BRX 14000", " 0.140", " 100.", "  83.", "  83."}));
    const auto annual = section(lines, "Annual Flow Start", "Annual Flow End");
    EXPECT_EQ(fields(annual.front()).front(), "    1990");
    EXPECT_EQ(fields(annual.front())[1], " 90.");
}

TEST(ReportWriter, PrintsTheTopClassWithTheLastBoundInTheRunsDepthUnit) {
    const struct {
        UnitSystem units;
        const char* topRow;
        const char* firstRow;
    } cases[] = {
        {UnitSystem::Metric, "209.55\t         1\t      33.3\t      229.\t      85.3",
         "  6.35\t         1\t      33.3\t        6.\t       2.4"},
        {UnitSystem::US, "  8.25\t         1\t      33.3\t        9.\t      85.3",
         "  0.25\t         1\t      33.3\t        0.\t       2.4"},
    };
    for (const auto& c : cases) {
        const auto rows = section(ReportWriter::lines(sampleReport(c.units)), "Rainfall Event Analysis Start",
                                  "Rainfall Event Analysis End");
        ASSERT_EQ(rows.size(), 34u);
        EXPECT_EQ(rows.front(), c.firstRow);
        EXPECT_EQ(rows.back(), c.topRow);
    }
}

TEST(ReportWriter, PrintsZeroCountsAndPercentagesForARecordWithoutRain) {
    // Only one dry value is fed. There are then no events or wet values, yet both tables keep all
    // 34 rows filled with zeros, and the summary lines print 0.
    ReportData d = sampleReport(UnitSystem::US);
    d.rainfall = RainfallStatistics();
    d.rainfall.addValue(quarterHour(1990, 1, 0, 0), 0.0);
    d.rainfall.finish();
    const auto lines = ReportWriter::lines(d);
    for (const char* start : {"Rainfall Event Analysis", "Rainfall Intensity Analysis"}) {
        const auto rows = section(lines, std::string(start) + " Start", std::string(start) + " End");
        ASSERT_EQ(rows.size(), 34u);
        for (const std::string& row : rows) {
            const auto f = fields(row);
            EXPECT_EQ(f[1], "         0");
            EXPECT_EQ(f[2], "       0.0");
            EXPECT_EQ(f[3], "        0.");
            EXPECT_EQ(f[4], "       0.0");
        }
    }
    ASSERT_NE(lineStartingWith(lines, "    Number of rain events ="), nullptr);
    EXPECT_EQ(*lineStartingWith(lines, "    Number of rain events ="),
              "    Number of rain events =                     0");
    EXPECT_EQ(*lineStartingWith(lines, "    % Rainfall as runoff ="), "    % Rainfall as runoff =        0.0 %");
}

TEST(ReportWriter, PrintsTheBlockOfEachLoadingMethod) {
    const struct {
        int method;
        const char* chosen;
        const char* valueLine;
    } cases[] = {
        {0, "    Buildup / Washoff Loading Chosen", "    Buildup Exponent                             1.500"},
        {1, "    Event Mean Concentration Loading Chosen",
         "    All flows will have a TSS concentration of       125. mg/l"},
        {2, "    Power Washoff Loading Chosen", "    Washoff Factor                               0.500"},
        {3, "    Buildup / Washoff and Power Washoff Loading Chosen",
         "    Power Washoff will be used for months November through March    "},
    };
    for (const auto& c : cases) {
        ReportData d = sampleReport(UnitSystem::US);
        d.loading.method = c.method;
        d.loading.emc = 125.0;
        const auto lines = ReportWriter::lines(d);
        // The chosen-method line sits two lines below the loading heading. emc is set in every
        // case so the method 1 line shows 125. Only method 1 leaves out the availability formula
        // line.
        const auto heading = std::find(lines.begin(), lines.end(), "    TSS Loading Calculations");
        ASSERT_NE(heading, lines.end());
        ASSERT_LT(heading + 2, lines.end());
        EXPECT_EQ(*(heading + 2), c.chosen) << "method " << c.method;
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.valueLine), lines.end()) << "method " << c.method;
        const bool availability = c.method != 1;
        EXPECT_EQ(lineStartingWith(lines, "    Availability = A + Bi^C") != nullptr, availability);
    }
}

TEST(ReportWriter, LeavesOutTheBlocksOfOptionsNotChosen) {
    // Each option is switched off by its own means: a reset optional, a zero month, a zero flow, a
    // cleared curve or a false flag. None of their headings may then appear. A single "TSS Removal
    // Start" shows the oil line's tables went with it.
    ReportData d = sampleReport(UnitSystem::Metric);
    d.constantIntensity.reset();
    d.frozenStartMonth = 0;
    d.dryWeatherFlow = 0.0;
    d.diverterMaxFlow.reset();
    d.maintenanceMonths = 0;
    d.storageCurve.clear();
    d.flocculation = false;
    d.sanding.reset();
    d.annualResults = false;
    d.oilLine.reset();
    const auto lines = ReportWriter::lines(d);
    const std::string text = ReportWriter::text(d);
    for (const char* absent : {"Rainfall Intensity Option Chosen", "No Infiltration During Winter Months",
                               "Dry Weather Flow Chosen", "Flow Splitting", "maintenance cycle", "Upstream Quantity",
                               "Flocculated", "Winter Sand", "Annual Flow", "QLT"}) {
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    }
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "TSS Removal Start"), 1);
}

TEST(ReportWriter, PrintsEachLineOfTheNotesWhateverItsLineEnd) {
    ReportData d = sampleReport(UnitSystem::US);
    // LF, CR and CR LF each end one line. The empty line between the two CR LFs prints with no
    // indent, and the trailing CR LF gives a final empty line. The station line therefore comes
    // seven lines below the notes heading.
    d.heading.designNotes = "first\nsecond\rthird\r\n\r\nfifth\r\n";
    const auto lines = ReportWriter::lines(d);
    const auto notes = std::find(lines.begin(), lines.end(), "    Notes ");
    ASSERT_NE(notes, lines.end());
    const std::vector<std::string> expected = {"    first", "    second", "    third", "", "    fifth", ""};
    EXPECT_EQ(std::vector<std::string>(notes + 1, notes + 1 + static_cast<long>(expected.size())), expected);
    EXPECT_EQ(*(notes + 7), "    Rainfall Station                        HALIFAX INTL A");
}

TEST(ReportWriter, WritesTheFileWithCrLfLineEndsAndNamesAFileItCannotCreate) {
    const ReportData d = sampleReport(UnitSystem::US);
    const tarnsize::testing::ScratchFolder folder("report-writer-test");
    ASSERT_FALSE(folder.path().empty());
    const fs::path path = folder / "temp.out";
    // writeFile returns "" on success, and the file equals text(d) byte for byte. One '\n' per
    // line, one '\r' per '\n' and no "\r\r" show each line ends in exactly one CR LF, even notes
    // that held their own CRs.
    ASSERT_EQ(ReportWriter::writeFile(path.string(), d), "");
    const std::string content = readFile(path);
    EXPECT_EQ(content, ReportWriter::text(d));
    const auto lineCount = static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n'));
    EXPECT_EQ(lineCount, ReportWriter::lines(d).size());
    EXPECT_EQ(static_cast<std::size_t>(std::count(content.begin(), content.end(), '\r')), lineCount);
    EXPECT_EQ(content.find("\r\r"), std::string::npos);

    // On failure the returned message contains the path it could not create.
    const std::string message = ReportWriter::writeFile("/nonexistent-folder/temp.out", d);
    EXPECT_NE(message.find("/nonexistent-folder/temp.out"), std::string::npos);
}

} // namespace
} // namespace sedsim::report
