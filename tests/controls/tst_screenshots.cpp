// Shows each main window on a real X server (scripts/with-xvfb.sh), takes a screenshot of it
// from the screen and compares a few colours at named points with the design. The PNGs stay in
// the build folder (screenshots/) for a person to look at; at the design scale also in each of
// the program's other languages (startfrm-de-1x.png ...).

#include "Catalogues.h"
#include "HistoryFixture.h"
#include "ProgramHarness.h"
#include "ScreenCheck.h"
#include "SkipOutsideCi.h"
#include "app/ProgramLanguage.h"
#include "controls/SSCommand.h"
#include "controls/SSPanel.h"
#include "drill/DrillScreen.h"
#include "progress/ProgressWindow.h"
#include "results/ResultsScreen.h"
#include "setup/OperationChoiceScreen.h"
#include "shell/AboutBox.h"
#include "shell/WelcomeScreen.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtCharts/QChartView>

using namespace numbrook;
using namespace numbrook::testing;

namespace {

struct ColourPoint {
    const char* what;
    QPoint at; // device-independent pixels in the client area
    QColor colour;
};

// Where a control's text colour must show up at least once.
struct TextColour {
    const char* control;
    QColor colour;
};

// The language the windows are shown in, for the file names; empty for English.
QString shownLanguage;

QImage grabFromScreen(Screen& screen) {
    QWidget& area = screen.clientArea();
    const QPoint origin = area.mapToGlobal(QPoint(0, 0));
    return area.screen()
        ->grabWindow(0, origin.x(), origin.y(), area.width(), area.height())
        .toImage();
}

QStringList mismatches(const QImage& shot, Screen& screen, const std::vector<ColourPoint>& points,
                       const std::vector<TextColour>& texts) {
    const qreal ratio = screen.devicePixelRatioF();
    QStringList found;
    for (const ColourPoint& p : points) {
        const QPoint device = (QPointF(p.at) * ratio).toPoint();
        if (shot.pixelColor(device) != p.colour)
            found << QStringLiteral("%1 at %2,%3 is %4, not %5")
                         .arg(QLatin1String(p.what))
                         .arg(p.at.x())
                         .arg(p.at.y())
                         .arg(shot.pixelColor(device).name(), p.colour.name());
    }
    for (const TextColour& t : texts) {
        const QWidget* w = screen.clientArea().findChild<QWidget*>(QString::fromLatin1(t.control));
        const QRect device =
            QRectF(QRectF(w->geometry()).topLeft() * ratio, QSizeF(w->size()) * ratio).toRect();
        int hits = 0;
        for (int y = device.top(); y <= device.bottom(); ++y)
            for (int x = device.left(); x <= device.right(); ++x)
                hits += shot.pixelColor(x, y) == t.colour;
        if (hits <= 10)
            found << QStringLiteral("no %1 text on %2")
                         .arg(t.colour.name(), QLatin1String(t.control));
    }
    return found;
}

// The X server shows a window some time after Qt has painted it: take screenshots until the
// design's colours appear, or give up after a few seconds and report what was on screen.
QStringList checkScreenshot(Screen& screen, QString name, const std::vector<ColourPoint>& points,
                            const std::vector<TextColour>& texts = {}) {
    QImage shot;
    QStringList found;
    for (int attempt = 0; attempt < 100; ++attempt) {
        QTest::qWait(50);
        shot = grabFromScreen(screen);
        found = mismatches(shot, screen, points, texts);
        if (found.isEmpty())
            break;
    }
    const QString folder = qEnvironmentVariable("NUMBROOK_SCREENSHOT_DIR", QDir::currentPath());
    QDir().mkpath(folder);
    const QString scale = QString::number(screen.devicePixelRatioF());
    if (!shownLanguage.isEmpty())
        name += QLatin1Char('-') + shownLanguage;
    shot.save(QDir(folder).filePath(QStringLiteral("%1-%2x.png").arg(name, scale)));
    return found;
}

} // namespace

class ScreenshotTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyMainWindowShowsItsDesign_data();
    void everyMainWindowShowsItsDesign();
    void aWholeSessionEndsOnItsResults();
    void progressWindowShowsAHistoryOfThirtySessions();
};

void ScreenshotTest::initTestCase() {
    NUMBROOK_REQUIRE_OUTSIDE_CI(
        QGuiApplication::platformName() == QLatin1String("xcb"),
        QStringLiteral("needs a real X server: run through scripts/with-xvfb.sh"));
}

void ScreenshotTest::everyMainWindowShowsItsDesign_data() {
    QTest::addColumn<QString>("language"); // empty: English, as the program starts by default
    QTest::newRow("en") << QString();
    // The other languages once, at the design scale.
    if (qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")) != QLatin1String("1"))
        return;
    for (const QString& language : cataloguedLanguages())
        QTest::newRow(qPrintable(language)) << language;
}

void ScreenshotTest::everyMainWindowShowsItsDesign() {
    QFETCH(QString, language);
    ProgramLanguage spoken;
    if (!language.isEmpty())
        QVERIFY(spoken.apply(chooseLanguage(
            {QStringLiteral("numbrook"), QStringLiteral("--lang"), language}, QLocale::system())));
    shownLanguage = language;
    ProgramHarness h;
    h.writeSettings("1,9,1\r\n"); // a session of one card
    h.flow.start();
    NUMBROOK_REQUIRE_SCREEN(h.flow.welcome(), "the welcome screen");
    WelcomeScreen& welcome = *h.flow.welcome().get();
    QVERIFY(QTest::qWaitForWindowExposed(&welcome));
    QCOMPARE(checkScreenshot(
                 welcome, QStringLiteral("startfrm"),
                 {{"navy background below the welcome button", {300, 440}, QColor(0, 0, 128)},
                  {"grey face of the welcome button", {12, 412}, QColor(192, 192, 192)},
                  {"yellow ground of the banner", {4, 4}, QColor(255, 255, 0)}},
                 {{"Command3D1", QColor(255, 0, 0)}}),
             QStringList());

    welcome.action(QStringLiteral("mabout")).trigger();
    NUMBROOK_REQUIRE_SCREEN(h.flow.about(), "the about box");
    AboutBox& about = *h.flow.about().get();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QCOMPARE(
        checkScreenshot(about, QStringLiteral("AboutBox"),
                        {{"pale yellow background", {8, 8}, QColor(255, 255, 192)}},
                        {{"Lbl_Microsoft", QColor(255, 0, 255)}, {"Lbl_Info", QColor(0, 0, 255)}}),
        QStringList());
    QTest::mouseClick(&about.control<QPushButton>(QStringLiteral("Cmd_OK")), Qt::LeftButton);

    welcome.action(QStringLiteral("mcontinue")).trigger();
    NUMBROOK_REQUIRE_SCREEN(h.flow.operationChoice(), "the operation-choice screen");
    OperationChoiceScreen& choice = *h.flow.operationChoice().get();
    QVERIFY(QTest::qWaitForWindowExposed(&choice));
    QCOMPARE(checkScreenshot(choice, QStringLiteral("Form6"),
                             {{"blue background above the label", {70, 1}, QColor(0, 0, 255)},
                              {"light grey label", {4, 18}, QColor(192, 192, 192)}}),
             QStringList());

    QTest::mouseClick(&choice.control<QPushButton>(QStringLiteral("Command1")), Qt::LeftButton);
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen");
    DrillScreen& drill = *h.flow.drill().get();
    QVERIFY(QTest::qWaitForWindowExposed(&drill));
    QTRY_VERIFY(!drill.danceTimer().isActive()); // the dance has come to rest
    QCOMPARE(checkScreenshot(drill, QStringLiteral("Form1"),
                             {{"light cyan question label", {8, 34}, QColor(128, 255, 255)},
                              {"yellow answer label at rest", {280, 212}, QColor(255, 255, 0)},
                              {"drawn background", {2, 2}, drill.backgroundColour()}},
                             {{"Command3D6", QColor(255, 0, 0)},
                              {"Command3D7", QColor(255, 255, 0)},
                              {"Label1", QColor(255, 0, 0)}}),
             QStringList());

    // The right answer, so that the results screen shows a grade (and the README's picture a
    // session a pupil would be proud of).
    const int right = h.session().card().correctPosition;
    QTest::mouseClick(&drill.control<SSCommand>(QStringLiteral("Command3D%1").arg(right)),
                      Qt::LeftButton);
    QTest::mouseClick(&drill.control<SSCommand>(QStringLiteral("Command3D5")), Qt::LeftButton);
    QVERIFY(h.flow.results().exists());
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen");
    ResultsScreen& results = *h.flow.results().get();
    QVERIFY(QTest::qWaitForWindowExposed(&results));
    QCOMPARE(checkScreenshot(results, QStringLiteral("Form3"),
                             {{"light yellow title panel", {84, 12}, QColor(255, 255, 128)},
                              {"light cyan PRINT panel", {28, 372}, QColor(128, 255, 255)},
                              {"light green grade panel", {260, 332}, QColor(128, 255, 128)},
                              {"drawn background", {2, 2}, results.backgroundColour()}},
                             {{"Panel3D3", QColor(255, 0, 0)}}),
             QStringList());
}

// A session as a pupil plays it, for the README's picture of the results: ten cards, some
// answered wrong first (the pupil then finds the right one), each after a pupil's pause.
void ScreenshotTest::aWholeSessionEndsOnItsResults() {
    shownLanguage.clear();
    ProgramHarness h;
    h.random.useGeneratorWhenEmpty(20270103);
    h.writeSettings("1,9,10\r\n");
    h.startSession();
    NUMBROOK_REQUIRE_SCREEN(h.flow.drill(), "the drill screen");
    const QSet<int> wrongFirst{3, 6};
    const int pauses[] = {9, 6, 12, 7, 5, 8, 11, 6, 7, 10}; // seconds on each card
    for (int card = 1; card <= 10; ++card) {
        DrillScreen& drill = *h.flow.drill().get();
        h.clock.advance(pauses[card - 1]);
        const int right = h.session().card().correctPosition;
        if (wrongFirst.contains(card))
            QTest::mouseClick(
                &drill.control<SSCommand>(QStringLiteral("Command3D%1").arg(right % 4 + 1)),
                Qt::LeftButton);
        QTest::mouseClick(&drill.control<SSCommand>(QStringLiteral("Command3D%1").arg(right)),
                          Qt::LeftButton);
        QTest::mouseClick(&drill.control<SSCommand>(QStringLiteral("Command3D5")), Qt::LeftButton);
        h.settle();
    }
    NUMBROOK_REQUIRE_SCREEN(h.flow.results(), "the results screen after the tenth card");
    ResultsScreen& results = *h.flow.results().get();
    QVERIFY(QTest::qWaitForWindowExposed(&results));
    const auto line = [&](int panel) {
        return results.control<SSPanel>(QStringLiteral("Panel3D%1").arg(panel)).text();
    };
    QCOMPARE(line(9), QStringLiteral("YOU MADE 80%, YOUR GRADE IS:"));
    QCOMPARE(line(2), QStringLiteral("B"));
    QCOMPARE(line(6), QStringLiteral("TOTAL NUMBER OF QUESTION : 10"));
    QCOMPARE(line(8), QStringLiteral("TOTAL TIME ELAPSED : 00:01:21"));
    QCOMPARE(checkScreenshot(results, QStringLiteral("Form3-session"),
                             {{"light green grade panel", {260, 332}, QColor(128, 255, 128)},
                              {"drawn background", {2, 2}, results.backgroundColour()}},
                             {{"Panel3D9", QColor(255, 0, 0)}, {"Panel3D8", QColor(255, 0, 0)}}),
             QStringList());
}

// The progress window is laid out by Qt, not by the design, so it is checked by what must show:
// the percentage line and the three grade boundaries in their colours inside the chart, drawn
// at the display's own resolution (at 2x an edge falls inside a 2 × 2 block of device pixels,
// which a picture drawn at 1x and enlarged never shows).
void ScreenshotTest::progressWindowShowsAHistoryOfThirtySessions() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    {
        QSqlDatabase db = openHistoryFile(folder.filePath(QStringLiteral("history.sqlite")),
                                          QStringLiteral("screenshot"));
        insertSessions(db, classOfThirty());
        auto window = std::make_unique<ProgressWindow>(db, [](QList<ProblemBox>) {});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(QTest::qWaitFor([&] { return !window->isReading(); }, 10000));
        // One pupil's line is drawn in the window's own red; all pupils' take the chart's colours.
        auto* chooser = window->findChild<QComboBox*>(QStringLiteral("pupilChooser"));
        QVERIFY(chooser);
        QVERIFY(chooser->findText(QStringLiteral("Anna")) > 0);
        chooser->setCurrentIndex(chooser->findText(QStringLiteral("Anna")));
        QVERIFY(QTest::qWaitFor([&] { return !window->isReading(); }, 10000));

        auto* chart = window->findChild<QChartView*>(QStringLiteral("percentageChart"));
        QVERIFY(chart);
        const qreal ratio = window->devicePixelRatioF();
        const QColor line(192, 0, 0);
        const QList<QColor> boundaries{QColor(0, 128, 0), QColor(0, 0, 192), QColor(192, 96, 0)};
        QImage shot;
        QStringList missing;
        int splitBlocks = 0;
        for (int attempt = 0; attempt < 100; ++attempt) {
            QTest::qWait(50);
            const QPoint origin = chart->mapToGlobal(QPoint(0, 0));
            shot = chart->screen()
                       ->grabWindow(0, origin.x(), origin.y(), chart->width(), chart->height())
                       .toImage();
            missing.clear();
            // Dashes and thin lines are smoothed at their edges: near the colour counts.
            const auto count = [&](const QColor& colour) {
                int hits = 0;
                for (int y = 0; y < shot.height(); ++y)
                    for (int x = 0; x < shot.width(); ++x) {
                        const QColor c = shot.pixelColor(x, y);
                        hits += std::abs(c.red() - colour.red()) < 24 &&
                                std::abs(c.green() - colour.green()) < 24 &&
                                std::abs(c.blue() - colour.blue()) < 24;
                    }
                return hits;
            };
            if (count(line) < 50)
                missing << QStringLiteral("the percentage line");
            for (const QColor& boundary : boundaries) {
                if (count(boundary) < 50)
                    missing << QStringLiteral("the boundary in %1").arg(boundary.name());
            }
            splitBlocks = 0;
            for (int y = 0; y + 1 < shot.height(); y += 2)
                for (int x = 0; x + 1 < shot.width(); x += 2) {
                    const QRgb corner = shot.pixel(x, y);
                    splitBlocks += shot.pixel(x + 1, y) != corner ||
                                   shot.pixel(x, y + 1) != corner ||
                                   shot.pixel(x + 1, y + 1) != corner;
                }
            if (missing.isEmpty())
                break;
        }
        const QString shots = qEnvironmentVariable("NUMBROOK_SCREENSHOT_DIR", QDir::currentPath());
        QDir().mkpath(shots);
        window->grab().save(QDir(shots).filePath(
            QStringLiteral("ProgressWindow-%1x.png").arg(QString::number(ratio))));
        QCOMPARE(missing, QStringList());
        QCOMPARE(shot.width(), qRound(chart->width() * ratio));
        if (ratio >= 2)
            QVERIFY2(splitBlocks > 200, qPrintable(QString::number(splitBlocks)));
        window.reset();
        QVERIFY(ProgressReader::waitForWorkers(std::chrono::seconds(10)));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("screenshot"));
}

QTEST_MAIN(ScreenshotTest)
#include "tst_screenshots.moc"
