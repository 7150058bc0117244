/*
 * Builds the values that fill the report templates' placeholders from the project, the
 * distributor's brand and contact line, the statistics in the simulation's report file, the
 * catalogue's model names and a few fixed dimensions. BuildPlaceholderMap reads the report file
 * first and gives nothing when that read fails; it then adds each entry in a fixed order to a
 * PlaceholderMap. That map is a list searched front to back, where adding a placeholder again
 * overwrites its value in place. Values keep their variant type until PlaceholderText turns each
 * one into text, so numbers are formatted in one place.
 */
#include "core/reports/PlaceholderMap.h"

#include "core/project/NumberFormat.h"
#include "core/project/Project.h"
#include "core/project/Units.h"
#include "core/run/ReportSections.h"
#include "core/startup/EditionSettings.h"

#include <QFile>
#include <QLocale>
#include <QTextStream>

#include <cmath>

namespace tarnsize {

namespace {

const QString kNotAvailable = QStringLiteral("N/A");

// Project texts left blank read "N/A" in the report rather than leaving a gap after their label.
QString OrNotAvailable(const QString& text) { return text.isEmpty() ? kNotAvailable : text; }

// Options 1 to 3 name their washoff methods; 0 and any other number fall to the default caption,
// so an unknown option still prints a method.
QString LoadingFunctionCaption(int option) {
    switch (option) {
    case 1:
        return QStringLiteral("Event Mean Concentration (EMC)");
    case 2:
        return QStringLiteral("Power Washoff");
    case 3:
        return QStringLiteral("Power Washoff (Winter Only)");
    default:
        return QStringLiteral("Buildup / Washoff");
    }
}

// Uses the C locale, so the names are English whatever the system language; 0, 13 or a negative
// month gives an empty text.
QString MonthText(int month) { return month >= 1 && month <= 12 ? QLocale::c().monthName(month) : QString(); }

// "November to March", or `none` when the months are not set.
QString MonthRangeText(int first, int last, const QString& none) {
    // Both ends must be valid months: first 11 and last 3 give "November to March", while first 0
    // (not set) gives `none` even if `last` is valid.
    const QString from = MonthText(first), to = MonthText(last);
    if (from.isEmpty() || to.isEmpty()) return none;
    return from + QStringLiteral(" to ") + to;
}

// The text is trimmed and parsed first; empty or non-numeric text gives "N/A" in both unit
// systems. US projects get the text back as typed (trimmed, not reformatted), so "1200.50" stays
// "1200.50"; other units get the parsed feet converted and rounded to a whole number.
QString ElevationInReportUnits(const Project& p) {
    const QString feet = p.ElevationText.trimmed();
    bool ok = false;
    const double value = feet.toDouble(&ok);
    if (feet.isEmpty() || !ok) return kNotAvailable;
    if (p.Units == QLatin1String("US")) return feet;
    return QString::number(std::lround(value * kMetresPerFoot)); // whole metres, as the station list shows them
}

// SkipEmpty makes leading and repeated spaces count for nothing: "  42.5  in" gives "42.5", and
// text of only spaces gives an empty string.
QString FirstWord(const QString& text) { return text.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty); }

// How a statistic is taken from the text after the "=" sign.
enum class Take { FirstWord, Whole, BeforePercent };

// One row of the statistics table: the text a report-file line must contain, the placeholder it
// fills and how its value is cut from the text after "=".
struct StatisticLabel {
    const char* label;
    const char* placeholder;
    Take take;
};

// In the order the labels are tested: a line is used for the first label it contains.
constexpr StatisticLabel kStatistics[] = {
    {"Total rainfall =", "@RainTot@", Take::FirstWord},
    {"Average annual rainfall", "@RainAvg@", Take::FirstWord},
    {"Number of rain events", "@RainEvts@", Take::Whole},
    {"Average intensity", "@RainAvgIntensity@", Take::FirstWord},
    {"Total evaporation", "@TotEvp@", Take::FirstWord},
    {"Total infiltration", "@TotInfil@", Take::FirstWord},
    {"Rainfall as runoff", "@PctRO@", Take::BeforePercent},
    {"Average Event Mean Concentration for TSS", "@EmcTssAvg@", Take::Whole},
    // The length of record the average annual rainfall is taken over, years.
    {"Record length =", "@RainRecordYears@", Take::FirstWord},
};

} // namespace

