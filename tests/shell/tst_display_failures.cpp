// The built program started where no window system answers: it says so in one line and ends
// with code 1, whatever Qt would have done in its place (print a plea to reinstall and abort).

#include "RealProgram.h"
#include "SkipOutsideCi.h"
#include "XWindows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace numbrook::testing;

namespace {

// An X server of the test's own, which can be made to stop answering.
class PrivateXServer {
public:
    PrivateXServer() {
        // -displayfd 1: the server picks a free display number and prints it when it is ready.
        server_.start(QStringLiteral("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"),
                       QStringLiteral("-noreset"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                       QStringLiteral("1024x768x24")});
        if (!server_.waitForStarted(5000))
            return;
        QByteArray number;
        while (!number.endsWith('\n') && server_.waitForReadyRead(5000))
            number += server_.readAllStandardOutput();
        if (number.trimmed().isEmpty())
            return;
        display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }
    ~PrivateXServer() {
        resume();
        server_.terminate();
        if (!server_.waitForFinished(5000))
            server_.kill();
    }

    QString display() const { return display_; }
    void pause() { ::kill(static_cast<pid_t>(server_.processId()), SIGSTOP); }
    void resume() {
        if (server_.state() == QProcess::Running)
            ::kill(static_cast<pid_t>(server_.processId()), SIGCONT);
    }

private:
    QProcess server_;
    QString display_;
};

sockaddr_un socketAddress(const QString& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (name.size() < qsizetype(sizeof address.sun_path))
        std::memcpy(address.sun_path, name.constData(), name.size() + 1);
    return address;
}

// A socket at the path, bound and, when listening, taking connections that nobody ever reads:
// a compositor that hangs. Not listening, it is the socket file a compositor that died leaves
// behind. Returns the socket, or -1.
int socketAt(const QString& path, bool listening) {
    const sockaddr_un address = socketAddress(path);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        (listening && listen(fd, 8) != 0)) {
        close(fd);
        return -1;
    }
    if (!listening) {
        close(fd);
        return 0;
    }
    return fd;
}

// A display number that no X server has and none may take while the test runs: its lock file
// holds this process's number, which X servers starting meanwhile (those of tests run beside
// this one) read as taken.
class FreeDisplay {
public:
    FreeDisplay() {
        // The numbers the test scripts' servers share (scripts/lib/private-xvfb.sh) are taken
        // under the same per-number lock first.
        const QString shared = QDir(qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp")))
                                   .filePath(QStringLiteral("numbrook-displays-%1").arg(getuid()));
        QDir().mkpath(shared);
        for (int number = 300; number < 400 && display_.isEmpty(); ++number) {
            const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(number);
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
                continue;
            const int held = ::open(
                QFile::encodeName(QDir(shared).filePath(QStringLiteral("%1.lock").arg(number)))
                    .constData(),
                O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            if (held < 0)
                continue;
            if (::flock(held, LOCK_EX | LOCK_NB) != 0) {
                ::close(held);
                continue;
            }
            const int fd = ::open(QFile::encodeName(lock).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0444);
            if (fd < 0) {
                ::close(held);
                continue;
            }
            const QByteArray pid = QByteArray::number(qint64(getpid())).rightJustified(10) + '\n';
            const bool written = ::write(fd, pid.constData(), size_t(pid.size())) == pid.size();
            ::close(fd);
            if (!written) {
                QFile::remove(lock);
                ::close(held);
                continue;
            }
            held_ = held;
            lock_ = lock;
            display_ = QStringLiteral(":%1").arg(number);
        }
    }
    ~FreeDisplay() {
        if (!lock_.isEmpty())
            QFile::remove(lock_);
        if (held_ >= 0)
            ::close(held_);
    }
    FreeDisplay(const FreeDisplay&) = delete;
    FreeDisplay& operator=(const FreeDisplay&) = delete;

    QString display() const { return display_; }

private:
    int held_ = -1;
    QString lock_;
    QString display_;
};

} // namespace

#define REQUIRE_DESKTOP(condition, why)                                                            \
    NUMBROOK_REQUIRE_OUTSIDE_CI(condition, QString::fromUtf8(why))

class DisplayFailuresTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void unreachableDisplayEndsWithOneLine_data();
    void unreachableDisplayEndsWithOneLine();
    void missingWaylandDisplayFallsBackToX();
    void unknownWindowSystemFallsBackToX_data();
    void unknownWindowSystemFallsBackToX();
    void commandLineChoosesTheDisplay_data();
    void commandLineChoosesTheDisplay();

private:
    QTemporaryDir runtime_; // an XDG_RUNTIME_DIR with no compositor in it
    std::unique_ptr<PrivateXServer> x_;
    std::unique_ptr<FreeDisplay> free_;
    int silentCompositor_ = -1;
};

