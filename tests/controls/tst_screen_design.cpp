// Every window as the pupil meets it, reached through the program itself, compared control by
// control with the screen design. The expected rectangles, captions, colours and fonts are
// written out here by hand from the design, so that a slip in the window plans cannot agree
// with itself.

#include "ProgramHarness.h"
#include "ShownText.h"
#include "controls/LineControl.h"
#include "controls/SSCheck.h"
#include "controls/SSCommand.h"
#include "controls/SSPanel.h"
#include "drill/DrillScreen.h"
#include "results/ResultsScreen.h"
#include "setup/OperationChoiceScreen.h"
#include "shell/AboutBox.h"
#include "shell/WelcomeScreen.h"

#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace numbrook;
using namespace numbrook::testing;

namespace {

constexpr int kTwipsAPixel = 15;

// The program up to the window asked for, as a pupil gets there: a session of one card, the
// about box opened from the welcome screen's menu, the results after NEXT QUESTION.
Screen* reach(ProgramHarness& h, const QString& window) {
    h.writeSettings("1,9,1\r\n");
    h.flow.start();
    WelcomeScreen* welcome = h.flow.welcome().get();
    if (!welcome)
        return nullptr;
    if (window == QLatin1String("startfrm"))
        return welcome;
    if (window == QLatin1String("AboutBox")) {
        welcome->action(QStringLiteral("mabout")).trigger();
        return h.flow.about().get();
    }
    welcome->action(QStringLiteral("mcontinue")).trigger();
    OperationChoiceScreen* choice = h.flow.operationChoice().get();
    if (!choice || window == QLatin1String("Form6"))
        return choice;
    QTest::mouseClick(&choice->control<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton);
    ProgramHarness::settle();
    DrillScreen* drill = h.flow.drill().get();
    if (!drill)
        return nullptr;
    // The answer labels dance in from elsewhere; the design gives their places at rest.
    if (!QTest::qWaitFor([drill] { return !drill->danceTimer().isActive(); }, 5000))
        return nullptr;
    if (window == QLatin1String("Form1"))
        return drill;
    QTest::mouseClick(&drill->control<SSCommand>(QStringLiteral("Command3D5")), Qt::LeftButton);
    ProgramHarness::settle();
    return h.flow.results().get();
}

QColor textColourOf(QWidget* w) {
    if (auto* button = qobject_cast<SSCommand*>(w))
        return button->textColour();
    if (auto* panel = qobject_cast<SSPanel*>(w))
        return panel->textColour();
    return w->palette().color(QPalette::WindowText);
}

QColor backColourOf(QWidget* w) {
    if (auto* panel = qobject_cast<SSPanel*>(w))
        return panel->backColour();
    return w->palette().color(QPalette::Window);
}

const QColor kNone; // not given by the design, or a platform colour
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kYellowText(255, 255, 0);
const QColor kMagenta(255, 0, 255);
const QColor kGrey(128, 128, 128);
const QColor kLightGrey(192, 192, 192);
const QColor kLightCyan(128, 255, 255);
const QColor kLightYellow(255, 255, 128);
const QColor kLightGreen(128, 255, 128);
const QColor kPaleYellow(255, 255, 192);

} // namespace

class ScreenDesignTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void windowAsDesigned_data();
    void windowAsDesigned();
    void controlAsDesigned_data();
    void controlAsDesigned();
    void openingStateAsDesigned_data();
    void openingStateAsDesigned();
    void aboutBoxRuleAsDesigned();
};

void ScreenDesignTest::initTestCase() {
    QLocale::setDefault(QLocale::c());
}

void ScreenDesignTest::windowAsDesigned_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QString>("caption");
    // The drill and the results screens draw their backgrounds afresh each time they open.
    QTest::newRow("startfrm") << 9510 << 6630 << QColor(0, 0, 128) << "NUMBROOK ";
    QTest::newRow("Form6") << 2295 << 2580 << QColor(0, 0, 255) << "Numbrook";
    QTest::newRow("Form1") << 9495 << 6840 << kNone << "NUMBROOK ";
    QTest::newRow("Form3") << 9600 << 6840 << kNone << "NUMBROOK ";
    QTest::newRow("AboutBox") << 6945 << 4335 << kPaleYellow << "About";
}

void ScreenDesignTest::windowAsDesigned() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QColor, background);
    QFETCH(QString, caption);
    ProgramHarness h;
    Screen* window = reach(h, QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY2(window, "the program never showed the window");
    QVERIFY(window->isVisible());
    QCOMPARE(window->clientArea().width() * kTwipsAPixel, width);
    QCOMPARE(window->clientArea().height() * kTwipsAPixel, height);
    if (background.isValid())
        QCOMPARE(window->backgroundColour(), background);
    QCOMPARE(window->windowTitle(), caption);
}

