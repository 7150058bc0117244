// Writes the model drawings of the installation from its dimension tables:
//   make_drawings <Sizing.sql> <output folder>
// One PDF per drawing the "Dimensions" window opens (see reports/ModelDrawing.h). Run it again when
// the dimension tables of Sizing.sql change, and commit install/Drawings/.
#include "core/reports/ModelDrawing.h"
#include "core/stations/InstallationDatabase.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make_drawings <Sizing.sql> <output folder>\n");
        return 2;
    }
    QFile sql(args.at(1));
    if (!sql.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_drawings: can't read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    QTemporaryDir scratch;
    const QString dbPath = scratch.filePath(QStringLiteral("Sizing.db"));
    if (const auto failure = tarnsize::InstallationDatabase::Create(dbPath, QString::fromUtf8(sql.readAll()))) {
        std::fprintf(stderr, "make_drawings: %s\n", qPrintable(failure->oneLine()));
        return 1;
    }
    tarnsize::InstallationDatabase database;
    if (const auto failure = database.open(dbPath)) {
        std::fprintf(stderr, "make_drawings: %s\n", qPrintable(failure->oneLine()));
        return 1;
    }
    tarnsize::Message problem;
    const auto drawings = tarnsize::ModelDrawingsFrom(database.connection(), &problem);
    if (!drawings) {
        std::fprintf(stderr, "make_drawings: %s\n", qPrintable(problem.oneLine()));
        return 1;
    }
    const QDir out(args.at(2));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "make_drawings: can't create %s\n", qPrintable(out.path()));
        return 1;
    }
    for (const tarnsize::ModelDrawing& d : *drawings) {
        if (!tarnsize::WriteModelDrawing(d, out.filePath(d.fileName))) {
            std::fprintf(stderr, "make_drawings: can't write %s\n", qPrintable(out.filePath(d.fileName)));
            return 1;
        }
    }
    std::printf("%d drawings in %s\n", static_cast<int>(drawings->size()), qPrintable(out.path()));
    return 0;
}
