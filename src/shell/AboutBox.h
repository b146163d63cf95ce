#pragma once

#include "shell/Screen.h"

namespace numbrook {

class AboutBox : public Screen {
    Q_OBJECT
public:
    explicit AboutBox(ScreenFlow& flow);
    void load() override;
};

} // namespace numbrook