// The first three tests cover QString, float and int, so the final std::get can only meet the bool
// alternative. Floats go through FileNumberText and ints through QString::number, which prints
// 1500 as "1500" with no group separator.
QString PlaceholderText(const PlaceholderValue& value) {
    if (const auto* text = std::get_if<QString>(&value)) return *text;
    if (const auto* number = std::get_if<float>(&value)) return FileNumberText(*number);
    if (const auto* whole = std::get_if<int>(&value)) return QString::number(*whole);
    return std::get<bool>(value) ? QStringLiteral("True") : QStringLiteral("False");
}

// Linear search keeps insertion order and makes a repeated placeholder update its existing entry,
// so the map's order is that of first insertion.
void PlaceholderMap::add(const QString& placeholder, const PlaceholderValue& value) {
    for (auto& entry : entries_) {
        if (entry.first == placeholder) {
            entry.second = value;
            return;
        }
    }
    // A placeholder not yet present goes at the end; entries() hands this order to the replacement
    // loop.
    entries_.push_back({placeholder, value});
}

// Returns the formatted text, not the variant, so callers such as BuildPlaceholderMap can parse it
// again; nullopt tells "absent" apart from an empty value.
std::optional<QString> PlaceholderMap::text(const QString& placeholder) const {
    for (const auto& entry : entries_) {
        if (entry.first == placeholder) return PlaceholderText(entry.second);
    }
    return std::nullopt;
}

// Reads the whole file into memory before any matching, so the last line can be dropped first.
std::optional<QList<std::pair<QString, QString>>> ReadReportStatistics(const QString& reportFilePath) {
    QFile file(reportFilePath);
    if (OpenRegularFile(file, kReportFileLimit)) return std::nullopt;
    QTextStream in(&file);
    QStringList lines;
    while (!in.atEnd()) lines << in.readLine();
    if (!lines.isEmpty()) lines.removeLast(); // the last line is never examined

    // values starts with one entry per table row, in table order, each with an empty text, so an
    // unmatched label still yields its placeholder with "" and the result's order never depends on
    // the file.
    QList<std::pair<QString, QString>> values;
    // found[i] keeps the first matching line's value; later lines with the same label are ignored.
    QList<bool> found;
    for (const StatisticLabel& s : kStatistics) {
        values.push_back({QString::fromLatin1(s.placeholder), QString()});
        found.push_back(false);
    }
    // For each line, labels are tried in table order and only the first one the line contains is
    // used.
    for (const QString& line : lines) {
        for (qsizetype i = 0; i < qsizetype(std::size(kStatistics)); ++i) {
            if (!line.contains(QLatin1String(kStatistics[i].label))) continue;
            if (!found[i]) {
                // The value is taken after the line's first "=": with "Rainfall as runoff = 45.2
                // %" the text after it is "45.2 %", and BeforePercent cuts that to "45.2". A line
                // with no "=" gives an empty value, which still counts as found.
                const qsizetype equals = line.indexOf(QLatin1Char('='));
                const QString after = equals < 0 ? QString() : line.mid(equals + 1).trimmed();
                QString value;
                switch (kStatistics[i].take) {
                case Take::FirstWord:
                    value = FirstWord(after);
                    break;
                case Take::Whole:
                    value = after;
                    break;
                case Take::BeforePercent:
                    value = after.section(QLatin1Char('%'), 0, 0).trimmed();
                    break;
                }
                values[i].second = value;
                found[i] = true;
            }
            // The break runs even when the label was already found, so a repeated line cannot fill
            // a later label it also happens to contain.
            break;
        }
    }
    return values;
}

