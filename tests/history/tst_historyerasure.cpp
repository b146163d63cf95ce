/*
 * Removes a pupil's sessions, or a whole history, and checks that no copy survives where records
 * can be: the SQLite tables, the side file of pending records, the writer's queue, the copies kept
 * by a salvage and the class server. The tests first put records in those places, then build a
 * writer and an eraser on the same two paths, local file and server settings. They compare the
 * eraser's report with rows read back over separate connections. The server tests drop and rebuild
 * the PostgreSQL tables first, because that server outlives a single test while the local files do
 * not.
 */
#include "HistoryFixtures.h"
#include "PrivatePostgres.h"
#include "history/ClassServer.h"
#include "history/HistoryErasure.h"
#include "history/HistorySchema.h"
#include "history/HistoryWriter.h"
#include "history/PendingRecords.h"

#include <QFile>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTest>
#include <thread>

using namespace numbrook;
using namespace numbrook::testing;
using namespace std::chrono_literals;

namespace {

// The id and the pupil are set here and the rest stays as the sample has it. A null pupil makes a
// session without a name, either for good or until a later record names it.
SessionRecord sessionOf(const QString& id, const QString& pupil) {
    SessionRecord s = sampleSession(id);
    s.pupil = pupil;
    return s;
}

// Writes the sessions, each with two cards and waiting for the class server, into `db`.
bool writeSessions(QSqlDatabase db, const QList<SessionRecord>& sessions, bool outbox) {
    // Success is carried along with &&: after the first failure the remaining writes and the
    // commit are short-circuited, and the caller gets false. The write functions hand back an
    // error that is valid when something went wrong, hence the negations.
    bool written = db.transaction();
    for (const SessionRecord& s : sessions) {
        written = written && !writeSession(db, s).isValid();
        for (int n = 1; n <= 2; ++n)
            written =
                written &&
                !writeCard(db, s.id, sampleCard(n, QStringLiteral("3 - 15"), -12, -11)).isValid();
        // Without the outbox mark the session is stored but does not wait for the class server.
        // That suits rows written on the server itself, and a local session that the writer's own
        // sender must leave alone.
        if (outbox)
            written = written && !markForServer(db, s.id).isValid();
    }
    return written && db.commit();
}

} // namespace

// Removing a child's records through the writer, on real SQLite files and the private
// PostgreSQL server of the test command (scripts/with-private-postgres.sh).
class HistoryErasureTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void aPupilIsForgottenEverywhereOnThisComputer();
    void aNameKeptUnderAnOlderKeyIsFoundToo();
    void recordsStillQueuedAreNotWrittenBack();
    void theWholeHistoryLeavesNothingBehind();
    void aHistoryThatCannotBeUsedRemovesNothing();
    // QtTest calls the _data function first, then runs the test of the same name once for each
    // row, with init() and cleanup() around each run.
    void theServerForgetsOnlyWhereItsRoleMayDelete_data();
    void theServerForgetsOnlyWhereItsRoleMayDelete();
    void aSendUnderWayIsWaitedForAndRemovedToo();

private:
    QString local() const { return dir_->filePath(QStringLiteral("history.sqlite")); }
    // Nothing creates this file beforehand. A test that does not write it runs with no class
    // server set, which shows as serverSet being false in the report.
    QString settings() const { return dir_->filePath(QStringLiteral("class-server.conf")); }
    // The local file with these sessions, made as the program makes it.
    bool prepareLocal(const QList<SessionRecord>& sessions, bool outbox = true);
    // Reads over a connection of its own, so it sees what has been committed to the file and not
    // what the writer still has queued. Tests with queued records therefore call
    // waitUntilWritten() before reading.
    QStringList onLocal(const QString& sql) {
        TestConnection check(QStringLiteral("local-check"), local());
        return column(check.db(), sql);
    }

    // Held by pointer so that init() can make a fresh folder for each test and cleanup() can
    // delete it with everything in it.
    std::unique_ptr<QTemporaryDir> dir_;
};

void HistoryErasureTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void HistoryErasureTest::cleanup() {
    // A QVERIFY that fails returns from the test at once, so connections may still be registered
    // here. They are dropped before the folder is deleted, and their names are free again for the
    // next test.
    for (const QString& name : QSqlDatabase::connectionNames())
        QSqlDatabase::removeDatabase(name);
    dir_.reset();
}

// Leaves a closed history file behind, even for an empty list, which gives the tables without
// rows.
bool HistoryErasureTest::prepareLocal(const QList<SessionRecord>& sessions, bool outbox) {
    bool prepared =
        openLocalHistory(QStringLiteral("prepare"), local()).open &&
        writeSessions(QSqlDatabase::database(QStringLiteral("prepare"), false), sessions, outbox);
    // Runs whether or not the writing succeeded, so the writer never shares the file with this
    // connection. The handles are temporaries that end with their statements, so none is alive
    // when removeDatabase() is called.
    QSqlDatabase::database(QStringLiteral("prepare"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("prepare"));
    return prepared;
}

void HistoryErasureTest::aPupilIsForgottenEverywhereOnThisComputer() {
    QVERIFY(prepareLocal({sessionOf(QStringLiteral("ben-1"), QStringLiteral("Ben")),
                          sessionOf(QStringLiteral("ben-2"), QStringLiteral("BEN")),
                          sessionOf(QStringLiteral("ben-accent"), QStringLiteral("Bén")),
                          sessionOf(QStringLiteral("ada-1"), QStringLiteral("Ada")),
                          sessionOf(QStringLiteral("nameless"), QString())}));
    // An earlier run left records in the side file: one session named at its certificate.
    QCOMPARE(
        appendPendingRecords(
            pendingFileOf(local()),
            {PendingRecord::started(sessionOf(QStringLiteral("ben-side"), QString())),
             PendingRecord::answered(QStringLiteral("ben-side"),
                                     sampleCard(1, QStringLiteral("2 + 2"), 4, 4)),
             PendingRecord::named(QStringLiteral("ben-side"), QStringLiteral("ben")),
             PendingRecord::started(sessionOf(QStringLiteral("ada-side"), QStringLiteral("Ada")))}),
        QString());

    HistoryWriter writer({local(), settings()});
    HistoryEraser eraser(writer, {local(), settings()});
    // The blanks and the case of the typed name do not count, but the accent does. "Ben", "BEN"
    // and the side file's "ben" make the 3 sessions, while "Bén" and the nameless session stay.
    // The report repeats the name without its blanks.
    const ErasureReport report = eraser.forgetPupil(QStringLiteral("  ben "));
    QVERIFY2(report.done, qPrintable(report.text));
    QCOMPARE(report.sessionsHere, 3);
    QVERIFY(!report.serverSet);
    QCOMPARE(report.text, QStringLiteral("Sessions of ben forgotten on this computer: 3. Other "
                                         "computers' history files keep their copies."));
    QVERIFY(writer.waitUntilWritten(5s));

    // ada-side was only in the side file before, so finding it here shows that the other pupils'
    // pending records were taken into the database and not thrown away with Ben's.
    QCOMPARE(onLocal(QStringLiteral("SELECT id FROM sessions")),
             QStringList({QStringLiteral("ada-1"), QStringLiteral("ada-side"),
                          QStringLiteral("ben-accent"), QStringLiteral("nameless")}));
    // ada-side is not expected here because its side file record came without a card. The card of
    // ben-side must not appear either, although that session got its name only in a later record.
    QCOMPARE(onLocal(QStringLiteral("SELECT DISTINCT session_id FROM cards")),
             QStringList({QStringLiteral("ada-1"), QStringLiteral("ben-accent"),
                          QStringLiteral("nameless")}));
    // Just the sessions that prepareLocal() marked are expected, less Ben's two: a forgotten
    // session left here would still be waiting to be sent.
    QCOMPARE(onLocal(QStringLiteral("SELECT session_id FROM outbox")),
             QStringList({QStringLiteral("ada-1"), QStringLiteral("ben-accent"),
                          QStringLiteral("nameless")}));
    QVERIFY(!QFile::exists(pendingFileOf(local())));
}

void HistoryErasureTest::aNameKeptUnderAnOlderKeyIsFoundToo() {
    // Typed with a combining accent, and keyed by the older rule (trimmed and case-folded
    // only), which kept the accent apart from its letter.
    QVERIFY(prepareLocal({sessionOf(QStringLiteral("decomposed"), QStringLiteral("Be\u0301n")),
                          sessionOf(QStringLiteral("composed"), QStringLiteral("Bén")),
                          sessionOf(QStringLiteral("plain"), QStringLiteral("Ben"))}));
    {
        // SQLite's lower() changes ASCII letters only, so the first key becomes "be" + U+0301 +
        // "n" and the second stays "bén". One composed key compared with the stored ones would
        // match just the second, yet both sessions must be found. The inner scope ends this
        // connection before the writer starts.
        TestConnection change(QStringLiteral("change"), local());
        QVERIFY(change.exec(QStringLiteral("UPDATE sessions SET pupil_key = lower(pupil)")));
    }
    HistoryWriter writer({local(), settings()});
    const ErasureReport report =
        HistoryEraser(writer, {local(), settings()}).forgetPupil(QStringLiteral("BÉN"));
    QVERIFY2(report.done, qPrintable(report.text));
    QCOMPARE(report.sessionsHere, 2);
    QCOMPARE(onLocal(QStringLiteral("SELECT id FROM sessions")),
             QStringList{QStringLiteral("plain")});
}

void HistoryErasureTest::recordsStillQueuedAreNotWrittenBack() {
    // An empty list makes the tables alone, so each row found later came through the writer's
    // queue.
    QVERIFY(prepareLocal({}));
    HistoryWriter writer({local(), settings()});
    // The drill's records of a session named at its certificate, still waiting to be written
    // when the pupil is forgotten, and another pupil's.
    writer.sessionStarted(sessionOf(QStringLiteral("queued-ben"), QString()));
    // Neither this record nor the start before it carries the name. They can be recognised as
    // Ben's only through the pupilNamed() record that follows with the same session id.
    writer.cardAnswered(QStringLiteral("queued-ben"), sampleCard(1, QStringLiteral("2 + 2"), 4, 4));
    writer.pupilNamed(QStringLiteral("queued-ben"), QStringLiteral("Ben"));
    writer.sessionStarted(sessionOf(QStringLiteral("queued-ada"), QStringLiteral("Ada")));
    const ErasureReport report =
        HistoryEraser(writer, {local(), settings()}).forgetPupil(QStringLiteral("ben"));
    QVERIFY2(report.done, qPrintable(report.text));
    QVERIFY(writer.waitUntilWritten(5s));
    QCOMPARE(onLocal(QStringLiteral("SELECT id FROM sessions")),
             QStringList{QStringLiteral("queued-ada")});
    // The one card queued was Ben's, as Ada's session was only started, so a count of 0 means that
    // his card went with his session.
    QCOMPARE(onLocal(QStringLiteral("SELECT COUNT(*) FROM cards")),
             QStringList{QStringLiteral("0")});
    // Nothing is left for the program's end to keep in the side file either.
    QVERIFY(writer.finishWrites(1s));
    QVERIFY(!QFile::exists(pendingFileOf(local())));
}

void HistoryErasureTest::theWholeHistoryLeavesNothingBehind() {
    QVERIFY(fillHistory(local(), 3));
    QCOMPARE(appendPendingRecords(pendingFileOf(local()),
                                  {PendingRecord::started(
                                      sessionOf(QStringLiteral("side"), QStringLiteral("Ada")))}),
             QString());
    // The copies a salvage keeps, as it names them.
    const QStringList copies = {local() + QStringLiteral(".damaged-2026-12-01T101010"),
                                local() + QStringLiteral(".damaged-2026-12-01T101010-journal"),
                                local() + QStringLiteral(".damaged-2026-12-02T090000-2")};
    // The three names cover a copy, the journal beside it and a copy with a number after its time.
    // movedAsideCopies() does not list names ending in "-journal", so the journal needs removing
    // in its own right. The content is plain text, since the test asks only whether the files are
    // gone.
    for (const QString& copy : copies) {
        QFile file(copy);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Pupil 1");
    }
    HistoryWriter writer({local(), settings()});
    // May still be queued when the deletion starts. It must not turn up in the emptied tables
    // afterwards.
    writer.sessionStarted(sessionOf(QStringLiteral("queued"), QStringLiteral("Ada")));
    const ErasureReport report = HistoryEraser(writer, {local(), settings()}).deleteWholeHistory();
    QVERIFY2(report.done, qPrintable(report.text));
    QCOMPARE(report.text, QStringLiteral("This computer's history was deleted. The class server "
                                         "was not touched."));
    QVERIFY(writer.waitUntilWritten(5s));
    // The counts can be read at all only because the tables exist: after the deletion there is an
    // empty history in place, not a missing file.
    for (const char* table : {"sessions", "cards", "outbox"})
        QCOMPARE(onLocal(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)),
                 QStringList{QStringLiteral("0")});
    for (const QString& copy : copies)
        QVERIFY2(!QFile::exists(copy), qPrintable(copy));
    QVERIFY(!QFile::exists(pendingFileOf(local())));
    // The names are not left in the file's free pages either.
    QFile file(local());
    // The raw bytes are searched because a query shows live rows only and cannot tell what a freed
    // page still holds.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("Pupil 1"));
    file.close();

    // The history goes on as a new one.
    writer.sessionStarted(sessionOf(QStringLiteral("after"), QStringLiteral("Ada")));
    // The same writer object is used on purpose: it has to go on working with the emptied history
    // without being built again.
    QVERIFY(writer.waitUntilWritten(5s));
    QCOMPARE(onLocal(QStringLiteral("SELECT id FROM sessions")),
             QStringList{QStringLiteral("after")});
}

