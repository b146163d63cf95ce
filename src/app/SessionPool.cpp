#include "app/SessionPool.h"

#include "engine/QuestionPool.h"
#include "engine/SessionSettingsStore.h"
#include "platform/MessageBoxService.h"
#include "platform/SettingsFile.h"
#include "app/ScreenFlow.h"

namespace numbrook {

namespace {

OperationSet tickedOperations(const std::array<int, 5>& flags) {
    OperationSet ticked;
    for (int op = 1; op <= 4; ++op) {
        if (flags[static_cast<std::size_t>(op)] == 1)
            ticked.add(static_cast<Operation>(op));
    }
    return ticked;
}

bool endWith(ScreenFlow& flow, const QString& errorDescription) {
    flow.services().messages.show(QStringLiteral(" Cancel ") + errorDescription);
    flow.end();
    return false;
}

} // namespace

bool buildPoolOrEnd(ScreenFlow& flow) {
    ProgramState& state = flow.state();
    RandomSource& random = flow.services().random;
    const OperationSet operations = tickedOperations(state.operationSelected);
    // A pool that cannot be made is refused before the settings are read, so the file is left
    // as it is.
    if (operations.empty())
        return endWith(flow, buildQuestionPool(operations, 0, 0, random).errorDescription);

    SettingsFile file(state.programDirectory);
    const SessionSettings settings = LoadSessionSettings(file);
    state.problemsPerSession = settings.count;
    PoolBuild build = buildQuestionPool(operations, settings.smallest, settings.largest, random);
    state.questionNumber = 1;
    state.rightAnswerCount = 0;
    state.poolSize = kPoolRows;
    state.lastColumn = kPoolLastColumn;
    state.questionPool = std::move(build.pool);
    return build.ok || endWith(flow, build.errorDescription);
}

} // namespace numbrook
