#include "platform/SdlSoundDriver.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#ifdef NUMBROOK_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <QLibrary>
#include <algorithm>

namespace numbrook {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSampleRate = 48000;
// A whole number of milliseconds, so that a device that paces itself by its buffer length
// (SDL's disk writer) runs in real time.
constexpr int kBufferFrames = 480;
constexpr int kSamplesPerUnit = kSampleRate / 1000;
constexpr std::int64_t kDriverHertz = 65536;
constexpr std::int64_t kLowestHertz = 10;
constexpr std::int64_t kHighestHertz = 5500;
constexpr int kLongestNote = 32767;   // the longest duration a caller can pass
constexpr std::int16_t kLevel = 6000; // about a fifth of full scale: square waves sound loud
// How long past its expected end a sound may still be queued before the device counts as hung.
constexpr auto kStallGrace = std::chrono::seconds(5);
constexpr auto kBufferTime = std::chrono::milliseconds(1000 * kBufferFrames / kSampleRate);

#ifdef NUMBROOK_HAVE_ALSA
// ALSA reports every card it cannot find on stderr; a machine without sound is normal here.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

} // namespace

// SDL and ALSA are loaded when the device is first prepared, not when the program starts:
// their libraries and everything they pull in would otherwise delay the first window. Without
// them the driver simply has no device.
struct SdlAudio {
    decltype(&SDL_SetMainReady) setMainReady = nullptr;
    decltype(&SDL_SetHint) setHint = nullptr;
    decltype(&SDL_SetHintWithPriority) setHintWithPriority = nullptr;
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&SDL_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&SDL_CloseAudioDevice) closeAudioDevice = nullptr;
    decltype(&SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
    decltype(&SDL_QueueAudio) queueAudio = nullptr;
    decltype(&SDL_GetQueuedAudioSize) getQueuedAudioSize = nullptr;
    decltype(&SDL_GetAudioDeviceStatus) getAudioDeviceStatus = nullptr;
    decltype(&SDL_Delay) delay = nullptr;

    bool complete() const {
        return setMainReady && setHint && setHintWithPriority && initSubSystem && quitSubSystem &&
               openAudioDevice && closeAudioDevice && pauseAudioDevice && queueAudio &&
               getQueuedAudioSize && getAudioDeviceStatus && delay;
    }
};

namespace {

template <typename Function> void resolve(QLibrary& library, const char* name, Function& out) {
    out = reinterpret_cast<Function>(library.resolve(name));
}

void silenceAlsa() {
#ifdef NUMBROOK_HAVE_ALSA
    static QLibrary alsa(QStringLiteral("asound"), 2);
    if (!alsa.load())
        return;
    using SetHandler = int (*)(snd_lib_error_handler_t);
    if (auto set = reinterpret_cast<SetHandler>(alsa.resolve("snd_lib_error_set_handler")))
        set(ignoreAlsaError);
#endif
}

// Loaded once; null when SDL cannot be found.
const SdlAudio* sdlAudio() {
    static const SdlAudio* const loaded = []() -> const SdlAudio* {
        static QLibrary library(QStringLiteral("SDL2-2.0"), 0);
        if (!library.load())
            return nullptr;
        static SdlAudio sdl;
        resolve(library, "SDL_SetMainReady", sdl.setMainReady);
        resolve(library, "SDL_SetHint", sdl.setHint);
        resolve(library, "SDL_SetHintWithPriority", sdl.setHintWithPriority);
        resolve(library, "SDL_InitSubSystem", sdl.initSubSystem);
        resolve(library, "SDL_QuitSubSystem", sdl.quitSubSystem);
        resolve(library, "SDL_OpenAudioDevice", sdl.openAudioDevice);
        resolve(library, "SDL_CloseAudioDevice", sdl.closeAudioDevice);
        resolve(library, "SDL_PauseAudioDevice", sdl.pauseAudioDevice);
        resolve(library, "SDL_QueueAudio", sdl.queueAudio);
        resolve(library, "SDL_GetQueuedAudioSize", sdl.getQueuedAudioSize);
        resolve(library, "SDL_GetAudioDeviceStatus", sdl.getAudioDeviceStatus);
        resolve(library, "SDL_Delay", sdl.delay);
        return sdl.complete() ? &sdl : nullptr;
    }();
    return loaded;
}

// Appends a square wave that starts on the level opposite the last sample, so two notes never
// share a half wave and every note boundary is a sign change.
void appendSquare(std::vector<std::int16_t>& out, std::int64_t frequency, int samples,
                  int& lastLevel) {
    const int first = -lastLevel;
    const std::int64_t halvesDenominator = std::int64_t{kSampleRate} * kDriverHertz;
    for (int i = 0; i < samples; ++i) {
        const std::int64_t half = (std::int64_t{i} * 2 * frequency) / halvesDenominator;
        const int level = half % 2 == 0 ? first : -first;
        out.push_back(static_cast<std::int16_t>(level * kLevel));
        lastLevel = level;
    }
}

std::chrono::microseconds lengthOf(std::size_t samples) {
    return std::chrono::microseconds(static_cast<std::int64_t>(samples) * 1000000 / kSampleRate);
}

} // namespace

