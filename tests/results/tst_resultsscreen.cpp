/*
 * Drives the results screen by clicks, keys and accessibility calls, and checks its lines, its
 * boxes, what it prints and where it leads. Most tests start from AfterSession, which plays a
 * session on the drill screen until the results screen opens. Answers to the name box and the
 * messages are queued on the harness before the input, because the boxes open later, in
 * openQueuedBoxes(). Afterwards the harness's records are compared: names asked, messages shown,
 * pages printed and whether the program ended. The printer here is the harness's own recorder,
 * whose outcome a test can choose.
 */
#include "ProgramHarness.h"
#include "ScreenCheck.h"
#include "controls/SSCommand.h"
#include "controls/SSPanel.h"
#include "drill/DrillScreen.h"
#include "results/ResultsScreen.h"
#include "setup/OperationChoiceScreen.h"
#include "shell/WelcomeScreen.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;

// Lets the outcome travel through QTest's data table, which stores its values as QVariant. The
// macro has to stand outside any namespace and before the first column of this type.
Q_DECLARE_METATYPE(numbrook::PrintOutcome)

namespace {

// A whole session of `cards` cards with `right` of them answered right first, from start.
struct AfterSession : ProgramHarness {
    // AfterSession(4, 3) writes "1,9,4" and answers three of the four cards right. The clock is
    // set before the session starts, so that the elapsed time is counted from 10:00:00.
    AfterSession(int cards, int right) {
        writeSettings(QByteArray("1,9,") + QByteArray::number(cards) + "\r\n");
        clock.setTime(QTime(10, 0, 0));
        startSession();
        playCards(cards, right);
    }
    // Kept apart from the constructor so that a test can play a second session on the same
    // harness. The right answers come first, then the wrong ones.
    void playCards(int cards, int right) {
        for (int card = 0; card < cards; ++card) {
            // A session that ends early leaves no drill screen to play on; the test's check for
            // the results screen names what went wrong.
            if (!flow.drill().exists())
                break;
            DrillScreen& drill = *flow.drill().get();
            // For positions 1 to 4 the wrong choice is the next one round, 2 giving 3 and 4 giving
            // 1, so it always differs from the right one.
            const int k = card < right ? session().card().correctPosition
                                       : session().card().correctPosition % 4 + 1;
            QTest::mouseClick(&drill.control<SSCommand>(QStringLiteral("Command3D%1").arg(k)),
                              Qt::LeftButton);
            // Time passes before the click that moves on, so the last card's 20 seconds are
            // counted too before the results screen opens. Four cards make 80 seconds.
            clock.advance(20);
            QTest::mouseClick(&drill.control<SSCommand>(QStringLiteral("Command3D5")),
                              Qt::LeftButton);
        }
        settle();
    }
    ResultsScreen& results() { return openScreen(flow.results(), "the results screen"); }
    // Looks the panel up on the screen that is open now, so tests first make sure that the results
    // screen exists. A reference obtained here must not be used once that screen has been
    // replaced.
    SSPanel& panel(const char* name) {
        return results().control<SSPanel>(QString::fromLatin1(name));
    }
    void pressF2() { key(Qt::Key_F2); }
    // Keys go where the keyboard sends them: the focus widget of the active window.
    void key(Qt::Key key) {
        keyOnly(key);
        openQueuedBoxes();
    }
    // The key alone: what it asks for opens only as the event loop turns.
    void keyOnly(Qt::Key key) {
        // focusWidget() answers for the active window, so the results screen is made active first.
        // If nothing in it has the focus, the key goes to the window itself.
        QApplication::setActiveWindow(&results());
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &results(), key);
    }
    // Sends a key press marked as an auto-repeat, as a held key produces, which keyClick() does
    // not do. It gives up quietly when the results screen has closed, since an earlier key may
    // have closed it.
    void repeatedKey(Qt::Key key) {
        if (!flow.results().exists())
            return;
        QApplication::setActiveWindow(&results());
        QWidget* target = QApplication::focusWidget();
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        // sendEvent() delivers before it returns, which is why the event can live on the stack.
        // Posting it would need one on the heap.
        QApplication::sendEvent(target ? target : &results(), &repeat);
    }
    QString focusName() {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }
};

// The desktop's double-click interval for one test, restored afterwards.
struct DoubleClickInterval {
    // The old interval is read in the initialiser, before the body changes it. The setting belongs
    // to the whole application, so without the destructor it would carry over into later tests.
    explicit DoubleClickInterval(int ms)
        : saved(QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(ms);
    }
    ~DoubleClickInterval() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(saved); }
    int saved;
};

