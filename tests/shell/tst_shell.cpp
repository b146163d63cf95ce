#include "ProgramHarness.h"
#include "ScreenCheck.h"
#include "drill/DrillScreen.h"
#include "platform/ProgramLocation.h"
#include "results/ResultsScreen.h"
#include "setup/OperationChoiceScreen.h"
#include "shell/AboutBox.h"
#include "shell/HelpText.h"
#include "shell/WelcomeScreen.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <optional>
#include <utility>

using namespace numbrook;
using namespace numbrook::testing;

class ShellTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startupShowsBackdropThenCentredWelcome();
    void startupSetsIdentityAndSeedsOnce();
    void workAfterTheFirstFrameWaitsForItsPaint();
    void programDirectoryLosesOnlyATrailingSeparator_data();
    void programDirectoryLosesOnlyATrailingSeparator();
    void startupClosesDrillAndResultsScreens();
    void menuHasTheDesignedEntries();
    void continueTwiceLeavesOneOperationChoiceScreen();
    void aboutTwiceRaisesTheSameBoxAndOkClosesIt();
    void aboutBoxShowsIdentityAndContactLines();
    void exitEndsAtOnceAlsoWithOtherWindowsOpen();
    void helpShowsTheMessageWithQuestionIcon();
    void helpReturnsBeforeItsMessageAndOpensOneAtATime();
    void helpTextIsExact();
    void closeRequestEndsOnlyFromMainScreens();
    void closeRequestOnTheAboutBoxActsAsOk();
    void windowIsCentredOnTheDisplay_data();
    void windowIsCentredOnTheDisplay();
    void everyFocusableControlHasAName_data();
    void everyFocusableControlHasAName();
};

namespace {

QAction& menuAction(ProgramHarness& h, const char* name) {
    return h.flow.welcome().get()->action(QString::fromLatin1(name));
}

// Line feeds alone, and the contact line ends with a blank.
const QString kHelpMessage = QStringLiteral(
    "Select Re-initial from the main menu (The following menu after selecting the Continue) "
    "then enter the largest and smallest number that you want to work with in this session; "
    "including the negative numbers; between -999 to 999.\n"
    " Defaul after run setup, the smallest number is 1, the largest number is 9, and 50 math "
    "problems per each session. \n\n"
    "You can turn on or turn off the digital effect sound by point and click on the ear or "
    "speaker icon.\n\n"
    "For more help, please call us at (319) 555-0142 between 6 PM to 9 PM central time. ");

// Notes whether the work after the first frame had already run when the welcome screen's
// client area was first painted.
class FirstPaintWatch final : public QObject {
public:
    explicit FirstPaintWatch(const int& runs) : runs_(runs) {}
    std::optional<int> runsAtFirstPaint;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !runsAtFirstPaint &&
            qobject_cast<WelcomeScreen*>(watched->parent()) &&
            watched->objectName() == QLatin1String("clientArea"))
            runsAtFirstPaint = runs_;
        return QObject::eventFilter(watched, event);
    }

private:
    const int& runs_;
};

bool sendCloseRequest(QWidget* window) {
    QCloseEvent event;
    QApplication::sendEvent(window, &event);
    return event.isAccepted();
}

} // namespace

void ShellTest::startupShowsBackdropThenCentredWelcome() {
    ProgramHarness h;
    h.flow.start();

    BackdropScreen* backdrop = h.flow.backdrop().get();
    WelcomeScreen* welcome = h.flow.welcome().get();
    QVERIFY(backdrop && backdrop->isVisible());
    QVERIFY(backdrop->windowTitle().isEmpty());
    QVERIFY(welcome && welcome->isVisible());
    QCOMPARE(welcome->windowTitle(), QStringLiteral("NUMBROOK "));

    const QRect display = welcome->screen()->geometry();
    const QRect frame = welcome->frameGeometry();
    QVERIFY(qAbs(frame.left() - (display.width() - frame.width()) / 2) <= 1);
    QVERIFY(qAbs(frame.top() - (display.height() - frame.height()) / 2) <= 1);
    QCOMPARE(backdrop->geometry().size(), display.size());
}

