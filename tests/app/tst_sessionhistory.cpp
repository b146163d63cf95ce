// The history's side of the drill on its own: what each step of a session hands to the
// recorder, and when.
#include "FakeClock.h"
#include "RecordingHistory.h"
#include "ScriptedRandom.h"
#include "app/SessionHistory.h"
#include "engine/DrillSession.h"
#include "engine/QuestionPool.h"

#include <QTest>

using namespace numbrook;
using namespace numbrook::testing;

namespace {

// A session of three addition cards with its first card dealt, as the flow has it when the
// record begins.
struct Drill {
    Drill() {
        random.useGeneratorWhenEmpty(7);
        session.emplace(buildQuestionPool(OperationSet{Operation::Addition}, 1, 9, random).pool, 3);
        session->dealNextCard(random);
    }
    int wrongPosition() const { return session->card().correctPosition % 4 + 1; }
    // Answers the card on screen at `position` and tells the history.
    void answer(SessionHistory& history, int position) {
        history.cardAnswered(*session, position, session->answer(position));
    }
    void next() {
        session->advance();
        session->dealNextCard(random);
    }

    ScriptedRandom random;
    std::optional<DrillSession> session;
};

SessionOpening opening() {
    SessionOpening o;
    o.chainStart = QTime(9, 0, 0);
    o.operations = OperationSet{Operation::Addition};
    o.smallest = 1;
    o.largest = 9;
    return o;
}

enum class Moment { Finished, OnTheDrill, Left, NextSessionStarted };

} // namespace

class SessionHistoryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aFinishedSessionIsHandedOverAtOnce();
    void aNameGoesToTheSessionOnTheResultsScreen_data();
    void aNameGoesToTheSessionOnTheResultsScreen();
    void aSessionLeftIsKeptUnfinished();
    void aChainedRecordCountsFromItsOwnFirstCard_data();
    void aChainedRecordCountsFromItsOwnFirstCard();
    void aPracticeIsRecordedForItsPupil_data();
    void aPracticeIsRecordedForItsPupil();
    void aRecordStillOpenEndsBeforeTheNextBegins();
};

void SessionHistoryTest::aFinishedSessionIsHandedOverAtOnce() {
    RecordingHistory recorder;
    FakeClock clock;
    SessionHistory history(recorder, clock);
    Drill drill;
    history.begin(opening(), *drill.session);
    QCOMPARE(recorder.kinds(), (QStringList{"started"}));
    QVERIFY(!recorder.events.at(0).session.finished);

    drill.answer(history, drill.wrongPosition()); // the first answer, which counts
    drill.answer(history, drill.session->card().correctPosition);
    drill.next();
    drill.answer(history, drill.session->card().correctPosition);
    drill.next();
    drill.session->advance(); // the third card passed unanswered
    clock.advance(90);
    history.finish(*drill.session, QStringLiteral("C"));

    // Nothing waits for the results screen's boxes: the record is complete as it appears.
    QCOMPARE(recorder.kinds(), (QStringList{"started", "card", "card", "ended"}));
    const QString id = recorder.events.at(0).sessionId;
    QCOMPARE(recorder.events.at(1).sessionId, id);
    QVERIFY(!recorder.events.at(1).card.correct);
    QVERIFY(recorder.events.at(2).card.correct);
    const SessionRecord& ended = recorder.events.at(3).session;
    QCOMPARE(ended.id, id);
    QVERIFY(ended.finished);
    QCOMPARE(ended.grade, QStringLiteral("C"));
    QCOMPARE(ended.problemsAsked, 3);
    QCOMPARE(ended.rightFirst, 1);
    QCOMPARE(ended.elapsedSeconds, 90);
    QVERIFY(!history.recording());

    // Leaving the program from the results screen ends nothing a second time.
    history.leave(*drill.session);
    QCOMPARE(recorder.events.size(), std::size_t{4});
}

void SessionHistoryTest::aNameGoesToTheSessionOnTheResultsScreen_data() {
    QTest::addColumn<Moment>("moment");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("named"); // "" for no name given
    const QString mira = QStringLiteral("Mira");
    QTest::newRow("results screen") << Moment::Finished << QStringLiteral("Mira") << mira;
    QTest::newRow("kept cleaned") << Moment::Finished << QStringLiteral(" \tMi\u0007ra  ") << mira;
    QTest::newRow("blank") << Moment::Finished << QStringLiteral("   ") << QString();
    QTest::newRow("empty") << Moment::Finished << QString() << QString();
    QTest::newRow("still drilling") << Moment::OnTheDrill << mira << QString();
    QTest::newRow("left unfinished") << Moment::Left << mira << QString();
    QTest::newRow("the next session started") << Moment::NextSessionStarted << mira << QString();
}

