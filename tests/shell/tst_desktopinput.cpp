// The program on a real X server (scripts/with-xvfb.sh, with openbox or bare): keys and clicks
// come from xdotool through the server's XTEST extension, so the server's own key repeat, its
// double-click timing, the window manager's activation and its close reach the program as a
// pupil's would. NUMBROOK_WM says which desktop runs.

#include "FocusAtOpenRows.h"
#include "ProgramHarness.h"
#include "ScreenCheck.h"
#include "SkipOutsideCi.h"
#include "controls/PictureBox.h"
#include "controls/SSCheck.h"
#include "controls/SSCommand.h"
#include "controls/SSPanel.h"
#include "drill/DrillScreen.h"
#include "platform/QtDialogs.h"
#include "platform/SdlSoundDriver.h"
#include "results/ResultsScreen.h"
#include "setup/OperationChoiceScreen.h"
#include "shell/AboutBox.h"
#include "shell/WelcomeScreen.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

using namespace numbrook;
using namespace numbrook::testing;

namespace {

bool onOpenbox() {
    return qEnvironmentVariable("NUMBROOK_WM") == QLatin1String("openbox");
}

// Runs a desktop tool to its end while this program goes on handling what the tool makes the
// X server send it.
bool runTool(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(program, arguments);
    if (!tool.waitForStarted(5000))
        return false;
    const QDeadlineTimer deadline(20000);
    while (tool.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        tool.waitForFinished(5);
        QCoreApplication::processEvents();
    }
    if (tool.state() != QProcess::NotRunning) {
        tool.kill();
        tool.waitForFinished(1000);
        return false;
    }
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

bool xdotool(const QStringList& arguments) {
    return runTool(QStringLiteral("xdotool"), arguments);
}

// Every key event as the X server hands it to the program's windows.
class KeyLog final : public QObject {
public:
    KeyLog() { qApp->installEventFilter(this); }
    ~KeyLog() override { qApp->removeEventFilter(this); }

    int repeatedPresses(int key) const { return repeated_.value(key); }
    bool releasedForGood(int key) const { return released_.contains(key); }
    // The X key code and server time of the last press of a key.
    quint32 keyCode(int key) const { return codes_.value(key); }
    quint64 pressedAt(int key) const { return times_.value(key); }
    quint64 releasedAt(int key) const { return releaseTimes_.value(key); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        // A key event reaches the QWindow first and the widgets after: count it once.
        const bool press = event->type() == QEvent::KeyPress;
        if (!receiver->isWindowType() || (!press && event->type() != QEvent::KeyRelease))
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (press && key->isAutoRepeat())
            repeated_[key->key()] += 1;
        if (press) {
            codes_[key->key()] = key->nativeScanCode();
            times_[key->key()] = key->timestamp();
        }
        if (!press && !key->isAutoRepeat()) {
            released_.insert(key->key());
            releaseTimes_[key->key()] = key->timestamp();
        }
        return false;
    }

private:
    QHash<int, int> repeated_;
    QSet<int> released_;
    QHash<int, quint32> codes_;
    QHash<int, quint64> times_;
    QHash<int, quint64> releaseTimes_;
};

// Counts the mouse-button releases the X server hands to the program's windows.
class ReleaseLog final : public QObject {
public:
    ReleaseLog() { qApp->installEventFilter(this); }
    ~ReleaseLog() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (receiver->isWindowType() && event->type() == QEvent::MouseButtonRelease)
            ++count;
        return false;
    }
};

// What a window manager sends when a window's close is chosen: WM_DELETE_WINDOW, from a
// client of its own.
bool sendDeleteWindow(WId window) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const auto atom = [c](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window);
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    // A round trip: the message has left for the window when the answer is back.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    return true;
}

