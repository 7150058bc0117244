#include "core/run/DerivedSeries.h"

#include "core/project/NumberFormat.h"
#include "core/project/TextEncoding.h"
#include "core/project/Units.h"
#include "core/run/ReportSections.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <cmath>
#include <vector>

namespace tarnsize {
namespace {

constexpr float kLitresPerCubicMetre = 1000.0f;  // L/m3
constexpr float kDesignRainMmPerHour = 75.0f;    // mm/h: design rain intensity for Q from the area
constexpr float kRationalMethodDivisor = 360.0f; // Q (m3/s) = i (mm/h) x A (ha) / 360
constexpr float kCfsPerAcre = 3.0f;              // cfs/ac: US reference flow per acre
constexpr float kExtensionOffset = 10.0f;        // L/s (metric) or cfs (US) past the reference flow
constexpr float kFlatRise = 0.01f;               // fraction: a rise of at most 1 point is flat
constexpr int kFlatRowsEndingACurve = 3;

// The unit system's name as the project's flow conversions take it.
QString UnitsText(const DerivedSeriesSettings& settings) {
    return settings.UnitsUS ? QStringLiteral("US") : QStringLiteral("Metric");
}

// A number "as text": its shortest decimal text, in fixed notation (digit patterns: FormatPattern).
QString NumberText(float value) { return ShortestText(value); }

// One column of every row of a report section, read with the report's column reader.
std::vector<float> ReportColumn(const QString& report, const QString& startMarker, const QString& endMarker,
                                int column) {
    QList<double> values;
    GetDataFromOutput(report, startMarker, endMarker, column, values);
    return std::vector<float>(values.begin(), values.end());
}

// A "Percent TSS Treated" table: per row the flow (internal unit) and per model the removal in %.
struct RemovalTable {
    std::vector<float> Flows;
    std::vector<std::vector<float>> Removal; // [row][model - 1]

    float removal(std::size_t row, int model) const {
        const auto& values = Removal[row];
        return model >= 1 && model <= static_cast<int>(values.size()) ? values[model - 1] : 0.0f;
    }
};

// Removal of model m = its first number over its third, in %; the table's first line is a header.
RemovalTable ReadRemovalTable(const QString& report, const QString& startMarker, const QString& endMarker) {
    RemovalTable table;
    QStringList rows;
    GetSectionLines(report, startMarker, endMarker, rows);
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QList<QStringView> fields = QStringView(rows[r]).split(u'\t');
        table.Flows.push_back(static_cast<float>(LeadingNumber(fields[0])));
        std::vector<float> removal;
        for (qsizetype m = 1; 3 * m < fields.size(); ++m) {
            const auto removed = static_cast<float>(LeadingNumber(fields[3 * m - 2]));
            const auto total = static_cast<float>(LeadingNumber(fields[3 * m]));
            removal.push_back(total != 0.0f ? removed / total * 100.0f : 0.0f);
        }
        table.Removal.push_back(std::move(removal));
    }
    return table;
}

float Percent(float part, float whole) { return whole != 0.0f ? part * 100.0f / whole : 0.0f; }

// Writes the lines of the derived blocks (tab-separated, CR LF).
class BlockWriter {
public:
    void emptyLine() { text_ += "\r\n"; }
    void line(const QString& text) {
        text_ += EncodeWindows1252(text);
        text_ += "\r\n";
    }
    void header(const QStringList& ids, const QString& xName, const QStringList& names, const QString& xUnit,
                const QStringList& units) {
        line("IDs:\t" + ids.join('\t'));
        line(xName + '\t' + names.join('\t'));
        line(xUnit + '\t' + units.join('\t'));
    }
    // A data row; an X text that the pattern left empty would end the block, so it is written 0.
    void row(const QString& x, const QStringList& values) {
        line((x.isEmpty() ? QStringLiteral("0") : x) + '\t' + values.join('\t'));
    }
    const QByteArray& bytes() const { return text_; }

private:
    QByteArray text_;
};

Message WriteFailure(const QString& path, const QString& reason) {
    return Message{"Derived result series", "The file could not be written:\n\n" + path + " (" + reason + ")",
                   MessageIcon::Warning, MessageButtons::Ok};
}

// Every byte written and the file closed, or the system's reason ("No space left on device"). Unbuffered,
// so that a short write is this call's to see; asked again for the rest, so that the system names why.
Message WriteBytes(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode) {
    QFile file(path);
    if (!file.open(mode | QIODevice::Unbuffered)) return WriteFailure(path, file.errorString());
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0) return WriteFailure(path, file.errorString());
        written += step;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) return WriteFailure(path, file.errorString());
    return {};
}

