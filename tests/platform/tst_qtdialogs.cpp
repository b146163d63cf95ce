/*
 * Drives the message box and the input box with scripted keys and close events and checks what
 * each returns to its caller. Both boxes block until answered, so each test first queues its
 * script on a timer and then opens the box, whose own event loop runs the script. The script acts
 * on whichever modal widget is active at that moment. One further test feeds reported button
 * values straight to the mapping function and opens no box.
 */
#include "platform/QtDialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace numbrook;

namespace {

// What the pupil does once the box is up. The box blocks its caller in its own event loop, so
// the steps run from a timer inside that loop.
void whenTheBoxIsUp(std::function<void(QWidget& box)> steps) {
    // The steps are moved into the lambda because this function returns before the timer fires.
    // Whatever they hold by reference has to live until the box has returned.
    QTimer::singleShot(0, qApp, [steps = std::move(steps)] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            qFatal("no box is up");
        // Qt reports a focus widget only within the active window, so without this the keys could
        // miss the box's buttons or text field.
        QApplication::setActiveWindow(box);
        steps(*box);
    });
}

// Falls back to the box itself when nothing has the focus or when the focus lies in another
// window, such as the owner, so that keys never go astray there.
QWidget& focusIn(QWidget& box) {
    QWidget* f = QApplication::focusWidget();
    return f && f->window() == &box ? *f : box;
}

void press(QWidget& box, Qt::Key key) {
    QTest::keyClick(&focusIn(box), key);
}

void pressRepeated(QWidget& box, Qt::Key key) {
    // The last argument marks the press as an auto-repeat, which a keyClick would not do. No
    // release follows, as the key counts as still held.
    QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&focusIn(box), &repeat);
}

// The window manager's close reaches a widget as a close event.
void closeFromTheDesktop(QWidget& box) {
    QCloseEvent close;
    QApplication::sendEvent(&box, &close);
}

// Runs one of the scripts of the tables below: keys by name, "repeat:" before a key for a
// repeat of a held key, "close" for the window manager's close.
void act(QWidget& box, const QStringList& script) {
    for (const QString& step : script) {
        const bool repeated = step.startsWith(QLatin1String("repeat:"));
        // The prefix is seven characters long, so "repeat:Return" leaves "Return".
        const QString name = repeated ? step.mid(7) : step;
        if (name == QLatin1String("close")) {
            closeFromTheDesktop(box);
            continue;
        }
        // Stays Key_unknown for a step that is no key name: such a step, "KIM" for example, is
        // typed as text in the last branch and then skipped below.
        Qt::Key key = Qt::Key_unknown;
        if (name == QLatin1String("Return"))
            key = Qt::Key_Return;
        else if (name == QLatin1String("Enter"))
            key = Qt::Key_Enter;
        else if (name == QLatin1String("Escape"))
            key = Qt::Key_Escape;
        else if (name == QLatin1String("Tab"))
            key = Qt::Key_Tab;
        else if (name == QLatin1String("Space"))
            key = Qt::Key_Space;
        else
            QTest::keyClicks(&focusIn(box), name);
        if (key == Qt::Key_unknown)
            continue;
        if (repeated)
            pressRepeated(box, key);
        else
            press(box, key);
    }
    // A box still up at the end of its script is closed, so that a fault shows as a wrong
    // answer rather than as a hang.
    if (box.isVisible())
        closeFromTheDesktop(box);
}

} // namespace

class QtDialogsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answerForWhatTheBoxReported_data();
    void answerForWhatTheBoxReported();
    void messageBoxAnswers_data();
    void messageBoxAnswers();
    void inputBoxAnswers_data();
    void inputBoxAnswers();
};

// On a Yes/No box (4) only a reported Yes gives 6, and everything else gives 7. The boxes with
// just OK (0 and 32) give 1, even when no choice was reported.
void QtDialogsTest::answerForWhatTheBoxReported_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("reported");
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes/No box, Yes") << 4 << int(QMessageBox::Yes) << 6;
    QTest::newRow("Yes/No box, No") << 4 << int(QMessageBox::No) << 7;
    QTest::newRow("Yes/No box gone without a choice") << 4 << 0 << 7;
    QTest::newRow("Yes/No box, something else") << 4 << int(QMessageBox::Ok) << 7;
    QTest::newRow("OK box, OK") << 0 << int(QMessageBox::Ok) << 1;
    QTest::newRow("OK box gone without a choice") << 0 << 0 << 1;
    QTest::newRow("question box, OK") << 32 << int(QMessageBox::Ok) << 1;
}

