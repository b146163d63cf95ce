#include "progress/ProgressQueries.h"

#include "engine/NumberText.h"
#include "engine/Score.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <array>
#include <atomic>

namespace numbrook {

QString noNameLabel() {
    return QCoreApplication::translate("numbrook::ProgressQueries", "(no name)");
}

namespace {

// The filters' fixed texts; the values go in bound, in the order of bindFilter.
QString whereFilter(const PupilFilter& filter) {
    if (filter.everyone)
        return {};
    return filter.key.isNull() ? QStringLiteral(" WHERE s.pupil_key IS NULL AND s.host = ?")
                               : QStringLiteral(" WHERE s.pupil_key = ? AND s.host = ?");
}

void bindFilter(QSqlQuery& query, const PupilFilter& filter) {
    if (filter.everyone)
        return;
    if (!filter.key.isNull())
        query.addBindValue(filter.key);
    query.addBindValue(filter.host);
}

bool run(QSqlQuery& query, const QString& what, QString& error) {
    if (query.exec())
        return true;
    error = what + QStringLiteral(": ") + query.lastError().text();
    return false;
}

QDateTime utcFromText(const QString& text) {
    QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    return time.toUTC();
}

QString durationText(qint64 seconds) {
    const qint64 s = std::max<qint64>(seconds, 0);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// The columns of the table in the order of SessionTableModel::Column, as the query names them.
constexpr std::array<const char*, SessionTableModel::kColumnCount> kColumnNames{
    "id",       "finished_utc",    "pupil",          "host",        "operations",
    "smallest", "largest",         "problems_asked", "right_first", "percentage",
    "grade",    "elapsed_seconds", "finished",       "practice"};

} // namespace

QList<PupilChoice> listPupils(QSqlDatabase& db, QString& error) {
    QSqlQuery groups(db);
    groups.setForwardOnly(true);
    groups.prepare(QStringLiteral("SELECT pupil_key, host, COUNT(*) FROM sessions"
                                  " GROUP BY pupil_key, host"));
    if (!run(groups, QStringLiteral("cannot list the pupils"), error))
        return {};

    QList<PupilChoice> pupils;
    while (groups.next()) {
        PupilChoice choice;
        const QVariant key = groups.value(0);
        choice.filter = PupilFilter::pupil(key.isNull() ? QString() : key.toString(),
                                           groups.value(1).toString());
        choice.sessions = groups.value(2).toInt();
        pupils.append(choice);
    }

    // The name as it was typed last; the key folds case and blanks away.
    QSqlQuery name(db);
    name.setForwardOnly(true);
    name.prepare(QStringLiteral("SELECT pupil FROM sessions s WHERE s.pupil_key = ? AND s.host = ?"
                                " ORDER BY s.finished_utc DESC LIMIT 1"));
    for (PupilChoice& choice : pupils) {
        if (choice.filter.key.isEmpty()) {
            choice.label = noNameLabel();
            continue;
        }
        name.addBindValue(choice.filter.key);
        name.addBindValue(choice.filter.host);
        if (!run(name, QStringLiteral("cannot read a pupil's name"), error))
            return {};
        choice.name = name.next() ? name.value(0).toString().trimmed() : choice.filter.key;
        choice.label = choice.name;
    }

    for (PupilChoice& choice : pupils) {
        const bool elsewhereToo = std::any_of(pupils.begin(), pupils.end(), [&](const auto& other) {
            return other.filter.key == choice.filter.key &&
                   other.filter.key.isNull() == choice.filter.key.isNull() &&
                   other.filter.host != choice.filter.host;
        });
        if (elsewhereToo)
            choice.label += QStringLiteral(" (") + choice.filter.host + QLatin1Char(')');
    }
    std::sort(pupils.begin(), pupils.end(), [](const PupilChoice& a, const PupilChoice& b) {
        const bool aNamed = !a.filter.key.isEmpty();
        const bool bNamed = !b.filter.key.isEmpty();
        if (aNamed != bNamed)
            return aNamed;
        const int byName = a.label.localeAwareCompare(b.label);
        return byName != 0 ? byName < 0 : a.filter.host < b.filter.host;
    });
    return pupils;
}

QList<ChartPoint> chartPoints(QSqlDatabase& db, const PupilFilter& filter, int limit,
                              QString& error) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT s.finished_utc, s.percentage FROM sessions s") +
                  whereFilter(filter) + QStringLiteral(" ORDER BY s.finished_utc DESC LIMIT ?"));
    bindFilter(query, filter);
    query.addBindValue(limit);
    if (!run(query, QStringLiteral("cannot read the percentages"), error))
        return {};
    QList<ChartPoint> points;
    while (query.next()) {
        const QDateTime finished = utcFromText(query.value(0).toString());
        if (finished.isValid())
            points.append({finished, query.value(1).toDouble()});
    }
    std::reverse(points.begin(), points.end());
    return points;
}

QList<MissedProblem> missedProblems(QSqlDatabase& db, const PupilFilter& filter, int limit,
                                    QString& error) {
    const QString from =
        filter.everyone ? QStringLiteral(" FROM cards c")
                        : QStringLiteral(" FROM sessions s JOIN cards c ON c.session_id = s.id");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT c.problem, c.operation, c.left_operand, c.right_operand,"
                                 " COUNT(*) AS asked, SUM(1 - c.correct) AS missed") +
                  from + whereFilter(filter) +
                  QStringLiteral(" GROUP BY c.operation, c.left_operand, c.right_operand, c.problem"
                                 " HAVING SUM(1 - c.correct) > 0"
                                 " ORDER BY missed DESC, asked ASC, c.problem ASC LIMIT ?"));
    bindFilter(query, filter);
    query.addBindValue(limit);
    if (!run(query, QStringLiteral("cannot read the missed problems"), error))
        return {};
    QList<MissedProblem> missed;
    while (query.next()) {
        MissedProblem problem;
        problem.problem = query.value(0).toString();
        problem.operation = static_cast<Operation>(query.value(1).toInt());
        problem.left = query.value(2).toDouble();
        problem.right = query.value(3).toDouble();
        problem.timesAsked = query.value(4).toInt();
        problem.timesMissed = query.value(5).toInt();
        missed.append(problem);
    }
    return missed;
}

