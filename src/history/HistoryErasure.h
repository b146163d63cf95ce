#pragma once

#include "history/HistoryWriter.h"

#include <QSqlError>
#include <QString>
#include <QStringList>
#include <chrono>

class QSqlDatabase;

namespace numbrook {

// Removing a child's records, on a connection the caller opened, on the calling thread. Every
// removal is one transaction: it happens whole or not at all.

struct Forgotten {
    QStringList sessionIds; // the sessions removed
    QSqlError error;        // invalid on success; nothing was removed otherwise
};

// The sessions whose pupil has the key pupilKey(name) (an empty key forgets nothing), their
// cards and, in the local file, their outbox rows. Keys are compared as this program makes
// them, not as an older one stored them, so a name kept before the key took its present form is
// found too.
Forgotten forgetPupilInFile(QSqlDatabase& db, const QString& name);

// What the class server did with a pupil's sessions.
struct ServerForgetting {
    enum class Outcome {
        Forgotten,  // removed (possibly none were there)
        NotAllowed, // the server's role may not delete: every session kept
        Failed,     // the server did not answer or refused: every session kept
    };
    Outcome outcome = Outcome::Failed;
    int sessions = 0;
};

// On the class server: first asks whether the role may delete from both tables, so that a role
// set up for pupils (INSERT, UPDATE and SELECT only) gets a clear answer and no transaction is
// begun. `forgottenHere` are the sessions this computer just forgot: a send of one of them
// still under way is waited for and then removed too. The caller bounds the call
// (ServerDeadline).
ServerForgetting forgetPupilOnServer(QSqlDatabase& server, const QString& name,
                                     const QStringList& forgottenHere);

// Every session, card and outbox row of the local file, in one transaction. Debian's SQLite
// overwrites what it deletes (secure_delete), so the names do not linger in free pages.
QSqlError emptyHistoryFile(QSqlDatabase& db);

// The files beside the history at `path` that hold copies of its records: its side file and
// the damaged copies moved aside, with their journals. Returns those that could not be removed.
QStringList removeCopiesBeside(const QString& path);

// What a removal did, for the progress window and the command line.
struct ErasureReport {
    bool done = false; // this computer's part happened (the server's may not have)
    int sessionsHere = 0;
    bool serverSet = false;
    ServerForgetting server;
    QString text; // one line, in words
};

// Removes records through the history's own writer, so that nothing it still holds writes them
// back, and on the class server. Each call waits: never on the GUI thread.
class HistoryEraser {
public:
    HistoryEraser(HistoryWriter& writer, HistoryPlaces places)
        : writer_(writer), places_(std::move(places)) {}

    // The pupil's sessions and cards here, in the outbox and in the side file (merged into the
    // file first); then on the class server, when one is set, only where its role may delete,
    // and only once this computer's part is done.
    ErasureReport forgetPupil(const QString& name);
    // This computer's sessions, cards, outbox, side file and damaged copies. The class server
    // is not touched.
    ErasureReport deleteWholeHistory();

private:
    HistoryWriter& writer_;
    HistoryPlaces places_;
};

// How long a removal waits for the local writer to take it.
inline constexpr std::chrono::milliseconds kErasureWait{5000};

} // namespace numbrook
