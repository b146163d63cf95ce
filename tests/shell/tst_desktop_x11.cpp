// The built program on a real X server (scripts/with-xvfb.sh), with or without a real window
// manager (--wm openbox), watched through the X server and driven with xdotool, as a pupil
// would use it: where its windows are, which one lies in front, which one takes the keys.

#include "PlanGeometry.h"
#include "RealProgram.h"
#include "SkipOutsideCi.h"
#include "XWindows.h"
#include "engine/Operations.h"

#include <QImage>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

using namespace numbrook;
using namespace numbrook::testing;

namespace {

// Client areas as the window plans give them, which tell the screens apart by their width.
const QSize kWelcomeClient = clientSizeOf(welcomeLayout()); // with the menu bar above it
const QSize kAboutClient = clientSizeOf(aboutLayout());
const QSize kChoiceClient = clientSizeOf(operationChoiceLayout());
const QSize kDrillClient = clientSizeOf(drillLayout());
const QSize kResultsClient = clientSizeOf(resultsLayout());

const QColor kNavy(0, 0, 128);
const QColor kBannerYellow(255, 255, 0);

// The design centres the outer window on the display, in twips; the screen has whole pixels.
// It is then moved the least needed to lie on the work area (what a taskbar leaves of the
// display); a window longer than the work area starts at its edge, so its caption stays in
// reach, and gives at the other end.
bool placedByDesign(int start, int length, int displayLength, int workStart, int workLength) {
    if (length > workLength)
        return start == workStart;
    if (start < workStart || start + length > workStart + workLength)
        return false;
    return std::abs(start - (displayLength - length) / 2.0) <= 0.5 || start == workStart ||
           start + length == workStart + workLength;
}

QString text(const QRect& r) {
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

bool run(const QString& program, const QStringList& arguments) {
    QProcess tool;
    tool.start(program, arguments);
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

bool press(const QStringList& keys) {
    return run(QStringLiteral("xdotool"),
               QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} +
                   keys);
}

bool clickAt(QPoint at) {
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                QStringLiteral("click"), QStringLiteral("1")});
}

// The program on the X server named by DISPLAY, and what the server shows of it.
class Desktop {
public:
    explicit Desktop(const XWindows& server) : x(server) {
        program.environment().insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
        program.writeSettings("1,9,1\r\n"); // sessions of one card
    }

    std::vector<XWindow> windows() const { return x.windowsOf(program.pid()); }

    std::optional<XWindow> screen(const QString& caption, int clientWidth) const {
        for (const XWindow& w : windows())
            if (w.caption == caption && w.clientRect.width() == clientWidth)
                return w;
        return std::nullopt;
    }

    bool placed(const XWindow& w) const {
        const QSize display = x.displaySize();
        const QRect work = x.workArea();
        return placedByWindowManager(w) ||
               (placedByDesign(w.frameRect.x(), w.frameRect.width(), display.width(), work.x(),
                               work.width()) &&
                placedByDesign(w.frameRect.y(), w.frameRect.height(), display.height(), work.y(),
                               work.height()));
    }

    // icewm decides for itself where a frame larger than the work area goes and ignores every
    // later move. There the window is to be no worse than it leaves it.
    bool placedByWindowManager(const XWindow& w) const {
        const QRect work = x.workArea();
        const QSize display = x.displaySize();
        const QString wm = qEnvironmentVariable("NUMBROOK_WM");
        if (wm == QLatin1String("icewm") &&
            (w.frameRect.width() > work.width() || w.frameRect.height() > work.height())) {
            // icewm keeps the client's start on the work area in each direction where the client
            // itself is larger, and puts the frame's border and caption beyond it; elsewhere the
            // design's rule still holds.
            const auto along = [](int frameStart, int frameLength, int clientStart,
                                  int clientLength, int displayLength, int workStart,
                                  int workLength) {
                return clientLength > workLength
                           ? clientStart == workStart
                           : placedByDesign(frameStart, frameLength, displayLength, workStart,
                                            workLength);
            };
            return along(w.frameRect.x(), w.frameRect.width(), w.clientRect.x(),
                         w.clientRect.width(), display.width(), work.x(), work.width()) &&
                   along(w.frameRect.y(), w.frameRect.height(), w.clientRect.y(),
                         w.clientRect.height(), display.height(), work.y(), work.height());
        }
        return false;
    }

