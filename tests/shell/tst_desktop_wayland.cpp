// The built program on a real Wayland compositor (scripts/with-weston.sh), watched through the
// compositor's own records (its scene graph, its protocol log, its screenshots) and driven with
// the pointer and keyboard of its seat: which windows it shows, where they are, and which one
// takes the keys.

#include "RealProgram.h"
#include "SkipOutsideCi.h"
#include "Weston.h"
#include "platform/TitleStripSize.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <optional>

using namespace numbrook::testing;
using numbrook::kTitleStripHeight;

namespace {

const QString kWelcomeCaption = QStringLiteral("NUMBROOK ");
const QColor kNavy(0, 0, 128);
constexpr int kWelcomeClientHeight = 442; // 6630 twips, with the menu bar above it

bool xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

// The compositor follows the X pointer by its moves, not by where it is: the pointer leaves
// the compositor's window and comes back in at the point, so both agree on it.
bool clickAt(QPoint at, const QRect& output, int clicks) {
    const QPoint outside = output.bottomRight() + QPoint(32, 32);
    if (!xdotool({QStringLiteral("mousemove"), QString::number(outside.x()),
                  QString::number(outside.y())}) ||
        !xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())}))
        return false;
    for (int i = 0; i < clicks; ++i)
        if (!xdotool({QStringLiteral("click"), QStringLiteral("1")}))
            return false;
    return true;
}

// Clicks once at each point in turn, in one run of the tool: its clicks wait a tenth of a
// second each, its presses and releases do not.
bool clickEach(const QList<QPoint>& points, const QRect& output) {
    const QPoint outside = output.bottomRight() + QPoint(32, 32);
    QStringList arguments{QStringLiteral("mousemove"), QString::number(outside.x()),
                          QString::number(outside.y())};
    for (const QPoint& at : points)
        arguments << QStringLiteral("mousemove") << QString::number(at.x())
                  << QString::number(at.y()) << QStringLiteral("mousedown") << QStringLiteral("1")
                  << QStringLiteral("mouseup") << QStringLiteral("1");
    return xdotool(arguments);
}

class WaylandDesktop {
public:
    WaylandDesktop() {
        for (const char* name : {"WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
            program.environment().insert(QString::fromLatin1(name), qEnvironmentVariable(name));
        // Under the leak checker: Qt's Wayland platform loads Mesa's EGL driver for its window
        // decorations and unloads it before the check at exit, which then reports a one-time
        // allocation of a library it can no longer name, so no suppression can hold it. The
        // program's own leaks are checked where it ends on X.
        const QString leaks = qEnvironmentVariable("LSAN_OPTIONS");
        if (!leaks.isEmpty())
            program.environment().insert(QStringLiteral("LSAN_OPTIONS"),
                                         leaks + QStringLiteral(":leak_check_at_exit=0"));
        // No X display to fall back to: the program runs on Wayland or not at all.
        program.environment().insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    }

    // Whether the protocol log runs: any client's messages, here those of a look at the scene.
    bool logging() {
        return QTest::qWaitFor(
            [this] {
                WestonScene::read();
                protocol.update();
                return protocol.messages() > 0;
            },
            10000);
    }

    // The client of the program's welcome screen, once the compositor has given that window
    // the keyboard.
    QString welcomeClient() {
        protocol.update();
        const QString client = protocol.clientWithWindow(kWelcomeCaption);
        return !client.isEmpty() && protocol.keyboardFocus(client) == kWelcomeCaption ? client
                                                                                      : QString();
    }

    std::optional<WestonView> welcomeView(const WestonScene& scene) const {
        for (const WestonView& v : scene.windowsOf(program.pid()))
            if (v.description.contains(QStringLiteral("'%1'").arg(kWelcomeCaption)))
                return v;
        return std::nullopt;
    }

    QString describe() {
        protocol.update();
        const WestonScene scene = WestonScene::read();
        QString d = QStringLiteral("output %1,%2 %3x%4; windows:")
                        .arg(scene.output.x())
                        .arg(scene.output.y())
                        .arg(scene.output.width())
                        .arg(scene.output.height());
        for (const WestonView& v : scene.views)
            if (v.role == QLatin1String("xdg_toplevel"))
                d += QStringLiteral(" [PID %1 %2 at %3,%4 %5x%6]")
                         .arg(v.pid)
                         .arg(v.description)
                         .arg(v.rect.x())
                         .arg(v.rect.y())
                         .arg(v.rect.width())
                         .arg(v.rect.height());
        if (!program.isRunning())
            d += QStringLiteral(" (the program has ended)");
        return d + QStringLiteral("\nlast messages:\n") + protocol.tail();
    }

    WestonProtocol protocol;
    RealProgram program;
};

} // namespace

#define REQUIRE_DESKTOP(condition, why)                                                            \
    NUMBROOK_REQUIRE_OUTSIDE_CI(condition, QString::fromUtf8(why))

class DesktopWaylandTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void welcomeScreenAloneOnScreenWithTheKeys();
    void clickOnFreeSpaceLeavesWelcomeInFrontWithTheKeys_data();
    void clickOnFreeSpaceLeavesWelcomeInFrontWithTheKeys();

