#include "ScriptedRandom.h"
#include "engine/DrillSession.h"
#include "engine/SessionSettings.h"

#include <QTest>
#include <algorithm>
#include <stdexcept>

using namespace numbrook;
using numbrook::testing::ScriptedRandom;

using Rows = QList<int>;
using Draws = QList<double>;
using Columns = std::array<int, 4>;
using Answers = std::array<double, 4>;
Q_DECLARE_METATYPE(Columns)
Q_DECLARE_METATYPE(Answers)

namespace {

// The u whose floor(u × the pool's rows) is row, from the middle of its slot.
double rowU(int row) {
    return (row + 0.5) / kPoolRows;
}

RowMarks marked(const Rows& rows) {
    RowMarks asked{};
    for (int row : rows)
        asked[static_cast<std::size_t>(row)] = true;
    return asked;
}

Rows allRowsBut(const Rows& left) {
    Rows rows;
    for (int row = 0; row < kPoolRows; ++row) {
        if (!left.contains(row))
            rows << row;
    }
    return rows;
}

// Every row "r + 5" with the right answer 100 + r and the distractors 200 + r, 300 + r, 400 + r.
QuestionPool numberedPool() {
    QuestionPool pool;
    for (int r = 0; r < kPoolRows; ++r) {
        pool[static_cast<std::size_t>(r)] = PoolRow{
            QStringLiteral("%1 + 5").arg(r), {100.0 + r, 200.0 + r, 300.0 + r, 400.0 + r}, true};
    }
    return pool;
}

// Writes down reseeds (R) and draws (u) in the order they come.
class OrderOfDraws final : public RandomSource {
public:
    explicit OrderOfDraws(ScriptedRandom& values) : values_(values) {}
    double uniform() override {
        order += QLatin1Char('u');
        return values_.uniform();
    }
    void reseed() override { order += QLatin1Char('R'); }
    QString order;

private:
    ScriptedRandom& values_;
};

} // namespace

class TestDrillSession : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowChoice_data();
    void rowChoice();
    void answersAreRotated_data();
    void answersAreRotated();
    void dealReseedsThenDrawsRowThenRotation();
    void dealShowsTheRowRotated_data();
    void dealShowsTheRowRotated();
    void onlyTheFirstAnswerCounts_data();
    void onlyTheFirstAnswerCounts();
    void eachCardCountsItsOwnFirstAnswer();
    void sessionEndsAfterItsLastCard_data();
    void sessionEndsAfterItsLastCard();
    void aSessionAsLongAsThePoolAsksEveryRowOnce();
    void aSourceOutsideTheUnitRangeNamesNoColumn();
    void smallPoolRowChoice_data();
    void smallPoolRowChoice();
    void aSmallPoolDealsOnlyItsOwnRows_data();
    void aSmallPoolDealsOnlyItsOwnRows();
};

void TestDrillSession::rowChoice_data() {
    QTest::addColumn<Rows>("asked");
    QTest::addColumn<Draws>("draws");
    QTest::addColumn<double>("fallback"); // what the source gives once the draws are spent
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("drawsTaken");

    QTest::newRow("first draw unasked") << Rows{} << Draws{rowU(7)} << 0.0 << 7 << 1;
    QTest::newRow("u = 0 is row 0") << Rows{} << Draws{0.0} << 0.0 << 0 << 1;
    QTest::newRow("u just below 1 is the last row")
        << Rows{} << Draws{0.999999} << 0.0 << kPoolRows - 1 << 1;
    QTest::newRow("asked rows are drawn again")
        << Rows{7, 12} << Draws{rowU(7), rowU(12), rowU(7), rowU(30)} << 0.0 << 30 << 4;

    // A source stuck on an asked row: the last draw that may still find a row, then the end of
    // the draws and the first unasked row.
    Draws stuck(kMaxRowDraws - 1, 0.0);
    QTest::newRow("an unasked row on the last draw is taken")
        << Rows{0} << (stuck + Draws{rowU(25)}) << 0.0 << 25 << 100000;
    QTest::newRow("after 100000 draws the first unasked row")
        << Rows{0} << (stuck + Draws{0.0, rowU(25)}) << 0.0 << 1 << 100000;
    QTest::newRow("first unasked row, wherever it is")
        << allRowsBut({44, 48}) << Draws{} << rowU(3) << 44 << 100000;
    QTest::newRow("every row asked: the last row drawn")
        << allRowsBut({}) << Draws{} << rowU(25) << 25 << 100000;
}

