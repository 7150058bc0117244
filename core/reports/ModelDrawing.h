#pragma once
// The model drawings shipped in the installation's "Drawings" folder: a plan and a section of each
// model, dimensioned from the dimension tables of the installation database, one PDF per file name
// that the "Dimensions" window opens (DrawingFileName). tools/MakeDrawings writes them again when
// the tables change.
#include "core/common/Message.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace tarnsize {

struct ModelDrawing {
    QString fileName;       // as DrawingFileName gives it, e.g. "BRX300.pdf", "Kavelint BRX2.pdf"
    QString brandName;      // "Brennex", "Zumbrit", "Kavelint"
    QString modelName;      // "BRX 300"
    bool usUnits = false;   // the table's units: ft3, gal, in (else m3, L, mm and m)
    double diameter = 0;    // of a chamber: mm, or in with usUnits
    double depth = 0;       // invert of the pipe to the bottom of the structure: m, or in with usUnits
    double sediment = 0;    // sediment capacity: m3, or ft3
    double totalVolume = 0; // L, or gal (all chambers together)
    int chambers = 1;       // chambers in series, each of `diameter` (two for the largest models)
};

// Every drawing the window can open, each with the dimensions of its table row: the main line of
// "Canada" and "Europe" and the oil line from "dimPellory$" and "dimQlt$", the "United States"
// drawings ("can") and the "Quarnell" ones from "dimQuarnell$" (the oil line's "can" drawings from
// "dimQlt$"), and the "Dostra" ones from "dimDostra".
std::optional<QList<ModelDrawing>> ModelDrawingsFrom(const QSqlDatabase& database, Message* problem);

// Draws `drawing` as a one-page PDF at `path` (US Letter, landscape). False when it cannot be written.
bool WriteModelDrawing(const ModelDrawing& drawing, const QString& path);

} // namespace tarnsize
