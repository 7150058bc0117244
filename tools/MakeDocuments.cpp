// make_documents OUTPUT_FOLDER SOURCE_FOLDER SAMPLE_RUN.json SAMPLE_PROJECT.bzp
// Writes the documents of the installation as PDF (QTextDocument printed through QPdfWriter): the
// side panel's user manual, design worksheet, quotation request, technical manual and specification,
// and the methodology, FAQ, maintenance and options documents. Their text is SOURCE_FOLDER's HTML
// (docs/); the user manual is the help file of the start-up edition ("DostraCD.html" in
// OUTPUT_FOLDER, made before). Values between at-signs are filled in from the start-up edition, the
// engine's catalogue, the dimension table of OUTPUT_FOLDER/Sizing.db and the sample project with the
// results of its run (SAMPLE_RUN.json, the output of "tarnsize-cli size --json" made by the build).
// Fails (exit status 1, one line naming the file and what is wrong) when an input cannot be read, a
// placeholder is unknown or a document cannot be written.
#include "core/project/Project.h"
#include "core/project/ProjectFile.h"
#include "core/startup/EditionSettings.h"
#include "core/startup/HelpFiles.h"
#include "core/startup/ProjectCommands.h"
#include "core/stations/InstallationDatabase.h"
#include "engine/Catalogue.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSvgRenderer>
#include <QTextDocument>

#include <cstdio>
#include <stdexcept>

namespace {

using namespace tarnsize;

const QString kDistributor = QStringLiteral("Dostra"); // the edition the program starts in
const QString kRegion = QStringLiteral("Australia");
constexpr int kResolutionDpi = 300;
constexpr double kLitresPerCubicMetre = 1000.0; // L/m3

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const QString& text) { throw Failure(text.toStdString()); }

QString ReadText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) Fail(path + QStringLiteral(": ") + f.errorString());
    return QString::fromUtf8(f.readAll());
}

QString Table(const QStringList& header, const QList<QStringList>& rows, const QList<int>& highlighted = {}) {
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\"><tr>");
    for (const QString& h : header) html += QStringLiteral("<th>") + h + QStringLiteral("</th>");
    html += QStringLiteral("</tr>\n");
    for (qsizetype r = 0; r < rows.size(); ++r) {
        html += highlighted.contains(int(r)) ? QStringLiteral("<tr bgcolor=\"#ffe08a\">") : QStringLiteral("<tr>");
        for (qsizetype c = 0; c < rows[r].size(); ++c)
            html += (c == 0 ? QStringLiteral("<td>") : QStringLiteral("<td align=\"right\">")) + rows[r][c] +
                    QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>");
}

QString ModelTable() {
    const sedsim::Catalogue catalogue = sedsim::Catalogue::select(kRegion.toStdString(), kDistributor.toStdString());
    QList<QStringList> rows;
    for (const sedsim::CatalogueModel& m : catalogue.models()) {
        rows << QStringList{QString::fromStdString(m.name).toHtmlEscaped(), QString::number(m.treatmentRateLps, 'f', 0),
                            QString::number(m.diameterM, 'f', 2),           QString::number(m.settlingAreaM2, 'f', 3),
                            QString::number(m.settlingDepthM, 'f', 2),      QString::number(m.chamberVolumeL, 'f', 0)};
    }
    return Table({"Model", "Treatment flow rate (L/s)", "Diameter (m)", "Settling area (m&sup2;)", "Settling depth (m)",
                  "Chamber volume (L)"},
                 rows);
}

QString DimensionTable(const QString& databasePath) {
    InstallationDatabase database;
    if (auto problem = database.open(databasePath)) Fail(databasePath + QStringLiteral(": ") + problem->oneLine());
    QSqlQuery q(database.connection());
    if (!q.exec(QStringLiteral("SELECT \"MODEL\", \"DIAM MM\", \"CDEPTH M\", \"TOTVOL L\", \"SEDVOL CU-M\", "
                               "\"CHAMBERS\" FROM \"dimDostra\"")))
        Fail(databasePath + QStringLiteral(": the dimension table dimDostra cannot be read"));
    QList<QStringList> rows;
    while (q.next()) {
        // A model of two chambers in series: "2 x" the diameter of each.
        const int chambers = std::max(1, q.value(5).toInt());
        const QString diameter = QString::number(q.value(1).toDouble(), 'f', 0);
        rows << QStringList{q.value(0).toString().toHtmlEscaped(),
                            chambers > 1 ? QStringLiteral("%1 x %2").arg(chambers).arg(diameter) : diameter,
                            QString::number(q.value(2).toDouble(), 'f', 2),
                            QString::number(q.value(3).toDouble(), 'f', 0),
                            QString::number(q.value(4).toDouble(), 'f', 2)};
    }
    if (rows.isEmpty()) Fail(databasePath + QStringLiteral(": the dimension table dimDostra is empty"));
    return QStringLiteral("<h3>Dimensions and capacities</h3>") +
           Table({"Model", "Diameter (mm)", "Chamber depth (m)", "Total volume (L)", "Sediment capacity (m&sup3;)"},
                 rows) +
           QStringLiteral("<p>2 x: two chambers in series, each of the diameter shown; the volumes are of both "
                          "chambers together.</p>");
}