void ShellTest::startupSetsIdentityAndSeedsOnce() {
    ProgramHarness h;
    h.flow.start();
    QCOMPARE(h.flow.welcome().get()->windowTitle(), QStringLiteral("NUMBROOK "));
    QCOMPARE(h.flow.programDirectory(), h.programDirectory.path());
    QCOMPARE(h.random.reseeds(), 1);
    QVERIFY(!h.ended());
    // The about box shows the identity set at start.
    AboutBox* about = h.flow.show(h.flow.about());
    QVERIFY(about);
    QCOMPARE(about->control<QLabel>(QStringLiteral("Lbl_IconWorks")).text(),
             QStringLiteral("NUMBROOK "));
    QCOMPARE(about->control<QLabel>(QStringLiteral("Lbl_Version")).text(),
             QStringLiteral(" VER. 4.00"));
    QCOMPARE(h.random.reseeds(), 1);
}

void ShellTest::workAfterTheFirstFrameWaitsForItsPaint() {
    ProgramHarness h;
    int runs = 0;
    h.flow.onFirstPaint([&runs] { ++runs; });
    FirstPaintWatch watch(runs);
    qApp->installEventFilter(&watch);
    h.flow.start();
    NUMBROOK_REQUIRE_SCREEN(h.flow.welcome(), "the welcome screen");
    WelcomeScreen& welcome = *h.flow.welcome().get();
    QCOMPARE(runs, 0);
    QElapsedTimer untilRun;
    untilRun.start();
    QVERIFY(QTest::qWaitForWindowExposed(&welcome));
    QTRY_COMPARE(runs, 1);
    const int waited = int(untilRun.elapsed());
    QVERIFY(watch.runsAtFirstPaint.has_value());
    QCOMPARE(*watch.runsAtFirstPaint, 0);
    // Later paints do not run it again, however long one waits after them.
    welcome.clientArea().repaint();
    QTest::qWait(3 * waited + 50);
    QCOMPARE(runs, 1);
    qApp->removeEventFilter(&watch);
}

void ShellTest::programDirectoryLosesOnlyATrailingSeparator_data() {
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("expected");
    QTest::newRow("root") << "/"
                          << "";
    QTest::newRow("sub-directory") << "/opt/drill"
                                   << "/opt/drill";
    QTest::newRow("drive root") << "C:\\"
                                << "C:";
    QTest::newRow("drive sub-directory") << "C:\\DRILL"
                                         << "C:\\DRILL";
}

void ShellTest::programDirectoryLosesOnlyATrailingSeparator() {
    QFETCH(QString, directory);
    QFETCH(QString, expected);
    ProgramHarness h;
    h.location.directory = directory;
    h.flow.start();
    QCOMPARE(h.flow.programDirectory(), expected);
}

void ShellTest::startupClosesDrillAndResultsScreens() {
    ProgramHarness h;
    h.flow.drill().touch(h.flow);
    h.flow.results().touch(h.flow);
    h.flow.start();
    QVERIFY(!h.flow.drill().exists());
    QVERIFY(!h.flow.results().exists());
    QVERIFY(h.flow.welcome().exists());
}

