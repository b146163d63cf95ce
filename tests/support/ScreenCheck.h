#pragma once

#include "app/ScreenFlow.h"

#include <QTest>
#include <QtGlobal>

// A test that walks through the screens checks that the screen it is about to use is open: a
// flow that goes wrong then fails the test with the screen's name instead of crashing the run.
// `what` is a string literal naming the screen and the moment, e.g. "the results screen after the
// last card".
#define NUMBROOK_REQUIRE_SCREEN(slot, what) QVERIFY2((slot).exists(), what " is not open")

namespace numbrook::testing {

// For helpers that hand out a screen and cannot stop the test function: a missing screen ends
// the run with its name. Test functions check with NUMBROOK_REQUIRE_SCREEN before they call
// such a helper, so that only the one test fails and the others still run.
template <typename S> S& openScreen(ScreenSlot<S>& slot, const char* what) {
    if (!slot.exists())
        qFatal("%s is not open", what);
    return *slot.get();
}

} // namespace numbrook::testing
