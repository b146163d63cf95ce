#pragma once

namespace numbrook {

class Clock;

// What a screen puts up in place of what the pupil just pressed lies under the same pointer and
// the same finger: the second half of a double click, or a press made twice in quick
// succession, would act on the new content unseen. A press that comes sooner after the new
// content than the desktop's double-click interval is taken for the tail of the earlier one.
class DoubleClickGuard {
public:
    explicit DoubleClickGuard(const Clock& clock) : clock_(clock) {}

    // New content is on screen.
    void restart();
    // The pupil acted on the new content (answered a card): they have seen it, so no later
    // press can be the tail of one made before it, however soon it comes. Without this, a
    // right answer whose tunes are silent (sound off, a device given up) left its N inside
    // the interval, and the N was taken for the tail of the previous one.
    void acted() { started_ = false; }
    // Whether a press arriving now still belongs to what was there before.
    bool tooSoon() const;

private:
    const Clock& clock_;
    long long shownAt_ = 0;
    bool started_ = false;
};

} // namespace numbrook