class Derivation {
public:
    Derivation(const QString& report, const DerivedSeriesSettings& settings) : report_(report), s_(settings) {}

    float external(float flow) const { return FlowUnitsToExternal(UnitsText(s_), flow); }
    QString flowText(float flow, const char* metricPattern) const {
        return FormatPattern(external(flow), s_.UnitsUS ? "#####.00" : metricPattern);
    }

    void writeTemp(BlockWriter& out) const {
        const auto depthBins = ReportColumn(report_, "Rainfall Event Analysis Start", "Rainfall Event Analysis End", 0);
        const auto eventShares =
            ReportColumn(report_, "Rainfall Event Analysis Start", "Rainfall Event Analysis End", 2);
        const auto treatedShare =
            ReportColumn(report_, "Rainfall Runoff Analysis Start", "Rainfall Runoff Analysis End", 4);
        const auto treatedVolume =
            ReportColumn(report_, "Rainfall Runoff Analysis Start", "Rainfall Runoff Analysis End", 1);
        const auto totalVolume =
            ReportColumn(report_, "Rainfall Runoff Analysis Start", "Rainfall Runoff Analysis End", 3);
        const auto flows = ReportColumn(report_, "Pollutograph Start", "Pollutograph End", 0);
        const auto influent = ReportColumn(report_, "Pollutograph Start", "Pollutograph End", 1);
        const auto effluent = ReportColumn(report_, "Pollutograph Start", "Pollutograph End", 2);
        const auto massShare = ReportColumn(report_, "Pollutograph Start", "Pollutograph End", 4);
        const std::size_t p = flows.size();
        const QString flowUnit = s_.FlowUnit;

        out.emptyLine();
        out.emptyLine();
        out.header({"CumVol"}, "Flow", {"Cumulative Runoff Volume"}, flowUnit, {"%"});
        writeUntilFlat(out, flows, treatedShare, [&](std::size_t i) { return NumberText(external(flows[i])); });

        out.emptyLine();
        out.emptyLine();
        out.header({"CumTss"}, "Flow", {"Cumulative TSS Removal"}, flowUnit, {"%"});
        for (std::size_t i = 0; i + 1 < p && i < massShare.size(); ++i)
            out.row(flowText(flows[i], "#####"), {NumberText(massShare[i])});

        out.emptyLine();
        out.header({"RunVol", "Influ"}, "Flow", {"Runoff Volume", "Long Term Pollutant Load"}, flowUnit, {"%", "%"});
        const std::size_t volumeRows =
            std::min({p, treatedVolume.size(), totalVolume.size(), influent.size(), effluent.size()});
        for (std::size_t i = 0; i < volumeRows; ++i) {
            const float previousVolume = i > 0 ? treatedVolume[i - 1] : 0.0f;
            const float previousInfluent = i > 0 ? influent[i - 1] : 0.0f;
            const QString runoffShare =
                FormatPattern(Percent(treatedVolume[i] - previousVolume, totalVolume[i]), "#0.00");
            // Rounded to two decimals, then written as the number it reads as (12.5, not 12.50).
            const QString loadShare =
                FormatReprinted(Percent(influent[i] - previousInfluent, influent[i] + effluent[i]), "#0.00");
            out.row(flowText(flows[i], "####"), {runoffShare, loadShare});
        }

        out.emptyLine();
        out.emptyLine();
        out.header({"MassTreated"}, "Flow", {"Annual Mass Transported"}, flowUnit, {"%"});
        writeUntilFlat(out, flows, massShare, [&](std::size_t i) { return flowText(flows[i], "#####"); });

        out.emptyLine();
        out.header({"EvtFreq"}, "Rainfall Depth", {"Frequency of Occurence"}, s_.DepthUnit, {"%"});
        for (std::size_t i = 0; i < depthBins.size() && i < eventShares.size(); ++i)
            out.row(NumberText(depthBins[i]), {NumberText(eventShares[i])});

        writeModelBlocks(out, ReadRemovalTable(report_, "Percent TSS Treated Start", "Percent TSS Treated End"),
                         s_.ModelNames);
        if (s_.ShowOilLine) {
            writeModelBlocks(out,
                             ReadRemovalTable(report_, "QLT Percent TSS Treated Start", "QLT Percent TSS Treated End"),
                             s_.OilModelNames);
            out.emptyLine();
        }
    }

