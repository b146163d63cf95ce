// A practice of due problems played through the screens: it starts as a session from the
// operation-choice screen does, deals only the problems handed over (fewer than the pool's
// rows), each with its own wrong answers, asks a missed card once more at the end, and records
// that it is a practice.

#include "DueBoxes.h"
#include "ProgramHarness.h"
#include "ScreenCheck.h"
#include "controls/SSCommand.h"
#include "controls/SSPanel.h"
#include "drill/DrillScreen.h"
#include "engine/SessionSettings.h"
#include "results/ResultsScreen.h"
#include "setup/OperationChoiceScreen.h"
#include "shell/WelcomeScreen.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;

namespace {

MissedProblem missed(Operation op, double left, double right, const char* shown) {
    MissedProblem p;
    p.problem = QString::fromUtf8(shown);
    p.operation = op;
    p.left = left;
    p.right = right;
    p.timesAsked = 5;
    p.timesMissed = 3;
    return p;
}

const QList<MissedProblem> kMissed{missed(Operation::Multiplication, 7, 8, "7 X 8"),
                                   missed(Operation::Division, 56, 7, "56 \u00F7 7"),
                                   missed(Operation::Subtraction, 9, 4, "9 - 4")};

// Pattern 0 of 2, one step for each of the three offsets: answers c, c + 1, c - 1, c - 2.
void queueOneStepRows(ScriptedRandom& random, int rows) {
    for (int row = 0; row < rows; ++row)
        random.queue({0.25, 0.25, 0.25, 0.25});
}

QString counter(ProgramHarness& h) {
    return openScreen(h.flow.drill(), "the drill screen")
        .control<SSCommand>(QStringLiteral("Command3D7"))
        .text();
}

// Answers the card on screen right with its button, then NEXT QUESTION; returns its question.
QString answerRight(ProgramHarness& h) {
    DrillScreen& drill = openScreen(h.flow.drill(), "the drill screen");
    const QString question = drill.control<QLabel>(QStringLiteral("Label1")).text();
    const int position = h.session().card().correctPosition;
    QTest::mouseClick(&drill.control<SSCommand>(QStringLiteral("Command3D%1").arg(position)),
                      Qt::LeftButton);
    QTest::mouseClick(&drill.control<SSCommand>(QStringLiteral("Command3D5")), Qt::LeftButton);
    ProgramHarness::settle();
    return question;
}

// Answers the card on screen wrong, then NEXT QUESTION; returns its question.
QString answerWrong(ProgramHarness& h) {
    DrillScreen& drill = openScreen(h.flow.drill(), "the drill screen");
    const QString question = drill.control<QLabel>(QStringLiteral("Label1")).text();
    const int position = h.session().card().correctPosition % 4 + 1;
    QTest::mouseClick(&drill.control<SSCommand>(QStringLiteral("Command3D%1").arg(position)),
                      Qt::LeftButton);
    QTest::mouseClick(&drill.control<SSCommand>(QStringLiteral("Command3D5")), Qt::LeftButton);
    ProgramHarness::settle();
    return question;
}

} // namespace

class PracticeSessionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void practiceStartsLikeASessionFromTheChoiceScreen();
    void practiceAsksEachMissedProblemOnce_data();
    void practiceAsksEachMissedProblemOnce();
    void aMissedCardComesBackOnceAtTheEnd();
    void repeatsStopAtThePoolsRows();
    void anotherSessionPractisesWhatIsStillDue();
    void aSessionFromTheChoiceScreenIsNoPractice();
    void nothingAskableStartsNothing();
    void helpProgressOpensTheWindowThatStartsPractice();
};

void PracticeSessionTest::practiceStartsLikeASessionFromTheChoiceScreen() {
    ProgramHarness h;
    h.writeSettings("1,9,50\r\n");
    h.flow.start();
    h.clock.setTime(QTime(10, 15, 30));
    queueOneStepRows(h.random, 3);
    h.flow.practise(missedOnce(kMissed));
    h.settle();

    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen of the practice");
    QVERIFY(h.flow.practising());
    QVERIFY(h.flow.soundOn());
    QCOMPARE(h.flow.sessionStart(), QTime(10, 15, 30));
    QVERIFY(!h.flow.welcome().exists());
    DrillScreen& drill = *h.flow.drill().get();
    QVERIFY2(drill.control<QWidget>(QStringLiteral("Picture8")).isVisibleTo(&drill),
             "the sound-on icon");
    QVERIFY(!drill.control<QWidget>(QStringLiteral("Picture9")).isVisibleTo(&drill));

    const QuestionPool& pool = h.session().pool();
    QCOMPARE(h.session().poolSize(), 3);
    QCOMPARE(pool[0].question, QStringLiteral("7 X 8"));
    QCOMPARE(QList<double>(pool[0].numbers.begin(), pool[0].numbers.end()),
             (QList<double>{56, 57, 55, 54}));
    QCOMPARE(pool[1].question, QStringLiteral("56 \u00F7 7"));
    QCOMPARE(QList<double>(pool[1].numbers.begin(), pool[1].numbers.end()),
             (QList<double>{8, 9, 7, 6}));
    QCOMPARE(pool[2].question, QStringLiteral("9 - 4"));
    QCOMPARE(QList<double>(pool[2].numbers.begin(), pool[2].numbers.end()),
             (QList<double>{5, 6, 4, 3}));
    QVERIFY(!pool[3].built);
    QCOMPARE(counter(h), QStringLiteral("Question 1 of 3"));
}