void ShellTest::menuHasTheDesignedEntries() {
    ProgramHarness h;
    h.flow.start();
    QMenuBar& bar = h.flow.welcome().get()->menuBar();
    const QList<QAction*> top = bar.actions();
    QCOMPARE(top.size(), 3);
    QCOMPARE(top[0]->text(), QStringLiteral("Exit"));
    QCOMPARE(top[1]->text(), QStringLiteral("Help"));
    QCOMPARE(top[2]->text(), QStringLiteral("Continue"));
    QCOMPARE(top[2]->objectName(), QStringLiteral("mcontinue"));
    QVERIFY(top[2]->menu() == nullptr);

    const QList<QAction*> file = top[0]->menu()->actions();
    QCOMPARE(file.size(), 1);
    QCOMPARE(file[0]->text(), QStringLiteral("E&xit"));
    QCOMPARE(file[0]->objectName(), QStringLiteral("mexit"));

    const QList<QAction*> help = top[1]->menu()->actions();
    QCOMPARE(help.size(), 4);
    QCOMPARE(help[0]->objectName(), QStringLiteral("mnucontents"));
    QCOMPARE(help[0]->text(), QStringLiteral("Contents"));
    QVERIFY(help[1]->isSeparator());
    QCOMPARE(help[2]->objectName(), QStringLiteral("mabout"));
    QCOMPARE(help[2]->text(), QStringLiteral("About"));
    QCOMPARE(help[3]->objectName(), QStringLiteral("mprogress"));
    QCOMPARE(help[3]->text(), QStringLiteral("Progress..."));
}

void ShellTest::continueTwiceLeavesOneOperationChoiceScreen() {
    ProgramHarness h;
    h.flow.start();
    // A real click on the top-level entry, where the pupil would press it.
    QMenuBar& bar = h.flow.welcome().get()->menuBar();
    QAction& next = menuAction(h, "mcontinue");
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(&next).center());
    OperationChoiceScreen* first = h.flow.operationChoice().get();
    QVERIFY(first && first->isVisible());
    next.trigger();
    QCOMPARE(h.flow.operationChoice().get(), first);
    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(windows.begin(), windows.end(),
                           [](QWidget* w) { return qobject_cast<OperationChoiceScreen*>(w); }),
             1);
    QVERIFY(h.flow.welcome().get()->isVisible());
}

void ShellTest::aboutTwiceRaisesTheSameBoxAndOkClosesIt() {
    ProgramHarness h;
    h.flow.start();
    menuAction(h, "mabout").trigger();
    AboutBox* box = h.flow.about().get();
    QVERIFY(box && box->isVisible());
    menuAction(h, "mabout").trigger();
    QCOMPARE(h.flow.about().get(), box);

    QTest::mouseClick(&box->control<QPushButton>(QStringLiteral("Cmd_OK")), Qt::LeftButton);
    QVERIFY(!h.flow.about().exists());
    QVERIFY(h.flow.welcome().get()->isVisible());
    QVERIFY(!h.ended());
}

void ShellTest::aboutBoxShowsIdentityAndContactLines() {
    ProgramHarness h;
    h.flow.start();
    menuAction(h, "mabout").trigger();
    AboutBox* box = h.flow.about().get();
    QCOMPARE(box->windowTitle(), QStringLiteral("About"));
    QCOMPARE(box->control<QLabel>(QStringLiteral("Lbl_IconWorks")).text(),
             QStringLiteral("NUMBROOK "));
    QCOMPARE(box->control<QLabel>(QStringLiteral("Lbl_Version")).text(),
             QStringLiteral(" VER. 4.00"));
    QCOMPARE(box->control<QLabel>(QStringLiteral("Lbl_Microsoft")).text(),
             QStringLiteral("Ostrel Software "));
    QCOMPARE(box->control<QLabel>(QStringLiteral("Lbl_Info")).text(),
             QStringLiteral("1200 Lantern Mill Road, Cedar Falls, Iowa, USA 50613"));
    QCOMPARE(box->control<QLabel>(QStringLiteral("Lbl_InfoValues")).text(),
             QStringLiteral("Telephone support 6 PM to 9 PM (central time): (319) 555-0142"));
}

