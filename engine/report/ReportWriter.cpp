/*
 * Turns a filled ReportData into the fixed-layout text of the report file. ReportWriter::lines
 * builds a ReportBuilder, whose build() calls one method per report section in a fixed order, each
 * appending finished lines to a shared list. ReportWriter::text joins the lines with CR LF, and
 * writeFile writes that text to disk, returning an error message or an empty string. Display
 * values are printed as given. Only three kinds of value are converted here: settling velocities
 * go to ft/s for US reports, and rainfall statistics and water-balance depths go to mm for metric
 * reports. Result tables frame their rows with "<marker> Start" and "<marker> End" lines and
 * separate their columns with tabs.
 */
#include "engine/report/ReportWriter.h"

#include "engine/report/FixedLine.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>

namespace sedsim::report {

namespace {

// Converts the rainfall statistics and water-balance depths, which are held in inches, for metric
// reports. For example, 1.5 in prints as 38.1 mm.
constexpr double kMillimetresPerInch = 25.4; // mm/in
constexpr double kFeetPerMetre = 3.2808399;  // ft/m, settling velocities of US reports
// Width handed to leftPad together with the whole title text.
constexpr int kTitleWidth = 60;              // characters of the title text
// Width handed to leftPad for every model name, in the annual tables and in the line-result
// tables.
constexpr int kModelNameWidth = 9;           // model names are 9-character fields
// Gap before the removal results table and again before the hydrology table.
constexpr int kBlankLinesBeforeResults = 4;
// Separates the columns of the marker-framed rows, which are built as strings rather than
// positioned with FixedLine tabs.
constexpr char kTab = '\t';
// Written after every line, including the last, and on every platform.
constexpr std::string_view kLineEnd = "\r\n";

// Returns 0 when the whole is zero or negative, so empty totals print 0.0 instead of dividing by
// zero. For example, percentOf(25, 200) = 12.5 and percentOf(3, 0) = 0.
double percentOf(double part, double whole) { return whole > 0.0 ? 100.0 * part / whole : 0.0; }

template <typename T>
T valueAt(const std::vector<T>& values, std::size_t index) {
    // An index past the end yields a value-initialised T, so a result vector shorter than the
    // rate-flow or model list prints zero rows instead of reading out of range.
    return index < values.size() ? values[index] : T{};
}

// Splits the design notes at CR LF, LF or CR; a final line end adds no empty line.
std::vector<std::string> noteLines(const std::string& notes) {
    // An empty line in the middle is kept, so "a\n\nb" gives "a", "", "b". A CR LF pair counts as
    // one line end, so "a\r\nb\n" gives "a", "b". Empty notes give no lines at all.
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const char c = notes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            // Skips the LF of a CR LF pair so that it does not produce an extra empty line.
            if (c == '\r' && i + 1 < notes.size() && notes[i + 1] == '\n') ++i;
        } else {
            current += c;
        }
    }
    // Only a non-empty tail is added, which is why a final line end adds no empty line.
    if (!current.empty()) lines.push_back(current);
    return lines;
}

// Builds the report one line at a time.
class ReportBuilder {
public:
    // Holds a reference to the data, so the data must outlive the builder. ReportWriter::lines
    // satisfies this by building from a temporary.
    explicit ReportBuilder(const ReportData& data)
        : d_(data), words_(UnitWords::of(data.units)), metric_(data.units == UnitSystem::Metric) {}

    // The section order here is the order of the file. Build moves the collected lines out, so it
    // is meant to be called once per builder.
    std::vector<std::string> build() {
        titleAndProject();
        station();
        siteAndInfiltration();
        optionalInputs();
        loading();
        particles();
        rainfallTables();
        annualTables();
        lineResults(d_.mainLine);
        // The oil/sediment results repeat the main-line blocks. Their markers carry the line's
        // family code, which keeps them distinct.
        if (d_.oilLine) lineResults(*d_.oilLine);
        blank();
        add(FixedLine().tab(5).text("End of Simulation"));
        return std::move(lines_);
    }

private:
    void add(const FixedLine& line) { lines_.push_back(line.str()); }
    void add(std::string line) { lines_.push_back(std::move(line)); }
    void blank(int count = 1) {
        for (int i = 0; i < count; ++i) lines_.emplace_back();
    }
    // T5 label, T`column` value.
    void labelled(std::string_view label, std::string_view value, int column = 45) {
        add(FixedLine().tab(5).text(label).tab(column).text(value));
    }
    // Depths and intensities of the statistics: inches in, report unit out.
    double rainDepth(double inches) const { return metric_ ? inches * kMillimetresPerInch : inches; }

