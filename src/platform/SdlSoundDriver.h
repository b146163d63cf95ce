#pragma once

#include "platform/SoundDriver.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace numbrook {

// Square-wave tones over SDL's audio subsystem: 48000 samples a second, one duration unit is
// one millisecond, frequencies from 10 Hz to 5500 Hz (others rest for their length). The device
// is opened once and kept running idle, because a freshly opened stream can stall for seconds
// on some sound servers; open and close only bracket one sound. Without a device every call
// returns at once and plays nothing.
//
// A sound server can hang, while the device is being opened or later, leaving a thread stuck
// in it for good. The driver never waits long on such a thread: opening runs on a thread of its
// own and is given up kOpenDeadline after it started; a device seen to stop taking samples is
// given up on the spot and never called again, not even at exit; and closing at exit, where a
// server that hung while the device sat idle would hold the program, has a deadline too. The
// drill goes on silently for the rest of the run.
struct SdlAudio;

class SdlSoundDriver final : public SoundDriver {
public:
    static constexpr std::chrono::milliseconds kOpenDeadline{2000};

    SdlSoundDriver() = default;
    ~SdlSoundDriver() override;
    SdlSoundDriver(const SdlSoundDriver&) = delete;
    SdlSoundDriver& operator=(const SdlSoundDriver&) = delete;

    // Starts opening the device in the background and returns at once; the first sound waits
    // for it, within the deadline. Call it once the first window is up: loading the sound
    // libraries takes a moment.
    void startOpening();
    // Waits until the device is open, or given up, and tells whether there is one. The first
    // call starts opening if startOpening has not.
    bool prepare();
    bool hasDevice() const { return state_ == DeviceState::Ready; }
    // Samples handed to the device so far, for checking that nothing was played.
    std::int64_t samplesQueued() const { return samplesQueued_; }

    void openSound() override;
    void setVoiceSound(int voice, std::int64_t frequency, int duration) override;
    void startSound() override;
    int waitSoundState(int state) override;
    void closeSound() override;

private:
    // Hung: the device stopped taking samples and is left alone for the rest of the run.
    enum class DeviceState { NotTried, Opening, Ready, Missing, Hung };
    struct Opening;

    void finishOpening(std::chrono::steady_clock::time_point deadline);
    bool stalled() const;
    void giveUpDevice();

    DeviceState state_ = DeviceState::NotTried;
    std::shared_ptr<Opening> opening_; // while the opener runs
    std::chrono::steady_clock::time_point openBy_{};
    const SdlAudio* sdl_ = nullptr; // the library's entry points, once the device is open
    std::uint32_t device_ = 0;
    std::uint32_t bufferBytes_ = 0;
    std::vector<std::int16_t> pending_;
    bool soundOpen_ = false;
    // Where the square wave stands within its cycle, carried from note to note of one sound.
    std::int64_t phase_ = 0;
    bool playedSinceDrain_ = false;
    std::int64_t samplesQueued_ = 0;
    std::chrono::steady_clock::time_point playedBy_{};
};

} // namespace numbrook
