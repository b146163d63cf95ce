#pragma once

#include <QString>
#include <sys/types.h>

namespace numbrook {

// What stands at a path, looked at without following a link at the path itself.
enum class EntryKind {
    Missing,
    Plain,   // a regular file
    Link,    // a symbolic link, dangling or not
    Special, // a pipe, a device, a socket or a folder
    Unknown, // cannot be looked at (a folder on the way that may not be searched)
};

struct Entry {
    EntryKind kind = EntryKind::Missing;
    dev_t device = 0;
    ino_t inode = 0;
    uid_t owner = 0;
    mode_t mode = 0;

    bool sameFileAs(const Entry& other) const {
        return kind == EntryKind::Plain && other.kind == EntryKind::Plain &&
               device == other.device && inode == other.inode;
    }
};

Entry lookAt(const QString& path);

// The outcome of making sure a file of the history is a plain file of its own.
enum class FileReady {
    Ready,     // a plain file stands there (created empty, 0600, when there was none)
    NotPlain,  // a link, a pipe, a device or a folder: never used
    Forbidden, // it cannot be created or opened (a folder that may not be written, say)
};

// Makes sure `path` is a plain file, creating it empty with mode 0600 when nothing is there, so
// that SQLite, which would create it 0644 and through a dangling link, only ever opens a file
// that exists. The check is made on the opened file, not on the name alone: a pipe is opened
// without waiting and a device never opened for writing. `found` is the file it stands for.
FileReady preparePlainFile(const QString& path, Entry* found);

// Makes the history's folder, 0700, when it does not exist yet (its parents are made as usual).
bool makeHistoryFolder(const QString& folder);

// Whether the modes may be tightened there: only in the user's own data folder, the one the
// program chooses by itself. A folder someone pointed the history to (a test, a tool, a shared
// folder set up on purpose) keeps the modes it was given.
bool isOwnDataFolder(const QString& folder);

// Takes the group's and others' permissions off a folder (to 0700) or a plain file (to 0600)
// of the user's own, when it has any. Links are never followed.
void tightenFolder(const QString& folder);
void tightenFile(const QString& path);

// Writes the folder's entries (a rename, a new name) to the disk.
void syncFolder(const QString& folder);

} // namespace numbrook