const QString kAnother = QStringLiteral("Do you want to run another session?");

} // namespace

// QTest runs the private slots one after another, and a slot ending in _data supplies the rows for
// the slot it is named after. Each test builds its own harness, so no session, answer or record is
// carried from one to the next.
class ResultsScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadFillsTheCertificateLines();
    void bannerFontFollowsTheText_data();
    void bannerFontFollowsTheText();
    void printWithCancelPrintsAnEmptyNameThenAsks();
    void printWithNameAndYesStartsAFreshDrill();
    void nextAndNoEndsWithoutPrinting();
    void inputsReturnBeforeTheirBoxesAndAskOneChainAtATime_data();
    void inputsReturnBeforeTheirBoxesAndAskOneChainAtATime();
    void f2WithCancelDoesNothing();
    void f2WithNameAndYesReturnsToWelcome();
    void otherKeysChangeNothing();
    void panelsArePressedFromTheKeyboard_data();
    void panelsArePressedFromTheKeyboard();
    void heldKeysAskOnce_data();
    void heldKeysAskOnce();
    void doubleClickOnAPanelPressesOnce();
    void panelsRightAfterTheScreenOpensAreDropped_data();
    void panelsRightAfterTheScreenOpensAreDropped();
    void panelsTellScreenReadersTheyAreButtons();
    void secondSessionCountsOnlyItsOwnAnswersAndTime_data();
    void secondSessionCountsOnlyItsOwnAnswersAndTime();
    void sessionAcrossMidnightShowsItsTrueLength();
    void saysWhereTheCertificateWent_data();
    void saysWhereTheCertificateWent();
};

void ResultsScreenTest::loadFillsTheCertificateLines() {
    AfterSession h(4, 3);
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the last card");
    QVERIFY(!h.flow.drill().exists());
    ResultsScreen& r = h.results();
    QVERIFY(r.isVisible());
    QCOMPARE(r.windowTitle(), QStringLiteral("NUMBROOK "));
    QCOMPARE(h.session().questionsAsked(), 4);
    // Three right out of four is 75%, which earns the C on the next line.
    QCOMPARE(h.panel("Panel3D9").text(), QStringLiteral("YOU MADE 75%, YOUR GRADE IS:"));
    QCOMPARE(h.panel("Panel3D2").text(), QStringLiteral("C"));
    // The name line stays blank until a name has been asked for; the printing tests find the typed
    // name in this panel.
    QCOMPARE(h.panel("Panel3D7").text(), QString());
    // Four cards at 20 seconds each are 80 seconds, shown as 00:01:20.
    QCOMPARE(h.panel("Panel3D8").text(), QStringLiteral("TOTAL TIME ELAPSED : 00:01:20"));
    QCOMPARE(h.panel("Panel3D6").text(), QStringLiteral("TOTAL NUMBER OF QUESTION : 4"));
    // The clock's day, 22 December 2026, in the short format of the test's LC_ALL=en_US.UTF-8.
    QCOMPARE(h.panel("Panel3D4").text(), QStringLiteral("TODAY'S DATE : 12/22/26"));
    QCOMPARE(h.panel("Panel3D5").text(), QStringLiteral("NUMBROOK "));
    // Both buttons have to be there on the screen, although they are hidden on the printed page.
    QVERIFY(h.panel("Panel3D3").isVisibleTo(&r));
    QVERIFY(h.panel("Panel3D1").isVisibleTo(&r));
}

// Five right out of five give the score line in 20 points with a letter. One out of five gives a
// sentence in 14 points and leaves the letter panel empty.
void ResultsScreenTest::bannerFontFollowsTheText_data() {
    QTest::addColumn<int>("right");
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("letter");
    QTest::newRow("score line") << 5 << 20.0 << "A";
    QTest::newRow("sentence") << 1 << 14.0 << "";
}

void ResultsScreenTest::bannerFontFollowsTheText() {
    QFETCH(int, right);
    QFETCH(double, points);
    QFETCH(QString, letter);
    AfterSession h(5, right);
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the last card");
    QCOMPARE(h.panel("Panel3D9").font().pointSizeF(), points);
    QCOMPARE(h.panel("Panel3D2").text(), letter);
}

