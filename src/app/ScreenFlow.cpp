#include "app/ScreenFlow.h"

#include "drill/DrillScreen.h"
#include "results/ResultsScreen.h"
#include "setup/OperationChoiceScreen.h"
#include "shell/AboutBox.h"
#include "shell/WelcomeScreen.h"

#include <QCoreApplication>
#include <QPixmapCache>

namespace numbrook {

ScreenFlow::ScreenFlow(ProgramState& state, Services services)
    : state_(state), services_(services), endAction_([] { QCoreApplication::exit(0); }) {
    // Every screen is built anew each time it is shown, and Qt files what it draws for a
    // window (its icon at each size the window system takes, the bevels of its push buttons)
    // under numbers that belong to that window's own icon and palette, so no later window finds
    // it again. Cached, it would fill Qt's pixmap cache to its limit within a hundred or so
    // sessions, after which Qt 6.4 keeps the name of every pixmap it drops for the rest of the
    // run. The screens keep their own pictures; nothing else is drawn often enough to need it.
    QPixmapCache::setCacheLimit(0);
}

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
