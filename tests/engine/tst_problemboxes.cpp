// Boxes per problem from a pupil's first answers: hand-worked histories with their dates, in a
// time zone an hour off UTC so that a local day and a UTC day tell apart.

#include "engine/ProblemBoxes.h"

#include <QTest>

// Needed for test columns that hold lists of FirstAnswer; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(numbrook::FirstAnswer)

using namespace numbrook;

namespace {

using Answers = QList<FirstAnswer>;

// The "Z" at the end of the text makes the result a UTC time, whatever zone the test runs in.
QDateTime utc(const char* text) {
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// The text must be three parts with single blanks between them, or the indexing below fails. Any
// sign other than "+" or "-" is taken as multiplication, so a division cannot be written this way.
FirstAnswer answer(const char* problem, bool correct, const char* whenUtc) {
    // "3 + 3", "3 - 3", "7 X 8": the text names the operation and its operands.
    const QStringList parts = QString::fromUtf8(problem).split(QLatin1Char(' '));
    FirstAnswer a;
    a.problem = QString::fromUtf8(problem);
    a.operation = parts.at(1) == QLatin1String("+")   ? Operation::Addition
                  : parts.at(1) == QLatin1String("-") ? Operation::Subtraction
                                                      : Operation::Multiplication;
    a.left = parts.at(0).toDouble();
    a.right = parts.at(2).toDouble();
    a.correct = correct;
    a.when = utc(whenUtc);
    return a;
}

FirstAnswer right(const char* problem, const char* whenUtc) {
    return answer(problem, true, whenUtc);
}
FirstAnswer wrong(const char* problem, const char* whenUtc) {
    return answer(problem, false, whenUtc);
}

// The texts are sorted so that the comparison does not depend on the order deriveBoxes returns;
// the order that matters, that of the due problems, is compared separately.
QStringList boxesOf(const QList<ProblemBox>& boxes) {
    QStringList shown;
    for (const ProblemBox& box : boxes)
        shown << QStringLiteral("%1=%2").arg(box.problem).arg(box.box);
    shown.sort();
    return shown;
}

} // namespace

// Each history is a list of first answers run through deriveBoxes, and its result goes to
// dueProblems, countBoxes and nextDue. The current time is passed in, so the clock of the machine
// plays no part.
class TestProblemBoxes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The zone comes from the environment the test runs in. In UTC the date here would still be
    // the 3rd; when this check fails, QTest runs none of the tests below, whose expected times
    // would all be off.
    void initTestCase() {
        // Europe/Berlin: UTC+1 in winter; 23:30 UTC is already the next local day.
        QCOMPARE(utc("2027-01-03T23:30:00Z").toLocalTime().date(), QDate(2027, 1, 4));
    }