struct SampleRun {
    Project project;
    QJsonObject result;
    QList<QJsonObject> models;
    int recommended = -1; // index into models
};

SampleRun ReadSample(const QString& jsonPath, const QString& projectPath) {
    SampleRun s;
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(ReadText(jsonPath).toUtf8(), &error);
    if (!json.isObject()) Fail(jsonPath + QStringLiteral(": ") + error.errorString());
    s.result = json.object();
    for (const QJsonValue& v : s.result.value(QStringLiteral("models")).toArray()) s.models << v.toObject();
    if (s.models.isEmpty()) Fail(jsonPath + QStringLiteral(": the run lists no models"));
    for (qsizetype i = 0; i < s.models.size(); ++i)
        if (s.models[i].value(QStringLiteral("name")).toString() ==
            s.result.value(QStringLiteral("recommended")).toString())
            s.recommended = int(i);
    if (auto problem = OpenProjectFile(s.project, projectPath))
        Fail(projectPath + QStringLiteral(": ") + problem->oneLine());
    return s;
}

QString LoadingMethodName(int method) {
    switch (method) {
    case 0:
        return QStringLiteral("Buildup / Washoff");
    case 1:
        return QStringLiteral("Event Mean Concentration");
    case 2:
        return QStringLiteral("Power Washoff");
    default:
        return QStringLiteral("Power Washoff (Winter Only)");
    }
}

QString SampleInputs(const SampleRun& s) {
    const Project& p = s.project;
    const QList<QStringList> rows{
        {"Project", p.ProjectName.toHtmlEscaped()},
        {"Total area (ha)", QString::number(p.TotalArea, 'g', 6)},
        {"Imperviousness (%)", QString::number(p.Imperviousness, 'g', 6)},
        {"Impervious area (ha)", QString::number(p.TotalArea * p.Imperviousness / 100.0, 'g', 6)},
        {"Rainfall station", QStringLiteral("%1 %2 (%3), %4 to %5")
                                 .arg(p.StationState.trimmed().toHtmlEscaped(), p.StationId.trimmed().toHtmlEscaped(),
                                      s.result.value(QStringLiteral("recordFile")).toString().toHtmlEscaped())
                                 .arg(p.StartYear)
                                 .arg(p.EndYear)},
        {"Particle size distribution", p.PsdName.toHtmlEscaped()},
        {"TSS loading", LoadingMethodName(p.LoadingMethod)},
        {"Maintenance frequency (months)", QString::number(p.MaintenanceMonths)},
        {"TSS removal target (%)", QString::number(s.result.value(QStringLiteral("targetTss")).toDouble(), 'g', 6)},
    };
    return QStringLiteral("<h3>Inputs</h3>") + Table({"Input", "Value"}, rows);
}

QString SampleResults(const SampleRun& s) {
    QList<QStringList> rows;
    for (const QJsonObject& m : s.models) {
        rows << QStringList{
            m.value(QStringLiteral("name")).toString().toHtmlEscaped(),
            QString::number(m.value(QStringLiteral("treatedFlow")).toDouble() * kLitresPerCubicMetre, 'f', 0),
            QString::number(m.value(QStringLiteral("tssRemoval")).toDouble(), 'g', 4),
            QString::number(m.value(QStringLiteral("runoffTreated")).toDouble(), 'g', 4)};
    }
    return QStringLiteral("<h3>Design summary of the run</h3>") +
           Table({"Model", "Treatment flow rate (L/s)", "TSS removal (%)", "Runoff volume treated (%)"}, rows,
                 {s.recommended}) +
           QStringLiteral("<p>Continuity error of the run: %1 %; missing record values: %2.</p>")
               .arg(s.result.value(QStringLiteral("continuityError")).toDouble(), 0, 'f', 3)
               .arg(s.result.value(QStringLiteral("missingValues")).toInt());
}

