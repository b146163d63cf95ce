#include "LoopbackPort.h"
#include "PrivatePostgres.h"
#include "history/ClassServer.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <libpq-fe.h>

using namespace numbrook;
using namespace numbrook::testing;

namespace {

const QString kNoAnswer =
    QStringLiteral("The class server does not answer. The sessions wait on this computer and are "
                   "sent when it answers again.");
const QString kLoginRefused = QStringLiteral(
    "The class server refused the login. Check the user in the class server settings, and its "
    "password in the file .pgpass in your home folder or in the service file. The sessions wait "
    "on this computer.");
const QString kNoSuchPlace = QStringLiteral(
    "The class server has no such database, or the service that the class server settings name "
    "is not defined. The sessions wait on this computer.");
const QString kBadSettings = QStringLiteral(
    "The class server settings cannot be used: one of their options, or its value, is not one "
    "that PostgreSQL knows. The sessions wait on this computer.");

// Libpq's words for a service that is not defined, in the process's own language.
QByteArray libpqSaysOfAMissingService() {
    PGconn* connection = PQconnectdb("service=numbrook_no_such_service");
    const QByteArray message = PQerrorMessage(connection);
    PQfinish(connection);
    return message;
}

} // namespace

// A class server that does not answer, one that refuses the login and one without the
// database or the service are told apart in words, which never repeat an option. Run twice, in
// the C locale and in German (scripts/with-locale.sh), where libpq speaks German.
class ClassServerMessagesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void libpqsWordsAreClassified_data();
    void libpqsWordsAreClassified();
    void eachFailureInItsOwnWords_data();
    void eachFailureInItsOwnWords();
    void theProgramsLanguageIsLeftAlone();

private:
    QTemporaryDir dir_;
    QString host_;
    QString user_;
    QByteArray messagesLocale_;
    QByteArray missingServiceWords_;
};

void ClassServerMessagesTest::initTestCase() {
    NUMBROOK_REQUIRE_OUTSIDE_CI(!qEnvironmentVariableIsSet("NUMBROOK_TEST_LOCALE_UNAVAILABLE"),
                                qEnvironmentVariable("NUMBROOK_TEST_LOCALE_UNAVAILABLE"));
    NUMBROOK_REQUIRE_PRIVATE_POSTGRES();
    host_ = PrivatePostgres::host();
    user_ = PrivatePostgres::user();
    QVERIFY(dir_.isValid());
    messagesLocale_ = std::setlocale(LC_MESSAGES, nullptr);
    missingServiceWords_ = libpqSaysOfAMissingService();
    if (qEnvironmentVariableIsSet("NUMBROOK_TEST_EXPECT_TRANSLATED")) {
        // The run is worth its name only if libpq does speak the language here.
        QVERIFY2(!missingServiceWords_.contains("definition of service"),
                 missingServiceWords_.constData());
    } else {
        QVERIFY2(missingServiceWords_.contains("definition of service"),
                 missingServiceWords_.constData());
    }
    // A role that exists and may not log in.
    QSqlDatabase db = PrivatePostgres::connection(QStringLiteral("admin"));
    QVERIFY(db.isOpen());
    QSqlQuery(db).exec(QStringLiteral("CREATE ROLE numbrook_no_login NOLOGIN"));
    db.close();

    QFile services(dir_.filePath(QStringLiteral("pg_service.conf")));
    QVERIFY(services.open(QIODevice::WriteOnly));
    services.write(
        QStringLiteral("[numbrook_other]\nhost=%1\ndbname=numbrook\n").arg(host_).toUtf8());
}

void ClassServerMessagesTest::cleanup() {
    qunsetenv("PGSERVICEFILE");
    for (const QString& name : QSqlDatabase::connectionNames())
        QSqlDatabase::removeDatabase(name);
}

void ClassServerMessagesTest::libpqsWordsAreClassified_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("failure");
    const int noAnswer = static_cast<int>(ServerFailure::NoAnswer);
    const int login = static_cast<int>(ServerFailure::LoginRefused);
    const int place = static_cast<int>(ServerFailure::NoSuchPlace);
    const int settings = static_cast<int>(ServerFailure::BadSettings);
    QTest::newRow("no database")
        << QByteArray("connection to server on socket \"/tmp/x/.s.PGSQL.5432\" failed: FATAL:  "
                      "3D000\n")
        << place;
    QTest::newRow("no role") << QByteArray("connection to server at \"10.0.0.1\", port 5432 "
                                           "failed: FATAL:  28000\n")
                             << login;
    QTest::newRow("wrong password")
        << QByteArray("connection to server at \"h\" (10.0.0.1), port 5432 failed: FATAL:  28P01\n")
        << login;
    QTest::newRow("no CONNECT privilege") << QByteArray("... failed: FATAL:  42501\n") << login;
    QTest::newRow("too many connections") << QByteArray("... failed: FATAL:  53300\n") << noAnswer;
    QTest::newRow("starting up") << QByteArray("... failed: FATAL:  57P03\n") << noAnswer;
    QTest::newRow("a code in the server's own words, as in verbose mode")
        << QByteArray("Verbindung zum Server auf Socket »/tmp/x/.s.PGSQL.5432« fehlgeschlagen: "
                      "FATAL:  3D000: Datenbank »x« existiert nicht\n")
        << place;
    QTest::newRow("no service") << QByteArray("definition of service \"x\" not found\n") << place;
    QTest::newRow("no service file") << QByteArray("service file \"/x\" not found\n") << place;
    QTest::newRow("no password") << QByteArray("connection to server at \"h\" (10.0.0.1), port "
                                               "5432 failed: fe_sendauth: no password supplied\n")
                                 << login;
    QTest::newRow("refused") << QByteArray("connection to server at \"127.0.0.1\", port 1 failed: "
                                           "Connection refused\n\tIs the server running on that "
                                           "host and accepting TCP/IP connections?\n")
                             << noAnswer;
    QTest::newRow("timeout") << QByteArray("connection to server at \"h\" (10.0.0.1), port 5432 "
                                           "failed: timeout expired\n")
                             << noAnswer;
    QTest::newRow("unknown host") << QByteArray("could not translate host name \"x\" to address: "
                                                "Name or service not known\n")
                                  << noAnswer;
    QTest::newRow("unknown option") << QByteArray("invalid connection option \"x\"\n") << settings;
    QTest::newRow("a value not allowed")
        << QByteArray("invalid sslmode value: \"x\"\n") << settings;
    // "PGSQL" in a socket's name is no SQLSTATE.
    QTest::newRow("a socket that is not there")
        << QByteArray("connection to server on socket \"/tmp/x/.s.PGSQL.5432\" failed: No such "
                      "file or directory\n")
        << noAnswer;
}

