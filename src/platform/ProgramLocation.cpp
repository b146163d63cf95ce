#include "platform/ProgramLocation.h"

namespace numbrook {

QString withoutTrailingSeparator(const QString& directory) {
    if (directory.endsWith(QLatin1Char('/')) || directory.endsWith(QLatin1Char('\\')))
        return directory.chopped(1);
    return directory;
}

} // namespace numbrook
