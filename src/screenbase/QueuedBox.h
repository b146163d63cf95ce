#pragma once

#include <QObject>
#include <functional>

namespace numbrook {

// A modal box runs an event loop of its own until it is closed. Opened inside the handler of
// an action, it holds that action's caller until then: an assistive tool that pressed a button
// or a menu entry over the accessibility bus waits for its answer as long as the box is open.
// The box is therefore opened once the action has returned to the event loop, and whatever
// followed it in the handler runs after it, in the same order. While a box is queued or open,
// a further action that would open one does nothing: the tool's second press, which the box's
// modality does not stop, would open a second box over the first.
class QueuedBox {
public:
    // `owner` is the object whose action opens the box; the box is not opened once it is gone.
    explicit QueuedBox(QObject& owner) : owner_(owner) {}

    // Queues `box`, the box with all that follows it, unless one is queued or open; returns
    // whether it was queued.
    bool open(std::function<void()> box);
    // For a box that must not be lost, such as the one the program ends after: opened at once
    // when the work of a box already open asks for it (no outside caller is waiting then),
    // otherwise queued, behind any other.
    void openAlways(std::function<void()> box);
    // Whether a box is queued or open.
    bool pending() const { return pending_; }

private:
    void queue(std::function<void()> box);

    QObject& owner_;
    bool pending_ = false;
    bool running_ = false;
};

} // namespace numbrook
