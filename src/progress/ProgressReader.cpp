/*
 * Reads the pupils' history on a worker thread, so that the window's thread does not wait for a
 * database. A request gets a number in ask(), is queued on a Line shared with the worker, and is
 * run there by ReaderRun, which opens its connection at the first request. Answers come back as
 * queued calls to the reader's thread, where deliver() drops those of a replaced worker or an
 * outdated request. When a call to the class server fails or outlasts its deadline, the worker
 * itself turns to this computer's history. When the worker stays silent too long, the overdue
 * timer leaves it behind and starts another that reads this computer only.
 */
#include "progress/ProgressReader.h"

#include "history/HistoryExport.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace numbrook {

namespace {

using Kind = ProgressReader::Kind;
using Request = ProgressReader::Request;

// Index of a kind in the arrays kept per kind (`latest`, `latest_`, `pending_`), so the
// enumerators' values must stay below kKinds.
constexpr std::size_t slot(Kind kind) {
    return static_cast<std::size_t>(kind);
}

// Every worker still running, those a reader has left behind included. Never destroyed: a
// worker left inside a stalled call may end after the program's static objects are gone.
struct Workers {
    // Guards `running`.
    std::mutex mutex;
    // Notified after a worker has taken itself off the count; waitForWorkers() sleeps on it.
    std::condition_variable ended;
    int running = 0;
};

Workers& workers() {
    static auto* running = new Workers;
    return *running;
}

// Numbers the workers of all readers in one sequence, the first being 1. The number is part of the
// connection names, which Qt keeps program-wide, and it tells a current worker's answers from
// those of one left behind.
std::atomic<int> workerCount{0};

QString deadlineNote() {
    return ProgressReader::tr(
        "The class server did not answer in time, so only this computer's sessions are shown.");
}

QString unreadableServerNote(const QString& problem) {
    return ProgressReader::tr(
               "The class server's history could not be read (%1), so only this computer's "
               "sessions are shown.")
        .arg(problem);
}

QString unopenedServerNote(const QString& problem) {
    return ProgressReader::tr("Only this computer's sessions are shown: %1").arg(problem);
}

// Looked up in the ProgressWindow's translation context, not the reader's own: moving the text to
// tr() would lose its translation.
QString notOpen() {
    return QCoreApplication::translate("numbrook::ProgressWindow", "it is not open");
}

// Puts two notes on lines of their own, without a stray line break when one is empty: "a" and "b"
// give "a\nb", "a" and "" give "a".
QString joined(const QString& first, const QString& second) {
    if (first.isEmpty())
        return second;
    return second.isEmpty() ? first : first + QLatin1Char('\n') + second;
}

} // namespace

// What the reader and one worker share. Both hold it by shared_ptr, so either may go first, and
// every worker gets a Line of its own.
struct ProgressReader::Line {
    // Guards all the fields below; both threads use them.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Request> requests;
    // The newest request number of each kind, 0 before the first. It is the worker's view of what
    // the reader keeps in `latest_`.
    std::array<quint64, kKinds> latest{};
    bool stop = false;
    // Null once the reader is gone or has left this worker behind: nothing more is posted.
    ProgressReader* reader = nullptr;

    // Runs `call` on the reader's thread with the reader, unless it is gone by then.
    template <typename Call> void post(Call call) {
        // Held until the call is queued: leaveWorkerBehind() clears `reader` under the same mutex,
        // so the reader cannot be destroyed between the test and the posting. A call still queued
        // when the reader is destroyed is discarded by Qt.
        std::lock_guard lock(mutex);
        if (reader)
            QMetaObject::invokeMethod(
                reader, [reader = reader, call = std::move(call)] { call(*reader); },
                Qt::QueuedConnection);
    }
    // False once a newer request of the same kind was asked or the worker is to stop. With
    // `latest` at 7 for a kind, its request 4 is skipped and 7 is run. Takes the mutex itself, so
    // it must not be called with the mutex held.
    bool wanted(const Request& request) {
        std::lock_guard lock(mutex);
        return !stop && request.generation >= latest[slot(request.kind)];
    }
};

