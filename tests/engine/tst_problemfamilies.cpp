// The families of problems the class view counts by: each problem in the first family of its
// operation that fits, by hand-worked problems at every boundary the families draw.

#include "engine/Operations.h"
#include "engine/ProblemFamilies.h"

#include <QTest>

using namespace numbrook;

// QTest keeps each column value in a QVariant, so the enum has to be a registered metatype before
// addColumn and QFETCH can carry it. The macro must stand at global scope, outside the namespace.
Q_DECLARE_METATYPE(numbrook::Operation)

class TestProblemFamilies : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachProblemInItsFamily_data() {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<QString>("family");
        // Fills a row in column order. The family goes through fromUtf8 because the division names
        // hold ÷, which is not ASCII.
        const auto add = [](const char* row, Operation operation, double left, double right,
                            const char* family) {
            QTest::newRow(row) << operation << left << right << QString::fromUtf8(family);
        };
        using enum Operation;
        // The units carry here too (8 + 5 = 13), but the sum 23 is above 20, so size decides
        // before the carry does.
        add("18+5", Addition, 18, 5, "+ bigger numbers");
        add("8+7", Addition, 8, 7, "+ crossing ten");
        add("4+6 sum 10", Addition, 4, 6, "+ within 10");
        add("5+6 sum 11, carried", Addition, 5, 6, "+ crossing ten");
        add("12+7 no carry", Addition, 12, 7, "+ within 20 without crossing ten");
        add("10+10 sum 20, no carry", Addition, 10, 10, "+ within 20 without crossing ten");
        // Same sum as 10+10 but another family: the units 1 + 9 make 10 and carry, while 0 + 0 do
        // not.
        add("11+9 sum 20, carried", Addition, 11, 9, "+ crossing ten");
        add("12+9 sum 21", Addition, 12, 9, "+ bigger numbers");
        add("0+0", Addition, 0, 0, "+ within 10");
        add("-2+5", Addition, -2, 5, "+ negative numbers");
        add("3+-5 answer below 0", Addition, 3, -5, "+ negative numbers");

        add("3-5", Subtraction, 3, 5, "- negative numbers");
        add("14-3", Subtraction, 14, 3, "- within 20 without crossing ten");
        // The units 0 - 3 would need a borrow, yet a first number of 10 still counts as within 10.
        // From 11 to 20 the borrow decides, as 20-5 and 20-0 show.
        add("10-3 first 10", Subtraction, 10, 3, "- within 10");
        add("11-1 first 11, no borrow", Subtraction, 11, 1, "- within 20 without crossing ten");
        add("15-7 borrow", Subtraction, 15, 7, "- crossing ten");
        add("20-5 first 20, borrow", Subtraction, 20, 5, "- crossing ten");
        add("20-0 first 20, no borrow", Subtraction, 20, 0, "- within 20 without crossing ten");
        add("21-1 first 21", Subtraction, 21, 1, "- bigger numbers");
        add("5-5 answer 0", Subtraction, 5, 5, "- within 10");

        add("1x7", Multiplication, 1, 7, "x0 and x1");
        add("0x13 zero before bigger", Multiplication, 0, 13, "x0 and x1");
        add("13x1", Multiplication, 13, 1, "x0 and x1");
        add("3x7", Multiplication, 3, 7, "x7");
        // The larger factor names the family whichever side it stands on, so 3x7 and 7x3 meet in
        // x7.
        add("7x3 larger factor first", Multiplication, 7, 3, "x7");
        add("2x2", Multiplication, 2, 2, "x2");
        add("12x12", Multiplication, 12, 12, "x12");
        add("12x13", Multiplication, 12, 13, "x bigger numbers");
        add("13x5", Multiplication, 13, 5, "x bigger numbers");
        add("-1x5", Multiplication, -1, 5, "x negative numbers");

        add("7/1", Division, 7, 1, "÷1");
        add("24/2 quotient 12", Division, 24, 2, "÷2");
        // A small divisor is not enough: 24/2 gives 12 and stays in ÷2, while 26/2 gives 13 and
        // leaves it.
        add("26/2 quotient 13", Division, 26, 2, "÷ bigger numbers");
        add("144/12", Division, 144, 12, "÷12");
        add("26/13 divisor 13", Division, 26, 13, "÷ bigger numbers");
        add("0/5", Division, 0, 5, "÷5");
        add("-6/3", Division, -6, 3, "÷ negative numbers");
        // No quotient exists here, but the problem must still land in a family instead of coming
        // back as -1.
        add("5/0 kept from an old history", Division, 5, 0, "÷ bigger numbers");
    }
    void eachProblemInItsFamily() {
        QFETCH(Operation, operation);
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(QString, family);
        const int place = familyOf(operation, left, right);
        // familyOf returns an index into problemFamilies(), or -1 for none. This check has to
        // precede the cast, because -1 as size_t would index far past the end.
        QVERIFY(place >= 0);
        const ProblemFamily& found = problemFamilies()[static_cast<std::size_t>(place)];
        QCOMPARE(found.operation, operation);
        QCOMPARE(familyName(found), family);
    }

    // Every operation of the operation table ends on a family that takes whatever is left, so
    // a problem never falls outside; and no two families share a name a teacher would read.
    void everyOperationHasFamiliesAndTheirNamesDiffer() {
        QStringList names;
        for (const OperationFacts& facts : kAllOperations) {
            QVERIFY(familyOf(facts.operation, 999, 998) >= 0);
            QVERIFY(familyOf(facts.operation, -999, 7) >= 0);
        }
        for (const ProblemFamily& family : problemFamilies()) {
            // Comparing each name with the ones collected before it covers every pair by the end
            // of the loop.
            QVERIFY2(!names.contains(familyName(family)), family.name);
            names << familyName(family);
        }
        // A value that is no operation gets -1, the result the other test checks for before
        // indexing.
        QCOMPARE(familyOf(static_cast<Operation>(9), 1, 1), -1);
    }
};

QTEST_GUILESS_MAIN(TestProblemFamilies)
#include "tst_problemfamilies.moc"
