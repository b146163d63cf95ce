#include "ScriptedRandom.h"
#include "engine/QuestionPool.h"

#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <random>
#include <set>

using namespace numbrook;
using numbrook::testing::ScriptedRandom;
using numbrook::testing::SeededRandom;

namespace {

using Numbers = QList<double>;
using Draws = QList<double>;

// The u that makes floor(span × u + smallest) land on value, taken from the middle of its slot.
double operandU(double value, double smallest, double largest) {
    return (value - smallest + 0.5) / (largest - smallest + 1);
}
// The middle of the operation's slot, by its place in the table.
double operationU(Operation op) {
    for (std::size_t i = 0; i < kAllOperations.size(); ++i)
        if (kAllOperations[i].operation == op)
            return (static_cast<double>(i) + 0.5) / static_cast<double>(kAllOperations.size());
    return -1;
}
double patternU(int pattern, int choices) {
    return (pattern + 0.5) / choices;
}
constexpr double kSingleStep = 0.25; // offset of one step
constexpr double kDoubleStep = 0.75; // offset of two steps

struct Operands {
    double a = 0;
    double b = 0;
    QString sign;
};

Operands splitQuestion(const QString& question) {
    static const QRegularExpression shape(QStringLiteral("^(-?\\d+)( [+\\-X\u00F7] )(-?\\d+)$"));
    const auto match = shape.match(question);
    if (!match.hasMatch())
        return {0, 0, {}};
    return {match.captured(1).toDouble(), match.captured(3).toDouble(), match.captured(2)};
}

} // namespace