    void titleAndProject() {
        const ReportHeading& h = d_.heading;
        // The brand, edition and version are joined into one string before leftPad applies the
        // title width to all of it.
        add(FixedLine().tab(5).text(
            leftPad(h.brandName + " " + h.edition + " Sizing Program Version " + h.versionText, kTitleWidth)));
        blank();
        labelled("Country ", h.region, 20);
        blank();
        labelled("Date ", h.projectDate, 20);
        blank();
        labelled("Project Number ", h.projectNumber);
        labelled("Project Name ", h.projectName);
        labelled("Project Location ", h.projectLocation);
        labelled("Company ", h.designerCompany);
        labelled("Designer ", h.designerContact);
        blank();
        add(FixedLine().tab(5).text("Notes "));
        // Each note line is printed on its own line starting at column 5. With no notes, only the
        // "Notes " heading is printed.
        for (const std::string& note : noteLines(h.designNotes)) add(FixedLine().tab(5).text(note));
    }

    void station() {
        const ReportHeading& h = d_.heading;
        blank();
        labelled("Rainfall Station ", h.stationLocation);
        labelled("Rainfall File ", h.rainfallFileName);
        labelled("Latitude =", h.latitude);
        labelled("Longitude =", h.longitude);
        // Elevation uses width 8 with no decimals and is tabbed to column 43. This places its
        // digits near the column-45 values of the neighbouring lines.
        add(FixedLine().tab(5).text("Elevation =").tab(43).f(h.elevation, 8, 0).text(words_.length));
        add(FixedLine()
                .tab(5)
                .text("Rainfall Period of Record")
                .tab(45)
                .i(h.startYear, 4)
                .text(" to ")
                .i(h.endYear, 4));
        // This block is printed only when the caller set a constant intensity; otherwise the
        // period of record ends the station block.
        if (d_.constantIntensity) {
            blank();
            add(FixedLine().tab(5).text("Rainfall Intensity Option Chosen"));
            add(FixedLine().tab(5).text("Intensity =").tab(45).f(*d_.constantIntensity, 8, 2).text(words_.intensity));
        }
    }

    void siteAndInfiltration() {
        const SiteInputs& s = d_.site;
        blank();
        add(FixedLine().tab(5).text("Site Parameters"));
        blank();
        // Each value is formatted first, and the unit word is appended to it, before labelled()
        // places the combined text at column 45.
        labelled("Total Drainage Area", fixedF(s.totalArea, 10, 2) + std::string(words_.area));
        labelled("Total Imperviousness (%)", fixedF(s.imperviousnessPercent, 10, 2));
        labelled("Overland Flow Width", fixedF(s.width, 10, 0) + std::string(words_.length));
        labelled("Overland Slope (%)", fixedF(s.slopePercent, 10, 1));
        labelled("Impervious Depression Storage", fixedF(s.impDepressionStorage, 10, 3) + std::string(words_.depth));
        labelled("Pervious Depression Storage", fixedF(s.pervDepressionStorage, 10, 3) + std::string(words_.depth));
        labelled("Impervious Mannings n", fixedF(s.impManningN, 10, 3));
        labelled("Pervious Mannings n", fixedF(s.pervManningN, 10, 3));

        blank(2);
        add(FixedLine().tab(5).text("Infiltration Parameters"));
        blank();
        add(FixedLine().tab(5).text("Horton Infiltration Used"));
        labelled("Initial (Max) Infiltration Rate", fixedF(s.maxInfiltration, 10, 2) + std::string(words_.intensity));
        labelled("Final (Min) Infiltration Rate", fixedF(s.minInfiltration, 10, 2) + std::string(words_.intensity));
        labelled("Infiltration Decay Rate (1/sec) ", fixedF(s.decayRate, 10, 5));
        labelled("Infiltration Regeneration Rate (1/sec) ", fixedF(s.regenerationRate, 10, 3));

        // Only the start month decides whether this block is printed. The end month is printed as
        // given.
        if (d_.frozenStartMonth > 0) {
            blank();
            add(FixedLine().tab(5).text("No Infiltration During Winter Months Chosen"));
            add(FixedLine()
                    .tab(5)
                    .text("No infiltration for the months ")
                    .text(monthName9(d_.frozenStartMonth))
                    .text(" through ")
                    .text(monthName9(d_.frozenEndMonth)));
        }
        blank();
        // The value follows the label after a single skipped character instead of being tabbed to
        // a column.
        add(FixedLine().tab(5).text("Daily evaporation").skip(1).f(s.evaporation, 10, 3).text(words_.evaporation));
    }

