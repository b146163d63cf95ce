#pragma once

#include <cstdint>

namespace numbrook {

// The driver takes a frequency as hertz × 65536: whole hertz in the upper 16 bits.
inline constexpr std::int64_t kDriverHertz = 65536;

// The tone driver the sound routines are written against: notes queued on a voice play in
// queue order once started; WaitSoundState(1) is polled until it returns 0.
class SoundDriver {
public:
    virtual ~SoundDriver() = default;
    virtual void openSound() = 0;
    // frequency is Hz × kDriverHertz; one duration unit is 1 ms.
    virtual void setVoiceSound(int voice, std::int64_t frequency, int duration) = 0;
    virtual void startSound() = 0;
    virtual int waitSoundState(int state) = 0;
    virtual void closeSound() = 0;
};

// The platform's standard alert sound.
class SystemAlert {
public:
    virtual ~SystemAlert() = default;
    virtual void beep() = 0;
};

} // namespace numbrook
