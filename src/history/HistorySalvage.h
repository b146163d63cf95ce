#pragma once

#include <QList>
#include <QSqlError>
#include <QString>
#include <QVariantList>

namespace numbrook {

// The rows of a damaged history file that still read, as their columns in the schema's order.
struct SalvagedRows {
    QList<QVariantList> sessions;
    QList<QVariantList> cards;
    QStringList outbox;
    // Whether the whole outbox was read. When part of it was lost there is no telling which
    // sessions it held, so every session goes to the class server again (the server keeps one
    // row of each).
    bool wholeOutbox = true;
};

// Every session, card and outbox row that still reads in the damaged history at `path`: first
// through SQLite, table by table, up to the first row that fails; then straight from the file's
// table pages, for the rows past a damaged page or under a damaged interior page. The file is
// only read, its journal ignored and its locks not taken: it is about to be moved aside.
SalvagedRows readWhatStillReads(const QString& path);

struct SalvageOutcome {
    bool done = false;
    QSqlError failure;     // why the fresh file could not be written (a full disk, say)
    bool notMoved = false; // the fresh file was written but the damaged one could not be moved
};

// Copies what still reads of the damaged history at `path` into a fresh file beside it, then
// moves the damaged file (and its journal) to `aside` and renames the fresh file into its place,
// so that the path always holds one or the other whole.
SalvageOutcome salvageHistoryFile(const QString& path, const QString& aside);

} // namespace numbrook