// A key event as the X server delivers it, sent straight to the window: for the one case
// the server's own repeat cannot be made to show at will.
bool sendKeyEvent(QWidget& window, bool press, quint32 keyCode, quint64 time) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_key_press_event_t key{};
    key.response_type = press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    key.detail = static_cast<xcb_keycode_t>(keyCode);
    key.time = static_cast<xcb_timestamp_t>(time);
    key.root = root;
    key.event = static_cast<xcb_window_t>(window.winId());
    key.same_screen = 1;
    key.event_x = 10;
    key.event_y = 10;
    xcb_send_event(c, 0, key.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    return true;
}

bool waitUntilActive(QWidget& window) {
    return QTest::qWaitFor([&] { return window.isActiveWindow(); }, 5000);
}

// The close a pupil would choose: the window manager's Alt+F4 where there is one, which
// closes the window with the keyboard focus; WM_DELETE_WINDOW straight to the window on a
// bare server.
bool closeFromTheDesktop(QWidget& window) {
    if (onOpenbox())
        return waitUntilActive(window) &&
               xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")});
    return sendDeleteWindow(window.winId());
}

// Counts the close requests a window receives.
class CloseLog final : public QObject {
public:
    explicit CloseLog(QWidget& window) : window_(&window) { window.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Close)
            ++count;
        return false;
    }

private:
    QPointer<QWidget> window_;
};

// The real boxes, with what each answered.
class AnsweredBoxes final : public MessageBoxService, public InputBoxService {
public:
    int show(const QString& text, MessageButtons buttons, const QString& title) override {
        boxAnswers.push_back(messages_.show(text, buttons, title));
        return boxAnswers.back();
    }
    QString ask(const QString& prompt, const QString& title, const QString& defaultText) override {
        inputAnswers.push_back(input_.ask(prompt, title, defaultText));
        return inputAnswers.back();
    }
    std::vector<int> boxAnswers;
    QStringList inputAnswers;

private:
    QtMessageBox messages_;
    QtInputBox input_;
};

// Closes the next modal box from the desktop once it is up and ready for it. The box runs
// its own event loop, so this watches from a timer.
class NextBoxCloser final : public QObject {
public:
    NextBoxCloser() {
        poll_.setInterval(20);
        connect(&poll_, &QTimer::timeout, this, [this] {
            QWidget* box = QApplication::activeModalWidget();
            const bool ready = box && box->windowHandle() && box->windowHandle()->isExposed() &&
                               (!onOpenbox() || box->isActiveWindow());
            if (!ready)
                return;
            poll_.stop();
            closed = closeFromTheDesktop(*box);
        });
        poll_.start();
    }
    bool closed = false;

private:
    QTimer poll_;
};

QPoint centreOnScreen(QWidget& w) {
    return w.mapToGlobal(w.rect().center());
}

// A quick double click, well inside the desktop's double-click interval; returns once the
// program has seen both releases.
// Both halves must reach a window of the program, except where the first one replaces the
// window under the pointer: on a loaded machine the second may then arrive while no window of
// the program is mapped there, and it is lost on the desktop, as it would be for a pupil.
bool doubleClick(QWidget& w, int releasesNeeded = 2) {
    const QPoint at = centreOnScreen(w);
    ReleaseLog releases;
    return xdotool(
               {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())}) &&
           QTest::qWaitFor([&] { return QCursor::pos() == at; }, 5000) &&
           xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                    QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")}) &&
           QTest::qWaitFor([&] { return releases.count >= releasesNeeded; }, 5000) &&
           (releasesNeeded == 2 || (QTest::qWait(500), true));
}

bool type(const QString& keys) {
    return xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30"), keys});
}

// Holds a key down long enough for the server to repeat it many times, then lets it go, and
// waits until the program has seen the release: every press came before it.
bool hold(const KeyLog& log, const QString& keysym, int qtKey) {
    return xdotool({QStringLiteral("keydown"), keysym, QStringLiteral("sleep"),
                    QStringLiteral("0.8"), QStringLiteral("keyup"), keysym}) &&
           // A sanitised build on a busy machine may take many seconds over a held key's
           // repeats; the wait only has to tell a lost release from a slow one.
           QTest::qWaitFor([&] { return log.releasedForGood(qtKey); }, 20000);
}