// The worker's side: its connections and the calls on them, on its own thread from start to
// end, as Qt SQL wants.
class ReaderRun {
public:
    // Only prepares the names and opens nothing. Worker 3 gets "numbrook-progress-server-3" and
    // "numbrook-progress-local-3".
    ReaderRun(std::shared_ptr<ProgressReader::Line> line, ProgressSource source,
              bool thisComputerOnly, int worker)
        : line_(std::move(line)), source_(std::move(source)), thisComputerOnly_(thisComputerOnly),
          worker_(worker), serverName_(QStringLiteral("numbrook-progress-server-%1").arg(worker)),
          localName_(QStringLiteral("numbrook-progress-local-%1").arg(worker)) {}

    // Takes requests in the order asked until told to stop, then closes both connections on the
    // thread that used them.
    void run() {
        while (true) {
            Request request;
            {
                std::unique_lock lock(line_->mutex);
                // The condition is tested before sleeping and after each waking, so a request
                // queued before the wait began is not missed.
                line_->wake.wait(lock, [&] { return line_->stop || !line_->requests.empty(); });
                // Tested before the queue: requests still waiting when the worker is told to stop
                // are dropped.
                if (line_->stop)
                    break;
                request = std::move(line_->requests.front());
                line_->requests.pop_front();
            }
            if (line_->wanted(request))
                answer(request);
        }
        // Each handle here is a temporary, gone at the end of its statement, because
        // removeDatabase() wants no copy of the connection left in use. The `false` keeps
        // database() from opening a closed connection just to close it.
        QSqlDatabase::database(serverName_, false).close();
        QSqlDatabase::database(localName_, false).close();
        QSqlDatabase::removeDatabase(serverName_);
        QSqlDatabase::removeDatabase(localName_);
    }

private:
    // ServerFailed asks answer() to fall back. Done covers the rest, including a problem already
    // posted to the window and a request dropped as no longer wanted.
    enum class Outcome { Done, ServerFailed };

    // Tries a request at most twice: on the connection in use and, if that was a class server that
    // failed, once more on this computer's history.
    void answer(const Request& request) {
        if (from_ == ReadingFrom::NotYetOpen)
            open();
        if (call(request) == Outcome::Done)
            return;
        fallBack();
        if (request.kind == Kind::Naming) {
            // The sessions chosen were the server's: they are not named in this computer's
            // file behind the teacher's back.
            post(request, true, [problem = namingProblem_](ProgressReader& reader) {
                Q_EMIT reader.sessionsNamed(problem);
            });
            return;
        }
        // The outcome needs no look: after fallBack() the worker no longer reads from the class
        // server, and only there does guarded() return ServerFailed.
        call(request);
    }

    Outcome call(const Request& request) {
        switch (request.kind) {
        case Kind::Pupils:
            return pupils(request);
        case Kind::Chart:
            return chart(request);
        case Kind::Sessions:
            return sessions(request);
        case Kind::Missed:
            return missed(request);
        case Kind::Naming:
            return naming(request);
        case Kind::Boxes:
            return boxes(request);
        case Kind::Class:
            return classView(request);
        case Kind::Report:
            return report(request);
        case Kind::Export:
            return exportHistory(request);
        }
        return Outcome::Done;
    }

    // Chooses the connection at the first request. Every path ends in from(), even when nothing
    // could be opened, so `from_` leaves NotYetOpen and this runs once per worker; `current_` then
    // stays empty and `failure_` holds the reason.
    void open() {
        switch (source_.kind) {
        case ProgressSource::Kind::Closed:
            failure_ = notOpen();
            from(ReadingFrom::GivenConnection, {});
            return;
        case ProgressSource::Kind::Connection: {
            // The clone has the given connection's settings but is opened here, for this worker
            // alone. It takes the local name, so run() closes and removes it at the end.
            QSqlDatabase db = QSqlDatabase::cloneDatabase(source_.connection, localName_);
            if (db.isValid() && db.open())
                current_ = localName_;
            else
                failure_ = notOpen();
            from(ReadingFrom::GivenConnection, {});
            return;
        }
        case ProgressSource::Kind::History:
            break;
        }
        // Set for a worker that replaces a silent one: trying the server again could stall this
        // one too.
        if (thisComputerOnly_) {
            openThisComputer(deadlineNote());
            return;
        }
        const HistoryAccess::Opening server = source_.history->openClassServer(serverName_);
        if (server.open) {
            current_ = serverName_;
            from(ReadingFrom::ClassServer, {});
            return;
        }
        // A server that did not open and gave no problem adds no note.
        openThisComputer(server.problem.isEmpty() ? QString() : unopenedServerNote(server.problem));
    }

