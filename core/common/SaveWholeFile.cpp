#include "core/common/SaveWholeFile.h"

#include <QSaveFile>

namespace tarnsize {

std::optional<QString> SaveWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Unbuffered: each write reaches the system at once, and its failure is this call's to see.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0) return file.errorString(); // the file beside `path` goes with `file`
        written += step;
    }
    if (!file.commit()) return file.errorString();
    return std::nullopt;
}

} // namespace tarnsize