void PracticeSessionTest::practiceAsksEachMissedProblemOnce_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("cards");
    QTest::newRow("every missed problem") << QByteArray("1,9,50\r\n") << 3;
    QTest::newRow("at most the settings' count") << QByteArray("1,9,2\r\n") << 2;
    QTest::newRow("one card") << QByteArray("1,9,1\r\n") << 1;
}

void PracticeSessionTest::practiceAsksEachMissedProblemOnce() {
    QFETCH(QByteArray, settings);
    QFETCH(int, cards);
    ProgramHarness h;
    h.writeSettings(settings);
    h.flow.start();
    h.flow.practise(missedOnce(kMissed));
    h.settle();

    const QStringList all{"7 X 8", "56 \u00F7 7", "9 - 4"};
    QStringList asked;
    for (int card = 1; card <= cards; ++card) {
        NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen during the practice");
        QCOMPARE(counter(h), QStringLiteral("Question %1 of %2").arg(card).arg(cards));
        asked << answerRight(h);
    }
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the practice");
    ResultsScreen& results = *h.flow.results().get();
    QCOMPARE(results.control<SSPanel>(QStringLiteral("Panel3D6")).text(),
             QStringLiteral("TOTAL NUMBER OF QUESTION : %1").arg(cards));
    QCOMPARE(results.control<SSPanel>(QStringLiteral("Panel3D9")).text(),
             QStringLiteral("YOU MADE 100%, YOUR GRADE IS:"));
    // The most missed come first in the list, and a shorter practice asks those.
    std::sort(asked.begin(), asked.end());
    QStringList expected = all.mid(0, cards);
    std::sort(expected.begin(), expected.end());
    QCOMPARE(asked, expected);
    QVERIFY(h.flow.practising());
}

// A card missed at its first answer comes back once after the others: one more question in the
// counter's total and in the score. Its first answer is the one that counts.
void PracticeSessionTest::aMissedCardComesBackOnceAtTheEnd() {
    ProgramHarness h;
    h.writeSettings("1,9,50\r\n");
    h.flow.start();
    h.flow.practise(missedOnce(kMissed));
    h.settle();
    QCOMPARE(counter(h), QStringLiteral("Question 1 of 3"));
    const QString missedFirst = answerWrong(h);
    QCOMPARE(counter(h), QStringLiteral("Question 2 of 4"));
    const QStringList others{answerRight(h), answerRight(h)};
    QVERIFY(!others.contains(missedFirst));
    QCOMPARE(counter(h), QStringLiteral("Question 4 of 4"));
    // Missed again, it does not come back a second time.
    QCOMPARE(answerWrong(h), missedFirst);
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the practice");
    ResultsScreen& results = *h.flow.results().get();
    QCOMPARE(results.control<SSPanel>(QStringLiteral("Panel3D6")).text(),
             QStringLiteral("TOTAL NUMBER OF QUESTION : 4"));
    // Two right first answers out of four; the below-70 % panel shows no figure, the record does.
    QCOMPARE(h.history.events.back().session.problemsAsked, 4);
    QCOMPARE(h.history.events.back().session.rightFirst, 2);
    QCOMPARE(h.history.events.back().session.percentage, 50.0);
}

// The repeats stop at the pool's rows: a practice of all 50 of them, every card missed, asks
// each once and no more.
void PracticeSessionTest::repeatsStopAtThePoolsRows() {
    ProgramHarness h;
    h.writeSettings("1,9,50\r\n");
    h.flow.start();
    QList<MissedProblem> many;
    for (int i = 0; i < kPoolRows; ++i)
        many << missed(Operation::Addition, i, 1, qPrintable(QStringLiteral("%1 + 1").arg(i)));
    h.flow.practise(missedOnce(many));
    h.settle();
    for (int card = 1; card <= kPoolRows; ++card) {
        NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen during the practice");
        QCOMPARE(counter(h), QStringLiteral("Question %1 of %2").arg(card).arg(kPoolRows));
        answerWrong(h);
    }
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the practice");
}

