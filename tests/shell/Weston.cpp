#include "Weston.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace numbrook::testing {

namespace {

QString run(const QString& program, const QStringList& arguments, const QString& folder = {}) {
    QProcess tool;
    tool.setWorkingDirectory(folder);
    tool.start(program, arguments);
    if (!tool.waitForFinished(10000)) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// "(x1, y1) -> (x2, y2)", the far corner outside the rectangle.
QRect rectFrom(const QRegularExpressionMatch& m, int first) {
    const auto at = [&](int i) { return m.captured(first + i).toInt(); };
    return QRect(QPoint(at(0), at(1)), QPoint(at(2) - 1, at(3) - 1));
}

} // namespace

WestonScene WestonScene::read() {
    static const QRegularExpression output(QStringLiteral(R"(^Output \d+ )"));
    static const QRegularExpression view(QStringLiteral(
        R"(^\s*View \d+ \(role ([^,]+), PID (\d+), surface ID \d+, (.*), 0x[0-9a-f]+\):$)"));
    static const QRegularExpression position(
        QStringLiteral(R"(^\s*position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\))"));
    static const QRegularExpression opaque(
        QStringLiteral(R"(^\s*\[opaque: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)\])"));

    WestonScene scene;
    bool inOutput = false;
    bool inView = false;
    const QString text = run(QStringLiteral("weston-debug"), {QStringLiteral("scene-graph")});
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (output.match(line).hasMatch()) {
            inOutput = scene.output.isNull();
            inView = false;
        } else if (const QRegularExpressionMatch m = view.match(line); m.hasMatch()) {
            scene.views.push_back(
                {m.captured(1), m.captured(2).toLongLong(), m.captured(3), {}, {}});
            inOutput = false;
            inView = true;
        } else if (const QRegularExpressionMatch m = position.match(line); m.hasMatch()) {
            if (inOutput)
                scene.output = rectFrom(m, 1);
            else if (inView)
                scene.views.back().rect = rectFrom(m, 1);
        } else if (const QRegularExpressionMatch m = opaque.match(line); m.hasMatch() && inView) {
            scene.views.back().opaque = rectFrom(m, 1);
        } else if (line.contains(QLatin1String("[fully opaque]")) && inView) {
            scene.views.back().opaque = scene.views.back().rect;
        }
    }
    return scene;
}

std::vector<WestonView> WestonScene::windowsOf(qint64 pid) const {
    std::vector<WestonView> found;
    for (const WestonView& v : views)
        if (v.pid == pid && v.role == QLatin1String("xdg_toplevel"))
            found.push_back(v);
    return found;
}

bool WestonScene::coveredAbove(const WestonView& view) const {
    for (const WestonView& v : views) {
        if (v.pid == view.pid && v.description == view.description && v.rect == view.rect)
            return false; // reached the view itself: the rest lies below it
        if (v.role == QLatin1String("xdg_toplevel") && v.rect.intersects(view.rect))
            return true;
    }
    return false;
}

WestonProtocol::WestonProtocol() : path_(folder_.filePath(QStringLiteral("proto.log"))) {
    log_.start(QStringLiteral("weston-debug"),
               {QStringLiteral("--output"), path_, QStringLiteral("proto")});
    log_.waitForStarted(5000);
}

WestonProtocol::~WestonProtocol() {
    log_.kill();
    log_.waitForFinished(5000);
}

void WestonProtocol::update() {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(readUpTo_))
        return;
    const QByteArray more = file.readAll();
    readUpTo_ += more.size();
    pending_ += more;
    for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
        take(QString::fromUtf8(pending_.left(end)));
        pending_.remove(0, end + 1);
    }
}

void WestonProtocol::take(const QString& line) {
    static const QRegularExpression message(
        QStringLiteral(R"(\] client (0x[0-9a-f]+) (rq|ev) (\w+)@(\d+)\.(\w+)\((.*)\)$)"));
    static const QRegularExpression number(QStringLiteral(R"(@(\d+))"));
    const QRegularExpressionMatch m = message.match(line);
    if (!m.hasMatch())
        return;
    ++messages_;
    recent_ << line;
    if (recent_.size() > 20)
        recent_.removeFirst();
    Client& client = clients_[m.captured(1)];
    const QString object = m.captured(3);
    const int id = m.captured(4).toInt();
    const QString request = m.captured(5);
    const QString arguments = m.captured(6);
    QList<int> ids;
    for (const QRegularExpressionMatch& n : number.globalMatch(arguments))
        ids << n.captured(1).toInt();

    if (object == QLatin1String("xdg_wm_base") && request == QLatin1String("get_xdg_surface") &&
        ids.size() == 2) {
        client.surfaceOfXdgSurface[ids[0]] = ids[1];
    } else if (object == QLatin1String("xdg_surface") && request == QLatin1String("get_toplevel") &&
               ids.size() == 1) {
        client.surfaceOfToplevel[ids[0]] = client.surfaceOfXdgSurface.value(id);
    } else if (object == QLatin1String("xdg_toplevel") && request == QLatin1String("set_title")) {
        QString caption = arguments.mid(1, arguments.size() - 2);
        client.captionOfSurface[client.surfaceOfToplevel.value(id)] = caption;
    } else if (object == QLatin1String("wl_surface") && request == QLatin1String("destroy")) {
        client.captionOfSurface.remove(id);
    } else if (object == QLatin1String("wl_keyboard") && request == QLatin1String("enter") &&
               !ids.isEmpty()) {
        client.keyboardSurface = ids[0];
    } else if (object == QLatin1String("wl_keyboard") && request == QLatin1String("leave")) {
        client.keyboardSurface = 0;
    } else if (object == QLatin1String("wl_pointer") && request == QLatin1String("button")) {
        ++buttonEvents_;
    } else if (object == QLatin1String("xdg_toplevel") &&
               (request == QLatin1String("set_minimized") ||
                request == QLatin1String("set_maximized") ||
                request == QLatin1String("set_fullscreen"))) {
        ++windowStateRequests_;
    }
}

QString WestonProtocol::clientWithWindow(const QString& caption) const {
    for (auto c = clients_.begin(); c != clients_.end(); ++c)
        if (c->captionOfSurface.values().contains(caption))
            return c.key();
    return {};
}

QString WestonProtocol::keyboardFocus(const QString& client) const {
    const Client found = clients_.value(client);
    return found.keyboardSurface ? found.captionOfSurface.value(found.keyboardSurface) : QString();
}

QString WestonProtocol::tail() const {
    return recent_.join(QLatin1Char('\n'));
}

QImage westonScreenshot() {
    QTemporaryDir folder;
    run(QStringLiteral("weston-screenshooter"), {}, folder.path());
    const QStringList pictures = QDir(folder.path()).entryList({QStringLiteral("*.png")});
    return pictures.size() == 1 ? QImage(QDir(folder.path()).filePath(pictures.front())) : QImage();
}

} // namespace numbrook::testing
