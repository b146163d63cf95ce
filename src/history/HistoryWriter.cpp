#include "history/HistoryWriter.h"

#include "history/ClassServer.h"
#include "history/HistoryRecords.h"
#include "history/LocalHistory.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <variant>

namespace numbrook {

namespace {

using Clock = std::chrono::steady_clock;

struct Started {
    SessionRecord session;
};
struct Answered {
    QString sessionId;
    CardRecord card;
};
struct Ended {
    SessionRecord session;
};
struct Named {
    QString sessionId;
    QString name;
};
using Job = std::variant<Started, Answered, Ended, Named>;

QString sessionOf(const Job& job) {
    return std::visit(
        [](const auto& j) {
            using J = std::decay_t<decltype(j)>;
            if constexpr (std::is_same_v<J, Started> || std::is_same_v<J, Ended>)
                return j.session.id;
            else
                return j.sessionId;
        },
        job);
}

QSqlError writeJob(QSqlDatabase& db, const Job& job) {
    return std::visit(
        [&db](const auto& j) {
            using J = std::decay_t<decltype(j)>;
            if constexpr (std::is_same_v<J, Started> || std::is_same_v<J, Ended>)
                return writeSession(db, j.session);
            else if constexpr (std::is_same_v<J, Answered>)
                return writeCard(db, j.sessionId, j.card);
            else
                return writePupil(db, j.sessionId, j.name);
        },
        job);
}

QString unreachableText() {
    return QCoreApplication::translate(
        "numbrook::HistoryWriter",
        "The class server does not answer. The sessions wait on this computer and are "
        "sent when it answers again.");
}

std::atomic<int> writerCount{0};

// Records are written this long after the latest one came in, so that the writing falls after
// the frame the drill is drawing for the same step (the next card, the results screen), not
// during it; the records of one step go in together.
constexpr std::chrono::milliseconds kSettle{100};

} // namespace

struct HistoryWriter::State {
    HistoryPlaces places;
    std::chrono::milliseconds retryPause;

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable settled;
    std::deque<Job> jobs;
    std::chrono::steady_clock::time_point lastQueued{};
    bool stop = false;
    bool retry = false;
    bool busy = false;
    bool done = false;
    bool serverOwed = false; // the outbox held sessions at the last look
    QString localNote;       // what was done about a damaged file
    QString localProblem;
    QString serverProblem;

    std::thread thread;

    bool written() const { return jobs.empty() && !busy && !serverOwed; }
    void queue(Job job) {
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
            lastQueued = std::chrono::steady_clock::now();
        }
        wake.notify_all();
    }
};

namespace {

class WriterRun {
public:
    explicit WriterRun(HistoryWriter::State& state) : s_(state) {
        const int n = ++writerCount;
        localName_ = QStringLiteral("numbrook-history-local-%1").arg(n);
        serverName_ = QStringLiteral("numbrook-history-server-%1").arg(n);
    }

    void run() {
        server_ = readClassServerSettings(s_.places.classServerFile);
        {
            std::lock_guard lock(s_.mutex);
            s_.serverProblem = server_.problem;
        }
        loop();
        QSqlDatabase::removeDatabase(localName_);
        QSqlDatabase::removeDatabase(serverName_);
        {
            std::lock_guard lock(s_.mutex);
            s_.done = true;
        }
        s_.settled.notify_all();
    }

private:
    void loop() {
        Clock::time_point localRetryAt{};
        Clock::time_point serverRetryAt{};
        while (true) {
            {
                std::unique_lock lock(s_.mutex);
                auto due = [&] {
                    const auto now = Clock::now();
                    return s_.stop || s_.retry || (!s_.jobs.empty() && now >= localRetryAt) ||
                           (s_.serverOwed && now >= serverRetryAt);
                };
                while (!due()) {
                    const auto next =
                        std::min(s_.jobs.empty() ? Clock::time_point::max() : localRetryAt,
                                 s_.serverOwed ? serverRetryAt : Clock::time_point::max());
                    if (next == Clock::time_point::max())
                        s_.wake.wait(lock);
                    else
                        s_.wake.wait_until(lock, next);
                }
                if (s_.stop)
                    return;
                if (s_.retry)
                    localRetryAt = serverRetryAt = {};
                s_.retry = false;
                s_.busy = true;
            }
            const bool localFine = Clock::now() >= localRetryAt && writeLocal();
            if (!localFine && Clock::now() >= localRetryAt)
                localRetryAt = Clock::now() + s_.retryPause;
            bool owed = false;
            if (localOpen_ && server_.configured && Clock::now() >= serverRetryAt) {
                const QString problem = sendToServer();
                owed = !problem.isEmpty();
                if (owed)
                    serverRetryAt = Clock::now() + s_.retryPause;
                std::lock_guard lock(s_.mutex);
                s_.serverProblem = problem;
            } else if (server_.configured) {
                owed = true;
            }
            {
                std::lock_guard lock(s_.mutex);
                s_.busy = false;
                s_.serverOwed = owed;
            }
            s_.settled.notify_all();
        }
    }

    // Writes the queued records one by one; false when one could not be written, which then
    // stays first in the queue.
    bool writeLocal() { return writeLocal(KnownDamage::None); }

