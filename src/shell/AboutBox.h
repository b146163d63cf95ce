#pragma once

#include "shell/Screen.h"

namespace numbrook {

class AboutBox : public Screen {
    Q_OBJECT
public:
    explicit AboutBox(ScreenFlow& flow);
    void load() override;

protected:
    // OK is the box's only way out, so the window manager's close does what OK does.
    void closeRequested() override;

private:
    void ok();
};

} // namespace numbrook
