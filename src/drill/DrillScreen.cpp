#include "drill/DrillScreen.h"

#include "shell/ScreenFlow.h"

namespace numbrook {

DrillScreen::DrillScreen(ScreenFlow& flow) : Screen(flow, drillLayout()) {}

void DrillScreen::load() { centreOnDisplay(); }

void DrillScreen::closeRequested() { flow().end(); }

} // namespace numbrook
