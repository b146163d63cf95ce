#include "screenbase/DoubleClickGuard.h"

#include "platform/Clock.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace numbrook {

void DoubleClickGuard::restart() {
    shownAt_ = clock_.steadyMilliseconds();
    started_ = true;
}

bool DoubleClickGuard::tooSoon() const {
    if (!started_)
        return false;
    // Read at every press: the desktop's setting may change while the program runs.
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    return clock_.steadyMilliseconds() - shownAt_ < interval;
}

} // namespace numbrook
