#include "platform/SdlSoundDriver.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#ifdef NUMBROOK_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <QLibrary>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace numbrook {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSampleRate = 48000;
// A whole number of milliseconds, so that a device that paces itself by its buffer length
// (SDL's disk writer) runs in real time.
constexpr int kBufferFrames = 480;
constexpr int kSamplesPerUnit = kSampleRate / 1000;
constexpr std::int64_t kLowestHertz = 10;
constexpr std::int64_t kHighestHertz = 5500;
constexpr int kLongestNote = 32767;   // the longest duration a caller can pass
constexpr std::int16_t kLevel = 6000; // about a fifth of full scale: square waves sound loud
// How long past its expected end a sound may still be queued before the device counts as hung.
constexpr auto kStallGrace = std::chrono::seconds(5);
// How long the program may take at exit to close a device that has not been seen to hang.
constexpr auto kCloseDeadline = std::chrono::seconds(1);
constexpr auto kBufferTime = std::chrono::milliseconds(1000 * kBufferFrames / kSampleRate);

#ifdef NUMBROOK_HAVE_ALSA
// ALSA reports every card it cannot find on stderr; a machine without sound is normal here.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

} // namespace

// SDL and ALSA are loaded by the first opening of the device, on the opener's thread, not when
// the program starts: their libraries and everything they pull in would otherwise delay the
// first window. Without them the driver simply has no device.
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
    decltype(&SDL_TLSCleanup) tlsCleanup = nullptr; // since SDL 2.0.16; optional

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
        resolve(library, "SDL_TLSCleanup", sdl.tlsCleanup);
        return sdl.complete() ? &sdl : nullptr;
    }();
    return loaded;
}

// One cycle of the wave in phase units: a sample of a tone moves the phase on by the tone's
// frequency value (Hz × 65536), so the phase stays a whole number.
constexpr std::int64_t kCycle = std::int64_t{kSampleRate} * kDriverHertz;

// Appends a square wave that goes on from where the previous note left the wave: a note
// boundary never cuts a half wave short, which would be heard as a click.
void appendSquare(std::vector<std::int16_t>& out, std::int64_t frequency, int samples,
                  std::int64_t& phase) {
    for (int i = 0; i < samples; ++i) {
        out.push_back(phase < kCycle / 2 ? kLevel : static_cast<std::int16_t>(-kLevel));
        phase = (phase + frequency) % kCycle;
    }
}

std::chrono::microseconds lengthOf(std::size_t samples) {
    return std::chrono::microseconds(static_cast<std::int64_t>(samples) * 1000000 / kSampleRate);
}

// An open device and the library it belongs to; no device at all when `device` is 0.
struct OpenDevice {
    const SdlAudio* sdl = nullptr;
    std::uint32_t device = 0;
    std::uint32_t bufferBytes = 0;
};

// SDL keeps storage (its error text) for each thread that calls it, and frees it by itself
// only for the threads it started: the opener and the closer free theirs before they end.
class ThreadStorageRelease {
public:
    explicit ThreadStorageRelease(const SdlAudio* sdl) : sdl_(sdl) {}
    ~ThreadStorageRelease() {
        if (sdl_->tlsCleanup)
            sdl_->tlsCleanup();
    }
    ThreadStorageRelease(const ThreadStorageRelease&) = delete;
    ThreadStorageRelease& operator=(const ThreadStorageRelease&) = delete;

private:
    const SdlAudio* sdl_;
};

// Runs on the opener's thread: everything here may block inside the sound server for good.
OpenDevice openDevice() {
    const SdlAudio* sdl = sdlAudio();
    if (!sdl)
        return {};
    const ThreadStorageRelease release(sdl);
    silenceAlsa();
    sdl->setMainReady();
    // SDL would otherwise take over SIGINT and SIGTERM and the program could not be stopped.
    sdl->setHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    sdl->setHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Numbrook");
    if (sdl->initSubSystem(SDL_INIT_AUDIO) != 0)
        return {};

    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kBufferFrames;
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID device = sdl->openAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        sdl->quitSubSystem(SDL_INIT_AUDIO);
        return {};
    }
    // Running from now on: an empty queue plays silence, and the next sound starts on the
    // device's next buffer.
    sdl->pauseAudioDevice(device, 0);
    return {sdl, device, static_cast<std::uint32_t>(obtained.samples * sizeof(std::int16_t))};
}

// Closing joins the device's own thread, so it blocks for as long as that thread is stuck.
void closeDevice(const OpenDevice& open) {
    const ThreadStorageRelease release(open.sdl);
    open.sdl->closeAudioDevice(open.device);
    open.sdl->quitSubSystem(SDL_INIT_AUDIO);
}

// A call made on a thread of its own, which the caller waits for only until a deadline. Caller
// and thread both hold this through shared_ptr, so a call that ends after the caller gave up
// on it, or after the caller is gone, still writes into live memory.
template <typename Result> struct Errand {
    std::mutex lock;
    std::condition_variable finished;
    std::optional<Result> result;
    bool abandoned = false;
};

