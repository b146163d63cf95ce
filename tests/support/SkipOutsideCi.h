#pragma once

#include <QTest>

// Skips a test that lacks an outside part it needs (a server, a tool, a wrapper script) and says
// why; under CI (the variable CI set) the test fails instead, so that a green run never hides a
// part that was not tested.
#define NUMBROOK_SKIP_OUTSIDE_CI(reason)                                                           \
    do {                                                                                           \
        if (qEnvironmentVariableIsSet("CI"))                                                       \
            QFAIL(qPrintable(QStringLiteral("needed under CI: ") + (reason)));                     \
        QSKIP(qPrintable(reason));                                                                 \
    } while (false)

// The same, for a test that cannot go on unless `condition` holds.
#define NUMBROOK_REQUIRE_OUTSIDE_CI(condition, reason)                                             \
    do {                                                                                           \
        if (!(condition))                                                                          \
            NUMBROOK_SKIP_OUTSIDE_CI(reason);                                                      \
    } while (false)
