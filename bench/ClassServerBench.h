#pragma once

// What the class-server benchmarks share: the private PostgreSQL server that
// scripts/with-private-postgres.sh starts (scripts/bench.sh runs them under it), databases of
// their own on it, the class-server.conf that points the program at one of them, and the
// backend that serves a connection, found by its application_name.

#include "engine/SessionRecord.h"
#include "platform/HistoryRecorder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <cstdio>
#include <cstdlib>

namespace numbrook::bench {

[[noreturn]] inline void fail(const char* bench, const QString& what) {
    std::fprintf(stderr, "%s: %s\n", bench, qPrintable(what));
    std::exit(1);
}

class PrivateServer {
public:
    explicit PrivateServer(const char* bench) : bench_(bench) {
        if (qEnvironmentVariableIsSet("NUMBROOK_TEST_PG_UNAVAILABLE"))
            fail(bench, QStringLiteral("no PostgreSQL server: ") +
                            qEnvironmentVariable("NUMBROOK_TEST_PG_UNAVAILABLE"));
        host_ = qEnvironmentVariable("NUMBROOK_TEST_PG_HOST");
        user_ = qEnvironmentVariable("NUMBROOK_TEST_PG_USER");
        if (host_.isEmpty())
            fail(bench, QStringLiteral("no PostgreSQL server: run it under "
                                       "scripts/with-private-postgres.sh (scripts/bench.sh does)"));
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
            fail(bench, QStringLiteral("Qt's PostgreSQL driver is not installed"));
    }

    const QString& host() const { return host_; }
    const QString& user() const { return user_; }

    // A connection of the bench's own, on the calling thread.
    QSqlDatabase connect(const QString& name, const QString& database,
                         const QString& applicationName = QStringLiteral("numbrook-bench")) const {
        QSqlDatabase db = QSqlDatabase::contains(name)
                              ? QSqlDatabase::database(name, false)
                              : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(host_);
        db.setDatabaseName(database);
        db.setUserName(user_);
        db.setConnectOptions(QStringLiteral("application_name=") + applicationName);
        if (!db.open())
            fail(bench_,
                 QStringLiteral("cannot connect to %1: %2").arg(database, db.lastError().text()));
        return db;
    }

    // A fresh, empty database: dropped first if an earlier run left it.
    void recreateDatabase(const QString& database) const {
        const QString admin = QStringLiteral("bench-admin");
        {
            QSqlDatabase db = connect(admin, QStringLiteral("postgres"));
            exec(db, QStringLiteral("SET client_min_messages = warning"));
            // The names are the bench's own constants, never outside input.
            exec(db, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
            exec(db, QStringLiteral("CREATE DATABASE %1").arg(database));
            db.close();
        }
        QSqlDatabase::removeDatabase(admin);
    }

    // class-server.conf naming `database` on this server, with the application_name by which
    // the bench finds the program's backend.
    void writeSettings(const QString& path, const QString& database,
                       const QString& applicationName) const {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fail(bench_, QStringLiteral("cannot write ") + path);
        file.write(QStringLiteral("host=%1 dbname=%2 user=%3 application_name=%4\n")
                       .arg(host_, database, user_, applicationName)
                       .toUtf8());
    }

    // The process id of the backend serving the connection named `applicationName`, 0 when
    // there is none.
    qint64 backendOf(const QString& applicationName) const {
        const QString name = QStringLiteral("bench-watcher");
        qint64 pid = 0;
        {
            QSqlDatabase db = connect(name, QStringLiteral("postgres"));
            {
                QSqlQuery query(db);
                query.prepare(QStringLiteral("SELECT pid FROM pg_stat_activity"
                                             " WHERE application_name = ? ORDER BY backend_start"));
                query.addBindValue(applicationName);
                if (query.exec() && query.next())
                    pid = query.value(0).toLongLong();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return pid;
    }

    // Stops the server and waits until it is gone, or starts it and waits until it answers.
    void stop() const { runScript("NUMBROOK_TEST_PG_STOP"); }
    void start() const { runScript("NUMBROOK_TEST_PG_START"); }

    void exec(QSqlDatabase& db, const QString& sql) const {
        QSqlQuery query(db);
        if (!query.exec(sql))
            fail(bench_, QStringLiteral("%1: %2").arg(sql.left(200), query.lastError().text()));
    }

    qint64 number(QSqlDatabase& db, const QString& sql) const {
        QSqlQuery query(db);
        if (!query.exec(sql) || !query.next())
            fail(bench_, QStringLiteral("%1: %2").arg(sql, query.lastError().text()));
        return query.value(0).toLongLong();
    }

private:
    void runScript(const char* variable) const {
        const QString script = qEnvironmentVariable(variable);
        if (script.isEmpty())
            fail(bench_, QStringLiteral("%1 is not set").arg(QLatin1String(variable)));
        QProcess run;
        run.setStandardOutputFile(QProcess::nullDevice());
        run.setStandardErrorFile(QProcess::nullDevice());
        run.start(script, {});
        if (!run.waitForFinished(60'000) || run.exitStatus() != QProcess::NormalExit ||
            run.exitCode() != 0)
            fail(bench_, script + QStringLiteral(" failed"));
    }

    const char* bench_;
    QString host_;
    QString user_;
};

// A finished session of `cards` cards, as the drill reports it, the first card missed.
inline SessionRecord benchSession(const QString& id, const QString& host, int cards) {
    SessionRecord s;
    s.id = id;
    s.host = host;
    s.pupil = QStringLiteral("Pupil of ") + host;
    s.startedUtc = QDateTime(QDate(2027, 1, 11), QTime(9, 0, 0), Qt::UTC);
    s.finishedUtc = s.startedUtc.addSecs(240);
    s.operations = OperationSet{Operation::Multiplication};
    s.smallest = 1;
    s.largest = 9;
    s.problemsAsked = cards;
    s.rightFirst = cards - 1;
    s.percentage = 100.0 * (cards - 1) / cards;
    s.grade = QStringLiteral("B");
    s.elapsedSeconds = 240;
    s.finished = true;
    return s;
}

inline CardRecord benchCard(int number) {
    CardRecord c;
    c.number = number;
    c.left = number % 9 + 1;
    c.right = number * 7 % 9 + 1;
    c.operation = Operation::Multiplication;
    c.problem = QStringLiteral("%1 X %2").arg(c.left).arg(c.right);
    c.rightAnswer = c.left * c.right;
    c.firstAnswer = number == 1 ? c.rightAnswer + 1 : c.rightAnswer;
    c.correct = number != 1;
    return c;
}

// What the drill reports for one finished session, named at the certificate.
inline void reportSession(HistoryRecorder& history, const QString& id, const QString& host,
                          int cards) {
    SessionRecord session = benchSession(id, host, cards);
    const QString pupil = session.pupil;
    session.pupil.clear();
    session.finished = false;
    session.problemsAsked = 0;
    session.rightFirst = 0;
    session.percentage = 0;
    history.sessionStarted(session);
    for (int n = 1; n <= cards; ++n)
        history.cardAnswered(id, benchCard(n));
    SessionRecord ended = benchSession(id, host, cards);
    ended.pupil.clear();
    history.sessionEnded(ended);
    history.pupilNamed(id, pupil);
}

// A count from an SQLite file, on a connection of the bench's own; -1 when it cannot be read.
inline qint64 countInFile(const QString& path, const QString& sql) {
    const QString name = QStringLiteral("bench-file-count");
    qint64 count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql) && query.next())
                count = query.value(0).toLongLong();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return count;
}

} // namespace numbrook::bench
