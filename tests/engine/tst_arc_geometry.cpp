#include "engine/ArcGeometry.h"

#include <QTest>
#include <cmath>
#include <limits>
#include <numbers>

using numbrook::ArcShape;
using numbrook::EllipseArc;
using numbrook::TwipPoint;

Q_DECLARE_METATYPE(numbrook::TwipPoint)
Q_DECLARE_METATYPE(numbrook::ArcShape)

namespace {

constexpr double pi = std::numbers::pi;

bool near(double actual, double expected) {
    return std::abs(actual - expected) < 1e-9;
}

QByteArray pointText(const TwipPoint& p) {
    return QByteArray::number(p.x, 'g', 12) + "," + QByteArray::number(p.y, 'g', 12);
}

#define COMPARE_NEAR(actual, expected)                                                             \
    QVERIFY2(near(actual, expected),                                                               \
             QByteArray(#actual " = " + QByteArray::number(actual, 'g', 12) + ", expected " +      \
                        QByteArray::number(expected, 'g', 12)))

#define COMPARE_POINT(actual, expected)                                                            \
    QVERIFY2(near((actual).x, (expected).x) && near((actual).y, (expected).y),                     \
             QByteArray(#actual " = " + pointText(actual) + ", expected " + pointText(expected)))

ArcShape arcAt(double x, double y, double radius, double start, double end, double aspect) {
    ArcShape arc;
    arc.centre = {x, y};
    arc.radius = radius;
    arc.start = start;
    arc.end = end;
    arc.aspect = aspect;
    return arc;
}

} // namespace

class TestArcGeometry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void convertsToEllipseAnglesAndEdges_data();
    void convertsToEllipseAnglesAndEdges();
    void oddInputStaysFinite_data();
    void oddInputStaysFinite();
};

void TestArcGeometry::convertsToEllipseAnglesAndEdges_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("aspect");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("startAngle");
    QTest::addColumn<double>("span");
    QTest::addColumn<bool>("edgeToStart");
    QTest::addColumn<bool>("edgeToEnd");
    QTest::addColumn<TwipPoint>("startPoint"); // relative to the centre, y down
    QTest::addColumn<TwipPoint>("endPoint");

    // Every row: radius 400 around the centre 1000, 2000.
    const double r = 400;
    QTest::newRow("quarter circle, right to top")
        << 0.0 << pi / 2 << 1.0 << 2 * r << 2 * r << 0.0 << pi / 2 << false << false
        << TwipPoint{r, 0} << TwipPoint{0, -r};
    QTest::newRow("end below start runs on past zero")
        << 1.5 << 0.5 << 1.0 << 2 * r << 2 * r << 1.5 << 2 * pi - 1.0 << false << false
        << TwipPoint{r * std::cos(1.5), -r * std::sin(1.5)}
        << TwipPoint{r * std::cos(0.5), -r * std::sin(0.5)};
    QTest::newRow("negative end: its size plus an edge")
        << 0.5 << -1.0 << 1.0 << 2 * r << 2 * r << 0.5 << 0.5 << false << true
        << TwipPoint{r * std::cos(0.5), -r * std::sin(0.5)}
        << TwipPoint{r * std::cos(1.0), -r * std::sin(1.0)};
    QTest::newRow("both negative: pie slice")
        << -0.25 << -1.75 << 1.0 << 2 * r << 2 * r << 0.25 << 1.5 << true << true
        << TwipPoint{r * std::cos(0.25), -r * std::sin(0.25)}
        << TwipPoint{r * std::cos(1.75), -r * std::sin(1.75)};
    QTest::newRow("ends that meet close the ellipse")
        << 1.0 << 1.0 << 1.0 << 2 * r << 2 * r << 1.0 << 2 * pi << false << false
        << TwipPoint{r * std::cos(1.0), -r * std::sin(1.0)}
        << TwipPoint{r * std::cos(1.0), -r * std::sin(1.0)};
    QTest::newRow("negative zero is zero, without an edge")
        << 0.0 << -0.0 << 1.0 << 2 * r << 2 * r << 0.0 << 2 * pi << false << false
        << TwipPoint{r, 0} << TwipPoint{r, 0};
    QTest::newRow("beyond a full turn wraps")
        << 2 * pi + 0.5 << 1.0 << 1.0 << 2 * r << 2 * r << 0.5 << 0.5 << false << false
        << TwipPoint{r * std::cos(0.5), -r * std::sin(0.5)}
        << TwipPoint{r * std::cos(1.0), -r * std::sin(1.0)};

