#pragma once

namespace numbrook {

class ScreenFlow;

// Builds the session's question pool. A build that fails stops the program in an orderly way:
// the reason in a message box, then End. Returns whether the session can go on.
bool buildPoolOrEnd(ScreenFlow& flow);

} // namespace numbrook
