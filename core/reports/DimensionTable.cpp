#include "core/reports/DimensionTable.h"

#include "core/project/NumberFormat.h"
#include "core/project/Units.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace tarnsize {

namespace {

const QString kUS = QStringLiteral("US");
const QString kDostra = QStringLiteral("Dostra");
const QString kQuarnell = QStringLiteral("Quarnell");

// Unit conversions of stored dimension values (exact definitions of the US units).
constexpr double kCubicMetresPerCubicFoot = 0.028316846592; // m3 per ft3
constexpr double kLitresPerGallon = 3.785411784;            // L per US gal
constexpr double kMillimetresPerFoot = 304.8;               // mm per ft
constexpr double kMetresPerFoot = 0.3048;                   // m per ft
// The "Quarnell" table's metric factors, as the window shows them (ft3 to m3, gal to L, gal to m3,
// in to cm).
constexpr double kQuarnellCubicMetresPerCubicFoot = 0.0283;
constexpr double kQuarnellLitresPerGallon = 3.7854;
constexpr double kQuarnellCentimetresPerInch = 2.54;

// The "Dostra" table's fields, in the order of the window's columns 1-5.
const QStringList kDostraFields = {QStringLiteral("SEDVOL CU-M"), QStringLiteral("OILVOL L"),
                                   QStringLiteral("TOTVOL L"), QStringLiteral("DIAM MM"), QStringLiteral("CDEPTH M")};

// The field of every dimension table that counts a model's chambers in series.
const QString kChambersField = QStringLiteral("CHAMBERS");
constexpr int kDiameterColumn = 3; // of the five values, counted from 0

// Under a table that lists a model of two chambers ("2 x 3000" in its diameter column).
const QString kTwoChambersNote =
    QStringLiteral("2 x = two chambers in series, each of the diameter shown; volumes are both chambers together");

// The number of chambers a record states (its sixth value), at least one.
int ChamberCount(const QList<QVariant>& fields) { return std::max(1, fields.value(5).toInt()); }

// A stored value as it is shown: numbers in their shortest form, NULL as nothing.
QString StoredText(const QVariant& value) {
    if (value.isNull()) return {};
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (ok && value.typeId() != QMetaType::QString) return QString::number(number, 'g', 10);
    return value.toString().trimmed();
}

// Each number of `text` (a two-structure unit stores two) multiplied by `factor` and formatted
// "#####"; the text between the numbers is kept.
QString ScaledText(const QString& text, double factor) {
    static const QRegularExpression number(QStringLiteral("\\d+(?:\\.\\d*)?|\\.\\d+"));
    QString out;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = number.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        out += FormatPattern(m.captured().toDouble() * factor, QStringLiteral("#####"));
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

// A metric value shown in a US column: `divisor` metric units per US unit, `pattern` the digits shown.
QString UsText(const QVariant& value, double divisor, const QString& pattern) {
    if (value.isNull()) return {};
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? FormatPattern(number / divisor, pattern) : value.toString().trimmed();
}

// Columns 1-5 of one stored record for the edition: "Quarnell" converts its US values to metric;
// the tables stored in metric (every other) show their values as stored in metric and converted to
// the US headings' units in US.
QStringList StoredRowValues(const QList<QVariant>& fields, const DimensionEdition& edition) {
    QStringList values;
    const bool us = edition.units == kUS;
    if (edition.distributor == kQuarnell) {
        const double factors[5] = {us ? 1.0 : kQuarnellCubicMetresPerCubicFoot, us ? 1.0 : kQuarnellLitresPerGallon,
                                   us ? 1.0 : kQuarnellLitresPerGallon / 1000.0, us ? 1.0 : kQuarnellCentimetresPerInch,
                                   us ? 1.0 : kQuarnellCentimetresPerInch};
        for (int j = 0; j < 5; ++j) {
            values.append(fields[j].isNull() ? QString() : ScaledText(fields[j].toString(), factors[j]));
        }
        return values;
    }
    if (!us) {
        for (int j = 0; j < 5; ++j) values.append(StoredText(fields.value(j)));
        return values;
    }
    // Stored: sediment m3, oil L, total L, diameter mm, depth m; shown: ft3, gal, gal, ft, ft.
    values << UsText(fields[0], kCubicMetresPerCubicFoot, QStringLiteral("0.0"))
           << UsText(fields[1], kLitresPerGallon, QStringLiteral("0"))
           << UsText(fields[2], kLitresPerGallon, QStringLiteral("0"))
           << UsText(fields[3], kMillimetresPerFoot, QStringLiteral("0.0"))
           << UsText(fields[4], kMetresPerFoot, QStringLiteral("0.0"));
    return values;
}

// Columns 1-5 of one record as the window shows them: a model of two chambers in series gives the
// diameter of each chamber as "2 x 3000".
QStringList RowValues(const QList<QVariant>& fields, const DimensionEdition& edition) {
    QStringList values = StoredRowValues(fields, edition);
    const int chambers = ChamberCount(fields);
    if (chambers > 1 && !values[kDiameterColumn].isEmpty())
        values[kDiameterColumn] = QStringLiteral("%1 x %2").arg(chambers).arg(values[kDiameterColumn]);
    return values;
}

// The records of `table` in table order, each as its fields 1-5 (by position, or by the "Dostra"
// field names).
std::optional<QList<QList<QVariant>>> ReadRecords(const QSqlDatabase& database, const QString& table, bool byName,
                                                  Message* problem) {
    QSqlQuery query(database);
    // The table name is one of the four fixed names above, never outside input; it is quoted as an
    // identifier because of the "$".
    const QString sql = QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table);
    if (!query.prepare(sql) || !query.exec()) {
        if (problem) {
            *problem =
                Message{QStringLiteral("Dimensions"),
                        QStringLiteral("The dimension table \"%1\" cannot be read from the installation database: %2")
                            .arg(table, query.lastError().text()),
                        MessageIcon::Critical};
        }
        return std::nullopt;
    }
    QList<QList<QVariant>> records;
    while (query.next()) {
        QList<QVariant> fields;
        const QSqlRecord record = query.record();
        for (int j = 0; j < 5; ++j) {
            if (byName) {
                const int index = record.indexOf(kDostraFields[j]);
                fields.append(index >= 0 ? query.value(index) : QVariant());
            } else {
                fields.append(j + 1 < record.count() ? query.value(j + 1) : QVariant());
            }
        }
        // The chambers in series, by name in every table (one where the table does not say).
        const int chambers = record.indexOf(kChambersField);
        fields.append(chambers >= 0 ? query.value(chambers) : QVariant(1));
        records.append(fields);
    }
    return records;
}

} // namespace

