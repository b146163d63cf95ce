// A practice of due problems on its own: the sessions it deals, for whom, what is due again after
// its answers, and when it is over.
#include "DueBoxes.h"
#include "ScriptedRandom.h"
#include "app/PracticeRound.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;

namespace {

MissedProblem missed(Operation op, double left, double right, const char* shown) {
    MissedProblem p;
    p.problem = QString::fromUtf8(shown);
    p.operation = op;
    p.left = left;
    p.right = right;
    p.timesAsked = 4;
    p.timesMissed = 2;
    return p;
}

const QList<MissedProblem> kMissed{missed(Operation::Multiplication, 7, 8, "7 X 8"),
                                   missed(Operation::Subtraction, 9, 4, "9 - 4")};
// A day after the problems were missed.
const QDateTime kNow = kMissedAt.addDays(1);
// No card can ask it.
const QList<MissedProblem> kUnaskable{missed(Operation::Division, 5, 0, "5 \u00F7 0")};

// The questions of the rows a session deals from, sorted.
QStringList questions(const DrillSession& session) {
    QStringList list;
    for (int row = 0; row < session.poolSize(); ++row)
        list << session.pool()[static_cast<std::size_t>(row)].question;
    list.sort();
    return list;
}

// A program directory whose settings file asks for `count` problems a session.
struct Settings {
    explicit Settings(int count) { write(count); }
    void write(int count) {
        QFile file(dir.filePath(QStringLiteral("ini")));
        const QByteArray bytes = "1,9," + QByteArray::number(count) + "\r\n";
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the test's settings file");
    }
    QString path() const { return dir.path(); }
    QTemporaryDir dir;
};

} // namespace

class PracticeRoundTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aPracticeIsForThePupilChosen_data();
    void aPracticeIsForThePupilChosen();
    void anotherSessionPractisesTheSameProblems();
    void anotherSessionAsksWhatIsDueByThen();
    void nothingAskableLeavesAPracticeAsItWas();
    void aSessionFromTheChoiceScreenEndsThePractice();
};

void PracticeRoundTest::aPracticeIsForThePupilChosen_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("kept");
    QTest::newRow("a pupil") << QStringLiteral("Mira") << QStringLiteral("Mira");
    QTest::newRow("as the history keeps names")
        << QStringLiteral("  Mi\u202Era\t") << QStringLiteral("Mira");
    QTest::newRow("no pupil") << QString() << QString();
}

void PracticeRoundTest::aPracticeIsForThePupilChosen() {
    QFETCH(QString, chosen);
    QFETCH(QString, kept);
    ScriptedRandom random;
    Settings settings(50);
    PracticeRound practice(random);
    QVERIFY(!practice.practising());
    const std::optional<DrillSession> session =
        practice.begin(missedOnce(kMissed), chosen, settings.path(), kNow);
    QVERIFY(session);
    QVERIFY(practice.practising());
    QCOMPARE(practice.pupil(), kept);
    // Each problem once.
    QCOMPARE(questions(*session), (QStringList{"7 X 8", "9 - 4"}));
    QCOMPARE(session->problemsPerSession(), 2.0);
}

void PracticeRoundTest::anotherSessionPractisesTheSameProblems() {
    ScriptedRandom random;
    Settings settings(50);
    PracticeRound practice(random);
    QVERIFY(practice.begin(missedOnce(kMissed), QStringLiteral("Mira"), settings.path(), kNow));
    for (int chained = 1; chained <= 2; ++chained) {
        const std::optional<DrillSession> again = practice.again(settings.path(), kNow);
        QVERIFY(again);
        QCOMPARE(questions(*again), (QStringList{"7 X 8", "9 - 4"}));
        QVERIFY(practice.practising());
        QCOMPARE(practice.pupil(), QStringLiteral("Mira"));
    }
    // The settings as they are when the next session starts.
    settings.write(1);
    const std::optional<DrillSession> shorter = practice.again(settings.path(), kNow);
    QVERIFY(shorter);
    QCOMPARE(shorter->poolSize(), 1);
    QCOMPARE(shorter->pool()[0].question, QStringLiteral("7 X 8"));
}