    void optionalInputs() {
        // The brand name fills the device word of the splitter and maintenance sentences.
        const std::string& brand = d_.heading.brandName;
        // Each of the four optional blocks below depends only on its own field, so any combination
        // can appear in the report, in this order.
        if (d_.dryWeatherFlow > 0.0) {
            add(FixedLine().tab(5).text("Dry Weather Flow Chosen"));
            blank();
            add(FixedLine()
                    .tab(5)
                    .text("Dry weather (constant) flow of ")
                    .f(d_.dryWeatherFlow, 10, 3)
                    .text(words_.flow)
                    .text(" chosen"));
        }
        // The same limit is printed twice, once as the limit for conveyed flows and once for
        // by-passed flows.
        if (d_.diverterMaxFlow) {
            add(FixedLine().tab(5).text("Flow Splitting Upstream of the ").text(brand));
            blank();
            add(FixedLine()
                    .tab(5)
                    .text("All flows up to ")
                    .f(*d_.diverterMaxFlow, 10, 3)
                    .text(words_.flow)
                    .text(" conveyed to the ")
                    .text(brand));
            add(FixedLine()
                    .tab(5)
                    .text("All flows greater than ")
                    .f(*d_.diverterMaxFlow, 10, 3)
                    .text(words_.flow)
                    .text(" by-passed around the ")
                    .text(brand));
        }
        if (d_.maintenanceMonths > 0) {
            add(FixedLine()
                    .tab(5)
                    .text("Sediment build-up reduces the storage volume for")
                    .text(" settling calculations"));
            add(FixedLine()
                    .tab(5)
                    .text("A maintenance cycle of ")
                    .i(d_.maintenanceMonths, 5)
                    .text(" months was chosen"));
            add(FixedLine()
                    .tab(5)
                    .text("(The ")
                    .text(brand)
                    .text(" will be cleaned out every ")
                    .i(d_.maintenanceMonths, 5)
                    .text(" months)"));
        }
        // Points are printed in the order given, storage at column 5 and discharge at column 30,
        // each with 3 decimals.
        if (!d_.storageCurve.empty()) {
            add(FixedLine().tab(5).text("Upstream Quantity (Flow Control) Storage Chosen"));
            blank();
            add(FixedLine().tab(5).text("Storage - Discharge Curve"));
            add(FixedLine().tab(5).text("Storage").text(words_.storage).tab(30).text("Discharge").text(words_.flow));
            for (const StoragePoint& p : d_.storageCurve) {
                add(FixedLine().tab(5).f(p.storage, 10, 3).tab(30).f(p.discharge, 10, 3));
            }
        }
    }

