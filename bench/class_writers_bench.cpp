// Thirty computers sending to one class server at once: 30 history writers, each with a local
// file and a class-server.conf of its own (as 30 pupils' accounts have), each given 5 sessions
// of 10 cards, named at the certificate, one after another and all writers in turn, so that
// all of them send at the same time. Two rounds: the first onto an empty database, as on a
// class's first day, when the first contact makes the tables from 30 computers at once; the
// second, with 30 new computers' files, onto the tables the first round made.
//
// After each round the server's rows are counted: nothing may be lost (every session, card and
// name there) and nothing held twice (one row per session and card, each session with its own
// cards only); every local outbox must be empty. The time until the server held every row is
// set against the time the same writers took to write the same sessions into their local files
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
constexpr qint64 kSessions = qint64(kWriters) * kSessionsEach;
constexpr qint64 kCards = kSessions * kCardsPerSession;
constexpr int kGiveUpMs = 120'000;
const QString kDatabase = QStringLiteral("class_writers");

QString computer(int writer) {
    return QStringLiteral("PC-%1").arg(writer + 1, 2, 10, QLatin1Char('0'));
}

struct Computers {
    explicit Computers(QString round) : round(std::move(round)) {}
    QString round; // every session id of the round starts with it
    QTemporaryDir folder;
    std::vector<std::unique_ptr<HistoryWriter>> writers;

    QString file(int writer, const char* name) const {
        return folder.filePath(QStringLiteral("pc-%1/%2").arg(writer).arg(QLatin1String(name)));
    }
    QString sessionId(int writer, int session) const {
        return QStringLiteral("%1-writer-%2-session-%3")
            .arg(round)
            .arg(writer, 2, 10, QLatin1Char('0'))
            .arg(session);
    }
    void add(const PrivateServer* server) {
        const int w = int(writers.size());
        QDir().mkpath(file(w, ""));
        if (server)
            server->writeSettings(file(w, "class-server.conf"), kDatabase,
                                  QStringLiteral("numbrook-bench-%1-writer-%2").arg(round).arg(w));
        writers.push_back(std::make_unique<HistoryWriter>(
            HistoryPlaces{file(w, "history.sqlite"), file(w, "class-server.conf")}));
    }
    // Every writer given its sessions, all in turn.
    void playAll() {
        for (int s = 0; s < kSessionsEach; ++s)
            for (int w = 0; w < kWriters; ++w)
                reportSession(*writers[std::size_t(w)], sessionId(w, s), computer(w),
                              kCardsPerSession);
    }
    bool allWritten(std::chrono::milliseconds limit) {
        bool all = true;
        for (auto& writer : writers)
            all = writer->waitUntilWritten(limit) && all;
        return all;
    }
    qint64 waitingInOutboxes() const {
        qint64 waiting = 0;
        for (int w = 0; w < kWriters; ++w) {
            const qint64 n = countInFile(file(w, "history.sqlite"),
                                         QStringLiteral("SELECT count(*) FROM outbox"));
            waiting += n < 0 ? 0 : n;
        }
        return waiting;
    }
    void finish() {
        for (auto& writer : writers)
            writer->finishWrites(2s);
    }
};

struct Counts {
    qint64 sessionRows = -1;
    qint64 distinctSessions = -1;
    qint64 cardRows = -1;
    qint64 distinctCards = -1;
    qint64 named = -1;
    qint64 wrongCardCount = -1;
    qint64 hosts = -1;
    qint64 waiting = -1;
    double sentMs = -1;
    bool writersDone = false;

    bool whole() const {
        return sessionRows == kSessions && distinctSessions == kSessions && cardRows == kCards &&
               distinctCards == kCards && named == kSessions && wrongCardCount == 0 && waiting == 0;
    }
};

class ServerCounts {
public:
    explicit ServerCounts(const PrivateServer& server)
        : db_(server.connect(kName, kDatabase, QStringLiteral("numbrook-bench-counts"))) {}
    ~ServerCounts() {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(kName);
    }
    // -1 while the tables are not made yet.
    qint64 number(const QString& sql, const QString& round = QString()) {
        QSqlQuery query(db_);
        query.prepare(sql);
        if (!round.isNull())
            query.addBindValue(round + QLatin1Char('%'));
        return query.exec() && query.next() ? query.value(0).toLongLong() : -1;
    }

private:
    static inline const QString kName = QStringLiteral("bench-counts");
    QSqlDatabase db_;
};

