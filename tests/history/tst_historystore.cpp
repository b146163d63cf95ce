#include "FileSizeLimit.h"
#include "HangGuard.h"
#include "HistoryFixtures.h"
#include "SkipOutsideCi.h"
#include "SmallDisk.h"
#include "history/HistoryRecords.h"
#include "history/HistorySchema.h"
#include "history/HistoryWriter.h"
#include "history/LocalHistory.h"
#include "history/PendingRecords.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <array>
#include <atomic>
#include <sys/stat.h>
#include <thread>

using namespace numbrook;
using namespace numbrook::testing;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(numbrook::LocalFailure)

class HistoryStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void aSessionIsKeptWithItsCardsAndName();
    void writingARecordAgainKeepsOneRow();
    void everyOperationIsStoredByItsCodeAndSign_data();
    void everyOperationIsStoredByItsCodeAndSign();
    void aCardOfAnUnknownCodeIsReadAsItIs();
    void anOlderFileIsMigratedAndKeepsItsSessions();
    void aNewerFileIsLeftAlone();
    void twoProgramsPreparingANewFileAtOnceBothOpenIt();
    void aDamagedFileIsMovedAside_data();
    void aDamagedFileIsMovedAside();
    void aLockedFileIsWrittenOnceItIsFree();
    void aFullDiskKeepsTheRecordsUntilThereIsRoom();
    void eachResultCodeIsDamageAWaitOrARefusal_data();
    void eachResultCodeIsDamageAWaitOrARefusal();
    void aFileAtItsLargestSizeIsFullForSQLite();
    void aRealFullDiskKeepsTheRecordsUntilThereIsRoom();
    void aFileDamagedWhileOpenIsReopenedAndTheRecordWrittenAgain();
    void theOutboxKeepsAChangeMadeAfterTheOneSent();
    void aLockAtExitLeavesTheRecordsInTheSideFile();
    void theSideFileMergesOnce();
    void aTornLineOrARefusedRecordInTheSideFileIsPassedOver();
    void aSideFileThatCannotBeWrittenIsToldAtTheNextStart();

private:
    // Another process holding an exclusive lock on the file until release().
    class ExclusiveHolder {
    public:
        explicit ExclusiveHolder(const QString& file) {
            process_.start(QStringLiteral(NUMBROOK_HISTORY_HELPER),
                           {QStringLiteral("--hold-exclusive"), file});
            locked_ = process_.waitForReadyRead(20000) &&
                      process_.readLine().trimmed() == QByteArray("locked");
        }
        ~ExclusiveHolder() { release(); }
        bool locked() const { return locked_; }
        bool release() {
            if (process_.state() == QProcess::NotRunning)
                return process_.exitCode() == 0;
            process_.write("\n");
            process_.closeWriteChannel();
            return process_.waitForFinished(20000) && process_.exitCode() == 0;
        }

    private:
        QProcess process_;
        bool locked_ = false;
    };
    void prepareFile();
    static void playSession(HistoryRecorder& recorder, const QString& id, int cards,
                            const QString& name);
    QString sideFile() const { return file() + QStringLiteral(".pending"); }
    QString settings() const { return dir_->filePath(QStringLiteral("no-class-server.conf")); }
    QString file() const { return dir_->filePath(QStringLiteral("data/history.sqlite")); }
    HistoryPlaces places() const {
        return {file(), dir_->filePath(QStringLiteral("no-class-server.conf"))};
    }
    std::unique_ptr<QTemporaryDir> dir_;
};

void HistoryStoreTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void HistoryStoreTest::cleanup() {
    dir_.reset();
}

void HistoryStoreTest::aSessionIsKeptWithItsCardsAndName() {
    HistoryWriter writer(places(), 50ms);
    SessionRecord started = sampleSession(QStringLiteral("s-1"));
    started.finished = false;
    started.problemsAsked = 0;
    writer.sessionStarted(started);
    writer.cardAnswered(QStringLiteral("s-1"), sampleCard(1, QStringLiteral("3 - 15"), -12, -12));
    writer.cardAnswered(QStringLiteral("s-1"), sampleCard(2, QStringLiteral("28 ÷ 7"), 4, 5));
    writer.sessionEnded(sampleSession(QStringLiteral("s-1")));
    writer.pupilNamed(QStringLiteral("s-1"), QStringLiteral("  Ada LOVELACE "));
    QVERIFY(writer.waitUntilWritten(20s));
    QCOMPARE(writer.problem(), QString());

    TestConnection check(QStringLiteral("check"), file());
    QSqlDatabase db = check.db();
    const std::optional<KeptSession> kept = readSession(db, QStringLiteral("s-1"));
    QVERIFY(kept);
    const SessionRecord& s = kept->session;
    QCOMPARE(s.host, QStringLiteral("classroom-3"));
    QCOMPARE(s.pupil, QStringLiteral("  Ada LOVELACE "));
    QCOMPARE(check.value(QStringLiteral("SELECT pupil_key FROM sessions")).toString(),
             QStringLiteral("ada lovelace"));
    QCOMPARE(check.value(QStringLiteral("SELECT finished_utc FROM sessions")).toString(),
             QStringLiteral("2026-12-22T09:04:30Z"));
    QCOMPARE(check.value(QStringLiteral("SELECT operations FROM sessions")).toString(),
             QStringLiteral("+/"));
    QCOMPARE(s.smallest, -5.0);
    QCOMPARE(s.largest, 12.0);
    QCOMPARE(s.problemsAsked, 4);
    QCOMPARE(s.rightFirst, 3);
    QCOMPARE(s.percentage, 75.0);
    QCOMPARE(s.grade, QStringLiteral("C"));
    QCOMPARE(s.elapsedSeconds, 270);
    QVERIFY(s.finished);
    QVERIFY(!s.practice);
    QCOMPARE(kept->cards.size(), 2);
    QCOMPARE(kept->cards[0].problem, QStringLiteral("3 - 15"));
    QCOMPARE(kept->cards[0].firstAnswer, std::optional<double>(-12));
    QVERIFY(kept->cards[0].correct);
    QCOMPARE(kept->cards[1].problem, QStringLiteral("28 ÷ 7"));
    QCOMPARE(kept->cards[1].rightAnswer, 4.0);
    QCOMPARE(kept->cards[1].firstAnswer, std::optional<double>(5));
    QVERIFY(!kept->cards[1].correct);
    QCOMPARE(kept->cards[1].operation, Operation::Subtraction);
    QCOMPARE(kept->cards[1].left, 3.0);
    QCOMPARE(kept->cards[1].right, 15.0);
    // Without a class server nothing waits in the outbox.
    QCOMPARE(check.value(QStringLiteral("SELECT count(*) FROM outbox")).toInt(), 0);
    writer.finishWrites(200ms);
}

