#include "history/ClassServer.h"
#include "history/HistoryReading.h"

#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

using namespace numbrook;

class ClassServerSettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsKeywordValueOptions_data();
    void readsKeywordValueOptions();
    void refusesWhatCannotBeUsed_data();
    void refusesWhatCannotBeUsed();
    void anUnreachableServerIsReportedWithoutItsOptions();
    void readingFallsBackToThisComputersFileOrRefuses();
};

void ClassServerSettingsTest::readsKeywordValueOptions_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("databaseName");
    QTest::addColumn<QString>("userName");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("options");
    QTest::newRow("one line") << "host=school dbname=numbrook user=class4"
                              << "school"
                              << "numbrook"
                              << "class4" << -1 << "";
    QTest::newRow("lines and comments")
        << "# the class server\nhost = school\r\n\n  dbname='class 4' # room 12\nport=5433\n"
        << "school"
        << "class 4"
        << "" << 5433 << "";
    QTest::newRow("a service") << "service=numbrook"
                               << ""
                               << ""
                               << "" << -1 << "service=numbrook";
    QTest::newRow("other options quoted for libpq")
        << "service=numbrook sslmode=require application_name='Num brook\\'s'"
        << ""
        << ""
        << "" << -1 << "service=numbrook;sslmode=require;application_name='Num brook\\'s'";
    QTest::newRow("keywords in capitals") << "HOST=school"
                                          << "school"
                                          << ""
                                          << "" << -1 << "";
}

void ClassServerSettingsTest::readsKeywordValueOptions() {
    QFETCH(QString, text);
    const ClassServerSettings s = parseClassServerSettings(text);
    QVERIFY(s.configured);
    QCOMPARE(s.problem, QString());
    QTEST(s.host, "host");
    QTEST(s.databaseName, "databaseName");
    QTEST(s.userName, "userName");
    QTEST(s.port, "port");
    QTEST(s.connectOptions, "options");
}

void ClassServerSettingsTest::refusesWhatCannotBeUsed_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");
    const QString password = QStringLiteral(
        "The class server settings may not hold a password. Put it in the file .pgpass in your "
        "home folder, or in the service file, instead.");
    QTest::newRow("password") << "host=school password=hunter2" << password;
    QTest::newRow("password in capitals") << "PASSWORD = 'hunter2'" << password;
    QTest::newRow("not keyword=value")
        << "host=school\npostgresql://teacher:hunter2@school/numbrook"
        << "The class server settings cannot be read: line 2 is not a list of keyword=value "
           "options.";
    QTest::newRow("quote not closed")
        << "dbname='numbrook"
        << "The class server settings cannot be read: a quoted value on "
           "line 1 is not closed.";
    QTest::newRow("semicolon") << "options='-c a=1;b'"
                               << "The class server settings cannot be used: a value on line 1 "
                                  "holds a semicolon.";
    QTest::newRow("port") << "port=54x32"
                          << "The class server settings cannot be used: the port on line 1 is not "
                             "a port number.";
}

void ClassServerSettingsTest::refusesWhatCannotBeUsed() {
    QFETCH(QString, text);
    const ClassServerSettings s = parseClassServerSettings(text);
    QVERIFY(!s.configured);
    QTEST(s.problem, "problem");
    QVERIFY(!s.problem.contains(QLatin1String("hunter2")));
    QVERIFY(!s.problem.contains(QLatin1String("school")));
}

void ClassServerSettingsTest::anUnreachableServerIsReportedWithoutItsOptions() {
    QVERIFY(QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")));
    const ClassServerSettings s = parseClassServerSettings(
        QStringLiteral("host=/nonexistent/secret-folder dbname=secret-db user=secret-user"));
    QVERIFY(s.configured);
    const QString problem = openClassServer(QStringLiteral("server"), s, 2);
    QCOMPARE(problem, QStringLiteral("The class server does not answer. The sessions wait on "
                                     "this computer and are sent when it answers again."));
    QSqlDatabase::removeDatabase(QStringLiteral("server"));
}

void ClassServerSettingsTest::readingFallsBackToThisComputersFileOrRefuses() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const HistoryPlaces places{dir.filePath(QStringLiteral("history.sqlite")),
                               dir.filePath(QStringLiteral("class-server.conf"))};
    QFile settings(places.classServerFile);
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("host=/nonexistent/school dbname=numbrook\n");
    settings.close();

    const ReadingOutcome refused =
        openHistoryForReading(QStringLiteral("reading"), places, WhenServerFails::Refuse);
    QVERIFY(!refused.open);
    QCOMPARE(refused.problem, QStringLiteral("The class server does not answer. The sessions wait "
                                             "on this computer and are sent when it answers "
                                             "again."));
    QVERIFY(!QFile::exists(places.localFile));

    const ReadingOutcome local =
        openHistoryForReading(QStringLiteral("reading"), places, WhenServerFails::ReadLocalFile);
    QVERIFY(local.open);
    QCOMPARE(local.problem, QStringLiteral("Only this computer's sessions are shown: The class "
                                           "server does not answer. The sessions wait on this "
                                           "computer and are sent when it answers again."));
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("reading"), false);
        QCOMPARE(db.driverName(), QStringLiteral("QSQLITE"));
        QCOMPARE(db.databaseName(), places.localFile);
        QVERIFY(db.tables().contains(QStringLiteral("sessions")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("reading"));
}

QTEST_GUILESS_MAIN(ClassServerSettingsTest)
#include "tst_classserversettings.moc"