    void loading() {
        const LoadingInputs& l = d_.loading;
        static constexpr std::string_view kBuildupSentence =
            "Buildup Washoff allocates more washoff in the rising limb of the hydrograph";
        static constexpr std::string_view kPowerSentence =
            "Power Washoff allocates more washoff in the peak of the hydrograph";
        blank(2);
        add(FixedLine().tab(5).text("TSS Loading Calculations"));
        blank();
        // Methods 0 and 2 print their coefficients and then the availability block with C at 3
        // decimals. Method 3 prints both sets of coefficients, the buildup exponents at 2
        // decimals, and C at 2 decimals. Method 1 has no availability block. Any other value
        // leaves only the section heading.
        switch (l.method) {
        case 1:
            add(FixedLine().tab(5).text("Event Mean Concentration Loading Chosen"));
            blank();
            add(FixedLine().tab(5).text("All flows will have a TSS concentration of ").f(l.emc, 10, 0).text(" mg/l"));
            break;
        case 0:
            add(FixedLine().tab(5).text("Buildup / Washoff Loading Chosen"));
            blank();
            add(FixedLine().tab(5).text(kBuildupSentence));
            blank();
            labelled("Target Event Mean Concentration (mg/l) ", fixedF(l.buildupEmc, 10, 0));
            labelled("Buildup Exponent ", fixedF(l.buildupPower, 10, 3));
            labelled("Washoff Exponent ", fixedF(l.washoffExponent, 10, 3));
            availability(3);
            break;
        case 2:
            add(FixedLine().tab(5).text("Power Washoff Loading Chosen"));
            blank();
            add(FixedLine().tab(5).text(kPowerSentence));
            blank();
            labelled("Washoff Factor ", fixedF(l.powerWashoffFactor, 10, 3));
            labelled("Washoff Exponent ", fixedF(l.powerWashoffExponent, 10, 3));
            availability(3);
            break;
        case 3:
            add(FixedLine().tab(5).text("Buildup / Washoff and Power Washoff Loading Chosen"));
            blank();
            add(FixedLine().tab(5).text(kBuildupSentence));
            add(FixedLine().tab(5).text(kPowerSentence));
            add(FixedLine()
                    .tab(5)
                    .text("Power Washoff will be used for months ")
                    .text(monthName9(l.powerWinterStartMonth))
                    .text("through ")
                    .text(monthName9(l.powerWinterEndMonth)));
            add(FixedLine().tab(5).text("Buildup / Washoff will be used for all other months"));
            blank();
            labelled("Target Event Mean Concentration (mg/l) ", fixedF(l.buildupEmc, 10, 0));
            labelled("Buildup Exponent ", fixedF(l.buildupPower, 10, 2));
            labelled("Washoff Exponent ", fixedF(l.washoffExponent, 10, 2));
            labelled("Power Washoff Factor ", fixedF(l.powerWashoffFactor, 10, 3));
            labelled("Power Washoff Exponent ", fixedF(l.powerWashoffExponent, 10, 3));
            availability(2);
            break;
        default:
            break;
        }
    }

    // Prints the size threshold and the formula, then A, B and C. The row for i carries
    // descriptive text at column 50 rather than a number.
    void availability(int decimalsOfC) {
        const LoadingInputs& l = d_.loading;
        add(FixedLine()
                .tab(5)
                .text("Availability Factors for Particles >= ")
                .tab(45)
                .f(l.availabilitySizeUm, 10, 0)
                .text(" um"));
        add(FixedLine().tab(5).text("Availability = A + Bi^C"));
        labelled("A = ", fixedF(l.availabilityA, 10, 3));
        labelled("B = ", fixedF(l.availabilityB, 10, 3));
        labelled("i = ", "rainfall intensity", 50);
        labelled("C = ", fixedF(l.availabilityC, 10, decimalsOfC));
    }

