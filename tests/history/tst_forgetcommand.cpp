/*
 * Runs the built program as a child process to remove one pupil's sessions, and checks the line it
 * prints, its exit code and the sessions still stored. A test writes its history under a temporary
 * home and closes it, run() starts the child there, and sessionsLeft() opens the file again
 * afterwards. The cases cover how differently typed names match, how a run fails, and how the
 * command behaves with a class server set.
 */
#include "DisplaylessRun.h"
#include "HistoryFixtures.h"
#include "PrivatePostgres.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;

// `numbrook --forget-pupil NAME` as a parent or teacher runs it: the built program, in a home of
// its own, with no display at all.
class ForgetCommandTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void forgetsThePupilByTheirKey_data();
    void forgetsThePupilByTheirKey();
    void failsWithOneLine_data();
    void failsWithOneLine();
    void aClassServerAddsNoLinesOfItsOwn();

private:
    void run(const QStringList& arguments);
    QString historyFile() const {
        return home_->filePath(
            QStringLiteral(".local/share/Ostrel Software/Numbrook/history.sqlite"));
    }
    QStringList sessionsLeft() const;
    // Held by pointer so that init() can give each test and each data row a new home, deleting the
    // one before.
    std::unique_ptr<QTemporaryDir> home_;
    QProcess program_;
};

void ForgetCommandTest::init() {
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
}

void ForgetCommandTest::run(const QStringList& arguments) {
    program_.setProcessEnvironment(displaylessEnvironment(home_->path()));
    program_.start(QStringLiteral(NUMBROOK_PROGRAM), arguments);
    QVERIFY(program_.waitForFinished(30000));
}

// Opens the file anew at each call, so it reads what the finished program left on disk and holds
// nothing open between runs.
QStringList ForgetCommandTest::sessionsLeft() const {
    TestConnection check(QStringLiteral("check"), historyFile());
    QSqlQuery query(check.db());
    QStringList ids;
    // A text that is no session id stands for a failed query, so that an unreadable file cannot
    // pass for an empty history.
    if (!query.exec(QStringLiteral("SELECT id FROM sessions ORDER BY id")))
        return {QStringLiteral("cannot read")};
    while (query.next())
        ids << query.value(0).toString();
    return ids;
}

void ForgetCommandTest::forgetsThePupilByTheirKey_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QByteArray>("line");
    // What stays after Ben is forgotten. Bén counts as another pupil, so an accent is part of what
    // tells names apart.
    const QStringList others = {QStringLiteral("ada"), QStringLiteral("ben-accent")};
    QTest::newRow("as typed") << QStringLiteral("Ben") << others
                              << QByteArray("Sessions of Ben forgotten on this computer: 2. "
                                            "Other computers' history files keep their copies.\n");
    // The blanks are gone from the printed name but the capitals stay. Matching ignores both, so "
    // BEN " finds "Ben" and "ben ".
    QTest::newRow("capitals and blanks")
        << QStringLiteral("  BEN ") << others
        << QByteArray("Sessions of BEN forgotten on this computer: 2. Other computers' history "
                      "files keep their copies.\n");
    // Here the accent is a character of its own after the e, while the stored name is written with
    // a single é. The two must match, yet the printed name keeps the typed form, whose accent is
    // the bytes CC 81.
    QTest::newRow("a decomposed accent")
        << QStringLiteral("Be\u0301n")
        << QStringList{QStringLiteral("ada"), QStringLiteral("ben-1"), QStringLiteral("ben-2")}
        << QByteArray("Sessions of Be\xcc\x81n forgotten on this computer: 1. Other computers' "
                      "history files keep their copies.\n");
    // Finding nobody is no failure: the line reports 0 and the exit code is still 0.
    QTest::newRow("nobody of that name")
        << QStringLiteral("Cleo")
        << QStringList{QStringLiteral("ada"), QStringLiteral("ben-1"), QStringLiteral("ben-2"),
                       QStringLiteral("ben-accent")}
        << QByteArray("Sessions of Cleo forgotten on this computer: 0. Other computers' history "
                      "files keep their copies.\n");
}