// Cancelling the name box does not stop PRINT: the page is still printed with an empty name and
// the question follows. F2 differs, since a cancel there ends the matter, as
// f2WithCancelDoesNothing() checks.
void ResultsScreenTest::printWithCancelPrintsAnEmptyNameThenAsks() {
    AfterSession h(2, 2);
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the last card");
    h.input.answers.push_back(QString());
    h.messages.answers.push_back(kNoPressed);
    QTest::mouseClick(&h.panel("Panel3D3"), Qt::LeftButton);
    openQueuedBoxes();

    QCOMPARE(h.input.asked.size(), std::size_t(1));
    QCOMPARE(h.input.asked[0].prompt, QStringLiteral("Please enter your name"));
    QCOMPARE(h.input.asked[0].title, QStringLiteral("Numbrook"));
    QCOMPARE(h.printer.pages.size(), std::size_t(1));
    const PrintedPage& page = h.printer.pages[0];
    QCOMPARE(page.texts.value(QStringLiteral("Panel3D7")), QString());
    // The recorded page notes which panels were hidden while it was printed. NEXT and PRINT are
    // controls, not part of the certificate.
    QVERIFY(page.hidden.contains(QStringLiteral("Panel3D1")));
    QVERIFY(page.hidden.contains(QStringLiteral("Panel3D3")));
    QCOMPARE(page.texts.value(QStringLiteral("Panel3D9")),
             QStringLiteral("YOU MADE 100%, YOUR GRADE IS:"));
    QCOMPARE(h.messages.shown.size(), std::size_t(1));
    QCOMPARE(h.messages.shown[0].text, kAnother);
    QCOMPARE(h.messages.shown[0].buttons, MessageButtons::YesNo);
    QCOMPARE(h.messages.shown[0].title, QStringLiteral("NUMBROOK "));
    QVERIFY(h.ended());
}

void ResultsScreenTest::printWithNameAndYesStartsAFreshDrill() {
    AfterSession h(2, 1);
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the last card");
    // Taken before the Yes, which deals a new pool, so that the two can be compared row by row.
    const auto firstPool = h.session().pool();
    h.input.answers.push_back(QStringLiteral("ALEX RIVERA"));
    h.messages.answers.push_back(kYesPressed);
    QTest::mouseClick(&h.panel("Panel3D3"), Qt::LeftButton);
    openQueuedBoxes();

    QCOMPARE(h.printer.pages.size(), std::size_t(1));
    QCOMPARE(h.printer.pages[0].texts.value(QStringLiteral("Panel3D7")),
             QStringLiteral("ALEX RIVERA"));
    QVERIFY(!h.flow.results().exists());
    // After PRINT, a Yes leads straight into a new drill. The way back through the welcome screen
    // belongs to F2.
    QVERIFY(!h.flow.welcome().exists());
    QVERIFY(h.flow.drill().exists());
    // The new pool must already be built when the drill opens, not left waiting for a later step.
    QVERIFY(!h.flow.poolRebuildPending());
    QCOMPARE(h.session().questionNumber(), 1);
    QCOMPARE(h.session().rightAnswers(), 0);
    // Each row where question and numbers both match adds one. Single rows may come out the same
    // by chance, so the test asks only that the 50 rows are not all equal.
    int sameRows = 0;
    for (int row = 0; row < 50; ++row)
        sameRows += h.session().pool()[row].question == firstPool[row].question &&
                    h.session().pool()[row].numbers == firstPool[row].numbers;
    QVERIFY(sameRows < 50);
}

// NEXT goes directly to the question, with no name asked and no page printed. The endings are
// counted, so a No that ended the program twice would fail as well.
void ResultsScreenTest::nextAndNoEndsWithoutPrinting() {
    AfterSession h(1, 0);
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the last card");
    h.messages.answers.push_back(kNoPressed);
    QTest::mouseClick(&h.panel("Panel3D1"), Qt::LeftButton);
    openQueuedBoxes();
    QVERIFY(h.input.asked.empty());
    QVERIFY(h.printer.pages.empty());
    QCOMPARE(h.messages.shown.size(), std::size_t(1));
    QCOMPARE(h.messages.shown[0].text, kAnother);
    QCOMPARE(h.endCount(), 1);
}

void ResultsScreenTest::inputsReturnBeforeTheirBoxesAndAskOneChainAtATime_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("namesAsked");
    QTest::newRow("PRINT: name, print, question") << "PRINT" << 1;
    QTest::newRow("NEXT: the question") << "NEXT" << 0;
    QTest::newRow("F2: name, print, question") << "F2" << 1;
}

