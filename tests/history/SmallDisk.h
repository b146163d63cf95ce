#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace numbrook::testing {

// A real disk of its own that fills up: a small tmpfs mounted on a folder of the test's, which
// reports ENOSPC as any full disk does (and so SQLite's own SQLITE_FULL, where a file size limit
// only gives an I/O error). Mounting needs root (as CI is); whyNot() says why it could not be.
class SmallDisk {
public:
    SmallDisk(const QString& folder, int kibibytes) : folder_(folder) {
        QDir().mkpath(folder);
        const QByteArray options = "size=" + QByteArray::number(kibibytes) + "k,mode=0700";
        mounted_ = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs",
                           MS_NOSUID | MS_NODEV | MS_NOEXEC, options.constData()) == 0;
        if (!mounted_)
            whyNot_ =
                QStringLiteral("cannot mount a tmpfs: ") + QString::fromLocal8Bit(strerror(errno));
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString whyNot() const { return whyNot_; }
    QString path() const { return folder_; }

    // Takes up every byte left with a file of its own; true once a write met ENOSPC.
    bool fill() {
        const int fd = ::open(QFile::encodeName(filler()).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray chunk(4096, 'f');
        bool full = false;
        for (int i = 0; i < 1 << 20 && !full; ++i) {
            const ssize_t n = ::write(fd, chunk.constData(), size_t(chunk.size()));
            full = n < 0 && errno == ENOSPC;
            if (n < 0 && !full)
                break;
        }
        ::close(fd);
        return full;
    }
    void makeRoom() { QFile::remove(filler()); }

private:
    QString filler() const { return folder_ + QStringLiteral("/filler"); }

    QString folder_;
    bool mounted_ = false;
    QString whyNot_;
};

} // namespace numbrook::testing
