#include "core/reports/ModelDrawing.h"

#include "core/project/Units.h"
#include "core/reports/DimensionTable.h"
#include "core/run/ModelCatalogue.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <cmath>

namespace tarnsize {

namespace {

constexpr int kResolution = 600;                 // dots per inch of the drawing
constexpr double kPipeShareOfDiameter = 0.12;    // nominal pipe drawn at this share of the diameter
constexpr double kTopSlabShareOfDiameter = 0.25; // space above the invert drawn for the top slab and riser

struct Row {
    QString model;
    double v[5] = {0, 0, 0, 0, 0};
    int chambers = 1;
};

std::optional<QList<Row>> ReadRows(const QSqlDatabase& database, const QString& table, int skip, Message* problem) {
    QSqlQuery query(database);
    // A fixed table name, quoted as an identifier (the names end in "$").
    if (!query.prepare(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table)) || !query.exec()) {
        if (problem) {
            *problem = Message{
                QStringLiteral("Drawings"),
                QStringLiteral("The dimension table \"%1\" cannot be read: %2").arg(table, query.lastError().text()),
                MessageIcon::Critical};
        }
        return std::nullopt;
    }
    QList<Row> rows;
    int index = 0;
    while (query.next()) {
        if (index++ < skip) continue;
        Row row;
        row.model = query.value(0).toString();
        for (int j = 0; j < 5; ++j) row.v[j] = query.value(j + 1).toDouble();
        const int chambers = query.record().indexOf(QStringLiteral("CHAMBERS"));
        row.chambers = chambers >= 0 ? std::max(1, query.value(chambers).toInt()) : 1;
        rows.append(row);
    }
    return rows;
}

// Row values are sediment, oil, total volume, diameter, depth in the table's units.
ModelDrawing DrawingOf(const Row& row, const QString& brand, const QString& modelName, const DimensionEdition& edition,
                       bool us) {
    ModelDrawing d;
    d.fileName = DrawingFileName(edition, modelName);
    d.brandName = brand;
    d.modelName = modelName;
    d.usUnits = us;
    d.sediment = row.v[0];
    d.totalVolume = row.v[2];
    d.diameter = row.v[3];
    d.depth = row.v[4];
    d.chambers = row.chambers;
    return d;
}

QString Number(double value, int decimals) { return QString::number(value, 'f', decimals); }

// An arrowed dimension line from `a` to `b` with `text` centred beside it.
void DimensionLine(QPainter& p, QPointF a, QPointF b, const QString& text, double arrow, bool textAbove) {
    p.drawLine(a, b);
    const QPointF dir = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
    const QPointF normal(-dir.y(), dir.x());
    for (const auto& [tip, sense] : {std::pair{a, 1.0}, std::pair{b, -1.0}}) {
        QPainterPath head;
        head.moveTo(tip);
        head.lineTo(tip + sense * dir * arrow + normal * arrow * 0.35);
        head.lineTo(tip + sense * dir * arrow - normal * arrow * 0.35);
        head.closeSubpath();
        p.fillPath(head, Qt::black);
    }
    const QPointF mid = (a + b) / 2;
    const QFontMetricsF metrics(p.font(), p.device());
    const double w = metrics.horizontalAdvance(text);
    p.save();
    p.translate(mid);
    if (std::abs(dir.y()) > std::abs(dir.x())) p.rotate(-90);
    p.drawText(QPointF(-w / 2, textAbove ? -metrics.descent() - arrow * 0.3 : metrics.ascent() + arrow * 0.3), text);
    p.restore();
}

} // namespace

