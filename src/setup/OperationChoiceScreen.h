#pragma once

#include "engine/QuestionPool.h"
#include "screenbase/QueuedBox.h"
#include "screenbase/Screen.h"

#include <array>

class QTimer;

namespace numbrook {

class MessageBoxService;
class SSCheck;

// Form6: the operation-choice screen where a session begins. Its timer reports the boxes
// as they stand; NEXT asks for the session once at least one is ticked.
class OperationChoiceScreen : public Screen {
    Q_OBJECT
public:
    explicit OperationChoiceScreen(MessageBoxService& messages);
    void prepare();

    QTimer& samplingTimer() const { return *timer_; }

    void sampleOperations();
    // With no box ticked, the box that says so opens once this has returned; the sampling
    // goes on after it.
    void next();

Q_SIGNALS:
    void operationsSampled(OperationSet ticked);
    // The boxes were reported just before, as ticked at the press.
    void nextRequested();
    void reinitialRequested();

private:
    bool anyTicked() const;

    MessageBoxService& messages_;
    std::array<SSCheck*, kOperationCount> boxes_{};
    QTimer* timer_ = nullptr;
    QueuedBox box_;
};

} // namespace numbrook
