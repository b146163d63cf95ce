#pragma once

#include "platform/SettingsStorage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <sys/types.h>

namespace numbrook {

// The file "ini" beside the program. A copy installed where its user may not write keeps the
// file in the user's configuration folder instead, so every user of such a copy has settings of
// their own; until that copy exists, the file beside the program is read.
//
// A copy installed under /usr (by the package, or by hand) is shared by the whole machine and
// never touches a file beside itself, whoever runs it: its users' files lie in their
// configuration folders, and until a user has one, the class-wide default Numbrook/ini in the
// system's configuration folders (/etc/xdg) is read, never written.
class SettingsFile final : public SettingsStorage {
public:
    using DirectoryWritable = std::function<bool(const QString& directory)>;

    enum class Copy {
        Unpacked, // built or unpacked into a folder of its own
        System,   // installed under /usr
    };

    // The calls a save makes that can fail part way through, each with the arguments and
    // result of the system call of that name. A test puts in one that fails as a full disk, a
    // failing device or a folder turned read-only would, which no real file system does on cue.
    struct SaveCalls {
        std::function<int(const char* path, int flags)> open;
        std::function<int(int folder, const char* name, int flags, mode_t mode)> openat;
        std::function<ssize_t(int fd, const void* data, size_t size)> write;
        std::function<int(int fd)> fsync;
        std::function<int(int fd)> close;
        std::function<int(int fromFolder, const char* from, int toFolder, const char* to)> renameat;

        static SaveCalls system();
    };

    // One short line; a file beyond this is not a settings file someone wrote.
    static constexpr qint64 kLargestReadableSize = 1024 * 1024;

    // programDirectory has no trailing separator; "" stands for the root directory.
    explicit SettingsFile(const QString& programDirectory);
    SettingsFile(const QString& programDirectory, const DirectoryWritable& isWritable);
    SettingsFile(const QString& programDirectory, const DirectoryWritable& isWritable,
                 SaveCalls calls);
    SettingsFile(const QString& programDirectory, Copy copy, const DirectoryWritable& isWritable,
                 SaveCalls calls);

    static Copy copyIn(const QString& programDirectory);

    // Numbrook/ini in each folder of XDG_CONFIG_DIRS, most important first; /etc/xdg when that
    // names no absolute folder.
    static QStringList classWideDefaults();

    // Where saves go; empty when a system copy's user has no configuration folder.
    QString path() const { return path_; }

    // The user's own copy when saves go there and it exists, else the file beside the program
    // (a system copy: the first class-wide default that exists, reported as Shared).
    // Only a regular file is read: a pipe or device is never waited on or read from.
    StoredFile read() const override;

    // Replaces the whole file at once: the new content goes to a temporary file beside the
    // file, is synced to disk and renamed over it, so a failure part way leaves the old file as
    // it was. Temporary files that an interrupted save left there are removed first.
    WriteResult write(const QByteArray& content, LinkHandling links) override;

    static bool isWritableDirectory(const QString& directory);

private:
    QString programCopy_; // empty for a system copy
    QString path_;
    QStringList classWideDefaults_;
    SaveCalls calls_;
};

} // namespace numbrook
