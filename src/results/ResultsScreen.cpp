#include "results/ResultsScreen.h"

#include "drill/DrillScreen.h"
#include "shell/ScreenFlow.h"

namespace numbrook {

ResultsScreen::ResultsScreen(ScreenFlow& flow) : Screen(flow, resultsLayout()) {}

void ResultsScreen::load() {
    flow().drill().unload();
    centreOnDisplay();
}

void ResultsScreen::closeRequested() { flow().end(); }

} // namespace numbrook