QString SampleReasoning(const SampleRun& s) {
    const double target = s.result.value(QStringLiteral("targetTss")).toDouble();
    if (s.recommended < 0) return QStringLiteral("<p>No model reaches the target of %1 %.</p>").arg(target);
    const QJsonObject& chosen = s.models[s.recommended];
    QString text = QStringLiteral("<h3>The recommendation</h3><p>The models are read from the smallest. ");
    if (s.recommended > 0) {
        const QJsonObject& before = s.models[s.recommended - 1];
        text += QStringLiteral("%1 removes %2 %, below the target of %3 %. ")
                    .arg(before.value(QStringLiteral("name")).toString().toHtmlEscaped())
                    .arg(before.value(QStringLiteral("tssRemoval")).toDouble())
                    .arg(target);
    }
    text += QStringLiteral("<b>%1</b> removes %2 % of the annual TSS load and treats %3 % of the runoff volume at "
                           "its treatment flow rate of %4 L/s: it is the smallest model that meets the target and "
                           "the one recommended.</p>")
                .arg(chosen.value(QStringLiteral("name")).toString().toHtmlEscaped())
                .arg(chosen.value(QStringLiteral("tssRemoval")).toDouble())
                .arg(chosen.value(QStringLiteral("runoffTreated")).toDouble())
                .arg(chosen.value(QStringLiteral("treatedFlow")).toDouble() * kLitresPerCubicMetre, 0, 'f', 0);
    return text;
}

// Bars of TSS removal per model with the runoff volume treated as a line and the target as a dashed
// line; the recommended model's bar stands out.
QImage SampleChart(const SampleRun& s, int widthPx) {
    const int heightPx = widthPx / 2;
    QImage image(widthPx, heightPx, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double unit = widthPx / 100.0;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(int(unit * 1.8));
    p.setFont(font);
    const QRectF plot(unit * 9, unit * 6, widthPx - unit * 12, heightPx - unit * 18);
    p.setPen(QPen(Qt::black, unit * 0.15));
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    auto y = [&](double percent) { return plot.bottom() - plot.height() * percent / 100.0; };
    for (int tick = 0; tick <= 100; tick += 20) {
        p.setPen(QPen(QColor(0xdd, 0xdd, 0xdd), unit * 0.1));
        p.drawLine(QPointF(plot.left(), y(tick)), QPointF(plot.right(), y(tick)));
        p.setPen(Qt::black);
        p.drawText(QRectF(0, y(tick) - unit * 1.5, plot.left() - unit, unit * 3), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(tick));
    }
    p.save();
    p.translate(unit * 2, plot.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-plot.height() / 2, -unit * 2, plot.height(), unit * 3), Qt::AlignCenter, QStringLiteral("%"));
    p.restore();
    const double slot = plot.width() / s.models.size();
    QPolygonF runoff;
    for (qsizetype i = 0; i < s.models.size(); ++i) {
        const double removal = s.models[i].value(QStringLiteral("tssRemoval")).toDouble();
        const QRectF bar(plot.left() + slot * (i + 0.2), y(removal), slot * 0.6, plot.bottom() - y(removal));
        p.fillRect(bar, i == s.recommended ? QColor(0xe0, 0x9a, 0x1a) : QColor(0x0f, 0x50, 0x8b));
        p.setPen(Qt::black);
        p.drawText(QRectF(plot.left() + slot * i, plot.bottom() + unit * 0.5, slot, unit * 3), Qt::AlignCenter,
                   s.models[i].value(QStringLiteral("name")).toString());
        runoff << QPointF(plot.left() + slot * (i + 0.5),
                          y(s.models[i].value(QStringLiteral("runoffTreated")).toDouble()));
    }
    p.setPen(QPen(QColor(0x2a, 0x9d, 0x4b), unit * 0.4));
    p.drawPolyline(runoff);
    const double target = s.result.value(QStringLiteral("targetTss")).toDouble();
    p.setPen(QPen(QColor(0xc0, 0x20, 0x20), unit * 0.3, Qt::DashLine));
    p.drawLine(QPointF(plot.left(), y(target)), QPointF(plot.right(), y(target)));
    // legend
    const QRectF legend(plot.left(), heightPx - unit * 7, plot.width(), unit * 4);
    const QStringList labels{QStringLiteral("TSS removal (%)"), QStringLiteral("recommended model"),
                             QStringLiteral("runoff volume treated (%)"), QStringLiteral("TSS target (%)")};
    const QList<QColor> colours{QColor(0x0f, 0x50, 0x8b), QColor(0xe0, 0x9a, 0x1a), QColor(0x2a, 0x9d, 0x4b),
                                QColor(0xc0, 0x20, 0x20)};
    double x = legend.left();
    for (int i = 0; i < labels.size(); ++i) {
        p.fillRect(QRectF(x, legend.center().y() - unit * 0.6, unit * 2.5, unit * 1.2), colours[i]);
        p.setPen(Qt::black);
        const double textWidth = p.fontMetrics().horizontalAdvance(labels[i]);
        p.drawText(QRectF(x + unit * 3, legend.top(), textWidth + unit, legend.height()), Qt::AlignVCenter, labels[i]);
        x += unit * 3 + textWidth + unit * 3;
    }
    return image;
}

