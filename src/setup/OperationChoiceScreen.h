#pragma once

#include "shell/Screen.h"

#include <array>

class QTimer;

namespace numbrook {

class SSCheck;

// Form6: the operation-choice screen where a session begins. Its timer copies the four boxes
// into the shared operation flags; NEXT hands the session over to the drill screen.
class OperationChoiceScreen : public Screen {
    Q_OBJECT
public:
    explicit OperationChoiceScreen(ScreenFlow& flow);
    void load() override;

    QTimer& samplingTimer() const { return *timer_; }

    void sampleOperations();
    void next();
    void reinitial();

private:
    bool anyTicked() const;

    std::array<SSCheck*, 4> boxes_{};
    QTimer* timer_ = nullptr;
};

} // namespace numbrook
