// An outbox of 1000 sessions drained: a computer played 1000 sessions (10 cards each, named)
// while its class server was down, so they wait in its local file's outbox. The server is
// started again, and the program with it (a new history writer on the same file, as the
// history module makes when it loads): the clock runs until the outbox is empty and the server
// holds all 1000 sessions and their cards. The baseline is the time the writer took to write
// the same 1000 sessions into a local file with no server set.
//
// A program that sends only when a new record comes in never drains the outbox by itself; the
// bench then waits 20 s, says so, and gives it the next session, as a pupil would, and times
// the drain from there.
// Run: outbox_drain_bench (under scripts/with-private-postgres.sh; scripts/bench.sh does).

#include "ClassServerBench.h"
#include "Ratio.h"
#include "history/HistoryWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

using namespace numbrook;
using namespace numbrook::bench;
using namespace std::chrono_literals;

namespace {

constexpr const char* kBench = "outbox_drain_bench";
constexpr int kSessions = 1000;
constexpr int kCardsPerSession = 10;
constexpr double kAimMs = 5000;
constexpr int kUnpromptedMs = 20'000;
constexpr int kGiveUpMs = 120'000;
const QString kDatabase = QStringLiteral("outbox_drain");
const QString kHost = QStringLiteral("PC-07");

QString sessionId(const char* kind, int n) {
    return QStringLiteral("%1-%2").arg(QLatin1String(kind)).arg(n, 4, 10, QLatin1Char('0'));
}

void playAll(HistoryRecorder& history, const char* kind) {
    for (int n = 0; n < kSessions; ++n)
        reportSession(history, sessionId(kind, n), kHost, kCardsPerSession);
}

struct Drain {
    double ms = -1;
    qint64 waiting = -1;
    qint64 sessions = -1;
    qint64 cards = -1;
};

// Until the outbox is empty and the server holds `sessions` sessions with their cards.
Drain waitForDrain(const PrivateServer& server, const QString& file, qint64 sessions, int limitMs) {
    const QString name = QStringLiteral("bench-drain");
    Drain drain;
    {
        QSqlDatabase db = server.connect(name, kDatabase);
        auto count = [&](const QString& sql) {
            QSqlQuery query(db);
            return query.exec(sql) && query.next() ? query.value(0).toLongLong() : -1;
        };
        QElapsedTimer clock;
        clock.start();
        while (true) {
            drain.sessions = count(QStringLiteral("SELECT count(*) FROM sessions"));
            drain.cards = count(QStringLiteral("SELECT count(*) FROM cards"));
            drain.waiting = countInFile(file, QStringLiteral("SELECT count(*) FROM outbox"));
            if (drain.waiting == 0 && drain.sessions >= sessions &&
                drain.cards >= sessions * kCardsPerSession) {
                drain.ms = double(clock.nsecsElapsed()) / 1e6;
                break;
            }
            if (clock.elapsed() > limitMs)
                break;
            QThread::msleep(20);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return drain;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const PrivateServer server(kBench);
    server.recreateDatabase(kDatabase);
    QTemporaryDir folder;

    // The baseline: the same sessions into a local file alone.
    double localMs = 0;
    {
        HistoryWriter writer({folder.filePath(QStringLiteral("local-only.sqlite")),
                              folder.filePath(QStringLiteral("no-server.conf"))});
        QElapsedTimer clock;
        clock.start();
        playAll(writer, "local");
        if (!writer.waitUntilWritten(std::chrono::milliseconds(kGiveUpMs)))
            fail(kBench, QStringLiteral("the local file was not written"));
        localMs = double(clock.nsecsElapsed()) / 1e6;
        writer.finishWrites(2s);
    }

    // The sessions played while the server is down.
    const QString file = folder.filePath(QStringLiteral("history.sqlite"));
    const QString settings = folder.filePath(QStringLiteral("class-server.conf"));
    server.writeSettings(settings, kDatabase, QStringLiteral("numbrook-bench-outbox"));
    server.stop();
    {
        HistoryWriter writer({file, settings});
        playAll(writer, "waiting");
        QElapsedTimer clock;
        clock.start();
        while (countInFile(file, QStringLiteral("SELECT count(*) FROM outbox")) < kSessions ||
               countInFile(file, QStringLiteral("SELECT count(*) FROM cards")) <
                   kSessions * kCardsPerSession) {
            if (clock.elapsed() > kGiveUpMs) {
                server.start();
                fail(kBench, QStringLiteral("the sessions did not reach the local file"));
            }
            QThread::msleep(20);
        }
        writer.finishWrites(2s);
    }
    std::printf("%d sessions of %d cards waiting in the local outbox; the server started again\n",
                kSessions, kCardsPerSession);
    server.start();

    // The program starts again with the server up.
    Drain unprompted;
    Drain prompted;
    {
        HistoryWriter writer({file, settings});
        unprompted = waitForDrain(server, file, kSessions, kUnpromptedMs);
        if (unprompted.ms < 0) {
            std::printf("after the history loaded, without a new session: NOT drained in %d s "
                        "(%lld still in the outbox; on the server: %s)\n",
                        kUnpromptedMs / 1000, unprompted.waiting,
                        unprompted.sessions < 0
                            ? "no tables yet"
                            : format("%.0f sessions, %.0f cards", double(unprompted.sessions),
                                     double(unprompted.cards))
                                  .c_str());
            reportSession(writer, QStringLiteral("next-session"), kHost, kCardsPerSession);
            prompted = waitForDrain(server, file, kSessions + 1, kGiveUpMs);
            std::printf("after the next session was played: %s\n",
                        prompted.ms < 0 ? "NOT drained within 120 s"
                                        : format("drained in %.0f ms", prompted.ms).c_str());
        } else {
            std::printf("after the history loaded, without a new session: drained in %.0f ms\n",
                        unprompted.ms);
        }
        writer.finishWrites(2s);
    }
    std::printf("the same %d sessions written into a local file alone: %.0f ms\n\n", kSessions,
                localMs);

    printRatio("outbox of 1000 sessions drained once the history loads",
               unprompted.ms < 0 ? INFINITY : unprompted.ms / localMs,
               "writing them into the local file alone",
               unprompted.ms < 0
                   ? format("not drained in %.0f s; local %.0f ms", kUnpromptedMs / 1000.0, localMs)
                   : format("%.0f ms against %.0f ms", unprompted.ms, localMs),
               "<= 5 s", verdict(unprompted.ms >= 0 && unprompted.ms <= kAimMs));
    if (unprompted.ms < 0)
        printRatio("outbox of 1000 sessions drained after the next session",
                   prompted.ms < 0 ? INFINITY : prompted.ms / localMs,
                   "writing them into the local file alone",
                   format("%.0f ms against %.0f ms", prompted.ms, localMs), "<= 5 s",
                   verdict(prompted.ms >= 0 && prompted.ms <= kAimMs));
    return 0;
}