// Checks two rules for the three inputs: the input returns before any box opens, and further
// inputs are dropped while a chain of boxes is waiting or open. Without the second rule, a
// repeated press would ask for the name, print or put the question again.
void ResultsScreenTest::inputsReturnBeforeTheirBoxesAndAskOneChainAtATime() {
    QFETCH(QString, input);
    QFETCH(int, namesAsked);
    AfterSession h(2, 2);
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the last card");
    const auto act = [&] {
        // The callbacks below run this while boxes are open, and by then the results screen may be
        // gone.
        if (h.flow.results().exists()) {
            if (input == QLatin1String("F2"))
                h.keyOnly(Qt::Key_F2);
            else
                h.results()
                    .control<SSPanel>(input == QLatin1String("PRINT") ? QStringLiteral("Panel3D3")
                                                                      : QStringLiteral("Panel3D1"))
                    .click();
        }
    };
    // The name is queued for the NEXT row too, where no box asks for it.
    h.input.answers.push_back(QStringLiteral("KIM"));
    h.messages.answers.push_back(kNoPressed);
    // An assistive tool acts again while each box is open, and on the other panel too:
    // modality stops only the pupil's pointer and keys.
    const auto actAgain = [&] {
        act();
        if (h.flow.results().exists())
            h.results().control<SSPanel>(QStringLiteral("Panel3D1")).click();
    };
    // These hooks fire while the name box and the messages are open, which is when a second chain
    // could start inside the first.
    h.input.onAsk = actAgain;
    h.messages.onShow = [&](const ShownMessage&) { actAgain(); };

    act();
    // act() has returned, yet nothing has been asked, shown or printed: the chain is waiting for
    // the event loop.
    QVERIFY(h.input.asked.empty());
    QVERIFY(h.messages.shown.empty());
    QVERIFY(h.printer.pages.empty());
    QVERIFY(!h.ended());
    // A second input in the gap between the first one and its box must be dropped too.
    actAgain();
    openQueuedBoxes();
    // The second round would open the boxes of a chain queued by mistake during the first, so that
    // the counts below would show it.
    openQueuedBoxes();

    // One chain prints one page for each name asked, so the same number serves for both: 1 for
    // PRINT and F2, 0 for NEXT.
    QCOMPARE(int(h.input.asked.size()), namesAsked);
    QCOMPARE(int(h.printer.pages.size()), namesAsked);
    QCOMPARE(h.messages.shown.size(), std::size_t(1));
    QCOMPARE(h.messages.shown[0].text, QStringLiteral("Do you want to run another session?"));
    QCOMPARE(h.endCount(), 1);
}

// No answer is queued, and the harness then treats the name box as cancelled. F2 words its prompt
// and title differently from PRINT, so both are compared here.
void ResultsScreenTest::f2WithCancelDoesNothing() {
    AfterSession h(1, 1);
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the last card");
    h.pressF2();
    QCOMPARE(h.input.asked.size(), std::size_t(1));
    QCOMPARE(h.input.asked[0].prompt, QStringLiteral("PLEASE ENTER YOUR NAME FOR THE CERTIFICATE"));
    QCOMPARE(h.input.asked[0].title, QStringLiteral("ENTER YOUR NAME"));
    QVERIFY(h.printer.pages.empty());
    QVERIFY(h.messages.shown.empty());
    // With the chain given up, the buttons must still be on the screen so that the pupil can go
    // on.
    QVERIFY(h.panel("Panel3D1").isVisibleTo(&h.results()));
    QVERIFY(h.panel("Panel3D3").isVisibleTo(&h.results()));
    QVERIFY(!h.ended());
}

// With a name and a Yes, F2 prints and then returns to the welcome screen, where PRINT would have
// opened a new drill.
void ResultsScreenTest::f2WithNameAndYesReturnsToWelcome() {
    AfterSession h(1, 1);
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the last card");
    h.input.answers.push_back(QStringLiteral("SAM"));
    h.messages.answers.push_back(kYesPressed);
    h.pressF2();
    QCOMPARE(h.printer.pages.size(), std::size_t(1));
    QCOMPARE(h.printer.pages[0].texts.value(QStringLiteral("Panel3D7")), QStringLiteral("SAM"));
    QVERIFY(h.flow.welcome().exists());
    NUMBROOK_REQUIRE_SCREEN(h.flow.welcome(), "the welcome screen");
    QVERIFY(h.flow.welcome().get()->isVisible());
    QVERIFY(!h.flow.results().exists());
    QVERIFY(!h.flow.drill().exists());
    QVERIFY(!h.flow.poolRebuildPending());
}

void ResultsScreenTest::otherKeysChangeNothing() {
    AfterSession h(1, 1);
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the last card");
    QApplication::setActiveWindow(&h.results());
    // The keys go to the window itself, not to the focused panel. Return sent to the panel would
    // press NEXT, as panelsArePressedFromTheKeyboard() shows.
    for (Qt::Key key : {Qt::Key_F1, Qt::Key_F3, Qt::Key_N, Qt::Key_Return, Qt::Key_Escape})
        QTest::keyClick(&h.results(), key);
    QVERIFY(h.input.asked.empty());
    QVERIFY(h.messages.shown.empty());
    QVERIFY(h.flow.results().exists());
    QVERIFY(!h.ended());
}

