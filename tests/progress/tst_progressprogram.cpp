// The built program started with --progress on a real X server (scripts/with-xvfb.sh), its class
// server a real PostgreSQL (scripts/with-private-postgres.sh) whose sessions table another
// client holds locked: the progress window shows while the lock is held, and keeps taking keys.

#include "PrivatePostgres.h"
#include "RealProgram.h"
#include "RequireXServer.h"
#include "XWindows.h"
#include "history/HistorySchema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace numbrook::testing;

namespace {

const QString kProgressCaption = QStringLiteral("Numbrook progress");
// Far longer than the window takes; only a hang comes near it.
constexpr int kShowWaitMs = 15000;

bool press(const QString& key) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

} // namespace

class ProgressProgramTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theWindowShowsWhileTheServerIsLocked();
};

void ProgressProgramTest::theWindowShowsWhileTheServerIsLocked() {
    NUMBROOK_REQUIRE_PRIVATE_POSTGRES();
    XWindows x;
    NUMBROOK_REQUIRE_X_AND_XDOTOOL(x);

    RealProgram program;
    QVERIFY2(program.problem().isEmpty(), qPrintable(program.problem()));
    const QString placed = program.placeHistoryModule(QStringLiteral(NUMBROOK_HISTORY_MODULE));
    QVERIFY2(placed.isEmpty(), qPrintable(placed));
    const QDir home(QDir(program.folder()).filePath(QStringLiteral("home")));
    const QString config = home.filePath(QStringLiteral(".config"));
    program.environment().insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    program.environment().insert(QStringLiteral("XDG_DATA_HOME"),
                                 home.filePath(QStringLiteral(".local/share")));
    program.environment().insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
    const QString settingsFolder = config + QStringLiteral("/Ostrel Software/Numbrook");
    QVERIFY(QDir().mkpath(settingsFolder));
    QFile settings(settingsFolder + QStringLiteral("/class-server.conf"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(QStringLiteral("host=%1\ndbname=numbrook user=%2\n")
                       .arg(PrivatePostgres::host(), PrivatePostgres::user())
                       .toUtf8());
    settings.close();
    program.writeSettings("1,9,1\r\n");

    {
        QSqlDatabase locker = PrivatePostgres::connection(QStringLiteral("locker"));
        QVERIFY2(locker.isOpen(), qPrintable(locker.lastError().text()));
        QCOMPARE(numbrook::prepareHistorySchema(locker), QString());
        QVERIFY(locker.transaction());
        QSqlQuery lock(locker);
        QVERIFY2(lock.exec(QStringLiteral("LOCK TABLE sessions IN ACCESS EXCLUSIVE MODE")),
                 qPrintable(lock.lastError().text()));

        program.start({QStringLiteral("--progress")});
        QTRY_VERIFY_WITH_TIMEOUT(x.shows(program.pid(), kProgressCaption), kShowWaitMs);
        // The window asks the server, gives up on it after the deadline and lets its connection
        // go, reading this computer's file instead; the window stays all the while.
        // Asked outside the locker's transaction, which would see the first answer throughout.
        QSqlDatabase watcher = QSqlDatabase::cloneDatabase(locker, QStringLiteral("watcher"));
        QVERIFY(watcher.open());
        const auto windowOnServer = [&] {
            QSqlQuery query(watcher);
            return query.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity"
                                             " WHERE application_name = 'numbrook-progress'")) &&
                   query.next() && query.value(0).toInt() > 0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(windowOnServer(), kShowWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!windowOnServer(), kShowWaitMs);
        QVERIFY(x.shows(program.pid(), kProgressCaption));
        // Escape closes the window only if its thread takes the key: it is not waiting for the
        // server, whose table is still held.
        QTRY_VERIFY_WITH_TIMEOUT(press(QStringLiteral("Escape")) &&
                                     !x.shows(program.pid(), kProgressCaption),
                                 kShowWaitMs);
        QVERIFY(program.isRunning());
        locker.rollback();
        locker.close();
        watcher.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    QSqlDatabase::removeDatabase(QStringLiteral("watcher"));
}

QTEST_GUILESS_MAIN(ProgressProgramTest)
#include "tst_progressprogram.moc"
