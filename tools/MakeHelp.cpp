// make_help SOURCE.html OUTPUT_FOLDER
// Writes one help file per help name (HelpEditions) from the one user guide SOURCE.html, filling in
// each edition's brand, contact texts, region, units, step numbers and model catalogue:
//   @NAME@                              a value (see Values below)
//   <!--IF key-->...<!--END key-->      kept only where the condition holds: oil (the edition offers
//                                       the oil/sediment line), dostra (the "Dostra" edition), other
// Fails (exit status 1, a line naming the file and what is wrong) on an unknown placeholder or
// condition, a missing topic anchor, or a file that cannot be read or written.
#include "engine/Catalogue.h"
#include "core/run/ModelCatalogue.h"
#include "core/startup/EditionSettings.h"
#include "core/startup/HelpFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

namespace {

using namespace tarnsize;

constexpr double kMillimetresPerInch = 25.4; // mm/in

int Fail(const QString& text) {
    std::fprintf(stderr, "make_help: %s\n", qPrintable(text));
    return 1;
}

// The model table of the region's main line from the engine's catalogue (metric values).
QString ModelTable(const QString& region, const QString& distributor) {
    const sedsim::Catalogue catalogue = sedsim::Catalogue::select(region.toStdString(), distributor.toStdString());
    QString html =
        QStringLiteral("<table border=\"1\" cellspacing=\"0\"><tr><th>Model</th><th>Treatment flow rate (L/s)</th>"
                       "<th>Chamber diameter (m)</th><th>Settling area (m&sup2;)</th><th>Settling depth (m)</th>"
                       "<th>Chamber volume (L)</th></tr>\n");
    for (const sedsim::CatalogueModel& m : catalogue.models()) {
        html +=
            QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td><td align=\"right\">%3</td>"
                           "<td align=\"right\">%4</td><td align=\"right\">%5</td><td align=\"right\">%6</td></tr>\n")
                .arg(QString::fromStdString(m.name).toHtmlEscaped())
                .arg(m.treatmentRateLps, 0, 'f', 0)
                .arg(m.diameterM, 0, 'f', 3)
                .arg(m.settlingAreaM2, 0, 'f', 3)
                .arg(m.settlingDepthM, 0, 'f', 2)
                .arg(m.chamberVolumeL, 0, 'f', 0);
    }
    return html + QStringLiteral("</table>");
}

QString HtmlLines(const QString& crLfText) {
    QStringList lines = crLfText.split(QStringLiteral("\r\n"));
    for (QString& l : lines) l = l.toHtmlEscaped();
    return lines.join(QStringLiteral("<br>"));
}

struct Edition {
    QMap<QString, QString> values;
    QMap<QString, bool> conditions;
};

