#pragma once

#include "controls/ClientArea.h"
#include "plans/WindowPlan.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

class QMenuBar;
class QVBoxLayout;
class QWindow;

namespace numbrook {

// A top-level window built from its plan: a fixed-size client area holding the controls,
// optionally under a menu bar, and on Wayland under a title strip of its own (TitleStrip.h). A
// screen shows what it is handed and reports what the pupil did by its signals; which screen
// follows which is decided elsewhere.
class Screen : public QWidget {
    Q_OBJECT
public:
    enum class Border { Fixed, Dialog, Backdrop };

    explicit Screen(const WindowPlan& plan, Border border = Border::Fixed);

    // Make visible and bring to the front.
    virtual void present();

    ClientArea& clientArea() const { return *client_; }
    const WindowPlan& plan() const { return plan_; }

    template <typename T> T& control(const QString& name) const {
        auto* widget = client_->findChild<T*>(name, Qt::FindDirectChildrenOnly);
        Q_ASSERT_X(widget, "Screen::control", qPrintable(name));
        return *widget;
    }

    // left = (display width − window width) / 2, top likewise, with the window's outer size
    // (frame included). Under a window manager the frame is known only some time after the
    // window is mapped; the window centres itself again once it is.
    void centreOnDisplay();
    // The same in whole twips: the difference is made whole and halved without remainder.
    void centreOnDisplayInWholeTwips();

    void setBackgroundColour(const QColor& colour);
    QColor backgroundColour() const;

    // Called by the flow when it closes the window itself, so the close is not mistaken for a
    // request from the window manager.
    void closeByProgram();

    // Tells a screen reader something new without moving the focus. Orca speaks the focused
    // control and, elsewhere on the window, only a notification as it appears: Qt 6.4 passes
    // no change of a description on, and a name change only of the focused control, which
    // must keep its name. So the text is the name of a notification shown anew each time.
    void announce(const QString& text);

Q_SIGNALS:
    // A close request from the window manager (Alt+F4) or, on Wayland, the close button of the
    // window's own title strip; the window stays open unless whoever listens closes it.
    void closeRequested();

protected:
    void setMenuBar(QMenuBar* menuBar);
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The control that has the focus when the window opens: the first of its focus order.
    QWidget* firstFocusControl() const;

    enum class Centring { None, Exact, WholeTwips };

    QPoint centredTopLeft() const;
    void centre(Centring how);
    QMargins frameMargins() const;
    // Where xfwm4 would maximise the framed window: mapped smaller, and grown
    // to its fixed size once the window manager has framed it.
    void mapSmallerWhereFrameWouldNotFit();
    void growToFullSize();

    // The backdrop's part: kept out of taskbars and pagers, and a click on it hands the
    // keyboard back to the screen that last had it.
    void keepOutOfWindowLists();
    void noteKeyboardWindow(QWindow* window);
    void bringBackKeyboardWindow();

    const WindowPlan& plan_;
    const Border border_;
    QPointer<QWindow> keyboardWindow_; // the backdrop's: the program's window last focused
    Centring centring_ = Centring::None;
    QMargins centredWithFrame_; // the frame the last centring counted with
    enum class Growth { None, MappedSmaller, Growing };
    Growth growth_ = Growth::None;
    QSize fullSize_; // the fixed size to grow to while mapped smaller
    QVBoxLayout* layout_ = nullptr;
    ClientArea* client_ = nullptr;
    bool closingByProgram_ = false;
    bool focusPlaced_ = false;
    QWidget* announcement_ = nullptr; // made at the first announcement
};

} // namespace numbrook
