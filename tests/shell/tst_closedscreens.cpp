// Screens are destroyed when the flow moves on and built anew when shown again, so a long run
// creates hundreds of them. Qt caches pixmaps for a window under keys that name that window's
// own icon and palette, which no later window looks up again. This test plays chains of
// sessions on a real X server (which draws the window icons) and checks that what was cached
// for the screens already closed does not pile up in Qt's pixmap cache.

// Declares QPixmapCache::totalUsed(), which Qt offers for tests.
#define Q_TEST_QPIXMAPCACHE
#include "ProgramHarness.h"
#include "SkipOutsideCi.h"
#include "controls/SSCommand.h"
#include "controls/SSPanel.h"
#include "drill/DrillScreen.h"
#include "results/ResultsScreen.h"
#include "setup/OperationChoiceScreen.h"
#include "shell/WelcomeScreen.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QPixmapCache>
#include <QPushButton>
#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;

namespace {

enum class Route { AfterNext, AfterF2 };

// Cached, each closed drill screen would leave its window icon drawn at several sizes (some
// 85 KiB) behind, each pass through the operation choice its buttons' bevels (over 100 KiB):
// three and six MiB after this many sessions. The windows still open need less than one.
constexpr int kSessions = 30;
constexpr int kMostMiBForOpenWindows = 1;

void type(QWidget& window, Qt::Key key) {
    QApplication::setActiveWindow(&window);
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target && target->window() == &window ? target : &window, key);
}

} // namespace

class ClosedScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void pixmapsOfClosedScreensDoNotPileUp_data();
    void pixmapsOfClosedScreensDoNotPileUp();
};

void ClosedScreensTest::initTestCase() {
    NUMBROOK_REQUIRE_OUTSIDE_CI(
        QGuiApplication::platformName() == QLatin1String("xcb"),
        QStringLiteral("needs a real X server: run through scripts/with-xvfb.sh"));
}

void ClosedScreensTest::pixmapsOfClosedScreensDoNotPileUp_data() {
    QTest::addColumn<Route>("route");
    QTest::newRow("another session after NEXT: drill and results screens") << Route::AfterNext;
    QTest::newRow("another session after F2: through the welcome screen and the operation choice")
        << Route::AfterF2;
}

void ClosedScreensTest::pixmapsOfClosedScreensDoNotPileUp() {
    QFETCH(Route, route);
    QPixmapCache::clear(); // each route from an empty cache
    ProgramHarness h;
    h.writeSettings("1,9,1\r\n"); // sessions of one card
    h.startSession();
    for (int session = 1; session <= kSessions; ++session) {
        DrillScreen* drill = h.flow.drill().get();
        QVERIFY(drill);
        QVERIFY(QTest::qWaitForWindowExposed(drill));
        QTest::mouseClick(&drill->control<SSCommand>(QStringLiteral("Command3D5")), Qt::LeftButton);
        ProgramHarness::settle();
        ResultsScreen* results = h.flow.results().get();
        QVERIFY(results);
        QVERIFY(QTest::qWaitForWindowExposed(results));
        if (route == Route::AfterNext) {
            QTest::mouseClick(&results->control<SSPanel>(QStringLiteral("Panel3D1")),
                              Qt::LeftButton);
            ProgramHarness::settle();
            continue;
        }
        h.input.answers.push_back(QStringLiteral("SAM"));
        type(*results, Qt::Key_F2);
        ProgramHarness::settle();
        WelcomeScreen* welcome = h.flow.welcome().get();
        QVERIFY(welcome);
        welcome->action(QStringLiteral("mcontinue")).trigger();
        OperationChoiceScreen* form = h.flow.operationChoice().get();
        QVERIFY(form);
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QTest::mouseClick(&form->control<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton);
        ProgramHarness::settle();
    }
    QVERIFY(!h.ended());
    QCOMPARE(h.printer.pages.size(), std::size_t(route == Route::AfterF2 ? kSessions : 0));
    QVERIFY2(QPixmapCache::totalUsed() <= kMostMiBForOpenWindows,
             qPrintable(QStringLiteral("Qt's pixmap cache holds %1 MiB after %2 sessions")
                            .arg(QPixmapCache::totalUsed())
                            .arg(kSessions)));
}

QTEST_MAIN(ClosedScreensTest)
#include "tst_closedscreens.moc"
