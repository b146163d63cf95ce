#pragma once

class QWidget;

namespace numbrook {

// Gives the keyboard to the topmost of the program's windows that remain open once a box (a
// message or input box, the about box) has closed, to the control that had the focus in it.
// A window manager would pick a window itself; without one the X server hands the focus to the
// root window, where no key reaches the program, so the X input focus is set here directly.
// `closing` is left out even while it is still shown.
void returnKeyboardToTopWindow(const QWidget* closing = nullptr);

// Activates `window` and, where no window manager runs, sets the X input focus on it at the
// server's own time: Qt asks with the time of the last event it saw, which the server ignores
// when another client (or a window of this program that has since gone) changed the focus later.
void giveKeyboardTo(QWidget* window);

} // namespace numbrook
