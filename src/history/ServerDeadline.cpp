#include "history/ServerDeadline.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <condition_variable>
#include <cstring>
#include <libpq-fe.h>
#include <mutex>
#include <sys/socket.h>
#include <thread>

namespace numbrook {

namespace {

PGconn* connectionOf(const QSqlDatabase& db) {
    if (!db.isValid() || db.driverName() != QLatin1String("QPSQL") || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The driver hands its connection out as a pointer to libpq's struct; Qt 6.4 names the
    // type by the struct ("pg_conn*"), its documentation by the typedef.
    if (!handle.isValid() || !handle.typeName() ||
        (std::strcmp(handle.typeName(), "pg_conn*") != 0 &&
         std::strcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(handle.constData());
}

} // namespace

struct ServerDeadline::Watch {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool expired = false;
    std::thread thread;
};

ServerDeadline::ServerDeadline(const QSqlDatabase& db, std::chrono::milliseconds limit) {
    PGconn* connection = connectionOf(db);
    if (!connection)
        return;
    // Everything the watchdog needs is taken here, on the owner's thread: it never touches the
    // connection itself while the owner uses it.
    PGcancel* cancel = PQgetCancel(connection);
    const int socket = PQsocket(connection);
    watch_ = std::make_shared<Watch>();
    watch_->thread = std::thread([watch = watch_, cancel, socket, limit] {
        std::unique_lock lock(watch->mutex);
        if (watch->done.wait_for(lock, limit, [&] { return watch->finished; })) {
            if (cancel)
                PQfreeCancel(cancel);
            return;
        }
        watch->expired = true;
        // The cancel request is a connection of its own to the server, and libpq gives it no
        // time limit: a host that never answers would hold it for ever. It goes on a thread of
        // its own, with its own copy of what it needs.
        if (cancel) {
            std::thread([cancel] {
                char reason[256];
                PQcancel(cancel, reason, sizeof reason);
                PQfreeCancel(cancel);
            }).detach();
        }
        if (watch->done.wait_for(lock, kCancelGrace, [&] { return watch->finished; }))
            return;
        // The owner is still inside its call, so the socket is still the connection's: shutting
        // it wakes the blocked read with an error.
        if (socket >= 0)
            ::shutdown(socket, SHUT_RDWR);
    });
}

ServerDeadline::~ServerDeadline() {
    if (!watch_)
        return;
    {
        std::lock_guard lock(watch_->mutex);
        watch_->finished = true;
    }
    watch_->done.notify_all();
    watch_->thread.join();
}

bool ServerDeadline::expired() const {
    if (!watch_)
        return false;
    std::lock_guard lock(watch_->mutex);
    return watch_->expired;
}

} // namespace numbrook