    // The rows rest on these rules: a miss puts a problem in box 1, due from that moment, and a
    // right answer moves it up one box, at most once per local day and no higher than box 5. Boxes
    // 2 to 5 wait 1, 3, 7 and 14 days, counted from the local day of the last answer to local
    // midnight.
    void histories_data() {
        QTest::addColumn<Answers>("answers");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("boxes"); // problem=box, by text
        QTest::addColumn<QStringList>("due");   // in the order a practice asks them
        // The due count overlaps the other two: a learnt problem that has fallen due again gives
        // 1, 0, 1, so the three do not add up to the number of boxes.
        QTest::addColumn<QList<int>>("counts"); // learnt, learning, due
        QTest::addColumn<QDateTime>("nextDue"); // invalid: no box

        // A problem enters the boxes with its first miss, so right answers alone leave every list
        // empty and no next due time.
        QTest::newRow("right answers alone give no box")
            << Answers{right("3 + 3", "2027-01-01T09:00:00Z"),
                       right("3 + 3", "2027-01-02T09:00:00Z")}
            << utc("2027-01-10T09:00:00Z") << QStringList{} << QStringList{} << QList<int>{0, 0, 0}
            << QDateTime();
        // The right answer before the miss earns nothing. Box 1 has no wait, so the due time is
        // the moment of the miss, 09:00, and not a midnight.
        QTest::newRow("a miss is box 1, due at once")
            << Answers{right("3 + 3", "2027-01-01T09:00:00Z"),
                       wrong("3 + 3", "2027-01-03T09:00:00Z")}
            << utc("2027-01-03T09:00:00Z") << QStringList{"3 + 3=1"} << QStringList{"3 + 3"}
            << QList<int>{0, 1, 1} << utc("2027-01-03T09:00:00Z");
        // Box 2 waits one day: due at local midnight, 23:00 UTC.
        QTest::newRow("two right answers the same day are one step")
            << Answers{wrong("3 + 3", "2027-01-03T08:00:00Z"),
                       right("3 + 3", "2027-01-03T10:00:00Z"),
                       right("3 + 3", "2027-01-03T15:00:00Z")}
            << utc("2027-01-03T22:59:00Z") << QStringList{"3 + 3=2"} << QStringList{}
            << QList<int>{0, 1, 0} << utc("2027-01-03T23:00:00Z");
        // Now equals the due time exactly, which already counts as due; the row above stops a
        // minute earlier and has nothing due.
        QTest::newRow("box 2 is due the next local day")
            << Answers{wrong("3 + 3", "2027-01-03T08:00:00Z"),
                       right("3 + 3", "2027-01-03T10:00:00Z")}
            << utc("2027-01-03T23:00:00Z") << QStringList{"3 + 3=2"} << QStringList{"3 + 3"}
            << QList<int>{0, 1, 1} << utc("2027-01-03T23:00:00Z");
        // 22:30 and 23:30 UTC are 23:30 on the 3rd and 00:30 on the 4th here: two steps, box 3,
        // asked last on the 4th, due three days on at local midnight.
        QTest::newRow("the day is the local calendar day")
            << Answers{wrong("3 - 3", "2027-01-02T12:00:00Z"),
                       right("3 - 3", "2027-01-03T22:30:00Z"),
                       right("3 - 3", "2027-01-03T23:30:00Z")}
            << utc("2027-01-06T22:59:00Z") << QStringList{"3 - 3=3"} << QStringList{}
            << QList<int>{0, 1, 0} << utc("2027-01-06T23:00:00Z");
        // The right answers on the 2nd, 5th and 12th climb to boxes 2, 3 and 4, and the miss on
        // the 19th drops the problem straight to box 1 instead of one box down.
        QTest::newRow("a miss after box 4 is box 1 again")
            << Answers{wrong("7 X 8", "2027-01-01T09:00:00Z"),
                       right("7 X 8", "2027-01-02T09:00:00Z"),
                       right("7 X 8", "2027-01-05T09:00:00Z"),
                       right("7 X 8", "2027-01-12T09:00:00Z"),
                       wrong("7 X 8", "2027-01-19T09:00:00Z")}
            << utc("2027-01-19T10:00:00Z") << QStringList{"7 X 8=1"} << QStringList{"7 X 8"}
            << QList<int>{0, 1, 1} << utc("2027-01-19T09:00:00Z");
        // Last asked on the 12th, plus seven days, is the 19th at local midnight, 23:00 UTC on the
        // 18th. Now is one minute short of that.
        QTest::newRow("box 4 waits seven days")
            << Answers{wrong("7 X 8", "2027-01-01T09:00:00Z"),
                       right("7 X 8", "2027-01-02T09:00:00Z"),
                       right("7 X 8", "2027-01-05T09:00:00Z"),
                       right("7 X 8", "2027-01-12T09:00:00Z")}
            << utc("2027-01-18T22:59:00Z") << QStringList{"7 X 8=4"} << QStringList{}
            << QList<int>{0, 1, 0} << utc("2027-01-18T23:00:00Z");
        // Right on four days after the miss: learnt, due again fourteen days after the last.
        QTest::newRow("learnt after right answers on four days, and no further")
            << Answers{wrong("7 X 8", "2027-01-01T09:00:00Z"),
                       right("7 X 8", "2027-01-02T09:00:00Z"),
                       right("7 X 8", "2027-01-05T09:00:00Z"),
                       right("7 X 8", "2027-01-12T09:00:00Z"),
                       right("7 X 8", "2027-01-19T09:00:00Z"),
                       right("7 X 8", "2027-01-20T09:00:00Z")}
            << utc("2027-01-25T09:00:00Z") << QStringList{"7 X 8=5"} << QStringList{}
            << QList<int>{1, 0, 0} << utc("2027-02-02T23:00:00Z");
        // The last answer is on the 19th here, so the due time is a day earlier than in the row
        // above, where a right answer on the 20th left the box at 5 but restarted the fourteen
        // days.
        QTest::newRow("a learnt problem falls due after fourteen days")
            << Answers{wrong("7 X 8", "2027-01-01T09:00:00Z"),
                       right("7 X 8", "2027-01-02T09:00:00Z"),
                       right("7 X 8", "2027-01-05T09:00:00Z"),
                       right("7 X 8", "2027-01-12T09:00:00Z"),
                       right("7 X 8", "2027-01-19T09:00:00Z")}
            << utc("2027-02-01T23:00:00Z") << QStringList{"7 X 8=5"} << QStringList{"7 X 8"}
            << QList<int>{1, 0, 1} << utc("2027-02-01T23:00:00Z");
        // 3 - 3 and 3 + 3 in box 1 (3 - 3 asked earlier), 7 X 8 in box 2 since the 2nd; a
        // problem in box 3 not due before the 14th.
        QTest::newRow("due: the lowest box first, then the longest overdue")
            << Answers{wrong("7 X 8", "2027-01-01T09:00:00Z"),
                       right("7 X 8", "2027-01-02T09:00:00Z"),
                       wrong("5 + 5", "2027-01-09T09:00:00Z"),
                       right("5 + 5", "2027-01-10T09:00:00Z"),
                       right("5 + 5", "2027-01-11T09:00:00Z"),
                       wrong("3 + 3", "2027-01-10T09:00:00Z"),
                       wrong("3 - 3", "2027-01-05T09:00:00Z")}
            << utc("2027-01-12T09:00:00Z")
            << QStringList{"3 + 3=1", "3 - 3=1", "5 + 5=3", "7 X 8=2"}
            << QStringList{"3 - 3", "3 + 3", "7 X 8"} << QList<int>{0, 4, 3}
            << utc("2027-01-02T23:00:00Z");
    }

