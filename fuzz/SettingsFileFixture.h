#pragma once

#include "FuzzCheck.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace numbrook::fuzzing {

// The folder that stands for the program's directory, made once and removed when the fuzzer
// exits normally. The settings file is written through QSaveFile, which syncs to disk on every
// commit; on a memory file system that costs nothing, on a disk it slows the run several times.
inline const QString& workDirectory() {
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        const QString memory = QStringLiteral("/dev/shm");
        if (QDir(memory).exists()) {
            auto inMemory =
                std::make_unique<QTemporaryDir>(memory + QStringLiteral("/numbrook-fuzz-XXXXXX"));
            if (inMemory->isValid())
                return inMemory;
        }
        return std::make_unique<QTemporaryDir>();
    }();
    static const QString path = dir->isValid() ? dir->path() : QString();
    if (path.isEmpty())
        fail("no temporary directory");
    return path;
}

inline QString iniPath() {
    return workDirectory() + QStringLiteral("/ini");
}

inline void writeIni(const QByteArray& bytes) {
    QFile file(iniPath());
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the test file");
    require(file.write(bytes) == bytes.size(), "cannot write the test file");
}

inline QByteArray readIni() {
    QFile file(iniPath());
    require(file.open(QIODevice::ReadOnly), "the settings file is gone");
    return file.readAll();
}

} // namespace numbrook::fuzzing
