// A practice of missed problems: one card per distinct problem, at most the settings' count,
// each card's wrong answers drawn from its own operation and operands as for any card.

#include "ScriptedRandom.h"
#include "engine/PracticePool.h"

#include <QTest>

Q_DECLARE_METATYPE(numbrook::MissedProblem)

using namespace numbrook;
using numbrook::testing::ScriptedRandom;

namespace {

using Problems = QList<numbrook::MissedProblem>;
using Questions = QStringList;
using Numbers = QList<QList<double>>;

MissedProblem missed(Operation op, double left, double right, const char* shown = "") {
    MissedProblem p;
    p.problem = QString::fromUtf8(shown);
    p.operation = op;
    p.left = left;
    p.right = right;
    p.timesAsked = 4;
    p.timesMissed = 2;
    return p;
}

// One draw picks pattern 0 of 2 (answers below 99), one step per offset.
constexpr double kPattern0 = 0.25;
constexpr double kOneStep = 0.25;

} // namespace

class TestPracticePool : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rows_data() {
        QTest::addColumn<Problems>("problems");
        QTest::addColumn<double>("count"); // the settings' problem count
        QTest::addColumn<Questions>("questions");
        QTest::addColumn<Numbers>("numbers"); // right answer, then the three wrong ones

        const MissedProblem mul = missed(Operation::Multiplication, 7, 8, "7 X 8");
        const MissedProblem div = missed(Operation::Division, 56, 7, "56 \u00F7 7");
        const MissedProblem sub = missed(Operation::Subtraction, -3, -5, "-3 - -5");
        const MissedProblem add = missed(Operation::Addition, 3, 4, "3 + 4");

        QTest::newRow("one row for each problem")
            << Problems{mul, div} << 50.0 << Questions{"7 X 8", "56 \u00F7 7"}
            << Numbers{{56, 57, 55, 54}, {8, 9, 7, 6}};
        QTest::newRow("the most missed, up to the settings' count")
            << Problems{mul, div, add} << 2.0 << Questions{"7 X 8", "56 \u00F7 7"}
            << Numbers{{56, 57, 55, 54}, {8, 9, 7, 6}};
        QTest::newRow("a count of one asks the most missed alone")
            << Problems{div, mul} << 1.0 << Questions{"56 \u00F7 7"} << Numbers{{8, 9, 7, 6}};
        QTest::newRow("a count the settings could not hold is a full session")
            << Problems{add, mul} << 0.0 << Questions{"3 + 4", "7 X 8"}
            << Numbers{{7, 8, 6, 5}, {56, 57, 55, 54}};
        QTest::newRow("the same problem twice is one card")
            << Problems{mul, mul, add} << 50.0 << Questions{"7 X 8", "3 + 4"}
            << Numbers{{56, 57, 55, 54}, {7, 8, 6, 5}};
        QTest::newRow("negative operands as the question showed them")
            << Problems{sub} << 50.0 << Questions{"-3 - -5"} << Numbers{{2, 3, 1, 0}};
        QTest::newRow("a division by zero cannot be asked")
            << Problems{missed(Operation::Division, 5, 0), add} << 50.0 << Questions{"3 + 4"}
            << Numbers{{7, 8, 6, 5}};
        QTest::newRow("an operation that is none cannot be asked")
            << Problems{missed(static_cast<Operation>(7), 5, 2), add} << 50.0 << Questions{"3 + 4"}
            << Numbers{{7, 8, 6, 5}};
        QTest::newRow("a number that is not finite cannot be asked")
            << Problems{missed(Operation::Addition, qInf(), 2), add} << 50.0 << Questions{"3 + 4"}
            << Numbers{{7, 8, 6, 5}};
        QTest::newRow("nothing missed, nothing to ask")
            << Problems{} << 50.0 << Questions{} << Numbers{};
    }

    void rows() {
        QFETCH(Problems, problems);
        QFETCH(double, count);
        QFETCH(Questions, questions);
        QFETCH(Numbers, numbers);
        ScriptedRandom random(kOneStep);
        for (int row = 0; row < questions.size(); ++row)
            random.queue({kPattern0, kOneStep, kOneStep, kOneStep});

        const PracticePool practice = buildPracticePool(problems, count, random);
        QCOMPARE(practice.rows, questions.size());
        QCOMPARE(random.reseeds(), 1);
        for (int row = 0; row < kPoolRows; ++row) {
            const PoolRow& built = practice.pool[static_cast<std::size_t>(row)];
            if (row >= practice.rows) {
                QVERIFY2(!built.built, qPrintable(QString::number(row)));
                continue;
            }
            QCOMPARE(built.question, questions.at(row));
            QCOMPARE(QList<double>(built.numbers.begin(), built.numbers.end()), numbers.at(row));
        }
    }

    // The wrong answers follow the same patterns as any card's: answers of 99 and above may lie
    // tens and hundreds away, two steps are as far as one step twice.
    void wrongAnswersAsForAnyCard_data() {
        QTest::addColumn<MissedProblem>("problem");
        QTest::addColumn<QList<double>>("draws");
        QTest::addColumn<QList<double>>("numbers");
        QTest::newRow("two steps below 99")
            << missed(Operation::Multiplication, 7, 8) << QList<double>{kPattern0, 0.75, 0.75, 0.75}
            << QList<double>{56, 58, 54, 52};
        QTest::newRow("pattern 3 of 6 at 100: tens, one further above")
            << missed(Operation::Multiplication, 10, 10)
            << QList<double>{3.5 / 6, kOneStep, kOneStep, kOneStep}
            << QList<double>{100, 110, 120, 90};
        QTest::newRow("99 draws no pattern")
            << missed(Operation::Addition, 90, 9) << QList<double>{kOneStep, kOneStep, kOneStep}
            << QList<double>{99, 100, 98, 97};
    }

    void wrongAnswersAsForAnyCard() {
        QFETCH(MissedProblem, problem);
        QFETCH(QList<double>, draws);
        QFETCH(QList<double>, numbers);
        ScriptedRandom random(kOneStep);
        for (double u : draws)
            random.queue(u);
        const PracticePool practice = buildPracticePool({problem}, 50, random);
        QCOMPARE(practice.rows, 1);
        QCOMPARE(QList<double>(practice.pool[0].numbers.begin(), practice.pool[0].numbers.end()),
                 numbers);
        QCOMPARE(random.remaining(), std::size_t{0});
        QCOMPARE(practice.pool[0].operation, problem.operation);
        QCOMPARE(practice.pool[0].left, problem.left);
        QCOMPARE(practice.pool[0].right, problem.right);
    }

    // A problem of each operation the table lists is asked again, each as its own card: an
    // operation the practice forgot would silently drop out of every practice.
    void everyOperationOfTheTableIsPractised() {
        Problems problems;
        for (const OperationFacts& op : kAllOperations)
            problems << missed(op.operation, 12, 4);
        ScriptedRandom random(kOneStep);
        const PracticePool practice =
            buildPracticePool(problems, static_cast<double>(kPoolRows), random);
        QCOMPARE(practice.rows, int(kAllOperations.size()));
        for (std::size_t i = 0; i < kAllOperations.size(); ++i) {
            const PoolRow& row = practice.pool[i];
            QCOMPARE(row.operation, kAllOperations[i].operation);
            QCOMPARE(row.question, QStringLiteral("12") +
                                       QString::fromUtf16(kAllOperations[i].cardSign) +
                                       QStringLiteral("4"));
        }
    }
};

QTEST_APPLESS_MAIN(TestPracticePool)
#include "tst_practicepool.moc"
