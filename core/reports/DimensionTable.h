#pragma once
// The dimension table of the "Dimensions" window: which database table an edition reads, the
// headings and notes for its units, the rows, the drawing a model opens and the printed layout.
// Logic only: the window (DimensionsWindow) shows it, tests read it.
#include "core/common/Message.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarnsize {

// The edition and catalogue the table is made for.
struct DimensionEdition {
    QString distributor; // "Brennex", "Pellory", "Quarnell", "Dostra"
    QString brandName;   // "Brennex" or "Kavelint"
    QString region;      // "Canada", "United States", "Australia", "Asia", "Europe"
    QString units;       // "US" or "Metric"
    bool showOilLine = false;
    QStringList modelNames;    // main line, smallest first (ModelCount names)
    QStringList oilModelNames; // the oil line (7 names)
};

struct DimensionTable {
    static constexpr int kColumnCount = 6;
    static constexpr int kValueColumnWidthTwips = 1612;

    QString caption;         // BrandName + " Dimensions"
    QStringList headings;    // kColumnCount headings; column 0 "Model #"
    QList<QStringList> rows; // per model: name, then the five values as shown
    QString notes;           // lines joined by "\n"
    // Columns whose width is set to kValueColumnWidthTwips (0-4, and 5 for "Kavelint").
    QList<int> sizedColumns;
    bool showsDrawings = true; // "View Highlighted Model" and the drawings link (hidden for "Dostra")
};

// The table of `edition` read from `database`'s dimension tables; a critical message naming the
// table when it cannot be read.
std::optional<DimensionTable> LoadDimensionTable(const QSqlDatabase& database, const DimensionEdition& edition,
                                                 Message* problem);

// The headings of columns 0-5 for `units` and `distributor`. The "Dostra" table's fields are, in
// order, sediment (m³), oil (L), total capacity (L), diameter (mm) and depth (m), and its metric
// headings name exactly those.
QStringList DimensionHeadings(const QString& units, const QString& distributor, const QString& brandName);
QString DimensionNotes(const QString& distributor);

// The drawing file a model opens (Cadview): in `installFolder` + "/Drawings", S = the model name
// without its fourth character (the blank): "Dostra" → BrandName + " " + S + ".pdf"; "Quarnell" →
// S + ".pdf"; the others → S + ".pdf", "BRX 6000" → S + "c.pdf", and every model of the region
// "United States" → S + "can.pdf". The drawings are PDF files made by tools/MakeDrawings.
QString DrawingFilePath(const QString& installFolder, const DimensionEdition& edition, const QString& modelName);
QString DrawingFileName(const DimensionEdition& edition, const QString& modelName);

// The printed table (Printdim), in twips on the page: rules, and texts at their left baseline point.
struct PrintedDimensions {
    struct Rule {
        int x1, y1, x2, y2;
    };
    struct Text {
        int x, y;
        QString text;
        bool bold = false;
    };
    QList<Rule> rules;
    QList<Text> texts;
    static constexpr int kFontPointSize = 8;
};
// The layout for `table` shown for `edition` with `modelCount` main models.
PrintedDimensions PrintedDimensionsLayout(const DimensionTable& table, const DimensionEdition& edition, int modelCount);

} // namespace tarnsize
