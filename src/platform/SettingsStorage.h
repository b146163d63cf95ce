#pragma once

#include <QByteArray>
#include <QString>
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
    Shared,  // not the user's own file but a default shared by every user, never replaced
};

struct StoredFile {
    StoredFileKind kind = StoredFileKind::Missing;
    // The bytes of the regular file found, directly or through a link, with every run of blanks
    // (space, tab, vertical tab, form feed) cut to its first one; nullopt when no regular file
    // could be read, or it is too large to be a settings file.
    std::optional<QByteArray> content;
};

// How a save treats a symbolic link in the file's place.
enum class LinkHandling {
    Follow, // replace the regular file the link leads to; the link stays a link
    Refuse, // write nothing: a link may lead to a file that is not ours to replace
};

// Where the settings live: the rules that load and save them read and write the bytes through
// this, and never open a file themselves.
class SettingsStorage {
public:
    virtual ~SettingsStorage() = default;
    virtual StoredFile read() const = 0;
    // Replaces the whole content at once; a failure leaves the old content as it was.
    virtual WriteResult write(const QByteArray& content, LinkHandling links) = 0;
};

} // namespace numbrook
