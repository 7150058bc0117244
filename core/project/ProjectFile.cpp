/*
 * Turns a project into its project file and back. LineWriter gathers one line per value, and
 * ProjectFileText fills it in the fixed layout order; WriteProjectFile encodes that text as
 * Windows-1252 and saves it in one piece. ReadProjectFile splits the decoded file into lines and
 * hands them to LineReader, which takes them one at a time and checks each value as it goes. The
 * first fault is stored, and every later take then fails, so the long &&/|| chains stop at that
 * line. readBody must take the fields in exactly the order ProjectFileText writes them, so a new
 * field has to be added to both.
 */
#include "core/project/ProjectFile.h"

#include "core/common/RegularFile.h"
#include "core/common/SaveWholeFile.h"
#include "core/project/NumberFormat.h"
#include "core/project/TextEncoding.h"
#include "core/project/Units.h"
#include "core/project/ValueBounds.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarnsize {
namespace {

// Serves both as the file's line end and as the paragraph break inside messages.
const QString kCrLf = QStringLiteral("\r\n");
const QString kCantRead = QStringLiteral("Can't read project file:");
// A project file is a few kilobytes: 4 MB holds every line at its longest.
const FileLimit kProjectFileLimit{4 * kBytesPerMegabyte, QStringLiteral("project file")};
// Used only for the two path lines, in place of the shorter kMaxProjectTextChars.
constexpr int kMaxPathChars = 4096;                            // characters of a path (the system's longest)
constexpr int kFirstRecordYear = 1000, kLastRecordYear = 9999; // a record's year field has four digits

// ---------------------------------------------------------------------------------------------------
// Writing

class LineWriter {
public:
    // A text line; a line break inside it would shift every later line, so breaks become blanks.
    void text(const QString& value) {
        QString line = value;
        // The CR LF pair is replaced first so that it becomes one blank, not two: "a\r\nb" gives
        // "a b".
        line.replace(kCrLf, QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
        lines_ << line;
    }
    void number(float value) { lines_ << FileNumberText(value); }
    void integer(int32_t value) { lines_ << QString::number(value); }
    // Every line ends with CR LF, the last one included; the reader drops the empty piece that
    // follows the final break.
    QString joined() const { return lines_.join(kCrLf) + kCrLf; }

private:
    QStringList lines_;
};

// ---------------------------------------------------------------------------------------------------
// Reading: every value is checked while the file's lines are taken in layout order.

class LineReader {
public:
    // The path serves only to name the file in fault messages.
    LineReader(QStringList lines, QString path) : lines_(std::move(lines)), path_(std::move(path)) {}

    bool failed() const { return error_.has_value(); }
    const Message& error() const { return *error_; }
    // The 1-based number of the next line to be taken, since next_ counts the lines taken so far.
    int lineNumber() const { return next_ + 1; }