    // Counts as reading from this computer even if its history does not open; requests are then
    // answered with `failure_`. A problem reported by the opening is added to the note in either
    // case.
    void openThisComputer(const QString& note) {
        const HistoryAccess::Opening local = source_.history->openThisComputer(localName_);
        if (local.open)
            current_ = localName_;
        else
            failure_ = notOpen();
        from(ReadingFrom::ThisComputer, joined(note, local.problem));
    }

    // The server failed a call: it is not asked again while this window lives, since every
    // further try could hold the window up as long again.
    void fallBack() {
        // The server's connection is closed before the local one opens. `current_` is cleared too,
        // so that if the local history does not open either, guarded() answers with `failure_`
        // instead of going back to the server.
        QSqlDatabase::database(serverName_, false).close();
        current_.clear();
        openThisComputer(lostNote_);
    }

    // Changes the worker's own `from_` at once and the reader's by a queued call. As that call is
    // queued before the answers read from the new source, the window learns the source first.
    void from(ReadingFrom from, const QString& note) {
        from_ = from;
        line_->post([worker = worker_, from, note](ProgressReader& reader) {
            reader.sourceFrom(worker, from, note);
        });
    }

    // Sends an answer with the worker's and the request's numbers, by which deliver() judges it on
    // arrival. With `complete` false the request stays pending and more answers are to follow.
    template <typename Emit> void post(const Request& request, bool complete, Emit emitAnswer) {
        line_->post([worker = worker_, kind = request.kind, generation = request.generation,
                     complete, emitAnswer = std::move(emitAnswer)](ProgressReader& reader) {
            reader.deliver(worker, kind, generation, complete,
                           [&reader, &emitAnswer] { emitAnswer(reader); });
        });
    }

    // Runs `run` on the open connection, on the class server under the deadline. A read the
    // server does not answer in time, or fails, is a failed server; so is naming that is not
    // answered in time (a name the server refuses is only that).
    template <typename Run> Outcome guarded(Kind kind, QString& problem, Run run) {
        // With no connection open `run` is not called: the request is still answered, with the
        // reason as its problem.
        if (current_.isEmpty()) {
            problem = failure_;
            return Outcome::Done;
        }
        QSqlDatabase db = QSqlDatabase::database(current_, false);
        // This computer's history or a given connection has no deadline and nothing to fall back
        // to, so a problem here goes to the window as it is.
        if (from_ != ReadingFrom::ClassServer) {
            problem = run(db);
            return Outcome::Done;
        }
        const bool expired = source_.history->runWithinDeadline(db, [&] { problem = run(db); });
        // The server may also have ended the statement itself, which shows only in the problem's
        // text. It is searched for, not compared, so it is found inside a longer message as well.
        // Both notes are set before returning, since fallBack() and answer() read them next.
        if (expired || problem.contains(serverGaveUpProblem())) {
            lostNote_ = deadlineNote();
            namingProblem_ = ProgressReader::tr(
                "The name could not be given: the class server did not answer in time.");
            return Outcome::ServerFailed;
        }
        // A name refused or a file that cannot be written says nothing of the server.
        if (!problem.isEmpty() && kind != Kind::Naming && kind != Kind::Export) {
            lostNote_ = unreadableServerNote(problem);
            return Outcome::ServerFailed;
        }
        return Outcome::Done;
    }

    // The pattern of the single reads below: read under guarded(), then post the result with its
    // problem. On ServerFailed nothing is posted, because answer() runs the same request again on
    // this computer's history and that run posts the answer.
    Outcome pupils(const Request& request) {
        QList<PupilChoice> pupils;
        QString problem;
        if (guarded(request.kind, problem, [&](QSqlDatabase& db) {
                QString error;
                pupils = listPupils(db, error);
                return error;
            }) == Outcome::ServerFailed)
            return Outcome::ServerFailed;
        post(request, true, [pupils, problem](ProgressReader& reader) {
            Q_EMIT reader.pupilsRead(pupils, problem);
        });
        return Outcome::Done;
    }

    Outcome chart(const Request& request) {
        QList<ChartPoint> points;
        QString problem;
        if (guarded(request.kind, problem, [&](QSqlDatabase& db) {
                QString error;
                points = chartPoints(db, request.filter, request.limit, error);
                return error;
            }) == Outcome::ServerFailed)
            return Outcome::ServerFailed;
        post(request, true, [points, problem](ProgressReader& reader) {
            Q_EMIT reader.chartRead(points, problem);
        });
        return Outcome::Done;
    }

