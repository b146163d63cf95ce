#pragma once

#include <QString>
#include <chrono>
#include <functional>

class QSqlDatabase;

namespace numbrook {

// What the progress window's reader needs of the history to read the class record on a thread of
// its own: the history (src/history) provides it, the history module hands it over, and the
// window never includes the history itself. Every call runs on the calling thread, which is
// the reader's, and may be made from several threads at once.
class HistoryAccess {
public:
    struct Opening {
        bool open = false;
        QString problem; // in words; may be set on an open connection (what was done to the file)
    };

    virtual ~HistoryAccess() = default;

    // Opens the class server under `connectionName` when one is set. Not open with no problem:
    // none is set. A server that does not answer counts as not open.
    virtual Opening openClassServer(const QString& connectionName) const = 0;
    // Opens this computer's file under `connectionName`.
    virtual Opening openThisComputer(const QString& connectionName) const = 0;
    // Runs `call`, one call on `db`, within the class server's deadline; whether the deadline ran
    // out (the call then comes back with an error, and the connection is to be closed). On this
    // computer's file it only runs the call.
    virtual bool runWithinDeadline(const QSqlDatabase& db,
                                   const std::function<void()>& call) const = 0;
    // The longest a call made through runWithinDeadline can take.
    virtual std::chrono::milliseconds longestCall() const = 0;
};

} // namespace numbrook