// 7 X 8 and 9 - 4, both in the first box: the practice gets 7 X 8 right (box 2, due the next
// day) and 9 - 4 wrong (box 1, due at once). Another session that day asks 9 - 4 alone; after
// a right answer to it, nothing is due until the next day, which asks both.
void PracticeRoundTest::anotherSessionAsksWhatIsDueByThen() {
    ScriptedRandom random;
    Settings settings(50);
    PracticeRound practice(random);
    const std::optional<DrillSession> first =
        practice.begin(missedOnce(kMissed), QStringLiteral("Mira"), settings.path(), kNow);
    QVERIFY(first);
    const PoolRow mul = first->pool()[0];
    const PoolRow sub = first->pool()[1];
    QCOMPARE(mul.question, QStringLiteral("7 X 8"));
    practice.firstAnswer(mul, true, kNow.addSecs(10));
    practice.firstAnswer(sub, false, kNow.addSecs(20));

    const std::optional<DrillSession> second = practice.again(settings.path(), kNow.addSecs(60));
    QVERIFY(second);
    QCOMPARE(questions(*second), (QStringList{"9 - 4"}));
    // A second right answer to 7 X 8 the same day is no second step.
    practice.firstAnswer(mul, true, kNow.addSecs(70));
    practice.firstAnswer(sub, true, kNow.addSecs(80));
    QVERIFY(!practice.hasDue(kNow.addSecs(90)));
    QVERIFY(practice.practising());

    const QDateTime nextDay(kNow.date().addDays(1), QTime(8, 0));
    QVERIFY(practice.hasDue(nextDay));
    const std::optional<DrillSession> third = practice.again(settings.path(), nextDay);
    QVERIFY(third);
    QCOMPARE(questions(*third), (QStringList{"7 X 8", "9 - 4"}));
    for (const ProblemBox& box : practice.boxes())
        QCOMPARE(box.box, 2);
}

void PracticeRoundTest::nothingAskableLeavesAPracticeAsItWas() {
    ScriptedRandom random;
    Settings settings(50);
    PracticeRound practice(random);
    QVERIFY(!practice.begin(missedOnce(kUnaskable), QStringLiteral("Ben"), settings.path(), kNow));
    QVERIFY(!practice.practising());
    QCOMPARE(practice.pupil(), QString());

    QVERIFY(practice.begin(missedOnce(kMissed), QStringLiteral("Mira"), settings.path(), kNow));
    QVERIFY(!practice.begin(missedOnce(kUnaskable), QStringLiteral("Ben"), settings.path(), kNow));
    QVERIFY(!practice.begin({}, QStringLiteral("Ben"), settings.path(), kNow));
    QVERIFY(practice.practising());
    QCOMPARE(practice.pupil(), QStringLiteral("Mira"));
    const std::optional<DrillSession> again = practice.again(settings.path(), kNow);
    QVERIFY(again);
    QCOMPARE(questions(*again), (QStringList{"7 X 8", "9 - 4"}));
}

void PracticeRoundTest::aSessionFromTheChoiceScreenEndsThePractice() {
    ScriptedRandom random;
    Settings settings(50);
    PracticeRound practice(random);
    // Before any practice, another session is a session of the ticked operations.
    QVERIFY(!practice.again(settings.path(), kNow));
    QVERIFY(practice.begin(missedOnce(kMissed), QStringLiteral("Mira"), settings.path(), kNow));
    practice.stop();
    QVERIFY(!practice.practising());
    QVERIFY(!practice.again(settings.path(), kNow));
    QVERIFY(!practice.practising());
}

QTEST_GUILESS_MAIN(PracticeRoundTest)
#include "tst_practiceround.moc"