    // Rows are printed in vector order with fixed widths: the diameter and percent at 1 decimal,
    // the gravity at 2 and the velocity at 4. An empty vector prints only the headings.
    void particleTable(std::string_view title, const std::vector<ParticleRow>& rows) {
        add(FixedLine().tab(5).text(title));
        blank();
        add(FixedLine()
                .tab(5)
                .text("Diameter")
                .tab(15)
                .text("Percent")
                .tab(25)
                .text("Specific Gravity")
                .tab(43)
                .text("Settling Velocity"));
        add(FixedLine().tab(7).text("(um)").tab(17).text("(%)").tab(49).text(words_.velocity));
        for (const ParticleRow& p : rows) {
            // The conversion is done here because velocities are stored in m/s for both unit
            // systems, while the heading shows words_.velocity.
            const double velocity = metric_ ? p.settlingVelocityMps : p.settlingVelocityMps * kFeetPerMetre;
            add(FixedLine()
                    .tab(5)
                    .f(p.diameterUm, 6, 1)
                    .tab(16)
                    .f(p.percent, 5, 1)
                    .tab(29)
                    .f(p.specificGravity, 6, 2)
                    .tab(48)
                    .f(velocity, 6, 4));
        }
    }

    void particles() {
        blank(2);
        particleTable("Stormwater Particle Size Distribution Table", d_.stormwaterParticles);
        // The flocculation note is printed directly under the stormwater table and is not tied to
        // the sanding block.
        if (d_.flocculation) {
            add(FixedLine().tab(5).text("Flocculated settling assumed for particles <= 20 um"));
            blank();
        }
        // The sanding inputs and the winter-sand table are printed only when sanding was
        // simulated.
        if (d_.sanding) {
            const SandingInputs& s = *d_.sanding;
            add(FixedLine().tab(5).text("Winter Sanding on Impervious Area Chosen"));
            blank();
            add(FixedLine().tab(5).text("Winter sanding").f(s.sandLoad, 10, 1).text(words_.load));
            add(FixedLine()
                    .tab(5)
                    .text("Sanding operations occur during the months of ")
                    .text(monthName9(s.startMonth))
                    .text(" to ")
                    .text(monthName9(s.endMonth)));
            add(FixedLine()
                    .tab(5)
                    .text("Average winter precipitation during sanding period")
                    .f(s.winterPrecipitation, 10, 1)
                    .text(words_.depth));
            add(FixedLine().tab(5).text("Sanding concentration ").f(s.concentrationMgL, 10, 1).text(" mg/l"));
            blank();
            particleTable("Winter Sand Particle Size Distribution Table", s.particles);
        }
    }

    // A class table of the rainfall analysis: its heading (the classes' upper bounds in `boundUnit`, the
    // count column named `countWord`), then its rows between the "<marker> Start" and "<marker> End" lines.
    void classTable(std::string_view boundUnit, std::string_view countWord, const std::string& marker,
                    const std::array<RainfallClass, RainfallStatistics::kClassCount>& classes, std::int64_t totalCount,
                    double totalDepthIn) {
        add(FixedLine()
                .tab(5)
                .text("<")
                .text(boundUnit)
                .tab(15)
                .text(countWord)
                .tab(29)
                .text("%")
                .tab(35)
                .text("Vol")
                .text(words_.depth)
                .tab(49)
                .text("%"));
        // The marker lines are added as plain strings with no leading tab.
        add(marker + " Start");
        for (const RainfallClass& c : classes) {
            // Each class row holds five values: the upper bound, the count, the count's share of
            // totalCount, the depth, and the depth's share of totalDepthIn. Zero totals give 0.0
            // percentages through percentOf.
            std::string row = fixedF(rainDepth(c.upperBound), 6, 2);
            row += kTab + fixedI(c.count, 10);
            row += kTab + fixedF(percentOf(static_cast<double>(c.count), static_cast<double>(totalCount)), 10, 1);
            row += kTab + fixedF(rainDepth(c.depthIn), 10, 0);
            row += kTab + fixedF(percentOf(c.depthIn, totalDepthIn), 10, 1);
            add(std::move(row));
        }
        add(marker + " End");
    }

