#include "SkipOutsideCi.h"
#include "history/ServerDeadline.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <csignal>
#include <sys/types.h>

using namespace numbrook;
using namespace std::chrono_literals;

// A real PostgreSQL server (scripts/with-private-postgres.sh): a statement that the server
// holds, and one whose backend is stopped outright, both come back by the deadline.
class ServerDeadlineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void aCallWithinItsDeadlineIsLeftAlone();
    void aStatementTheServerHoldsIsCancelled();
    void aStoppedBackendIsCutOff();
    void sqliteIsLeftAlone();

private:
    QSqlDatabase open(const QString& name, const QString& applicationName);
    qint64 backendOf(const QString& applicationName);
    QString host_;
    qint64 stopped_ = 0;
};

void ServerDeadlineTest::initTestCase() {
    NUMBROOK_REQUIRE_OUTSIDE_CI(!qEnvironmentVariableIsSet("NUMBROOK_TEST_PG_UNAVAILABLE"),
                                qEnvironmentVariable("NUMBROOK_TEST_PG_UNAVAILABLE"));
    host_ = qEnvironmentVariable("NUMBROOK_TEST_PG_HOST");
    NUMBROOK_REQUIRE_OUTSIDE_CI(!host_.isEmpty(),
                                QStringLiteral("no PostgreSQL server: run the test under "
                                               "scripts/with-private-postgres.sh"));
    NUMBROOK_REQUIRE_OUTSIDE_CI(QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")),
                                QStringLiteral("Qt's PostgreSQL driver is not installed"));
}

void ServerDeadlineTest::cleanup() {
    if (stopped_ > 0)
        ::kill(static_cast<pid_t>(stopped_), SIGCONT);
    stopped_ = 0;
    for (const QString& name : QSqlDatabase::connectionNames())
        QSqlDatabase::removeDatabase(name);
}

QSqlDatabase ServerDeadlineTest::open(const QString& name, const QString& applicationName) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(host_);
    db.setDatabaseName(QStringLiteral("numbrook"));
    db.setUserName(qEnvironmentVariable("NUMBROOK_TEST_PG_USER"));
    db.setConnectOptions(QStringLiteral("application_name=") + applicationName);
    if (!db.open())
        qWarning() << db.lastError().text();
    return db;
}

qint64 ServerDeadlineTest::backendOf(const QString& applicationName) {
    QSqlDatabase watcher = open(QStringLiteral("watcher"), QStringLiteral("watcher"));
    QSqlQuery query(watcher);
    query.prepare(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE application_name = ?"));
    query.addBindValue(applicationName);
    if (!query.exec() || !query.next())
        return 0;
    return query.value(0).toLongLong();
}

void ServerDeadlineTest::aCallWithinItsDeadlineIsLeftAlone() {
    QSqlDatabase db = open(QStringLiteral("quick"), QStringLiteral("quick"));
    QVERIFY(db.isOpen());
    QSqlQuery query(db);
    ServerDeadline deadline(db, 3s);
    QVERIFY2(query.exec(QStringLiteral("SELECT pg_sleep(0.2), 7")),
             qPrintable(query.lastError().text()));
    QVERIFY(query.next());
    QCOMPARE(query.value(1).toInt(), 7);
    QVERIFY(!deadline.expired());
}

void ServerDeadlineTest::aStatementTheServerHoldsIsCancelled() {
    QSqlDatabase db = open(QStringLiteral("held"), QStringLiteral("held"));
    QVERIFY(db.isOpen());
    QSqlQuery query(db);
    QElapsedTimer timer;
    timer.start();
    bool ran = false;
    bool expired = false;
    {
        ServerDeadline deadline(db, 300ms);
        ran = query.exec(QStringLiteral("SELECT pg_sleep(30)"));
        expired = deadline.expired();
    }
    QVERIFY(!ran);
    QVERIFY(expired);
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    // A cancelled statement leaves the connection usable.
    QVERIFY2(query.exec(QStringLiteral("SELECT 1")), qPrintable(query.lastError().text()));
}

void ServerDeadlineTest::aStoppedBackendIsCutOff() {
    QSqlDatabase db = open(QStringLiteral("stalled"), QStringLiteral("numbrook-deadline-test"));
    QVERIFY(db.isOpen());
    stopped_ = backendOf(QStringLiteral("numbrook-deadline-test"));
    QVERIFY(stopped_ > 0);
    QCOMPARE(::kill(static_cast<pid_t>(stopped_), SIGSTOP), 0);
    QSqlQuery query(db);
    QElapsedTimer timer;
    timer.start();
    bool ran = true;
    {
        ServerDeadline deadline(db, 300ms);
        ran = query.exec(QStringLiteral("SELECT 1"));
        QVERIFY(deadline.expired());
    }
    QVERIFY(!ran);
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
}

void ServerDeadlineTest::sqliteIsLeftAlone() {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lite"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    QVERIFY(db.open());
    ServerDeadline deadline(db, 1ms);
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("SELECT 1")));
    QTest::qWait(20);
    QVERIFY(!deadline.expired());
}

QTEST_GUILESS_MAIN(ServerDeadlineTest)
#include "tst_serverdeadline.moc"
