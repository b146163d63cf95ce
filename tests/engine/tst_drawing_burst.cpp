#include "ScriptedRandom.h"
#include "engine/DrawingBurst.h"

#include <QStringList>
#include <QTest>

using numbrook::Burst;
using numbrook::testing::ScriptedRandom;

namespace {

// The draw that selects a pattern: floor(u × 15) lands in the middle of its step.
double patternDraw(int pattern) {
    return (pattern + 0.5) / 15;
}

QString number(double value) {
    return QString::number(value, 'g', 17);
}
QString rgbText(const numbrook::Rgb& rgb) {
    return QStringLiteral("rgb %1 %2 %3").arg(rgb.red).arg(rgb.green).arg(rgb.blue);
}

// One line per shape, so a failing comparison shows which value went astray.
struct Describe {
    QString operator()(const numbrook::PointShape& s) const {
        return QStringLiteral("point %1 %2 colour %3")
            .arg(number(s.at.x), number(s.at.y))
            .arg(s.colour);
    }
    QString operator()(const numbrook::LineShape& s) const {
        return QStringLiteral("line %1 %2 %3 %4 colour %5")
            .arg(number(s.from.x), number(s.from.y), number(s.to.x), number(s.to.y))
            .arg(s.colour);
    }
    QString operator()(const numbrook::BoxShape& s) const {
        return QStringLiteral("box %1 %2 %3 %4 colour %5")
            .arg(number(s.corner.x), number(s.corner.y), number(s.oppositeCorner.x),
                 number(s.oppositeCorner.y))
            .arg(s.colour);
    }
    QString operator()(const numbrook::CircleShape& s) const {
        return QStringLiteral("circle %1 %2 r %3 %4")
            .arg(number(s.centre.x), number(s.centre.y), number(s.radius), rgbText(s.colour));
    }
    QString operator()(const numbrook::ArcShape& s) const {
        return QStringLiteral("arc %1 %2 r %3 from %4 to %5 aspect %6 %7")
            .arg(number(s.centre.x), number(s.centre.y), number(s.radius), number(s.start),
                 number(s.end), number(s.aspect), rgbText(s.colour));
    }
};

QString kindOf(const numbrook::BurstShape& shape) {
    static const QStringList kinds{"point", "line", "box", "circle", "arc"};
    return kinds.at(static_cast<qsizetype>(shape.index()));
}

} // namespace

class TestDrawingBurst : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyPatternDrawsItsShapesHundredTimes_data();
    void everyPatternDrawsItsShapesHundredTimes();
    void lineWidthRoundsOrFloorsByPattern_data();
    void lineWidthRoundsOrFloorsByPattern();
    void shapesTakeTheirValuesInDrawOrder_data();
    void shapesTakeTheirValuesInDrawOrder();
};

void TestDrawingBurst::everyPatternDrawsItsShapesHundredTimes_data() {
    QTest::addColumn<int>("pattern");
    QTest::addColumn<QStringList>("eachRepetition");
    QTest::addColumn<int>("draws"); // including the pattern draw

    // Per repetition: the colour draw plus each shape's own draws.
    QTest::newRow("0 points") << 0 << QStringList{"point"} << 2 + 100 * 3;
    QTest::newRow("1 lines") << 1 << QStringList{"line"} << 2 + 100 * 5;
    QTest::newRow("2 point then line") << 2 << QStringList{"point", "line"} << 2 + 100 * 7;
    QTest::newRow("3 circles") << 3 << QStringList{"circle"} << 2 + 100 * 7;
    QTest::newRow("4 circles of one radius") << 4 << QStringList{"circle"} << 3 + 100 * 6;
    QTest::newRow("5 boxes") << 5 << QStringList{"box"} << 2 + 100 * 5;
    for (int pattern = 6; pattern < numbrook::kBurstPatterns; ++pattern)
        QTest::addRow("%d arcs", pattern) << pattern << QStringList{"arc"} << 5 + 100 * 6;
}

void TestDrawingBurst::everyPatternDrawsItsShapesHundredTimes() {
    QFETCH(int, pattern);
    QFETCH(QStringList, eachRepetition);
    QFETCH(int, draws);

    ScriptedRandom random(0.5);
    random.queue(patternDraw(pattern));
    const Burst burst = numbrook::makeBurst(random, 4);

    QCOMPARE(burst.pattern, pattern);
    QCOMPARE(random.reseeds(), 1);
    QCOMPARE(random.draws(), draws);
    QCOMPARE(burst.shapes.size(), 100 * static_cast<std::size_t>(eachRepetition.size()));
    for (std::size_t i = 0; i < burst.shapes.size(); ++i)
        QCOMPARE(kindOf(burst.shapes[i]),
                 eachRepetition.at(static_cast<qsizetype>(i) % eachRepetition.size()));
}

void TestDrawingBurst::lineWidthRoundsOrFloorsByPattern_data() {
    QTest::addColumn<int>("pattern");
    QTest::addColumn<double>("u");
    QTest::addColumn<int>("width");

    // u × 20 + 1 = 12.875 tells rounding (13) from flooring (12).
    for (int pattern : {0, 1, 2, 3})
        QTest::addRow("%d rounds", pattern) << pattern << 19.0 / 32 << 13;
    for (int pattern : {4, 5, 7, 14})
        QTest::addRow("%d floors", pattern) << pattern << 19.0 / 32 << 12;
    QTest::newRow("6 floors over ten") << 6 << 19.0 / 32 << 6; // 6.9375
    QTest::newRow("rounded widest is 21") << 3 << 0.999 << 21;
    QTest::newRow("floored widest is 20") << 4 << 0.999 << 20;
    QTest::newRow("6 widest is 10") << 6 << 0.999 << 10;
    QTest::newRow("narrowest is 1") << 0 << 0.0 << 1;
}

