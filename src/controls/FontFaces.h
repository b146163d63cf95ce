#pragma once

#include "plans/WindowPlan.h"

#include <QFont>

namespace numbrook {

// The window plans name Windows faces (MS Sans Serif, Times New Roman ...) that this platform
// does not ship. One table maps each to the free face that stands in for it; call once before
// the first window is built.
void installFontSubstitutions();

QFont plannedFont(const FontPlan& plan);

} // namespace numbrook
