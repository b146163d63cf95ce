// A practice of missed problems on its own: the sessions it deals, for whom, and when it is
// over.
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
    const std::optional<DrillSession> session = practice.begin(kMissed, chosen, settings.path());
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
    QVERIFY(practice.begin(kMissed, QStringLiteral("Mira"), settings.path()));
    for (int chained = 1; chained <= 2; ++chained) {
        const std::optional<DrillSession> again = practice.again(settings.path());
        QVERIFY(again);
        QCOMPARE(questions(*again), (QStringList{"7 X 8", "9 - 4"}));
        QVERIFY(practice.practising());
        QCOMPARE(practice.pupil(), QStringLiteral("Mira"));
    }
    // The settings as they are when the next session starts.
    settings.write(1);
    const std::optional<DrillSession> shorter = practice.again(settings.path());
    QVERIFY(shorter);
    QCOMPARE(shorter->poolSize(), 1);
    QCOMPARE(shorter->pool()[0].question, QStringLiteral("7 X 8"));
}

void PracticeRoundTest::nothingAskableLeavesAPracticeAsItWas() {
    ScriptedRandom random;
    Settings settings(50);
    PracticeRound practice(random);
    QVERIFY(!practice.begin(kUnaskable, QStringLiteral("Ben"), settings.path()));
    QVERIFY(!practice.practising());
    QCOMPARE(practice.pupil(), QString());

    QVERIFY(practice.begin(kMissed, QStringLiteral("Mira"), settings.path()));
    QVERIFY(!practice.begin(kUnaskable, QStringLiteral("Ben"), settings.path()));
    QVERIFY(!practice.begin({}, QStringLiteral("Ben"), settings.path()));
    QVERIFY(practice.practising());
    QCOMPARE(practice.pupil(), QStringLiteral("Mira"));
    const std::optional<DrillSession> again = practice.again(settings.path());
    QVERIFY(again);
    QCOMPARE(questions(*again), (QStringList{"7 X 8", "9 - 4"}));
}

void PracticeRoundTest::aSessionFromTheChoiceScreenEndsThePractice() {
    ScriptedRandom random;
    Settings settings(50);
    PracticeRound practice(random);
    // Before any practice, another session is a session of the ticked operations.
    QVERIFY(!practice.again(settings.path()));
    QVERIFY(practice.begin(kMissed, QStringLiteral("Mira"), settings.path()));
    practice.stop();
    QVERIFY(!practice.practising());
    QVERIFY(!practice.again(settings.path()));
    QVERIFY(!practice.practising());
}

QTEST_GUILESS_MAIN(PracticeRoundTest)
#include "tst_practiceround.moc"
