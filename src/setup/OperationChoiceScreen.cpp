#include "setup/OperationChoiceScreen.h"

#include "controls/SSCheck.h"
#include "platform/MessageBoxService.h"

#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace numbrook {

namespace {

constexpr int kSamplingInterval = 200;
constexpr int kShortestInterval = 1;

const char* const kNothingTicked = QT_TRANSLATE_NOOP(
    "numbrook::OperationChoiceScreen",
    "You did not select any option.  Select one by point and click on the white square box in "
    "front of desired option.");

} // namespace

OperationChoiceScreen::OperationChoiceScreen(MessageBoxService& messages)
    : Screen(operationChoiceLayout()), messages_(messages), box_(*this) {
    for (std::size_t i = 0; i < kAllOperations.size(); ++i)
        boxes_[i] = &control<SSCheck>(QString::fromLatin1(kAllOperations[i].boxName));
    connect(&control<QPushButton>(QStringLiteral("Command1")), &QPushButton::clicked, this,
            &OperationChoiceScreen::next);
    connect(&control<QPushButton>(QStringLiteral("Command2")), &QPushButton::clicked, this,
            &OperationChoiceScreen::reinitialRequested);

    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(kSamplingInterval);
    connect(timer_, &QTimer::timeout, this, &OperationChoiceScreen::sampleOperations);
    timer_->start();
}

void OperationChoiceScreen::prepare() {
    setWindowTitle(QStringLiteral("Numbrook"));
    centreOnDisplay();
}

void OperationChoiceScreen::sampleOperations() {
    OperationSet ticked;
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i]->isChecked())
            ticked.add(kAllOperations[i].operation);
    Q_EMIT operationsSampled(ticked);
}

bool OperationChoiceScreen::anyTicked() const {
    return std::any_of(boxes_.begin(), boxes_.end(), [](SSCheck* b) { return b->isChecked(); });
}

void OperationChoiceScreen::next() {
    if (box_.pending())
        return;
    timer_->stop();
    if (!anyTicked()) {
        box_.open([this] {
            messages_.show(tr(kNothingTicked));
            timer_->setInterval(kShortestInterval);
            timer_->start();
        });
        return;
    }
    // The operations must agree with the boxes as ticked, not as the timer last saw them.
    sampleOperations();
    Q_EMIT nextRequested();
}

} // namespace numbrook
