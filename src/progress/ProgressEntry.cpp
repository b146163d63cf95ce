#include "progress/ProgressEntry.h"

namespace numbrook {

void showProgressWindow(const QString&, const QString&, std::function<void(QList<MissedProblem>)>) {
}

} // namespace numbrook
