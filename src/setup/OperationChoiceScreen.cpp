#include "setup/OperationChoiceScreen.h"

#include "shell/ScreenFlow.h"

namespace numbrook {

OperationChoiceScreen::OperationChoiceScreen(ScreenFlow& flow)
    : Screen(flow, operationChoiceLayout()) {}

void OperationChoiceScreen::load() {
    setWindowTitle(QStringLiteral("Numbrook"));
    centreOnDisplay();
}

} // namespace numbrook