// Starts work() on a detached thread. A result that arrives after the caller gave up is handed
// to lateResult(), on that thread, instead. Throws std::system_error if no thread can start.
template <typename Kind, typename Work, typename Late>
std::shared_ptr<Kind> startErrand(Work work, Late lateResult) {
    auto errand = std::make_shared<Kind>();
    std::thread([errand, work, lateResult] {
        auto result = work();
        std::unique_lock guard(errand->lock);
        if (errand->abandoned) {
            guard.unlock();
            lateResult(result);
            return;
        }
        errand->result = result;
        errand->finished.notify_all();
    }).detach();
    return errand;
}

// The errand's result, or nothing when it has not ended by the deadline; it is then abandoned.
template <typename Result>
std::optional<Result> awaitErrand(Errand<Result>& errand, Clock::time_point deadline) {
    std::unique_lock guard(errand.lock);
    if (!errand.finished.wait_until(guard, deadline, [&] { return errand.result.has_value(); }))
        errand.abandoned = true;
    return errand.result;
}

} // namespace

struct SdlSoundDriver::Opening : Errand<OpenDevice> {};

SdlSoundDriver::~SdlSoundDriver() {
    if (state_ == DeviceState::Opening)
        finishOpening(Clock::now());
    if (state_ != DeviceState::Ready)
        return; // a hung device is left alone: closing it would wait for its thread forever
    // A server can also hang while the device sits idle, unnoticed: the close gets a deadline
    // too, and is otherwise left to finish alone.
    try {
        const OpenDevice open{sdl_, device_, bufferBytes_};
        auto closing = startErrand<Errand<bool>>(
            [open] {
                closeDevice(open);
                return true;
            },
            [](bool) {});
        awaitErrand(*closing, Clock::now() + kCloseDeadline);
    } catch (const std::system_error&) {
        // No thread to close it on: the device goes with the process.
    }
}

void SdlSoundDriver::startOpening() {
    if (state_ != DeviceState::NotTried)
        return;
    state_ = DeviceState::Missing;
    try {
        // An opener that is given up on closes what it manages to open after all.
        opening_ = startErrand<Opening>(openDevice, [](const OpenDevice& late) {
            if (late.device != 0)
                closeDevice(late);
        });
    } catch (const std::system_error&) {
        return;
    }
    openBy_ = Clock::now() + kOpenDeadline;
    state_ = DeviceState::Opening;
}

bool SdlSoundDriver::prepare() {
    startOpening();
    if (state_ == DeviceState::Opening)
        finishOpening(openBy_);
    return hasDevice();
}

void SdlSoundDriver::finishOpening(Clock::time_point deadline) {
    const std::optional<OpenDevice> opened = awaitErrand<OpenDevice>(*opening_, deadline);
    opening_.reset();
    if (!opened || opened->device == 0) {
        state_ = DeviceState::Missing;
        return;
    }
    sdl_ = opened->sdl;
    device_ = opened->device;
    bufferBytes_ = opened->bufferBytes;
    state_ = DeviceState::Ready;
}

void SdlSoundDriver::openSound() {
    prepare();
    pending_.clear();
    // A sound starts on a fresh wave; opening again while it is open (the random sweeps do)
    // keeps the wave going.
    if (!soundOpen_)
        phase_ = 0;
    soundOpen_ = true;
}

void SdlSoundDriver::setVoiceSound(int, std::int64_t frequency, int duration) {
    // One voice: every note goes on the same queue.
    if (!hasDevice() || duration <= 0)
        return;
    const int samples = std::min(duration, kLongestNote) * kSamplesPerUnit;
    if (frequency < kLowestHertz * kDriverHertz || frequency > kHighestHertz * kDriverHertz)
        pending_.insert(pending_.end(), static_cast<std::size_t>(samples), 0);
    else
        appendSquare(pending_, frequency, samples, phase_);
}

void SdlSoundDriver::startSound() {
    if (!hasDevice() || pending_.empty())
        return;
    const auto bytes = static_cast<Uint32>(pending_.size() * sizeof(std::int16_t));
    if (sdl_->queueAudio(device_, pending_.data(), bytes) != 0) {
        giveUpDevice();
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
        giveUpDevice();
        return 0;
    }
    sdl_->delay(1);
    return 1;
}

void SdlSoundDriver::closeSound() {
    pending_.clear();
    soundOpen_ = false;
    if (!hasDevice() || !playedSinceDrain_)
        return;
    while (sdl_->getQueuedAudioSize(device_) > 0) {
        if (stalled()) {
            giveUpDevice();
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
// the drill goes on silently instead of waiting for it again and again. Its thread may be stuck
// in the server, and closing the device would wait for that thread: no call reaches it again.
void SdlSoundDriver::giveUpDevice() {
    pending_.clear();
    state_ = DeviceState::Hung;
}

} // namespace numbrook