std::optional<QList<ModelDrawing>> ModelDrawingsFrom(const QSqlDatabase& database, Message* problem) {
    const auto pellory = ReadRows(database, QStringLiteral("dimPellory$"), 0, problem);
    const auto oil = ReadRows(database, QStringLiteral("dimQlt$"), 1, problem); // the first record states the units
    const auto quarnell = ReadRows(database, QStringLiteral("dimQuarnell$"), 0, problem);
    const auto dostra = ReadRows(database, QStringLiteral("dimDostra"), 0, problem);
    if (!pellory || !oil || !quarnell || !dostra) return std::nullopt;

    QList<ModelDrawing> drawings;
    const auto add = [&](const QList<Row>& rows, const QString& distributor, const QString& region,
                         const QString& brand, const QStringList& names, bool us) {
        DimensionEdition edition;
        edition.distributor = distributor;
        edition.region = region;
        edition.brandName = brand;
        for (qsizetype i = 0; i < rows.size() && i < names.size(); ++i)
            drawings.append(DrawingOf(rows[i], brand, names[i], edition, us));
    };
    const QStringList oilNames = ModelCatalogue::oilModelNames();
    const auto names = [](const QString& region) { return ModelCatalogue::forRegion(region)->modelNames; };
    add(*pellory, QStringLiteral("Pellory"), QStringLiteral("Canada"), QStringLiteral("Brennex"),
        names(QStringLiteral("Canada")), false);
    add(*pellory, QStringLiteral("Brennex"), QStringLiteral("Europe"), QStringLiteral("Zumbrit"),
        names(QStringLiteral("Europe")), false);
    add(*oil, QStringLiteral("Pellory"), QStringLiteral("Canada"), QStringLiteral("Brennex"), oilNames, false);
    add(*quarnell, QStringLiteral("Quarnell"), QStringLiteral("United States"), QStringLiteral("Brennex"),
        names(QStringLiteral("United States")), true);
    add(*quarnell, QStringLiteral("Pellory"), QStringLiteral("United States"), QStringLiteral("Brennex"),
        names(QStringLiteral("United States")), true);
    add(*oil, QStringLiteral("Pellory"), QStringLiteral("United States"), QStringLiteral("Brennex"), oilNames, false);
    add(*dostra, QStringLiteral("Dostra"), QStringLiteral("Australia"), QStringLiteral("Kavelint"),
        names(QStringLiteral("Australia")), false);
    return drawings;
}