QStringList DimensionHeadings(const QString& units, const QString& distributor, const QString& brandName) {
    const QString model = QStringLiteral("Model #");
    if (units == kUS) {
        if (distributor == kQuarnell) {
            return {model,
                    QStringLiteral("Sediment (ft³)(a)"),
                    QStringLiteral("Oil (gal)(a)"),
                    QStringLiteral("Total Volume (gal)(b)"),
                    QStringLiteral("Diameter (in)(c)"),
                    QStringLiteral("Depth (in)(d)")};
        }
        return {model,
                QStringLiteral("Sediment (ft³)"),
                QStringLiteral("Oil (gal)"),
                QStringLiteral("Total Volume (gal)"),
                QStringLiteral("Diameter (ft)"),
                brandName == QLatin1String("Kavelint") ? QStringLiteral("Depth (ft)") : QString()};
    }
    if (distributor == kQuarnell) {
        return {model,
                QStringLiteral("Sediment (m³)(a)"),
                QStringLiteral("Oil (L)(a)"),
                QStringLiteral("Total Volume (m³)(b)"),
                QStringLiteral("Diameter (cm)(c)"),
                QStringLiteral("Depth (cm)(d)")};
    }
    if (distributor == kDostra) {
        return {model,
                QStringLiteral("Sediment (m³)"),
                QStringLiteral("Oil (L)"),
                QStringLiteral("Total Capacity (L)"),
                QStringLiteral("Diameter (mm)"),
                QStringLiteral("Depth (m)")};
    }
    return {model,
            QStringLiteral("Sediment (m³)"),
            QStringLiteral("Oil (L)"),
            QStringLiteral("Total Volume (L)"),
            QStringLiteral("Diameter (mm)"),
            QStringLiteral("Depth (m)")};
}

