#pragma once

#include "platform/SoundDriver.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace numbrook::testing {

enum class SoundCall { Open, Note, Start, Wait, Close };

// One call made on the driver, with its arguments where it has any.
struct SoundEvent {
    SoundCall call = SoundCall::Open;
    int voice = 0;
    std::int64_t frequency = 0; // as passed: hertz × 65536
    int duration = 0;
    int state = 0; // the state a wait asked about
};

struct RecordedNote {
    int voice = 0;
    std::int64_t frequency = 0; // as passed: hertz × 65536
    int duration = 0;

    std::int64_t hertz() const { return frequency / 65536; }
};

// Keeps every call in order and plays nothing. A wait reports the queue as busy for
// `busyPolls` polls after each start, then as played.
class RecordingSoundDriver final : public SoundDriver {
public:
    void openSound() override {
        open_ = true;
        record({SoundCall::Open});
    }
    void setVoiceSound(int voice, std::int64_t frequency, int duration) override {
        record({SoundCall::Note, voice, frequency, duration});
    }
    void startSound() override {
        busyLeft_ = busyPolls;
        record({SoundCall::Start});
    }
    int waitSoundState(int state) override {
        SoundEvent e{SoundCall::Wait};
        e.state = state;
        record(e);
        if (busyLeft_ > 0) {
            --busyLeft_;
            return 1;
        }
        return 0;
    }
    void closeSound() override {
        open_ = false;
        record({SoundCall::Close});
    }

    const std::vector<SoundEvent>& events() const { return events_; }

    std::vector<RecordedNote> notes() const {
        std::vector<RecordedNote> out;
        for (const SoundEvent& e : events_) {
            if (e.call == SoundCall::Note)
                out.push_back({e.voice, e.frequency, e.duration});
        }
        return out;
    }

    // The calls as one letter each: O open, N note, S start, W wait, C close.
    QString trace() const {
        QString out;
        for (const SoundEvent& e : events_)
            out += letter(e.call);
        return out;
    }

    int count(SoundCall call) const {
        int n = 0;
        for (const SoundEvent& e : events_)
            n += e.call == call ? 1 : 0;
        return n;
    }

    bool isOpen() const { return open_; }
    void clear() { events_.clear(); }

    int busyPolls = 0;
    std::function<void(const SoundEvent&)> onEvent; // runs as each call is made

private:
    static QChar letter(SoundCall call) {
        switch (call) {
        case SoundCall::Open:
            return u'O';
        case SoundCall::Note:
            return u'N';
        case SoundCall::Start:
            return u'S';
        case SoundCall::Wait:
            return u'W';
        case SoundCall::Close:
            return u'C';
        }
        return u'?';
    }

    void record(const SoundEvent& e) {
        events_.push_back(e);
        if (onEvent)
            onEvent(events_.back());
    }

    std::vector<SoundEvent> events_;
    bool open_ = false;
    int busyLeft_ = 0;
};

// Counts the platform alerts sounded.
class RecordingAlert final : public SystemAlert {
public:
    void beep() override {
        ++beeps;
        if (onBeep)
            onBeep();
    }

    int beeps = 0;
    std::function<void()> onBeep; // runs as the alert sounds
};

} // namespace numbrook::testing
