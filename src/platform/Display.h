#pragma once

#include <optional>
#include <string>

namespace numbrook {

// Qt aborts inside QApplication's constructor when the window system it is told to use, or
// the one it picks itself, cannot be reached. This asks every window system Qt would try, in
// Qt's order, before Qt does: empty when one of them answers, else what went wrong in one line
// for the pupil's terminal ("cannot open display :219").
std::optional<std::string> unreachableDisplay(int argc, char* argv[]);

// Whether the window system lets the program keep a window behind its others and out of the
// keyboard's way. Wayland compositors keep that to themselves.
bool windowSystemKeepsWindowsBehind();

} // namespace numbrook
