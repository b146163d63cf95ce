#include "FocusAtOpenRows.h"
#include "ProgramHarness.h"
#include "ScreenCheck.h"
#include "controls/SSCheck.h"
#include "controls/SSCommand.h"
#include "controls/SSPanel.h"
#include "drill/DrillScreen.h"
#include "results/ResultsScreen.h"
#include "setup/OperationChoiceScreen.h"
#include "shell/AboutBox.h"
#include "shell/WelcomeScreen.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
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
    openQueuedBoxes();
}

QString focusName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

// Opens the named window the way the flow does; null when a screen on the way is not open.
Screen* open(ProgramHarness& h, const QString& name) {
    if (name == QLatin1String("startfrm")) {
        h.flow.start();
        return h.flow.welcome().get();
    }
    if (name == QLatin1String("Form6")) {
        h.flow.start();
        if (!h.flow.welcome().exists())
            return nullptr;
        h.flow.welcome().get()->action(QStringLiteral("mcontinue")).trigger();
        return h.flow.operationChoice().get();
    }
    if (name == QLatin1String("Form1")) {
        h.writeSettings("1,9,2\r\n");
        h.startSession();
        return h.flow.drill().get();
    }
    if (name == QLatin1String("Form3")) {
        h.writeSettings("1,9,1\r\n");
        h.startSession();
        if (!h.flow.drill().exists())
            return nullptr;
        QTest::mouseClick(&h.flow.drill().get()->control<SSCommand>(QStringLiteral("Command3D5")),
                          Qt::LeftButton);
        return h.flow.results().get();
    }
    if (name == QLatin1String("AboutBox")) {
        h.flow.start();
        if (!h.flow.welcome().exists())
            return nullptr;
        h.flow.welcome().get()->action(QStringLiteral("mabout")).trigger();
        return h.flow.about().get();
    }
    return nullptr;
}

} // namespace

class KeyboardSessionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstControlHasTheFocusAtOpen_data();
    void firstControlHasTheFocusAtOpen();
    void returnPressesTheFocusedButton_data();
    void returnPressesTheFocusedButton();
    void heldReturnPressesOnce_data();
    void heldReturnPressesOnce();
    void doubleClickOnAButtonPressesOnce_data();
    void doubleClickOnAButtonPressesOnce();
    void windowsTellScreenReadersWhatTheyAre_data();
    void windowsTellScreenReadersWhatTheyAre();
    void controlsTellScreenReadersWhatTheyAre_data();
    void controlsTellScreenReadersWhatTheyAre();
    void backdropAndMenusHaveNames();
    void facesAfterAnAnswerHaveNames_data();
    void facesAfterAnAnswerHaveNames();
    void soundSwitchIsPressedByAScreenReader();
    void welcomeScreenFocusesOnlyNamedControls();
    void operationChoiceFocusOrder();
    void drillControlsNameThemselves();
    void wholeSessionByKeyboardAlone();
};

void KeyboardSessionTest::firstControlHasTheFocusAtOpen_data() {
    addFocusAtOpenRows();
}

void KeyboardSessionTest::firstControlHasTheFocusAtOpen() {
    QFETCH(QString, window);
    QFETCH(QString, focus);
    ProgramHarness h;
    Screen* w = open(h, window);
    QVERIFY2(w, qPrintable(window + QStringLiteral(" is not open")));
    QCOMPARE(w->focusWidget() ? w->focusWidget()->objectName() : QString(), focus);
    QApplication::setActiveWindow(w);
    QCOMPARE(focusName(), focus);
}

void KeyboardSessionTest::returnPressesTheFocusedButton_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("tabs"); // Tab presses after the window opens
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("effect");
    QTest::newRow("Return on NEXT") << "Form6" << 0 << int(Qt::Key_Return) << "session";
    QTest::newRow("Enter on NEXT") << "Form6" << 0 << int(Qt::Key_Enter) << "session";
    QTest::newRow("Space on NEXT") << "Form6" << 0 << int(Qt::Key_Space) << "session";
    QTest::newRow("Return on Re-initial") << "Form6" << 5 << int(Qt::Key_Return) << "re-initial";
    QTest::newRow("Enter on Re-initial") << "Form6" << 5 << int(Qt::Key_Enter) << "re-initial";
    QTest::newRow("Return on a box ticks nothing")
        << "Form6" << 2 << int(Qt::Key_Return) << "nothing";
    QTest::newRow("Return on OK") << "AboutBox" << 0 << int(Qt::Key_Return) << "about closed";
    QTest::newRow("Enter on OK") << "AboutBox" << 0 << int(Qt::Key_Enter) << "about closed";
}