// What the history file holds for each operation, as files written before already hold it: the
// signs of the ticked operations on the session, a number on each card.
void HistoryStoreTest::everyOperationIsStoredByItsCodeAndSign_data() {
    QTest::addColumn<QList<int>>("ticked"); // the cards' operations, one card each
    QTest::addColumn<QString>("signs");
    QTest::newRow("addition") << QList<int>{1} << "+";
    QTest::newRow("subtraction") << QList<int>{2} << "-";
    QTest::newRow("multiplication") << QList<int>{3} << "x";
    QTest::newRow("division") << QList<int>{4} << "/";
    QTest::newRow("all four, in the order of the screen") << QList<int>{4, 2, 3, 1} << "+-x/";
}

void HistoryStoreTest::everyOperationIsStoredByItsCodeAndSign() {
    QFETCH(QList<int>, ticked);
    QFETCH(QString, signs);
    const QString connection = QStringLiteral("codes");
    {
        QVERIFY(openLocalHistory(connection, file()).open);
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        SessionRecord s = sampleSession(QStringLiteral("s-1"));
        s.operations = {};
        for (int code : ticked)
            s.operations.add(static_cast<Operation>(code));
        QVERIFY(!writeSession(db, s).isValid());
        for (int i = 0; i < ticked.size(); ++i) {
            CardRecord c = sampleCard(i + 1, QStringLiteral("3 - 15"), -12, -12);
            c.operation = static_cast<Operation>(ticked.at(i));
            QVERIFY(!writeCard(db, s.id, c).isValid());
        }
        QSqlQuery plain(db);
        QVERIFY(plain.exec(QStringLiteral("SELECT operations FROM sessions")) && plain.next());
        QCOMPARE(plain.value(0).toString(), signs);
        QVERIFY(plain.exec(QStringLiteral("SELECT operation FROM cards ORDER BY number")));
        QList<int> codes;
        while (plain.next())
            codes << plain.value(0).toInt();
        QCOMPARE(codes, ticked);

        const std::optional<KeptSession> kept = readSession(db, s.id);
        QVERIFY(kept);
        QCOMPARE(kept->session.operations, s.operations);
        QCOMPARE(kept->cards.size(), ticked.size());
        for (int i = 0; i < ticked.size(); ++i)
            QCOMPARE(static_cast<int>(kept->cards.at(i).operation), ticked.at(i));

        // The side file keeps them the same way until they are merged.
        const std::optional<PendingRecord> started =
            decodePendingRecord(encodePendingRecord(PendingRecord::started(kept->session)));
        QVERIFY(started);
        QCOMPARE(started->session.operations, s.operations);
        for (const CardRecord& card : kept->cards) {
            const std::optional<PendingRecord> answered =
                decodePendingRecord(encodePendingRecord(PendingRecord::answered(s.id, card)));
            QVERIFY2(answered, qPrintable(QString::number(static_cast<int>(card.operation))));
            QCOMPARE(answered->card.operation, card.operation);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// A code this program does not know (another program's, or a later version's) is read back
// as it stands, for the class server to get as it was written: never as an addition.
void HistoryStoreTest::aCardOfAnUnknownCodeIsReadAsItIs() {
    const QString connection = QStringLiteral("unknown code");
    {
        QVERIFY(openLocalHistory(connection, file()).open);
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        QVERIFY(!writeSession(db, sampleSession(QStringLiteral("s-1"))).isValid());
        QVERIFY(
            !writeCard(db, QStringLiteral("s-1"), sampleCard(1, QStringLiteral("3 - 15"), -12, -12))
                 .isValid());
        QSqlQuery plain(db);
        QVERIFY(plain.exec(QStringLiteral("UPDATE cards SET operation = 9")));
        const std::optional<KeptSession> kept = readSession(db, QStringLiteral("s-1"));
        QVERIFY(kept);
        QCOMPARE(kept->cards.size(), 1);
        QCOMPARE(static_cast<int>(kept->cards.at(0).operation), 9);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

void HistoryStoreTest::writingARecordAgainKeepsOneRow() {
    QVERIFY(openLocalHistory(QStringLiteral("store"), file()).open);
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("store"), false);
        SessionRecord s = sampleSession(QStringLiteral("s-2"));
        s.pupil = QStringLiteral("Ben");
        QVERIFY(!writeSession(db, s).isValid());
        // A later write without a name leaves the name given.
        s.pupil.clear();
        s.rightFirst = 4;
        QVERIFY(!writeSession(db, s).isValid());
        QVERIFY(!writeCard(db, s.id, sampleCard(1, QStringLiteral("1 + 1"), 2, 3)).isValid());
        QVERIFY(!writeCard(db, s.id, sampleCard(1, QStringLiteral("1 + 1"), 2, 2)).isValid());
        TestConnection check(QStringLiteral("check"), file());
        QCOMPARE(check.value(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 1);
        QCOMPARE(check.value(QStringLiteral("SELECT pupil FROM sessions")).toString(),
                 QStringLiteral("Ben"));
        QCOMPARE(check.value(QStringLiteral("SELECT right_first FROM sessions")).toInt(), 4);
        QCOMPARE(check.value(QStringLiteral("SELECT count(*) FROM cards")).toInt(), 1);
        QCOMPARE(check.value(QStringLiteral("SELECT correct FROM cards")).toInt(), 1);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("store"));
}

void HistoryStoreTest::anOlderFileIsMigratedAndKeepsItsSessions() {
    QVERIFY(QDir().mkpath(QFileInfo(file()).absolutePath()));
    {
        // A file as the first version of the history wrote it.
        TestConnection old(QStringLiteral("old"), file());
        for (const char* sql :
             {"CREATE TABLE schema_version (version INTEGER NOT NULL)",
              "INSERT INTO schema_version VALUES (1)",
              "CREATE TABLE sessions (id TEXT PRIMARY KEY, host TEXT NOT NULL, pupil TEXT,"
              " pupil_key TEXT, started_utc TEXT NOT NULL, finished_utc TEXT NOT NULL,"
              " operations TEXT NOT NULL, smallest DOUBLE PRECISION NOT NULL,"
              " largest DOUBLE PRECISION NOT NULL, problems_asked INTEGER NOT NULL,"
              " right_first INTEGER NOT NULL, percentage DOUBLE PRECISION NOT NULL,"
              " grade TEXT NOT NULL, elapsed_seconds BIGINT NOT NULL,"
              " finished INTEGER NOT NULL, practice INTEGER NOT NULL)",
              "CREATE TABLE cards (session_id TEXT NOT NULL REFERENCES sessions(id) ON DELETE"
              " CASCADE, number INTEGER NOT NULL, problem TEXT NOT NULL, operation INTEGER NOT"
              " NULL, left_operand DOUBLE PRECISION NOT NULL, right_operand DOUBLE PRECISION"
              " NOT NULL, right_answer DOUBLE PRECISION NOT NULL, first_answer DOUBLE"
              " PRECISION, correct INTEGER NOT NULL, PRIMARY KEY (session_id, number))",
              "INSERT INTO sessions VALUES ('old-1', 'pc', 'Cleo', 'cleo',"
              " '2026-01-05T08:00:00Z', '2026-01-05T08:03:00Z', '+', 1, 9, 10, 9, 90, 'A',"
              " 180, 1, 0)",
              "INSERT INTO cards VALUES ('old-1', 1, '2 + 2', 1, 2, 2, 4, 4, 1)"})
            QVERIFY2(old.exec(QString::fromUtf8(sql)), sql);
    }
    const OpenOutcome opened = openLocalHistory(QStringLiteral("store"), file());
    QVERIFY2(opened.open, qPrintable(opened.problem));
    QCOMPARE(opened.problem, QString());
    {
        TestConnection check(QStringLiteral("check"), file());
        QCOMPARE(check.value(QStringLiteral("SELECT version FROM schema_version")).toInt(),
                 kHistorySchemaVersion);
        QCOMPARE(check.value(QStringLiteral("SELECT count(*) FROM schema_version")).toInt(), 1);
        QCOMPARE(
            check.value(QStringLiteral("SELECT pupil FROM sessions WHERE id = 'old-1'")).toString(),
            QStringLiteral("Cleo"));
        QCOMPARE(check.value(QStringLiteral("SELECT problem FROM cards")).toString(),
                 QStringLiteral("2 + 2"));
        QVERIFY(check.exec(QStringLiteral("INSERT INTO outbox (session_id) VALUES ('old-1')")));
    }
    QSqlDatabase::database(QStringLiteral("store"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("store"));
}

void HistoryStoreTest::aNewerFileIsLeftAlone() {
    QVERIFY(QDir().mkpath(QFileInfo(file()).absolutePath()));
    {
        TestConnection newer(QStringLiteral("newer"), file());
        QVERIFY(newer.exec(QStringLiteral("CREATE TABLE schema_version (version INTEGER)")));
        QVERIFY(newer.exec(QStringLiteral("INSERT INTO schema_version VALUES (7)")));
    }
    const OpenOutcome opened = openLocalHistory(QStringLiteral("store"), file());
    QVERIFY(!opened.open);
    QCOMPARE(opened.problem, QStringLiteral("The history cannot be used: the history was written "
                                            "by a newer Numbrook (schema 7)"));
    QCOMPARE(QDir(QFileInfo(file()).absolutePath()).entryList(QDir::Files),
             QStringList{QStringLiteral("history.sqlite")});
    QSqlDatabase::removeDatabase(QStringLiteral("store"));
}

// Two programs (or a program's writer and its progress window) opening a history that does not
// exist yet, at the same moment: one makes the tables, the other waits for it.
void HistoryStoreTest::twoProgramsPreparingANewFileAtOnceBothOpenIt() {
    for (int round = 0; round < 10; ++round) {
        const QString path = dir_->filePath(QStringLiteral("race-%1/history.sqlite").arg(round));
        std::atomic<int> ready{0};
        std::array<OpenOutcome, 2> outcomes;
        std::array<std::thread, 2> openers;
        for (int i = 0; i < 2; ++i) {
            openers[i] = std::thread([&, i] {
                const QString name = QStringLiteral("race-%1-%2").arg(round).arg(i);
                ++ready;
                while (ready < 2) {
                }
                outcomes[i] = openLocalHistory(name, path);
                QSqlDatabase::database(name, false).close();
                QSqlDatabase::removeDatabase(name);
            });
        }
        for (std::thread& opener : openers)
            opener.join();
        for (const OpenOutcome& outcome : outcomes)
            QVERIFY2(outcome.open, qPrintable(outcome.problem));
    }
}

void HistoryStoreTest::aDamagedFileIsMovedAside_data() {
    QTest::addColumn<QByteArray>("bytes");
    QByteArray random(8192, '\0');
    QRandomGenerator generator(20261224);
    for (char& b : random)
        b = static_cast<char>(generator.bounded(256));
    QTest::newRow("random bytes") << random;
    // A database's header followed by garbage, as a file cut short and overwritten might be.
    QTest::newRow("header then garbage")
        << (QByteArray("SQLite format 3", 16) + QByteArray(4096, '\x5a'));
}

void HistoryStoreTest::aDamagedFileIsMovedAside() {
    QFETCH(QByteArray, bytes);
    QVERIFY(QDir().mkpath(QFileInfo(file()).absolutePath()));
    {
        QFile damaged(file());
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        QCOMPARE(damaged.write(bytes), bytes.size());
    }
    HistoryWriter writer(places(), 50ms);
    writer.sessionStarted(sampleSession(QStringLiteral("s-3")));
    QVERIFY(writer.waitUntilWritten(20s));

    const QStringList files = QDir(QFileInfo(file()).absolutePath()).entryList(QDir::Files);
    QCOMPARE(files.size(), 2);
    QCOMPARE(files.at(0), QStringLiteral("history.sqlite"));
    const QRegularExpression asideName(
        QStringLiteral("^history\\.sqlite\\.damaged-\\d{4}-\\d\\d-\\d\\dT\\d{6}$"));
    QVERIFY2(asideName.match(files.at(1)).hasMatch(), qPrintable(files.at(1)));
    QFile aside(QFileInfo(file()).absolutePath() + QLatin1Char('/') + files.at(1));
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), bytes);
    QVERIFY2(writer.problem().startsWith(QStringLiteral("The history file was damaged. It was "
                                                        "kept as ")),
             qPrintable(writer.problem()));
    TestConnection check(QStringLiteral("check"), file());
    QCOMPARE(check.value(QStringLiteral("SELECT id FROM sessions")).toString(),
             QStringLiteral("s-3"));
    writer.finishWrites(200ms);
}

void HistoryStoreTest::aLockedFileIsWrittenOnceItIsFree() {
    QVERIFY(openLocalHistory(QStringLiteral("prepare"), file()).open);
    QSqlDatabase::database(QStringLiteral("prepare"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("prepare"));

    auto locker = std::make_unique<TestConnection>(QStringLiteral("locker"), file());
    QVERIFY(locker->exec(QStringLiteral("BEGIN EXCLUSIVE")));
    HistoryWriter writer(places(), 50ms);
    writer.sessionStarted(sampleSession(QStringLiteral("s-4")));
    writer.cardAnswered(QStringLiteral("s-4"), sampleCard(1, QStringLiteral("1 + 2"), 3, 3));
    QTRY_COMPARE_WITH_TIMEOUT(writer.problem(),
                              QStringLiteral("The history file is in use by another program. The "
                                             "sessions are kept and written as soon as it is "
                                             "free."),
                              20000);
    QVERIFY(!writer.waitUntilWritten(0ms));
    QCOMPARE(locker->value(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 0);

    QVERIFY(locker->exec(QStringLiteral("COMMIT")));
    locker.reset();
    writer.retryNow();
    QVERIFY(writer.waitUntilWritten(20s));
    QCOMPARE(writer.problem(), QString());
    TestConnection check(QStringLiteral("check"), file());
    QCOMPARE(check.value(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 1);
    QCOMPARE(check.value(QStringLiteral("SELECT count(*) FROM cards")).toInt(), 1);
    writer.finishWrites(200ms);
}

void HistoryStoreTest::aFullDiskKeepsTheRecordsUntilThereIsRoom() {
    QVERIFY(openLocalHistory(QStringLiteral("prepare"), file()).open);
    QSqlDatabase::database(QStringLiteral("prepare"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("prepare"));
    const qint64 size = QFileInfo(file()).size();

    HistoryWriter writer(places(), 50ms);
    SessionRecord big = sampleSession(QStringLiteral("s-5"));
    big.grade = QString(64 * 1024, QLatin1Char('g')); // more than the file may grow by
    {
        FileSizeLimit full(static_cast<rlim_t>(size));
        QVERIFY(full.active());
        writer.sessionStarted(big);
        QTRY_COMPARE_WITH_TIMEOUT(
            writer.problem(),
            QStringLiteral("The history file in %1 could not be written: the disk may be full or "
                           "gone. The sessions are kept and written as soon as it can be.")
                .arg(QFileInfo(file()).absolutePath()),
            20000);
        QVERIFY(!writer.waitUntilWritten(0ms));
    }
    writer.retryNow();
    QVERIFY(writer.waitUntilWritten(20s));
    QCOMPARE(writer.problem(), QString());
    TestConnection check(QStringLiteral("check"), file());
    QCOMPARE(check.value(QStringLiteral("SELECT length(grade) FROM sessions")).toInt(), 65536);
    writer.finishWrites(200ms);
}

void HistoryStoreTest::eachResultCodeIsDamageAWaitOrARefusal_data() {
    QTest::addColumn<QString>("code"); // as the driver gives it, extended; "" where it drops it
    QTest::addColumn<QString>("sqliteText");
    QTest::addColumn<LocalFailure>("failure");
    QTest::addColumn<QString>("message"); // %1: the file, %2: its folder
    const QString damaged = QStringLiteral("The history file %1 is damaged. What can still be read "
                                           "of it is copied into a new file, and the sessions are "
                                           "written there.");
    const QString inUse = QStringLiteral("The history file is in use by another program. The "
                                         "sessions are kept and written as soon as it is free.");
    const QString mayNotBeWritten = QStringLiteral("The history cannot be written: the folder %2 "
                                                   "or the file in it may not be written.");
    const QString full = QStringLiteral("The disk that holds the history (%2) is full. The "
                                        "sessions are kept and written once there is room.");
    const QString ioError = QStringLiteral("The history file in %2 could not be written: the disk "
                                           "may be full or gone. The sessions are kept and written "
                                           "as soon as it can be.");
    const QString refused = QStringLiteral("The history could not be written: ");
    auto row = [](const char* name, const char* code, const char* text, LocalFailure failure,
                  const QString& message) {
        QTest::newRow(name) << QString::fromLatin1(code) << QString::fromLatin1(text) << failure
                            << message;
    };
    row("CORRUPT", "11", "database disk image is malformed", LocalFailure::Damaged, damaged);
    row("CORRUPT_INDEX", "779", "database disk image is malformed", LocalFailure::Damaged, damaged);
    row("NOTADB", "26", "file is not a database", LocalFailure::Damaged, damaged);
    row("BUSY", "5", "database is locked", LocalFailure::Waits, inUse);
    row("BUSY_SNAPSHOT", "517", "database is locked", LocalFailure::Waits, inUse);
    row("LOCKED", "6", "database table is locked", LocalFailure::Waits, inUse);
    row("LOCKED_SHAREDCACHE", "262", "database table is locked", LocalFailure::Waits, inUse);
    row("READONLY", "8", "attempt to write a readonly database", LocalFailure::Waits,
        mayNotBeWritten);
    row("READONLY_DBMOVED", "1032", "attempt to write a readonly database", LocalFailure::Waits,
        mayNotBeWritten);
    row("CANTOPEN", "14", "unable to open database file", LocalFailure::Waits, mayNotBeWritten);
    row("CANTOPEN_ISDIR", "526", "unable to open database file", LocalFailure::Waits,
        mayNotBeWritten);
    row("FULL", "13", "database or disk is full", LocalFailure::Waits, full);
    row("IOERR", "10", "disk I/O error", LocalFailure::Waits, ioError);
    row("IOERR_WRITE", "778", "disk I/O error", LocalFailure::Waits, ioError);
    row("IOERR_FSYNC", "1034", "disk I/O error", LocalFailure::Waits, ioError);
    // A failed commit or transaction comes with SQLite's words and no code.
    row("commit: malformed", "", "database disk image is malformed", LocalFailure::Damaged,
        damaged);
    row("commit: not a database", "", "file is not a database", LocalFailure::Damaged, damaged);
    row("commit: locked", "", "database is locked", LocalFailure::Waits, inUse);
    row("commit: table locked", "", "database table is locked", LocalFailure::Waits, inUse);
    row("commit: read-only", "", "attempt to write a readonly database", LocalFailure::Waits,
        mayNotBeWritten);
    row("commit: cannot open", "", "unable to open database file", LocalFailure::Waits,
        mayNotBeWritten);
    row("commit: full", "", "database or disk is full", LocalFailure::Waits, full);
    row("commit: I/O", "", "disk I/O error", LocalFailure::Waits, ioError);
    // Everything else is this record's own: trying it again would fail the same way.
    row("CONSTRAINT_UNIQUE", "2067", "UNIQUE constraint failed: sessions.id", LocalFailure::Refused,
        refused);
    row("CONSTRAINT_FOREIGNKEY", "787", "FOREIGN KEY constraint failed", LocalFailure::Refused,
        refused);
    row("TOOBIG", "18", "string or blob too big", LocalFailure::Refused, refused);
    row("ERROR", "1", "no such table: sessions", LocalFailure::Refused, refused);
    row("no code, other words", "", "out of sorts", LocalFailure::Refused, refused);
}

void HistoryStoreTest::eachResultCodeIsDamageAWaitOrARefusal() {
    QFETCH(QString, code);
    QFETCH(QString, sqliteText);
    QFETCH(LocalFailure, failure);
    QFETCH(QString, message);
    const QSqlError error(QStringLiteral("Unable to fetch row"), sqliteText,
                          QSqlError::StatementError, code);
    QCOMPARE(classifyLocalFailure(error), failure);
    QCOMPARE(mayPassLater(error), failure == LocalFailure::Waits);
    const QString expected =
        failure == LocalFailure::Refused
            ? message + error.text()
            : QString(message)
                  .replace(QLatin1String("%1"), file())
                  .replace(QLatin1String("%2"), QFileInfo(file()).absolutePath());
    QCOMPARE(localProblem(file(), error), expected);
}

void HistoryStoreTest::aFileAtItsLargestSizeIsFullForSQLite() {
    const OpenOutcome opened = openLocalHistory(QStringLiteral("store"), file());
    QVERIFY2(opened.open, qPrintable(opened.problem));
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("store"), false);
        // The file may not grow by a page: SQLite itself answers SQLITE_FULL.
        QSqlQuery pragma(db);
        QVERIFY(pragma.exec(QStringLiteral("PRAGMA page_count")) && pragma.next());
        const int pages = pragma.value(0).toInt();
        QVERIFY(pragma.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)));
        SessionRecord big = sampleSession(QStringLiteral("s-6"));
        big.grade = QString(64 * 1024, QLatin1Char('g')); // more than the file may grow by
        const QSqlError full = writeSession(db, big);
        QCOMPARE(full.nativeErrorCode().toInt() & 0xff, 13);
        QCOMPARE(classifyLocalFailure(full), LocalFailure::Waits);
        QCOMPARE(localProblem(file(), full),
                 QStringLiteral("The disk that holds the history (%1) is full. The sessions are "
                                "kept and written once there is room.")
                     .arg(QFileInfo(file()).absolutePath()));
        QVERIFY(pragma.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages * 100)));
        QVERIFY(!writeSession(db, big).isValid());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("store"));
    TestConnection check(QStringLiteral("check"), file());
    QCOMPARE(check.value(QStringLiteral("SELECT length(grade) FROM sessions")).toInt(), 65536);
}

void HistoryStoreTest::aRealFullDiskKeepsTheRecordsUntilThereIsRoom() {
    SmallDisk disk(512 * 1024);
    NUMBROOK_REQUIRE_OUTSIDE_CI(disk.mounted(), disk.problem());
    const QString path = disk.path() + QStringLiteral("/data/history.sqlite");
    const HistoryPlaces onDisk{path, dir_->filePath(QStringLiteral("no-class-server.conf"))};
    QVERIFY(fillHistory(path, 3));
    QVERIFY2(disk.fillLeaving(0), qPrintable(disk.problem()));

    HistoryWriter writer(onDisk, 50ms);
    SessionRecord started = sampleSession(QStringLiteral("s-7"));
    started.finished = false;
    writer.sessionStarted(started);
    writer.cardAnswered(started.id, sampleCard(1, QStringLiteral("6 + 1"), 7, 7));
    writer.sessionEnded(sampleSession(started.id));
    QTRY_COMPARE_WITH_TIMEOUT(writer.problem(),
                              QStringLiteral("The disk that holds the history (%1) is full. The "
                                             "sessions are kept and written once there is room.")
                                  .arg(QFileInfo(path).absolutePath()),
                              20000);
    QVERIFY(!writer.waitUntilWritten(0ms));

    disk.makeRoom();
    writer.retryNow();
    QVERIFY(writer.waitUntilWritten(20s));
    QCOMPARE(writer.problem(), QString());
    writer.finishWrites(200ms);
    TestConnection check(QStringLiteral("check"), path);
    QCOMPARE(check.value(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 4);
    QCOMPARE(
        check.value(QStringLiteral("SELECT count(*) FROM cards WHERE session_id = 's-7'")).toInt(),
        1);
    QCOMPARE(check.value(QStringLiteral("SELECT finished FROM sessions WHERE id = 's-7'")).toInt(),
             1);
}

void HistoryStoreTest::prepareFile() {
    QVERIFY(openLocalHistory(QStringLiteral("prepare"), file()).open);
    QSqlDatabase::database(QStringLiteral("prepare"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("prepare"));
}

void HistoryStoreTest::playSession(HistoryRecorder& recorder, const QString& id, int cards,
                                   const QString& name) {
    SessionRecord s = sampleSession(id);
    s.finished = false;
    s.problemsAsked = 0;
    recorder.sessionStarted(s);
    for (int n = 1; n <= cards; ++n)
        recorder.cardAnswered(id, sampleCard(n, QStringLiteral("%1 + 1").arg(n), n + 1, n + 1));
    s.finished = true;
    s.problemsAsked = cards;
    recorder.sessionEnded(s);
    if (!name.isEmpty())
        recorder.pupilNamed(id, name);
}

// A statement finds the file damaged while the writer has it open: the writer opens it afresh
// at once, which moves the damaged file aside, and writes the record again.
void HistoryStoreTest::aFileDamagedWhileOpenIsReopenedAndTheRecordWrittenAgain() {
    prepareFile();
    int sessionsPage = 0;
    int pageSize = 0;
    {
        TestConnection look(QStringLiteral("look"), file());
        sessionsPage =
            look.value(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'sessions'"))
                .toInt();
        pageSize = look.value(QStringLiteral("PRAGMA page_size")).toInt();
    }
    QVERIFY(sessionsPage > 1 && pageSize > 0);
    HistoryWriter writer(places(), 50ms);
    writer.sessionStarted(sampleSession(QStringLiteral("s-before")));
    QVERIFY(writer.waitUntilWritten(20s));
    {
        // The table of schemas and the sessions table overwritten; the change counter moved on,
        // so that the writer's connection reads the pages again rather than from its cache.
        QFile damaged(file());
        QVERIFY(damaged.open(QIODevice::ReadWrite));
        QByteArray bytes = damaged.readAll();
        for (qsizetype i = 100; i < pageSize; ++i)
            bytes[i] = '\x5a';
        for (qsizetype i = qsizetype(sessionsPage - 1) * pageSize;
             i < qsizetype(sessionsPage) * pageSize; ++i)
            bytes[i] = '\xa5';
        const quint32 counter = qFromBigEndian<quint32>(bytes.constData() + 24);
        qToBigEndian<quint32>(counter + 1, bytes.data() + 24);
        QVERIFY(damaged.seek(0));
        QCOMPARE(damaged.write(bytes), bytes.size());
    }
    writer.sessionStarted(sampleSession(QStringLiteral("s-after")));
    QVERIFY2(writer.waitUntilWritten(20s), qPrintable(writer.problem()));
    QVERIFY2(writer.problem().startsWith(QStringLiteral("The history file was damaged.")),
             qPrintable(writer.problem()));
    const QStringList files = QDir(QFileInfo(file()).absolutePath()).entryList(QDir::Files);
    QVERIFY2(files.filter(QStringLiteral(".damaged-")).size() == 1, qPrintable(files.join(' ')));
    TestConnection check(QStringLiteral("check"), file());
    QCOMPARE(
        check.value(QStringLiteral("SELECT count(*) FROM sessions WHERE id = 's-after'")).toInt(),
        1);
    writer.finishWrites(200ms);
}

// On the file: a sender removes a session from the outbox only while it still holds the
// change that was sent, and a change's number is never drawn twice.
void HistoryStoreTest::theOutboxKeepsAChangeMadeAfterTheOneSent() {
    QVERIFY(openLocalHistory(QStringLiteral("store"), file()).open);
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("store"), false);
        QVERIFY(!writeSession(db, sampleSession(QStringLiteral("s-o"))).isValid());
        QVERIFY(!markForServer(db, QStringLiteral("s-o")).isValid());
        const QList<OutboxEntry> sent = outboxEntries(db);
        QCOMPARE(sent.size(), 1);
        // Changed again after it was read for sending.
        QVERIFY(!markForServer(db, QStringLiteral("s-o")).isValid());
        const std::optional<qint64> later = outboxChange(db, QStringLiteral("s-o"));
        QVERIFY(later && *later > sent.at(0).change);
        QVERIFY(!markSent(db, QStringLiteral("s-o"), sent.at(0).change).isValid());
        QCOMPARE(outboxEntries(db).size(), 1);
        QVERIFY(!markSent(db, QStringLiteral("s-o"), *later).isValid());
        QCOMPARE(outboxEntries(db).size(), 0);
        // Put there again, the session gets a number it never had.
        QVERIFY(!markForServer(db, QStringLiteral("s-o")).isValid());
        QVERIFY(*outboxChange(db, QStringLiteral("s-o")) > *later);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("store"));
}

// Another program holds an exclusive lock on the file at the program's end. The records
// go to the side file beside the history (the user's alone), and the next start merges them.
void HistoryStoreTest::aLockAtExitLeavesTheRecordsInTheSideFile() {
    prepareFile();
    ExclusiveHolder holder(file());
    QVERIFY(holder.locked());
    {
        HistoryWriter writer(places(), 50ms);
        playSession(writer, QStringLiteral("s-1"), 2, QStringLiteral("Ada"));
        playSession(writer, QStringLiteral("s-2"), 1, QString());
        QTRY_VERIFY_WITH_TIMEOUT(!writer.problem().isEmpty(), 20000);
        HangGuard guard("the program's end while another program locks the file");
        writer.finishWrites(1s, 0ms);
    }
    QVERIFY(QFile::exists(sideFile()));
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(sideFile()).constData(), &status), 0);
    QCOMPARE(status.st_mode & 0777, 0600u);
    {
        QFile side(sideFile());
        QVERIFY(side.open(QIODevice::ReadOnly));
        QCOMPARE(side.readAll().count('\n'), 5 + 3);
    }
    QVERIFY(holder.release());
    {
        TestConnection check(QStringLiteral("check"), file());
        QCOMPARE(check.value(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 0);
    }

    // The next start.
    {
        HistoryWriter next(places(), 50ms);
        QVERIFY2(next.waitUntilWritten(20s), qPrintable(next.problem()));
        QCOMPARE(next.problem(), QString());
        next.finishWrites(1s, 0ms);
    }
    QVERIFY(!QFile::exists(sideFile()));
    TestConnection check(QStringLiteral("check"), file());
    QCOMPARE(check.value(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 2);
    QCOMPARE(check.value(QStringLiteral("SELECT count(*) FROM cards")).toInt(), 3);
    QCOMPARE(check.value(QStringLiteral("SELECT pupil FROM sessions WHERE id = 's-1'")).toString(),
             QStringLiteral("Ada"));
    QCOMPARE(
        check.value(QStringLiteral("SELECT problems_asked FROM sessions WHERE id = 's-1'")).toInt(),
        2);
    QCOMPARE(
        check.value(QStringLiteral("SELECT count(*) FROM sessions WHERE finished = 1")).toInt(), 2);
}

// The side file is merged exactly once: a later change is not undone by a second merge, and a
// crash between the merge's commit and the side file's removal merges it again to no effect.
void HistoryStoreTest::theSideFileMergesOnce() {
    prepareFile();
    QList<PendingRecord> records;
    SessionRecord s = sampleSession(QStringLiteral("s-m"));
    records << PendingRecord::started(s)
            << PendingRecord::answered(s.id, sampleCard(1, QStringLiteral("1 + 1"), 2, 2))
            << PendingRecord::named(s.id, QStringLiteral("Ada"));
    QCOMPARE(appendPendingRecords(sideFile(), records), QString());
    QFile::copy(sideFile(), sideFile() + QStringLiteral(".copy"));
    {
        HistoryWriter writer(places(), 50ms);
        QVERIFY2(writer.waitUntilWritten(20s), qPrintable(writer.problem()));
        QVERIFY(!QFile::exists(sideFile()));
        writer.pupilNamed(s.id, QStringLiteral("Later"));
        QVERIFY(writer.waitUntilWritten(20s));
        writer.finishWrites(1s, 0ms);
    }
    {
        HistoryWriter again(places(), 50ms);
        QVERIFY(again.waitUntilWritten(20s));
        again.finishWrites(1s, 0ms);
    }
    {
        TestConnection check(QStringLiteral("check"), file());
        QCOMPARE(check.value(QStringLiteral("SELECT pupil FROM sessions")).toString(),
                 QStringLiteral("Later"));
    }
    // As if the last merge had stopped after its commit: the same records once more.
    QVERIFY(QFile::rename(sideFile() + QStringLiteral(".copy"), sideFile()));
    {
        HistoryWriter replay(places(), 50ms);
        QVERIFY(replay.waitUntilWritten(20s));
        replay.finishWrites(1s, 0ms);
    }
    QVERIFY(!QFile::exists(sideFile()));
    TestConnection check(QStringLiteral("check"), file());
    QCOMPARE(check.value(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 1);
    QCOMPARE(check.value(QStringLiteral("SELECT count(*) FROM cards")).toInt(), 1);
}

void HistoryStoreTest::aTornLineOrARefusedRecordInTheSideFileIsPassedOver() {
    QVERIFY(QDir().mkpath(QFileInfo(file()).absolutePath()));
    SessionRecord s = sampleSession(QStringLiteral("s-t"));
    // A card of a session the file does not hold is refused for good (by its foreign key).
    const QByteArray torn =
        encodePendingRecord(PendingRecord::answered(QStringLiteral("s-elsewhere"),
                                                    sampleCard(1, QStringLiteral("1 + 2"), 3, 3))) +
        encodePendingRecord(PendingRecord::started(s)) +
        encodePendingRecord(
            PendingRecord::answered(s.id, sampleCard(1, QStringLiteral("2 + 2"), 4, 4)));
    {
        QFile side(sideFile());
        QVERIFY(side.open(QIODevice::WriteOnly));
        const QByteArray last =
            encodePendingRecord(PendingRecord::named(s.id, QStringLiteral("Ada")));
        side.write(torn + last.left(last.size() / 2));
    }
    // Appending after the torn line spoils nothing else.
    QCOMPARE(appendPendingRecords(
                 sideFile(),
                 {PendingRecord::answered(s.id, sampleCard(2, QStringLiteral("3 + 3"), 6, 5))}),
             QString());
    HistoryWriter writer(places(), 50ms);
    QVERIFY2(writer.waitUntilWritten(20s), qPrintable(writer.problem()));
    QCOMPARE(writer.problem(), QString());
    QVERIFY(!QFile::exists(sideFile()));
    TestConnection check(QStringLiteral("check"), file());
    QCOMPARE(check.value(QStringLiteral("SELECT count(*) FROM sessions")).toInt(), 1);
    QCOMPARE(check.value(QStringLiteral("SELECT count(*) FROM cards")).toInt(), 2);
    QVERIFY(check.value(QStringLiteral("SELECT pupil FROM sessions")).isNull());
    writer.finishWrites(200ms);
}

// Neither the history file nor the side file can keep the records at the end: the next start
// says so, on standard error and in the writer's problem (what the progress window shows).
void HistoryStoreTest::aSideFileThatCannotBeWrittenIsToldAtTheNextStart() {
    prepareFile();
    QVERIFY(QDir().mkpath(sideFile())); // a folder where the side file would go
    {
        ExclusiveHolder holder(file());
        QVERIFY(holder.locked());
        HistoryWriter writer(places(), 50ms);
        playSession(writer, QStringLiteral("s-lost"), 1, QString());
        QTRY_VERIFY_WITH_TIMEOUT(!writer.problem().isEmpty(), 20000);
        writer.finishWrites(1s, 0ms);
    }
    QVERIFY(QFile::exists(dir_->filePath(QStringLiteral("history-not-kept"))));

    QProcess next;
    next.start(QStringLiteral(NUMBROOK_HISTORY_HELPER),
               {QStringLiteral("--start"), file(), settings()});
    QVERIFY(next.waitForFinished(30000));
    QCOMPARE(next.exitCode(), 0);
    const QString said =
        QStringLiteral("At the end of an earlier run, sessions could not be kept: neither the "
                       "history file nor "
                       "the file beside it for such sessions could be written.");
    QVERIFY2(QString::fromUtf8(next.readAllStandardOutput()).contains(said),
             "the problem does not say so");
    QVERIFY2(QString::fromUtf8(next.readAllStandardError())
                 .contains(QStringLiteral("numbrook: ") + said),
             "standard error does not say so");
    // Said once.
    QVERIFY(!QFile::exists(dir_->filePath(QStringLiteral("history-not-kept"))));
}

QTEST_GUILESS_MAIN(HistoryStoreTest)
#include "tst_historystore.moc"
