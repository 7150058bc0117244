#pragma once
// Writing a file whole, or not at all.
#include <QByteArray>
#include <QString>

#include <optional>

namespace tarnsize {

// Writes `bytes` as the whole new content of `path`, through a file beside it that takes the name only
// once every byte has been written; `path` is left as it was otherwise. Returns why it could not, in the
// system's words ("No space left on device", "File too large", "Permission denied"). A disk that fills
// part-way through is said so too: a write that takes only part of its bytes is asked again for the
// rest, so that the system names its reason.
std::optional<QString> SaveWholeFile(const QString& path, const QByteArray& bytes);

} // namespace tarnsize