    Outcome missed(const Request& request) {
        QList<MissedProblem> problems;
        QString problem;
        if (guarded(request.kind, problem, [&](QSqlDatabase& db) {
                QString error;
                problems = missedProblems(db, request.filter, request.limit, error);
                return error;
            }) == Outcome::ServerFailed)
            return Outcome::ServerFailed;
        post(request, true, [problems, problem](ProgressReader& reader) {
            Q_EMIT reader.missedRead(problems, problem);
        });
        return Outcome::Done;
    }

    Outcome boxes(const Request& request) {
        QList<PupilBoxes> pupils;
        QString problem;
        if (guarded(request.kind, problem, [&](QSqlDatabase& db) {
                QString error;
                pupils = pupilBoxes(db, request.filter, error);
                return error;
            }) == Outcome::ServerFailed)
            return Outcome::ServerFailed;
        post(request, true, [pupils, problem](ProgressReader& reader) {
            Q_EMIT reader.boxesRead(pupils, problem);
        });
        return Outcome::Done;
    }

    // The rows as the sessions tell them first, then, once every card is read, the rest.
    Outcome classView(const Request& request) {
        ClassFigures figures;
        QString problem;
        if (guarded(request.kind, problem, [&](QSqlDatabase& db) {
                QString error;
                figures = classRows(db, request.weekStartUtc, error);
                return error;
            }) == Outcome::ServerFailed)
            return Outcome::ServerFailed;
        // If the rows could not be read, the first answer is also the last, marked complete so
        // that the request does not stay pending.
        const bool rowsRead = problem.isEmpty();
        post(request, !rowsRead, [figures, problem](ProgressReader& reader) {
            Q_EMIT reader.classRead(figures, problem);
        });
        // The cards are the second read of this request, so it is skipped if a newer one was asked
        // meanwhile; that one brings its own answer.
        if (!rowsRead || !line_->wanted(request))
            return Outcome::Done;
        // Adds to the figures already read, so the second answer holds the rows as well. If the
        // server fails here, answer() starts over with the rows from this computer, which replace
        // those already sent.
        if (guarded(request.kind, problem, [&](QSqlDatabase& db) {
                QString error;
                countClassProblems(db, request.cellsFromUtc, figures, error);
                return error;
            }) == Outcome::ServerFailed)
            return Outcome::ServerFailed;
        post(request, true, [figures, problem](ProgressReader& reader) {
            Q_EMIT reader.classRead(figures, problem);
        });
        return Outcome::Done;
    }

    Outcome report(const Request& request) {
        ReportContents contents;
        QString problem;
        if (guarded(request.kind, problem, [&](QSqlDatabase& db) {
                QString error;
                // For a report `weekStartUtc` holds the present time: readReport() puts its `now`
                // there.
                contents = readClassReport(db, {}, request.weekStartUtc, error);
                return error;
            }) == Outcome::ServerFailed)
            return Outcome::ServerFailed;
        post(request, true, [contents, problem](ProgressReader& reader) {
            Q_EMIT reader.reportRead(contents, problem);
        });
        return Outcome::Done;
    }

    // If the server fails during the export, answer() runs it again from this computer's history,
    // to the same path.
    Outcome exportHistory(const Request& request) {
        QString problem;
        if (guarded(request.kind, problem, [&](QSqlDatabase& db) {
                // Only the first line of the returned text is kept as the problem: "a\nb" becomes
                // "a". Splitting an empty text still gives one empty entry, so constFirst() has
                // something to return and success stays "".
                return exportHistoryCsv(db, request.path,
                                        request.perSession ? ExportLines::PerSession
                                                           : ExportLines::PerCard)
                    .split(QLatin1Char('\n'))
                    .constFirst();
            }) == Outcome::ServerFailed)
            return Outcome::ServerFailed;
        post(request, true, [path = request.path, problem](ProgressReader& reader) {
            Q_EMIT reader.historyExported(path, problem);
        });
        return Outcome::Done;
    }

