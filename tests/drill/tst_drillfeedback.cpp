#include "ProgramHarness.h"
#include "ScreenCheck.h"
#include "controls/LayoutBuilder.h"
#include "controls/PictureBox.h"
#include "controls/SSCommand.h"
#include "drill/DrillScreen.h"
#include "engine/AnswerDance.h"
#include "setup/OperationChoiceScreen.h"
#include "shell/WelcomeScreen.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace numbrook;
using namespace numbrook::testing;

namespace {

struct OnDrill : ProgramHarness {
    OnDrill() {
        startSession();
        // The dance is stepped by hand here, so the real timer must not step it too. Without a
        // drill screen the test's own check fails.
        if (flow.drill().exists())
            drill().danceTimer().stop();
        sound.clear();
    }
    DrillScreen& drill() { return openScreen(flow.drill(), "the drill screen"); }
    QLabel& answerLabel(int k) {
        return drill().control<QLabel>(QStringLiteral("Label%1").arg(k + 1));
    }
    SSCommand& answerButton(int k) {
        return drill().control<SSCommand>(QStringLiteral("Command3D%1").arg(k));
    }
    PictureBox& faceBox(int k) {
        return drill().control<PictureBox>(QStringLiteral("Picture%1").arg(k));
    }
    // The label homes 1200/5820 by 2520/3780 twips, in pixels.
    QPoint home(int k) const {
        static const QPoint kHomes[] = {{80, 168}, {80, 252}, {388, 168}, {388, 252}};
        return kHomes[k - 1];
    }
};

} // namespace

class DrillFeedbackTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wrongThenRightShowsBothFaces();
    void danceComesToRestOnTheTenthTick();
    void nextQuestionMidDanceStartsAFreshDance();
    void eachCardGetsItsDrawnBackground();
    void burstStaysOnTheWindowUntilTheNextBackground();
    void randomChordHandsItsMiddleToneToTheBurst_data();
    void randomChordHandsItsMiddleToneToTheBurst();
};

void DrillFeedbackTest::wrongThenRightShowsBothFaces() {
    OnDrill h;
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen after NEXT");
    QTest::mouseClick(&h.drill().control<PictureBox>(QStringLiteral("Picture8")), Qt::LeftButton);
    QVERIFY(!h.flow.soundOn());
    // A card of a fresh session on which C is right: background red, green, blue, then row 0
    // and the rotation s = 2.
    h.flow.startSession(DrillSession(h.session().pool(), 50));
    h.random.queue({0.2, 0.4, 0.6, 0.0, 0.6});
    h.flow.ShowQuestion();
    h.drill().danceTimer().stop();
    QCOMPARE(h.session().card().correctPosition, 3);
    QTest::mouseClick(&h.answerButton(1), Qt::LeftButton);
    QTest::mouseClick(&h.answerButton(3), Qt::LeftButton);
    QCOMPARE(h.faceBox(1).picture(), QStringLiteral("face-neutral"));
    QCOMPARE(h.faceBox(1).backColour(), QColor(255, 0, 255));
    QCOMPARE(h.faceBox(3).picture(), QStringLiteral("face-smiling"));
    QVERIFY(h.faceBox(1).isVisibleTo(&h.drill()));
    QVERIFY(h.faceBox(3).isVisibleTo(&h.drill()));
    QVERIFY(!h.faceBox(2).isVisibleTo(&h.drill()));
    QCOMPARE(h.answerButton(1).textColour(), QColor(255, 0, 0));
    QCOMPARE(h.answerButton(3).textColour(), QColor(255, 0, 0));
    QCOMPARE(h.answerButton(2).textColour(), QColor(0, 0, 255));
}

void DrillFeedbackTest::danceComesToRestOnTheTenthTick() {
    OnDrill h;
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen after NEXT");
    QStringList answersShown;
    for (int k = 1; k <= 4; ++k)
        answersShown << h.answerLabel(k).text();
    QVERIFY(!answersShown.contains(QString()));
    // The real timer may already have ticked while the card was dealt (a loaded machine):
    // start the dance afresh, as every new card does, so the ticks below are 1 to 10.
    h.drill().feedback().startDance();
    // Tick 1: colours of Label2..Label5, then eight place values x1, y1 … x4, y4.
    h.random.queue({1.0 / 15, 2.0 / 15, 3.0 / 15, 4.0 / 15});
    h.random.queue({0.5, 0.5, 0.25, 0.25, 0.125, 0.125, 0.0, 0.0});
    h.drill().feedback().danceTick();
    QCOMPARE(h.answerLabel(1).pos(), QPoint(twipsToPixels(4000), twipsToPixels(3000)));
    QCOMPARE(h.answerLabel(4).pos(), QPoint(0, 0));
    QCOMPARE(h.answerLabel(2).palette().color(QPalette::Window), QColor(0, 128, 0));
    for (int k = 1; k <= 4; ++k)
        QCOMPARE(h.answerLabel(k).text(), answersShown[k - 1]); // the answers move, unchanged
    for (int tick = 2; tick <= 9; ++tick)
        h.drill().feedback().danceTick();
    QVERIFY(h.drill().danceTimer().isActive());
    h.drill().feedback().danceTick();
    QCOMPARE(h.drill().feedback().tickCount(), 10);
    QVERIFY(!h.drill().danceTimer().isActive());
    for (int k = 1; k <= 4; ++k) {
        QCOMPARE(h.answerLabel(k).pos(), h.home(k));
        QCOMPARE(h.answerLabel(k).palette().color(QPalette::Window), QColor(255, 255, 0));
    }
}

