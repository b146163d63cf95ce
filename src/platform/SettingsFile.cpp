#include "platform/SettingsFile.h"

#include "platform/ProgramLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace numbrook {

namespace {

const QString kFileName = QStringLiteral("ini");

// A save writes ".<name>.save-" and six of these characters beside the file it replaces. Only
// names of exactly this form are ever taken for leftovers of an interrupted save.
constexpr QByteArrayView kTemporaryInfix = ".save-";
constexpr QByteArrayView kTemporaryAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr qsizetype kTemporaryRandomLength = 6;

// A save takes milliseconds. A temporary file older than this was left by a save that was cut
// off; a younger one may belong to another copy of the program saving right now.
constexpr time_t kStaleAfterSeconds = 60;

// More links than anyone sets up by hand; a loop of links ends here.
constexpr int kMostLinksFollowed = 40;

QString userConfigurationPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (folder.isEmpty())
        return {};
    return folder + QLatin1Char('/') + kFileName;
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }

    bool valid() const { return fd_ >= 0; }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

QString failure(const QByteArray& path, int error) {
    return QFile::decodeName(path) + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(error));
}

// The codec trims these around every value, so a run of them reads like a single one; keeping
// one per run lets a file padded with blanks be read without holding the padding.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::optional<QByteArray> readKeepingOneBlankPerRun(int fd) {
    QByteArray kept;
    char chunk[4096];
    qint64 total = 0;
    bool afterBlank = false;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return kept;
        total += n;
        if (total > SettingsFile::kLargestReadableSize) // it grew while being read
            return std::nullopt;
        for (const char *p = chunk, *end = chunk + n; p < end;) {
            if (isBlank(*p)) {
                if (!afterBlank)
                    kept.append(*p);
                afterBlank = true;
                ++p;
                continue;
            }
            const char* start = p;
            while (p < end && !isBlank(*p))
                ++p;
            kept.append(start, p - start);
            afterBlank = false;
        }
    }
}

StoredFile readAt(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // Without O_NONBLOCK, opening a pipe that nobody writes to waits for good. What may be read
    // is decided on the file actually opened, never on an earlier look at the name.
    constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

    StoredFile found;
    found.kind = StoredFileKind::Plain;
    Descriptor fd(::open(name.constData(), kFlags | O_NOFOLLOW));
    if (!fd.valid()) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        if (errno != ELOOP) {
            // Not opened (no permission, say): whether the defaults may replace it depends on
            // whether it is a plain file of ours.
            struct stat entry {};
            const bool plain = ::lstat(name.constData(), &entry) == 0 && S_ISREG(entry.st_mode);
            found.kind = plain ? StoredFileKind::Plain : StoredFileKind::Special;
            return found;
        }
        found.kind = StoredFileKind::Linked;
        fd = Descriptor(::open(name.constData(), kFlags));
        if (!fd.valid())
            return found;
    }

    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0)
        return found;
    if (!S_ISREG(opened.st_mode)) {
        if (found.kind == StoredFileKind::Plain)
            found.kind = StoredFileKind::Special;
        return found;
    }
    if (opened.st_size > SettingsFile::kLargestReadableSize)
        return found;
    found.content = readKeepingOneBlankPerRun(fd.get());
    return found;
}

bool isTemporaryOf(QByteArrayView candidate, const QByteArray& prefix) {
    if (candidate.size() != prefix.size() + kTemporaryRandomLength || !candidate.startsWith(prefix))
        return false;
    for (const char c : candidate.sliced(prefix.size())) {
        if (!kTemporaryAlphabet.contains(c))
            return false;
    }
    return true;
}

QByteArray temporaryName(const QByteArray& prefix) {
    QByteArray name = prefix;
    for (qsizetype i = 0; i < kTemporaryRandomLength; ++i) {
        const auto pick = QRandomGenerator::global()->bounded(int(kTemporaryAlphabet.size()));
        name.append(kTemporaryAlphabet[pick]);
    }
    return name;
}

