#pragma once

#include <chrono>
#include <memory>

class QSqlDatabase;

namespace numbrook {

// Bounds one call on a class-server connection from the client's side. Qt's PostgreSQL driver
// has no asynchronous call, and a server whose backend is stopped answers neither its own
// statement_timeout nor (the kernel answering for it) keepalives, so a statement could wait
// for ever. While a ServerDeadline lives, a watchdog waits for it; once `limit` has passed it
// asks the server to cancel the statement (PQcancel), and when the call is still not back a
// moment later it shuts the connection's socket, so that the blocked call returns with an
// error. The connection is then broken and must be closed by its owner.
//
// Make one around each statement or transaction, on the thread that runs it, and destroy it
// before the connection is closed. On any other driver (SQLite) it does nothing.
class ServerDeadline {
public:
    ServerDeadline(const QSqlDatabase& db, std::chrono::milliseconds limit);
    ~ServerDeadline();
    ServerDeadline(const ServerDeadline&) = delete;
    ServerDeadline& operator=(const ServerDeadline&) = delete;

    // Whether the watchdog had to break the call off.
    bool expired() const;

    struct Watch;

private:
    std::shared_ptr<Watch> watch_;
};

// How long a cancelled call is given to come back before its connection is shut.
inline constexpr std::chrono::milliseconds kCancelGrace{500};

} // namespace numbrook