SdlSoundDriver::~SdlSoundDriver() {
    if (device_ != 0)
        sdl_->closeAudioDevice(device_);
    if (subsystemUp_)
        sdl_->quitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSoundDriver::prepare() {
    if (state_ != DeviceState::NotTried)
        return hasDevice();
    state_ = DeviceState::Missing;

    sdl_ = sdlAudio();
    if (!sdl_)
        return false;
    silenceAlsa();
    sdl_->setMainReady();
    // SDL would otherwise take over SIGINT and SIGTERM and the program could not be stopped.
    sdl_->setHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    sdl_->setHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Numbrook");
    if (sdl_->initSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    subsystemUp_ = true;

    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kBufferFrames;
    SDL_AudioSpec obtained{};
    device_ = sdl_->openAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
        sdl_->quitSubSystem(SDL_INIT_AUDIO);
        subsystemUp_ = false;
        return false;
    }
    bufferBytes_ = obtained.samples * sizeof(std::int16_t);
    // Running from now on: an empty queue plays silence, and the next sound starts on the
    // device's next buffer.
    sdl_->pauseAudioDevice(device_, 0);
    state_ = DeviceState::Ready;
    return true;
}

void SdlSoundDriver::openSound() {
    prepare();
    pending_.clear();
}

void SdlSoundDriver::setVoiceSound(int, std::int64_t frequency, int duration) {
    // One voice: every note goes on the same queue.
    if (!hasDevice() || duration <= 0)
        return;
    const int samples = std::min(duration, kLongestNote) * kSamplesPerUnit;
    if (frequency < kLowestHertz * kDriverHertz || frequency > kHighestHertz * kDriverHertz)
        pending_.insert(pending_.end(), static_cast<std::size_t>(samples), 0);
    else
        appendSquare(pending_, frequency, samples, lastLevel_);
}

void SdlSoundDriver::startSound() {
    if (!hasDevice() || pending_.empty())
        return;
    const auto bytes = static_cast<Uint32>(pending_.size() * sizeof(std::int16_t));
    if (sdl_->queueAudio(device_, pending_.data(), bytes) != 0) {
        dropDevice();
        return;
    }
    playedBy_ = std::max(playedBy_, Clock::now()) + lengthOf(pending_.size());
    samplesQueued_ += static_cast<std::int64_t>(pending_.size());
    playedSinceDrain_ = true;
    pending_.clear();
}

int SdlSoundDriver::waitSoundState(int) {
    // Ready for more once less than one device buffer is left: the next note then joins
    // without a gap, and a run of very short notes keeps its pace.
    if (!hasDevice() || sdl_->getQueuedAudioSize(device_) < bufferBytes_)
        return 0;
    if (stalled()) {
        dropDevice();
        return 0;
    }
    sdl_->delay(1);
    return 1;
}

void SdlSoundDriver::closeSound() {
    pending_.clear();
    if (!hasDevice() || !playedSinceDrain_)
        return;
    while (sdl_->getQueuedAudioSize(device_) > 0) {
        if (stalled()) {
            dropDevice();
            return;
        }
        sdl_->delay(1);
    }
    // The last samples are still in the device's own buffer: let them play out.
    sdl_->delay(static_cast<Uint32>(2 * kBufferTime.count()));
    playedSinceDrain_ = false;
}

bool SdlSoundDriver::stalled() const {
    if (sdl_->getAudioDeviceStatus(device_) != SDL_AUDIO_PLAYING)
        return true;
    return Clock::now() > playedBy_ + kStallGrace;
}

// A device that stopped taking samples (unplugged, hung server) is given up for good, so that
// the drill goes on silently instead of waiting for it again and again.
void SdlSoundDriver::dropDevice() {
    sdl_->closeAudioDevice(device_);
    device_ = 0;
    pending_.clear();
    state_ = DeviceState::Missing;
}

} // namespace numbrook
