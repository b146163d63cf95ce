#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace numbrook {

struct WriteResult {
    bool ok = false;
    QString error; // why the file could not be written; empty when ok
};

// What stands where the settings file was looked for.
enum class StoredFileKind {
    Missing, // nothing at all
    Plain,   // a regular file of its own (not a link)
    Linked,  // a symbolic link, whatever it leads to (another file, a device, nowhere)
    Special, // a pipe, device, socket or folder
};

struct StoredFile {
    StoredFileKind kind = StoredFileKind::Missing;
    // The bytes of the regular file found, directly or through a link, with every run of blanks
    // (space, tab, vertical tab, form feed) cut to its first one; nullopt when no regular file
    // could be read, or it is larger than kLargestReadableSize.
    std::optional<QByteArray> content;
};

// How a save treats a symbolic link in the file's place.
enum class LinkHandling {
    Follow, // replace the regular file the link leads to; the link stays a link
    Refuse, // write nothing: a link may lead to a file that is not ours to replace
};

// The file "ini" beside the program. A copy installed where its user may not write (a system
// directory) keeps the file in the user's configuration folder instead, so every user of such
// a copy has settings of their own; until that copy exists, the file beside the program is read.
class SettingsFile {
public:
    using DirectoryWritable = std::function<bool(const QString& directory)>;

    // One short line; a file beyond this is not a settings file someone wrote.
    static constexpr qint64 kLargestReadableSize = 1024 * 1024;

    // programDirectory has no trailing separator; "" stands for the root directory.
    explicit SettingsFile(const QString& programDirectory);
    SettingsFile(const QString& programDirectory, const DirectoryWritable& isWritable);

    // Where saves go.
    QString path() const { return path_; }

    // The user's own copy when saves go there and it exists, else the file beside the program.
    // Only a regular file is read: a pipe or device is never waited on or read from.
    StoredFile read() const;

    // Replaces the whole file at once: the new content goes to a temporary file beside the
    // file, is synced to disk and renamed over it, so a failure part way leaves the old file as
    // it was. Temporary files that an interrupted save left there are removed first.
    WriteResult write(const QByteArray& content, LinkHandling links);

    static bool isWritableDirectory(const QString& directory);

private:
    QString programCopy_;
    QString path_;
};

} // namespace numbrook
