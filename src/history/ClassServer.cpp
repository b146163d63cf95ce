#include "history/ClassServer.h"

#include "history/HistorySchema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStandardPaths>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace numbrook {

namespace {

ClassServerSettings refused(const QString& problem) {
    ClassServerSettings settings;
    settings.problem = problem;
    return settings;
}

bool isKeywordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// A value in the form libpq reads it back: quoted when it holds anything but plain letters,
// digits and a few safe marks. Qt joins the options with ';' turned into blanks, so a value
// holding ';' cannot be passed at all; the caller refuses it.
QString quotedValue(const QString& value) {
    bool plain = !value.isEmpty();
    for (QChar c : value)
        if (!(c.isLetterOrNumber() || QStringLiteral("._-/:").contains(c)))
            plain = false;
    if (plain)
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString cannotRead(const QString& path) {
    return QCoreApplication::translate("numbrook::ClassServer",
                                       "The class server settings in %1 cannot be read.")
        .arg(QDir::toNativeSeparators(path));
}

QString notPlain(const QString& path) {
    return QCoreApplication::translate("numbrook::ClassServer",
                                       "The class server settings %1 are not a plain file (they "
                                       "are a pipe, a device or a folder), so no class server is "
                                       "used.")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace

QString defaultClassServerFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("class-server.conf"));
}

ClassServerSettings parseClassServerSettings(const QString& text) {
    ClassServerSettings settings;
    QStringList others;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
        const QString line = lines.at(lineIndex);
        const QString where = QStringLiteral("line %1").arg(lineIndex + 1);
        qsizetype i = 0;
        const qsizetype n = line.size();
        auto skipBlanks = [&] {
            while (i < n && line.at(i).isSpace())
                ++i;
        };
        while (true) {
            skipBlanks();
            if (i >= n || line.at(i) == QLatin1Char('#'))
                break;
            const qsizetype keyStart = i;
            while (i < n && isKeywordChar(line.at(i)))
                ++i;
            const QString key = line.mid(keyStart, i - keyStart).toLower();
            skipBlanks();
            if (key.isEmpty() || i >= n || line.at(i) != QLatin1Char('='))
                return refused(
                    QCoreApplication::translate("numbrook::ClassServer",
                                                "The class server settings cannot be read: %1 is "
                                                "not a list of keyword=value options.")
                        .arg(where));
            ++i;
            skipBlanks();
            QString value;
            if (i < n && line.at(i) == QLatin1Char('\'')) {
                ++i;
                bool closed = false;
                while (i < n) {
                    const QChar c = line.at(i++);
                    if (c == QLatin1Char('\\') && i < n) {
                        value += line.at(i++);
                    } else if (c == QLatin1Char('\'')) {
                        closed = true;
                        break;
                    } else {
                        value += c;
                    }
                }
                if (!closed)
                    return refused(
                        QCoreApplication::translate("numbrook::ClassServer",
                                                    "The class server settings cannot be read: a "
                                                    "quoted value on %1 is not closed.")
                            .arg(where));
            } else {
                while (i < n && !line.at(i).isSpace())
                    value += line.at(i++);
            }
            value.remove(QLatin1Char('\r'));
            if (key == QLatin1String("password"))
                return refused(QCoreApplication::translate(
                    "numbrook::ClassServer",
                    "The class server settings may not hold a password. Put it in the file "
                    ".pgpass in your home folder, or in the service file, instead."));
            if (value.contains(QLatin1Char(';')))
                return refused(
                    QCoreApplication::translate("numbrook::ClassServer",
                                                "The class server settings cannot be used: a value "
                                                "on %1 holds a semicolon.")
                        .arg(where));
            if (key == QLatin1String("host")) {
                settings.host = value;
            } else if (key == QLatin1String("dbname")) {
                settings.databaseName = value;
            } else if (key == QLatin1String("user")) {
                settings.userName = value;
            } else if (key == QLatin1String("port")) {
                bool ok = false;
                settings.port = value.toInt(&ok);
                if (!ok || settings.port <= 0 || settings.port > 65535)
                    return refused(
                        QCoreApplication::translate("numbrook::ClassServer",
                                                    "The class server settings cannot be used: "
                                                    "the port on %1 is not a port number.")
                            .arg(where));
            } else {
                others << key + QLatin1Char('=') + quotedValue(value);
            }
            settings.configured = true;
        }
    }
    settings.connectOptions = others.join(QLatin1Char(';'));
    return settings;
}

ClassServerSettings readClassServerSettings(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // A look at what the name leads to before anything is opened: a device is never opened at
    // all, and a pipe would be opened without waiting and then refused on the open file.
    struct stat looked {};
    if (::stat(name.constData(), &looked) != 0) {
        // A link leading nowhere was set up to lead somewhere (a share not mounted, say): it is
        // said, not taken for no server at all.
        struct stat link {};
        const bool missing =
            (errno == ENOENT || errno == ENOTDIR) && ::lstat(name.constData(), &link) != 0;
        return missing ? ClassServerSettings{} : refused(cannotRead(path));
    }
    if (!S_ISREG(looked.st_mode))
        return refused(notPlain(path));
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? ClassServerSettings{} : refused(cannotRead(path));
    struct stat opened {};
    QByteArray bytes;
    const bool plain = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                       opened.st_dev == looked.st_dev && opened.st_ino == looked.st_ino;
    bool readWhole = plain;
    // The settings are a few lines; anything much larger is not a settings file.
    constexpr qsizetype kLargest = 64 * 1024;
    char chunk[4096];
    while (readWhole && bytes.size() < kLargest) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            readWhole = false;
        if (n <= 0)
            break;
        bytes.append(chunk, n);
    }
    ::close(fd);
    if (!plain)
        return refused(notPlain(path));
    if (!readWhole)
        return refused(cannotRead(path));
    return parseClassServerSettings(QString::fromUtf8(bytes.left(kLargest)));
}

QString openClassServer(const QString& connectionName, const ClassServerSettings& settings,
                        int connectSeconds) {
    if (!settings.configured)
        return settings.problem;
    QSqlDatabase db = QSqlDatabase::contains(connectionName)
                          ? QSqlDatabase::database(connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    if (!db.isValid())
        return QCoreApplication::translate(
            "numbrook::ClassServer",
            "The class server cannot be used: Qt's PostgreSQL driver is not "
            "installed.");
    db.close();
    db.setHostName(settings.host);
    db.setDatabaseName(settings.databaseName);
    db.setUserName(settings.userName);
    db.setPort(settings.port);
    QString options = settings.connectOptions;
    // Later options win in libpq: the bound on waiting comes last, so that it holds whatever
    // the settings or the service file say.
    if (!options.isEmpty())
        options += QLatin1Char(';');
    options += QStringLiteral("connect_timeout=%1").arg(connectSeconds);
    db.setConnectOptions(options);
    // The driver's words would repeat the host, the user or the service: none of them is shown.
    if (!db.open())
        return QCoreApplication::translate(
            "numbrook::ClassServer", "The class server does not answer. The sessions wait on this "
                                     "computer and are sent when it answers again.");
    const QString schemaProblem = prepareHistorySchema(db);
    if (!schemaProblem.isEmpty()) {
        db.close();
        return QCoreApplication::translate(
            "numbrook::ClassServer",
            "The class server's history cannot be used: it could not be made "
            "ready for this Numbrook.");
    }
    return {};
}

} // namespace numbrook
