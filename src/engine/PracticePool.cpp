#include "engine/PracticePool.h"

#include "engine/SessionSettings.h"

#include <algorithm>
#include <cmath>

namespace numbrook {

namespace {

// The operation of a problem a card can ask; nullptr for any other.
const OperationFacts* askable(const MissedProblem& problem) {
    const OperationFacts* op = operationOfCode(static_cast<int>(problem.operation));
    if (!op || !std::isfinite(problem.left) || !std::isfinite(problem.right) ||
        !op->askable(problem.left, problem.right))
        return nullptr;
    return op;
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
        const OperationFacts* op = askable(problem);
        if (!op || std::any_of(practice.pool.begin(), built,
                               [&](const PoolRow& row) { return sameProblem(row, problem); }))
            continue;
        *built = problemRow(*op, problem.left, problem.right, random);
        practice.rows += 1;
    }
    return practice;
}

} // namespace numbrook
