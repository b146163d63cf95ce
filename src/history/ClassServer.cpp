#include "history/ClassServer.h"

#include "history/HistorySchema.h"
#include "history/ServerDeadline.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringList>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <fcntl.h>
#include <libpq-fe.h>
#include <locale.h>
#include <optional>
#include <poll.h>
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

using Clock = std::chrono::steady_clock;

// The process's locale with its messages in C: made once, on first use, and kept for the run
// (a locale made and freed for each connection would cost glibc an allocation each time).
locale_t untranslatedMessages() {
    static const locale_t made = [] {
        const locale_t base = duplocale(LC_GLOBAL_LOCALE);
        if (!base)
            return static_cast<locale_t>(nullptr);
        const locale_t messages = newlocale(LC_MESSAGES_MASK, "C", base);
        if (!messages)
            freelocale(base);
        return messages;
    }();
    return made;
}

// libpq's own messages in the C locale while one lives, on the calling thread only: libpq
// translates them through gettext by LC_MESSAGES, and glibc's gettext follows the thread's
// locale (uselocale), so the GUI thread and the rest of the process keep theirs.
class UntranslatedMessagesOnThisThread {
public:
    UntranslatedMessagesOnThisThread() {
        if (const locale_t messages = untranslatedMessages())
            previous_ = uselocale(messages);
    }
    ~UntranslatedMessagesOnThisThread() {
        if (previous_)
            uselocale(previous_);
    }
    UntranslatedMessagesOnThisThread(const UntranslatedMessagesOnThisThread&) = delete;
    UntranslatedMessagesOnThisThread& operator=(const UntranslatedMessagesOnThisThread&) = delete;

private:
    locale_t previous_ = nullptr;
};