void DisplayFailuresTest::initTestCase() {
    QVERIFY2(RealProgram().problem().isEmpty(), qPrintable(RealProgram().problem()));
    QVERIFY(runtime_.isValid());
    QVERIFY(socketAt(QDir(runtime_.path()).filePath(QStringLiteral("stale")), false) == 0);
    silentCompositor_ = socketAt(QDir(runtime_.path()).filePath(QStringLiteral("silent")), true);
    QVERIFY(silentCompositor_ >= 0);
    x_ = std::make_unique<PrivateXServer>();
    REQUIRE_DESKTOP(!x_->display().isEmpty(), "Xvfb did not start");
    free_ = std::make_unique<FreeDisplay>();
    QVERIFY2(!free_->display().isEmpty(), "no display number could be kept free");
}

void DisplayFailuresTest::cleanupTestCase() {
    if (silentCompositor_ >= 0)
        close(silentCompositor_);
    x_.reset();
    free_.reset();
}

void DisplayFailuresTest::unreachableDisplayEndsWithOneLine_data() {
    // "@runtime" stands for a runtime folder that holds no compositor, only the socket file
    // "stale" without a listener and the socket "silent" of one that never answers; "@stopped"
    // for a real X server that has stopped answering; "@free" for a display no server has.
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line");
    QTest::newRow("nothing set") << QStringList() << QStringList()
                                 << "numbrook: cannot open display (DISPLAY is not set)";
    QTest::newRow("DISPLAY empty") << QStringList{"DISPLAY="} << QStringList()
                                   << "numbrook: cannot open display (DISPLAY is not set)";
    QTest::newRow("no server at the display")
        << QStringList{"DISPLAY=@free"} << QStringList() << "numbrook: cannot open display @free";
    QTest::newRow("unknown host") << QStringList{"DISPLAY=nonsense:0"} << QStringList()
                                  << "numbrook: cannot open display nonsense:0";
    QTest::newRow("not a display name") << QStringList{"DISPLAY=nonsense"} << QStringList()
                                        << "numbrook: cannot open display nonsense";
    QTest::newRow("X server that does not answer")
        << QStringList{"DISPLAY=@stopped"} << QStringList()
        << "numbrook: cannot open display @stopped (no answer)";
    QTest::newRow("X asked for without DISPLAY")
        << QStringList{"QT_QPA_PLATFORM=xcb"} << QStringList()
        << "numbrook: cannot open display (DISPLAY is not set)";
    QTest::newRow("X asked for with options")
        << QStringList{"QT_QPA_PLATFORM=xcb:nograb", "DISPLAY=@free"} << QStringList()
        << "numbrook: cannot open display @free";
    QTest::newRow("X asked for on the command line, over Wayland")
        << QStringList{"XDG_RUNTIME_DIR=@runtime", "WAYLAND_DISPLAY=silent"}
        << QStringList{"-platform", "xcb"} << "numbrook: cannot open display (DISPLAY is not set)";
    QTest::newRow("display on the command line")
        << QStringList{"DISPLAY=@stopped"} << QStringList{"-display", "@free"}
        << "numbrook: cannot open display @free";
    // Qt reads its options with one dash or two.
    QTest::newRow("display on the command line, two dashes")
        << QStringList{"DISPLAY=@stopped"} << QStringList{"--display", "@free"}
        << "numbrook: cannot open display @free";
    QTest::newRow("Wayland asked for, no compositor")
        << QStringList{"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=@runtime"} << QStringList()
        << "numbrook: cannot open Wayland display wayland-0";
    QTest::newRow("Wayland socket left behind")
        << QStringList{"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=@runtime",
                       "WAYLAND_DISPLAY=stale"}
        << QStringList() << "numbrook: cannot open Wayland display stale";
    QTest::newRow("Wayland socket by its path")
        << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=@runtime/stale"} << QStringList()
        << "numbrook: cannot open Wayland display @runtime/stale";
    QTest::newRow("compositor that does not answer")
        << QStringList{"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=@runtime",
                       "WAYLAND_DISPLAY=silent"}
        << QStringList() << "numbrook: cannot open Wayland display silent (no answer)";
    QTest::newRow("Wayland without a runtime folder")
        << QStringList{"QT_QPA_PLATFORM=wayland"} << QStringList()
        << "numbrook: cannot open Wayland display wayland-0 (XDG_RUNTIME_DIR is not set)";
    QTest::newRow("neither the Wayland nor the X display")
        << QStringList{"XDG_RUNTIME_DIR=@runtime", "WAYLAND_DISPLAY=stale", "DISPLAY=@free"}
        << QStringList() << "numbrook: cannot open Wayland display stale or display @free";
    QTest::newRow("Wayland session without displays")
        << QStringList{"XDG_RUNTIME_DIR=@runtime", "XDG_SESSION_TYPE=wayland"} << QStringList()
        << "numbrook: cannot open Wayland display wayland-0 or display (DISPLAY is not set)";
    QTest::newRow("list of window systems")
        << QStringList{"QT_QPA_PLATFORM=wayland;xcb", "XDG_RUNTIME_DIR=@runtime",
                       "WAYLAND_DISPLAY=nope", "DISPLAY=@free"}
        << QStringList() << "numbrook: cannot open Wayland display nope or display @free";
    // Qt passes over a name that no installed platform plugin answers to.
    QTest::newRow("unknown window system")
        << QStringList{"QT_QPA_PLATFORM=bogus", "DISPLAY=@free"} << QStringList()
        << "numbrook: unknown window system 'bogus'";
    QTest::newRow("unknown window system on the command line")
        << QStringList{"DISPLAY=@free"} << QStringList{"-platform", "bogus"}
        << "numbrook: unknown window system 'bogus'";
    QTest::newRow("unknown window system on the command line, two dashes")
        << QStringList{"DISPLAY=@free"} << QStringList{"--platform", "bogus"}
        << "numbrook: unknown window system 'bogus'";
    QTest::newRow("unknown window system before X")
        << QStringList{"QT_QPA_PLATFORM=bogus;xcb", "DISPLAY=@free"} << QStringList()
        << "numbrook: unknown window system 'bogus' or cannot open display @free";
    QTest::newRow("X before an unknown window system")
        << QStringList{"QT_QPA_PLATFORM=xcb;bogus", "DISPLAY=@free"} << QStringList()
        << "numbrook: cannot open display @free or unknown window system 'bogus'";
    QTest::newRow("two unknown window systems")
        << QStringList{"QT_QPA_PLATFORM=bogus:opt;other"} << QStringList()
        << "numbrook: unknown window system 'bogus' or unknown window system 'other'";
    QTest::newRow("X asked for in capitals")
        << QStringList{"QT_QPA_PLATFORM=XCB", "DISPLAY=@free"} << QStringList()
        << "numbrook: cannot open display @free";
}

