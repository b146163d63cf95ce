#include "shell/SessionPool.h"

#include "engine/QuestionPoolBuilder.h"
#include "platform/MessageBoxService.h"
#include "platform/SettingsFile.h"
#include "shell/ScreenFlow.h"

namespace numbrook {

bool buildPoolOrEnd(ScreenFlow& flow) {
    SettingsFile settings(flow.state().programDirectory);
    const BuildOutcome outcome = BuildQuestionPool(flow.state(), flow.services().random, settings);
    if (outcome.ok)
        return true;
    flow.services().messages.show(QStringLiteral(" Cancel ") + outcome.errorDescription);
    flow.end();
    return false;
}

} // namespace numbrook
