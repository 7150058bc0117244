#include "core/stations/StationRecord.h"

namespace tarnsize {

QString StationRecord::IdText() const {
    switch (Id.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(Id.toLongLong());
    case QMetaType::Double: {
        const double v = Id.toDouble();
        return v == static_cast<double>(static_cast<qint64>(v)) ? QString::number(static_cast<qint64>(v))
                                                                : QString::number(v);
    }
    default:
        return Id.toString();
    }
}

} // namespace tarnsize
