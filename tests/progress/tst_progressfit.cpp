// The progress window on a real X server of 1280x1024 at twice the scale: it opens within the
// screen's available area, its buttons in sight, over a real SQLite history of 30 sessions.

#include "HistoryFixture.h"
#include "SkipOutsideCi.h"
#include "progress/ProgressReader.h"
#include "progress/ProgressWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;
using namespace std::chrono_literals;

// Shows a progress window over a temporary history file and compares rectangles: the window's
// frame against the screen's available area, then two buttons against both that area and the
// window itself. Everything is measured in Qt's device-independent pixels, after the window is
// exposed and its reading has ended. The window, the reader's workers and the database connection
// are then taken down in that order.
class ProgressFitTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void theWindowFitsTheScreen();
};

void ProgressFitTest::initTestCase() {
    NUMBROOK_REQUIRE_OUTSIDE_CI(
        QGuiApplication::platformName() == QLatin1String("xcb"),
        QStringLiteral("needs a real X server: run through scripts/with-xvfb.sh"));
}

void ProgressFitTest::theWindowFitsTheScreen() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    {
        // The inner block ends the life of this handle before removeDatabase below, which warns of
        // a connection still in use while a QSqlDatabase copy of it exists.
        QSqlDatabase db =
            openHistoryFile(folder.filePath(QStringLiteral("fit.sqlite")), QStringLiteral("fit"));
        insertSessions(db, classOfThirty());
        auto window = std::make_unique<ProgressWindow>(db, [](QList<ProblemBox>) {});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Being exposed does not mean the history has been read, so the layout is measured only
        // once reading stops, within ten seconds.
        QVERIFY(QTest::qWaitFor([&] { return !window->isReading(); }, 10000));
        QScreen* screen = window->screen();
        QVERIFY(screen);
        // The screen is the wrapper's 1280x1024 at twice the scale: 640x512 to lay out on.
        QCOMPARE(screen->geometry().size() * screen->devicePixelRatio(), QSize(1280, 1024));
        const QRect area = screen->availableGeometry();
        // frameGeometry counts the title bar and borders, which geometry would leave out.
        QVERIFY2(area.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("the window %1x%2 at %3,%4 leaves %5x%6")
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())
                                .arg(area.width())
                                .arg(area.height())));
        for (const char* name : {"closeButton", "practiseButton"}) {
            auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name));
            QVERIFY(button);
            const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
            QVERIFY2(area.contains(onScreen), name);
            // A button cut off by the window's edge could still lie within the screen's area, so
            // it is also checked in window coordinates.
            QVERIFY2(window->rect().contains(
                         QRect(button->mapTo(window.get(), QPoint(0, 0)), button->size())),
                     name);
        }
        window.reset();
        QVERIFY(ProgressReader::waitForWorkers(10s));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fit"));
}

QTEST_MAIN(ProgressFitTest)
#include "tst_progressfit.moc"
