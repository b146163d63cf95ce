#include "screenbase/QueuedBox.h"

#include <QPointer>

namespace numbrook {

bool QueuedBox::open(std::function<void()> box) {
    if (pending_)
        return false;
    queue(std::move(box));
    return true;
}

void QueuedBox::openAlways(std::function<void()> box) {
    if (running_)
        box();
    else
        queue(std::move(box));
}

void QueuedBox::queue(std::function<void()> box) {
    pending_ = true;
    QMetaObject::invokeMethod(
        &owner_,
        [this, box = std::move(box)] {
            // What follows the box may end the program and take the owner, and this with it.
            const QPointer<QObject> owner(&owner_);
            running_ = true;
            box();
            if (owner) {
                running_ = false;
                pending_ = false;
            }
        },
        Qt::QueuedConnection);
}

} // namespace numbrook
