// The table of operations: what each one stores in the history, shows on the card, writes in
// the export and names its tick box, as the screens and files already hold them; and that the
// pool draws every operation the table lists.

#include "ScriptedRandom.h"
#include "engine/Operations.h"
#include "engine/QuestionPool.h"

#include <QSet>
#include <QTest>
#include <random>

using namespace numbrook;
using numbrook::testing::ScriptedRandom;
using numbrook::testing::SeededRandom;

// The class checks the operations table against literal values, so a changed code, sign or word in
// the table fails here even when the rest of the program still agrees with itself. Two tests read
// their rows from the _data function of the same name; the others walk the table directly and so
// cover an added operation without a new row.
class TestOperations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // In the rows below the code is the place plus one. Multiplication has two signs that differ
    // in case: a lowercase "x" is stored, while the card shows a capital "X".
    void everyOperationAsStoredAndShown_data() {
        QTest::addColumn<int>("place"); // the box's place on the screen, from the top
        QTest::addColumn<int>("code");  // on each card in the history
        QTest::addColumn<QString>("storedSign");
        QTest::addColumn<QString>("cardSign");
        QTest::addColumn<QString>("csvWord");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<QString>("question");
        QTest::addColumn<double>("answer");

        // The card sign carries its own blanks, so the question is simply left, sign, right: "7",
        // " + " and "5" make "7 + 5".
        QTest::newRow("addition") << 0 << 1 << "+"
                                  << " + "
                                  << "addition"
                                  << "Addition"
                                  << "Check3D1" << 7.0 << 5.0 << "7 + 5" << 12.0;
        QTest::newRow("subtraction") << 1 << 2 << "-"
                                     << " - "
                                     << "subtraction"
                                     << "Subtraction"
                                     << "Check3D2" << 7.0 << 5.0 << "7 - 5" << 2.0;
        QTest::newRow("multiplication") << 2 << 3 << "x"
                                        << " X "
                                        << "multiplication"
                                        << "Multiplication"
                                        << "Check3D3" << 7.0 << 5.0 << "7 X 5" << 35.0;
        // Division takes 35 as its left operand so that the quotient, 35 / 5 = 7, is whole and
        // compares exactly as a double.
        QTest::newRow("division") << 3 << 4 << "/"
                                  << " \u00F7 "
                                  << "division"
                                  << "Division"
                                  << "Check3D4" << 35.0 << 5.0 << "35 \u00F7 5" << 7.0;
    }

    void everyOperationAsStoredAndShown() {
        QFETCH(int, place);
        QFETCH(int, code);
        QFETCH(QString, storedSign);
        QFETCH(QString, cardSign);
        QFETCH(QString, csvWord);
        QFETCH(QString, caption);
        QFETCH(QString, boxName);
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(QString, question);
        QFETCH(double, answer);

        // The bound is checked before the table is indexed. A negative place would fail too, since
        // the cast turns it into a very large unsigned number.
        QVERIFY(static_cast<std::size_t>(place) < kAllOperations.size());
        const OperationFacts& op = kAllOperations[static_cast<std::size_t>(place)];
        QCOMPARE(op.code(), code);
        QCOMPARE(QString(QLatin1Char(op.storedSign)), storedSign);
        QCOMPARE(QString::fromUtf16(op.cardSign), cardSign);
        QCOMPARE(QString::fromLatin1(op.csvWord), csvWord);
        QCOMPARE(QString::fromUtf8(op.caption), caption);
        QCOMPARE(QString::fromLatin1(op.boxName), boxName);

        // Found again from what the history holds.
        QCOMPARE(operationOfCode(code), &op);
        // Both lookups are compared by address, so they must return the entry inside
        // kAllOperations itself; a pointer to an equal copy would fail.
        QCOMPARE(operationOfSign(storedSign.at(0)), &op);

        // No draws are queued because the wrong answers do not matter here: just the question, the
        // right answer and the operation are compared.
        ScriptedRandom random(0.25);
        const PoolRow row = problemRow(op, left, right, random);
        QCOMPARE(row.question, question);
        QCOMPARE(row.correctAnswer(), answer);
        QCOMPARE(row.operation, op.operation);
    }

    // Codes and signs that name no operation are never read as one, least of all as addition.
    void codesOfNoOperation_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("signs");
        QTest::addColumn<QString>("unknown");
        // The known "+" comes first, so the search has to go past it to report the "%".
        QTest::newRow("zero, a sign of none") << 0 << "+%"
                                              << "%";
        // Codes start at 1, so size() is still a valid code and size() + 1 is the first beyond the
        // end: 5 for the four operations above.
        QTest::newRow("one past the last, a blank") << int(kAllOperations.size()) + 1 << "x /"
                                                    << " ";
        // The sign lookup is case-sensitive: the capital "X" of the card is not the stored "x" and
        // must be reported as unknown.
        QTest::newRow("negative, the multiplication's card sign") << -1 << "X"
                                                                  << "X";
        // The empty string in the last column means that no unknown sign is expected.
        QTest::newRow("large, every sign known") << 999 << "+-x/"
                                                 << "";
    }

    void codesOfNoOperation() {
        QFETCH(int, code);
        QFETCH(QString, signs);
        QFETCH(QString, unknown);
        QCOMPARE(operationOfCode(code), nullptr);
        OperationSet every;
        // The set is filled with every operation first, so a code it does not contain is missing
        // because it names no operation, not because a box was left unticked.
        for (const OperationFacts& op : kAllOperations)
            every.add(op.operation);
        QVERIFY(!every.contains(code));
        const QChar found = unknownSign(signs);
        // A null QChar stands for "nothing unknown". It is turned into an empty string by hand,
        // because QString(QChar()) would be one character long and never equal the empty string.
        QCOMPARE(found.isNull() ? QString() : QString(found), unknown);
    }

    void theLineNamesTheCodeAndTheSession() {
        const QString line = unknownOperationLine(QStringLiteral("session-7"), QStringLiteral("%"));
        QVERIFY2(line.contains(QLatin1String("session-7")), qPrintable(line));
        QVERIFY2(line.contains(QLatin1String("\"%\"")), qPrintable(line));
        // The message has to stay on one line, so a line break anywhere in it fails.
        QVERIFY(!line.contains(QLatin1Char('\n')));
    }

    // With every box ticked, each operation of the table turns up in a pool, and only they do.
    void aPoolDrawsEveryOperationOfTheTable() {
        OperationSet every;
        for (const OperationFacts& op : kAllOperations)
            every.add(op.operation);
        QSet<int> drawn;
        // The codes are collected over five pools, so no single pool has to hold every operation.
        // The fixed seeds 1 to 5 keep the draws the same from run to run.
        for (unsigned seed = 1; seed <= 5; ++seed) {
            SeededRandom random(seed);
            const PoolBuild build = buildQuestionPool(every, 1, 9, random);
            QVERIFY(build.ok);
            for (const PoolRow& row : build.pool) {
                const OperationFacts* op = operationOfCode(static_cast<int>(row.operation));
                // QVERIFY leaves the test function on failure, so the pointer is not dereferenced
                // below when the lookup found nothing.
                QVERIFY(op);
                // The search includes the blanks of the card sign, so the minus of a negative
                // operand does not pass for a subtraction.
                QVERIFY2(row.question.contains(QString::fromUtf16(op->cardSign)),
                         qPrintable(row.question));
                drawn.insert(op->code());
            }
        }
        // Every code collected came from the table, so equal counts mean that none of its
        // operations is left out.
        QCOMPARE(drawn.size(), int(kAllOperations.size()));
    }

    // The operation-choice screen has one box per operation, in the table's order, the first
    // ticked; the buttons come after the last box.
    void theChoiceScreenHasABoxPerOperation() {
        const WindowPlan& plan = operationChoiceLayout();
        int lastBottom = 0;
        for (std::size_t i = 0; i < kAllOperations.size(); ++i) {
            const ControlPlan& box =
                controlPlan(plan, QString::fromLatin1(kAllOperations[i].boxName));
            QCOMPARE(box.kind, ControlKind::Check3D);
            QCOMPARE(box.text, QString::fromUtf8(kAllOperations[i].caption));
            QCOMPARE(box.checked, i == 0);
            // This checks the order down the screen and leaves room for overlap: after a box that
            // ends at 65, one 25 high may start at 40 or lower down.
            QVERIFY(box.top >= lastBottom - box.height);
            lastBottom = box.top + box.height;
        }
        // The button may start up to 15 above the bottom edge of the last box, for instance at 185
        // when that box ends at 200.
        QVERIFY(controlPlan(plan, QStringLiteral("Command1")).top >= lastBottom - 15);
        QVERIFY(plan.clientHeight >= controlPlan(plan, QStringLiteral("Command2")).top);
    }
};

QTEST_APPLESS_MAIN(TestOperations)
#include "tst_operations.moc"