// The program's windows come and go with the flow; a row names the one it needs.
struct OnDesktop : ProgramHarness {
    OnDesktop() = default;
    OnDesktop(MessageBoxService& messagesInstead, InputBoxService& inputInstead)
        : ProgramHarness(messagesInstead, inputInstead) {}

    // Opens the named window the way the flow opens it; "" when none is known by that name.
    QWidget* open(const QString& name) {
        if (name == QLatin1String("startfrm")) {
            flow.start();
            return flow.welcome().get();
        }
        if (name == QLatin1String("Form6")) {
            flow.start();
            flow.welcome().get()->action(QStringLiteral("mcontinue")).trigger();
            return flow.operationChoice().get();
        }
        if (name == QLatin1String("Form1")) {
            writeSettings("1,9,3\r\n");
            startSession();
            return flow.drill().get();
        }
        if (name == QLatin1String("Form3")) {
            writeSettings("1,9,1\r\n");
            startSession();
            QTest::mouseClick(&flow.drill().get()->control<SSCommand>(QStringLiteral("Command3D5")),
                              Qt::LeftButton);
            return flow.results().get();
        }
        if (name == QLatin1String("AboutBox")) {
            flow.start();
            flow.welcome().get()->action(QStringLiteral("mabout")).trigger();
            return flow.about().get();
        }
        return nullptr;
    }
};

// SDL's disk driver writing into a FIFO that this test holds open for reading. Until told to
// drain it, nobody reads: the pipe's buffer fills within the first sound and the device stops
// taking samples there, as a hung sound server does. Draining at the end lets SDL's own thread
// go on, so that the process can end.
class StalledSoundDevice {
public:
    explicit StalledSoundDevice(const QString& fifo)
        : fd_((mkfifo(QFile::encodeName(fifo).constData(), 0600),
               ::open(QFile::encodeName(fifo).constData(), O_RDWR))) {}
    ~StalledSoundDevice() {
        if (fd_ < 0)
            return;
        // SDL's thread may write into the FIFO for the rest of the run.
        std::thread([fd = fd_] {
            char buffer[4096];
            while (::read(fd, buffer, sizeof buffer) > 0) {
            }
        }).detach();
    }
    StalledSoundDevice(const StalledSoundDevice&) = delete;
    StalledSoundDevice& operator=(const StalledSoundDevice&) = delete;
    bool ready() const { return fd_ >= 0; }

private:
    int fd_;
};

QString focusName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

} // namespace

class DesktopInputTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void firstControlHasTheFocusAtOpen_data();
    void firstControlHasTheFocusAtOpen();
    void spaceRightAfterTheOperationChoiceOpensStartsTheSession();
    void wholeSessionFromTheKeyboard();
    void heldKeyActsOnce_data();
    void heldKeyActsOnce();
    void repeatSplitFromItsReleaseIsStillARepeat();
    void doubleClickPressesOnce_data();
    void doubleClickPressesOnce();
    void desktopCloseOfEachWindow_data();
    void desktopCloseOfEachWindow();
    void desktopCloseOfEachBox_data();
    void desktopCloseOfEachBox();
    void keysDuringASoundAreHandledAfterIt_data();
    void keysDuringASoundAreHandledAfterIt();
};

void DesktopInputTest::initTestCase() {
    NUMBROOK_REQUIRE_OUTSIDE_CI(
        QGuiApplication::platformName() == QLatin1String("xcb"),
        QStringLiteral("needs a real X server: run through scripts/with-xvfb.sh"));
    for (const char* tool : {"xdotool", "xset"})
        NUMBROOK_REQUIRE_OUTSIDE_CI(
            !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
            QStringLiteral("xdotool and xset are needed (packages xdotool, x11-xserver-utils)"));
    // The server repeats a held key only where repeat is on; make it quick enough that a
    // short hold gives many repeats.
    QVERIFY(runTool(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("on")}));
    QVERIFY(runTool(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("rate"),
                                             QStringLiteral("150"), QStringLiteral("50")}));
    qInfo("window manager: %s", qPrintable(qEnvironmentVariable("NUMBROOK_WM", "unknown")));
}