bool WriteModelDrawing(const ModelDrawing& d, const QString& path) {
    {
        QPdfWriter writer(path);
        writer.setResolution(kResolution);
        writer.setTitle(d.brandName + QLatin1Char(' ') + d.modelName);
        writer.setCreator(QStringLiteral("Tarnsize"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
        QPainter p;
        if (!p.begin(&writer)) return false;
        const double in = kResolution; // one inch in device units
        const double pageW = 11 * in, pageH = 8.5 * in;
        p.setPen(QPen(Qt::black, in / 100));
        p.drawRect(QRectF(0.4 * in, 0.4 * in, pageW - 0.8 * in, pageH - 0.8 * in));

        // Lengths in millimetres for the scale; the labels keep the table's units.
        const double diameterMm = d.usUnits ? d.diameter * kMillimetresPerInch : d.diameter;
        const double depthMm = d.usUnits ? d.depth * kMillimetresPerInch : d.depth * 1000.0;
        const QString diameterText = d.usUnits ? QStringLiteral("Ø %1 in").arg(Number(d.diameter, 1))
                                               : QStringLiteral("Ø %1 mm").arg(Number(d.diameter, 0));
        const QString depthText = d.usUnits ? QStringLiteral("%1 in").arg(Number(d.depth, 1))
                                            : QStringLiteral("%1 m").arg(Number(d.depth, 2));
        const double pipeMm = diameterMm * kPipeShareOfDiameter;
        const double topMm = diameterMm * kTopSlabShareOfDiameter;

        // A model of two chambers: two tanks of the diameter in series, joined by a pipe.
        const int n = std::max(1, d.chambers);
        const double linkMm = 3 * pipeMm; // the pipe between two chambers
        const double assemblyMm = n * diameterMm + (n - 1) * linkMm;

        // Both views share one scale that fits the larger model part into its box.
        const QRectF planBox(0.9 * in, 1.3 * in, 4.2 * in, 4.6 * in);
        const QRectF sectionBox(5.7 * in, 1.3 * in, 4.4 * in, 4.6 * in);
        const double scale =
            std::min({planBox.width() / (assemblyMm + 2 * pipeMm * 3), planBox.height() / diameterMm,
                      sectionBox.width() / (assemblyMm + 2 * pipeMm * 3), sectionBox.height() / (depthMm + topMm)}) *
            0.8;
        const double arrow = 0.12 * in;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(10);
        p.setFont(font);
        const double r = diameterMm / 2 * scale;
        const double pipe = pipeMm * scale;
        const double link = linkMm * scale;
        // The centre of chamber k (0-based) across a box's centre.
        const auto chamberX = [&](const QRectF& box, int k) {
            return box.center().x() + (k - (n - 1) / 2.0) * (2 * r + link);
        };

        // Plan: the chambers, the inlet from the left and the outlet to the right, the diameter.
        const double cy = planBox.center().y();
        for (int k = 0; k < n; ++k) {
            const QPointF c(chamberX(planBox, k), cy);
            p.drawEllipse(c, r, r);
            p.drawEllipse(c, r * 0.45, r * 0.45); // the access riser
            if (k + 1 < n) p.drawRect(QRectF(c.x() + r, cy - pipe / 2, link, pipe));
            if (n > 1) {
                const QString name = QStringLiteral("CHAMBER %1").arg(k + 1);
                const double w = QFontMetricsF(p.font(), p.device()).horizontalAdvance(name);
                p.drawText(QPointF(c.x() - w / 2, cy - r - 0.15 * in), name);
            }
        }
        const double planLeft = chamberX(planBox, 0) - r, planRight = chamberX(planBox, n - 1) + r;
        p.drawRect(QRectF(planLeft - 3 * pipe, cy - pipe / 2, 3 * pipe, pipe));
        p.drawRect(QRectF(planRight, cy - pipe / 2, 3 * pipe, pipe));
        p.drawText(QPointF(planLeft - 3 * pipe, cy - pipe), QStringLiteral("INLET"));
        p.drawText(QPointF(planRight + 0.2 * pipe, cy - pipe), QStringLiteral("OUTLET"));
        DimensionLine(p, QPointF(planLeft, cy + r + 0.35 * in), QPointF(planLeft + 2 * r, cy + r + 0.35 * in),
                      diameterText, arrow, false);
        p.drawLine(QPointF(planLeft, cy), QPointF(planLeft, cy + r + 0.45 * in));
        p.drawLine(QPointF(planLeft + 2 * r, cy), QPointF(planLeft + 2 * r, cy + r + 0.45 * in));

        // Section: each tank from the pipe invert down to the bottom of the structure, the sediment
        // held at capacity, the top slab and riser above the invert, the pipes at the invert.
        const double h = depthMm * scale;
        const double top = topMm * scale;
        const double invertY = sectionBox.top() + (sectionBox.height() - h - top) / 2 + top;
        const double bottomY = invertY + h;
        const double areaM2 = M_PI * std::pow(diameterMm / 2000.0, 2) * n;
        const double sedimentM3 = d.usUnits ? d.sediment * 0.028316846592 : d.sediment;
        const double sedimentH = std::min(h * 0.8, areaM2 > 0 ? sedimentM3 / areaM2 * 1000.0 * scale : 0.0);
        for (int k = 0; k < n; ++k) {
            const double xk = chamberX(sectionBox, k) - r;
            p.drawRect(QRectF(xk, invertY - top, 2 * r, h + top));
            p.drawRect(QRectF(xk + r - r * 0.45, invertY - top - 0.25 * in, r * 0.9, 0.25 * in));
            p.save();
            p.setBrush(QBrush(Qt::black, Qt::BDiagPattern));
            p.drawRect(QRectF(xk, bottomY - sedimentH, 2 * r, sedimentH));
            p.restore();
            if (k + 1 < n) p.drawRect(QRectF(xk + 2 * r, invertY - pipe, link, pipe));
        }
        const double x0 = chamberX(sectionBox, 0) - r;
        const double x1 = chamberX(sectionBox, n - 1) + r;
        p.drawRect(QRectF(x0 - 3 * pipe, invertY - pipe, 3 * pipe, pipe));
        p.drawRect(QRectF(x1, invertY - pipe, 3 * pipe, pipe));
        p.drawText(QPointF(x0 - 3 * pipe, invertY - pipe - 0.08 * in), QStringLiteral("INLET"));
        p.drawText(QPointF(x1 + 0.2 * pipe, invertY - pipe - 0.08 * in), QStringLiteral("OUTLET"));
        p.save();
        p.setPen(QPen(Qt::black, in / 200, Qt::DashLine));
        p.drawLine(QPointF(x0 - 3 * pipe - 0.5 * in, invertY), QPointF(x1 + 3 * pipe + 0.4 * in, invertY));
        p.restore();
        p.drawText(QPointF(x0 - 3 * pipe - 0.5 * in, invertY + 0.22 * in), QStringLiteral("PIPE INVERT"));
        const double dimX = x1 + 0.45 * in;
        p.drawLine(QPointF(x1, bottomY), QPointF(dimX + 0.1 * in, bottomY));
        DimensionLine(p, QPointF(dimX, invertY), QPointF(dimX, bottomY), depthText, arrow, true);
        DimensionLine(p, QPointF(x0, bottomY + 0.35 * in), QPointF(x0 + 2 * r, bottomY + 0.35 * in), diameterText,
                      arrow, false);
        p.drawText(QPointF(x0 + 0.1 * in, bottomY - sedimentH - 0.08 * in), QStringLiteral("SEDIMENT STORAGE"));

        font.setBold(true);
        font.setPointSizeF(12);
        p.setFont(font);
        p.drawText(QPointF(planBox.left(), 1.0 * in), QStringLiteral("PLAN"));
        p.drawText(QPointF(sectionBox.left(), 1.0 * in), QStringLiteral("SECTION"));

        // Title block.
        const QRectF block(0.4 * in, pageH - 1.9 * in, pageW - 0.8 * in, 1.5 * in);
        p.drawLine(block.topLeft(), block.topRight());
        p.drawLine(QPointF(6.2 * in, block.top()), QPointF(6.2 * in, block.bottom()));
        font.setPointSizeF(18);
        p.setFont(font);
        p.drawText(QPointF(0.7 * in, block.top() + 0.55 * in), d.brandName + QLatin1Char(' ') + d.modelName);
        font.setBold(false);
        font.setPointSizeF(10);
        p.setFont(font);
        p.drawText(QPointF(0.7 * in, block.top() + 0.9 * in),
                   QStringLiteral("Oil and grit separator: general arrangement"));
        p.drawText(QPointF(0.7 * in, block.top() + 1.15 * in),
                   QStringLiteral("Not to scale. Depth: invert of pipe to bottom of structure."));
        p.drawText(QPointF(0.7 * in, block.top() + 1.38 * in),
                   QStringLiteral("Pipe sizes and orientation to suit the site."));
        const QStringList facts = {
            QStringLiteral("Diameter: ") + diameterText.mid(2) +
                (n > 1 ? QStringLiteral(" (each of %1 chambers in series)").arg(n) : QString()),
            QStringLiteral("Depth: ") + depthText,
            QStringLiteral("Sediment capacity: ") + (d.usUnits ? Number(d.sediment, 1) + QStringLiteral(" ft³")
                                                               : Number(d.sediment, 3) + QStringLiteral(" m³")),
            QStringLiteral("Total volume: ") + (d.usUnits ? Number(d.totalVolume, 0) + QStringLiteral(" gal")
                                                          : Number(d.totalVolume, 0) + QStringLiteral(" L")),
        };
        for (qsizetype i = 0; i < facts.size(); ++i)
            p.drawText(QPointF(6.4 * in, block.top() + (0.4 + 0.3 * i) * in), facts[i]);
        p.end();
    }
    return QFile::exists(path);
}

} // namespace tarnsize