// Tab moves between two panels and wraps round: no Tab leaves the focus on NEXT, one reaches PRINT
// and two come back to NEXT. The keys are stored as int and cast back where they are used.
void ResultsScreenTest::panelsArePressedFromTheKeyboard_data() {
    QTest::addColumn<int>("tabs"); // Tab presses after the screen opens
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("pressed");
    QTest::newRow("Return on NEXT") << 0 << int(Qt::Key_Return) << "NEXT";
    QTest::newRow("Enter on NEXT") << 0 << int(Qt::Key_Enter) << "NEXT";
    QTest::newRow("Space on NEXT") << 0 << int(Qt::Key_Space) << "NEXT";
    QTest::newRow("Tab, Return on PRINT") << 1 << int(Qt::Key_Return) << "PRINT";
    QTest::newRow("Tab, Space on PRINT") << 1 << int(Qt::Key_Space) << "PRINT";
    QTest::newRow("Tab twice, Return on NEXT") << 2 << int(Qt::Key_Return) << "NEXT";
    QTest::newRow("a letter presses nothing") << 0 << int(Qt::Key_N) << "nothing";
}

void ResultsScreenTest::panelsArePressedFromTheKeyboard() {
    QFETCH(int, tabs);
    QFETCH(int, key);
    QFETCH(QString, pressed);
    AfterSession h(1, 1);
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the last card");
    QApplication::setActiveWindow(&h.results());
    // The first of the two has the focus as the screen opens.
    QCOMPARE(h.focusName(), QStringLiteral("Panel3D1"));
    for (int i = 0; i < tabs; ++i)
        h.key(Qt::Key_Tab);
    // Both answers are queued for every row, including those that should leave them unused. A
    // wrong press then runs on through its boxes and shows up in the records.
    h.input.answers.push_back(QStringLiteral("LEE"));
    h.messages.answers.push_back(kNoPressed);
    h.key(Qt::Key(key));
    if (pressed == QLatin1String("NEXT")) {
        QVERIFY(h.input.asked.empty());
        QCOMPARE(h.messages.shown.size(), std::size_t(1));
        QCOMPARE(h.messages.shown[0].text, kAnother);
        QVERIFY(h.ended());
    } else if (pressed == QLatin1String("PRINT")) {
        QCOMPARE(h.input.asked.size(), std::size_t(1));
        // The wording tells the chains apart: this is the prompt of the PRINT panel, not the one
        // that F2 uses.
        QCOMPARE(h.input.asked[0].prompt, QStringLiteral("Please enter your name"));
        QCOMPARE(h.printer.pages.size(), std::size_t(1));
        QCOMPARE(h.printer.pages[0].texts.value(QStringLiteral("Panel3D7")), QStringLiteral("LEE"));
        QVERIFY(h.ended());
    } else {
        QVERIFY(h.input.asked.empty());
        QVERIFY(h.messages.shown.empty());
        QVERIFY(!h.ended());
    }
}

// A fresh F2 press asks for the name once, and the 15 repeats after it add nothing. Repeats with
// no fresh press before them ask nothing, whether the key is F2 or one that would press the
// focused NEXT panel.
void ResultsScreenTest::heldKeysAskOnce_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("firstPress");
    QTest::addColumn<int>("prompts");
    QTest::addColumn<int>("questions");
    QTest::newRow("F2 held") << int(Qt::Key_F2) << true << 1 << 0;
    QTest::newRow("F2 repeats alone") << int(Qt::Key_F2) << false << 0 << 0;
    QTest::newRow("Return repeats alone on NEXT") << int(Qt::Key_Return) << false << 0 << 0;
    QTest::newRow("Space repeats alone on NEXT") << int(Qt::Key_Space) << false << 0 << 0;
}

void ResultsScreenTest::heldKeysAskOnce() {
    QFETCH(int, key);
    QFETCH(bool, firstPress);
    QFETCH(int, prompts);
    QFETCH(int, questions);
    AfterSession h(1, 1);
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the last card");
    // F2's name box is cancelled, so the screen stays for the repeats to press again.
    if (firstPress)
        h.key(Qt::Key(key));
    // Stands for a key held down for a while; the repeats come after the box of the first press
    // has closed.
    for (int i = 0; i < 15; ++i)
        h.repeatedKey(Qt::Key(key));
    QCOMPARE(int(h.input.asked.size()), prompts);
    QCOMPARE(int(h.messages.shown.size()), questions);
}

