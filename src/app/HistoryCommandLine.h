#pragma once

#include <optional>

namespace numbrook {

// `numbrook --export-history FILE.csv [--per-session]`: writes the history as CSV without a
// display or a window; `numbrook --forget-pupil NAME` forgets the pupil here (and on the class
// server where allowed), printing one line of what was done; `numbrook --report FILE.pdf [--pupil
// NAME]` writes the class report. Returns the exit code when the arguments ask for it (0, or one
// line on standard error and 1), nothing when they do not.
std::optional<int> runHistoryCommandLine(int argc, char* argv[]);

} // namespace numbrook
