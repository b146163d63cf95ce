#include "engine/SessionRecord.h"

namespace numbrook {

QString pupilKey(const QString& name) {
    return name.trimmed().toCaseFolded();
}

} // namespace numbrook
