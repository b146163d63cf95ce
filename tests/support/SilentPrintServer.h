#pragma once

#include <QByteArray>
#include <atomic>
#include <thread>

namespace numbrook::testing {

// A print server that takes every connection on 127.0.0.1 and never says a word, as a server
// that hangs or a network that swallows the answers looks to a client. Point CUPS_SERVER at
// address() and a CUPS client waits on it for a minute per request.
//
// hangUp() lets the clients go: held connections are reset, and new ones are reset as they
// come, so a client that was waiting fails at once. goSilent() returns to holding them.
class SilentPrintServer {
public:
    SilentPrintServer();
    ~SilentPrintServer();
    SilentPrintServer(const SilentPrintServer&) = delete;
    SilentPrintServer& operator=(const SilentPrintServer&) = delete;

    bool isListening() const { return listener_ >= 0; }
    QByteArray address() const; // "127.0.0.1:port"
    int connectionsTaken() const { return taken_; }

    void hangUp() { tell('h'); }
    void goSilent() { tell('s'); }

private:
    void tell(char command);
    void serve();

    int listener_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
    std::atomic<int> taken_{0};
    std::thread thread_;
};

} // namespace numbrook::testing