void DrillFeedbackTest::nextQuestionMidDanceStartsAFreshDance() {
    OnDrill h;
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen after NEXT");
    h.drill().feedback().startDance(); // ticks of the real timer so far do not count
    for (int tick = 0; tick < 3; ++tick)
        h.drill().feedback().danceTick();
    QCOMPARE(h.drill().feedback().tickCount(), 3);
    QTest::mouseClick(&h.drill().control<SSCommand>(QStringLiteral("Command3D5")), Qt::LeftButton);
    QCOMPARE(h.drill().feedback().tickCount(), 0);
    QVERIFY(h.drill().danceTimer().isActive());
    for (int k = 1; k <= 4; ++k)
        QCOMPARE(h.answerLabel(k).pos(), h.home(k));
}

void DrillFeedbackTest::eachCardGetsItsDrawnBackground() {
    OnDrill h;
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen after NEXT");
    // Background red, green, blue as round(u × 255) with halves to even: 0.5 → 127.5 → 128.
    h.random.queue({0.5, 1.0 / 255 * 2.5, 0.0});
    h.flow.ShowQuestion();
    QCOMPARE(h.drill().backgroundColour(), QColor(128, 2, 0));
}

void DrillFeedbackTest::burstStaysOnTheWindowUntilTheNextBackground() {
    OnDrill h;
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen after NEXT");
    DrillScreen& d = h.drill();
    d.show();
    // Pattern 0 (points) of width 21, all 100 in light red at one free spot of the window:
    // above the question label, which leaves the window's top rows free.
    const double x = 4950.0 / 9900;
    const double y = 200.0 / 7000;
    h.random.queue({0.0, 0.999});
    for (int i = 0; i < 100; ++i)
        h.random.queue({12.0 / 15, x, y});
    d.feedback().drawBurst(h.flow.lastColumn());
    const QPoint spot(twipsToPixels(4950), twipsToPixels(200));
    QImage shown = d.clientArea().grab().toImage();
    QCOMPARE(shown.pixelColor(spot), QColor(255, 0, 0));
    QCOMPARE(shown.pixelColor(spot + QPoint(8, 0)), QColor(255, 0, 0));
    QCOMPARE(shown.pixelColor(spot - QPoint(8, 0)), QColor(255, 0, 0));
    QCOMPARE(shown.pixelColor(spot + QPoint(14, 0)), d.backgroundColour());

    h.random.queue({0.0, 0.0, 1.0 - 1e-9});
    h.flow.ShowQuestion();
    shown = d.clientArea().grab().toImage();
    QCOMPARE(shown.pixelColor(spot), QColor(0, 0, 255));
}

void DrillFeedbackTest::randomChordHandsItsMiddleToneToTheBurst_data() {
    QTest::addColumn<bool>("firstIsChord");
    QTest::addColumn<bool>("secondIsChord");
    QTest::addColumn<double>("lastColumn");
    // A chord's middle tone is floor(1350 u + 150): u = 0.6 gives 960, u = 0.2 gives 420.
    QTest::newRow("first tune the chord") << true << false << 960.0;
    QTest::newRow("second tune the chord") << false << true << 420.0;
    QTest::newRow("both chords: the second's") << true << true << 420.0;
    QTest::newRow("no chord: the pool's last column") << false << false << 4.0;
}

void DrillFeedbackTest::randomChordHandsItsMiddleToneToTheBurst() {
    QFETCH(bool, firstIsChord);
    QFETCH(bool, secondIsChord);
    OnDrill h;
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen after NEXT");
    QCOMPARE(h.flow.lastColumn(), 4.0);
    h.random.queue(0.5); // the smiling face's colour
    // Each tune: its choice (17 → the random chord, 0 → tune 0), then for the chord four passes
    // of three tones, the middle tone of the last pass what the burst is given.
    const auto tune = [&](bool chord, double middle) {
        h.random.queue(chord ? 17.0 / 35 : 0.0);
        if (!chord)
            return;
        for (int pass = 0; pass < 3; ++pass)
            h.random.queue({0.0, 0.9, 0.0});
        h.random.queue({0.0, middle, 0.0});
    };
    tune(firstIsChord, 0.6);
    tune(secondIsChord, 0.2);
    QTest::mouseClick(&h.answerButton(h.session().card().correctPosition), Qt::LeftButton);
    QCOMPARE(h.random.remaining(), std::size_t{0});
    QTEST(h.flow.lastColumn(), "lastColumn");
}

QTEST_MAIN(DrillFeedbackTest)
#include "tst_drillfeedback.moc"