    void welcomeCarriesTheProgramsOwnTitleStrip();
    void titleStripCloseButtonClosesAsTheWindowManagerDoes();
    void titleStripNeitherMinimisesNorMaximises();
    void dragOnTheTitleStripMovesTheWindow();
    void boxClosesThroughItsTitleStrip_data();
    void boxClosesThroughItsTitleStrip();

private:
    // Starts the program and waits for its welcome screen with the keys; the view it has then.
    std::optional<WestonView> startWelcome(WaylandDesktop& d);
    // The welcome screen lies wholly on the output and under no other window, and the
    // compositor's picture shows its navy strip at both bottom corners of its contents.
    void checkWelcomeInFront(WaylandDesktop& d);
};

void DesktopWaylandTest::initTestCase() {
    REQUIRE_DESKTOP(qEnvironmentVariable("NUMBROOK_WM") == QLatin1String("weston"),
                    "needs a real Wayland compositor: run through scripts/with-weston.sh");
    for (const char* tool : {"weston-debug", "weston-screenshooter", "xdotool"})
        REQUIRE_DESKTOP(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                        "weston-debug, weston-screenshooter or xdotool is missing");
    QVERIFY2(RealProgram().problem().isEmpty(), qPrintable(RealProgram().problem()));
    // The desktop is ready once its shell has laid down the background.
    QTRY_VERIFY_WITH_TIMEOUT(
        [] {
            for (const WestonView& v : WestonScene::read().views)
                if (v.description.startsWith(QLatin1String("background")))
                    return true;
            return false;
        }(),
        10000);
}

void DesktopWaylandTest::checkWelcomeInFront(WaylandDesktop& d) {
    const WestonScene scene = WestonScene::read();
    const std::optional<WestonView> welcome = d.welcomeView(scene);
    QVERIFY2(welcome, qPrintable(d.describe()));
    QVERIFY2(scene.output.contains(welcome->rect), qPrintable(d.describe()));
    QVERIFY2(!scene.coveredAbove(*welcome), qPrintable(d.describe()));
    const QImage shot = westonScreenshot();
    QVERIFY(!shot.isNull());
    const QRect contents = welcome->opaque;
    QVERIFY2(welcome->rect.contains(contents) && contents.width() >= 634, qPrintable(d.describe()));
    QCOMPARE(shot.pixelColor(contents.left() + 1, contents.bottom() - 1), kNavy);
    QCOMPARE(shot.pixelColor(contents.right() - 1, contents.bottom() - 1), kNavy);
}

void DesktopWaylandTest::welcomeScreenAloneOnScreenWithTheKeys() {
    WaylandDesktop d;
    QVERIFY(d.logging());
    d.program.start();
    QTRY_VERIFY2_WITH_TIMEOUT(!d.welcomeClient().isEmpty(), qPrintable(d.describe()), 10000);
    // No backdrop: a window the compositor would put in front of the screens like any other.
    const std::vector<WestonView> windows = WestonScene::read().windowsOf(d.program.pid());
    QVERIFY2(windows.size() == 1, qPrintable(d.describe()));
    checkWelcomeInFront(d);
}