QImage RenderSvg(const QString& path, int widthPx) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) Fail(path + QStringLiteral(": not a picture that can be drawn"));
    const QSize size(widthPx, widthPx * renderer.defaultSize().height() / renderer.defaultSize().width());
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    renderer.render(&p);
    return image;
}

struct Document {
    QString fileName; // in the output folder
    QString title;    // page header and PDF title
    QString source;   // HTML text
};

// Prints `doc` to `path`: A4, the title and brand in the header of every page, the page number and
// the company in the footer.
void Print(const QString& path, const QString& title, const QString& html, const QMap<QString, QImage>& images,
           const EditionSettings& edition) {
    QPdfWriter writer(path);
    writer.setResolution(kResolutionDpi);
    writer.setTitle(title);
    writer.setCreator(AppTitle(edition.BrandName));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(18, 14, 18, 14), QPageLayout::Millimeter);
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&writer); // before the page size, or the text comes out tiny
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
    doc.setDefaultStyleSheet(
        QStringLiteral("h1 { color: #0f508b; font-size: 18pt; } h2 { color: #0f508b; font-size: 13pt; } "
                       "h3 { color: #0f508b; font-size: 11pt; } th { background-color: #dce7f1; } "
                       ".formula { font-family: 'DejaVu Sans Mono'; background-color: #f2f5f8; }"));
    for (auto it = images.begin(); it != images.end(); ++it)
        doc.addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    doc.setHtml(html);

    const QRectF page = writer.pageLayout().paintRectPixels(kResolutionDpi);
    const double band = kResolutionDpi * 0.35; // header and footer height, px (0.35 in)
    const QSizeF body(page.width(), page.height() - 2 * band);
    doc.setPageSize(body);
    const int pages = doc.pageCount();
    QPainter painter;
    if (!painter.begin(&writer)) Fail(path + QStringLiteral(": cannot be written"));
    QFont small = font;
    small.setPointSizeF(8);
    const QString company = edition.ContactLine.split(QStringLiteral("\r\n")).value(3);
    for (int i = 0; i < pages; ++i) {
        if (i > 0) writer.newPage();
        painter.setFont(small);
        painter.setPen(QColor(0x0f, 0x50, 0x8b));
        painter.drawText(QRectF(0, 0, page.width(), band * 0.8), Qt::AlignLeft | Qt::AlignVCenter, title);
        painter.drawText(QRectF(0, 0, page.width(), band * 0.8), Qt::AlignRight | Qt::AlignVCenter,
                         AppTitle(edition.BrandName));
        painter.drawLine(QPointF(0, band * 0.85), QPointF(page.width(), band * 0.85));
        painter.drawText(QRectF(0, page.height() - band * 0.8, page.width(), band * 0.8),
                         Qt::AlignLeft | Qt::AlignVCenter, company);
        painter.drawText(QRectF(0, page.height() - band * 0.8, page.width(), band * 0.8),
                         Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages));
        painter.save();
        painter.translate(0, band - i * body.height());
        doc.drawContents(&painter, QRectF(0, i * body.height(), body.width(), body.height()));
        painter.restore();
    }
    if (!painter.end()) Fail(path + QStringLiteral(": cannot be written"));
}

QString Fill(const QString& source, const QMap<QString, QString>& values, const QString& name) {
    static const QRegularExpression placeholder(QStringLiteral("@([A-Z_]+)@"));
    QString result;
    qsizetype last = 0;
    for (auto it = placeholder.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!values.contains(m.captured(1)))
            Fail(name + QStringLiteral(": unknown placeholder @") + m.captured(1) + '@');
        result += source.mid(last, m.capturedStart() - last) + values.value(m.captured(1));
        last = m.capturedEnd();
    }
    return result + source.mid(last);
}

