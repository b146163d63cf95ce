#include "ScriptedRandom.h"
#include "engine/AnswerDance.h"

#include <QTest>

using numbrook::DanceStep;
using numbrook::TwipPosition;
using numbrook::testing::ScriptedRandom;

using Colours = std::array<int, 4>;
using Positions = std::array<TwipPosition, 4>;
Q_DECLARE_METATYPE(Colours)
Q_DECLARE_METATYPE(Positions)

namespace {

// Four colour draws giving the entries 3, 6, 9, 15, then eight place draws whose x and y
// ranges tell them apart: x1 1000, y1 1500, x2 3000, y2 3000, x3 5000, y3 4500, x4 7000,
// y4 5994.
const QList<double> kColourDraws{0.2, 0.4, 0.6, 0.999};
const QList<double> kPlaceDraws{0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 0.999};
const Colours kDrawnColours{3, 6, 9, 15};
const Positions kDrawnPlaces{{{1000, 1500}, {3000, 3000}, {5000, 4500}, {7000, 5994}}};
// Label2..Label5 at home.
const Positions kHomes{{{1200, 2520}, {1200, 3780}, {5820, 2520}, {5820, 3780}}};

} // namespace

namespace numbrook {
char* toString(const TwipPosition& position) {
    return qstrdup(QByteArray::number(position.left) + "," + QByteArray::number(position.top));
}
} // namespace numbrook

class TestAnswerDance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tickColoursCountsAndPlacesLabels_data();
    void tickColoursCountsAndPlacesLabels();
    void tenTicksFromAFreshCardEndAtRest();
};

void TestAnswerDance::tickColoursCountsAndPlacesLabels_data() {
    QTest::addColumn<int>("ticksBefore");
    QTest::addColumn<bool>("atRest");
    QTest::addColumn<Colours>("colours");
    QTest::addColumn<Positions>("positions");
    QTest::addColumn<int>("draws");

    const Colours yellow{14, 14, 14, 14};
    QTest::newRow("first tick dances") << 0 << false << kDrawnColours << kDrawnPlaces << 12;
    QTest::newRow("ninth tick still dances") << 8 << false << kDrawnColours << kDrawnPlaces << 12;
    QTest::newRow("tenth tick rests home in yellow") << 9 << true << yellow << kHomes << 4;
    QTest::newRow("a late tick stays at rest") << 10 << true << yellow << kHomes << 4;
}

void TestAnswerDance::tickColoursCountsAndPlacesLabels() {
    QFETCH(int, ticksBefore);
    QFETCH(bool, atRest);
    QFETCH(Colours, colours);
    QFETCH(Positions, positions);
    QFETCH(int, draws);

    ScriptedRandom random;
    for (double u : kColourDraws + kPlaceDraws)
        random.queue(u);

    const DanceStep step = numbrook::stepAnswerDance(ticksBefore + 1, random);

    QCOMPARE(random.reseeds(), 1);
    QCOMPARE(random.draws(), draws);
    QCOMPARE(step.atRest, atRest);
    QCOMPARE(step.colours, colours);
    for (std::size_t label = 0; label < positions.size(); ++label)
        QCOMPARE(step.positions[label], positions[label]);
}

void TestAnswerDance::tenTicksFromAFreshCardEndAtRest() {
    ScriptedRandom random(0.5);
    for (int tick = 1; tick <= 10; ++tick) {
        const DanceStep step = numbrook::stepAnswerDance(tick, random);
        QCOMPARE(step.atRest, tick == 10);
    }
    QCOMPARE(random.reseeds(), 10);
    QCOMPARE(random.draws(), 9 * 12 + 4);
}

QTEST_GUILESS_MAIN(TestAnswerDance)
#include "tst_answer_dance.moc"
