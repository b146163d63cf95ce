#pragma once

#include <QString>

namespace numbrook {

// Where the running program file lies.
class ProgramLocation {
public:
    virtual ~ProgramLocation() = default;
    virtual QString directoryOfProgram() const = 0;
};

// The directory as the settings code expects it: without a trailing separator, so a program in
// the root directory gives the empty text ("/" → "", "C:\" → "C:").
QString withoutTrailingSeparator(const QString& directory);

} // namespace numbrook
