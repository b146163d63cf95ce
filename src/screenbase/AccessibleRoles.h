#pragma once

namespace numbrook {

// Qt describes a plain widget to screen readers as a "client" area, which desktops read out
// as a filler: the program's windows say they are windows and dialogs, panels say whether
// they are a line of text or a button, pictures are pictures (or buttons, where they switch
// something), and the design's buttons that only show a text are read as text. Safe to call
// more than once.
void installAccessibleRoles();

} // namespace numbrook
