#include "ScriptedRandom.h"
#include "engine/SoundModule.h"
#include "platform/SdlSoundDriver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <span>
#include <unistd.h>

using namespace numbrook;
using numbrook::testing::ScriptedRandom;

namespace {

constexpr int kRate = 48000;
constexpr int kSamplesPerMs = kRate / 1000;

// One stretch of square wave as found in the captured samples.
struct FoundNote {
    double hertz = 0;
    int samples = 0;
};

std::vector<std::int16_t> readSamples(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    std::vector<std::int16_t> samples(static_cast<std::size_t>(bytes.size()) / 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    return samples;
}

// Stretches of sound between silences; a tone never has a zero sample.
std::vector<std::span<const std::int16_t>> soundsIn(const std::vector<std::int16_t>& samples) {
    std::vector<std::span<const std::int16_t>> sounds;
    std::size_t i = 0;
    while (i < samples.size()) {
        if (samples[i] == 0) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < samples.size() && samples[i] != 0)
            ++i;
        sounds.emplace_back(samples.data() + start, i - start);
    }
    return sounds;
}
// The stretches point into the samples, which must outlive them.
std::vector<std::span<const std::int16_t>> soundsIn(const std::vector<std::int16_t>&&) = delete;

// The samples of everything played, without the silence around and between: what the driver
// generated, even where the device ran short of samples for a moment and played silence.
std::vector<std::int16_t> withoutSilence(const std::vector<std::int16_t>& samples) {
    std::vector<std::int16_t> sound;
    std::copy_if(samples.begin(), samples.end(), std::back_inserter(sound),
                 [](std::int16_t s) { return s != 0; });
    return sound;
}

// Lengths of the runs of equal level, in order.
std::vector<int> runsIn(std::span<const std::int16_t> sound) {
    std::vector<int> runs;
    for (std::size_t i = 0; i < sound.size();) {
        std::size_t j = i;
        while (j < sound.size() && (sound[j] > 0) == (sound[i] > 0))
            ++j;
        runs.push_back(static_cast<int>(j - i));
        i = j;
    }
    return runs;
}

// Splits a sound into notes by the length of its half waves. Meant for notes that end on a
// whole half wave, so that each note starts on a sign change; a note that does not leaves one
// shorter run behind. Frequency from the zero crossings of the whole half waves:
// f = (crossings - 1) × rate / (2 × (last - first)).
std::vector<FoundNote> notesIn(std::span<const std::int16_t> sound) {
    const std::vector<int> runs = runsIn(sound);

    struct Segment {
        int halfWave = 0;
        int fullRuns = 0;
        int fullSamples = 0;
        int samples = 0;
        bool ended = false;
    };
    std::vector<Segment> segments;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const int run = runs[r];
        Segment* current = segments.empty() ? nullptr : &segments.back();
        const bool fits = current && !current->ended && std::abs(run - current->halfWave) <= 1;
        const bool shortTail = current && !current->ended && run < current->halfWave - 1 &&
                               !(r + 1 < runs.size() && std::abs(runs[r + 1] - run) <= 1);
        if (fits) {
            ++current->fullRuns;
            current->fullSamples += run;
            current->samples += run;
        } else if (shortTail) {
            current->samples += run;
            current->ended = true;
        } else {
            segments.push_back({run, 1, run, run, false});
        }
    }

    std::vector<FoundNote> notes;
    for (const Segment& s : segments)
        notes.push_back({double(s.fullRuns) * kRate / (2.0 * s.fullSamples), s.samples});
    return notes;
}

void useDiskDriver(const QString& file) {
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", file.toLocal8Bit());
    // The disk writer then paces itself by the device buffer, as a real device would.
    qunsetenv("SDL_DISKAUDIODELAY");
}

// The queued sounds the tests play through the real driver.
enum class Played { Buzz, TuneZero };

} // namespace

class TestSdlSoundDriver : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void notesReachTheDeviceWithTheirLengths_data();
    void notesReachTheDeviceWithTheirLengths();
    void theWaveRunsOnAcrossNoteBoundaries_data();
    void theWaveRunsOnAcrossNoteBoundaries();
    void manyShortNotesKeepTheirPace();
    void signalsStayWithTheProgram();
    void withoutADeviceNothingPlaysAndNothingWaits();
    void aMissingSoundCardLeavesStderrQuiet();

private:
    QTemporaryDir dir_;
};

