#include "drill/BurstPainter.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <numbers>

using numbrook::ArcShape;
using numbrook::BoxShape;
using numbrook::BurstShape;
using numbrook::CircleShape;
using numbrook::LineShape;
using numbrook::PointShape;
using numbrook::Rgb;
using numbrook::TwipPoint;

Q_DECLARE_METATYPE(numbrook::BurstShape)

namespace {

constexpr double pi = std::numbers::pi;
const QColor kBackground(0, 0, 128);

// Pixels to twips, so the rows below read in the pixels they check.
TwipPoint px(double x, double y) {
    return TwipPoint{x * 15, y * 15};
}

BurstShape arc(QPointF centre, double radiusPixels, double start, double end, double aspect) {
    return ArcShape{
        px(centre.x(), centre.y()), radiusPixels * 15, start, end, aspect, Rgb{0, 255, 0}};
}

// The drill window's drawing layer at its design size.
QImage blankLayer() {
    QImage image(633, 456, QImage::Format_RGB32);
    image.fill(kBackground);
    return image;
}

} // namespace

class TestBurstPainter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void paintsShapesWhereTheySay_data();
    void paintsShapesWhereTheySay();
    void aBurstListAddsUpOnOneLayer();
};

void TestBurstPainter::paintsShapesWhereTheySay_data() {
    QTest::addColumn<BurstShape>("shape");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QList<QPoint>>("painted");
    QTest::addColumn<QList<QPoint>>("untouched");

    const QColor lightRed(255, 0, 0);
    const QColor green(0, 255, 0);
    QTest::newRow("point is a dot as wide as the pen")
        << BurstShape{PointShape{px(100, 100), 12}} << 9 << lightRed
        << QList<QPoint>{{100, 100}, {103, 100}, {100, 97}} << QList<QPoint>{{106, 100}, {100, 94}};
    QTest::newRow("line in the drawing colour")
        << BurstShape{LineShape{px(20, 20), px(80, 20), 14}} << 3 << QColor(255, 255, 0)
        << QList<QPoint>{{20, 20}, {50, 20}, {50, 21}, {80, 19}}
        << QList<QPoint>{{50, 24}, {85, 20}};
    // Long and wide, so the repaint area that follows the stroke piece by piece is put to the
    // test by the check below that nothing changed outside it.
    QTest::newRow("long slanting line")
        << BurstShape{LineShape{px(10, 440), px(620, 15), 9}} << 21 << QColor(0, 0, 255)
        << QList<QPoint>{{10, 440}, {315, 228}, {620, 15}} << QList<QPoint>{{10, 15}, {620, 440}};
    QTest::newRow("wide box sides")
        << BurstShape{BoxShape{px(100, 100), px(500, 400), 10}} << 21 << QColor(0, 255, 0)
        << QList<QPoint>{{90, 250}, {510, 250}, {300, 110}} << QList<QPoint>{{300, 250}};
    QTest::newRow("box is an outline through either corner order")
        << BurstShape{BoxShape{px(60, 90), px(10, 50), 15}} << 1 << QColor(255, 255, 255)
        << QList<QPoint>{{35, 50}, {35, 90}, {10, 70}, {60, 70}} << QList<QPoint>{{35, 70}};
    QTest::newRow("circle in its own colour, not filled")
        << BurstShape{CircleShape{px(300, 200), 50 * 15, Rgb{0, 255, 0}}} << 1 << green
        << QList<QPoint>{{350, 200}, {250, 200}, {300, 150}, {300, 250}}
        << QList<QPoint>{{300, 200}, {340, 200}};
    QTest::newRow("quarter arc runs counter-clockwise from right to top")
        << arc({300, 200}, 60, 0, pi / 2, 1) << 3 << green
        << QList<QPoint>{{360, 200}, {342, 158}, {300, 140}}
        << QList<QPoint>{{240, 200}, {300, 260}, {300, 200}, {330, 200}};
    QTest::newRow("negative end draws the edge to that end only")
        << arc({300, 200}, 60, 0, -pi / 2, 1) << 3 << green
        << QList<QPoint>{{300, 140}, {300, 170}, {300, 195}} << QList<QPoint>{{330, 200}};
    // A tall ellipse 20 across and 80 up: the edge to the 45° start runs along the 45° ray
    // (through 310, 190) and the arc climbs from there to the top.
    QTest::newRow("tall arc keeps its ends on their rays")
        << arc({300, 200}, 80, -pi / 4, pi / 2, 4) << 3 << green
        << QList<QPoint>{{310, 190}, {315, 185}, {300, 120}}
        << QList<QPoint>{{320, 200}, {303, 189}, {300, 280}};
    QTest::newRow("vertical stroke after the chord tune")
        << arc({300, 200}, 80, 1.5, 0.5, 1499) << 2 << green
        << QList<QPoint>{{300, 130}, {300, 270}} << QList<QPoint>{{304, 200}, {296, 200}};
    QTest::newRow("partly outside is clipped")
        << BurstShape{CircleShape{px(620, 440), 100 * 15, Rgb{0, 255, 0}}} << 3 << green
        << QList<QPoint>{{520, 440}, {620, 340}} << QList<QPoint>{{620, 440}};
    QTest::newRow("wholly outside leaves the layer alone")
        << BurstShape{LineShape{px(-500, -20), px(-10, -300), 12}} << 21 << lightRed
        << QList<QPoint>{} << QList<QPoint>{{0, 0}};
}

