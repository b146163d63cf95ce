#include "HangGuard.h"
#include "HistoryFixtures.h"
#include "LoopbackPort.h"
#include "PrivatePostgres.h"
#include "history/ClassServer.h"
#include "history/HistoryReading.h"
#include "history/HistoryWriter.h"

#include <QElapsedTimer>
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

// A session as the drill reports it: started, `cards` cards answered (the first wrong), then
// ended and named at the certificate.
void playSession(HistoryRecorder& recorder, const QString& id, int cards,
                 const QString& name = QString()) {
    SessionRecord s = sampleSession(id);
    s.finished = false;
    s.problemsAsked = 0;
    s.rightFirst = 0;
    recorder.sessionStarted(s);
    for (int n = 1; n <= cards; ++n)
        recorder.cardAnswered(
            id, sampleCard(n, QStringLiteral("%1 + 1").arg(n), n + 1, n == 1 ? n : n + 1));
    s.finished = true;
    s.problemsAsked = cards;
    s.rightFirst = cards - 1;
    recorder.sessionEnded(s);
    if (!name.isEmpty())
        recorder.pupilNamed(id, name);
}

} // namespace

// A real PostgreSQL server, started by the test command (scripts/with-private-postgres.sh) in
// a temporary folder, on a Unix socket there and no TCP port; stopped and started again here.
// Each test begins with an empty server and a local file of its own.
class ClassServerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void aRecordWrittenWhileTheServerIsDownArrivesOnceItAnswers();
    void theConnectionIsNamedAndBounded();
    void aLockedSessionsTableHoldsUpNoLocalWrite();
    void aStoppedBackendHoldsUpNoLocalWrite();
    void aHostThatNeverAnswersHoldsUpNoLocalWrite();
    void waitingSessionsGoAsSoonAsTheWriterStarts();
    void twoInstancesOnOneFileLeaveTheLatestOnTheServer();
    void aSlowSendOfAnOlderVersionDoesNotOverwriteANewerOne();
    void aStalledConnectionIsDroppedAtItsDeadline();

private:
    QSqlDatabase server();
    QVariant onServer(const QString& sql);
    bool execOnServer(const QString& sql);
    QString writeSettings(const QString& name, const QString& lines);
    QString local() const { return dir_->filePath(QStringLiteral("history.sqlite")); }
    QString settings() const { return dir_->filePath(QStringLiteral("class-server.conf")); }
    QVariant onLocal(const QString& sql);
    QString prepareServerTables();

    std::unique_ptr<QTemporaryDir> dir_;
    PrivatePostgres postgres_;
};

void ClassServerTest::initTestCase() {
    NUMBROOK_REQUIRE_PRIVATE_POSTGRES();
}

void ClassServerTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    writeSettings(QStringLiteral("class-server.conf"), {});
    QVERIFY2(execOnServer(QStringLiteral("DROP TABLE IF EXISTS cards, sessions, outbox, "
                                         "outbox_changes, schema_version CASCADE")),
             "the server's tables could not be emptied");
}

void ClassServerTest::cleanup() {
    postgres_.resumeBackend();
    for (const QString& name : QSqlDatabase::connectionNames())
        if (name != QLatin1String("server"))
            QSqlDatabase::removeDatabase(name);
    dir_.reset();
}