void TestDrillSession::rowChoice() {
    QFETCH(Rows, asked);
    QFETCH(Draws, draws);
    QFETCH(double, fallback);
    ScriptedRandom random(fallback);
    for (double u : draws)
        random.queue(u);

    QTEST(chooseUnaskedRow(marked(asked), kPoolRows, random), "row");
    QTEST(random.draws(), "drawsTaken");
    QCOMPARE(random.reseeds(), 0);
}

void TestDrillSession::answersAreRotated_data() {
    QTest::addColumn<double>("u");
    QTest::addColumn<int>("correctPosition");
    QTest::addColumn<Columns>("columns"); // shown at A, B, C, D
    QTest::newRow("s = 0") << 0.1 << 1 << Columns{1, 2, 3, 4};
    QTest::newRow("s = 0 from u = 0") << 0.0 << 1 << Columns{1, 2, 3, 4};
    QTest::newRow("s = 1 from u = 0.25") << 0.25 << 4 << Columns{2, 3, 4, 1};
    QTest::newRow("s = 1") << 0.3 << 4 << Columns{2, 3, 4, 1};
    QTest::newRow("s = 2") << 0.6 << 3 << Columns{3, 4, 1, 2};
    QTest::newRow("s = 3") << 0.9 << 2 << Columns{4, 1, 2, 3};
    QTest::newRow("s = 3 just below 1") << 0.999999 << 2 << Columns{4, 1, 2, 3};
}

void TestDrillSession::answersAreRotated() {
    QFETCH(double, u);
    ScriptedRandom random;
    random.queue(u);
    const AnswerLayout layout = rotateAnswers(random);
    QTEST(layout.correctPosition, "correctPosition");
    QTEST(layout.columns, "columns");
    QCOMPARE(random.draws(), 1);
}

void TestDrillSession::dealReseedsThenDrawsRowThenRotation() {
    DrillSession session(numberedPool(), kPoolRows);
    ScriptedRandom values;
    values.queue({rowU(7), 0.1, rowU(7), rowU(8), 0.1});
    OrderOfDraws random(values);

    QCOMPARE(session.dealNextCard(random).row, 7);
    QCOMPARE(random.order, QStringLiteral("Ruu"));
    QVERIFY(session.rowAsked(7));
    QCOMPARE(session.dealNextCard(random).row, 8);
    QCOMPARE(random.order, QStringLiteral("RuuRuuu"));
}

void TestDrillSession::dealShowsTheRowRotated_data() {
    QTest::addColumn<double>("u");
    QTest::addColumn<int>("correctPosition");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<int>("startColumn");
    // Row 12: right answer 112, distractors 212, 312, 412.
    QTest::newRow("s = 0") << 0.1 << 1 << Answers{112, 212, 312, 412} << 1;
    QTest::newRow("s = 1") << 0.3 << 4 << Answers{212, 312, 412, 112} << 2;
    QTest::newRow("s = 2") << 0.6 << 3 << Answers{312, 412, 112, 212} << 3;
    QTest::newRow("s = 3") << 0.9 << 2 << Answers{412, 112, 212, 312} << 4;
}

