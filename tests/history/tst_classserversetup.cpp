/*
 * Checks a PostgreSQL server that two roles share with different rights, one owning the tables and
 * one adding to them. The tests work through the history code or plain logins as a role, and read
 * what reached the server mostly through a separate superuser connection. The first test expects a
 * public schema with no tables and leaves the ones the last test clears before it starts. Database
 * connections are shared by name within a test and dropped after it.
 */
#include "HistoryFixtures.h"
#include "PrivatePostgres.h"
#include "history/ClassServer.h"
#include "history/HistoryErasure.h"
#include "history/HistoryRecords.h"
#include "history/HistoryWriter.h"

#include <QFile>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;
using namespace std::chrono_literals;

namespace {

// Nothing here creates these two roles. They must already exist on the server under exactly these
// names, with the right to log in.
const QString kTeacher = QStringLiteral("numbrook_teacher");
const QString kPupil = QStringLiteral("numbrook_pupil");

// What a computer's class-server.conf says for `role`: the server by its address on the class's
// network, with the password left to the password file.
QString confFor(const QString& role) {
    // The three values go in with one arg() call, so a percent sign inside one of them is not
    // taken for a place marker.
    return QStringLiteral("host=%1 port=%2 dbname=numbrook user=%3\n")
        .arg(qEnvironmentVariable("NUMBROOK_TEST_PG_ADDRESS"),
             qEnvironmentVariable("NUMBROOK_TEST_PG_PORT"), role);
}

// Returns the problem as text, so callers compare it with an empty QString for success. The
// connection stays registered under connectionName, where QSqlDatabase::database() finds it again.
QString openAs(const QString& connectionName, const QString& role) {
    return openClassServer(connectionName, parseClassServerSettings(confFor(role)), 5);
}

// A computer of the class, in a folder of its own, set to reach the server as `role`; empty
// places when its settings cannot be written.
HistoryPlaces placesOn(const QTemporaryDir& computer, const QString& role) {
    // The file is a local object, so its destructor closes it and flushes the buffered text before
    // the caller can hand the path on.
    QFile conf(computer.filePath(QStringLiteral("class-server.conf")));
    if (!conf.open(QIODevice::WriteOnly) || conf.write(confFor(role).toUtf8()) < 0)
        return {};
    // Only the settings file exists at this point. The history path is just a name, left for the
    // code under test to fill.
    return {computer.filePath(QStringLiteral("history.sqlite")), conf.fileName()};
}

} // namespace

// The class server as the README's steps set it up: a private server started by the test
// command (scripts/with-private-postgres.sh --class-server) with the class's lines in its
// postgresql.conf and pg_hba.conf, data/class-server/setup.sql run by its superuser, and a
// password for each role in a password file. The program's own code reaches it over TCP, by
// SCRAM password, in the order the set-up gives: the teacher's computer first, then the pupils'.
// The steps build on each other, so the functions run in the order they are declared.
class ClassServerSetupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void theTeachersComputerComesFirstAndMakesTheTables();
    // A slot ending in _data fills a table of rows, and Qt Test then calls the slot of the same
    // name without the ending once for each row.
    void onlyTheClassesRolesGetIn_data();
    void onlyTheClassesRolesGetIn();
    void eachRoleMayDoWhatItsPartNeeds_data();
    void eachRoleMayDoWhatItsPartNeeds();
    void aPupilsSessionArrivesAndOnlyTheTeacherForgetsIt();

private:
    // Asking as the superuser keeps the roles' own privileges from hiding rows. Results come back
    // as text, which is why counts are compared with "0" and not with a number.
    QStringList onServer(const QString& sql) {
        return column(PrivatePostgres::connection(QStringLiteral("superuser")), sql);
    }
};

void ClassServerSetupTest::initTestCase() {
    NUMBROOK_REQUIRE_PRIVATE_POSTGRES();
    // confFor() needs this port. Without it each settings file would hold an empty port value.
    NUMBROOK_REQUIRE_OUTSIDE_CI(qEnvironmentVariableIsSet("NUMBROOK_TEST_PG_PORT"),
                                QStringLiteral("run the test under "
                                               "scripts/with-private-postgres.sh --class-server"));
}

// Qt Test calls this after each test function and after each data row, which lets the next one
// register "teacher", "tried" or "login" again. The handles local to the test are already
// destroyed by then, as removeDatabase() wants.
void ClassServerSetupTest::cleanup() {
    for (const QString& name : QSqlDatabase::connectionNames())
        QSqlDatabase::removeDatabase(name);
}