void SessionHistoryTest::aNameGoesToTheSessionOnTheResultsScreen() {
    QFETCH(Moment, moment);
    QFETCH(QString, typed);
    QFETCH(QString, named);
    RecordingHistory recorder;
    FakeClock clock;
    SessionHistory history(recorder, clock);
    Drill drill;
    history.begin(opening(), *drill.session);
    const QString id = recorder.events.at(0).sessionId;
    if (moment == Moment::Finished || moment == Moment::NextSessionStarted)
        history.finish(*drill.session, QStringLiteral("A"));
    if (moment == Moment::Left)
        history.leave(*drill.session);
    if (moment == Moment::NextSessionStarted)
        history.begin(opening(), *drill.session);
    const std::size_t before = recorder.events.size();

    history.nameForCertificate(typed);
    if (named.isEmpty()) {
        QCOMPARE(recorder.events.size(), before);
        return;
    }
    QCOMPARE(recorder.events.size(), before + 1);
    QCOMPARE(recorder.events.back().kind, QStringLiteral("named"));
    QCOMPARE(recorder.events.back().sessionId, id);
    QCOMPARE(recorder.events.back().name, named);
}

void SessionHistoryTest::aSessionLeftIsKeptUnfinished() {
    RecordingHistory recorder;
    FakeClock clock;
    SessionHistory history(recorder, clock);
    Drill drill;
    // Left before any session began: there is nothing to keep.
    history.leave(*drill.session);
    QVERIFY(recorder.events.empty());

    history.begin(opening(), *drill.session);
    drill.answer(history, drill.session->card().correctPosition);
    drill.next();
    clock.advance(25);
    history.leave(*drill.session);
    QCOMPARE(recorder.kinds(), (QStringList{"started", "card", "ended"}));
    const SessionRecord& ended = recorder.events.back().session;
    QVERIFY(!ended.finished);
    QCOMPARE(ended.grade, QString());
    QCOMPARE(ended.problemsAsked, 1);
    QCOMPARE(ended.elapsedSeconds, 25);
    QVERIFY(!history.recording());
}

void SessionHistoryTest::aChainedRecordCountsFromItsOwnFirstCard_data() {
    QTest::addColumn<bool>("chained");
    QTest::addColumn<QDateTime>("started");
    QTest::addColumn<qint64>("elapsed");
    // The chain started at 9:00; this session's first card is dealt at 9:05, it ends at 9:06.
    QTest::newRow("first of a chain")
        << false << QDateTime(QDate(2026, 12, 22), QTime(9, 0), Qt::UTC) << qint64{360};
    QTest::newRow("chained") << true << QDateTime(QDate(2026, 12, 22), QTime(9, 5), Qt::UTC)
                             << qint64{60};
}

void SessionHistoryTest::aChainedRecordCountsFromItsOwnFirstCard() {
    QFETCH(bool, chained);
    QFETCH(QDateTime, started);
    QFETCH(qint64, elapsed);
    RecordingHistory recorder;
    FakeClock clock;
    SessionHistory history(recorder, clock);
    Drill drill;
    clock.setTime(QTime(9, 5));
    SessionOpening o = opening();
    o.chained = chained;
    history.begin(o, *drill.session);
    clock.advance(60);
    history.finish(*drill.session, QStringLiteral("A"));
    const SessionRecord& ended = recorder.events.back().session;
    QCOMPARE(recorder.events.at(0).session.startedUtc, started);
    QCOMPARE(ended.startedUtc, started);
    QCOMPARE(ended.elapsedSeconds, elapsed);
}

void SessionHistoryTest::aPracticeIsRecordedForItsPupil_data() {
    QTest::addColumn<bool>("practice");
    QTest::addColumn<QString>("pupil");
    QTest::newRow("a practice for Mira") << true << QStringLiteral("Mira");
    QTest::newRow("a practice for no pupil") << true << QString();
    QTest::newRow("no practice") << false << QString();
}

void SessionHistoryTest::aPracticeIsRecordedForItsPupil() {
    QFETCH(bool, practice);
    QFETCH(QString, pupil);
    RecordingHistory recorder;
    FakeClock clock;
    SessionHistory history(recorder, clock);
    Drill drill;
    SessionOpening o = opening();
    o.practice = practice;
    // Only a practice carries a pupil from before its first card; the flow may still hold the
    // name of a practice that is over.
    o.pupil = practice ? pupil : QStringLiteral("Ben");
    history.begin(o, *drill.session);
    drill.answer(history, drill.session->card().correctPosition);
    history.finish(*drill.session, QStringLiteral("A"));

    QCOMPARE(recorder.kinds(), (QStringList{"started", "card", "ended"}));
    for (const std::size_t at : {std::size_t{0}, std::size_t{2}}) {
        const SessionRecord& s = recorder.events.at(at).session;
        QCOMPARE(s.practice, practice);
        QCOMPARE(s.pupil, pupil);
    }
    QCOMPARE(recorder.events.at(1).sessionId, recorder.events.at(0).sessionId);
}

void SessionHistoryTest::aRecordStillOpenEndsBeforeTheNextBegins() {
    RecordingHistory recorder;
    FakeClock clock;
    SessionHistory history(recorder, clock);
    Drill drill;
    history.begin(opening(), *drill.session);
    history.begin(opening(), *drill.session);
    QCOMPARE(recorder.kinds(), (QStringList{"started", "ended", "started"}));
    QCOMPARE(recorder.events.at(1).sessionId, recorder.events.at(0).sessionId);
    QVERIFY(!recorder.events.at(1).session.finished);
    QVERIFY(recorder.events.at(2).sessionId != recorder.events.at(0).sessionId);
    QVERIFY(history.recording());
}

QTEST_GUILESS_MAIN(SessionHistoryTest)
#include "tst_sessionhistory.moc"