void TestSdlSoundDriver::notesReachTheDeviceWithTheirLengths_data() {
    QTest::addColumn<Played>("played");
    QTest::addColumn<int>("passes");
    QTest::addColumn<std::vector<FoundNote>>("notes");

    // Notes that end on whole half waves, so that each one is told apart by its wave length.
    QTest::newRow("buzz: two passes")
        << Played::Buzz << 2 << std::vector<FoundNote>{{200, 7200}, {100, 4800}, {80, 4320}};
    QTest::newRow("tune 0: four passes")
        << Played::TuneZero << 4 << std::vector<FoundNote>{{1500, 2400}, {1000, 2400}, {800, 1920}};
}

void TestSdlSoundDriver::notesReachTheDeviceWithTheirLengths() {
    QFETCH(Played, played);
    QFETCH(int, passes);
    QFETCH(std::vector<FoundNote>, notes);

    const QString file = dir_.filePath(QStringLiteral("%1.raw").arg(QTest::currentDataTag()));
    useDiskDriver(file);
    {
        SdlSoundDriver driver;
        QVERIFY(driver.prepare());
        ScriptedRandom random;
        SoundModule sound(driver, random);
        QElapsedTimer clock;
        clock.start();
        if (played == Played::Buzz)
            sound.WrongAnswerBuzz();
        else
            sound.PlayTune(0);
        qInfo("played in %lld ms", clock.elapsed());
    }

    const auto samples = readSamples(file);
    const auto sounds = soundsIn(samples);
    QCOMPARE(int(sounds.size()), passes); // each pass apart
    for (const auto& pass : sounds) {
        const auto found = notesIn(pass);
        QCOMPARE(found.size(), notes.size());
        for (std::size_t i = 0; i < notes.size(); ++i) {
            QCOMPARE(found[i].hertz, notes[i].hertz);
            QCOMPARE(found[i].samples, notes[i].samples);
        }
    }
}

void TestSdlSoundDriver::theWaveRunsOnAcrossNoteBoundaries_data() {
    QTest::addColumn<int>("tune");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("halfWaves");
    QTest::addColumn<int>("shortestRun");

    // A wave that runs on through the notes of a sound gains 2 × f × n / 48000 half waves in a
    // note of n samples at f Hz, so the notes of a tune add up to a number of half waves that
    // the tune's note list fixes. A note that starts its wave afresh adds half waves of its own,
    // and the one it cut short shows as a run shorter than any half wave of the tune: the
    // shortest half wave, that of the highest note, is 24000 / f samples.
    // Runs of equal level count the half waves, the last one begun included.
    // Tune 3: 152 notes of 836 ms; 1142.19 half waves; highest note 1000 Hz.
    QTest::newRow("tune 3") << 3 << 40128 << 1143 << 24;
    // Tune 8: 786 notes of 1356 ms; 552 half waves; highest 300 Hz. Its notes of 1 to 3 ms are
    // shorter than one half wave.
    QTest::newRow("tune 8") << 8 << 65088 << 552 << 80;
    // Tune 9: 48 notes of 1512 ms; 11368 half waves; highest 5500 Hz, 4.36 samples.
    QTest::newRow("tune 9") << 9 << 72576 << 11368 << 4;
    // Random sweeps with every draw 0: four pairs of 10 → 110 by 2 and back, each pair from
    // one open to its close, opened again for the way back: 30 notes of 1 ms each way, 4.86
    // half waves, 9.72 a pair, and every pair starts its wave afresh.
    QTest::newRow("random sweeps") << kRandomSweepsTune << 11520 << 40 << 0;
}

void TestSdlSoundDriver::theWaveRunsOnAcrossNoteBoundaries() {
    QFETCH(int, tune);
    QFETCH(int, samples);
    QFETCH(int, halfWaves);
    QFETCH(int, shortestRun);

    const QString file = dir_.filePath(QStringLiteral("wave-%1.raw").arg(tune));
    useDiskDriver(file);
    {
        SdlSoundDriver driver;
        QVERIFY(driver.prepare());
        ScriptedRandom random(0.0);
        SoundModule sound(driver, random);
        sound.PlayTune(tune);
    }

    const auto sound = withoutSilence(readSamples(file));
    QCOMPARE(int(sound.size()), samples);
    const auto runs = runsIn(sound);
    QCOMPARE(int(runs.size()), halfWaves);
    if (shortestRun > 0) {
        // The last run is cut by the end of the sound.
        const int shortest = *std::min_element(runs.begin(), runs.end() - 1);
        QVERIFY2(shortest >= shortestRun, qPrintable(QStringLiteral("a run of %1 samples in a "
                                                                    "tune whose half waves "
                                                                    "are at least %2")
                                                         .arg(shortest)
                                                         .arg(shortestRun)));
    }
}