    // The screen is shown and holds the X input focus: keys typed now reach it.
    bool hasKeyboard(const QString& caption, int clientWidth) const {
        const std::optional<XWindow> w = screen(caption, clientWidth);
        return w && x.inputFocus() == w->client;
    }

    std::optional<XWindow> placedScreen(const QString& caption, int clientWidth) const {
        std::optional<XWindow> w = screen(caption, clientWidth);
        return w && placed(*w) ? w : std::nullopt;
    }

    // The welcome screen and the backdrop are mapped, and a window manager, where one runs,
    // has framed them.
    bool startedUp() const {
        const std::vector<XWindow> all = windows();
        const std::optional<XWindow> welcome =
            screen(QStringLiteral("NUMBROOK "), kWelcomeClient.width());
        return all.size() == 2 && welcome &&
               (!x.windowManagerRuns() || welcome->frameRect != welcome->clientRect);
    }

    // A message or input box of the program: a window that is neither the backdrop nor one of
    // its screens.
    std::optional<XWindow> box() const {
        const QSize display = x.displaySize();
        for (const XWindow& w : windows()) {
            const int width = w.clientRect.width();
            // The backdrop spans the display's width; under icewm it leaves out the taskbar.
            if (width != display.width() && width != kWelcomeClient.width() &&
                width != kAboutClient.width() && width != kChoiceClient.width() &&
                width != kDrillClient.width() && width != kResultsClient.width())
                return w;
        }
        return std::nullopt;
    }

    XWindow backdrop() const {
        for (const XWindow& w : windows())
            if (w.caption != QLatin1String("NUMBROOK "))
                return w;
        return {};
    }

    QString describe() const {
        const QSize display = x.displaySize();
        QString d = QStringLiteral("display %1x%2, work area %5, focus 0x%3, active 0x%4; windows:")
                        .arg(display.width())
                        .arg(display.height())
                        .arg(x.inputFocus(), 0, 16)
                        .arg(x.activeWindow(), 0, 16)
                        .arg(text(x.workArea()));
        for (const XWindow& w : windows())
            d += QStringLiteral(" [0x%1 '%2' client %3 frame %4 stacked %5 state %6]")
                     .arg(w.client, 0, 16)
                     .arg(w.caption, text(w.clientRect), text(w.frameRect))
                     .arg(w.stackPosition)
                     .arg(x.atomNames(w.client, "_NET_WM_STATE").join(QLatin1Char(',')));
        if (!program.isRunning())
            d += QStringLiteral(" (the program has ended)");
        return d;
    }

    const XWindows& x;
    RealProgram program;
};

} // namespace

