#pragma once

#include "SkipOutsideCi.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QtDebug>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/types.h>

// Skips a test (fails it under CI) unless the private PostgreSQL server that
// scripts/with-private-postgres.sh starts for the test command is there, and Qt has the driver
// to reach it. A macro, as a skip returns from the test function itself.
#define NUMBROOK_REQUIRE_PRIVATE_POSTGRES()                                                        \
    do {                                                                                           \
        NUMBROOK_REQUIRE_OUTSIDE_CI(!qEnvironmentVariableIsSet("NUMBROOK_TEST_PG_UNAVAILABLE"),    \
                                    qEnvironmentVariable("NUMBROOK_TEST_PG_UNAVAILABLE"));         \
        NUMBROOK_REQUIRE_OUTSIDE_CI(!::numbrook::testing::PrivatePostgres::host().isEmpty(),       \
                                    QStringLiteral("no PostgreSQL server: run the test under "     \
                                                   "scripts/with-private-postgres.sh"));           \
        NUMBROOK_REQUIRE_OUTSIDE_CI(QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")),      \
                                    QStringLiteral("Qt's PostgreSQL driver (libqt6sql6-psql) is "  \
                                                   "not installed"));                              \
    } while (false)

namespace numbrook::testing {

// The private PostgreSQL server of the test command: connections to its database, and the
// backend of one connection stopped outright (SIGSTOP) and let go again.
class PrivatePostgres {
public:
    PrivatePostgres() = default;
    PrivatePostgres(const PrivatePostgres&) = delete;
    PrivatePostgres& operator=(const PrivatePostgres&) = delete;
    // A backend left stopped by a failed test would hold up every later test on the server.
    ~PrivatePostgres() { resumeBackend(); }

    static QString host() { return qEnvironmentVariable("NUMBROOK_TEST_PG_HOST"); }
    static QString user() { return qEnvironmentVariable("NUMBROOK_TEST_PG_USER"); }

    // The Qt SQL connection `name` to the server's database, opened again when it no longer
    // answers (the server was stopped and started under it). An empty application name leaves
    // the connection without one on the server.
    static QSqlDatabase connection(const QString& name, const QString& applicationName = {}) {
        QSqlDatabase db = QSqlDatabase::contains(name)
                              ? QSqlDatabase::database(name, false)
                              : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        if (db.isOpen() && QSqlQuery(db).exec(QStringLiteral("SELECT 1")))
            return db;
        db.close();
        db.setHostName(host());
        db.setDatabaseName(QStringLiteral("numbrook"));
        db.setUserName(user());
        db.setConnectOptions(applicationName.isEmpty()
                                 ? QString()
                                 : QStringLiteral("application_name=") + applicationName);
        if (!db.open())
            qWarning() << name << db.lastError().text();
        return db;
    }

    // The backend serving the one connection named `applicationName` on the server: 0 when
    // there is none, -1 when there are several, as the test could not tell which it means.
    static qint64 backendOf(const QString& applicationName) {
        QSqlQuery query(
            connection(QStringLiteral("watcher"), QStringLiteral("numbrook-test-watcher")));
        query.prepare(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE application_name = ?"
                                     " AND pid <> pg_backend_pid()"));
        query.addBindValue(applicationName);
        if (!query.exec() || !query.next())
            return 0;
        const qint64 pid = query.value(0).toLongLong();
        return query.next() ? -1 : pid;
    }

    // Stops the backend of the one connection named `applicationName`: empty when it is
    // stopped, otherwise why not.
    QString stopBackendOf(const QString& applicationName) {
        const qint64 pid = backendOf(applicationName);
        if (pid <= 0)
            return QStringLiteral("no single connection named ") + applicationName;
        if (::kill(static_cast<pid_t>(pid), SIGSTOP) != 0)
            return QStringLiteral("cannot stop backend %1: %2")
                .arg(pid)
                .arg(QString::fromLocal8Bit(std::strerror(errno)));
        stopped_ = pid;
        return {};
    }

    // Lets the stopped backend go on: false when none was stopped or it could not be.
    bool resumeBackend() {
        if (stopped_ <= 0)
            return false;
        const bool resumed = ::kill(static_cast<pid_t>(stopped_), SIGCONT) == 0;
        stopped_ = 0;
        return resumed;
    }

private:
    qint64 stopped_ = 0;
};

} // namespace numbrook::testing
