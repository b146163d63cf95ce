#pragma once

#include <memory>

namespace numbrook {

// The program as it runs on a desktop: the real services, the state record and the screens.
class DesktopProgram {
public:
    DesktopProgram();
    ~DesktopProgram();
    void start();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace numbrook
