#include "RecordingSoundDriver.h"
#include "ScriptedRandom.h"
#include "engine/SoundModule.h"

#include <QRegularExpression>
#include <QTest>
#include <numeric>

using namespace numbrook;
using numbrook::testing::RecordedNote;
using numbrook::testing::RecordingSoundDriver;
using numbrook::testing::ScriptedRandom;
using numbrook::testing::SoundCall;
using numbrook::testing::SoundEvent;

namespace numbrook {
char* toString(const Note& n) {
    return QTest::toString(QStringLiteral("(%1 Hz, %2)").arg(n.frequency).arg(n.duration));
}
} // namespace numbrook

namespace {

std::vector<Note> inHertz(const std::vector<RecordedNote>& recorded) {
    std::vector<Note> out;
    for (const RecordedNote& r : recorded)
        out.push_back({r.hertz(), r.duration});
    return out;
}

// The notes queued between one open and the next, one list per open.
std::vector<std::vector<Note>> notesPerOpen(const RecordingSoundDriver& driver) {
    std::vector<std::vector<Note>> out;
    for (const SoundEvent& e : driver.events()) {
        if (e.call == SoundCall::Open)
            out.emplace_back();
        else if (e.call == SoundCall::Note && !out.empty())
            out.back().push_back({e.frequency / 65536, e.duration});
    }
    return out;
}

std::vector<Note> steps(std::int64_t first, std::int64_t step, int count) {
    std::vector<Note> out;
    for (int i = 0; i < count; ++i) {
        const std::int64_t f = first + i * step;
        out.push_back({f, sweepNoteDuration(f)});
    }
    return out;
}

struct Fixture {
    RecordingSoundDriver driver;
    ScriptedRandom random;
    SoundModule sound{driver, random};
};

const std::vector<Note> kBuzz{{200, 150}, {100, 100}, {80, 90}};

} // namespace

class TestSoundModule : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wrongAnswerSoundsFourFallingBuzzes();
    void everyNoteGoesToVoiceOneInWholeHertz_data();
    void everyNoteGoesToVoiceOneInWholeHertz();
    void waitPollsUntilTheDriverReportsPlayed();
    void sweepPlaysUpToItsEnd_data();
    void sweepPlaysUpToItsEnd();
    void noteDurationIsAHundredthOfTheFrequency_data();
    void noteDurationIsAHundredthOfTheFrequency();
    void tunesOpenAndCloseTheDeviceAsDesigned_data();
    void tunesOpenAndCloseTheDeviceAsDesigned();
    void sweepTunesPlayTheirNotes_data();
    void sweepTunesPlayTheirNotes();
    void tuneZeroPlaysItsThreeNotesFourTimes();
    void choiceRoundsHalvesToEven_data();
    void choiceRoundsHalvesToEven();
    void rewardTuneReseedsAndPlaysTheChosenTune_data();
    void rewardTuneReseedsAndPlaysTheChosenTune();
    void randomChordTellsItsLastTones();
    void burstAspectComesFromTheLastChord_data();
    void burstAspectComesFromTheLastChord();
    void randomSweepsDrawInOrder();
};

void TestSoundModule::wrongAnswerSoundsFourFallingBuzzes() {
    Fixture f;
    // A wrong answer calls the buzz twice.
    f.sound.WrongAnswerBuzz();
    f.sound.WrongAnswerBuzz();

    QCOMPARE(f.driver.trace(), QStringLiteral("ONNNSWC").repeated(4));
    const auto passes = notesPerOpen(f.driver);
    QCOMPARE(passes.size(), std::size_t{4});
    for (const auto& pass : passes)
        QCOMPARE(pass, kBuzz);
    QVERIFY(!f.driver.isOpen());
    QCOMPARE(f.random.draws(), 0);
}

void TestSoundModule::everyNoteGoesToVoiceOneInWholeHertz_data() {
    QTest::addColumn<int>("tune");
    for (int tune = 0; tune < kTuneCount; ++tune)
        QTest::addRow("tune %d", tune) << tune;
    QTest::addRow("buzz") << -1;
}

void TestSoundModule::everyNoteGoesToVoiceOneInWholeHertz() {
    QFETCH(int, tune);
    Fixture f;
    f.random.setFallback(0.37);
    if (tune < 0)
        f.sound.WrongAnswerBuzz();
    else
        f.sound.PlayTune(tune);

    const auto notes = f.driver.notes();
    QVERIFY(!notes.empty());
    for (const RecordedNote& n : notes) {
        QCOMPARE(n.voice, 1);
        QCOMPARE(n.frequency % 65536, std::int64_t{0});
        QVERIFY2(n.hertz() >= 10 && n.hertz() <= 5500, qPrintable(QString::number(n.hertz())));
        QVERIFY(n.duration >= 0);
    }
    for (const SoundEvent& e : f.driver.events()) {
        if (e.call == SoundCall::Wait)
            QCOMPARE(e.state, 1);
    }
}

