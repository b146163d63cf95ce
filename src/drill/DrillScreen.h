#pragma once

#include "shell/Screen.h"

namespace numbrook {

// Form1: the drill screen that asks the cards of a session.
class DrillScreen : public Screen {
    Q_OBJECT
public:
    explicit DrillScreen(ScreenFlow& flow);
    void load() override;

    // Speaker while the sound is on, ear while it is off; exactly one is visible.
    void showSoundSwitch(bool on);

protected:
    void closeRequested() override;
};

} // namespace numbrook
