#pragma once

// Real pipes, links, device nodes and other users for the settings-file tests, and the helper
// process that loads or saves in a process of its own.

#include "SkipOutsideCi.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <fcntl.h>
#include <grp.h>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace numbrook::testing {

inline QByteArray nativePath(const QString& path) {
    return QFile::encodeName(path);
}

// What stands at path, named as a person would: "missing", "file", "link", "pipe",
// "character device", "folder" or "other".
inline QString entryKind(const QString& path) {
    struct stat st {};
    if (::lstat(nativePath(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    if (S_ISREG(st.st_mode))
        return QStringLiteral("file");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("pipe");
    if (S_ISCHR(st.st_mode))
        return QStringLiteral("character device");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("folder");
    return QStringLiteral("other");
}

// Every name in the folder, hidden ones, pipes and dangling links included, sorted.
inline QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

inline QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArrayLiteral("<unreadable>");
}

inline bool putFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(content) == content.size();
}

inline bool makeLink(const QString& target, const QString& link) {
    return ::symlink(nativePath(target).constData(), nativePath(link).constData()) == 0;
}

inline QString linkText(const QString& link) {
    char text[4096];
    const ssize_t n = ::readlink(nativePath(link).constData(), text, sizeof text);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(text, n));
}

inline ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::lstat(nativePath(path).constData(), &st) == 0 ? st.st_ino : 0;
}

inline mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::lstat(nativePath(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Sets the modification time of path itself (not of what a link leads to) to secondsAgo.
inline bool setAge(const QString& path, int secondsAgo) {
    timespec times[2]{};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= secondsAgo;
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, nativePath(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// A character device of our own, the null device's numbers, for a test that must not touch the
// real nodes in /dev. Only root may make one.
inline bool makeNullDevice(const QString& path) {
    return ::mknod(nativePath(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

// Another user's account for files that are not ours and for a user who cannot write where
// root can: nobody, in nogroup (or nobody's own group).
struct OtherUser {
    uid_t uid = 0;
    gid_t gid = 0;
    QString name;
    QString group;
};

inline std::optional<OtherUser> unprivilegedUser() {
    const passwd* user = ::getpwnam("nobody");
    if (!user || user->pw_uid == 0)
        return std::nullopt;
    OtherUser other{user->pw_uid, user->pw_gid, QStringLiteral("nobody"), {}};
    if (const group* g = ::getgrnam("nogroup"))
        other.gid = g->gr_gid;
    if (const group* g = ::getgrgid(other.gid))
        other.group = QString::fromLocal8Bit(g->gr_name);
    if (other.group.isEmpty())
        return std::nullopt;
    return other;
}

inline bool giveTo(const QString& path, const OtherUser& user) {
    return ::lchown(nativePath(path).constData(), user.uid, user.gid) == 0;
}

// A program started as a user who cannot write where root can. Root (as in CI) hands over to
// nobody through setpriv; anyone else is such a user already. whyNot says why it cannot be done.
struct UnprivilegedLaunch {
    QString program;
    QStringList arguments;
    std::optional<OtherUser> user; // the user handed over to, when running as root
    QString whyNot;
};

inline UnprivilegedLaunch unprivileged(const QString& program, const QStringList& arguments) {
    if (::geteuid() != 0)
        return {program, arguments, std::nullopt, {}};
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    const auto nobody = unprivilegedUser();
    if (setpriv.isEmpty() || !nobody)
        return {{},
                {},
                std::nullopt,
                QStringLiteral("running as root, with no setpriv or no user nobody to drop to")};
    const QStringList handOver{QStringLiteral("--reuid=") + nobody->name,
                               QStringLiteral("--regid=") + nobody->group,
                               QStringLiteral("--clear-groups"), program};
    return {setpriv, handOver + arguments, nobody, {}};
}

// A temporary folder every user can reach, holding a copy of the settings helper.
class SharedHelperFolder {
public:
    SharedHelperFolder() {
        valid_ =
            dir_.isValid() &&
            QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                   QFileDevice::ExeOther) &&
            QFile::copy(QStringLiteral(NUMBROOK_SETTINGS_HELPER), helper());
    }
    bool isValid() const { return valid_; }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    QString helper() const { return filePath(QStringLiteral("settings_helper")); }

private:
    QTemporaryDir dir_;
    bool valid_ = false;
};

// A pipe that no test waits on for good. Should the test still be at work after a long grace
// time, the watchdog opens the pipe itself again and again, which lets a reader (or writer)
// blocked in open() go on; it also closes the feeding end, so a reader waiting for more gets the
// end of the data. The test then fails on nobodyWaited() instead of hanging.
class WatchedFifo {
public:
    explicit WatchedFifo(const QString& path) : path_(nativePath(path)) {
        made_ = ::mkfifo(path_.constData(), 0666) == 0;
        if (made_)
            watchdog_ = std::thread([this] { watch(); });
    }
    ~WatchedFifo() {
        nobodyWaited();
        if (feeder_ >= 0)
            ::close(feeder_);
    }
    WatchedFifo(const WatchedFifo&) = delete;
    WatchedFifo& operator=(const WatchedFifo&) = delete;

    bool made() const { return made_; }

    // Leaves bytes waiting in the pipe, held open for writing as a program feeding it would.
    bool feed(const QByteArray& bytes) {
        std::lock_guard lock(mutex_);
        if (feeder_ < 0)
            feeder_ = ::open(path_.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        return feeder_ >= 0 &&
               ::write(feeder_, bytes.constData(), size_t(bytes.size())) == ssize_t(bytes.size());
    }

    // Ends the watch; false when the watchdog had to step in.
    bool nobodyWaited() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        if (watchdog_.joinable())
            watchdog_.join();
        return !fired_;
    }

    // What is still waiting in the pipe; call after nobodyWaited().
    QByteArray unread() {
        QByteArray left;
        char chunk[4096];
        for (ssize_t n = 0; feeder_ >= 0 && (n = ::read(feeder_, chunk, sizeof chunk)) > 0;)
            left.append(chunk, n);
        return left;
    }

private:
    static constexpr std::chrono::seconds kGrace{5};

    void watch() {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, kGrace, [this] { return done_; }))
            return;
        fired_ = true;
        if (feeder_ >= 0) {
            ::close(feeder_);
            feeder_ = -1;
        }
        while (!done_) {
            lock.unlock();
            const int fd = ::open(path_.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (fd >= 0)
                ::close(fd);
            lock.lock();
            wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; });
        }
    }

    QByteArray path_;
    bool made_ = false;
    int feeder_ = -1;
    bool done_ = false;
    bool fired_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread watchdog_;
};

// The settings helper (tests/platform/settings_helper.cpp) in a process of its own, killed should
// it not finish.
struct HelperRun {
    bool finished = false;
    bool crashed = false;
    int exitCode = -1;
    QByteArray output;
};

inline HelperRun
runHelper(const QString& program, const QStringList& arguments,
          const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    HelperRun run;
    run.finished = process.waitForFinished(30'000);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput().trimmed();
    return run;
}

} // namespace numbrook::testing
