#include "progress/ClassQueries.h"

#include "engine/Operations.h"
#include "engine/ProblemBoxes.h"
#include "engine/ProblemFamilies.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

namespace numbrook {

namespace {

// Times compare as the history stores them, ISO 8601 text in UTC to the second, which sorts
// as the times do.
QString storedTime(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODate);
}

// Where a session stands: whose it is, and its place in time among all the pupils' sessions.
struct SessionPlace {
    int pupil = 0;
    qint64 order = 0;
    QDateTime finished;
    QDate localDay; // once a session rather than once a card
};

// Each pupil's row, by their key.
QHash<QString, int> pupilPlaces(const ClassFigures& figures) {
    QHash<QString, int> places;
    for (int i = 0; i < figures.pupils.size(); ++i)
        places.insert(figures.pupils.at(i).pupil.filter.key, i);
    return places;
}

// What the newest sessions tell of each pupil, and the pupils in the chooser's order.
void finishRows(ClassFigures& figures) {
    for (PupilSummary& pupil : figures.pupils) {
        const QList<double>& recent = pupil.recentPercentages;
        if (recent.isEmpty())
            continue;
        pupil.latestPercentage = recent.last();
        pupil.lowLastSessions =
            recent.size() >= kLowSessions &&
            std::all_of(recent.end() - kLowSessions, recent.end(),
                        [](double percentage) { return percentage < kLowPercentage; });
    }
    std::sort(figures.pupils.begin(), figures.pupils.end(),
              [](const PupilSummary& a, const PupilSummary& b) {
                  return listedBefore(a.pupil, b.pupil);
              });
}

// A pupil as the count of their sessions gives them, from the query's first five columns: the
// key, the sessions, this week's, the average percentage and the newest finish.
PupilSummary countedPupil(const QSqlQuery& query) {
    PupilSummary pupil;
    pupil.pupil.filter = PupilFilter::pupil(query.value(0).toString());
    pupil.sessions = query.value(1).toInt();
    pupil.pupil.sessions = pupil.sessions;
    pupil.sessionsThisWeek = query.value(2).toInt();
    pupil.averagePercentage = query.value(3).toDouble();
    pupil.lastFinishedUtc = utcFromText(query.value(4).toString());
    return pupil;
}

// Each named pupil, with their count of sessions, this week's among them, their average and
// their newest finish: one row a pupil.
bool readSessionCounts(QSqlDatabase& db, const QString& weekStart, ClassFigures& figures,
                       QString& error) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "SELECT pupil_key, COUNT(*), SUM(CASE WHEN finished_utc >= ? THEN 1 ELSE 0 END),"
        " AVG(percentage), MAX(finished_utc) FROM sessions WHERE pupil_key IS NOT NULL"
        " GROUP BY pupil_key"));
    query.addBindValue(weekStart);
    if (!runProgressQuery(query, QStringLiteral("cannot read the class's sessions"), error))
        return false;
    while (query.next()) {
        const QString key = query.value(0).toString();
        // Sessions without a name may be several children's: no figure of theirs says anything
        // of one child.
        if (key.isEmpty())
            continue;
        figures.pupils.append(countedPupil(query));
    }
    return true;
}

// Each pupil's newest sessions, as many as the trend shows (the low-sessions mark looks at
// fewer), found through the pupils' index: a few rows a pupil however many sessions they had.
// The newest gives the name as the chooser shows it, the spelling typed last.
bool readNewestSessions(QSqlDatabase& db, ClassFigures& figures, QString& error) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT pupil, percentage FROM sessions WHERE pupil_key = ?"
                                 " ORDER BY finished_utc DESC, id DESC LIMIT ?"));
    for (PupilSummary& pupil : figures.pupils) {
        query.addBindValue(pupil.pupil.filter.key);
        query.addBindValue(kTrendSessions);
        if (!runProgressQuery(query, QStringLiteral("cannot read the class's sessions"), error))
            return false;
        while (query.next()) {
            if (pupil.recentPercentages.isEmpty()) {
                pupil.pupil.name = query.value(0).toString().trimmed();
                pupil.pupil.label = pupil.pupil.name;
            }
            pupil.recentPercentages.prepend(query.value(1).toDouble());
        }
    }
    finishRows(figures);
    return true;
}