namespace {

// Opens a box the way a pupil does, from the welcome screen; `which` is one of the rows of
// addBoxRows(). Fails the test when the box does not come.
void openBox(Desktop& d, const QString& which) {
    const QString welcome = QStringLiteral("NUMBROOK ");
    QTRY_VERIFY2_WITH_TIMEOUT(d.startedUp(), qPrintable(d.describe()), 5000);
    QTRY_VERIFY2_WITH_TIMEOUT(d.placedScreen(welcome, kWelcomeClient.width()),
                              qPrintable(d.describe()), 5000);
    QTRY_VERIFY2_WITH_TIMEOUT(d.hasKeyboard(welcome, kWelcomeClient.width()),
                              qPrintable(d.describe()), 5000);
    QTest::qWait(200); // lets the window manager hand over the keyboard
    if (which == QLatin1String("about")) {
        // Help, then its second entry.
        QVERIFY(press({"alt", "Right", "Return", "Down", "Return"}));
        QTRY_VERIFY2_WITH_TIMEOUT(d.placedScreen("About", kAboutClient.width()),
                                  qPrintable(d.describe()), 5000);
        return;
    }
    if (which == QLatin1String("help")) {
        // Help, then its first entry, Contents.
        QVERIFY(press({"alt", "Right", "Return", "Return"}));
    } else {
        QVERIFY(press({"alt", "Right", "Right", "Return"}));
        QTRY_VERIFY2_WITH_TIMEOUT(d.placedScreen("Numbrook", kChoiceClient.width()),
                                  qPrintable(d.describe()), 5000);
        QTest::qWait(200);
        if (which == QLatin1String("nothing ticked")) {
            // NEXT has the focus; Addition, the one box ticked, comes after it.
            QVERIFY(press({"Tab", "space", "shift+Tab", "space"}));
        } else {
            // Re-initial comes before NEXT; its first question is an input box.
            QVERIFY(press({"shift+Tab", "space"}));
        }
    }
    QTRY_VERIFY2_WITH_TIMEOUT(d.box(), qPrintable(d.describe()), 5000);
}

void addBoxRows() {
    QTest::addColumn<QString>("box");
    QTest::newRow("help") << "help";
    QTest::newRow("you did not select any option") << "nothing ticked";
    QTest::newRow("Re-initial's input box") << "input";
}

} // namespace

// A test that needs a real X server fails under CI when it finds none, and is skipped elsewhere.
#define REQUIRE_DESKTOP(condition, why)                                                            \
    NUMBROOK_REQUIRE_OUTSIDE_CI(condition, QString::fromUtf8(why))

class DesktopX11Test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void startupPutsBackdropBehindFocusedWelcome();
    void clickOnBackdropLeavesWelcomeInFrontWithTheKeys_data();
    void clickOnBackdropLeavesWelcomeInFrontWithTheKeys();
    void everyScreenIsCentredByItsFrame_data();
    void everyScreenIsCentredByItsFrame();
    void movedScreenStaysWhereItIsPut();
    void backdropIsLeftOutOfWindowLists();
    void clickOnBackdropBringsBackIconifiedDrillWithTheKeys();
    void keyboardComesBackAfterEachBox_data();
    void keyboardComesBackAfterEachBox();
    void everyBoxIsCentredByItsFrame_data();
    void everyBoxIsCentredByItsFrame();
    void welcomeLineTakesNoFocus();

private:
    // Held for the whole run: a bare X server resets itself whenever its last client leaves,
    // and refuses connections meanwhile.
    std::unique_ptr<XWindows> x_;
    bool underWindowManager_ = false;
    // xfwm4 leaves _NET_ACTIVE_WINDOW at 0 on this server whichever window has the keys; there
    // the X server's own input focus alone tells where the keys go.
    bool keepsActiveWindow_ = false;
    bool iconifies_ = false;
};

void DesktopX11Test::initTestCase() {
    x_ = std::make_unique<XWindows>();
    REQUIRE_DESKTOP(x_->isOpen(), "needs a real X server: run through scripts/with-xvfb.sh");
    const QString wm = qEnvironmentVariable("NUMBROOK_WM");
    REQUIRE_DESKTOP(QStringList({"none", "openbox", "xfwm4", "icewm"}).contains(wm),
                    "NUMBROOK_WM names no desktop: run through scripts/with-xvfb.sh");
    underWindowManager_ = wm != QLatin1String("none");
    keepsActiveWindow_ = underWindowManager_ && wm != QLatin1String("xfwm4");
    iconifies_ = underWindowManager_ && wm != QLatin1String("icewm");
    QCOMPARE(x_->windowManagerRuns(), underWindowManager_);
    QVERIFY2(RealProgram().problem().isEmpty(), qPrintable(RealProgram().problem()));
}

