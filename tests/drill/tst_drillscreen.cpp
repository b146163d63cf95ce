/*
 * Drives the drill screen from outside, by clicks, keys and a window close, and reads back what
 * the session, the captions, the faces, the recorded sounds and the beeps show for it. Tests that
 * need a running program build an InSession, which writes the settings and walks to the first
 * card; the harness's queued random numbers and its clock then make chosen cards and times
 * repeatable. Values must be queued or held before the call that uses them. Sound hooks look at
 * the screen in the middle of a press, which is how the order of caption, sound, face and count is
 * checked. Spoken questions are checked without a program.
 */
#include "FlowAccess.h"
#include "ProgramHarness.h"
#include "ScreenCheck.h"
#include "controls/PictureBox.h"
#include "controls/SSCheck.h"
#include "controls/SSCommand.h"
#include "controls/SSPanel.h"
#include "drill/DrillScreen.h"
#include "engine/SessionSettings.h"
#include "results/ResultsScreen.h"
#include "setup/OperationChoiceScreen.h"
#include "shell/WelcomeScreen.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

using namespace numbrook;
using namespace numbrook::testing;

namespace {

// Program start → Continue → only Addition → NEXT, with the given settings file.
// Settings for the longest session a pupil may ask for.
const QByteArray kLongestSessionSettings =
    "1,9," + QByteArray::number(kMaxProblemsPerSession) + "\r\n";

// A running program with its first card dealt. The settings are written before startSession
// because the session takes its length from them: the third number of "1,9,3" gives "Question 1 of
// 3". The accessors look the controls up afresh on each call, so they follow a drill screen that
// was closed and opened again.
struct InSession : ProgramHarness {
    explicit InSession(const QByteArray& settings = kLongestSessionSettings) {
        writeSettings(settings);
        startSession();
    }
    DrillScreen& drill() { return openScreen(flow.drill(), "the drill screen"); }
    SSCommand& button(const QString& name) { return drill().control<SSCommand>(name); }
    SSCommand& answerButton(int k) { return button(QStringLiteral("Command3D%1").arg(k)); }
    PictureBox& picture(int n) {
        return drill().control<PictureBox>(QStringLiteral("Picture%1").arg(n));
    }
    // Texts read from a closed drill screen say so, and the comparison that reads them fails.
    QString label(int n) {
        if (!flow.drill().exists())
            return QStringLiteral("(the drill screen is not open)");
        return drill().control<QLabel>(QStringLiteral("Label%1").arg(n)).text();
    }
    QString counter() {
        if (!flow.drill().exists())
            return QStringLiteral("(the drill screen is not open)");
        return button(QStringLiteral("Command3D7")).text();
    }
    // Gives an answer position from 1 to 4 that is not the right one: the position after it,
    // wrapping round. A right answer at 2 gives 2 % 4 + 1 = 3, and one at 4 gives 0 + 1 = 1.
    int wrongPosition() { return session().card().correctPosition % 4 + 1; }
    // A press on a closed drill screen reaches nothing; the checks after it then fail.
    void press(int k) {
        if (flow.drill().exists())
            QTest::mouseClick(&answerButton(k), Qt::LeftButton);
    }
    void next() {
        if (flow.drill().exists())
            QTest::mouseClick(&button(QStringLiteral("Command3D5")), Qt::LeftButton);
    }
    // Keys arrive where the pupil's keyboard sends them: at the control with the focus.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        // No widget has the focus while no window of the program is active, so the key then goes
        // to the drill screen itself. Tests that depend on where the focus is call activate()
        // first.
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : &drill(), key, modifiers);
    }
    // The drill screen opens with the focus on EXIT, where Space and Return must do nothing.
    void activate() { QApplication::setActiveWindow(&drill()); }
    // A key held down: the press the keyboard sends again and again while it stays down.
    void repeatedKey(Qt::Key key) {
        if (!flow.drill().exists())
            return;
        QWidget* target = QApplication::focusWidget();
        // The last argument marks the press as an auto-repeat, which is what sets it apart from a
        // fresh press. No release is sent between repeats, just as with a key that stays down.
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(target ? target : &drill(), &repeat);
    }
};

