#pragma once

namespace numbrook {

// The height of the program's own title strip (TitleStrip.h), in pixels; its close button is a
// square as high as the strip at its right end.
inline constexpr int kTitleStripHeight = 20;

} // namespace numbrook
