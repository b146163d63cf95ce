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

// The file "ini" beside the program. A copy installed where its user may not write (a system
// directory) keeps the file in the user's configuration folder instead, so every user of such
// a copy has settings of their own.
class SettingsFile {
public:
    using DirectoryWritable = std::function<bool(const QString& directory)>;

    // programDirectory has no trailing separator; "" stands for the root directory.
    explicit SettingsFile(const QString& programDirectory);
    SettingsFile(const QString& programDirectory, const DirectoryWritable& isWritable);

    QString path() const { return path_; }

    // The file's bytes, or nullopt when it is missing or cannot be read.
    std::optional<QByteArray> read() const;

    // Replaces the whole file at once: the new content goes to a temporary file that is renamed
    // over the old one, so a failure part way leaves the old file as it was.
    WriteResult write(const QByteArray& content);

    static bool isWritableDirectory(const QString& directory);

private:
    QString path_;
};

} // namespace numbrook