void DesktopInputTest::firstControlHasTheFocusAtOpen_data() {
    addFocusAtOpenRows();
}

void DesktopInputTest::firstControlHasTheFocusAtOpen() {
    QFETCH(QString, window);
    QFETCH(QString, focus);
    OnDesktop h;
    QWidget* w = h.open(window);
    QVERIFY(w);
    QVERIFY(waitUntilActive(*w));
    // Give the window manager's own focus handling its time: it may come after activation.
    QTest::qWait(100);
    QCOMPARE(QApplication::activeWindow(), w);
    QCOMPARE(focusName(), focus);
}

void DesktopInputTest::spaceRightAfterTheOperationChoiceOpensStartsTheSession() {
    OnDesktop h;
    QWidget* form = h.open(QStringLiteral("Form6"));
    QVERIFY(waitUntilActive(*form));
    QVERIFY(type(QStringLiteral("space")));
    QVERIFY(QTest::qWaitFor([&] { return h.flow.drill().exists(); }, 5000));
    QVERIFY(h.input.asked.empty()); // no Re-initial prompt
    QVERIFY(!h.flow.operationChoice().exists());
}

void DesktopInputTest::wholeSessionFromTheKeyboard() {
    OnDesktop h;
    h.writeSettings("1,9,2\r\n");
    h.flow.start();
    NUMBROOK_REQUIRE_SCREEN(h.flow.welcome(), "the welcome screen");
    WelcomeScreen& welcome = *h.flow.welcome().get();
    QVERIFY(waitUntilActive(welcome));

    // Alt opens the menu bar; Continue is its third entry.
    QVERIFY(type(QStringLiteral("alt")));
    QVERIFY(QTest::qWaitFor([&] { return welcome.menuBar().activeAction() != nullptr; }, 5000));
    QVERIFY(type(QStringLiteral("Right")));
    QVERIFY(type(QStringLiteral("Right")));
    QCOMPARE(welcome.menuBar().activeAction()->objectName(), QStringLiteral("mcontinue"));
    QVERIFY(type(QStringLiteral("Return")));
    QVERIFY(QTest::qWaitFor([&] { return h.flow.operationChoice().exists(); }, 5000));

    // Untick Addition, tick Multiplication, back to NEXT and press it with Return.
    // A key in the wrong place may close the screen: look at it only while it is there.
    const auto ticked = [&](const char* box) {
        OperationChoiceScreen* form = h.flow.operationChoice().get();
        return form && form->control<SSCheck>(QString::fromLatin1(box)).isChecked();
    };
    NUMBROOK_REQUIRE_SCREEN(h.flow.operationChoice(), "the operation-choice screen");
    QVERIFY(waitUntilActive(*h.flow.operationChoice().get()));
    QVERIFY(type(QStringLiteral("Tab")));
    QVERIFY(type(QStringLiteral("space")));
    QVERIFY(type(QStringLiteral("Tab")));
    QVERIFY(type(QStringLiteral("Tab")));
    QVERIFY(type(QStringLiteral("space")));
    QVERIFY(QTest::qWaitFor([&] { return ticked("Check3D3"); }, 5000));
    QVERIFY(!ticked("Check3D1"));
    QVERIFY(type(QStringLiteral("shift+Tab")));
    QVERIFY(type(QStringLiteral("shift+Tab")));
    QVERIFY(type(QStringLiteral("shift+Tab")));
    QVERIFY(QTest::qWaitFor([&] { return focusName() == QLatin1String("Command1"); }, 5000));
    QVERIFY(type(QStringLiteral("Return")));
    QVERIFY(QTest::qWaitFor([&] { return h.flow.drill().exists(); }, 5000));

    // The letter of the right answer, then N, on both cards.
    for (int card = 1; card <= 2; ++card) {
        DrillScreen* drill = h.flow.drill().get();
        QVERIFY(drill && waitUntilActive(*drill));
        QCOMPARE(h.session().questionNumber(), card);
        QVERIFY(
            h.session().pool()[static_cast<std::size_t>(h.session().card().row)].question.contains(
                QStringLiteral(" X ")));
        const QString letter = QString(QChar(u'a' + h.session().card().correctPosition - 1));
        QVERIFY(type(letter));
        QVERIFY(QTest::qWaitFor([&] { return h.session().card().answered; }, 5000));
        QVERIFY(type(QStringLiteral("n")));
        QVERIFY(QTest::qWaitFor(
            [&] { return h.session().questionNumber() == card + 1 || h.flow.results().exists(); },
            5000));
    }

    // Results: NEXT has the focus, Tab goes on to PRINT, Space presses it; the name, then No.
    QVERIFY(QTest::qWaitFor([&] { return h.flow.results().exists(); }, 5000));
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen");
    ResultsScreen& results = *h.flow.results().get();
    QCOMPARE(results.control<SSPanel>(QStringLiteral("Panel3D9")).text(),
             QStringLiteral("YOU MADE 100%, YOUR GRADE IS:"));
    QVERIFY(waitUntilActive(results));
    QCOMPARE(focusName(), QStringLiteral("Panel3D1"));
    QVERIFY(type(QStringLiteral("Tab")));
    QVERIFY(QTest::qWaitFor([&] { return focusName() == QLatin1String("Panel3D3"); }, 5000));
    h.input.answers.push_back(QStringLiteral("KIM"));
    h.messages.answers.push_back(kNoPressed);
    QVERIFY(type(QStringLiteral("space")));
    QVERIFY(QTest::qWaitFor([&] { return h.ended(); }, 5000));
    QCOMPARE(h.input.asked.size(), std::size_t(1));
    QCOMPARE(h.input.asked[0].prompt, QStringLiteral("Please enter your name"));
    QCOMPARE(h.printer.pages.size(), std::size_t(1));
    QCOMPARE(h.printer.pages[0].texts.value(QStringLiteral("Panel3D7")), QStringLiteral("KIM"));
    QCOMPARE(h.messages.shown.size(), std::size_t(1));
    QCOMPARE(h.messages.shown[0].text, QStringLiteral("Do you want to run another session?"));
}

