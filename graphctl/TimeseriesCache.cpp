#include "graphctl/TimeseriesCache.h"

namespace plotmere {

TimeseriesCache& TimeseriesCache::shared() {
    static TimeseriesCache cache; // one per loaded library, as the graph windows expect
    return cache;
}

bool TimeseriesCache::needsRead(const QString& path, bool loaded, bool reload) const {
    return !loaded || reload || path.compare(this->path(), Qt::CaseInsensitive) != 0;
}

bool TimeseriesCache::read(const QString& path, tsf::TimeseriesReadError* error) {
    file_.FilePath = path.toStdString();
    ++readCount_;
    return tsf::ReadTimeseriesFile(file_, error);
}

} // namespace plotmere
