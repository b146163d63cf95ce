#include "controls/CommandButton.h"

#include <QKeyEvent>

namespace numbrook {

CommandButton::CommandButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    // A default button would take Return from wherever the focus is in its window.
    setAutoDefault(false);
}

bool isReturnKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

void CommandButton::keyPressEvent(QKeyEvent* event) {
    if (isReturnKey(*event)) {
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CommandButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first half already pressed the button.
    event->accept();
}

} // namespace numbrook