// Another session after a practice asks what is due by then, the practice's answers counted:
// 7 X 8 right (box 2, due tomorrow); 56 ÷ 7 missed and missed again when it came back (box 1).
// Once nothing is due, Yes goes back to the welcome screen.
void PracticeSessionTest::anotherSessionPractisesWhatIsStillDue() {
    ProgramHarness h;
    h.writeSettings("1,9,50\r\n");
    h.flow.start();
    h.flow.practise(missedOnce(kMissed.mid(0, 2)));
    h.settle();
    QStringList first;
    for (int card = 1; card <= 2; ++card)
        first << (h.session().card().row == 0 ? answerRight(h) : answerWrong(h));
    QCOMPARE(counter(h), QStringLiteral("Question 3 of 3"));
    QCOMPARE(answerWrong(h), QStringLiteral("56 \u00F7 7"));
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the first practice");
    h.clock.advance(40);
    h.messages.answers.push_back(kYesPressed);
    QTest::mouseClick(&h.flow.results().get()->control<SSPanel>(QStringLiteral("Panel3D1")),
                      Qt::LeftButton);
    h.settle();

    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen of the second practice");
    QVERIFY(h.flow.practising());
    QCOMPARE(h.session().poolSize(), 1);
    QCOMPARE(counter(h), QStringLiteral("Question 1 of 1"));
    QCOMPARE(answerRight(h), QStringLiteral("56 \u00F7 7"));
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the second practice");
    h.messages.answers.push_back(kYesPressed);
    QTest::mouseClick(&h.flow.results().get()->control<SSPanel>(QStringLiteral("Panel3D1")),
                      Qt::LeftButton);
    h.settle();
    NUMBROOK_REQUIRE_SCREEN(h.flow.welcome(), "the welcome screen once nothing is due");
    QVERIFY(!h.flow.drill().exists());
    QVERIFY(!h.flow.practising());
    QVERIFY(!h.ended());
}

void PracticeSessionTest::aSessionFromTheChoiceScreenIsNoPractice() {
    ProgramHarness h;
    h.writeSettings("1,9,2\r\n");
    h.flow.start();
    h.flow.practise(missedOnce(kMissed));
    h.settle();
    QVERIFY(h.flow.practising());
    answerRight(h);
    answerRight(h);
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the practice");
    // F2 and Yes: back to the welcome screen, then Continue and NEXT.
    h.input.answers.push_back(QStringLiteral("KIM"));
    h.messages.answers.push_back(kYesPressed);
    ResultsScreen& results = *h.flow.results().get();
    QApplication::setActiveWindow(&results);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == &results ? focus : &results, Qt::Key_F2);
    h.settle();
    NUMBROOK_REQUIRE_SCREEN(h.flow.welcome(), "the welcome screen after F2");
    h.flow.welcome().get()->action(QStringLiteral("mcontinue")).trigger();
    NUMBROOK_REQUIRE_SCREEN(h.flow.operationChoice(), "the operation-choice screen");
    QTest::mouseClick(
        &h.flow.operationChoice().get()->control<QPushButton>(QStringLiteral("Command1")),
        Qt::LeftButton);
    h.settle();
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen of the ordinary session");
    QVERIFY(!h.flow.practising());
    QCOMPARE(h.session().poolSize(), kPoolRows);
}

void PracticeSessionTest::nothingAskableStartsNothing() {
    ProgramHarness h;
    h.writeSettings("1,9,50\r\n");
    h.flow.start();
    h.flow.practise(missedOnce({missed(Operation::Division, 5, 0, "5 \u00F7 0")}));
    h.flow.practise({});
    h.settle();
    QVERIFY(h.flow.welcome().exists());
    QVERIFY(!h.flow.drill().exists());
    QVERIFY(!h.flow.practising());
    QVERIFY(!h.ended());
}

void PracticeSessionTest::helpProgressOpensTheWindowThatStartsPractice() {
    ProgramHarness h;
    h.writeSettings("1,9,50\r\n");
    h.flow.start();
    NUMBROOK_REQUIRE_SCREEN(h.flow.welcome(), "the welcome screen");
    // Without a history there is nothing to open, and nothing happens.
    h.flow.welcome().get()->action(QStringLiteral("mprogress")).trigger();
    QVERIFY(h.flow.welcome().exists());

    int opened = 0;
    ScreenFlow::PractiseCall practise;
    h.flow.setProgressOpener([&](ScreenFlow::PractiseCall call) {
        ++opened;
        practise = std::move(call);
    });
    h.flow.welcome().get()->action(QStringLiteral("mprogress")).trigger();
    QCOMPARE(opened, 1);
    QVERIFY(h.flow.welcome().exists());
    QVERIFY(practise);
    practise(missedOnce(kMissed.mid(1, 1)), QString());
    h.settle();
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen of the practice");
    QCOMPARE(h.flow.drill().get()->control<QLabel>(QStringLiteral("Label1")).text(),
             QStringLiteral("56 \u00F7 7"));
    QCOMPARE(counter(h), QStringLiteral("Question 1 of 1"));
}

QTEST_MAIN(PracticeSessionTest)
#include "tst_practicesession.moc"