void TestDrillSession::dealShowsTheRowRotated() {
    QFETCH(double, u);
    DrillSession session(numberedPool(), kPoolRows);
    ScriptedRandom random;
    random.queue({rowU(12), u});

    const Card& card = session.dealNextCard(random);

    QCOMPARE(card.row, 12);
    QCOMPARE(card.question, QStringLiteral("12 + 5"));
    QTEST(card.correctPosition, "correctPosition");
    QTEST(card.answers, "answers");
    QTEST(card.startColumn, "startColumn");
    QVERIFY(!card.answered);
    QCOMPARE(random.reseeds(), 1);
    QCOMPARE(random.remaining(), std::size_t{0});
}

void TestDrillSession::onlyTheFirstAnswerCounts_data() {
    QTest::addColumn<QList<int>>("presses"); // positions; C (3) is right
    QTest::addColumn<QList<bool>>("right");
    QTest::addColumn<QList<bool>>("counted");
    QTest::addColumn<int>("rightAnswers");
    QTest::newRow("no answer") << QList<int>{} << QList<bool>{} << QList<bool>{} << 0;
    QTest::newRow("right") << QList<int>{3} << QList<bool>{true} << QList<bool>{true} << 1;
    QTest::newRow("wrong") << QList<int>{1} << QList<bool>{false} << QList<bool>{true} << 0;
    QTest::newRow("wrong then right")
        << QList<int>{4, 3} << QList<bool>{false, true} << QList<bool>{true, false} << 0;
    QTest::newRow("right then wrong")
        << QList<int>{3, 2} << QList<bool>{true, false} << QList<bool>{true, false} << 1;
    QTest::newRow("right twice") << QList<int>{3, 3} << QList<bool>{true, true}
                                 << QList<bool>{true, false} << 1;
}

void TestDrillSession::onlyTheFirstAnswerCounts() {
    QFETCH(QList<int>, presses);
    QFETCH(QList<bool>, right);
    QFETCH(QList<bool>, counted);
    DrillSession session(numberedPool(), kPoolRows);
    ScriptedRandom random;
    random.queue({rowU(0), 0.6}); // s = 2: the right answer at C
    session.dealNextCard(random);

    for (qsizetype i = 0; i < presses.size(); ++i) {
        const AnswerOutcome outcome = session.answer(presses[i]);
        QCOMPARE(outcome.right, right[i]);
        QCOMPARE(outcome.counted, counted[i]);
    }
    QTEST(session.rightAnswers(), "rightAnswers");
    QCOMPARE(session.card().answered, !presses.isEmpty());
}

void TestDrillSession::eachCardCountsItsOwnFirstAnswer() {
    DrillSession session(numberedPool(), 3);
    ScriptedRandom random;
    random.queue({rowU(0), 0.1, rowU(1), 0.9, rowU(2), 0.6});
    session.dealNextCard(random); // right at A
    QCOMPARE(session.answer(1), (AnswerOutcome{true, true}));
    session.advance();
    session.dealNextCard(random); // right at B
    QCOMPARE(session.answer(1), (AnswerOutcome{false, true}));
    QCOMPARE(session.answer(2), (AnswerOutcome{true, false}));
    session.advance();
    session.dealNextCard(random); // right at C, left without an answer
    QCOMPARE(session.advance(), NextOutcome::SessionOver);
    QCOMPARE(session.rightAnswers(), 1);
    QCOMPARE(session.questionsAsked(), 3);
}

void TestDrillSession::sessionEndsAfterItsLastCard_data() {
    QTest::addColumn<double>("problems");
    QTest::addColumn<int>("cards");
    QTest::newRow("one card") << 1.0 << 1;
    QTest::newRow("three cards") << 3.0 << 3;
    QTest::newRow("the longest session")
        << double(kMaxProblemsPerSession) << kMaxProblemsPerSession;
}

void TestDrillSession::sessionEndsAfterItsLastCard() {
    QFETCH(double, problems);
    QFETCH(int, cards);
    DrillSession session(numberedPool(), problems);
    QCOMPARE(session.questionNumber(), 1);
    for (int card = 1; card < cards; ++card) {
        QCOMPARE(session.advance(), NextOutcome::NextCard);
        QCOMPARE(session.questionNumber(), card + 1);
    }
    QCOMPARE(session.advance(), NextOutcome::SessionOver);
    QCOMPARE(session.questionNumber(), cards + 1);
    QCOMPARE(session.questionsAsked(), cards);
}