    // The boxes are derived once and the same list is handed to every later step, so the due list,
    // the counts and the next due time are checked against one state.
    void histories() {
        QFETCH(Answers, answers);
        QFETCH(QDateTime, now);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, due);
        QFETCH(QList<int>, counts);
        QFETCH(QDateTime, nextDue);

        const QList<ProblemBox> derived = deriveBoxes(answers);
        QCOMPARE(boxesOf(derived), boxes);
        QStringList dueOrder;
        for (const ProblemBox& box : dueProblems(derived, now))
            dueOrder << box.problem;
        QCOMPARE(dueOrder, due);
        const BoxCounts counted = countBoxes(derived, now);
        // The outer parentheses keep the commas inside the braces from being read as further
        // arguments of the macro.
        QCOMPARE((QList<int>{counted.learnt, counted.learning, counted.due}), counts);
        // The full name is needed because the local variable nextDue, made by QFETCH, hides the
        // function.
        const std::optional<QDateTime> next = numbrook::nextDue(derived);
        // An invalid expected time stands for no next due time at all, so it has to match an empty
        // optional.
        QCOMPARE(next.has_value(), nextDue.isValid());
        // When both sides are empty the check above has already passed and there is nothing to
        // dereference.
        if (next)
            QCOMPARE(next->toUTC(), nextDue);
    }

    // The practice deals one card per due problem as the card last showed it.
    void practiceKeepsTheProblems() {
        const QList<ProblemBox> boxes = deriveBoxes(
            {wrong("7 X 8", "2027-01-01T09:00:00Z"), wrong("3 - 3", "2027-01-01T10:00:00Z")});
        // The result keeps the operation and operands next to the text, which is what
        // buildPracticePool needs to deal a card. Both problems are in box 1, and the one missed
        // an hour earlier comes first.
        const QList<MissedProblem> problems = practiceProblems(boxes);
        QCOMPARE(problems.size(), 2);
        QCOMPARE(problems.at(0).problem, QStringLiteral("7 X 8"));
        QCOMPARE(problems.at(0).operation, Operation::Multiplication);
        QCOMPARE(problems.at(0).left, 7.0);
        QCOMPARE(problems.at(0).right, 8.0);
        QCOMPARE(problems.at(1).operation, Operation::Subtraction);
    }
};

// Runs the tests with a QCoreApplication but without a GUI.
QTEST_GUILESS_MAIN(TestProblemBoxes)
#include "tst_problemboxes.moc"
