#pragma once

#include "shell/Screen.h"

namespace numbrook {

// Form3: the results screen that doubles as the certificate.
class ResultsScreen : public Screen {
    Q_OBJECT
public:
    explicit ResultsScreen(ScreenFlow& flow);
    void load() override;

protected:
    void closeRequested() override;
};

} // namespace numbrook
