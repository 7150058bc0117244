#pragma once
// The one time-series file that the graph control library keeps read for all its controls: a
// display call re-reads it only when the control has not loaded it, when asked to reload, or when
// another path is asked for (paths compared without regard to letter case).
#include "tsf/TimeseriesFile.h"
#include "tsf/TimeseriesReader.h"

#include <QString>

namespace plotmere {

class TimeseriesCache {
public:
    // The library-wide cache (lives as long as the library is loaded).
    static TimeseriesCache& shared();

    // True when a control whose own "loaded" flag is `loaded` must read `path` again.
    bool needsRead(const QString& path, bool loaded, bool reload) const;

    // Stores the path and reads the file; returns the reader's result and fills *error on failure.
    bool read(const QString& path, tsf::TimeseriesReadError* error);

    const tsf::TimeseriesFile& file() const { return file_; }
    QString path() const { return QString::fromStdString(file_.FilePath); }
    // Number of reads made through this cache (for the graph windows' diagnostics and tests).
    int readCount() const { return readCount_; }

private:
    tsf::TimeseriesFile file_;
    int readCount_ = 0;
};

} // namespace plotmere
