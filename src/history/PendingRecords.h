#pragma once

#include "engine/SessionRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace numbrook {

// One record of the drill for the history, as the writer queues it.
struct PendingRecord {
    enum class Kind { Started, Answered, Ended, Named };
    Kind kind = Kind::Started;
    SessionRecord session; // Started, Ended
    QString sessionId;     // Answered, Named
    CardRecord card;       // Answered
    QString name;          // Named

    static PendingRecord started(const SessionRecord& session);
    static PendingRecord answered(const QString& sessionId, const CardRecord& card);
    static PendingRecord ended(const SessionRecord& session);
    static PendingRecord named(const QString& sessionId, const QString& name);

    QString sessionOf() const;
};

// The side file: the records that could not be written into the history at program end (the
// file locked, read-only, full, out of time, or the history off for the run), kept beside the
// history and merged into it at the next start. One record a line, each a JSON object; a line
// that does not read as one (the last, torn by a crash while it was written) is passed over.
// The file is the user's alone (0600); it is only ever appended to, each append synced to disk,
// under an exclusive lock on the file (flock), so that two instances never interleave.
QString pendingFileOf(const QString& historyFile); // history.sqlite.pending

QByteArray encodePendingRecord(const PendingRecord& record); // one line, '\n' at its end
std::optional<PendingRecord> decodePendingRecord(const QByteArray& line);

// Appends the records and syncs them to disk. Returns "" on success, else why not, in the
// system's words.
QString appendPendingRecords(const QString& path, const QList<PendingRecord>& records);

// The side file held for merging: while one lives (and holds the file), no other instance
// appends to the file or merges it. Once its records are in the history, clear() empties the
// file and removes it. A crash between the history's commit and clear() leaves the records to be
// merged again, which changes nothing: every record upserts by its key.
class PendingFile {
public:
    enum class State {
        Missing, // no side file: nothing to merge
        Busy,    // another instance holds it: tried again later
        Held,    // read and held
        Failed,  // it cannot be read; see problem()
    };
    explicit PendingFile(const QString& path);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    State state() const { return state_; }
    const QList<PendingRecord>& records() const { return records_; }
    // Lines that did not read as a record.
    int skippedLines() const { return skipped_; }
    QString problem() const { return problem_; }
    // Empties and removes the file; true on success.
    bool clear();

private:
    QString path_;
    int fd_ = -1;
    State state_ = State::Missing;
    QList<PendingRecord> records_;
    int skipped_ = 0;
    QString problem_;
};

} // namespace numbrook