void DesktopX11Test::startupPutsBackdropBehindFocusedWelcome() {
    Desktop d(*x_);
    d.program.start();
    QTRY_VERIFY2_WITH_TIMEOUT(d.startedUp(), qPrintable(d.describe()), 5000);
    QTRY_VERIFY2_WITH_TIMEOUT(d.placedScreen(QStringLiteral("NUMBROOK "), kWelcomeClient.width()),
                              qPrintable(d.describe()), 5000);

    const std::optional<XWindow> welcome =
        d.screen(QStringLiteral("NUMBROOK "), kWelcomeClient.width());
    QVERIFY2(welcome, qPrintable(d.describe()));
    const XWindow backdrop = d.backdrop();
    const QRect display(QPoint(0, 0), d.x.displaySize());
    // The whole display, and nothing drawn around it: no caption bar, no buttons, no border.
    QCOMPARE(backdrop.frameRect, display);
    QCOMPARE(backdrop.clientRect, display);
    QVERIFY2(backdrop.stackPosition < welcome->stackPosition, qPrintable(d.describe()));
    QTRY_COMPARE_WITH_TIMEOUT(d.x.inputFocus(), welcome->client, 5000);
    if (keepsActiveWindow_)
        QCOMPARE(d.x.activeWindow(), welcome->client);
}

void DesktopX11Test::clickOnBackdropLeavesWelcomeInFrontWithTheKeys_data() {
    QTest::addColumn<double>("across"); // where on the display, as a share of its width
    QTest::addColumn<double>("down");   // ... and of its height
    QTest::addColumn<int>("clicks");
    QTest::newRow("top left corner") << 0.0 << 0.0 << 1;
    QTest::newRow("top right corner") << 1.0 << 0.0 << 1;
    QTest::newRow("bottom left corner") << 0.0 << 1.0 << 1;
    QTest::newRow("bottom right corner, three times") << 1.0 << 1.0 << 3;
}

void DesktopX11Test::clickOnBackdropLeavesWelcomeInFrontWithTheKeys() {
    QFETCH(double, across);
    QFETCH(double, down);
    QFETCH(int, clicks);
    Desktop d(*x_);
    d.program.start();
    QTRY_VERIFY2_WITH_TIMEOUT(d.startedUp(), qPrintable(d.describe()), 5000);
    QTest::qWait(400); // lets the window manager settle
    // A taskbar lies over the backdrop (icewm's along the bottom): the corners of what it
    // leaves of the display are the backdrop's.
    const QRect work = d.x.workArea();
    const QPoint at(work.left() + qRound(across * (work.width() - 1)),
                    work.top() + qRound(down * (work.height() - 1)));
    const std::optional<XWindow> before =
        d.screen(QStringLiteral("NUMBROOK "), kWelcomeClient.width());
    QVERIFY2(before && !before->frameRect.contains(at), qPrintable(d.describe()));

    for (int i = 0; i < clicks; ++i)
        QVERIFY(clickAt(at));
    // Give the window manager and the program the time to answer the click.
    QTest::qWait(400);

    const std::optional<XWindow> welcome =
        d.screen(QStringLiteral("NUMBROOK "), kWelcomeClient.width());
    QVERIFY2(welcome, qPrintable(d.describe()));
    QVERIFY2(d.backdrop().stackPosition < welcome->stackPosition, qPrintable(d.describe()));
    QCOMPARE(d.x.inputFocus(), welcome->client);
    if (keepsActiveWindow_)
        QCOMPARE(d.x.activeWindow(), welcome->client);
    // Nothing lies over the welcome screen: its banner at the top and the navy strip at the
    // bottom of its client area are on the screen.
    // On a display too small for the screen its bottom gives, and the strip with it.
    const QRect client = welcome->clientRect;
    const int designTop = client.bottom() + 1 - kWelcomeClient.height();
    QCOMPARE(d.x.pixelAt(QPoint(client.left() + 4, designTop + 4)), kBannerYellow);
    if (client.bottom() < d.x.displaySize().height())
        QCOMPARE(d.x.pixelAt(QPoint(client.left() + 300, client.bottom() - 2)), kNavy);

    // The keys go to the welcome screen: Alt opens its menu bar, Return the "Exit" menu, and
    // the access key of "E&xit" ends the program.
    QVERIFY(press({QStringLiteral("alt"), QStringLiteral("Return"), QStringLiteral("x")}));
    QVERIFY2(d.program.process().waitForFinished(10000), qPrintable(d.describe()));
    QCOMPARE(d.program.process().exitStatus(), QProcess::NormalExit);
    QVERIFY2(d.program.process().exitCode() == 0, d.program.process().readAllStandardError());
}