void ForgetCommandTest::forgetsThePupilByTheirKey() {
    QFETCH(QString, name);
    QVERIFY(openLocalHistory(QStringLiteral("store"), historyFile()).open);
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("store"), false);
        // The first entry names std::pair, which settles the type of the list for the plain braces
        // after it. The trailing blank in "ben " is deliberate, as it must still count as Ben.
        for (const auto& [id, pupil] : {std::pair{"ben-1", "Ben"},
                                        {"ben-2", "ben "},
                                        {"ben-accent", "Bén"},
                                        {"ada", "Ada"}}) {
            SessionRecord s = sampleSession(QString::fromUtf8(id));
            s.pupil = QString::fromUtf8(pupil);
            QVERIFY(!writeSession(db, s).isValid());
        }
        // Closed and then removed before the program starts, so the test holds no connection to
        // the file while the child changes it.
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("store"));

    run({QStringLiteral("--forget-pupil"), name});
    QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program_.readAllStandardError(), QByteArray());
    QCOMPARE(program_.exitCode(), 0);
    QTEST(program_.readAllStandardOutput(), "line");
    // Reading the ids back catches a run that prints the right count but removes the wrong
    // sessions.
    QTEST(sessionsLeft(), "left");
}

void ForgetCommandTest::failsWithOneLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("folderAtTheHistory");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("no name") << QStringList{QStringLiteral("--forget-pupil")} << false
                             << QByteArray("numbrook: usage: numbrook --forget-pupil NAME\n");
    // An argument is given, so this is not a usage error, but nothing is left of it once blanks
    // and control characters are dropped.
    QTest::newRow("only blanks and controls")
        << QStringList{QStringLiteral("--forget-pupil"), QStringLiteral(" \t\n")} << false
        << QByteArray("numbrook: Nothing was removed: no pupil's name was given.\n");
    QTest::newRow("a history that cannot be used")
        << QStringList{QStringLiteral("--forget-pupil"), QStringLiteral("Ben")} << true
        << QByteArray("numbrook: Nothing was removed: the history file could not be opened in "
                      "time.\n");
}

void ForgetCommandTest::failsWithOneLine() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, folderAtTheHistory);
    // A folder standing at the path of the history file cannot be opened as a database, whatever
    // rights the user running the test has.
    if (folderAtTheHistory)
        QVERIFY(QDir().mkpath(historyFile()));
    run(arguments);
    QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program_.exitCode(), 1);
    // Reading the stream empties it, so the text is kept for the comparison below.
    const QByteArray said = program_.readAllStandardError();
    QFETCH(QByteArray, message);
    QCOMPARE(said, message);
    QCOMPARE(program_.readAllStandardOutput(), QByteArray());
}

// With a class server set, the command still says one line: a server whose tables are there
// from an earlier run answers their creation with a notice, which must not reach the terminal.
void ForgetCommandTest::aClassServerAddsNoLinesOfItsOwn() {
    NUMBROOK_REQUIRE_PRIVATE_POSTGRES();
    // The program looks for its settings below the same temporary home, in .config and not beside
    // the history file.
    const QString folder = home_->filePath(QStringLiteral(".config/Ostrel Software/Numbrook"));
    QVERIFY(QDir().mkpath(folder));
    QFile settings(folder + QStringLiteral("/class-server.conf"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(QStringLiteral("host=%1 dbname=numbrook user=%2\n")
                       .arg(PrivatePostgres::host(), PrivatePostgres::user())
                       .toUtf8());
    // The object lives until the end of the test, so it is closed by hand to flush the text before
    // the program reads it.
    settings.close();
    // The first run may make the server's tables; the second finds them there.
    for (int round = 1; round <= 2; ++round) {
        // No pupil has this name, so neither round removes anything and both should print alike.
        run({QStringLiteral("--forget-pupil"), QStringLiteral("Nobody Here")});
        // Both streams are read before the first check, and an unexpected message is then shown in
        // the test's log.
        const QByteArray errors = program_.readAllStandardError();
        const QByteArray output = program_.readAllStandardOutput();
        QVERIFY2(errors.isEmpty(), errors.constData());
        QCOMPARE(program_.exitCode(), 0);
        // Counting newlines asks for exactly one line without fixing its words, which tell here of
        // a server as well.
        QCOMPARE(output.count('\n'), 1);
    }
}

// Starts the tests with a QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(ForgetCommandTest)
#include "tst_forgetcommand.moc"
