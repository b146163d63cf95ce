// Sound latency through the real path: SoundModule::WrongAnswerBuzz on the real SdlSoundDriver,
// with SDL's disk driver as the device (SDL_AUDIODRIVER=disk, output to a temporary file). The
// disk driver behaves like a sound card: its thread takes one device buffer (480 frames at
// 48000 Hz = 10 ms) from the program, writes it and sleeps for the buffer's length.
//
// What is measured: from the call of WrongAnswerBuzz to the moment the device thread writes the
// first buffer holding a non-zero sample. The program cannot see that moment, so this benchmark
// wraps the C library's fwrite (which SDL's file output calls) and time-stamps every write to the
// output file; a write is where a sound card would take the samples to play them. The same
// records give the position: how many samples of silence the device still wrote after the call,
// in device buffers. The unit is the length of one device buffer.
//
// The device is prepared first and left running idle, as the program does after its first
// frame. Calls are spread over the device's 10 ms cycle by short waits of varied length.
// Run: sound_bench

#include "Ratio.h"
#include "engine/SoundModule.h"
#include "platform/ClockSeededRandom.h"
#include "platform/SdlSoundDriver.h"

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCalls = 21;
constexpr double kBufferMs = 10.0; // 480 frames at 48000 Hz
constexpr int kBufferFrames = 480;
constexpr double kAimBuffers = 2.5;

struct Write {
    Clock::time_point at;
    long firstSample = 0; // file position, in samples
    int samples = 0;
    int firstNonZero = -1; // index within the write, -1 for silence
};

struct Recorder {
    std::mutex lock;
    std::string path;       // the disk driver's output file
    FILE* stream = nullptr; // found on its first write
    std::vector<Write> writes;
    long samplesWritten = 0;
};

Recorder& recorder() {
    static Recorder r;
    return r;
}

bool isOutputFile(FILE* stream, const std::string& path) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fileno(stream));
    char target[PATH_MAX];
    const ssize_t n = readlink(link, target, sizeof target - 1);
    return n > 0 && std::string(target, static_cast<std::size_t>(n)) == path;
}

void record(const void* data, std::size_t bytes, FILE* stream) {
    Recorder& r = recorder();
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> guard(r.lock);
    if (r.path.empty() || stream == stdout || stream == stderr)
        return;
    if (r.stream != stream) {
        if (r.stream || !isOutputFile(stream, r.path))
            return;
        r.stream = stream;
    }
    const auto* samples = static_cast<const std::int16_t*>(data);
    const int count = static_cast<int>(bytes / sizeof(std::int16_t));
    Write w{now, r.samplesWritten, count, -1};
    for (int i = 0; i < count; ++i)
        if (samples[i] != 0) {
            w.firstNonZero = i;
            break;
        }
    r.writes.push_back(w);
    r.samplesWritten += count;
}

} // namespace

// SDL's file output goes through stdio; this sees each write before the C library does.
extern "C" std::size_t fwrite(const void* __restrict data, std::size_t size, std::size_t count,
                              FILE* __restrict stream) {
    using Fwrite = std::size_t (*)(const void*, std::size_t, std::size_t, FILE*);
    static const auto real = reinterpret_cast<Fwrite>(dlsym(RTLD_NEXT, "fwrite"));
    record(data, size * count, stream);
    return real(data, size, count, stream);
}

namespace {

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main() {
    QTemporaryDir directory;
    if (!directory.isValid())
        return 1;
    const std::string output = directory.filePath(QStringLiteral("device.raw")).toStdString();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    {
        std::lock_guard<std::mutex> guard(recorder().lock);
        recorder().path = output;
    }

    numbrook::SdlSoundDriver driver;
    numbrook::ClockSeededRandom random;
    numbrook::SoundModule sound(driver, random);
    if (!driver.prepare()) {
        std::fprintf(stderr, "sound_bench: SDL's disk audio driver did not open\n");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    std::vector<double> latencyMs;
    std::vector<double> silenceBuffers;
    for (int call = 0; call < kCalls; ++call) {
        // Land the calls at different points of the device's cycle.
        std::this_thread::sleep_for(std::chrono::microseconds(3700 * call % 10000));
        std::size_t writesBefore = 0;
        long positionAtCall = 0;
        {
            std::lock_guard<std::mutex> guard(recorder().lock);
            writesBefore = recorder().writes.size();
            positionAtCall = recorder().samplesWritten;
        }
        const Clock::time_point called = Clock::now();
        sound.WrongAnswerBuzz();

        std::lock_guard<std::mutex> guard(recorder().lock);
        const std::vector<Write>& writes = recorder().writes;
        auto first = std::find_if(writes.begin() + static_cast<long>(writesBefore), writes.end(),
                                  [](const Write& w) { return w.firstNonZero >= 0; });
        if (first == writes.end()) {
            std::fprintf(stderr,
                         "sound_bench: the buzz never reached the device (%zu writes "
                         "seen)\n",
                         writes.size());
            return 1;
        }
        latencyMs.push_back(ms(first->at - called));
        silenceBuffers.push_back(
            static_cast<double>(first->firstSample + first->firstNonZero - positionAtCall) /
            kBufferFrames);
    }

    const double medianMs = median(latencyMs);
    const double worstMs = *std::max_element(latencyMs.begin(), latencyMs.end());
    std::printf("sound: WrongAnswerBuzz call -> first non-silent sample written by the device "
                "thread (SDL disk driver, 48000 Hz, buffer %d frames = %.0f ms); %d calls\n\n",
                kBufferFrames, kBufferMs, kCalls);
    std::printf("%-40s %10s %10s %10s\n", "", "median", "best", "slowest");
    std::printf("%-40s %10.2f %10.2f %10.2f\n", "wall time to the write, ms", medianMs,
                *std::min_element(latencyMs.begin(), latencyMs.end()), worstMs);
    std::printf("%-40s %10.2f %10.2f %10.2f\n", "silence written after the call, buffers",
                median(silenceBuffers),
                *std::min_element(silenceBuffers.begin(), silenceBuffers.end()),
                *std::max_element(silenceBuffers.begin(), silenceBuffers.end()));
    const double ratio = medianMs / kBufferMs;
    std::printf("\n");
    using namespace numbrook::bench;
    printRatio("sound: call -> first non-silent sample", ratio,
               "one device buffer (480 frames at 48 kHz = 10 ms)",
               format("median %.2f ms, slowest %.2f ms", medianMs, worstMs), "<= 2.5 buffers",
               verdict(ratio <= kAimBuffers));
    return 0;
}
