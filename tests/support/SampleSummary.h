#pragma once
// The sample project's results as pinned in tests/support/data/sample_summary.json (its origin is
// written in the file): every model's TSS removal and share of the runoff treated as the run reads them
// from the engine's report file (whole per cent), the recommended model and the run's continuity error
// (to the last digit of the engine's single-precision value).
// Every surface that shows the sample's results (the window, the command line, its JSON, the reports,
// the documents' worked example) is compared with it, at the precision that surface prints.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <cmath>

namespace tarnsize::testing {

struct SampleModelResult {
    QString name;
    float tssRemoval = 0.0f;    // %, whole
    float runoffTreated = 0.0f; // %, whole
};

struct SampleSummary {
    QString origin;
    QList<SampleModelResult> models; // catalogue order
    QString recommended;             // model name
    int recommendedModel = -1;       // 1-based
    float continuityError = 0.0f;    // %
    bool valid = false;

    static QString Path() { return QStringLiteral(TARNSIZE_SOURCE_DIR "/tests/support/data/sample_summary.json"); }

    // Reads the pinned summary; `valid` is false when the file is missing or malformed.
    static SampleSummary Read() {
        SampleSummary s;
        QFile file(Path());
        if (!file.open(QIODevice::ReadOnly)) return s;
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        s.origin = root.value(QStringLiteral("origin")).toString();
        s.recommended = root.value(QStringLiteral("recommended")).toString();
        s.continuityError = static_cast<float>(root.value(QStringLiteral("continuityError")).toDouble(NAN));
        for (const QJsonValue& v : root.value(QStringLiteral("models")).toArray()) {
            const QJsonObject m = v.toObject();
            s.models.append({m.value(QStringLiteral("name")).toString(),
                             static_cast<float>(m.value(QStringLiteral("tssRemoval")).toDouble(NAN)),
                             static_cast<float>(m.value(QStringLiteral("runoffTreated")).toDouble(NAN))});
            if (s.models.last().name == s.recommended) s.recommendedModel = static_cast<int>(s.models.size());
        }
        s.valid =
            !s.origin.isEmpty() && s.models.size() == 12 && s.recommendedModel > 0 && !std::isnan(s.continuityError);
        for (const SampleModelResult& m : s.models)
            s.valid = s.valid && !std::isnan(m.tssRemoval) && !std::isnan(m.runoffTreated);
        return s;
    }
};

// A percentage as the summaries print it, in whole per cent (a half going up).
inline int WholePercentOf(float percent) { return static_cast<int>(std::floor(static_cast<double>(percent) + 0.5)); }

} // namespace tarnsize::testing
