#pragma once

#include "FuzzCheck.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace numbrook::fuzzing {

// The folder that stands for the program's directory, made once and removed when the fuzzer
// exits normally. Every save of the settings file syncs it to disk; on a memory file system that
// costs nothing, on a disk it slows the run several times.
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

// A second folder beside the program's, for what a link in the file's place leads to.
inline const QString& elsewhereDirectory() {
    static const QString path = [] {
        const QString folder = workDirectory() + QStringLiteral("/elsewhere");
        require(QDir().mkpath(folder), "no folder for link targets");
        return folder;
    }();
    return path;
}

inline QString otherPath() {
    return elsewhereDirectory() + QStringLiteral("/settings");
}

inline void writeOther(const QByteArray& bytes) {
    QFile file(otherPath());
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the link target");
    require(file.write(bytes) == bytes.size(), "cannot write the link target");
}

inline QByteArray readOther() {
    QFile file(otherPath());
    require(file.open(QIODevice::ReadOnly), "the link target is gone");
    return file.readAll();
}

inline void linkIniTo(const QString& target) {
    require(::symlink(QFile::encodeName(target).constData(),
                      QFile::encodeName(iniPath()).constData()) == 0,
            "cannot make the link");
}

enum class EntryKind { Missing, File, Link, Pipe, Other };

inline EntryKind iniKind() {
    struct stat st {};
    if (::lstat(QFile::encodeName(iniPath()).constData(), &st) != 0)
        return EntryKind::Missing;
    if (S_ISREG(st.st_mode))
        return EntryKind::File;
    if (S_ISLNK(st.st_mode))
        return EntryKind::Link;
    if (S_ISFIFO(st.st_mode))
        return EntryKind::Pipe;
    return EntryKind::Other;
}

// Names in the folder, hidden ones included.
inline int entryCount(const QString& folder) {
    DIR* entries = ::opendir(QFile::encodeName(folder).constData());
    require(entries != nullptr, "cannot list a folder");
    int count = 0;
    while (const dirent* entry = ::readdir(entries)) {
        if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
            ++count;
    }
    ::closedir(entries);
    return count;
}

// Whatever the last input left in the file's place and where its link led.
inline void clearWorkDirectory() {
    for (const QString& path : {iniPath(), otherPath()}) {
        if (::unlink(QFile::encodeName(path).constData()) != 0)
            require(errno == ENOENT, "cannot clear the work folder");
    }
}

// A pipe at path with bytes waiting in it, held open for writing as by a program feeding it.
class FedPipe {
public:
    FedPipe(const QString& path, const QByteArray& bytes) {
        const QByteArray name = QFile::encodeName(path);
        require(::mkfifo(name.constData(), 0600) == 0, "cannot make the pipe");
        fd_ = ::open(name.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        require(fd_ >= 0, "cannot open the pipe");
        require(::write(fd_, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size()),
                "cannot feed the pipe");
    }
    ~FedPipe() { ::close(fd_); }
    FedPipe(const FedPipe&) = delete;
    FedPipe& operator=(const FedPipe&) = delete;

    QByteArray unread() const {
        QByteArray left;
        char chunk[4096];
        for (ssize_t n = 0; (n = ::read(fd_, chunk, sizeof chunk)) > 0;)
            left.append(chunk, n);
        return left;
    }

private:
    int fd_ = -1;
};

} // namespace numbrook::fuzzing
