#pragma once
// Opening a file a user or a project names. Only a regular file is read: a folder, a named pipe, a
// device, a socket and a link that leads back to itself are refused, each with its own reason, and
// opening never waits on a pipe or touches a device. What is read is bounded: a file larger than its
// kind can be is refused before a byte of it is read.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

namespace tarnsize {

// What a reader takes: at most `maxBytes`, and the kind of file it expects, as a message names it
// ("project file").
struct FileLimit {
    qint64 maxBytes = 0;
    QString kind;
};

constexpr qint64 kBytesPerMegabyte = 1024 * 1024;

// The reason `path` is no regular file that can be read, as words that follow the path ("is a folder,
// not a file", "is a named pipe (FIFO), not a file", "does not exist", "is a link loop: its links lead
// back to themselves"); nothing when it is one (links followed). Nothing is opened.
std::optional<QString> NotARegularFile(const QString& path);

// True when nothing is found at `path` (or a link there leads nowhere): the one reason that may mean
// "look elsewhere" rather than "this file is unfit".
bool FileIsMissing(const QString& path);

// Opens `file` (its fileName()) for reading when it is a regular file no larger than `limit.maxBytes`;
// otherwise returns the reason as NotARegularFile words, or "is 512 MB, more than a project file can
// be (4 MB)". A pipe is never waited on: the file is opened without blocking and checked again once
// open, so that a file swapped for a pipe meanwhile is refused too.
std::optional<QString> OpenRegularFile(QFile& file, const FileLimit& limit);

// The whole regular file at `path` into `bytes` (bounded as OpenRegularFile); the reason on failure,
// with `bytes` left empty.
std::optional<QString> ReadRegularFile(const QString& path, const FileLimit& limit, QByteArray& bytes);

} // namespace tarnsize
