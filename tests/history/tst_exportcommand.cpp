/*
 * Runs the built program as a child process and checks what a caller can observe: the exit code,
 * both output streams and the exported file. Tests that need stored sessions write them into the
 * history file under a temporary home and close it before run() starts the child on the same home.
 * The tests of failure expect a single line on the error stream and exit code 1, and the last one
 * also expects an earlier export to survive a full disk.
 */
#include "DisplaylessRun.h"
#include "HistoryFixtures.h"
#include "SkipOutsideCi.h"
#include "SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;

// `numbrook --export-history FILE.csv` as a teacher runs it: the built program, in a home of its
// own, with no display at all.
class ExportCommandTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each data row too, so no row sees the history of another.
    void init();
    void exportsWithoutADisplay_data();
    void exportsWithoutADisplay();
    void failsWithOneLine_data();
    void failsWithOneLine();
    void aFullDiskLeavesTheFileThere_data();
    void aFullDiskLeavesTheFileThere();

private:
    void run(const QStringList& arguments);
    // The path has to match the place where the program looks for its history under the home that
    // run() gives it. Otherwise the rows stored by a test would never be exported.
    QString historyFile() const {
        return home_->filePath(
            QStringLiteral(".local/share/Ostrel Software/Numbrook/history.sqlite"));
    }
    std::unique_ptr<QTemporaryDir> home_;
    QProcess program_;
};

void ExportCommandTest::init() {
    // Replacing the pointer destroys the former QTemporaryDir, which removes its folder with
    // everything in it.
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
}

// A QVERIFY that fails here marks the test as failed but returns only from run(), so the caller's
// own checks still follow.
void ExportCommandTest::run(const QStringList& arguments) {
    program_.setProcessEnvironment(displaylessEnvironment(home_->path()));
    // The arguments go to the program as a list with no shell between, so "class 4.csv" stays one
    // argument despite its blank.
    program_.start(QStringLiteral(NUMBROOK_PROGRAM), arguments);
    QVERIFY(program_.waitForFinished(30000));
}

void ExportCommandTest::exportsWithoutADisplay_data() {
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QByteArray>("lineEnd");
    // Lines end in a carriage return and a newline. The test splits at the newline, so the
    // carriage return is still there at the end.
    QTest::newRow("a line per card") << QStringList{} << QByteArray(",1,3 - 15,-12,-11,no\r");
    QTest::newRow("a line per session")
        << QStringList{QStringLiteral("--per-session")} << QByteArray(",C,270,yes,no\r");
}

void ExportCommandTest::exportsWithoutADisplay() {
    QFETCH(QStringList, extra);
    QFETCH(QByteArray, lineEnd);
    QVERIFY(openLocalHistory(QStringLiteral("store"), historyFile()).open);
    {
        // The handle lives in this block because removeDatabase() below expects that no copy of
        // the connection is left.
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("store"), false);
        SessionRecord s = sampleSession(QStringLiteral("s-1"));
        // Spreadsheets may read a cell that starts with @ as a formula. The export is expected to
        // put an apostrophe first, giving '@Dana, and the same before the lower-case key.
        s.pupil = QStringLiteral("@Dana");
        QVERIFY(!writeSession(db, s).isValid());
        QVERIFY(!writeCard(db, s.id, sampleCard(1, QStringLiteral("3 - 15"), -12, -11)).isValid());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("store"));

    const QString csv = home_->filePath(QStringLiteral("class 4.csv"));
    run(QStringList{QStringLiteral("--export-history"), csv} + extra);
    QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
    // Looked at before the exit code, so that a failing run shows its message in the test's log.
    QCOMPARE(program_.readAllStandardError(), QByteArray());
    QCOMPARE(program_.exitCode(), 0);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The header, one row and the empty piece after the last newline make three.
    QCOMPARE(lines.size(), 3);
    // The three leading bytes are the UTF-8 byte order mark, by which spreadsheet programs
    // recognise the encoding.
    QVERIFY(lines.at(0).startsWith("\xEF\xBB\xBFsession,computer,pupil,pupil key,finished (UTC),"));
    QVERIFY2(lines.at(1).startsWith("s-1,classroom-3,'@Dana,'@dana,2026-12-22T09:04:30Z,"),
             lines.at(1).constData());
    QVERIFY2(lines.at(1).endsWith(lineEnd), lines.at(1).constData());
    QCOMPARE(lines.at(2), QByteArray());
}