void ScreenDesignTest::controlAsDesigned_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("caption"); // null: set at load from elsewhere
    QTest::addColumn<QString>("face");    // empty: not compared
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("back");

    const QString atLoad;
    const auto row = [](const char* window, const char* control, int left, int top, int width,
                        int height, const QString& caption, const char* face, double points,
                        bool bold, const QColor& text, const QColor& back) {
        QTest::addRow("%s.%s", window, control)
            << QString::fromLatin1(window) << QString::fromLatin1(control) << left << top << width
            << height << caption << QString::fromLatin1(face) << points << bold << text << back;
    };
    const QString welcome = QStringLiteral("WELCOME   TO   Ostrel Software");
    const char* sans = "MS Sans Serif";
    const char* times = "Times New Roman";
    const char* msSerif = "MS Serif";
    const char* system = "System";

    row("startfrm", "Picture2", 0, 0, 9720, 5745, "", "", 0, false, kNone, kNone);
    row("startfrm", "Picture1", 0, 0, 9510, 5775, "", "", 0, false, kNone, kNone);
    row("startfrm", "Command3D1", 0, 5820, 9495, 735, welcome, times, 15.75, true, kRed, kNone);

    const QString title = QStringLiteral("Select one or any combination");
    row("Form6", "Label1", 0, 60, 2295, 435, title, sans, 8.25, true, kNone, kLightGrey);
    row("Form6", "Check3D1", 0, 540, 2295, 375, "Addition", sans, 8.25, true, kNone, kNone);
    row("Form6", "Check3D2", 0, 900, 2295, 315, "Subtraction", sans, 8.25, true, kNone, kNone);
    row("Form6", "Check3D3", 0, 1200, 2295, 315, "Multiplication", sans, 8.25, true, kNone, kNone);
    row("Form6", "Check3D4", 0, 1500, 2295, 315, "Division", sans, 8.25, true, kNone, kNone);
    row("Form6", "Command1", 0, 1800, 2295, 435, "NEXT", sans, 8.25, true, kNone, kNone);
    row("Form6", "Command2", 0, 2220, 2295, 375, "Re-initial", sans, 8.25, true, kNone, kNone);

    row("Form1", "Picture9", 4320, 4980, 495, 555, "", "", 0, false, kNone, kNone);
    row("Form1", "Picture8", 4380, 5100, 390, 360, "", "", 0, false, kNone, kNone);
    row("Form1", "Picture6", -60, -120, 615, 615, "", "", 0, false, kNone, kNone);
    row("Form1", "Picture5", 300, 0, 615, 615, "", "", 0, false, kNone, kNone);
    row("Form1", "Picture4", 5100, 3840, 615, 615, "", "", 0, false, kNone, kNone);
    row("Form1", "Picture3", 5100, 2580, 615, 615, "", "", 0, false, kNone, kNone);
    row("Form1", "Picture2", 480, 3840, 615, 615, "", "", 0, false, kNone, kNone);
    row("Form1", "Picture1", 480, 2580, 615, 615, "", "", 0, false, kNone, kNone);
    row("Form1", "Command3D7", 3480, 5580, 2295, 495, atLoad, msSerif, 12, true, kYellowText,
        kNone);
    row("Form1", "Command3D6", 6060, 5220, 2415, 735, "EXIT", times, 20.25, true, kRed, kNone);
    row("Form1", "Command3D5", 420, 5220, 2775, 735, "NEXT QUESTION", times, 12.75, true, kBlue,
        kNone);
    row("Form1", "Command3D4", 5040, 3780, 735, 735, "D", times, 26.25, true, kBlue, kNone);
    row("Form1", "Command3D3", 5040, 2520, 735, 735, "C", times, 26.25, true, kBlue, kNone);
    row("Form1", "Command3D2", 420, 3780, 735, 735, "B", times, 26.25, true, kBlue, kNone);
    row("Form1", "Command3D1", 420, 2520, 735, 735, "A", times, 26.25, true, kBlue, kNone);
    row("Form1", "Label1", 60, 420, 9255, 1395, atLoad, times, 60, true, kRed, kLightCyan);
    // The answer labels' colours change with the feedback; their places are those at rest.
    row("Form1", "Label5", 5820, 3780, 3075, 735, atLoad, times, 30, false, kNone, kNone);
    row("Form1", "Label4", 5820, 2520, 3075, 735, atLoad, times, 30, false, kNone, kNone);
    row("Form1", "Label3", 1200, 3780, 3075, 735, atLoad, times, 30, false, kNone, kNone);
    row("Form1", "Label2", 1200, 2520, 3075, 735, atLoad, times, 30, false, kNone, kNone);

    row("Form3", "Panel3D5", 1200, 120, 7095, 735, atLoad, msSerif, 24, false, kRed, kLightYellow);
    row("Form3", "Panel3D4", 2280, 960, 4935, 615, atLoad, msSerif, 18, false, kRed, kLightYellow);
    row("Form3", "Panel3D8", 1680, 1680, 6135, 615, atLoad, msSerif, 18, false, kRed, kLightYellow);
    row("Form3", "Panel3D6", 1440, 2400, 6615, 645, atLoad, msSerif, 18, false, kRed, kLightYellow);
    // The name line's design text is emptied at load, before the pupil sees it.
    row("Form3", "Panel3D7", 1200, 3120, 6975, 855, "", msSerif, 24, false, kGrey, kLightYellow);
    // No card answered: the encouragement sentence, which the load handler sets in 14 points.
    row("Form3", "Panel3D9", 600, 4020, 8415, 855, atLoad, times, 14, false, kRed, kLightGreen);
    row("Form3", "Panel3D2", 3840, 4920, 1935, 1815, atLoad, times, 77.25, true, kRed, kLightGreen);
    row("Form3", "Panel3D3", 360, 5520, 1815, 855, "PRINT", msSerif, 24, true, kRed, kLightCyan);
    row("Form3", "Panel3D1", 7440, 5520, 1815, 855, "NEXT", msSerif, 24, true, kRed, kLightCyan);

    row("AboutBox", "Pic_ApplicationIcon", 375, 855, 480, 480, "", "", 0, false, kNone, kNone);
    row("AboutBox", "Cmd_OK", 300, 1440, 615, 360, "OK", system, 9.75, true, kNone, kNone);
    row("AboutBox", "Lbl_IconWorks", 1140, 120, 5775, 1515, "NUMBROOK ", times, 30, true, kRed,
        kPaleYellow);
    row("AboutBox", "Lbl_Version", 1140, 1620, 2430, 435, " VER. 4.00", times, 20.25, true, kRed,
        kPaleYellow);
    row("AboutBox", "Lbl_Microsoft", 420, 2040, 6435, 915, "Ostrel Software ", times, 44.25, true,
        kMagenta, kPaleYellow);
    row("AboutBox", "Lbl_Info", 300, 3180, 2670, 1110, atLoad, times, 14.25, true, kBlue,
        kPaleYellow);
    row("AboutBox", "Lbl_InfoValues", 3240, 3180, 3630, 1110, atLoad, times, 14.25, true, kBlue,
        kPaleYellow);
}