class TestQuestionPool : public QObject {
    Q_OBJECT

private:
    // Every pool shows its numbers plainly and keeps its four answers apart.
    void verifyRowShape(const PoolRow& row) {
        QVERIFY2(row.built, qPrintable(row.question));
        QVERIFY2(splitQuestion(row.question).sign.size() == 3, qPrintable(row.question));
        QVERIFY2(!row.question.contains(QRegularExpression(QStringLiteral("-0(?!\\d)"))),
                 qPrintable(row.question));
        const std::set<double> distinct(row.numbers.begin(), row.numbers.end());
        QCOMPARE(distinct.size(), std::size_t{4});
        QVERIFY(row.column(2) > row.correctAnswer());
        for (double n : row.numbers) {
            QCOMPARE(n, std::floor(n));
            QVERIFY(!(n == 0 && std::signbit(n)));
        }
    }

private Q_SLOTS:
    void firstRow_data() {
        QTest::addColumn<double>("smallest");
        QTest::addColumn<double>("largest");
        QTest::addColumn<int>("selectedOp"); // the one operation ticked
        QTest::addColumn<Draws>("draws");
        QTest::addColumn<QString>("question");
        QTest::addColumn<Numbers>("numbers");

        const auto u = [](double v) { return operandU(v, 1, 9); };
        const auto add = operationU(Operation::Addition);
        const auto sub = operationU(Operation::Subtraction);
        const auto mul = operationU(Operation::Multiplication);
        const auto div = operationU(Operation::Division);
        const double p0 = patternU(0, 2);
        const double s = kSingleStep;
        const double d = kDoubleStep;

        QTest::newRow("addition") << 1.0 << 9.0 << 1 << Draws{u(3), u(5), add, p0, s, d, s}
                                  << "3 + 5" << Numbers{8, 9, 6, 5};
        QTest::newRow("subtraction swaps to stay positive")
            << 1.0 << 9.0 << 2 << Draws{u(3), u(8), sub, p0, s, s, s} << "8 - 3"
            << Numbers{5, 6, 4, 3};
        QTest::newRow("subtraction of a negative")
            << -9.0 << 9.0 << 2 << Draws{operandU(-3, -9, 9), operandU(5, -9, 9), sub, p0, s, s, s}
            << "5 - -3" << Numbers{8, 9, 7, 6};
        QTest::newRow("multiplication") << 1.0 << 9.0 << 3 << Draws{u(4), u(7), mul, p0, d, d, d}
                                        << "4 X 7" << Numbers{28, 30, 26, 24};
        QTest::newRow("division multiplies back")
            << 1.0 << 9.0 << 4 << Draws{u(4), u(7), div, p0, s, s, s}
            << QString::fromUtf8("28 \u00F7 7") << Numbers{4, 5, 3, 2};
        QTest::newRow("a one becomes two") << 1.0 << 9.0 << 1 << Draws{u(1), u(1), add, p0, s, s, s}
                                           << "2 + 2" << Numbers{4, 5, 3, 2};

        const auto z = [](double v) { return operandU(v, 0, 9); };
        QTest::newRow("a zero draw is drawn again")
            << 0.0 << 9.0 << 1 << Draws{z(0), z(5), z(0), z(0), z(6), add, p0, s, s, s} << "5 + 6"
            << Numbers{11, 12, 10, 9};
        QTest::newRow("the third draw is final")
            << 0.0 << 9.0 << 3 << Draws{z(0), z(0), z(0), z(6), mul, p0, s, s, s} << "0 X 6"
            << Numbers{0, 1, -1, -2};
        QTest::newRow("zero divisor becomes two")
            << 0.0 << 9.0 << 4 << Draws{z(6), z(0), z(0), z(0), div, p0, s, s, s}
            << QString::fromUtf8("12 \u00F7 2") << Numbers{6, 7, 5, 4};
        QTest::newRow("zero divisor in the range 0..0")
            << 0.0 << 0.0 << 4 << Draws{0, 0, 0, 0, 0, 0, div, p0, s, s, s}
            << QString::fromUtf8("0 \u00F7 2") << Numbers{0, 1, -1, -2};
        QTest::newRow("zero divided by a negative reads 0")
            << -9.0 << 9.0 << 4 << Draws{operandU(0, -9, 9),
                                         operandU(0, -9, 9),
                                         operandU(0, -9, 9),
                                         operandU(-3, -9, 9),
                                         div,
                                         p0,
                                         s,
                                         s,
                                         s}
            << QString::fromUtf8("0 \u00F7 -3") << Numbers{0, 1, -1, -2};
        QTest::newRow("smallest above largest: u = 0 gives smallest")
            << 9.0 << 3.0 << 1 << Draws{0.0, 0.5, add, p0, s, s, s} << "9 + 6"
            << Numbers{15, 16, 14, 13};
        QTest::newRow("smallest above largest: u near 1 gives largest + 1")
            << 9.0 << 3.0 << 1 << Draws{0.999, 0.2, add, p0, s, s, s} << "4 + 8"
            << Numbers{12, 13, 11, 10};

        const auto w = [](double v) { return operandU(v, 1, 100); };
        QTest::newRow("99 uses pattern 0 without a draw")
            << 1.0 << 100.0 << 3 << Draws{w(9), w(11), mul, d, s, d} << "9 X 11"
            << Numbers{99, 101, 98, 96};
        QTest::newRow("98 pattern 1")
            << 1.0 << 100.0 << 1 << Draws{w(49), w(49), add, patternU(1, 2), s, d, s} << "49 + 49"
            << Numbers{98, 99, 96, 100};
        QTest::newRow("98 stays in patterns 0 and 1")
            << 1.0 << 100.0 << 1 << Draws{w(49), w(49), add, 0.99, s, d, s} << "49 + 49"
            << Numbers{98, 99, 96, 100};

        const Numbers patterns100[] = {
            {100, 101, 98, 97},  {100, 101, 98, 102},    {100, 110, 80, 70},
            {100, 110, 130, 90}, {100, 200, -100, -200}, {100, 200, -100, 300},
        };
        for (int p = 0; p < 6; ++p) {
            QTest::addRow("100 pattern %d", p)
                << 1.0 << 100.0 << 1 << Draws{w(50), w(50), add, patternU(p, 6), s, d, s}
                << "50 + 50" << patterns100[p];
        }
    }