// SQLite cannot open a folder as a database, so neither removal can start. Both must then report
// failure instead of claiming that there was nothing to remove.
void HistoryErasureTest::aHistoryThatCannotBeUsedRemovesNothing() {
    // A folder at the history's place: the history is off for the run.
    QVERIFY(QDir().mkpath(local()));
    QVERIFY(QDir(local()).exists());
    HistoryWriter writer({local(), settings()});
    HistoryEraser eraser(writer, {local(), settings()});
    // Both calls are made, in the order written, before the loop body runs for the first time; the
    // list keeps their reports alive for the whole loop.
    for (const ErasureReport& report :
         {eraser.forgetPupil(QStringLiteral("Ben")), eraser.deleteWholeHistory()}) {
        QVERIFY(!report.done);
        QCOMPARE(report.text, QStringLiteral("Nothing was removed: the history file could not "
                                             "be opened in time."));
    }
    // The failed deletion must not have removed what stands at the history's path.
    QVERIFY(QDir(local()).exists());
}

void HistoryErasureTest::theServerForgetsOnlyWhereItsRoleMayDelete_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("privileges");
    // The enum travels as an int, so that QFETCH and QCOMPARE need no meta-type for it.
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("keptOnServer");
    QTest::addColumn<QString>("serverSays");
    const QStringList everyone = {QStringLiteral("ada-1"), QStringLiteral("ben-1"),
                                  QStringLiteral("ben-2")};
    // Without DELETE all three sessions stay on the server. With it, in the next row, Ben's two go
    // and ada-1 is left.
    QTest::newRow("a pupil's role")
        << QStringLiteral("numbrook_pupil") << QStringLiteral("SELECT, INSERT, UPDATE")
        << int(ServerForgetting::Outcome::NotAllowed) << everyone
        << QStringLiteral("The class server kept them: this account "
                          "may not delete there; a teacher's account "
                          "can.");
    QTest::newRow("a teacher's role")
        << QStringLiteral("numbrook_teacher") << QStringLiteral("SELECT, INSERT, UPDATE, DELETE")
        << int(ServerForgetting::Outcome::Forgotten) << QStringList{QStringLiteral("ada-1")}
        << QStringLiteral("Sessions forgotten on the class server: 2.");
}

