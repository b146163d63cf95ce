#pragma once

namespace numbrook {

// Qt describes a plain widget to screen readers as a "client" area, which desktops read out
// as a filler: the program's windows say they are windows and dialogs, and panels say whether
// they are a line of text or a button. Safe to call more than once.
void installAccessibleRoles();

} // namespace numbrook
