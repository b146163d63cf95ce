// The built program on a real X server, its memory map read from /proc: the history module,
// Qt SQL and Qt Charts stay out of the process for the first frame and for as long as the pupil
// stays on the welcome screen, and come in once the operation-choice screen opens.
#include "RealProgram.h"
#include "RequireXServer.h"
#include "XWindows.h"

#include <QFile>
#include <QProcess>
#include <QTest>

using namespace numbrook::testing;

namespace {

QStringList mappedLibraries(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString path = QString::fromLocal8Bit(line.mid(slash));
        const QString name = path.section(QLatin1Char('/'), -1);
        if (!found.contains(name))
            found << name;
    }
    return found;
}

// The parts of the history, as their files are named.
QStringList historyParts(const QStringList& libraries) {
    QStringList parts;
    for (const QString& name : libraries)
        if (name.startsWith(QLatin1String("numbrook-history")) ||
            name.startsWith(QLatin1String("libQt6Sql")) ||
            name.startsWith(QLatin1String("libQt6Charts")) ||
            name.startsWith(QLatin1String("libqsqlite")) ||
            name.startsWith(QLatin1String("libqsqlpsql")) ||
            name.startsWith(QLatin1String("libsqlite3")) || name.startsWith(QLatin1String("libpq")))
            parts << name;
    return parts;
}

bool press(const QStringList& keys) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"),
               QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} +
                   keys);
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

} // namespace

class HistoryModuleLoadingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theModuleComesInWithTheOperationChoice();
};

void HistoryModuleLoadingTest::theModuleComesInWithTheOperationChoice() {
    XWindows x;
    NUMBROOK_REQUIRE_X_AND_XDOTOOL(x);
    RealProgram program;
    QVERIFY2(program.problem().isEmpty(), qPrintable(program.problem()));
    // The module beside the program, as in the build tree.
    const QString placed = program.placeHistoryModule(QStringLiteral(NUMBROOK_HISTORY_MODULE));
    QVERIFY2(placed.isEmpty(), qPrintable(placed));
    program.environment().insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
    program.writeSettings("1,9,1\r\n");
    program.start();

    QTRY_VERIFY_WITH_TIMEOUT(x.shows(program.pid(), QStringLiteral("NUMBROOK ")), 10000);
    // Well past the first frame and its after-paint work (the sound device opening).
    QTest::qWait(1500);
    const QStringList atWelcome = mappedLibraries(program.pid());
    QVERIFY2(atWelcome.contains(QStringLiteral("libQt6Widgets.so.6.4.2")) ||
                 !atWelcome.filter(QStringLiteral("libQt6Widgets")).isEmpty(),
             "the memory map could not be read");
    QCOMPARE(historyParts(atWelcome), QStringList());

    // Menu bar, the Continue entry.
    QVERIFY(press({QStringLiteral("alt"), QStringLiteral("Right"), QStringLiteral("Right"),
                   QStringLiteral("Return")}));
    QTRY_VERIFY_WITH_TIMEOUT(x.shows(program.pid(), QStringLiteral("Numbrook")), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(historyParts(mappedLibraries(program.pid()))
                                 .contains(QStringLiteral("numbrook-history.so")),
                             10000);
    const QStringList loaded = historyParts(mappedLibraries(program.pid()));
    QVERIFY2(!loaded.filter(QStringLiteral("libQt6Sql")).isEmpty(), qPrintable(loaded.join(' ')));
    QVERIFY(program.isRunning());
}

QTEST_GUILESS_MAIN(HistoryModuleLoadingTest)
#include "tst_historymoduleloading.moc"
