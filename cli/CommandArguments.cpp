#include "cli/CommandArguments.h"

#include <QList>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>

#include <utility>

namespace tarnsize::cli {
namespace {

// The handed-on paths and the names they stand for, for the life of the process.
QList<std::pair<QString, QString>>& HandedOnPaths() {
    static QList<std::pair<QString, QString>> paths;
    return paths;
}

} // namespace

QStringList CommandArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        struct stat st {};
        if (!utf8.hasError() || ::lstat(bytes.constData(), &st) != 0) {
            arguments << text;
            continue;
        }
        // A path-only descriptor: nothing is read, and a named pipe is not waited on.
        const int fd = ::open(bytes.constData(), O_PATH | O_CLOEXEC);
        if (fd < 0) {
            arguments << text;
            continue;
        }
        const QString handle = QStringLiteral("/proc/self/fd/%1").arg(fd);
        HandedOnPaths().push_back({handle, text});
        arguments << handle;
    }
    return arguments;
}

QString WithArgumentNames(const QString& text) {
    QString shown = text;
    for (const auto& [handle, name] : HandedOnPaths()) shown.replace(handle, name);
    return shown;
}

} // namespace tarnsize::cli