// A value as Qt's PostgreSQL driver quotes it in the connection string it builds.
QString quotedAsQtDoes(QString value) {
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

// The libpq connection string Qt's driver builds from these parts (qsql_psql.cpp, Qt 6.4):
// host, dbname, user and port quoted, then the options with ';' turned into blanks.
QByteArray connectionStringAsQtBuildsIt(const ClassServerSettings& settings,
                                        const QString& options) {
    QString text;
    if (!settings.host.isEmpty())
        text += QStringLiteral("host=") + quotedAsQtDoes(settings.host);
    if (!settings.databaseName.isEmpty())
        text += QStringLiteral(" dbname=") + quotedAsQtDoes(settings.databaseName);
    if (!settings.userName.isEmpty())
        text += QStringLiteral(" user=") + quotedAsQtDoes(settings.userName);
    if (settings.port != -1)
        text += QStringLiteral(" port=") + quotedAsQtDoes(QString::number(settings.port));
    if (!options.isEmpty())
        text += QLatin1Char(' ') + QString(options).replace(QLatin1Char(';'), QLatin1Char(' '));
    return text.toLocal8Bit();
}

// The options the program adds to those of the settings. They come first, so that the settings
// may change them; only the bound on connecting comes after the settings' own.
QString connectionOptions(const ClassServerSettings& settings, int connectSeconds) {
    QStringList given;
    for (const QString& option :
         settings.connectOptions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        given << option.section(QLatin1Char('='), 0, 0).trimmed().toLower();
    QStringList options = {
        // A server or network that goes away is noticed while the connection waits between
        // sessions, and data the server never acknowledges ends the connection.
        QStringLiteral("keepalives=1"),           QStringLiteral("keepalives_idle=10"),
        QStringLiteral("keepalives_interval=5"),  QStringLiteral("keepalives_count=3"),
        QStringLiteral("tcp_user_timeout=10000"),
    };
    // The teacher finds Numbrook's connections by their name in pg_stat_activity.
    if (!given.contains(QLatin1String("application_name")))
        options << QStringLiteral("application_name=numbrook");
    if (!settings.connectOptions.isEmpty())
        options << settings.connectOptions;
    // Later options win in libpq: the bound on waiting comes last, so that it holds whatever
    // the settings or the service file say.
    options << QStringLiteral("connect_timeout=%1").arg(connectSeconds);
    return options.join(QLatin1Char(';'));
}

// Connects with libpq itself, polling under `limit`, and hangs up again: nullopt when the
// server let the connection in, else why not. The server's errors carry their SQLSTATE, and
// libpq's own words are those of the C locale.
std::optional<ServerFailure> tryConnection(const QByteArray& connectionString,
                                           std::chrono::milliseconds limit) {
    const UntranslatedMessagesOnThisThread untranslated;
    PGconn* connection = PQconnectStart(connectionString.constData());
    if (!connection)
        return ServerFailure::NoAnswer;
    struct Finish {
        PGconn* connection;
        ~Finish() { PQfinish(connection); }
    } finish{connection};
    if (PQstatus(connection) == CONNECTION_BAD)
        return classifyConnectionFailure(PQerrorMessage(connection));
    PQsetErrorVerbosity(connection, PQERRORS_SQLSTATE);
    const auto deadline = Clock::now() + limit;
    PostgresPollingStatusType status = PGRES_POLLING_WRITING;
    while (true) {
        if (status == PGRES_POLLING_OK)
            return std::nullopt;
        if (status == PGRES_POLLING_FAILED)
            return classifyConnectionFailure(PQerrorMessage(connection));
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return ServerFailure::NoAnswer;
        pollfd wait{PQsocket(connection),
                    static_cast<short>(status == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (wait.fd < 0)
            return classifyConnectionFailure(PQerrorMessage(connection));
        const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            return ServerFailure::NoAnswer;
        status = PQconnectPoll(connection);
    }
}

} // namespace

ServerFailure classifyConnectionFailure(const QByteArray& message) {
    // The server's SQLSTATE follows its severity ("FATAL:  3D000").
    static const QRegularExpression sqlState(QStringLiteral(":\\s+([0-9A-Z]{5})(?=[\\s:]|$)"));
    const QString text = QString::fromUtf8(message);
    for (auto match = sqlState.globalMatch(text); match.hasNext();) {
        const QString code = match.next().captured(1);
        if (code.startsWith(QLatin1String("28")) || code == QLatin1String("42501"))
            return ServerFailure::LoginRefused; // no such role, no login, the password, no CONNECT
        if (code == QLatin1String("3D000"))
            return ServerFailure::NoSuchPlace;
        if (code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("53")) ||
            code.startsWith(QLatin1String("57")))
            return ServerFailure::NoAnswer;
    }
    // libpq's own words, in the C locale (fe-connect.c).
    if ((text.contains(QLatin1String("definition of service")) ||
         text.contains(QLatin1String("service file"))) &&
        text.contains(QLatin1String("not found")))
        return ServerFailure::NoSuchPlace;
    if (text.contains(QLatin1String("no password supplied")) ||
        text.contains(QLatin1String("password authentication failed")))
        return ServerFailure::LoginRefused;
    if (text.contains(QLatin1String("invalid connection option")) ||
        text.contains(QLatin1String("missing \"=\" after")) ||
        text.contains(QLatin1String("unterminated quoted string")) ||
        (text.contains(QLatin1String("invalid ")) && text.contains(QLatin1String(" value"))))
        return ServerFailure::BadSettings;
    return ServerFailure::NoAnswer;
}

QString serverFailureText(ServerFailure failure) {
    switch (failure) {
    case ServerFailure::LoginRefused:
        return QCoreApplication::translate(
            "numbrook::ClassServer",
            "The class server refused the login. Check the user in the class server settings, "
            "and its password in the file .pgpass in your home folder or in the service file. "
            "The sessions wait on this computer.");
    case ServerFailure::NoSuchPlace:
        return QCoreApplication::translate(
            "numbrook::ClassServer",
            "The class server has no such database, or the service that the class server "
            "settings name is not defined. The sessions wait on this computer.");
    case ServerFailure::BadSettings:
        return QCoreApplication::translate(
            "numbrook::ClassServer",
            "The class server settings cannot be used: one of their options, or its value, is "
            "not one that PostgreSQL knows. The sessions wait on this computer.");
    case ServerFailure::NoAnswer:
        break;
    }
    return QCoreApplication::translate(
        "numbrook::ClassServer", "The class server does not answer. The sessions wait on this "
                                 "computer and are sent when it answers again.");
}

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
    const QString options = connectionOptions(settings, connectSeconds);
    db.setConnectOptions(options);
    // The driver's words would repeat the host, the user or the service: none of them is shown.
    const std::chrono::milliseconds limit = std::chrono::seconds(connectSeconds);
    if (const std::optional<ServerFailure> failure =
            tryConnection(connectionStringAsQtBuildsIt(settings, options), limit))
        return serverFailureText(*failure);
    // The server just let libpq in: the driver's own connection, right after, is bounded by
    // connect_timeout alone, since the driver hands out no connection before it is open.
    if (!db.open())
        return serverFailureText(ServerFailure::NoAnswer);
    QString schemaProblem;
    bool expired = false;
    {
        const ServerDeadline deadline(db, limit);
        QSqlQuery query(db);
        // The server's own bounds, below the client's: a statement it holds, or a lock it waits
        // for, ends with an error rather than at the deadline, and the connection stays usable.
        query.exec(QStringLiteral("SET statement_timeout = %1").arg(kServerStatementTimeoutMs));
        query.exec(QStringLiteral("SET lock_timeout = %1").arg(kServerLockTimeoutMs));
        // libpq prints the server's notices on stderr, and the schema's "IF NOT EXISTS"
        // statements answer with one each time the tables are already there: the command-line
        // uses' one line must stay one line. Warnings and errors still come through.
        query.exec(QStringLiteral("SET client_min_messages = warning"));
        schemaProblem = prepareHistorySchema(db);
        expired = deadline.expired();
    }
    // A lock another client held past the server's own bound (55P03), or a statement it ended
    // (57014), is a server that did not answer in time, not one that cannot be used.
    if (expired || schemaProblem.endsWith(QLatin1String("(55P03)")) ||
        schemaProblem.endsWith(QLatin1String("(57014)"))) {
        db.close();
        return serverFailureText(ServerFailure::NoAnswer);
    }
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
