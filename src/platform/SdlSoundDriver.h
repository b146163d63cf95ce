#pragma once

#include "platform/SoundDriver.h"

#include <chrono>
#include <cstdint>
#include <vector>

namespace numbrook {

// Square-wave tones over SDL's audio subsystem: 48000 samples a second, one duration unit is
// one millisecond, frequencies from 10 Hz to 5500 Hz (others rest for their length). The device
// is opened once and kept running idle, because a freshly opened stream can stall for seconds
// on some sound servers; open and close only bracket one sound. Without a device every call
// returns at once and plays nothing.
struct SdlAudio;

class SdlSoundDriver final : public SoundDriver {
public:
    SdlSoundDriver() = default;
    ~SdlSoundDriver() override;
    SdlSoundDriver(const SdlSoundDriver&) = delete;
    SdlSoundDriver& operator=(const SdlSoundDriver&) = delete;

    // Opens the device on the first call (openSound does it otherwise); later calls only tell
    // whether there is one. Call it once the first window is up: opening takes a moment.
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
    enum class DeviceState { NotTried, Ready, Missing };

    bool stalled() const;
    void dropDevice();

    DeviceState state_ = DeviceState::NotTried;
    const SdlAudio* sdl_ = nullptr; // the library's entry points, once loaded
    bool subsystemUp_ = false;
    std::uint32_t device_ = 0;
    std::uint32_t bufferBytes_ = 0;
    std::vector<std::int16_t> pending_;
    int lastLevel_ = -1;
    bool playedSinceDrain_ = false;
    std::int64_t samplesQueued_ = 0;
    std::chrono::steady_clock::time_point playedBy_{};
};

} // namespace numbrook
