#include "ProgramHarness.h"
#include "ScreenCheck.h"
#include "controls/PictureBox.h"
#include "controls/SSCheck.h"
#include "drill/DrillScreen.h"
#include "engine/SessionSettings.h"
#include "setup/OperationChoiceScreen.h"
#include "shell/WelcomeScreen.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace numbrook;
using namespace numbrook::testing;

namespace {

struct OnOperationChoice : ProgramHarness {
    OnOperationChoice() {
        flow.start();
        // Without a welcome screen the test's own check fails.
        if (flow.welcome().exists())
            flow.welcome().get()->action(QStringLiteral("mcontinue")).trigger();
    }
    OperationChoiceScreen& screen() {
        return openScreen(flow.operationChoice(), "the operation-choice screen");
    }
    SSCheck& box(int index) {
        return screen().control<SSCheck>(QStringLiteral("Check3D%1").arg(index));
    }
    // The press alone: what it asks for opens only as the event loop turns.
    void pressOnly(const char* name) {
        QTest::mouseClick(&screen().control<QPushButton>(QString::fromLatin1(name)),
                          Qt::LeftButton);
    }
    void click(const char* name) {
        pressOnly(name);
        openQueuedBoxes();
    }
    void tickOnly(std::initializer_list<int> indexes) {
        for (int i = 1; i <= 4; ++i)
            box(i).setChecked(std::find(indexes.begin(), indexes.end(), i) != indexes.end());
    }
    QByteArray settingsFile() const {
        QFile f(programDirectory.path() + QStringLiteral("/ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

const QString kNothingTicked = QStringLiteral(
    "You did not select any option.  Select one by point and click on the white square box in "
    "front of desired option.");

} // namespace

class OperationChoiceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensWithOnlyAdditionTickedAndTimerRunning();
    void timerCopiesTheBoxesIntoTheFlags();
    void nextWithNothingTickedWarnsAndSamplesFaster();
    void pressesReturnBeforeTheirBoxesAndOpenOneAtATime_data();
    void pressesReturnBeforeTheirBoxesAndOpenOneAtATime();
    void nextWhileTheWarningIsOpenDoesNothing();
    void nextStartsTheSessionWithTheBoxesAsTicked_data();
    void nextStartsTheSessionWithTheBoxesAsTicked();
    void nextAfterTheWarningStartsTheSession();
    void reinitialRewritesTheFileAndLeavesTheScreen();
    void everyVisitStartsWithOnlyAddition();
};

void OperationChoiceTest::opensWithOnlyAdditionTickedAndTimerRunning() {
    OnOperationChoice h;
    NUMBROOK_REQUIRE_SCREEN(h.flow.operationChoice(), "the operation-choice screen after Continue");
    QCOMPARE(h.screen().windowTitle(), QStringLiteral("Numbrook"));
    QVERIFY(h.box(1).isChecked());
    for (int i = 2; i <= 4; ++i)
        QVERIFY(!h.box(i).isChecked());
    QVERIFY(h.screen().samplingTimer().isActive());
    QCOMPARE(h.screen().samplingTimer().interval(), 200);
    // Before the first tick the flags still hold what an earlier visit left: all 0 at start.
    QCOMPARE(h.flow.tickedOperations(), OperationSet{});
}

void OperationChoiceTest::timerCopiesTheBoxesIntoTheFlags() {
    OnOperationChoice h;
    NUMBROOK_REQUIRE_SCREEN(h.flow.operationChoice(), "the operation-choice screen after Continue");
    h.tickOnly({4});
    QTRY_COMPARE_WITH_TIMEOUT(h.flow.tickedOperations(), OperationSet{Operation::Division}, 2000);
    h.tickOnly({1, 3});
    QTRY_COMPARE_WITH_TIMEOUT(h.flow.tickedOperations(),
                              (OperationSet{Operation::Addition, Operation::Multiplication}), 2000);
}

void OperationChoiceTest::nextWithNothingTickedWarnsAndSamplesFaster() {
    OnOperationChoice h;
    NUMBROOK_REQUIRE_SCREEN(h.flow.operationChoice(), "the operation-choice screen after Continue");
    h.tickOnly({});
    bool timerStoppedDuringBox = false;
    h.messages.onShow = [&](const ShownMessage&) {
        timerStoppedDuringBox = !h.screen().samplingTimer().isActive();
    };
    h.click("Command1");

    QCOMPARE(h.messages.shown.size(), std::size_t(1));
    QCOMPARE(h.messages.shown[0].text, kNothingTicked);
    QCOMPARE(h.messages.shown[0].buttons, MessageButtons::Ok);
    QCOMPARE(h.messages.shown[0].title, QStringLiteral("Numbrook"));
    QVERIFY(timerStoppedDuringBox);
    QVERIFY(h.flow.operationChoice().exists());
    QVERIFY(!h.flow.drill().exists());
    QCOMPARE(h.screen().samplingTimer().interval(), 1);
    QVERIFY(h.screen().samplingTimer().isActive());
    for (int i = 1; i <= 4; ++i)
        QVERIFY(!h.box(i).isChecked());
}

void OperationChoiceTest::pressesReturnBeforeTheirBoxesAndOpenOneAtATime_data() {
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<int>("boxesOfOnePress");
    QTest::newRow("NEXT with nothing ticked: the warning") << QByteArray("Command1") << 1;
    QTest::newRow("Re-initial: its three questions") << QByteArray("Command2") << 3;
}

void OperationChoiceTest::pressesReturnBeforeTheirBoxesAndOpenOneAtATime() {
    QFETCH(QByteArray, button);
    QFETCH(int, boxesOfOnePress);
    OnOperationChoice h;
    NUMBROOK_REQUIRE_SCREEN(h.flow.operationChoice(), "the operation-choice screen after Continue");
    h.tickOnly({});
    h.input.queue({QStringLiteral("9"), QStringLiteral("1"), QStringLiteral("5")});
    // An assistive tool presses again while a box is open: modality stops only the pupil.
    const auto pressAgain = [&] { h.pressOnly(button.constData()); };
    h.messages.onShow = [&](const ShownMessage&) { pressAgain(); };
    h.input.onAsk = pressAgain;

    h.pressOnly(button.constData());
    QVERIFY(h.messages.shown.empty());
    QVERIFY(h.input.asked.empty());
    pressAgain();
    openQueuedBoxes();
    openQueuedBoxes();

    QCOMPARE(int(h.messages.shown.size() + h.input.asked.size()), boxesOfOnePress);
    // Once it is closed, the same press opens its box again.
    h.messages.onShow = nullptr;
    h.input.onAsk = nullptr;
    h.click(button.constData());
    QCOMPARE(int(h.messages.shown.size() + h.input.asked.size()), boxesOfOnePress + 1);
}

void OperationChoiceTest::nextWhileTheWarningIsOpenDoesNothing() {
    OnOperationChoice h;
    NUMBROOK_REQUIRE_SCREEN(h.flow.operationChoice(), "the operation-choice screen after Continue");
    h.tickOnly({});
    // An assistive tool ticks a box and presses NEXT over the open warning.
    h.messages.onShow = [&](const ShownMessage&) {
        h.tickOnly({1});
        h.pressOnly("Command1");
    };
    h.click("Command1");
    openQueuedBoxes();
    QCOMPARE(h.messages.shown.size(), std::size_t(1));
    QVERIFY(!h.flow.drill().exists());
    QVERIFY(h.flow.operationChoice().exists());
    QCOMPARE(h.screen().samplingTimer().interval(), 1);
    QVERIFY(h.screen().samplingTimer().isActive());
}

void OperationChoiceTest::nextStartsTheSessionWithTheBoxesAsTicked_data() {
    QTest::addColumn<QList<int>>("ticked");
    QTest::addColumn<QString>("allowedOperators");
    QTest::newRow("division only") << QList<int>{4} << QStringLiteral("÷");
    QTest::newRow("addition only") << QList<int>{1} << QStringLiteral("+");
    QTest::newRow("subtraction and multiplication") << QList<int>{2, 3} << QStringLiteral("-X");
}

void OperationChoiceTest::nextStartsTheSessionWithTheBoxesAsTicked() {
    QFETCH(QList<int>, ticked);
    QFETCH(QString, allowedOperators);
    OnOperationChoice h;
    NUMBROOK_REQUIRE_SCREEN(h.flow.operationChoice(), "the operation-choice screen after Continue");
    h.clock.setTime(QTime(10, 15, 30));
    for (int i = 1; i <= 4; ++i)
        h.box(i).setChecked(ticked.contains(i));
    // No timer tick has happened: NEXT itself must take the boxes as ticked.
    h.click("Command1");

    QVERIFY(h.messages.shown.empty());
    QVERIFY(!h.flow.operationChoice().exists());
    DrillScreen* drill = h.flow.drill().get();
    QVERIFY(drill && drill->isVisible());
    QCOMPARE(h.flow.sessionStart(), QTime(10, 15, 30));
    QVERIFY(h.flow.soundOn());
    QVERIFY(drill->control<PictureBox>(QStringLiteral("Picture8")).isVisibleTo(drill));
    QVERIFY(!drill->control<PictureBox>(QStringLiteral("Picture9")).isVisibleTo(drill));
    QCOMPARE(h.session().pool().size(), std::size_t{kPoolRows});
    for (const PoolRow& row : h.session().pool()) {
        QVERIFY(row.built);
        const QString op = row.question.section(QLatin1Char(' '), 1, 1);
        QVERIFY2(op.size() == 1 && allowedOperators.contains(op), qPrintable(row.question));
    }
    QCOMPARE(h.settingsFile(), QByteArray("1,9,50\r\n"));
}

void OperationChoiceTest::nextAfterTheWarningStartsTheSession() {
    OnOperationChoice h;
    NUMBROOK_REQUIRE_SCREEN(h.flow.operationChoice(), "the operation-choice screen after Continue");
    h.tickOnly({});
    h.click("Command1");
    h.tickOnly({2});
    h.click("Command1");
    QCOMPARE(h.messages.shown.size(), std::size_t(1));
    QVERIFY(h.flow.drill().exists());
    QCOMPARE(h.flow.tickedOperations(), OperationSet{Operation::Subtraction});
}

void OperationChoiceTest::reinitialRewritesTheFileAndLeavesTheScreen() {
    OnOperationChoice h;
    NUMBROOK_REQUIRE_SCREEN(h.flow.operationChoice(), "the operation-choice screen after Continue");
    h.tickOnly({3});
    h.input.queue({QStringLiteral("20"), QStringLiteral("5"), QStringLiteral("10")});
    h.click("Command2");
    QCOMPARE(h.input.asked.size(), std::size_t(3));
    QCOMPARE(h.settingsFile(), QByteArray("5,20,10\r\n"));
    QCOMPARE(h.flow.problemsPerSession(), 10.0);
    QVERIFY(h.flow.operationChoice().exists());
    QVERIFY(h.box(3).isChecked());
    QVERIFY(!h.box(1).isChecked());

    // The new range applies to the session NEXT starts.
    h.click("Command1");
    for (const PoolRow& row : h.session().pool()) {
        const QStringList parts = row.question.split(QStringLiteral(" X "));
        QCOMPARE(parts.size(), 2);
        for (const QString& operand : parts)
            QVERIFY2(operand.toInt() >= 5 && operand.toInt() <= 20, qPrintable(row.question));
    }
}

void OperationChoiceTest::everyVisitStartsWithOnlyAddition() {
    OnOperationChoice h;
    NUMBROOK_REQUIRE_SCREEN(h.flow.operationChoice(), "the operation-choice screen after Continue");
    h.tickOnly({4});
    h.click("Command1");
    QVERIFY(!h.flow.operationChoice().exists());
    ProgramHarness::settle();
    // Straight back to the welcome screen, as F2 and Yes on the results screen would lead.
    h.flow.show(h.flow.welcome());
    NUMBROOK_REQUIRE_SCREEN(h.flow.welcome(), "the welcome screen");
    h.flow.welcome().get()->action(QStringLiteral("mcontinue")).trigger();
    QVERIFY(h.box(1).isChecked());
    QVERIFY(!h.box(4).isChecked());
}

QTEST_MAIN(OperationChoiceTest)
#include "tst_operationchoice.moc"
