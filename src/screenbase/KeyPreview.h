#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace numbrook {

// Key codes as the screens compare them: letters as their capitals' codes 65..90 whatever the
// shift or caps-lock state, function keys from 112 (F1) on; other keys keep Qt's code.
int designKeyCode(const QKeyEvent& event);

inline constexpr int kKeyF2 = 113;

// Lets a window see every key-down before the control with the focus does. Qt has no such
// thing: a focused child gets a key before its window, and a window's own event filter may
// never see it. An application-wide filter sees the key first, but once for each widget it
// passes, so it acts only where the key is delivered: the window's focus widget, or the
// window itself when nothing in it has the focus.
//
// The handler returns whether the key is kept from the focused control. Tab and Shift+Tab
// never reach the handler, so keyboard focus still moves along the window's focus order. A key
// held down comes again and again, marked as repeated: a handler acts on the first press only.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(int keyCode, bool repeated)>;

    KeyPreview(QWidget& window, Handler handler);
    ~KeyPreview() override;

    void setEnabled(bool enabled) { enabled_ = enabled; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    QWidget& window_;
    Handler handler_;
    bool enabled_ = false;
};

} // namespace numbrook