// An empty brand in the edition settings falls back to the fixed name; the same function is used
// for the body and for the header text, so both always agree.
QString ReportBrandName(const EditionSettings& edition) {
    return edition.BrandName.isEmpty() ? QStringLiteral("Brennex") : edition.BrandName;
}

std::optional<PlaceholderMap> BuildPlaceholderMap(const Project& p, const EditionSettings& edition,
                                                  const QString& reportFilePath) {
    // The report file is read before any entry is built; if it cannot be opened, the whole map is
    // abandoned and the caller reports the file as missing.
    const auto statistics = ReadReportStatistics(reportFilePath);
    if (!statistics) return std::nullopt;
    const UnitLabels labels = LabelsFor(p);
    const bool us = p.Units == QLatin1String("US");
    const bool runoffObjective = p.OptionalObjectiveType == kObjectiveRunoffVolume;
    const QString brand = ReportBrandName(edition);
    QString contactLine = edition.ContactLine;
    // "\r\n" is replaced before "\n": done the other way round, a Windows line break would leave a
    // stray "\r" ahead of the two spaces. The placeholder's text stays on one line either way.
    contactLine.replace(QStringLiteral("\r\n"), QStringLiteral("  ")).replace(QLatin1Char('\n'), QStringLiteral("  "));

    PlaceholderMap map;
    map.add(QStringLiteral("@TarnvaleBuildNum@"), p.VersionText);
    map.add(QStringLiteral("@ProductName@"), brand);
    map.add(QStringLiteral("@ProductNameCaps@"), brand.toUpper());
    map.add(QStringLiteral("@ProjectName@"), OrNotAvailable(p.ProjectName));
    map.add(QStringLiteral("@ProjectNumber@"), OrNotAvailable(p.ProjectNumber));
    map.add(QStringLiteral("@ProjectLocation@"), OrNotAvailable(p.ProjectLocation));
    map.add(QStringLiteral("@ProjectCompany@"), OrNotAvailable(p.DesignerCompany));
    map.add(QStringLiteral("@ProjectDate@"), OrNotAvailable(p.ProjectDate));
    map.add(QStringLiteral("@ProjectContact@"), OrNotAvailable(p.DesignerContact));
    map.add(QStringLiteral("@ProjectNotes@"), OrNotAvailable(p.DesignNotes));
    map.add(QStringLiteral("@TargetTSS@"), p.TargetTss);
    // Both runoff-objective entries are empty text without that objective, so template text around
    // them shows nothing. "@TargetOptional@" otherwise keeps its float type and is formatted like
    // the other numbers.
    map.add(QStringLiteral("@TargetOptionalText@"), runoffObjective ? QStringLiteral("Runoff Volume (%)") : QString());
    map.add(QStringLiteral("@TargetOptional@"),
            runoffObjective ? PlaceholderValue(p.OptionalObjectiveValue) : PlaceholderValue(QString()));
    map.add(QStringLiteral("@PartSizeDistName@"), p.PsdName);
    map.add(QStringLiteral("@RainGage@"), p.StationLocation.trimmed());
    map.add(QStringLiteral("@RainState@"), p.StationCode.trimmed());
    map.add(QStringLiteral("@ProductReseller@"), contactLine);
    map.add(QStringLiteral("@DrainArea@"), p.TotalArea);
    // The project keeps a fraction; the report shows a percentage, so 0.65 is written as 65.
    map.add(QStringLiteral("@Imperv@"), p.ImperviousFraction * 100.0f);
    map.add(QStringLiteral("@ArW@"), p.Width);
    map.add(QStringLiteral("@Slp@"), p.Slope);
    map.add(QStringLiteral("@ImD@"), p.ImpDepressionStorage);
    map.add(QStringLiteral("@PrvD@"), p.PervDepressionStorage);
    map.add(QStringLiteral("@ImM@"), p.ImpManningN);
    map.add(QStringLiteral("@PvM@"), p.PervManningN);
    map.add(QStringLiteral("@MxIn@"), p.MaxInfiltration);
    map.add(QStringLiteral("@MnIn@"), p.MinInfiltration);
    map.add(QStringLiteral("@DcRt@"), p.DecayRate);
    map.add(QStringLiteral("@Rgn@"), p.RegenerationRate);
    map.add(QStringLiteral("@Evp@"), p.Evaporation);
    // Only an exact zero counts as no dry-weather flow; any other value, even a tiny one, prints
    // "Yes".
    map.add(QStringLiteral("@DryF@"), p.DryWeatherFlow != 0.0f ? QStringLiteral("Yes") : QStringLiteral("No"));
    map.add(QStringLiteral("@MntFrq@"), static_cast<int>(p.MaintenanceMonths));
    QString stationId = p.StationId;
    while (stationId.startsWith(QLatin1Char(' '))) stationId.remove(0, 1);
    map.add(QStringLiteral("@RainID@"), stationId);
    map.add(QStringLiteral("@RainFile@"), p.RainfallFileName);
    map.add(QStringLiteral("@RnStYr@"), static_cast<int>(p.StartYear));
    map.add(QStringLiteral("@RnEndYr@"), static_cast<int>(p.EndYear));
    // Both years count: a record from 1988 to 1997 gives 10.
    map.add(QStringLiteral("@RainYrs@"), static_cast<int>(p.EndYear - p.StartYear + 1));
    // The station's elevation in the report's length unit (the project keeps feet); what the
    // catalogue does not know reads "N/A".
    map.add(QStringLiteral("@RainElev@"), ElevationInReportUnits(p));
    map.add(QStringLiteral("@RainLat@"), OrNotAvailable(p.Latitude.trimmed()));
    map.add(QStringLiteral("@RainLong@"), OrNotAvailable(p.Longitude.trimmed()));
    // A bool entry, written as "True" or "False"; any start month above 0 counts as a winter
    // period.
    map.add(QStringLiteral("@Wntr@"), p.FrozenStartMonth > 0);
    map.add(QStringLiteral("@FrozenMonths@"),
            MonthRangeText(p.FrozenStartMonth, p.FrozenEndMonth, QStringLiteral("No")));
    map.add(QStringLiteral("@TssLoadingFunction@"), LoadingFunctionCaption(p.LoadingOption));
    map.add(QStringLiteral("@BWEMC@"), p.BuildupEmc);
    map.add(QStringLiteral("@BU@"), p.BuildupPower);
    map.add(QStringLiteral("@WO@"), p.WashoffExponent);
    map.add(QStringLiteral("@AvlF@"), p.AvailabilitySize);
    map.add(QStringLiteral("@cA@"), p.AvailabilityA);
    map.add(QStringLiteral("@cB@"), p.AvailabilityB);
    map.add(QStringLiteral("@cC@"), p.AvailabilityC);
    map.add(QStringLiteral("@KPOW@"), p.PowerWashoffFactor);
    map.add(QStringLiteral("@POWPF@"), p.PowerWashoffExponent);
    map.add(QStringLiteral("@PSTRT@"), MonthText(p.PowerWinterStartMonth));
    map.add(QStringLiteral("@PSTOP@"), MonthText(p.PowerWinterEndMonth));
    map.add(QStringLiteral("@PowerMonths@"),
            MonthRangeText(p.PowerWinterStartMonth, p.PowerWinterEndMonth, QStringLiteral("None")));
    map.add(QStringLiteral("@EMC@"), p.Emc);
    map.add(QStringLiteral("@AreaU@"), BareUnit(labels.AreaLabel));
    map.add(QStringLiteral("@DepthU@"), BareUnit(labels.DepthLabel));
    map.add(QStringLiteral("@StorU@"), BareUnit(labels.StorageLabel));
    map.add(QStringLiteral("@IntensU@"), BareUnit(labels.IntensityLabel));
    map.add(QStringLiteral("@LenU@"), BareUnit(labels.LengthLabel));
    map.add(QStringLiteral("@EvapU@"), BareUnit(labels.EvaporationLabel));
    map.add(QStringLiteral("@MassU@"), BareUnit(labels.MassLabel));
    map.add(QStringLiteral("@VelU@"), BareUnit(labels.VelocityLabel));
    // Metric reports use "L/s" regardless of the flow label, which matches FlowUnitsToExternal's
    // conversion of the tables' flows.
    map.add(QStringLiteral("@FlowU@"), us ? BareUnit(labels.FlowLabel) : QStringLiteral("L/s"));
    map.add(QStringLiteral("@VolU@"),
            p.Units == QLatin1String("Metric") ? QStringLiteral("m³") : QStringLiteral("ft³"));
    // The distribution the run used (a fixed "Fine Distribution" would name the wrong one).
    map.add(QStringLiteral("@PartSizeDist@"), p.PsdName);
    // The statistics come after every project entry, so they cannot overwrite a project value
    // unless a placeholder name repeats.
    for (const auto& [placeholder, value] : *statistics) map.add(placeholder, value);
    // The period the average annual rainfall is taken over, to one decimal (9.08 years of a record
    // of 1988 to 1997 read "9.1"); the calendar years when the report file does not state it.
    bool ok = false;
    const double recordYears = map.text(QStringLiteral("@RainRecordYears@")).value_or(QString()).toDouble(&ok);
    // A second add of the same placeholder replaces its value in place, so the entry keeps the
    // position the statistics gave it.
    map.add(QStringLiteral("@RainRecordYears@"), ok && recordYears > 0 ? QString::number(recordYears, 'f', 1)
                                                                       : QString::number(p.EndYear - p.StartYear + 1));
    return map;
}

