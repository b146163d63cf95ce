#pragma once

#include "SkipOutsideCi.h"

#include <QStandardPaths>

// Skips a test (fails it under CI) unless `x` reached an X server and xdotool is there to type
// into it. A macro, as a skip returns from the test function itself.
#define NUMBROOK_REQUIRE_X_AND_XDOTOOL(x)                                                          \
    do {                                                                                           \
        NUMBROOK_REQUIRE_OUTSIDE_CI((x).isOpen(),                                                  \
                                    QStringLiteral("no X server (run under with-xvfb.sh)"));       \
        NUMBROOK_REQUIRE_OUTSIDE_CI(                                                               \
            !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(),                  \
            QStringLiteral("xdotool is not installed"));                                           \
    } while (false)