void TestSdlSoundDriver::manyShortNotesKeepTheirPace() {
    // Tune 8 is 786 notes of 0 to 3 ms, 1356 ms in all, played one by one: any wait per note
    // beyond the queue's own pace shows up as silence between them.
    const QString file = dir_.filePath(QStringLiteral("tune8.raw"));
    useDiskDriver(file);
    constexpr int expectedMs = 1356;
    {
        SdlSoundDriver driver; // opened by the tune's first open
        ScriptedRandom random;
        SoundModule sound(driver, random);
        QElapsedTimer clock;
        clock.start();
        sound.PlayTune(8);
        qInfo("tune 8 (%d ms of notes) took %lld ms", expectedMs, clock.elapsed());
        QVERIFY(driver.hasDevice());
        QCOMPARE(driver.samplesQueued(), std::int64_t{expectedMs} * kSamplesPerMs);
    }

    const auto samples = readSamples(file);
    const auto sounds = soundsIn(samples);
    QVERIFY(!sounds.empty());
    const auto* first = sounds.front().data();
    const auto* last = sounds.back().data() + sounds.back().size();
    const double playedMs = double(last - first) / kSamplesPerMs;
    qInfo("tune 8 spans %.1f ms in %zu stretch(es)", playedMs, sounds.size());
    QVERIFY2(std::abs(playedMs - expectedMs) <= 0.1 * expectedMs,
             qPrintable(
                 QStringLiteral("%1 ms played for %2 ms of notes").arg(playedMs).arg(expectedMs)));
}

void TestSdlSoundDriver::signalsStayWithTheProgram() {
    // SDL only takes over signals that still have their default action, as in the program;
    // the test runner's own handlers are put aside meanwhile.
    useDiskDriver(dir_.filePath(QStringLiteral("signals.raw")));
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    struct sigaction runnerInterrupt {};
    struct sigaction runnerTerminate {};
    sigaction(SIGINT, &byDefault, &runnerInterrupt);
    sigaction(SIGTERM, &byDefault, &runnerTerminate);

    bool prepared = false;
    struct sigaction interrupt {};
    struct sigaction terminate {};
    {
        SdlSoundDriver driver;
        prepared = driver.prepare();
        sigaction(SIGINT, nullptr, &interrupt);
        sigaction(SIGTERM, nullptr, &terminate);
    }
    sigaction(SIGINT, &runnerInterrupt, nullptr);
    sigaction(SIGTERM, &runnerTerminate, nullptr);

    QVERIFY(prepared);
    QVERIFY(interrupt.sa_handler == SIG_DFL);
    QVERIFY(terminate.sa_handler == SIG_DFL);
}

void TestSdlSoundDriver::withoutADeviceNothingPlaysAndNothingWaits() {
    qputenv("SDL_AUDIODRIVER", "numbrook-no-such-driver");
    SdlSoundDriver driver;
    QVERIFY(!driver.prepare());
    ScriptedRandom random(0.3);
    SoundModule sound(driver, random);
    sound.WrongAnswerBuzz();
    for (int tune = 0; tune < kTuneCount; ++tune)
        sound.PlayTune(tune);

    QVERIFY(!driver.hasDevice());
    QCOMPARE(driver.samplesQueued(), std::int64_t{0});
}

void TestSdlSoundDriver::aMissingSoundCardLeavesStderrQuiet() {
    // On a machine without a sound card ALSA explains at length why it found none; on one with
    // a card it has nothing to say. Either way nothing may reach the terminal.
    qputenv("SDL_AUDIODRIVER", "alsa");
    const QString captured = dir_.filePath(QStringLiteral("stderr.txt"));
    QFile sink(captured);
    QVERIFY(sink.open(QIODevice::WriteOnly));
    std::fflush(stderr);
    const int savedStderr = dup(STDERR_FILENO);
    dup2(sink.handle(), STDERR_FILENO);
    {
        SdlSoundDriver driver;
        driver.prepare();
    }
    std::fflush(stderr);
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);
    sink.close();

    QFile written(captured);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    QVERIFY2(!text.contains("ALSA"), text.constData());
}

QTEST_GUILESS_MAIN(TestSdlSoundDriver)
#include "tst_sdlsounddriver.moc"