// The first click runs its whole chain, up to the No that ends the program, before the rest of the
// double-click arrives. A second press would then show as another name asked, another page or
// another ending.
void ResultsScreenTest::doubleClickOnAPanelPressesOnce() {
    AfterSession h(1, 1);
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the last card");
    h.input.answers.push_back(QStringLiteral("JO"));
    h.messages.answers.push_back(kNoPressed);
    // This reference is used again after the chain has finished. That works with a No; a Yes would
    // replace the results screen and leave the reference dangling.
    SSPanel& print = h.panel("Panel3D3");
    QTest::mouseClick(&print, Qt::LeftButton);
    openQueuedBoxes();
    QTest::mouseDClick(&print, Qt::LeftButton);
    QTest::mouseRelease(&print, Qt::LeftButton);
    QCOMPARE(h.input.asked.size(), std::size_t(1));
    QCOMPARE(h.printer.pages.size(), std::size_t(1));
    QCOMPARE(h.endCount(), 1);
}

// The limit itself already counts as late enough: with 500 ms set, a click at 499 ms is dropped
// and one at 500 ms acts.
void ResultsScreenTest::panelsRightAfterTheScreenOpensAreDropped_data() {
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("after"); // milliseconds after the screen appeared
    QTest::addColumn<bool>("acts");
    // With a double-click interval of 500 ms.
    QTest::newRow("PRINT after 499 ms") << "Panel3D3" << 499 << false;
    QTest::newRow("PRINT after 500 ms") << "Panel3D3" << 500 << true;
    QTest::newRow("NEXT after 499 ms") << "Panel3D1" << 499 << false;
    QTest::newRow("NEXT after 500 ms") << "Panel3D1" << 500 << true;
}

void ResultsScreenTest::panelsRightAfterTheScreenOpensAreDropped() {
    QFETCH(QString, panel);
    QFETCH(int, after);
    QFETCH(bool, acts);
    // Set before the results screen opens, and declared first so that it is restored after the
    // harness has gone.
    DoubleClickInterval interval(500);
    ProgramHarness h;
    h.writeSettings("1,9,1\r\n");
    h.startSession();
    // The steady clock is held still so that the time since the screen appeared is exactly what
    // advanceSteady() adds, however slowly the test itself runs.
    h.clock.holdSteadyAt(7'200'000);
    // The last card's NEXT QUESTION: the results screen appears at 7 200 000 ms, under the
    // pointer that clicked it.
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen of a one-card session");
    QTest::mouseClick(&h.flow.drill().get()->control<SSCommand>(QStringLiteral("Command3D5")),
                      Qt::LeftButton);
    ResultsScreen* results = h.flow.results().get();
    QVERIFY2(results, "the results screen after the only card is not open");
    h.clock.advanceSteady(after);
    h.messages.answers.push_back(kNoPressed);
    QTest::mouseClick(&results->control<SSPanel>(panel), Qt::LeftButton);
    openQueuedBoxes();
    // An accepted click ends the program for either panel, because the No answers the question at
    // the end of both chains. PRINT gets there without a queued name, since a cancelled name box
    // does not stop it.
    QCOMPARE(h.ended(), acts);
    QCOMPARE(h.messages.shown.size(), std::size_t(acts ? 1 : 0));
    // The name is asked for only when the click counts and the panel is PRINT; the condition turns
    // into 1 or 0.
    QCOMPARE(h.input.asked.size(), std::size_t(acts && panel == QLatin1String("Panel3D3")));
}

// The two panels that act are announced as buttons, with names that say what they do. A plain line
// such as Panel3D6 is static text and is named by what it shows.
void ResultsScreenTest::panelsTellScreenReadersTheyAreButtons() {
    AfterSession h(1, 1);
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the last card");
    const struct {
        const char* panel;
        QAccessible::Role role;
        const char* name;
    } expected[] = {
        {"Panel3D3", QAccessible::Button, "Print certificate"},
        {"Panel3D1", QAccessible::Button, "Next: another session or the end"},
        {"Panel3D6", QAccessible::StaticText, "TOTAL NUMBER OF QUESTION : 1"},
    };
    for (const auto& e : expected) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&h.panel(e.panel));
        QVERIFY2(iface, e.panel);
        QCOMPARE(iface->role(), e.role);
        QCOMPARE(iface->text(QAccessible::Name), QString::fromLatin1(e.name));
    }
    // A screen reader's press acts as a click.
    QAccessibleActionInterface* print =
        QAccessible::queryAccessibleInterface(&h.panel("Panel3D3"))->actionInterface();
    // The action interface is null for a control that offers no actions, so this comes before it
    // is used.
    QVERIFY(print);
    QVERIFY(print->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // No name is queued, so the name box is cancelled, and PRINT still goes on to the question
    // that this answers.
    h.messages.answers.push_back(kNoPressed);
    print->doAction(QAccessibleActionInterface::pressAction());
    openQueuedBoxes();
    QCOMPARE(h.input.asked.size(), std::size_t(1));
    QVERIFY(h.ended());
}