void KeyboardSessionTest::returnPressesTheFocusedButton() {
    QFETCH(QString, window);
    QFETCH(int, tabs);
    QFETCH(int, key);
    QFETCH(QString, effect);
    ProgramHarness h;
    Screen* w = open(h, window);
    QVERIFY2(w, qPrintable(window + QStringLiteral(" is not open")));
    for (int i = 0; i < tabs; ++i)
        type(*w, Qt::Key_Tab);
    type(*w, Qt::Key(key));
    ProgramHarness::settle();
    if (effect == QLatin1String("session")) {
        QVERIFY(h.flow.drill().exists());
        QVERIFY(!h.flow.operationChoice().exists());
        QVERIFY(h.input.asked.empty());
    } else if (effect == QLatin1String("re-initial")) {
        QVERIFY(!h.input.asked.empty());
        QVERIFY(h.flow.operationChoice().exists());
        QVERIFY(!h.flow.drill().exists());
    } else if (effect == QLatin1String("nothing")) {
        QVERIFY(h.flow.operationChoice().exists());
        QVERIFY(h.input.asked.empty());
        QVERIFY(!h.flow.operationChoice()
                     .get()
                     ->control<SSCheck>(QStringLiteral("Check3D2"))
                     .isChecked());
    } else {
        QVERIFY(!h.flow.about().exists());
        QVERIFY(h.flow.welcome().exists());
    }
    QVERIFY(!h.ended());
}

void KeyboardSessionTest::heldReturnPressesOnce_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("key");
    QTest::newRow("Return repeats on NEXT") << "Form6" << int(Qt::Key_Return);
    QTest::newRow("Enter repeats on NEXT") << "Form6" << int(Qt::Key_Enter);
    QTest::newRow("Space repeats on NEXT") << "Form6" << int(Qt::Key_Space);
    QTest::newRow("Return repeats on OK") << "AboutBox" << int(Qt::Key_Return);
}

void KeyboardSessionTest::heldReturnPressesOnce() {
    QFETCH(QString, window);
    QFETCH(int, key);
    ProgramHarness h;
    Screen* w = open(h, window);
    QVERIFY2(w, qPrintable(window + QStringLiteral(" is not open")));
    // The tail of a key held down elsewhere: repeats alone press nothing.
    QApplication::setActiveWindow(w);
    for (int i = 0; i < 15 && QApplication::focusWidget(); ++i) {
        QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(QApplication::focusWidget(), &repeat);
    }
    ProgramHarness::settle();
    QVERIFY(!h.flow.drill().exists());
    QVERIFY(h.input.asked.empty());
    QCOMPARE(h.flow.about().exists(), window == QLatin1String("AboutBox"));
}

void KeyboardSessionTest::doubleClickOnAButtonPressesOnce_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::newRow("a check box ticks once") << "Form6"
                                            << "Check3D2";
    QTest::newRow("Re-initial asks once") << "Form6"
                                          << "Command2";
    QTest::newRow("NEXT starts once") << "Form6"
                                      << "Command1";
}

void KeyboardSessionTest::doubleClickOnAButtonPressesOnce() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    ProgramHarness h;
    Screen* w = open(h, window);
    QVERIFY2(w, qPrintable(window + QStringLiteral(" is not open")));
    auto& button = w->control<QAbstractButton>(control);
    QTest::mouseClick(&button, Qt::LeftButton);
    const std::size_t asked = h.input.asked.size();
    const int draws = h.random.draws();
    QTest::mouseDClick(&button, Qt::LeftButton);
    QTest::mouseRelease(&button, Qt::LeftButton);
    if (control == QLatin1String("Check3D2"))
        QVERIFY(button.isChecked());
    else if (control == QLatin1String("Command2"))
        QCOMPARE(h.input.asked.size(), asked); // the Re-initial prompts of one press only
    else
        QCOMPARE(h.random.draws(), draws); // no second pool
}

void KeyboardSessionTest::windowsTellScreenReadersWhatTheyAre_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("role");
    QTest::newRow("welcome screen") << "startfrm" << int(QAccessible::Window);
    QTest::newRow("operation choice") << "Form6" << int(QAccessible::Window);
    QTest::newRow("drill") << "Form1" << int(QAccessible::Window);
    QTest::newRow("results") << "Form3" << int(QAccessible::Window);
    QTest::newRow("about box") << "AboutBox" << int(QAccessible::Dialog);
}