// A double click as the window system hands it over: a whole click, then the second press
// as a double-click event, and its release, both to whatever the first click left under the
// pointer.
void doubleClick(QWidget& w) {
    // The window and the point are taken before the first click, because that click may hide the
    // widget, as the speaker and the ear do. The point is kept in window coordinates so that it
    // can be looked up again afterwards.
    QWidget& window = *w.window();
    const QPoint at = window.mapFromGlobal(w.mapToGlobal(w.rect().center()));
    QTest::mouseClick(&w, Qt::LeftButton);
    QWidget* under = window.childAt(at);
    // A failure here leaves this helper but not the test that called it; the test is still
    // recorded as failed and runs on to its own checks.
    QVERIFY(under);
    const QPoint inside = under->mapFrom(&window, at);
    QTest::mouseDClick(under, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(under, Qt::LeftButton, {}, inside);
}

// The desktop's double-click interval for one test, restored afterwards.
struct DoubleClickInterval {
    // The interval belongs to the whole application, so a changed value would reach the tests that
    // follow. The old value is saved in the initialiser, before the body overwrites it, and the
    // destructor puts it back even when a failed check returns from the test early.
    explicit DoubleClickInterval(int ms)
        : saved(QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(ms);
    }
    ~DoubleClickInterval() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(saved); }
    int saved;
};

// Caption colours of the answer buttons: red once a button has been pressed on the current card,
// blue until then and again on the next card.
const QColor kRedCaption(255, 0, 0);
const QColor kBlueCaption(0, 0, 255);

} // namespace

// Qt Test runs the private slots in the order declared and calls a slot ending in _data first, to
// fill the table for its partner, which then runs once for each row. The tests share no members,
// so a new one can be put anywhere in the list.
class DrillScreenTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void threeCardSessionCountsUpAndHandsOver();
    void theLongestSessionAsksNoRowTwice();
    void onlyTheFirstAnswerCounts_data();
    void onlyTheFirstAnswerCounts();
    void answersAreRotated_data();
    void answersAreRotated();
    void lettersActAsTheirButtons_data();
    void lettersActAsTheirButtons();
    void heldKeysActOnce_data();
    void heldKeysActOnce();
    void doubleClickPressesOnce_data();
    void doubleClickPressesOnce();
    void nextQuestionRightAfterANewCardIsDropped_data();
    void nextQuestionRightAfterANewCardIsDropped();
    void spaceAndEnterOnExitDoNothing_data();
    void spaceAndEnterOnExitDoNothing();
    void tabMovesAlongTheFocusOrder();
    void exitEndsTheProgram();
    void movedWindowReturnsToTheMiddle();
    void nextQuestionResetsTheCaptionsAndBeeps();
    void newDrillScreenStartsWithAllRowsUnmarked();
    void poolRebuildStartsAFreshSession();
    void wrongAnswerBuzzesWithTheRedCaptionShowing();
    void rightAnswerPlaysTwoTunesWithTheSmileShowing();
    void answerCountsOnceItsSoundsHavePlayed_data();
    void answerCountsOnceItsSoundsHavePlayed();
    void soundOffSilencesAnswersButNotTheBeep();
    void soundSwitchIconsToggle();
    void closeRequestEndsTheProgram();
    void failedPoolBuildStopsTheProgramWithItsReason();
    void questionIsSpokenInWords_data();
    void questionIsSpokenInWords();
};

// Walks a session of three cards to its end. The first two presses of NEXT QUESTION deal cards 2
// and 3; the third has no card left to deal, so it opens the results screen and closes the drill
// screen.
void DrillScreenTest::threeCardSessionCountsUpAndHandsOver() {
    InSession h("1,9,3\r\n");
    QCOMPARE(h.counter(), QStringLiteral("Question 1 of 3"));
    QCOMPARE(h.drill().windowTitle(), QStringLiteral("NUMBROOK "));
    QVERIFY(!h.flow.welcome().exists()); // closed by the first card
    h.next();
    QCOMPARE(h.counter(), QStringLiteral("Question 2 of 3"));
    h.next();
    QCOMPARE(h.counter(), QStringLiteral("Question 3 of 3"));
    h.next();
    // The results screen takes the count of questions as the hand-over value less one.
    QCOMPARE(h.session().questionsAsked(), 3);
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the third card");
    QCOMPARE(h.flow.results().get()->control<SSPanel>(QStringLiteral("Panel3D6")).text(),
             QStringLiteral("TOTAL NUMBER OF QUESTION : 3"));
    QVERIFY(h.flow.results().exists());
    QVERIFY(!h.flow.drill().exists());
}

