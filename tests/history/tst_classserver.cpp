#include "HistoryFixtures.h"
#include "SkipOutsideCi.h"
#include "history/HistoryReading.h"
#include "history/HistoryWriter.h"

#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;
using namespace std::chrono_literals;

namespace {

const QString kUnreachable =
    QStringLiteral("The class server does not answer. The sessions wait on this computer and are "
                   "sent when it answers again.");

bool runScript(const QString& script) {
    QProcess process;
    process.start(script, {});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace

// A real PostgreSQL server, started by the test command (scripts/with-private-postgres.sh) in
// a temporary folder, on a Unix socket there and no TCP port; stopped and started again here.
class ClassServerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void aRecordWrittenWhileTheServerIsDownArrivesOnceItAnswers();

private:
    QVariant onServer(const QString& sql);
    QTemporaryDir dir_;
    QString host_;
};

void ClassServerTest::initTestCase() {
    NUMBROOK_REQUIRE_OUTSIDE_CI(!qEnvironmentVariableIsSet("NUMBROOK_TEST_PG_UNAVAILABLE"),
                                qEnvironmentVariable("NUMBROOK_TEST_PG_UNAVAILABLE"));
    host_ = qEnvironmentVariable("NUMBROOK_TEST_PG_HOST");
    NUMBROOK_REQUIRE_OUTSIDE_CI(!host_.isEmpty(),
                                QStringLiteral("no PostgreSQL server: run the test under "
                                               "scripts/with-private-postgres.sh"));
    NUMBROOK_REQUIRE_OUTSIDE_CI(QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")),
                                QStringLiteral("Qt's PostgreSQL driver (libqt6sql6-psql) is not "
                                               "installed"));
    QVERIFY(dir_.isValid());
    QFile settings(dir_.filePath(QStringLiteral("class-server.conf")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(QStringLiteral("# the class server\nhost=%1\ndbname=numbrook user=%2\n")
                       .arg(host_, qEnvironmentVariable("NUMBROOK_TEST_PG_USER"))
                       .toUtf8());
}

void ClassServerTest::cleanupTestCase() {
    QSqlDatabase::removeDatabase(QStringLiteral("server"));
}

QVariant ClassServerTest::onServer(const QString& sql) {
    QSqlDatabase db =
        QSqlDatabase::contains(QStringLiteral("server"))
            ? QSqlDatabase::database(QStringLiteral("server"), false)
            : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("server"));
    if (!db.isOpen()) {
        db.setHostName(host_);
        db.setDatabaseName(QStringLiteral("numbrook"));
        db.setUserName(qEnvironmentVariable("NUMBROOK_TEST_PG_USER"));
        if (!db.open())
            return QStringLiteral("cannot open: ") + db.lastError().text();
    }
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        return QStringLiteral("cannot query: ") + query.lastError().text();
    return query.value(0);
}

void ClassServerTest::aRecordWrittenWhileTheServerIsDownArrivesOnceItAnswers() {
    QVERIFY(runScript(qEnvironmentVariable("NUMBROOK_TEST_PG_STOP")));
    const QString local = dir_.filePath(QStringLiteral("history.sqlite"));
    HistoryWriter writer({local, dir_.filePath(QStringLiteral("class-server.conf"))}, 100ms);
    SessionRecord s = sampleSession(QStringLiteral("s-offline"));
    writer.sessionStarted(s);
    writer.cardAnswered(s.id, sampleCard(1, QStringLiteral("3 - 15"), -12, -12));
    writer.cardAnswered(s.id, sampleCard(2, QStringLiteral("28 ÷ 7"), 4, 5));
    writer.sessionEnded(s);

    QTRY_COMPARE_WITH_TIMEOUT(writer.problem(), kUnreachable, 20000);
    {
        // Kept on this computer, and waiting to be sent.
        TestConnection check(QStringLiteral("local"), local);
        QTRY_COMPARE_WITH_TIMEOUT(check.value(QStringLiteral("SELECT count(*) FROM cards")).toInt(),
                                  2, 20000);
        QCOMPARE(check.value(QStringLiteral("SELECT session_id FROM outbox")).toString(),
                 QStringLiteral("s-offline"));
    }
    QVERIFY(!writer.waitUntilWritten(0ms));

    QVERIFY(runScript(qEnvironmentVariable("NUMBROOK_TEST_PG_START")));
    writer.retryNow();
    QVERIFY2(writer.waitUntilWritten(30s), qPrintable(writer.problem()));
    QCOMPARE(writer.problem(), QString());
    QCOMPARE(onServer(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 1);
    QCOMPARE(onServer(QStringLiteral("SELECT count(*) FROM cards")).toInt(), 2);
    QCOMPARE(onServer(QStringLiteral("SELECT host FROM sessions")).toString(),
             QStringLiteral("classroom-3"));
    QCOMPARE(onServer(QStringLiteral("SELECT first_answer FROM cards WHERE number = 1")).toDouble(),
             -12.0);
    QCOMPARE(onServer(QStringLiteral("SELECT problem FROM cards WHERE number = 2")).toString(),
             QStringLiteral("28 ÷ 7"));
    {
        TestConnection check(QStringLiteral("local"), local);
        QCOMPARE(check.value(QStringLiteral("SELECT count(*) FROM outbox")).toInt(), 0);
    }

    // Tried again, nothing is sent twice; a name given later reaches the same row.
    writer.retryNow();
    writer.pupilNamed(s.id, QStringLiteral("Ada"));
    QVERIFY2(writer.waitUntilWritten(30s), qPrintable(writer.problem()));
    QCOMPARE(onServer(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 1);
    QCOMPARE(onServer(QStringLiteral("SELECT count(*) FROM cards")).toInt(), 2);
    QCOMPARE(onServer(QStringLiteral("SELECT pupil_key FROM sessions")).toString(),
             QStringLiteral("ada"));
    writer.finishWrites(200ms);

    // The progress window and the export read the class, from the server.
    const ReadingOutcome reading =
        openHistoryForReading(QStringLiteral("reading"),
                              {dir_.filePath(QStringLiteral("elsewhere.sqlite")),
                               dir_.filePath(QStringLiteral("class-server.conf"))},
                              WhenServerFails::Refuse);
    QVERIFY2(reading.open, qPrintable(reading.problem));
    QCOMPARE(reading.problem, QString());
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("reading"), false);
        QCOMPARE(db.driverName(), QStringLiteral("QPSQL"));
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("SELECT pupil FROM sessions")) && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("Ada"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reading"));
}

QTEST_GUILESS_MAIN(ClassServerTest)
#include "tst_classserver.moc"