void KeyboardSessionTest::windowsTellScreenReadersWhatTheyAre() {
    QFETCH(QString, window);
    QFETCH(int, role);
    ProgramHarness h;
    Screen* w = open(h, window);
    QVERIFY2(w, qPrintable(window + QStringLiteral(" is not open")));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), w->windowTitle());
}

void KeyboardSessionTest::controlsTellScreenReadersWhatTheyAre_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("welcome line, a button that does nothing")
        << "startfrm"
        << "Command3D1" << int(QAccessible::StaticText) << "WELCOME   TO   Ostrel Software";
    QTest::newRow("welcome banner")
        << "startfrm"
        << "Picture2" << int(QAccessible::Graphic) << "Numbrook welcome banner";
    QTest::newRow("empty box behind the banner") << "startfrm"
                                                 << "Picture1" << int(QAccessible::Client) << "";
    QTest::newRow("about icon") << "AboutBox"
                                << "Pic_ApplicationIcon" << int(QAccessible::Graphic)
                                << "Palette and pencil";
    QTest::newRow("about OK") << "AboutBox"
                              << "Cmd_OK" << int(QAccessible::Button) << "OK";
    QTest::newRow("question counter")
        << "Form1"
        << "Command3D7" << int(QAccessible::StaticText) << "Question 1 of 2";
    QTest::newRow("NEXT QUESTION") << "Form1"
                                   << "Command3D5" << int(QAccessible::Button) << "Next question";
    QTest::newRow("EXIT") << "Form1"
                          << "Command3D6" << int(QAccessible::Button) << "Exit";
    QTest::newRow("speaker") << "Form1"
                             << "Picture8" << int(QAccessible::Button) << "Sound on";
    QTest::newRow("ear") << "Form1"
                         << "Picture9" << int(QAccessible::Button) << "Sound off";
    QTest::newRow("face box before an answer") << "Form1"
                                               << "Picture1" << int(QAccessible::Client) << "";
    QTest::newRow("PRINT") << "Form3"
                           << "Panel3D3" << int(QAccessible::Button) << "Print certificate";
}

void KeyboardSessionTest::controlsTellScreenReadersWhatTheyAre() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    ProgramHarness h;
    if (window == QLatin1String("Form1"))
        h.writeSettings("1,9,2\r\n");
    Screen* w = open(h, window);
    QVERIFY2(w, qPrintable(window + QStringLiteral(" is not open")));
    QAccessibleInterface* iface =
        QAccessible::queryAccessibleInterface(&w->control<QWidget>(control));
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
}

void KeyboardSessionTest::backdropAndMenusHaveNames() {
    ProgramHarness h;
    h.flow.start();
    NUMBROOK_REQUIRE_SCREEN(h.flow.backdrop(), "the backdrop at program start");
    QAccessibleInterface* backdrop = QAccessible::queryAccessibleInterface(h.flow.backdrop().get());
    QVERIFY(backdrop);
    QCOMPARE(backdrop->text(QAccessible::Name), QStringLiteral("Numbrook background"));
    QCOMPARE(h.flow.backdrop().get()->windowTitle(), QString()); // still no caption text
    NUMBROOK_REQUIRE_SCREEN(h.flow.welcome(), "the welcome screen at program start");
    QStringList menus;
    for (QAction* entry : h.flow.welcome().get()->menuBar().actions()) {
        if (!entry->menu())
            continue;
        QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(entry->menu());
        QVERIFY(menu);
        QCOMPARE(int(menu->role()), int(QAccessible::PopupMenu));
        menus << menu->text(QAccessible::Name);
    }
    QCOMPARE(menus, QStringList({"Exit", "Help"}));
}

void KeyboardSessionTest::facesAfterAnAnswerHaveNames_data() {
    QTest::addColumn<bool>("right");
    QTest::addColumn<QString>("face");
    QTest::newRow("right answer") << true << "Smiling face";
    QTest::newRow("wrong answer") << false << "Straight face";
}