void ResultsScreenTest::secondSessionCountsOnlyItsOwnAnswersAndTime_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("elapsed");
    // The first session runs 10:00:00 to 10:01:00, the pupil stays ten minutes on its results
    // screen, and the second session takes another minute, up to 10:12:00.
    QTest::newRow("NEXT, Yes: timed from the chain's start") << "next"
                                                             << "00:12:00";
    QTest::newRow("PRINT, Yes: timed from the chain's start") << "print"
                                                              << "00:12:00";
    QTest::newRow("F2, Yes, Continue, NEXT: timed afresh") << "f2"
                                                           << "00:01:00";
}

// Plays three cards, takes one of the routes into a second session and plays three more. Counts
// must start again on each route, but the elapsed time starts again only when F2 leads back
// through the welcome screen.
void ResultsScreenTest::secondSessionCountsOnlyItsOwnAnswersAndTime() {
    QFETCH(QString, route);
    QFETCH(QString, elapsed);
    AfterSession h(3, 3);
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the last card");
    QCOMPARE(h.panel("Panel3D8").text(), QStringLiteral("TOTAL TIME ELAPSED : 00:01:00"));
    // The clock now stands at 10:11:00. The second session adds 60 seconds, so the end at 10:12:00
    // is 12 minutes after the first start and one minute after a fresh one.
    h.clock.advance(600); // ten minutes on the results screen
    h.messages.answers.push_back(kYesPressed);
    if (route == QLatin1String("next")) {
        QTest::mouseClick(&h.panel("Panel3D1"), Qt::LeftButton);
        openQueuedBoxes();
    } else if (route == QLatin1String("print")) {
        h.input.answers.push_back(QStringLiteral("ROBIN"));
        QTest::mouseClick(&h.panel("Panel3D3"), Qt::LeftButton);
        openQueuedBoxes();
    } else {
        h.input.answers.push_back(QStringLiteral("ROBIN"));
        h.pressF2();
        h.settle();
        NUMBROOK_REQUIRE_SCREEN(h.flow.welcome(), "the welcome screen");
        // F2 has led to the welcome screen, so the drill is reached by the pupil's usual way:
        // Continue, then a choice of operation.
        h.flow.welcome().get()->action(QStringLiteral("mcontinue")).trigger();
        QTest::mouseClick(
            &h.flow.operationChoice().get()->control<QPushButton>(QStringLiteral("Command1")),
            Qt::LeftButton);
    }
    QVERIFY(h.flow.drill().exists());
    h.playCards(3, 1);
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the second session");
    // One right answer in this session; a count carried over from the first would make it 4. In
    // the same way the questions below would come to 6.
    QCOMPARE(h.session().rightAnswers(), 1);
    QCOMPARE(h.panel("Panel3D6").text(), QStringLiteral("TOTAL NUMBER OF QUESTION : 3"));
    QCOMPARE(h.panel("Panel3D8").text(), QStringLiteral("TOTAL TIME ELAPSED : ") + elapsed);
    // One right out of three gives the sentence in 14 points, where the first session's full score
    // had the larger score line.
    QCOMPARE(h.panel("Panel3D9").font().pointSizeF(), 14.0);
}

// One minute up to midnight and 2:15 after it make 00:03:15. Subtracting the times of day alone
// would give a negative length. The plain harness is used because AfterSession starts its clock at
// 10:00:00.
void ResultsScreenTest::sessionAcrossMidnightShowsItsTrueLength() {
    ProgramHarness h;
    h.writeSettings("1,9,1\r\n");
    h.clock.setTime(QTime(23, 59, 0));
    h.startSession();
    h.clock.setTime(QTime(0, 2, 15));
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen of a one-card session");
    QTest::mouseClick(&h.flow.drill().get()->control<SSCommand>(QStringLiteral("Command3D5")),
                      Qt::LeftButton);
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the only card");
    QCOMPARE(h.flow.results().get()->control<SSPanel>(QStringLiteral("Panel3D8")).text(),
             QStringLiteral("TOTAL TIME ELAPSED : 00:03:15"));
}

