#pragma once

#include "engine/SessionRecord.h"
#include "platform/HistoryAccess.h"
#include "progress/ClassQueries.h"
#include "progress/ClassReport.h"
#include "progress/ProgressQueries.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <array>
#include <chrono>
#include <memory>

namespace numbrook {

// Where the progress window reads the history.
struct ProgressSource {
    enum class Kind {
        History, // the class server when one is set, else (or once it fails) this computer's file
        Connection, // a connection opened elsewhere (a test's, a benchmark's), copied for the
                    // reader's own thread; its calls have no deadline
        Closed,     // nothing to read
    };
    Kind kind = Kind::Closed;
    std::shared_ptr<const HistoryAccess> history;
    QString connection;

    static ProgressSource of(std::shared_ptr<const HistoryAccess> history) {
        return {Kind::History, std::move(history), {}};
    }
    static ProgressSource copyOf(QString connectionName) {
        return {Kind::Connection, {}, std::move(connectionName)};
    }
};

enum class ReadingFrom { NotYetOpen, ClassServer, ThisComputer, GivenConnection };

// Every read (and the one write, naming sessions) of the progress window, on a worker thread
// with connections of its own, so that the window never waits for a database. Each request
// returns at once and is answered by a signal on the reader's thread; a request of a kind
// supersedes the one before it, whose answer, if it still comes, is dropped.
//
// Every call on the class server has a deadline (HistoryAccess). When one runs out,
// or the server cannot be opened, the reader reads this computer's file instead, for as long as
// it lives, and says so (sourceNote). Should the worker itself stop answering for longer than
// a call may take (a server that stalls while it is being opened), the reader leaves it behind
// and starts another on this computer's file alone.
class ProgressReader : public QObject {
    Q_OBJECT
public:
    // The first rows of the session table come in a small batch, so that the table shows them at
    // once; the rest in larger ones, so that a long history is not handed over row by row.
    static constexpr int kFirstBatch = 100;
    static constexpr int kBatch = 2000;

    explicit ProgressReader(ProgressSource source, QObject* parent = nullptr);
    // Returns at once: a worker still inside a call ends by itself once the call comes back.
    ~ProgressReader() override;
    ProgressReader(const ProgressReader&) = delete;
    ProgressReader& operator=(const ProgressReader&) = delete;

    void readPupils();
    void readSessions(const PupilFilter& filter, int column, Qt::SortOrder order);
    void readChart(const PupilFilter& filter, int limit);
    void readMissed(const PupilFilter& filter, int limit);
    void readBoxes(const PupilFilter& filter);
    void nameSessions(const QStringList& sessionIds, const QString& name, const PupilFilter& from);
    // The class view's figures: sessions from `weekStartUtc` on are this week's, cards from
    // `cellsFromUtc` on fill the families' grid.
    void readClass(const QDateTime& weekStartUtc, const QDateTime& cellsFromUtc);
    // What the class report shows, as of `now`.
    void readReport(const QDateTime& now);
    // Writes the whole history as CSV to `path`, a line per session or per card.
    void exportHistory(const QString& path, bool perSession);

    // Whether any request waits for its answer.
    bool isReading() const;
    // Why only this computer's sessions are shown, and what happened to its file, in words;
    // "" while the class server is read, or when none is set and the file is fine.
    QString sourceNote() const { return note_; }

    // For tests: whether every worker, those left behind too, has ended within `limit`.
    static bool waitForWorkers(std::chrono::milliseconds limit);

    enum class Kind { Pupils, Chart, Sessions, Missed, Naming, Boxes, Class, Report, Export };
    static constexpr int kKinds = 9;
    struct Request {
        Kind kind = Kind::Pupils;
        quint64 generation = 0;
        PupilFilter filter;
        int column = 0;
        Qt::SortOrder order = Qt::DescendingOrder;
        int limit = 0;
        QStringList sessionIds;
        QString name;
        QDateTime weekStartUtc;
        QDateTime cellsFromUtc;
        QString path;
        bool perSession = false;
    };
    struct Line;

Q_SIGNALS:
    void pupilsRead(const QList<PupilChoice>& pupils, const QString& problem);
    void chartRead(const QList<ChartPoint>& points, const QString& problem);
    // `first`: these rows replace those shown; otherwise they follow them. `complete`: the last
    // rows of this read.
    void sessionsRead(const QList<SessionRow>& rows, bool first, bool complete,
                      const QString& problem);
    void missedRead(const QList<MissedProblem>& problems, const QString& problem);
    void boxesRead(const QList<PupilBoxes>& pupils, const QString& problem);
    void sessionsNamed(const QString& problem);
    // Twice a read: the rows the sessions give (figures.problemsCounted false), then the whole.
    void classRead(const ClassFigures& figures, const QString& problem);
    void reportRead(const ReportContents& contents, const QString& problem);
    void historyExported(const QString& path, const QString& problem);
    void sourceChanged();
    void readingChanged(bool reading);

private:
    void ask(Request request);
    void startWorker(bool thisComputerOnly);
    void leaveWorkerBehind();
    template <typename Emit>
    void deliver(int worker, Kind kind, quint64 generation, bool complete, Emit emitAnswer);
    void sourceFrom(int worker, ReadingFrom from, const QString& note);
    void watchWorker(bool answered);
    void workerOverdue();
    void updateReading();

    ProgressSource source_;
    std::shared_ptr<Line> line_;
    int worker_ = 0;
    quint64 generation_ = 0;
    std::array<Request, kKinds> latest_{};
    std::array<bool, kKinds> pending_{};
    bool reading_ = false;
    bool thisComputerOnly_ = false;
    ReadingFrom from_ = ReadingFrom::NotYetOpen;
    QString note_;
    QTimer overdue_;

    friend class ReaderRun;
};

} // namespace numbrook
