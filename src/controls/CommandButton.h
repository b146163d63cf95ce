#pragma once

#include <QPushButton>

namespace numbrook {

// The plain command button of the operation-choice screen and the about box. Return and
// Enter press it when it has the focus, as Space does; a held key and a double click press it
// once.
class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(const QString& text, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// Whether a key press is Return or the keypad's Enter.
bool isReturnKey(const QKeyEvent& event);

} // namespace numbrook
