#include "HangGuard.h"
#include "HistoryFixtures.h"
#include "PrivatePostgres.h"
#include "app/HistoryLoader.h"
#include "history/ClassServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;
using namespace std::chrono_literals;

// The built history module as the program loads it, in a home of its own, against the private
// PostgreSQL server (scripts/with-private-postgres.sh). The module is one for the process: the
// tests run in order, and the last one ends it.
class HistoryModuleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void waitingSessionsGoWhenTheModuleLoads();
    void theProgramsEndKeepsItsBoundsAndTheRecords();

private:
    QVariant onServer(const QString& sql);
    QTemporaryDir home_;
    QString historyFile_;
    std::unique_ptr<DeferredHistory> history_;
};

void HistoryModuleTest::initTestCase() {
    NUMBROOK_REQUIRE_PRIVATE_POSTGRES();
    QVERIFY(home_.isValid());
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        qunsetenv(name);
    qputenv("HOME", QFile::encodeName(home_.path()));
    QCoreApplication::setApplicationName(QStringLiteral("Numbrook"));
    QCoreApplication::setOrganizationName(QStringLiteral("Ostrel Software"));
    historyFile_ = defaultHistoryFile();
    QVERIFY(historyFile_.startsWith(home_.path()));
    const QString settings = defaultClassServerFile();
    QVERIFY(QDir().mkpath(QFileInfo(settings).absolutePath()));
    QFile file(settings);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("host=%1 dbname=numbrook user=%2\n")
                   .arg(PrivatePostgres::host(), PrivatePostgres::user())
                   .toUtf8());
}

QVariant HistoryModuleTest::onServer(const QString& sql) {
    QSqlQuery query(PrivatePostgres::connection(QStringLiteral("server")));
    if (!query.exec(sql) || !query.next())
        return {};
    return query.value(0);
}

// Sessions of an earlier run wait in the outbox: they reach the server as soon as the module
// is loaded, before any new session.
void HistoryModuleTest::waitingSessionsGoWhenTheModuleLoads() {
    QVERIFY(openLocalHistory(QStringLiteral("earlier"), historyFile_).open);
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("earlier"), false);
        QVERIFY(!writeSession(db, sampleSession(QStringLiteral("m-1"))).isValid());
        QVERIFY(!markForServer(db, QStringLiteral("m-1")).isValid());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("earlier"));

    history_ =
        std::make_unique<DeferredHistory>(QStringList{QStringLiteral(NUMBROOK_HISTORY_MODULE)});
    history_->load();
    QTRY_VERIFY_WITH_TIMEOUT(history_->module(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(
        onServer(QStringLiteral("SELECT count(*) FROM sessions WHERE id = 'm-1'")).toInt(), 1,
        20000);
}

// The program's end through the module while another client holds the server's sessions table:
// it returns within its bounds, and the session just played is whole in the local file.
void HistoryModuleTest::theProgramsEndKeepsItsBoundsAndTheRecords() {
    QVERIFY(history_ && history_->module());
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("server"), false);
    QSqlQuery lock(db);
    QVERIFY(lock.exec(QStringLiteral("BEGIN")));
    QVERIFY(lock.exec(QStringLiteral("LOCK TABLE sessions IN ACCESS EXCLUSIVE MODE")));
    SessionRecord s = sampleSession(QStringLiteral("m-2"));
    history_->sessionStarted(s);
    for (int n = 1; n <= 3; ++n)
        history_->cardAnswered(s.id, sampleCard(n, QStringLiteral("%1 + 1").arg(n), n + 1, n + 1));
    history_->sessionEnded(s);
    history_->pupilNamed(s.id, QStringLiteral("Ada"));
    QElapsedTimer timer;
    timer.start();
    {
        HangGuard guard("the program's end through the history module");
        history_->finish(1s, 2s);
    }
    QVERIFY2(timer.elapsed() < 6000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(lock.exec(QStringLiteral("COMMIT")));
    TestConnection check(QStringLiteral("check"), historyFile_);
    QCOMPARE(
        check.value(QStringLiteral("SELECT count(*) FROM cards WHERE session_id = 'm-2'")).toInt(),
        3);
    QCOMPARE(check.value(QStringLiteral("SELECT pupil FROM sessions WHERE id = 'm-2'")).toString(),
             QStringLiteral("Ada"));
    QCOMPARE(check.value(QStringLiteral("SELECT session_id FROM outbox")).toString(),
             QStringLiteral("m-2"));
}

QTEST_GUILESS_MAIN(HistoryModuleTest)
#include "tst_historymodule.moc"