void Run(const QStringList& args) {
    if (args.size() != 5)
        Fail(QStringLiteral("usage: make_documents OUTPUT_FOLDER SOURCE_FOLDER SAMPLE_RUN.json SAMPLE_PROJECT.bzp"));
    const QDir out(args[1]);
    const QDir sources(args[2]);
    const SampleRun sample = ReadSample(args[3], args[4]);
    EditionSettings edition;
    edition.Apply(kDistributor, out.absolutePath());

    const int figureWidthPx = 1800; // pixels of the rendered figure
    // Width on the page: a document's image widths are CSS pixels (1/96 in); 6 in fits the text width.
    const int figureWidthCss = 576;
    const QMap<QString, QImage> images{
        {QStringLiteral("sample-chart.png"), SampleChart(sample, figureWidthPx)},
        {QStringLiteral("chamber.png"), RenderSvg(sources.filePath("chamber.svg"), figureWidthPx)}};
    const QString figure = QStringLiteral("<p align=\"center\"><img src=\"%1\" width=\"%2\"><br><i>%3</i></p>");
    QStringList contact = edition.ContactBlock.split(QStringLiteral("\r\n"));
    for (QString& line : contact) line = line.toHtmlEscaped();
    const QMap<QString, QString> values{
        {QStringLiteral("APP_TITLE"), AppTitle(edition.BrandName).toHtmlEscaped()},
        {QStringLiteral("BRAND"), edition.BrandName.toHtmlEscaped()},
        {QStringLiteral("VERSION"), QStringLiteral(TARNSIZE_VERSION)},
        {QStringLiteral("CONTACT_BLOCK"), contact.join(QStringLiteral("<br>"))},
        {QStringLiteral("CONTACT_SECTION"),
         QStringLiteral("<h2>Contact</h2><p>") + contact.join(QStringLiteral("<br>")) + QStringLiteral("</p>")},
        {QStringLiteral("MODEL_TABLE"), ModelTable()},
        {QStringLiteral("DIMENSION_TABLE"), DimensionTable(out.filePath(QStringLiteral("Sizing.db")))},
        {QStringLiteral("SAMPLE_INPUTS"), SampleInputs(sample)},
        {QStringLiteral("SAMPLE_RESULTS"), SampleResults(sample)},
        {QStringLiteral("SAMPLE_REASONING"), SampleReasoning(sample)},
        {QStringLiteral("SAMPLE_FIGURE"),
         figure.arg(QStringLiteral("sample-chart.png"))
             .arg(figureWidthCss)
             .arg(QStringLiteral("TSS removal and runoff volume treated of every model, sample project"))},
        {QStringLiteral("CHAMBER_FIGURE"), figure.arg(QStringLiteral("chamber.png"))
                                               .arg(int(figureWidthCss * 0.85))
                                               .arg(QStringLiteral("Section through the chamber"))},
    };

    const QStringList sideNames = SidePanelDocuments();
    const QStringList referenceNames = ReferenceDocuments();
    const QList<Document> documents{
        {sideNames[0], QStringLiteral("User Manual"), ReadText(out.filePath(QStringLiteral("DostraCD.html")))},
        {sideNames[1], QStringLiteral("TSS Design Worksheet"), ReadText(sources.filePath("Worksheet.html"))},
        {sideNames[2], QStringLiteral("Request a Quotation"), ReadText(sources.filePath("Quote.html"))},
        {sideNames[3], QStringLiteral("Technical Manual"), ReadText(sources.filePath("TechnicalManual.html"))},
        {sideNames[4], QStringLiteral("Specification"), ReadText(sources.filePath("Specification.html"))},
        {referenceNames[0], QStringLiteral("Methodology"), ReadText(sources.filePath("Methodology.html"))},
        {referenceNames[1], QStringLiteral("Frequently Asked Questions"), ReadText(sources.filePath("FAQ.html"))},
        {referenceNames[2], QStringLiteral("Maintenance"), ReadText(sources.filePath("Maintenance.html"))},
        {referenceNames[3], QStringLiteral("Options and Accessories"), ReadText(sources.filePath("Accessories.html"))},
    };
    for (const Document& d : documents) {
        // The help file is already filled in; its text is printed as it stands.
        const QString html = d.fileName == sideNames[0] ? d.source : Fill(d.source, values, d.fileName);
        Print(out.filePath(d.fileName), d.title, html, images, edition);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        Run(app.arguments());
    } catch (const Failure& e) {
        std::fprintf(stderr, "make_documents: %s\n", e.what());
        return 1;
    }
    return 0;
}
