#include "engine/QuestionPool.h"

#include "engine/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace numbrook {

namespace {

// A real uniform source picks a selected operation within a handful of draws; this many
// misses in a row means the source is broken, and the build stops instead of spinning.
constexpr int kMaxOperationDraws = 10'000;

constexpr int kPatternCount = 6;

// Cells hold no negative zero, so nothing downstream can show "-0".
double withoutNegativeZero(double value) {
    return value == 0 ? 0.0 : value;
}

// The three wrong answers of a card, drawn around its right answer.
class WrongAnswers {
public:
    explicit WrongAnswers(RandomSource& random) : random_(random) {}

    // Column 2 is always above the answer; the other two lie below it, or one below and one
    // further above, so the four numbers of a card always differ.
    std::array<double, 4> around(double c) {
        const int pattern = drawPattern(c);
        const double step = pattern < 2 ? 1 : pattern < 4 ? 10 : 100;

        const double second = c + drawOffset(step);
        double third = 0;
        double fourth = 0;
        if (pattern == 3) {
            third = second + drawOffset(step);
            fourth = c - drawOffset(step);
        } else {
            third = c - drawOffset(step);
            const double d = drawOffset(step);
            fourth = (pattern == 1 || pattern == 5) ? second + d : third - d;
        }
        return {c, withoutNegativeZero(second), withoutNegativeZero(third),
                withoutNegativeZero(fourth)};
    }

private:
    int drawPattern(double answer) {
        if (answer == 99)
            return 0;
        const int choices = answer < 99 ? 2 : kPatternCount;
        const double pattern = std::floor(choices * random_.uniform());
        return static_cast<int>(std::clamp(pattern, 0.0, choices - 1.0));
    }

    double drawOffset(double step) { return (std::floor(2 * random_.uniform()) + 1) * step; }

    RandomSource& random_;
};

class RowBuilder {
public:
    RowBuilder(const OperationSet& operations, RandomSource& random, double smallest,
               double largest)
        : operations_(operations), random_(random), smallest_(smallest), largest_(largest) {}

    // False when the random source never named a selected operation.
    bool build(PoolRow& row) {
        double a = drawOperand();
        double b = drawOperand();
        if (a == 1)
            a = 2;
        if (b == 1)
            b = 2;

        const OperationFacts* op = drawOperation();
        if (!op)
            return false;
        op->arrange(a, b);
        row = problemRow(*op, a, b, random_);
        return true;
    }

private:
    double drawOperand() {
        double value = randomOperand();
        if (value == 0)
            value = randomOperand();
        if (value == 0)
            value = randomOperand();
        return value;
    }

    double randomOperand() {
        return std::floor((largest_ - smallest_ + 1) * random_.uniform() + smallest_);
    }

    // Each operation of the table equally likely, by its place in the table.
    const OperationFacts* drawOperation() {
        constexpr double count = kOperationCount;
        for (int draw = 0; draw < kMaxOperationDraws; ++draw) {
            const double place = std::floor(count * random_.uniform());
            if (place < 0 || place >= count)
                continue;
            const OperationFacts& op = kAllOperations[static_cast<std::size_t>(place)];
            if (operations_.contains(op.operation))
                return &op;
        }
        return nullptr;
    }

    const OperationSet& operations_;
    RandomSource& random_;
    double smallest_;
    double largest_;
};

} // namespace

PoolRow problemRow(const OperationFacts& operation, double left, double right,
                   RandomSource& random) {
    const QString sign = QString::fromUtf16(operation.cardSign);
    const double answer = operation.answer(left, right);
    PoolRow row;
    row.question = plainDecimal(left) + sign + plainDecimal(right);
    row.numbers = WrongAnswers(random).around(withoutNegativeZero(answer));
    row.built = true;
    row.operation = operation.operation;
    row.left = left;
    row.right = right;
    return row;
}

PoolBuild buildQuestionPool(const OperationSet& operations, double smallest, double largest,
                            RandomSource& random) {
    PoolBuild build;
    if (operations.empty())
        return {false, QStringLiteral("No operation is selected."), {}};

    random.reseed();
    RowBuilder rows(operations, random, smallest, largest);
    for (PoolRow& row : build.pool) {
        if (!rows.build(row)) {
            build.ok = false;
            build.errorDescription =
                QStringLiteral("The random number source gave no selected operation.");
            return build;
        }
    }
    return build;
}

} // namespace numbrook
