/*
 * Looks at, creates and restricts the history's files and folders through POSIX calls, without
 * following links where a planted one could matter. lookAt classifies a path, and preparePlainFile
 * builds on it, opening what was seen and checking through the descriptor that it is still the
 * same file. The tighten functions likewise check and change one open descriptor, so a path
 * swapped in between cannot redirect them.
 */
#include "history/HistoryFiles.h"

#include "history/LocalHistory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace numbrook {

namespace {

// Owns one descriptor and closes it on every way out. It may hold the -1 of a failed open, and it
// cannot be copied, since two owners would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    bool valid() const { return fd_ >= 0; }
    int get() const { return fd_; }

private:
    int fd_;
};

Entry entryOf(const struct stat& st) {
    Entry entry;
    entry.kind = S_ISREG(st.st_mode)   ? EntryKind::Plain
                 : S_ISLNK(st.st_mode) ? EntryKind::Link
                                       : EntryKind::Special;
    entry.device = st.st_dev;
    entry.inode = st.st_ino;
    entry.owner = st.st_uid;
    // Keeps the permission, set-id and sticky bits; the file type is already in `kind`.
    entry.mode = st.st_mode & 07777;
    return entry;
}

// Opening a plain file to look at it: without O_NONBLOCK a pipe put there in the meantime would
// wait for a writer for good.
constexpr int kLookFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// A few rounds at most when the entry changes between the look and the open.
constexpr int kAttempts = 3;

} // namespace

Entry lookAt(const QString& path) {
    struct stat st {};
    // lstat describes a link itself, not its target. ENOTDIR counts as Missing too: a part of the
    // path is not a folder, so nothing can exist below it. Other errors, such as a folder that may
    // not be searched, give Unknown.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        Entry entry;
        entry.kind = errno == ENOENT || errno == ENOTDIR ? EntryKind::Missing : EntryKind::Unknown;
        return entry;
    }
    return entryOf(st);
}

// Sets `found` only when it returns Ready. Only a change between look and open starts another
// round: if the entry is Missing but another process creates it first, open fails with EEXIST and
// the next round finds it Plain. An entry that changes in all three rounds ends as NotPlain.
FileReady preparePlainFile(const QString& path, Entry* found) {
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const Entry entry = lookAt(path);
        switch (entry.kind) {
        case EntryKind::Link:
        case EntryKind::Special:
            return FileReady::NotPlain;
        case EntryKind::Unknown:
            return FileReady::Forbidden;
        case EntryKind::Missing: {
            // O_EXCL never follows a link: a dangling one fails here instead of creating its
            // target.
            const Descriptor made(
                ::open(name.constData(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
            if (!made.valid()) {
                if (errno == EEXIST)
                    continue;
                return FileReady::Forbidden;
            }
            struct stat st {};
            if (::fstat(made.get(), &st) != 0)
                return FileReady::Forbidden;
            *found = entryOf(st);
            return FileReady::Ready;
        }
        case EntryKind::Plain: {
            const Descriptor opened(::open(name.constData(), kLookFlags));
            if (!opened.valid()) {
                // O_NOFOLLOW gives ELOOP when a link has taken the file's place since the look.
                if (errno == ELOOP)
                    return FileReady::NotPlain;
                if (errno == ENOENT)
                    continue;
                return FileReady::Forbidden;
            }
            struct stat st {};
            if (::fstat(opened.get(), &st) != 0)
                return FileReady::Forbidden;
            const Entry opening = entryOf(st);
            if (opening.kind != EntryKind::Plain)
                return FileReady::NotPlain;
            // A different file now has this name, so the whole look is repeated rather than mixing
            // two files' facts.
            if (!opening.sameFileAs(entry))
                continue;
            *found = opening;
            return FileReady::Ready;
        }
        }
    }
    return FileReady::NotPlain;
}

bool makeHistoryFolder(const QString& folder) {
    if (QFileInfo(folder).isDir())
        return true;
    // Missing parents get the usual permissions; only the last folder is made private with 0700.
    const QString parent = QFileInfo(folder).absolutePath();
    if (!QDir().mkpath(parent))
        return false;
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) == 0)
        return true;
    // Another process may have made the folder since the first check, which is fine as long as it
    // is a folder.
    return errno == EEXIST && QFileInfo(folder).isDir();
}

// Compares cleaned absolute paths as text, so "/a/b/../c" equals "/a/c", but links are not
// resolved.
bool isOwnDataFolder(const QString& folder) {
    const QString own = QFileInfo(defaultHistoryFile()).absolutePath();
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) == QDir::cleanPath(own);
}

void tightenFolder(const QString& folder) {
    const Descriptor opened(::open(QFile::encodeName(folder).constData(),
                                   O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!opened.valid() || ::fstat(opened.get(), &st) != 0 || st.st_uid != ::geteuid())
        return;
    // Only takes rights away: 0755 has 055 for others and becomes 0700, while 0500 has none and is
    // left as it is.
    if ((st.st_mode & 077) != 0)
        ::fchmod(opened.get(), st.st_mode & 0700);
}

void tightenFile(const QString& path) {
    const Descriptor opened(::open(QFile::encodeName(path).constData(), kLookFlags));
    struct stat st {};
    if (!opened.valid() || ::fstat(opened.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid())
        return;
    // 0644 becomes 0600. Masking with 0600 also drops the owner's execute bit, so 0755 becomes
    // 0600 as well.
    if ((st.st_mode & 077) != 0)
        ::fchmod(opened.get(), st.st_mode & 0600);
}

// Syncing a file does not ensure that its name in the folder reaches the disk; after a create,
// rename or removal the folder needs its own fsync. A failure is not reported.
void syncFolder(const QString& folder) {
    const Descriptor opened(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened.valid())
        ::fsync(opened.get());
}

} // namespace numbrook