    void writeTss(BlockWriter& out, int recommendedModel, int recommendedOilModel) const {
        const RemovalTable main = ReadRemovalTable(report_, "Percent TSS Treated Start", "Percent TSS Treated End");
        const int modelCount = static_cast<int>(s_.ModelNames.size());
        const int m = (recommendedModel >= 1 && recommendedModel <= modelCount) ? recommendedModel : modelCount;
        const QString modelName = m >= 1 ? s_.ModelNames[m - 1] : QString();
        const QString extensionX = NumberText(referenceFlow() + kExtensionOffset);
        if (!s_.ShowOilLine) {
            out.header({modelName}, "Flow", {"Cumulative TSS removal"}, s_.FlowUnit, {"%"});
            for (std::size_t r = 0; r < main.Flows.size(); ++r)
                out.row(NumberText(external(main.Flows[r])), {FormatPattern(main.removal(r, m), "##.0")});
            if (reachesPastTable(main.Flows))
                out.row(extensionX, {FormatPattern(main.removal(main.Flows.size() - 1, m), "##.0")});
        } else {
            const RemovalTable oil =
                ReadRemovalTable(report_, "QLT Percent TSS Treated Start", "QLT Percent TSS Treated End");
            const int oilCount = static_cast<int>(s_.OilModelNames.size());
            const int o =
                (recommendedOilModel >= 1 && recommendedOilModel <= oilCount) ? recommendedOilModel : oilCount;
            const QString oilName = o >= 1 ? s_.OilModelNames[o - 1] : QString();
            out.header({modelName, oilName}, "Flow", {"Cumulative TSS removal", "Cumulative TSS removal"}, s_.FlowUnit,
                       {"%", "%"});
            // Rows of the oil table, each with the main table's row of the same number.
            const std::size_t rows = std::min(oil.Flows.size(), main.Flows.size());
            for (std::size_t r = 0; r < rows; ++r)
                out.row(NumberText(external(oil.Flows[r])),
                        {FormatPattern(main.removal(r, m), "##.0"), FormatPattern(oil.removal(r, o), "##.0")});
            if (rows > 0 && reachesPastTable(oil.Flows))
                out.row(extensionX, {FormatPattern(main.removal(rows - 1, m), "##.0"),
                                     FormatPattern(oil.removal(rows - 1, o), "##.0")});
        }
        out.emptyLine();
    }

    float referenceFlow() const { return static_cast<float>(DerivedReferenceFlow(s_)); }

    // The extension row at Q + 10 is written only when the table ends at or below Q: a row at
    // Q + 10 below the last tabulated flow would draw the cumulative curve back to the left.
    bool reachesPastTable(const std::vector<float>& flows) const {
        return !flows.empty() && referenceFlow() >= external(flows.back());
    }

private:
    // Rows while fewer than three flat rows (a rise of at most 1 point) have been written.
    template <typename XText>
    void writeUntilFlat(BlockWriter& out, const std::vector<float>& flows, const std::vector<float>& shares,
                        XText xText) const {
        int flatRows = 0;
        float previous = 0.0f;
        for (std::size_t i = 0; i < flows.size() && i < shares.size() && flatRows < kFlatRowsEndingACurve; ++i) {
            out.row(xText(i), {NumberText(shares[i])});
            flatRows = (shares[i] - previous) / 100.0f <= kFlatRise ? flatRows + 1 : 0;
            previous = shares[i];
        }
    }