void DesktopInputTest::heldKeyActsOnce_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("keysym"); // "wrong" stands for a wrong answer's letter
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<QString>("effect");
    QTest::newRow("N skips one card") << "Form1"
                                      << "n" << int(Qt::Key_N) << "one card on";
    QTest::newRow("a wrong letter answers once") << "Form1"
                                                 << "wrong" << 0 << "one answer";
    QTest::newRow("F2 asks for the name once") << "Form3"
                                               << "F2" << int(Qt::Key_F2) << "one prompt";
    QTest::newRow("Return on NEXT asks once") << "Form3"
                                              << "Return" << int(Qt::Key_Return) << "one question";
    QTest::newRow("Return on NEXT starts one session")
        << "Form6"
        << "Return" << int(Qt::Key_Return) << "one session";
}

void DesktopInputTest::heldKeyActsOnce() {
    QFETCH(QString, window);
    QFETCH(QString, keysym);
    QFETCH(int, qtKey);
    QFETCH(QString, effect);
    OnDesktop h;
    QWidget* w = h.open(window);
    QVERIFY(w && waitUntilActive(*w));
    if (keysym == QLatin1String("wrong")) {
        const int wrong = h.session().card().correctPosition % 4 + 1;
        keysym = QString(QChar(u'a' + wrong - 1));
        qtKey = Qt::Key_A + wrong - 1;
    }
    // NEXT's another-session question: Yes, so that the repeats go on to the new drill screen.
    h.messages.answers.push_back(kYesPressed);
    KeyLog log;
    QVERIFY(hold(log, keysym, qtKey));
    QVERIFY2(log.repeatedPresses(qtKey) >= 5, "the X server did not repeat the held key");
    ProgramHarness::settle();

    if (effect == QLatin1String("one card on")) {
        QCOMPARE(h.session().questionNumber(), 2);
        QVERIFY(h.flow.drill().exists());
        NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen");
        QCOMPARE(h.flow.drill().get()->control<SSCommand>(QStringLiteral("Command3D7")).text(),
                 QStringLiteral("Question 2 of 3"));
        QVERIFY(!h.flow.results().exists());
    } else if (effect == QLatin1String("one answer")) {
        // One wrong answer buzzes twice: each buzz opens the sound device twice.
        QCOMPARE(h.sound.count(SoundCall::Open), 4);
        QCOMPARE(h.session().rightAnswers(), 0);
        QVERIFY(h.session().card().answered);
    } else if (effect == QLatin1String("one prompt")) {
        QCOMPARE(h.input.asked.size(), std::size_t(1));
        QCOMPARE(h.input.asked[0].prompt,
                 QStringLiteral("PLEASE ENTER YOUR NAME FOR THE CERTIFICATE"));
        QVERIFY(!h.ended());
    } else if (effect == QLatin1String("one question")) {
        QCOMPARE(h.messages.shown.size(), std::size_t(1));
        QVERIFY(h.flow.drill().exists());
        QCOMPARE(h.session().questionNumber(), 1);
        QVERIFY(!h.ended());
    } else {
        QVERIFY(h.flow.drill().exists());
        QCOMPARE(h.session().questionNumber(), 1);
        QVERIFY(!h.session().card().answered);
        QVERIFY(h.messages.shown.empty());
        QVERIFY(!h.ended());
    }
}

