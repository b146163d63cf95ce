#include "screenbase/QueuedBox.h"

#include <QPointer>

namespace numbrook {

bool QueuedBox::open(std::function<void()> box) {
    if (pending_)
        return false;
    pending_ = true;
    QMetaObject::invokeMethod(
        &owner_,
        [this, box = std::move(box)] {
            // What follows the box may end the program and take the owner, and this with it.
            const QPointer<QObject> owner(&owner_);
            box();
            if (owner)
                pending_ = false;
        },
        Qt::QueuedConnection);
    return true;
}

} // namespace numbrook
