#pragma once

#include <QString>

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
    // The file may not be used at all in this run (it belongs to another program): trying it
    // again would change nothing.
    bool offForTheRun = false;
};

// Opens (creating it and its folder on first use) the SQLite history file at `path` under
// `connectionName`, on the calling thread, and prepares its schema. A file that is not a
// database, or a damaged one, is moved aside with the date and time in its name and a fresh
// one started; the outcome says so. SQLite's default rollback journal is kept: it is the one
// that is safe on the network home folders schools use.
OpenOutcome openLocalHistory(const QString& connectionName, const QString& path);

// A failed step on the local file in words: locked by another program, a folder that may not
// be written, a full disk, or the driver's own words.
QString localProblem(const QString& path, const QSqlError& error);

// What a failed step on the local file means for the record it was writing.
enum class LocalFailure {
    Damaged, // the file is damaged: opened afresh (which moves it aside) and the record written again
    Waits,   // locked, full, read-only for now: the record waits and is tried again
    Refused, // the file refuses this record for good
};
LocalFailure classifyLocalFailure(const QSqlError& error);

// Whether a failed step may succeed when tried again later (a lock, a full disk, a folder that
// cannot be written for now), rather than failing the same way for ever.
bool mayPassLater(const QSqlError& error);

} // namespace numbrook
