#include "engine/PracticePool.h"

#include "engine/SessionSettings.h"

#include <algorithm>
#include <cmath>

namespace numbrook {

namespace {

bool askable(const MissedProblem& problem) {
    const int op = static_cast<int>(problem.operation);
    if (op < 1 || op > 4 || !std::isfinite(problem.left) || !std::isfinite(problem.right))
        return false;
    return !(problem.operation == Operation::Division && problem.right == 0);
}

bool sameProblem(const PoolRow& row, const MissedProblem& problem) {
    return row.operation == problem.operation && row.left == problem.left &&
           row.right == problem.right;
}

} // namespace

PracticePool buildPracticePool(const QList<MissedProblem>& missed, double problemCount,
                               RandomSource& random) {
    PracticePool practice;
    const int wanted = static_cast<int>(servableProblemCount(problemCount));
    random.reseed();
    for (const MissedProblem& problem : missed) {
        if (practice.rows == wanted)
            break;
        const auto built = practice.pool.begin() + practice.rows;
        if (!askable(problem) || std::any_of(practice.pool.begin(), built, [&](const PoolRow& row) {
                return sameProblem(row, problem);
            }))
            continue;
        *built = problemRow(problem.operation, problem.left, problem.right, random);
        practice.rows += 1;
    }
    return practice;
}

} // namespace numbrook
