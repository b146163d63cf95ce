#include "SilentPrintServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace numbrook::testing {

namespace {

// Closes with a reset rather than an orderly end, so the client's read fails at once.
void reset(int socket) {
    const linger abort{1, 0};
    setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    close(socket);
}

} // namespace

SilentPrintServer::SilentPrintServer() {
    if (pipe(wake_) != 0)
        return;
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener < 0 ||
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 64) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener >= 0)
            close(listener);
        return;
    }
    listener_ = listener;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

SilentPrintServer::~SilentPrintServer() {
    if (thread_.joinable()) {
        tell('q');
        thread_.join();
    }
    if (listener_ >= 0)
        close(listener_);
    for (const int end : wake_) {
        if (end >= 0)
            close(end);
    }
}

QByteArray SilentPrintServer::address() const {
    return "127.0.0.1:" + QByteArray::number(port_);
}

void SilentPrintServer::tell(char command) {
    if (wake_[1] >= 0)
        (void)!write(wake_[1], &command, 1);
}

void SilentPrintServer::serve() {
    std::vector<int> held;
    bool silent = true;
    for (;;) {
        pollfd watched[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(watched, 2, -1) < 0)
            continue;
        if (watched[1].revents & POLLIN) {
            char command = 0;
            if (read(wake_[0], &command, 1) != 1 || command == 'q')
                break;
            silent = command == 's';
            if (!silent) {
                for (const int connection : held)
                    reset(connection);
                held.clear();
            }
        }
        if (watched[0].revents & POLLIN) {
            const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;
            ++taken_;
            if (silent)
                held.push_back(connection);
            else
                reset(connection);
        }
    }
    for (const int connection : held)
        reset(connection);
}

} // namespace numbrook::testing