void ExportCommandTest::failsWithOneLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("no file named") << QStringList{QStringLiteral("--export-history")}
                                   << QByteArray("numbrook: usage: numbrook --export-history "
                                                 "FILE.csv [--per-session]\n");
    QTest::newRow("another word after the file")
        << QStringList{QStringLiteral("--export-history"), QStringLiteral("h.csv"),
                       QStringLiteral("--per-card")}
        << QByteArray("numbrook: usage: numbrook --export-history FILE.csv [--per-session]\n");
    QTest::newRow("a folder that is not there")
        << QStringList{QStringLiteral("--export-history"), QStringLiteral("/nonexistent/h.csv")}
        << QByteArray("numbrook: cannot write /nonexistent/h.csv: No such file or directory\n");
}

// No history is stored first, so each row fails on its arguments or its target with an empty home.
// Standard output must stay empty, so that a message meant for people never mixes with output.
void ExportCommandTest::failsWithOneLine() {
    QFETCH(QStringList, arguments);
    run(arguments);
    QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program_.exitCode(), 1);
    QTEST(program_.readAllStandardError(), "message");
    QCOMPARE(program_.readAllStandardOutput(), QByteArray());
}

void ExportCommandTest::aFullDiskLeavesTheFileThere_data() {
    QTest::addColumn<int>("sessions");
    QTest::addColumn<qint64>("room"); // bytes left free on the disk for the export
    // Less than one buffer of the file: nothing reaches the disk before the file is finished.
    QTest::newRow("full before the first byte") << 1 << qint64(0);
    // Room for part of one buffer: the reason is still the disk's, not just a short write.
    QTest::newRow("full part way through a buffer") << 8 << qint64(4096);
    // Many buffers: the disk fills while the rows are written.
    QTest::newRow("full part way") << 150 << qint64(16384);
}

// The order is fixed: store the sessions, write the earlier export, fill the disk, then run.
// Filling first would leave no room for the earlier file, which has to be there for the program to
// spare.
void ExportCommandTest::aFullDiskLeavesTheFileThere() {
    QFETCH(int, sessions);
    QFETCH(qint64, room);
    QVERIFY(openLocalHistory(QStringLiteral("store"), historyFile()).open);
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("store"), false);
        // One transaction covers up to 150 sessions with ten cards each, 1650 writes, because
        // SQLite would otherwise commit each one by itself, which is far slower.
        QVERIFY(db.transaction());
        for (int i = 0; i < sessions; ++i) {
            const SessionRecord s = sampleSession(QStringLiteral("s-%1").arg(i));
            QVERIFY(!writeSession(db, s).isValid());
            // Ten cards make ten lines for each session. With 8 sessions that is 80 lines, which
            // overrun 4096 bytes once they average more than 51 bytes.
            for (int card = 1; card <= 10; ++card)
                QVERIFY(!writeCard(db, s.id, sampleCard(card, QStringLiteral("3 - 15"), -12, -11))
                             .isValid());
        }
        QVERIFY(db.commit());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("store"));

    SmallDisk disk(256 * 1024);
    NUMBROOK_REQUIRE_OUTSIDE_CI(disk.mounted(), disk.problem());
    const QString csv = disk.filePath(QStringLiteral("class 4.csv"));
    QByteArray earlier;
    // Ten lines of 26 bytes and ninety of 27 make 2690 bytes, enough to show a file cut short or
    // partly overwritten.
    for (int line = 0; line < 100; ++line)
        earlier += "an export of last week," + QByteArray::number(line) + "\r\n";
    {
        // The block closes the file, so its bytes are on the disk before the free room is
        // measured.
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(earlier), qint64(earlier.size()));
    }
    QVERIFY2(disk.fillLeaving(room), qPrintable(disk.problem()));
    QVERIFY(disk.freeBytes() <= room);

    run({QStringLiteral("--export-history"), csv});
    QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program_.readAllStandardError(),
             "numbrook: cannot write " + QFile::encodeName(csv) + ": No space left on device\n");
    QCOMPARE(program_.exitCode(), 1);
    QCOMPARE(program_.readAllStandardOutput(), QByteArray());
    // Declared after the disk, so the file is closed before the disk object is destroyed.
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), earlier);
    // Nor is a half-written copy left beside it.
    QCOMPARE(disk.entries(), QStringList{QStringLiteral("class 4.csv")});
}

QTEST_GUILESS_MAIN(ExportCommandTest)
#include "tst_exportcommand.moc"
