#pragma once

#include "plans/WindowPlan.h"

#include <QFont>

namespace numbrook {

// The design names its faces after fonts this platform does not ship. One table maps each to
// the free face that stands in for it; call once before the first window is built.
void installFontSubstitutions();

QFont designFont(const FontSpec& plan);

} // namespace numbrook
