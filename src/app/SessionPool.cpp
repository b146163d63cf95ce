#include "app/SessionPool.h"

#include "app/ScreenFlow.h"
#include "engine/DrillSession.h"
#include "engine/QuestionPool.h"
#include "engine/SessionSettingsStore.h"
#include "platform/SettingsFile.h"

namespace numbrook {

namespace {

bool endWith(ScreenFlow& flow, const QString& errorDescription) {
    flow.endSaying(QStringLiteral(" Cancel ") + errorDescription);
    return false;
}

} // namespace

bool buildPoolOrEnd(ScreenFlow& flow) {
    RandomSource& random = flow.services().random;
    const OperationSet operations = flow.tickedOperations();
    // A pool that cannot be made is refused before the settings are read, so the file is left
    // as it is.
    if (operations.empty())
        return endWith(flow, buildQuestionPool(operations, 0, 0, random).errorDescription);

    SettingsFile file(flow.programDirectory());
    const SessionSettings settings = LoadSessionSettings(file);
    flow.setProblemsPerSession(settings.count);
    flow.setSessionRange(settings.smallest, settings.largest);
    PoolBuild build = buildQuestionPool(operations, settings.smallest, settings.largest, random);
    flow.resetLastColumn();
    flow.startSession(DrillSession(std::move(build.pool), settings.count));
    return build.ok || endWith(flow, build.errorDescription);
}

} // namespace numbrook