void ClassServerMessagesTest::libpqsWordsAreClassified() {
    QFETCH(QByteArray, message);
    QFETCH(int, failure);
    QCOMPARE(static_cast<int>(classifyConnectionFailure(message)), failure);
}

void ClassServerMessagesTest::eachFailureInItsOwnWords_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("serviceFile");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("neverShown");
    const QString server = QStringLiteral("host=%1 ").arg(host_);
    QTest::newRow("a database that is not there")
        << server + QStringLiteral("dbname=numbrook_nowhere user=%1").arg(user_) << QString()
        << kNoSuchPlace << QStringLiteral("numbrook_nowhere");
    QTest::newRow("a role that is not there")
        << server + QStringLiteral("dbname=numbrook user=numbrook_nobody") << QString()
        << kLoginRefused << QStringLiteral("numbrook_nobody");
    QTest::newRow("a role that may not log in")
        << server + QStringLiteral("dbname=numbrook user=numbrook_no_login") << QString()
        << kLoginRefused << QStringLiteral("numbrook_no_login");
    QTest::newRow("a service that is not defined")
        << QStringLiteral("service=numbrook_unknown")
        << dir_.filePath(QStringLiteral("pg_service.conf")) << kNoSuchPlace
        << QStringLiteral("numbrook_unknown");
    QTest::newRow("a service file that is not there")
        << QStringLiteral("service=numbrook_other")
        << dir_.filePath(QStringLiteral("missing_service.conf")) << kNoSuchPlace
        << QStringLiteral("missing_service");
    QTest::newRow("an option PostgreSQL does not know")
        << server + QStringLiteral("dbname=numbrook user=%1 numbrook_frobnicate=1").arg(user_)
        << QString() << kBadSettings << QStringLiteral("frobnicate");
    QTest::newRow("the settings' service works")
        << QStringLiteral("service=numbrook_other user=%1").arg(user_)
        << dir_.filePath(QStringLiteral("pg_service.conf")) << QString() << QString();
}

void ClassServerMessagesTest::eachFailureInItsOwnWords() {
    QFETCH(QString, settings);
    QFETCH(QString, serviceFile);
    QFETCH(QString, expected);
    QFETCH(QString, neverShown);
    if (!serviceFile.isEmpty())
        qputenv("PGSERVICEFILE", QFile::encodeName(serviceFile));
    const ClassServerSettings parsed = parseClassServerSettings(settings);
    QVERIFY2(parsed.configured, qPrintable(parsed.problem));
    const QString problem = openClassServer(QStringLiteral("attempt"), parsed, 3);
    QCOMPARE(problem, expected);
    if (!neverShown.isEmpty())
        QVERIFY(!problem.contains(neverShown));
    QSqlDatabase::database(QStringLiteral("attempt"), false).close();
}

void ClassServerMessagesTest::theProgramsLanguageIsLeftAlone() {
    // Hosts on the loopback interface: one that never answers, one that refuses.
    const LoopbackPort silent(LoopbackPort::Silent);
    const LoopbackPort closed(LoopbackPort::Closed);
    QVERIFY(silent.port() > 0 && closed.port() > 0);
    for (const int port : {silent.port(), closed.port()}) {
        const ClassServerSettings parsed = parseClassServerSettings(
            QStringLiteral("host=127.0.0.1 port=%1 dbname=numbrook user=%2").arg(port).arg(user_));
        QCOMPARE(openClassServer(QStringLiteral("loopback"), parsed, 2), kNoAnswer);
    }
    // libpq was read in the C locale on this thread alone, for the while it was asked: the
    // process's language is what it was, and libpq speaks it again.
    QCOMPARE(QByteArray(std::setlocale(LC_MESSAGES, nullptr)), messagesLocale_);
    QCOMPARE(libpqSaysOfAMissingService(), missingServiceWords_);
}

QTEST_GUILESS_MAIN(ClassServerMessagesTest)
#include "tst_classservermessages.moc"
