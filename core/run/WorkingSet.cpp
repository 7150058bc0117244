#include "core/run/WorkingSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace tarnsize {

namespace {

const QString kWorkingSetFolder = QStringLiteral(".working-files");

std::function<void(const char*)>& WorkingSetStepHook() {
    static std::function<void(const char*)> hook;
    return hook;
}
void WorkingSetStep(const char* step) {
    if (WorkingSetStepHook()) WorkingSetStepHook()(step);
}

QString SystemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

// The link `name` -> ".working-files/name" in `work`, put in place by a rename (a reader never
// finds the name missing). True when it is there.
bool LinkWorkingFile(const QDir& work, const QString& name) {
    const QString target = kWorkingSetFolder + QLatin1Char('/') + name;
    const QString path = work.filePath(name);
    const QFileInfo info(path);
    if (info.isSymLink() && info.symLinkTarget() == work.filePath(target)) return true;
    const QString incoming = work.filePath(QStringLiteral(".new-") + name);
    ::unlink(QFile::encodeName(incoming).constData());
    if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(incoming).constData()) != 0) return false;
    if (::rename(QFile::encodeName(incoming).constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(QFile::encodeName(incoming).constData());
        return false;
    }
    return true;
}

} // namespace

const QStringList& WorkingFileNames() {
    static const QStringList names = {QStringLiteral("temp.out"), QStringLiteral("temp.tsf"),
                                      QStringLiteral("rain.tsf"), QStringLiteral("tss.tsf")};
    return names;
}

QString WorkingSetFolderName() { return kWorkingSetFolder; }

void SetWorkingSetStepHook(std::function<void(const char*)> hook) { WorkingSetStepHook() = std::move(hook); }

std::optional<QString> InstallWorkingSet(const QString& stagingFolder, const QString& workFolder) {
    const QDir work(workFolder);
    const QByteArray staged = QFile::encodeName(stagingFolder);
    const QByteArray current = QFile::encodeName(work.filePath(kWorkingSetFolder));
    WorkingSetStep("before exchange");
    if (QFileInfo(work.filePath(kWorkingSetFolder)).isDir()) {
        // One step: the new set takes the name, the old set goes to the staging folder's name.
        if (::renameat2(AT_FDCWD, staged.constData(), AT_FDCWD, current.constData(), RENAME_EXCHANGE) != 0) {
            if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
                return QStringLiteral("the run's files cannot be moved into %1: %2")
                    .arg(QDir::toNativeSeparators(workFolder), SystemReason());
            // A file system that cannot exchange two names: the old set steps aside first, so a kill
            // between the two renames leaves the names without a set (never a mixture).
            const QByteArray aside = staged + "-old";
            if (::rename(current.constData(), aside.constData()) != 0)
                return QStringLiteral("the run's files cannot be moved into %1: %2")
                    .arg(QDir::toNativeSeparators(workFolder), SystemReason());
            if (::rename(staged.constData(), current.constData()) != 0) {
                const QString reason = SystemReason();
                ::rename(aside.constData(), current.constData());
                return QStringLiteral("the run's files cannot be moved into %1: %2")
                    .arg(QDir::toNativeSeparators(workFolder), reason);
            }
            QDir(QFile::decodeName(aside)).removeRecursively();
        }
    } else {
        ::unlink(current.constData()); // a stray file of that name
        if (::rename(staged.constData(), current.constData()) != 0)
            return QStringLiteral("the run's files cannot be moved into %1: %2")
                .arg(QDir::toNativeSeparators(workFolder), SystemReason());
    }
    WorkingSetStep("after exchange");
    // The names link into the set: done once for a folder, so normally nothing changes here. A name
    // the new set lacks (a run that writes no "tss.tsf") is removed, so that no old file stays beside
    // the new set.
    QStringList problems;
    for (const QString& name : WorkingFileNames()) {
        if (QFileInfo::exists(work.filePath(kWorkingSetFolder + QLatin1Char('/') + name))) {
            if (!LinkWorkingFile(work, name)) problems << name;
        } else {
            QFile::remove(work.filePath(name));
        }
        WorkingSetStep("after link");
    }
    QDir(stagingFolder).removeRecursively(); // the old set, when there was one
    if (!problems.isEmpty())
        return QStringLiteral("the run's files %1 cannot be linked in %2")
            .arg(problems.join(QStringLiteral(", ")), QDir::toNativeSeparators(workFolder));
    return std::nullopt;
}

void RemoveWorkingSet(const QString& workFolder) {
    const QDir work(workFolder);
    for (const QString& name : WorkingFileNames()) QFile::remove(work.filePath(name));
    QDir(work.filePath(kWorkingSetFolder)).removeRecursively();
}

} // namespace tarnsize
