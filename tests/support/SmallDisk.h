#pragma once

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace numbrook::testing {

// A real full disk: a tmpfs of a few pages, mounted on a fresh folder while the object lives. A
// write to it fails with ENOSPC as on a full disk; RLIMIT_FSIZE only imitates one (EFBIG), and
// code that handles that may still mishandle the real thing. Mounting needs root and a mount
// namespace of the test's own, which scripts/with-private-mounts.sh gives, so that the mount
// never outlives the test however it ends.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes) {
        if (!qEnvironmentVariableIsSet("NUMBROOK_TEST_PRIVATE_MOUNTS")) {
            problem_ = qEnvironmentVariableIsSet("NUMBROOK_TEST_MOUNTS_UNAVAILABLE")
                           ? qEnvironmentVariable("NUMBROOK_TEST_MOUNTS_UNAVAILABLE")
                           : QStringLiteral("not run under scripts/with-private-mounts.sh");
            return;
        }
        if (!dir_.isValid()) {
            problem_ = QStringLiteral("no temporary folder: ") + dir_.errorString();
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
        if (::mount("numbrook-small-disk", where().constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData()) != 0) {
            problem_ = QStringLiteral("cannot mount a tmpfs: ") +
                       QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(where().constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    // Why the disk is not there, in words.
    const QString& problem() const { return problem_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    // Fills the disk with a file of its own until a write fails for want of room, then gives
    // `spare` bytes of it back (whole pages, as tmpfs counts). False, with problem() saying
    // why, when the disk could not be filled.
    bool fillLeaving(qint64 spare) {
        const QByteArray filler = QFile::encodeName(filePath(QStringLiteral(".filler")));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return fail("cannot make the filler");
        const QByteArray block(4096, 'x');
        qint64 size = 0;
        for (;;) {
            const ssize_t written = ::write(fd, block.constData(), std::size_t(block.size()));
            if (written > 0) {
                size += written;
                continue;
            }
            if (written < 0 && errno == EINTR)
                continue;
            break;
        }
        if (errno != ENOSPC) {
            ::close(fd);
            return fail("the filler stopped short of a full disk");
        }
        const bool shrunk = spare <= 0 || ::ftruncate(fd, std::max<qint64>(0, size - spare)) == 0;
        ::close(fd);
        if (!shrunk)
            return fail("cannot give room back");
        return true;
    }

    // Gives the filler's room back.
    void makeRoom() { QFile::remove(filePath(QStringLiteral(".filler"))); }

    qint64 freeBytes() const {
        struct statvfs disk {};
        if (::statvfs(where().constData(), &disk) != 0)
            return -1;
        return qint64(disk.f_bavail) * qint64(disk.f_frsize);
    }

    // The folder's entries but the filler.
    QStringList entries() const {
        QStringList names = QDir(path()).entryList(QDir::AllEntries | QDir::Hidden |
                                                   QDir::NoDotAndDotDot | QDir::System);
        names.removeAll(QStringLiteral(".filler"));
        return names;
    }

private:
    QByteArray where() const { return QFile::encodeName(dir_.path()); }
    bool fail(const char* what) {
        problem_ = QString::fromLatin1(what) + QStringLiteral(": ") +
                   QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }

    QTemporaryDir dir_;
    bool mounted_ = false;
    QString problem_;
};

} // namespace numbrook::testing
#endif
