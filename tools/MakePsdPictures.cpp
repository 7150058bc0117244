// Draws the two particle size distribution pictures of the installation from the distribution
// library: picture 0 the general list, picture 1 the list of the "Dostra" edition (Australia). Each
// shows the cumulative mass finer than a diameter (%) against the diameter (µm, log scale), one curve
// per distribution, with a legend. The pictures in install/Pictures are made with this tool:
//   make_psd_pictures OUT_FOLDER
#include "core/psd/PsdLibrary.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kWidth = 720;              // px
constexpr int kHeight = 470;             // px
constexpr int kButtonBand = 44;          // px left free at the bottom for the window's buttons
constexpr double kMinDiameter = 1.0;     // µm, left end of the axis
constexpr double kMaxDiameter = 10000.0; // µm, right end of the axis

const QColor kColours[] = {QColor(15, 80, 139),  QColor(200, 60, 40), QColor(40, 140, 70), QColor(150, 90, 20),
                           QColor(120, 60, 160), QColor(0, 140, 160), QColor(90, 90, 90),  QColor(210, 120, 0)};

// Cumulative percent finer at each diameter of an entry (rows sorted by diameter).
std::vector<QPointF> FinerCurve(const tarnsize::PsdEntry& entry) {
    std::vector<tarnsize::PsdRow> rows = entry.rows;
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.diameter < b.diameter; });
    double total = 0;
    for (const auto& r : rows) total += r.percent;
    std::vector<QPointF> points;
    double finer = 0;
    for (const auto& r : rows) {
        finer += r.percent;
        points.emplace_back(std::max<double>(r.diameter, kMinDiameter), total > 0 ? 100.0 * finer / total : 0.0);
    }
    return points;
}

bool Draw(const QString& title, const QList<tarnsize::PsdListItem>& items, const QString& file) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"), 9);
    p.setFont(font);
    const QRectF plot(70, 40, 400, kHeight - kButtonBand - 40 - 50);
    auto x = [&](double d) {
        return plot.left() + plot.width() * std::log10(d / kMinDiameter) / std::log10(kMaxDiameter / kMinDiameter);
    };
    auto y = [&](double percent) { return plot.bottom() - plot.height() * percent / 100.0; };

    QFont bold = font;
    bold.setBold(true);
    bold.setPointSize(11);
    p.setFont(bold);
    p.drawText(QRectF(0, 8, kWidth, 24), Qt::AlignHCenter, title);
    p.setFont(font);
    p.setPen(QColor(220, 220, 220));
    for (int percent = 0; percent <= 100; percent += 20)
        p.drawLine(QPointF(plot.left(), y(percent)), QPointF(plot.right(), y(percent)));
    for (double d = kMinDiameter; d <= kMaxDiameter; d *= 10)
        p.drawLine(QPointF(x(d), plot.top()), QPointF(x(d), plot.bottom()));
    p.setPen(Qt::black);
    p.drawRect(plot);
    for (int percent = 0; percent <= 100; percent += 20) {
        p.drawText(QRectF(plot.left() - 40, y(percent) - 8, 34, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(percent));
    }
    for (double d = kMinDiameter; d <= kMaxDiameter; d *= 10) {
        p.drawText(QRectF(x(d) - 30, plot.bottom() + 4, 60, 16), Qt::AlignHCenter, QString::number(d, 'g', 6));
    }
    p.drawText(QRectF(plot.left(), plot.bottom() + 22, plot.width(), 18), Qt::AlignHCenter,
               QStringLiteral("Particle diameter (µm)"));
    p.save();
    p.translate(18, plot.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-plot.height() / 2, -10, plot.height(), 20), Qt::AlignHCenter,
               QStringLiteral("Mass finer than diameter (%)"));
    p.restore();

    int legendY = static_cast<int>(plot.top());
    int colour = 0;
    for (const auto& item : items) {
        const tarnsize::PsdEntry* entry = tarnsize::PsdLibrary::find(item.code);
        if (!entry) continue;
        const QColor c = kColours[colour++ % std::size(kColours)];
        QPainterPath path;
        const auto points = FinerCurve(*entry);
        for (size_t i = 0; i < points.size(); ++i) {
            const QPointF at(x(points[i].x()), y(points[i].y()));
            if (i == 0)
                path.moveTo(at);
            else
                path.lineTo(at);
        }
        p.setPen(QPen(c, 2));
        p.drawPath(path);
        for (const auto& point : points) p.drawEllipse(QPointF(x(point.x()), y(point.y())), 2.5, 2.5);
        p.drawLine(QPointF(plot.right() + 14, legendY + 8), QPointF(plot.right() + 34, legendY + 8));
        p.setPen(Qt::black);
        p.drawText(QRectF(plot.right() + 40, legendY, kWidth - plot.right() - 46, 34), Qt::TextWordWrap, item.text);
        legendY += 36;
    }
    p.end();
    return image.save(file);
}

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_psd_pictures OUT_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool ok = Draw(QStringLiteral("Particle size distributions"),
                         tarnsize::PsdLibrary::listFor(QStringLiteral("Canada"), QStringLiteral("Brennex")),
                         folder + QStringLiteral("/psd0.png")) &&
                    Draw(QStringLiteral("Particle size distributions (Australia)"),
                         tarnsize::PsdLibrary::listFor(QStringLiteral("Australia"), QStringLiteral("Dostra")),
                         folder + QStringLiteral("/psd1.png"));
    if (!ok) {
        std::fprintf(stderr, "make_psd_pictures: the pictures could not be written to %s\n", argv[1]);
        return 1;
    }
    return 0;
}