// Collects the pool row of each card in a set, which drops duplicates, so its size equals the
// number of cards only if no row came up twice. The first card is already on screen and goes in
// before the loop, which therefore starts at card 2 and stops short of the press that would open
// the results.
void DrillScreenTest::theLongestSessionAsksNoRowTwice() {
    InSession h;
    QSet<int> rows{h.session().card().row};
    for (int card = 2; card <= kMaxProblemsPerSession; ++card) {
        h.next();
        QCOMPARE(h.counter(),
                 QStringLiteral("Question %1 of %2").arg(card).arg(kMaxProblemsPerSession));
        rows.insert(h.session().card().row);
    }
    QCOMPARE(rows.size(), kMaxProblemsPerSession);
    for (int row : rows)
        QVERIFY(h.session().rowAsked(row));
}

void DrillScreenTest::onlyTheFirstAnswerCounts_data() {
    QTest::addColumn<QString>("presses"); // r = right, w = wrong
    QTest::addColumn<int>("counted");
    QTest::newRow("wrong then right") << "wr" << 0;
    QTest::newRow("right then wrong") << "rw" << 1;
    QTest::newRow("right twice") << "rr" << 1;
    QTest::newRow("no answer") << "" << 0;
}

void DrillScreenTest::onlyTheFirstAnswerCounts() {
    QFETCH(QString, presses);
    QFETCH(int, counted);
    // Two cards are needed: with one, next() would lead to the results, and the checks that the
    // count carries over and that the new card starts unanswered would have no second card to look
    // at.
    InSession h("1,9,2\r\n");
    for (QChar p : presses)
        h.press(p == QLatin1Char('r') ? h.session().card().correctPosition : h.wrongPosition());
    QCOMPARE(h.session().card().answered, !presses.isEmpty());
    QCOMPARE(h.session().rightAnswers(), counted);
    h.next();
    QCOMPARE(h.session().rightAnswers(), counted);
    QVERIFY(!h.session().card().answered);
}

// The rows cover the four rotations. The four answers move s places to the left, with s the whole
// part of 4u: u = 0.3 gives 1.2, so s = 1, and 12, 13, 11, 10 is shown as 13, 11, 10, 12. The
// right answer, first in the pool row, then stands at position (4 - s) % 4 + 1, here 4.
void DrillScreenTest::answersAreRotated_data() {
    QTest::addColumn<double>("u");
    QTest::addColumn<QStringList>("shown"); // A, B, C, D
    QTest::addColumn<int>("correctPosition");
    // Row: correct 12, distractors 13, 11, 10.
    QTest::newRow("s = 0") << 0.1 << QStringList{"12", "13", "11", "10"} << 1;
    QTest::newRow("s = 1") << 0.3 << QStringList{"13", "11", "10", "12"} << 4;
    QTest::newRow("s = 2") << 0.6 << QStringList{"11", "10", "12", "13"} << 3;
    QTest::newRow("s = 3") << 0.9 << QStringList{"10", "12", "13", "11"} << 2;
}

void DrillScreenTest::answersAreRotated() {
    QFETCH(double, u);
    QFETCH(QStringList, shown);
    QFETCH(int, correctPosition);
    InSession h;
    // This is a copy of the pool, so the known row can be written into it freely; the session
    // started with it below is what brings that row into play.
    QuestionPool pool = h.session().pool();
    pool[7] = PoolRow{QStringLiteral("7 + 5"), {12, 13, 11, 10}, true};
    h.flow.startSession(DrillSession(pool, kPoolRows));
    // A tick of the dance draws its colours and places from the same random source. The timer is
    // stopped before the queue is filled so that no tick can take a value meant for the card.
    h.drill().danceTimer().stop();
    // Background red, green, blue; then the row (7 of the pool's) and the rotation.
    h.random.queue({0.2, 0.4, 0.6, 7.5 / kPoolRows, u});
    // The fourth queued value, 7.5 / kPoolRows, scales back to 7.5 and so picks row 7 with half a
    // row to spare on either side, which keeps floating-point rounding from landing on a
    // neighbour. The fresh session has not marked row 7 as asked.
    h.flow.ShowQuestion();
    QCOMPARE(h.session().card().row, 7);
    QCOMPARE(h.drill().control<QLabel>(QStringLiteral("Label1")).text(), QStringLiteral("7 + 5"));
    QCOMPARE((QStringList{h.label(2), h.label(3), h.label(4), h.label(5)}), shown);
    QCOMPARE(h.session().card().correctPosition, correctPosition);
}

