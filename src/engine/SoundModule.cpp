#include "engine/SoundModule.h"

#include "engine/Rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace numbrook {

namespace {

constexpr std::array<Note, 3> kBuzz{{{200, 150}, {100, 100}, {80, 90}}};
constexpr std::array<Note, 3> kTuneZero{{{1500, 50}, {1000, 50}, {800, 40}}};
constexpr int kBuzzPasses = 2;
constexpr int kTuneZeroPasses = 4;
constexpr int kChordPasses = 4;
constexpr int kSweepPairs = 4;

constexpr int kLastSweepTuneChoice = 9; // choices 0..9 are the tune of that number
constexpr int kLastChordChoice = 25;

constexpr int kChordLowest = 150;
constexpr int kChordSpan = 1500 - kChordLowest;
constexpr Note kChordClosing{800, 250};

// The random sweeps keep their numbers in 16-bit whole numbers; rounding goes halves to even as
// everywhere else in the drill.
int whole16(double x) {
    if (!std::isfinite(x))
        return 0;
    return static_cast<int>(std::clamp(roundHalfEven(x), -32768.0, 32767.0));
}

void repeat(std::vector<Sweep>& sweeps, int times, std::initializer_list<Sweep> group) {
    for (int i = 0; i < times; ++i)
        sweeps.insert(sweeps.end(), group);
}

} // namespace

int sweepNoteDuration(std::int64_t frequency) {
    return static_cast<int>(roundHalfEven(static_cast<double>(frequency) / 100.0));
}

std::vector<Note> sweepNotes(const Sweep& sweep) {
    if (sweep.step == 0)
        return {{sweep.from, sweepNoteDuration(sweep.from)}};
    const std::int64_t distance = sweep.to - sweep.from;
    if ((sweep.step > 0 && distance < 0) || (sweep.step < 0 && distance > 0))
        return {};
    const std::int64_t count = distance / sweep.step + 1;
    std::vector<Note> notes;
    notes.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t f = sweep.from + i * sweep.step;
        notes.push_back({f, sweepNoteDuration(f)});
    }
    return notes;
}

std::vector<Sweep> sweepTuneSweeps(int tune) {
    std::vector<Sweep> s;
    switch (tune) {
    case 1:
        repeat(s, 1, {{1200, 2000, 10}, {2000, 1200, -10}});
        repeat(s, 4, {{40, 1500, 35}});
        break;
    case 2:
        repeat(s, 10, {{40, 500, 25}});
        break;
    case 3:
        repeat(s, 1, {{440, 1000, 10}, {1000, 440, -15}});
        repeat(s, 3, {{40, 500, 25}});
        break;
    case 4:
        repeat(s, 1, {{140, 700, 5}, {700, 140, -5}});
        repeat(s, 4, {{40, 500, 25}});
        break;
    case 5:
        repeat(s, 3, {{40, 500, 10}, {500, 40, -10}});
        break;
    case 6:
        repeat(s, 1, {{140, 500, 5}, {500, 140, -5}});
        repeat(s, 3, {{40, 500, 25}});
        break;
    case 7:
        repeat(s, 4, {{440, 1000, 25}, {1000, 440, -25}});
        repeat(s, 1, {{40, 1500, 35}});
        break;
    case 8:
        repeat(s, 3, {{40, 300, 2}, {300, 40, -2}});
        break;
    case 9:
        repeat(s, 1, {{800, 5500, 100}});
        break;
    default:
        break;
    }
    return s;
}

int rewardChoice(double u) {
    return static_cast<int>(roundHalfEven(u * kRewardChoiceMax));
}

int tuneForChoice(int choice) {
    if (choice <= kLastSweepTuneChoice)
        return choice;
    return choice <= kLastChordChoice ? kRandomChordTune : kRandomSweepsTune;
}

SoundModule::SoundModule(SoundDriver& driver, RandomSource& random)
    : driver_(driver), random_(random) {}

void SoundModule::WaitUntilPlayed() {
    while (driver_.waitSoundState(1) != 0) {
    }
}

void SoundModule::PlayNote(std::int64_t frequency, int duration) {
    driver_.setVoiceSound(kSoundVoice, frequency * kDriverHertz, duration);
    driver_.startSound();
    WaitUntilPlayed();
}

// Notes queued together and waited for once, unlike the sweeps' note-by-note playing.
void SoundModule::PlayQueued(std::span<const Note> notes) {
    for (const Note& n : notes)
        driver_.setVoiceSound(kSoundVoice, n.frequency * kDriverHertz, n.duration);
    driver_.startSound();
    WaitUntilPlayed();
}

void SoundModule::WrongAnswerBuzz() {
    for (int pass = 0; pass < kBuzzPasses; ++pass) {
        driver_.openSound();
        PlayQueued(kBuzz);
        driver_.closeSound();
    }
}

RewardTune SoundModule::PlayRewardTune() {
    random_.reseed();
    const int choice = rewardChoice(random_.uniform());
    return {choice, PlayTune(tuneForChoice(choice))};
}

std::optional<ChordTones> SoundModule::PlayTune(int tune) {
    if (tune == 0) {
        for (int pass = 0; pass < kTuneZeroPasses; ++pass) {
            driver_.openSound();
            PlayQueued(kTuneZero);
            driver_.closeSound();
        }
    } else if (tune == kRandomChordTune) {
        return RandomChord();
    } else if (tune == kRandomSweepsTune) {
        RandomSweeps();
    } else if (tune > 0 && tune < kRandomChordTune) {
        SweepTune(tune);
    }
    return std::nullopt;
}

void SoundModule::PlaySweep(const Sweep& sweep) {
    for (const Note& n : sweepNotes(sweep))
        PlayNote(n.frequency, n.duration);
}

void SoundModule::SweepTune(int tune) {
    driver_.openSound();
    for (const Sweep& s : sweepTuneSweeps(tune))
        PlaySweep(s);
    driver_.closeSound();
}

ChordTones SoundModule::RandomChord() {
    ChordTones tones{};
    for (int pass = 0; pass < kChordPasses; ++pass) {
        driver_.openSound();
        random_.reseed();
        for (int& t : tones)
            t = static_cast<int>(std::floor(kChordSpan * random_.uniform() + kChordLowest));
        const std::array<Note, 4> chord{
            {{tones[0], 100}, {tones[1], 100}, {tones[2], 150}, kChordClosing}};
        PlayQueued(chord);
        driver_.closeSound();
    }
    return tones;
}

Sweep SoundModule::DrawSweepRange() {
    const int low = whole16(random_.uniform() * 150 + 10);
    const int factor = whole16(random_.uniform() * 15 + 10);
    const int high = whole16(factor * (random_.uniform() * 150 + 10) + low);
    return {low, high, 0};
}

void SoundModule::RandomSweeps() {
    random_.reseed();
    for (int pair = 0; pair < kSweepPairs; ++pair) {
        Sweep up = DrawSweepRange();
        driver_.openSound();
        up.step =
            whole16((random_.uniform() * 10 + 1) * (static_cast<double>(up.to - up.from) / 50));
        PlaySweep(up);

        const Sweep range = DrawSweepRange();
        driver_.openSound(); // the device is still open; opening it again is harmless
        const Sweep down{range.to, range.from,
                         whole16(-(random_.uniform() * 10 + 1) *
                                 (static_cast<double>(range.to - range.from) / 50))};
        PlaySweep(down);
        driver_.closeSound();
    }
}

} // namespace numbrook
