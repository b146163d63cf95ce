#pragma once

#include "platform/ProgramLocation.h"

#include <QCoreApplication>

namespace numbrook {

class QtProgramLocation final : public ProgramLocation {
public:
    QString directoryOfProgram() const override { return QCoreApplication::applicationDirPath(); }
};

} // namespace numbrook