    // The years, totals and averages come from the statistics object rather than the heading's
    // StartYear/EndYear, so they reflect what was actually read.
    void rainfallTables() {
        const RainfallStatistics& r = d_.rainfall;
        const std::string depthWord(words_.depth);
        blank();
        add(FixedLine()
                .tab(5)
                .text("Rainfall records")
                .tab(49)
                .i(r.firstYearRead(), 4)
                .text(" to ")
                .i(r.lastYearRead(), 4));
        add(FixedLine().tab(5).text("Total rainfall period").tab(49).i(r.yearsRead(), 4).text(" years"));
        labelled("Total rainfall = ", fixedF(rainDepth(r.totalRainIn()), 8, 1) + depthWord);
        labelled("Average annual rainfall = ", fixedF(rainDepth(r.averageAnnualRainIn()), 8, 1) + depthWord);
        // The average is taken over the record's real length, which the line below states.
        labelled("Record length = ", fixedF(r.recordYears(), 8, 2) + " years (first to last month read)");

        blank();
        add(FixedLine().tab(5).text("Rainfall event analysis"));
        blank();
        add(FixedLine()
                .tab(5)
                .f(RainfallStatistics::kInterEventHours, 4, 1)
                .text(" hour inter event time used to determine # of events"));
        blank();
        // The event table takes its percentages against the event count and the event depth. The
        // intensity table below uses the positive-value count and the total rainfall instead.
        classTable(words_.depth, "Events", "Rainfall Event Analysis", r.eventClasses(), r.eventCount(),
                   r.eventDepthIn());
        blank();
        // This total is the event depth converted for metric reports, printed with no decimals.
        add(FixedLine().tab(5).text("Total rain").tab(40).f(rainDepth(r.eventDepthIn()), 10, 0).text(words_.depth));
        add(FixedLine().tab(5).text("Number of rain events =").tab(40).i(r.eventCount(), 10));

        blank(2);
        add(FixedLine().tab(5).text("Rainfall intensity analysis"));
        blank();
        add(FixedLine()
                .tab(5)
                .text("Average intensity = ")
                .f(rainDepth(r.averageIntensityInPerHour()), 6, 2)
                .skip(1)
                .text(words_.intensity));
        blank();
        classTable(words_.intensity, "Number", "Rainfall Intensity Analysis", r.intensityClasses(),
                   r.positiveValueCount(), r.totalRainIn());

        // Evaporation and infiltration are inch depths like the rainfall, so they pass through
        // rainDepth. The runoff percentage comes from the water balance, which is given the same
        // total rain.
        const WaterBalance& w = d_.waterBalance;
        blank();
        labelled("Total rainfall = ", fixedF(rainDepth(r.totalRainIn()), 8, 1) + depthWord, 30);
        labelled("Total evaporation =", fixedF(rainDepth(w.evaporationDepthIn()), 8, 1) + depthWord, 30);
        labelled("Total infiltration =", fixedF(rainDepth(w.infiltrationDepthIn()), 8, 1) + depthWord, 30);
        labelled("% Rainfall as runoff =", fixedF(w.percentRainfallAsRunoff(r.totalRainIn()), 8, 1) + " %", 30);
    }

    // The columns follow mainLine.models. Each year's vectors are indexed in that same model
    // order, and an entry missing from a year's vector prints as 0. `flow` selects the
    // runoff-captured percentages over the TSS removal percentages.
    void annualTable(std::string_view title, std::string_view marker, bool flow) {
        const std::vector<ModelResult>& models = d_.mainLine.models;
        add(FixedLine().tab(5).text(d_.heading.brandName).text(title));
        std::string header = FixedLine().tab(5).text("Year").str();
        // The header holds "Year" at column 5 followed by one tab-separated, padded model name per
        // column.
        for (const ModelResult& m : models) header += kTab + leftPad(m.name, kModelNameWidth);
        add(std::move(header));
        add(std::string(marker) + " Start");
        for (const AnnualRow& year : d_.annual.rows()) {
            std::string row = FixedLine().tab(5).i(year.year, 4).str();
            const std::vector<double>& values = flow ? year.runoffTreatedPercent : year.tssRemovalPercent;
            // Each percentage is printed at width 4 with no decimals.
            for (std::size_t m = 0; m < models.size(); ++m) row += kTab + fixedF(valueAt(values, m), 4, 0);
            add(std::move(row));
        }
        add(std::string(marker) + " End");
    }