void TestSoundModule::waitPollsUntilTheDriverReportsPlayed() {
    Fixture f;
    f.driver.busyPolls = 3;
    f.sound.PlayNote(440, 7);

    QCOMPARE(f.driver.trace(), QStringLiteral("NSWWWW"));
    QCOMPARE(inHertz(f.driver.notes()), (std::vector<Note>{{440, 7}}));
    QCOMPARE(f.driver.notes().front().frequency, std::int64_t{440} * 65536);

    f.driver.clear();
    f.sound.WrongAnswerBuzz();
    QCOMPARE(f.driver.trace(), QStringLiteral("ONNNSWWWWC").repeated(2));
}

void TestSoundModule::sweepPlaysUpToItsEnd_data() {
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<qint64>("step");
    QTest::addColumn<int>("count");
    QTest::addColumn<qint64>("last");

    QTest::newRow("rising, stops short of the end") << 40LL << 500LL << 25LL << 19 << 490LL;
    QTest::newRow("rising, lands on the end") << 800LL << 5500LL << 100LL << 48 << 5500LL;
    QTest::newRow("falling, lands on the end") << 2000LL << 1200LL << -10LL << 81 << 1200LL;
    QTest::newRow("falling, stops short of the end") << 1000LL << 440LL << -15LL << 38 << 445LL;
    QTest::newRow("one note when start is end") << 300LL << 300LL << 2LL << 1 << 300LL;
    QTest::newRow("rising step away from a lower end") << 500LL << 40LL << 25LL << 0 << 0LL;
    QTest::newRow("falling step away from a higher end") << 40LL << 500LL << -25LL << 0 << 0LL;
    QTest::newRow("step 0 plays the start once") << 85LL << 935LL << 0LL << 1 << 85LL;
}

void TestSoundModule::sweepPlaysUpToItsEnd() {
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(qint64, step);
    QFETCH(int, count);
    QFETCH(qint64, last);

    Fixture f;
    f.driver.openSound();
    for (const Note& n : sweepNotes({from, to, step}))
        f.sound.PlayNote(n.frequency, n.duration);

    const auto played = inHertz(f.driver.notes());
    QCOMPARE(played, steps(from, step, count));
    if (count > 0)
        QCOMPARE(played.back().frequency, last);
    QCOMPARE(f.driver.trace(), "O" + QStringLiteral("NSW").repeated(count));
}

void TestSoundModule::noteDurationIsAHundredthOfTheFrequency_data() {
    QTest::addColumn<qint64>("frequency");
    QTest::addColumn<int>("duration");

    QTest::newRow("40 Hz") << 40LL << 0;
    QTest::newRow("49 Hz") << 49LL << 0;
    QTest::newRow("50 Hz, half to even 0") << 50LL << 0;
    QTest::newRow("51 Hz") << 51LL << 1;
    QTest::newRow("150 Hz, half to even 2") << 150LL << 2;
    QTest::newRow("250 Hz, half to even 2") << 250LL << 2;
    QTest::newRow("351 Hz") << 351LL << 4;
    QTest::newRow("1000 Hz") << 1000LL << 10;
    QTest::newRow("1475 Hz") << 1475LL << 15;
    QTest::newRow("5500 Hz") << 5500LL << 55;
}

void TestSoundModule::noteDurationIsAHundredthOfTheFrequency() {
    QFETCH(qint64, frequency);
    QFETCH(int, duration);
    QCOMPARE(sweepNoteDuration(frequency), duration);
}

void TestSoundModule::tunesOpenAndCloseTheDeviceAsDesigned_data() {
    QTest::addColumn<int>("tune");
    QTest::addColumn<QString>("pattern");

    QTest::newRow("tune 0: four queued passes") << 0 << "(ONNNSWC){4}";
    for (int tune = 1; tune <= 9; ++tune)
        QTest::addRow("tune %d: one bracket, note by note", tune) << tune << "O(NSW)+C";
    QTest::newRow("random chord: four queued passes") << 10 << "(ONNNNSWC){4}";
    QTest::newRow("random sweeps: four pairs, opened twice, closed once")
        << 11 << "(O(NSW)+O(NSW)+C){4}";
    QTest::newRow("no tune below 0") << -1 << "";
    QTest::newRow("no tune above 11") << 12 << "";
}

