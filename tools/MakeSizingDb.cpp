// Builds the installation database from its SQL text:  make_sizing_db <input.sql> <output.db>
// The output is replaced only when every statement succeeded.
#include "core/stations/InstallationDatabase.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make_sizing_db <input.sql> <output.db>\n");
        return 2;
    }
    QFile sql(args.at(1));
    if (!sql.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_sizing_db: can't read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QString text = QString::fromUtf8(sql.readAll());
    if (const auto failure = tarnsize::InstallationDatabase::Create(args.at(2), text)) {
        std::fprintf(stderr, "make_sizing_db: %s\n", qPrintable(failure->oneLine()));
        return 1;
    }
    return 0;
}
