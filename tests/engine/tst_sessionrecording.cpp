#include "ScriptedRandom.h"
#include "engine/SessionRecording.h"

#include <QTest>

using namespace numbrook;
using numbrook::testing::ScriptedRandom;

namespace {

// Row r asks "r + 1" and offers r + 1 (right), −(r + 2), r + 3 and r + 4.
QuestionPool additionPool() {
    QuestionPool pool;
    for (int r = 0; r < kPoolRows; ++r) {
        PoolRow& row = pool[static_cast<std::size_t>(r)];
        row.question = QStringLiteral("%1 + 1").arg(r);
        row.numbers = {double(r + 1), double(-(r + 2)), double(r + 3), double(r + 4)};
        row.built = true;
        row.operation = Operation::Addition;
        row.left = r;
        row.right = 1;
    }
    return pool;
}

// Deals rows 5, 10, 15 ... in turn, each with its right answer at A.
void dealNext(DrillSession& session, ScriptedRandom& random, int card) {
    random.queue({(5 + 5 * card + 0.5) / kPoolRows, 0.0});
    session.dealNextCard(random);
}

} // namespace

class SessionRecordingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aCardKeepsWhatItShowedAndTheFirstAnswer();
    void closingCountsTheSession_data();
    void closingCountsTheSession();
    void elapsedSecondsPassMidnight();
};

void SessionRecordingTest::aCardKeepsWhatItShowedAndTheFirstAnswer() {
    ScriptedRandom random;
    DrillSession session(additionPool(), 3);
    dealNext(session, random, 0);
    session.answer(2);
    const CardRecord card = recordOfCard(session, 2, false);
    QCOMPARE(card.number, 1);
    QCOMPARE(card.problem, QStringLiteral("5 + 1"));
    QCOMPARE(card.operation, Operation::Addition);
    QCOMPARE(card.left, 5.0);
    QCOMPARE(card.right, 1.0);
    QCOMPARE(card.rightAnswer, 6.0);
    QCOMPARE(card.firstAnswer, std::optional<double>(-7));
    QVERIFY(!card.correct);
}

void SessionRecordingTest::closingCountsTheSession_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("answers"); // per card: r right, w wrong, - none; a session over
                                          // ends with every card moved past, one left part way
                                          // on its last card
    QTest::addColumn<bool>("finished");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("right");
    QTest::addColumn<double>("percentage");
    QTest::addColumn<QString>("grade");
    QTest::newRow("1 of 3") << 3 << "rw-" << true << 3 << 1 << 33.0 << "GOOD TRY";
    QTest::newRow("2 of 3") << 3 << "rr-" << true << 3 << 2 << 67.0 << "GOOD TRY";
    QTest::newRow("1 of 8 rounds up") << 8 << "r-------" << true << 8 << 1 << 13.0 << "GOOD TRY";
    QTest::newRow("left on the second card") << 5 << "rw" << false << 2 << 1 << 50.0 << "";
    QTest::newRow("left on the first card, unanswered") << 5 << "-" << false << 0 << 0 << 0.0 << "";
    QTest::newRow("left on a sixth card, unanswered")
        << 10 << "rrrrw-" << false << 5 << 4 << 80.0 << "";
    QTest::newRow("left on a sixth card, answered right")
        << 10 << "rrrrwr" << false << 6 << 5 << 83.0 << "";
    QTest::newRow("a card passed unanswered counts, not right")
        << 10 << "r-r-" << false << 3 << 2 << 67.0 << "";
    QTest::newRow("left on the last card, unanswered")
        << 3 << "rr-" << false << 2 << 2 << 100.0 << "";
}

void SessionRecordingTest::closingCountsTheSession() {
    QFETCH(int, count);
    QFETCH(QString, answers);
    QFETCH(bool, finished);
    ScriptedRandom random;
    DrillSession session(additionPool(), count);
    dealNext(session, random, 0);
    for (int card = 0; card < answers.size(); ++card) {
        if (answers.at(card) == QLatin1Char('r'))
            session.answer(session.card().correctPosition);
        else if (answers.at(card) == QLatin1Char('w'))
            session.answer(session.card().correctPosition % 4 + 1);
        if (card + 1 < answers.size() || finished) {
            if (session.advance() == NextOutcome::NextCard)
                dealNext(session, random, card + 1);
        }
    }
    SessionRecord record;
    record.grade = QStringLiteral("GOOD TRY");
    const QDateTime nowUtc(QDate(2026, 12, 22), QTime(8, 2), Qt::UTC);
    closeRecord(record, session, finished, QTime(9, 0), QTime(9, 2, 5), nowUtc);
    QTEST(record.problemsAsked, "asked");
    QTEST(record.rightFirst, "right");
    QTEST(record.percentage, "percentage");
    QTEST(record.grade, "grade");
    QCOMPARE(record.finished, finished);
    QCOMPARE(record.elapsedSeconds, 125);
    QCOMPARE(record.finishedUtc, nowUtc);
}

void SessionRecordingTest::elapsedSecondsPassMidnight() {
    QCOMPARE(elapsedSeconds(QTime(23, 59, 0), QTime(0, 1, 30)), 150);
    QCOMPARE(elapsedSeconds(QTime(9, 0, 0), QTime(9, 0, 0)), 0);
    QCOMPARE(elapsedSeconds(QTime(0, 0, 0), QTime(23, 59, 59)), 86399);
}

QTEST_APPLESS_MAIN(SessionRecordingTest)
#include "tst_sessionrecording.moc"