void DesktopX11Test::everyScreenIsCentredByItsFrame_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<bool>("menuBar");
    // Client areas by design, at 15 twips to the pixel.
    QTest::newRow("welcome screen") // 9510 × 6630, with the menu bar above it
        << QStringList() << "NUMBROOK " << QSize(634, 442) << true;
    QTest::newRow("about box") // 6945 × 4335
        << QStringList{"About"} << "About" << QSize(463, 289) << false;
    QTest::newRow("operation choice") // 2295 × 2580
        << QStringList{"Continue"} << "Numbrook" << QSize(153, 172) << false;
    QTest::newRow("drill screen") // 9495 × 6840
        << QStringList{"Continue", "NEXT"} << "NUMBROOK " << QSize(633, 456) << false;
    QTest::newRow("results screen") // 9600 × 6840
        << QStringList{"Continue", "NEXT", "NEXT QUESTION"} << "NUMBROOK " << QSize(640, 456)
        << false;
}

void DesktopX11Test::everyScreenIsCentredByItsFrame() {
    QFETCH(QStringList, steps);
    QFETCH(QString, caption);
    QFETCH(QSize, client);
    QFETCH(bool, menuBar);
    Desktop d(*x_);
    d.program.start();
    QTRY_VERIFY2_WITH_TIMEOUT(d.startedUp(), qPrintable(d.describe()), 5000);

    const QString welcome = QStringLiteral("NUMBROOK ");
    QTRY_VERIFY2_WITH_TIMEOUT(d.placedScreen(welcome, kWelcomeClient.width()),
                              qPrintable(d.describe()), 5000);
    QTRY_VERIFY2_WITH_TIMEOUT(d.hasKeyboard(welcome, kWelcomeClient.width()),
                              qPrintable(d.describe()), 5000);
    for (const QString& step : steps) {
        if (step == QLatin1String("About")) {
            // Alt and the arrows walk the menu bar: Help, then its second entry.
            QVERIFY(press({"alt", "Right", "Return", "Down", "Return"}));
            QTRY_VERIFY2_WITH_TIMEOUT(d.placedScreen("About", kAboutClient.width()),
                                      qPrintable(d.describe()), 5000);
        } else if (step == QLatin1String("Continue")) {
            QVERIFY(press({"alt", "Right", "Right", "Return"}));
            QTRY_VERIFY2_WITH_TIMEOUT(d.placedScreen("Numbrook", kChoiceClient.width()),
                                      qPrintable(d.describe()), 5000);
        } else if (step == QLatin1String("NEXT")) {
            const std::optional<XWindow> choice = d.screen("Numbrook", kChoiceClient.width());
            QVERIFY2(choice, qPrintable(d.describe()));
            QVERIFY(clickAt(choice->clientRect.topLeft() +
                            controlCentreOf(operationChoiceLayout(), "Command1")));
            QTRY_VERIFY2_WITH_TIMEOUT(d.placedScreen(welcome, kDrillClient.width()),
                                      qPrintable(d.describe()), 5000);
        } else if (step == QLatin1String("NEXT QUESTION")) {
            const std::optional<XWindow> drill = d.screen(welcome, kDrillClient.width());
            QVERIFY2(drill, qPrintable(d.describe()));
            // A NEXT QUESTION within a double click's time of a new card is dropped as the
            // second half of the click that dealt it: wait that long first.
            QTest::qWait(1000); // Qt's interval on a desktop without settings of its own is 400 ms
            QVERIFY(clickAt(drill->clientRect.topLeft() +
                            controlCentreOf(drillLayout(), "Command3D5")));
            QTRY_VERIFY2_WITH_TIMEOUT(d.placedScreen(welcome, kResultsClient.width()),
                                      qPrintable(d.describe()), 5000);
        }
    }

    QTRY_VERIFY2_WITH_TIMEOUT(d.placedScreen(caption, client.width()), qPrintable(d.describe()),
                              5000);
    // Still there once the window manager has had its say.
    QTest::qWait(400);
    const std::optional<XWindow> shown = d.placedScreen(caption, client.width());
    QVERIFY2(shown, qPrintable(d.describe()));
    if (menuBar)
        QVERIFY(shown->clientRect.height() > client.height());
    else
        QCOMPARE(shown->clientRect.size(), client);
    // However small the display, the caption is in reach: the frame starts on the work area,
    // unless icewm has put it above to keep the client there.
    QVERIFY2(d.x.workArea().contains(shown->frameRect.topLeft()) ||
                 (d.placedByWindowManager(*shown) &&
                  d.x.workArea().contains(shown->clientRect.topLeft())),
             qPrintable(d.describe()));
    // A window manager's frame lies around the client, which the centring counts with.
    QVERIFY(shown->frameRect.contains(shown->clientRect));
    if (underWindowManager_)
        QVERIFY2(shown->frameRect.height() > shown->clientRect.height(), "no caption bar");
}