void QtDialogsTest::answerForWhatTheBoxReported() {
    QFETCH(int, buttons);
    QFETCH(int, reported);
    QFETCH(int, answer);
    QCOMPARE(messageBoxAnswer(MessageButtons(buttons), reported), answer);
}

void QtDialogsTest::messageBoxAnswers_data() {
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes/No: the desktop's close is No") << 4 << QStringList{"close"} << 7;
    QTest::newRow("Yes/No: Escape is No") << 4 << QStringList{"Escape"} << 7;
    QTest::newRow("Yes/No: Return on Yes") << 4 << QStringList{"Return"} << 6;
    QTest::newRow("Yes/No: Tab, Return on No") << 4 << QStringList{"Tab", "Return"} << 7;
    QTest::newRow("Yes/No: Tab, Enter on No") << 4 << QStringList{"Tab", "Enter"} << 7;
    // The closing step gives 7, so a repeat wrongly taken as Return on Yes would show up as 6.
    QTest::newRow("Yes/No: a held Return's repeats answer nothing")
        << 4 << QStringList{"repeat:Return", "repeat:Return", "close"} << 7;
    // Here the order is turned round: a repeat taken as Escape would give 7 before Return could
    // give 6.
    QTest::newRow("Yes/No: a held Escape's repeats answer nothing")
        << 4 << QStringList{"repeat:Escape", "Return"} << 6;
    QTest::newRow("OK: the desktop's close is OK") << 0 << QStringList{"close"} << 1;
    QTest::newRow("OK: Escape is OK") << 0 << QStringList{"Escape"} << 1;
    QTest::newRow("question: the desktop's close is OK") << 32 << QStringList{"close"} << 1;
}

void QtDialogsTest::messageBoxAnswers() {
    QFETCH(int, buttons);
    QFETCH(QStringList, script);
    QFETCH(int, answer);
    QWidget owner;
    owner.show();
    QApplication::setActiveWindow(&owner);
    // Has to come before show(), which does not return until the box is answered. The captured
    // script stays valid because this function waits there meanwhile.
    whenTheBoxIsUp([&](QWidget& box) { act(box, script); });
    QtMessageBox boxes;
    QCOMPARE(boxes.show(QStringLiteral("Do you want to run another session?"),
                        MessageButtons(buttons), QStringLiteral("NUMBROOK ")),
             answer);
}

void QtDialogsTest::inputBoxAnswers_data() {
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("answer");
    // Text is typed before cancelling, so the empty answer proves that the entry was dropped and
    // not merely that the field was empty.
    QTest::newRow("the desktop's close is Cancel") << QStringList{"KIM", "close"} << "";
    QTest::newRow("Escape is Cancel") << QStringList{"KIM", "Escape"} << "";
    QTest::newRow("Return is OK") << QStringList{"KIM", "Return"} << "KIM";
    QTest::newRow("Enter is OK") << QStringList{"KIM", "Enter"} << "KIM";
    // The repeat comes before any text: if it were accepted, the box would close with an empty
    // answer instead of "KIM".
    QTest::newRow("a held Return's repeats answer nothing")
        << QStringList{"repeat:Return", "KIM", "Return"} << "KIM";
    QTest::newRow("a held Escape's repeats answer nothing")
        << QStringList{"repeat:Escape", "KIM", "Return"} << "KIM";
}

void QtDialogsTest::inputBoxAnswers() {
    QFETCH(QStringList, script);
    QFETCH(QString, answer);
    QWidget owner;
    owner.show();
    QApplication::setActiveWindow(&owner);
    whenTheBoxIsUp([&](QWidget& box) { act(box, script); });
    QtInputBox input;
    QCOMPARE(input.ask(QStringLiteral("Please enter your name"), QString(), QString()), answer);
}

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(QtDialogsTest)
#include "tst_qtdialogs.moc"