    // Aspect 4: the radius is the vertical half-axis, the horizontal one 100. The ray at 45°
    // meets that ellipse where tan t = 100 / 400, at 97.01, -97.01 from the centre.
    const double t = std::atan(0.25);
    const double onRay = 100 * std::cos(t);
    QTest::newRow("tall: ends stay on their rays")
        << pi / 4 << -3 * pi / 4 << 4.0 << 200.0 << 800.0 << t << pi - 2 * t << false << true
        << TwipPoint{onRay, -onRay} << TwipPoint{-onRay, -onRay};
    // Aspect 1/2: the radius is the horizontal half-axis, the vertical one 200.
    QTest::newRow("wide: top to left") << pi / 2 << pi << 0.5 << 800.0 << 400.0 << pi / 2 << pi / 2
                                       << false << false << TwipPoint{0, -200} << TwipPoint{-r, 0};
    // Exactly 1 counts as "not above 1": the radius stays horizontal, which is the same circle.
    QTest::newRow("aspect 1 is a circle")
        << pi << 3 * pi / 2 << 1.0 << 2 * r << 2 * r << pi << pi / 2 << false << false
        << TwipPoint{-r, 0} << TwipPoint{0, r};
}

void TestArcGeometry::convertsToEllipseAnglesAndEdges() {
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(double, aspect);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, startAngle);
    QFETCH(double, span);
    QFETCH(bool, edgeToStart);
    QFETCH(bool, edgeToEnd);
    QFETCH(TwipPoint, startPoint);
    QFETCH(TwipPoint, endPoint);

    const TwipPoint centre{1000, 2000};
    const EllipseArc got =
        numbrook::ellipseArcFor(arcAt(centre.x, centre.y, 400, start, end, aspect));

    COMPARE_NEAR(got.width, width);
    COMPARE_NEAR(got.height, height);
    COMPARE_NEAR(got.left, centre.x - width / 2);
    COMPARE_NEAR(got.top, centre.y - height / 2);
    COMPARE_NEAR(got.startAngle, startAngle);
    COMPARE_NEAR(got.span, span);
    QCOMPARE(got.edgeToStart, edgeToStart);
    QCOMPARE(got.edgeToEnd, edgeToEnd);
    COMPARE_POINT(got.centre, centre);
    COMPARE_POINT(got.startPoint, (TwipPoint{centre.x + startPoint.x, centre.y + startPoint.y}));
    COMPARE_POINT(got.endPoint, (TwipPoint{centre.x + endPoint.x, centre.y + endPoint.y}));
}

void TestArcGeometry::oddInputStaysFinite_data() {
    QTest::addColumn<ArcShape>("arc");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");

    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("zero radius") << arcAt(10, 20, 0, 1.5, -0.5, 4) << 0.0 << 0.0;
    QTest::newRow("aspect 1499: a thin vertical stroke")
        << arcAt(10, 20, 360, 1.5, 0.5, 1499) << 720.0 / 1499 << 720.0;
    QTest::newRow("aspect 0: a horizontal line")
        << arcAt(10, 20, 360, 1.5, -0.5, 0) << 720.0 << 0.0;
    QTest::newRow("infinite aspect: a vertical line")
        << arcAt(10, 20, 360, 0.5, -1.5, inf) << 0.0 << 720.0;
    QTest::newRow("negative aspect counts by its size")
        << arcAt(10, 20, 360, 0.5, 1.5, -4) << 180.0 << 720.0;
    QTest::newRow("missing aspect is a circle")
        << arcAt(10, 20, 360, 0.5, 1.5, nan) << 720.0 << 720.0;
    QTest::newRow("negative radius draws a dot") << arcAt(10, 20, -5, 0.5, 1.5, 1) << 0.0 << 0.0;
    QTest::newRow("missing angles") << arcAt(10, 20, 360, nan, inf, 1) << 720.0 << 720.0;
}

void TestArcGeometry::oddInputStaysFinite() {
    QFETCH(ArcShape, arc);
    QFETCH(double, width);
    QFETCH(double, height);

    const EllipseArc got = numbrook::ellipseArcFor(arc);
    COMPARE_NEAR(got.width, width);
    COMPARE_NEAR(got.height, height);
    for (double value : {got.left, got.top, got.startAngle, got.span, got.startPoint.x,
                         got.startPoint.y, got.endPoint.x, got.endPoint.y})
        QVERIFY(std::isfinite(value));
    QVERIFY(got.span >= 0 && got.span <= 2 * pi);
    QVERIFY(got.startAngle >= 0 && got.startAngle < 2 * pi);
}

QTEST_GUILESS_MAIN(TestArcGeometry)
#include "tst_arc_geometry.moc"