void HistoryErasureTest::theServerForgetsOnlyWhereItsRoleMayDelete() {
    NUMBROOK_REQUIRE_PRIVATE_POSTGRES();
    QFETCH(QString, role);
    QFETCH(QString, privileges);
    QFETCH(int, outcome);
    QFETCH(QStringList, keptOnServer);
    QFETCH(QString, serverSays);

    const QList<SessionRecord> sessions = {
        sessionOf(QStringLiteral("ben-1"), QStringLiteral("Ben")),
        sessionOf(QStringLiteral("ben-2"), QStringLiteral("ben")),
        sessionOf(QStringLiteral("ada-1"), QStringLiteral("Ada"))};
    // The server as the program makes it, filled by its owner; then a role of the class's own.
    QSqlDatabase owner = PrivatePostgres::connection(QStringLiteral("owner"));
    QVERIFY(owner.isOpen());
    QSqlQuery admin(owner);
    // Tables from an earlier row or test are still on the server. Dropping them also drops the
    // rights granted on them, so a role starts each run without leftovers.
    QVERIFY(admin.exec(QStringLiteral(
        "DROP TABLE IF EXISTS cards, sessions, outbox, outbox_changes, schema_version CASCADE")));
    QCOMPARE(prepareHistorySchema(owner), QString());
    QVERIFY(writeSessions(owner, sessions, false));
    admin.prepare(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"));
    admin.addBindValue(role);
    QVERIFY(admin.exec());
    // Roles belong to the whole server and survive the dropping of tables, and CREATE ROLE has no
    // IF NOT EXISTS, so the catalogue is asked first. The name is put into the text because an
    // identifier cannot be a bound value.
    if (!admin.next())
        QVERIFY2(admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(role)),
                 qPrintable(admin.lastError().text()));
    // Both roles get the same rights on the schema. The table privileges of the data row are what
    // differs, so DELETE alone decides the outcome.
    for (const QString& grant :
         {QStringLiteral("GRANT USAGE, CREATE ON SCHEMA public TO %1").arg(role),
          QStringLiteral("GRANT %1 ON sessions, cards, outbox, outbox_changes, schema_version "
                         "TO %2")
              .arg(privileges, role)})
        QVERIFY2(admin.exec(grant), qPrintable(admin.lastError().text()));
    QFile conf(settings());
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write(QStringLiteral("host=%1 dbname=numbrook user=%2\n")
                   .arg(PrivatePostgres::host(), role)
                   .toUtf8());
    // QFile buffers what is written. Closing it here puts the settings on disk before the writer
    // and the eraser are given the path.
    conf.close();
    // The same ids as on the server, here marked as waiting to be sent, so Ben's sessions have to
    // leave the local outbox as well.
    QVERIFY(prepareLocal(sessions));

    HistoryWriter writer({local(), settings()});
    const ErasureReport report =
        HistoryEraser(writer, {local(), settings()}).forgetPupil(QStringLiteral("BEN"));
    // Done is expected in both rows: a server that refuses does not make the removal on this
    // computer a failure. The refusal shows in the server's outcome and in the text.
    QVERIFY2(report.done, qPrintable(report.text));
    QCOMPARE(report.sessionsHere, 2);
    QVERIFY(report.serverSet);
    QCOMPARE(int(report.server.outcome), outcome);
    QCOMPARE(report.text, QStringLiteral("Sessions of BEN forgotten on this computer: 2. ") +
                              serverSays +
                              QStringLiteral(" Other computers' history files keep their copies."));
    // This checks the server's rows and not just the report. For the teacher, a session of Ben's
    // sent again from the local outbox would show up here too.
    QCOMPARE(column(owner, QStringLiteral("SELECT id FROM sessions")), keptOnServer);
    QCOMPARE(column(owner, QStringLiteral("SELECT DISTINCT session_id FROM cards")), keptOnServer);
    QCOMPARE(onLocal(QStringLiteral("SELECT id FROM sessions")),
             QStringList{QStringLiteral("ada-1")});
    QVERIFY(writer.finishWrites(1s, 1s));
    owner.close();
}