void KeyboardSessionTest::facesAfterAnAnswerHaveNames() {
    QFETCH(bool, right);
    QFETCH(QString, face);
    ProgramHarness h;
    h.writeSettings("1,9,2\r\n");
    h.startSession();
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen");
    DrillScreen& drill = *h.flow.drill().get();
    const int correct = h.session().card().correctPosition;
    const int k = right ? correct : correct % 4 + 1;
    type(drill, Qt::Key(Qt::Key_A + k - 1));
    QWidget& box = drill.control<QWidget>(QStringLiteral("Picture%1").arg(k));
    QVERIFY(box.isVisible());
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&box);
    QVERIFY(iface);
    QCOMPARE(int(iface->role()), int(QAccessible::Graphic));
    QCOMPARE(iface->text(QAccessible::Name), face);
}

void KeyboardSessionTest::soundSwitchIsPressedByAScreenReader() {
    ProgramHarness h;
    h.writeSettings("1,9,2\r\n");
    h.startSession();
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen");
    DrillScreen& drill = *h.flow.drill().get();
    QWidget& speaker = drill.control<QWidget>(QStringLiteral("Picture8"));
    QWidget& ear = drill.control<QWidget>(QStringLiteral("Picture9"));
    QVERIFY(speaker.isVisible());
    QAccessibleActionInterface* press =
        QAccessible::queryAccessibleInterface(&speaker)->actionInterface();
    QVERIFY(press);
    QVERIFY(press->actionNames().contains(QAccessibleActionInterface::pressAction()));
    press->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(!speaker.isVisible());
    QVERIFY(ear.isVisible());
    QAccessible::queryAccessibleInterface(&ear)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    QVERIFY(speaker.isVisible());
}

void KeyboardSessionTest::welcomeScreenFocusesOnlyNamedControls() {
    ProgramHarness h;
    Screen* w = open(h, QStringLiteral("startfrm"));
    QVERIFY2(w, "the welcome screen at program start is not open");
    QApplication::setActiveWindow(w);
    // Round the whole focus chain: every stop has a name a screen reader can say.
    QStringList stops;
    for (int i = 0; i < 6; ++i) {
        type(*w, Qt::Key_Tab);
        QWidget* f = QApplication::focusWidget();
        QVERIFY(f && f->window() == w);
        auto* button = qobject_cast<QAbstractButton*>(f);
        QVERIFY2(!f->accessibleName().isEmpty() || (button && !button->text().isEmpty()),
                 qPrintable(f->objectName()));
        stops << f->objectName();
    }
    QVERIFY(!stops.contains(QStringLiteral("Picture1")));
    QCOMPARE(w->control<QWidget>(QStringLiteral("Picture1")).focusPolicy(), Qt::NoFocus);
    // The welcome line does nothing when pressed, so Tab never stops on it either.
    QVERIFY(!stops.contains(QStringLiteral("Command3D1")));
}

void KeyboardSessionTest::operationChoiceFocusOrder() {
    ProgramHarness h;
    h.flow.start();
    h.flow.show(h.flow.operationChoice());
    NUMBROOK_REQUIRE_SCREEN(h.flow.operationChoice(), "the operation-choice screen");
    OperationChoiceScreen& form = *h.flow.operationChoice().get();
    QApplication::setActiveWindow(&form);
    QCOMPARE(focusName(), QStringLiteral("Command1"));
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
    NUMBROOK_REQUIRE_SCREEN(h.flow.operationChoice(), "the operation-choice screen");
    QTest::mouseClick(
        &h.flow.operationChoice().get()->control<QPushButton>(QStringLiteral("Command1")),
        Qt::LeftButton);
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen after NEXT");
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
    NUMBROOK_REQUIRE_SCREEN(h.flow.welcome(), "the welcome screen at program start");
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
    NUMBROOK_REQUIRE_SCREEN(h.flow.operationChoice(), "the operation-choice screen");
    OperationChoiceScreen& form = *h.flow.operationChoice().get();
    QApplication::setActiveWindow(&form);
    QCOMPARE(focusName(), QStringLiteral("Command1"));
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
        NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen before each of the three cards");
        DrillScreen& drill = *h.flow.drill().get();
        QVERIFY(
            drill.control<QLabel>(QStringLiteral("Label1")).text().contains(QStringLiteral(" X ")));
        type(drill, Qt::Key(Qt::Key_A + h.session().card().correctPosition - 1));
        type(drill, Qt::Key_N);
    }
    ResultsScreen* results = h.flow.results().get();
    QVERIFY2(results, "the results screen after the last card is not open");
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