    // `request.filter` is the pupil the sessions are taken from. A name refused is posted as a
    // problem; a server out of time is not, since answer() then reports it itself.
    Outcome naming(const Request& request) {
        QString problem;
        if (guarded(request.kind, problem, [&](QSqlDatabase& db) {
                return numbrook::nameSessions(db, request.sessionIds, request.name, request.filter);
            }) == Outcome::ServerFailed)
            return Outcome::ServerFailed;
        post(request, true,
             [problem](ProgressReader& reader) { Q_EMIT reader.sessionsNamed(problem); });
        return Outcome::Done;
    }

    // Sends the rows in batches from one cursor. Starting, each batch and letting go are separate
    // guarded() calls, so on the class server the deadline applies to each step and not to the
    // whole list.
    Outcome sessions(const Request& request) {
        const auto emitRows = [&](QList<SessionRow> rows, bool first, bool complete,
                                  const QString& problem) {
            post(request, complete,
                 [rows = std::move(rows), first, complete, problem](ProgressReader& reader) {
                     Q_EMIT reader.sessionsRead(rows, first, complete, problem);
                 });
        };
        // Optional because it is built only once guarded() has a connection, and is destroyed
        // inside guarded() by letGo().
        std::optional<SessionCursor> cursor;
        // Letting a read go is a call too: the driver reads the rest of a result given up, and
        // the read's transaction ends.
        const auto letGo = [&] {
            // Stays empty, so only the deadline can make this step fail. If it does, answer() runs
            // the request again on this computer's history.
            QString ignored;
            return guarded(request.kind, ignored, [&](QSqlDatabase&) {
                cursor.reset();
                return QString();
            });
        };
        // The cursor is destroyed on return from sessions(), before fallBack() closes the
        // connection. Abandoned first, it asks nothing more of a server that has just failed.
        const auto failed = [&] {
            if (cursor)
                cursor->abandon();
            return Outcome::ServerFailed;
        };
        QString problem;
        if (guarded(request.kind, problem, [&](QSqlDatabase& db) {
                cursor.emplace(db);
                return cursor->start(request.filter, request.column, request.order,
                                     ProgressReader::kFirstBatch);
            }) == Outcome::ServerFailed)
            return failed();
        // Reached only without the class server, whose read problems end in failed() above. The
        // window gets an empty list that is both first and complete.
        if (!problem.isEmpty()) {
            emitRows({}, true, true, problem);
            return letGo();
        }
        for (bool first = true;; first = false) {
            // Asked before each batch, so a new sort order or pupil, or a reader that is gone,
            // ends a long read without waiting for its end.
            if (!line_->wanted(request))
                return letGo();
            QList<SessionRow> rows;
            if (guarded(request.kind, problem, [&](QSqlDatabase&) {
                    QString error;
                    // The first batch asks for as many rows as start() was told, the number the
                    // cursor fetches by its short query.
                    rows = cursor->next(
                        first ? ProgressReader::kFirstBatch : ProgressReader::kBatch, error);
                    return error;
                }) == Outcome::ServerFailed)
                return failed();
            // A problem ends the list as the last row does. An empty history still sends one
            // batch, with no rows and both `first` and `complete` set, so the window gets its
            // answer.
            const bool complete = cursor->atEnd() || !problem.isEmpty();
            emitRows(std::move(rows), first, complete, problem);
            if (complete)
                return letGo();
        }
    }

    std::shared_ptr<ProgressReader::Line> line_;
    ProgressSource source_;
    bool thisComputerOnly_;
    int worker_;
    QString serverName_;
    QString localName_;
    // The worker's own copy, used on its thread only; the reader keeps another, set by
    // sourceFrom().
    ReadingFrom from_ = ReadingFrom::NotYetOpen;
    QString current_; // the connection read; "" when none is open
    QString failure_; // why nothing can be read
    // Set by guarded() before it returns ServerFailed; fallBack() shows it as the reason for the
    // change of source.
    QString lostNote_;
    QString namingProblem_;
};

ProgressReader::ProgressReader(ProgressSource source, QObject* parent)
    : QObject(parent), source_(std::move(source)) {
    // Longer than any one call may take: a worker silent for this long is stuck outside any
    // call that has a deadline.
    if (source_.history)
        overdue_.setInterval(source_.history->longestCall() + std::chrono::milliseconds(1000));
    // Fires once per start; watchWorker() starts it again while an answer is owed.
    overdue_.setSingleShot(true);
    // As a child the timer moves along if the reader is moved to another thread. Being a member,
    // it is destroyed before the QObject base, which therefore does not delete it a second time.
    overdue_.setParent(this);
    connect(&overdue_, &QTimer::timeout, this, &ProgressReader::workerOverdue);
    startWorker(false);
}