void DesktopWaylandTest::clickOnFreeSpaceLeavesWelcomeInFrontWithTheKeys_data() {
    QTest::addColumn<bool>("besideTheWindow"); // else in the corner farthest from it
    QTest::addColumn<int>("clicks");
    QTest::newRow("far corner") << false << 1;
    QTest::newRow("far corner, three times") << false << 3;
    QTest::newRow("just beside the window") << true << 1;
}

void DesktopWaylandTest::clickOnFreeSpaceLeavesWelcomeInFrontWithTheKeys() {
    QFETCH(bool, besideTheWindow);
    QFETCH(int, clicks);
    WaylandDesktop d;
    QVERIFY(d.logging());
    d.program.start();
    QTRY_VERIFY2_WITH_TIMEOUT(!d.welcomeClient().isEmpty(), qPrintable(d.describe()), 10000);

    const WestonScene scene = WestonScene::read();
    const std::optional<WestonView> welcome = d.welcomeView(scene);
    QVERIFY2(welcome, qPrintable(d.describe()));
    const QRect output = scene.output;
    const QRect window = welcome->rect;
    QPoint at;
    if (besideTheWindow) {
        // Below the window where there is room, else above it.
        at = window.bottom() + 4 <= output.bottom()
                 ? QPoint(window.center().x(), window.bottom() + 4)
                 : QPoint(window.center().x(), window.top() - 4);
    } else {
        at = QPoint(
            window.center().x() < output.center().x() ? output.right() - 2 : output.left() + 2,
            window.center().y() < output.center().y() ? output.bottom() - 2 : output.top() + 2);
    }
    QVERIFY2(output.contains(at) && !window.contains(at), qPrintable(d.describe()));

    const int buttonsBefore = d.protocol.buttonEvents();
    QVERIFY(clickAt(at, output, clicks));
    // The compositor hands a click to the window under it only after it has activated that
    // window: once every press and release is in its log, so is any change of focus.
    QTRY_VERIFY2_WITH_TIMEOUT((d.protocol.update(), d.protocol.buttonEvents()) ==
                                  buttonsBefore + 2 * clicks,
                              qPrintable(d.describe()), 10000);

    QVERIFY2(!d.welcomeClient().isEmpty(), qPrintable(d.describe()));
    checkWelcomeInFront(d);
    if (QTest::currentTestFailed())
        return;

    // The keys go to the welcome screen: Alt opens its menu bar, Return the "Exit" menu, and
    // the access key of "E&xit" ends the program.
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80"),
                     QStringLiteral("alt"), QStringLiteral("Return"), QStringLiteral("x")}));
    QVERIFY2(d.program.process().waitForFinished(10000), qPrintable(d.describe()));
    QCOMPARE(d.program.process().exitStatus(), QProcess::NormalExit);
    QVERIFY2(d.program.process().exitCode() == 0, d.program.process().readAllStandardError());
}

std::optional<WestonView> DesktopWaylandTest::startWelcome(WaylandDesktop& d) {
    if (!d.logging())
        return std::nullopt;
    d.program.start();
    if (!QTest::qWaitFor([&d] { return !d.welcomeClient().isEmpty(); }, 10000))
        return std::nullopt;
    return d.welcomeView(WestonScene::read());
}

void DesktopWaylandTest::welcomeCarriesTheProgramsOwnTitleStrip() {
    WaylandDesktop d;
    const std::optional<WestonView> welcome = startWelcome(d);
    QVERIFY2(welcome, qPrintable(d.describe()));
    // The window is its contents alone, with no border or shadow drawn around them by Qt.
    QVERIFY2(welcome->opaque == welcome->rect, qPrintable(d.describe()));
    // A navy strip across the top, as on the window that has the keyboard (drawn once Qt hears
    // of the keyboard, a moment after the compositor's log), with the caption written in white
    // left of the close button.
    const QRect strip(welcome->rect.topLeft(), QSize(welcome->rect.width(), kTitleStripHeight));
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT(
        (shot = westonScreenshot(), !shot.isNull() && shot.pixelColor(strip.topLeft()) == kNavy &&
                                        shot.pixelColor(strip.bottomLeft()) == kNavy),
        10000);
    // The strip stands above the menu bar and the client area, which keep their sizes.
    QVERIFY2(shot.pixelColor(strip.left(), strip.bottom() + 1) != kNavy, qPrintable(d.describe()));
    QVERIFY2(welcome->rect.height() > kTitleStripHeight + kWelcomeClientHeight,
             qPrintable(d.describe()));
    int white = 0;
    for (int x = strip.left(); x < strip.right() - kTitleStripHeight; ++x)
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            white += shot.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
    QVERIFY2(white > 0, "no caption on the strip");
}

