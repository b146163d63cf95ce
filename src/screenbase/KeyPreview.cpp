/*
 * Hands the key presses meant for one window to its handler before the focused control gets them.
 * The filter is on the application from construction to destruction, but lets everything pass
 * until setEnabled(true). A handler's true swallows the key; false sends it on to the control.
 */
#include "screenbase/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace numbrook {

int designKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key; // Qt's letter codes are the capitals' codes
    // F2 gives 112 + 1 = 113, the value of kKeyF2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    return key;
}

KeyPreview::KeyPreview(QWidget& window, Handler handler)
    : QObject(&window), window_(window), handler_(std::move(handler)) {
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
    qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* receiver, QEvent* event) {
    if (!enabled_ || event->type() != QEvent::KeyPress || !receiver->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(receiver);
    // Other windows' keys, a dialog's over this one included, go by untouched.
    if (widget->window() != &window_)
        return false;
    QWidget* focus = QApplication::focusWidget();
    const bool deliveredHere =
        (focus && focus->window() == &window_) ? widget == focus : widget == &window_;
    if (!deliveredHere)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return false;
    return handler_(designKeyCode(*key), key->isAutoRepeat());
}

} // namespace numbrook