void DisplayFailuresTest::unreachableDisplayEndsWithOneLine() {
    QFETCH(QStringList, variables);
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    const auto filled = [this](QString text) {
        return text.replace(QLatin1String("@runtime"), runtime_.path())
            .replace(QLatin1String("@stopped"), x_->display())
            .replace(QLatin1String("@free"), free_->display());
    };
    RealProgram program;
    program.environment().remove(QStringLiteral("XDG_RUNTIME_DIR"));
    for (const QString& variable : variables) {
        const qsizetype equals = variable.indexOf(QLatin1Char('='));
        program.environment().insert(variable.left(equals), filled(variable.mid(equals + 1)));
    }
    for (QString& argument : arguments)
        argument = filled(argument);
    const bool stopped = variables.contains(QStringLiteral("DISPLAY=@stopped"));
    if (stopped)
        x_->pause();
    program.start(arguments);
    const bool finished = program.process().waitForFinished(30000);
    x_->resume();

    QVERIFY2(finished, "the program is still waiting for the display");
    QCOMPARE(program.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process().exitCode(), 1);
    QCOMPARE(QString::fromUtf8(program.process().readAllStandardError()), filled(line) + "\n");
    QCOMPARE(program.process().readAllStandardOutput(), QByteArray());
    QCOMPARE(QDir(program.folder()).entryList({QStringLiteral("core*")}), QStringList());
}

