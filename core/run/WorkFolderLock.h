#pragma once
// One run at a time in a work folder. Runs (a sizing, a design table, the scenarios, and a report with
// the run it reads) take the lock of their work folder, the file ".run.lock" in it, for as long as
// they write or read its working files, so that two runs sharing a folder never mix their files. The
// lock is a system lock on the open file (flock): a process that ends, even killed, lets it go at
// once, and a lock left by a killed run never blocks the next. The holder writes its process id into
// the file, so that a run that must wait can say whom it waits for.
//
// A second run waits (polling, so that it can be cancelled) rather than failing: runs of one folder
// started side by side by a batch script all complete, one after the other. Within one process the
// lock is counted: a command that holds it may start a run that takes it again.
#include <QString>

#include <functional>
#include <optional>

namespace tarnsize {

class WorkFolderLock {
public:
    // Called once, when the lock is held by another process: its process id (0 when unknown).
    using WaitNotice = std::function<void(qint64 holderPid)>;
    // Polled while waiting; true stops the wait (the lock is then not held).
    using CancelCheck = std::function<bool()>;

    WorkFolderLock() = default;
    ~WorkFolderLock() { release(); }
    WorkFolderLock(const WorkFolderLock&) = delete;
    WorkFolderLock& operator=(const WorkFolderLock&) = delete;

    // Takes the lock of `workFolder` (which must exist), waiting while another process holds it.
    // Returns why it could not: the lock file cannot be opened (a read-only folder, in the system's
    // words), or "cancelled" when `cancelled` returned true.
    std::optional<QString> acquire(const QString& workFolder, const WaitNotice& notice = {},
                                   const CancelCheck& cancelled = {});
    void release();
    bool held() const { return !key_.isEmpty(); }

    // The process id written in `workFolder`'s lock file by its holder, or 0.
    static qint64 HolderPid(const QString& workFolder);
    // The lock file's name.
    static QString FileName();

private:
    QString key_;
};

// The folders and files a run stages in its work folder (".run-*", ".scenarios-*", ".new-*") that
// are left over from runs that ended without removing them (killed). Call only while holding the
// folder's WorkFolderLock: no other run can be staging there then. Returns the entries removed.
QStringList RemoveAbandonedStaging(const QString& workFolder);

} // namespace tarnsize