void DesktopWaylandTest::titleStripCloseButtonClosesAsTheWindowManagerDoes() {
    WaylandDesktop d;
    const std::optional<WestonView> welcome = startWelcome(d);
    QVERIFY2(welcome, qPrintable(d.describe()));
    const QRect window = welcome->rect;
    const QPoint close(window.right() - kTitleStripHeight / 2,
                       window.top() + kTitleStripHeight / 2);
    QVERIFY(clickAt(close, WestonScene::read().output, 1));
    // The welcome screen's close ends the program, as its Exit does.
    QVERIFY2(d.program.process().waitForFinished(10000), qPrintable(d.describe()));
    QCOMPARE(d.program.process().exitStatus(), QProcess::NormalExit);
    QVERIFY2(d.program.process().exitCode() == 0, d.program.process().readAllStandardError());
}

void DesktopWaylandTest::titleStripNeitherMinimisesNorMaximises() {
    WaylandDesktop d;
    const std::optional<WestonView> welcome = startWelcome(d);
    QVERIFY2(welcome, qPrintable(d.describe()));
    const QRect output = WestonScene::read().output;
    const QRect window = welcome->rect;
    // Every few pixels along two rows of the strip, up to the close button: nothing there may
    // minimise, maximise or fill the output with the window, nor leave it elsewhere.
    // A title bar's buttons are a title bar's height wide or more: a step of a third of the strip
    // presses each of them at least twice.
    const int step = kTitleStripHeight / 3;
    QList<QPoint> points;
    for (const int y : {window.top() + kTitleStripHeight / 2, window.top() + kTitleStripHeight - 4})
        for (int x = window.left() + 1; x < window.right() - kTitleStripHeight; x += step)
            points << QPoint(x, y);
    const int buttonsBefore = d.protocol.buttonEvents();
    QVERIFY(clickEach(points, output));
    // Once every press and release is in the log, so is every request they led to; a closed
    // window takes no more of them.
    QTRY_VERIFY2_WITH_TIMEOUT(
        (d.protocol.update(), d.protocol.buttonEvents()) >=
                buttonsBefore + 2 * int(points.size()) ||
            !d.program.isRunning(),
        qPrintable(d.describe() + QStringLiteral(" (%1 of %2 button events)")
                                      .arg(d.protocol.buttonEvents() - buttonsBefore)
                                      .arg(2 * points.size())),
        60000);
    d.protocol.update();
    QCOMPARE(d.protocol.windowStateRequests(), 0);
    QVERIFY2(d.program.isRunning(), qPrintable(d.describe()));
    const std::optional<WestonView> after = d.welcomeView(WestonScene::read());
    QVERIFY2(after, qPrintable(d.describe()));
    QCOMPARE(after->rect, window);
    QVERIFY2(!d.welcomeClient().isEmpty(), qPrintable(d.describe()));
}

void DesktopWaylandTest::dragOnTheTitleStripMovesTheWindow() {
    WaylandDesktop d;
    const std::optional<WestonView> welcome = startWelcome(d);
    QVERIFY2(welcome, qPrintable(d.describe()));
    const QRect output = WestonScene::read().output;
    const QRect window = welcome->rect;
    const QPoint from(window.left() + 4 * kTitleStripHeight, window.top() + kTitleStripHeight / 2);
    const QPoint by(60, 40);
    QVERIFY(clickAt(from, output, 0));
    // The compositor moves the window only once the program has asked it to, after the press.
    QStringList arguments{QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"),
                          QStringLiteral("0.3")};
    for (int step = 1; step <= 4; ++step)
        arguments << QStringLiteral("mousemove") << QString::number(from.x() + by.x() * step / 4)
                  << QString::number(from.y() + by.y() * step / 4) << QStringLiteral("sleep")
                  << QStringLiteral("0.05");
    arguments << QStringLiteral("mouseup") << QStringLiteral("1");
    QVERIFY(xdotool(arguments));
    const auto moved = [&d, &window, &by] {
        const std::optional<WestonView> now = d.welcomeView(WestonScene::read());
        return now && now->rect == window.translated(by);
    };
    QTRY_VERIFY2_WITH_TIMEOUT(moved(), qPrintable(d.describe()), 10000);
}

