#pragma once

#include "platform/RandomSource.h"
#include "platform/SoundDriver.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace numbrook {

// One tone: whole hertz and a length in the driver's duration units.
struct Note {
    std::int64_t frequency = 0;
    int duration = 0;

    friend bool operator==(const Note&, const Note&) = default;
};

// The run of notes from `from` towards `to`, `step` hertz apart.
struct Sweep {
    std::int64_t from = 0;
    std::int64_t to = 0;
    std::int64_t step = 0;
};

inline constexpr int kSoundVoice = 1;
inline constexpr int kRewardChoiceMax = 35;
inline constexpr int kRandomChordTune = 10;
inline constexpr int kRandomSweepsTune = 11;
inline constexpr int kTuneCount = 12;

// round(frequency / 100) with halves to even: low notes are short, 50 Hz gets no length at all.
int sweepNoteDuration(std::int64_t frequency);

// Every note of a sweep: from, from + step, ... while the note has not passed `to`; `to` itself
// plays when the steps land on it. A step of 0 would never arrive, so it plays `from` once.
std::vector<Note> sweepNotes(const Sweep& sweep);

// The sweeps of the sweep tunes 1..9, in playing order; empty for any other tune.
std::vector<Sweep> sweepTuneSweeps(int tune);

// c = round(u × 35) with halves to even, so 0 and 35 come half as often as the other values.
int rewardChoice(double u);

// The tune a reward choice 0..35 selects: 0..9 themselves, 10..25 the random chord, 26..35 the
// random sweeps.
int tuneForChoice(int choice);

// The random chord's three tones in hertz, as drawn for its last pass.
using ChordTones = std::array<int, 3>;

struct RewardTune {
    int choice = 0; // c, 0..35
    std::optional<ChordTones> chord;

    // The drawing burst's pattern 6 takes the middle tone of the last random chord played as its
    // arcs' aspect ratio; any other tune leaves the ratio as it was before.
    double burstAspect(double before) const { return chord ? (*chord)[1] : before; }
};

// The drill's sounds: the falling buzz of a wrong answer and the reward tunes of a right one.
// Every routine leaves the device closed and returns only after its notes have played.
class SoundModule {
public:
    SoundModule(SoundDriver& driver, RandomSource& random);

    // Queues one note on the voice, starts it and waits until it has played. The caller opens
    // and closes the device.
    void PlayNote(std::int64_t frequency, int duration);

    void WrongAnswerBuzz();

    // Draws a tune afresh and plays it.
    RewardTune PlayRewardTune();

    // Plays tune 0..11; any other number plays nothing. The random chord tells its tones.
    std::optional<ChordTones> PlayTune(int tune);

private:
    void PlayQueued(std::span<const Note> notes);
    void PlaySweep(const Sweep& sweep);
    void SweepTune(int tune);
    ChordTones RandomChord();
    void RandomSweeps();
    void WaitUntilPlayed();
    Sweep DrawSweepRange();

    SoundDriver& driver_;
    RandomSource& random_;
};

} // namespace numbrook