// The same two reads in one call, for a class server, where each call is a round trip over the
// network: the pupils' counts, each joined (LATERAL, which SQLite lacks) to their newest
// sessions through the pupils' index.
bool readRowsInOneCall(QSqlDatabase& db, const QString& weekStart, ClassFigures& figures,
                       QString& error) {
    static_assert(kLowSessions <= kTrendSessions);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "SELECT p.pupil_key, p.sessions, p.this_week, p.average, p.last_finished, n.pupil,"
        " n.percentage FROM (SELECT pupil_key, COUNT(*) AS sessions,"
        " SUM(CASE WHEN finished_utc >= ? THEN 1 ELSE 0 END) AS this_week,"
        " AVG(percentage) AS average, MAX(finished_utc) AS last_finished FROM sessions"
        " WHERE pupil_key IS NOT NULL AND pupil_key <> '' GROUP BY pupil_key) AS p"
        " CROSS JOIN LATERAL (SELECT s.pupil, s.percentage, s.finished_utc, s.id"
        " FROM sessions s WHERE s.pupil_key = p.pupil_key"
        " ORDER BY s.finished_utc DESC, s.id DESC LIMIT ?) AS n"
        " ORDER BY p.pupil_key, n.finished_utc DESC, n.id DESC"));
    query.addBindValue(weekStart);
    query.addBindValue(kTrendSessions);
    if (!runProgressQuery(query, QStringLiteral("cannot read the class's sessions"), error))
        return false;
    QString key;
    while (query.next()) {
        const QString rowKey = query.value(0).toString();
        if (figures.pupils.isEmpty() || rowKey != key) {
            key = rowKey;
            PupilSummary pupil = countedPupil(query);
            pupil.pupil.name = query.value(5).toString().trimmed();
            pupil.pupil.label = pupil.pupil.name;
            figures.pupils.append(pupil);
        }
        figures.pupils.last().recentPercentages.prepend(query.value(6).toDouble());
    }
    finishRows(figures);
    return true;
}

// Where each named session stands among its pupil's, for the cards' reads.
bool placeSessions(QSqlDatabase& db, const QHash<QString, int>& places,
                   QHash<QString, SessionPlace>& sessions, QString& error) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT pupil_key, finished_utc, id FROM sessions"
                                 " WHERE pupil_key IS NOT NULL"
                                 " ORDER BY pupil_key, finished_utc, id"));
    if (!runProgressQuery(query, QStringLiteral("cannot read the class's sessions"), error))
        return false;
    sessions.reserve(query.size() > 0 ? query.size() : 0);
    while (query.next()) {
        const auto place = places.find(query.value(0).toString());
        if (place == places.end())
            continue;
        const QDateTime finished = utcFromText(query.value(1).toString());
        sessions.insert(query.value(2).toString(), {*place, static_cast<qint64>(sessions.size()),
                                                    finished, finished.toLocalTime().date()});
    }
    return true;
}

// The few first answers of a problem that decide its box, gathered from answers that come in
// any order: its newest miss, and the newest right answer of each of the newest days it was
// answered right. A box climbs at most a step a day and at most to the last box, so older days
// cannot matter: either they come before the newest miss, or the newest days already take the
// problem to the last box. Handed in order to the engine's rule, these few give the box that
// all the answers would.
class BoxDeciders {
public:
    struct Answer {
        qint64 order = -1;
        QDate day;
        const SessionPlace* session = nullptr;
        QString problem;
        bool correct = false;
    };

    // Whether an answer at `order` on `day` would be kept, before reading any more of it.
    bool wants(qint64 order, const QDate& day, bool correct) const {
        if (!correct)
            return order > newestMiss_.order;
        const int slot = slotFor(day);
        return slot >= 0 && rightDays_.at(static_cast<std::size_t>(slot)).order < order;
    }
    void keep(Answer answer) {
        if (!answer.correct) {
            newestMiss_ = std::move(answer);
            return;
        }
        const int slot = slotFor(answer.day);
        rightDays_.at(static_cast<std::size_t>(slot)) = std::move(answer);
    }
    // The problem's box, if it was ever missed.
    std::optional<ProblemBox> box(Operation operation, double left, double right) const {
        if (newestMiss_.order < 0)
            return std::nullopt;
        QList<const Answer*> kept{&newestMiss_};
        for (const Answer& answer : rightDays_)
            if (answer.order > newestMiss_.order)
                kept << &answer;
        std::sort(kept.begin(), kept.end(),
                  [](const Answer* a, const Answer* b) { return a->order < b->order; });
        QList<FirstAnswer> answers;
        for (const Answer* answer : kept)
            answers << FirstAnswer{answer->problem, operation,       left,
                                   right,           answer->correct, answer->session->finished};
        const QList<ProblemBox> boxes = deriveBoxes(answers);
        return boxes.isEmpty() ? std::nullopt : std::optional<ProblemBox>(boxes.first());
    }

private:
    // The slot of `day`'s right answer: its own, a free one, or the oldest day's if `day` is
    // newer; none (-1) for a day too old to matter.
    int slotFor(const QDate& day) const {
        int oldest = 0;
        for (int slot = 0; slot < static_cast<int>(rightDays_.size()); ++slot) {
            const Answer& answer = rightDays_.at(static_cast<std::size_t>(slot));
            if (answer.order < 0 || answer.day == day)
                return slot;
            if (answer.day < rightDays_.at(static_cast<std::size_t>(oldest)).day)
                oldest = slot;
        }
        return rightDays_.at(static_cast<std::size_t>(oldest)).day < day ? oldest : -1;
    }

    Answer newestMiss_;
    std::array<Answer, kLearntBox - kFirstBox> rightDays_{};
};