    void annualTables() {
        // Without the flag, neither annual table is printed, even when `annual` holds rows.
        if (!d_.annualResults) return;
        blank();
        annualTable(" Annual Flow Capture Results", "Annual Flow", true);
        blank();
        annualTable(" Annual TSS Removal Results", "Annual TSS", false);
    }

    static std::string marker(const LineResults& line, std::string_view words) {
        // The main line has an empty code and gets the bare words. For example, with code "QLT"
        // the words "TSS Removal Start" become "QLT TSS Removal Start".
        return line.markerCode.empty() ? std::string(words) : line.markerCode + " " + std::string(words);
    }

    // Prints three tables that share the index of rateFlows: the hydrology table, the pollutograph
    // and the per-model removal splits. The rate-flow list sets the row count of all three.
    // Missing hydrology, pollutograph or split entries print as zeros.
    void lineResults(const LineResults& line) {
        const std::string flowWord(words_.flow);
        const std::string volumeWord(words_.volume);
        blank();
        add(FixedLine().tab(5).text("Average Event Mean Concentration for TSS (mg/l) = ").f(line.averageEmcMgL, 10, 1));
        blank(kBlankLinesBeforeResults);
        add(FixedLine().tab(5).text("TSS Removal Simulation Results Table"));
        blank();
        add(FixedLine()
                .tab(5)
                .text(d_.heading.brandName)
                .tab(20)
                .text("Treated Q")
                .tab(33)
                .text("% Runoff")
                .tab(45)
                .text("Tank TSS")
                .tab(58)
                .text("Overall TSS"));
        add(FixedLine()
                .tab(8)
                .text("Model")
                .tab(22)
                .text(flowWord)
                .tab(33)
                .text("Treated")
                .tab(44)
                .text("Removal (%)")
                .tab(58)
                .text("Removal (%)"));
        add(marker(line, "TSS Removal Start"));
        for (const ModelResult& m : line.models) {
            // The name goes through leftPad at the 9-character width, then through rightA at width
            // 10, before the tab-separated flow and percentage columns.
            std::string row = rightA(leftPad(m.name, kModelNameWidth), kModelNameWidth + 1);
            row += kTab + fixedF(m.treatedFlow, 6, 3);
            row += kTab + fixedF(m.runoffTreatedPercent, 5, 0);
            row += kTab + fixedF(m.tankRemovalPercent, 5, 0);
            row += kTab + fixedF(m.overallRemovalPercent, 5, 0);
            add(std::move(row));
        }
        add(marker(line, "TSS Removal End"));

        blank(kBlankLinesBeforeResults);
        add(FixedLine().tab(5).text("Hydrology Table - Volume of Runoff Treated vs By-Pass Flow Rate"));
        blank();
        add(FixedLine()
                .tab(7)
                .text("Treated Q")
                .tab(19)
                .text("Treated Vol")
                .tab(34)
                .text("Over Vol")
                .tab(49)
                .text("Tot Vol")
                .tab(60)
                .text("% Treated"));
        add(FixedLine()
                .tab(9)
                .text(flowWord)
                .tab(21)
                .text(volumeWord)
                .tab(35)
                .text(volumeWord)
                .tab(50)
                .text(volumeWord));
        add(marker(line, "Rainfall Runoff Analysis Start"));
        for (std::size_t i = 0; i < line.rateFlows.size(); ++i) {
            const HydrologyRow h = valueAt(line.hydrology, i);
            std::string row = fixedF(line.rateFlows[i], 8, 3);
            row += kTab + fixedF(h.treatedVolume, 13, 0);
            row += kTab + fixedF(h.overVolume, 13, 0);
            row += kTab + fixedF(h.totalVolume, 13, 0);
            // The percentage of volume treated is computed here from the row's volumes, rather
            // than stored, and is 0.0 when the total volume is zero.
            row += kTab + fixedF(percentOf(h.treatedVolume, h.totalVolume), 5, 1);
            add(std::move(row));
        }
        add(marker(line, "Rainfall Runoff Analysis End"));

        // This word stands alone on its line ahead of the pollutograph block.
        add("Flow");
        blank();
        // The four column titles are written over each other from column 5; the last one remains.
        add(FixedLine()
                .tab(5)
                .text("Influent Mass")
                .tab(5)
                .text("Effluent Mass")
                .tab(5)
                .text("Total Mass")
                .tab(5)
                .text("Annual Mass (%)"));
        add(marker(line, "Pollutograph Start"));
        for (std::size_t i = 0; i < line.rateFlows.size(); ++i) {
            const PollutographRow p = valueAt(line.pollutograph, i);
            std::string row = fixedF(line.rateFlows[i], 8, 3);
            row += kTab + fixedF(p.massUpToKg, 13, 0);
            row += kTab + fixedF(p.massAboveKg, 13, 0);
            row += kTab + fixedF(p.totalMassKg, 13, 0);
            // The last column is the share of the total TSS mass carried by flows up to this rate.
            // For example, 600 kg of 800 kg prints 75.0.
            row += kTab + fixedF(percentOf(p.massUpToKg, p.totalMassKg), 8, 1);
            add(std::move(row));
        }
        add(marker(line, "Pollutograph End"));

        add(marker(line, "Percent TSS Treated Start"));
        std::string header = "FLOW";
        for (const ModelResult& m : line.models)
            header += kTab + rightA(leftPad(m.name, kModelNameWidth), kModelNameWidth + 1);
        add(std::move(header));
        // Each row holds the rate flow followed by three values per model: the mass removed up to
        // the rate, the mass removed above it, and the model's total mass, in catalogue order.
        for (std::size_t i = 0; i < line.rateFlows.size(); ++i) {
            std::string row = fixedF(line.rateFlows[i], 8, 3);
            for (const ModelResult& m : line.models) {
                const RemovalSplit s = valueAt(m.removalByRate, i);
                row += kTab + fixedF(s.removedUpToKg, 13, 2);
                row += kTab + fixedF(s.removedAboveKg, 13, 2);
                row += kTab + fixedF(s.totalMassKg, 13, 2);
            }
            add(std::move(row));
        }
        add(marker(line, "Percent TSS Treated End"));
    }