void ShellTest::exitEndsAtOnceAlsoWithOtherWindowsOpen() {
    ProgramHarness h;
    h.flow.start();
    menuAction(h, "mabout").trigger();
    menuAction(h, "mcontinue").trigger();
    menuAction(h, "mexit").trigger();
    QCOMPARE(h.endCount(), 1);
    QVERIFY(h.messages.shown.empty());
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY2(!qobject_cast<Screen*>(w) || !w->isVisible(), qPrintable(w->objectName()));
    QVERIFY(!h.flow.about().exists());
    QVERIFY(!h.flow.operationChoice().exists());
    QVERIFY(!h.flow.welcome().exists());
}

void ShellTest::helpReturnsBeforeItsMessageAndOpensOneAtATime() {
    ProgramHarness h;
    h.flow.start();
    QAction& contents = menuAction(h, "mnucontents");
    // An assistive tool presses Contents again while the message is open: modality stops only
    // the pupil's pointer and keys.
    bool pressedWhileOpen = false;
    h.messages.onShow = [&](const ShownMessage&) {
        if (!std::exchange(pressedWhileOpen, true))
            contents.trigger();
    };
    contents.trigger();
    QVERIFY(h.messages.shown.empty());
    contents.trigger();
    openQueuedBoxes();
    openQueuedBoxes();
    QVERIFY(pressedWhileOpen);
    QCOMPARE(h.messages.shown.size(), std::size_t(1));
    // Once the message is closed, Contents opens it again.
    contents.trigger();
    openQueuedBoxes();
    QCOMPARE(h.messages.shown.size(), std::size_t(2));
    QCOMPARE(h.messages.shown.back().text, kHelpMessage);
}

void ShellTest::helpShowsTheMessageWithQuestionIcon() {
    ProgramHarness h;
    h.flow.start();
    menuAction(h, "mnucontents").trigger();
    openQueuedBoxes();
    QCOMPARE(h.messages.shown.size(), std::size_t(1));
    const ShownMessage& box = h.messages.shown.front();
    QCOMPARE(box.text, kHelpMessage);
    QCOMPARE(box.buttons, MessageButtons::QuestionOk);
    QCOMPARE(static_cast<int>(box.buttons), 32);
    QCOMPARE(box.title, QStringLiteral("NUMBROOK "));
    QVERIFY(h.flow.welcome().get()->isVisible());
}

void ShellTest::helpTextIsExact() {
    QCOMPARE(helpMessage(), kHelpMessage);
    QVERIFY(!helpMessage().contains(QLatin1Char('\r')));
}

void ShellTest::closeRequestEndsOnlyFromMainScreens() {
    ProgramHarness h;
    h.flow.start();
    menuAction(h, "mabout").trigger();
    menuAction(h, "mcontinue").trigger();

    // The operation-choice screen closes only through NEXT.
    QVERIFY(!sendCloseRequest(h.flow.operationChoice().get()));
    QVERIFY(h.flow.operationChoice().get()->isVisible());
    QVERIFY(h.flow.about().get()->isVisible());
    QVERIFY(!h.ended());

    sendCloseRequest(h.flow.welcome().get());
    QCOMPARE(h.endCount(), 1);
}

void ShellTest::closeRequestOnTheAboutBoxActsAsOk() {
    ProgramHarness h;
    h.flow.start();
    menuAction(h, "mabout").trigger();
    menuAction(h, "mcontinue").trigger();
    sendCloseRequest(h.flow.about().get());
    ProgramHarness::settle();
    QVERIFY(!h.flow.about().exists());
    QVERIFY(h.flow.welcome().get()->isVisible());
    QVERIFY(h.flow.operationChoice().get()->isVisible());
    QVERIFY(!h.ended());
    // Opened again, it is a new box.
    menuAction(h, "mabout").trigger();
    QVERIFY(h.flow.about().exists());
    QVERIFY(h.flow.about().get()->isVisible());
}

