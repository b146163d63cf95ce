#pragma once

#include "shell/Screen.h"

namespace numbrook {

// Form6: the operation-choice screen where a session begins.
class OperationChoiceScreen : public Screen {
    Q_OBJECT
public:
    explicit OperationChoiceScreen(ScreenFlow& flow);
    void load() override;
};

} // namespace numbrook