void DrillScreenTest::lettersActAsTheirButtons_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("effect"); // "answer k", "next", "exit", "nothing"
    QTest::newRow("a") << int(Qt::Key_A) << 0 << "answer 1";
    QTest::newRow("Shift+A") << int(Qt::Key_A) << int(Qt::ShiftModifier) << "answer 1";
    QTest::newRow("b") << int(Qt::Key_B) << 0 << "answer 2";
    QTest::newRow("c") << int(Qt::Key_C) << 0 << "answer 3";
    QTest::newRow("Shift+D") << int(Qt::Key_D) << int(Qt::ShiftModifier) << "answer 4";
    QTest::newRow("n") << int(Qt::Key_N) << 0 << "next";
    QTest::newRow("e") << int(Qt::Key_E) << 0 << "exit";
    QTest::newRow("x") << int(Qt::Key_X) << 0 << "nothing";
    QTest::newRow("digit") << int(Qt::Key_1) << 0 << "nothing";
}

void DrillScreenTest::lettersActAsTheirButtons() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, effect);
    InSession h;
    h.activate();
    h.key(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (effect.startsWith(QLatin1String("answer"))) {
        // The last character of the effect is the button's number: "answer 3" checks Command3D3
        // and the face in Picture3.
        const int k = effect.back().digitValue();
        QCOMPARE(h.answerButton(k).textColour(), kRedCaption);
        QVERIFY(h.picture(k).isVisibleTo(&h.drill()));
        QVERIFY(h.session().card().answered);
    } else if (effect == QLatin1String("next")) {
        QCOMPARE(h.session().questionNumber(), 2);
    } else if (effect == QLatin1String("exit")) {
        QVERIFY(h.ended());
    } else {
        // A key without a button must leave all three things alone that the other letters change:
        // the program runs on, the card stays and it is still unanswered.
        QVERIFY(!h.ended());
        QCOMPARE(h.session().questionNumber(), 1);
        QVERIFY(!h.session().card().answered);
    }
}

void DrillScreenTest::heldKeysActOnce_data() {
    QTest::addColumn<int>("key");         // 0: the letter of a wrong answer
    QTest::addColumn<bool>("firstPress"); // whether the hold starts here or came from before
    QTest::addColumn<QString>("effect");
    QTest::newRow("N held") << int(Qt::Key_N) << true << "one card on";
    QTest::newRow("N repeats alone") << int(Qt::Key_N) << false << "nothing";
    QTest::newRow("wrong letter held") << 0 << true << "one answer";
    QTest::newRow("wrong letter repeats alone") << 0 << false << "nothing";
    QTest::newRow("E repeats alone") << int(Qt::Key_E) << false << "nothing";
    QTest::newRow("Space repeats on EXIT") << int(Qt::Key_Space) << false << "nothing";
    QTest::newRow("Return repeats on EXIT") << int(Qt::Key_Return) << false << "nothing";
}

// Sends one real press or none, then fifteen repeats. With five cards in the session, repeats that
// were obeyed would run past the last card, so a held N that stops at question 2 shows that the
// first press alone was taken.
void DrillScreenTest::heldKeysActOnce() {
    QFETCH(int, key);
    QFETCH(bool, firstPress);
    QFETCH(QString, effect);
    InSession h("1,9,5\r\n");
    h.activate();
    // The wrong letter depends on the card that was dealt, so it can't stand in the table.
    // Positions count from 1 and letters from A: a right answer at 1 makes position 2 wrong, which
    // is Key_A + 2 - 1, the letter B.
    if (key == 0)
        key = Qt::Key_A + h.wrongPosition() - 1;
    if (firstPress)
        h.key(Qt::Key(key));
    for (int i = 0; i < 15; ++i)
        h.repeatedKey(Qt::Key(key));

    QVERIFY(!h.ended());
    if (effect == QLatin1String("one card on")) {
        QCOMPARE(h.session().questionNumber(), 2);
        QCOMPARE(h.counter(), QStringLiteral("Question 2 of 5"));
        QCOMPARE(h.alert.beeps, 1);
    } else if (effect == QLatin1String("one answer")) {
        // One wrong answer buzzes twice, and each buzz opens the device twice.
        QCOMPARE(h.sound.count(SoundCall::Open), 4);
        QVERIFY(h.session().card().answered);
    } else {
        // A repeat without its first press must leave no trace at all: no new card, no answer, no
        // sound and no beep. For Space and Return this also needs EXIT to have the focus, which
        // activate() sees to.
        QCOMPARE(h.session().questionNumber(), 1);
        QVERIFY(!h.session().card().answered);
        QVERIFY(h.sound.events().empty());
        QCOMPARE(h.alert.beeps, 0);
    }
}

