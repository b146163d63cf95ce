#pragma once

#include "app/ScreenFlow.h"

#include <QString>
#include <utility>

namespace numbrook::testing {

// Puts the flow where the screens before a step would have left it, so the step can be tried
// on its own.
struct FlowAccess {
    static void tick(ScreenFlow& flow, OperationSet operations) { flow.ticked_ = operations; }
    static void setProgramDirectory(ScreenFlow& flow, QString directory) {
        flow.programDirectory_ = std::move(directory);
    }
    static void setLastColumn(ScreenFlow& flow, double column) { flow.lastColumn_ = column; }
    // As "run another session?" answered Yes leaves it: the next card comes from a new pool.
    static void requestPoolRebuild(ScreenFlow& flow) { flow.poolRebuildPending_ = true; }
};

} // namespace numbrook::testing