void TestSoundModule::tunesOpenAndCloseTheDeviceAsDesigned() {
    QFETCH(int, tune);
    QFETCH(QString, pattern);
    Fixture f;
    f.random.setFallback(0.61);
    f.sound.PlayTune(tune);

    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern));
    const QString trace = f.driver.trace();
    QVERIFY2(re.match(trace).hasMatch(), qPrintable(trace.left(200)));
    QVERIFY(!f.driver.isOpen());
}

void TestSoundModule::sweepTunesPlayTheirNotes_data() {
    QTest::addColumn<int>("tune");
    QTest::addColumn<int>("count");
    QTest::addColumn<Note>("first");
    QTest::addColumn<Note>("last");

    QTest::newRow("tune 1") << 1 << 330 << Note{1200, 12} << Note{1475, 15};
    QTest::newRow("tune 2") << 2 << 190 << Note{40, 0} << Note{490, 5};
    QTest::newRow("tune 3") << 3 << 152 << Note{440, 4} << Note{490, 5};
    QTest::newRow("tune 4") << 4 << 302 << Note{140, 1} << Note{490, 5};
    QTest::newRow("tune 5") << 5 << 282 << Note{40, 0} << Note{40, 0};
    QTest::newRow("tune 6") << 6 << 203 << Note{140, 1} << Note{490, 5};
    QTest::newRow("tune 7") << 7 << 226 << Note{440, 4} << Note{1475, 15};
    QTest::newRow("tune 8") << 8 << 786 << Note{40, 0} << Note{40, 0};
    QTest::newRow("tune 9") << 9 << 48 << Note{800, 8} << Note{5500, 55};
}

void TestSoundModule::sweepTunesPlayTheirNotes() {
    QFETCH(int, tune);
    QFETCH(int, count);
    QFETCH(Note, first);
    QFETCH(Note, last);
    Fixture f;
    f.sound.PlayTune(tune);

    const auto notes = inHertz(f.driver.notes());
    QCOMPARE(int(notes.size()), count);
    QCOMPARE(notes.front(), first);
    QCOMPARE(notes.back(), last);
    QCOMPARE(f.random.draws(), 0);
    QCOMPARE(f.random.reseeds(), 0);
}

void TestSoundModule::tuneZeroPlaysItsThreeNotesFourTimes() {
    Fixture f;
    f.sound.PlayTune(0);
    const auto passes = notesPerOpen(f.driver);
    QCOMPARE(passes.size(), std::size_t{4});
    for (const auto& pass : passes)
        QCOMPARE(pass, (std::vector<Note>{{1500, 50}, {1000, 50}, {800, 40}}));
}

void TestSoundModule::choiceRoundsHalvesToEven_data() {
    QTest::addColumn<double>("u");
    QTest::addColumn<int>("choice");

    // Each u below times 35 is exactly the half shown.
    QTest::newRow("0") << 0.0 << 0;
    QTest::newRow("0.5 to 0") << 0.5 / 35 << 0;
    QTest::newRow("1.5 to 2") << 1.5 / 35 << 2;
    QTest::newRow("2.5 to 2") << 2.5 / 35 << 2;
    QTest::newRow("9.5 to 10") << 9.5 / 35 << 10;
    QTest::newRow("25.5 to 26") << 25.5 / 35 << 26;
    QTest::newRow("34.5 to 34") << 34.5 / 35 << 34;
    QTest::newRow("just below 1") << 0.999999 << 35;
}

void TestSoundModule::choiceRoundsHalvesToEven() {
    QFETCH(double, u);
    QFETCH(int, choice);
    QCOMPARE(rewardChoice(u), choice);
}

void TestSoundModule::rewardTuneReseedsAndPlaysTheChosenTune_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("tune");
    QTest::addColumn<int>("tuneReseeds");
    QTest::addColumn<bool>("chord");

    QTest::newRow("0: tune 0") << 0 << 0 << 0 << false;
    QTest::newRow("1: tune 1") << 1 << 1 << 0 << false;
    QTest::newRow("8: tune 8") << 8 << 8 << 0 << false;
    QTest::newRow("9: tune 9") << 9 << 9 << 0 << false;
    QTest::newRow("10: random chord") << 10 << 10 << 4 << true;
    QTest::newRow("17: random chord") << 17 << 10 << 4 << true;
    QTest::newRow("25: random chord") << 25 << 10 << 4 << true;
    QTest::newRow("26: random sweeps") << 26 << 11 << 1 << false;
    QTest::newRow("35: random sweeps") << 35 << 11 << 1 << false;
}