void TestBurstPainter::paintsShapesWhereTheySay() {
    QFETCH(BurstShape, shape);
    QFETCH(int, lineWidth);
    QFETCH(QColor, colour);
    QFETCH(QList<QPoint>, painted);
    QFETCH(QList<QPoint>, untouched);

    QImage layer = blankLayer();
    QRegion touched;
    {
        QPainter painter(&layer);
        touched = numbrook::paintBurstShape(painter, shape, lineWidth);
    }

    for (const QPoint& p : painted)
        QVERIFY2(layer.pixelColor(p) == colour, qPrintable(QStringLiteral("%1,%2 is %3")
                                                               .arg(p.x())
                                                               .arg(p.y())
                                                               .arg(layer.pixelColor(p).name())));
    for (const QPoint& p : untouched)
        QVERIFY2(layer.pixelColor(p) == kBackground,
                 qPrintable(QStringLiteral("%1,%2 is %3")
                                .arg(p.x())
                                .arg(p.y())
                                .arg(layer.pixelColor(p).name())));

    // A window repaints only the touched area as the burst grows: nothing may lie outside it.
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x)
            if (layer.pixelColor(x, y) != kBackground)
                QVERIFY2(
                    touched.contains(QPoint(x, y)),
                    qPrintable(
                        QStringLiteral("%1,%2 changed outside the touched area").arg(x).arg(y)));
}

void TestBurstPainter::aBurstListAddsUpOnOneLayer() {
    const std::vector<BurstShape> shapes{
        PointShape{px(40, 40), 12},
        LineShape{px(100, 300), px(200, 300), 10},
        CircleShape{px(400, 100), 30 * 15, Rgb{1, 2, 3}},
    };
    QImage layer = blankLayer();
    {
        QPainter painter(&layer);
        for (const BurstShape& shape : shapes)
            numbrook::paintBurstShape(painter, shape, 5);
    }
    QCOMPARE(layer.pixelColor(40, 40), QColor(255, 0, 0));
    QCOMPARE(layer.pixelColor(150, 300), QColor(0, 255, 0));
    QCOMPARE(layer.pixelColor(430, 100), QColor(1, 2, 3));
    QCOMPARE(layer.pixelColor(300, 200), kBackground);
}

QTEST_MAIN(TestBurstPainter)
#include "tst_burst_painter.moc"
