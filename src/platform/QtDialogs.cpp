#include "platform/QtDialogs.h"

#include "engine/Placement.h"
#include "platform/KeyboardReturn.h"
#include "platform/TitleStrip.h"

#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace numbrook {

namespace {

// While a box is open, repeats of a held Return, Enter or Escape are dropped: the first press
// answers the box, and the repeats would go on to answer whatever box the answer opens next.
class HeldKeysPressOnce final : public QObject {
public:
    HeldKeysPressOnce() { qApp->installEventFilter(this); }
    ~HeldKeysPressOnce() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (!key->isAutoRepeat())
            return false;
        return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
               key->key() == Qt::Key_Escape;
    }
};

// Centres a box on the display by its outer frame, as the screens are centred, rather than
// where Qt would put it, over the window that asked. A box learns its final size only in its
// own show event, and its frame once the window manager has put one around it: each of these
// centres it again. A move by the pupil keeps both, and the box where it was put.
class CentredByFrame final : public QObject {
public:
    explicit CentredByFrame(QWidget& box) : box_(box) {
        box.installEventFilter(this);
        // Qt learns a frame from the window manager's events in no fixed order with the box's
        // own: it may know the frame only after the last of them. For a few seconds after each,
        // the frame and size are looked at again.
        settle_.setInterval(kSettleInterval);
        QObject::connect(&settle_, &QTimer::timeout, this, [this] {
            if (box_.isVisible() && (box_.size() != centredSize_ ||
                                     frameMargins() != centredWithFrame_ || framedAtClient()))
                centre();
            if (--settleChecks_ <= 0)
                settle_.stop();
        });
        // Placed before its window exists, the box is placed by its frame from then on, as
        // the screens are: the window manager then moves the box itself when it adds the
        // frame, which tells the box that its frame has come.
        centre();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The window manager need not move the client when it frames it; the box's window is
        // shown only once the frame is around it.
        if (watched == box_.windowHandle() && event->type() == QEvent::Expose) {
            if (frameMargins() != centredWithFrame_ || framedAtClient())
                centre();
            settle();
            return false;
        }
        if (watched != &box_)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            if (QWindow* window = box_.windowHandle(); window && window != watchedWindow_) {
                watchedWindow_ = window;
                window->installEventFilter(this);
            }
            centre();
            settle();
            break;
        case QEvent::Resize:
        case QEvent::Move:
            if (box_.size() != centredSize_ || frameMargins() != centredWithFrame_)
                centre();
            settle();
            break;
        default:
            break;
        }
        return false;
    }

private:
    static constexpr int kSettleInterval = 50; // ms
    static constexpr int kSettleChecks = 60;   // three seconds: a busy window manager is slow

    void settle() {
        settleChecks_ = kSettleChecks;
        settle_.start();
    }

    QMargins frameMargins() const {
        const QWindow* window = box_.windowHandle();
        return box_.isVisible() && window ? window->frameMargins() : QMargins();
    }

    // A busy window manager may put its frame around the box where the box itself was: the
    // box's own corner then lies where its frame's was to be, and the frame sticks out by its
    // margins. No pupil's move ends exactly there.
    bool framedAtClient() const {
        return !frameMargins().isNull() && box_.geometry().topLeft() == wantedFrameCorner_;
    }

    void centre() {
        const QScreen* display = box_.screen();
        if (!display)
            return;
        centredWithFrame_ = frameMargins();
        centredSize_ = box_.size();
        const QSize outer = centredSize_.grownBy(centredWithFrame_);
        wantedFrameCorner_ = centredFramePosition(display->geometry(), display->availableGeometry(),
                                                  outer, CentringRounding::Exact);
        // Moving a window places its frame, and marks it as placed, so that QDialog does not
        // move it back over its parent.
        box_.move(wantedFrameCorner_);
    }

    QWidget& box_;
    QWindow* watchedWindow_ = nullptr;
    QMargins centredWithFrame_;
    QSize centredSize_;
    QPoint wantedFrameCorner_;
    QTimer settle_;
    int settleChecks_ = 0;
};

// Qt names the buttons of its boxes and the menu of a text field itself, through its own
// catalogues, which the program does not ship: the program's catalogues carry these under Qt's
// own contexts, so the one catalogue the program loads names them too.
[[maybe_unused]] const char* const kQtButtonTexts[] = {
    QT_TRANSLATE_NOOP("QPlatformTheme", "OK"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Cancel"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "&Yes"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "&No"),
};

// The menu of the input box's text field (right click), with its shortcuts.
[[maybe_unused]] const char* const kQtLineEditTexts[] = {
    QT_TRANSLATE_NOOP("QLineEdit", "&Undo"),      QT_TRANSLATE_NOOP("QLineEdit", "&Redo"),
    QT_TRANSLATE_NOOP("QLineEdit", "Cu&t"),       QT_TRANSLATE_NOOP("QLineEdit", "&Copy"),
    QT_TRANSLATE_NOOP("QLineEdit", "&Paste"),     QT_TRANSLATE_NOOP("QLineEdit", "Delete"),
    QT_TRANSLATE_NOOP("QLineEdit", "Select All"), QT_TRANSLATE_NOOP("QShortcut", "Ctrl"),
};

} // namespace

int messageBoxAnswer(MessageButtons buttons, int execResult) {
    switch (buttons) {
    case MessageButtons::YesNo:
        return execResult == QMessageBox::Yes ? kYesPressed : kNoPressed;
    case MessageButtons::Ok:
    case MessageButtons::QuestionOk:
        break;
    }
    return kOkPressed;
}

int QtMessageBox::show(const QString& text, MessageButtons buttons, const QString& title) {
    const int answer = ask(text, buttons, title);
    returnKeyboardToTopWindow();
    return answer;
}

int QtMessageBox::ask(const QString& text, MessageButtons buttons, const QString& title) {
    QMessageBox box(QApplication::activeWindow());
    TitleStrip::addTo(box);
    CentredByFrame centred(box);
    box.setWindowTitle(titleOrApplicationTitle(title));
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        break;
    case MessageButtons::QuestionOk:
        box.setIcon(QMessageBox::Question);
        // Qt leaves the icon nameless, and a screen reader says "image" and nothing more.
        if (auto* icon = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
            icon->setAccessibleName(
                QCoreApplication::translate("numbrook::QtMessageBox", "Question mark"));
        box.setStandardButtons(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        break;
    }
    HeldKeysPressOnce once;
    return messageBoxAnswer(buttons, box.exec());
}

QString QtInputBox::ask(const QString& prompt, const QString& title, const QString& defaultText) {
    QString text;
    {
        QInputDialog box(QApplication::activeWindow());
        TitleStrip::addTo(box);
        CentredByFrame centred(box);
        box.setWindowTitle(titleOrApplicationTitle(title));
        box.setLabelText(prompt);
        box.setTextValue(defaultText);
        box.setTextEchoMode(QLineEdit::Normal);
        HeldKeysPressOnce once;
        if (box.exec() == QDialog::Accepted)
            text = box.textValue();
    }
    returnKeyboardToTopWindow();
    return text;
}

void QtSystemAlert::beep() {
    QApplication::beep();
}

} // namespace numbrook
