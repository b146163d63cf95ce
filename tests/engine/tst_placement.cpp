#include "engine/Placement.h"

#include <QTest>

using namespace numbrook;

class PlacementTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void frameIsCentredAndKeptOnTheWorkArea_data();
    void frameIsCentredAndKeptOnTheWorkArea();
};

void PlacementTest::frameIsCentredAndKeptOnTheWorkArea_data() {
    QTest::addColumn<QRect>("display");
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<bool>("wholeTwips");
    QTest::addColumn<QPoint>("topLeft");

    const QRect large(0, 0, 1280, 1024);
    const QRect small(0, 0, 640, 480);
    // The welcome screen in openbox's frame: 634 × 460 inside 1 + 1 across, 20 + 1 down.
    QTest::newRow("framed welcome screen")
        << large << large << QSize(636, 481) << false << QPoint(322, 272); // 271.5 goes up
    QTest::newRow("framed welcome screen, whole twips")
        << large << large << QSize(636, 481) << true << QPoint(322, 271); // 8145 / 2 = 4072
    QTest::newRow("bare about box")
        << large << large << QSize(463, 289) << false << QPoint(409, 368);
    QTest::newRow("bare about box, whole twips")
        << large << large << QSize(463, 289) << true << QPoint(408, 367);
    QTest::newRow("taller than the display")
        << small << small << QSize(636, 481) << false << QPoint(2, 0);
    QTest::newRow("wider than the display")
        << small << small << QSize(642, 477) << false << QPoint(0, 2);
    QTest::newRow("as large as the display")
        << small << small << QSize(640, 480) << false << QPoint(0, 0);
    QTest::newRow("taller than the work area below a top panel")
        << large << QRect(0, 30, 1280, 994) << QSize(636, 1000) << false << QPoint(322, 30);
    QTest::newRow("centre would lie under a top panel")
        << large << QRect(0, 30, 1280, 994) << QSize(636, 990) << false << QPoint(322, 30);
    QTest::newRow("centre would reach under a bottom panel")
        << large << QRect(0, 0, 1280, 994) << QSize(636, 990) << false << QPoint(322, 4);
    QTest::newRow("wider than the work area beside a dock")
        << large << QRect(48, 0, 1232, 1024) << QSize(1260, 400) << false << QPoint(48, 312);
    // icewm's frame (5 px borders, a 19 px caption) around the welcome screen, over its 26 px
    // taskbar: the caption stays on the work area, the bottom and right give.
    QTest::newRow("larger than the work area above a bottom taskbar")
        << small << QRect(0, 0, 640, 454) << QSize(644, 489) << false << QPoint(0, 0);
    QTest::newRow("larger than the work area below a top taskbar")
        << small << QRect(0, 26, 640, 454) << QSize(644, 489) << true << QPoint(0, 26);
    QTest::newRow("larger than the work area beside a left dock")
        << small << QRect(48, 0, 592, 480) << QSize(643, 485) << false << QPoint(48, 0);
    // A frame that fits beside a side panel stays centred on the display, not on what the
    // panel leaves: the same spot as with no panel at all.
    QTest::newRow("fits beside a left dock")
        << large << QRect(48, 0, 1232, 1024) << QSize(636, 481) << false << QPoint(322, 272);
    QTest::newRow("fits beside a right panel")
        << large << QRect(0, 0, 1232, 1024) << QSize(636, 481) << false << QPoint(322, 272);
    QTest::newRow("fits beside a left dock, whole twips")
        << large << QRect(48, 0, 1232, 1024) << QSize(636, 481) << true << QPoint(322, 271);
    QTest::newRow("second display") << QRect(1280, 0, 1024, 768) << QRect(1280, 0, 1024, 768)
                                    << QSize(634, 460) << false << QPoint(1475, 154);
}

void PlacementTest::frameIsCentredAndKeptOnTheWorkArea() {
    QFETCH(QRect, display);
    QFETCH(QRect, workArea);
    QFETCH(QSize, frame);
    QFETCH(bool, wholeTwips);
    QFETCH(QPoint, topLeft);
    QCOMPARE(
        centredFramePosition(display, workArea, frame,
                             wholeTwips ? CentringRounding::WholeTwips : CentringRounding::Exact),
        topLeft);
}

QTEST_APPLESS_MAIN(PlacementTest)
#include "tst_placement.moc"
