#include "progress/ClassQueries.h"

#include "engine/Operations.h"
#include "engine/ProblemFamilies.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <array>
#include <map>
#include <tuple>

namespace numbrook {

namespace {

bool run(QSqlQuery& query, const QString& what, QString& error) {
    if (!query.lastError().isValid() && query.exec())
        return true;
    const QString code = query.lastError().nativeErrorCode();
    // The server's own bounds on a statement and on a lock wait: it did not answer in time.
    if (code == QLatin1String("55P03") || code == QLatin1String("57014"))
        error = serverGaveUpProblem();
    else
        error = what + QStringLiteral(": ") + query.lastError().text();
    return false;
}

// Times compare as the history stores them, ISO 8601 text in UTC to the second, which sorts
// as the times do.
QString storedTime(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODate);
}

// Where a session stands: whose it is, and its place in time among all the pupils' sessions.
struct SessionPlace {
    int pupil = 0;
    qint64 order = 0;
};

bool readSessions(QSqlDatabase& db, const QHash<QString, int>& places, const QString& weekStart,
                  QList<PupilSummary>& pupils, QHash<QString, SessionPlace>& sessions,
                  QString& error) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT pupil_key, finished_utc, percentage, id FROM sessions"
                                 " WHERE pupil_key IS NOT NULL"
                                 " ORDER BY pupil_key, finished_utc, id"));
    if (!run(query, QStringLiteral("cannot read the class's sessions"), error))
        return false;
    QList<QList<double>> percentages(pupils.size());
    while (query.next()) {
        const auto place = places.find(query.value(0).toString());
        if (place == places.end())
            continue;
        PupilSummary& pupil = pupils[*place];
        const QString finished = query.value(1).toString();
        ++pupil.sessions;
        if (finished >= weekStart)
            ++pupil.sessionsThisWeek;
        pupil.lastFinishedUtc = utcFromText(finished);
        percentages[*place].append(query.value(2).toDouble());
        sessions.insert(query.value(3).toString(), {*place, static_cast<qint64>(sessions.size())});
    }
    for (int i = 0; i < pupils.size(); ++i) {
        const QList<double>& all = percentages.at(i);
        PupilSummary& pupil = pupils[i];
        if (all.isEmpty())
            continue;
        pupil.latestPercentage = all.last();
        double sum = 0;
        for (const double percentage : all)
            sum += percentage;
        pupil.averagePercentage = sum / static_cast<double>(all.size());
        pupil.recentPercentages = all.mid(std::max<qsizetype>(0, all.size() - kTrendSessions));
        pupil.lowLastSessions =
            all.size() >= kLowSessions &&
            std::all_of(all.end() - kLowSessions, all.end(),
                        [](double percentage) { return percentage < kLowPercentage; });
    }
    return true;
}

// A problem whose newest first answers, kMissedRunning of them, were all wrong. The cards come
// in any order and each problem keeps only its newest few: sorting every card of the class by
// time would cost far more than reading them once.
bool readMissedRunning(QSqlDatabase& db, const QHash<QString, SessionPlace>& sessions,
                       QList<PupilSummary>& pupils, QString& error) {
    struct Newest {
        std::array<qint64, kMissedRunning> order{};
        std::array<bool, kMissedRunning> wrong{};
        int count = 0;
    };
    std::map<std::tuple<int, int, double, double>, Newest> problems;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT session_id, number, operation, left_operand,"
                                 " right_operand, correct FROM cards"));
    if (!run(query, QStringLiteral("cannot read the problems missed running"), error))
        return false;
    // Cards of one session follow its number; no session holds this many.
    constexpr qint64 kCardsApart = 1'000'000;
    while (query.next()) {
        const auto session = sessions.find(query.value(0).toString());
        if (session == sessions.end())
            continue;
        const qint64 order = session->order * kCardsApart + query.value(1).toLongLong();
        Newest& newest = problems[{session->pupil, query.value(2).toInt(),
                                   query.value(3).toDouble(), query.value(4).toDouble()}];
        int slot = newest.count;
        if (newest.count == kMissedRunning) {
            // The oldest kept answer makes room, if this one is newer.
            slot = static_cast<int>(std::min_element(newest.order.begin(), newest.order.end()) -
                                    newest.order.begin());
            if (newest.order[slot] > order)
                continue;
        } else {
            ++newest.count;
        }
        newest.order[slot] = order;
        newest.wrong[slot] = query.value(5).toInt() == 0;
    }
    for (const auto& [problem, newest] : problems)
        if (newest.count == kMissedRunning &&
            std::all_of(newest.wrong.begin(), newest.wrong.end(), [](bool wrong) { return wrong; }))
            pupils[std::get<0>(problem)].problemMissedRunning = true;
    return true;
}

bool readCells(QSqlDatabase& db, const QHash<QString, int>& places, const QString& from,
               ClassFigures& figures, QString& error) {
    const qsizetype families = static_cast<qsizetype>(problemFamilies().size());
    figures.cells = QList<QList<FamilyCell>>(figures.pupils.size(), QList<FamilyCell>(families));
    // One row per pupil and problem, so that few rows come back however many cards there are;
    // the families are told apart here, by the engine's rules.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT s.pupil_key, c.operation, c.left_operand,"
                                 " c.right_operand, COUNT(*), SUM(c.correct)"
                                 " FROM sessions s JOIN cards c ON c.session_id = s.id"
                                 " WHERE s.pupil_key IS NOT NULL AND s.finished_utc >= ?"
                                 " GROUP BY s.pupil_key, c.operation, c.left_operand,"
                                 " c.right_operand"));
    query.addBindValue(from);
    if (!run(query, QStringLiteral("cannot read the families' answers"), error))
        return false;
    while (query.next()) {
        const auto place = places.find(query.value(0).toString());
        if (place == places.end())
            continue;
        const int family = familyOf(static_cast<Operation>(query.value(1).toInt()),
                                    query.value(2).toDouble(), query.value(3).toDouble());
        if (family < 0)
            continue;
        FamilyCell& cell = figures.cells[*place][family];
        cell.asked += query.value(4).toInt();
        cell.right += query.value(5).toInt();
    }
    return true;
}

} // namespace

ClassFigures classFigures(QSqlDatabase& db, const QDateTime& weekStartUtc,
                          const QDateTime& cellsFromUtc, QString& error) {
    ClassFigures figures;
    QHash<QString, int> places;
    for (const PupilChoice& choice : listPupils(db, error)) {
        // Sessions without a name may be several children's: no figure of theirs says anything
        // of one child.
        if (choice.filter.key.isEmpty())
            continue;
        places.insert(choice.filter.key, static_cast<int>(figures.pupils.size()));
        PupilSummary summary;
        summary.pupil = choice;
        figures.pupils.append(summary);
    }
    QHash<QString, SessionPlace> sessions;
    if (!error.isEmpty() ||
        !readSessions(db, places, storedTime(weekStartUtc), figures.pupils, sessions, error) ||
        !readMissedRunning(db, sessions, figures.pupils, error) ||
        !readCells(db, places, storedTime(cellsFromUtc), figures, error))
        return {};
    return figures;
}

} // namespace numbrook
