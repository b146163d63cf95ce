#pragma once

#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <vector>

namespace numbrook::testing {

// One surface on the compositor's screen, as its scene graph lists it.
struct WestonView {
    QString role;        // "xdg_toplevel" for a window
    qint64 pid = 0;      // of the client that owns it
    QString description; // for a window: top-level window 'caption' of application id
    QRect rect;          // on the output
    QRect opaque;        // the part the client declared opaque, for a Qt window its contents
};

// The scene graph of the compositor named by WAYLAND_DISPLAY (weston-debug scene-graph), views
// in stacking order, top first.
struct WestonScene {
    QRect output;
    std::vector<WestonView> views;

    static WestonScene read();
    std::vector<WestonView> windowsOf(qint64 pid) const;
    // Whether a window of another client, or another window of the same one, lies over any
    // part of the view.
    bool coveredAbove(const WestonView& view) const;
};

// The compositor's record of every protocol message (weston-debug proto), read as it comes:
// which surfaces a client made windows of, with which captions, and where its keyboard is.
class WestonProtocol {
public:
    WestonProtocol();
    ~WestonProtocol();
    WestonProtocol(const WestonProtocol&) = delete;
    WestonProtocol& operator=(const WestonProtocol&) = delete;

    bool isRunning() const { return log_.state() == QProcess::Running; }

    // Reads what has come in so far.
    void update();
    // The client that captioned a window so, or empty.
    QString clientWithWindow(const QString& caption) const;
    // The caption of the window that has the client's keyboard focus, or empty.
    QString keyboardFocus(const QString& client) const;
    // Pointer buttons pressed or released, in any client.
    int buttonEvents() const { return buttonEvents_; }
    // Requests by any client to minimise, maximise or fill the output with a window.
    int windowStateRequests() const { return windowStateRequests_; }
    // Messages read so far; the log is live once any has come in.
    int messages() const { return messages_; }
    QString tail() const;

private:
    struct Client {
        QMap<int, int> surfaceOfXdgSurface;
        QMap<int, int> surfaceOfToplevel;
        QMap<int, QString> captionOfSurface;
        int keyboardSurface = 0;
    };

    void take(const QString& line);

    // The compositor writes the log straight into this file: a pipe that nobody empties
    // would hold the compositor up.
    QTemporaryDir folder_;
    QString path_;
    qint64 readUpTo_ = 0;
    QProcess log_;
    QByteArray pending_;
    QStringList recent_;
    QMap<QString, Client> clients_;
    int buttonEvents_ = 0;
    int windowStateRequests_ = 0;
    int messages_ = 0;
};

// A picture of the compositor's output (weston-screenshooter), or a null image.
QImage westonScreenshot();

} // namespace numbrook::testing
