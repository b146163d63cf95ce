#pragma once

#include <QSet>
#include <QString>

class QSqlDatabase;

namespace numbrook {

// The newest schema version this program writes.
inline constexpr int kHistorySchemaVersion = 4;

// Creates the history's tables in an empty database, or migrates an older one forward, in one
// transaction. Returns "" on success, else what went wrong in words. Works on SQLite and
// PostgreSQL alike.
//
// sessions(id TEXT PRIMARY KEY, host, pupil, pupil_key, started_utc, finished_utc,
//          operations, smallest, largest, problems_asked, right_first, percentage, grade,
//          elapsed_seconds, finished, practice)
// cards(session_id REFERENCES sessions(id), number, problem, operation, left_operand,
//       right_operand, right_answer, first_answer, correct; PRIMARY KEY(session_id, number))
// outbox(session_id TEXT PRIMARY KEY, change_count): in the local file, the sessions changed
//          since they last reached the class server, each with the number of its latest change
//          (empty, and unused, on the server itself)
// outbox_changes(last_change): one row, the number of the latest change put in the outbox; it
//          only ever goes up, so a number once drawn is never drawn again
// Times are ISO 8601 UTC text ("2026-12-24T09:30:00Z"); operations the ticked signs in the
// order of kAllOperations ("+-x/"); a card's operation its code there; pupil_key is
// pupilKey(pupil), NULL for a session without a name; finished, practice and correct are 0 or 1.
QString prepareHistorySchema(QSqlDatabase& db);

// The names of the tables the schema makes, read from its own steps: a file holding any other
// table is not Numbrook's.
const QSet<QString>& historyTableNames();

} // namespace numbrook
