#include "../platform/FileSystemFixtures.h"
#include "HistoryFixtures.h"
#include "history/ClassServer.h"
#include "history/HistoryReading.h"
#include "history/HistoryWriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;
using namespace std::chrono_literals;

class ClassServerSettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsKeywordValueOptions_data();
    void readsKeywordValueOptions();
    void refusesWhatCannotBeUsed_data();
    void refusesWhatCannotBeUsed();
    void anUnreachableServerIsReportedWithoutItsOptions();
    void readingFallsBackToThisComputersFileOrRefuses();
    void onlyAPlainFileIsRead_data();
    void onlyAPlainFileIsRead();
    void aPipeHoldsUpNeitherTheWriterNorTheReading();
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

void ClassServerSettingsTest::onlyAPlainFileIsRead_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("configured");
    QTest::addColumn<QString>("problem"); // %1: the settings file
    const QString notPlain = QStringLiteral("The class server settings %1 are not a plain file "
                                            "(they are a pipe, a device or a folder), so no class "
                                            "server is used.");
    QTest::newRow("a plain file") << "file" << true << "";
    // A link an administrator set up to a shared file is read like the file itself.
    QTest::newRow("a link to a plain file") << "link" << true << "";
    // One leading nowhere (to a share not mounted, say) is said, not taken for no server.
    QTest::newRow("a dangling link")
        << "dangling link" << false << "The class server settings in %1 cannot be read.";
    QTest::newRow("a pipe") << "pipe" << false << notPlain;
    QTest::newRow("a pipe something feeds") << "fed pipe" << false << notPlain;
    QTest::newRow("a folder") << "folder" << false << notPlain;
    QTest::newRow("a device") << "device" << false << notPlain;
}

void ClassServerSettingsTest::onlyAPlainFileIsRead() {
    QFETCH(QString, what);
    QFETCH(bool, configured);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("class-server.conf"));
    const QString target = dir.filePath(QStringLiteral("shared.conf"));
    const QByteArray text = "host=school dbname=numbrook\n";
    std::unique_ptr<WatchedFifo> pipe;
    if (what == QLatin1String("file")) {
        QVERIFY(putFile(path, text));
    } else if (what == QLatin1String("link")) {
        QVERIFY(putFile(target, text));
        QVERIFY(makeLink(target, path));
    } else if (what == QLatin1String("dangling link")) {
        QVERIFY(makeLink(target, path));
    } else if (what.endsWith(QLatin1String("pipe"))) {
        pipe = std::make_unique<WatchedFifo>(path);
        QVERIFY(pipe->made());
        if (what == QLatin1String("fed pipe"))
            QVERIFY(pipe->feed(text));
    } else if (what == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (what == QLatin1String("device")) {
        NUMBROOK_REQUIRE_OUTSIDE_CI(makeNullDevice(path),
                                    QStringLiteral("only root makes a device"));
    }

    QElapsedTimer clock;
    clock.start();
    const ClassServerSettings s = readClassServerSettings(path);
    QVERIFY(clock.elapsed() < 3000);
    if (pipe)
        QVERIFY(pipe->nobodyWaited());
    QCOMPARE(s.configured, configured);
    if (configured)
        QCOMPARE(s.host, QStringLiteral("school"));
    QCOMPARE(s.problem, problem.isEmpty() ? problem : problem.arg(path));
    if (what == QLatin1String("fed pipe"))
        QCOMPARE(pipe->unread(), text);
    if (what == QLatin1String("dangling link"))
        QCOMPARE(entryKind(target), QStringLiteral("missing"));
}

void ClassServerSettingsTest::aPipeHoldsUpNeitherTheWriterNorTheReading() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const HistoryPlaces places{dir.filePath(QStringLiteral("data/history.sqlite")),
                               dir.filePath(QStringLiteral("class-server.conf"))};
    WatchedFifo pipe(places.classServerFile);
    QVERIFY(pipe.made());
    {
        HistoryWriter writer(places, 50ms);
        writer.sessionStarted(sampleSession(QStringLiteral("s-1")));
        QVERIFY(writer.waitUntilWritten(3s));
        QVERIFY2(writer.problem().contains(QLatin1String("not a plain file")),
                 qPrintable(writer.problem()));
        writer.finishWrites(200ms);
    }
    const ReadingOutcome reading =
        openHistoryForReading(QStringLiteral("reading"), places, WhenServerFails::ReadLocalFile);
    QVERIFY(reading.open);
    QVERIFY2(reading.problem.contains(QLatin1String("not a plain file")),
             qPrintable(reading.problem));
    QSqlDatabase::database(QStringLiteral("reading"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("reading"));
    QVERIFY(pipe.nobodyWaited());
}

QTEST_GUILESS_MAIN(ClassServerSettingsTest)
#include "tst_classserversettings.moc"
