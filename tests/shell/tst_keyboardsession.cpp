#include "ProgramHarness.h"
#include "drill/DrillScreen.h"
#include "results/ResultsScreen.h"
#include "screens/SSCheck.h"
#include "screens/SSCommand.h"
#include "screens/SSPanel.h"
#include "setup/OperationChoiceScreen.h"
#include "shell/WelcomeScreen.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;

namespace {

// Sends a key where the keyboard would deliver it: the active window's focus widget.
void type(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QApplication::setActiveWindow(&window);
    QWidget* target = QApplication::focusWidget();
    QTest::keyClick(target && target->window() == &window ? target : &window, key, modifiers);
}

QString focusName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

} // namespace

class KeyboardSessionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void operationChoiceFocusOrder();
    void drillControlsNameThemselves();
    void wholeSessionByKeyboardAlone();
};

void KeyboardSessionTest::operationChoiceFocusOrder() {
    ProgramHarness h;
    h.flow.start();
    h.flow.show(h.flow.operationChoice());
    OperationChoiceScreen& form = *h.flow.operationChoice().get();
    QApplication::setActiveWindow(&form);
    form.control<QPushButton>(QStringLiteral("Command1")).setFocus(Qt::TabFocusReason);
    const QStringList order{"Check3D1", "Check3D2", "Check3D3", "Check3D4", "Command2", "Command1"};
    for (const QString& name : order) {
        type(form, Qt::Key_Tab);
        QCOMPARE(focusName(), name);
    }
}

void KeyboardSessionTest::drillControlsNameThemselves() {
    ProgramHarness h;
    h.flow.start();
    h.flow.show(h.flow.operationChoice());
    QTest::mouseClick(
        &h.flow.operationChoice().get()->control<QPushButton>(QStringLiteral("Command1")),
        Qt::LeftButton);
    DrillScreen& drill = *h.flow.drill().get();
    const QStringList letters{"A", "B", "C", "D"};
    for (int k = 1; k <= 4; ++k) {
        const QString shown = drill.control<QLabel>(QStringLiteral("Label%1").arg(k + 1)).text();
        QCOMPARE(drill.control<SSCommand>(QStringLiteral("Command3D%1").arg(k)).accessibleName(),
                 QStringLiteral("Answer %1: %2").arg(letters[k - 1], shown));
    }
    QCOMPARE(drill.control<SSCommand>(QStringLiteral("Command3D5")).accessibleName(),
             QStringLiteral("Next question"));
    QCOMPARE(drill.control<SSCommand>(QStringLiteral("Command3D7")).accessibleName(),
             QStringLiteral("Question 1 of 50"));
    QCOMPARE(drill.control<QWidget>(QStringLiteral("Picture8")).accessibleName(),
             QStringLiteral("Sound on"));
    QVERIFY(drill.control<QLabel>(QStringLiteral("Label1"))
                .accessibleName()
                .startsWith(QStringLiteral("Question: ")));
}

void KeyboardSessionTest::wholeSessionByKeyboardAlone() {
    ProgramHarness h;
    h.writeSettings("1,9,3\r\n");
    h.flow.start();

    // The menu bar's own navigation: Alt, then the arrow keys and Return.
    WelcomeScreen& welcome = *h.flow.welcome().get();
    QApplication::setActiveWindow(&welcome);
    QTest::keyPress(&welcome, Qt::Key_Alt);
    QTest::keyRelease(&welcome, Qt::Key_Alt);
    QMenuBar& bar = welcome.menuBar();
    QTRY_VERIFY(bar.activeAction() != nullptr);
    QTest::keyClick(&bar, Qt::Key_Right);
    QTest::keyClick(&bar, Qt::Key_Right);
    QCOMPARE(bar.activeAction()->objectName(), QStringLiteral("mcontinue"));
    QTest::keyClick(&bar, Qt::Key_Return);
    QVERIFY(h.flow.operationChoice().exists());

    // Tab and Space: untick Addition, tick Multiplication, back to NEXT and press it.
    OperationChoiceScreen& form = *h.flow.operationChoice().get();
    QApplication::setActiveWindow(&form);
    form.control<QPushButton>(QStringLiteral("Command1")).setFocus(Qt::ActiveWindowFocusReason);
    type(form, Qt::Key_Tab);
    type(form, Qt::Key_Space);
    type(form, Qt::Key_Tab);
    type(form, Qt::Key_Tab);
    type(form, Qt::Key_Space);
    QVERIFY(!form.control<SSCheck>(QStringLiteral("Check3D1")).isChecked());
    QVERIFY(form.control<SSCheck>(QStringLiteral("Check3D3")).isChecked());
    type(form, Qt::Key_Backtab);
    type(form, Qt::Key_Backtab);
    type(form, Qt::Key_Backtab);
    QCOMPARE(focusName(), QStringLiteral("Command1"));
    type(form, Qt::Key_Space);
    QVERIFY(h.flow.drill().exists());

    // Letters on the drill screen: answer each card right, then N.
    for (int card = 1; card <= 3; ++card) {
        DrillScreen& drill = *h.flow.drill().get();
        QVERIFY(
            drill.control<QLabel>(QStringLiteral("Label1")).text().contains(QStringLiteral(" X ")));
        type(drill, Qt::Key(Qt::Key_A + h.state.correctPosition - 1));
        type(drill, Qt::Key_N);
    }
    ResultsScreen* results = h.flow.results().get();
    QVERIFY(results);
    QCOMPARE(results->control<SSPanel>(QStringLiteral("Panel3D9")).text(),
             QStringLiteral("YOU MADE 100%, YOUR GRADE IS:"));

    // F2, the name, and No.
    h.input.answers.push_back(QStringLiteral("KIM"));
    h.messages.answers.push_back(kNoPressed);
    type(*results, Qt::Key_F2);
    QCOMPARE(h.printer.pages.size(), std::size_t(1));
    QCOMPARE(h.printer.pages[0].texts.value(QStringLiteral("Panel3D7")), QStringLiteral("KIM"));
    QVERIFY(h.ended());
}

QTEST_MAIN(KeyboardSessionTest)
#include "tst_keyboardsession.moc"