// Leftovers of a save that was cut off (the program killed, the machine switched off) would
// otherwise pile up beside the file. Only our own regular files of the exact temporary name are
// taken; a link of that name is left alone, and unlinkat removes a name, never what it leads to.
void removeStaleTemporaries(int folder, const QByteArray& prefix) {
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* entries = ::fdopendir(listing);
    if (!entries) {
        ::close(listing);
        return;
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const uid_t me = ::geteuid();
    while (const dirent* entry = ::readdir(entries)) {
        if (!isTemporaryOf(entry->d_name, prefix))
            continue;
        struct stat st {};
        if (::fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != me ||
            now.tv_sec - st.st_mtim.tv_sec <= kStaleAfterSeconds)
            continue;
        ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);
}

// Writes the content to a new file beside target and renames it over target. mode: the
// permissions of the file replaced, kept as an editor's save keeps them.
WriteResult replaceFile(const SettingsFile::SaveCalls& calls, const QByteArray& target,
                        const QByteArray& content, std::optional<mode_t> mode) {
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folderName = slash < 0    ? QByteArray(".")
                                  : slash == 0 ? QByteArray("/")
                                               : target.left(slash);
    const QByteArray name = target.sliced(slash + 1);
    const Descriptor folder(calls.open(folderName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid())
        return {false, failure(folderName, errno)};

    const QByteArray prefix = '.' + name + kTemporaryInfix.toByteArray();
    removeStaleTemporaries(folder.get(), prefix);

    QByteArray temporary;
    Descriptor out;
    for (int attempt = 0; attempt < 100 && !out.valid(); ++attempt) {
        temporary = temporaryName(prefix);
        out = Descriptor(calls.openat(folder.get(), temporary.constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!out.valid() && errno != EEXIST)
            return {false, failure(target, errno)};
    }
    if (!out.valid())
        return {false, failure(target, EEXIST)};

    const auto discard = [&](int error) -> WriteResult {
        ::unlinkat(folder.get(), temporary.constData(), 0);
        return {false, failure(target, error)};
    };
    if (mode)
        ::fchmod(out.get(), *mode & 07777);
    // Each write's count is checked, so a disk that fills part way is a failure, not a file
    // cut short.
    for (qsizetype written = 0; written < content.size();) {
        const ssize_t n = calls.write(out.get(), content.constData() + written,
                                      static_cast<size_t>(content.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return discard(n < 0 ? errno : EIO);
        written += n;
    }
    if (calls.fsync(out.get()) != 0)
        return discard(errno);
    if (calls.close(out.release()) != 0)
        return discard(errno);
    if (calls.renameat(folder.get(), temporary.constData(), folder.get(), name.constData()) != 0)
        return discard(errno);
    // The rename reaches the disk with the folder.
    calls.fsync(folder.get());
    return {true, {}};
}

// A relative link is read from the link's own folder. nullopt with errno set when it cannot be
// read.
std::optional<QByteArray> linkTarget(const QByteArray& link) {
    QByteArray target(PATH_MAX, '\0');
    const ssize_t n =
        ::readlink(link.constData(), target.data(), static_cast<size_t>(target.size()));
    if (n < 0)
        return std::nullopt;
    if (n >= target.size()) {
        errno = ENAMETOOLONG;
        return std::nullopt;
    }
    target.truncate(n);
    if (target.startsWith('/'))
        return target;
    const qsizetype slash = link.lastIndexOf('/');
    return slash < 0 ? target : link.left(slash + 1) + target;
}

} // namespace

SettingsFile::SaveCalls SettingsFile::SaveCalls::system() {
    SaveCalls calls;
    calls.open = [](const char* path, int flags) { return ::open(path, flags); };
    calls.openat = [](int folder, const char* name, int flags, mode_t mode) {
        return ::openat(folder, name, flags, mode);
    };
    calls.write = [](int fd, const void* data, size_t size) { return ::write(fd, data, size); };
    calls.fsync = [](int fd) { return ::fsync(fd); };
    calls.close = [](int fd) { return ::close(fd); };
    calls.renameat = [](int fromFolder, const char* from, int toFolder, const char* to) {
        return ::renameat(fromFolder, from, toFolder, to);
    };
    return calls;
}

SettingsFile::SettingsFile(const QString& programDirectory)
    : SettingsFile(programDirectory, &SettingsFile::isWritableDirectory) {}

SettingsFile::SettingsFile(const QString& programDirectory, const DirectoryWritable& isWritable)
    : SettingsFile(programDirectory, isWritable, SaveCalls::system()) {}

SettingsFile::SettingsFile(const QString& programDirectory, const DirectoryWritable& isWritable,
                           SaveCalls calls)
    : SettingsFile(programDirectory, copyIn(programDirectory), isWritable, std::move(calls)) {}

SettingsFile::SettingsFile(const QString& programDirectory, Copy copy,
                           const DirectoryWritable& isWritable, SaveCalls calls)
    : calls_(std::move(calls)) {
    if (copy == Copy::System) {
        // Even root, who may write there, must not leave a file in a folder the package owns.
        path_ = userConfigurationPath();
        classWideDefaults_ = classWideDefaults();
        return;
    }
    programCopy_ = programDirectory + QLatin1Char('/') + kFileName;
    path_ = programCopy_;
    // The root directory is written "" without its separator; test it as "/".
    const QString directory = programDirectory + QLatin1Char('/');
    if (isWritable && !isWritable(directory)) {
        if (const QString fallback = userConfigurationPath(); !fallback.isEmpty())
            path_ = fallback;
    }
}

SettingsFile::Copy SettingsFile::copyIn(const QString& programDirectory) {
    // The directory comes from the running program file with every link resolved, so a copy
    // reached through a link elsewhere still counts by where it really lies.
    const QString usr = QStringLiteral("/usr");
    const bool underUsr = programDirectory == usr || programDirectory.startsWith(usr + u'/');
    return underUsr ? Copy::System : Copy::Unpacked;
}

QStringList SettingsFile::classWideDefaults() {
    QStringList files;
    const QStringList folders =
        qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& folder : folders) {
        // Relative entries are to be ignored: they would depend on the working folder.
        if (folder.startsWith(QLatin1Char('/')))
            files.append(withoutTrailingSeparator(folder) + QStringLiteral("/Numbrook/") +
                         kFileName);
    }
    if (files.isEmpty())
        files.append(QStringLiteral("/etc/xdg/Numbrook/") + kFileName);
    return files;
}

bool SettingsFile::isWritableDirectory(const QString& directory) {
    const QFileInfo info(directory);
    return info.isDir() && info.isWritable();
}

StoredFile SettingsFile::read() const {
    if (!path_.isEmpty() && path_ != programCopy_) {
        StoredFile own = readAt(path_);
        if (own.kind != StoredFileKind::Missing)
            return own;
    }
    if (!programCopy_.isEmpty())
        return readAt(programCopy_);
    for (const QString& file : classWideDefaults_) {
        StoredFile shared = readAt(file);
        if (shared.kind == StoredFileKind::Missing)
            continue;
        // Whatever stands there belongs to the administrator: a load that finds it unusable
        // uses the defaults without replacing it, and the user's folder stays empty, so a
        // corrected default reaches the user at the next session.
        shared.kind = StoredFileKind::Shared;
        return shared;
    }
    return {};
}

WriteResult SettingsFile::write(const QByteArray& content, LinkHandling links) {
    if (path_.isEmpty())
        return {false, QCoreApplication::translate(
                           "numbrook::SettingsFile",
                           "there is no configuration folder to keep the settings in")};
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder))
        return {false, QCoreApplication::translate("numbrook::SettingsFile",
                                                   "the folder %1 cannot be created")
                           .arg(folder)};

    QByteArray target = QFile::encodeName(path_);
    for (int followed = 0;; ++followed) {
        struct stat entry {};
        if (::lstat(target.constData(), &entry) != 0) {
            if (errno == ENOENT)
                return replaceFile(calls_, target, content, std::nullopt);
            return {false, failure(target, errno)};
        }
        if (S_ISREG(entry.st_mode))
            return replaceFile(calls_, target, content, entry.st_mode);
        if (!S_ISLNK(entry.st_mode))
            return {false, QCoreApplication::translate("numbrook::SettingsFile",
                                                       "%1 is not a regular file")
                               .arg(QFile::decodeName(target))};
        if (links == LinkHandling::Refuse)
            return {false,
                    QCoreApplication::translate("numbrook::SettingsFile", "%1 is a symbolic link")
                        .arg(QFile::decodeName(target))};
        if (followed == kMostLinksFollowed)
            return {false, failure(target, ELOOP)};
        const auto next = linkTarget(target);
        if (!next)
            return {false, failure(target, errno)};
        target = *next;
    }
}

} // namespace numbrook