// Holds a send open in one connection, starts the removal in a second thread, sees it blocked on
// the send's lock, then commits the send and expects the new row to be removed too.
void HistoryErasureTest::aSendUnderWayIsWaitedForAndRemovedToo() {
    NUMBROOK_REQUIRE_PRIVATE_POSTGRES();
    const SessionRecord ben = sessionOf(QStringLiteral("ben-sent"), QStringLiteral("Ben"));
    QSqlDatabase owner = PrivatePostgres::connection(QStringLiteral("owner"));
    QVERIFY(owner.isOpen());
    QVERIFY(QSqlQuery(owner).exec(QStringLiteral(
        "DROP TABLE IF EXISTS cards, sessions, outbox, outbox_changes, schema_version CASCADE")));
    QCOMPARE(prepareHistorySchema(owner), QString());
    QFile conf(settings());
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write(QStringLiteral("host=%1 dbname=numbrook user=%2\n")
                   .arg(PrivatePostgres::host(), PrivatePostgres::user())
                   .toUtf8());
    conf.close();
    // Not waiting in the outbox: the writer's own sender stays out of the way.
    QVERIFY(prepareLocal({ben}, false));

    // Another instance's sender, half way through sending the session: it holds the session's
    // lock, and its row is not committed yet.
    QSqlDatabase sender = PrivatePostgres::connection(QStringLiteral("sender"));
    QVERIFY(sender.transaction());
    QSqlQuery lock(sender);
    // This kind of advisory lock has no unlock call and is held until its transaction ends, here
    // at sender.commit(). Its two keys are the class constant and a hash of the session's id, so a
    // removal must ask for the same pair to be held up.
    lock.prepare(
        QStringLiteral("SELECT pg_advisory_xact_lock(%1, hashtext(?))").arg(kSendLockClass));
    lock.addBindValue(ben.id);
    QVERIFY(lock.exec());
    // Until the commit other connections cannot see this row. A removal that did not wait would
    // find no session of Ben's on the server, and the row would appear after it had finished.
    QVERIFY(!writeSession(sender, ben).isValid());

    HistoryWriter writer({local(), settings()});
    ErasureReport report;
    // forgetPupil() blocks until the send ends, and this thread is the one that ends it, so the
    // call needs a thread of its own. The report is written there and read here only after join().
    std::thread forgetting([&] {
        report = HistoryEraser(writer, {local(), settings()}).forgetPupil(QStringLiteral("Ben"));
    });
    // The removal waits for the send; only a removal that does not wait misses this.
    const bool waited = QTest::qWaitFor(
        [&] {
            // A lock that is asked for but not granted shows that the removal has reached the
            // wait. The server is private, so no stranger's advisory locks are counted. Polling
            // stops after 10 seconds.
            QSqlQuery waiting(owner);
            return waiting.exec(QStringLiteral("SELECT COUNT(*) FROM pg_locks"
                                               " WHERE locktype = 'advisory' AND NOT granted")) &&
                   waiting.next() && waiting.value(0).toInt() > 0;
        },
        10000);
    // Must come before join(): the removal waits for this commit, and joining first would leave
    // both threads waiting for each other.
    QVERIFY(sender.commit());
    forgetting.join();
    // Checked only now because a failing QVERIFY returns from the function, and destroying a
    // std::thread that has not been joined ends the whole program.
    QVERIFY(waited);
    QVERIFY2(report.done, qPrintable(report.text));
    QCOMPARE(int(report.server.outcome), int(ServerForgetting::Outcome::Forgotten));
    // The one session is the row committed while the removal was waiting, so it was looked for
    // after the lock was granted.
    QCOMPARE(report.server.sessions, 1);
    QCOMPARE(column(owner, QStringLiteral("SELECT id FROM sessions")), QStringList());
    sender.close();
    owner.close();
}

QTEST_GUILESS_MAIN(HistoryErasureTest)
#include "tst_historyerasure.moc"
