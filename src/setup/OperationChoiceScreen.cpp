#include "setup/OperationChoiceScreen.h"

#include "drill/DrillScreen.h"
#include "engine/ReinitialDialog.h"
#include "platform/Clock.h"
#include "platform/MessageBoxService.h"
#include "platform/SettingsFile.h"
#include "controls/SSCheck.h"
#include "app/ScreenFlow.h"
#include "app/SessionPool.h"

#include <QPushButton>
#include <QTimer>

namespace numbrook {

namespace {

constexpr int kSamplingInterval = 200;
constexpr int kShortestInterval = 1;

const QString kNothingTicked = QStringLiteral(
    "You did not select any option.  Select one by point and click on the white square box in "
    "front of desired option.");

} // namespace

OperationChoiceScreen::OperationChoiceScreen(ScreenFlow& flow)
    : Screen(flow, operationChoiceLayout()) {
    for (int i = 0; i < 4; ++i)
        boxes_[static_cast<std::size_t>(i)] =
            &control<SSCheck>(QStringLiteral("Check3D%1").arg(i + 1));
    connect(&control<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this,
            &OperationChoiceScreen::next);
    connect(&control<QPushButton>(QStringLiteral("Command2")), &QPushButton::clicked, this,
            &OperationChoiceScreen::reinitial);

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(kSamplingInterval);
    connect(timer_, &QTimer::timeout, this, &OperationChoiceScreen::sampleOperations);
    timer_->start();
}

void OperationChoiceScreen::load() {
    setWindowTitle(QStringLiteral("Numbrook"));
    centreOnDisplay();
}

void OperationChoiceScreen::sampleOperations() {
    auto& selected = flow().state().operationSelected;
    selected.fill(0);
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i]->isChecked())
            selected[i + 1] = 1;
}

bool OperationChoiceScreen::anyTicked() const {
    return std::any_of(boxes_.begin(), boxes_.end(), [](SSCheck* b) { return b->isChecked(); });
}

void OperationChoiceScreen::next() {
    timer_->stop();
    if (!anyTicked()) {
        flow().services().messages.show(kNothingTicked);
        timer_->setInterval(kShortestInterval);
        timer_->start();
        return;
    }

    // The flags must agree with the boxes as ticked, not as the timer last saw them; and once
    // this screen is unloaded its boxes are gone.
    sampleOperations();
    ScreenFlow& f = flow();
    f.operationChoice().unload();
    if (!buildPoolOrEnd(f))
        return;
    ProgramState& state = f.state();
    state.sessionStart = f.services().clock.timeOfDay();
    state.soundOn = true;
    if (DrillScreen* drill = f.drill().touch(f))
        drill->showSoundSwitch(true);
    f.show(f.drill());
}

void OperationChoiceScreen::reinitial() {
    ProgramState& state = flow().state();
    SettingsFile settings(state.programDirectory);
    const ReinitialResult result = ReinitialDialog(state.productTitle, flow().services().input,
                                                   flow().services().messages, settings);
    if (result.problemsPerSession)
        state.problemsPerSession = *result.problemsPerSession;
}

} // namespace numbrook
