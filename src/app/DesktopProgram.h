#pragma once

#include <memory>

namespace numbrook {

// The program as it runs on a desktop: the real services, the state record and the screens.
class DesktopProgram {
public:
    DesktopProgram();
    ~DesktopProgram();
    // openProgress: the progress window opens too, in front of the welcome screen, as soon as
    // the history is at hand (numbrook --progress).
    void start(bool openProgress = false);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace numbrook
