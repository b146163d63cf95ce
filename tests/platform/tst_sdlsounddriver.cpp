#include "ScriptedRandom.h"
#include "drill/SoundModule.h"
#include "platform/SdlSoundDriver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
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

// Splits a sound into notes by the length of its half waves. Every note starts on a sign
// change; a note that does not end on a whole half wave leaves one shorter run behind.
// Frequency from the zero crossings of the whole half waves:
// f = (crossings - 1) × rate / (2 × (last - first)).
std::vector<FoundNote> notesIn(std::span<const std::int16_t> sound) {
    std::vector<int> runs;
    for (std::size_t i = 0; i < sound.size();) {
        std::size_t j = i;
        while (j < sound.size() && (sound[j] > 0) == (sound[i] > 0))
            ++j;
        runs.push_back(static_cast<int>(j - i));
        i = j;
    }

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

} // namespace

class TestSdlSoundDriver : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void buzzReachesTheDeviceNoteForNote();
    void manyShortNotesKeepTheirPace();
    void signalsStayWithTheProgram();
    void withoutADeviceNothingPlaysAndNothingWaits();
    void aMissingSoundCardLeavesStderrQuiet();

private:
    QTemporaryDir dir_;
};

void TestSdlSoundDriver::buzzReachesTheDeviceNoteForNote() {
    const QString file = dir_.filePath(QStringLiteral("buzz.raw"));
    useDiskDriver(file);
    {
        SdlSoundDriver driver;
        QVERIFY(driver.prepare());
        ScriptedRandom random;
        ProgramState state;
        SoundModule sound(driver, random, state);
        QElapsedTimer clock;
        clock.start();
        sound.WrongAnswerBuzz();
        qInfo("buzz (two passes) took %lld ms", clock.elapsed());
    }

    const auto samples = readSamples(file);
    const auto sounds = soundsIn(samples);
    QCOMPARE(sounds.size(), std::size_t{2}); // two passes, apart
    for (const auto& pass : sounds) {
        const auto notes = notesIn(pass);
        QCOMPARE(notes.size(), std::size_t{3});
        QCOMPARE(notes[0].hertz, 200.0);
        QCOMPARE(notes[0].samples, 150 * kSamplesPerMs);
        QCOMPARE(notes[1].hertz, 100.0);
        QCOMPARE(notes[1].samples, 100 * kSamplesPerMs);
        QCOMPARE(notes[2].hertz, 80.0);
        QCOMPARE(notes[2].samples, 90 * kSamplesPerMs);
    }
}

void TestSdlSoundDriver::manyShortNotesKeepTheirPace() {
    // Tune 8 is 786 notes of 0 to 3 ms played one by one: any wait per note beyond the
    // queue's own pace shows up as silence between them.
    const QString file = dir_.filePath(QStringLiteral("tune8.raw"));
    useDiskDriver(file);
    int expectedMs = 0;
    for (const Sweep& s : sweepTuneSweeps(8)) {
        for (const Note& n : sweepNotes(s))
            expectedMs += n.duration;
    }
    {
        SdlSoundDriver driver; // opened by the tune's first open
        ScriptedRandom random;
        ProgramState state;
        SoundModule sound(driver, random, state);
        QElapsedTimer clock;
        clock.start();
        sound.PlayTune(8);
        qInfo("tune 8 (%d ms of notes) took %lld ms", expectedMs, clock.elapsed());
        QVERIFY(driver.hasDevice());
        QCOMPARE(driver.samplesQueued(), std::int64_t{expectedMs} * kSamplesPerMs);
    }

    const auto sounds = soundsIn(readSamples(file));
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
    ProgramState state;
    SoundModule sound(driver, random, state);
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