    // One block per model: its removal over flow, extended past the reference flow Q when the table
    // ends at or below Q (compared and offset in the external flow unit).
    void writeModelBlocks(BlockWriter& out, const RemovalTable& table, const QStringList& names) const {
        const float q = referenceFlow();
        for (int m = 1; m <= names.size(); ++m) {
            const QString& name = names[m - 1];
            out.emptyLine();
            out.header({name}, "Flow", {"Cumulative TSS removal (" + name + ")"}, s_.FlowUnit, {"%"});
            for (std::size_t r = 0; r < table.Flows.size(); ++r)
                out.row(NumberText(external(table.Flows[r])), {FormatPattern(table.removal(r, m), "##.0")});
            if (reachesPastTable(table.Flows))
                out.row(NumberText(q + kExtensionOffset),
                        {FormatPattern(table.removal(table.Flows.size() - 1, m), "##.0")});
        }
    }

    const QString report_;
    const DerivedSeriesSettings& s_;
};

} // namespace

double DerivedReferenceFlow(const DerivedSeriesSettings& settings) {
    const float maxFlow = static_cast<float>(settings.MaxConveyedFlow);
    if (maxFlow != 0.0f) return FlowUnitsToExternal(UnitsText(settings), maxFlow);
    const float area = static_cast<float>(settings.TotalArea);
    if (settings.UnitsUS) return area * kCfsPerAcre;
    // Rational method on the whole area at 75 mm/h, in L/s: A x 1000 x 75 / 360.
    return area * kLitresPerCubicMetre * kDesignRainMmPerHour / kRationalMethodDivisor;
}

// The unit line of "rain.tsf": after "IDs:" and "Time stamp" TAB "Rainfall".
constexpr qsizetype kRainUnitLine = 2;

Message AppendRainTsf(const QString& tsfFile) {
    const QString rainPath = QFileInfo(tsfFile).absolutePath() + "/rain.tsf";
    QFile rain(rainPath);
    if (!rain.exists() || !QFileInfo::exists(tsfFile)) return {};
    // The rainfall events of a century: a few megabytes.
    if (OpenRegularFile(rain, FileLimit{64 * kBytesPerMegabyte, QStringLiteral("rainfall event file")}))
        return Message{"Derived result series", "The file could not be read:\n\n" + rainPath, MessageIcon::Warning,
                       MessageButtons::Ok};
    QList<QByteArray> lines = rain.readAll().split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast(); // the final line end
    QByteArray bytes = "\r\n";
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QByteArray line = lines[index];
        if (line.endsWith('\r')) line.chop(1);
        // The engine heads the events with the intensity unit word, but each value is an event's whole
        // depth: the graphs label it as such ("mm", "in").
        if (index == kRainUnitLine) line.replace("/h", "");
        bytes += line + "\r\n";
    }
    return WriteBytes(tsfFile, bytes, QIODevice::WriteOnly | QIODevice::Append);
}

Message AddCumulativeRunoffToTSF(const QString& reportFile, const QString& tsfFile, int recommendedModel,
                                 int recommendedOilModel, const DerivedSeriesSettings& settings) {
    if (Message failed = AppendRainTsf(tsfFile); !failed.isEmpty()) return failed;
    if (!QFileInfo::exists(reportFile) || !QFileInfo::exists(tsfFile)) return {};
    const Derivation derivation(reportFile, settings);
    BlockWriter temp;
    derivation.writeTemp(temp);
    if (Message failed = WriteBytes(tsfFile, temp.bytes(), QIODevice::WriteOnly | QIODevice::Append); !failed.isEmpty())
        return failed;
    BlockWriter tss;
    derivation.writeTss(tss, recommendedModel, recommendedOilModel);
    return WriteBytes(QFileInfo(tsfFile).absolutePath() + "/tss.tsf", tss.bytes(),
                      QIODevice::WriteOnly | QIODevice::Truncate);
}

} // namespace tarnsize