    void firstRow() {
        QFETCH(double, smallest);
        QFETCH(double, largest);
        QFETCH(int, selectedOp);
        QFETCH(Draws, draws);
        QFETCH(QString, question);
        QFETCH(Numbers, numbers);

        ScriptedRandom random(operationU(static_cast<Operation>(selectedOp)));
        for (double v : draws)
            random.queue(v);

        const PoolBuild build =
            buildQuestionPool({static_cast<Operation>(selectedOp)}, smallest, largest, random);
        QVERIFY(build.ok);
        const PoolRow& row = build.pool[0];
        QCOMPARE(row.question, question);
        QCOMPARE(Numbers(row.numbers.begin(), row.numbers.end()), numbers);
        verifyRowShape(row);
    }

    // A row keeps its problem as the question shows it, so the history can ask it again.
    void rowKeepsItsProblem_data() {
        QTest::addColumn<int>("selectedOp");
        QTest::addColumn<Draws>("draws");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");

        const auto u = [](double v) { return operandU(v, 1, 9); };
        const double p0 = patternU(0, 2);
        const double s = kSingleStep;
        QTest::newRow("addition") << 1
                                  << Draws{u(3), u(5), operationU(Operation::Addition), p0, s, s, s}
                                  << 3.0 << 5.0;
        QTest::newRow("subtraction as swapped")
            << 2 << Draws{u(3), u(8), operationU(Operation::Subtraction), p0, s, s, s} << 8.0
            << 3.0;
        QTest::newRow("division as the dividend shown")
            << 4 << Draws{u(4), u(7), operationU(Operation::Division), p0, s, s, s} << 28.0 << 7.0;
    }

    void rowKeepsItsProblem() {
        QFETCH(int, selectedOp);
        QFETCH(Draws, draws);
        QFETCH(double, left);
        QFETCH(double, right);

        ScriptedRandom random(operationU(static_cast<Operation>(selectedOp)));
        for (double v : draws)
            random.queue(v);
        const PoolBuild build =
            buildQuestionPool({static_cast<Operation>(selectedOp)}, 1, 9, random);
        QVERIFY(build.ok);
        QCOMPARE(static_cast<int>(build.pool[0].operation), selectedOp);
        QCOMPARE(build.pool[0].left, left);
        QCOMPARE(build.pool[0].right, right);
    }

    void operationIsDrawnUntilSelected() {
        ScriptedRandom random(operationU(Operation::Division));
        const auto u = [](double v) { return operandU(v, 1, 9); };
        random.queue({u(6), u(3), operationU(Operation::Addition),
                      operationU(Operation::Multiplication), operationU(Operation::Subtraction),
                      patternU(0, 2), kSingleStep, kSingleStep, kSingleStep});

        const PoolBuild build =
            buildQuestionPool({Operation::Subtraction, Operation::Division}, 1, 9, random);
        QVERIFY(build.ok);
        QCOMPARE(build.pool[0].question, QStringLiteral("6 - 3"));
        QCOMPARE(build.pool[0].correctAnswer(), 3.0);
    }

    void wholePool_data() {
        QTest::addColumn<double>("smallest");
        QTest::addColumn<double>("largest");
        QTest::addColumn<QList<int>>("ops");
        QTest::addColumn<double>("lowestOperand");
        QTest::addColumn<double>("highestOperand");

        QTest::newRow("defaults, all operations")
            << 1.0 << 9.0 << QList<int>{1, 2, 3, 4} << 2.0 << 9.0;
        QTest::newRow("one to one") << 1.0 << 1.0 << QList<int>{1} << 2.0 << 2.0;
        QTest::newRow("zero to zero") << 0.0 << 0.0 << QList<int>{1, 2, 3, 4} << 0.0 << 0.0;
        QTest::newRow("minus one to one") << -1.0 << 1.0 << QList<int>{1, 2, 3, 4} << -1.0 << 2.0;
        QTest::newRow("only division") << -999.0 << 999.0 << QList<int>{4} << -999.0 << 999.0;
        QTest::newRow("hand-edited wide range")
            << 0.0 << 2000.0 << QList<int>{1, 3} << 0.0 << 2000.0;
    }