void DesktopInputTest::repeatSplitFromItsReleaseIsStillARepeat() {
    OnDesktop h;
    h.writeSettings("1,9,5\r\n");
    h.startSession();
    QWidget* drill = h.flow.drill().get();
    QVERIFY(drill && waitUntilActive(*drill));
    KeyLog log;
    QVERIFY(type(QStringLiteral("n"))); // a press from the keyboard, for its key code and time
    QVERIFY(QTest::qWaitFor([&] { return h.session().questionNumber() == 2; }, 5000));
    QVERIFY(QTest::qWaitFor([&] { return log.releasedForGood(Qt::Key_N); }, 5000));
    const quint32 code = log.keyCode(Qt::Key_N);
    // Server times after that key's, but not ahead of the server's clock: the server ignores
    // focus requests stamped later than its own time, and the program stamps them with the
    // latest time it has seen.
    const quint64 time = std::max(log.pressedAt(Qt::Key_N), log.releasedAt(Qt::Key_N)) + 10;
    QTest::qWait(100);

    // N goes down, and the server repeats it: a release and a press of one server time. On a
    // busy machine the program can handle that release before the press has come in; here
    // the press is sent only once the release has been handled.
    QVERIFY(sendKeyEvent(*drill, true, code, time - 5));
    QVERIFY(QTest::qWaitFor([&] { return h.session().questionNumber() == 3; }, 5000));
    QVERIFY(sendKeyEvent(*drill, false, code, time));
    QVERIFY(QTest::qWaitFor([&] { return log.releasedAt(Qt::Key_N) == time; }, 5000));
    QVERIFY(sendKeyEvent(*drill, true, code, time));
    QVERIFY(QTest::qWaitFor([&] { return log.pressedAt(Qt::Key_N) == time; }, 5000));
    QVERIFY(sendKeyEvent(*drill, false, code, time + 5));
    QVERIFY(QTest::qWaitFor([&] { return log.releasedAt(Qt::Key_N) == time + 5; }, 5000));
    ProgramHarness::settle();
    QCOMPARE(h.session().questionNumber(), 3);
}