void TestSoundModule::rewardTuneReseedsAndPlaysTheChosenTune() {
    QFETCH(int, choice);
    QFETCH(int, tune);
    QFETCH(int, tuneReseeds);

    Fixture played;
    played.random.queue(choice / 35.0);
    played.random.setFallback(0.43);
    const RewardTune reward = played.sound.PlayRewardTune();
    QCOMPARE(reward.choice, choice);
    QTEST(reward.chord.has_value(), "chord");
    QCOMPARE(played.random.reseeds(), 1 + tuneReseeds);

    Fixture expected;
    expected.random.setFallback(0.43);
    expected.sound.PlayTune(tune);
    QCOMPARE(played.driver.trace(), expected.driver.trace());
    QCOMPARE(inHertz(played.driver.notes()), inHertz(expected.driver.notes()));
}

void TestSoundModule::randomChordTellsItsLastTones() {
    Fixture f;
    // floor(1350 u + 150) for each tone.
    f.random.queue({0.0, 0.5, 0.999999, 0.1, 0.2, 0.3, 0.25, 0.75, 0.01, 0.9, 0.6, 0.05});
    const std::optional<ChordTones> tones = f.sound.PlayTune(kRandomChordTune);

    const auto passes = notesPerOpen(f.driver);
    const std::vector<std::vector<Note>> chords{
        {{150, 100}, {825, 100}, {1499, 150}, {800, 250}},
        {{285, 100}, {420, 100}, {555, 150}, {800, 250}},
        {{487, 100}, {1162, 100}, {163, 150}, {800, 250}},
        {{1365, 100}, {960, 100}, {217, 150}, {800, 250}},
    };
    QCOMPARE(passes, chords);
    QCOMPARE(f.random.reseeds(), 4);
    QCOMPARE(f.random.remaining(), std::size_t{0});
    QVERIFY(tones.has_value());
    QCOMPARE(*tones, (ChordTones{1365, 960, 217}));
}

void TestSoundModule::burstAspectComesFromTheLastChord_data() {
    QTest::addColumn<bool>("chord");
    QTest::addColumn<double>("before");
    QTest::addColumn<double>("aspect");
    QTest::newRow("after a chord: its middle tone") << true << 4.0 << 960.0;
    QTest::newRow("after a chord, whatever came before") << true << 420.0 << 960.0;
    QTest::newRow("any other tune: as before") << false << 4.0 << 4.0;
    QTest::newRow("any other tune after a chord: that chord's") << false << 420.0 << 420.0;
}

void TestSoundModule::burstAspectComesFromTheLastChord() {
    QFETCH(bool, chord);
    QFETCH(double, before);
    RewardTune tune{17, std::nullopt};
    if (chord)
        tune.chord = ChordTones{1365, 960, 217};
    QTEST(tune.burstAspect(before), "aspect");
}

void TestSoundModule::randomSweepsDrawInOrder() {
    Fixture f;
    f.random.queue({
        // up: lo = round(0.5 × 150 + 10) = 85, k = round(0 × 15 + 10) = 10,
        // hi = round(10 × (0.5 × 150 + 10) + 85) = 935, s = round(1 × 850 / 50) = 17
        0.5,
        0.0,
        0.5,
        0.0,
        // down: lo = 10, k = round(0.2 × 15 + 10) = 13, hi = round(13 × 10 + 10) = 140,
        // s = round(-(0.1 × 10 + 1) × 130 / 50) = round(-5.2) = -5
        0.0,
        0.2,
        0.0,
        0.1,
        // up, halves to even: lo = round(122.5) = 122, k = 10, hi = 222, s = round(4.5) = 4
        0.75,
        0.0,
        0.0,
        0.125,
    });
    // The rest: lo = 10, k = 10, hi = 110, s = ±2.
    f.sound.PlayTune(kRandomSweepsTune);

    const auto brackets = notesPerOpen(f.driver);
    QCOMPARE(brackets.size(), std::size_t{8});
    QCOMPARE(brackets[0], steps(85, 17, 51));
    QCOMPARE(brackets[1], steps(140, -5, 27));
    QCOMPARE(brackets[2], steps(122, 4, 26));
    QCOMPARE(brackets[3], steps(110, -2, 51));
    for (std::size_t i = 4; i < brackets.size(); i += 2) {
        QCOMPARE(brackets[i], steps(10, 2, 51));
        QCOMPARE(brackets[i + 1], steps(110, -2, 51));
    }
    QCOMPARE(f.random.reseeds(), 1);
    QCOMPARE(f.random.draws(), 32);
}

QTEST_GUILESS_MAIN(TestSoundModule)
#include "tst_soundmodule.moc"
