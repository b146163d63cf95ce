#include "history/HistorySchema.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace numbrook {

namespace {

// Each step takes the schema from version i to i + 1.
const QStringList& migrationSteps() {
    static const QStringList steps = {
        // 0 -> 1
        QStringLiteral("CREATE TABLE sessions ("
                       " id TEXT PRIMARY KEY,"
                       " host TEXT NOT NULL,"
                       " pupil TEXT,"
                       " pupil_key TEXT,"
                       " started_utc TEXT NOT NULL,"
                       " finished_utc TEXT NOT NULL,"
                       " operations TEXT NOT NULL,"
                       " smallest DOUBLE PRECISION NOT NULL,"
                       " largest DOUBLE PRECISION NOT NULL,"
                       " problems_asked INTEGER NOT NULL,"
                       " right_first INTEGER NOT NULL,"
                       " percentage DOUBLE PRECISION NOT NULL,"
                       " grade TEXT NOT NULL,"
                       " elapsed_seconds BIGINT NOT NULL,"
                       " finished INTEGER NOT NULL,"
                       " practice INTEGER NOT NULL)"
                       ";CREATE TABLE cards ("
                       " session_id TEXT NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,"
                       " number INTEGER NOT NULL,"
                       " problem TEXT NOT NULL,"
                       " operation INTEGER NOT NULL,"
                       " left_operand DOUBLE PRECISION NOT NULL,"
                       " right_operand DOUBLE PRECISION NOT NULL,"
                       " right_answer DOUBLE PRECISION NOT NULL,"
                       " first_answer DOUBLE PRECISION,"
                       " correct INTEGER NOT NULL,"
                       " PRIMARY KEY (session_id, number))"
                       ";CREATE INDEX sessions_by_pupil ON sessions (pupil_key, finished_utc)"
                       ";CREATE INDEX sessions_by_time ON sessions (finished_utc)"),
        // 1 -> 2: the sessions changed since they last reached the class server
        QStringLiteral("CREATE TABLE outbox (session_id TEXT PRIMARY KEY)"),
        // 2 -> 3: the problems missed most often are counted from this index alone, without
        // reading or sorting the cards themselves.
        QStringLiteral("CREATE INDEX cards_by_problem ON cards"
                       " (operation, left_operand, right_operand, problem, correct)"),
        // 3 -> 4: each outbox row carries the number of the change that put it there, drawn
        // from one counter for the whole file that only ever goes up; a sender removes the row
        // only while it still holds the change it sent, so a later change is sent again. Rows
        // from before count as change 0.
        QStringLiteral("ALTER TABLE outbox ADD COLUMN change_count BIGINT NOT NULL DEFAULT 0"
                       ";CREATE TABLE outbox_changes (last_change BIGINT NOT NULL)"
                       ";INSERT INTO outbox_changes (last_change) VALUES (0)"),
    };
    return steps;
}

QString failure(const QString& what, const QSqlError& error) {
    const QString code = error.nativeErrorCode();
    return what + QStringLiteral(": ") + error.text() +
           (code.isEmpty() ? QString() : QStringLiteral(" (") + code + QLatin1Char(')'));
}

// Starts the update so that a second program updating the same history at the same moment
// waits for this one rather than failing halfway: SQLite takes its write lock at once, and the
// server locks the version table against every other updater.
QSqlError beginUpdate(QSqlDatabase& db) {
    QSqlQuery query(db);
    if (db.driverName() == QLatin1String("QSQLITE"))
        return query.exec(QStringLiteral("BEGIN IMMEDIATE")) ? QSqlError() : query.lastError();
    if (!db.transaction())
        return db.lastError();
    if (!query.exec(QStringLiteral("LOCK TABLE schema_version IN SHARE ROW EXCLUSIVE MODE"))) {
        const QSqlError error = query.lastError();
        db.rollback();
        return error;
    }
    return {};
}

struct StoredVersion {
    bool read = false;
    int version = 0;
    bool hasRow = false;
    QSqlError error;
};

StoredVersion storedVersion(QSqlDatabase& db) {
    QSqlQuery query(db);
    StoredVersion stored;
    if (!query.exec(QStringLiteral("SELECT version FROM schema_version"))) {
        stored.error = query.lastError();
        return stored;
    }
    stored.read = true;
    if (query.next()) {
        stored.version = query.value(0).toInt();
        stored.hasRow = true;
    }
    return stored;
}

} // namespace

const QSet<QString>& historyTableNames() {
    static const QSet<QString> names = [] {
        QSet<QString> found{QStringLiteral("schema_version")};
        static const QRegularExpression created(QStringLiteral("CREATE TABLE (\\w+)"));
        for (const QString& step : migrationSteps())
            for (const QRegularExpressionMatch& match : created.globalMatch(step))
                found.insert(match.captured(1));
        return found;
    }();
    return names;
}

QString prepareHistorySchema(QSqlDatabase& db) {
    QSqlQuery query(db);
    // Read before anything is made: a class server's pupils' role may not make tables, not even
    // one that is already there (PostgreSQL checks that right before it looks), and finds the
    // teacher's tables ready.
    StoredVersion stored = storedVersion(db);
    if (!stored.read) {
        if (!query.exec(QStringLiteral(
                "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)")))
            return failure(QStringLiteral("cannot create the schema version table"),
                           query.lastError());
        stored = storedVersion(db);
    }
    if (!stored.read)
        return failure(QStringLiteral("cannot read the schema version"), stored.error);
    const auto newer = [](int version) {
        return QStringLiteral("the history was written by a newer Numbrook (schema %1)")
            .arg(version);
    };
    if (stored.version > kHistorySchemaVersion)
        return newer(stored.version);
    if (stored.version == kHistorySchemaVersion)
        return {};

    if (const QSqlError begun = beginUpdate(db); begun.isValid())
        return failure(QStringLiteral("cannot start the schema update"), begun);
    // Read again under the lock: another program may have updated it meanwhile.
    stored = storedVersion(db);
    if (!stored.read || stored.version >= kHistorySchemaVersion) {
        db.rollback();
        if (!stored.read)
            return failure(QStringLiteral("cannot read the schema version"), stored.error);
        return stored.version > kHistorySchemaVersion ? newer(stored.version) : QString();
    }
    const int version = stored.version;
    const bool hasRow = stored.hasRow;
    const QStringList& steps = migrationSteps();
    for (int step = version; step < kHistorySchemaVersion; ++step) {
        for (const QString& statement :
             steps.at(step).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (!query.exec(statement)) {
                const QString problem =
                    failure(QStringLiteral("cannot update the schema"), query.lastError());
                db.rollback();
                return problem;
            }
        }
    }
    query.prepare(hasRow ? QStringLiteral("UPDATE schema_version SET version = ?")
                         : QStringLiteral("INSERT INTO schema_version (version) VALUES (?)"));
    query.addBindValue(kHistorySchemaVersion);
    if (!query.exec()) {
        const QString problem =
            failure(QStringLiteral("cannot record the schema version"), query.lastError());
        db.rollback();
        return problem;
    }
    if (!db.commit())
        return failure(QStringLiteral("cannot finish the schema update"), db.lastError());
    return {};
}

} // namespace numbrook
