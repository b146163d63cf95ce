// Thirty computers sending to one class server at once: 30 history writers, each with a local
// file and a class-server.conf of its own (as 30 pupils' accounts have), each given 5 sessions
// of 10 cards, named at the certificate, one after another and all writers in turn, so that
// all of them send at the same time. The server's database starts empty, as on a class's first
// day: the first contact makes the tables, from 30 computers at once.
//
// Afterwards the server's rows are counted: nothing may be lost (every session, card and name
// there) and nothing held twice (one row per session and card, each session with its own cards
// only); every local outbox must be empty. The time until the server held every row is set
// against the time the same writers took to write the same sessions into their local files
// alone, without a server (measured first).
// Run: class_writers_bench (under scripts/with-private-postgres.sh; scripts/bench.sh does).

#include "ClassServerBench.h"
#include "Ratio.h"
#include "history/HistoryWriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <memory>
#include <vector>

using namespace numbrook;
using namespace numbrook::bench;
using namespace std::chrono_literals;

namespace {

constexpr const char* kBench = "class_writers_bench";
constexpr int kWriters = 30;
constexpr int kSessionsEach = 5;
constexpr int kCardsPerSession = 10;
constexpr int kGiveUpMs = 120'000;
const QString kDatabase = QStringLiteral("class_writers");

QString sessionId(int writer, int session) {
    return QStringLiteral("writer-%1-session-%2").arg(writer, 2, 10, QLatin1Char('0')).arg(session);
}

QString computer(int writer) {
    return QStringLiteral("PC-%1").arg(writer + 1, 2, 10, QLatin1Char('0'));
}

struct Computers {
    QTemporaryDir folder;
    std::vector<std::unique_ptr<HistoryWriter>> writers;