QString DimensionNotes(const QString& distributor) {
    QStringList lines;
    if (distributor == kQuarnell) {
        lines = {QStringLiteral("* Units are composed of two structures."),
                 QStringLiteral("** Total capacity of both structures combined."),
                 QString(),
                 QStringLiteral("(a) Maximum capacity without maintenance."),
                 QStringLiteral("(b) Total volume of lower chamber."),
                 QStringLiteral("(c) Diameter of both upper and lower chamber shown (when applicable)."),
                 QStringLiteral("(d) Depth from pipe invert to bottom of base slab.")};
    } else if (distributor == kDostra) {
        lines = {QStringLiteral("Notes :"),
                 QStringLiteral("Sediment and Oil volumes are maximum capacities"),
                 QStringLiteral("Depth = Depth of tank  from invert of pipe to bottom of structure"),
                 QStringLiteral("Diameter = Diameter of lower tank below invert of pipe"),
                 QStringLiteral("The manufacturer in your geographical area should be contacted for"),
                 QStringLiteral("specific capacities")};
    } else {
        lines = {QStringLiteral("Notes:"), QStringLiteral("Sediment and Oil volumes are maximum capacities"),
                 QStringLiteral("Depth is the outlet invert to top of base slab"),
                 QStringLiteral("The diameter is of the lower tank below invert of pipe")};
    }
    return lines.join(QLatin1Char('\n'));
}

std::optional<DimensionTable> LoadDimensionTable(const QSqlDatabase& database, const DimensionEdition& edition,
                                                 Message* problem) {
    QString mainTable = QStringLiteral("dimDostra");
    bool byName = true;
    bool withOilLine = false;
    if (edition.distributor == QLatin1String("Brennex") || edition.distributor == QLatin1String("Pellory")) {
        mainTable = QStringLiteral("dimPellory$");
        byName = false;
        withOilLine = edition.showOilLine;
    } else if (edition.distributor == kQuarnell) {
        mainTable = QStringLiteral("dimQuarnell$");
        byName = false;
    }
    // The regions of the "Dostra" catalogue read its table whatever the distributor.
    if (edition.region == QLatin1String("Asia") || edition.region == QLatin1String("Australia")) {
        mainTable = QStringLiteral("dimDostra");
        byName = true;
        withOilLine = false;
    }

    const std::optional<QList<QList<QVariant>>> records = ReadRecords(database, mainTable, byName, problem);
    if (!records) return std::nullopt;
    DimensionTable table;
    table.caption = edition.brandName + QStringLiteral(" Dimensions");
    // The "Dostra" table holds metric values in the units its field names state: a "Quarnell" edition
    // showing it (regions "Asia" and "Australia") uses the metric headings that fit them.
    const QString headingEdition = byName && edition.distributor == kQuarnell ? kDostra : edition.distributor;
    table.headings = DimensionHeadings(edition.units, headingEdition, edition.brandName);
    table.notes = DimensionNotes(edition.distributor);
    table.showsDrawings = edition.distributor != kDostra;
    for (int c = 0; c < 5; ++c) table.sizedColumns.append(c);
    if (edition.brandName == QLatin1String("Kavelint")) table.sizedColumns.append(5);

    DimensionEdition shown = edition;
    shown.distributor = headingEdition;
    const int models = static_cast<int>(std::min<qsizetype>(edition.modelNames.size(), records->size()));
    bool twoChambers = false;
    for (int r = 0; r < models; ++r) {
        table.rows.append(QStringList{edition.modelNames[r]} + RowValues((*records)[r], shown));
        twoChambers = twoChambers || ChamberCount((*records)[r]) > 1;
    }
    if (withOilLine) {
        const std::optional<QList<QList<QVariant>>> oil =
            ReadRecords(database, QStringLiteral("dimQlt$"), false, problem);
        if (!oil) return std::nullopt;
        // The first record states the units; the models start at the second.
        for (int k = 0; k < edition.oilModelNames.size() && k + 1 < oil->size(); ++k) {
            table.rows.append(QStringList{edition.oilModelNames[k]} + RowValues((*oil)[k + 1], shown));
            twoChambers = twoChambers || ChamberCount((*oil)[k + 1]) > 1;
        }
    }
    if (twoChambers) table.notes += QLatin1Char('\n') + kTwoChambersNote;
    return table;
}