void DesktopWaylandTest::boxClosesThroughItsTitleStrip_data() {
    QTest::addColumn<QStringList>("toScreen"); // keys from the welcome screen to the one asking
    QTest::addColumn<QString>("screen");       // the caption of the screen that asks
    QTest::addColumn<QStringList>("toBox");
    const QString welcome = kWelcomeCaption;
    QTest::newRow("help box (a message box)")
        << QStringList{} << welcome
        << QStringList{QStringLiteral("alt"), QStringLiteral("Right"), QStringLiteral("Return"),
                       QStringLiteral("Return")};
    QTest::newRow("about box") << QStringList{} << welcome
                               << QStringList{QStringLiteral("alt"), QStringLiteral("Right"),
                                              QStringLiteral("Return"), QStringLiteral("Down"),
                                              QStringLiteral("Return")};
    // Continue, then Re-initial, which stands before NEXT; its first question is an input box.
    QTest::newRow("Re-initial's input box")
        << QStringList{QStringLiteral("alt"), QStringLiteral("Right"), QStringLiteral("Right"),
                       QStringLiteral("Return")}
        << QStringLiteral("Numbrook")
        << QStringList{QStringLiteral("shift+Tab"), QStringLiteral("space")};
}

void DesktopWaylandTest::boxClosesThroughItsTitleStrip() {
    QFETCH(QStringList, toScreen);
    QFETCH(QString, screen);
    QFETCH(QStringList, toBox);
    WaylandDesktop d;
    QVERIFY2(startWelcome(d), qPrintable(d.describe()));
    const QString client = d.welcomeClient();
    const auto press = [](const QStringList& keys) {
        return xdotool(
            QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} +
            keys);
    };
    const auto screenHasTheKeys = [&] {
        d.protocol.update();
        return d.protocol.keyboardFocus(client) == screen;
    };
    if (!toScreen.isEmpty()) {
        QVERIFY(press(toScreen));
        QTRY_VERIFY2_WITH_TIMEOUT(screenHasTheKeys(), qPrintable(d.describe()), 10000);
        QTest::qWait(200); // lets the screen place its focus
    }
    const std::vector<WestonView> before = WestonScene::read().windowsOf(d.program.pid());
    const auto box = [&]() -> std::optional<WestonView> {
        for (const WestonView& v : WestonScene::read().windowsOf(d.program.pid()))
            if (std::none_of(before.begin(), before.end(), [&v](const WestonView& b) {
                    return b.description == v.description && b.rect == v.rect;
                }))
                return v;
        return std::nullopt;
    };
    QVERIFY(press(toBox));
    QTRY_VERIFY2_WITH_TIMEOUT(box(), qPrintable(d.describe()), 10000);
    const WestonView shown = *box();
    QVERIFY2(shown.opaque == shown.rect, qPrintable(d.describe()));

    const QPoint close(shown.rect.right() - kTitleStripHeight / 2,
                       shown.rect.top() + kTitleStripHeight / 2);
    QVERIFY(clickAt(close, WestonScene::read().output, 1));
    // Gone as on the window manager's close, and the screen that asked has the keys again.
    QTRY_VERIFY2_WITH_TIMEOUT(!box() && screenHasTheKeys(), qPrintable(d.describe()), 10000);
    QVERIFY2(d.program.isRunning(), qPrintable(d.describe()));
}

QTEST_GUILESS_MAIN(DesktopWaylandTest)
#include "tst_desktop_wayland.moc"