void DesktopX11Test::movedScreenStaysWhereItIsPut() {
    Desktop d(*x_);
    d.program.start();
    QTRY_VERIFY2_WITH_TIMEOUT(d.startedUp(), qPrintable(d.describe()), 5000);
    QTRY_VERIFY2_WITH_TIMEOUT(d.placedScreen(QStringLiteral("NUMBROOK "), kWelcomeClient.width()),
                              qPrintable(d.describe()), 5000);
    const std::optional<XWindow> centred =
        d.screen(QStringLiteral("NUMBROOK "), kWelcomeClient.width());
    QVERIFY2(centred, qPrintable(d.describe()));
    const auto frameAt = [&d] {
        const std::optional<XWindow> w =
            d.screen(QStringLiteral("NUMBROOK "), kWelcomeClient.width());
        return w ? w->frameRect.topLeft() : QPoint();
    };

    QTest::qWait(400); // lets the window manager and the program's own placement settle
    // As a window manager moves a window the pupil drags by its caption.
    QVERIFY(run(QStringLiteral("xdotool"),
                {QStringLiteral("windowmove"), QString::number(centred->client),
                 QStringLiteral("1"), QStringLiteral("2")}));
    QTRY_VERIFY2_WITH_TIMEOUT(frameAt() != centred->frameRect.topLeft(), qPrintable(d.describe()),
                              5000);
    const QPoint moved = frameAt();
    QTest::qWait(400);
    QCOMPARE(frameAt(), moved);
}

void DesktopX11Test::backdropIsLeftOutOfWindowLists() {
    Desktop d(*x_);
    d.program.start();
    QTRY_VERIFY2_WITH_TIMEOUT(d.startedUp(), qPrintable(d.describe()), 5000);
    const XWindow backdrop = d.backdrop();
    const std::optional<XWindow> welcome =
        d.screen(QStringLiteral("NUMBROOK "), kWelcomeClient.width());
    QVERIFY2(welcome, qPrintable(d.describe()));
    // As the window manager holds them, once it has taken both windows on.
    QTest::qWait(400);
    const QStringList backdropStates = d.x.atomNames(backdrop.client, "_NET_WM_STATE");
    QVERIFY2(backdropStates.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")),
             qPrintable(d.describe()));
    QVERIFY2(backdropStates.contains(QStringLiteral("_NET_WM_STATE_SKIP_PAGER")),
             qPrintable(d.describe()));
    // The screens themselves stay in the lists: the pupil finds the program there.
    QVERIFY2(!d.x.atomNames(welcome->client, "_NET_WM_STATE")
                  .contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")),
             qPrintable(d.describe()));
    if (underWindowManager_) {
        const std::vector<xcb_window_t> listed = d.x.clientList();
        QVERIFY2(std::find(listed.begin(), listed.end(), backdrop.client) != listed.end(),
                 "the window manager does not manage the backdrop");
        QVERIFY2(std::find(listed.begin(), listed.end(), welcome->client) != listed.end(),
                 "the window manager does not list the welcome screen");
    }
    // Still behind and over the whole display.
    QCOMPARE(backdrop.frameRect, QRect(QPoint(0, 0), d.x.displaySize()));
    QVERIFY2(backdrop.stackPosition < welcome->stackPosition, qPrintable(d.describe()));
}