// The values of one help file: the program starts as "Dostra" and then applies the edition's
// distributor, so settings the distributor leaves unchanged are those of "Dostra".
Edition EditionOf(const HelpEdition& help, const QString& installFolder) {
    EditionSettings settings;
    settings.Apply(QStringLiteral("Dostra"), installFolder);
    settings.Apply(help.distributor, installFolder);
    const auto catalogue = ModelCatalogue::forRegion(help.region);
    const QString brand = catalogue ? catalogue->brandName : settings.BrandName;
    const bool dostra = help.distributor == QLatin1String("Dostra");
    const QStringList contact = settings.ContactLine.split(QStringLiteral("\r\n"));
    const QString company = contact.value(3);
    const double evaporationMm = settings.DefaultEvaporationInPerDay * kMillimetresPerInch;

    Edition e;
    e.values[QStringLiteral("APP_TITLE")] = AppTitle(brand).toHtmlEscaped();
    e.values[QStringLiteral("BRAND")] = brand.toHtmlEscaped();
    e.values[QStringLiteral("COMPANY")] = company.toHtmlEscaped();
    e.values[QStringLiteral("CONTACT_BLOCK")] = HtmlLines(settings.ContactBlock);
    e.values[QStringLiteral("DISTRIBUTION_LINE")] =
        (settings.DistributionLabel.isEmpty() ? company : settings.DistributionLabel).toHtmlEscaped();
    e.values[QStringLiteral("REGION")] = help.region.toHtmlEscaped();
    e.values[QStringLiteral("UNITS")] =
        settings.DefaultUnits == QLatin1String("US") ? QStringLiteral("US customary") : QStringLiteral("metric");
    e.values[QStringLiteral("EVAPORATION")] =
        settings.DefaultUnits == QLatin1String("US")
            ? QStringLiteral("%1 in/day").arg(settings.DefaultEvaporationInPerDay, 0, 'g', 3)
            : QStringLiteral("%1 mm/day").arg(evaporationMm, 0, 'f', 2);
    e.values[QStringLiteral("STEP_SIMULATE")] = dostra ? QStringLiteral("7") : QStringLiteral("8");
    e.values[QStringLiteral("STEP_SUMMARY")] = dostra ? QStringLiteral("8") : QStringLiteral("9");
    e.values[QStringLiteral("VERSION")] = QStringLiteral(TARNSIZE_VERSION);
    e.values[QStringLiteral("MODEL_TABLE")] = ModelTable(help.region, help.distributor);
    e.conditions[QStringLiteral("oil")] = settings.ShowOilLine;
    e.conditions[QStringLiteral("dostra")] = dostra;
    e.conditions[QStringLiteral("other")] = !dostra;
    return e;
}

// `source` filled in for `edition`; `problem` names what could not be filled.
QString Fill(QString source, const Edition& edition, QString& problem) {
    static const QRegularExpression block(QStringLiteral("<!--IF (\\w+)-->(.*?)<!--END \\1-->"),
                                          QRegularExpression::DotMatchesEverythingOption);
    for (QRegularExpressionMatch m = block.match(source); m.hasMatch(); m = block.match(source)) {
        const QString key = m.captured(1);
        if (!edition.conditions.contains(key)) {
            problem = QStringLiteral("unknown condition \"%1\"").arg(key);
            return {};
        }
        source.replace(m.capturedStart(), m.capturedLength(),
                       edition.conditions.value(key) ? m.captured(2) : QString());
    }
    if (source.contains(QStringLiteral("<!--IF")) || source.contains(QStringLiteral("<!--END"))) {
        problem = QStringLiteral("a condition block without its end");
        return {};
    }
    static const QRegularExpression placeholder(QStringLiteral("@([A-Z_]+)@"));
    QString result;
    qsizetype last = 0;
    for (auto it = placeholder.globalMatch(source); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!edition.values.contains(m.captured(1))) {
            problem = QStringLiteral("unknown placeholder @%1@").arg(m.captured(1));
            return {};
        }
        result += source.mid(last, m.capturedStart() - last) + edition.values.value(m.captured(1));
        last = m.capturedEnd();
    }
    return result + source.mid(last);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) return Fail(QStringLiteral("usage: make_help SOURCE.html OUTPUT_FOLDER"));
    QFile in(args[1]);
    if (!in.open(QIODevice::ReadOnly)) return Fail(args[1] + QStringLiteral(": ") + in.errorString());
    const QString source = QString::fromUtf8(in.readAll());
    const QString outFolder = QDir(args[2]).absolutePath();
    if (!QDir().mkpath(outFolder)) return Fail(outFolder + QStringLiteral(": cannot create the folder"));

    for (const HelpEdition& help : HelpEditions()) {
        QString problem;
        const QString html = Fill(source, EditionOf(help, outFolder), problem);
        if (!problem.isEmpty()) return Fail(args[1] + QStringLiteral(": ") + problem);
        for (int topic : HelpTopics()) {
            if (!html.contains(QStringLiteral("name=\"%1\"").arg(HelpTopicAnchor(topic))))
                return Fail(args[1] + QStringLiteral(": no anchor ") + HelpTopicAnchor(topic));
        }
        QFile out(QDir(outFolder).filePath(help.fileName));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(html.toUtf8()) < 0)
            return Fail(out.fileName() + QStringLiteral(": ") + out.errorString());
    }
    return 0;
}