    // This reference is read by every section method.
    const ReportData& d_;
    // Holds the unit words for the report's unit system, chosen once in the constructor.
    const UnitWords words_;
    // Selects the metric conversions for rain depths and the US conversion for settling
    // velocities.
    const bool metric_;
    // Filled in section order and moved out by build().
    std::vector<std::string> lines_;
};

} // namespace

// Each element is one report line without its line end.
std::vector<std::string> ReportWriter::lines(const ReportData& data) { return ReportBuilder(data).build(); }

// Every line, the last included, is followed by CR LF.
std::string ReportWriter::text(const ReportData& data) {
    std::string text;
    for (const std::string& line : lines(data)) {
        text += line;
        text += kLineEnd;
    }
    return text;
}

// Returns an empty string on success; otherwise it returns a message naming the path and, where
// known, the system's reason. The text is built before the file is opened, so a failure while
// building leaves any existing file untouched.
std::string ReportWriter::writeFile(const std::string& path, const ReportData& data) {
    try {
        const std::string content = text(data);
        // Binary mode writes the CR LF endings byte for byte with no newline translation, and
        // trunc replaces any earlier content.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        if (!out) return "Cannot create the report file \"" + path + "\": " + std::strerror(errno);
        // Clearing errno first means a failure without a system reason produces the message with
        // no stale reason appended.
        errno = 0;
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.close();
        // The system's reason of a failed write or close ("No space left on device").
        if (!out)
            return "Cannot write the report file \"" + path + "\"" +
                   (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string());
        return {};
    } catch (const std::exception& e) {
        return "Cannot write the report file \"" + path + "\": " + e.what();
    }
}

} // namespace sedsim::report
