#include "setup/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace numbrook {

namespace {

const QString kFileName = QStringLiteral("ini");

// Far more than the one short line the file holds; a larger file is not ours and is read only
// as far as its settings could reach.
constexpr qint64 kReadLimit = 64 * 1024;

QString userConfigurationPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (folder.isEmpty())
        return {};
    return folder + QLatin1Char('/') + kFileName;
}

} // namespace

SettingsFile::SettingsFile(const QString& programDirectory)
    : SettingsFile(programDirectory, &SettingsFile::isWritableDirectory) {}

SettingsFile::SettingsFile(const QString& programDirectory, const DirectoryWritable& isWritable)
    : path_(programDirectory + QLatin1Char('/') + kFileName) {
    // The root directory is written "" without its separator; test it as "/".
    const QString directory = programDirectory + QLatin1Char('/');
    if (isWritable && !isWritable(directory)) {
        if (const QString fallback = userConfigurationPath(); !fallback.isEmpty())
            path_ = fallback;
    }
}

bool SettingsFile::isWritableDirectory(const QString& directory) {
    const QFileInfo info(directory);
    return info.isDir() && info.isWritable();
}

std::optional<QByteArray> SettingsFile::read() const {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray content = file.read(kReadLimit);
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return content;
}

WriteResult SettingsFile::write(const QByteArray& content) {
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder))
        return {false, QStringLiteral("the folder %1 cannot be created").arg(folder)};

    // Unbuffered, so a short write shows here: a buffered QSaveFile may commit a file cut short
    // when the disk fills part way, reporting success.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, file.errorString()};
    for (qint64 written = 0; written < content.size();) {
        const qint64 n = file.write(content.constData() + written, content.size() - written);
        if (n <= 0) {
            const QString error = file.errorString();
            file.cancelWriting();
            return {false, error};
        }
        written += n;
    }
    if (!file.commit())
        return {false, file.errorString()};
    return {true, {}};
}

} // namespace numbrook
