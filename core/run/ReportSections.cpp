/*
 * Reads tables out of the engine's text report. Every reader first loads the file's lines without
 * their line ends and without the last line, then scans for lines equal to a start or an end
 * marker. GetSectionLines and GetDataFromOutput collect every section in the file, while
 * ReadTreatedFlowRates keeps one table and splits each row into treated flow, runoff treated and
 * removal. The Get...TreatedFlowRates pair then copies those rows into a Project's main or oil
 * arrays. Field values go through LeadingNumber, so text without a leading number reads as 0.
 */
#include "core/run/ReportSections.h"

#include "core/project/Project.h"

#include <QFile>

#include <QStringList>
#include <algorithm>

namespace tarnsize {

namespace {

// The report's lines without their line ends, the file's last line left off: it is never data nor
// a marker. Returns false when the file cannot be opened.
bool ReadLinesButLast(const QString& path, QStringList& lines) {
    QFile file(path);
    if (OpenRegularFile(file, kReportFileLimit)) return false;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        // LF is taken off before CR, so both CR LF and LF endings leave the bare line; the bytes
        // are decoded as Latin-1.
        if (line.endsWith('\n')) line.chop(1);
        if (line.endsWith('\r')) line.chop(1);
        lines.append(QString::fromLatin1(line));
    }
    if (!lines.isEmpty()) lines.removeLast();
    return true;
}

// A negative column, or one beyond the row's fields, reads as 0, like a field without a number.
double FieldValue(const QList<QStringView>& fields, int column) {
    if (column < 0 || column >= fields.size()) return 0.0;
    return LeadingNumber(fields.at(column));
}

// Copies only min(count, rowCount) rows; later array entries keep their values, so an empty table
// changes nothing.
void FillFrom(const TreatedFlowRates& rates, float* runoffTreated, float* removal, int count) {
    for (int i = 0; i < count && i < rates.rowCount(); ++i) {
        runoffTreated[i] = rates.runoffTreated[i];
        removal[i] = rates.removal[i];
    }
}

} // namespace

double LeadingNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
    const qsizetype start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
    const qsizetype mantissaStart = i;
    while (i < n && text[i].isDigit()) ++i;
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && text[i].isDigit()) ++i;
    }
    const qsizetype mantissaLength = i - mantissaStart;
    // No digits on either side of the point, as in "***", "-" or ".", gives 0; "+.5" has mantissa
    // ".5" and reads 0.5.
    if (mantissaLength == 0 || (mantissaLength == 1 && text[mantissaStart] == u'.')) return 0.0;
    // An exponent counts only when it has digits ("1E" reads as 1).
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) ++j;
        const qsizetype digitsStart = j;
        while (j < n && text[j].isDigit()) ++j;
        if (j > digitsStart) i = j;
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toString().toDouble(&ok);
    return ok ? value : 0.0;
}

bool GetSectionLines(const QString& reportFilePath, const QString& startMarker, const QString& endMarker,
                     QStringList& lines) {
    QStringList all;
    if (!ReadLinesButLast(reportFilePath, all)) return false;
    bool inside = false;
    for (const QString& line : all) {
        if (!inside) {
            // Outside a section only a start marker matters; inside one, a repeated start marker
            // is kept as a data line.
            inside = line == startMarker;
            continue;
        }
        if (line == endMarker) {
            // Leaving the section lets a later start marker open the next one.
            inside = false;
            continue;
        }
        lines.append(line);
    }
    return true;
}

bool GetDataFromOutput(const QString& reportFilePath, const QString& startMarker, const QString& endMarker, int column,
                       QList<double>& values) {
    QStringList lines;
    if (!GetSectionLines(reportFilePath, startMarker, endMarker, lines)) return false;
    for (const QString& line : lines) values.append(FieldValue(QStringView(line).split(u'\t'), column));
    return true;
}

TreatedFlowRates ReadTreatedFlowRates(const QString& reportFilePath, const QString& startMarker,
                                      const QString& endMarker) {
    TreatedFlowRates rates;
    QStringList lines;
    if (!ReadLinesButLast(reportFilePath, lines)) return rates;
    rates.fileFound = true;
    bool reading = false;
    for (const QString& line : lines) {
        if (line == startMarker) {
            // A repeated start marker starts the table over at its first row.
            reading = true;
            rates.treatedFlow.clear();
            rates.runoffTreated.clear();
            rates.removal.clear();
            continue;
        }
        if (line == endMarker) {
            // An end marker seen before any start marker is skipped. The first end marker after
            // reading begins ends the table, so any later tables are ignored.
            if (reading) break;
            continue;
        }
        if (!reading) continue;
        const QList<QStringView> fields = QStringView(line).split(u'\t');
        rates.treatedFlow.append(static_cast<float>(FieldValue(fields, 1)));
        rates.runoffTreated.append(static_cast<float>(FieldValue(fields, 2)));
        rates.removal.append(static_cast<float>(FieldValue(fields, 4)));
    }
    return rates;
}

void GetTreatedFlowRates(const QString& reportFilePath, Project& project) {
    const TreatedFlowRates rates = ReadTreatedFlowRates(reportFilePath, kTssRemovalStart, kTssRemovalEnd);
    FillFrom(rates, project.RunoffTreated.data(), project.ModelRemoval.data(),
             std::clamp(project.ModelCount, 0, kMaxMainModels));
}

void GetOilTreatedFlowRates(const QString& reportFilePath, Project& project) {
    const TreatedFlowRates rates = ReadTreatedFlowRates(reportFilePath, kOilTssRemovalStart, kOilTssRemovalEnd);
    FillFrom(rates, project.OilRunoffTreated.data(), project.OilModelRemoval.data(), kOilModelCount);
}

} // namespace tarnsize
