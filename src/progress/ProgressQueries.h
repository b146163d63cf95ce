#pragma once

#include "engine/SessionRecord.h"

#include <QDateTime>
#include <QList>
#include <QSqlQueryModel>
#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace numbrook {

// What the progress window reads from the history's tables `sessions` and `cards`. Every
// query is fixed text; what the pupil chose or typed goes in as a bound value only. All of it
// works on SQLite and PostgreSQL alike.

// Whose sessions to show: everyone's, or one pupil's. A pupil is a name (its pupilKey; null
// for the sessions without a name) on one computer.
struct PupilFilter {
    bool everyone = true;
    QString key;
    QString host;

    static PupilFilter all() { return {}; }
    static PupilFilter pupil(const QString& key, const QString& host) { return {false, key, host}; }
};

// One entry of the pupil chooser.
struct PupilChoice {
    PupilFilter filter;
    QString name;  // as last typed; "" for the sessions without a name
    QString label; // the name as last typed, "(no name)", and the computer where needed
    int sessions = 0;
};

// How the sessions without a name are listed, in the program's language.
QString noNameLabel();

// Every pupil with a session: the names first in alphabetical order, then "(no name)". A name
// that occurs on more than one computer is listed once for each, with the computer beside it
// ("Anna (PC-12)").
QList<PupilChoice> listPupils(QSqlDatabase& db, QString& error);

// The percentage of a session at the time it finished.
struct ChartPoint {
    QDateTime finishedUtc;
    double percentage = 0;
};

// The chosen pupil's newest `limit` sessions, oldest first, for the chart.
QList<ChartPoint> chartPoints(QSqlDatabase& db, const PupilFilter& filter, int limit,
                              QString& error);

// The problems the chosen pupil missed at the first answer, most often missed first (then the
// larger share of misses, then by the problem's text), at most `limit`, with how often each was
// asked.
QList<MissedProblem> missedProblems(QSqlDatabase& db, const PupilFilter& filter, int limit,
                                    QString& error);

struct MissedRead {
    QList<MissedProblem> problems;
    QString error;
};
// The same, over a connection of its own, cloned from the one named and closed again: for a
// thread other than the one that uses that connection, so that counting a big history never
// holds up the window.
MissedRead readMissedProblemsApart(const QString& connectionName, const PupilFilter& filter,
                                   int limit);

// Gives a name to sessions that have none; sessions that have a name keep it. Returns "" on
// success, else what went wrong in words.
QString nameSessions(QSqlDatabase& db, const QStringList& sessionIds, const QString& name);

// The chosen pupil's sessions, newest first unless sorted otherwise, for a table view; column
// kSessionId holds the session's id and is meant to be hidden. Times show in local time.
class SessionTableModel : public QSqlQueryModel {
    Q_OBJECT
public:
    enum Column {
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

    SessionTableModel(QSqlDatabase db, QObject* parent = nullptr);

    // Reads the sessions again; returns "" or what went wrong.
    QString show(const PupilFilter& filter);
    QString lastProblem() const { return problem_; }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order) override;

private:
    QString select();

    QSqlDatabase db_;
    PupilFilter filter_;
    int sortColumn_ = kFinished;
    Qt::SortOrder sortOrder_ = Qt::DescendingOrder;
    QString problem_;
};

} // namespace numbrook