Counts sendRound(const PrivateServer& server, Computers& computers) {
    for (int w = 0; w < kWriters; ++w)
        computers.add(&server);
    Counts counts;
    ServerCounts onServer(server);
    QElapsedTimer clock;
    clock.start();
    computers.playAll();
    // The writers' own word, and the server's rows, whichever the writers are built to give.
    counts.writersDone = computers.allWritten(std::chrono::milliseconds(kGiveUpMs));
    while (clock.elapsed() < kGiveUpMs) {
        if (onServer.number(QStringLiteral("SELECT count(*) FROM cards WHERE session_id LIKE ?"),
                            computers.round) >= kCards &&
            onServer.number(QStringLiteral("SELECT count(*) FROM sessions WHERE pupil IS NOT NULL"
                                           " AND id LIKE ?"),
                            computers.round) >= kSessions) {
            counts.sentMs = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
        QThread::msleep(20);
    }
    // Anything still on its way has a moment more to arrive twice, should it.
    computers.allWritten(2s);
    QThread::msleep(200);
    computers.finish();

    const QString& r = computers.round;
    counts.sessionRows =
        onServer.number(QStringLiteral("SELECT count(*) FROM sessions WHERE id LIKE ?"), r);
    counts.distinctSessions = onServer.number(
        QStringLiteral("SELECT count(DISTINCT id) FROM sessions WHERE id LIKE ?"), r);
    counts.cardRows =
        onServer.number(QStringLiteral("SELECT count(*) FROM cards WHERE session_id LIKE ?"), r);
    counts.distinctCards = onServer.number(
        QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT session_id, number FROM cards"
                       " WHERE session_id LIKE ?) c"),
        r);
    counts.named = onServer.number(
        QStringLiteral("SELECT count(*) FROM sessions WHERE pupil = 'Pupil of ' || host"
                       " AND finished = 1 AND problems_asked = 10 AND id LIKE ?"),
        r);
    counts.wrongCardCount = onServer.number(
        QStringLiteral("SELECT count(*) FROM sessions s WHERE s.id LIKE ? AND (SELECT count(*)"
                       " FROM cards c WHERE c.session_id = s.id) <> s.problems_asked"),
        r);
    counts.hosts = onServer.number(
        QStringLiteral("SELECT count(DISTINCT host) FROM sessions WHERE id LIKE ?"), r);
    counts.waiting = computers.waitingInOutboxes();
    return counts;
}

std::string sentText(double ms) {
    return ms < 0 ? std::string("never, within 120 s") : format("%.0f ms", ms);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const PrivateServer server(kBench);
    server.recreateDatabase(kDatabase);

    // The baseline: the same writers and sessions, local files only.
    double localMs = 0;
    {
        Computers local(QStringLiteral("local"));
        for (int w = 0; w < kWriters; ++w)
            local.add(nullptr);
        QElapsedTimer clock;
        clock.start();
        local.playAll();
        if (!local.allWritten(std::chrono::milliseconds(kGiveUpMs)))
            fail(kBench, QStringLiteral("the local files were not written"));
        localMs = double(clock.nsecsElapsed()) / 1e6;
        local.finish();
    }

    Computers firstDay(QStringLiteral("first"));
    const Counts first = sendRound(server, firstDay);
    Computers nextDay(QStringLiteral("next"));
    const Counts next = sendRound(server, nextDay);
    qint64 strangers = -1;
    qint64 versions = -1;
    {
        ServerCounts onServer(server);
        strangers = onServer.number(QStringLiteral(
            "SELECT count(*) FROM sessions WHERE id NOT LIKE 'first-writer-%-session-%'"
            " AND id NOT LIKE 'next-writer-%-session-%'"));
        versions = onServer.number(QStringLiteral("SELECT count(*) FROM schema_version"));
    }

    std::printf("%d writers at once, %d sessions of %d cards each: first onto an empty class "
                "server, then 30 more onto the tables the first made\n\n",
                kWriters, kSessionsEach, kCardsPerSession);
    std::printf("%-46s %9s %12s %12s\n", "on the server", "expected", "empty server",
                "tables made");
    auto row = [](const char* what, qint64 expected, qint64 a, qint64 b) {
        std::printf("%-46s %9lld %12lld %12lld\n", what, expected, a, b);
    };
    row("session rows", kSessions, first.sessionRows, next.sessionRows);
    row("distinct session ids", kSessions, first.distinctSessions, next.distinctSessions);
    row("card rows", kCards, first.cardRows, next.cardRows);
    row("distinct cards (session, number)", kCards, first.distinctCards, next.distinctCards);
    row("sessions finished, named, 10 asked", kSessions, first.named, next.named);
    row("sessions whose cards differ from their count", 0, first.wrongCardCount,
        next.wrongCardCount);
    row("computers", kWriters, first.hosts, next.hosts);
    row("left in the 30 local outboxes", 0, first.waiting, next.waiting);
    std::printf("%-46s %9d %12lld\n", "sessions not sent by a writer (both rounds)", 0, strangers);
    std::printf("%-46s %9d %12lld\n", "schema version rows", 1, versions);
    std::printf("\nevery row on the server after: %s onto the empty server, %s onto the made "
                "tables (the writers said %s, %s); the same sessions into the local files alone: "
                "%.0f ms\n\n",
                sentText(first.sentMs).c_str(), sentText(next.sentMs).c_str(),
                first.writersDone ? "all written" : "NOT all written in time",
                next.writersDone ? "all written" : "NOT all written in time", localMs);

    const bool whole = first.whole() && next.whole() && strangers == 0 && versions == 1;
    printRatio("30 writers at once: rows on the server",
               double(first.sessionRows + first.cardRows + next.sessionRows + next.cardRows) /
                   double(2 * (kSessions + kCards)),
               "the rows sent",
               format("%.0f sessions, %.0f cards", double(first.sessionRows + next.sessionRows),
                      double(first.cardRows + next.cardRows)) +
                   format(" of %.0f and %.0f", double(2 * kSessions), double(2 * kCards)),
               "nothing lost, nothing twice", verdict(whole));
    for (const auto& [counts, label] :
         {std::pair{&first, "onto an empty server"}, std::pair{&next, "onto made tables"}}) {
        if (counts->sentMs >= 0)
            printRatio(std::string("30 writers at once, ") + label + ": every row sent",
                       counts->sentMs / localMs, "the same sessions into the local files alone",
                       format("%.0f ms against %.0f ms", counts->sentMs, localMs), "none set", "-");
    }
    return whole ? 0 : 1;
}