void ScreenDesignTest::controlAsDesigned() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, caption);
    QFETCH(QString, face);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(QColor, text);
    QFETCH(QColor, back);

    ProgramHarness h;
    Screen* screen = reach(h, window);
    QVERIFY2(screen, "the program never showed the window");
    auto* w = screen->clientArea().findChild<QWidget*>(control, Qt::FindDirectChildrenOnly);
    QVERIFY2(w, "missing control");

    const QRect g = w->geometry();
    QCOMPARE(g.x() * kTwipsAPixel, left);
    QCOMPARE(g.y() * kTwipsAPixel, top);
    QCOMPARE(g.width() * kTwipsAPixel, width);
    QCOMPARE(g.height() * kTwipsAPixel, height);
    if (!caption.isNull())
        QCOMPARE(testing::shownText(w), caption);
    if (!face.isEmpty()) {
        QCOMPARE(w->font().family(), face);
        QCOMPARE(w->font().pointSizeF(), points);
        QCOMPARE(w->font().bold(), bold);
    }
    if (text.isValid())
        QCOMPARE(textColourOf(w), text);
    if (back.isValid())
        QCOMPARE(backColourOf(w), back);
}

void ScreenDesignTest::openingStateAsDesigned_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("ticked"); // -1: not a check box
    const auto row = [](const char* window, const char* control, bool visible, int ticked) {
        QTest::addRow("%s.%s", window, control)
            << QString::fromLatin1(window) << QString::fromLatin1(control) << visible << ticked;
    };
    row("Form6", "Check3D1", true, 1);
    row("Form6", "Check3D2", true, 0);
    row("Form6", "Check3D3", true, 0);
    row("Form6", "Check3D4", true, 0);
    // A session started from the operation choice begins with the sound on: the speaker shows.
    row("Form1", "Picture9", false, -1);
    row("Form1", "Picture8", true, -1);
    row("Form1", "Picture6", false, -1);
    row("Form1", "Picture5", false, -1);
    row("Form1", "Picture4", false, -1);
    row("Form1", "Picture3", false, -1);
    row("Form1", "Picture2", false, -1);
    row("Form1", "Picture1", false, -1);
    row("Form3", "Panel3D3", true, -1);
    row("Form3", "Panel3D1", true, -1);
}

void ScreenDesignTest::openingStateAsDesigned() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(bool, visible);
    QFETCH(int, ticked);
    ProgramHarness h;
    Screen* screen = reach(h, window);
    QVERIFY2(screen, "the program never showed the window");
    auto* w = screen->clientArea().findChild<QWidget*>(control, Qt::FindDirectChildrenOnly);
    QVERIFY2(w, "missing control");
    QCOMPARE(w->isVisible(), visible);
    if (ticked >= 0)
        QCOMPARE(static_cast<SSCheck*>(w)->isChecked(), ticked == 1);
}

void ScreenDesignTest::aboutBoxRuleAsDesigned() {
    ProgramHarness h;
    Screen* about = reach(h, QStringLiteral("AboutBox"));
    QVERIFY(about);
    auto& line = about->control<LineControl>(QStringLiteral("lin_HorizontalLine1"));
    QCOMPARE(line.from() * kTwipsAPixel, QPoint(240, 3045));
    QCOMPARE(line.to() * kTwipsAPixel, QPoint(6900, 3060));
    QCOMPARE(line.lineWidth(), 2);
}

QTEST_MAIN(ScreenDesignTest)
#include "tst_screen_design.moc"
