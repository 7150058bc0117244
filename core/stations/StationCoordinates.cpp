#include "core/stations/StationCoordinates.h"

namespace tarnsize {

namespace {

const QString kDegree = QStringLiteral("°");

CoordinateParts SplitPart(const QString& part) {
    CoordinateParts p;
    if (part.isEmpty()) return p;
    p.direction = part.right(1);
    const QString beforeQuote = part.left(qMax<qsizetype>(part.indexOf(QLatin1Char('"')), 0));
    const qsizetype degree = beforeQuote.indexOf(kDegree);
    p.degrees = degree < 0 ? beforeQuote : beforeQuote.left(degree);
    const QString rest = degree < 0 ? QString() : beforeQuote.mid(degree + 1);
    const qsizetype minute = rest.indexOf(QLatin1Char('\''));
    p.minutes = minute < 0 ? rest : rest.left(minute);
    p.seconds = minute < 0 ? QString() : rest.mid(minute + 1);
    return p;
}

QString PartText(const CoordinateParts& p) {
    return p.degrees + kDegree + p.minutes + QLatin1Char('\'') + p.seconds + QLatin1Char('"') + p.direction.toUpper();
}

} // namespace

QString StationCoordinates::Preview(const CoordinateParts& p) {
    QString text = p.direction;
    if (!p.degrees.isEmpty()) text += p.degrees + kDegree;
    if (!p.minutes.isEmpty()) text += p.minutes + QLatin1Char('\'');
    if (!p.seconds.isEmpty()) text += p.seconds + QLatin1Char('"');
    return text;
}

QString StationCoordinates::Text(const CoordinateParts& latitude, const CoordinateParts& longitude) {
    if (latitude.isEmpty() && longitude.isEmpty()) return {};
    return PartText(latitude) + QStringLiteral(", ") + PartText(longitude);
}

std::pair<CoordinateParts, CoordinateParts> StationCoordinates::Split(const QString& text) {
    if (text.isEmpty()) return {};
    const qsizetype comma = text.indexOf(QStringLiteral(", "));
    if (comma < 0) return {SplitPart(text), CoordinateParts{}};
    return {SplitPart(text.left(comma)), SplitPart(text.mid(comma + 2))};
}

bool StationCoordinates::AcceptsDigit(const QString& text, QChar digit, CoordinateLimit limit) {
    if (!digit.isDigit()) return false;
    const QString result = text + digit;
    if (result.size() > limit.digits) return false;
    bool ok = false;
    const int value = result.toInt(&ok);
    return ok && value >= 0 && value <= limit.maximum;
}

} // namespace tarnsize
