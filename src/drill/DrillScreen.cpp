#include "drill/DrillScreen.h"

#include "screens/PictureBox.h"
#include "shell/ScreenFlow.h"

namespace numbrook {

DrillScreen::DrillScreen(ScreenFlow& flow) : Screen(flow, drillLayout()) {}

void DrillScreen::load() {
    showSoundSwitch(flow().state().soundOn);
    centreOnDisplay();
}

void DrillScreen::showSoundSwitch(bool on) {
    control<PictureBox>(QStringLiteral("Picture8")).setVisible(on);
    control<PictureBox>(QStringLiteral("Picture9")).setVisible(!on);
}

void DrillScreen::closeRequested() { flow().end(); }

} // namespace numbrook