void DisplayFailuresTest::missingWaylandDisplayFallsBackToX() {
    // As Qt itself does: Wayland first where WAYLAND_DISPLAY is set, then X.
    RealProgram program;
    program.environment().insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    program.environment().insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("stale"));
    program.environment().insert(QStringLiteral("DISPLAY"), x_->display());
    program.start();
    XWindows x(x_->display().toLatin1());
    QVERIFY(x.isOpen());
    QTRY_VERIFY_WITH_TIMEOUT(x.shows(program.pid(), QStringLiteral("NUMBROOK ")), 10000);
    QVERIFY(program.isRunning());
}

void DisplayFailuresTest::unknownWindowSystemFallsBackToX_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platforms"); // QT_QPA_PLATFORM
    QTest::newRow("in the environment") << QStringList() << "bogus;xcb";
    QTest::newRow("with options") << QStringList() << "bogus:opt;xcb:nograb";
    QTest::newRow("on the command line") << QStringList{"-platform", "bogus;xcb"} << "";
}

void DisplayFailuresTest::unknownWindowSystemFallsBackToX() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, platforms);
    RealProgram program;
    if (!platforms.isEmpty())
        program.environment().insert(QStringLiteral("QT_QPA_PLATFORM"), platforms);
    program.environment().insert(QStringLiteral("DISPLAY"), x_->display());
    program.start(arguments);
    XWindows x(x_->display().toLatin1());
    QVERIFY(x.isOpen());
    QTRY_VERIFY_WITH_TIMEOUT(x.shows(program.pid(), QStringLiteral("NUMBROOK ")), 10000);
    QVERIFY(program.isRunning());
}

void DisplayFailuresTest::commandLineChoosesTheDisplay_data() {
    // "@x" stands for the running X server, "@free" for a display no server has; in every row
    // the environment alone names a window system that cannot be reached, so the program
    // starts only if it takes the command line's word over it, with one dash or two, as Qt does.
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("display, one dash")
        << QStringList{"DISPLAY=@free"} << QStringList{"-display", "@x"};
    QTest::newRow("display, two dashes")
        << QStringList{"DISPLAY=@free"} << QStringList{"--display", "@x"};
    QTest::newRow("window system, one dash")
        << QStringList{"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=@runtime", "DISPLAY=@x"}
        << QStringList{"-platform", "xcb"};
    QTest::newRow("window system, two dashes")
        << QStringList{"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=@runtime", "DISPLAY=@x"}
        << QStringList{"--platform", "xcb"};
}

void DisplayFailuresTest::commandLineChoosesTheDisplay() {
    QFETCH(QStringList, variables);
    QFETCH(QStringList, arguments);
    const auto filled = [this](QString text) {
        return text.replace(QLatin1String("@runtime"), runtime_.path())
            .replace(QLatin1String("@x"), x_->display())
            .replace(QLatin1String("@free"), free_->display());
    };
    RealProgram program;
    program.environment().remove(QStringLiteral("XDG_RUNTIME_DIR"));
    for (const QString& variable : variables) {
        const qsizetype equals = variable.indexOf(QLatin1Char('='));
        program.environment().insert(variable.left(equals), filled(variable.mid(equals + 1)));
    }
    for (QString& argument : arguments)
        argument = filled(argument);
    program.start(arguments);
    XWindows x(x_->display().toLatin1());
    QVERIFY(x.isOpen());
    QTRY_VERIFY_WITH_TIMEOUT(
        x.shows(program.pid(), QStringLiteral("NUMBROOK ")) || !program.isRunning(), 10000);
    QVERIFY2(program.isRunning(), program.process().readAllStandardError().constData());
    QVERIFY(x.shows(program.pid(), QStringLiteral("NUMBROOK ")));
}

QTEST_GUILESS_MAIN(DisplayFailuresTest)
#include "tst_display_failures.moc"