// Does not wait for the worker, which may be deep in a stalled call; it ends by itself when it
// next looks at `stop`.
ProgressReader::~ProgressReader() {
    leaveWorkerBehind();
}

// Gives the worker a fresh Line and number, so nothing is shared with one left behind. The reader
// is entered before the thread exists and so needs no lock.
void ProgressReader::startWorker(bool thisComputerOnly) {
    line_ = std::make_shared<Line>();
    line_->reader = this;
    worker_ = ++workerCount;
    {
        // Counted before the thread starts: a waitForWorkers() called right after this cannot find
        // 0 while the worker is still on its way.
        std::lock_guard lock(workers().mutex);
        ++workers().running;
    }
    // Captures copies and not `this`, since the thread may outlive the reader.
    std::thread([line = line_, source = source_, thisComputerOnly, worker = worker_] {
        // run() has closed the connections and the ReaderRun is gone before the count falls, so a
        // count of 0 means that no worker holds a connection.
        ReaderRun(line, source, thisComputerOnly, worker).run();
        {
            std::lock_guard lock(workers().mutex);
            --workers().running;
        }
        workers().ended.notify_all();
    }).detach();
}

void ProgressReader::leaveWorkerBehind() {
    {
        // Waits for a post() in progress. After this block the worker queues nothing more, and
        // wanted() is false for whatever it still has.
        std::lock_guard lock(line_->mutex);
        line_->reader = nullptr;
        line_->stop = true;
    }
    line_->wake.notify_all();
}

// Waits for the workers of all readers, those left behind included. False when some still run
// after `limit`.
bool ProgressReader::waitForWorkers(std::chrono::milliseconds limit) {
    std::unique_lock lock(workers().mutex);
    return workers().ended.wait_for(lock, limit, [] { return workers().running == 0; });
}

bool ProgressReader::isReading() const {
    return std::find(pending_.begin(), pending_.end(), true) != pending_.end();
}

// Like the other requests below, returns at once; the answer comes as a signal, here pupilsRead().
void ProgressReader::readPupils() {
    Request request;
    request.kind = Kind::Pupils;
    ask(std::move(request));
}

// Answered by one or more sessionsRead() signals, a batch each.
void ProgressReader::readSessions(const PupilFilter& filter, int column, Qt::SortOrder order) {
    Request request;
    request.kind = Kind::Sessions;
    request.filter = filter;
    request.column = column;
    request.order = order;
    ask(std::move(request));
}

void ProgressReader::readChart(const PupilFilter& filter, int limit) {
    Request request;
    request.kind = Kind::Chart;
    request.filter = filter;
    request.limit = limit;
    ask(std::move(request));
}

void ProgressReader::readMissed(const PupilFilter& filter, int limit) {
    Request request;
    request.kind = Kind::Missed;
    request.filter = filter;
    request.limit = limit;
    ask(std::move(request));
}

void ProgressReader::readBoxes(const PupilFilter& filter) {
    Request request;
    request.kind = Kind::Boxes;
    request.filter = filter;
    ask(std::move(request));
}

// `from` travels in the request's `filter`, where naming() picks it up.
void ProgressReader::nameSessions(const QStringList& sessionIds, const QString& name,
                                  const PupilFilter& from) {
    Request request;
    request.kind = Kind::Naming;
    request.sessionIds = sessionIds;
    request.name = name;
    request.filter = from;
    ask(std::move(request));
}

// Answered twice when all goes well: first the rows, then the same rows with the problems counted.
void ProgressReader::readClass(const QDateTime& weekStartUtc, const QDateTime& cellsFromUtc) {
    Request request;
    request.kind = Kind::Class;
    request.weekStartUtc = weekStartUtc;
    request.cellsFromUtc = cellsFromUtc;
    ask(std::move(request));
}

void ProgressReader::readReport(const QDateTime& now) {
    Request request;
    request.kind = Kind::Report;
    request.weekStartUtc = now;
    ask(std::move(request));
}

void ProgressReader::exportHistory(const QString& path, bool perSession) {
    Request request;
    request.kind = Kind::Export;
    request.path = path;
    request.perSession = perSession;
    ask(std::move(request));
}

