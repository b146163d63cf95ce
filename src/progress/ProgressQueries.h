#pragma once

#include "engine/ProblemBoxes.h"
#include "engine/SessionRecord.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <Qt>

class QSqlDatabase;

namespace numbrook {

// What the progress window reads from the history's tables `sessions` and `cards`. Every
// query is fixed text; what the pupil chose or typed goes in as a bound value only. All of it
// works on SQLite and PostgreSQL alike.

// Whose sessions to show: everyone's, or one pupil's. A pupil is a name's pupilKey (null for
// the sessions without a name), whichever computer of the class the sessions were taken on: a
// child moves between computers, and the teacher wants the child's whole record.
struct PupilFilter {
    bool everyone = true;
    QString key;

    static PupilFilter all() { return {}; }
    static PupilFilter pupil(const QString& key) { return {false, key}; }
    bool sameAs(const PupilFilter& other) const {
        return everyone == other.everyone && key == other.key && key.isNull() == other.key.isNull();
    }
};

// One entry of the pupil chooser.
struct PupilChoice {
    PupilFilter filter;
    QString name;  // as last typed; "" for the sessions without a name
    QString label; // the name as last typed, or "(no name)"
    int sessions = 0;
};

// The problem a query reports when the server ended it at its own deadline (a lock held too
// long, a statement too slow): to the window, the server did not answer in time.
QString serverGaveUpProblem();

// Runs the prepared query; on failure sets `error` ("what: the driver's text", or
// serverGaveUpProblem() where the server's own bounds ended it) and returns false. A statement
// that could not be prepared is not run.
bool runProgressQuery(QSqlQuery& query, const QString& what, QString& error);

// How the sessions without a name are listed, in the program's language.
QString noNameLabel();

// Every pupil with a session: the names first in alphabetical order, then "(no name)". Each
// pupil is listed once, in the spelling of their newest session on any computer.
QList<PupilChoice> listPupils(QSqlDatabase& db, QString& error);
// Whether `a` comes before `b` in that list.
bool listedBefore(const PupilChoice& a, const PupilChoice& b);

// A time as the history stores it, in UTC; invalid when the text is not a time.
QDateTime utcFromText(const QString& text);

// The percentage of a session at the time it finished.
struct ChartPoint {
    QDateTime finishedUtc;
    double percentage = 0;
    // Whose session it was, so that everyone's sessions can be drawn pupil by pupil.
    PupilFilter pupil;
    QString name; // as typed; null for a session without a name
};

// The chosen pupil's newest `limit` sessions, oldest first, for the chart.
QList<ChartPoint> chartPoints(QSqlDatabase& db, const PupilFilter& filter, int limit,
                              QString& error);

// The problems the chosen pupil missed at the first answer, most often missed first (then the
// larger share of misses, then by the problem's text), at most `limit`, with how often each was
// asked.
QList<MissedProblem> missedProblems(QSqlDatabase& db, const PupilFilter& filter, int limit,
                                    QString& error);

// The same two for every named pupil at once, by pupil key, in one read each: a report of the
// whole class asks the database twice rather than twice a pupil.
QHash<QString, QList<ChartPoint>> chartPointsOfEach(QSqlDatabase& db, int limit, QString& error);
QHash<QString, QList<MissedProblem>> missedProblemsOfEach(QSqlDatabase& db, int limit,
                                                          QString& error);

// One pupil's boxes.
struct PupilBoxes {
    PupilFilter pupil;
    QList<ProblemBox> boxes;
};

// The boxes of each of the chosen pupils, from every first answer they gave, a session's cards
// counted at the time the session finished. A pupil without a problem ever missed is left out.
QList<PupilBoxes> pupilBoxes(QSqlDatabase& db, const PupilFilter& filter, QString& error);

// Gives a name to sessions chosen among `from`'s (a pupil, or the sessions without a name):
// so the sessions of two children of one name are told apart. A session that is no longer
// `from`'s (named meanwhile elsewhere) keeps the name it has. Returns "" on success, else what
// went wrong in words.
QString nameSessions(QSqlDatabase& db, const QStringList& sessionIds, const QString& name,
                     const PupilFilter& from = PupilFilter::pupil(QString()));

// The columns of the session table, in the order the table shows them. kSessionId holds the
// session's id and is meant to be hidden.
enum SessionColumn : int {
    kSessionId,
    kFinished,
    kPupil,
    kComputer,
    kOperations,
    kSmallest,
    kLargest,
    kAsked,
    kRight,
    kPercentage,
    kGrade,
    kTime,
    kCompleted,
    kPractice,
    kColumnCount
};

// One session as the table lists it, with the values as stored.
struct SessionRow {
    QString id;
    QString finishedUtc; // ISO 8601 UTC text
    QString pupil;       // as typed; null for a session without a name
    QString host;
    QString operations;
    double smallest = 0;
    double largest = 0;
    int asked = 0;
    int right = 0;
    double percentage = 0;
    QString grade;
    qint64 elapsedSeconds = 0;
    bool finished = false;
    bool practice = false;
};

// The chosen pupil's sessions sorted by one column of the table (and then by id, the same
// way), read a batch at a time: the first rows can show while the rest still come, and a read
// no longer wanted stops between two batches. The first `firstRows` come from a query of their
// own: asked for all rows, a server sorts them all before it sends the first, where for a few
// it walks an index. Both queries read one snapshot, in a read transaction of the cursor's own.
class SessionCursor {
public:
    explicit SessionCursor(const QSqlDatabase& db);
    // Ends the read transaction, unless abandoned.
    ~SessionCursor();
    SessionCursor(const SessionCursor&) = delete;
    SessionCursor& operator=(const SessionCursor&) = delete;

    // Returns "" or what went wrong.
    QString start(const PupilFilter& filter, int column, Qt::SortOrder order, int firstRows);
    // The next rows, at most `count`; fewer at the end. Sets `error` on failure.
    QList<SessionRow> next(int count, QString& error);
    bool atEnd() const { return atEnd_; }
    // For a connection that failed: nothing more is asked of it, not even the transaction's end.
    void abandon() { inTransaction_ = false; }

private:
    QString select(qint64 limit, qint64 offset);
    QString shared(const QString& text);

    QSqlDatabase db_;
    QSqlQuery query_;
    PupilFilter filter_;
    int column_ = kFinished;
    Qt::SortOrder order_ = Qt::DescendingOrder;
    int firstRows_ = 0;
    qint64 read_ = 0;
    bool restAsked_ = false;
    bool inTransaction_ = false;
    bool atEnd_ = true;
    // The names, computers, operations and grades repeat from row to row; each text is held
    // once, so that a class's whole history fits in little memory.
    QHash<QString, QString> texts_;
};

} // namespace numbrook