    // Over whole pools from a reproducible generator: the operations ticked and no other, the
    // operands inside the range (the dividend is a product), and answers that add up.
    void wholePool() {
        QFETCH(double, smallest);
        QFETCH(double, largest);
        QFETCH(QList<int>, ops);
        QFETCH(double, lowestOperand);
        QFETCH(double, highestOperand);

        OperationSet operations;
        for (int op : ops)
            operations.add(static_cast<Operation>(op));

        for (unsigned seed = 1; seed <= 20; ++seed) {
            SeededRandom random(seed);
            const PoolBuild build = buildQuestionPool(operations, smallest, largest, random);
            QVERIFY(build.ok);
            for (const PoolRow& row : build.pool) {
                verifyRowShape(row);
                if (QTest::currentTestFailed())
                    return;
                const Operands q = splitQuestion(row.question);
                const double c = row.correctAnswer();
                double first = q.a;
                int op = 0;
                if (q.sign == QLatin1String(" + ")) {
                    op = 1;
                    QCOMPARE(q.a + q.b, c);
                } else if (q.sign == QLatin1String(" - ")) {
                    op = 2;
                    QCOMPARE(q.a - q.b, c);
                    QVERIFY(c >= 0);
                } else if (q.sign == QLatin1String(" X ")) {
                    op = 3;
                    QCOMPARE(q.a * q.b, c);
                } else {
                    op = 4;
                    QVERIFY2(q.b != 0, qPrintable(row.question));
                    QCOMPARE(q.b * c, q.a);
                    first = c;
                }
                QVERIFY2(ops.contains(op), qPrintable(row.question));
                for (double operand : {first, q.b}) {
                    const bool inRange = operand >= lowestOperand && operand <= highestOperand;
                    // The divisor 2 that replaces a zero may lie outside a narrow range.
                    const bool replacedDivisor = op == 4 && operand == q.b && operand == 2;
                    QVERIFY2(inRange || replacedDivisor, qPrintable(row.question));
                    QVERIFY2(operand != 1, qPrintable(row.question));
                }
            }
        }
    }

    void zeroRangeRows() {
        SeededRandom random(7);
        const PoolBuild build = buildQuestionPool({Operation::Addition, Operation::Subtraction,
                                                   Operation::Multiplication, Operation::Division},
                                                  0, 0, random);
        QVERIFY(build.ok);
        const QStringList allowed = {QStringLiteral("0 + 0"), QStringLiteral("0 - 0"),
                                     QStringLiteral("0 X 0"), QString::fromUtf8("0 \u00F7 2")};
        for (const PoolRow& row : build.pool) {
            QVERIFY2(allowed.contains(row.question), qPrintable(row.question));
            QCOMPARE(row.correctAnswer(), 0.0);
        }
    }

    // Every build reseeds once, before its first draw, and starts from empty rows.
    void buildReseedsAndReplacesEveryRow() {
        SeededRandom first(3);
        QVERIFY(buildQuestionPool({Operation::Addition}, 1, 9, first).ok);

        ScriptedRandom second(0.5);
        const PoolBuild build = buildQuestionPool({Operation::Multiplication}, 20, 30, second);
        QVERIFY(build.ok);
        QCOMPARE(second.reseeds(), 1);
        for (const PoolRow& row : build.pool)
            QCOMPARE(row.question, QStringLiteral("25 X 25"));
    }

    void noOperationSelectedIsRefused() {
        ScriptedRandom random;
        const PoolBuild build = buildQuestionPool({}, 1, 9, random);

        QVERIFY(!build.ok);
        QCOMPARE(build.errorDescription, QStringLiteral("No operation is selected."));
        QCOMPARE(random.reseeds(), 0);
        QCOMPARE(random.draws(), 0);
        for (const PoolRow& row : build.pool)
            QVERIFY(!row.built);
    }

    // A generator stuck on one value never names Division; the build must end, not spin.
    void stuckRandomSourceEndsTheBuild() {
        ScriptedRandom random(0.0);
        const PoolBuild build = buildQuestionPool({Operation::Division}, 1, 9, random);
        QVERIFY(!build.ok);
        QCOMPARE(build.errorDescription,
                 QStringLiteral("The random number source gave no selected operation."));
        QVERIFY(!build.pool[0].built);
    }
};

QTEST_GUILESS_MAIN(TestQuestionPool)
#include "tst_questionpool.moc"