void ProgressReader::ask(Request request) {
    // One counter serves all kinds. Chart asked as 5, sessions as 6 and chart again as 7: number 5
    // is dropped by wanted() or deliver(), while 6 is untouched because numbers are compared
    // within a kind.
    request.generation = ++generation_;
    // Kept whole, not just its number, so that workerOverdue() can hand it to a new worker.
    latest_[slot(request.kind)] = request;
    pending_[slot(request.kind)] = true;
    {
        std::lock_guard lock(line_->mutex);
        // Set under the same lock as the queueing, so a worker that takes the request already
        // finds it the newest of its kind.
        line_->latest[slot(request.kind)] = request.generation;
        line_->requests.push_back(std::move(request));
    }
    line_->wake.notify_all();
    watchWorker(false);
    updateReading();
}

// Runs on the reader's thread. The numbers are compared again here because a newer request or a
// new worker may have come while the answer was queued.
template <typename Emit>
void ProgressReader::deliver(int worker, Kind kind, quint64 generation, bool complete,
                             Emit emitAnswer) {
    if (worker != worker_ || generation != latest_[slot(kind)].generation)
        return;
    // Cleared before the signal: a slot that asks for the same kind again sets it anew, and
    // clearing it afterwards would lose that request.
    if (complete)
        pending_[slot(kind)] = false;
    watchWorker(true);
    emitAnswer();
    // Comes after the signal, so a slot that asks for more keeps the reader reading without a
    // false readingChanged() in between.
    updateReading();
}

void ProgressReader::sourceFrom(int worker, ReadingFrom from, const QString& note) {
    if (worker != worker_)
        return;
    // Set before watchWorker(), which stops the timer once the worker reads from this computer.
    from_ = from;
    note_ = note;
    watchWorker(true);
    Q_EMIT sourceChanged();
}

// Only a worker that may be using the class server is watched, and only while an answer is owed.
// An answer starts the full interval anew; a request merely starts an idle timer. With an interval
// of 11 s and a request at 0 s, another at 8 s leaves the timeout at 11 s, but an answer at 9 s
// moves it to 20 s.
void ProgressReader::watchWorker(bool answered) {
    const bool mayStall = source_.kind == ProgressSource::Kind::History && !thisComputerOnly_ &&
                          from_ != ReadingFrom::ThisComputer && isReading();
    if (!mayStall)
        overdue_.stop();
    else if (answered || !overdue_.isActive())
        overdue_.start();
}

void ProgressReader::workerOverdue() {
    if (thisComputerOnly_ || from_ == ReadingFrom::ThisComputer || !isReading())
        return;
    // Must come before startWorker(), which replaces `line_`: the old worker is told to stop
    // through its own Line.
    leaveWorkerBehind();
    // From here on watchWorker() keeps the timer stopped, so the new worker is not taken for a
    // stalled one.
    thisComputerOnly_ = true;
    startWorker(true);
    note_ = deadlineNote();
    Q_EMIT sourceChanged();
    // The new worker answers what the old one owed.
    for (const Kind kind : {Kind::Chart, Kind::Sessions, Kind::Pupils, Kind::Missed, Kind::Boxes,
                            Kind::Class, Kind::Report, Kind::Export}) {
        if (!pending_[slot(kind)])
            continue;
        // Queued again under its old number, which deliver() still accepts as the newest. Answers
        // of the old worker already on their way fail its worker test.
        const Request& request = latest_[slot(kind)];
        std::lock_guard lock(line_->mutex);
        line_->latest[slot(kind)] = request.generation;
        line_->requests.push_back(request);
    }
    line_->wake.notify_all();
    // A naming is not passed to the new worker, as the chosen sessions were the server's; it is
    // reported as failed instead.
    if (pending_[slot(Kind::Naming)]) {
        pending_[slot(Kind::Naming)] = false;
        Q_EMIT sessionsNamed(
            tr("The name could not be given: the class server did not answer in time."));
    }
    updateReading();
}

// Signals changes only: two requests that overlap give one readingChanged(true) and, after both
// are answered, one readingChanged(false).
void ProgressReader::updateReading() {
    const bool reading = isReading();
    if (reading == reading_)
        return;
    // Stored before the signal, so a slot that asks for something at once is compared with the new
    // state.
    reading_ = reading;
    Q_EMIT readingChanged(reading);
}

} // namespace numbrook
