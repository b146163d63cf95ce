#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;
class QSqlError;

namespace numbrook {

// Where this computer keeps its history: history.sqlite in the user's data folder.
QString defaultHistoryFile();

struct OpenOutcome {
    bool open = false;
    // What went wrong, or what was done about it, in words for the pupil or teacher; "" when
    // all went well.
    QString problem;
    // The file may not be used at all in this run (a link, a pipe or a device stands at the
    // path, it holds another program's database, or a newer Numbrook's): trying it again would
    // change nothing.
    bool offForTheRun = false;
};

// Whether the caller already met damage in the file (a write that SQLite refused as corrupt),
// which the check at open may not see.
enum class KnownDamage { None, MetByAWrite };

// Opens (creating it and its folder on first use) the SQLite history file at `path` under
// `connectionName`, on the calling thread, and prepares its schema.
//
// Only a plain file is used: a link (dangling or not), a pipe, a device or a folder at the path
// or at its journal's turns the history off for the run, and so does a database holding tables
// that are not Numbrook's, which is left exactly as it is. A new file is made 0600 in a folder
// made 0700; in the user's own data folder (defaultHistoryFile()) a folder or file found looser
// is tightened to those modes, anywhere else modes are left as they were set.
//
// A damaged file (PRAGMA quick_check, or `damage`) is not given up: every session, card and
// outbox row that still reads is copied into a fresh file built beside it, the damaged file and
// its journal are moved aside as history.sqlite.damaged-<date>T<time>, and the fresh file takes
// its place in one rename; the outcome says so. SQLite's default rollback journal is kept: it is
// the one that is safe on the network home folders schools use.
OpenOutcome openLocalHistory(const QString& connectionName, const QString& path,
                             KnownDamage damage = KnownDamage::None);

// The damaged copies moved aside from the history at `path`, oldest first, as full paths.
QStringList movedAsideCopies(const QString& path);

// What a failed step on the local file means for the record it was writing.
enum class LocalFailure {
    Damaged, // the file is damaged: opened afresh (which moves it aside) and the record written
             // again
    Waits,   // locked, full, read-only for now: the record waits and is tried again
    Refused, // the file refuses this record for good
};

// The one table of SQLite's result codes: CORRUPT and NOTADB are damage; BUSY, LOCKED,
// READONLY, IOERR, FULL and CANTOPEN wait; anything else refuses the record.
LocalFailure classifyLocalFailure(const QSqlError& error);

// A failed step on the local file in words, one for each code of the table (the driver's own
// words for any other).
QString localProblem(const QString& path, const QSqlError& error);

// Whether a failed step may succeed when tried again later: classifyLocalFailure says Waits.
bool mayPassLater(const QSqlError& error);

} // namespace numbrook