void DesktopX11Test::clickOnBackdropBringsBackIconifiedDrillWithTheKeys() {
    Desktop d(*x_);
    d.program.start();
    QTRY_VERIFY2_WITH_TIMEOUT(d.startedUp(), qPrintable(d.describe()), 5000);
    const QString welcome = QStringLiteral("NUMBROOK ");
    QTRY_VERIFY2_WITH_TIMEOUT(d.placedScreen(welcome, kWelcomeClient.width()),
                              qPrintable(d.describe()), 5000);
    QTRY_VERIFY2_WITH_TIMEOUT(d.hasKeyboard(welcome, kWelcomeClient.width()),
                              qPrintable(d.describe()), 5000);
    QVERIFY(press({"alt", "Right", "Right", "Return"}));
    QTRY_VERIFY2_WITH_TIMEOUT(d.placedScreen("Numbrook", kChoiceClient.width()),
                              qPrintable(d.describe()), 5000);
    const std::optional<XWindow> choice = d.screen("Numbrook", kChoiceClient.width());
    QVERIFY2(choice, qPrintable(d.describe()));
    QVERIFY(clickAt(choice->clientRect.topLeft() +
                    controlCentreOf(operationChoiceLayout(), "Command1")));
    QTRY_VERIFY2_WITH_TIMEOUT(d.screen(welcome, kDrillClient.width()), qPrintable(d.describe()),
                              5000);
    const xcb_window_t drill = d.screen(welcome, kDrillClient.width())->client;
    QTRY_COMPARE_WITH_TIMEOUT(d.x.inputFocus(), drill, 5000);

    // Without a window manager nothing iconifies a window, and icewm does not iconify one that
    // shows no minimise button: there the click alone is tried.
    if (iconifies_) {
        QVERIFY(run(QStringLiteral("xdotool"),
                    {QStringLiteral("windowminimize"), QString::number(drill)}));
        QTRY_VERIFY2_WITH_TIMEOUT(!d.x.isMapped(drill), qPrintable(d.describe()), 5000);
    }
    QTest::qWait(400); // lets the window manager settle
    QVERIFY(clickAt(QPoint(0, 0)));

    QTRY_VERIFY2_WITH_TIMEOUT(d.screen(welcome, kDrillClient.width()), qPrintable(d.describe()),
                              5000);
    QTRY_COMPARE_WITH_TIMEOUT(d.x.inputFocus(), drill, 5000);
    const std::optional<XWindow> shown = d.screen(welcome, kDrillClient.width());
    QVERIFY2(d.backdrop().stackPosition < shown->stackPosition, qPrintable(d.describe()));
    if (keepsActiveWindow_)
        QCOMPARE(d.x.activeWindow(), drill);
}

void DesktopX11Test::keyboardComesBackAfterEachBox_data() {
    addBoxRows();
    QTest::newRow("about") << "about";
}