void TestDrillSession::aSessionAsLongAsThePoolAsksEveryRowOnce() {
    DrillSession session(numberedPool(), kPoolRows);
    ScriptedRandom random;
    random.useGeneratorWhenEmpty(7);
    QList<int> dealt;
    NextOutcome next = NextOutcome::NextCard;
    while (next == NextOutcome::NextCard) {
        dealt << session.dealNextCard(random).row;
        next = session.advance();
    }
    QCOMPARE(dealt.size(), kPoolRows);
    std::sort(dealt.begin(), dealt.end());
    for (int row = 0; row < kPoolRows; ++row) {
        QCOMPARE(dealt[row], row);
        QVERIFY(session.rowAsked(row));
    }
}

// The drill shows such an error as " HERE " and its description, then ends.
void TestDrillSession::aSourceOutsideTheUnitRangeNamesNoColumn() {
    DrillSession session(numberedPool(), kPoolRows);
    ScriptedRandom random;
    random.queue({rowU(5), 1.0}); // s = 4: column 5
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, session.dealNextCard(random));
    QVERIFY(session.rowAsked(5));
}

QTEST_GUILESS_MAIN(TestDrillSession)
#include "tst_drillsession.moc"

// A practice pool holds only as many rows as there are missed problems: rows past its end are
// empty and must never be dealt.
void TestDrillSession::smallPoolRowChoice_data() {
    QTest::addColumn<Rows>("asked");
    QTest::addColumn<Draws>("draws");
    QTest::addColumn<double>("fallback");
    QTest::addColumn<int>("row");

    Draws stuck(kMaxRowDraws, 0.0);
    QTest::newRow("u just below 1 is the last of 3 rows") << Rows{} << Draws{0.999999} << 0.0 << 2;
    QTest::newRow("u = 0.5 of 3 rows is row 1") << Rows{} << Draws{0.5} << 0.0 << 1;
    QTest::newRow("a source at 1 or above still names a row of the 3")
        << Rows{} << Draws{1.5} << 0.0 << 2;
    QTest::newRow("after 100000 draws the first unasked row of the 3")
        << Rows{0, 1} << stuck << 0.0 << 2;
    QTest::newRow("the 3 rows asked: the last drawn, not an empty row past them")
        << Rows{0, 1, 2} << Draws{} << 0.5 << 1;
}

void TestDrillSession::smallPoolRowChoice() {
    QFETCH(Rows, asked);
    QFETCH(Draws, draws);
    QFETCH(double, fallback);
    ScriptedRandom random(fallback);
    for (double u : draws)
        random.queue(u);
    QTEST(chooseUnaskedRow(marked(asked), 3, random), "row");
}

void TestDrillSession::aSmallPoolDealsOnlyItsOwnRows_data() {
    QTest::addColumn<int>("rows");
    QTest::newRow("one row") << 1;
    QTest::newRow("two rows") << 2;
    QTest::newRow("seven rows") << 7;
    QTest::newRow("all rows but one") << kPoolRows - 1;
}

void TestDrillSession::aSmallPoolDealsOnlyItsOwnRows() {
    QFETCH(int, rows);
    DrillSession session(numberedPool(), rows, rows);
    ScriptedRandom random;
    random.useGeneratorWhenEmpty(11);
    QList<int> dealt;
    NextOutcome next = NextOutcome::NextCard;
    while (next == NextOutcome::NextCard && dealt.size() <= kPoolRows) {
        dealt << session.dealNextCard(random).row;
        next = session.advance();
    }
    QCOMPARE(dealt.size(), rows);
    std::sort(dealt.begin(), dealt.end());
    for (int row = 0; row < rows; ++row)
        QCOMPARE(dealt[row], row);
    QVERIFY(!session.rowAsked(rows));
}
