// The program's random source: uniform values in [0, 1), a fresh sequence at every reseed even
// when the clocks have not moved since the last one.
#include "platform/ClockSeededRandom.h"

#include <QTest>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace numbrook;

namespace {

using Clocks = ClockSeededRandom::Clocks;

Clocks stillClocks(std::uint64_t wall, std::uint64_t steady) {
    return {[wall] { return wall; }, [steady] { return steady; }};
}

std::vector<double> draws(RandomSource& random, int count) {
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(random.uniform());
    return values;
}

QString shown(const std::vector<double>& values) {
    QStringList parts;
    for (const double v : values)
        parts << QString::number(v, 'g', 17);
    return parts.join(QStringLiteral(", "));
}

} // namespace

class TestClockSeededRandom : public QObject {
    Q_OBJECT

private:
    void clockRows() {
        QTest::addColumn<bool>("realClocks");
        QTest::addColumn<quint64>("wall");
        QTest::addColumn<quint64>("steady");

        QTest::newRow("the system's clocks") << true << quint64(0) << quint64(0);
        QTest::newRow("clocks at zero standing still") << false << quint64(0) << quint64(0);
        QTest::newRow("clocks at their largest standing still")
            << false << quint64(UINT64_MAX) << quint64(UINT64_MAX);
        QTest::newRow("a wall clock of 2026 standing still")
            << false << quint64(1'798'070'400'000'000'000ULL) << quint64(12'345'678'901ULL);
    }

    ClockSeededRandom source() {
        QFETCH(bool, realClocks);
        QFETCH(quint64, wall);
        QFETCH(quint64, steady);
        return realClocks ? ClockSeededRandom() : ClockSeededRandom(stillClocks(wall, steady));
    }

private Q_SLOTS:
    // Every value lies in [0, 1) on the grid of 2^-53, and many draws fill the interval evenly.
    void uniformStaysInRange_data() { clockRows(); }
    void uniformStaysInRange() {
        ClockSeededRandom random = source();
        constexpr int kDraws = 100'000;
        int inTenth[10] = {};
        double sum = 0;
        for (int i = 0; i < kDraws; ++i) {
            if (i % 1000 == 0)
                random.reseed();
            const double v = random.uniform();
            QVERIFY2(v >= 0.0 && v < 1.0, qPrintable(QString::number(v, 'g', 17)));
            const double steps = v * 0x1.0p53;
            QVERIFY2(steps == std::floor(steps), qPrintable(QString::number(v, 'g', 17)));
            ++inTenth[static_cast<int>(v * 10)];
            sum += v;
        }
        // Ten thousand expected in each tenth; the bounds lie beyond any chance deviation.
        for (int tenth = 0; tenth < 10; ++tenth)
            QVERIFY2(inTenth[tenth] > 9'000 && inTenth[tenth] < 11'000,
                     qPrintable(QStringLiteral("tenth %1 drew %2").arg(tenth).arg(inTenth[tenth])));
        QVERIFY2(std::abs(sum / kDraws - 0.5) < 0.01, qPrintable(QString::number(sum / kDraws)));
    }

    // The dance reseeds many times a second: each reseed starts a sequence of its own, also
    // when the clocks read as they did at the one before.
    void reseedsInARowDiffer_data() { clockRows(); }
    void reseedsInARowDiffer() {
        ClockSeededRandom random = source();
        const std::vector<double> atStart = draws(random, 4);
        random.reseed();
        const std::vector<double> first = draws(random, 4);
        random.reseed();
        const std::vector<double> second = draws(random, 4);
        QVERIFY2(first != atStart, qPrintable(shown(first)));
        QVERIFY2(second != first, qPrintable(shown(second)));
        QVERIFY2(second != atStart, qPrintable(shown(second)));
    }

    // Each clock goes into the seed: a reading one tick apart on either gives other values.
    // The first row holds the other rows to account: the same readings give the same values.
    void eachClockCounts_data() {
        QTest::addColumn<quint64>("wall");
        QTest::addColumn<quint64>("steady");
        QTest::addColumn<bool>("same");

        QTest::newRow("same readings") << quint64(1000) << quint64(2000) << true;
        QTest::newRow("wall one tick on") << quint64(1001) << quint64(2000) << false;
        QTest::newRow("steady one tick on") << quint64(1000) << quint64(2001) << false;
        QTest::newRow("both one tick on") << quint64(1001) << quint64(2001) << false;
        QTest::newRow("readings swapped") << quint64(2000) << quint64(1000) << false;
    }
    void eachClockCounts() {
        QFETCH(quint64, wall);
        QFETCH(quint64, steady);
        QFETCH(bool, same);

        ClockSeededRandom reference(stillClocks(1000, 2000));
        ClockSeededRandom other(stillClocks(wall, steady));
        const std::vector<double> expected = draws(reference, 4);
        const std::vector<double> got = draws(other, 4);
        QVERIFY2((got == expected) == same, qPrintable(shown(got) + " / " + shown(expected)));
    }
};

QTEST_GUILESS_MAIN(TestClockSeededRandom)
#include "tst_clockseededrandom.moc"