bool knownOperation(int code) {
    return std::any_of(
        std::begin(kAllOperations), std::end(kAllOperations),
        [code](const OperationFacts& facts) { return static_cast<int>(facts.operation) == code; });
}

// One read of every card of the class for what needs each problem's newest answers: a problem
// whose newest first answers, kMissedRunning of them, were all wrong, and each problem's box.
// The cards come in any order and each problem keeps only its newest few: sorting every card of
// the class by time would cost far more than reading them once.
bool readAnswers(QSqlDatabase& db, const QHash<QString, SessionPlace>& sessions,
                 QList<PupilSummary>& pupils, QString& error) {
    struct Newest {
        std::array<qint64, kMissedRunning> order{};
        std::array<bool, kMissedRunning> wrong{};
        int count = 0;
        BoxDeciders box;
    };
    std::map<std::tuple<int, int, double, double>, Newest> problems;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT session_id, number, operation, left_operand,"
                                 " right_operand, correct, problem FROM cards"));
    if (!runProgressQuery(query, QStringLiteral("cannot read the class's answers"), error))
        return false;
    // Cards of one session follow its number; no session holds this many.
    constexpr qint64 kCardsApart = 1'000'000;
    while (query.next()) {
        const auto session = sessions.find(query.value(0).toString());
        if (session == sessions.end())
            continue;
        const qint64 order = session->order * kCardsApart + query.value(1).toLongLong();
        const int operation = query.value(2).toInt();
        Newest& newest = problems[{session->pupil, operation, query.value(3).toDouble(),
                                   query.value(4).toDouble()}];
        const bool wrong = query.value(5).toInt() == 0;
        // The card's text is read only for the few answers a box keeps.
        if (session->finished.isValid() && knownOperation(operation) &&
            newest.box.wants(order, session->localDay, !wrong))
            newest.box.keep(
                {order, session->localDay, &*session, query.value(6).toString(), !wrong});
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
        newest.wrong[slot] = wrong;
    }
    for (const auto& [problem, newest] : problems) {
        const auto& [pupil, operation, left, right] = problem;
        if (newest.count == kMissedRunning &&
            std::all_of(newest.wrong.begin(), newest.wrong.end(), [](bool wrong) { return wrong; }))
            pupils[pupil].problemMissedRunning = true;
        if (const std::optional<ProblemBox> box =
                newest.box.box(static_cast<Operation>(operation), left, right))
            pupils[pupil].boxes << *box;
    }
    return true;
}

bool readCells(QSqlDatabase& db, const QHash<QString, int>& places, const QString& from,
               ClassFigures& figures, QString& error) {
    const qsizetype families = static_cast<qsizetype>(problemFamilies().size());
    figures.cells = QList<QList<FamilyCell>>(figures.pupils.size(), QList<FamilyCell>(families));
    // One row per pupil and problem, so that few rows come back however many cards there are;
    // the families are told apart here, by the engine's rules. The recent sessions come first
    // and their cards by their key (SQLite keeps a CROSS JOIN's order; PostgreSQL plans it as
    // any join).
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT s.pupil_key, c.operation, c.left_operand,"
                                 " c.right_operand, COUNT(*), SUM(c.correct)"
                                 " FROM sessions s CROSS JOIN cards c"
                                 " WHERE s.finished_utc >= ? AND s.pupil_key IS NOT NULL"
                                 " AND c.session_id = s.id"
                                 " GROUP BY s.pupil_key, c.operation, c.left_operand,"
                                 " c.right_operand"));
    query.addBindValue(from);
    if (!runProgressQuery(query, QStringLiteral("cannot read the families' answers"), error))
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

ClassFigures classRows(QSqlDatabase& db, const QDateTime& weekStartUtc, QString& error) {
    ClassFigures figures;
    const bool read = db.driverName() == QLatin1String("QPSQL")
                          ? readRowsInOneCall(db, storedTime(weekStartUtc), figures, error)
                          : readSessionCounts(db, storedTime(weekStartUtc), figures, error) &&
                                readNewestSessions(db, figures, error);
    if (!read)
        return {};
    return figures;
}

bool countClassProblems(QSqlDatabase& db, const QDateTime& cellsFromUtc, ClassFigures& figures,
                        QString& error) {
    const QHash<QString, int> places = pupilPlaces(figures);
    QHash<QString, SessionPlace> sessions;
    if (!placeSessions(db, places, sessions, error) ||
        !readAnswers(db, sessions, figures.pupils, error) ||
        !readCells(db, places, storedTime(cellsFromUtc), figures, error))
        return false;
    figures.problemsCounted = true;
    return true;
}

ClassFigures classFigures(QSqlDatabase& db, const QDateTime& weekStartUtc,
                          const QDateTime& cellsFromUtc, QString& error) {
    ClassFigures figures = classRows(db, weekStartUtc, error);
    if (!error.isEmpty() || !countClassProblems(db, cellsFromUtc, figures, error))
        return {};
    return figures;
}

} // namespace numbrook