// Once a box closes, the screen under it has the keyboard again, with or without a window
// manager: the X server's own input focus is on it, and the next keys act on it.
void DesktopX11Test::keyboardComesBackAfterEachBox() {
    QFETCH(QString, box);
    Desktop d(*x_);
    d.program.start();
    openBox(d, box);
    if (QTest::currentTestFailed())
        return;
    const bool onChoice = box == QLatin1String("nothing ticked") || box == QLatin1String("input");
    const std::optional<XWindow> under =
        onChoice ? d.screen("Numbrook", kChoiceClient.width())
                 : d.screen(QStringLiteral("NUMBROOK "), kWelcomeClient.width());
    QVERIFY2(under, qPrintable(d.describe()));

    // OK, or Cancel in the input box; the about box's OK has the focus as it opens.
    QTest::qWait(200);
    QVERIFY(press({box == QLatin1String("input") ? "Escape" : "Return"}));
    QTRY_VERIFY2_WITH_TIMEOUT(!d.box() && !d.screen("About", kAboutClient.width()),
                              qPrintable(d.describe()), 5000);
    QTRY_VERIFY2_WITH_TIMEOUT(d.x.inputFocus() == under->client, qPrintable(d.describe()), 5000);

    if (onChoice) {
        // The button that had the focus before the box takes Space again: NEXT with nothing
        // ticked asks again, and so does Re-initial.
        QVERIFY(press({"space"}));
        QTRY_VERIFY2_WITH_TIMEOUT(d.box(), qPrintable(d.describe()), 5000);
    } else {
        // The menu bar answers: Continue opens the operation choice.
        QVERIFY(press({"alt", "Right", "Right", "Return"}));
        QTRY_VERIFY2_WITH_TIMEOUT(d.screen("Numbrook", kChoiceClient.width()),
                                  qPrintable(d.describe()), 5000);
    }
}

void DesktopX11Test::everyBoxIsCentredByItsFrame_data() {
    addBoxRows();
}

// A box is centred on the display by its outer frame, as the screens are, and not laid over
// the screen that asked.
void DesktopX11Test::everyBoxIsCentredByItsFrame() {
    QFETCH(QString, box);
    Desktop d(*x_);
    d.program.start();
    openBox(d, box);
    if (QTest::currentTestFailed())
        return;
    const auto placedBox = [&d]() -> std::optional<XWindow> {
        const std::optional<XWindow> b = d.box();
        return b && d.placed(*b) ? b : std::nullopt;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(placedBox(), qPrintable(d.describe()), 5000);
    // Still there once the window manager has had its say.
    QTest::qWait(400);
    const std::optional<XWindow> shown = placedBox();
    QVERIFY2(shown, qPrintable(d.describe()));
    QVERIFY(shown->frameRect.contains(shown->clientRect));
    if (underWindowManager_)
        QVERIFY2(shown->frameRect.height() > shown->clientRect.height(), "no caption bar");
}

// The welcome line is a button by design that does nothing: it never takes the keyboard, so
// no dotted focus frame is drawn on it, neither as the screen opens nor after Tab.
void DesktopX11Test::welcomeLineTakesNoFocus() {
    Desktop d(*x_);
    d.program.start();
    QTRY_VERIFY2_WITH_TIMEOUT(d.startedUp(), qPrintable(d.describe()), 5000);
    QTRY_VERIFY2_WITH_TIMEOUT(d.placedScreen(QStringLiteral("NUMBROOK "), kWelcomeClient.width()),
                              qPrintable(d.describe()), 5000);
    std::optional<XWindow> welcome = d.screen(QStringLiteral("NUMBROOK "), kWelcomeClient.width());
    QVERIFY2(welcome, qPrintable(d.describe()));
    QTRY_COMPARE_WITH_TIMEOUT(d.x.inputFocus(), welcome->client, 5000);
    // The focus frame would lie within the welcome line's bevel.
    const QRect client = welcome->clientRect;
    const QPoint designTopLeft(client.left(), client.bottom() + 1 - kWelcomeClient.height());
    const QRect inside = controlRectOf(welcomeLayout(), "Command3D1")
                             .translated(designTopLeft)
                             .adjusted(3, 3, -4, -4);
    const auto blackInside = [&] {
        const QImage picture = d.x.picture(inside);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixelColor(x, y) == QColor(Qt::black))
                    return QStringLiteral("a black pixel at %1,%2 of the welcome line")
                        .arg(inside.left() + x)
                        .arg(inside.top() + y);
        return picture.isNull() ? QStringLiteral("no picture") : QString();
    };
    QTest::qWait(400); // the focus frame follows the activation
    QCOMPARE(blackInside(), QString());
    QVERIFY(press({"Tab"}));
    QTest::qWait(200);
    QCOMPARE(blackInside(), QString());
}

QTEST_GUILESS_MAIN(DesktopX11Test)
#include "tst_desktop_x11.moc"