MissedRead readMissedProblemsApart(const QString& connectionName, const PupilFilter& filter,
                                   int limit) {
    static std::atomic<int> clones{0};
    const QString name = QStringLiteral("numbrook-progress-count-%1").arg(++clones);
    MissedRead read;
    {
        QSqlDatabase db = QSqlDatabase::cloneDatabase(connectionName, name);
        if (!db.open())
            read.error =
                QStringLiteral("cannot read the missed problems: ") + db.lastError().text();
        else
            read.problems = missedProblems(db, filter, limit, read.error);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return read;
}

QString nameSessions(QSqlDatabase& db, const QStringList& sessionIds, const QString& name) {
    const QString typed = storedName(name);
    if (typed.isEmpty())
        return QCoreApplication::translate("numbrook::ProgressQueries", "Type a name first.");
    if (!db.transaction())
        return QCoreApplication::translate("numbrook::ProgressQueries",
                                           "The history cannot be changed: ") +
               db.lastError().text();
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE sessions SET pupil = ?, pupil_key = ?"
                                  " WHERE id = ? AND pupil_key IS NULL"));
    for (const QString& id : sessionIds) {
        update.addBindValue(typed);
        update.addBindValue(pupilKey(typed));
        update.addBindValue(id);
        if (!update.exec()) {
            const QString problem = QCoreApplication::translate("numbrook::ProgressQueries",
                                                                "The name could not be given: ") +
                                    update.lastError().text();
            db.rollback();
            return problem;
        }
    }
    if (!db.commit())
        return QCoreApplication::translate("numbrook::ProgressQueries",
                                           "The name could not be given: ") +
               db.lastError().text();
    return {};
}

SessionTableModel::SessionTableModel(QSqlDatabase db, QObject* parent)
    : QSqlQueryModel(parent), db_(std::move(db)) {}

QString SessionTableModel::show(const PupilFilter& filter) {
    filter_ = filter;
    return select();
}

void SessionTableModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= kColumnCount)
        return;
    sortColumn_ = column;
    sortOrder_ = order;
    select();
}

QString SessionTableModel::select() {
    const QString direction =
        sortOrder_ == Qt::AscendingOrder ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    QStringList columns;
    for (const char* name : kColumnNames)
        columns << QStringLiteral("s.") + QLatin1String(name);
    QSqlQuery query(db_);
    query.prepare(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM sessions s") + whereFilter(filter_) +
                  QStringLiteral(" ORDER BY s.") +
                  QLatin1String(kColumnNames[static_cast<std::size_t>(sortColumn_)]) + direction +
                  QStringLiteral(", s.id") + direction);
    bindFilter(query, filter_);
    problem_.clear();
    if (!run(query, QStringLiteral("cannot read the sessions"), problem_)) {
        clear();
        return problem_;
    }
    setQuery(std::move(query));
    return {};
}

QVariant SessionTableModel::data(const QModelIndex& index, int role) const {
    const QVariant value = QSqlQueryModel::data(index, role);
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return value;
    const QVariant raw = QSqlQueryModel::data(index, Qt::DisplayRole);
    switch (index.column()) {
    case kFinished: {
        const QDateTime finished = utcFromText(raw.toString());
        return finished.isValid()
                   ? finished.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                   : raw.toString();
    }
    case kPupil:
        return raw.isNull() || raw.toString().trimmed().isEmpty() ? noNameLabel()
                                                                  : raw.toString().trimmed();
    case kSmallest:
    case kLargest:
        return plainDecimal(raw.toDouble());
    case kPercentage:
        return percentText(raw.toDouble() / 100);
    case kTime:
        return durationText(raw.toLongLong());
    case kCompleted:
        return raw.toInt()
                   ? QCoreApplication::translate("numbrook::ProgressQueries", "yes")
                   : QCoreApplication::translate("numbrook::ProgressQueries", "no, left early");
    case kPractice:
        return raw.toInt() ? QCoreApplication::translate("numbrook::ProgressQueries", "practice")
                           : QString();
    default:
        return raw;
    }
}

QVariant SessionTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // A first click sorts the newest sessions, and the smallest numbers, first.
    if (orientation == Qt::Horizontal && role == Qt::InitialSortOrderRole)
        return static_cast<int>(section == kFinished ? Qt::DescendingOrder : Qt::AscendingOrder);
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QSqlQueryModel::headerData(section, orientation, role);
    static const std::array<const char*, kColumnCount> headers{
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "Id"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "Finished"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "Pupil"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "Computer"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "Operations"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "From"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "To"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "Asked"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "Right"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "Percent"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "Grade"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "Time"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "Complete"),
        QT_TRANSLATE_NOOP("numbrook::SessionTableModel", "Kind")};
    if (section < 0 || section >= kColumnCount)
        return {};
    return QCoreApplication::translate("numbrook::SessionTableModel",
                                       headers[static_cast<std::size_t>(section)]);
}

} // namespace numbrook