    QString file(int writer, const char* name) const {
        return folder.filePath(QStringLiteral("pc-%1/%2").arg(writer).arg(QLatin1String(name)));
    }
};

// Every writer given its sessions, all in turn; returns when every writer says it is done, or
// after the give-up time.
void playAll(Computers& computers) {
    for (int s = 0; s < kSessionsEach; ++s)
        for (int w = 0; w < kWriters; ++w)
            reportSession(*computers.writers[std::size_t(w)], sessionId(w, s), computer(w),
                          kCardsPerSession);
}

bool allWritten(Computers& computers, std::chrono::milliseconds limit) {
    bool all = true;
    for (auto& writer : computers.writers)
        all = writer->waitUntilWritten(limit) && all;
    return all;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const PrivateServer server(kBench);
    server.recreateDatabase(kDatabase);

    // The baseline: the same writers and sessions, local files only.
    double localMs = 0;
    {
        Computers local;
        for (int w = 0; w < kWriters; ++w) {
            QDir().mkpath(local.file(w, ""));
            local.writers.push_back(std::make_unique<HistoryWriter>(
                HistoryPlaces{local.file(w, "history.sqlite"), local.file(w, "no-server.conf")}));
        }
        QElapsedTimer clock;
        clock.start();
        playAll(local);
        if (!allWritten(local, std::chrono::milliseconds(kGiveUpMs)))
            fail(kBench, QStringLiteral("the local files were not written"));
        localMs = double(clock.nsecsElapsed()) / 1e6;
        for (auto& writer : local.writers)
            writer->finishWrites(2s);
    }

    Computers computers;
    for (int w = 0; w < kWriters; ++w) {
        QDir().mkpath(computers.file(w, ""));
        server.writeSettings(computers.file(w, "class-server.conf"), kDatabase,
                             QStringLiteral("numbrook-bench-writer-%1").arg(w));
        computers.writers.push_back(std::make_unique<HistoryWriter>(HistoryPlaces{
            computers.file(w, "history.sqlite"), computers.file(w, "class-server.conf")}));
    }
    const qint64 sessions = qint64(kWriters) * kSessionsEach;
    const qint64 cards = sessions * kCardsPerSession;

    QElapsedTimer clock;
    clock.start();
    playAll(computers);
    // The writers' own word, and the server's rows, whichever the writers are built to give.
    const bool writersDone = allWritten(computers, std::chrono::milliseconds(kGiveUpMs));
    const QString watcher = QStringLiteral("bench-counts");
    QSqlDatabase db = server.connect(watcher, kDatabase);
    auto onServer = [&](const QString& sql) {
        QSqlQuery query(db);
        return query.exec(sql) && query.next() ? query.value(0).toLongLong() : -1;
    };
    double sentMs = -1;
    while (clock.elapsed() < kGiveUpMs) {
        if (onServer(QStringLiteral("SELECT count(*) FROM cards")) >= cards &&
            onServer(QStringLiteral("SELECT count(*) FROM sessions WHERE pupil IS NOT NULL")) >=
                sessions) {
            sentMs = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
        QThread::msleep(20);
    }
    // Anything still on its way has a moment more to arrive twice, should it.
    allWritten(computers, 2s);
    QThread::msleep(200);
    QStringList problems;
    for (auto& writer : computers.writers) {
        const QString problem = writer->problem();
        if (!problem.isEmpty() && !problems.contains(problem))
            problems << problem;
    }
    for (auto& writer : computers.writers)
        writer->finishWrites(2s);

    const qint64 sessionRows = onServer(QStringLiteral("SELECT count(*) FROM sessions"));
    const qint64 distinctSessions =
        onServer(QStringLiteral("SELECT count(DISTINCT id) FROM sessions"));
    const qint64 cardRows = onServer(QStringLiteral("SELECT count(*) FROM cards"));
    const qint64 distinctCards = onServer(
        QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT session_id, number FROM cards) c"));
    const qint64 named = onServer(QStringLiteral(
        "SELECT count(*) FROM sessions WHERE pupil = 'Pupil of ' || host AND finished = 1"
        " AND problems_asked = 10"));
    const qint64 wrongCardCount = onServer(
        QStringLiteral("SELECT count(*) FROM sessions s WHERE (SELECT count(*) FROM cards c"
                       " WHERE c.session_id = s.id) <> s.problems_asked"));
    const qint64 strangers = onServer(
        QStringLiteral("SELECT count(*) FROM sessions WHERE id NOT LIKE 'writer-%-session-%'"));
    const qint64 hosts = onServer(QStringLiteral("SELECT count(DISTINCT host) FROM sessions"));
    const qint64 versions = onServer(QStringLiteral("SELECT count(*) FROM schema_version"));
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(watcher);
    qint64 waiting = 0;
    for (int w = 0; w < kWriters; ++w) {
        const qint64 n = countInFile(computers.file(w, "history.sqlite"),
                                     QStringLiteral("SELECT count(*) FROM outbox"));
        waiting += n < 0 ? 0 : n;
    }

    std::printf("%d writers at once, %d sessions of %d cards each, onto an empty class server "
                "(the writers said %s)\n\n",
                kWriters, kSessionsEach, kCardsPerSession,
                writersDone ? "all written" : "NOT all written in time");
    std::printf("%-44s %9s %9s\n", "on the server", "expected", "found");
    std::printf("%-44s %9lld %9lld\n", "session rows", sessions, sessionRows);
    std::printf("%-44s %9lld %9lld\n", "distinct session ids", sessions, distinctSessions);
    std::printf("%-44s %9lld %9lld\n", "card rows", cards, cardRows);
    std::printf("%-44s %9lld %9lld\n", "distinct cards (session, number)", cards, distinctCards);
    std::printf("%-44s %9lld %9lld\n", "sessions finished, named, 10 asked", sessions, named);
    std::printf("%-44s %9d %9lld\n", "sessions whose cards differ from their count", 0,
                wrongCardCount);
    std::printf("%-44s %9d %9lld\n", "sessions not sent by a writer", 0, strangers);
    std::printf("%-44s %9d %9lld\n", "computers", kWriters, hosts);
    std::printf("%-44s %9d %9lld\n", "schema version rows", 1, versions);
    std::printf("%-44s %9d %9lld\n", "left in the 30 local outboxes", 0, waiting);
    if (!problems.isEmpty())
        std::printf("\nthe writers' last words: %s\n",
                    qPrintable(problems.join(QStringLiteral(" / "))));
    std::printf("\nevery row on the server after %s; the same sessions into the local files alone: "
                "%.0f ms\n\n",
                sentMs < 0 ? "(never, within 120 s)" : format("%.0f ms", sentMs).c_str(), localMs);

    const bool whole = sessionRows == sessions && distinctSessions == sessions &&
                       cardRows == cards && distinctCards == cards && named == sessions &&
                       wrongCardCount == 0 && strangers == 0 && versions == 1 && waiting == 0;
    printRatio("30 writers at once: rows on the server",
               double(sessionRows + cardRows) / double(sessions + cards), "the rows sent",
               format("%.0f sessions, %.0f cards of %.0f", double(sessionRows), double(cardRows),
                      double(sessions + cards)),
               "nothing lost, nothing twice", verdict(whole));
    if (sentMs >= 0)
        printRatio("30 writers at once: time until the server holds every row", sentMs / localMs,
                   "the same sessions into the local files alone",
                   format("%.0f ms against %.0f ms", sentMs, localMs), "none set", "-");
    return whole ? 0 : 1;
}
