/*
 * Finds repeats of a held key that arrive as new presses and sends them on marked as repeats. One
 * event filter on the application remembers the scan code and time of the last unmarked release
 * and compares each unmarked press with them. On a match the window gets a marked copy and the
 * original is swallowed.
 */
#include "screenbase/HeldKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>

namespace numbrook {

namespace {

class KeyRepeatMarker final : public QObject {
public:
    explicit KeyRepeatMarker(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        // Key events from the window system reach a QWindow before any widget.
        if (!receiver->isWindowType() || !event->spontaneous())
            return false;
        if (event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            if (!key->isAutoRepeat())
                lastRelease_ = {key->nativeScanCode(), key->timestamp()};
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        // A release of scan code 38 at time 5000 makes a press of 38 at 5000 a repeat, but one at
        // 5090 a real press. Time 0 never matches, as lastRelease_ starts with it.
        const bool repeatTakenForPress = !key->isAutoRepeat() && key->timestamp() != 0 &&
                                         key->nativeScanCode() == lastRelease_.scanCode &&
                                         key->timestamp() == lastRelease_.time;
        if (!repeatTakenForPress)
            return false;
        QKeyEvent repeat(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(),
                         key->nativeVirtualKey(), key->nativeModifiers(), key->text(), true,
                         key->count());
        repeat.setTimestamp(key->timestamp());
        // A sent event is not spontaneous, so this filter lets the copy through instead of
        // handling it again.
        QCoreApplication::sendEvent(receiver, &repeat);
        return true;
    }

private:
    struct Release {
        quint32 scanCode = 0;
        quint64 time = 0;
    };
    Release lastRelease_;
};

} // namespace

void markEveryKeyRepeat() {
    static QPointer<KeyRepeatMarker> marker;
    if (marker || !QCoreApplication::instance())
        return;
    marker = new KeyRepeatMarker(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(marker);
}

} // namespace numbrook
