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

// The end of a run, once the program's own parts are gone and the event loop has ended with
// `exitCode`. On Wayland, Qt 6.4's teardown of its display connection can wait forever for its
// event thread (seen under load: the thread parked in wl_display_read_events), so there the
// process ends here, with every window closed and every file written; so it does when a thread
// of the history is still inside a stalled call. Elsewhere Qt tears down as usual and
// `exitCode` is returned.
int leaveQt(int exitCode);

} // namespace numbrook