    // A text line of at most `maxChars` characters (a longer one is refused, not cut: what the file
    // says is kept or nothing is).
    bool text(QString& out, const QString& field, int maxChars = kMaxProjectTextChars) {
        // take fails at once when an earlier fault is stored, so nothing more is read.
        if (!take(field)) return false;
        // size() counts UTF-16 code units, so a character outside the BMP counts as two.
        if (current_.size() > maxChars)
            return fail(field, QStringLiteral("%1 characters, more than the %2 a project keeps")
                                   .arg(current_.size())
                                   .arg(maxChars));
        out = current_;
        return true;
    }
    bool skip(const QString& field) { return take(field); }
    // The text of the line just taken.
    const QString& lastText() const { return current_; }
    bool number(float& out, const QString& field, bool blankIsZero = false) {
        if (!take(field)) return false;
        // Blanks around the value are accepted, and the C locale makes "." the decimal point
        // whatever the system locale is.
        const QString t = current_.trimmed();
        // In the shown code, only OptionalObjectiveValue lets a blank line stand for 0.
        if (blankIsZero && t.isEmpty()) {
            out = 0.0f;
            return true;
        }
        bool ok = false;
        const double value = QLocale::c().toDouble(t, &ok);
        // Refuses NaN, infinities and magnitudes beyond float, so the cast below cannot overflow:
        // "1e39" parses as a double but is above float's maximum of about 3.4e38.
        if (!ok || !std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
            return fail(field, QStringLiteral("\"%1\" is not a number").arg(shown()));
        out = static_cast<float>(value);
        return true;
    }
    // A number line within [lo, hi] (a value outside is refused with its bounds).
    bool number(float& out, const QString& field, double lo, double hi) {
        if (!number(out, field)) return false;
        if (out < lo || out > hi) return fail(field, outside(lo, hi));
        return true;
    }
    // A number line that may not be negative.
    bool notNegative(float& out, const QString& field) {
        // Because hi is float's maximum, outside() sees no upper bound and words the fault as "-2
        // is below 0".
        return number(out, field, 0.0, std::numeric_limits<float>::max());
    }
    // A number line above 0 (a surface without roughness cannot be routed).
    bool positive(float& out, const QString& field) {
        if (!number(out, field)) return false;
        // Zero and negative values are refused; NaN cannot get here because number() already
        // refuses it.
        if (!(out > 0.0f)) return fail(field, QStringLiteral("%1 is not above 0").arg(current_.trimmed()));
        return true;
    }
    // A number line within its physical bound, in the file's unit system `units`.
    bool bounded(float& out, const ValueBound& bound, const QString& units) {
        if (!number(out, QLatin1String(bound.field))) return false;
        // OutsideBound is given the raw line and the units, and its wording becomes the reason
        // under the bound's field name.
        if (auto fault = OutsideBound(bound, out, units, current_)) return fail(QLatin1String(bound.field), *fault);
        return true;
    }
    // An integer line within its bound (months).
    bool boundedInteger(int32_t& out, const ValueBound& bound, const QString& units) {
        if (!integer(out, QLatin1String(bound.field))) return false;
        if (auto fault = OutsideBound(bound, out, units, current_)) return fail(QLatin1String(bound.field), *fault);
        return true;
    }
    // The minimum infiltration rate just taken is not above the maximum.
    bool infiltrationInOrder(float minRate, float maxRate, const QString& units) {
        // Called right after MinInfiltration is read, so the message carries that line's number
        // and field, although the fault involves both rates.
        if (auto fault = InfiltrationRatesOutOfOrder(minRate, maxRate, units))
            return fail(QLatin1String(kMinInfiltrationBound.field), *fault);
        return true;
    }
    // A year line: 0 (no station chosen yet) or a year of a record's four-digit year field.
    bool year(int32_t& out, const QString& field) {
        if (!integer(out, field)) return false;
        // 0 passes, because it marks that no station has been chosen yet.
        if (out != 0 && (out < kFirstRecordYear || out > kLastRecordYear))
            return fail(field, QStringLiteral("%1 is no year of a rainfall record (0, or %2 to %3)")
                                   .arg(out)
                                   .arg(kFirstRecordYear)
                                   .arg(kLastRecordYear));
        return true;
    }
    // An integer line: a number rounded to the nearest integer (halves to even), within [lo, hi].
    bool integer(int32_t& out, const QString& field, int64_t lo = std::numeric_limits<int32_t>::min(),
                 int64_t hi = std::numeric_limits<int32_t>::max()) {
        if (!take(field)) return false;
        bool ok = false;
        const double value = QLocale::c().toDouble(current_.trimmed(), &ok);
        if (!ok || !std::isfinite(value))
            return fail(field, QStringLiteral("\"%1\" is not a whole number").arg(shown()));
        // With the default rounding mode, "2.5" gives 2 and "3.5" gives 4. The range is checked on
        // the double, so "3e9" is refused before any cast to int32.
        const double whole = std::nearbyint(value);
        if (whole < static_cast<double>(lo) || whole > static_cast<double>(hi))
            return fail(field, outside(static_cast<double>(lo), static_cast<double>(hi)));
        out = static_cast<int32_t>(whole);
        return true;
    }
    bool integer16(int16_t& out, const QString& field, int64_t lo = std::numeric_limits<int16_t>::min(),
                   int64_t hi = std::numeric_limits<int16_t>::max()) {
        int32_t value = 0;
        // integer() checks the int16 range, so the narrowing cast cannot wrap: 40000 is refused as
        // "outside -32768 to 32767".
        if (!integer(value, field, lo, hi)) return false;
        out = static_cast<int16_t>(value);
        return true;
    }
    // The fault of a value outside [lo, hi]; a bound at the type's limit is left unsaid.
    QString outside(double lo, double hi) const {
        const QString v = current_.trimmed();
        // A bound at or beyond int32's limits counts as no bound. When neither side counts as a
        // bound, as with integer()'s defaults, the full range is still printed.
        const bool noUpper = hi >= static_cast<double>(std::numeric_limits<int32_t>::max());
        const bool noLower = lo <= static_cast<double>(std::numeric_limits<int32_t>::min());
        if (noUpper && !noLower) return QStringLiteral("%1 is below %2").arg(v).arg(lo);
        if (noLower && !noUpper) return QStringLiteral("%1 is above %2").arg(v).arg(hi);
        return QStringLiteral("%1 is outside %2 to %3").arg(v).arg(lo).arg(hi);
    }
    // The end year just taken comes no earlier than the start year.
    bool yearsInOrder(int32_t startYear, int32_t endYear) {
        if (endYear >= startYear) return true;
        // The message names the EndYear line, which is the last one taken.
        return fail(QStringLiteral("EndYear"), QStringLiteral("%1 is before StartYear %2").arg(endYear).arg(startYear));
    }
    // Reports a fault of the line just taken.
    bool fail(const QString& field, const QString& reason) {
        // next_ is the number of the last line taken, so the message cites it. The title is left
        // empty.
        error_ = Message{QString(),
                         kCantRead + kCrLf + kCrLf + path_ + kCrLf + kCrLf +
                             QStringLiteral("Line %1 (%2): %3.").arg(next_).arg(field, reason),
                         MessageIcon::Warning};
        return false;
    }

private:
    // The line just taken as a message quotes it: its start, when it is long.
    QString shown() const {
        // Keeps a message short when a long line, such as the notes, is quoted.
        constexpr int kQuotedChars = 60;
        return current_.size() > kQuotedChars ? current_.left(kQuotedChars) + QStringLiteral("...") : current_;
    }
    bool take(const QString& field) {
        if (error_) return false;
        if (next_ >= lines_.size()) {
            ++next_;
            return fail(field, QStringLiteral("the file ends before this line"));
        }
        // Each line is taken exactly once, in order; there is no going back.
        current_ = lines_.at(next_++);
        return true;
    }

    QStringList lines_;
    QString path_;
    int next_ = 0; // lines taken so far (the last taken line's 1-based number)
    QString current_;
    // Once set, the fault makes every later take fail, so only the first fault is ever reported.
    std::optional<Message> error_;
};

// The name of an array entry in a message, numbered from 1 as the file's entries are: "Storage(2)".
QString entry(const char* field, int index) {
    // The index is 0-based, and one is added: entry("Storage", 1) gives "Storage(2)".
    return QStringLiteral("%1(%2)").arg(QLatin1String(field)).arg(index + 1);
}

// Bounds of the values read (a value outside is a fault of its line); the site values' physical
// bounds are ValueBounds.h's.
constexpr double kPercentLow = 0.0, kPercentHigh = 100.0; // %
constexpr int kLastLoadingOption = 3;                     // "Power Washoff (Winter Only)"
constexpr int kLastLoadingMethod = 3;                     // build-up/wash-off with power wash-off in some months

// A unit or region word written in another case ("metric", "CANADA") as the program spells it; any
// other text as it stands.
QString canonicalWord(const QString& text, const QStringList& words) {
    // The first match that ignores case is returned in the list's spelling, so "CANADA" gives
    // "Canada"; text with no match comes back unchanged and is refused by the caller.
    for (const QString& word : words)
        if (text.compare(word, Qt::CaseInsensitive) == 0) return word;
    return text;
}

// Reads lines 5 onward into `content`; stops at the first fault.
bool readBody(LineReader& in, ProjectFileContent& content) {
    // The values are filled straight into the caller's scratch content; on a fault,
    // ReadProjectFile throws it away.
    Project& f = content.values;
    if (!in.text(f.Units, "Units")) return false;
    // Units has to be settled first, because each bounded() check below reads its limits in
    // f.Units.
    f.Units = canonicalWord(f.Units, {QStringLiteral("Metric"), QStringLiteral("US")});
    if (f.Units != QLatin1String("Metric") && f.Units != QLatin1String("US"))
        return in.fail("Units", QStringLiteral("\"%1\" is neither Metric nor US").arg(f.Units));
    if (!in.text(f.Region, "Region")) return false;
    const QStringList regions = {QStringLiteral("United States"), QStringLiteral("Canada"), QStringLiteral("Europe"),
                                 QStringLiteral("Australia"), QStringLiteral("Asia")};
    f.Region = canonicalWord(f.Region, regions);
    if (!regions.contains(f.Region))
        return in.fail("Region",
                       QStringLiteral("\"%1\" is not a region (%2)").arg(f.Region, regions.join(QStringLiteral(", "))));
    if (!in.text(f.ProjectName, "ProjectName") || !in.text(f.ProjectNumber, "ProjectNumber") ||
        !in.text(f.ProjectLocation, "ProjectLocation") || !in.text(f.DesignerCompany, "DesignerCompany") ||
        !in.text(f.DesignerContact, "DesignerContact") || !in.text(f.ProjectDate, "ProjectDate") ||
        !in.text(f.DesignNotes, "DesignNotes", kMaxNotesChars) || !in.integer(f.AnnualResults, "AnnualResults", 0, 1) ||
        !in.text(f.OptionalObjectiveType, "OptionalObjectiveType"))
        return false;
    // Only the two known objective words pass; any other text is a fault of this line.
    if (f.OptionalObjectiveType != kObjectiveNone && f.OptionalObjectiveType != kObjectiveRunoffVolume)
        return in.fail("OptionalObjectiveType",
                       QStringLiteral("\"%1\" is not an objective of the list").arg(f.OptionalObjectiveType));
    if (f.OptionalObjectiveType == kObjectiveRunoffVolume) {
        // A blank value line reads as 0 here; the percent range is then checked by hand.
        if (!in.number(f.OptionalObjectiveValue, "OptionalObjectiveValue", true)) return false;
        if (f.OptionalObjectiveValue < kPercentLow || f.OptionalObjectiveValue > kPercentHigh)
            return in.fail("OptionalObjectiveValue", in.outside(kPercentLow, kPercentHigh));
    } else {
        // The value line is always present. For any other objective it is taken unparsed and the
        // value is set to 0.
        if (!in.skip("OptionalObjectiveValue")) return false;
        f.OptionalObjectiveValue = 0.0f;
    }
    if (!in.number(f.TargetTss, "TargetTss", kPercentLow, kPercentHigh)) return false;
    if (!in.text(f.StationLocation, "StationLocation") || !in.text(f.StationState, "StationState") ||
        !in.text(f.StationCode, "StationCode") || !in.text(f.StationId, "StationId") ||
        !in.text(f.RainfallFileName, "RainfallFileName") || !in.text(f.Latitude, "Latitude") ||
        !in.text(f.Longitude, "Longitude") || !in.number(f.Elevation, "Elevation"))
        return false;
    // Keeps the Elevation line's text as written, trimmed, beside the parsed number.
    f.ElevationText = in.lastText().trimmed();
    if (!in.text(f.StationStateFilter, "StationStateFilter") || !in.integer(f.StationRow, "StationRow") ||
        !in.bounded(f.TotalArea, kTotalAreaBound, f.Units) ||
        !in.bounded(f.Imperviousness, kImperviousnessBound, f.Units) ||
        !in.notNegative(f.MaxConveyedFlow, "MaxConveyedFlow") || !in.bounded(f.Width, kWidthBound, f.Units) ||
        !in.text(f.PsdName, "PsdName") || !in.integer16(f.PsdIndex, "PsdIndex") ||
        !in.integer(f.ParticleCount, "ParticleCount", 0, kMaxParticleRows) ||
        !in.integer(f.PsdCount, "PsdCount", 0, f.ParticleCount))
        return false;
    // ParticleCount has been checked to be at most kMaxParticleRows, the same cap ProjectFileText
    // uses when writing.
    for (int i = 0; i < f.ParticleCount; ++i) {
        // Each row takes four lines in this order, matching the write loop.
        if (!in.notNegative(f.SpecificGravity[i], entry("SpecificGravity", i)) ||
            !in.notNegative(f.ParticleSize[i], entry("ParticleSize", i)) ||
            !in.number(f.ParticlePercent[i], entry("ParticlePercent", i), kPercentLow, kPercentHigh) ||
            !in.notNegative(f.SettlingVelocity[i], entry("SettlingVelocity", i)))
            return false;
    }
    if (!in.integer(f.LoadingMethod, "LoadingMethod", 0, kLastLoadingMethod) ||
        !in.integer(f.Flocculation, "Flocculation", 0, 1) ||
        !in.integer(f.StoragePointCount, "StoragePointCount", 0, kMaxStoragePoints))
        return false;
    // Each storage point takes two lines: storage, then discharge.
    for (int i = 0; i < f.StoragePointCount; ++i) {
        if (!in.notNegative(f.Storage[i], entry("Storage", i)) ||
            !in.notNegative(f.Discharge[i], entry("Discharge", i)))
            return false;
    }

    return in.bounded(f.ImpDepressionStorage, kImpDepressionStorageBound, f.Units) &&
           in.bounded(f.PervDepressionStorage, kPervDepressionStorageBound, f.Units) &&
           in.bounded(f.Slope, kSlopeBound, f.Units) &&
           in.bounded(f.MaxInfiltration, kMaxInfiltrationBound, f.Units) &&
           in.bounded(f.MinInfiltration, kMinInfiltrationBound, f.Units) &&
           in.infiltrationInOrder(f.MinInfiltration, f.MaxInfiltration, f.Units) &&
           in.bounded(f.DecayRate, kDecayRateBound, f.Units) &&
           in.bounded(f.RegenerationRate, kRegenerationRateBound, f.Units) &&
           in.bounded(f.Evaporation, kEvaporationBound, f.Units) &&
           in.integer16(f.LoadingOption, "LoadingOption", 0, kLastLoadingOption) &&
           in.number(f.AvailabilityA, "AvailabilityA") && in.number(f.AvailabilityB, "AvailabilityB") &&
           in.number(f.AvailabilityC, "AvailabilityC") && in.notNegative(f.AvailabilitySize, "AvailabilitySize") &&
           in.notNegative(f.BuildupEmc, "BuildupEmc") && in.number(f.BuildupPower, "BuildupPower") &&
           in.number(f.WashoffExponent, "WashoffExponent") && in.notNegative(f.SandLoad, "SandLoad") &&
           in.positive(f.DiverterMaxFlow, "DiverterMaxFlow") &&
           in.integer(f.SandStartMonth, "SandStartMonth", 0, kMonthsPerYear) &&
           in.integer(f.SandEndMonth, "SandEndMonth", 0, kMonthsPerYear) &&
           in.boundedInteger(f.MaintenanceMonths, kMaintenanceMonthsBound, f.Units) &&
           in.bounded(f.PervManningN, kPervManningNBound, f.Units) &&
           in.bounded(f.ImpManningN, kImpManningNBound, f.Units) && in.notNegative(f.Emc, "Emc") &&
           in.number(f.PowerWashoffFactor, "PowerWashoffFactor") &&
           in.number(f.PowerWashoffExponent, "PowerWashoffExponent") && in.year(f.StartYear, "StartYear") &&
           in.year(f.EndYear, "EndYear") && in.yearsInOrder(f.StartYear, f.EndYear) &&
           in.bounded(f.DryWeatherFlow, kDryWeatherFlowBound, f.Units) &&
           in.integer(f.FrozenStartMonth, "FrozenStartMonth", 0, kMonthsPerYear) &&
           in.integer(f.FrozenEndMonth, "FrozenEndMonth", 0, kMonthsPerYear) &&
           in.integer(f.PowerWinterStartMonth, "PowerWinterStartMonth", 0, kMonthsPerYear) &&
           in.integer(f.PowerWinterEndMonth, "PowerWinterEndMonth", 0, kMonthsPerYear);
    // The result lines that follow are written for other readers and never read back.
}

// The detail follows after a blank line when given; the title is left empty, as in
// LineReader::fail.
Message cantRead(const QString& path, const QString& detail = QString()) {
    QString text = kCantRead + kCrLf + kCrLf + path;
    if (!detail.isEmpty()) text += kCrLf + kCrLf + detail;
    return Message{QString(), text, MessageIcon::Warning};
}

} // namespace

QString ProjectSaveName(const QString& chosenPath) {
    // Whichever separator comes last marks the file name's start; if there is none, it is -1.
    // "a.b/site" has its slash at 3 and its dot at 1, so nothing is cut and the result is
    // "a.b/site.bzp".
    const qsizetype slash = std::max(chosenPath.lastIndexOf(u'/'), chosenPath.lastIndexOf(u'\\'));
    const qsizetype dot = chosenPath.lastIndexOf(u'.');
    // A trailing dot also counts: "site." gives "site.bzp".
    const QString stem = dot > slash ? chosenPath.left(dot) : chosenPath;
    return stem + QStringLiteral(".bzp");
}

QString ProjectFileText(const Project& p) {
    LineWriter out;
    // The first four lines (record path, output path, distributor, edition) are the ones
    // ReadProjectFile takes itself before readBody.
    out.text(p.RainfallFilePath);
    out.text(p.OutputFilePath);
    out.text(p.Distributor);
    out.text(p.Edition);
    out.text(p.Units);
    out.text(p.Region);
    out.text(p.ProjectName);
    out.text(p.ProjectNumber);
    out.text(p.ProjectLocation);
    out.text(p.DesignerCompany);
    out.text(p.DesignerContact);
    out.text(p.ProjectDate);
    out.text(p.DesignNotes);
    out.integer(p.AnnualResults);
    out.text(p.OptionalObjectiveType);
    out.number(p.OptionalObjectiveValue);
    out.number(p.TargetTss);
    out.text(p.StationLocation);
    // The state is written in upper case. Because ProjectChanges compares this text, a change of
    // case in the state alone does not count as a change.
    out.text(p.StationState.toUpper());
    out.text(p.StationCode);
    out.text(p.StationId);
    out.text(p.RainfallFileName);
    out.text(p.Latitude);
    out.text(p.Longitude);
    out.number(p.Elevation);
    out.text(p.StationStateFilter);
    out.integer(p.StationRow);
    out.number(p.TotalArea);
    out.number(p.Imperviousness);
    out.number(p.MaxConveyedFlow);
    out.number(p.Width);
    out.text(p.PsdName);
    out.integer(p.PsdIndex);
    // The counts are clamped as readBody's ranges require: a negative count writes no rows, and
    // PsdCount is never above the rows written, so the file can be read back.
    const int n = std::clamp(p.ParticleCount, 0, kMaxParticleRows);
    out.integer(n);
    out.integer(std::clamp(p.PsdCount, 0, n));
    for (int i = 0; i < n; ++i) {
        out.number(p.SpecificGravity[i]);
        out.number(p.ParticleSize[i]);
        out.number(p.ParticlePercent[i]);
        out.number(p.SettlingVelocity[i]);
    }
    out.integer(p.LoadingMethod);
    out.integer(p.Flocculation);
    const int s = std::clamp(p.StoragePointCount, 0, kMaxStoragePoints);
    out.integer(s);
    for (int i = 0; i < s; ++i) {
        out.number(p.Storage[i]);
        out.number(p.Discharge[i]);
    }
    // These lists are positional; their order has to match readBody's tail.
    for (float v : {p.ImpDepressionStorage, p.PervDepressionStorage, p.Slope, p.MaxInfiltration, p.MinInfiltration,
                    p.DecayRate, p.RegenerationRate, p.Evaporation})
        out.number(v);
    out.integer(p.LoadingOption);
    for (float v : {p.AvailabilityA, p.AvailabilityB, p.AvailabilityC, p.AvailabilitySize, p.BuildupEmc, p.BuildupPower,
                    p.WashoffExponent, p.SandLoad, p.DiverterMaxFlow})
        out.number(v);
    out.integer(p.SandStartMonth);
    out.integer(p.SandEndMonth);
    out.integer(p.MaintenanceMonths);
    for (float v : {p.PervManningN, p.ImpManningN, p.Emc, p.PowerWashoffFactor, p.PowerWashoffExponent}) out.number(v);
    out.integer(p.StartYear);
    out.integer(p.EndYear);
    out.number(p.DryWeatherFlow);
    out.integer(p.FrozenStartMonth);
    out.integer(p.FrozenEndMonth);
    out.integer(p.PowerWinterStartMonth);
    out.integer(p.PowerWinterEndMonth);
    // Result pairs come after the inputs. ForgetResults zeroes them, which keeps the results out
    // of ProjectChanges' comparison.
    const int m = std::clamp(p.ModelCount, 0, kMaxMainModels);
    for (int i = 0; i < m; ++i) {
        out.number(p.RunoffTreated[i]);
        out.number(p.ModelRemoval[i]);
    }
    return out.joined();
}

std::optional<Message> WriteProjectFile(const Project& p, const QString& path) {
    const QByteArray bytes = EncodeWindows1252(ProjectFileText(p));
    // SaveWholeFile gives a reason only on failure, and the reason becomes the warning's last
    // paragraph.
    if (auto reason = SaveWholeFile(path, bytes)) {
        return Message{QStringLiteral("Save Project"),
                       QStringLiteral("Can't save project file:") + kCrLf + kCrLf + path + kCrLf + kCrLf + *reason,
                       MessageIcon::Warning};
    }
    return std::nullopt;
}

std::optional<Message> ReadProjectFile(const QString& path, const QString& edition, ProjectFileContent& content) {
    QByteArray bytes;
    // Files over kProjectFileLimit's 4 MB are refused here; the reason is worded to follow "It".
    if (auto reason = ReadRegularFile(path, kProjectFileLimit, bytes))
        return cantRead(path, QStringLiteral("It %1.").arg(*reason));
    // Text has no NUL byte; UTF-16 text (as some editors save) has one in every other byte.
    if (bytes.contains('\0'))
        return cantRead(path, QStringLiteral("It is not a project file: it holds binary data or UTF-16 text, where a "
                                             "project file is UTF-8 or Windows-1252 text."));
    const QString text = DecodeProjectText(bytes);

    // Splitting on LF and then chopping a trailing CR accepts both LF and CR LF ends: "a\r\nb\r\n"
    // gives "a\r", "b\r", "" and then "a", "b".
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast(); // the last line's own line end
    for (QString& line : lines)
        if (line.endsWith(u'\r')) line.chop(1);

    LineReader in(lines, path);
    QString fileEdition;
    ProjectFileContent read;
    // The first three lines go into the scratch content, while the edition is kept apart to be
    // compared.
    if (!in.text(read.rainfallFilePath, "RainfallFilePath", kMaxPathChars) ||
        !in.text(read.outputFilePath, "OutputFilePath", kMaxPathChars) ||
        !in.text(read.distributor, "Distributor") || !in.text(fileEdition, "Edition"))
        return in.error();
    if (fileEdition != edition) {
        in.fail("Edition", QStringLiteral("\"%1\" is not the edition of this program (\"%2\"): the file was written by "
                                          "another edition, or is no project file")
                               .arg(fileEdition.left(kMaxProjectTextChars), edition));
        return in.error();
    }
    if (!readBody(in, read)) return in.error();
    // The caller's content is replaced only here, once every line has passed.
    content = std::move(read);
    return std::nullopt;
}

} // namespace tarnsize
