// Converts an NCDC fixed-column record into the installation's station file:
//   convert_rainfall <input> <output.ndc> <step minutes: 60 for HPD, 15 for 15M>
// Accumulated totals (a missing value flagged "a" opening the period, the total flagged "A" closing it)
// are spread evenly over the period's steps; lines end in CR LF. Every accumulated period is printed
// on standard output as a Markdown table row for the record's SOURCES.md.
#include "core/stations/NdcRecordFile.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = false;
    const int step = args.size() == 4 ? args.at(3).toInt(&ok) : 0;
    if (!ok || step <= 0) {
        std::fprintf(stderr, "usage: convert_rainfall <input> <output.ndc> <step minutes>\n");
        return 2;
    }
    QList<tarnsize::NdcDay> days;
    if (const auto failure = tarnsize::NdcRecordFile::Read(args.at(1), days)) {
        std::fprintf(stderr, "convert_rainfall: %s\n", qPrintable(failure->oneLine()));
        return 1;
    }
    const auto periods = tarnsize::NdcRecordFile::SpreadAccumulations(days, step);
    auto stamp = [](const QDate& d, int minutes) {
        return QStringLiteral("%1 %2%3")
            .arg(d.toString(Qt::ISODate))
            .arg(minutes / 60, 2, 10, QLatin1Char('0'))
            .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    };
    for (const auto& p : periods) {
        const QString line = p.spread ? QStringLiteral("| %1 | %2 | %3 | %4 | %5 |")
                                            .arg(stamp(p.startDate, p.startStamp), stamp(p.endDate, p.endStamp))
                                            .arg(p.steps)
                                            .arg(p.total)
                                            .arg(QStringLiteral("spread"))
                                      : QStringLiteral("| %1 | %2 | %3 | | left as is: %4 |")
                                            .arg(stamp(p.startDate, p.startStamp),
                                                 p.endDate.isValid() ? stamp(p.endDate, p.endStamp) : QString())
                                            .arg(p.steps)
                                            .arg(p.note);
        std::printf("%s\n", qPrintable(line));
    }
    if (const auto failure = tarnsize::NdcRecordFile::Write(args.at(2), days)) {
        std::fprintf(stderr, "convert_rainfall: %s\n", qPrintable(failure->oneLine()));
        return 1;
    }
    return 0;
}
