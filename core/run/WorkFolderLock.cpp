#include "core/run/WorkFolderLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tarnsize {

namespace {

const QString kWorkFolderLockName = QStringLiteral(".run.lock");
constexpr int kWorkFolderLockPollMs = 100;

// The locks this process holds, by lock file path: one open file and a count each, since a lock taken
// twice through two open files of one process would wait for itself.
struct HeldWorkFolderLock {
    int fd = -1;
    int count = 0;
    pid_t process = 0; // a child made by fork() inherits the table, not the locks it names
};
std::mutex& HeldWorkFolderLocksMutex() {
    static std::mutex m;
    return m;
}
QHash<QString, HeldWorkFolderLock>& HeldWorkFolderLocks() {
    static QHash<QString, HeldWorkFolderLock> held;
    return held;
}

QString WorkFolderLockPath(const QString& workFolder) {
    const QString folder = QFileInfo(workFolder).canonicalFilePath();
    return QDir(folder.isEmpty() ? QFileInfo(workFolder).absoluteFilePath() : folder).filePath(kWorkFolderLockName);
}

} // namespace

QString WorkFolderLock::FileName() { return kWorkFolderLockName; }

qint64 WorkFolderLock::HolderPid(const QString& workFolder) {
    QFile file(WorkFolderLockPath(workFolder));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    bool ok = false;
    const qint64 pid = file.read(32).trimmed().toLongLong(&ok);
    return ok ? pid : 0;
}

std::optional<QString> WorkFolderLock::acquire(const QString& workFolder, const WaitNotice& notice,
                                               const CancelCheck& cancelled) {
    if (held()) return std::nullopt;
    const QString path = WorkFolderLockPath(workFolder);
    {
        std::lock_guard<std::mutex> guard(HeldWorkFolderLocksMutex());
        auto it = HeldWorkFolderLocks().find(path);
        if (it != HeldWorkFolderLocks().end() && it->process != ::getpid()) {
            HeldWorkFolderLocks().erase(it);
            it = HeldWorkFolderLocks().end();
        }
        if (it != HeldWorkFolderLocks().end()) {
            ++it->count;
            key_ = path;
            return std::nullopt;
        }
    }
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return QStringLiteral("the lock file %1 of the work folder cannot be opened: %2")
            .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)));
    }
    bool told = false;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            return QStringLiteral("the work folder's lock %1 cannot be taken: %2")
                .arg(QDir::toNativeSeparators(path), reason);
        }
        if (cancelled && cancelled()) {
            ::close(fd);
            return QStringLiteral("cancelled");
        }
        if (!told && notice) notice(HolderPid(workFolder));
        told = true;
        QThread::msleep(kWorkFolderLockPollMs);
    }
    // The holder's process id, for a run that has to wait (a failed write only loses the name).
    const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.constData(), static_cast<size_t>(pid.size()), 0);
    }
    std::lock_guard<std::mutex> guard(HeldWorkFolderLocksMutex());
    HeldWorkFolderLock& entry = HeldWorkFolderLocks()[path];
    if (entry.count > 0 && entry.process == ::getpid()) { // another thread of this process took it meanwhile
        ::close(fd);
    } else {
        entry = HeldWorkFolderLock{fd, 0, ::getpid()};
    }
    ++entry.count;
    key_ = path;
    return std::nullopt;
}

void WorkFolderLock::release() {
    if (key_.isEmpty()) return;
    std::lock_guard<std::mutex> guard(HeldWorkFolderLocksMutex());
    auto it = HeldWorkFolderLocks().find(key_);
    if (it != HeldWorkFolderLocks().end() && it->process == ::getpid() && --it->count <= 0) {
        ::close(it->fd); // lets the lock go; the file stays for the next run
        HeldWorkFolderLocks().erase(it);
    }
    key_.clear();
}

QStringList RemoveAbandonedStaging(const QString& workFolder) {
    QStringList removed;
    const QDir dir(workFolder);
    const QFileInfoList entries =
        dir.entryInfoList({QStringLiteral(".run-*"), QStringLiteral(".scenarios-*"), QStringLiteral(".new-*")},
                          QDir::Dirs | QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const bool gone = entry.isDir() && !entry.isSymLink() ? QDir(entry.absoluteFilePath()).removeRecursively()
                                                              : QFile::remove(entry.absoluteFilePath());
        if (gone) removed << entry.absoluteFilePath();
    }
    return removed;
}

} // namespace tarnsize