QList<std::pair<QString, QString>> ModelRangePlaceholders(const Project& p) {
    // Numbers run from 1; 0, a negative number or anything above kMaxMainModels give an empty
    // name, so an unset SecondRangeStart or ModelCount leaves its placeholder blank.
    auto model = [&p](int number) {
        return number >= 1 && number <= kMaxMainModels ? p.ModelNames[number - 1] : QString();
    };
    QList<std::pair<QString, QString>> values{{QStringLiteral("@Inlet@"), model(1)},
                                              {QStringLiteral("@InLFr@"), model(2)},
                                              {QStringLiteral("@InLFr2@"), model(p.SecondRangeStart)},
                                              {QStringLiteral("@InLTo@"), model(9)},
                                              {QStringLiteral("@LastModel@"), model(p.ModelCount)}};
    // The third range exists only in a catalogue of 12 models; otherwise its names are left empty
    // rather than showing the placeholders.
    const bool thirdRange = p.ModelCount == 12;
    // Both ends of the third range are blank unless the catalogue holds exactly 12 models; then
    // they name models 10 and 12.
    values.push_back({QStringLiteral("@SerFr@"), thirdRange ? model(10) : QString()});
    values.push_back({QStringLiteral("@SerTo@"), thirdRange ? model(12) : QString()});
    return values;
}

// The dimensions are fixed millimetre values, not taken from the project; only the unit system
// changes how they print.
QList<std::pair<QString, QString>> DimensionPlaceholders(const Project& p) {
    // Inlet and outlet details, millimetres.
    const std::pair<const char*, int> dimensions[] = {
        {"@SI1@", 75}, {"@SI2@", 25}, {"@SI3@", 75}, {"@MI1@", 75}, {"@MI2@", 75}};
    const bool metric = p.Units == QLatin1String("Metric");
    QList<std::pair<QString, QString>> values;
    for (const auto& [name, millimetres] : dimensions) {
        // Outside metric units each value is divided by kMillimetresPerInch and rounded to the
        // nearest whole inch, then cast to int for printing.
        const int shown = metric ? millimetres : static_cast<int>(std::lround(millimetres / kMillimetresPerInch));
        values.push_back({QString::fromLatin1(name), QString::number(shown)});
    }
    // The unit text matches the branch taken above, so values and unit always agree.
    values.push_back({QStringLiteral("@DimU@"), metric ? QStringLiteral("mm") : QStringLiteral("in.")});
    return values;
}

} // namespace tarnsize