QString DrawingFileName(const DimensionEdition& edition, const QString& modelName) {
    QString stem = modelName;
    if (stem.size() > 3 && stem[3] == QLatin1Char(' ')) stem.remove(3, 1);
    if (edition.distributor == kDostra) return edition.brandName + QLatin1Char(' ') + stem + QStringLiteral(".pdf");
    if (edition.distributor == kQuarnell) return stem + QStringLiteral(".pdf");
    if (edition.region == QLatin1String("United States")) return stem + QStringLiteral("can.pdf");
    if (modelName == QLatin1String("BRX 6000")) return stem + QStringLiteral("c.pdf");
    return stem + QStringLiteral(".pdf");
}

QString DrawingFilePath(const QString& installFolder, const DimensionEdition& edition, const QString& modelName) {
    return QDir(installFolder).filePath(QStringLiteral("Drawings/") + DrawingFileName(edition, modelName));
}

PrintedDimensions PrintedDimensionsLayout(const DimensionTable& table, const DimensionEdition& edition,
                                          int modelCount) {
    PrintedDimensions out;
    // The columns the window shows with a heading and at least one value, under the window's
    // headings: the printed table says what the window says, in its units.
    QList<int> columns = {0};
    for (int c = 1; c < DimensionTable::kColumnCount; ++c) {
        bool anyValue = false;
        for (const QStringList& row : table.rows) anyValue = anyValue || !row.value(c).trimmed().isEmpty();
        if (!table.headings.value(c).trimmed().isEmpty() && anyValue) columns.append(c);
    }
    constexpr int left = 1000, top = 1000, titleRule = 1500, modelColumnWidth = 1150, valueColumnWidth = 1500;
    constexpr int kInset = 60, headingY = 1700, unitOffset = 200, firstRowY = 2150, rowStep = 300;
    QList<int> columnLefts = {left};
    for (qsizetype i = 1; i < columns.size(); ++i)
        columnLefts.append(left + modelColumnWidth + static_cast<int>(i - 1) * valueColumnWidth);
    const int right = left + modelColumnWidth + static_cast<int>(columns.size() - 1) * valueColumnWidth;
    const int rowsBottom = firstRowY + static_cast<int>(table.rows.size() - 1) * rowStep + 150;
    const int bottom = std::max(modelCount == 12 ? 5750 : 4850, rowsBottom);
    out.rules << PrintedDimensions::Rule{left, top, right, top} << PrintedDimensions::Rule{right, top, right, bottom}
              << PrintedDimensions::Rule{left, bottom, right, bottom}
              << PrintedDimensions::Rule{left, top, left, bottom}
              << PrintedDimensions::Rule{left, titleRule, right, titleRule};
    for (qsizetype i = 1; i < columnLefts.size(); ++i)
        out.rules << PrintedDimensions::Rule{columnLefts[i], titleRule, columnLefts[i], bottom};
    out.texts << PrintedDimensions::Text{left + 200, 1200, edition.brandName + QStringLiteral(" Capacities Table"),
                                         true};

    // A heading "Total Capacity (L)" prints as "Total Capacity" over "(L)".
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QString heading = table.headings.value(columns[i]).trimmed();
        const qsizetype unit = heading.indexOf(QStringLiteral(" ("));
        const int x = columnLefts[i] + kInset;
        out.texts << PrintedDimensions::Text{x, headingY, unit < 0 ? heading : heading.left(unit), true};
        if (unit >= 0) out.texts << PrintedDimensions::Text{x, headingY + unitOffset, heading.mid(unit + 1)};
    }
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const int y = firstRowY + static_cast<int>(r) * rowStep;
        for (qsizetype i = 0; i < columns.size(); ++i)
            out.texts << PrintedDimensions::Text{columnLefts[i] + kInset, y, table.rows[r].value(columns[i])};
    }
    QStringList notes = {
        QStringLiteral("Notes:"), QStringLiteral("Sediment and Oil volumes are maximum capacities"),
        QStringLiteral("Depth = Depth of tank from the invert of the pipe to the bottom of the structure"),
        QStringLiteral("Diameter  = Diameter of the lower tank below the invert of the pipe")};
    if (table.notes.contains(kTwoChambersNote)) notes.append(kTwoChambersNote);
    const int notesTop = bottom + 300;
    for (qsizetype i = 0; i < notes.size(); ++i)
        out.texts << PrintedDimensions::Text{left, notesTop + static_cast<int>(i) * 220, notes[i]};
    return out;
}

} // namespace tarnsize
