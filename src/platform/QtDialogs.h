#pragma once

#include "platform/InputBoxService.h"
#include "platform/MessageBoxService.h"
#include "platform/SoundDriver.h"

namespace numbrook {

// Real modal dialogs, parented to the active window so they open over the screen that asked.
class QtMessageBox final : public MessageBoxService {
public:
    int show(const QString& text, MessageButtons buttons, const QString& title) override;
};

class QtInputBox final : public InputBoxService {
public:
    QString ask(const QString& prompt, const QString& title, const QString& defaultText) override;
};

class QtSystemAlert final : public SystemAlert {
public:
    void beep() override;
};

} // namespace numbrook
