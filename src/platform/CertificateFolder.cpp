#include "platform/CertificateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace numbrook {

namespace {

// Qt's own home folder falls back to the root when HOME is unset, which would put the
// certificates at the top of the file system.
bool usableHome(const QString& path) {
    return QDir::isAbsolutePath(path) && QDir::cleanPath(path) != QDir::rootPath() &&
           QFileInfo(path).isDir();
}

QString accountHome() {
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? std::size_t(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    while ((error = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found)) ==
               ERANGE &&
           buffer.size() < (std::size_t(1) << 20))
        buffer.resize(buffer.size() * 2);
    if (error != 0 || !found || !found->pw_dir)
        return {};
    return QFile::decodeName(found->pw_dir);
}

// A line of user-dirs.dirs reads XDG_DOCUMENTS_DIR="$HOME/Documents" or names an absolute
// folder; the file is shell syntax, so the last such line counts.
QString documentsFolderNamedIn(const QString& userDirsFile, const QString& home) {
    QFile file(userDirsFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString key = QStringLiteral("XDG_DOCUMENTS_DIR=");
    const QString homeVariable = QStringLiteral("$HOME");
    QString named;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.startsWith(key))
            continue;
        QString value = line.mid(key.size());
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        if (value.startsWith(homeVariable) &&
            (value.size() == homeVariable.size() || value.at(homeVariable.size()) == u'/'))
            value = home + value.mid(homeVariable.size());
        else if (!QDir::isAbsolutePath(value))
            continue;
        value = QDir::cleanPath(value);
        if (value != QDir::rootPath())
            named = value;
    }
    return named;
}

} // namespace

QString homeFolder() {
    const QString fromEnvironment = qEnvironmentVariable("HOME");
    if (usableHome(fromEnvironment))
        return QDir::cleanPath(fromEnvironment);
    const QString fromAccount = accountHome();
    if (usableHome(fromAccount))
        return QDir::cleanPath(fromAccount);
    return {};
}

QString documentsFolderIn(const QString& home) {
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(configHome))
        configHome = home + QStringLiteral("/.config");
    const QString named =
        documentsFolderNamedIn(configHome + QStringLiteral("/user-dirs.dirs"), home);
    return named.isEmpty() ? home + QStringLiteral("/Documents") : named;
}

QString certificateFolder() {
    const QString home = homeFolder();
    return home.isEmpty() ? QString() : documentsFolderIn(home);
}

} // namespace numbrook
