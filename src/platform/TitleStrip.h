#pragma once

#include "platform/TitleStripSize.h"

#include <QAbstractButton>
#include <QWidget>

namespace numbrook {

// Whether the program's windows carry a title strip of their own: on Wayland, where Qt would
// draw the title bar itself, and the only decoration Debian's Qt ships ("bradient") draws
// minimise and maximise whatever the window asks for. The design has neither, and a compositor
// that honours minimise could leave the pupil with no window at all.
bool drawsOwnTitleStrips();

// The caption and a close button across the top of a frameless top-level window, above its
// client area as a title bar would be: the window grows by the strip and its client area keeps
// its size. Dragging the strip moves the window; the close button asks the window to close
// exactly as a window manager's close does.
class TitleStrip final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = kTitleStripHeight;

    // On a platform that needs it, makes the window frameless and puts a strip on it; call
    // before the window is first shown. Returns the strip, or nullptr where the window system
    // draws the title bar.
    static TitleStrip* addTo(QWidget& window);

    explicit TitleStrip(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void followWindowWidth();

    QWidget& window_;
    QAbstractButton* close_ = nullptr;
};

} // namespace numbrook
