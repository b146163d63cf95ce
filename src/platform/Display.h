#pragma once

namespace numbrook {

// Whether a window system can be reached. Qt aborts inside QApplication's constructor when it
// cannot find a display, so the program asks first and says so in one line.
bool displayAvailable();

} // namespace numbrook