void DesktopInputTest::doubleClickPressesOnce_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("effect");
    QTest::newRow("NEXT QUESTION skips one card") << "Form1"
                                                  << "Command3D5"
                                                  << "one card on";
    QTest::newRow("NEXT QUESTION on the last card leaves PRINT alone") << "last card"
                                                                       << "Command3D5"
                                                                       << "results untouched";
    QTest::newRow("the speaker switches the sound off") << "Form1"
                                                        << "Picture8"
                                                        << "sound off";
    QTest::newRow("a check box ticks once") << "Form6"
                                            << "Check3D2"
                                            << "ticked";
}

void DesktopInputTest::doubleClickPressesOnce() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, effect);
    OnDesktop h;
    const bool lastCard = window == QLatin1String("last card");
    if (lastCard)
        h.writeSettings("1,9,1\r\n");
    QWidget* w = lastCard ? (h.startSession(), h.flow.drill().get()) : h.open(window);
    QVERIFY(w && waitUntilActive(*w));
    auto& screen = static_cast<Screen&>(*w);
    QWidget& target = screen.control<QWidget>(control);
    QVERIFY(doubleClick(target, lastCard ? 1 : 2));
    ProgramHarness::settle();

    if (effect == QLatin1String("one card on")) {
        QCOMPARE(h.session().questionNumber(), 2);
    } else if (effect == QLatin1String("results untouched")) {
        QVERIFY(h.flow.results().exists());
        QVERIFY(h.input.asked.empty());
        QVERIFY(h.messages.shown.empty());
        QVERIFY(!h.ended());
    } else if (effect == QLatin1String("sound off")) {
        QVERIFY(!h.flow.soundOn());
    } else {
        QVERIFY(screen.control<SSCheck>(control).isChecked());
    }
}

void DesktopInputTest::desktopCloseOfEachWindow_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("effect");
    QTest::newRow("welcome screen ends the program") << "startfrm"
                                                     << "end";
    QTest::newRow("operation choice stays") << "Form6"
                                            << "stays";
    QTest::newRow("drill ends the program") << "Form1"
                                            << "end";
    QTest::newRow("results end the program") << "Form3"
                                             << "end";
    QTest::newRow("about box closes as with OK") << "AboutBox"
                                                 << "closes";
}

void DesktopInputTest::desktopCloseOfEachWindow() {
    QFETCH(QString, window);
    QFETCH(QString, effect);
    OnDesktop h;
    QWidget* w = h.open(window);
    QVERIFY(w && waitUntilActive(*w));
    CloseLog closes(*w);
    QVERIFY(closeFromTheDesktop(*w));
    QVERIFY2(QTest::qWaitFor([&] { return closes.count > 0; }, 5000),
             "the window was never asked to close");
    ProgramHarness::settle();

    if (effect == QLatin1String("end")) {
        QCOMPARE(h.endCount(), 1);
    } else if (effect == QLatin1String("stays")) {
        QVERIFY(!h.ended());
        QVERIFY(h.flow.operationChoice().exists());
        NUMBROOK_REQUIRE_SCREEN(h.flow.operationChoice(), "the operation-choice screen");
        QVERIFY(h.flow.operationChoice().get()->isVisible());
    } else {
        QVERIFY(!h.ended());
        QVERIFY(!h.flow.about().exists());
        NUMBROOK_REQUIRE_SCREEN(h.flow.welcome(), "the welcome screen");
        QVERIFY(h.flow.welcome().get()->isVisible());
    }
}

void DesktopInputTest::desktopCloseOfEachBox_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("effect");
    QTest::newRow("another session? answers No") << "yes/no"
                                                 << "No";
    QTest::newRow("help answers OK") << "ok"
                                     << "OK";
    QTest::newRow("F2's name box answers Cancel") << "input"
                                                  << "Cancel";
}