    bool writeLocal(KnownDamage damage) {
        if (!localOpen_) {
            const OpenOutcome outcome = openLocalHistory(localName_, s_.places.localFile, damage);
            localOpen_ = outcome.open;
            std::lock_guard lock(s_.mutex);
            if (outcome.open) {
                s_.localNote = outcome.problem;
                s_.localProblem.clear();
            } else {
                s_.localProblem = outcome.problem;
            }
        }
        if (!localOpen_)
            return false;
        QSqlDatabase db = QSqlDatabase::database(localName_, false);
        while (true) {
            Job job;
            {
                std::lock_guard lock(s_.mutex);
                if (s_.jobs.empty())
                    return true;
                job = s_.jobs.front();
            }
            QSqlError failure;
            if (!db.transaction()) {
                failure = db.lastError();
            } else {
                failure = writeJob(db, job);
                if (!failure.isValid() && server_.configured)
                    failure = markForServer(db, sessionOf(job));
                if (!failure.isValid() && !db.commit())
                    failure = db.lastError();
                if (failure.isValid())
                    db.rollback();
            }
            if (failure.isValid() && damage == KnownDamage::None &&
                classifyLocalFailure(failure) == LocalFailure::Damaged) {
                // What still reads is copied into a fresh file, which takes the record again.
                db.close();
                localOpen_ = false;
                return writeLocal(KnownDamage::MetByAWrite);
            }
            std::lock_guard lock(s_.mutex);
            if (failure.isValid() && classifyLocalFailure(failure) == LocalFailure::Refused) {
                // A record the file refuses for good is dropped, so that it cannot hold up
                // every record after it.
                s_.localProblem = localProblem(s_.places.localFile, failure);
                s_.jobs.pop_front();
                continue;
            }
            if (failure.isValid()) {
                s_.localProblem = localProblem(s_.places.localFile, failure);
                // Opened afresh for the next attempt, which looks at the file again.
                db.close();
                localOpen_ = false;
                return false;
            }
            s_.jobs.pop_front();
            s_.localProblem.clear();
        }
    }

    QString sendToServer() {
        QSqlDatabase local = QSqlDatabase::database(localName_, false);
        const QStringList owed = sessionsForServer(local);
        if (owed.isEmpty())
            return {};
        if (!serverOpen_) {
            const QString problem = openClassServer(serverName_, server_, 5);
            if (!problem.isEmpty())
                return problem;
            serverOpen_ = true;
        }
        QSqlDatabase server = QSqlDatabase::database(serverName_, false);
        for (const QString& id : owed) {
            const std::optional<KeptSession> kept = readSession(local, id);
            if (!kept) {
                markSent(local, id);
                continue;
            }
            bool ok = server.transaction() && !writeSession(server, kept->session).isValid();
            for (const CardRecord& card : kept->cards)
                ok = ok && !writeCard(server, id, card).isValid();
            ok = ok && server.commit();
            if (!ok) {
                server.rollback();
                server.close();
                serverOpen_ = false;
                return unreachableText();
            }
            // Sent twice at worst, should this fail: the server keeps one row either way.
            markSent(local, id);
        }
        return {};
    }

    HistoryWriter::State& s_;
    QString localName_;
    QString serverName_;
    ClassServerSettings server_;
    bool localOpen_ = false;
    bool serverOpen_ = false;
};

} // namespace

HistoryWriter::HistoryWriter(HistoryPlaces places, std::chrono::milliseconds retryPause)
    : state_(std::make_shared<State>()) {
    state_->places = std::move(places);
    state_->retryPause = retryPause;
    state_->thread = std::thread([state = state_] { WriterRun(*state).run(); });
}

HistoryWriter::~HistoryWriter() {
    finishWrites(std::chrono::milliseconds(0));
}

void HistoryWriter::sessionStarted(const SessionRecord& session) {
    state_->queue(Started{session});
}

void HistoryWriter::cardAnswered(const QString& sessionId, const CardRecord& card) {
    state_->queue(Answered{sessionId, card});
}

void HistoryWriter::sessionEnded(const SessionRecord& session) {
    state_->queue(Ended{session});
}

void HistoryWriter::pupilNamed(const QString& sessionId, const QString& name) {
    state_->queue(Named{sessionId, name});
}

bool HistoryWriter::waitUntilWritten(std::chrono::milliseconds limit) {
    std::unique_lock lock(state_->mutex);
    return state_->settled.wait_for(lock, limit, [this] { return state_->written(); });
}

void HistoryWriter::retryNow() {
    {
        std::lock_guard lock(state_->mutex);
        state_->retry = true;
    }
    state_->wake.notify_all();
}

void HistoryWriter::finishWrites(std::chrono::milliseconds limit) {
    if (!state_->thread.joinable())
        return;
    const auto deadline = Clock::now() + limit;
    std::unique_lock lock(state_->mutex);
    // What is pending goes now, without the settling pause.
    state_->retry = true;
    state_->wake.notify_all();
    state_->settled.wait_until(lock, deadline, [this] { return state_->written(); });
    state_->stop = true;
    state_->wake.notify_all();
    const bool stopped = state_->settled.wait_until(
        lock, std::max(deadline, Clock::now() + std::chrono::milliseconds(20)),
        [this] { return state_->done; });
    lock.unlock();
    if (stopped)
        state_->thread.join();
    else
        state_->thread.detach();
}

QString HistoryWriter::problem() const {
    std::lock_guard lock(state_->mutex);
    QStringList parts;
    for (const QString& part : {state_->localNote, state_->localProblem, state_->serverProblem})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QLatin1Char('\n'));
}

} // namespace numbrook
