#include "shell/ScreenFlow.h"

#include "drill/DrillScreen.h"
#include "results/ResultsScreen.h"
#include "setup/OperationChoiceScreen.h"
#include "shell/AboutBox.h"
#include "shell/WelcomeScreen.h"

#include <QCoreApplication>

namespace numbrook {

ScreenFlow::ScreenFlow(ProgramState& state, Services services)
    : state_(state), services_(services), endAction_([] { QCoreApplication::exit(0); }) {}

ScreenFlow::~ScreenFlow() {
    delete about_.get();
    delete results_.get();
    delete drill_.get();
    delete operationChoice_.get();
    delete welcome_.get();
    delete backdrop_.get();
}

void ScreenFlow::start() {
    show(welcome_);
}

void ScreenFlow::present(Screen& screen) {
    screen.present();
}

void ScreenFlow::end() {
    if (ended_)
        return;
    ended_ = true;
    about_.unload();
    results_.unload();
    drill_.unload();
    operationChoice_.unload();
    welcome_.unload();
    backdrop_.unload();
    if (endAction_)
        endAction_();
}

void ScreenFlow::welcomePainted() {
    if (auto hook = std::exchange(firstPaintHook_, nullptr))
        hook();
}

} // namespace numbrook
