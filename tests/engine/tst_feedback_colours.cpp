#include "ScriptedRandom.h"
#include "engine/FeedbackColours.h"

#include <QTest>

using numbrook::Rgb;
using numbrook::testing::ScriptedRandom;

Q_DECLARE_METATYPE(numbrook::Rgb)

namespace numbrook {
// Found by QCOMPARE through argument-dependent lookup.
char* toString(const Rgb& rgb) {
    return qstrdup(QByteArray("RGB(") + QByteArray::number(rgb.red) + ", " +
                   QByteArray::number(rgb.green) + ", " + QByteArray::number(rgb.blue) + ")");
}
} // namespace numbrook

class TestFeedbackColours : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void paletteEntryRoundsHalvesToEven_data();
    void paletteEntryRoundsHalvesToEven();
    void backgroundDrawsRedGreenBlueRoundingHalvesToEven_data();
    void backgroundDrawsRedGreenBlueRoundingHalvesToEven();
};

void TestFeedbackColours::paletteEntryRoundsHalvesToEven_data() {
    QTest::addColumn<double>("u");
    QTest::addColumn<int>("entry");

    QTest::newRow("zero") << 0.0 << 0;
    QTest::newRow("0.5 goes down to 0") << 0.5 / 15 << 0;
    QTest::newRow("1.5 goes up to 2") << 1.5 / 15 << 2;
    QTest::newRow("2.5 goes down to 2") << 2.5 / 15 << 2;
    QTest::newRow("13.5 goes up to 14") << 13.5 / 15 << 14;
    QTest::newRow("just below 1 gives 15") << 0.999 << 15;
}

void TestFeedbackColours::paletteEntryRoundsHalvesToEven() {
    QFETCH(double, u);
    QFETCH(int, entry);
    ScriptedRandom random;
    random.queue(u);
    QCOMPARE(numbrook::randomPaletteEntry(random), entry);
    QCOMPARE(random.draws(), 1);
}

void TestFeedbackColours::backgroundDrawsRedGreenBlueRoundingHalvesToEven_data() {
    QTest::addColumn<double>("uRed");
    QTest::addColumn<double>("uGreen");
    QTest::addColumn<double>("uBlue");
    QTest::addColumn<Rgb>("colour");

    QTest::newRow("halves 0.5, 1.5, 254.5")
        << 0.5 / 255 << 1.5 / 255 << 254.5 / 255 << Rgb{0, 2, 254};
    QTest::newRow("halves 2.5, 3.5, 127.5")
        << 2.5 / 255 << 3.5 / 255 << 127.5 / 255 << Rgb{2, 4, 128};
    QTest::newRow("ends of the range") << 0.0 << 0.999 << 0.5 << Rgb{0, 255, 128};
}

void TestFeedbackColours::backgroundDrawsRedGreenBlueRoundingHalvesToEven() {
    QFETCH(double, uRed);
    QFETCH(double, uGreen);
    QFETCH(double, uBlue);
    QFETCH(Rgb, colour);
    ScriptedRandom random;
    random.queue({uRed, uGreen, uBlue});
    QCOMPARE(numbrook::randomBackgroundColour(random), colour);
    QCOMPARE(random.draws(), 3);
    QCOMPARE(random.reseeds(), 0);
}

QTEST_GUILESS_MAIN(TestFeedbackColours)
#include "tst_feedback_colours.moc"