// Follows one session through a failed sending, the making of the tables by the teacher's role,
// and a second sending that succeeds. The order matters: the check for no tables has to come
// before the teacher's connection opens.
void ClassServerSetupTest::theTeachersComputerComesFirstAndMakesTheTables() {
    // A pupil's computer that reaches the server before the teacher's makes nothing there and
    // keeps its session.
    QTemporaryDir pupilsComputer;
    QVERIFY(pupilsComputer.isValid());
    const HistoryPlaces pupils = placesOn(pupilsComputer, kPupil);
    QVERIFY(!pupils.classServerFile.isEmpty());
    // Declared after the temporary folder, so it is destroyed first and its files stay in place
    // for as long as it lives.
    HistoryWriter pupilsWriter(pupils, 100ms);
    const SessionRecord early = sampleSession(QStringLiteral("s-early"));
    pupilsWriter.sessionStarted(early);
    pupilsWriter.cardAnswered(early.id, sampleCard(1, QStringLiteral("3 + 4"), 7, 7));
    pupilsWriter.sessionEnded(early);
    // The failure is reported some time after the calls above return, so the test polls for it,
    // for up to 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!pupilsWriter.problem().isEmpty(), 20000);
    QCOMPARE(
        onServer(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = 'public'")),
        QStringList());
    {
        // The id in outbox shows that the session is still waiting to be sent. The block ends this
        // second look at the file before the writer is told to try again.
        TestConnection check(QStringLiteral("pupils-file"), pupils.localFile);
        QCOMPARE(check.value(QStringLiteral("SELECT session_id FROM outbox")).toString(), early.id);
    }

    QCOMPARE(openAs(QStringLiteral("teacher"), kTeacher), QString());
    // DISTINCT folds all the tables into one row per owner, so a single "numbrook_teacher" proves
    // that no table in the schema belongs to another role.
    QCOMPARE(onServer(QStringLiteral(
                 "SELECT DISTINCT tableowner FROM pg_tables WHERE schemaname = 'public'")),
             QStringList{kTeacher});

    // Now the pupil's computer finds the tables ready and sends what waited.
    pupilsWriter.retryNow();
    QVERIFY2(pupilsWriter.waitUntilWritten(30s), qPrintable(pupilsWriter.problem()));
    // The earlier failure left a text here, so an empty one shows that a successful sending clears
    // it.
    QCOMPARE(pupilsWriter.problem(), QString());
    QCOMPARE(onServer(QStringLiteral("SELECT id FROM sessions")), QStringList{early.id});
    QVERIFY(pupilsWriter.finishWrites(1s, 1s));
}

void ClassServerSetupTest::onlyTheClassesRolesGetIn_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("rolesPassword"); // given to the role first, unless empty
    QTest::addColumn<QString>("password");      // empty: the one in the password file
    QTest::addColumn<bool>("in");
    const QString address = qEnvironmentVariable("NUMBROOK_TEST_PG_ADDRESS");
    const QString superuser = PrivatePostgres::user();
    QTest::newRow("the teacher over the network")
        << address << kTeacher << QString() << QString() << true;
    QTest::newRow("a pupil over the network")
        << address << kPupil << QString() << QString() << true;
    // The role is right and the address is the one that lets it in with its proper password, so
    // the password is the only thing that differs.
    QTest::newRow("a pupil with a wrong password")
        << address << kPupil << QString() << QStringLiteral("guessed") << false;
    // The role is given the very password it then logs in with, so a refusal cannot be put down to
    // a wrong password.
    QTest::newRow("the superuser over the network, with its own password")
        << address << superuser << QStringLiteral("superusers-own")
        << QStringLiteral("superusers-own") << false;
    // On the server itself, past pg_hba.conf: the database is still the class's roles' alone.
    QTest::newRow("another role on the server")
        << PrivatePostgres::host() << QStringLiteral("someone_else") << QString() << QString()
        << false;
}

