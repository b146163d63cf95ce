#pragma once

#include "platform/SoundDriver.h"

namespace numbrook {

// A driver with no device: every call returns at once having played nothing.
class SilentSoundDriver final : public SoundDriver {
public:
    void openSound() override {}
    void setVoiceSound(int, std::int64_t, int) override {}
    void startSound() override {}
    int waitSoundState(int) override { return 0; }
    void closeSound() override {}
};

} // namespace numbrook
