#include "core/common/RegularFile.h"

#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnsize {
namespace {

// The reason of a failed stat or open.
QString SystemReason(int error) {
    switch (error) {
    case ENOENT:
        return QStringLiteral("does not exist");
    case ENOTDIR:
        return QStringLiteral("does not exist (a part of its path is not a folder)");
    case ELOOP:
        return QStringLiteral("is a link loop: its links lead back to themselves");
    case EACCES:
    case EPERM:
        return QStringLiteral("cannot be read (permission denied)");
    case ENAMETOOLONG:
        return QStringLiteral("has a name too long for the system");
    default:
        return QStringLiteral("cannot be read (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

// The reason a file of this type is not read; nothing for a regular file.
std::optional<QString> TypeReason(mode_t mode) {
    if (S_ISREG(mode)) return std::nullopt;
    if (S_ISDIR(mode)) return QStringLiteral("is a folder, not a file");
    if (S_ISFIFO(mode)) return QStringLiteral("is a named pipe (FIFO), not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("is a device, not a file");
    if (S_ISSOCK(mode)) return QStringLiteral("is a socket, not a file");
    return QStringLiteral("is not a regular file");
}

QString SizeText(qint64 bytes) {
    if (bytes >= kBytesPerMegabyte)
        return QStringLiteral("%1 MB").arg(QLocale::c().toString(double(bytes) / kBytesPerMegabyte, 'f', 0));
    return QStringLiteral("%1 bytes").arg(bytes);
}

QString TooLarge(qint64 size, const FileLimit& limit) {
    return QStringLiteral("is %1, more than a %2 can be (%3)")
        .arg(SizeText(size), limit.kind, SizeText(limit.maxBytes));
}

} // namespace

std::optional<QString> NotARegularFile(const QString& path) {
    if (path.isEmpty()) return QStringLiteral("does not exist");
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return SystemReason(errno);
    return TypeReason(st.st_mode);
}

bool FileIsMissing(const QString& path) {
    struct stat st {};
    if (path.isEmpty()) return true;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) return false;
    return errno == ENOENT || errno == ENOTDIR;
}

std::optional<QString> OpenRegularFile(QFile& file, const FileLimit& limit) {
    const QByteArray name = QFile::encodeName(file.fileName());
    // Checked before opening, so that no device is opened at all.
    if (auto reason = NotARegularFile(file.fileName())) return reason;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return SystemReason(errno);
    struct stat st {};
    std::optional<QString> reason;
    if (::fstat(fd, &st) != 0)
        reason = SystemReason(errno);
    else if (auto type = TypeReason(st.st_mode))
        reason = type;
    else if (st.st_size > limit.maxBytes)
        reason = TooLarge(st.st_size, limit);
    else if (const int flags = ::fcntl(fd, F_GETFL); flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        reason = SystemReason(errno);
    if (reason) {
        ::close(fd);
        return reason;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QStringLiteral("cannot be read (%1)").arg(file.errorString());
    }
    return std::nullopt;
}

std::optional<QString> ReadRegularFile(const QString& path, const FileLimit& limit, QByteArray& bytes) {
    bytes.clear();
    QFile file(path);
    if (auto reason = OpenRegularFile(file, limit)) return reason;
    // Never more than the limit, should the file grow while it is read.
    constexpr qint64 kChunkBytes = 64 * 1024;
    bytes.reserve(file.size());
    while (bytes.size() <= limit.maxBytes) {
        const QByteArray chunk = file.read(std::min(kChunkBytes, limit.maxBytes + 1 - bytes.size()));
        if (chunk.isEmpty()) break;
        bytes += chunk;
    }
    if (bytes.size() > limit.maxBytes) {
        const qint64 size = bytes.size();
        bytes.clear();
        return TooLarge(size, limit);
    }
    if (file.error() != QFileDevice::NoError) {
        bytes.clear();
        return QStringLiteral("cannot be read (%1)").arg(file.errorString());
    }
    return std::nullopt;
}

} // namespace tarnsize