void ClassServerTest::cleanupTestCase() {
    QSqlDatabase::database(QStringLiteral("server"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("server"));
}

QString ClassServerTest::writeSettings(const QString& name, const QString& lines) {
    const QString path = dir_->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(QStringLiteral("# the class server\nhost=%1\ndbname=numbrook user=%2\n%3\n")
                   .arg(PrivatePostgres::host(), PrivatePostgres::user(), lines)
                   .toUtf8());
    return path;
}

QSqlDatabase ClassServerTest::server() {
    return PrivatePostgres::connection(QStringLiteral("server"), QStringLiteral("numbrook-test"));
}

QVariant ClassServerTest::onServer(const QString& sql) {
    QSqlDatabase db = server();
    if (!db.isOpen())
        return QStringLiteral("cannot open: ") + db.lastError().text();
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        return QStringLiteral("cannot query: ") + query.lastError().text();
    return query.value(0);
}

bool ClassServerTest::execOnServer(const QString& sql) {
    QSqlDatabase db = server();
    return db.isOpen() && QSqlQuery(db).exec(sql);
}

QVariant ClassServerTest::onLocal(const QString& sql) {
    TestConnection check(QStringLiteral("local-check"), local());
    return check.value(sql);
}

// The server's tables made as the program makes them, through a connection of the test's own:
// empty when they are there, else the program's words for what went wrong.
QString ClassServerTest::prepareServerTables() {
    const QString problem =
        openClassServer(QStringLiteral("prepare"), readClassServerSettings(settings()), 3);
    QSqlDatabase::database(QStringLiteral("prepare"), false).close();
    return problem;
}

void ClassServerTest::aRecordWrittenWhileTheServerIsDownArrivesOnceItAnswers() {
    QVERIFY(runScript(qEnvironmentVariable("NUMBROOK_TEST_PG_STOP")));
    HistoryWriter writer({local(), settings()}, 100ms);
    SessionRecord s = sampleSession(QStringLiteral("s-offline"));
    writer.sessionStarted(s);
    writer.cardAnswered(s.id, sampleCard(1, QStringLiteral("3 - 15"), -12, -12));
    writer.cardAnswered(s.id, sampleCard(2, QStringLiteral("28 ÷ 7"), 4, 5));
    writer.sessionEnded(s);

    QTRY_COMPARE_WITH_TIMEOUT(writer.problem(), kUnreachable, 20000);
    {
        // Kept on this computer, and waiting to be sent.
        TestConnection check(QStringLiteral("local"), local());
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
    QCOMPARE(onLocal(QStringLiteral("SELECT count(*) FROM outbox")).toInt(), 0);

    // Tried again, nothing is sent twice; a name given later reaches the same row.
    writer.retryNow();
    writer.pupilNamed(s.id, QStringLiteral("Ada"));
    QVERIFY2(writer.waitUntilWritten(30s), qPrintable(writer.problem()));
    QCOMPARE(onServer(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 1);
    QCOMPARE(onServer(QStringLiteral("SELECT count(*) FROM cards")).toInt(), 2);
    QCOMPARE(onServer(QStringLiteral("SELECT pupil_key FROM sessions")).toString(),
             QStringLiteral("ada"));
    QCOMPARE(onLocal(QStringLiteral("SELECT count(*) FROM outbox")).toInt(), 0);
    writer.finishWrites(200ms);

    // The progress window and the export read the class, from the server.
    const ReadingOutcome reading = openHistoryForReading(
        QStringLiteral("reading"), {dir_->filePath(QStringLiteral("elsewhere.sqlite")), settings()},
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

// The program's connection says whose it is, and the server bounds its statements and locks.
void ClassServerTest::theConnectionIsNamedAndBounded() {
    const auto look = [this](const QString& settingsFile, const QString& expectedName) {
        const QString problem =
            openClassServer(QStringLiteral("look"), readClassServerSettings(settingsFile), 3);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        {
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("look"), false);
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("SELECT current_setting('application_name'),"
                                              " current_setting('statement_timeout'),"
                                              " current_setting('lock_timeout')")));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toString(), expectedName);
            QCOMPARE(query.value(1).toString(), QStringLiteral("2500ms"));
            QCOMPARE(query.value(2).toString(), QStringLiteral("2s"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("look"));
    };
    look(settings(), QStringLiteral("numbrook"));
    // The settings' own name wins.
    look(writeSettings(QStringLiteral("named.conf"), QStringLiteral("application_name=room-4")),
         QStringLiteral("room-4"));
}

// Another client holds LOCK TABLE sessions through a whole session and the program's
// end. The local record is complete all the same, the end does not wait for the server, and the
// session reaches the server once the lock goes.
void ClassServerTest::aLockedSessionsTableHoldsUpNoLocalWrite() {
    // The server's tables, as an earlier run left them.
    QCOMPARE(prepareServerTables(), QString());
    QSqlDatabase locker = PrivatePostgres::connection(QStringLiteral("locker"));
    QVERIFY(locker.isOpen());
    QSqlQuery lock(locker);
    QVERIFY(lock.exec(QStringLiteral("BEGIN")));
    QVERIFY(lock.exec(QStringLiteral("LOCK TABLE sessions IN ACCESS EXCLUSIVE MODE")));

    {
        HistoryWriter writer({local(), settings()}, 100ms);
        playSession(writer, QStringLiteral("s-locked"), 3, QStringLiteral("Ada"));
        // On this computer while the server's table is held.
        QTRY_COMPARE_WITH_TIMEOUT(
            onLocal(QStringLiteral("SELECT pupil FROM sessions WHERE id = 's-locked'")).toString(),
            QStringLiteral("Ada"), 20000);
        playSession(writer, QStringLiteral("s-locked-2"), 2);
        QElapsedTimer timer;
        timer.start();
        {
            HangGuard guard("the program's end while the server's table is locked");
            writer.finishWrites(1s, 2s);
        }
        QVERIFY2(timer.elapsed() < 6000, qPrintable(QString::number(timer.elapsed())));
    }
    QCOMPARE(
        onLocal(QStringLiteral("SELECT count(*) FROM cards WHERE session_id = 's-locked'")).toInt(),
        3);
    QCOMPARE(onLocal(QStringLiteral("SELECT problems_asked FROM sessions WHERE id = 's-locked'"))
                 .toInt(),
             3);
    QCOMPARE(onLocal(QStringLiteral("SELECT finished FROM sessions WHERE id = 's-locked'")).toInt(),
             1);
    QCOMPARE(onLocal(QStringLiteral("SELECT count(*) FROM cards WHERE session_id = 's-locked-2'"))
                 .toInt(),
             2);
    QCOMPARE(onLocal(QStringLiteral("SELECT count(*) FROM outbox")).toInt(), 2);
    QVERIFY(!QFile::exists(local() + QStringLiteral(".pending")));
    // Nothing of it reached the server, whose table was held all along.
    QCOMPARE(QSqlQuery(locker).exec(QStringLiteral("SELECT 1")), true);
    {
        QSqlQuery count(locker);
        QVERIFY(count.exec(QStringLiteral("SELECT count(*) FROM sessions")) && count.next());
        QCOMPARE(count.value(0).toInt(), 0);
    }

    QVERIFY(lock.exec(QStringLiteral("COMMIT")));
    locker.close();
    // The next run sends them, with no new session.
    HistoryWriter next({local(), settings()}, 100ms);
    QVERIFY2(next.waitUntilWritten(30s), qPrintable(next.problem()));
    QCOMPARE(onServer(QStringLiteral("SELECT count(*) FROM cards WHERE session_id = 's-locked'"))
                 .toInt(),
             3);
    QCOMPARE(
        onServer(QStringLiteral("SELECT pupil FROM sessions WHERE id = 's-locked'")).toString(),
        QStringLiteral("Ada"));
    QCOMPARE(onServer(QStringLiteral("SELECT problems_asked FROM sessions WHERE id = 's-locked'"))
                 .toInt(),
             3);
    QCOMPARE(onServer(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 2);
    QCOMPARE(onLocal(QStringLiteral("SELECT count(*) FROM outbox")).toInt(), 0);
    next.finishWrites(1s, 2s);
}

// The server's backend serving the writer is stopped (it answers neither its own
// timeouts nor, the kernel answering for it, keepalives) while sessions are written, then the
// program ends: everything is in the local file, and the next run sends it once the backend
// goes on.
void ClassServerTest::aStoppedBackendHoldsUpNoLocalWrite() {
    {
        HistoryWriter writer({local(), settings()}, 100ms);
        playSession(writer, QStringLiteral("s-before"), 1);
        QVERIFY2(writer.waitUntilWritten(30s), qPrintable(writer.problem()));
        // Found as a teacher would: by the name the program gives its connection.
        QCOMPARE(postgres_.stopBackendOf(QStringLiteral("numbrook")), QString());

        for (int n = 1; n <= 3; ++n)
            playSession(writer, QStringLiteral("s-stopped-%1").arg(n), 2,
                        QStringLiteral("Pupil %1").arg(n));
        QTRY_COMPARE_WITH_TIMEOUT(
            onLocal(QStringLiteral("SELECT count(*) FROM sessions WHERE pupil IS NOT NULL"))
                .toInt(),
            3, 20000);
        playSession(writer, QStringLiteral("s-stopped-4"), 3, QStringLiteral("Last"));
        QElapsedTimer timer;
        timer.start();
        {
            HangGuard guard("the program's end while the server's backend is stopped");
            writer.finishWrites(1s, 2s);
        }
        QVERIFY2(timer.elapsed() < 6000, qPrintable(QString::number(timer.elapsed())));
    }
    QCOMPARE(onLocal(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 5);
    QCOMPARE(onLocal(QStringLiteral("SELECT count(*) FROM cards")).toInt(), 1 + 3 * 2 + 3);
    QCOMPARE(onLocal(QStringLiteral("SELECT count(*) FROM sessions WHERE finished = 1")).toInt(),
             5);
    QCOMPARE(
        onLocal(QStringLiteral("SELECT pupil FROM sessions WHERE id = 's-stopped-4'")).toString(),
        QStringLiteral("Last"));

    // A new connection may have sent some of them meanwhile; the next run sends the rest.
    QVERIFY(postgres_.resumeBackend());
    HistoryWriter next({local(), settings()}, 100ms);
    QVERIFY2(next.waitUntilWritten(30s), qPrintable(next.problem()));
    QCOMPARE(onServer(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 5);
    QCOMPARE(onServer(QStringLiteral("SELECT count(*) FROM cards")).toInt(), 1 + 3 * 2 + 3);
    QCOMPARE(
        onServer(QStringLiteral("SELECT count(*) FROM sessions WHERE pupil IS NOT NULL")).toInt(),
        4);
    next.finishWrites(1s, 2s);
}

// A host that accepts the connection and never answers. The records given just before
// the end are in the local file, and the end keeps its bound.
void ClassServerTest::aHostThatNeverAnswersHoldsUpNoLocalWrite() {
    const LoopbackPort listener(LoopbackPort::Silent);
    QVERIFY(listener.port() > 0);
    QFile silent(settings());
    QVERIFY(silent.open(QIODevice::WriteOnly | QIODevice::Truncate));
    silent.write(QStringLiteral("host=127.0.0.1 port=%1 dbname=numbrook user=%2\n")
                     .arg(listener.port())
                     .arg(PrivatePostgres::user())
                     .toUtf8());
    silent.close();
    {
        HistoryWriter writer({local(), settings()}, 100ms);
        SessionRecord s = sampleSession(QStringLiteral("s-silent"));
        s.finished = false;
        writer.sessionStarted(s);
        // Written, so the sender is now waiting on the silent host.
        QTRY_COMPARE_WITH_TIMEOUT(onLocal(QStringLiteral("SELECT count(*) FROM outbox")).toInt(), 1,
                                  20000);
        QTest::qWait(300);
        for (int n = 1; n <= 4; ++n)
            writer.cardAnswered(s.id, sampleCard(n, QStringLiteral("%1 + 1").arg(n), n + 1, n + 1));
        s.finished = true;
        writer.sessionEnded(s);
        writer.pupilNamed(s.id, QStringLiteral("Zoë"));
        QElapsedTimer timer;
        timer.start();
        {
            HangGuard guard("the program's end while the server's host never answers");
            writer.finishWrites(1s, 2s);
        }
        QVERIFY2(timer.elapsed() < 6000, qPrintable(QString::number(timer.elapsed())));
        QTRY_COMPARE_WITH_TIMEOUT(writer.problem(), kUnreachable, 10000);
    }
    QCOMPARE(onLocal(QStringLiteral("SELECT count(*) FROM cards")).toInt(), 4);
    QCOMPARE(onLocal(QStringLiteral("SELECT finished FROM sessions")).toInt(), 1);
    QCOMPARE(onLocal(QStringLiteral("SELECT pupil FROM sessions")).toString(),
             QStringLiteral("Zoë"));
    QCOMPARE(onLocal(QStringLiteral("SELECT count(*) FROM outbox")).toInt(), 1);
}

// Sessions played while the server was down reach it as soon as the writer starts
// (the program starts it when the history module loads), without a new session.
void ClassServerTest::waitingSessionsGoAsSoonAsTheWriterStarts() {
    QVERIFY(openLocalHistory(QStringLiteral("earlier"), local()).open);
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("earlier"), false);
        for (const QString& id : {QStringLiteral("w-1"), QStringLiteral("w-2")}) {
            QVERIFY(!writeSession(db, sampleSession(id)).isValid());
            QVERIFY(!writeCard(db, id, sampleCard(1, QStringLiteral("1 + 1"), 2, 2)).isValid());
            QVERIFY(!markForServer(db, id).isValid());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("earlier"));

    HistoryWriter writer({local(), settings()}, 100ms);
    QTRY_COMPARE_WITH_TIMEOUT(onServer(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 2,
                              20000);
    QVERIFY2(writer.waitUntilWritten(30s), qPrintable(writer.problem()));
    QCOMPARE(onServer(QStringLiteral("SELECT count(*) FROM cards")).toInt(), 2);
    QCOMPARE(onLocal(QStringLiteral("SELECT count(*) FROM outbox")).toInt(), 0);
    writer.finishWrites(1s, 2s);
}

// Two instances on one computer, one file and one outbox. The first reads the session
// and is held up on its way to the server (its backend stopped); the second changes the session
// and sends it; then the first goes on. The server ends with the latest version, and nothing
// waits.
void ClassServerTest::twoInstancesOnOneFileLeaveTheLatestOnTheServer() {
    const QString first =
        writeSettings(QStringLiteral("first.conf"), QStringLiteral("application_name=numbrook-a"));
    const QString second =
        writeSettings(QStringLiteral("second.conf"), QStringLiteral("application_name=numbrook-b"));
    HistoryWriter a({local(), first}, 100ms);
    HistoryWriter b({local(), second}, 100ms);
    playSession(a, QStringLiteral("s-0"), 1);
    QVERIFY2(a.waitUntilWritten(30s), qPrintable(a.problem()));
    QVERIFY2(b.waitUntilWritten(30s), qPrintable(b.problem()));
    QCOMPARE(postgres_.stopBackendOf(QStringLiteral("numbrook-a")), QString());

    // The first instance: the session just started, no cards.
    SessionRecord s = sampleSession(QStringLiteral("s-shared"));
    s.finished = false;
    s.problemsAsked = 0;
    s.rightFirst = 0;
    a.sessionStarted(s);
    QTRY_COMPARE_WITH_TIMEOUT(
        onLocal(QStringLiteral("SELECT count(*) FROM sessions WHERE id = 's-shared'")).toInt(), 1,
        20000);
    QTest::qWait(500); // the first instance's sender is on its way with this version

    // The second instance: the same session finished, with its cards and a name.
    for (int n = 1; n <= 3; ++n)
        b.cardAnswered(s.id, sampleCard(n, QStringLiteral("%1 + 1").arg(n), n + 1, n + 1));
    s.finished = true;
    s.problemsAsked = 3;
    s.rightFirst = 3;
    b.sessionEnded(s);
    b.pupilNamed(s.id, QStringLiteral("Ben"));
    QVERIFY2(b.waitUntilWritten(30s), qPrintable(b.problem()));
    QCOMPARE(
        onServer(QStringLiteral("SELECT finished FROM sessions WHERE id = 's-shared'")).toInt(), 1);

    QVERIFY(postgres_.resumeBackend());
    a.retryNow();
    QVERIFY2(a.waitUntilWritten(30s), qPrintable(a.problem()));
    QVERIFY2(b.waitUntilWritten(30s), qPrintable(b.problem()));
    // Whatever the first instance still had on its way has landed by now.
    QTest::qWait(500);
    QCOMPARE(
        onServer(QStringLiteral("SELECT finished FROM sessions WHERE id = 's-shared'")).toInt(), 1);
    QCOMPARE(onServer(QStringLiteral("SELECT problems_asked FROM sessions WHERE id = 's-shared'"))
                 .toInt(),
             3);
    QCOMPARE(
        onServer(QStringLiteral("SELECT pupil FROM sessions WHERE id = 's-shared'")).toString(),
        QStringLiteral("Ben"));
    QCOMPARE(onServer(QStringLiteral("SELECT count(*) FROM cards WHERE session_id = 's-shared'"))
                 .toInt(),
             3);
    QCOMPARE(onLocal(QStringLiteral("SELECT count(*) FROM outbox")).toInt(), 0);
    a.finishWrites(1s, 2s);
    b.finishWrites(1s, 2s);
}

// Two instances again: the first one's send of the session as it started is slow on the server
// (a trigger holds its insert), and the second sends the finished session meanwhile. The
// senders of one session take turns on the server, so the slow older version cannot land
// after the newer one.
void ClassServerTest::aSlowSendOfAnOlderVersionDoesNotOverwriteANewerOne() {
    QCOMPARE(prepareServerTables(), QString());
    QVERIFY(execOnServer(
        QStringLiteral("CREATE OR REPLACE FUNCTION numbrook_test_slow() RETURNS trigger AS $$ BEGIN"
                       " IF NEW.finished = 0 THEN PERFORM pg_sleep(1.5); END IF; RETURN NEW; END $$"
                       " LANGUAGE plpgsql")));
    QVERIFY(execOnServer(QStringLiteral("CREATE TRIGGER numbrook_test_slow BEFORE INSERT ON "
                                        "sessions FOR EACH ROW EXECUTE FUNCTION "
                                        "numbrook_test_slow()")));
    const QString first =
        writeSettings(QStringLiteral("first.conf"), QStringLiteral("application_name=numbrook-a"));
    const QString second =
        writeSettings(QStringLiteral("second.conf"), QStringLiteral("application_name=numbrook-b"));
    HistoryWriter a({local(), first}, 100ms);
    HistoryWriter b({local(), second}, 100ms);

    SessionRecord s = sampleSession(QStringLiteral("s-slow"));
    s.finished = false;
    s.problemsAsked = 0;
    a.sessionStarted(s);
    // The first instance's insert is being held.
    QTRY_COMPARE_WITH_TIMEOUT(
        onServer(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE application_name = "
                                "'numbrook-a' AND wait_event = 'PgSleep'"))
            .toInt(),
        1, 20000);
    s.finished = true;
    s.problemsAsked = 2;
    for (int n = 1; n <= 2; ++n)
        b.cardAnswered(s.id, sampleCard(n, QStringLiteral("%1 + 1").arg(n), n + 1, n + 1));
    b.sessionEnded(s);
    QVERIFY2(b.waitUntilWritten(30s), qPrintable(b.problem()));
    QVERIFY2(a.waitUntilWritten(30s), qPrintable(a.problem()));
    QCOMPARE(onServer(QStringLiteral("SELECT finished FROM sessions")).toInt(), 1);
    QCOMPARE(onServer(QStringLiteral("SELECT problems_asked FROM sessions")).toInt(), 2);
    QCOMPARE(onServer(QStringLiteral("SELECT count(*) FROM cards")).toInt(), 2);
    QCOMPARE(onLocal(QStringLiteral("SELECT count(*) FROM outbox")).toInt(), 0);
    a.finishWrites(1s, 2s);
    b.finishWrites(1s, 2s);
}

// A connection whose backend has stopped is given up at the call's deadline, and the session
// goes through a new connection while the old backend is still stopped.
void ClassServerTest::aStalledConnectionIsDroppedAtItsDeadline() {
    HistoryWriter writer({local(), settings()}, 100ms);
    playSession(writer, QStringLiteral("s-first"), 1);
    QVERIFY2(writer.waitUntilWritten(30s), qPrintable(writer.problem()));
    QCOMPARE(postgres_.stopBackendOf(QStringLiteral("numbrook")), QString());
    playSession(writer, QStringLiteral("s-second"), 2);
    QTRY_COMPARE_WITH_TIMEOUT(
        onServer(QStringLiteral("SELECT count(*) FROM cards WHERE session_id = 's-second'"))
            .toInt(),
        2, 20000);
    QVERIFY2(writer.waitUntilWritten(30s), qPrintable(writer.problem()));
    QCOMPARE(writer.problem(), QString());
    writer.finishWrites(1s, 2s);
}

QTEST_GUILESS_MAIN(ClassServerTest)
#include "tst_classserver.moc"
