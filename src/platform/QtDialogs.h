#pragma once

#include "platform/InputBoxService.h"
#include "platform/MessageBoxService.h"
#include "platform/SoundDriver.h"

namespace numbrook {

// Real modal dialogs, parented to the active window so they stay over the screen that asked,
// centred on the display by their frame as the screens are. Once one closes, the keyboard goes
// back to the topmost window left open.
// A box closed by the window manager or with Escape answers as its No button does, or OK
// where it has no other; an input box closed that way answers as Cancel, with empty text.
// A key held down presses a button once: the repeats would otherwise answer the next box.
class QtMessageBox final : public MessageBoxService {
public:
    int show(const QString& text, MessageButtons buttons, const QString& title) override;

private:
    static int ask(const QString& text, MessageButtons buttons, const QString& title);
};

class QtInputBox final : public InputBoxService {
public:
    QString ask(const QString& prompt, const QString& title, const QString& defaultText) override;
};

class QtSystemAlert final : public SystemAlert {
public:
    void beep() override;
};

// What a box of the given set returns for what QMessageBox::exec() reported (a
// QMessageBox::StandardButton, or anything else when the box went away without a choice).
int messageBoxAnswer(MessageButtons buttons, int execResult);

} // namespace numbrook
