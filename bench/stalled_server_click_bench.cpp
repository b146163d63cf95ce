// Click → painted feedback on the drill screen while the class server stalls, against the same
// click with no history. The drill's records go to the real history writer, with a local file
// and a class server (the private PostgreSQL); once the session's start has reached the
// server, the backend serving the writer (found in pg_stat_activity by the application_name
// its class-server.conf gives) is stopped with SIGSTOP, and the server's postmaster with it, so
// that a new connection stalls too. Clicks then alternate between the drill reporting to that
// writer and reporting nowhere, on the same screen, timed as click_bench times them (sound
// off). Both processes get SIGCONT at the end, and from a watchdog process should the bench
// itself die.
//
// Afterwards the bench says where the records given during the stall went: the local file
// (where they belong first), the server, or nowhere yet.
// Run: stalled_server_click_bench (on the display QT_QPA_PLATFORM / DISPLAY name, under
// scripts/with-private-postgres.sh; scripts/bench.sh does both).

#include "ClassServerBench.h"
#include "DrillBench.h"
#include "Ratio.h"
#include "history/HistoryWriter.h"

#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

using namespace numbrook;
using namespace numbrook::bench;
using namespace std::chrono_literals;

namespace {

constexpr const char* kBench = "stalled_server_click_bench";
constexpr int kClicksPerKind = 40;
constexpr double kAimRatio = 1.05;
constexpr int kWatchdogSeconds = 300;
const QString kDatabase = QStringLiteral("stalled_click");
const QString kApplicationName = QStringLiteral("numbrook-bench-stalled");

// The postmaster: the backend's parent.
qint64 parentOf(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // pid (comm) state ppid ...; comm may hold blanks, so read after its closing parenthesis.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() : 0;
}

struct Stalled {
    qint64 backend = 0;
    qint64 postmaster = 0;
    pid_t watchdog = 0;

    void resume() {
        for (qint64 pid : {postmaster, backend})
            if (pid > 0)
                ::kill(pid_t(pid), SIGCONT);
        backend = postmaster = 0;
        if (watchdog > 0) {
            ::kill(watchdog, SIGKILL);
            ::waitpid(watchdog, nullptr, 0);
            watchdog = 0;
        }
    }

    // A process of its own that lets the server go on after a while, whatever becomes of this
    // one; it keeps none of this process's files open, so that nothing waits for it.
    void startWatchdog() {
        const pid_t child = ::fork();
        if (child == 0) {
            for (int fd = 0; fd < 1024; ++fd)
                ::close(fd);
            ::sleep(kWatchdogSeconds);
            ::kill(pid_t(postmaster), SIGCONT);
            ::kill(pid_t(backend), SIGCONT);
            ::_exit(0);
        }
        watchdog = child > 0 ? child : 0;
    }
};
Stalled g_stalled;

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const PrivateServer server(kBench);
    server.recreateDatabase(kDatabase);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("history.sqlite"));
    const QString settings = folder.filePath(QStringLiteral("class-server.conf"));
    server.writeSettings(settings, kDatabase, kApplicationName);
    HistoryWriter writer({file, settings});

    OnDrill h(&writer);
    DrillScreen& drill = h.drill();
    QTest::mouseClick(&drill.control<PictureBox>(QStringLiteral("Picture8")), Qt::LeftButton);
    // The session's start on the server: the writer's connection is open.
    const QString watcher = QStringLiteral("bench-stall-counts");
    QSqlDatabase counts = server.connect(watcher, kDatabase);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 30'000) {
        QSqlQuery query(counts);
        if (query.exec(QStringLiteral("SELECT count(*) FROM sessions")) && query.next() &&
            query.value(0).toInt() > 0)
            break;
        QTest::qWait(20);
    }
    // Warm-up clicks of both kinds, so that the writer's statements are prepared too.
    for (int i = 0; i < 4; ++i) {
        h.history.forwardTo = i % 2 ? &writer : nullptr;
        clickAnswer(h, i % 4 < 2);
    }
    writer.waitUntilWritten(10s);
    const qint64 cardsOnServerBefore =
        server.number(counts, QStringLiteral("SELECT count(*) FROM cards"));
    counts.close();
    counts = QSqlDatabase();
    QSqlDatabase::removeDatabase(watcher);

    g_stalled.backend = server.backendOf(kApplicationName);
    g_stalled.postmaster = parentOf(g_stalled.backend);
    if (g_stalled.backend <= 0 || g_stalled.postmaster <= 1)
        fail(kBench, QStringLiteral("the writer's backend was not found on the server"));
    // Should this process die with the server stopped, the server goes on all the same.
    g_stalled.startWatchdog();
    std::atexit([] { g_stalled.resume(); });
    ::kill(pid_t(g_stalled.postmaster), SIGSTOP);
    ::kill(pid_t(g_stalled.backend), SIGSTOP);

    std::vector<double> plain;
    std::vector<double> stalled;
    int given = 0;
    for (int click = 0; click < 2 * kClicksPerKind; ++click) {
        const bool recorded = click % 2 == 1;
        h.history.forwardTo = recorded ? &writer : nullptr;
        const std::size_t before = h.history.events.size();
        const Click done = clickAnswer(h, click / 2 % 2 == 0);
        if (!done.painted) {
            g_stalled.resume();
            fail(kBench, QStringLiteral("an answer's feedback was never painted"));
        }
        (recorded ? stalled : plain).push_back(done.ms);
        if (recorded)
            given += int(h.history.events.size() - before);
    }
    h.history.forwardTo = nullptr;
    // Where the records given during the stall are, with the server still stopped.
    QTest::qWait(1500);
    const qint64 cardsInFile = countInFile(file, QStringLiteral("SELECT count(*) FROM cards"));
    g_stalled.resume();
    const bool caughtUp = writer.waitUntilWritten(30s);
    const qint64 cardsInFileAfter = countInFile(file, QStringLiteral("SELECT count(*) FROM cards"));
    writer.finishWrites(3s);

    const double plainMs = median(plain);
    const double stalledMs = median(stalled);
    std::printf("click -> painted feedback, sound off, %d clicks of each kind alternating; the "
                "class server's backend and postmaster stopped (SIGSTOP) during the clicks "
                "with the history\n\n",
                kClicksPerKind);
    std::printf("%-36s %10s %11s\n", "", "median ms", "slowest ms");
    std::printf("%-36s %10.2f %11.2f\n", "no history", plainMs,
                *std::max_element(plain.begin(), plain.end()));
    std::printf("%-36s %10.2f %11.2f\n", "history, class server stalled", stalledMs,
                *std::max_element(stalled.begin(), stalled.end()));
    std::printf("\nrecords given to the writer during the stall: %d (each click ends a session, "
                "starts the next and answers its card); cards in the local "
                "file 1.5 s after the last click, the server still stopped: %lld (%lld before "
                "the stall, on the server); after the server went on: %lld, %s\n\n",
                given, cardsInFile, cardsOnServerBefore, cardsInFileAfter,
                caughtUp ? "everything written and sent" : "NOT everything written within 30 s");
    const double ratio = stalledMs / plainMs;
    printRatio("click -> painted feedback, class server stalled", ratio,
               "the same click with no history",
               format("median %.2f ms against %.2f ms", stalledMs, plainMs), "<= 1.05x",
               verdict(ratio <= kAimRatio));
    return 0;
}