// Each row pairs what the printer reports with the message the pupil should read. The detail holds
// the PDF's path, the folder or the printer's name, depending on the outcome.
void ResultsScreenTest::saysWhereTheCertificateWent_data() {
    QTest::addColumn<PrintOutcome>("outcome");
    QTest::addColumn<QString>("said"); // empty: nothing said before the another-session question

    using Kind = PrintOutcome::Kind;
    using NotPrinted = PrintOutcome::NotPrinted;
    using NotSaved = PrintOutcome::NotSaved;
    const QString pdf = QStringLiteral("/home/pupil/Documents/c.pdf");
    // Only the reason for not printing varies here. The last field is a filler that the message
    // must ignore, because the certificate was saved.
    const auto saved = [&](NotPrinted why) {
        return PrintOutcome{Kind::SavedAsPdf, pdf, why, NotSaved::NothingToPrint};
    };
    // The mirror case: the reason for not saving varies, while NoAnswer is the filler. A message
    // about a silent printer in these rows would mean that the screen looked at the wrong field.
    const auto failed = [](NotSaved why, const QString& detail) {
        return PrintOutcome{Kind::Failed, detail, NotPrinted::NoAnswer, why};
    };
    // A printed certificate needs no message, so the question is the first thing said.
    QTest::newRow("printed") << PrintOutcome{Kind::Printed, QStringLiteral("Office")} << QString();
    QTest::newRow("no printer")
        << saved(NotPrinted::NoPrinter)
        << QStringLiteral("No printer could be used, so the certificate was saved as a PDF "
                          "file:\n/home/pupil/Documents/c.pdf");
    QTest::newRow("the printer did not answer")
        << saved(NotPrinted::NoAnswer)
        << QStringLiteral("The printer did not answer, so the certificate was saved as a PDF "
                          "file:\n/home/pupil/Documents/c.pdf");
    QTest::newRow("the printer refused")
        << saved(NotPrinted::Refused)
        << QStringLiteral("The printer would not print the certificate, so it was saved as a PDF "
                          "file:\n/home/pupil/Documents/c.pdf");
    // There is no path to report, so the detail is empty and the message has no second line.
    QTest::newRow("no home folder")
        << failed(NotSaved::NoFolder, QString())
        << QStringLiteral("The certificate could not be printed, and there is no home folder to "
                          "save it in.");
    QTest::newRow("the folder could not be made")
        << failed(NotSaved::FolderNotMade, QStringLiteral("/home/pupil/Documents"))
        << QStringLiteral("The certificate could not be printed, and the folder to save it in "
                          "could not be made:\n/home/pupil/Documents");
    QTest::newRow("the file could not be written")
        << failed(NotSaved::FileNotWritten, pdf)
        << QStringLiteral("The certificate could not be printed, and it could not be saved as a "
                          "PDF file:\n/home/pupil/Documents/c.pdf");
    QTest::newRow("nothing to print")
        << failed(NotSaved::NothingToPrint, QString())
        << QStringLiteral("The certificate could not be printed: the window has nothing to "
                          "print.");
}

void ResultsScreenTest::saysWhereTheCertificateWent() {
    QFETCH(PrintOutcome, outcome);
    QFETCH(QString, said);
    AfterSession h(1, 1);
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the last card");
    // Has to be set before the click, as the printer hands it back when the chain prints.
    h.printer.outcome = outcome;
    h.input.answers.push_back(QStringLiteral("SAM"));
    h.messages.answers = {kOkPressed, kNoPressed};
    QTest::mouseClick(&h.panel("Panel3D3"), Qt::LeftButton);
    openQueuedBoxes();

    std::vector<QString> expected;
    if (!said.isEmpty())
        expected.push_back(said);
    expected.push_back(kAnother);
    std::vector<QString> shown;
    for (const ShownMessage& message : h.messages.shown)
        shown.push_back(message.text);
    // Comparing the whole lists catches a message too many and a wrong order, not just a wrong
    // text.
    QCOMPARE(shown, expected);
    if (!said.isEmpty()) {
        // The message only informs, so Ok is its one button; the Yes or No comes with the question
        // after it.
        QCOMPARE(h.messages.shown.front().buttons, MessageButtons::Ok);
        QCOMPARE(h.messages.shown.front().title, QStringLiteral("NUMBROOK "));
    }
}

// Supplies main() with a QApplication, which the widgets need before they can be created. The moc
// output is included after it because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(ResultsScreenTest)
#include "tst_resultsscreen.moc"