void DrillScreenTest::doubleClickPressesOnce_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("effect");
    QTest::newRow("NEXT QUESTION") << "Command3D5"
                                   << "one card on";
    QTest::newRow("the speaker") << "Picture8"
                                 << "sound off";
    QTest::newRow("the ear") << "Picture9"
                             << "sound on";
}

// Both clicks of a double click must count as one press. For the two sound icons the second press
// falls on whatever the first one uncovered, so a switch that obeyed it would turn straight back;
// the sound must end up as the first click left it.
void DrillScreenTest::doubleClickPressesOnce() {
    QFETCH(QString, control);
    QFETCH(QString, effect);
    InSession h("1,9,5\r\n");
    // The ear is hidden while the sound is on. One click on the speaker turns the sound off and
    // brings the ear up, so that the double click has something to land on.
    if (control == QLatin1String("Picture9"))
        QTest::mouseClick(&h.picture(8), Qt::LeftButton);
    doubleClick(h.drill().control<QWidget>(control));

    if (effect == QLatin1String("one card on")) {
        QCOMPARE(h.session().questionNumber(), 2);
        QCOMPARE(h.alert.beeps, 1);
    } else if (effect == QLatin1String("sound off")) {
        QVERIFY(!h.flow.soundOn());
        QVERIFY(h.picture(9).isVisibleTo(&h.drill()));
    } else {
        QVERIFY(h.flow.soundOn());
        QVERIFY(h.picture(8).isVisibleTo(&h.drill()));
    }
}

void DrillScreenTest::nextQuestionRightAfterANewCardIsDropped_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<int>("after"); // milliseconds after the new card appeared
    QTest::addColumn<int>("card");  // the card on screen afterwards
    // With a double-click interval of 500 ms.
    QTest::newRow("click after 499 ms") << "click" << 499 << 2;
    QTest::newRow("click after 500 ms") << "click" << 500 << 3;
    QTest::newRow("N after 499 ms") << "key" << 499 << 2;
    QTest::newRow("N after 500 ms") << "key" << 500 << 3;
    QTest::newRow("click at once") << "click" << 0 << 2;
}

// Tests both sides of the limit. Card 2 appears at 3 600 000 ms; a press at 3 600 499 falls within
// the 500 ms interval and is dropped, while one at 3 600 500 is taken and deals card 3. The click
// and the key N must follow the same rule.
void DrillScreenTest::nextQuestionRightAfterANewCardIsDropped() {
    QFETCH(QString, route);
    QFETCH(int, after);
    QFETCH(int, card);
    DoubleClickInterval interval(500);
    InSession h("1,9,5\r\n");
    h.activate();
    // The clock is held before card 2 is dealt, so the card's time is known exactly and the time
    // that passes is the amount advanced, however slow the machine is.
    h.clock.holdSteadyAt(3'600'000);
    h.next(); // card 2 appears at 3 600 000 ms
    QCOMPARE(h.session().questionNumber(), 2);
    h.clock.advanceSteady(after);
    if (route == QLatin1String("click"))
        h.next();
    else
        h.key(Qt::Key_N);
    QCOMPARE(h.session().questionNumber(), card);
    QCOMPARE(h.counter(), QStringLiteral("Question %1 of 5").arg(card));
    // A press that is taken beeps once and a dropped one stays silent, so the beeps equal the
    // cards dealt after the first: one beep for card 2, two for card 3.
    QCOMPARE(h.alert.beeps, card - 1);
}

void DrillScreenTest::spaceAndEnterOnExitDoNothing_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("space") << int(Qt::Key_Space);
    QTest::newRow("return") << int(Qt::Key_Return);
    QTest::newRow("enter") << int(Qt::Key_Enter);
}

