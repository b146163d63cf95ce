/*
 * Checks how a ServerDeadline, alive in the scope around a query, treats PostgreSQL and SQLite
 * connections. Each test opens a connection under its own name, sets a deadline on it, runs a
 * statement and then looks at what exec() returned and at expired(). What a test leaves behind, a
 * stopped backend or a registered connection, is undone in cleanup() before the next one starts.
 */
#include "PrivatePostgres.h"
#include "history/ServerDeadline.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;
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
    PrivatePostgres postgres_;
};

void ServerDeadlineTest::initTestCase() {
    NUMBROOK_REQUIRE_PRIVATE_POSTGRES();
}

void ServerDeadlineTest::cleanup() {
    // Done here and not at the end of the test, because a failing QVERIFY returns from the test
    // function at once.
    postgres_.resumeBackend();
    for (const QString& name : QSqlDatabase::connectionNames())
        QSqlDatabase::removeDatabase(name);
}

void ServerDeadlineTest::aCallWithinItsDeadlineIsLeftAlone() {
    QSqlDatabase db = PrivatePostgres::connection(QStringLiteral("quick"), QStringLiteral("quick"));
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
    QSqlDatabase db = PrivatePostgres::connection(QStringLiteral("held"), QStringLiteral("held"));
    QVERIFY(db.isOpen());
    QSqlQuery query(db);
    QElapsedTimer timer;
    timer.start();
    bool ran = false;
    bool expired = false;
    {
        // The inner scope ends the deadline before the closing SELECT 1, which therefore runs
        // without one.
        ServerDeadline deadline(db, 300ms);
        ran = query.exec(QStringLiteral("SELECT pg_sleep(30)"));
        expired = deadline.expired();
    }
    QVERIFY(!ran);
    QVERIFY(expired);
    // 5000 ms lies far above the 300 ms deadline and far below the 30 s sleep, so a slow machine
    // passes but a full wait fails.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    // A cancelled statement leaves the connection usable.
    QVERIFY2(query.exec(QStringLiteral("SELECT 1")), qPrintable(query.lastError().text()));
}

void ServerDeadlineTest::aStoppedBackendIsCutOff() {
    QSqlDatabase db = PrivatePostgres::connection(QStringLiteral("stalled"),
                                                  QStringLiteral("numbrook-deadline-test"));
    QVERIFY(db.isOpen());
    // Stopped only after the connection is open, and picked by the same text that connection() was
    // given.
    QCOMPARE(postgres_.stopBackendOf(QStringLiteral("numbrook-deadline-test")), QString());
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
    // Twenty times the 1 ms deadline goes by while it is still alive, so a false expired() cannot
    // merely mean it was asked too early.
    QTest::qWait(20);
    QVERIFY(!deadline.expired());
}

QTEST_GUILESS_MAIN(ServerDeadlineTest)
#include "tst_serverdeadline.moc"