void ClassServerSetupTest::onlyTheClassesRolesGetIn() {
    QFETCH(QString, host);
    QFETCH(QString, role);
    QFETCH(QString, rolesPassword);
    QFETCH(QString, password);
    QFETCH(bool, in);
    QSqlQuery admin(PrivatePostgres::connection(QStringLiteral("superuser")));
    // This runs for each row, and CREATE ROLE fails for a role that exists. The first row may
    // create it and the later ones find it.
    QVERIFY2(admin.exec(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = 'someone_else'")),
             qPrintable(admin.lastError().text()));
    if (!admin.next())
        QVERIFY2(admin.exec(QStringLiteral("CREATE ROLE someone_else LOGIN")),
                 qPrintable(admin.lastError().text()));
    // ALTER ROLE takes no bound parameters, so the role and password are put into the text of the
    // statement.
    if (!rolesPassword.isEmpty())
        QVERIFY2(admin.exec(QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(role, rolesPassword)),
                 qPrintable(admin.lastError().text()));

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("login"));
    db.setHostName(host);
    db.setDatabaseName(QStringLiteral("numbrook"));
    db.setUserName(role);
    // Qt's driver leaves an empty password out of the connection settings, and libpq then looks in
    // its password file. A password given here, such as "guessed", is used instead of the file's.
    db.setPassword(password);
    db.setConnectOptions(QStringLiteral("connect_timeout=5"));
    // A login that works when it should not fails the test just as a refused one does. The two
    // rows expected to get in over the network also show that the address can be reached, which
    // gives the refusals there their meaning.
    QVERIFY2(db.open() == in, qPrintable(db.lastError().text()));
    db.close();
}

void ClassServerSetupTest::eachRoleMayDoWhatItsPartNeeds_data() {
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<bool>("allowed");
    // The id differs from the stored s-kept, so the insert cannot fail as a duplicate of that
    // session.
    const QString insert = QStringLiteral(
        "INSERT INTO sessions (id, host, started_utc, finished_utc, operations, smallest,"
        " largest, problems_asked, right_first, percentage, grade, elapsed_seconds, finished,"
        " practice) VALUES ('s-new', 'pc-1', '2027-01-03T08:00:00Z', '2027-01-03T08:05:00Z',"
        " '+', 0, 10, 1, 1, 100, 'A', 300, 1, 0)");
    const QString update = QStringLiteral("UPDATE sessions SET pupil = 'Ada' WHERE id = 's-kept'");
    const QString select = QStringLiteral("SELECT count(*) FROM cards");
    const QString deleteCards = QStringLiteral("DELETE FROM cards WHERE session_id = 's-kept'");
    const QString deleteSessions = QStringLiteral("DELETE FROM sessions WHERE id = 's-kept'");
    // Five statements for two roles make ten rows. Only the two deletes differ between the roles,
    // so their expected result is simply whether the role is the teacher.
    for (const QString& role : {kPupil, kTeacher}) {
        const bool teacher = role == kTeacher;
        const QByteArray who = teacher ? "teacher: " : "pupil: ";
        QTest::newRow(who + "insert") << role << insert << true;
        QTest::newRow(who + "update") << role << update << true;
        QTest::newRow(who + "select") << role << select << true;
        QTest::newRow(who + "delete cards") << role << deleteCards << teacher;
        QTest::newRow(who + "delete sessions") << role << deleteSessions << teacher;
    }
    // PostgreSQL guards these apart from DELETE: TRUNCATE has a privilege of its own, dropping
    // needs ownership, and creating needs a right on the schema. Refusing DELETE alone would not
    // cover them.
    QTest::newRow("pupil: truncate")
        << kPupil << QStringLiteral("TRUNCATE cards, sessions CASCADE") << false;
    QTest::newRow("pupil: drop a table") << kPupil << QStringLiteral("DROP TABLE cards") << false;
    QTest::newRow("pupil: make a table")
        << kPupil << QStringLiteral("CREATE TABLE pupils_own (x INTEGER)") << false;
}

void ClassServerSetupTest::eachRoleMayDoWhatItsPartNeeds() {
    QFETCH(QString, role);
    QFETCH(QString, statement);
    QFETCH(bool, allowed);
    // One session on the server, written by the teacher's role, for the statements to meet.
    QCOMPARE(openAs(QStringLiteral("teacher"), kTeacher), QString());
    // The false means the connection is looked up without being opened, since openAs() has just
    // done that.
    QSqlDatabase teacher = QSqlDatabase::database(QStringLiteral("teacher"), false);
    QSqlQuery setUp(teacher);
    // The row before left its own s-kept behind, so it is cleared and written afresh.
    QVERIFY2(setUp.exec(QStringLiteral("DELETE FROM sessions")),
             qPrintable(setUp.lastError().text()));
    QVERIFY(teacher.transaction());
    // The writing functions return a QSqlError, and one that is not valid means that nothing went
    // wrong.
    QVERIFY(!writeSession(teacher, sampleSession(QStringLiteral("s-kept"))).isValid());
    QVERIFY(
        !writeCard(teacher, QStringLiteral("s-kept"), sampleCard(1, QStringLiteral("3 + 4"), 7, 7))
             .isValid());
    // The statement under test runs on another connection, which sees the session only once it is
    // committed.
    QVERIFY(teacher.commit());

    QCOMPARE(openAs(QStringLiteral("tried"), role), QString());
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("tried"), false);
    QVERIFY(db.transaction());
    QSqlQuery query(db);
    // The result and the error are saved before the rollback. PostgreSQL undoes DROP and TRUNCATE
    // as well, so even a statement that wrongly succeeds leaves the tables whole for the next row.
    const bool ran = query.exec(statement);
    const QSqlError error = query.lastError();
    db.rollback();
    QVERIFY2(ran == allowed, qPrintable(error.text()));
    // Refused for want of the privilege, not for some other fault of the statement.
    if (!allowed)
        QCOMPARE(error.nativeErrorCode(), QStringLiteral("42501"));
}