void ShellTest::windowIsCentredOnTheDisplay_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("topLeft");
    // On the 800 × 800 display of the test platform, which draws a frame of 2 pixels round
    // every window. Each window leaves an odd number of pixels across to share, so centring to
    // the nearest pixel and centring in whole twips put it one pixel apart.
    // 800 - 157 = 643 pixels: 321.5 goes to 322 (in whole twips 9645 / 2 = 4822, pixel 321).
    // 800 - 176 = 624, an even share.
    QTest::newRow("operation choice, to the nearest pixel")
        << "Form6" << QSize(157, 176) << QPoint(322, 312);
    // 800 - 637 = 163 pixels: 81.5 goes to 82. 800 - 460 = 340.
    QTest::newRow("drill, to the nearest pixel") << "Form1" << QSize(637, 460) << QPoint(82, 170);
    // 800 - 467 = 333 pixels = 4995 twips, halved without remainder: 2497 twips, pixel 166
    // (166.5 would go to 167); 800 - 293 = 507 pixels = 7605 twips: 3802, pixel 253 (not 254).
    QTest::newRow("about box, in whole twips") << "AboutBox" << QSize(467, 293) << QPoint(166, 253);
}

void ShellTest::windowIsCentredOnTheDisplay() {
    QFETCH(QString, window);
    QFETCH(QSize, frame);
    QFETCH(QPoint, topLeft);
    ProgramHarness h;
    Screen* screen = nullptr;
    if (window == QLatin1String("AboutBox")) {
        h.flow.start();
        menuAction(h, "mabout").trigger();
        screen = h.flow.about().get();
    } else if (window == QLatin1String("Form6")) {
        h.flow.start();
        menuAction(h, "mcontinue").trigger();
        screen = h.flow.operationChoice().get();
    } else {
        h.startSession();
        screen = h.flow.drill().get();
    }
    QVERIFY2(screen && screen->isVisible(), "the window is not shown");
    QCOMPARE(screen->screen()->geometry(), QRect(0, 0, 800, 800));
    QCOMPARE(screen->frameGeometry().size(), frame);
    QCOMPARE(screen->frameGeometry().topLeft(), topLeft);
}

void ShellTest::everyFocusableControlHasAName_data() {
    QTest::addColumn<QString>("window");
    QTest::newRow("welcome screen") << "startfrm";
    QTest::newRow("about box") << "AboutBox";
    QTest::newRow("operation choice") << "Form6";
    QTest::newRow("results") << "Form3";
}

// A screen reader announces whatever takes the focus by its name: one without a name is heard
// as its role alone. Hidden controls count too: a screen reader walks the whole tree.
void ShellTest::everyFocusableControlHasAName() {
    QFETCH(QString, window);
    ProgramHarness h;
    Screen* screen = nullptr;
    if (window == QLatin1String("Form3")) {
        h.writeSettings("1,9,1\r\n");
        h.startSession();
        NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen of a one-card session");
        h.flow.CheckAnswer(h.session().card().correctPosition);
        h.flow.NextQuestion();
        screen = h.flow.results().get();
    } else {
        h.flow.start();
        if (window == QLatin1String("AboutBox")) {
            menuAction(h, "mabout").trigger();
            screen = h.flow.about().get();
        } else if (window == QLatin1String("Form6")) {
            menuAction(h, "mcontinue").trigger();
            screen = h.flow.operationChoice().get();
        } else {
            screen = h.flow.welcome().get();
        }
    }
    QVERIFY2(screen && screen->isVisible(), "the window is not shown");
    for (QWidget* control : screen->findChildren<QWidget*>()) {
        if (control->focusPolicy() == Qt::NoFocus ||
            control->objectName().startsWith(QLatin1String("qt_")))
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY2(accessible && !accessible->text(QAccessible::Name).trimmed().isEmpty(),
                 qPrintable(control->objectName() + QLatin1Char(' ') +
                            QString::fromLatin1(control->metaObject()->className())));
    }
}

QTEST_MAIN(ShellTest)
#include "tst_shell.moc"
