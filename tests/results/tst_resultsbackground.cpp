// The results screen's background: a colour of its own drawn afresh every time it opens, red,
// green and blue in that order, each round(u × 255) with halves to the even neighbour.
#include "ProgramHarness.h"
#include "results/ResultsScreen.h"

#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;

class ResultsBackgroundTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void backgroundIsDrawnOnLoad_data() {
        QTest::addColumn<double>("red");
        QTest::addColumn<double>("green");
        QTest::addColumn<double>("blue");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("halves to even") << 0.5 << 2.5 / 255 << 3.5 / 255 << QColor(128, 2, 4);
        QTest::newRow("ends of the range") << 0.0 << 0.999 << 0.4 << QColor(0, 255, 102);
        // A source that strays outside [0, 1) still gives a colour that exists.
        QTest::newRow("outside [0, 1)") << -0.5 << 1.5 << 0.2 << QColor(0, 255, 51);
    }

    void backgroundIsDrawnOnLoad() {
        QFETCH(double, red);
        QFETCH(double, green);
        QFETCH(double, blue);
        ProgramHarness h;
        h.writeSettings("1,9,1\r\n");
        h.startSession();
        const int drawsBefore = h.random.draws();
        h.random.queue({red, green, blue});

        ResultsScreen* results = h.flow.show(h.flow.results());

        QVERIFY(results);
        QCOMPARE(h.random.draws() - drawsBefore, 3);
        QTEST(results->backgroundColour(), "colour");
    }
};

QTEST_MAIN(ResultsBackgroundTest)
#include "tst_resultsbackground.moc"