void DesktopInputTest::desktopCloseOfEachBox() {
    QFETCH(QString, box);
    QFETCH(QString, effect);
    AnsweredBoxes boxes;
    OnDesktop h(boxes, boxes);
    QWidget* w =
        h.open(box == QLatin1String("ok") ? QStringLiteral("startfrm") : QStringLiteral("Form3"));
    QVERIFY(w && waitUntilActive(*w));
    NextBoxCloser closer;
    // Each of these asks for its box; the box opens, and is closed, as the event loop turns.
    if (box == QLatin1String("yes/no"))
        QTest::mouseClick(&static_cast<Screen*>(w)->control<SSPanel>(QStringLiteral("Panel3D1")),
                          Qt::LeftButton);
    else if (box == QLatin1String("ok"))
        static_cast<WelcomeScreen*>(w)->action(QStringLiteral("mnucontents")).trigger();
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    openQueuedBoxes();
    QVERIFY(closer.closed);
    ProgramHarness::settle();

    if (effect == QLatin1String("No")) {
        QCOMPARE(boxes.boxAnswers, std::vector<int>{kNoPressed});
        QCOMPARE(h.endCount(), 1);
    } else if (effect == QLatin1String("OK")) {
        QCOMPARE(boxes.boxAnswers, std::vector<int>{kOkPressed});
        QVERIFY(!h.ended());
        NUMBROOK_REQUIRE_SCREEN(h.flow.welcome(), "the welcome screen");
        QVERIFY(h.flow.welcome().get()->isVisible());
    } else {
        QCOMPARE(boxes.inputAnswers, QStringList{QString()});
        QVERIFY(boxes.boxAnswers.empty());
        QVERIFY(h.printer.pages.empty());
        QVERIFY(!h.ended());
        QVERIFY(h.flow.results().exists());
    }
}

void DesktopInputTest::keysDuringASoundAreHandledAfterIt_data() {
    QTest::addColumn<bool>("stalled");
    // The working device first: SDL's audio is set up once per process, and a device that hung
    // is never closed.
    QTest::newRow("working device") << false;
    QTest::newRow("stalled device") << true;
}

void DesktopInputTest::keysDuringASoundAreHandledAfterIt() {
    QFETCH(bool, stalled);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString output = folder.filePath(QStringLiteral("sound"));
    std::optional<StalledSoundDevice> stall;
    if (stalled) {
        stall.emplace(output);
        QVERIFY(stall->ready());
    }
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(output));
    qunsetenv("SDL_DISKAUDIODELAY");
    SdlSoundDriver sound;
    QVERIFY(sound.prepare());

    ProgramHarness h(sound);
    constexpr int kRounds = 4;
    h.writeSettings(QByteArray::number(1) + ",9," + QByteArray::number(kRounds + 1) + "\r\n");
    h.startSession();
    // The steady clock stands still: every press comes within the double-click interval of
    // the card it acts on, as the answer and N do when the answer's tunes make no sound.
    h.clock.holdSteadyAt(0);
    // A right answer's letter, then N 50 ms later while its tunes play (or wait on the device),
    // then the next card's answer: each must act, in the order pressed.
    for (int round = 1; round <= kRounds; ++round) {
        DrillScreen* drill = h.flow.drill().get();
        QVERIFY(drill && waitUntilActive(*drill));
        QCOMPARE(h.session().questionNumber(), round);
        const QString letter = QString(QChar(u'a' + h.session().card().correctPosition - 1));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("50"),
                         letter, QStringLiteral("n")}));
        // Generous: the tunes of a right answer, or a stalled device's deadline.
        QVERIFY2(QTest::qWaitFor([&] { return h.session().questionNumber() == round + 1; }, 30000),
                 qPrintable(QStringLiteral("round %1: N was lost").arg(round)));
        QCOMPARE(h.session().rightAnswers(), round);
    }
    if (!stalled)
        QVERIFY(sound.hasDevice());
    qunsetenv("SDL_AUDIODRIVER");
    qunsetenv("SDL_DISKAUDIOFILE");
}

QTEST_MAIN(DesktopInputTest)
#include "tst_desktopinput.moc"