void TestDrawingBurst::lineWidthRoundsOrFloorsByPattern() {
    QFETCH(int, pattern);
    QFETCH(double, u);
    QFETCH(int, width);

    ScriptedRandom random(0.5);
    random.queue({patternDraw(pattern), u});
    QCOMPARE(numbrook::makeBurst(random, 4).lineWidth, width);
}

void TestDrawingBurst::shapesTakeTheirValuesInDrawOrder_data() {
    QTest::addColumn<int>("pattern");
    QTest::addColumn<double>("lastColumn");
    QTest::addColumn<QList<double>>("draws"); // after the pattern and the line width
    QTest::addColumn<QStringList>("firstShapes");

    // Colour draw 0.2 is palette entry 3. Places: x = u × 9900, y = u × 7000; centres use 9900
    // for both.
    QTest::newRow("0 point x, y") << 0 << 4.0 << QList<double>{0.2, 0.5, 0.25}
                                  << QStringList{"point 4950 1750 colour 3"};
    QTest::newRow("1 line x1, y1, x2, y2") << 1 << 4.0 << QList<double>{0.2, 0.5, 0.25, 0.75, 0.125}
                                           << QStringList{"line 4950 1750 7425 875 colour 3"};
    QTest::newRow("2 point, then line in the same colour")
        << 2 << 4.0 << QList<double>{0.2, 0.5, 0.25, 0.75, 0.125, 0.0625, 0.375}
        << QStringList{"point 4950 1750 colour 3", "line 7425 875 618.75 2625 colour 3"};
    QTest::newRow("3 circle centre, radius, red, green, blue")
        << 3 << 4.0 << QList<double>{0.2, 0.5, 0.25, 0.125, 0.5, 0.25, 0.75}
        << QStringList{"circle 4950 2475 r 123.75 rgb 128 64 191"};
    // Pattern 4's radius is drawn once, after the line width: floor(0.5 × 990 + 1) = 496.
    QTest::newRow("4 circles share the burst's radius")
        << 4 << 4.0 << QList<double>{0.5, 0.2, 0.5, 0.25, 0.5, 0.25, 0.75, 0.4, 0.25, 0.5, 0, 0, 0}
        << QStringList{"circle 4950 2475 r 496 rgb 128 64 191", "circle 2475 4950 r 496 rgb 0 0 0"};
    QTest::newRow("5 box corners") << 5 << 4.0 << QList<double>{0.2, 0.75, 0.125, 0.5, 0.25}
                                   << QStringList{"box 7425 875 4950 1750 colour 3"};
    // Pattern 6: radius floor(0.5 × 360 + 1) = 181, start 0.75 × 2 = 1.5, end 1.5 − 2 × 0.5;
    // its colours round u × 250, so 0.25 gives 62.5 → 62.
    QTest::newRow("6 arc with aspect from the last column")
        << 6 << 4.0 << QList<double>{0.5, 0.75, 0.5, 0.2, 0.5, 0.25, 0.5, 0.25, 0.75}
        << QStringList{"arc 4950 2475 r 181 from 1.5 to 0.5 aspect 4 rgb 125 62 188"};
    QTest::newRow("6 after the chord tune: thin stroke")
        << 6 << 1499.0 << QList<double>{0.5, 0.75, 0.5, 0.2, 0.5, 0.25, 0.5, 0.25, 0.75}
        << QStringList{"arc 4950 2475 r 181 from 1.5 to 0.5 aspect 1499 rgb 125 62 188"};
    // Patterns 7 to 14: radius floor(0.5 × 990 + 1) = 496, start 0.5, end 0.5 − 1.5 = −1.
    for (int pattern : {7, 14})
        QTest::addRow("%d arc, aspect 1, end below zero", pattern)
            << pattern << 4.0 << QList<double>{0.5, 0.25, 0.75, 0.2, 0.5, 0.25, 0.5, 0.25, 0.75}
            << QStringList{"arc 4950 2475 r 496 from 0.5 to -1 aspect 1 rgb 128 64 191"};
}

void TestDrawingBurst::shapesTakeTheirValuesInDrawOrder() {
    QFETCH(int, pattern);
    QFETCH(double, lastColumn);
    QFETCH(QList<double>, draws);
    QFETCH(QStringList, firstShapes);

    ScriptedRandom random;
    random.queue({patternDraw(pattern), 0.5});
    for (double u : draws)
        random.queue(u);
    const Burst burst = numbrook::makeBurst(random, lastColumn);

    QStringList described;
    for (qsizetype i = 0; i < firstShapes.size(); ++i)
        described << std::visit(Describe{}, burst.shapes.at(static_cast<std::size_t>(i)));
    QCOMPARE(described, firstShapes);
}

QTEST_GUILESS_MAIN(TestDrawingBurst)
#include "tst_drawing_burst.moc"