void DrillScreenTest::spaceAndEnterOnExitDoNothing() {
    QFETCH(int, key);
    InSession h;
    h.activate();
    // Checks the starting point: if the focus were elsewhere, the key would never reach EXIT and
    // the checks below would pass without testing it.
    QCOMPARE(QApplication::focusWidget(), &h.button(QStringLiteral("Command3D6")));
    h.key(Qt::Key(key));
    QVERIFY(!h.ended());
    QVERIFY(h.flow.drill().exists());
}

void DrillScreenTest::tabMovesAlongTheFocusOrder() {
    InSession h;
    h.activate();
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command3D6"));
    // The order continues from EXIT, which has the focus at the start. Picture9 is not in it, as
    // the ear is hidden while the sound is on. The step back afterwards, from Picture8 to
    // Command3D7, shows that the order also works in reverse.
    const QStringList order{"Command3D1", "Command3D2", "Command3D3", "Command3D4",
                            "Command3D5", "Command3D7", "Picture8"};
    for (const QString& name : order) {
        h.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }
    h.key(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command3D7"));
    QVERIFY(!h.ended());
}

void DrillScreenTest::exitEndsTheProgram() {
    InSession h;
    QTest::mouseClick(&h.button(QStringLiteral("Command3D6")), Qt::LeftButton);
    // The program ends once and no message box is shown on the way, so EXIT asks for no
    // confirmation.
    QCOMPARE(h.endCount(), 1);
    QVERIFY(h.messages.shown.empty());
}

void DrillScreenTest::movedWindowReturnsToTheMiddle() {
    InSession h;
    const QPoint middle = h.drill().pos();
    h.drill().move(10, 10);
    h.next();
    QCOMPARE(h.drill().pos(), middle);
}

// Presses two buttons without asking which is right, since a pressed caption turns red either way.
// The single beep afterwards belongs to the new card; the two answers add none.
void DrillScreenTest::nextQuestionResetsTheCaptionsAndBeeps() {
    InSession h;
    h.press(1);
    h.press(3);
    QCOMPARE(h.answerButton(1).textColour(), kRedCaption);
    QCOMPARE(h.answerButton(3).textColour(), kRedCaption);
    h.next();
    QCOMPARE(h.alert.beeps, 1);
    const QStringList captions{"A", "B", "C", "D"};
    for (int k = 1; k <= 4; ++k) {
        QCOMPARE(h.answerButton(k).textColour(), kBlueCaption);
        QCOMPARE(h.answerButton(k).text(), captions[k - 1]);
        QVERIFY(!h.picture(k).isVisibleTo(&h.drill()));
    }
}

void DrillScreenTest::newDrillScreenStartsWithAllRowsUnmarked() {
    InSession h("1,9,2\r\n");
    h.next();
    h.next(); // results
    ProgramHarness::settle();
    // Back through the welcome screen, as F2 and Yes lead.
    h.flow.show(h.flow.welcome());
    NUMBROOK_REQUIRE_SCREEN(h.flow.welcome(), "the welcome screen");
    h.flow.welcome().get()->action(QStringLiteral("mcontinue")).trigger();
    QTest::mouseClick(
        &h.flow.operationChoice().get()->control<QPushButton>(QStringLiteral("Command1")),
        Qt::LeftButton);
    // Counts the rows marked as asked, each true adding 1. The first session marked two different
    // rows, so marks carried over would give at least 2; a fresh session has just the row of its
    // first card.
    int marked = 0;
    for (int row = 0; row < kPoolRows; ++row)
        marked += h.session().rowAsked(row);
    QCOMPARE(marked, 1);
    QCOMPARE(h.session().questionNumber(), 1);
    QCOMPARE(h.session().rightAnswers(), 0);
}

void DrillScreenTest::poolRebuildStartsAFreshSession() {
    InSession h("1,9,2\r\n");
    // One right answer is counted first, so that the zero expected after the rebuild shows a real
    // reset and not a count that never moved.
    h.press(h.session().card().correctPosition);
    h.next();
    h.next();
    QVERIFY(h.flow.results().exists());
    // The request by itself only sets the pending flag; showing the drill screen carries it out.
    // That step clears the flag, closes the results and starts a new session with the same
    // settings, hence "of 2" again.
    FlowAccess::requestPoolRebuild(h.flow);
    h.flow.show(h.flow.drill());
    QVERIFY(!h.flow.poolRebuildPending());
    QVERIFY(!h.flow.results().exists());
    QCOMPARE(h.session().rightAnswers(), 0);
    QCOMPARE(h.session().questionNumber(), 1);
    QCOMPARE(h.counter(), QStringLiteral("Question 1 of 2"));
    int marked = 0;
    for (int row = 0; row < kPoolRows; ++row)
        marked += h.session().rowAsked(row);
    QCOMPARE(marked, 1);
}

// Looks at the screen while the press is still being handled, through a hook that the sound
// recorder calls at each event. The order it proves is red caption, then buzz, then face: the face
// is still hidden when the device first opens and shows the neutral picture once the press has
// returned.
void DrillScreenTest::wrongAnswerBuzzesWithTheRedCaptionShowing() {
    InSession h;
    const int k = h.wrongPosition();
    bool redDuringBuzz = false;
    bool faceHiddenDuringBuzz = false;
    h.sound.onEvent = [&](const SoundEvent& e) {
        // The recorder counts an event before it calls the hook, so a count of 1 means the first
        // opening. Later openings are passed over and can't overwrite what was seen then.
        if (e.call == SoundCall::Open && h.sound.count(SoundCall::Open) == 1) {
            redDuringBuzz = h.answerButton(k).textColour() == kRedCaption;
            faceHiddenDuringBuzz = !h.picture(k).isVisibleTo(&h.drill());
        }
    };
    h.press(k);
    QVERIFY(redDuringBuzz);
    QVERIFY(faceHiddenDuringBuzz);
    const auto notes = h.sound.notes();
    QCOMPARE(notes.size(), std::size_t(12));
    QCOMPARE(h.sound.count(SoundCall::Open), 4);
    QCOMPARE(h.sound.count(SoundCall::Close), 4);
    QCOMPARE(h.picture(k).picture(), QStringLiteral("face-neutral"));
    QCOMPARE(h.picture(k).backColour(), QColor(255, 0, 255));
}

void DrillScreenTest::rightAnswerPlaysTwoTunesWithTheSmileShowing() {
    InSession h;
    const int k = h.session().card().correctPosition;
    bool smilingDuringTune = false;
    h.sound.onEvent = [&](const SoundEvent& e) {
        // Once the smile has been seen, the flag stays set and later openings are not looked at.
        // Unlike the neutral face after a wrong answer, the smile must be up while the tunes play.
        if (e.call == SoundCall::Open && !smilingDuringTune)
            smilingDuringTune = h.picture(k).isVisibleTo(&h.drill()) &&
                                h.picture(k).picture() == QLatin1String("face-smiling");
    };
    // Each tune reseeds and draws its choice first: 0 → tune 0 (four passes of three notes).
    h.random.queue({/* smiling face colour */ 0.5, /* tune */ 0.0});
    h.press(k);
    QVERIFY(smilingDuringTune);
    // The queue fixes the choice of the first tune alone. The second is left open, so the openings
    // of the device are given a lower bound and not an exact number.
    QVERIFY(h.sound.count(SoundCall::Open) >= 5);
    QCOMPARE(h.session().rightAnswers(), 1);
}

void DrillScreenTest::answerCountsOnceItsSoundsHavePlayed_data() {
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("rightAnswers");
    QTest::newRow("wrong") << false << 0;
    QTest::newRow("right") << true << 1;
}

void DrillScreenTest::answerCountsOnceItsSoundsHavePlayed() {
    QFETCH(bool, right);
    InSession h;
    const int k = right ? h.session().card().correctPosition : h.wrongPosition();
    int calls = 0;
    int answeredDuringSound = 0;
    int countedDuringSound = 0;
    // Adds up, over all sound events, whether the card was answered and how many right answers
    // were counted. The sums stay 0 only if neither had changed at a single event, so the answer
    // is recorded after its last sound.
    h.sound.onEvent = [&](const SoundEvent&) {
        ++calls;
        answeredDuringSound += h.session().card().answered ? 1 : 0;
        countedDuringSound += h.session().rightAnswers();
    };
    h.press(k);
    // Without this check a silent answer would pass, because sums over no events are 0 as well.
    QVERIFY(calls > 0);
    QCOMPARE(answeredDuringSound, 0);
    QCOMPARE(countedDuringSound, 0);
    QVERIFY(h.session().card().answered);
    QTEST(h.session().rightAnswers(), "rightAnswers");
}

// The switch covers the answer sounds, which go through the sound recorder. The beep of NEXT
// QUESTION is recorded apart from them, by the alert, and must still come with the sound off.
void DrillScreenTest::soundOffSilencesAnswersButNotTheBeep() {
    InSession h;
    QTest::mouseClick(&h.picture(8), Qt::LeftButton);
    QVERIFY(!h.flow.soundOn());
    h.press(h.wrongPosition());
    h.press(h.session().card().correctPosition);
    QVERIFY(h.sound.events().empty());
    h.next();
    QCOMPARE(h.alert.beeps, 1);
}

// Exactly one of the two icons shows at a time, the speaker with the sound on and the ear with it
// off. Clicking the visible one flips the sound and swaps them.
void DrillScreenTest::soundSwitchIconsToggle() {
    InSession h;
    DrillScreen& d = h.drill();
    QVERIFY(h.picture(8).isVisibleTo(&d));
    QVERIFY(!h.picture(9).isVisibleTo(&d));
    QTest::mouseClick(&h.picture(8), Qt::LeftButton);
    QVERIFY(!h.flow.soundOn());
    QVERIFY(!h.picture(8).isVisibleTo(&d));
    QVERIFY(h.picture(9).isVisibleTo(&d));
    QTest::mouseClick(&h.picture(9), Qt::LeftButton);
    QVERIFY(h.flow.soundOn());
    QVERIFY(h.picture(8).isVisibleTo(&d));
    QVERIFY(!h.picture(9).isVisibleTo(&d));
}

void DrillScreenTest::closeRequestEndsTheProgram() {
    InSession h;
    // Closing the window counts as leaving the program, the same as pressing EXIT, and must end it
    // once.
    h.drill().close();
    QCOMPARE(h.endCount(), 1);
}

void DrillScreenTest::failedPoolBuildStopsTheProgramWithItsReason() {
    InSession h("1,9,2\r\n");
    h.next();
    h.next();
    QVERIFY(h.flow.results().exists());
    // A rebuild with no operation to draw from cannot make a single problem.
    FlowAccess::tick(h.flow, OperationSet{});
    FlowAccess::requestPoolRebuild(h.flow);
    h.flow.show(h.flow.drill());
    // The message is queued and not shown at once, so the waiting boxes have to be opened before
    // there is anything in the list to check.
    openQueuedBoxes();
    QCOMPARE(h.messages.shown.size(), std::size_t(1));
    QVERIFY(h.messages.shown[0].text.startsWith(QStringLiteral(" Cancel ")));
    // The opening " Cancel " is 8 characters long with its two spaces, so a longer text means that
    // a reason follows it.
    QVERIFY(h.messages.shown[0].text.size() > 8);
    QCOMPARE(h.messages.shown[0].title, QStringLiteral("Numbrook"));
    QCOMPARE(h.endCount(), 1);
}

void DrillScreenTest::questionIsSpokenInWords_data() {
    QTest::addColumn<int>("operation");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");
    QTest::addColumn<QString>("spoken");
    // Writes one table row. The operation travels as an int, to match its column, and the test
    // turns it back into an Operation.
    const auto row = [](const char* name, Operation op, double left, double right,
                        const char* spoken) {
        QTest::newRow(name) << static_cast<int>(op) << left << right << QString::fromUtf8(spoken);
    };
    // A sign read out is a letter ("eight iks nine") or nothing: each becomes a word.
    row("times", Operation::Multiplication, 8, 9, "8 times 9");
    row("divided", Operation::Division, 28, 7, "28 divided by 7");
    row("plus", Operation::Addition, 3, 4, "3 plus 4");
    row("minus", Operation::Subtraction, 9, 4, "9 minus 4");
    // The middle "minus" is the operation and the other two are signs: -3 less -4 is read as
    // "minus 3", "minus", "minus 4".
    row("negative both", Operation::Subtraction, -3, -4, "minus 3 minus minus 4");
    row("negative right", Operation::Multiplication, 0, -5, "0 times minus 5");
}

// Needs no screen and no session: the function is static and takes a card, so filling in the
// operation and the two numbers is enough.
void DrillScreenTest::questionIsSpokenInWords() {
    QFETCH(int, operation);
    QFETCH(double, left);
    QFETCH(double, right);
    QFETCH(QString, spoken);
    Card card;
    card.operation = static_cast<Operation>(operation);
    card.left = left;
    card.right = right;
    QCOMPARE(DrillScreen::spokenQuestion(card), spoken);
}

QTEST_MAIN(DrillScreenTest)
#include "tst_drillscreen.moc"