void ClassServerSetupTest::aPupilsSessionArrivesAndOnlyTheTeacherForgetsIt() {
    QVERIFY(QSqlQuery(PrivatePostgres::connection(QStringLiteral("superuser")))
                .exec(QStringLiteral("DELETE FROM sessions")));
    QTemporaryDir pupilsComputer;
    QTemporaryDir teachersComputer;
    QVERIFY(pupilsComputer.isValid() && teachersComputer.isValid());
    // Inside this test the lambda hides the function of the same name above and does the same
    // work, so a change to one belongs in the other too.
    const auto placesOn = [](const QTemporaryDir& computer, const QString& role) {
        QFile conf(computer.filePath(QStringLiteral("class-server.conf")));
        if (!conf.open(QIODevice::WriteOnly) || conf.write(confFor(role).toUtf8()) < 0)
            return HistoryPlaces{};
        return HistoryPlaces{computer.filePath(QStringLiteral("history.sqlite")), conf.fileName()};
    };
    const HistoryPlaces pupils = placesOn(pupilsComputer, kPupil);
    const HistoryPlaces teachers = placesOn(teachersComputer, kTeacher);
    QVERIFY(!pupils.classServerFile.isEmpty() && !teachers.classServerFile.isEmpty());

    HistoryWriter pupilsWriter(pupils);
    SessionRecord s = sampleSession(QStringLiteral("s-ben"));
    pupilsWriter.sessionStarted(s);
    // 3 - 15 is -12 and the answer given is -11, so one of the two cards is wrong.
    pupilsWriter.cardAnswered(s.id, sampleCard(1, QStringLiteral("3 - 15"), -12, -11));
    pupilsWriter.cardAnswered(s.id, sampleCard(2, QStringLiteral("28 ÷ 7"), 4, 4));
    pupilsWriter.sessionEnded(s);
    // The name is given after the session has ended, and it still has to reach the server with it.
    pupilsWriter.pupilNamed(s.id, QStringLiteral("Ben"));
    QVERIFY2(pupilsWriter.waitUntilWritten(30s), qPrintable(pupilsWriter.problem()));
    QCOMPARE(pupilsWriter.problem(), QString());
    QCOMPARE(onServer(QStringLiteral("SELECT pupil FROM sessions")),
             QStringList{QStringLiteral("Ben")});
    // The expected list is in text order, "28" before "3", not in the order answered. The outer
    // parentheses keep the macro from splitting its arguments at the comma.
    QCOMPARE(onServer(QStringLiteral("SELECT problem FROM cards")),
             (QStringList{QStringLiteral("28 ÷ 7"), QStringLiteral("3 - 15")}));

    const ErasureReport byPupil =
        HistoryEraser(pupilsWriter, pupils).forgetPupil(QStringLiteral("Ben"));
    QCOMPARE(int(byPupil.server.outcome), int(ServerForgetting::Outcome::NotAllowed));
    // A refused request must leave the server's copy whole, so the session is looked for again.
    QCOMPARE(onServer(QStringLiteral("SELECT id FROM sessions")), QStringList{s.id});
    QVERIFY(pupilsWriter.finishWrites(1s, 1s));

    // This computer has a fresh folder and never held the session, so the one session counted
    // below is the server's.
    HistoryWriter teachersWriter(teachers);
    const ErasureReport byTeacher =
        HistoryEraser(teachersWriter, teachers).forgetPupil(QStringLiteral("Ben"));
    QCOMPARE(int(byTeacher.server.outcome), int(ServerForgetting::Outcome::Forgotten));
    QCOMPARE(byTeacher.server.sessions, 1);
    QCOMPARE(onServer(QStringLiteral("SELECT count(*) FROM sessions")),
             QStringList{QStringLiteral("0")});
    QCOMPARE(onServer(QStringLiteral("SELECT count(*) FROM cards")),
             QStringList{QStringLiteral("0")});
    QVERIFY(teachersWriter.finishWrites(1s, 1s));
}

QTEST_GUILESS_MAIN(ClassServerSetupTest)
#include "tst_classserversetup.moc"
